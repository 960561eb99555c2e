// The race server double that client tests use for faults the real server never makes.
#include <QTest>
#include <gtest/gtest.h>

#include "server/TestClient.h"
#include "support/ScriptedRaceServer.h"

namespace quendal::testing {
namespace {

using server::testing::TestClient;

// Drives one connection through a scripted reply, a binary frame and a broken text frame, in that
// order; the final count of 3 relies on exactly these frames having reached the client.
TEST(ScriptedRaceServerTest, RecordsMessagesAndAnswersAsScripted)
{
    ScriptedRaceServer double_;
    // Set before the client sends its join, so the reply is in place when that message arrives. It
    // echoes the code it was sent.
    double_.onMessage = [&](int connection, const QJsonObject &m) {
        if (m.value("t") == "join")
            double_.sendJson(connection, {{"t", "room"}, {"code", m.value("code")}, {"definition", QJsonObject{{"version", 99}}}});
    };
    TestClient client(double_.url());
    ASSERT_TRUE(client.waitOpen());
    ASSERT_TRUE(double_.waitForConnections(1));
    client.send({{"t", "join"}, {"code", "ABCDEF"}});
    EXPECT_EQ(client.next(QStringLiteral("room")).value("definition").toObject(), (QJsonObject{{"version", 99}}));
    ASSERT_EQ(double_.received.size(), 1u);
    EXPECT_EQ(double_.received[0].message.value("code").toString(), "ABCDEF");

    double_.sendBinary(0, R"({"t":"horn","id":"r2"})");
    EXPECT_FALSE(client.next(QStringLiteral("horn")).isEmpty());
    EXPECT_EQ(client.binaryFrames, 1);
    // The outer object lacks its closing brace, so this is not valid JSON. It is awaited by count,
    // after the room and the horn, rather than by type.
    double_.sendText(0, "{\"t\":\"room\",\"players\":[{\"id\":1}]");
    EXPECT_TRUE(QTest::qWaitFor([&] { return client.received.size() == 3; }, 5000)) << "unreadable frames arrive as sent";
}

TEST(ScriptedRaceServerTest, WithholdsPongsOnRequest)
{
    ScriptedRaceServer double_;
    TestClient client(double_.url());
    ASSERT_TRUE(client.waitOpen());
    int pongs = 0;
    QObject::connect(&client.socket(), &QWebSocket::pong, [&] { ++pongs; });
    client.socket().ping();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pongs == 1; }, 5000));

    double_.answerPings = false;
    client.socket().ping();
    // The count takes in both pings, the answered one and this one, which shows the second arrived
    // though no pong follows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return double_.pingsSeen == 2; }, 5000));
    double_.sendJson(0, {{"t", "marker"}}); // a pong would have come before it
    ASSERT_FALSE(client.next(QStringLiteral("marker")).isEmpty());
    EXPECT_EQ(pongs, 1);
}

TEST(ScriptedRaceServerTest, SendsOversizedFramesClosesWithACodeAndCutsConnections)
{
    ScriptedRaceServer double_;
    TestClient big(double_.url());
    big.socket().setMaxAllowedIncomingMessageSize(4 * 1024 * 1024);
    big.socket().setMaxAllowedIncomingFrameSize(4 * 1024 * 1024);
    TestClient closed(double_.url());
    TestClient dropped(double_.url());
    // The numbers 0, 1 and 2 below stand for big, closed and dropped, so all three must be
    // connected before any is used.
    ASSERT_TRUE(double_.waitForConnections(3));
    // One byte over the limit set above: 4194305 against 4194304. The client refuses it with 1009,
    // the WebSocket code for a message too big.
    double_.sendFrameOfSize(0, 4 * 1024 * 1024 + 1);
    ASSERT_TRUE(big.waitClosed());
    EXPECT_EQ(big.closeCode(), 1009);

    double_.close(1, 4000);
    ASSERT_TRUE(closed.waitClosed());
    EXPECT_EQ(closed.closeCode(), 4000);

    // Number 2 still means the third client after the first two have closed. No close code is
    // checked here, only that both ends see the connection gone.
    double_.drop(2);
    EXPECT_TRUE(dropped.waitClosed());
    EXPECT_FALSE(double_.isOpen(2));
}

} // namespace
} // namespace quendal::testing
