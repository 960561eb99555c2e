/*
 * Checks that course content records survive the way from JSON to typed values and back, and that
 * malformed documents are refused with an exact message. The tables of accepted and refused
 * variants work alike: a fixture is read, one value in it is changed through a JSON pointer, and
 * the resulting text is decoded as the record type that the file name selects. The outcome comes
 * back as a string, either "ok" or the decoder's error, so one comparison covers both results.
 * Equality and hashing are then tested on decoded and hand-built records.
 */
#include <gtest/gtest.h>

#include <concepts>
#include <optional>
#include <unordered_set>

#include "core/content/Dialog.h"
#include "core/content/GrammarTopic.h"
#include "core/content/LevelUnits.h"
#include "core/content/ListeningText.h"
#include "core/content/ReadingText.h"
#include "tests/core/content/ContentFixtures.h"

using namespace quendal;
using json::Json;
using quendal::fixtures::readContentFixture;

namespace {

using GrammarIndex = std::vector<GrammarIndexEntry>;

// Decodes a text as the file of that name, re-encodes it and decodes it again: both
// values must be equal, and encoding them must give the same JSON.
template <class T> T roundTrip(const std::string &file)
{
    const T first = json::decodeDocument<T>(readContentFixture(file), file);
    const Json encoded = json::encode(first);
    const T second = json::decodeDocument<T>(encoded.dump(), file);
    // The encodings are compared with each other and not with the fixture's own text, because
    // encoding leaves out unknown keys and a null that was read as absent.
    EXPECT_EQ(json::encode(second), encoded) << file;
    // A record type without operator== still compiles here and is then checked by its JSON alone.
    if constexpr (std::equality_comparable<T>) {
        EXPECT_EQ(first, second) << file;
    }
    return first;
}

// Decodes a file's text as the record its name says; the error message, or "ok".
std::string decodeAs(const std::string &file, const std::string &text)
{
    try {
        // The index has to be tested before the "grammar-" prefix, which its name matches too;
        // otherwise its array would be decoded as a single topic and refused.
        if (file == "grammar-index.json")
            json::decodeDocument<GrammarIndex>(text, file);
        else if (file.starts_with("grammar-"))
            json::decodeDocument<GrammarTopic>(text, file);
        else if (file.starts_with("units-"))
            json::decodeDocument<LevelUnits>(text, file);
        else if (file.starts_with("dialog-"))
            json::decodeDocument<Dialog>(text, file);
        else if (file.starts_with("listening-"))
            json::decodeDocument<ListeningText>(text, file);
        else if (file.starts_with("reading-"))
            json::decodeDocument<ReadingText>(text, file);
        else
            return "unknown fixture";
    } catch (const json::DecodeError &e) {
        // Only decoding errors become text. Another exception, such as the one for a fixture that
        // cannot be opened, passes through and fails the calling test.
        return e.what();
    }
    return "ok";
}

// A fixture with one value replaced (or removed, when `value` is absent).
std::string mutated(const std::string &file, const std::string &pointer, const std::optional<Json> &value)
{
    Json doc = Json::parse(readContentFixture(file));
    // A pointer such as "/rule/examples/1/span" walks object keys and array indexes from the root.
    const Json::json_pointer at(pointer);
    // A JSON null counts as a present value and is written into the document; only an empty
    // optional removes the key. Assignment also creates a key that the object lacks. Removal goes
    // through the parent: for "/1/term" the object at "/1" erases "term". The last part of a
    // removal pointer must therefore be an object key, as erasing by text does not work on an
    // array.
    if (value)
        doc[at] = *value;
    else
        doc[at.parent_pointer()].erase(at.back());
    return doc.dump();
}

} // namespace

