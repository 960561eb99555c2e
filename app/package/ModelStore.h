#pragma once
// The one object that knows the language package of the current learning language: whether
// its files are on the device, whether a download runs, whether the phoneme model is ready,
// and what went wrong. Lives on the user-interface thread; every member is used there only.
// Observed fields notify only when a new value differs from the stored one (manifest, class
// map, lexicon and silent progress notify on every assignment).
// It runs the check, the downloads and the silent update over its parts: the check's shared
// run (PackageCheckRun), what the learner needs and what of it is missing (PackageRequirements),
// when an update check is due (UpdateCheckSchedule), the transfers (PackageTransfers), the plan
// they fill (DownloadPlan), the downloader's events (PackageDownloadEvents), the silent
// download's status and retries (SilentDownload), the how-to videos (PackageVideos) and the
// deletion (PackageDeletion).
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <QObject>
#include <QString>
#include <QUrl>

#include "app/foundation/settings/LearnLanguage.h"
#include "app/foundation/time/Clock.h"
#include "app/foundation/time/Scheduler.h"
#include "app/package/DownloadEvent.h"
#include "app/package/DownloadPlan.h"
#include "app/package/ManifestFetcher.h"
#include "app/package/ModelStoreState.h"
#include "app/package/PackageCheckRun.h"
#include "app/package/PackageDeletion.h"
#include "app/package/PackageDownloadEvents.h"
#include "app/package/PackageFolder.h"
#include "app/package/PackageManifest.h"
#include "app/package/PackageProblem.h"
#include "app/package/PackageRequirements.h"
#include "app/package/PackageTransfers.h"
#include "app/package/PackageVideos.h"
#include "app/package/SilentDownload.h"
#include "app/package/UpdateCheckSchedule.h"
#include "core/lexicon/Lexicon.h"
#include "core/scoring/ClassMap.h"
#include "core/time/Instant.h"

namespace quendal {

class AppSettings;
class ModelDownloader;
class NetworkMonitor;

class ModelStore : public QObject {
    Q_OBJECT

public:
    using State = ModelStoreState;
    using Manifest = PackageManifest;
    using FetchResult = ManifestFetcher::Result;

    using SilentProgress = SilentDownload::Progress;

    using Done = std::function<void()>;

    // The steps the check and the downloads lead into, made by the model preparation and the
    // silent update. Each calls `done` when it has ended (in whatever state it leaves).
    struct Steps {
        std::function<void(ModelStore &, bool reload, Done)> loadModel;
        std::function<void(ModelStore &, Done)> compileModel;
        // Empty: the store's own silent update.
        std::function<void(ModelStore &, Done)> runSilentUpdate;
        // Prepares model files that arrived after the prepared model was made, and swaps the
        // loaded model and class map together; empty: nothing is prepared.
        std::function<void(ModelStore &, Done)> prepareModel;
        // Drops the loaded model once the model's running work has ended, so nothing more is
        // written into the Models folder; empty: no model is held outside the store.
        std::function<void(ModelStore &, Done)> unloadModel;
    };

    // What the store is built with; anything left empty is the real, process-wide one.
    struct Services {
        std::shared_ptr<Scheduler> scheduler;
        // The manifest request's wait for the next bytes (tests shorten it).
        Scheduler::Duration manifestTimeout = ManifestFetcher::kRequestTimeout;
        ModelDownloader *downloader = nullptr;
        NetworkMonitor *network = nullptr;
        Steps steps;
        // When update checks happen; empty: the system clock.
        std::shared_ptr<const Clock> clock;
        // The Models folder the package lives in; empty: the app's (Application Support/Models).
        QString folder;
    };

    static constexpr char kCellularKey[] = "packageDownloadCellular";

    // Builds the store for a learning language: makes the folders, reads the install record
    // and the cached manifest, and computes whether the package is present. Its choices and the
    // manifest's address are kept in `settings`, which must outlive it.
    ModelStore(AppSettings &settings, LearnLanguage language, Services services, QObject *parent = nullptr);
    ModelStore(AppSettings &settings, LearnLanguage language, QObject *parent = nullptr);
    ~ModelStore() override;

    LearnLanguage language() const { return m_language; }
    // The settings store the learner's package choices are kept in.
    AppSettings &settings() const { return m_settings; }
    const PackageFolder &folder() const { return m_folder; }
    // The manifest's address, fixed when the store is built.
    const QUrl &manifestUrl() const { return m_manifestUrl; }

