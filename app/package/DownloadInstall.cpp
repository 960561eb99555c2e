#include "app/package/DownloadInstall.h"

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/package/PackageFolder.h"

namespace quendal {

std::optional<DownloadFailure> installDownload(const TaskDescription &task, const QString &partial, const QString &digest)
{
    using Reason = DownloadEvent::Reason;
    if (digest != task.sha256) {
        QFile::remove(partial);
        return DownloadFailure{Reason::damaged(), QStringLiteral("checksum mismatch")};
    }
    const PackageFolder folder(task.folder);
    const QString destination = folder.path(task.path);
    try {
        if (!QDir().mkpath(QFileInfo(destination).absolutePath()))
            throw DomainError::posix(EACCES, QStringLiteral("cannot create the folder of ") + task.path);
        // The path text stays inside; a link planted in the folder could still lead out.
        const QString root = QFileInfo(task.folder).canonicalFilePath();
        const QString parent = QFileInfo(QFileInfo(destination).absolutePath()).canonicalFilePath();
        if (root.isEmpty() || (parent != root && !parent.startsWith(root + QLatin1Char('/')))) {
            QFile::remove(partial);
            return DownloadFailure{Reason::damaged(), QStringLiteral("leads outside the package folder")};
        }
        if (QFileInfo::exists(destination) && !QFile::remove(destination))
            throw DomainError::posix(EACCES, QStringLiteral("cannot replace ") + task.path);
        if (!QFile::rename(partial, destination))
            throw DomainError::posix(EIO, QStringLiteral("cannot move ") + task.path + QStringLiteral(" into place"));
        folder.writeSidecar(task.path, digest);
    } catch (const std::exception &e) {
        QFile::remove(partial);
        const ErrorForm form = ErrorMapping::formOf(e);
        return DownloadFailure{downloadFailureReason(form), form.description};
    }
    return std::nullopt;
}

} // namespace quendal