TEST(ContentCoding, EveryFixtureRoundTrips)
{
    const auto index = roundTrip<GrammarIndex>("grammar-index.json");
    // The size checks that guard indexing are ASSERTs, so that a short fixture ends the test
    // before an element past the end is read.
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index[1], (GrammarIndexEntry{"perfekt", CEFRLevel::a2, "Was hast du gemacht?", "Perfekt", -1, 12}));

    const auto topic = roundTrip<GrammarTopic>("grammar-akkusativ.json");
    ASSERT_EQ(topic.cards.size(), 7u);
    // The fixture holds one card of each kind in the order of the kind list, which is why the
    // checks below can pick cards by number: index 4 is the order card and index 5 the truefalse
    // card. A new kind needs its own card at the matching place and a higher count above, or this
    // loop would read past the last card.
    for (std::size_t i = 0; i < kAllGrammarCardKinds.size(); ++i)
        EXPECT_EQ(topic.cards[i].type, kAllGrammarCardKinds[i]);
    EXPECT_EQ(topic.rule.examples[0].span, "den Hund");
    EXPECT_EQ(topic.cards[4].chunks, (std::vector<std::string>{"Heute", "kaufe", "ich", "einen Apfel"}));
    // Compared with false on purpose: EXPECT_FALSE on an optional would test whether a value is
    // present, not what it is.
    EXPECT_EQ(topic.cards[5].correct, false);

    const auto units = roundTrip<LevelUnits>("units-A1.json");
    EXPECT_EQ(units.level, CEFRLevel::a1);
    ASSERT_EQ(units.units.size(), 2u);
    const auto &blocks = units.units[0].blocks;
    ASSERT_EQ(blocks.size(), 6u);
    EXPECT_EQ(blocks[3], (LearningUnit::Block{"review", std::nullopt}));
    EXPECT_EQ(blocks[4], blocks[3]); // "topic": null reads as absent
    // The kind of a block is free text and an unfamiliar one decodes, unlike a card's type, which
    // must be a known kind.
    EXPECT_EQ(blocks[5].kind, "karaoke");
    EXPECT_EQ(units.units[0].dialog, "begruessung");
    // For an optional field this checks absence, not an empty text.
    EXPECT_FALSE(units.units[0].listening);
    EXPECT_TRUE(units.units[1].blocks.empty());

    const auto dialog = roundTrip<Dialog>("dialog-baeckerei.json");
    ASSERT_EQ(dialog.lines.size(), 4u);
    EXPECT_EQ(dialog.lines[1].index, dialog.lines[2].index); // duplicate indexes decode
    EXPECT_FALSE(dialog.lines[3].hint);
    EXPECT_FALSE(dialog.lines[3].audio);

    const auto listening = roundTrip<ListeningText>("listening-bahnhof.json");
    EXPECT_FALSE(listening.sentences[1].audio);
    EXPECT_EQ(listening.questions[1].answer, 5);

    const auto reading = roundTrip<ReadingText>("reading-wohnung.json");
    EXPECT_EQ(reading.glossary, (std::vector<ReadingText::Gloss>{{"warm", "mit Heizkosten"}}));
    EXPECT_EQ(reading.sentences[1].audio, "r_wohn_1");
}

TEST(ContentCoding, EncodingWritesPresentFieldsOnlyAndDropsUnknownKeys)
{
    const auto topic = json::decodeDocument<GrammarTopic>(readContentFixture("grammar-akkusativ.json"), "t");
    const Json encoded = topic.toJson();
    EXPECT_FALSE(encoded.contains("draft"));
    const Json pronoun = encoded["cards"][2];
    // The whole object is compared, so an extra key, for example a null for an unused field, would
    // fail as surely as a missing one. The order of the keys does not matter.
    EXPECT_EQ(pronoun, Json::parse(R"({"id":"akk-3","type":"pronoun","why":"den Ball → ihn.",
        "text":"Er wirft den Ball.","span":"den Ball","options":["er","ihn","ihm"],"answer":1,
        "after":"Er wirft ihn.","audioAfter":"g_akk_3_after"})"));
    EXPECT_EQ(encoded["level"], "A1");

    // Only the three required fields are set. The exact match shows that absent optionals write no
    // key at all.
    const GrammarCard bare{"x", GrammarCardKind::order, "w"};
    EXPECT_EQ(bare.toJson(), Json::parse(R"({"id":"x","type":"order","why":"w"})"));
    const Dialog::Line line{2, "A", "Hallo"};
    EXPECT_EQ(line.toJson(), Json::parse(R"({"index":2,"role":"A","text":"Hallo"})"));
}

