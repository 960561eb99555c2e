#pragma once
// Where a failure the learner sees belongs: decides the log area it is written under, the
// banner that shows it and the retry that applies.
#include <array>
#include <optional>

#include <QString>

#include "app/foundation/log/Diagnostics.h"
#include "core/json/RecordFields.h"

namespace quendal {

enum class ErrorArea { package, video, speech, microphone, check, voice, race, content, storage, translate };

// The case names ("microphone", "storage", …).
template <>
inline constexpr EnumNames<ErrorArea, 10> enumNames<ErrorArea>{
    "error area",
    {{{ErrorArea::package, "package"},
      {ErrorArea::video, "video"},
      {ErrorArea::speech, "speech"},
      {ErrorArea::microphone, "microphone"},
      {ErrorArea::check, "check"},
      {ErrorArea::voice, "voice"},
      {ErrorArea::race, "race"},
      {ErrorArea::content, "content"},
      {ErrorArea::storage, "storage"},
      {ErrorArea::translate, "translate"}}}};

// Every area, in declaration order.
inline constexpr std::array<ErrorArea, 10> allErrorAreas = enumCases<ErrorArea>();

// The case name.
QString rawValue(ErrorArea area);
// Only an exact case name makes an area.
std::optional<ErrorArea> errorAreaFromRaw(const QString &raw);
// The log area errors of this area are written under (microphone → mic, storage → store,
// translate → ui, any other → its namesake).
Diagnostics::Area logArea(ErrorArea area);

} // namespace quendal
