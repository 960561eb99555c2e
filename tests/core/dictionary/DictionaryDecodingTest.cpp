// Decoding dictd dictionaries: index lines and their search, the dictzip chunk table, FreeDict
// entries, and the forms a typed word is looked up under.
#include <gtest/gtest.h>

#include "core/dictionary/DictEntry.h"
#include "core/dictionary/DictIndex.h"
#include "core/dictionary/DictionaryError.h"
#include "core/dictionary/DictionaryNames.h"
#include "core/dictionary/DictzipLayout.h"
#include "core/dictionary/LookupForms.h"
#include "core/vocabulary/Vocabulary.h"
#include "core/vocabulary/VocabularyFile.h"

using namespace quendal;

namespace {

// Returns views, not copies, so the text behind the entries must still exist when the result is
// read. A call on temporaries is fine within a single expression, where they live until the
// comparison is done.
std::vector<std::string_view> headwords(const std::vector<DictIndexEntry> &entries)
{
    std::vector<std::string_view> out;
    for (const DictIndexEntry &entry : entries)
        out.push_back(entry.headword);
    return out;
}

} // namespace

// Numbers use the Base64 alphabet as digits from 0 to 63, the most significant first and without
// padding. "BA" is 1 * 64 + 0 = 64. A line holds headword, offset and length separated by tabs.
TEST(DictIndex, DecodesBase64NumbersAndLines)
{
    EXPECT_EQ(DictIndex::decodeNumber("A"), 0u);
    EXPECT_EQ(DictIndex::decodeNumber("/"), 63u);
    EXPECT_EQ(DictIndex::decodeNumber("BA"), 64u);
    EXPECT_EQ(DictIndex::decodeNumber("GHAt"), 6u * 64 * 64 * 64 + 7 * 64 * 64 + 45);
    // Ten digits of six bits fill 60 bits, the largest number accepted here. Eleven digits are
    // refused below even though eleven times "A" would be zero, so the limit is on length and not
    // on value.
    EXPECT_EQ(DictIndex::decodeNumber("//////////"), (std::uint64_t(1) << 60) - 1);
    for (const char *bad : {"", "A=", "Ä", "AAAAAAAAAAA", "A B"})
        EXPECT_THROW(DictIndex::decodeNumber(bad), DictionaryError) << bad;

    // The digits of C1MdG are 2, 53, 12, 29 and 6, which add up to 47499078; In is 8 * 64 + 39 =
    // 551.
    EXPECT_EQ(DictIndex::decodeLine("tisch\tC1MdG\tIn"), (DictIndexEntry{"tisch", 47499078, 551}));
    EXPECT_EQ(DictIndex::decodeLine("haus\tB\tC\tHaus"), (DictIndexEntry{"haus", 1, 2})) << "a fourth column";
    // A carriage return left over from a Windows line ending must not be taken for a digit of the
    // length.
    EXPECT_EQ(DictIndex::decodeLine("haus\tB\tC\r"), (DictIndexEntry{"haus", 1, 2}));
    EXPECT_EQ(DictIndex::decodeLine("\tGHAt\tB0"), (DictIndexEntry{"", 1601581, 116})) << "FreeDict's empty headwords";
    // Two lines lack a column, two have an empty number and one has a space inside its length.
    // Each must throw instead of giving a partial entry.
    for (const char *bad : {"haus", "haus\tB", "haus\t\tC", "haus\tB\t", "haus\tB C"})
        EXPECT_THROW(DictIndex::decodeLine(bad), DictionaryError) << bad;
}

