// The race protocol's catalogue walked both ways against the server: every message the app sends
// (built by the app's own requests) is one the server answers, and every message the app reads is
// one the server sends, with no key the app does not read. A type added on one side only fails.
#include <functional>
#include <map>
#include <set>
#include <string>

#include <QJsonArray>

#include "core/race/RaceRequests.h"
#include "core/race/protocol/RaceCatalogue.h"
#include "server/HubFixture.h"

namespace quendal::server::testing {
namespace {

using namespace std::chrono_literals;
namespace wireType = race::protocol::type;

std::set<std::string> keysOf(const json::Json &message)
{
    std::set<std::string> out;
    for (auto it = message.begin(); it != message.end(); ++it)
        if (it.key() != race::protocol::key::t)
            out.insert(it.key());
    return out;
}

std::set<std::string> keysOf(const QJsonObject &message)
{
    std::set<std::string> out;
    for (auto it = message.begin(); it != message.end(); ++it)
        if (it.key() != latin1(race::protocol::key::t))
            out.insert(it.key().toStdString());
    return out;
}

std::set<std::string> keysOf(const race::protocol::MessageShape &shape)
{
    return {shape.keys.begin(), shape.keys.end()};
}

class ProtocolCatalogueTest : public HubFixture {
protected:
    // Sends what the app built, through the server's own decoding; returns how many frames the
    // server sent anyone in answer.
    int sendAsApp(FakePeer &peer, const RaceMessage &message)
    {
        const auto shape = race::protocol::findShape(race::protocol::clientMessages(), message.t);
        EXPECT_NE(shape, nullptr) << "the app sends " << message.t << ", which the catalogue lacks";
        if (shape) {
            EXPECT_EQ(keysOf(message.toJson()), keysOf(*shape)) << message.t;
        }
        const int before = framesSent();
        const auto decoded = WireMessage::decode(QByteArray::fromStdString(message.toText()));
        EXPECT_TRUE(decoded.has_value()) << message.t;
        if (decoded)
            hub->received(peer, *decoded);
        sent.insert(message.t);
        return framesSent() - before;
    }

    int framesSent() const
    {
        int n = 0;
        for (const FakePeer &peer : peers)
            n += int(peer.received.size());
        return n;
    }

    static RaceRequests::Sender sender(const std::string &token) { return {token, "7", "AT"}; }

    static RaceDefinition definition(int stations)
    {
        RaceDefinition d;
        d.id = "RACE";
        d.level = "A1";
        for (int i = 1; i <= stations; ++i)
            d.stations.push_back(RaceStation{.number = i, .prompt = "p", .resolution = "r", .level = "A1"});
        return d;
    }

    std::set<std::string> sent;
};

TEST_F(ProtocolCatalogueTest, EveryMessageOfTheAppIsAnsweredAndEveryMessageTheAppReadsIsSent)
{
    // Public matchmaking: two searchers count down into a room, one builds; a third gives up.
    FakePeer &p1 = connect();
    FakePeer &p2 = connect();
    FakePeer &p3 = connect();
    std::map<std::string, int> answers;
    const auto step = [&](FakePeer &peer, const RaceMessage &m) { answers[m.t] += sendAsApp(peer, m); };
    step(p1, RaceRequests::search(sender("p1"), "A2", RaceMode::silent, "en"));
    step(p2, RaceRequests::search(sender("p2"), "A2", RaceMode::silent, "en"));
    step(p3, RaceRequests::search(sender("p3"), "B1", RaceMode::silent, "en"));
    step(p3, RaceRequests::bare(wireType::cancel));
    advance(timing.queueCountdown);
    FakePeer &builder = p1.count(QStringLiteral("build")) ? p1 : p2;
    step(builder, RaceRequests::newRace(definition(5)));

    // A private room of two through a whole race, its rematch vote and its end.
    FakePeer &a = connect();
    FakePeer &b = connect();
    step(a, RaceRequests::create(sender("a"), "A1", RaceMode::mixed, 5, "de"));
    const std::string code = a.last(QStringLiteral("room")).value(QLatin1String("code")).toString().toStdString();
    step(b, RaceRequests::join(code, sender("b")));
    step(a, RaceRequests::newRace(definition(5)));
    step(b, RaceRequests::mistake(true, 1, 1));
    step(b, RaceRequests::bare(wireType::horn));
    step(b, RaceRequests::emoji("\U0001F44D"));
    step(b, RaceRequests::bare(wireType::leaveRace));
    step(b, RaceRequests::bare(wireType::back));
    step(a, RaceRequests::advance(3, false, 0, 0));
    step(a, RaceRequests::bare(wireType::endRace));
    step(b, RaceRequests::vote(true));
    step(a, RaceRequests::bare(wireType::leave));
    step(a, RaceRequests::reset("a"));
    FakePeer &stranger = connect();
    step(stranger, RaceRequests::advance(1, false, 0, 0)); // in no room: an error

    for (const race::protocol::MessageShape &shape : race::protocol::clientMessages()) {
        const std::string t(shape.type);
        EXPECT_TRUE(sent.contains(t)) << "nothing here sends \"" << t << "\": does the server understand it?";
        EXPECT_GT(answers[t], 0) << "the server did not answer \"" << t << "\"";
    }

    std::set<std::string> heard;
    for (const FakePeer &peer : peers) {
        for (const QJsonObject &m : peer.received) {
            const std::string t = m.value(QLatin1String("t")).toString().toStdString();
            heard.insert(t);
            const auto shape = race::protocol::findShape(race::protocol::serverMessages(), t);
            if (!shape) {
                ADD_FAILURE() << "the server sends \"" << t << "\", which the app does not read";
                continue;
            }
            const std::set<std::string> readable = keysOf(*shape);
            for (const std::string &k : keysOf(m))
                EXPECT_TRUE(readable.contains(k))
                    << "\"" << t << "\" carries \"" << k << "\", which the app does not read";
        }
    }
    for (const race::protocol::MessageShape &shape : race::protocol::serverMessages())
        EXPECT_TRUE(heard.contains(std::string(shape.type)))
            << "the app reads \"" << shape.type << "\", which the server never sent";
}

} // namespace
} // namespace quendal::server::testing
