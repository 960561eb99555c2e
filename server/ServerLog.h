#pragma once
// The race server's log lines (rooms opening and closing, races, store failures), category
// "quendal.race"; QT_LOGGING_RULES or --quiet style filters apply as for any Qt program.
#include <QLoggingCategory>

namespace quendal::server {
Q_DECLARE_LOGGING_CATEGORY(raceServerLog)
}
