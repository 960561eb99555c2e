#pragma once
// The word bank: many practice words of a learning language with difficulty level, subject
// areas, frequency rank, clip flag and transcription. Answers transcriptions, filters, and
// reproducible picks (the same seed gives the same words in the same order everywhere).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/RecordFields.h"
#include "core/time/Calendar.h"
#include "core/time/Instant.h"
#include "core/vocabulary/WordKeys.h"

namespace quendal {

class WordBank {
public:
    // Inclusive range of levels (1 easiest … 5 hardest).
    struct LevelRange {
        std::int64_t lowest = 1;
        std::int64_t highest = 5;
        bool contains(std::int64_t level) const { return level >= lowest && level <= highest; }
        bool operator==(const LevelRange &) const = default;
    };

    struct Entry {
        std::string word;
        std::int64_t level = 1;          // 1 easiest … 5 hardest
        std::vector<std::int64_t> areas; // positions in WordBank::areas()
        std::int64_t rank = 0;           // frequency rank, smaller is more frequent
        bool hasClip = false;   // a recorded clip of the word exists
        std::optional<std::string> ipa;

        bool operator==(const Entry &) const = default;
    };

    enum class Tier { easy, medium, hard, all };
    // easy 1–2, medium 3, hard 4–5, all 1–5.
    static LevelRange levels(Tier tier);

    WordBank() = default;

    // Parses a word bank file. The object, "areas" (strings) and "words" (arrays) must be in
    // shape or json::DecodeError is thrown; a row out of shape is dropped and the rest kept.
    // Level, areas, rank and clip flag are 64-bit integers: only a value that is no whole
    // number in that range drops its row.
    static WordBank fromData(std::string_view data, std::string_view fileName = {});

    const std::string &source() const { return m_source; }
    const std::vector<std::string> &areas() const { return m_areas; }
    const std::vector<Entry> &entries() const { return m_entries; }
    // Lower-cased word → position in entries(); of rows equal but for case, the later one.
    const WordMap<std::size_t> &index() const { return m_index; }

    // The transcription of a word, looked up by its lower-cased form.
    std::optional<std::string> ipa(std::string_view word) const;

    // Entries with a level in range, a rank of at most maxRank, the area (when given) and,
    // when clipsOnly, a clip; in bank order.
    std::vector<Entry> entries(LevelRange levels, std::optional<std::int64_t> area, std::int64_t maxRank, bool clipsOnly) const;
    // Entries with a level in range and the area (when given), ranks and clips not considered.
    std::size_t count(LevelRange levels, std::optional<std::int64_t> area) const;
    // Up to count words of the filtered entries (clips not considered), shuffled by a
    // SeededGenerator made from the seed: the same seed always gives the same words.
    std::vector<std::string> pick(std::size_t count, LevelRange levels, std::optional<std::int64_t> area, std::int64_t maxRank,
                                  std::uint64_t seed) const;

    // year × 10000 + month × 100 + day of the instant in the calendar (20261209), 0 if negative.
    static std::uint64_t daySeed(Instant date, const Calendar &calendar);

private:
    std::string m_source;
    std::vector<std::string> m_areas;
    std::vector<Entry> m_entries;
    WordMap<std::size_t> m_index;
};

// "easy", "medium", "hard", "all"; only the four exact texts read back.
template <>
inline constexpr EnumNames<WordBank::Tier, 4> enumNames<WordBank::Tier>{
    "tier",
    {{{WordBank::Tier::easy, "easy"}, {WordBank::Tier::medium, "medium"}, {WordBank::Tier::hard, "hard"}, {WordBank::Tier::all, "all"}}}};

inline std::string_view rawValue(WordBank::Tier tier) { return enumText(tier); }
inline std::optional<WordBank::Tier> tierFromRaw(std::string_view raw) { return enumFromRaw<WordBank::Tier>(raw); }

} // namespace quendal
