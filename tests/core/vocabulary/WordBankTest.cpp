/*
 * Builds word banks from literal JSON and compares what they hold and return with values written
 * out by hand. WordBank::fromData either yields a bank with the usable rows in text order or
 * throws json::DecodeError; a bad row costs that row, a file out of shape costs the whole bank.
 * Filters, counts and picks then work on the kept entries, so their expected results rest on the
 * row rules tested first. Picks also depend on a seed, which daySeed can derive from a calendar
 * date.
 */
#include <algorithm>
#include <variant>

#include <gtest/gtest.h>

#include "core/json/StrictJson.h"
#include "core/vocabulary/WordBank.h"

using namespace quendal;

namespace {

// Reduces entries to their words, so one comparison covers both the choice of rows and their
// order. Other fields need checks of their own.
std::vector<std::string> wordsOf(const std::vector<WordBank::Entry> &entries)
{
    std::vector<std::string> out;
    for (const auto &e : entries)
        out.push_back(e.word);
    return out;
}

// Ten words a … j, all level 1, area 0, rank 1.
WordBank letters()
{
    std::string rows;
    // The comma goes before each row but the first, as JSON allows none after the last. The
    // std::string at the head of the chain makes + c append a character; after a bare literal it
    // would move a pointer.
    for (char c = 'a'; c <= 'j'; ++c)
        rows += std::string(rows.empty() ? "" : ",") + "[\"" + c + "\", 1, [0], 1, 0]";
    return WordBank::fromData(R"({"areas": ["x"], "words": [)" + rows + "]}");
}

} // namespace

TEST(WordBank, DropsBadRowsAndKeepsTheRest)
{
    // Cells go by position: word, level, areas, rank, clip, then an optional IPA. Six of the
    // eleven rows drop out: "kurz" lacks the clip cell, "Tisch" has its level as a string, "Brot"
    // a string among its areas, "Käse" a boolean clip, "Brei" a fractional rank, and one word is
    // null. 2.0 and 1.0 pass as whole numbers, and cells after the sixth are ignored.
    const auto bank = WordBank::fromData(R"({
        "source": "frequency list", "areas": ["home", "food"], "extra": true,
        "words": [
            ["Haus", 1, [0], 10, 1, "haʊ̯s"],
            ["kurz", 1, [0], 11],
            ["Tisch", "1", [0], 12, 0],
            ["Brot", 2, [1, "0"], 13, 0],
            ["Apfel", 2, [1], 14, 2, ""],
            ["Milch", 2.0, [0, 1], 15, 0, 7, "more"],
            ["Käse", 3, [1], 16, true],
            ["Brei", 3, [1], 16.5, 1],
            ["haus", 4, [], 17, 1.0, "haʊs"],
            [null, 1, [], 1, 1],
            ["Ei", 5, [1], 18, 0]
        ]})",
                                         "wordbank_de.json");
    EXPECT_EQ(bank.source(), "frequency list");
    EXPECT_EQ(bank.areas(), (std::vector<std::string>{"home", "food"}));
    EXPECT_EQ(wordsOf(bank.entries()), (std::vector<std::string>{"Haus", "Apfel", "Milch", "haus", "Ei"}));

    EXPECT_EQ(bank.entries()[0], (WordBank::Entry{"Haus", 1, {0}, 10, true, "haʊ̯s"}));
    EXPECT_EQ(bank.entries()[1], (WordBank::Entry{"Apfel", 2, {1}, 14, false, std::nullopt})); // clip 2, empty IPA
    EXPECT_EQ(bank.entries()[2], (WordBank::Entry{"Milch", 2, {0, 1}, 15, false, std::nullopt})); // IPA not a string
    // The clip cell was written 1.0 here; it counts as 1, the value that sets hasClip.
    EXPECT_TRUE(bank.entries()[3].hasClip);

    // Rows equal but for case share one index slot: the later row wins.
    EXPECT_EQ(bank.ipa("Haus"), "haʊs");
    EXPECT_EQ(bank.ipa("HAUS"), "haʊs");
    // "Apfel" is in the bank without an IPA, "Baum" is not in it; a caller of ipa gets the same
    // empty result for both.
    EXPECT_EQ(bank.ipa("Apfel"), std::nullopt);
    EXPECT_EQ(bank.ipa("Baum"), std::nullopt);
    // The index holds positions in entries(), not row numbers of the text: "haus" is the ninth row
    // written but the fourth kept, hence 3. "Haus" stays in entries() although the index no longer
    // leads to it.
    EXPECT_EQ(bank.index().at("haus"), 3u);
}