    // --- Observed fields
    const State &state() const { return m_state; }
    void setState(const State &state);
    const std::optional<Manifest> &manifest() const { return m_manifest; }
    void setManifest(std::optional<Manifest> manifest);
    const std::optional<PhonemeScoring::ClassMap> &classMap() const { return m_classMap; }
    void setClassMap(std::optional<PhonemeScoring::ClassMap> classMap);
    const std::shared_ptr<const Lexicon> &lexicon() const { return m_lexicon; }
    void setLexicon(std::shared_ptr<const Lexicon> lexicon);
    bool cpuOnly() const { return m_cpuOnly; }
    void setCpuOnly(bool value);
    bool filesPresent() const { return m_filesPresent; }
    void setFilesPresent(bool value);
    bool downloadAllowsCellular() const { return m_downloadAllowsCellular; }
    void setDownloadAllowsCellular(bool value);
    const std::set<QString> &pending() const { return m_plan.pending(); }
    void setPending(std::set<QString> value);
    const std::map<QString, qint64> &sizes() const { return m_plan.sizes(); }
    void setSizes(std::map<QString, qint64> value);
    const std::map<QString, qint64> &received() const { return m_plan.received(); }
    void setReceived(std::map<QString, qint64> value);
    bool recompileAfterDownload() const { return m_recompileAfterDownload; }
    void setRecompileAfterDownload(bool value);
    bool silentUpdate() const { return m_silent.running(); }
    void setSilentUpdate(bool value);
    const std::map<QString, double> &videoProgress() const { return m_videos.progress(); }
    void setVideoProgress(std::map<QString, double> value);
    qint64 downloadedVideoBytes() const { return m_videos.bytes(); }
    void setDownloadedVideoBytes(qint64 value);
    Instant lastUpdateCheck() const { return m_updates.last(); }
    void setLastUpdateCheck(Instant value);
    qint64 installedVersion() const { return m_installedVersion; }
    void setInstalledVersion(qint64 value);
    const std::optional<SilentProgress> &silentProgress() const { return m_silent.progress(); }
    void setSilentProgress(std::optional<SilentProgress> value);
    const std::optional<PackageProblem> &silentError() const { return m_silent.error(); }
    void setSilentError(std::optional<PackageProblem> value);
    // A silent update's new model is being prepared; the one in use stays meanwhile.
    bool preparingUpdate() const { return m_silent.preparing(); }
    const std::map<QString, int> &silentRetries() const { return m_silent.retries(); }
    void setSilentRetries(std::map<QString, int> value);

    // Called after an installation ends in ready; the container points it at its Readiness.
    std::function<void()> onInstalled;

    // --- The installed layout
    // The learner's level and the extra wanted levels of the learning language.
    std::set<std::string> wantedLevelSet() const;
    // The manifest entries this learner needs, in manifest order; empty without a manifest.
    std::vector<Manifest::File> requiredFiles() const;
    bool isInstalled(const Manifest::File &file) const { return m_folder.isInstalled(file); }
    // Total bytes of the required entries not installed; 0 without a manifest.
    qint64 missingBytes() const;
    // The package-present rule for the learning language.
    bool computeFilesPresent() const;
    // The required entries that are not installed, in manifest order.
    std::vector<Manifest::File> missingFiles() const;
    // Writes "installed.json" (and, per language, the language's marker) at `version` and
    // takes it as the installed version; a failed write is only logged.
    void writeInstalled(qint64 version, bool perLanguage);

    // --- The manifest
    // Requests the manifest; `done` gets it (with its document) or the problem, later, on the
    // user-interface thread, unless the store is gone. Writes nothing.
    void fetchManifest(std::function<void(FetchResult)> done);
    // Makes a fetched manifest the one in use and caches its document as "manifest.json".
    void adoptManifest(const ManifestFetcher::Fetched &fetched);

    // --- The check
    // Runs the check flow once; a caller arriving while it runs waits for that run. `done`
    // runs when it has ended.
    void check(Done done = {});
    // A check is running (the shared task of concurrent callers).
    bool checkRunning() const { return m_checks.running(); }
    // A check after a failure, then the download again when the check found files missing.
    void checkThenStart(bool allowCellular, std::optional<bool> recompile);

    // --- Silent update
    // While ready, and unless forced only more than an hour after the previous one: a silent
    // update. `done` runs when it has ended (or was not due).
    void checkForUpdate(bool force, Done done = {});
    // Fetches the manifest and downloads what is missing in the background, without cellular
    // and without changing the state; with nothing missing, records a newer version.
    void runSilentUpdate(Done done = {});
    // Prepares model files newer than the prepared model, once every one of them is installed.
    void prepareModelUpdate(Done done);

    static constexpr std::chrono::seconds kUpdateInterval = UpdateCheckSchedule::kInterval;

    // --- Downloads
    ModelDownloader &downloader() const { return *m_downloader; }
    // Plans the missing required files and starts (or joins) their transfers; without a
    // manifest, checks first.
    void startDownload(bool allowCellular, std::optional<bool> recompile = std::nullopt);
    // One transfer for an entry; false when its address is unusable (nothing started).
    bool makeDownloadTask(const Manifest::File &file, bool allowCellular);
    // Starts the entries that have no transfer yet. While the network is metered, entries
    // that may not use it are held and start when it is not; an entry whose transfer cannot
    // start fails at once as damaged.
    void startMissingTasks(const std::vector<Manifest::File> &files, bool allowCellular);
    // Stores the learner's cellular choice ("packageDownloadCellular", written on every call).
    void setCellularChoice(bool allow);
    // Cancels every transfer (dropping resume data) and starts the package download again.
    void restartDownloads(bool allowCellular);
    // Applies one downloader event.
    void handleDownloadEvent(const DownloadEvent &event);
    // Publishes the progress from sizes and received.
    void updateProgress();
    // Paths held back until the network is not metered.
    QStringList heldPaths() const { return m_transfers.heldPaths(); }
    // Makes one more level wanted ("wantedLevels" of the language, kept sorted) and fetches its
    // missing entries: joined to a running download, silently while ready, otherwise only
    // recorded for the next plan.
    void ensureLevel(const QString &level);
    // Adds the entries not yet pending to the running plan and starts their transfers.
    void joinDownloads(const std::vector<Manifest::File> &files, bool allowCellular);

