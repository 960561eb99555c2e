/*
 * Reads a task description back from text of exactly three newline-separated fields; other line
 * counts give nullopt, empty fields pass.
 */
#include "app/package/DownloadTaskList.h"

#include <QStringList>

namespace quendal {

std::optional<TaskDescription> TaskDescription::parse(const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() != 3)
        return std::nullopt;
    return TaskDescription{lines[0], lines[1], lines[2]};
}

} // namespace quendal
