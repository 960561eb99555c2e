/*
 * Looks up how a phone class is drawn, spelled and explained, and cuts phone lists into syllables.
 * The lookups normalise the class to NFC and scan a constant table; a miss falls back to a default
 * or to none. Drawing and syllables are tied together: a class counts as a nucleus when its entry
 * in kVisuals has a vowel shape, so changing a shape there can move syllable borders. The
 * overloads that take a language choose other labels or texts, and contrast builds on letters to
 * tell two classes apart.
 */
#include "core/visuals/SoundVisuals.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/scoring/PhoneClasses.h"
#include "core/text/UnicodeText.h"

namespace quendal::SoundVisuals {

namespace {

using Shape = SoundVisual::Shape;
using Tone = SoundVisual::Tone;

// The views point at string literals, so entries stay valid for the whole run of the program and
// lookups can hand out pointers to them.
struct VisualEntry {
    std::string_view phoneClass;
    Shape shape;
    Tone tone;
};

// The German classes; any class not listed is a neutral square.
constexpr std::array kVisuals{
    VisualEntry{"i", Shape::dot, Tone::front},
    VisualEntry{"e", Shape::dot, Tone::midFront},
    VisualEntry{"a", Shape::dot, Tone::open},
    VisualEntry{"ə", Shape::dot, Tone::central},
    VisualEntry{"ɐ", Shape::dot, Tone::central},
    VisualEntry{"y", Shape::ring, Tone::front},
    VisualEntry{"ø", Shape::ring, Tone::midFront},
    VisualEntry{"u", Shape::ring, Tone::back},
    VisualEntry{"o", Shape::ring, Tone::midBack},
    VisualEntry{"aɪ", Shape::glide, Tone::open},
    VisualEntry{"aʊ", Shape::glide, Tone::open},
    VisualEntry{"ɔʏ", Shape::glide, Tone::open},
    VisualEntry{"p", Shape::square, Tone::neutral},
    VisualEntry{"t", Shape::square, Tone::neutral},
    VisualEntry{"k", Shape::square, Tone::neutral},
    VisualEntry{"b", Shape::square, Tone::neutral},
    VisualEntry{"d", Shape::square, Tone::neutral},
    VisualEntry{"g", Shape::square, Tone::neutral},
    VisualEntry{"ts", Shape::square, Tone::neutral},
    VisualEntry{"pf", Shape::square, Tone::neutral},
    VisualEntry{"tʃ", Shape::square, Tone::neutral},
    VisualEntry{"f", Shape::wave, Tone::neutral},
    VisualEntry{"v", Shape::wave, Tone::neutral},
    VisualEntry{"s", Shape::wave, Tone::neutral},
    VisualEntry{"z", Shape::wave, Tone::neutral},
    VisualEntry{"ʃ", Shape::wave, Tone::neutral},
    VisualEntry{"ç", Shape::wave, Tone::neutral},
    VisualEntry{"x", Shape::wave, Tone::neutral},
    VisualEntry{"h", Shape::wave, Tone::neutral},
    VisualEntry{"m", Shape::soft, Tone::neutral},
    VisualEntry{"n", Shape::soft, Tone::neutral},
    VisualEntry{"ŋ", Shape::soft, Tone::neutral},
    VisualEntry{"r", Shape::slash, Tone::neutral},
    VisualEntry{"l", Shape::slash, Tone::neutral},
    VisualEntry{"j", Shape::slash, Tone::neutral},
};

using TextEntry = std::pair<std::string_view, std::string_view>;

// Holds only classes whose letters differ from their own name; letters returns the others as they
// are. Several spellings therefore coincide, such as ç and x, or z and a plain s, and contrast has
// to separate them.
constexpr std::array kLetters{
    TextEntry{"y", "ü"}, TextEntry{"ø", "ö"}, TextEntry{"ə", "e"}, TextEntry{"ɐ", "er"},
    TextEntry{"ç", "ch"}, TextEntry{"x", "ch"}, TextEntry{"ʃ", "sch"}, TextEntry{"ts", "z"},
    TextEntry{"tʃ", "tsch"}, TextEntry{"ŋ", "ng"}, TextEntry{"aɪ", "ei"}, TextEntry{"aʊ", "au"},
    TextEntry{"ɔʏ", "eu"}, TextEntry{"z", "s"}, TextEntry{"v", "w"},
};

// These texts serve as string-catalog keys, so rewording one here also changes the key it is
// looked up by. The same class may have a different text in the English and Persian tables.
constexpr std::array kExplanations{
    TextEntry{"y", "ü: tongue forward as for i, lips rounded and pushed forward."},
    TextEntry{"ø", "ö: tongue as for e, lips rounded."},
    TextEntry{"u", "u: tongue back, lips rounded."},
    TextEntry{"o", "o: tongue back, lips rounded, mouth a little more open than for u."},
    TextEntry{"i", "i: tongue high and forward, lips spread."},
    TextEntry{"e", "e: tongue forward, mouth slightly more open than for i, lips spread."},
    TextEntry{"a", "a: mouth wide open, tongue low."},
    TextEntry{"ə", "unstressed e: short and relaxed, like the end of “bitte”."},
    TextEntry{"ɐ", "-er ending: a short, relaxed a-like sound, like the end of “Mutter”."},
    TextEntry{"ç", "ich sound: tongue close to the palate at the front, air hisses softly, no voice."},
    TextEntry{"x", "ach sound: friction at the back of the throat, no voice."},
    TextEntry{"ʃ", "sch: lips slightly rounded, tongue pulled back."},
    TextEntry{"z", "voiced s: like s, but the voice hums along."},
    TextEntry{"ts", "z: t and s in one quick movement."},
    TextEntry{"r", "r: at the back of the throat or rolled; both are standard."},
    TextEntry{"ŋ", "ng: as in “singen”, no separate g at the end."},
};

// How English and Persian make their own sounds, named by the labels their screens show.
constexpr std::array kEnglishExplanations{
    TextEntry{"θ", "th (think): tongue tip lightly between the teeth, air flows, no voice."},
    TextEntry{"ð", "th (this): tongue tip lightly between the teeth, with the voice on."},
    TextEntry{"w", "w: lips rounded as for oo, then opening into the next sound."},
    TextEntry{"v", "v: upper teeth on the lower lip, with the voice on."},
    TextEntry{"æ", "a (bad): jaw low, tongue forward and flat, lips spread."},
    TextEntry{"e", "e (bed): tongue forward, mouth half open, lips spread."},
    TextEntry{"ɐ", "u as in \u201Ccup\u201D: short and relaxed, jaw half open, tongue in the middle."},
    TextEntry{"ə", "unstressed vowel: short and relaxed, like the a of \u201Cabout\u201D."},
    TextEntry{"r", "r: tongue tip curled up and back, touching nothing; lips a little rounded."},
    TextEntry{"ŋ", "ng: as in \u201Csing\u201D, back of the tongue against the soft palate, no g after it."},
    TextEntry{"ʃ", "sh: lips slightly rounded, tongue pulled back from the teeth."},
    TextEntry{"tʃ", "ch: a t that opens into sh."},
    TextEntry{"dʒ", "j (jam): tongue against the ridge behind the teeth, let go with the voice on."},
    TextEntry{"z", "z: like s, but the voice hums along."},
};

// Looked up for "fa" alone. A class missing here has no explanation in Persian, even if the German
// table has one.
constexpr std::array kPersianExplanations{
    TextEntry{"q", "gh (ق / غ): back of the tongue against or close to the back of the palate, with the voice on."},
    TextEntry{"x", "kh (خ): air rubbing at the back of the mouth, no voice."},
    TextEntry{"ʔ", "ع / hamze: a short catch in the throat."},
    TextEntry{"ʒ", "zh (ژ): tongue pulled back as for ش, with the voice on."},
    TextEntry{"ɑ", "long â: mouth wide open, tongue back, lips slightly rounded."},
    TextEntry{"a", "short a: mouth open, tongue low and forward, lips spread."},
    TextEntry{"h", "h (ه): breath from the throat, the tongue stays low."},
    TextEntry{"r", "r: the tongue tip taps once behind the upper teeth."},
    TextEntry{"e", "e: tongue forward, mouth half open, lips spread."},
    TextEntry{"o", "o: tongue back, lips rounded, mouth half open."},
};

// What tells two classes apart whose letters are the same.
constexpr std::array kContrastNames{
    TextEntry{"ç", "ch (ich)"}, TextEntry{"x", "ch (ach)"},
};

// Classes are NFC text; a decomposed spelling (c + cedilla) still finds its entry.
const TextEntry *findText(const auto &table, std::string_view phoneClass)
{
    // The table keys are compared byte by byte, so the input must be brought to the same form
    // first.
    const std::string key = text::nfc(phoneClass);
    for (const TextEntry &entry : table)
        if (entry.first == key)
            return &entry;
    return nullptr;
}

// Null means the class is not in the table; visual then keeps its defaults.
const VisualEntry *findVisual(std::string_view phoneClass)
{
    const std::string key = text::nfc(phoneClass);
    for (const VisualEntry &entry : kVisuals)
        if (entry.phoneClass == key)
            return &entry;
    return nullptr;
}

// Follows the drawing table, not phonetics: æ is not listed there, so it is a square and makes no
// nucleus.
bool isVowelClass(const std::string &phoneClass) { return isVowel(visual(phoneClass).shape); }

} // namespace

// Starts from the neutral square and overwrites shape and tone only on a hit. The result carries
// the class name as it was passed in, not its NFC form.
SoundVisual visual(std::string_view phoneClass)
{
    SoundVisual v{std::string(phoneClass), Shape::square, Tone::neutral};
    if (const VisualEntry *entry = findVisual(phoneClass)) {
        v.shape = entry->shape;
        v.tone = entry->tone;
    }
    return v;
}

// A class without an entry comes back unchanged, in the caller's own spelling and not normalised.
std::string letters(std::string_view phoneClass)
{
    if (const TextEntry *entry = findText(kLetters, phoneClass))
        return std::string(entry->second);
    return std::string(phoneClass);
}

std::string letters(std::string_view phoneClass, std::string_view language)
{
    // The language's own label goes first, because the German letters would mislead a learner of
    // another language. The lookup gets the NFC form, as the tables here do.
    if (auto own = PhonemeScoring::ownLabel(text::nfc(phoneClass), language))
        return std::move(*own);
    return letters(phoneClass);
}

std::pair<std::string, std::string> contrast(std::string_view expected, std::string_view heard)
{
    // Goes through the overload with a language, so both forms share one rule for pairs that spell
    // alike.
    return contrast(expected, heard, "de");
}

std::pair<std::string, std::string> contrast(std::string_view expected, std::string_view heard, std::string_view language)
{
    std::pair<std::string, std::string> out{letters(expected, language), letters(heard, language)};
    // Pairs that already look different need nothing more. Two spellings of one class, composed
    // and decomposed, count as equal and also stay plain, as there is no difference to show.
    if (out.first != out.second || text::nfc(expected) == text::nfc(heard))
        return out;
    // Reached only when two different classes share their letters. ç and x have fixed names;
    // otherwise the class is added between slashes, so s and z, both spelled s, become "s /s/" and
    // "s /z/".
    const auto named = [](std::string_view phoneClass, const std::string &spelled) {
        if (const TextEntry *entry = findText(kContrastNames, phoneClass))
            return std::string(entry->second);
        return spelled + " /" + text::nfc(phoneClass) + "/";
    };
    return {named(expected, out.first), named(heard, out.second)};
}

std::optional<std::string> explanation(std::string_view phoneClass)
{
    if (const TextEntry *entry = findText(kExplanations, phoneClass))
        return std::string(entry->second);
    return std::nullopt;
}

std::optional<std::string> explanation(std::string_view phoneClass, std::string_view language)
{
    // The language picks one table and there is no second try in another. For x, "fa" gives the kh
    // text, "en" gives none and any other code gives the German ach sound.
    const TextEntry *entry = language == "en"   ? findText(kEnglishExplanations, phoneClass)
                             : language == "fa" ? findText(kPersianExplanations, phoneClass)
                                                : findText(kExplanations, phoneClass);
    if (entry)
        return std::string(entry->second);
    return std::nullopt;
}

// Collects the vowel positions first, then closes one range per vowel. For h a l t ə the vowels
// are 1 and 4 with two consonants between, so the cut falls after l: {0, 3} and {3, 5}. For b i t
// ə the single t moves on: {0, 2} and {2, 4}.
std::vector<IndexRange> syllables(const std::vector<std::string> &phoneClasses)
{
    const std::size_t n = phoneClasses.size();
    std::vector<std::size_t> vowels;
    for (std::size_t i = 0; i < n; ++i)
        if (isVowelClass(phoneClasses[i]))
            vowels.push_back(i);
    if (n == 0)
        return {};
    if (vowels.empty())
        return {{0, n}};

    // Each range starts where the one before ended, so the list is covered without gaps or
    // overlaps. Consonants before the first vowel fall into the first range, those after the last
    // vowel into the last.
    std::vector<IndexRange> out;
    std::size_t start = 0;
    for (std::size_t k = 0; k < vowels.size(); ++k) {
        const std::size_t v = vowels[k];
        std::size_t end = n;
        if (k + 1 < vowels.size()) {
            // Cannot wrap, as vowel positions rise strictly. Two adjacent vowels give 0 and are
            // split between them.
            const std::size_t consonants = vowels[k + 1] - v - 1;
            end = consonants <= 1 ? v + 1 : v + 2;
        }
        out.push_back({start, end});
        start = end;
    }
    return out;
}

// With 6 phones and starts 0, 3, 3, 9, the words are [0, 3) and [3, 6): 0 and the second 3 do not
// lie beyond the current start, and 9 is past the end.
std::vector<IndexRange> syllables(const std::vector<std::string> &phoneClasses, const std::vector<std::size_t> &wordStarts)
{
    std::vector<IndexRange> out;
    std::size_t start = 0;
    // Cuts the phones from start up to end and then moves start on, so calls must come in rising
    // order. An empty stretch adds nothing, which also covers an empty phone list.
    const auto cutWord = [&](std::size_t end) {
        if (end <= start)
            return;
        const std::vector<std::string> word(phoneClasses.begin() + std::ptrdiff_t(start),
                                            phoneClasses.begin() + std::ptrdiff_t(end));
        // The inner call counts from the word's first phone, so its ranges are shifted back to
        // positions in the whole list.
        for (const IndexRange &range : syllables(word))
            out.push_back({range.lower + start, range.upper + start});
        start = end;
    };
    for (const std::size_t wordStart : wordStarts)
        if (wordStart > start && wordStart < phoneClasses.size())
            cutWord(wordStart);
    // The last word has no following start to close it, so it is cut here. Without any usable
    // start this treats the whole list as one word.
    cutWord(phoneClasses.size());
    return out;
}

std::vector<TimeRange> spans(const std::vector<double> &starts, double end, double lastLength)
{
    std::vector<TimeRange> out;
    out.reserve(starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const double lower = starts[i];
        // Starts 0.1 and 0.5 with end 1.0 and lastLength 0.3 give [0.1, 0.5] and [0.5, 0.8]; with
        // end 0.6 the last one stops at 0.6.
        const double upper = i + 1 < starts.size() ? starts[i + 1] : std::min(lower + lastLength, end);
        // Keeps lower ≤ upper when end lies before the last start or the starts are out of order;
        // such a range has zero length.
        out.push_back({lower, upper < lower ? lower : upper});
    }
    return out;
}

} // namespace quendal::SoundVisuals
