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
    // The most entries taken seriously; every entry is a transfer and a sidecar read per plan.
    // German has 19 entries (model and its vocabulary, 4 word packs, 2 per level × 5 levels,
    // credits, 3 videos). English and Persian each have 30 besides their course (vocabulary,
    // 12 translations, word bank, lexicon, patterns, 4 word packs, 10 sentence packs) and a
    // course that grows by about 36 files a level (11 grammar topics, 8 dialogs, 8 listening and
    // 8 reading texts, 1 unit) on top of its grammar index and 12 grammar translations. The
    // release with A1–A2 lists 287; three more levels add 3 × 36 × 2 = 216: about 500 at A1–C1.
    // Eight times that leaves room for videos in every narration language and more languages.
    static constexpr int kMaxFiles = 4000;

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
