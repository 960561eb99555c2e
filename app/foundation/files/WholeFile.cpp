/*
 * Loads a file in one go: the throwing reader does the work, and the optional one wraps it and
 * turns its DomainError into an empty result.
 */
#include "app/foundation/files/WholeFile.h"

#include <cerrno>

#include <QFile>

namespace quendal {

QByteArray readWholeFileOrThrow(const QString &path, std::optional<qint64> maxBytes)
{
    QFile file(path);
    // Cleared because calls that succeed need not reset errno; a stale value would make fileError
    // name the wrong cause.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        throw fileError(file, errno);
    if (maxBytes && file.size() > *maxBytes)
        throw DomainError::posix(EFBIG);
    errno = 0;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw fileError(file, errno);
    return bytes;
}

std::optional<QByteArray> readWholeFile(const QString &path, std::optional<qint64> maxBytes)
{
    try {
        return readWholeFileOrThrow(path, maxBytes);
    } catch (const DomainError &) {
        return std::nullopt;
    }
}

DomainError fileError(const QFileDevice &file, int savedErrno)
{
    if (savedErrno != 0)
        return DomainError::posix(savedErrno);
    return DomainError(QStringLiteral("QFileDevice"), file.error(), file.errorString());
}

} // namespace quendal
