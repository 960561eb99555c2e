/*
 * Puts partial downloads and small state files on disk, turning a failed open or append into a
 * DomainError. A single shared storage hands out a separate part per transfer, and that part keeps
 * its file open until destroyed. Whole-file replacement and the free-space query work on paths
 * alone, without a part.
 */
#include "app/package/DownloadStorage.h"

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include "app/foundation/errors/ErrorMapping.h"
#include "app/foundation/files/UserFile.h"

namespace quendal {
namespace {

// The system's text for the error when there is one: QFile's own text for a failed write is
// often "Unknown error".
DomainError failure(const QFile &file)
{
    const int code = errno;
    return code ? DomainError::posix(code) : DomainError::posix(EIO, file.errorString());
}

class FilePart final : public DownloadStorage::Part {
public:
    FilePart(const QString &path, bool fresh) : m_file(path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        // Unbuffered passes each append straight to the system, so a full disk shows up in that
        // write and not at a later flush.
        const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered
            | (fresh ? QIODevice::Truncate : QIODevice::Append);
        // Cleared first, or failure() could report a stale code from an earlier call.
        errno = 0;
        if (!m_file.open(mode))
            throw failure(m_file);
    }

    void append(const QByteArray &bytes) override
    {
        errno = 0;
        if (m_file.write(bytes) != bytes.size())
            throw failure(m_file);
    }

private:
    QFile m_file;
};

class FileStorage final : public DownloadStorage {
public:
    std::unique_ptr<Part> open(const QString &path, bool fresh) override { return std::make_unique<FilePart>(path, fresh); }
};

} // namespace

void DownloadStorage::replace(const QString &path, const QByteArray &bytes) { UserFile::writeAtomically(bytes, path); }

std::optional<qint64> DownloadStorage::availableBytes(const QString &folder) const
{
    QString existing = folder;
    // Climbs to the nearest folder that exists: for /a/b/c with only /a present it tries /a/b,
    // then stops at /a.
    while (!existing.isEmpty() && !QFileInfo(existing).isDir())
        existing = QFileInfo(existing).path();
    const QStorageInfo storage(existing);
    if (!storage.isValid() || !storage.isReady())
        return std::nullopt;
    return storage.bytesAvailable();
}

std::shared_ptr<DownloadStorage> DownloadStorage::real()
{
    static const std::shared_ptr<DownloadStorage> storage = std::make_shared<FileStorage>();
    return storage;
}

} // namespace quendal
