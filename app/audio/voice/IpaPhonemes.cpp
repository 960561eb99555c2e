#include "app/audio/voice/IpaPhonemes.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "core/text/UnicodeText.h"

namespace quendal::IpaPhonemes {
namespace {

using Table = std::unordered_map<std::u32string, std::string>;

struct Row {
    const char *ipa;
    const char *name;
};

// Consonants most voices share; a language's own rows are laid over them.
constexpr Row kSharedConsonants[] = {
    {"b", "b"},   {"d", "d"},   {"f", "f"},   {"g", "g"},   {"ɡ", "g"},   {"h", "h"},   {"j", "j"},
    {"k", "k"},   {"kʰ", "k"},  {"l", "l"},   {"m", "m"},   {"n", "n"},   {"ŋ", "N"},   {"p", "p"},
    {"pʰ", "p"},  {"s", "s"},   {"z", "z"},   {"t", "t"},   {"tʰ", "t"},  {"v", "v"},   {"w", "w"},
    {"x", "x"},   {"χ", "x"},   {"ç", "C"},   {"ʃ", "S"},   {"ʒ", "Z"},   {"ʔ", "?"},   {"ts", "ts"},
    {"tʃ", "tS"}, {"dʒ", "dZ"}, {"θ", "T"},   {"ð", "D"},
};

// German: espeak-ng's "de" phonemes, with the nearest German sound for loan-word sounds.
constexpr Row kGerman[] = {
    {"a", "a"},   {"aː", "a:"}, {"ɑ", "A"},   {"ɑː", "A:"}, {"ɒ", "O"},   {"æ", "E"},   {"ɐ", "3"},
    {"ɜ", "3"},   {"ɜː", "3:"}, {"ɚ", "3"},   {"ɝ", "3:"},  {"ʌ", "a"},   {"e", "e"},   {"eː", "e:"},
    {"ɛ", "E"},   {"ɛː", "E:"}, {"ə", "@"},   {"i", "i"},   {"iː", "i:"}, {"ɪ", "I"},   {"o", "o"},
    {"oː", "o:"}, {"ɔ", "O"},   {"ɔː", "O:"}, {"u", "u"},   {"uː", "u:"}, {"ʊ", "U"},   {"y", "y"},
    {"yː", "y:"}, {"ʏ", "y"},   {"ø", "Y:"},  {"øː", "Y:"}, {"œ", "W"},   {"ɑ̃", "A~"},  {"ɛ̃", "E"},
    {"ɔ̃", "O~"},  {"œ̃", "W~"},  {"aɪ", "aI"}, {"aʊ", "aU"}, {"ɔʏ", "OY"}, {"ɔɪ", "OY"}, {"oʏ", "OY"},
    {"ɔø", "OY"}, {"eɪ", "eI"}, {"ɛɪ", "eI"}, {"oʊ", "oU"}, {"əʊ", "oU"}, {"r", "r"},   {"ɾ", "r"},
    {"ʁ", "R"},   {"ʀ", "R"},   {"ɹ", "r"},   {"pf", "pF"},
};

// English: espeak-ng's "en" phonemes (its "a" is the vowel of "cat").
constexpr Row kEnglish[] = {
    {"a", "a"},   {"aː", "A:"}, {"ɑ", "A:"},  {"ɑː", "A:"}, {"ɒ", "0"},   {"æ", "a"},   {"ɐ", "a#"},
    {"ɜ", "3:"},  {"ɜː", "3:"}, {"ɚ", "3"},   {"ɝ", "3:"},  {"ʌ", "V"},   {"e", "e"},   {"eː", "e:"},
    {"ɛ", "E"},   {"ɛː", "E:"}, {"ə", "@"},   {"i", "i"},   {"iː", "i:"}, {"ɪ", "I"},   {"o", "o"},
    {"oː", "o:"}, {"ɔ", "O"},   {"ɔː", "O:"}, {"u", "u"},   {"uː", "u:"}, {"ʊ", "U"},   {"aɪ", "aI"},
    {"aʊ", "aU"}, {"ɔɪ", "OI"}, {"ɔʏ", "OI"}, {"eɪ", "eI"}, {"oʊ", "oU"}, {"əʊ", "oU"}, {"r", "r"},
    {"ɹ", "r"},   {"ɾ", "t#"},  {"ʁ", "r"},   {"ʀ", "r"},   {"pf", "pf"},
};

// Persian: espeak-ng's "fa" phonemes; q stands for both ق and غ, ʔ for ء and ع.
constexpr Row kPersian[] = {
    {"a", "a"},   {"aː", "a:"}, {"æ", "a"},   {"ɑ", "A"},   {"ɑː", "A:"}, {"ɒ", "A"},   {"e", "e"},
    {"eː", "e:"}, {"ɛ", "e"},   {"ə", "@"},   {"i", "i"},   {"iː", "i:"}, {"ɪ", "i"},   {"o", "o"},
    {"oː", "o:"}, {"ɔ", "o"},   {"u", "u"},   {"uː", "u:"}, {"ʊ", "u"},   {"eɪ", "eI"}, {"oʊ", "oU"},
    {"q", "q"},   {"qː", "q"},  {"ɣ", "q"},   {"ɢ", "q"},   {"ʕ", "?"},   {"r", "R"},   {"ɾ", "R"},
    {"ɹ", "R"},
};

template <std::size_t N>
void addRows(Table &table, const Row (&rows)[N])
{
    for (const Row &row : rows)
        table[text::toCodePoints(text::nfc(row.ipa))] = row.name;
}

template <std::size_t N>
Table makeTable(const Row (&own)[N])
{
    Table table;
    addRows(table, kSharedConsonants);
    addRows(table, own);
    return table;
}

const Table *tableFor(std::string_view languageTag)
{
    static const Table german = makeTable(kGerman);
    static const Table english = makeTable(kEnglish);
    static const Table persian = makeTable(kPersian);
    const std::string code = text::toLower(languageTag.substr(0, 2));
    if (languageTag.size() > 2 && languageTag[2] != '-' && languageTag[2] != '_')
        return nullptr;
    if (code == "de")
        return &german;
    if (code == "en")
        return &english;
    if (code == "fa")
        return &persian;
    return nullptr;
}

// Marks that change nothing espeak-ng is told: tie bars, syllabic and half-long marks, the
// linking mark. (A syllable break is not one of them: it keeps the sounds on its two sides apart.)
bool isIgnored(char32_t c)
{
    return c == U'\u0361' || c == U'\u035C' || c == U'\u0329' || c == U'\u030D' || c == U'\u02D1' || c == U'\u203F';
}

bool hasName(const Table &table, const std::string &name)
{
    return std::any_of(table.begin(), table.end(), [&](const auto &row) { return row.second == name; });
}

// espeak-ng reads phoneme names greedily, so "a" followed by "I" would be read as "aI".
// Such neighbours get espeak-ng's unstressed mark between them, which only separates them.
bool runTogether(const Table &table, const std::string &before, const std::string &next)
{
    const std::string joined = before + next;
    return std::any_of(table.begin(), table.end(), [&](const auto &row) {
        const std::string &name = row.second;
        return name.size() > before.size() && joined.starts_with(name);
    });
}

} // namespace

std::optional<std::string> espeakInput(std::string_view ipa, std::string_view languageTag)
{
    const Table *table = tableFor(languageTag);
    if (table == nullptr)
        return std::nullopt;
    std::size_t longest = 0;
    for (const auto &row : *table)
        longest = std::max(longest, row.first.size());

    std::u32string input;
    for (char32_t c : text::toCodePoints(text::nfc(ipa)))
        if (!isIgnored(c))
            input.push_back(c);

    std::string out;
    std::string lastName; // the name just written, empty after anything else
    bool anySound = false;
    for (std::size_t at = 0; at < input.size();) {
        const char32_t c = input[at];
        if (text::isWhitespace(c)) {
            if (!out.empty() && out.back() != ' ')
                out += ' ';
            lastName.clear();
            ++at;
            continue;
        }
        if (c == U'\u02C8' || c == U'\u02CC') {
            out += c == U'\u02C8' ? '\'' : ',';
            lastName.clear();
            ++at;
            continue;
        }
        if (c == U'.') {
            ++at;
            continue;
        }
        if (c == U'\u02D0') {
            // A length mark the table has no long form for: lengthen the last vowel when
            // espeak-ng has a long one, else let it pass (a long consonant is just the consonant).
            if (!lastName.empty() && lastName.back() != ':' && hasName(*table, lastName + ':')) {
                out += ':';
                lastName += ':';
            }
            ++at;
            continue;
        }
        bool matched = false;
        for (std::size_t length = std::min(longest, input.size() - at); length > 0; --length) {
            const auto row = table->find(input.substr(at, length));
            if (row == table->end())
                continue;
            if (!lastName.empty() && runTogether(*table, lastName, row->second))
                out += '%';
            out += row->second;
            lastName = row->second;
            anySound = true;
            at += length;
            matched = true;
            break;
        }
        if (!matched)
            return std::nullopt;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    if (!anySound)
        return std::nullopt;
    return "[[" + out + "]]";
}

std::vector<std::string> phonemeNames(std::string_view languageTag)
{
    const Table *table = tableFor(languageTag);
    if (table == nullptr)
        return {};
    std::vector<std::string> names;
    for (const auto &row : *table)
        names.push_back(row.second);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

} // namespace quendal::IpaPhonemes
