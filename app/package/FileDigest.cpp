/*
 * Hashes a file chunk by chunk through one reused buffer and returns the digest as text.
 */
#include "app/package/FileDigest.h"

#include <cerrno>

#include <QCryptographicHash>
#include <QFile>

#include "app/foundation/errors/ErrorMapping.h"

namespace quendal::FileDigest {

QString ofFile(const QString &path)
{
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw DomainError::posix(errno ? errno : ENOENT, file.errorString());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Left uninitialized since each read fills it; only the n bytes just read are hashed.
    QByteArray chunk(kReadSize, Qt::Uninitialized);
    for (;;) {
        errno = 0;
        const qint64 n = file.read(chunk.data(), kReadSize);
        // Negative is an error, zero the end: a 9 MiB file reads as 4, 4 and 1 MiB, then 0.
        if (n < 0)
            throw DomainError::posix(errno ? errno : EIO, file.errorString());
        if (n == 0)
            break;
        hash.addData(QByteArrayView(chunk.constData(), n));
    }
    return sha256Hex(hash.result());
}

QString sha256Hex(const QByteArray &digest) { return QString::fromLatin1(digest.toHex()); }

} // namespace quendal::FileDigest
