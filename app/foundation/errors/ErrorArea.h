#pragma once
// Where a failure the learner sees belongs: decides the log area it is written under, the
// banner that shows it and the retry that applies.
#include <array>
#include <optional>

#include <QString>

#include "app/foundation/log/Diagnostics.h"

namespace quendal {

enum class ErrorArea { package, video, speech, microphone, check, voice, race, content, storage, translate };

// Every area, in declaration order.
inline constexpr std::array<ErrorArea, 10> allErrorAreas{
    ErrorArea::package, ErrorArea::video, ErrorArea::speech,   ErrorArea::microphone, ErrorArea::check,
    ErrorArea::voice,   ErrorArea::race,  ErrorArea::content, ErrorArea::storage,    ErrorArea::translate};

// The case name ("microphone", "storage", …).
QString rawValue(ErrorArea area);
// Only an exact case name makes an area.
std::optional<ErrorArea> errorAreaFromRaw(const QString &raw);
// The log area errors of this area are written under (microphone → mic, storage → store,
// translate → ui, any other → its namesake).
Diagnostics::Area logArea(ErrorArea area);

} // namespace quendal
