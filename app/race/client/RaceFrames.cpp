/*
 * Converts between Qt's frame types and the core's messages; a warning from the reader goes to the
 * log, and the message, if there is one, to the caller.
 */
#include "app/race/client/RaceFrames.h"

#include "app/foundation/log/Log.h"

namespace quendal {

std::optional<RaceMessage> readRaceFrame(RaceFrameReader &reader, const QByteArray &frame)
{
    RaceFrameReader::Result result = reader.read(std::string_view(frame.constData(), std::size_t(frame.size())));
    if (result.warning)
        Log::warn(Log::Area::race, QString::fromStdString(*result.warning));
    return std::move(result.message);
}

QString raceFrameText(const RaceMessage &message) { return QString::fromStdString(message.toText()); }

} // namespace quendal
