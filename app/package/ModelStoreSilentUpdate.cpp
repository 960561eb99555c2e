// Keeping the installed package current without asking: the hourly update check, the silent
// download of what a newer or changed manifest lists, and the preparation of a model that such
// a download replaced.
#include <QPointer>

#include "app/foundation/log/Log.h"
#include "app/package/ModelStore.h"
#include "app/package/model/PreparedModelMark.h"

namespace quendal {

void ModelStore::checkForUpdate(bool force, Done done)
{
    if (!done)
        done = [] {};
    if (!m_state.is(State::Case::ready)) {
        done();
        return;
    }
    const Instant now = m_clock->now();
    if (!force && now.secondsSince(m_lastUpdateCheck) <= double(kUpdateInterval.count())) {
        done();
        return;
    }
    setLastUpdateCheck(now);
    // The learner's "Check now" tries a preparation again that was given up at its deadline.
    m_retryGivenUpPreparation = force;
    QPointer<ModelStore> self(this);
    runSilentUpdateStep([self, done = std::move(done)] {
        if (self)
            self->m_retryGivenUpPreparation = false;
        done();
    });
}

void ModelStore::runSilentUpdateStep(Done done)
{
    if (m_steps.runSilentUpdate)
        m_steps.runSilentUpdate(*this, std::move(done));
    else
        runSilentUpdate(std::move(done));
}

void ModelStore::runSilentUpdate(Done done)
{
    if (!done)
        done = [] {};
    QPointer<ModelStore> self(this);
    fetchManifest([self, done](FetchResult result) {
        if (self)
            self->continueSilentUpdate(result, done);
    });
}

void ModelStore::continueSilentUpdate(const FetchResult &result, Done done)
{
    const auto *fetched = std::get_if<ManifestFetcher::Fetched>(&result);
    if (!fetched) {
        Log::line(QStringLiteral("manifest: could not fetch for silent update"));
        done();
        return;
    }
    const qint64 version = fetched->manifest.version;
    // An older manifest is neither used nor cached: the next start would otherwise plan from it.
    const bool adopted = !m_manifest || m_manifest->version <= version;
    if (adopted)
        adoptManifest(*fetched);

    const std::vector<Manifest::File> missing = missingFiles();
    if (!missing.empty()) {
        if (m_silentUpdate || !m_state.is(State::Case::ready)) {
            done();
            return;
        }
        Log::line(QStringLiteral("manifest %1 → %2: silent update, %3 files").arg(m_installedVersion).arg(version).arg(missing.size()));
        setSilentUpdate(true);
        setSilentError(std::nullopt);
        setSilentRetries({});
        startDownload(false, false);
        done();
        return;
    }
    // Only the version in use is recorded: one recorded ahead of it would keep it forever.
    if (adopted && m_installedVersion < version)
        writeInstalled(version, false);
    // A model whose preparation failed at the end of an earlier update is tried again.
    prepareModelUpdate(std::move(done));
}

void ModelStore::prepareModelUpdate(Done done)
{
    if (!m_steps.prepareModel || !PreparedModelMark::pending(m_folder) || !modelFilesInstalled()) {
        done();
        return;
    }
    // A try past the deadline would hold every start (and its package check) as long again: the
    // previous model stays until new model files or the learner's "Check now".
    if (PreparedModelMark::givenUp(m_folder) && !m_retryGivenUpPreparation) {
        Log::line(QStringLiteral("silent update: the model's preparation was given up, the previous model stays"));
        done();
        return;
    }
    m_steps.prepareModel(*this, std::move(done));
}

bool ModelStore::modelFilesInstalled() const
{
    if (!m_manifest)
        return false;
    bool any = false;
    for (const Manifest::File &file : requiredFiles())
        if (PreparedModelMark::isModelFile(file.path)) {
            if (!isInstalled(file))
                return false;
            any = true;
        }
    return any;
}

} // namespace quendal