// The common file is read from the parser's events, anything else on a document tree. The quick
// reader declines a text opening with a byte-order mark, so the same text after one is read on
// the tree: both must keep the same rows or fail at the same place.
TEST(WordBank, EventAndTreeReadersAgree)
{
    struct Failure {
        std::string path, problem;
        bool operator==(const Failure &) const = default;
    };
    // Copies of what the bank exposes, index included. Variants holding different alternatives
    // compare unequal, so one reader succeeding where the other fails counts as a difference.
    struct Read {
        std::string source;
        std::vector<std::string> areas;
        std::vector<WordBank::Entry> entries;
        WordMap<std::size_t> index;
        bool operator==(const Read &) const = default;
    };
    using Outcome = std::variant<Read, Failure>;
    // The return type has to be spelled out because the two returns differ in type. An exception
    // other than DecodeError is not turned into an outcome and leaves the test.
    const auto read = [](const std::string &text) -> Outcome {
        try {
            const auto bank = WordBank::fromData(text, "wordbank_de.json");
            return Read{bank.source(), bank.areas(), bank.entries(), bank.index()};
        } catch (const json::DecodeError &e) {
            return Failure{e.path(), e.problem()};
        }
    };
    // Serves the failure message alone. It prints the number of area names and leaves out the
    // index, so two outcomes that differ just there read alike.
    const auto describe = [](const Outcome &o) {
        if (const auto *f = std::get_if<Failure>(&o))
            return "fails at \"" + f->path + "\": " + f->problem;
        const auto &r = std::get<Read>(o);
        std::string out = "source \"" + r.source + "\", " + std::to_string(r.areas.size()) + " areas, rows";
        for (const auto &e : r.entries) {
            out += " " + e.word + "(" + std::to_string(e.level) + " [";
            for (auto a : e.areas)
                out += std::to_string(a) + " ";
            out += "] " + std::to_string(e.rank) + (e.hasClip ? " clip " : " ") + e.ipa.value_or("-") + ")";
        }
        return out;
    };
    const auto withRows = [](const std::string &rows) { return R"({"source": "s", "areas": ["a", "b"], "words": [)" + rows + "]}"; };

    // These texts carry no expected result, as the test asks for agreement alone; what a given
    // text must yield is pinned by the other tests. Key order and repeated keys matter because
    // events arrive in text order: "words" may come before "areas", and a second "words" after the
    // first has been read.
    const std::string texts[] = {
        // Rows kept and rows dropped.
        withRows(R"(["Haus", 1, [0], 10, 1, "haʊ̯s"], ["haus", 4, [], 17, 0], ["Ei", 5, [1, 0], 18, 2, ""])"),
        withRows(R"(["kurz", 1, [0], 11], [], ["Tisch", "1", [0], 12, 0], ["Brot", 2, [1, "0"], 13, 0])"),
        withRows(R"(["Käse", 3, [1], 16, true], [null, 1, [], 1, 1], [1, 1, [], 1, 1], ["Brei", 3, 1, 16, 1])"),
        withRows(R"(["Milch", 2, [0, null], 15, 0], ["Mehl", 2, [false], 15, 0], ["Salz", false, [], 1, 0])"),
        withRows(R"(["Milch", 2, [0, 1], 15, 0, 7, "more", null], ["Öl", 1, [], 1, 0, null], ["Tee", 1, [], 1, 1, true])"),
        withRows(R"(["Milch", -2, [-1], 0, -1, "\u00e4\n\"x\""], ["Saft", 1, [], 1, 0, "", "ipa"])"),
        withRows(R"(["Ende", 1, [999999999999999999], -999999999999999999, 1])"),
        withRows(R"(["groß", 1, [0], 9223372036854775808, 0], ["weit", 1, [0], 9223372036854775807, 0])"),
        withRows(R"(["Brei", 3, [1], 16.0, 1], ["Mus", 3, [1.5], 16, 1], ["Reis", 1e2, [], 1, 1])"),
        withRows(R"(["Milch", 2, [0], 15, 0, {"x": 1}], ["Milch", 2, [0], 15, 0, [[1]]], ["Eis", 1, [[0]], 1, 1])"),
        withRows(R"(["Eis", 1, [{}], 1, 1], [["Eis"], 1, [], 1, 1], ["Eis", [1], [], 1, 1], ["Eis", 1, {}, 1, 1])"),
        withRows(R"(["Milch", 2, [0], 15, 0, [1]], ["Milch", 2, [0], 15, 0, "m", []], ["Eis", 1, [], 1, 1, 2, [0]])"),
        withRows(R"(["Öl", 1, [], 1, 0, null, "ipa"], ["Käse", 3, [1], null, 1, 1], ["Tee", 1, [], true, 1, "t"])"),
        withRows(R"(["Haus", 1, [0], 10, 1], ["kurz", 1], ["auch kurz"])"),
        withRows(R"({"Eis": 1})"),
        withRows(""),
        // The top level.
        R"({"areas": [], "words": []})",
        R"({"words": [["Tür", 1, [0], 1, 0]], "extra": [1, {"a": []}], "areas": ["a"], "source": "s"})",
        R"({"source": 3, "areas": ["a"], "words": [], "extra": true, "more": null})",
        R"({"source": "s", "areas": ["a"], "note": "n", "words": [], "more": "m"})",
        R"({"areas": ["a"], "words": [], "extra": ["Tor", 1, [0], 1, 0]})",
        R"({"source": null, "areas": ["a"], "words": []})",
        R"({"source": ["s"], "areas": ["a"], "words": []})",
        R"({"source": {"s": 1}, "areas": ["a"], "words": []})",
        R"({"source": "eins", "areas": ["a"], "words": [], "source": "zwei"})",
        R"({"source": "eins", "areas": ["a"], "words": [], "source": 2})",
        R"({"areas": ["a"], "words": [["Tür", 1, [0], 1, 0]], "words": [["Tor", 1, [0], 1, 0]]})",
        R"({"areas": ["a"], "words": "none", "words": [["Tor", 1, [0], 1, 0]]})",
        R"({"areas": ["a"], "words": [["Tor", 1, [0], 1, 0]], "words": "none"})",
        R"({"areas": [1], "areas": ["a"], "words": []})",
        R"({"areas": ["a"], "areas": [1], "words": []})",
        // Files that fail.
        R"({"words": []})",
        R"({"areas": []})",
        R"({})",
        R"({"areas": "a", "words": []})",
        R"({"areas": {"a": 0}, "words": []})",
        R"({"areas": ["a", 1], "words": []})",
        R"({"areas": ["a", null], "words": []})",
        R"({"areas": ["a", ["b"]], "words": []})",
        R"({"areas": [], "words": {"Haus": [1, [], 1, 1]}})",
        R"({"areas": [], "words": [["Haus", 1, [], 1, 1], "Baum"]})",
        R"({"areas": [], "words": [["Haus", 1, [], 1, 1], null]})",
        R"({"areas": [], "words": [["Haus", 1, [], 1, 1], 7]})",
        R"({"areas": 1, "words": 2})",
        R"({"areas": [], "words": null})",
        R"([["Haus", 1, [], 1, 1]])",
        R"("wordbank")",
        R"(7)",
        R"(null)",
    };
    for (const auto &text : texts) {
        // The comparison has meaning as long as the two calls take different readers, so a new
        // text must not itself begin with the mark.
        const Outcome events = read(text), tree = read("\xEF\xBB\xBF" + text);
        EXPECT_EQ(events, tree) << text << "\n  events: " << describe(events) << "\n  tree:   " << describe(tree);
    }
}

