#pragma once
// Hyphenation by libhyphen's pattern dictionaries (the hyph_*.dic files). The caller reads
// the dictionary file and hands its bytes in, so the core opens no file for it; our own loader
// (HyphenPatternLoader.h) parses them for libhyphen's hyphenation.
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/visuals/Hyphenator.h"

typedef struct _HyphenDict HyphenDict;

namespace quendal {

class LibhyphenHyphenator final : public Hyphenator {
public:
    // A hyphenator over a dictionary's bytes; none when they hold no usable dictionary (empty,
    // or a charset line other than UTF-8 or a single-byte charset ICU knows, or patterns
    // libhyphen's hyphenation would overrun or recurse on without end: see
    // HyphenPatterns::safeToHyphenate). Never throws.
    static std::unique_ptr<LibhyphenHyphenator> fromDictionary(std::string_view dictionary);
    // The same over a dictionary another loader made (libhyphen's own, to compare with it); none
    // for null or an unusable charset.
    static std::unique_ptr<LibhyphenHyphenator> fromLoadedDictionary(std::shared_ptr<HyphenDict> dictionary);

    ~LibhyphenHyphenator() override;
    LibhyphenHyphenator(const LibhyphenHyphenator &) = delete;
    LibhyphenHyphenator &operator=(const LibhyphenHyphenator &) = delete;

    // Every hyphenation point of a word (UTF-8) in ascending UTF-16 offsets. Case does not
    // matter. None for ill-formed text or a character the dictionary's charset cannot hold.
    std::vector<std::size_t> points(std::string_view word) const;

    std::optional<std::size_t> locationBefore(std::string_view word, std::size_t before) const override;

private:
    struct Dictionary;
    explicit LibhyphenHyphenator(std::unique_ptr<Dictionary> dictionary);

    std::unique_ptr<Dictionary> dictionary_;
};

} // namespace quendal