TEST(DictIndex, FindsEveryLineOfAHeadwordAndNoOther)
{
    // The lines are sorted by the bytes of their headwords, which is why "haus…" and "häuser"
    // follow "hausarzt": their UTF-8 bytes are larger than ASCII letters. The offsets run from A
    // to K, 0 to 10, so an offset tells which line was found.
    const std::string index = "\tA\tB\n"
                              " ab\tB\tB\n"
                              "00databaseinfo\tC\tB\n"
                              "haus\tD\tB\n"
                              "haus\tE\tB\n"
                              "haus\tF\tB\n"
                              "hausarzt\tG\tB\n"
                              "haus…\tH\tB\n"
                              "häuser\tI\tB\n"
                              "tisch\tJ\tB\n"
                              "zäh\tK\tB\n";
    const auto offsets = [&](std::string_view key) {
        std::vector<std::uint64_t> out;
        for (const DictIndexEntry &entry : DictIndex::find(index, key))
            out.push_back(entry.offset);
        return out;
    };
    // The three equal headwords come back in index order, and "hausarzt", which merely begins with
    // the key, stays out.
    EXPECT_EQ(offsets("haus"), (std::vector<std::uint64_t>{3, 4, 5}));
    EXPECT_EQ(offsets(""), (std::vector<std::uint64_t>{0})) << "the first line";
    EXPECT_EQ(offsets("zäh"), (std::vector<std::uint64_t>{10})) << "the last line";
    EXPECT_EQ(offsets("häuser"), (std::vector<std::uint64_t>{8}));
    EXPECT_EQ(offsets("haus…"), (std::vector<std::uint64_t>{7}));
    EXPECT_EQ(offsets("hausarzt"), (std::vector<std::uint64_t>{6}));
    // These keys fall before, between and after existing lines. "hau" and "hausa" are prefixes of
    // headwords, and "Haus" shows that the search distinguishes case, so lower-casing is left to
    // the caller.
    for (const char *missing : {"hau", "hausa", "a", "zz", "ü", "Haus"})
        EXPECT_TRUE(DictIndex::find(index, missing).empty()) << missing;
    EXPECT_EQ(headwords(DictIndex::find(index.substr(0, index.size() - 1), "zäh")), (std::vector<std::string_view>{"zäh"}))
        << "no final line break";
    EXPECT_TRUE(DictIndex::find("", "haus").empty());

    // Only the lines read for the key must be whole.
    std::string damaged = index;
    // Seven bytes are swapped for seven, so the rest of the index stays where it was. Only the
    // offset changes, to a character that is no Base64 digit.
    damaged.replace(damaged.find("tisch\tJ"), 7, "tisch\t?");
    EXPECT_EQ(offsets("haus"), (std::vector<std::uint64_t>{3, 4, 5}));
    EXPECT_THROW(DictIndex::find(damaged, "tisch"), DictionaryError);

    // A headword on many lines gives only the first few.
    std::string many;
    // Five lines more than the limit, so the result must be cut off and not merely happen to fit.
    for (std::size_t i = 0; i < DictIndex::kMaxMatches + 5; ++i)
        many += "die\tA\tB\n";
    EXPECT_EQ(DictIndex::find(many, "die").size(), DictIndex::kMaxMatches);
}

// The refused texts are an empty one, one without a final line break, one whose last line lacks a
// column, one whose first line has no columns, and a lone line break. A missing final break is
// refused here although the search itself can cope with it.
TEST(DictIndex, RefusesAnIndexThatCannotBeWhole)
{
    EXPECT_NO_THROW(DictIndex::checkShape("haus\tA\tB\ntisch\tC\tD\n"));
    for (const char *bad : {"", "haus\tA\tB\ntisch\tC\tD", "haus\tA\tB\ntisch\tC\n", "haus\nhaus\tA\tB\n", "\n"})
        EXPECT_THROW(DictIndex::checkShape(bad), DictionaryError) << bad;
}

namespace {

// Writes the low byte first, as gzip does: 300 becomes 0x2c, 0x01. Values must stay below 65536,
// since higher bits would be lost.
std::string u16(unsigned value) { return {char(value & 0xff), char(value >> 8)}; }

// A gzip header with the given flags, extra subfields and name; sizes as in the RA field.
std::string gzipHeader(std::uint8_t flags, const std::string &extra, const std::string &name = {})
{
    // The fixed part comes to ten bytes: signature and method, flags, a four-byte time of zeros,
    // and two more bytes. Bit 4 of the flags adds the extra field with its length, bit 8 the name.
    // Bit 2 adds nothing here, so a caller that sets it must append the two checksum bytes itself.
    std::string out{"\x1f\x8b\x08", 3};
    out += char(flags);
    out += std::string(4, '\0') + "\x02\x03";
    if (flags & 4)
        out += u16(unsigned(extra.size())) + extra;
    // The name runs up to a zero byte, which must be written explicitly.
    if (flags & 8)
        out += name + '\0';
    return out;
}

// Builds the RA subfield: its tag, the length of its data, then version, text length per chunk,
// number of chunks and the compressed size of each, all as two-byte numbers. For two chunks the
// data takes 6 + 4 = 10 bytes and the subfield 14.
std::string chunkTable(unsigned chunkLength, const std::vector<unsigned> &sizes, unsigned version = 1)
{
    std::string data = u16(version) + u16(chunkLength) + u16(unsigned(sizes.size()));
    for (const unsigned size : sizes)
        data += u16(size);
    return "RA" + u16(unsigned(data.size())) + data;
}

} // namespace

