// The sound row: its cells by written syllables or vowel groups, verdicts, highlight, heard
// line, note and accessibility label, and the text helpers other screens use.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "ResultViewSupport.h"
#include "app/speech/views/SoundRowCells.h"
#include "app/speech/views/SoundRowModel.h"
#include "core/visuals/LibhyphenHyphenator.h"

#include <fstream>
#include <iterator>

using namespace quendal;
using namespace quendal::testing;

namespace {

// "Schule": ʃ u | l ə.
const PhoneResults schule{phone("ʃ"), phone("u"), phone("l"), phone("ə")};
// "Fenster": f e n | s t ɐ — two groups.
const PhoneResults fensterWithM{phone("f"), phone("e"), phone("n", Verdict::flagged, "m"), phone("s"), phone("t"),
                           phone("ɐ", Verdict::uncertain)};

// A cell without written text yields nullopt here; such a cell is shown sound by sound in letters.
// Keeping nullopt apart from an empty string lets the tables below tell the two kinds of cell
// apart.
std::vector<std::optional<std::string>> textsOf(const std::vector<SoundCell> &cells)
{
    std::vector<std::optional<std::string>> texts;
    for (const auto &c : cells)
        texts.push_back(c.text);
    return texts;
}

// Ranges are half-open positions in the phone list, so neighbours share a bound: {0, 2} and {2, 4}
// cover the four sounds of "Schule" without gap or overlap.
std::vector<IndexRange> rangesOf(const std::vector<SoundCell> &cells)
{
    std::vector<IndexRange> ranges;
    for (const auto &c : cells)
        ranges.push_back(c.range);
    return ranges;
}

} // namespace

TEST(SoundRowText, SingleTokensAndLetters)
{
    struct Token {
        const char *text;
        bool single;
    };
    // Blanks around a token are ignored, but one inside it splits it, and that includes the
    // no-break space U+00A0 and the thin space U+2009. An apostrophe does not split.
    const Token tokens[] = {{"", false},          {"  \n", false},      {"Haus", true},     {" Haus\n", true},
                            {"zwei Wörter", false}, {"a\tb", false},      {"Straße", true},   {"a\u00A0b", false},
                            {"a\u2009b", false},   {"l'eau", true}};
    for (const auto &t : tokens)
        EXPECT_EQ(isSingleToken(t.text), t.single) << '"' << t.text << '"';

    // Each sound is replaced by its German letters and the pieces are joined: ʃ gives "sch", then
    // u, l, and ə gives "e".
    EXPECT_EQ(phoneLetters(schule, {0, 4}), "schule");
    EXPECT_EQ(phoneLetters(schule, {1, 3}), "ul");
    // An empty range is valid and gives an empty string.
    EXPECT_EQ(phoneLetters(schule, {2, 2}), "");
    EXPECT_EQ(phoneLetters(schule, {3, 9}), "e"); // cut at the end of the list
    EXPECT_EQ(phoneLetters({phone("ts"), phone("aɪ"), phone("ç")}, {0, 3}), "zeich");
}

