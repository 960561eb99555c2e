#pragma once
// Compares a spoken spelling (the transcriber's words) with the word that was to be spelled.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/RecordFields.h"
#include "core/spelling/SpellingAlphabet.h"

namespace quendal::SpellingCheck {

enum class Status { correct, wrong, missing };

} // namespace quendal::SpellingCheck

namespace quendal {
// "correct", "wrong", "missing".
template <>
inline constexpr EnumNames<SpellingCheck::Status, 3> enumNames<SpellingCheck::Status>{
    "letter status",
    {{{SpellingCheck::Status::correct, "correct"},
      {SpellingCheck::Status::wrong, "wrong"},
      {SpellingCheck::Status::missing, "missing"}}}};
} // namespace quendal

namespace quendal::SpellingCheck {

// The verdict on one spelled letter.
struct Item {
    std::string letter;       // the character as spelled ("S" also for the SCH group)
    std::string expectedWord; // its code word
    std::optional<std::string> heardWord; // none when missing
    Status status = Status::missing;

    bool operator==(const Item &) const = default;
};

struct Result {
    std::vector<Item> items;             // one per checked letter, in spelling order
    std::vector<std::string> extraWords; // heard words that belong to no letter

    bool operator==(const Result &) const = default;
    int correctCount() const;
    // Every item correct and nothing extra (true when there was nothing to check and nothing heard).
    bool isPerfect() const;
};

inline std::string_view rawValue(Status status) { return enumText(status); }

// The table key a heard word stands for: a code word in any case with punctuation attached, a common
// alternative code word, or a letter spoken alone. None when it is no letter.
std::optional<std::string> letter(std::string_view spokenWord, const SpellingAlphabet &alphabet);

// The words a recogniser needs to hear a spelling with this table, each once, in table order: the
// words of every code word ("Umlaut", "Aachen" of "Umlaut Aachen") and the alternatives that stand
// for its letters.
std::vector<std::string> vocabulary(const SpellingAlphabet &alphabet);

// Aligns the recognised letters with the letters of `expected` that have a code word, so that as many
// as possible are correct. A group of the traditional German table (CH, SCH) is correct when spoken as
// its own code word or spelled out letter by letter ("Samuel Charlotte", "Samuel Cäsar Heinrich").
Result check(std::string_view expected, const std::vector<std::string> &heard, const SpellingAlphabet &alphabet);

} // namespace quendal::SpellingCheck
