/*
 * Checks how race definitions and their stations are read from JSON, written back, compared and
 * hashed. station() and definition() make a small valid document, and tests change one part of it
 * at a time. decodes() turns a thrown DecodeError into false, so one table can list accepted and
 * refused documents side by side.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "core/race/RaceDefinition.h"

using namespace quendal;
using json::Json;

namespace {

// Holds just the keys a station is always written with. Optional ones such as why or audio are
// absent, so a test that needs them adds them.
Json station(int number = 1)
{
    return {{"number", number}, {"kind", "gap"},         {"prompt", "Ich ＿＿ Anna."}, {"options", {"bin", "ist"}},
            {"answer", 0},      {"resolution", "Ich bin Anna."}, {"level", "A1"}};
}

// The default argument is evaluated anew at each call, so a document changed by one case does not
// affect the next. The focus is included although a definition may lack it.
Json definition(Json stations = Json::array({station()}))
{
    return {{"id", "ABC"}, {"level", "A1"}, {"mode", "mixed"}, {"stations", stations}, {"contentVersion", "7"},
            {"focus", "grammar"}};
}

bool decodes(const Json &j)
{
    try {
        RaceDefinition::fromJson(j);
        return true;
    } catch (const json::DecodeError &) {
        // Only DecodeError counts as a refusal; another exception type escapes and fails the test.
        return false;
    }
}

} // namespace

TEST(RaceDefinition, EnumsTakeOnlyTheirExactRawValues)
{
    EXPECT_EQ(raceStationKindFromRaw("trueFalse"), RaceStationKind::trueFalse);
    // Matching is case-sensitive, so the lower-case spelling is a different, unknown value.
    EXPECT_EQ(raceStationKindFromRaw("truefalse"), std::nullopt);
    EXPECT_EQ(raceFocusFromRaw("Grammar"), std::nullopt);
    EXPECT_EQ(raceModeFromRaw("silent"), RaceMode::silent);
    EXPECT_EQ(raceModeFromRaw(""), std::nullopt);
}

TEST(RaceDefinition, DecodingIsStrictExceptForOptionalAndUnknownKeys)
{
    struct Case {
        const char *what;
        std::function<void(Json &)> change;
        bool decodes;
    };
    // For an optional key, missing and null are both accepted; for a required key, both are
    // refused. Types are not converted: the text "0" is no integer, and neither is 1.5. Unknown
    // keys are passed over.
    const std::vector<Case> cases{
        {"as built", [](Json &) {}, true},
        {"station without why", [](Json &d) { d["stations"][0].erase("why"); }, true},
        {"station with why null", [](Json &d) { d["stations"][0]["why"] = nullptr; }, true},
        {"station without prompt", [](Json &d) { d["stations"][0].erase("prompt"); }, false},
        {"station with prompt null", [](Json &d) { d["stations"][0]["prompt"] = nullptr; }, false},
        {"kind in lower case", [](Json &d) { d["stations"][0]["kind"] = "truefalse"; }, false},
        {"focus capitalised", [](Json &d) { d["focus"] = "Grammar"; }, false},
        {"no focus", [](Json &d) { d.erase("focus"); }, true},
        {"unknown key", [](Json &d) { d["colour"] = "red"; }, true},
        {"unknown station key", [](Json &d) { d["stations"][0]["extra"] = 1; }, true},
        {"answer as text", [](Json &d) { d["stations"][0]["answer"] = "0"; }, false},
        {"fractional number", [](Json &d) { d["stations"][0]["number"] = 1.5; }, false},
        {"option not text", [](Json &d) { d["stations"][0]["options"][1] = 3; }, false},
        {"no id", [](Json &d) { d.erase("id"); }, false},
        {"no contentVersion", [](Json &d) { d.erase("contentVersion"); }, false},
        {"stations not an array", [](Json &d) { d["stations"] = Json::object(); }, false},
        {"an empty object", [](Json &d) { d = Json::object(); }, false},
    };
    for (const Case &c : cases) {
        Json d = definition();
        c.change(d);
        EXPECT_EQ(decodes(d), c.decodes) << c.what;
    }
    Json noFocus = definition();
    noFocus.erase("focus");
    EXPECT_EQ(RaceDefinition::fromJson(noFocus).focus, std::nullopt);
    EXPECT_EQ(RaceDefinition::fromJson(definition()).stations.at(0).why, std::nullopt);
}

TEST(RaceDefinition, EncodingWritesNoNullsAndRoundTrips)
{
    RaceStation bare;
    bare.number = 1;
    bare.kind = RaceStationKind::speak;
    bare.prompt = "der Hund";
    bare.resolution = "der Hund";
    bare.level = "A1";
    RaceDefinition d{"ID", "A1", RaceMode::speaking, {bare}, "0", std::nullopt};
    const Json j = d.toJson();
    // The five keys are id, level, mode, stations and contentVersion. An unset focus is left out
    // rather than written as null.
    EXPECT_EQ(j.size(), 5u) << j.dump();
    EXPECT_FALSE(j.contains("focus"));
    const Json &s = j["stations"][0];
    EXPECT_EQ(s.size(), 7u) << s.dump();
    for (const char *key : {"number", "kind", "prompt", "options", "answer", "resolution", "level"})
        EXPECT_TRUE(s.contains(key)) << key;
    EXPECT_EQ(s["kind"], "speak");
    // A speak station has no options, yet the key is written with an empty array.
    EXPECT_EQ(s["options"], Json::array());

    Json full = definition();
    // Adds the six optional station fields, so the round trip covers both the fullest station and,
    // below, the smallest.
    full["stations"][0].update({{"word", "sein"}, {"meaning", "to be"}, {"audio", "a.m4a"}, {"resolutionAudio", "b.m4a"},
                                {"correctionBase", "Ich ___ Anna."}, {"why", "sein: ich bin"}});
    EXPECT_EQ(RaceDefinition::fromJson(full).toJson(), full);
    EXPECT_EQ(RaceDefinition::fromJson(definition()).toJson(), definition());
}

TEST(RaceDefinition, StationIntegersBeyondThirtyTwoBitsAreRead)
{
    Json d = definition();
    // 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits; the answer -4294967296 would
    // become 0, a valid option index. Both have to be held in 64 bits.
    d["stations"][0]["number"] = std::int64_t{4294967297};
    d["stations"][0]["answer"] = std::int64_t{-4294967296};
    const RaceDefinition read = RaceDefinition::fromJson(d);
    EXPECT_EQ(read.stations.at(0).number, std::int64_t{4294967297});
    EXPECT_EQ(read.stations.at(0).answer, std::int64_t{-4294967296});
    // Goes through the text form as well, so the digits written are checked and not just the
    // values in memory.
    EXPECT_EQ(Json::parse(read.toJson().dump()), d) << "written back as the same integers";
}

TEST(RaceDefinition, DefinitionsAreTheSameByIdStationsByEveryField)
{
    RaceDefinition a = RaceDefinition::fromJson(definition());
    // Same id, but two stations instead of one.
    RaceDefinition b = RaceDefinition::fromJson(definition(Json::array({station(1), station(2)})));
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<RaceDefinition>{}(a), std::hash<RaceDefinition>{}(b));
    // Equal objects must have equal hashes, or an unordered set could keep both; the hash may
    // therefore depend on nothing but the id.
    std::unordered_set<RaceDefinition> set{a, b};
    EXPECT_EQ(set.size(), 1u);
    b.id = "OTHER";
    EXPECT_NE(a, b);

    RaceStation x = a.stations.at(0);
    RaceStation y = x;
    EXPECT_EQ(x, y);
    EXPECT_EQ(std::hash<RaceStation>{}(x), std::hash<RaceStation>{}(y));
    // A single optional field is enough to make stations differ, in equality and in hash.
    y.why = "another explanation";
    EXPECT_NE(x, y);
    EXPECT_NE(std::hash<RaceStation>{}(x), std::hash<RaceStation>{}(y));
    // A station's id is its number.
    EXPECT_EQ(x.id(), 1);
}
