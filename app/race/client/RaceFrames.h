#pragma once
// Race messages to and from web-socket frames.
#include <optional>

#include <QByteArray>
#include <QString>

#include "core/race/RaceFrameReader.h"
#include "core/race/RaceMessage.h"

namespace quendal {

// The message of a server frame (a text frame's text or a binary frame's bytes, both UTF-8
// JSON); none for an unreadable frame, the first of each type logged as a warning in the race area.
std::optional<RaceMessage> readRaceFrame(RaceFrameReader &reader, const QByteArray &frame);

// The text frame of a client message; json::EncodeError when it cannot be written.
QString raceFrameText(const RaceMessage &message);

} // namespace quendal
