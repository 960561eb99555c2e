#pragma once
// Where the downloader writes: the bytes of a file in transfer, and its task list. A seam so
// tests can run out of space half-way and see every write; every failure throws DomainError
// (errno domain).
#include <memory>
#include <optional>

#include <QByteArray>
#include <QString>

namespace quendal {

class DownloadStorage {
public:
    // A partial file being appended to.
    class Part {
    public:
        virtual ~Part() = default;
        // Appends all bytes (written through, so what the file holds survives the process).
        virtual void append(const QByteArray &bytes) = 0;
    };

    virtual ~DownloadStorage() = default;
    // Opens the partial file for appending, creating it and its folder; `fresh` empties it first.
    virtual std::unique_ptr<Part> open(const QString &path, bool fresh) = 0;
    // Replaces a small file as a whole, atomically and synced.
    virtual void replace(const QString &path, const QByteArray &bytes);
    // Free bytes where the folder (or the nearest existing folder above it) lies; none when unknown.
    virtual std::optional<qint64> availableBytes(const QString &folder) const;

    // Plain files.
    static std::shared_ptr<DownloadStorage> real();
};

} // namespace quendal