TEST(WordBank, SourceIsEmptyUnlessAString)
{
    // A missing source and one of the wrong type both give an empty string, whereas a missing
    // "areas" or "words" throws.
    for (const char *text : {R"({"areas": [], "words": []})", R"({"source": 3, "areas": [], "words": []})"})
        EXPECT_EQ(WordBank::fromData(text).source(), "") << text;
}

TEST(WordBank, FileOutOfShapeFailsWhole)
{
    // The path names the top-level key at fault, also when that key is missing. A bad element is
    // reported under its list's key without a position: ["a", 1] gives "areas". The path is empty
    // when the text cannot be read or its top level is no object.
    struct Case { const char *text, *path; };
    const Case cases[] = {
        {"not json", ""},
        {R"([["Haus", 1, [], 1, 1]])", ""},
        {R"({"words": []})", "areas"},
        {R"({"areas": ["a", 1], "words": []})", "areas"},
        {R"({"areas": []})", "words"},
        {R"({"areas": [], "words": {"Haus": [1, [], 1, 1]}})", "words"},
        {R"({"areas": [], "words": [["Haus", 1, [], 1, 1], "Baum"]})", "words"},
        {R"({"areas": [], "words": [["Haus", 1, [], 1e400, 1]]})", ""}, // unreadable text, not a bad row
    };
    for (const auto &c : cases) {
        try {
            WordBank::fromData(c.text, "wordbank_de.json");
            // The checks sit in the catch block, so a text that parses without throwing would
            // otherwise pass unnoticed.
            ADD_FAILURE() << "parsed: " << c.text;
        } catch (const json::DecodeError &e) {
            EXPECT_EQ(e.path(), c.path) << c.text << " → " << e.what();
            EXPECT_EQ(e.file(), "wordbank_de.json");
        }
    }
}

