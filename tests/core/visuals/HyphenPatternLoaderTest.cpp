// Our loader of libhyphen's pattern files against libhyphen's own: the same structure, state by
// state, and the same hyphenation points for every word of the German lexicon and word bank.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/visuals/HyphenPatternLoader.h"
#include "core/visuals/LibhyphenHyphenator.h"
#include "support/LibhyphenReference.h"
#include "QuendalPaths.h"

using namespace quendal;
using namespace std::string_literals;
using hyphenreference::firstDifference;
using hyphenreference::loadWithLibhyphen;

namespace {

// An unopened file comes back as an empty string, not as an error, so callers have to notice that
// themselves.
std::string patternFileBytes(const std::string &path)
{
    // Binary mode keeps carriage returns and other control bytes on platforms that would translate
    // them; both loaders must see the same raw bytes.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every word of the German lexicon and of the word bank, as they are written there.
std::vector<std::string> germanLexiconAndWordBank()
{
    const std::string resources = std::string(QUENDAL_SOURCE_DIR) + "/resources/";
    std::vector<std::string> words;
    // The parsed document has to be a variable that outlives the loop, because items() only refers
    // into it. at() throws when the key is absent, which fails the test instead of comparing an
    // empty list.
    const auto lexicon = nlohmann::json::parse(patternFileBytes(resources + "lexicon_de.json"));
    for (const auto &[word, phones] : lexicon.at("words").items())
        words.push_back(word);
    const auto wordBank = nlohmann::json::parse(patternFileBytes(resources + "wordbank_de.json"));
    for (const auto &entry : wordBank.at("words"))
        words.push_back(entry.at(0).get<std::string>());
    return words;
}

// Loads the bytes with both loaders, expects the same structure and the same verdict, and, when
// usable, the same points for every word. Returns how many words had a point.
std::size_t expectLoadedAlike(const std::string &name, const std::string &bytes, const std::vector<std::string> &words)
{
    const auto ours = HyphenPatterns::parse(bytes);
    const auto theirs = loadWithLibhyphen(bytes);
    // Without a reference there is nothing to compare. The 0 also trips callers that demand words
    // with points.
    if (theirs == nullptr) {
        ADD_FAILURE() << name << ": libhyphen loaded nothing";
        return 0;
    }
    EXPECT_EQ(firstDifference(*ours->dictionary(), *theirs, ours->safeToHyphenate()), "") << name;

    // After the structure comes the behaviour: one hyphenator is built from the raw bytes, the
    // other on the dictionary libhyphen loaded. Both answer through the same class, so a differing
    // point leads back to the loading.
    const auto oursHyphenator = LibhyphenHyphenator::fromDictionary(bytes);
    const auto theirsHyphenator = LibhyphenHyphenator::fromLoadedDictionary(theirs);
    // Ours may be stricter: it has to refuse a dictionary that libhyphen loads but our parser
    // calls unsafe, so a usable reference alone is not enough.
    EXPECT_EQ(oursHyphenator != nullptr, theirsHyphenator != nullptr && ours->safeToHyphenate()) << name;
    // This has to stay ahead of the loop: hyphenating with an unsafe dictionary could overrun
    // memory, so once ours is refused no word is tried on the reference either.
    if (oursHyphenator == nullptr || theirsHyphenator == nullptr)
        return 0;
    std::size_t withPoints = 0;
    int reported = 0;
    for (const std::string &word : words) {
        const std::vector<std::size_t> points = hyphenreference::pointsOverlookingLeaks(*oursHyphenator, word);
        // The counter goes up only on a mismatch, since && skips it otherwise. The first 20 are
        // reported and later ones stay silent, which keeps a badly broken loader from flooding the
        // log.
        if (points != hyphenreference::pointsOverlookingLeaks(*theirsHyphenator, word) && ++reported <= 20)
            ADD_FAILURE() << name << ": other points for " << word;
        withPoints += points.empty() ? 0 : 1;
    }
    return withPoints;
}

} // namespace

TEST(HyphenPatternLoader, GermanSystemPatternsLoadAsLibhyphenLoadsThem)
{
    const std::string bytes = patternFileBytes("/usr/share/hyphen/hyph_de_DE.dic");
    ASSERT_FALSE(bytes.empty()) << "German hyphenation patterns missing: install hyphen-de";
    std::vector<std::string> words = germanLexiconAndWordBank();
    // Checked before the six extra words join, so it measures the two resource files alone.
    ASSERT_GT(words.size(), 6000u);
    // Hyphens and apostrophes go through the level libhyphen puts before the patterns.
    for (const char *word : {"E-Mail-Adresse", "Rock'n'Roll", "geht's", "Nord-Süd-Verbindung", "-Anfang", "Ende-"})
        words.emplace_back(word);
    const std::size_t withPoints = expectLoadedAlike("hyph_de_DE.dic", bytes, words);
    // Two loaders that both found nothing would agree too, so more than half of the words must
    // have a point: of 6007 words, 6007 / 2 is 3003 and at least 3004 are needed.
    EXPECT_GT(withPoints, words.size() / 2) << "the comparison saw too few points to mean much";
}

TEST(HyphenPatternLoader, TestDictionariesLoadAsLibhyphenLoadsThem)
{
    // In these words characters, bytes and UTF-16 units drift apart: ü is one character in two
    // bytes, 😀 one character in four bytes and two units.
    const std::vector<std::string> words{"Schiffahrt", "üffe", "schüffüffel", "😀ü😀ü😀", "ÜbÜb", "Kaffee-Ü", "ü'ü", "ü–ü", "ü’ü"};
    for (const char *file : {"hyph_utf8_test.dic", "hyph_replacement_test.dic"})
        EXPECT_GT(expectLoadedAlike(file, patternFileBytes(std::string(QUENDAL_TEST_DATA_DIR) + "/visuals/" + file), words), 0u)
            << file;
}

TEST(HyphenPatternLoader, CraftedDictionariesLoadAsLibhyphenLoadsThem)
{
    const std::string longLetters(150, 'x');
    struct Case {
        const char *name;
        // A std::string, since some cases hold NUL bytes. Their literals carry the s suffix,
        // because a plain literal would be cut at its first NUL.
        std::string bytes;
        // Whether fromDictionary should give a hyphenator. False does not mean that libhyphen
        // refuses the bytes: expectLoadedAlike still demands that its loader takes them and that
        // the structures agree.
        bool usable;
    };
    // Some literals are split after a hex escape because the next character is a hex digit too, as
    // the b after \x01: joined, the escape would swallow it. The lines of 98 and 99 letters come
    // to 99 and 100 bytes with their newline.
    const std::vector<Case> cases{
        {"second level after NEXTLEVEL", "ISO8859-1\nNOHYPHEN -,'\n1-1\nNEXTLEVEL\nLEFTHYPHENMIN 1\na1b\nb1c\nNEXTLEVEL\nc1d\n", true},
        {"a lone NEXTLEVEL", "UTF-8\nNEXTLEVEL", true},
        {"NEXTLEVEL with a tail", "UTF-8\nNEXTLEVELS\na1b\n", true},
        {"hyphen minimums",
         "ISO8859-1\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 3\nCOMPOUNDLEFTHYPHENMIN 2\nCOMPOUNDRIGHTHYPHENMIN 4\na1\nb1\n", true},
        {"hyphen minimums out of range", "ISO8859-1\nLEFTHYPHENMIN 99999999999999999999\nRIGHTHYPHENMIN -7\nLEFTHYPHENMINx\na1\n",
         true},
        {"default compound minimums from the others", "UTF-8\nLEFTHYPHENMIN 4\na1\n", true},
        {"NOHYPHEN before NEXTLEVEL", "UTF-8\nNOHYPHEN \t ab,c,de\n1-1\nNEXTLEVEL\na1b\n", true},
        {"NOHYPHEN starting with a comma", "UTF-8\nNOHYPHEN ,a\nNEXTLEVEL\na1\n", true},
        {"comments and blank lines", "ISO8859-1\n% a1b\n\n   \n\t\n%\na1b\n% b1c", true},
        {"digits only", "ISO8859-1\n123\n4\na1b\n", true},
        {"the same letters twice", "ISO8859-1\na1b\nab3c\na3b\nab1c/x=y,1,1\nab1c\n", true},
        {"prefixes after their words", "ISO8859-1\nabcd1e\nab1c\na1\nbcd3e\ncd1e\n", true},
        {"missing newline at the end", "ISO8859-1\na1b\nc1d", true},
        {"carriage returns in replacements", "ISO8859-1\na1b/x\r\r\nc1d/y\r\ne1f/z\ra,1\ng1h/w\r", true},
        {"CR LF line ends", "UTF-8\r\na1b\r\nf1f/ff=f\r\nc1d/cc=c,1,2\r\nLEFTHYPHENMIN 1\r\n", true},
        {"replacements", "UTF-8\n.schif1fahrt/ff=f,5,2\nü1ß/x=y,1\nl·1l/l=l\n.ä1b/ä=,1,1\nc1c/cc=c,1\n", true},
        {"replacements in a single-byte file", "ISO8859-1\n.schif1fahrt/ff=f,5,2\n\xe4" "1\xdf/x=y,1,2\nf1f/ff=f\n", true},
        {"a charset line longer than its buffer", "ISO8859-1 and then a1b on the same line\nb1c\n", false},
        {"a charset line of 19 bytes", "ISO8859-1xxxxxxxxxx\nb1c\n", false},
        {"over-long lines", "ISO8859-1\n" + longLetters + "1y\na1b\n" + std::string(98, 'b') + "\n" + std::string(99, 'c') + "\nc1d\n",
         true},
        {"an over-long last line", "ISO8859-1\na1b\n" + longLetters, true},
        {"99 bytes without a newline at the end", "ISO8859-1\na1b\n" + std::string(99, 'q'), true},
        {"NUL bytes", "ISO8859-1\na1\0b1\nc1d\nx1y\ne\0\n\0f1g\nh1i"s, true},
        {"NUL in the charset line", "UTF-8\0xyz\na1b\n"s, true},
        {"control bytes and high bytes", "ISO8859-1\na1\x01" "b\n\xff" "1\xfe\n\x80" "1\n", true},
        {"only a charset", "UTF-8\n", true},
        {"only a charset without a newline", "UTF-8", true},
        {"an unknown charset", "garbage\nab1c\n", false},
        {"an empty charset line", "\na1b\n", false},
        // libhyphen's hyphenation would overrun these; its loader loads them.
        {"an empty NOHYPHEN entry", "UTF-8\nNOHYPHEN a,,b\n1-1\nNEXTLEVEL\na1b\n", false},
        {"a NOHYPHEN list ending in a comma", "UTF-8\nNOHYPHEN a,\nNEXTLEVEL\na1b\n", false},
        {"two NOHYPHEN lines", "UTF-8\nNOHYPHEN a,b\nNOHYPHEN c\nNEXTLEVEL\na1b\n", false},
        {"a digit before the leading dot", "ISO8859-1\n1.ab\n", false},
        {"a replacement starting before its letters", "UTF-8\nf1f/ff=f,0,1\n", false},
        {"a replacement starting after its letters", "ISO8859-1\n.1/x=y,1,1\n", false},
        {"a replacement starting far after its letters", "UTF-8\na1bc/x=y,100,1\n", false},
        {"a breaking replacement in the compound level", "UTF-8\nf1f/ff=f,1,2\nNEXTLEVEL\na1b\n", false},
        {"a replacement without a break in the compound level", "UTF-8\nf1f/ff,1,2\nNEXTLEVEL\na1b\n", true},
        {"a breaking replacement after NEXTLEVEL", "UTF-8\na1b\nNEXTLEVEL\nf1f/ff=f,1,2\n", true},
    };
    const std::vector<std::string> words{"ab", "abc", "abcd", "abcde", "Schiffahrt", "aab-cd", "zz", "ccc", "cd'ef", "paral·lel",
                                         "ädb", "xyz", "e-f-g", "abababab"};
    for (const Case &c : cases) {
        EXPECT_EQ(LibhyphenHyphenator::fromDictionary(c.bytes) != nullptr, c.usable) << c.name;
        // The count is ignored, because 0 is the right result for an unusable dictionary.
        expectLoadedAlike(c.name, c.bytes, words);
    }
}

// A NOHYPHEN line cut off by the end of the file: libhyphen writes before its copy of the empty
// list, so it is not asked to load this one.
TEST(HyphenPatternLoader, EmptyNoHyphenListAtTheEndIsUnusable)
{
    for (const std::string bytes : {"UTF-8\nNOHYPHEN", "UTF-8\nNOHYPHEN \t", "UTF-8\nNEXTLEVEL\nNOHYPHEN"}) {
        // parse still gives an object here; the refusal shows only in its verdict, which
        // fromDictionary has to turn into null.
        EXPECT_FALSE(HyphenPatterns::parse(bytes)->safeToHyphenate()) << bytes;
        EXPECT_EQ(LibhyphenHyphenator::fromDictionary(bytes), nullptr) << bytes;
    }
}