// The written syllable is used only if the range is exactly one group and the word has as many
// written syllables as groups. In every other case the text is put together from the sounds'
// letters.
TEST(SoundRowText, SyllableTextUsesTheWrittenSyllableOnlyForAMatchingGroup)
{
    // "Fenster" gets three syllables on purpose: its sounds form two groups, so the counts
    // disagree and the range {0, 3} falls back to "fen".
    TableSyllables syllables({{"Schule", {"Schu", "le"}}, {"Fenster", {"Fens", "ter", "x"}}});
    // The table does hold the word, so the fallback in the "not ready yet" case comes from
    // readiness alone and not from a missing entry.
    TableSyllables notReady({{"Schule", {"Schu", "le"}}}, false);
    struct Case {
        const char *name;
        std::string word;
        const PhoneResults *phones;
        IndexRange range;
        const SyllableSource *source;
        std::string text;
    };
    // Capitals show which path was taken: "Schu" is the written syllable, while "schu" is spelled
    // from the sounds ʃ and u.
    const Case cases[] = {
        {"first syllable", "Schule", &schule, {0, 2}, &syllables, "Schu"},
        {"second syllable", "Schule", &schule, {2, 4}, &syllables, "le"},
        {"not a group", "Schule", &schule, {1, 3}, &syllables, "ul"},
        {"one phone of a group", "Schule", &schule, {0, 1}, &syllables, "sch"},
        {"word with a space", "die Schule", &schule, {0, 2}, &syllables, "schu"},
        {"counts differ", "Fenster", &fensterWithM, {0, 3}, &syllables, "fen"},
        {"not ready yet", "Schule", &schule, {0, 2}, &notReady, "schu"},
        {"no source", "Schule", &schule, {0, 2}, nullptr, "schu"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(syllableText(c.word, *c.phones, c.range, c.source), c.text) << c.name;
}

TEST(SoundRowCells, CellsBySyllablesOrVowelGroups)
{
    TableSyllables syllables({{"Schule", {"Schu", "le"}}, {"Fenster", {"Fens", "ter"}}});
    // The empty, unready source proves that "Haus" never depends on it: a word with a single vowel
    // group is shown whole without an answer from the source.
    TableSyllables notReady({}, false);
    // The table has no "Oma", so the source returns the word as one syllable. That one syllable
    // overrules the two vowel groups and gives a single cell {0, 3}.
    const PhoneResults oma{phone("o"), phone("m"), phone("a")}; // two groups, too short to hyphenate
    const PhoneResults haus{phone("h"), phone("aʊ"), phone("s")};
    using Texts = std::vector<std::optional<std::string>>;
    struct Case {
        const char *name;
        PhoneResults phones;
        std::string word;
        const SyllableSource *source;
        Texts texts;
        std::vector<IndexRange> ranges;
    };
    const auto none = std::nullopt;
    // The text of a one-group word is taken over as given, so " Haus" keeps its leading blank.
    // Where no text can be assigned, the cells still follow the vowel groups, as {0, 3} and {3, 6}
    // do for "Fenster" without a word.
    const Case cases[] = {
        {"no phones", {}, "Schule", &syllables, {}, {}},
        {"syllables match", schule, "Schule", &syllables, {"Schu", "le"}, {{0, 2}, {2, 4}}},
        {"word kept whole by hyphenation", oma, "Oma", &syllables, {"Oma"}, {{0, 3}}},
        {"one group needs no hyphenation", haus, "Haus", &notReady, {"Haus"}, {{0, 3}}},
        {"one group, no source", haus, " Haus", nullptr, {" Haus"}, {{0, 3}}},
        {"not ready: letters per group", schule, "Schule", &notReady, {none, none}, {{0, 2}, {2, 4}}},
        {"two words: letters", schule, "die Schule", &syllables, {none, none}, {{0, 2}, {2, 4}}},
        {"no word: letters", fensterWithM, "", &syllables, {none, none}, {{0, 3}, {3, 6}}},
    };
    for (const auto &c : cases) {
        const auto cells = soundRowCells(c.phones, c.word, std::nullopt, c.source);
        EXPECT_EQ(textsOf(cells), c.texts) << c.name;
        EXPECT_EQ(rangesOf(cells), c.ranges) << c.name;
    }
}

// A line of several words: no cell crosses the space between two words, and each word shows its
// own written syllables, or itself whole.
TEST(SoundRowCells, EachWordOfALineStartsItsOwnCells)
{
    // The key has no punctuation, so "gefreut!" must lose its mark before the lookup or the word
    // would stay whole. "Hat" and "mich" are missing, which makes the table return each of them as
    // one syllable.
    TableSyllables syllables({{"gefreut", {"ge", "freut"}}});
    TableSyllables notReady({}, false);
    // Builds phones that are all fine and checkable, since these cases look only at where cells
    // are cut and what they say.
    const auto phones = [](std::initializer_list<const char *> classes) {
        PhoneResults out;
        for (const char *c : classes)
            out.push_back(phone(c));
        return out;
    };
    // h a t | m ɪ ç | g ə f r ɔʏ t: as one run of letters the last word reads "gef", "reut".
    const PhoneResults hatMichGefreut = phones({"h", "a", "t", "m", "ɪ", "ç", "g", "ə", "f", "r", "ɔʏ", "t"});
    const PhoneResults goHome = phones({"g", "oʊ", "h", "oʊ", "m"});
    // d a s t a t ɑ n | d a r d | n a k o n a d
    const PhoneResults persian = phones({"d", "a", "s", "t", "a", "t", "ɑ", "n", "d", "a", "r", "d", "n", "a", "k",
                                         "o", "n", "a", "d"});
    using Texts = std::vector<std::optional<std::string>>;
    const auto none = std::nullopt;
    struct Case {
        const char *name;
        const PhoneResults &phones;
        std::string text;
        // Position of the first sound of each spoken word. A word ends where the next one starts,
        // and the last one ends with the phone list.
        std::vector<std::size_t> starts;
        const SyllableSource *source;
        Texts texts;
        std::vector<IndexRange> ranges;
    };
    // Both German cases share these ranges: whether the syllables of "gefreut" are known changes
    // its text but not its cuts, {6, 9} and {9, 12}.
    const std::vector<IndexRange> hatMichGefreutCells{{0, 3}, {3, 6}, {6, 9}, {9, 12}};
    // Written words are matched to the starts by count. The dash is not counted, so "go – home"
    // still fits two starts. "go 2 home now" has more words than starts, so no cell gets text, yet
    // the cut at sound 2 remains. With syllables unknown, "Hat" and "mich" keep their text because
    // each has one vowel group.
    const Case cases[] = {
        {"German phrase, punctuation left out", hatMichGefreut, "Hat mich gefreut!", {0, 3, 6}, &syllables,
         {"Hat", "mich", "ge", "freut"}, hatMichGefreutCells},
        {"English phrase", goHome, "go home", {0, 2}, &syllables, {"go", "home"}, {{0, 2}, {2, 5}}},
        {"syllables not known yet: letters inside the word", hatMichGefreut, "Hat mich gefreut!", {0, 3, 6}, &notReady,
         {"Hat", "mich", none, none}, hatMichGefreutCells},
        {"Persian words kept whole", persian, "دستتان درد نکند", {0, 8, 12}, &syllables,
         {"دستتان", "درد", "نکند"}, {{0, 8}, {8, 12}, {12, 19}}},
        {"a dash is no word", goHome, "go – home", {0, 2}, &syllables, {"go", "home"}, {{0, 2}, {2, 5}}},
        {"words and spoken words differ: letters, still cut at the words", goHome, "go 2 home now", {0, 2},
         &syllables, {none, none}, {{0, 2}, {2, 5}}},
    };
    for (const auto &c : cases) {
        const auto cells = soundRowCells(c.phones, c.text, std::nullopt, c.source, c.starts);
        EXPECT_EQ(textsOf(cells), c.texts) << c.name;
        EXPECT_EQ(rangesOf(cells), c.ranges) << c.name;
    }
}

TEST(SoundRowCells, GroupVerdictsCountOnlyCheckableSounds)
{
    struct Case {
        const char *name;
        PhoneResults phones;
        // Without a value the group holds no checkable sound, which differs from a group judged
        // fine.
        std::optional<Verdict> verdict;
    };
    // The worst verdict wins, flagged before uncertain before fine, after the sounds that are not
    // checkable have been dropped. A grey flagged t beside a fine a therefore leaves the group
    // fine.
    const Case cases[] = {
        {"all fine", {phone("t"), phone("a")}, Verdict::fine},
        {"uncertain wins over fine", {phone("t"), phone("a", Verdict::uncertain)}, Verdict::uncertain},
        {"flagged wins", {phone("t", Verdict::flagged), phone("a", Verdict::uncertain)}, Verdict::flagged},
        {"grey flag ignored", {grey("t", Verdict::flagged), phone("a")}, Verdict::fine},
        {"all grey", {grey("t", Verdict::flagged), grey("a")}, std::nullopt},
        {"empty", {}, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(groupVerdict(c.phones, {0, c.phones.size()}), c.verdict) << c.name;
}

TEST(SoundRowCells, HighlightMatchesExactlyOrStartsInsideATextCell)
{
    struct Case {
        const char *name;
        IndexRange cell;
        bool hasText;
        std::optional<IndexRange> highlight;
        bool highlighted;
    };
    // An exact match highlights either kind of cell. Otherwise the cell needs text, and the
    // highlight must start inside it and be shorter than it. {3, 5} is as long as {2, 4} and
    // fails, while {4, 6} has two sounds against three in {2, 5} and passes. The upper bound lies
    // outside the cell, so a start at 4 misses {2, 4}.
    const Case cases[] = {
        {"none", {2, 4}, true, std::nullopt, false},
        {"exact, text", {2, 4}, true, IndexRange{2, 4}, true},
        {"exact, letters", {2, 4}, false, IndexRange{2, 4}, true},
        {"one phone inside, text", {2, 4}, true, IndexRange{3, 4}, true},
        {"one phone inside, letters", {2, 4}, false, IndexRange{3, 4}, false},
        {"starts inside but as long", {2, 4}, true, IndexRange{3, 5}, false},
        {"starts inside, reaches beyond, shorter", {2, 5}, true, IndexRange{4, 6}, true},
        {"starts before", {2, 4}, true, IndexRange{1, 2}, false},
        {"starts at the end", {2, 4}, true, IndexRange{4, 5}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isHighlighted(c.cell, c.hasText, c.highlight), c.highlighted) << c.name;
}

TEST(SoundRowCells, HeardLineListsCheckableFlaggedSounds)
{
    // Only sounds 0 and 2 are both flagged and checkable. Sound 3 is flagged but grey, and sound 4
    // has a competitor but is merely uncertain, so neither may reach the line.
    const PhoneResults phones{phone("ʃ", Verdict::flagged, "s"), phone("u"), phone("x", Verdict::flagged),
                              grey("l", Verdict::flagged), phone("y", Verdict::uncertain, "u")};
    const auto cells = soundRowCells(phones, "", std::nullopt, nullptr);
    std::vector<std::size_t> flagged;
    // Joins the lists of all cells in row order, because heardLine takes positions in the whole
    // phone list.
    for (const auto &c : cells)
        flagged.insert(flagged.end(), c.flagged.begin(), c.flagged.end());
    EXPECT_EQ(flagged, (std::vector<std::size_t>{0, 2}));
    // A flagged sound without a competitor shows "?" for what was heard, and several entries are
    // joined by a comma.
    EXPECT_EQ(heardLine(phones, flagged, "de"), "sch → s, ch → ?");
    EXPECT_EQ(heardLine(phones, {}, "de"), "");

    // The ich sound heard as the ach sound: both are spelled ch, the line names them apart.
    const PhoneResults ich{phone("ɪ"), phone("ç", Verdict::flagged, "x")};
    EXPECT_EQ(heardLine(ich, {1}, "de"), "ch (ich) → ch (ach)");
}

// English and Persian name a sound by the language's own label where it has one, and by the
// German letters only where it has none.
TEST(SoundRowCells, HeardLineSpeaksOfTheLearningLanguage)
{
    struct Case {
        const char *language, *expected, *heard, *line;
    };
    // The same class reads differently by language: v is "v" in English but "w" in German. Where a
    // language has no label of its own the German letters step in, as with aɪ in English ("ei")
    // and ʃ in Persian ("sch").
    const Case cases[] = {
        {"en", "ʃ", "s", "sh → s"},          {"en", "v", "w", "v → w"},       {"en", "θ", "s", "th (think) → s"},
        {"en", "æ", "e", "a (bad) → e (bed)"}, {"en", "aɪ", "i", "ei → i"},     {"fa", "x", "k", "kh (خ) → k"},
        {"fa", "\u0251", "a", "long â → short a"}, {"fa", "ʃ", "s", "sch → s"}, {"de", "v", "f", "w → f"},
        {"de", "ʃ", "s", "sch → s"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(heardLine({phone(c.expected, Verdict::flagged, c.heard)}, {0}, c.language), c.line)
            << c.language << " " << c.expected;
    EXPECT_EQ(heardLine({phone("θ", Verdict::flagged)}, {0}, "en"), "th (think) → ?");

    SoundRowModel row;
    row.setLanguage("en");
    row.setPhones({phone("f"), phone("ɪ"), phone("ʃ", Verdict::flagged, "s")});
    // No word is set and ɪ is the only vowel, so the three sounds form one cell, which carries the
    // heard line in the row's language.
    ASSERT_EQ(row.cells()->rowCount(), 1);
    EXPECT_EQ(row.cells()->rows().at(0).value("heard").toString(), QString("sh → s"));
}

TEST(SoundRowModel, CellsOfALineFollowItsWords)
{
    // "jetzt in": j e ts t | i n. Cut as one run the t would open the second cell ("jez", "tin").
    const PhoneResults jetztIn{phone("j"), phone("e"), phone("ts"), phone("t"), phone("i"), phone("n")};
    SoundRowModel row;
    row.setWord("jetzt in");
    // "jetzt" takes sounds 0 to 3, so "in" starts at 4. The shared bound checked below proves that
    // the cut falls there.
    row.setWordStarts({0, 4});
    row.setPhones(jetztIn);
    ASSERT_EQ(row.cells()->count(), 2);
    EXPECT_EQ(row.cells()->get(0).value("upper").toInt(), 4);
    EXPECT_EQ(row.cells()->get(1).value("lower").toInt(), 4);
    // No syllable source is set: each word has one vowel group and so shows its own text.
    EXPECT_EQ(row.cells()->get(0).value("text").toString(), "jetzt");
    EXPECT_EQ(row.cells()->get(1).value("text").toString(), "in");
}

TEST(SoundRowModel, PublishesCellsNoteLabelAndRedrawsWhenSyllablesArrive)
{
    // The source knows the word but is not ready, so the row begins with letters and can switch to
    // syllables later in the test.
    TableSyllables syllables({{"Fenster", {"Fens", "ter"}}}, false);
    SoundRowModel row;
    row.setSyllableSource(&syllables);
    row.setWord("Fenster");
    // A copy, because fensterWithM is a shared constant. Making the s grey puts a sound that is
    // not checkable into the second cell.
    PhoneResults phones = fensterWithM;
    phones[3] = grey("s");
    row.setPhones(phones);

    ASSERT_EQ(row.cells()->count(), 2);
    EXPECT_FALSE(row.cells()->get(0).value("hasText").toBool());
    const auto letters = row.cells()->get(0).value("letters").toList();
    ASSERT_EQ(letters.size(), 3);
    EXPECT_EQ(letters[2].toMap().value("letters").toString(), "n");
    EXPECT_EQ(letters[2].toMap().value("state").toString(), "flagged");
    EXPECT_EQ(row.cells()->get(1).value("letters").toList()[0].toMap().value("state").toString(), "notCheckable");
    EXPECT_EQ(row.cells()->get(0).value("heard").toString(), "n → m");
    EXPECT_EQ(row.cells()->get(0).value("verdict").toString(), "flagged");
    // The second cell holds a grey s, a fine t and an uncertain ɐ. The grey one does not count,
    // and uncertain outranks fine.
    EXPECT_EQ(row.cells()->get(1).value("verdict").toString(), "uncertain");
    EXPECT_TRUE(row.showsNote());
    // The label names every sound by its letters and state, across cell borders. The ɐ is spelled
    // "er".
    EXPECT_EQ(row.accessibleLabel(), "f fine, e fine, n stands out, s not checkable, t fine, er unclear");

    // The spy is created after the setup, so it counts only what the arriving syllables cause: one
    // change, with no setter called again.
    QSignalSpy content(&row, &SoundRowModel::contentChanged);
    syllables.makeReady();
    EXPECT_EQ(content.count(), 1);
    EXPECT_EQ(row.cells()->get(0).value("text").toString(), "Fens");
    EXPECT_TRUE(row.cells()->get(0).value("standsOut").toBool());
    EXPECT_EQ(row.cells()->get(1).value("text").toString(), "ter");

    // Highlights the t alone. Its cell {3, 6} responds because it now has text; a cell of letters
    // would need the exact range.
    row.setHighlight(IndexRange{4, 5});
    EXPECT_FALSE(row.cells()->get(0).value("highlighted").toBool());
    EXPECT_TRUE(row.cells()->get(1).value("highlighted").toBool());

    row.setCompact(true);
    EXPECT_EQ(row.cells()->get(0).value("heard").toString(), "");
    EXPECT_FALSE(row.showsNote());
    // Compact is switched off first so that large is tested alone: it hides the note but keeps the
    // heard line, whereas compact hides both.
    row.setCompact(false);
    row.setLarge(true);
    EXPECT_FALSE(row.showsNote());
    EXPECT_EQ(row.cells()->get(0).value("heard").toString(), "n → m");

    // Clearing the phones must also clear what was derived from them: cells, note and label.
    row.setPhones({});
    EXPECT_EQ(row.cells()->count(), 0);
    EXPECT_FALSE(row.showsNote());
    EXPECT_EQ(row.accessibleLabel(), "");
}

TEST(SoundRowModel, TapsReachTheHostOnlyWhenItListens)
{
    SoundRowModel row;
    row.setPhones(schule);
    // Without a listener there is no callback to call, so the tap must be dropped before it gets
    // that far.
    row.tap(2); // no listener: nothing happens
    EXPECT_FALSE(row.tappable());

    std::vector<int> taps;
    QSignalSpy tappable(&row, &SoundRowModel::tappableChanged);
    row.setOnTap([&](int i) { taps.push_back(i); });
    EXPECT_TRUE(row.tappable());
    EXPECT_EQ(tappable.count(), 1);
    row.tap(2);
    row.tap(0);
    // "Schule" has four sounds, so 3 is the last valid position. Taps at 4 and -1 are dropped and
    // never reach the listener.
    row.tap(4);  // past the phones
    row.tap(-1);
    EXPECT_EQ(taps, (std::vector<int>{2, 0}));
}

TEST(SoundRowModel, RealGermanHyphenationGivesWrittenSyllables)
{
    std::ifstream in("/usr/share/hyphen/hyph_de_DE.dic", std::ios::binary);
    // The test needs the system's German hyphenation dictionary and fails, rather than being
    // skipped, where it is not installed.
    ASSERT_TRUE(in) << "install hyphen-de";
    const std::string dictionary{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    HyphenationSyllables syllables;
    SoundRowModel row;
    row.setSyllableSource(&syllables);
    row.setWord("Fenster");
    row.setPhones(fensterWithM);
    // No hyphenator is set yet, so the two-group word is still shown in letters.
    EXPECT_FALSE(row.cells()->get(0).value("hasText").toBool());
    // Setting the hyphenator alone must refresh the row; word and phones are not set again before
    // the checks.
    syllables.setHyphenator(LibhyphenHyphenator::fromDictionary(dictionary));
    ASSERT_EQ(row.cells()->count(), 2);
    EXPECT_EQ(row.cells()->get(0).value("text").toString(), "Fens");
    EXPECT_EQ(row.cells()->get(1).value("text").toString(), "ter");
    // The text helper must agree with the second cell of the row for the same range.
    EXPECT_EQ(syllableText("Fenster", fensterWithM, {3, 6}, &syllables), "ter");
}