// Only a value that is no 64-bit whole number drops its row; large ones are kept as they are.
TEST(WordBank, KeepsRowsWithNumbersBeyondThirtyTwoBits)
{
    // The values sit just past the limits of narrower types: 4294967296 is 2^32 and would become 0
    // in 32 bits, 8589934593 is 2^33 + 1 and would become 1 and so wrongly set hasClip, and
    // 9007199254740993 is 2^53 + 1, which a double cannot hold. 9223372036854775807 is the largest
    // 64-bit value; one more drops the row, but not the file as 1e400 does.
    const auto bank = WordBank::fromData(R"({"areas": ["a"], "words": [
        ["weit", 3000000000, [4294967296, 0], 9007199254740993, 1],
        ["fern", -2147483649, [], 1e12, 8589934593],
        ["Ende", 1, [9223372036854775807], 1, 1],
        ["zu groß", 1, [0], 9223372036854775808, 0],
        ["auch zu groß", 1, [0], 1e19, 0],
        ["zu klein", 1, [-9223372036854775809], 1, 0]]})");
    EXPECT_EQ(wordsOf(bank.entries()), (std::vector<std::string>{"weit", "fern", "Ende"}));
    EXPECT_EQ(bank.entries()[0], (WordBank::Entry{"weit", 3000000000, {4294967296, 0}, 9007199254740993, true, std::nullopt}));
    EXPECT_EQ(bank.entries()[1], (WordBank::Entry{"fern", -2147483649, {}, 1000000000000, false, std::nullopt}));
    EXPECT_EQ(bank.entries()[2].areas, (std::vector<std::int64_t>{9223372036854775807}));
    // "weit" and "fern" fail on level; "Ende" has level 1 and rank 1 and fails on its area alone.
    EXPECT_EQ(wordsOf(bank.entries({1, 5}, 0, 10, false)), (std::vector<std::string>{}));
    // The upper level and the rank limit equal the values of "weit", so both bounds are inclusive.
    EXPECT_EQ(wordsOf(bank.entries({1, 3000000000}, 4294967296, 9007199254740993, true)), (std::vector<std::string>{"weit"}));
}

