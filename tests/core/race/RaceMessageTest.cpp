/*
 * Checks how race frames are read from JSON text and written back. RaceMessage is strict about the
 * type of a key it knows, ignores keys it doesn't know, and is tolerant only about the race
 * definition, whose failure is flagged while the rest of the frame still reads. RaceFrameReader
 * sits on top of it and turns an unreadable frame into at most one warning per message type. The
 * helpers build valid JSON, and the tests then spoil one key at a time.
 */
#include <gtest/gtest.h>

#include "core/race/RaceFrameReader.h"
#include "core/race/RaceMessage.h"

using namespace quendal;
using json::Json;

namespace {

// A readable player without its optional keys. The tests below copy it and remove or change one
// key, so it has to stay valid or their failures would come from the wrong cause.
Json racer()
{
    return {{"id", "p1"},     {"name", "Anna"}, {"color", "red"},   {"lane", 0},        {"online", true},
            {"progress", 2}, {"mistakes", 1},  {"crosses", 0},     {"finished", false}};
}

Json raceDefinition()
{
    // The extra pair of braces around the station makes "stations" an array with one object in it.
    // The write test compares this value with the encoded definition, so it must hold exactly the
    // keys that encoding gives back.
    return {{"id", "D1"},
            {"level", "A1"},
            {"mode", "mixed"},
            {"contentVersion", "3"},
            {"stations",
             {{{"number", 1}, {"kind", "speak"}, {"prompt", "der Hund"}, {"options", Json::array()}, {"answer", 0},
               {"resolution", "der Hund"}, {"level", "A1"}}}}};
}

// Sends the JSON through its text form, so the parser is tested too. Only a DecodeError counts as
// unreadable; another exception would escape and fail the test.
std::optional<RaceMessage> decoded(const Json &j)
{
    try {
        return RaceMessage::fromText(j.dump());
    } catch (const json::DecodeError &) {
        return std::nullopt;
    }
}

} // namespace

