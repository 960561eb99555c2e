#pragma once
// One installed dictd dictionary: its index mapped into memory (only the pages a binary search
// touches are read) and its dictzip text read chunk by chunk. Not thread-safe: one thread at a
// time, and not the UI thread, since reading may wait on the disk.
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QFile>
#include <QString>

#include "core/dictionary/DictzipLayout.h"
#include "core/dictionary/LookupForms.h"

namespace quendal {

class DictionaryFile {
public:
    // Opens "<base>.index" and "<base>.dict.dz" and checks that both can be whole (see
    // DictIndex::checkShape and DictzipLayout::fromHeader). Throws DictionaryError.
    explicit DictionaryFile(const QString &base);

    // The texts of the entries whose headword is `key`, in index order. Throws DictionaryError
    // when the files turn out corrupt on the way.
    std::vector<std::string> entries(std::string_view key);
    // The translation of the first form the dictionary has an entry with a translation for (see
    // DictEntry::choose); none when it has none. Throws DictionaryError like entries().
    std::optional<std::string> translate(const std::vector<LookupForm> &forms);

private:
    struct Chunk {
        std::size_t number = 0;
        std::string text;
    };
    // Inflated chunks kept for the next look-ups (entries of one word often share a chunk).
    static constexpr std::size_t kKeptChunks = 8;

    std::string text(std::uint64_t offset, std::uint64_t length);
    const std::string &chunk(std::size_t number);
    std::string inflate(std::size_t number);

    QFile m_indexFile;
    QFile m_textFile;
    std::string_view m_index;
    DictzipLayout m_layout;
    std::list<Chunk> m_chunks; // most recent first
};

} // namespace quendal