TEST(WordBank, FiltersKeepBankOrder)
{
    const auto bank = WordBank::fromData(R"({"areas": ["a", "b"], "words": [
        ["eins", 1, [0], 100, 1], ["zwei", 2, [1], 200, 0], ["drei", 3, [0, 1], 300, 1],
        ["vier", 4, [], 400, 1], ["fünf", 5, [1], 500, 0]]})");
    // An unset area means no area test, which is how "vier", with no areas, gets through. Bounds
    // are inclusive: maxRank 300 keeps "drei". clips set to false skips the clip test rather than
    // asking for words without one, and area 7, which the bank does not name, gives an empty list
    // instead of an error.
    struct Case { WordBank::LevelRange levels; std::optional<std::int64_t> area; std::int64_t maxRank; bool clips; std::vector<std::string> words; };
    const Case cases[] = {
        {{1, 5}, std::nullopt, 1000, false, {"eins", "zwei", "drei", "vier", "fünf"}},
        {{2, 4}, std::nullopt, 1000, false, {"zwei", "drei", "vier"}},
        {{1, 5}, 1, 1000, false, {"zwei", "drei", "fünf"}},
        {{1, 5}, std::nullopt, 300, false, {"eins", "zwei", "drei"}},
        {{1, 5}, std::nullopt, 1000, true, {"eins", "drei", "vier"}},
        {{1, 5}, 0, 300, true, {"eins", "drei"}},
        {{1, 5}, 7, 1000, false, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(wordsOf(bank.entries(c.levels, c.area, c.maxRank, c.clips)), c.words)
            << c.levels.lowest << "-" << c.levels.highest << " area " << c.area.value_or(-1) << " rank " << c.maxRank;

    EXPECT_EQ(bank.count({1, 5}, 1), 3u);
    EXPECT_EQ(bank.count(WordBank::levels(WordBank::Tier::hard), std::nullopt), 2u); // ranks and clips not tested
}

TEST(WordBank, TierLevels)
{
    // Easy, medium and hard split levels 1 to 5 without gap or overlap, and all spans them. Raw
    // names must match in case: "Easy" gives an empty result, not a default tier.
    EXPECT_EQ(WordBank::levels(WordBank::Tier::easy), (WordBank::LevelRange{1, 2}));
    EXPECT_EQ(WordBank::levels(WordBank::Tier::medium), (WordBank::LevelRange{3, 3}));
    EXPECT_EQ(WordBank::levels(WordBank::Tier::hard), (WordBank::LevelRange{4, 5}));
    EXPECT_EQ(WordBank::levels(WordBank::Tier::all), (WordBank::LevelRange{1, 5}));
    EXPECT_EQ(tierFromRaw("medium"), WordBank::Tier::medium);
    EXPECT_EQ(rawValue(WordBank::Tier::all), "all");
    EXPECT_FALSE(tierFromRaw("Easy"));
}

TEST(WordBank, PickIsReproducible)
{
    const auto bank = letters();
    using Words = std::vector<std::string>;
    // The exact order is pinned, so a change to the generator, the way of drawing or the order of
    // the candidates shows up here. Asking for 3 with the same seed gives the first three of the
    // ten.
    EXPECT_EQ(bank.pick(10, {1, 5}, std::nullopt, 100, 1), (Words{"h", "j", "f", "g", "i", "b", "e", "a", "c", "d"}));
    EXPECT_EQ(bank.pick(3, {1, 5}, std::nullopt, 100, 1), (Words{"h", "j", "f"}));
    // A count above the number of candidates is cut to it: 50 asked, 10 returned, no word twice.
    EXPECT_EQ(bank.pick(50, {1, 5}, 0, 100, 1).size(), 10u);
    EXPECT_EQ(bank.pick(0, {1, 5}, std::nullopt, 100, 1), Words{});
    EXPECT_EQ(bank.pick(3, {2, 5}, std::nullopt, 100, 1), Words{});

    const auto single = WordBank::fromData(R"({"areas": [], "words": [["a", 1, [], 5, 0], ["b", 2, [], 5, 0]]})");
    // With one candidate left by the level range, it must come back once whatever the seed,
    // including 0 and the value with all 64 bits set.
    for (std::uint64_t seed : {0ull, 1ull, 20261209ull, ~0ull})
        EXPECT_EQ(single.pick(5, {2, 2}, std::nullopt, 5, seed), Words{"b"}) << seed;
}

TEST(WordBank, PickDrawsOnlyFromEntriesPassingLevelAreaAndRank)
{
    // Clips play no part in a pick; level, area and rank do.
    const auto bank = WordBank::fromData(R"({"areas": ["a", "b"], "words": [
        ["eins", 1, [0], 100, 1], ["zwei", 2, [1], 200, 0], ["drei", 3, [0, 1], 300, 1],
        ["vier", 4, [], 400, 1], ["fünf", 5, [1], 500, 0]]})");
    struct Case { WordBank::LevelRange levels; std::optional<std::int64_t> area; std::int64_t maxRank; std::vector<std::string> words; };
    const Case cases[] = {
        {{1, 5}, 1, 1000, {"drei", "fünf", "zwei"}},
        {{1, 5}, std::nullopt, 300, {"drei", "eins", "zwei"}},
        {{2, 5}, 0, 300, {"drei"}},
        {{1, 5}, 0, 50, {}},
    };
    for (const auto &c : cases) {
        auto picked = bank.pick(10, c.levels, c.area, c.maxRank, 7);
        // Picks come in an order set by the seed, so they are sorted and the expected lists must
        // be written sorted. Asking for 10 exceeds the five words, so the whole pool returns.
        std::sort(picked.begin(), picked.end());
        EXPECT_EQ(picked, c.words) << c.levels.lowest << "-" << c.levels.highest << " area " << c.area.value_or(-1)
                                   << " rank " << c.maxRank;
    }
}

TEST(WordBank, DaySeedUsesTheCalendarsDate)
{
    // 8 December 2026, 23:30 UTC: still the 8th in UTC, already the 9th in Berlin.
    const Instant lateEvening = Instant::fromUnixSeconds(1796772600);
    // The date is written as decimal digits, year × 10000 + month × 100 + day: 20260000 + 1200 +
    // 8. The seed therefore changes at midnight in the given calendar.
    EXPECT_EQ(WordBank::daySeed(lateEvening, Calendar::utc()), 20261208u);
    EXPECT_EQ(WordBank::daySeed(lateEvening, Calendar("Europe/Berlin")), 20261209u);
    EXPECT_EQ(WordBank::daySeed(Instant::fromReferenceSeconds(0), Calendar::utc()), 20010101u);
}
