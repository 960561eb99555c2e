/*
 * Builds the code-word tables and uses them to spell a word. There is one shared table per kind;
 * spelling upper-cases and composes the word, cuts it into grapheme clusters and looks them up
 * from left to right, trying the letter groups of the traditional German table first. A result for
 * a group carries just the group's first character, so the code word is what tells SCH from a
 * plain S.
 */
#include "core/spelling/SpellingAlphabet.h"

#include "core/text/UnicodeText.h"

namespace quendal {
namespace {

SpellingAlphabet makeGermanLegacy()
{
    return {SpellingAlphabet::Kind::germanLegacy, {
        {"A", "Anton"}, {"B", "Berta"}, {"C", "Cäsar"}, {"CH", "Charlotte"}, {"D", "Dora"}, {"E", "Emil"},
        {"F", "Friedrich"}, {"G", "Gustav"}, {"H", "Heinrich"}, {"I", "Ida"}, {"J", "Julius"},
        {"K", "Kaufmann"}, {"L", "Ludwig"}, {"M", "Martha"}, {"N", "Nordpol"}, {"O", "Otto"}, {"P", "Paula"},
        {"Q", "Quelle"}, {"R", "Richard"}, {"S", "Samuel"}, {"SCH", "Schule"}, {"T", "Theodor"},
        {"U", "Ulrich"}, {"V", "Viktor"}, {"W", "Wilhelm"}, {"X", "Xanthippe"}, {"Y", "Ypsilon"},
        {"Z", "Zacharias"}, {"Ä", "Ärger"}, {"Ö", "Ökonom"}, {"Ü", "Übermut"}, {"ß", "Eszett"},
    }};
}

SpellingAlphabet makeGermanDIN2022()
{
    // The umlaut entries have code words made of two words. There is no CH or SCH here, so those
    // are spelled letter by letter.
    return {SpellingAlphabet::Kind::germanDIN2022, {
        {"A", "Aachen"}, {"B", "Berlin"}, {"C", "Chemnitz"}, {"D", "Düsseldorf"}, {"E", "Essen"},
        {"F", "Frankfurt"}, {"G", "Goslar"}, {"H", "Hamburg"}, {"I", "Ingelheim"}, {"J", "Jena"},
        {"K", "Köln"}, {"L", "Leipzig"}, {"M", "München"}, {"N", "Nürnberg"}, {"O", "Offenbach"},
        {"P", "Potsdam"}, {"Q", "Quickborn"}, {"R", "Rostock"}, {"S", "Salzwedel"}, {"T", "Tübingen"},
        {"U", "Unna"}, {"V", "Völklingen"}, {"W", "Wuppertal"}, {"X", "Xanten"}, {"Y", "Ypsilon"},
        {"Z", "Zwickau"}, {"Ä", "Umlaut Aachen"}, {"Ö", "Umlaut Offenbach"}, {"Ü", "Umlaut Unna"},
        {"ß", "Eszett"},
    }};
}

SpellingAlphabet makeNato()
{
    return {SpellingAlphabet::Kind::nato, {
        {"A", "Alfa"}, {"B", "Bravo"}, {"C", "Charlie"}, {"D", "Delta"}, {"E", "Echo"}, {"F", "Foxtrot"},
        {"G", "Golf"}, {"H", "Hotel"}, {"I", "India"}, {"J", "Juliett"}, {"K", "Kilo"}, {"L", "Lima"},
        {"M", "Mike"}, {"N", "November"}, {"O", "Oscar"}, {"P", "Papa"}, {"Q", "Quebec"}, {"R", "Romeo"},
        {"S", "Sierra"}, {"T", "Tango"}, {"U", "Uniform"}, {"V", "Victor"}, {"W", "Whiskey"}, {"X", "X-ray"},
        {"Y", "Yankee"}, {"Z", "Zulu"},
    }};
}

bool isBlank(const std::string &character)
{
    // A cluster can hold several code points, such as a space with a combining mark, so the first
    // one decides.
    const auto cps = text::toCodePoints(character);
    return !cps.empty() && text::isWhitespace(cps.front());
}

} // namespace

const SpellingAlphabet &SpellingAlphabet::alphabet(Kind kind)
{
    // Function-local statics: built on first use, thread-safe.
    switch (kind) {
    case Kind::germanLegacy: {
        static const SpellingAlphabet table = makeGermanLegacy();
        return table;
    }
    case Kind::germanDIN2022: {
        static const SpellingAlphabet table = makeGermanDIN2022();
        return table;
    }
    case Kind::nato: break;
    }
    // Reached for nato, whose case just leaves the switch, and for a value outside the
    // enumerators.
    static const SpellingAlphabet table = makeNato();
    return table;
}

std::vector<SpellingAlphabet::Letter> SpellingAlphabet::spell(std::string_view word) const
{
    // Characters are grapheme clusters of the composed form, so a decomposed Ü is one letter.
    const std::vector<std::string> chars = text::graphemes(text::nfc(text::toUpper(word)));
    const bool joinsGroups = kind == Kind::germanLegacy;
    const auto schWord = words.find("SCH");
    const auto chWord = words.find("CH");

    std::vector<Letter> out;
    std::size_t i = 0;
    while (i < chars.size()) {
        // Characters not yet spelled; testing this first keeps chars[i + 1] and chars[i + 2]
        // within the vector.
        const std::size_t left = chars.size() - i;
        // "Schach" becomes S C H A C H and gives three letters: S with Schule, A with Anton, C
        // with Charlotte.
        if (joinsGroups && left >= 3 && schWord != words.end() && chars[i] == "S" && chars[i + 1] == "C"
            && chars[i + 2] == "H") {
            out.push_back({chars[i], schWord->second});
            i += 3;
            continue;
        }
        if (joinsGroups && left >= 2 && chWord != words.end() && chars[i] == "C" && chars[i + 1] == "H") {
            out.push_back({chars[i], chWord->second});
            i += 2;
            continue;
        }
        if (!isBlank(chars[i])) {
            // A hyphen or digit is in none of the tables: it still yields a letter, without a
            // word, while a blank yields nothing.
            const auto found = words.find(chars[i]);
            out.push_back({chars[i], found == words.end() ? std::nullopt : std::optional(found->second)});
        }
        ++i;
    }
    return out;
}

} // namespace quendal