TEST(RaceMessage, DecodesTypedKeysAndRejectsWrongTypes)
{
    struct Case {
        const char *what;
        Json frame;
        bool readable;
    };
    Json racerWithoutFinished = racer();
    racerWithoutFinished.erase("finished");
    Json racerWithNulls = racer();
    racerWithNulls.update({{"finish", nullptr}, {"bot", nullptr}});
    Json laneAsText = racer();
    laneAsText["lane"] = "1";
    // A known key of the wrong type rejects the whole frame, even deep inside it: one player
    // without "finished" spoils the list that also holds a good one. An integer passes where a
    // fraction is allowed (time 12), but a fraction does not pass for a count (10.5). Null means
    // absent, except for "t", which must be text.
    const std::vector<Case> cases{
        {"only an unknown type", {{"t", "brandNew"}}, true},
        {"no t", {{"code", "AB12"}}, false},
        {"t not text", {{"t", 3}}, false},
        {"t null", {{"t", nullptr}}, false},
        {"not an object", Json::array({"room"}), false},
        {"count as text", {{"t", "build"}, {"count", "10"}}, false},
        {"count fractional", {{"t", "build"}, {"count", 10.5}}, false},
        {"time as integer", {{"t", "advance"}, {"time", 12}}, true},
        {"public as text", {{"t", "room"}, {"public", "yes"}}, false},
        {"null keys read as absent", {{"t", "room"}, {"code", nullptr}, {"players", nullptr}}, true},
        {"unknown keys ignored", {{"t", "room"}, {"colour", {1, 2}}}, true},
        {"racer without finished", {{"t", "room"}, {"players", {racer(), racerWithoutFinished}}}, false},
        {"racer's optionals null", {{"t", "room"}, {"players", {racerWithNulls}}}, true},
        {"player with lane as text", {{"t", "joined"}, {"player", laneAsText}}, false},
        {"points with a text value", {{"t", "stats"}, {"points", {{"A1", 10}, {"A2", "x"}}}}, false},
        {"definition of the wrong shape", {{"t", "race"}, {"definition", 5}}, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decoded(c.frame).has_value(), c.readable) << c.what;
}

TEST(RaceMessage, ReadsWhatTheServerSends)
{
    const RaceMessage bare = *decoded({{"t", "brandNew"}});
    EXPECT_EQ(bare.t, "brandNew");
    // These fields are optionals, so the test asks whether they were sent at all, not what they
    // hold.
    EXPECT_FALSE(bare.code || bare.players || bare.definition || bare.isPublic || bare.startedAt);
    EXPECT_FALSE(bare.definitionBroken);

    const RaceMessage room = *decoded({{"t", "room"},
                                       {"public", false},
                                       {"startedAt", 1767225600123LL},
                                       {"now", 1767225601999LL},
                                       {"players", {racer()}},
                                       {"points", {{"A1", 120}, {"EN-A1", 30}}}});
    // An optional holding false differs from an empty one: a room sent as not public must not look
    // like a frame that doesn't mention it.
    EXPECT_EQ(room.isPublic, false);
    EXPECT_EQ(room.startedAt, 1767225600123LL);
    EXPECT_EQ(room.now, 1767225601999LL);
    ASSERT_EQ(room.players->size(), 1u);
    EXPECT_EQ(room.players->at(0).name, "Anna");
    EXPECT_EQ(room.points->at("EN-A1"), 30);
    EXPECT_EQ(decoded({{"t", "room"}})->isPublic, std::nullopt);
}

TEST(RaceMessage, ReadsTheDefinitionTolerantly)
{
    struct Case {
        const char *what;
        Json definition;
        bool present;
        bool broken;
    };
    // One station of a kind the client doesn't know makes the whole definition unreadable, not
    // just that station.
    Json wrongKind = raceDefinition();
    wrongKind["stations"][0]["kind"] = "truefalse";
    // Null and a missing key mean that no definition was sent, which is not an error. A value that
    // is there but can't be read leaves the definition empty and sets the broken flag, so the
    // caller can tell the two apart.
    const std::vector<Case> cases{
        {"readable", raceDefinition(), true, false},
        {"empty object", Json::object(), false, true},
        {"null", nullptr, false, false},
        {"a station of unknown kind", wrongKind, false, true},
        {"a number", 5, false, true},
    };
    for (const Case &c : cases) {
        const auto m = decoded({{"t", "race"}, {"definition", c.definition}, {"startedAt", 5}});
        ASSERT_TRUE(m) << c.what;
        EXPECT_EQ(m->definition.has_value(), c.present) << c.what;
        EXPECT_EQ(m->definitionBroken, c.broken) << c.what;
        EXPECT_EQ(m->startedAt, 5) << c.what; // the rest of the frame still reads
    }
    EXPECT_FALSE(decoded({{"t", "race"}})->definitionBroken);
}

TEST(RaceMessage, WritesOnlyTheClientsKeysAndNoNulls)
{
    RaceMessage vote;
    vote.t = "vote";
    // False must still be written, because a "no" vote without its key would say nothing.
    vote.yes = false;
    EXPECT_EQ(vote.toJson(), Json({{"t", "vote"}, {"yes", false}}));

    // Fills the keys that come from the server, so that writing the message back shows they are
    // left out and only "t" remains.
    RaceMessage everything = *decoded({{"t", "room"}, {"you", "p1"}, {"host", "p2"}, {"state", "lobby"}, {"players", {racer()}},
                                       {"player", racer()}, {"id", "p1"}, {"msg", "full"}, {"online", true},
                                       {"startedAt", 1}, {"now", 2}, {"countdown", 3}, {"delta", 4}, {"total", 5},
                                       {"league", "gold"}, {"place", 1}, {"public", true}, {"points", {{"A1", 1}}}});
    // The flag is a local note about decoding and must not reach the wire either.
    everything.definitionBroken = true;
    EXPECT_EQ(everything.toJson(), Json({{"t", "room"}}));

    RaceMessage create;
    create.t = "create";
    create.token = "T";
    create.level = "A2";
    create.mode = "mixed";
    create.count = 12;
    create.build = "42";
    create.country = "";
    create.lang = "de";
    create.definition = RaceDefinition::fromJson(raceDefinition());
    const Json j = create.toJson();
    // Nine keys: t plus token, level, mode, count, build, country, lang and definition. A tenth
    // would mean an unset field was written, for example as null.
    EXPECT_EQ(j.size(), 9u) << j.dump();
    EXPECT_EQ(j["country"], "");
    EXPECT_EQ(j["definition"], raceDefinition());
    // Reading the written text and writing it again must give the same JSON, so no client key is
    // lost on either way.
    EXPECT_EQ(RaceMessage::fromText(create.toText()).toJson(), j);

    RaceMessage advance;
    advance.t = "advance";
    // JSON has no number for infinity, so encoding throws instead of sending something the other
    // side can't read.
    advance.time = std::numeric_limits<double>::infinity();
    EXPECT_THROW(advance.toJson(), json::EncodeError);
}

TEST(RaceFrameReader, DropsUnreadableFramesAndWarnsOncePerType)
{
    RaceFrameReader reader;
    Json brokenRacer = racer();
    brokenRacer.erase("finished");
    // Kept as text because the warning quotes its length in bytes.
    const std::string room = Json({{"t", "room"}, {"players", {brokenRacer}}}).dump();

    const auto first = reader.read(room);
    EXPECT_FALSE(first.message);
    EXPECT_EQ(first.warning, "message room not readable (" + std::to_string(room.size()) + " bytes) \u2013 newer server?");
    // The reader remembers the types it has warned about, so the same frame is dropped again but
    // silently.
    const auto second = reader.read(room);
    EXPECT_FALSE(second.message);
    EXPECT_FALSE(second.warning);

    // The text is 12 bytes long. Without a readable type the warning is filed under "?", a name
    // shared with frames that aren't JSON at all.
    const auto noType = reader.read(R"({"code":"X"})");
    EXPECT_EQ(noType.warning, "message ? not readable (12 bytes) \u2013 newer server?");
    EXPECT_EQ(reader.read("not json").warning, std::nullopt); // "?" again: already logged
    EXPECT_EQ(reader.loggedUnreadable(), (std::set<std::string>{"room", "?"}));

    const auto good = reader.read(R"({"t":"horn","id":"p2"})");
    ASSERT_TRUE(good.message);
    EXPECT_EQ(good.message->id, "p2");
    EXPECT_FALSE(good.warning);
    // A type that is not text counts as no type.
    EXPECT_EQ(RaceFrameReader::probeType(R"({"t":7})"), "?");
}

TEST(RacePlayer, DisplayName)
{
    RacePlayer p = RaceMessage::fromText(Json({{"t", "joined"}, {"player", racer()}}).dump()).player.value();
    EXPECT_EQ(p.displayName(), "Anna");
    p.country = "";
    EXPECT_EQ(p.displayName(), "Anna");
    p.country = "de";
    EXPECT_EQ(p.displayName(), "\U0001F1E9\U0001F1EA Anna");
    // The robot takes the place of the flag although the country is still "de"; the two are not
    // shown together.
    p.bot = true;
    EXPECT_EQ(p.displayName(), "\U0001F916 Anna");
    p.bot = false;
    p.country = std::nullopt;
    EXPECT_EQ(p.displayName(), "Anna");
}
