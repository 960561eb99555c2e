/*
 * Brings a language package to the ready state and keeps it current, by deciding whether to load
 * what is installed, download what is missing or prepare the model. A check compares the manifest
 * with the folder, startDownload() turns the gap into a plan and transfers, and the downloader's
 * events come back through handleDownloadEvent() until the plan ends and the model is compiled.
 * Visible and silent downloads share one plan; whether the silent update is running decides if
 * progress shows in the state or apart from it. Most work is handed to helper objects that report
 * back through callbacks set up in the constructor. Loading, compiling, preparing and unloading
 * the model are steps supplied by the caller.
 */
#include "app/package/ModelStore.h"

#include <QPointer>

#include "app/foundation/log/Log.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/package/IdleTimeout.h"
#include "app/package/ModelDownloader.h"
#include "app/package/NetworkMonitor.h"
#include "app/package/PackageUrl.h"
#include "app/package/model/OverduePreparation.h"
#include "app/package/model/PreparedModelMark.h"

namespace quendal {
namespace {

QString flagText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace

// Services left empty fall back to the shared downloader, the shared network monitor, the standard
// folder and the system clock. The clock's shared_ptr is built from an empty one, so it owns
// nothing and never deletes the system clock. Several helpers are given other members or callbacks
// on this object while it is still being built, so the declaration order of the members matters.
ModelStore::ModelStore(AppSettings &settings, LearnLanguage language, Services services, QObject *parent)
    : QObject(parent),
      m_settings(settings),
      m_language(language),
      m_scheduler(schedulerOrDefault(std::move(services.scheduler))),
      m_downloader(services.downloader ? services.downloader : &ModelDownloader::shared()),
      m_network(services.network ? services.network : &NetworkMonitor::shared()),
      m_steps(std::move(services.steps)),
      m_folder(services.folder.isEmpty() ? PackageFolder::standard() : PackageFolder(services.folder)),
      m_manifestUrl(PackageUrl::manifestUrl(settings)),
      m_fetcher(m_scheduler, services.manifestTimeout),
      m_requirements(settings, language, m_folder, m_manifest),
      m_updates(services.clock ? std::move(services.clock)
                               : std::shared_ptr<const Clock>(std::shared_ptr<const Clock>(), &Clock::system()),
                [this] { emit lastUpdateCheckChanged(); }),
      m_transfers(*m_downloader, *m_network, m_folder.root(),
                  [this](const QString &path) { failPath(path, QStringLiteral("unusable address")); }),
      m_plan([this] { emit downloadPlanChanged(); }),
      m_silent(
          m_scheduler, [this](const Manifest::File &file) { m_transfers.startOrHold(file, false); },
          [this] { emit silentChanged(); }),
      m_videos(m_folder, m_manifest, m_transfers, [this] { emit videosChanged(); }),
      m_deletion(*m_downloader, m_folder.root(), deletionSteps()),
      m_events(m_manifest, m_transfers, m_plan, m_silent, m_videos, downloadEventSteps()),
      m_checks([this](Done done) { checkPackage(std::move(done)); }, [this] { emit checkRunningChanged(); })
{
    // The starting values are assigned straight to the fields, not through the setters, so these
    // assignments emit no change signals. Cellular use is off until a choice has been stored.
    m_downloadAllowsCellular = m_settings.value(QLatin1String(kCellularKey), false).toBool();
    m_folder.ensureFolders();
    // The downloader is shared: the newest store receives every event.
    QPointer<ModelStore> self(this);
    // The handler can still be called after this store is gone, so it holds a guarded pointer and
    // drops the event in that case.
    m_downloader->setHandler([self](const DownloadEvent &event) {
        if (self)
            self->handleDownloadEvent(event);
    });
    connect(m_network, &NetworkMonitor::kindChanged, this, &ModelStore::onNetworkChanged);
    m_installedVersion = m_folder.installedVersion();
    // The manifest comes before the two lines below it, because which files are required, and
    // which of them are videos, is worked out from it.
    m_manifest = m_folder.cachedManifest();
    m_filesPresent = computeFilesPresent();
    m_videos.refreshBytes();
}

ModelStore::ModelStore(AppSettings &settings, LearnLanguage language, QObject *parent)
    : ModelStore(settings, language, Services{}, parent)
{
}

ModelStore::~ModelStore() = default;

// Runs inside the constructor's initialiser list and reads m_steps, so m_steps has to be declared
// before m_deletion in the class. The steps capture this and must not be run once the store is
// gone.
PackageDeletion::Steps ModelStore::deletionSteps()
{
    PackageDeletion::Steps steps;
    steps.stopStarting = [this] {
        // Nothing of ours may start a transfer again: held entries, silent retries.
        m_transfers.forget();
        m_silent.cancelRetries();
    };
    // Without a supplied unload step this one stays empty.
    if (m_steps.unloadModel)
        steps.unloadModel = [this](Done done) { m_steps.unloadModel(*this, std::move(done)); };
    steps.reset = [this] { resetPackageFields(); };
    // A deletion ends in a fresh check, which moves the state on from the checking that
    // resetPackageFields() leaves behind.
    steps.restart = [this] { check(); };
    steps.runningChanged = [this] { emit deletingChanged(); };
    return steps;
}

// Also called from the initialiser list. The steps are how m_events reaches the store's state
// without knowing the store itself.
PackageDownloadEvents::Steps ModelStore::downloadEventSteps()
{
    PackageDownloadEvents::Steps steps;
    steps.progressed = [this] { updateProgress(); };
    // Nobody waits for this preparation, hence the empty callback; the outcome shows in the state.
    steps.planEnded = [this] { runCompileModel([] {}); };
    // The other transfers go on; their progress no longer moves the failed state.
    steps.failed = [this](const PackageProblem &problem) { setState(State::failed(problem, true)); };
    return steps;
}

// --- Observed fields

void ModelStore::setState(const State &state) { assign(m_state, state, &ModelStore::stateChanged); }

// Emits manifestChanged on every call, even when the new manifest equals the old one.
void ModelStore::setManifest(std::optional<Manifest> manifest)
{
    m_manifest = std::move(manifest);
    emit manifestChanged();
}

void ModelStore::setClassMap(std::optional<PhonemeScoring::ClassMap> classMap)
{
    m_classMap = std::move(classMap);
    emit classMapChanged();
}

void ModelStore::setLexicon(std::shared_ptr<const Lexicon> lexicon)
{
    m_lexicon = std::move(lexicon);
    emit lexiconChanged();
}

void ModelStore::setCpuOnly(bool value) { assign(m_cpuOnly, value, &ModelStore::cpuOnlyChanged); }
void ModelStore::setFilesPresent(bool value) { assign(m_filesPresent, value, &ModelStore::filesPresentChanged); }
// Changes the field for this run only; setCellularChoice() also stores it in the settings.
void ModelStore::setDownloadAllowsCellular(bool value)
{
    assign(m_downloadAllowsCellular, value, &ModelStore::downloadAllowsCellularChanged);
}
// The plan's fields live in m_plan, so nothing is emitted here: downloadPlanChanged comes from the
// callback the constructor gave it. The silent, video and update-check setters below work the same
// way with their own helpers.
void ModelStore::setPending(std::set<QString> value) { m_plan.setPending(std::move(value)); }
void ModelStore::setSizes(std::map<QString, qint64> value) { m_plan.setSizes(std::move(value)); }
void ModelStore::setReceived(std::map<QString, qint64> value) { m_plan.setReceived(std::move(value)); }
void ModelStore::setRecompileAfterDownload(bool value)
{
    assign(m_recompileAfterDownload, value, &ModelStore::recompileAfterDownloadChanged);
}
void ModelStore::setSilentUpdate(bool value) { m_silent.setRunning(value); }
void ModelStore::setVideoProgress(std::map<QString, double> value) { m_videos.setProgress(std::move(value)); }
void ModelStore::setDownloadedVideoBytes(qint64 value) { m_videos.setBytes(value); }
void ModelStore::setLastUpdateCheck(Instant value) { m_updates.setLast(value); }
void ModelStore::setInstalledVersion(qint64 value) { assign(m_installedVersion, value, &ModelStore::installedVersionChanged); }
void ModelStore::setSilentProgress(std::optional<SilentProgress> value) { m_silent.setProgress(value); }
void ModelStore::setSilentError(std::optional<PackageProblem> value) { m_silent.setError(value); }
void ModelStore::setSilentRetries(std::map<QString, int> value) { m_silent.setRetries(std::move(value)); }

// --- The installed layout

std::set<std::string> ModelStore::wantedLevelSet() const { return m_requirements.wantedLevels(); }
std::vector<ModelStore::Manifest::File> ModelStore::requiredFiles() const { return m_requirements.required(); }
qint64 ModelStore::missingBytes() const { return m_requirements.missingBytes(); }
bool ModelStore::computeFilesPresent() const { return m_requirements.filesPresent(); }
std::vector<ModelStore::Manifest::File> ModelStore::missingFiles() const { return m_requirements.missing(); }

// Records the version in the folder first, then in the field. With perLanguage the record is
// written for this store's language, otherwise for no particular one.
void ModelStore::writeInstalled(qint64 version, bool perLanguage)
{
    m_folder.writeInstalled(version, perLanguage ? std::optional<LearnLanguage>(m_language) : std::nullopt);
    setInstalledVersion(version);
}

// --- The manifest

void ModelStore::fetchManifest(std::function<void(FetchResult)> done) { m_fetcher.fetch(m_manifestUrl, std::move(done)); }

// The manifest is set before the video bytes are refreshed, since those are counted for the files
// it lists. The document is cached as it was fetched, so that a later start can plan without a
// network.
void ModelStore::adoptManifest(const ManifestFetcher::Fetched &fetched)
{
    setManifest(fetched.manifest);
    m_folder.cacheManifest(fetched.document);
    refreshVideoBytes();
}

// --- The check: load what is installed, or fetch the manifest and plan the download, or
// prepare the model when every file is there.

void ModelStore::check(Done done) { m_checks.join(std::move(done)); }

// Run by m_checks on behalf of check(). Each path has to end in done(), or the check would never
// count as finished; the exception is a store destroyed meanwhile, whose callbacks simply stop.
void ModelStore::checkPackage(Done done)
{
    if (!m_manifest) {
        if (std::optional<Manifest> cached = m_folder.cachedManifest())
            setManifest(std::move(cached));
    }
    // Looked up again rather than taken from the constructor, as files may have come or gone
    // since.
    setFilesPresent(computeFilesPresent());
    QPointer<ModelStore> self(this);
    if (m_filesPresent) {
        // Loading comes first because a silent update starts its downloads only in the ready
        // state. The three steps are chained through callbacks, each beginning when the one before
        // reports its end.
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
            // A failed fetch ends the check only when there is no manifest at all. With a cached
            // one the check goes on and plans from that.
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

// Chooses between three ways on: continue a download that outlived the last process, ask for one,
// or prepare the model when no file is missing.
void ModelStore::continueCheck(Done done)
{
    const std::vector<Manifest::File> missing = missingFiles();
    if (!missing.empty()) {
        const QStringList active = m_downloader->activePaths();
        // One missing file already in transfer is enough. With 10 files missing and 1 of them
        // active, the whole download is taken up again under the stored cellular choice, without
        // asking the learner.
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
        done();
        return;
    }
    // Files are complete here, so the only reason to ask for a recompile is that no prepared model
    // exists yet.
    setRecompileAfterDownload(!m_folder.exists(QLatin1String(PackageFolder::kPreparedModel)));
    runCompileModel(done);
}

// Used when a download is asked for before there is a manifest: runs the check, then starts only
// if it ended in needsDownload. Requiring a manifest in the callback matters, because
// startDownload() without one comes straight back here and would go round again. A download the
// check itself resumed is not started a second time.
void ModelStore::checkThenStart(bool allowCellular, std::optional<bool> recompile)
{
    if (m_state.is(State::Case::failed))
        setState(State::checking());
    QPointer<ModelStore> self(this);
    check([self, allowCellular, recompile] {
        if (self && self->m_manifest && self->m_state.is(State::Case::needsDownload))
            self->startDownload(allowCellular, recompile);
    });
}

// Without a loader the state becomes failed, but done() is still called, so a check waiting on it
// can finish.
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

// --- Silent update: the hourly update check, the silent download of what a newer or changed
// manifest lists, and the preparation of a model that such a download replaced.

void ModelStore::checkForUpdate(bool force, Done done)
{
    // done is called without a test further down, and calling an empty std::function throws.
    if (!done)
        done = [] {};
    // The state is tested first, so begin() is not even asked while the package is not ready and
    // such a call cannot use up a turn.
    if (!m_state.is(State::Case::ready) || !m_updates.begin(force)) {
        done();
        return;
    }
    QPointer<ModelStore> self(this);
    // Each begin() that succeeded is paired with end() here. The caller's done() is outside the
    // guard and runs even if the store has gone by then.
    runSilentUpdateStep([self, done = std::move(done)] {
        if (self)
            self->m_updates.end();
        done();
    });
}

// A supplied step replaces the built-in silent update entirely.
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

// A silent update leaves the visible state alone: when the fetch fails it only logs. Otherwise it
// either downloads what is missing or, with nothing missing, records the version and prepares the
// model if that is still due. With version 5 installed and manifest 7 fully present, 7 is
// recorded.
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
        // A silent download already under way is left to finish, and none begins unless the
        // package is ready; a later check looks at the missing files again.
        if (m_silent.running() || !m_state.is(State::Case::ready)) {
            done();
            return;
        }
        Log::line(QStringLiteral("manifest %1 → %2: silent update, %3 files").arg(m_installedVersion).arg(version).arg(missing.size()));
        // Must be set before startDownload(), which reads it to decide whether to leave the ready
        // state for downloading.
        m_silent.setRunning(true);
        m_silent.setError(std::nullopt);
        m_silent.setRetries({});
        startDownload(false, false);
        // Reports the end of the check, not of the download, which goes on by itself.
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
    // Nothing to do without a preparation step, without the mark left by markModelUpdate(), or
    // while some model files are still missing. The last case keeps a half-arrived update from
    // being prepared.
    if (!m_steps.prepareModel || !PreparedModelMark::pending(m_folder) || !m_requirements.modelFilesInstalled()) {
        done();
        return;
    }
    // A try past the deadline would hold every start (and its package check) as long again: the
    // previous model stays until new model files or the learner's "Check now".
    if (PreparedModelMark::givenUp(m_folder) && !m_updates.forced()) {
        Log::line(QStringLiteral("silent update: the model's preparation was given up, the previous model stays"));
        done();
        return;
    }
    // Set around the supplied step and cleared in its callback, so the step has to call back on
    // failure too or the store would stay in preparing.
    m_silent.setPreparing(true);
    QPointer<ModelStore> self(this);
    m_steps.prepareModel(*this, [self, done = std::move(done)] {
        if (self)
            self->m_silent.setPreparing(false);
        done();
    });
}

// --- Downloads

void ModelStore::startDownload(bool allowCellular, std::optional<bool> recompile)
{
    // Without a manifest nothing can be planned; checkThenStart() fetches one and comes back here
    // with the same arguments.
    if (!m_manifest) {
        checkThenStart(allowCellular, recompile);
        return;
    }
    // Decides the recompile flag below as well. No prepared model means true, whatever the caller
    // passed; otherwise the caller's choice counts; without one, it is true only if a model file
    // is missing. So a prepared model with only non-model files missing gives false.
    const std::vector<Manifest::File> missing = missingFiles();

    // The vocabulary counts as part of the model: a prepared model must match its classes.
    if (!m_folder.exists(QLatin1String(PackageFolder::kPreparedModel)))
        setRecompileAfterDownload(true);
    else if (recompile)
        setRecompileAfterDownload(*recompile);
    else
        setRecompileAfterDownload(std::any_of(missing.begin(), missing.end(), [](const Manifest::File &f) {
            return PreparedModelMark::isModelFile(f.path);
        }));
    setCellularChoice(allowCellular);

    if (missing.empty()) {
        // Asked for again (a retry): a model that once ran past its preparation deadline gets
        // another try.
        OverduePreparation::forget(m_folder);
        // No transfer will start, so no event will ever end the plan; the preparation is started
        // directly instead.
        runCompileModel([] {});
        return;
    }
    const qint64 total = m_plan.begin(missing);
    // A silent download keeps the current state, so the package in use stays available while it
    // runs.
    if (!m_silent.running())
        setState(State::downloading(0, total));
    Log::line(QStringLiteral("package %1: %2 files, cellular %3, silent %4")
                  .arg(m_language.rawValue())
                  .arg(missing.size())
                  .arg(flagText(allowCellular), flagText(m_silent.running())));
    // The mark is written before any transfer starts, so if the process ends halfway, model files
    // that did arrive are still known to need preparation.
    markModelUpdate(missing);
    m_transfers.startMissing(missing, allowCellular);
}

bool ModelStore::makeDownloadTask(const Manifest::File &file, bool allowCellular)
{
    return m_transfers.start(file, allowCellular);
}

void ModelStore::startMissingTasks(const std::vector<Manifest::File> &files, bool allowCellular)
{
    m_transfers.startMissing(files, allowCellular);
}

// Adds files to the plan already in place instead of beginning a new one. Only the files join()
// returns are marked and started.
void ModelStore::joinDownloads(const std::vector<Manifest::File> &files, bool allowCellular)
{
    const std::vector<Manifest::File> joined = m_plan.join(files);
    markModelUpdate(joined);
    for (const Manifest::File &file : joined)
        m_transfers.startOrHold(file, allowCellular);
}

// Writes the mark only when a model file is among the files; otherwise an existing mark is left as
// it is.
void ModelStore::markModelUpdate(const std::vector<Manifest::File> &files) const
{
    if (std::any_of(files.begin(), files.end(), [](const Manifest::File &f) { return PreparedModelMark::isModelFile(f.path); }))
        PreparedModelMark::write(m_folder);
}

// Adds a level to the wanted ones and fetches what it lacks. How depends on the state: the files
// join a visible download, start or join a silent one when ready, or wait for the next plan.
void ModelStore::ensureLevel(const QString &level)
{
    const std::vector<Manifest::File> missing = m_requirements.addLevel(level);
    if (missing.empty())
        return;

    if (m_state.is(State::Case::downloading)) {
        Log::line(QStringLiteral("level %1: %2 files join the running download").arg(level).arg(missing.size()));
        joinDownloads(missing, m_silent.running() ? false : m_downloadAllowsCellular);
        // The plan's total has just grown, and the shown progress should not wait for the next
        // bytes to reflect it.
        updateProgress();
        return;
    }
    if (m_state.is(State::Case::ready)) {
        Log::line(QStringLiteral("level %1: loading %2 files silently").arg(level).arg(missing.size()));
        // The counts are cleared only when nothing of an earlier plan is left. While a silent
        // download runs or paths are pending, they still belong to it and the new files are added
        // on top.
        if (!m_silent.running() && m_plan.pending().empty()) {
            // A finished plan's bytes would count as received for the new one.
            m_plan.setSizes({});
            m_plan.setReceived({});
        }
        m_silent.setRunning(true);
        m_silent.setError(std::nullopt);
        // Goes through joinDownloads() and not startDownload(), so the recompile flag and the
        // stored cellular choice stay untouched.
        joinDownloads(missing, false);
        return;
    }
    // Otherwise the level is wanted from now on and the next plan includes it.
}

void ModelStore::failPath(const QString &path, const QString &message)
{
    // A path that can never start would keep the download pending forever: it fails now,
    // through the same rule as a failed transfer.
    QPointer<ModelStore> self(this);
    const DownloadEvent event = DownloadEvent::failed(path, message, false, DownloadEvent::Reason::damaged());
    // Queued because the call comes from inside m_transfers while it is starting files. If the
    // first of 10 addresses is unusable, the failure is handled only after control returns to the
    // event loop, not in the middle of that loop.
    QMetaObject::invokeMethod(
        this,
        [self, event] {
            if (self)
                self->handleDownloadEvent(event);
        },
        Qt::QueuedConnection);
}

void ModelStore::onNetworkChanged()
{
    // The pointer leads into m_manifest and is null without one. It must not be kept beyond the
    // call, since setManifest() replaces what it points to.
    m_transfers.networkChanged(m_manifest ? &*m_manifest : nullptr, m_downloadAllowsCellular);
}

void ModelStore::setCellularChoice(bool allow)
{
    setDownloadAllowsCellular(allow);
    m_settings.setValue(QLatin1String(kCellularKey), allow);
}

// The order matters: cancelAll() stops the transfers without events and drops their resume data,
// forget() then clears held files that a network change could otherwise start, and only then is a
// new plan made from what is missing. Video transfers are stopped too, so their progress is
// cleared.
void ModelStore::restartDownloads(bool allowCellular)
{
    m_downloader->cancelAll();
    m_transfers.forget();
    m_videos.setProgress({});
    startDownload(allowCellular);
}

// --- The downloader's events: progress of the visible, silent and video downloads, the end
// of a plan, and failures.

void ModelStore::updateProgress()
{
    // One plan serves both kinds of download, and its progress goes to one place: the silent
    // progress while a silent update runs, otherwise the state, and that only while it is
    // downloading.
    const DownloadPlan::Progress progress = m_plan.progress();
    if (!m_silent.running() && m_state.is(State::Case::downloading))
        setState(State::downloading(progress.shown, progress.total));
    if (m_silent.running())
        m_silent.setProgress(SilentProgress{progress.shown, progress.total});
}

void ModelStore::handleDownloadEvent(const DownloadEvent &event) { m_events.handle(event); }

// --- Size and deletion

qint64 ModelStore::installedBytes() const { return PackageDeletion::bytesBelow(m_folder.root()); }

// The work is done by m_deletion, which calls back into the store through the steps from
// deletionSteps().
void ModelStore::deletePackage(Done done) { m_deletion.run(std::move(done)); }

// The reset step of a deletion: puts the observed fields back to those of a store with no package.
// The cellular choice and the time of the last update check are kept.
void ModelStore::resetPackageFields()
{
    setClassMap(std::nullopt);
    setLexicon(nullptr);
    setInstalledVersion(0);
    m_videos.setBytes(0);
    setManifest(std::nullopt);
    setFilesPresent(false);
    m_plan.setPending({});
    m_plan.setSizes({});
    m_plan.setReceived({});
    m_silent.setRunning(false);
    m_silent.setProgress(std::nullopt);
    m_silent.setError(std::nullopt);
    m_videos.setProgress({});
    // Set last, so that whoever reacts to stateChanged finds the other fields already cleared.
    setState(State::checking());
}

// --- Videos

std::map<QString, QStringList> ModelStore::videoFiles() const { return m_videos.files(); }

std::optional<ModelStore::Manifest::File> ModelStore::videoFile(const QString &id, const QString &lang) const
{
    return m_videos.file(id, lang);
}

QUrl ModelStore::videoUrl(const QString &id, const QString &lang) const { return m_videos.url(id, lang); }
// m_videos works with the transfers but is not given the plan, so starting a video here adds
// nothing to the package's download total.
void ModelStore::downloadVideo(const Manifest::File &file) { m_videos.download(file); }
void ModelStore::deleteVideo(const Manifest::File &file) { m_videos.remove(file); }
void ModelStore::refreshVideoBytes() { m_videos.refreshBytes(); }

} // namespace quendal
