/*
 * Feeds raw bytes through readRaceFrame and a message through raceFrameText, then checks the
 * results and the exact log lines. The reader is shared state: it remembers which message types it
 * has already reported.
 */
#include <gtest/gtest.h>

#include "app/race/client/RaceFrames.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using quendal::testing::TempAppEnvironment;

TEST(RaceFrames, UnreadableFramesAreLoggedOncePerType)
{
    TempAppEnvironment env;
    RaceFrameReader reader;
    const QByteArray room = R"({"t":"room","players":[{"id":"p1"}]})";
    EXPECT_FALSE(readRaceFrame(reader, room));
    EXPECT_FALSE(readRaceFrame(reader, room));
    // Bytes that yield no type are logged under ? as a type of their own, so the earlier room
    // report does not silence them.
    EXPECT_FALSE(readRaceFrame(reader, "\x01\x02"));
    const auto horn = readRaceFrame(reader, R"({"t":"horn","id":"p2"})");
    ASSERT_TRUE(horn);
    EXPECT_EQ(horn->id, "p2");
    EXPECT_EQ(env.logLines(), (QStringList{
                                  QStringLiteral("W race: message room not readable (%1 bytes) \u2013 newer server?").arg(room.size()),
                                  QStringLiteral("W race: message ? not readable (2 bytes) \u2013 newer server?"),
                              }));
}

TEST(RaceFrames, ClientMessagesBecomeTextFrames)
{
    RaceMessage join;
    join.t = "join";
    join.code = "AB12";
    join.you = "ignored";
    EXPECT_EQ(raceFrameText(join), R"({"code":"AB12","t":"join"})");
}
