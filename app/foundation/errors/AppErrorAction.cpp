/*
 * Gives each action a fixed, untranslated word for the log; a level carried by loadLevel is left
 * out.
 */
#include "app/foundation/errors/AppErrorAction.h"

namespace quendal {

QString AppErrorAction::logText() const
{
    switch (m_case) {
    case Case::retry: return QStringLiteral("retry");
    // The logged word is shorter than the enumerator's name, so search logs for "openSettings".
    case Case::openSystemSettings: return QStringLiteral("openSettings");
    case Case::downloadPackage: return QStringLiteral("downloadPackage");
    case Case::loadLevel: return QStringLiteral("loadLevel");
    case Case::skip: return QStringLiteral("skip");
    case Case::back: return QStringLiteral("back");
    case Case::report: return QStringLiteral("report");
    }
    return QStringLiteral("retry");
}

} // namespace quendal
