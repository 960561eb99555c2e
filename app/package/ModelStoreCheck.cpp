// The check that decides what the package needs: load what is installed, or fetch the manifest
// and plan the download, or prepare the model when every file is there.
#include <QPointer>

#include "app/foundation/log/Log.h"
#include "app/package/ModelDownloader.h"
#include "app/package/ModelStore.h"

namespace quendal {

// Callers share one run: each queues its `done`, and only the first starts checkPackage. With the
// files present, that run loads the model, prepares model files left by an earlier update and ends
// in the silent update. Otherwise it fetches the manifest, and continueCheck picks between
// download and model preparation. Each branch has to reach `done`, because endCheck is what
// releases the queued callers. The callbacks hold a QPointer, as the store may be gone when they
// run.
void ModelStore::check(Done done)
{
    const bool running = checkRunning();
    m_checkWaiters.push_back(done ? std::move(done) : Done([] {}));
    if (running)
        return; // the running check ends for this caller too
    emit checkRunningChanged();
    QPointer<ModelStore> self(this);
    checkPackage([self] {
        if (self)
            self->endCheck();
    });
}

void ModelStore::endCheck()
{
    // Moved out before the calls, so a waiter that calls check() again joins a fresh list, not the
    // one being walked.
    std::vector<Done> waiters = std::move(m_checkWaiters);
    m_checkWaiters.clear();
    emit checkRunningChanged();
    for (Done &waiter : waiters)
        waiter();
}

void ModelStore::checkPackage(Done done)
{
    if (!m_manifest) {
        if (std::optional<Manifest> cached = m_folder.cachedManifest())
            setManifest(std::move(cached));
    }
    setFilesPresent(computeFilesPresent());
    QPointer<ModelStore> self(this);
    if (m_filesPresent) {
        runLoadModel(false, [self, done] {
            if (!self)
                return;
            // Model files that an earlier update brought are prepared before anything else.
            self->prepareModelUpdate([self, done] {
                if (self)
                    self->runSilentUpdateStep(done);
            });
        });
        return;
    }
    fetchManifest([self, done](FetchResult result) {
        if (!self)
            return;
        if (const auto *problem = std::get_if<PackageProblem>(&result)) {
            Log::line(QStringLiteral("manifest: fetch failed (") + problem->text() + QLatin1Char(')'));
            // A failed fetch ends the check only when no manifest is held; with a cached one the
            // flow goes on from that.
            if (!self->m_manifest) {
                self->setState(State::failed(*problem, true));
                done();
                return;
            }
        } else {
            self->adoptManifest(std::get<ManifestFetcher::Fetched>(result));
        }
        self->continueCheck(done);
    });
}

void ModelStore::continueCheck(Done done)
{
    const std::vector<Manifest::File> missing = missingFiles();
    if (!missing.empty()) {
        const QStringList active = m_downloader->activePaths();
        // One surviving transfer is enough to resume: with 5 files missing and 1 active,
        // startDownload plans all 5 and startMissingTasks skips the active one.
        const bool survived = std::any_of(missing.begin(), missing.end(),
                                          [&](const Manifest::File &f) { return active.contains(f.path); });
        if (survived) {
            Log::line(QStringLiteral("package %1: resuming, %2 files missing, %3 running")
                          .arg(m_language.rawValue())
                          .arg(missing.size())
                          .arg(active.size()));
            startDownload(m_downloadAllowsCellular);
        } else {
            setState(State::needsDownload(m_folder.missingBytes(missing)));
        }
        // The check ends here with the download still running or not yet asked for; `done` doesn't
        // mean the files have arrived.
        done();
        return;
    }
    setRecompileAfterDownload(!m_folder.exists(QLatin1String(PackageFolder::kPreparedModel)));
    runCompileModel(done);
}

void ModelStore::checkThenStart(bool allowCellular, std::optional<bool> recompile)
{
    if (m_state.is(State::Case::failed))
        setState(State::checking());
    QPointer<ModelStore> self(this);
    check([self, allowCellular, recompile] {
        // The manifest test prevents a loop, since startDownload without one comes back here. The
        // state test leaves alone a download the check has already resumed.
        if (self && self->m_manifest && self->m_state.is(State::Case::needsDownload))
            self->startDownload(allowCellular, recompile);
    });
}

void ModelStore::runLoadModel(bool reload, Done done)
{
    if (m_steps.loadModel) {
        m_steps.loadModel(*this, reload, std::move(done));
        return;
    }
    Log::line(QStringLiteral("model: no model loader in this build"));
    setState(State::failed(PackageProblem::prepare(), true));
    done();
}

// Also reached from startDownload when nothing is missing. Without a step it fails the state but
// still calls `done`, so a waiting check can end.
void ModelStore::runCompileModel(Done done)
{
    if (m_steps.compileModel) {
        m_steps.compileModel(*this, std::move(done));
        return;
    }
    Log::line(QStringLiteral("model: no model preparation in this build"));
    setState(State::failed(PackageProblem::prepare(), true));
    done();
}

} // namespace quendal