    // --- Size and deletion
    // Bytes on disk under the Models folder, every subfolder and hidden item included; an item
    // whose size cannot be read counts 0, a folder that cannot be listed gives 0.
    qint64 installedBytes() const;
    // Deletes the package: cancels every transfer and waits until none of them (nor the model's
    // running work) can still write, drops the loaded model, removes the Models folder and makes
    // it again, resets the package fields to checking and checks anew. The cellular choice, the
    // processor-only switch and the loaded reference words stay. `done` runs once the folder is
    // gone and the check has begun; a call while a deletion runs joins it.
    void deletePackage(Done done = {});
    bool deleting() const { return m_deletion.running(); }

    // --- Videos
    // Video identifier → its narration languages in manifest order (listed as often as entries
    // carry them); empty without a manifest.
    std::map<QString, QStringList> videoFiles() const;
    // The first entry of the video in `lang`, else the first in "de", else nothing.
    std::optional<Manifest::File> videoFile(const QString &id, const QString &lang) const;
    // The installed file of the video in exactly `lang` (no German fallback); empty when the
    // entry is missing or not installed.
    QUrl videoUrl(const QString &id, const QString &lang) const;
    // Starts one video's transfer on any network kind, with a videoProgress entry; nothing when
    // it is installed, its address does not parse or it is already in transfer.
    void downloadVideo(const Manifest::File &file);
    // Removes an installed video and its sidecar (failures ignored), drops its progress entry
    // and recounts; a transfer under way goes on.
    void deleteVideo(const Manifest::File &file);
    // Recounts downloadedVideoBytes: the bytes of the installed optional entries.
    void refreshVideoBytes();

    // A file of a silent download is retried this long × its failures so far, at most this often.
    static constexpr std::chrono::seconds kSilentRetryStep = SilentDownload::kRetryStep;
    static constexpr int kSilentRetries = SilentDownload::kRetries;

signals:
    void stateChanged();
    void manifestChanged();
    void classMapChanged();
    void lexiconChanged();
    void cpuOnlyChanged();
    void filesPresentChanged();
    void downloadAllowsCellularChanged();
    void downloadPlanChanged(); // pending, sizes, received
    void recompileAfterDownloadChanged();
    void silentChanged();       // silentUpdate, silentProgress, silentError, silentRetries, preparingUpdate
    void videosChanged();       // videoProgress, downloadedVideoBytes
    void lastUpdateCheckChanged();
    void installedVersionChanged();
    void checkRunningChanged();
    void deletingChanged();

private:
    template <class T> void assign(T &field, T value, void (ModelStore::*changed)())
    {
        if (field == value)
            return;
        field = std::move(value);
        emit(this->*changed)();
    }

    void checkPackage(Done done);
    void continueCheck(Done done);
    void runLoadModel(bool reload, Done done);
    void runCompileModel(Done done);
    void resetPackageFields();
    void onNetworkChanged();
    void failPath(const QString &path, const QString &message);
    void runSilentUpdateStep(Done done);
    void continueSilentUpdate(const FetchResult &result, Done done);
    // Before a plan replaces model files, keeps the prepared model's vocabulary beside it.
    void markModelUpdate(const std::vector<Manifest::File> &files) const;
    PackageDeletion::Steps deletionSteps();
    PackageDownloadEvents::Steps downloadEventSteps();

    AppSettings &m_settings;
    LearnLanguage m_language;
    std::shared_ptr<Scheduler> m_scheduler;
    ModelDownloader *m_downloader;
    NetworkMonitor *m_network;
    Steps m_steps;
    PackageFolder m_folder;
    QUrl m_manifestUrl;
    ManifestFetcher m_fetcher;

    State m_state = State::checking();
    std::optional<Manifest> m_manifest;
    std::optional<PhonemeScoring::ClassMap> m_classMap;
    std::shared_ptr<const Lexicon> m_lexicon;
    bool m_cpuOnly = false;
    bool m_filesPresent = false;
    bool m_downloadAllowsCellular = false;
    bool m_recompileAfterDownload = true;
    qint64 m_installedVersion = 0;

    // The parts, each built after what it uses (and so gone before it).
    PackageRequirements m_requirements;
    UpdateCheckSchedule m_updates;
    PackageTransfers m_transfers;
    DownloadPlan m_plan;
    SilentDownload m_silent;
    PackageVideos m_videos;
    PackageDeletion m_deletion;
    PackageDownloadEvents m_events;
    PackageCheckRun m_checks;
};

} // namespace quendal
