/*
 * Checks a road's progress record: how a finished run updates it, and how a map of records by road
 * id is written to JSON and read back. Decoding is lenient about absent keys but strict about
 * types, and a single bad record makes the whole map unreadable. The byte order of the stored
 * fields is part of what is checked, so reordering them in the encoder breaks a test.
 */
#include <gtest/gtest.h>

#include "core/road/RoadProgress.h"
#include "core/time/Calendar.h"

using namespace quendal;

namespace {

const Instant newYear2024 = Calendar::utc().startOfDay(CivilDate{2024, 1, 1});

} // namespace

TEST(RoadProgress, DatesCountFromTheReferenceDate)
{
    // Seconds count from the start of 2001: 23 years of 365 days plus 5 leap days are 8400 days,
    // times 86400 is 725760000.
    EXPECT_EQ(newYear2024.referenceSeconds(), 725760000.0);
    RoadProgress p;
    p.lastPlayed = newYear2024;
    EXPECT_EQ(p.toJson().at("lastPlayed"), 725760000.0);
}

TEST(RoadProgress, DecodesEachKeyAsOptional)
{
    struct Case {
        const char *json;
        std::optional<RoadProgress> expected; // none: the whole map is unreadable
    };
    RoadProgress runsOnly;
    runsOnly.runs = 2;
    // The values follow the record's field order: bestFirstTry, total, completed, lastPlayed,
    // bestStars, runs.
    RoadProgress full{4, 5, true, Instant::fromReferenceSeconds(725760000.25), 3, 7};
    // An absent key or a null leaves the default, and an unknown key is ignored. A wrong type is
    // refused, not converted: "5" is no number, 1 is no bool and 1.5 is no count.
    const std::vector<Case> cases{
        {R"({"r":{}})", RoadProgress{}},
        {R"({"r":{"runs":2}})", runsOnly},
        {R"({"r":{"completed":null,"runs":2,"lastPlayed":null,"other":"x"}})", runsOnly},
        {R"({"r":{"bestFirstTry":4,"total":5,"completed":true,"lastPlayed":725760000.25,"bestStars":3,"runs":7}})", full},
        {R"({"r":{"total":"5"}})", std::nullopt},
        {R"({"r":{"completed":1}})", std::nullopt},
        {R"({"r":{"runs":1.5}})", std::nullopt},
        {R"({"r":{"lastPlayed":"2024-01-01"}})", std::nullopt},
        {R"({"r":[]})", std::nullopt},
        {R"([])", std::nullopt},
        {R"(not json)", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases) {
        const auto map = RoadProgressFile::decode(c.json);
        if (!c.expected) {
            EXPECT_EQ(map, std::nullopt) << c.json;
            continue;
        }
        ASSERT_TRUE(map) << c.json;
        ASSERT_EQ(map->size(), 1u);
        EXPECT_EQ(map->at("r"), *c.expected) << c.json;
    }
    // One bad record spoils the map, also beside good ones.
    EXPECT_EQ(RoadProgressFile::decode(R"({"a":{"runs":1},"b":{"total":"5"}})"), std::nullopt);
    // An empty object is a valid map without roads, unlike the empty text above.
    EXPECT_EQ(RoadProgressFile::decode("{}"), RoadProgressMap{});
}

TEST(RoadProgress, RoundTripsWithAndWithoutADate)
{
    RoadProgress undated{2, 10, true, std::nullopt, 2, 1};
    // The fraction checks that encoding writes enough digits for the same instant to come back.
    RoadProgress dated{9, 10, true, Instant::fromReferenceSeconds(725760000.123456), 3, 4};
    const RoadProgressMap map{{"mine", undated}, {"level-A1", dated}};
    const std::string bytes = RoadProgressFile::encode(map);
    EXPECT_EQ(bytes.find('\n'), std::string::npos); // compact
    EXPECT_FALSE(undated.toJson().contains("lastPlayed"));
    for (const char *key : {"bestFirstTry", "total", "completed", "bestStars", "runs"})
        EXPECT_TRUE(undated.toJson().contains(key)) << key;
    EXPECT_EQ(RoadProgressFile::decode(bytes), map);
}

// The stored record keeps its fields in their own order, not sorted by name (other readers of
// the file rely on it); the map's road ids stay sorted, as a map orders them.
TEST(RoadProgress, StoredBytesKeepTheFieldOrder)
{
    const RoadProgressMap map{{"mine", RoadProgress{2, 10, true, std::nullopt, 2, 1}},
                              {"level-A1", RoadProgress{9, 10, true, Instant::fromReferenceSeconds(60), 3, 4}}};
    // "mine" is given first but "level-A1" is written first. The whole-second date keeps its ".0",
    // and the undated record has no lastPlayed key at all.
    EXPECT_EQ(RoadProgressFile::encode(map),
              R"({"level-A1":{"bestFirstTry":9,"total":10,"completed":true,"lastPlayed":60.0,"bestStars":3,"runs":4},)"
              R"("mine":{"bestFirstTry":2,"total":10,"completed":true,"bestStars":2,"runs":1}})");
}

TEST(RoadProgress, FinishedRunKeepsTheBest)
{
    const RoadProgress first = RoadProgress{}.finished(8, 3, 10, newYear2024);
    EXPECT_EQ(first, (RoadProgress{8, 10, true, newYear2024, 3, 1}));
    const Instant later = newYear2024.plusSeconds(3600);
    // The weaker run leaves 8 first tries and 3 stars standing, while the total (12) and the date
    // are taken from the latest run and the run count goes up by one.
    const RoadProgress second = first.finished(5, 2, 12, later);
    EXPECT_EQ(second, (RoadProgress{8, 12, true, later, 3, 2}));
}
