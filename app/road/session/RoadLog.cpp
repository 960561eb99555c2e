/*
 * Writes the road's log lines and picks, per instance, between the log's own quoting and bare
 * quotes for a word.
 */
#include "app/road/session/RoadLog.h"

#include <QString>

#include "app/foundation/log/Log.h"

namespace quendal {

std::string RoadLog::quoted(const std::string &word) const
{
    if (m_learnerWords)
        return Log::quote(QString::fromStdString(word)).toStdString();
    return "'" + word + "'";
}

void RoadLog::line(const std::string &line) { Log::line(QString::fromStdString(line)); }

} // namespace quendal
