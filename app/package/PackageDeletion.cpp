#include "app/package/PackageDeletion.h"

#include <algorithm>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include "app/package/ModelDownloader.h"

namespace quendal {

PackageDeletion::PackageDeletion(ModelDownloader &downloader, QString root, Steps steps)
    : m_downloader(downloader), m_root(std::move(root)), m_steps(std::move(steps))
{
}

qint64 PackageDeletion::bytesBelow(const QString &root)
{
    const QDir::Filters filter = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    // Links are counted as themselves, never followed out of the folder.
    QDirIterator it(root, filter, QDirIterator::Subdirectories);
    qint64 total = 0;
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isFile() && !info.isSymLink())
            total += std::max<qint64>(info.size(), 0);
    }
    return total;
}

void PackageDeletion::run(Done done)
{
    const bool joined = running();
    m_waiters.push_back(done ? std::move(done) : Done([] {}));
    if (joined)
        return;
    m_steps.runningChanged();
    m_steps.stopStarting();
    const std::weak_ptr<bool> alive = m_alive;
    // A cancelled transfer or a model being prepared could still write into the folder: the
    // folder goes only once both have let go of it.
    m_downloader.cancelAllAndWait([this, alive] {
        if (alive.expired())
            return;
        if (!m_steps.unloadModel) {
            removeFolder();
            return;
        }
        m_steps.unloadModel([this, alive] {
            if (!alive.expired())
                removeFolder();
        });
    });
}

void PackageDeletion::removeFolder()
{
    QDir(m_root).removeRecursively();
    QDir().mkpath(m_root);
    m_steps.reset();
    std::vector<Done> waiters = std::move(m_waiters);
    m_waiters.clear();
    m_steps.runningChanged();
    m_steps.restart();
    for (Done &waiter : waiters)
        waiter();
}

} // namespace quendal
