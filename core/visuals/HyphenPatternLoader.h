#pragma once
// Reads libhyphen's pattern files (hyph_*.dic) into the very structure its own loader builds, so
// that libhyphen's hyphenation runs on it unchanged. libhyphen's loader spends seconds on the
// German file in a fixed-size chained hash and one allocation per state and string; this one
// walks a tree of the patterns' prefixes (a state's fallback follows from its prefix's) and
// allocates states, transitions and strings in bulk.
#include <memory>
#include <string_view>

typedef struct _HyphenDict HyphenDict;

namespace quendal {

class HyphenPatterns {
public:
    // Reads the bytes line by line exactly as hnj_hyphen_load_file reads a stream (the same
    // states in the same order, the same quirks: a line over 99 bytes read as several, a NUL
    // ending a line early, a charset line over 19 bytes read on as a pattern line). Like it,
    // accepts any bytes; whether the result is usable is the caller's call.
    static std::unique_ptr<HyphenPatterns> parse(std::string_view file);

    ~HyphenPatterns();
    HyphenPatterns(const HyphenPatterns &) = delete;
    HyphenPatterns &operator=(const HyphenPatterns &) = delete;

    // The level libhyphen's hyphenation starts from; lives as long as this object.
    HyphenDict *dictionary() const;

    // False when libhyphen's hyphenation would read or write out of bounds with it: a NOHYPHEN
    // list with an empty entry, a second NOHYPHEN line in one level (libhyphen keeps counting the
    // entries of the first but keeps only the last list), a digit before a pattern's leading dot,
    // a replacement that starts outside its pattern's letters, or one with a break ("ff=f") in
    // the compound level of a file with NEXTLEVEL (libhyphen recurses on it without end).
    bool safeToHyphenate() const;

private:
    struct Levels;
    explicit HyphenPatterns(std::unique_ptr<Levels> levels);

    std::unique_ptr<Levels> levels_;
};

} // namespace quendal
