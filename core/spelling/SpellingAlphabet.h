#pragma once
// The built-in spelling tables: a code word for each letter, used to spell a word aloud.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/RecordFields.h"

namespace quendal {

struct SpellingAlphabet {
    enum class Kind { germanLegacy, germanDIN2022, nato };
    static constexpr std::array<Kind, 3> allKinds{Kind::germanLegacy, Kind::germanDIN2022, Kind::nato};

    // One spelled character and its code word (none for a character the table lacks).
    struct Letter {
        std::string character;
        std::optional<std::string> word;
        bool operator==(const Letter &) const = default;
    };

    Kind kind = Kind::germanLegacy;
    // Upper-case letter (or, in the traditional German table, "CH" / "SCH") → code word.
    std::map<std::string, std::string> words;

    bool operator==(const SpellingAlphabet &) const = default;

    // The built-in table of a kind, built once and shared.
    static const SpellingAlphabet &alphabet(Kind kind);

    // Spells a word after full upper-casing (ß → SS); whitespace is skipped, characters the
    // table lacks come without a code word. Only the traditional German table joins SCH and CH.
    std::vector<Letter> spell(std::string_view word) const;
};

// "germanLegacy", "germanDIN2022", "nato"; only the three exact texts read back.
template <>
inline constexpr EnumNames<SpellingAlphabet::Kind, 3> enumNames<SpellingAlphabet::Kind>{
    "spelling alphabet",
    {{{SpellingAlphabet::Kind::germanLegacy, "germanLegacy"},
      {SpellingAlphabet::Kind::germanDIN2022, "germanDIN2022"},
      {SpellingAlphabet::Kind::nato, "nato"}}}};

inline std::string_view rawValue(SpellingAlphabet::Kind kind) { return enumText(kind); }
inline std::optional<SpellingAlphabet::Kind> spellingKindFromRaw(std::string_view raw)
{
    return enumFromRaw<SpellingAlphabet::Kind>(raw);
}

} // namespace quendal
