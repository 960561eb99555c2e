#include "core/lexicon/PronunciationHints.h"

#include <array>

#include "core/text/UnicodeText.h"

namespace quendal::PronunciationHints {
namespace {

constexpr std::string_view kChAsSch = "Sounded like sch. For ch the lips stay relaxed and the tongue does not touch the palate.";
constexpr std::string_view kAClosed = "Sounded closed. For a open the mouth wide.";

constexpr std::array<Hint, 27> kHints{{
    {"y", "u", "Sounded like u. For ü keep the tongue forward as for i, but round the lips."},
    {"y", "i", "Sounded like i. For ü keep the tongue as for i, but round and push the lips forward."},
    {"u", "y", "Sounded like ü. For u pull the tongue back and keep the lips round."},
    {"i", "y", "Sounded like ü. For i spread the lips wide, no rounding."},
    {"ø", "o", "Sounded like o. For ö bring the tongue forward as for e while keeping the lips round."},
    {"ø", "e", "Sounded like e. For ö keep the tongue as for e and round the lips."},
    {"ø", "a", "Sounded like a. For ö open the mouth less, tongue forward as for e, lips rounded."},
    {"y", "a", "Sounded like a. For ü close the mouth almost like for i and round the lips."},
    {"o", "a", "Sounded like a. For o open the mouth less and round the lips."},
    {"u", "a", "Sounded like a. For u close the mouth, lips rounded, tongue back."},
    {"e", "a", "Sounded like a. For e open the mouth less, tongue forward."},
    {"i", "a", "Sounded like a. For i close the mouth almost fully, tongue high and forward, lips spread."},
    {"o", "ø", "Sounded like ö. For o pull the tongue back and keep the lips round."},
    {"e", "ø", "Sounded like ö. For e spread the lips, no rounding."},
    {"ç", "x", "Sounded like the ach sound. After i, e, ä, ö, ü and consonants, ch is spoken at the front, like a whispered j."},
    {"x", "ç", "Sounded like the ich sound. After a, o, u and au, ch is spoken at the back of the throat."},
    {"ç", "ʃ", kChAsSch},
    {"x", "ʃ", kChAsSch},
    {"ʃ", "s", "Sounded like s. For sch round the lips slightly and pull the tongue back."},
    {"s", "ʃ", "Sounded like sch. For s keep the tongue tip near the teeth and the lips spread."},
    {"a", "e", kAClosed},
    {"a", "\u0250", kAClosed},
    {"i", "e", "Sounded like e. For i raise the tongue higher and spread the lips."},
    {"e", "i", "Sounded like i. For e lower the tongue a little."},
    {"ts", "s", "Sounded like s. z is spoken as t + s in one quick movement."},
    {"v", "f", "Sounded like f. w in German is voiced: let the vocal cords vibrate."},
    {"z", "s", "Sounded voiceless. s before a vowel is voiced in standard German, like a buzzing z."},
}};

const Hint *find(std::string_view expected, std::string_view heard)
{
    for (const auto &h : kHints)
        if (h.expected == expected && h.heard == heard)
            return &h;
    return nullptr;
}

} // namespace

std::span<const Hint> table() { return kHints; }

std::optional<std::string> hint(std::string_view expected, std::string_view heard)
{
    const Hint *h = find(expected, heard);
    if (!h) {
        const std::string e = text::nfc(expected), r = text::nfc(heard);
        h = find(e, r);
    }
    if (!h)
        return std::nullopt;
    return std::string(h->text);
}

} // namespace quendal::PronunciationHints
