#pragma once
// The index of a dictd dictionary: one line per headword, "headword<TAB>offset<TAB>length", the
// numbers in base 64 (A–Z a–z 0–9 + /, most significant digit first), lines sorted bytewise by
// headword. Offsets and lengths count bytes of the uncompressed dictionary text.
#include <cstdint>
#include <string_view>
#include <vector>

namespace quendal {

struct DictIndexEntry {
    std::string_view headword; // points into the index text
    std::uint64_t offset = 0;
    std::uint64_t length = 0;

    bool operator==(const DictIndexEntry &) const = default;
};

namespace DictIndex {

// At most this many lines of one headword are returned by find().
inline constexpr std::size_t kMaxMatches = 32;

// A base-64 number of 1 to 10 digits; throws DictionaryError for anything else.
std::uint64_t decodeNumber(std::string_view digits);
// One line (no line break); throws DictionaryError unless it holds a headword and two numbers.
// Columns after the third are ignored.
DictIndexEntry decodeLine(std::string_view line);
// The lines whose headword is exactly `key`, in index order (at most kMaxMatches), found by
// binary search without reading the other lines' numbers. Throws DictionaryError when a matching
// line is out of shape.
std::vector<DictIndexEntry> find(std::string_view index, std::string_view key);
// Refuses an index that cannot be whole: empty, not ending with a line break, or with a first
// or last line out of shape. Throws DictionaryError.
void checkShape(std::string_view index);

} // namespace DictIndex
} // namespace quendal
