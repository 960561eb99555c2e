#pragma once
// Manifest entries for tests of what the package needs: one call per entry, and their paths to
// compare with a list.
#include <optional>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include "app/package/PackageManifest.h"

namespace quendal::testing {

// The digest every entry claims; a test that installs an entry writes it as its sidecar.
inline const QString kEntryDigest = QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");

inline PackageManifest::File listedFile(const QString &path, qint64 bytes = 10,
                                        std::optional<QString> level = std::nullopt,
                                        std::optional<QString> learn = std::nullopt,
                                        std::optional<bool> optional = std::nullopt)
{
    PackageManifest::File f;
    f.path = path;
    f.url = QStringLiteral("https://host.example/") + path;
    f.sha256 = kEntryDigest;
    f.bytes = bytes;
    f.level = std::move(level);
    f.learn = std::move(learn);
    f.optional = optional;
    return f;
}

inline QStringList entryPaths(const std::vector<PackageManifest::File> &files)
{
    QStringList out;
    for (const auto &f : files)
        out << f.path;
    return out;
}

} // namespace quendal::testing