TEST(ContentCoding, AcceptedVariants)
{
    struct Case {
        const char *file;
        const char *pointer;
        Json value;
    };
    // These mark the limits of what decoding checks. Empty arrays pass, and so does null for an
    // optional field. The number 4.0 counts as an integer because it has no fraction, while 2.5 is
    // refused in the next test. Ranges are not checked, so an order of -1 and an answer of 99 both
    // pass. A card may also carry a field that its kind does not use, like "full" on a case card.
    const Case cases[] = {
        {"grammar-akkusativ.json", "/cards", Json::array()},
        {"grammar-akkusativ.json", "/rule/lines", Json::array()},
        {"grammar-akkusativ.json", "/rule/examples", Json::array()},
        {"grammar-akkusativ.json", "/order", -1},
        {"grammar-akkusativ.json", "/order", 4.0},
        {"grammar-akkusativ.json", "/cards/0/answer", nullptr},
        {"grammar-akkusativ.json", "/cards/0/full", "outside the kind's fields"},
        {"units-A1.json", "/units", Json::array()},
        {"units-A1.json", "/units/0/dialog", nullptr},
        {"dialog-baeckerei.json", "/lines", Json::array()},
        {"listening-bahnhof.json", "/questions/0/answer", 99},
        {"reading-wohnung.json", "/glossary", Json::array()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodeAs(c.file, mutated(c.file, c.pointer, c.value)), "ok") << c.file << " " << c.pointer;

    EXPECT_TRUE(json::decodeDocument<GrammarIndex>("[]", "grammar-index.json").empty());
    // The table only shows that a null answer is accepted; decoding again here shows that it is
    // read as absent.
    const auto topic = json::decodeDocument<GrammarTopic>(mutated("grammar-akkusativ.json", "/cards/0/answer", nullptr), "t");
    EXPECT_FALSE(topic.cards[0].answer);
}

TEST(ContentCoding, RefusedDocumentsNameTheKey)
{
    struct Case {
        const char *file;
        const char *pointer;
        std::optional<Json> value; // absent: the key is removed
        // Expected in full as file name, path and reason. The path is written with dots and
        // bracketed indexes, so the pointer "/cards/4/chunks/1" appears as "cards[4].chunks[1]".
        const char *message;
    };
    // Types are not converted: "1" is no integer and 0 is no boolean. Levels and card kinds are
    // matched with their exact case, so "a1" and "Case" are unknown. A null is refused where the
    // field is required, as for "title", and an optional field that is present must still have the
    // right type, as "audioB" shows.
    const Case cases[] = {
        // grammar index and topic
        {"grammar-index.json", "/0/level", "a1", "grammar-index.json: [0].level: unknown level \"a1\""},
        {"grammar-index.json", "/1/cards", "12", "grammar-index.json: [1].cards: expected an integer, found string"},
        {"grammar-index.json", "/1/term", std::nullopt, "grammar-index.json: [1].term: missing required key"},
        {"grammar-akkusativ.json", "/level", "a1", "grammar-akkusativ.json: level: unknown level \"a1\""},
        {"grammar-akkusativ.json", "/level", "D1", "grammar-akkusativ.json: level: unknown level \"D1\""},
        {"grammar-akkusativ.json", "/rule", std::nullopt, "grammar-akkusativ.json: rule: missing required key"},
        {"grammar-akkusativ.json", "/order", 2.5, "grammar-akkusativ.json: order: expected an integer, found the fractional number 2.5"},
        {"grammar-akkusativ.json", "/title", nullptr, "grammar-akkusativ.json: title: expected a string, found null"},
        {"grammar-akkusativ.json", "/rule/examples/1/span", std::nullopt, "grammar-akkusativ.json: rule.examples[1].span: missing required key"},
        {"grammar-akkusativ.json", "/rule/lines", "one line", "grammar-akkusativ.json: rule.lines: expected an array"},
        // cards
        {"grammar-akkusativ.json", "/cards/0/type", "Case", "grammar-akkusativ.json: cards[0].type: unknown card kind \"Case\""},
        {"grammar-akkusativ.json", "/cards/3/type", "multiple", "grammar-akkusativ.json: cards[3].type: unknown card kind \"multiple\""},
        {"grammar-akkusativ.json", "/cards/1/why", std::nullopt, "grammar-akkusativ.json: cards[1].why: missing required key"},
        {"grammar-akkusativ.json", "/cards/6/id", std::nullopt, "grammar-akkusativ.json: cards[6].id: missing required key"},
        {"grammar-akkusativ.json", "/cards/0/answer", "1", "grammar-akkusativ.json: cards[0].answer: expected an integer, found string"},
        {"grammar-akkusativ.json", "/cards/0/answer", 1.5, "grammar-akkusativ.json: cards[0].answer: expected an integer, found the fractional number 1.5"},
        {"grammar-akkusativ.json", "/cards/5/correct", 0, "grammar-akkusativ.json: cards[5].correct: expected a boolean, found an integer"},
        {"grammar-akkusativ.json", "/cards/2/options", "ihn", "grammar-akkusativ.json: cards[2].options: expected an array"},
        {"grammar-akkusativ.json", "/cards/4/chunks/1", 7, "grammar-akkusativ.json: cards[4].chunks[1]: expected a string, found an integer"},
        {"grammar-akkusativ.json", "/cards/6/audioB", false, "grammar-akkusativ.json: cards[6].audioB: expected a string, found boolean"},
        // units
        {"units-A1.json", "/level", "A6", "units-A1.json: level: unknown level \"A6\""},
        {"units-A1.json", "/units/1/title", std::nullopt, "units-A1.json: units[1].title: missing required key"},
        {"units-A1.json", "/units/0/blocks/0/kind", std::nullopt, "units-A1.json: units[0].blocks[0].kind: missing required key"},
        {"units-A1.json", "/units/0/blocks/1/topic", 5, "units-A1.json: units[0].blocks[1].topic: expected a string, found an integer"},
        {"units-A1.json", "/units/1/listening", Json::array(), "units-A1.json: units[1].listening: expected a string, found array"},
        {"units-A1.json", "/units", std::nullopt, "units-A1.json: units: missing required key"},
        // dialogs
        {"dialog-baeckerei.json", "/b", std::nullopt, "dialog-baeckerei.json: b: missing required key"},
        {"dialog-baeckerei.json", "/a/gender", nullptr, "dialog-baeckerei.json: a.gender: expected a string, found null"},
        {"dialog-baeckerei.json", "/lines/2/role", std::nullopt, "dialog-baeckerei.json: lines[2].role: missing required key"},
        {"dialog-baeckerei.json", "/lines/0/hint", 3, "dialog-baeckerei.json: lines[0].hint: expected a string, found an integer"},
        {"dialog-baeckerei.json", "/lines/0/index", "0", "dialog-baeckerei.json: lines[0].index: expected an integer, found string"},
        // listening and reading
        {"listening-bahnhof.json", "/speaker/name", std::nullopt, "listening-bahnhof.json: speaker.name: missing required key"},
        {"listening-bahnhof.json", "/questions/0/answer", "1", "listening-bahnhof.json: questions[0].answer: expected an integer, found string"},
        {"listening-bahnhof.json", "/questions/2/options", std::nullopt, "listening-bahnhof.json: questions[2].options: missing required key"},
        {"listening-bahnhof.json", "/sentences/0/audio", false, "listening-bahnhof.json: sentences[0].audio: expected a string, found boolean"},
        {"listening-bahnhof.json", "/level", "a2", "listening-bahnhof.json: level: unknown level \"a2\""},
        {"reading-wohnung.json", "/glossary", std::nullopt, "reading-wohnung.json: glossary: missing required key"},
        {"reading-wohnung.json", "/glossary/0/meaning", nullptr, "reading-wohnung.json: glossary[0].meaning: expected a string, found null"},
        {"reading-wohnung.json", "/kind", std::nullopt, "reading-wohnung.json: kind: missing required key"},
    };
    // The comparison is exact, so rewording a decoder message means changing this table. A
    // document that is accepted by mistake yields "ok" and fails here as well.
    for (const auto &c : cases)
        EXPECT_EQ(decodeAs(c.file, mutated(c.file, c.pointer, c.value)), c.message) << c.pointer;

    // The text is passed in directly, so no fixture of this name is needed; the name only selects
    // the record type. A fault in the outermost value has no key to name and is reported as
    // "(root)".
    EXPECT_EQ(decodeAs("grammar-x.json", "[]"), "grammar-x.json: (root): expected an object, found array");
    EXPECT_EQ(decodeAs("grammar-index.json", "{}"), "grammar-index.json: (root): expected an array");
}

TEST(ContentCoding, EqualityAndHashingCoverEveryField)
{
    const auto topic = json::decodeDocument<GrammarTopic>(readContentFixture("grammar-akkusativ.json"), "t");
    GrammarTopic otherSpan = topic;
    // The change sits three levels down, inside a list, so both equality and the hash have to go
    // through the nested rule and its examples to see it.
    otherSpan.rule.examples[1].span = "die Tasche";
    EXPECT_NE(topic, otherSpan);
    // Unequal values may share a hash in principle; the check is that this field feeds the hash.
    // Equal values must share one, which the next line tests on a copy.
    EXPECT_NE(std::hash<GrammarTopic>{}(topic), std::hash<GrammarTopic>{}(otherSpan));
    EXPECT_EQ(std::hash<GrammarTopic>{}(topic), std::hash<GrammarTopic>{}(GrammarTopic(topic)));

    // An absent optional differs from every present value, the empty text included.
    GrammarCard card{"c", GrammarCardKind::choose, "w"};
    GrammarCard emptyText = card;
    emptyText.text = "";
    GrammarCard lastField = card;
    lastField.audioB = "b";
    // Four cards go in and the last repeats the first, so three remain. The set would also shrink
    // if equality overlooked the difference between an absent and an empty text, or the field
    // audioB.
    std::unordered_set<GrammarCard> cards{card, emptyText, lastField, card};
    EXPECT_EQ(cards.size(), 3u);

    LearningUnit unit{"u", "T", {{"grammar", "akkusativ"}}};
    LearningUnit otherTopic = unit;
    // Changes a field of a nested block, which must show in the comparison and the hash of the
    // unit around it.
    otherTopic.blocks[0].topic = "perfekt";
    EXPECT_NE(unit, otherTopic);
    EXPECT_NE(std::hash<LearningUnit>{}(unit), std::hash<LearningUnit>{}(otherTopic));

    const auto listening = json::decodeDocument<ListeningText>(readContentFixture("listening-bahnhof.json"), "l");
    std::unordered_set<ListeningText::Question> questions(listening.questions.begin(), listening.questions.end());
    EXPECT_EQ(questions.size(), 3u); // same text, other options: distinct values though one identity
}
