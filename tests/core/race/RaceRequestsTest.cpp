/*
 * Checks the messages the client builds for the server. Each builder's result goes through toJson,
 * so what is compared is what would be sent, not which fields were set. Tidying of user input,
 * such as a typed room code or a station count, happens in the builders and is checked on the
 * message fields.
 */
#include <gtest/gtest.h>

#include "core/race/RaceRequests.h"

using namespace quendal;
using json::Json;

namespace {

// Comparing sets of keys finds both a missing key and one too many.
std::set<std::string> keys(const RaceMessage &m)
{
    const Json j = m.toJson();
    std::set<std::string> out;
    for (auto it = j.begin(); it != j.end(); ++it)
        out.insert(it.key());
    return out;
}

} // namespace

TEST(RaceRequests, EachTypeCarriesExactlyItsKeys)
{
    const RaceRequests::Sender me{"TOKEN", "42", ""};
    RaceDefinition d;
    d.id = "D";
    // False and zero still count as values: advance(3, false, 1, 0) sends all four of its keys,
    // and a vote of no keeps "yes". A search carries no count, which only create adds.
    const std::vector<std::pair<RaceMessage, std::set<std::string>>> cases{
        {RaceRequests::search(me, "A1", RaceMode::silent, "de"), {"t", "token", "level", "mode", "build", "country", "lang"}},
        {RaceRequests::create(me, "A1", RaceMode::mixed, 10, "en"),
         {"t", "token", "level", "mode", "count", "build", "country", "lang"}},
        {RaceRequests::join("ab12", me), {"t", "code", "token", "build", "country"}},
        {RaceRequests::reset("TOKEN"), {"t", "token"}},
        {RaceRequests::newRace(d), {"t", "definition"}},
        {RaceRequests::advance(3, false, 1, 0), {"t", "progress", "finished", "mistakes", "crosses"}},
        {RaceRequests::mistake(true, 2, 1), {"t", "cross", "mistakes", "crosses"}},
        {RaceRequests::vote(false), {"t", "yes"}},
        {RaceRequests::emoji("\U0001F44D"), {"t", "e"}},
        {RaceRequests::bare("horn"), {"t"}},
    };
    for (const auto &[message, expected] : cases)
        EXPECT_EQ(keys(message), expected) << message.t;
}

TEST(RaceRequests, JoinTidiesTheCodeAndCreateClampsTheCount)
{
    const RaceRequests::Sender me{"T", "1", "AT"};
    // Only spaces and tabs are trimmed, and letters become capitals. A line break at the end stays
    // part of the code, as the next check shows.
    EXPECT_EQ(RaceRequests::join(" \tab12  ", me).code, "AB12");
    EXPECT_EQ(RaceRequests::join("ab12\n", me).code, "AB12\n");
    EXPECT_EQ(RaceRequests::join(" \t ", me).code, "");
    // The count goes through the same limits as elsewhere, 5 to 100, so 2 becomes 5.
    EXPECT_EQ(RaceRequests::create(me, "A1", RaceMode::mixed, INT64_MAX, "de").count, 100);
    EXPECT_EQ(RaceRequests::create(me, "A1", RaceMode::mixed, 2, "de").count, 5);
    EXPECT_EQ(RaceRequests::search(me, "A2", RaceMode::speaking, "fa").toJson()["mode"], "speaking");
    EXPECT_EQ(RaceRequests::vote(false).toJson()["yes"], false);
}
