#include "app/package/ModelStore.h"

#include <QPointer>

#include "app/foundation/settings/AppSettings.h"
#include "app/package/ModelDownloader.h"
#include "app/package/NetworkMonitor.h"
#include "app/package/IdleTimeout.h"
#include "app/package/PackageSelection.h"
#include "app/package/PackageUrl.h"

namespace quendal {

ModelStore::ModelStore(LearnLanguage language, Services services, QObject *parent)
    : QObject(parent),
      m_language(language),
      m_scheduler(schedulerOrDefault(std::move(services.scheduler))),
      m_clock(services.clock ? std::move(services.clock)
                             : std::shared_ptr<const Clock>(std::shared_ptr<const Clock>(), &Clock::system())),
      m_downloader(services.downloader ? services.downloader : &ModelDownloader::shared()),
      m_network(services.network ? services.network : &NetworkMonitor::shared()),
      m_steps(std::move(services.steps)),
      m_folder(services.folder.isEmpty() ? PackageFolder::standard() : PackageFolder(services.folder)),
      m_manifestUrl(PackageUrl::manifestUrl()),
      m_fetcher(m_scheduler, services.manifestTimeout)
{
    m_downloadAllowsCellular = AppSettings::value(QLatin1String(kCellularKey), false).toBool();
    m_folder.ensureFolders();
    // The downloader is shared: the newest store receives every event.
    QPointer<ModelStore> self(this);
    m_downloader->setHandler([self](const DownloadEvent &event) {
        if (self)
            self->handleDownloadEvent(event);
    });
    connect(m_network, &NetworkMonitor::kindChanged, this, &ModelStore::onNetworkChanged);
    m_installedVersion = m_folder.installedVersion();
    m_manifest = m_folder.cachedManifest();
    m_filesPresent = computeFilesPresent();
    if (m_manifest)
        m_downloadedVideoBytes = m_folder.installedOptionalBytes(*m_manifest);
}

ModelStore::ModelStore(LearnLanguage language, QObject *parent) : ModelStore(language, Services{}, parent) {}

ModelStore::~ModelStore() = default;

void ModelStore::setState(const State &state) { assign(m_state, state, &ModelStore::stateChanged); }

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
void ModelStore::setDownloadAllowsCellular(bool value)
{
    assign(m_downloadAllowsCellular, value, &ModelStore::downloadAllowsCellularChanged);
}
void ModelStore::setPending(std::set<QString> value) { assign(m_pending, std::move(value), &ModelStore::downloadPlanChanged); }
void ModelStore::setSizes(std::map<QString, qint64> value) { assign(m_sizes, std::move(value), &ModelStore::downloadPlanChanged); }
void ModelStore::setReceived(std::map<QString, qint64> value)
{
    assign(m_received, std::move(value), &ModelStore::downloadPlanChanged);
}
void ModelStore::setRecompileAfterDownload(bool value)
{
    assign(m_recompileAfterDownload, value, &ModelStore::recompileAfterDownloadChanged);
}
void ModelStore::setSilentUpdate(bool value) { assign(m_silentUpdate, value, &ModelStore::silentChanged); }
void ModelStore::setVideoProgress(std::map<QString, double> value)
{
    assign(m_videoProgress, std::move(value), &ModelStore::videosChanged);
}
void ModelStore::setDownloadedVideoBytes(qint64 value) { assign(m_downloadedVideoBytes, value, &ModelStore::videosChanged); }
void ModelStore::setLastUpdateCheck(Instant value) { assign(m_lastUpdateCheck, value, &ModelStore::lastUpdateCheckChanged); }
void ModelStore::setInstalledVersion(qint64 value) { assign(m_installedVersion, value, &ModelStore::installedVersionChanged); }
void ModelStore::setSilentProgress(std::optional<SilentProgress> value)
{
    m_silentProgress = value;
    emit silentChanged();
}
void ModelStore::setSilentError(std::optional<PackageProblem> value) { assign(m_silentError, value, &ModelStore::silentChanged); }
void ModelStore::setSilentRetries(std::map<QString, int> value)
{
    assign(m_silentRetries, std::move(value), &ModelStore::silentChanged);
}

std::set<std::string> ModelStore::wantedLevelSet() const { return PackageSelection::wantedLevelSet(m_language); }

std::vector<ModelStore::Manifest::File> ModelStore::requiredFiles() const
{
    return PackageSelection::requiredFiles(m_manifest ? &*m_manifest : nullptr, m_language, wantedLevelSet());
}

qint64 ModelStore::missingBytes() const { return m_folder.missingBytes(requiredFiles()); }

bool ModelStore::computeFilesPresent() const { return m_folder.computeFilesPresent(m_language, requiredFiles()); }

std::vector<ModelStore::Manifest::File> ModelStore::missingFiles() const
{
    std::vector<Manifest::File> missing;
    for (const Manifest::File &file : requiredFiles())
        if (!isInstalled(file))
            missing.push_back(file);
    return missing;
}

void ModelStore::writeInstalled(qint64 version, bool perLanguage)
{
    m_folder.writeInstalled(version, perLanguage ? std::optional<LearnLanguage>(m_language) : std::nullopt);
    setInstalledVersion(version);
}

void ModelStore::fetchManifest(std::function<void(FetchResult)> done) { m_fetcher.fetch(m_manifestUrl, std::move(done)); }

void ModelStore::adoptManifest(const ManifestFetcher::Fetched &fetched)
{
    setManifest(fetched.manifest);
    m_folder.cacheManifest(fetched.document);
    refreshVideoBytes();
}

void ModelStore::refreshVideoBytes()
{
    setDownloadedVideoBytes(m_manifest ? m_folder.installedOptionalBytes(*m_manifest) : 0);
}

} // namespace quendal
