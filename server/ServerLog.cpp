/*
 * Defines the logging category once for all users of the header.
 */
#include "server/ServerLog.h"

namespace quendal::server {
Q_LOGGING_CATEGORY(raceServerLog, "quendal.race")
}
