// One more learning level for the model store: recorded as wanted, and its files fetched in
// whatever way the package's state allows.
#include "app/foundation/log/Log.h"
#include "app/package/ModelStore.h"
#include "app/package/PackageSelection.h"

namespace quendal {

void ModelStore::ensureLevel(const QString &level)
{
    PackageSelection::addWantedLevel(m_language, level);
    if (!m_manifest)
        return;
    std::vector<Manifest::File> missing;
    for (const Manifest::File &file : PackageSelection::requiredFiles(&*m_manifest, m_language, {level.toStdString()}))
        if (file.level == level && !isInstalled(file))
            missing.push_back(file);
    if (missing.empty())
        return;

    if (m_state.is(State::Case::downloading)) {
        Log::line(QStringLiteral("level %1: %2 files join the running download").arg(level).arg(missing.size()));
        joinDownloads(missing, m_silentUpdate ? false : m_downloadAllowsCellular);
        updateProgress();
        return;
    }
    if (m_state.is(State::Case::ready)) {
        Log::line(QStringLiteral("level %1: loading %2 files silently").arg(level).arg(missing.size()));
        if (!m_silentUpdate && m_pending.empty()) {
            // A finished plan's bytes would count as received for the new one.
            setSizes({});
            setReceived({});
        }
        setSilentUpdate(true);
        setSilentError(std::nullopt);
        joinDownloads(missing, false);
        return;
    }
    // Otherwise the level is wanted from now on and the next plan includes it.
}

} // namespace quendal
