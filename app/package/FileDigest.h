#pragma once
// SHA-256 of package files, as the manifest and the sidecars write it.
#include <QByteArray>
#include <QString>

namespace quendal::FileDigest {

// Reads of at most this many bytes: a large file never sits in memory as a whole.
inline constexpr qint64 kReadSize = 4 * 1024 * 1024;

// The SHA-256 of the file as 64 lowercase hexadecimal characters. Throws DomainError when it
// cannot be opened or read.
QString ofFile(const QString &path);
// A digest's bytes as text: two lowercase hexadecimal digits per byte, no separator.
QString sha256Hex(const QByteArray &digest);

} // namespace quendal::FileDigest