TEST(DictzipLayout, ReadsTheChunkTableAndChecksItAgainstTheFileSize)
{
    // Another subfield before the table, a name after it, a header checksum.
    const std::string header = gzipHeader(4 | 8 | 2, "XY" + u16(3) + "abc" + chunkTable(100, {30, 40, 5}), "a.dict") + "cc";
    const std::uint64_t size = header.size() + 75 + 2 + 8; // the final empty block, the trailer
    // The bytes after the header are filler; the layout must find the header's end by itself. The
    // file size is passed separately and so need not match the length of this string.
    const DictzipLayout layout = DictzipLayout::fromHeader(header + std::string(200, 'z'), size);
    EXPECT_EQ(layout.chunkLength, 100u);
    // The first chunk begins right after the header, and each further one where the one before
    // ends: 30 and then 70 bytes on.
    const std::uint64_t start = header.size();
    EXPECT_EQ(layout.chunks, (std::vector<DictzipChunk>{{start, 30}, {start + 30, 40}, {start + 70, 5}}));

    // After the header, the chunks take 75 bytes and the trailer 8. Two bytes less than the full
    // size leaves exactly that and passes; one byte less again no longer has room for both.
    EXPECT_NO_THROW(DictzipLayout::fromHeader(header, size - 2)) << "finished in the last chunk";
    EXPECT_THROW(DictzipLayout::fromHeader(header, size - 3), DictionaryError) << "cut short";
    EXPECT_THROW(DictzipLayout::fromHeader(header, size + 30), DictionaryError) << "much longer than its chunks";
    // Cutting four bytes removes the checksum, the zero that ends the name and the name's last
    // letter, so the name never ends.
    EXPECT_THROW(DictzipLayout::fromHeader(header.substr(0, header.size() - 4), size), DictionaryError) << "header cut";

    // Each head breaks one rule of the format. For the table that is longer than its field, 12 of
    // 14 bytes are kept, so the subfield announces 10 bytes of data where 8 remain.
    const struct {
        const char *what;
        std::string head;
    } refused[] = {
        {"not gzip", "PK\x03\x04" + std::string(40, '\0')},
        {"no extra field", gzipHeader(8, {}, "a.dict")},
        {"no chunk table", gzipHeader(4, "XY" + u16(1) + "a")},
        {"unknown version", gzipHeader(4, chunkTable(100, {30}, 2))},
        {"no chunks", gzipHeader(4, chunkTable(100, {}))},
        {"chunks of no length", gzipHeader(4, chunkTable(0, {30}))},
        {"a chunk of no bytes", gzipHeader(4, chunkTable(100, {30, 0}))},
        {"table longer than the field", gzipHeader(4, chunkTable(100, {30, 40}).substr(0, 12))},
        {"empty", ""},
    };
    for (const auto &r : refused)
        EXPECT_THROW(DictzipLayout::fromHeader(r.head, r.head.size() + 1000), DictionaryError) << r.what;
}

TEST(DictzipLayout, SpansTheChunksOfAStretchOfText)
{
    DictzipLayout layout;
    layout.chunkLength = 100;
    // Each pair is a file offset and a compressed size. Every chunk stands for up to 100 bytes of
    // text, so the three cover offsets 0 to 299.
    layout.chunks = {{10, 5}, {15, 5}, {20, 5}};
    using Chunks = std::pair<std::size_t, std::size_t>;
    // Both numbers of a span are chunk indexes, and the last one is included.
    const auto span = [&](std::uint64_t offset, std::uint64_t length) {
        const DictzipLayout::Span s = layout.span(offset, length);
        return Chunks(s.first, s.last);
    };
    // A stretch that ends on a chunk border must not pull in the next chunk: bytes 0 to 99 lie in
    // chunk 0 alone, whereas bytes 99 and 100 need two.
    EXPECT_EQ(span(0, 100), Chunks(0, 0));
    EXPECT_EQ(span(99, 2), Chunks(0, 1));
    EXPECT_EQ(span(150, 150), Chunks(1, 2));
    // 250 + 51 = 301 is one byte past the text. An empty stretch is refused as well, since it has
    // no last byte to place in a chunk.
    EXPECT_THROW(layout.span(250, 51), DictionaryError);
    EXPECT_THROW(layout.span(10, 0), DictionaryError);
    // The sum would overflow to 4 and look like a valid end, so a plain comparison of offset plus
    // length with the text's size would miss it.
    EXPECT_THROW(layout.span(~std::uint64_t(0) - 5, 10), DictionaryError) << "wraps around";
}

