#pragma once
// Reading a whole file into memory, for formats that are decoded at once. Safe from any thread.
#include <optional>

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include "app/foundation/errors/ErrorMapping.h"

namespace quendal {

// The file's bytes; nothing when it cannot be opened or read, or is larger than `maxBytes`
// (when given) — a size checked before anything is read.
std::optional<QByteArray> readWholeFile(const QString &path, std::optional<qint64> maxBytes = std::nullopt);
// The same, for readers that say why: throws DomainError (fileError below; errno EFBIG for a
// file larger than `maxBytes`).
QByteArray readWholeFileOrThrow(const QString &path, std::optional<qint64> maxBytes = std::nullopt);

// The error of a failed Qt file call: the errno it left behind when there is one (`savedErrno`,
// read right after the call), else Qt's own code in the domain "QFileDevice".
DomainError fileError(const QFileDevice &file, int savedErrno);

} // namespace quendal
