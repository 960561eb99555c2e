#pragma once
// The language package's manifest: its version and every file of the package. Only ever
// decoded (the cached copy is the fetched document byte for byte). A manifest that could make
// the app write or delete outside the package folder, or fetch from an address it does not
// trust, does not decode.
#include <optional>
#include <string_view>
#include <vector>

#include <QByteArray>
#include <QString>

#include "app/foundation/json/QStringJson.h"
#include "core/json/RecordFields.h"
#include "core/json/StrictJson.h"

namespace quendal {

struct PackageManifest {
    struct File {
        // Relative to the Models folder, subfolders separated by "/"; also the key of the
        // file's download, progress and size.
        QString path;
        // Absolute download address; one that does not parse gets no transfer.
        QString url;
        // 64 lowercase hexadecimal characters, compared exactly.
        QString sha256;
        qint64 bytes = 0;
        // CEFR code of level-bound content; absent: needed at every level.
        std::optional<QString> level;
        // true: fetched only on request (the how-to videos).
        std::optional<bool> optional;
        // How-to video identifier and narration language.
        std::optional<QString> video;
        std::optional<QString> lang;
        // Learning-language code ("de" when absent) or "all".
        std::optional<QString> learn;

        static constexpr auto fields()
        {
            return std::tuple{json::field("path", &File::path),         json::field("url", &File::url),
                              json::field("sha256", &File::sha256),     json::field("bytes", &File::bytes),
                              json::field("level", &File::level),       json::field("optional", &File::optional),
                              json::field("video", &File::video),       json::field("lang", &File::lang),
                              json::field("learn", &File::learn)};
        }
        // The fields, refused when the path leaves the folder, the address is not accepted or the
        // size is out of range.
        static File decode(const json::Node &node);
    };

    qint64 version = 0;
    std::vector<File> files;

    // The largest "bytes" taken seriously (1 TiB); more is a broken or hostile manifest.
    static constexpr qint64 kMaxFileBytes = qint64(1) << 40;

    static constexpr auto fields()
    {
        return std::tuple{json::field("version", &PackageManifest::version), json::field("files", &PackageManifest::files)};
    }

    // Parses and decodes a whole document; throws json::DecodeError naming the problem.
    static PackageManifest decode(const QByteArray &document);

    // Whether a manifest path names a place inside the package folder: not empty, relative, no
    // "..", "\\" or control character, and not the folder itself.
    static bool isSafePath(const QString &path);

    // The first entry with that path.
    const File *file(const QString &path) const;
};

} // namespace quendal