TEST(DictEntry, TakesTheFirstTranslationOfTheFirstSenseCleaned)
{
    // Each row holds an entry's text and what decoding must give. The translation ends at a comma
    // or semicolon and loses grammar tags, sense numbers and added remarks in parentheses, but a
    // gloss that is wholly in parentheses keeps its words.
    const struct {
        const char *text;
        const char *headword;
        std::optional<std::string> translation;
        // True when a label in square brackets stands before the chosen translation. In the food
        // entry the label follows a later synonym and does not count.
        bool labelled;
        // The number of quoted example lines, two for Tisch; notes, synonyms and cross-references
        // are not counted.
        int examples;
    } cases[] = {
        {"Tisch /tˈɪʃ/ <masc, n, sg>\ntable <n>\n      \"auf dem Tisch\"  - on the table\n      \"bei Tisch\"  - at table\n"
         " see: {Tische}\n",
         "Tisch", "table", false, 2},
        {"Haus /hˈaʊs/ <neut, n, sg>\n [adm.] establishment <n>, institution <n>\n   Synonyms: {Anstalt}\n", "Haus",
         "establishment", true, 0},
        {"Apfel /ˈapfəl/ <masc, n, sg>\n [bot.]  [cook.] apple <n>\n", "Apfel", "apple", true, 0},
        {"Essen /ˈɛsən/ <neut, n, sg>\nfood <n>, tucker <n> [Austr.]\n", "Essen", "food", false, 0},
        {"Haus /haʊ̯s/ <n, neut>\n1. casa 2.\nzu einem bestimmten Zweck erbautes Gebäude\n 3.\n", "Haus", "casa", false, 0},
        {"Haus /haʊ̯s/ <n, neut>\ndom 2.\nzu einem bestimmten Zweck erbautes Gebäude\n", "Haus", "dom", false, 0},
        {"schön /ʃˈøːn/ <adj>\n         Note: weather\nfair <adj>\n", "schön", "fair", false, 0},
        {"Haus… /hˈaʊs/\ninteroffice\n   Synonym: {innerbetrieblich}\n", "Haus…", "interoffice", false, 0},
        {"gehen\ngo (somewhere); walk\n", "gehen", "go", false, 0},
        {"Klammer\n(bracket)\n", "Klammer", "bracket", false, 0},
        {"Tisch /tˈɪʃ/ <m>\nmasa\n", "Tisch", "masa", false, 0},
        {"Leer <adj>\n <adj>\n 2.\n   Synonyms: {x}\n", "Leer", std::nullopt, false, 0},
        {"Nur ein Kopf", "Nur ein Kopf", std::nullopt, false, 0},
        {"", "", std::nullopt, false, 0},
    };
    for (const auto &c : cases) {
        const DictEntry entry = DictEntry::decode(c.text);
        EXPECT_EQ(entry.headword, c.headword) << c.text;
        // No value is expected when nothing is left after cleaning, as with an entry made up of
        // tags and a sense number, or with a headword line alone. Such entries decode without an
        // exception.
        EXPECT_EQ(entry.translation, c.translation) << c.text;
        EXPECT_EQ(entry.labelled, c.labelled) << c.text;
        EXPECT_EQ(entry.examples, c.examples) << c.text;
    }
}

