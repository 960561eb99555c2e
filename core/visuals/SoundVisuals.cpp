#include "core/visuals/SoundVisuals.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/text/UnicodeText.h"

namespace quendal::SoundVisuals {

namespace {

using Shape = SoundVisual::Shape;
using Tone = SoundVisual::Tone;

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

constexpr std::array kLetters{
    TextEntry{"y", "ü"}, TextEntry{"ø", "ö"}, TextEntry{"ə", "e"}, TextEntry{"ɐ", "er"},
    TextEntry{"ç", "ch"}, TextEntry{"x", "ch"}, TextEntry{"ʃ", "sch"}, TextEntry{"ts", "z"},
    TextEntry{"tʃ", "tsch"}, TextEntry{"ŋ", "ng"}, TextEntry{"aɪ", "ei"}, TextEntry{"aʊ", "au"},
    TextEntry{"ɔʏ", "eu"}, TextEntry{"z", "s"}, TextEntry{"v", "w"},
};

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

// What tells two classes apart whose letters are the same.
constexpr std::array kContrastNames{
    TextEntry{"ç", "ch (ich)"}, TextEntry{"x", "ch (ach)"},
};

// Classes are NFC text; a decomposed spelling (c + cedilla) still finds its entry.
const TextEntry *findText(const auto &table, std::string_view phoneClass)
{
    const std::string key = text::nfc(phoneClass);
    for (const TextEntry &entry : table)
        if (entry.first == key)
            return &entry;
    return nullptr;
}

const VisualEntry *findVisual(std::string_view phoneClass)
{
    const std::string key = text::nfc(phoneClass);
    for (const VisualEntry &entry : kVisuals)
        if (entry.phoneClass == key)
            return &entry;
    return nullptr;
}

bool isVowelClass(const std::string &phoneClass) { return isVowel(visual(phoneClass).shape); }

} // namespace

SoundVisual visual(std::string_view phoneClass)
{
    SoundVisual v{std::string(phoneClass), Shape::square, Tone::neutral};
    if (const VisualEntry *entry = findVisual(phoneClass)) {
        v.shape = entry->shape;
        v.tone = entry->tone;
    }
    return v;
}

std::string letters(std::string_view phoneClass)
{
    if (const TextEntry *entry = findText(kLetters, phoneClass))
        return std::string(entry->second);
    return std::string(phoneClass);
}

std::pair<std::string, std::string> contrast(std::string_view expected, std::string_view heard)
{
    std::pair<std::string, std::string> out{letters(expected), letters(heard)};
    if (out.first != out.second || text::nfc(expected) == text::nfc(heard))
        return out;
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

    std::vector<IndexRange> out;
    std::size_t start = 0;
    for (std::size_t k = 0; k < vowels.size(); ++k) {
        const std::size_t v = vowels[k];
        std::size_t end = n;
        if (k + 1 < vowels.size()) {
            const std::size_t consonants = vowels[k + 1] - v - 1;
            end = consonants <= 1 ? v + 1 : v + 2;
        }
        out.push_back({start, end});
        start = end;
    }
    return out;
}

std::vector<IndexRange> syllables(const std::vector<std::string> &phoneClasses, const std::vector<std::size_t> &wordStarts)
{
    std::vector<IndexRange> out;
    std::size_t start = 0;
    const auto cutWord = [&](std::size_t end) {
        if (end <= start)
            return;
        const std::vector<std::string> word(phoneClasses.begin() + std::ptrdiff_t(start),
                                            phoneClasses.begin() + std::ptrdiff_t(end));
        for (const IndexRange &range : syllables(word))
            out.push_back({range.lower + start, range.upper + start});
        start = end;
    };
    for (const std::size_t wordStart : wordStarts)
        if (wordStart > start && wordStart < phoneClasses.size())
            cutWord(wordStart);
    cutWord(phoneClasses.size());
    return out;
}

std::vector<TimeRange> spans(const std::vector<double> &starts, double end, double lastLength)
{
    std::vector<TimeRange> out;
    out.reserve(starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const double lower = starts[i];
        const double upper = i + 1 < starts.size() ? starts[i + 1] : std::min(lower + lastLength, end);
        out.push_back({lower, upper < lower ? lower : upper});
    }
    return out;
}

} // namespace quendal::SoundVisuals
