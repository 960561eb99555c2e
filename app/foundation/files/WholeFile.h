#pragma once
// Reading a whole file into memory, for formats that are decoded at once. Safe from any thread.
#include <optional>

#include <QByteArray>
#include <QString>

namespace quendal {

// The file's bytes; nothing when it cannot be opened or read, or is larger than `maxBytes`
// (when given) — a size checked before anything is read.
std::optional<QByteArray> readWholeFile(const QString &path, std::optional<qint64> maxBytes = std::nullopt);

} // namespace quendal