TEST(DictEntry, ChoosesAMainSenseOfTheEntryWrittenAsTyped)
{
    const auto entry = [](std::string headword, std::optional<std::string> translation, int examples = 0,
                          bool labelled = false) {
        // The helper takes the examples before the label so that rows can omit the label, while
        // the struct has them the other way round.
        return DictEntry{std::move(headword), std::move(translation), labelled, examples};
    };
    // The installed German–English entries, in their order (examples counted).
    const std::vector<DictEntry> haus{entry("Haus", "establishment", 0, true), entry("Haus", "house", 8),
                                      entry("Haus", "home", 16), entry("Haus…", "domestic", 0)};
    // "home" has twice as many examples, yet "house" comes first in the dictionary and has enough
    // of them to count as a main sense. The unused and labelled "establishment" before it is
    // passed over.
    EXPECT_EQ(DictEntry::choose(haus, "Haus"), "house") << "the first of the main senses";
    EXPECT_EQ(DictEntry::choose(haus, "haus"), "house") << "written otherwise: all entries";
    EXPECT_EQ(DictEntry::choose(haus, "Haus…"), "domestic");
    const std::vector<DictEntry> gehen{entry("gehen", "turn out"), entry("gehen", "get on", 1),
                                       entry("gehen", "reach a place", 0, true), entry("gehen", "go", 4),
                                       entry("gehen", "walk", 5)};
    // "go" with 4 examples wins over "walk" with 5 because it stands earlier, while "get on" with
    // a single one does not qualify despite coming before both.
    EXPECT_EQ(DictEntry::choose(gehen, "gehen"), "go");
    const std::vector<DictEntry> katze{entry("Katze", "cat", 2, true), entry("Katze", "tabby"), entry("Katze", "moggy")};
    EXPECT_EQ(DictEntry::choose(katze, "Katze"), "cat") << "a label does not outweigh the examples";
    const std::vector<DictEntry> fenster{entry("Fenster", "window", 0, true), entry("Fenster", "pane")};
    EXPECT_EQ(DictEntry::choose(fenster, "Fenster"), "pane") << "no examples: unlabelled first";

    const std::vector<DictEntry> essen{entry("Essen", "food", 9), entry("essen", std::nullopt, 20),
                                       entry("essen", "eat", 3, true), entry("essen", "dine", 1)};
    // The entry without a translation has 20 examples but can neither be chosen nor push "eat"
    // aside.
    EXPECT_EQ(DictEntry::choose(essen, "essen"), "eat") << "the verb as typed; examples of the noun do not count";
    EXPECT_EQ(DictEntry::choose(essen, "Essen"), "food");
    EXPECT_EQ(DictEntry::choose({entry("x", std::nullopt)}, "x"), std::nullopt);
    EXPECT_EQ(DictEntry::choose({}, "x"), std::nullopt);
}

TEST(LookupForms, TypedThenLowerCasedThenTheVocabularysBaseForms)
{
    // A noun with a plural and a verb are enough to reach base forms through case, plural and
    // article.
    const Vocabulary vocabulary = VocabularyFile::read(R"({"languages": [], "worlds": [],
      "words": {"Tisch": {"a": "der", "p": "Tische", "s": "n", "r": 1}, "gehen": {"s": "v", "r": 2}}})");
    using Forms = std::vector<LookupForm>;
    // The first part of each form is the text to search for; the second keeps the spelling before
    // lower-casing. Surrounding spaces are dropped from both.
    EXPECT_EQ(lookupForms(" Tisch ", nullptr), (Forms{{"Tisch", "Tisch"}, {"tisch", "Tisch"}}));
    // Lower-casing changes nothing here, so the form is not listed a second time.
    EXPECT_EQ(lookupForms("tisch", nullptr), (Forms{{"tisch", "tisch"}}));
    EXPECT_EQ(lookupForms("  ", &vocabulary), Forms{});
    // The order is the order of preference: as typed, lower-cased, then the base form found in the
    // vocabulary, followed by its own lower-cased version.
    EXPECT_EQ(lookupForms("TISCHE", &vocabulary),
              (Forms{{"TISCHE", "TISCHE"}, {"tische", "TISCHE"}, {"Tisch", "Tisch"}, {"tisch", "Tisch"}}));
    EXPECT_EQ(lookupForms("der Tisch", &vocabulary),
              (Forms{{"der Tisch", "der Tisch"}, {"der tisch", "der Tisch"}, {"Tisch", "Tisch"}, {"tisch", "Tisch"}}));
    // The base form "gehen" is already there from lower-casing and is not added again, so its
    // second part stays "Gehen".
    EXPECT_EQ(lookupForms("Gehen", &vocabulary), (Forms{{"Gehen", "Gehen"}, {"gehen", "Gehen"}}));
    // A word the vocabulary does not know still gets its first two forms.
    EXPECT_EQ(lookupForms("Spaten", &vocabulary), (Forms{{"Spaten", "Spaten"}, {"spaten", "Spaten"}}));
}

// Two-letter codes become FreeDict's three-letter ones, source language first, so swapping the
// arguments names a different dictionary. A pair of equal languages, an unknown code or an empty
// one has no name, which callers must expect.
TEST(DictionaryNames, NamesThePairsFilesInFreeDictsCodes)
{
    EXPECT_EQ(freedictName("de", "en"), "freedict-deu-eng");
    EXPECT_EQ(freedictName("de", "ku"), "freedict-deu-kur");
    EXPECT_EQ(freedictName("en", "de"), "freedict-eng-deu");
    EXPECT_EQ(freedictName("de", "de"), std::nullopt);
    EXPECT_EQ(freedictName("de", "xx"), std::nullopt);
    EXPECT_EQ(freedictName("", "en"), std::nullopt);
}
