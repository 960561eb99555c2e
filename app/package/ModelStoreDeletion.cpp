// The installed package's size on disk, and its deletion.
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QPointer>

#include "app/package/ModelDownloader.h"
#include "app/package/ModelStore.h"

namespace quendal {

qint64 ModelStore::installedBytes() const
{
    const QDir::Filters filter = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    // Links are counted as themselves, never followed out of the folder.
    QDirIterator it(m_folder.root(), filter, QDirIterator::Subdirectories);
    qint64 total = 0;
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isFile() && !info.isSymLink())
            total += std::max<qint64>(info.size(), 0);
    }
    return total;
}

void ModelStore::deletePackage(Done done)
{
    const bool running = deleting();
    m_deleteWaiters.push_back(done ? std::move(done) : Done([] {}));
    if (running)
        return;
    emit deletingChanged();
    // Nothing of ours may start a transfer again: held entries, silent retries.
    m_held.clear();
    m_taskCellular.clear();
    m_silentRetryJobs.clear();
    QPointer<ModelStore> self(this);
    // A cancelled transfer or a model being prepared could still write into the folder: the
    // folder goes only once both have let go of it.
    m_downloader->cancelAllAndWait([self] {
        if (!self)
            return;
        if (!self->m_steps.unloadModel) {
            self->removePackage();
            return;
        }
        self->m_steps.unloadModel(*self, [self] {
            if (self)
                self->removePackage();
        });
    });
}

void ModelStore::removePackage()
{
    QDir(m_folder.root()).removeRecursively();
    QDir().mkpath(m_folder.root());
    resetPackageFields();
    std::vector<Done> waiters = std::move(m_deleteWaiters);
    m_deleteWaiters.clear();
    emit deletingChanged();
    check();
    for (Done &waiter : waiters)
        waiter();
}

void ModelStore::resetPackageFields()
{
    setClassMap(std::nullopt);
    setLexicon(nullptr);
    setInstalledVersion(0);
    setDownloadedVideoBytes(0);
    setManifest(std::nullopt);
    setFilesPresent(false);
    setPending({});
    setSizes({});
    setReceived({});
    setSilentUpdate(false);
    setSilentProgress(std::nullopt);
    setSilentError(std::nullopt);
    setVideoProgress({});
    setState(State::checking());
}

} // namespace quendal
