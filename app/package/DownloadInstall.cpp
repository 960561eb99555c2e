/*
 * Puts a received file into the package folder and checks that content files can be read.
 * installDownload() compares the digest, creates the folder, checks where it really lies, renames
 * the file and then writes the sidecar. A failure on the way is returned as a value with its
 * reason.
 */
#include "app/package/DownloadInstall.h"

#include <cerrno>
#include <filesystem>
#include <fstream>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/package/PackageFolder.h"

#include <nlohmann/json.hpp>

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
        // The folder is resolved, not the file, which may not exist yet; an absent path would
        // resolve to an empty string. The slash added in the test keeps a sibling out: "/p/ab"
        // begins with "/p/a" but not with "/p/a/".
        const QString parent = QFileInfo(QFileInfo(destination).absolutePath()).canonicalFilePath();
        if (root.isEmpty() || (parent != root && !parent.startsWith(root + QLatin1Char('/')))) {
            QFile::remove(partial);
            return DownloadFailure{Reason::damaged(), QStringLiteral("leads outside the package folder")};
        }
        // One rename replaces the file in use: there is never a moment without one.
        std::error_code renamed;
        // A rename works only within one file system, so `partial` has to lie on the same one as
        // the package folder.
        std::filesystem::rename(partial.toStdString(), destination.toStdString(), renamed);
        if (renamed)
            throw DomainError::posix(renamed.value(), QStringLiteral("cannot move ") + task.path + QStringLiteral(" into place"));
        // Written after the rename, so a failed move does not leave the new digest beside the old
        // file.
        folder.writeSidecar(task.path, digest);
    } catch (const std::exception &e) {
        QFile::remove(partial);
        const ErrorForm form = ErrorMapping::formOf(e);
        return DownloadFailure{downloadFailureReason(form), form.description};
    }
    return std::nullopt;
}

// `path` only decides by its ending whether to check; the bytes are read from `file`, which may
// have another name.
std::optional<QString> contentProblem(const QString &path, const QString &file)
{
    if (!path.endsWith(QLatin1String(".json")))
        return std::nullopt;
    std::ifstream in(file.toStdString(), std::ios::binary);
    // accept() parses without building a value or throwing. A file that cannot be opened and an
    // empty one both give the problem below.
    if (in && nlohmann::json::accept(in))
        return std::nullopt;
    return QStringLiteral("content does not read as JSON");
}

} // namespace quendal
