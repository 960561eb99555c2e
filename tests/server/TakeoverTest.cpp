// A room handed from one hub to another through the registry, as an instance takes over the
// rooms of one that is gone: the racers greet it again at the new hub and keep their seats, the
// race goes on to its results, and its points are paid once.
#include <map>

#include "server/HubFixture.h"
#include "server/Room.h"
#include "server/RoomRegistry.h"

namespace quendal::server::testing {
namespace {

// The rooms' states as Redis would hold them, shared by the hubs of one test.
class SharedRegistry final : public RoomRegistry {
public:
    bool reserve(const QString &code) override { return !states.contains(code); }
    void save(const Room &room) override
    {
        states[room.code()] = room.snapshot();
        ++saves;
    }
    std::optional<QJsonObject> load(const QString &code) override
    {
        const auto it = states.find(code);
        return it == states.end() ? std::nullopt : std::optional(it->second);
    }
    void release(const QString &code) override { states.erase(code); }

    std::map<QString, QJsonObject> states;
    int saves = 0;
};

class TakeoverTest : public HubFixture {
protected:
    void SetUp() override
    {
        HubFixture::SetUp();
        hub->setRegistry(registry);
    }

    // The hub of the instance that takes over; the first one is gone.
    void takeOver()
    {
        hub = std::make_unique<RaceHub>(time, time, points, timing, limits, [this] { return quint32(random()); });
        hub->setRegistry(registry);
        hub->setOutcomeObserver([this](const RaceOutcome &o) { outcomes.push_back(o); });
    }

    SharedRegistry registry;
};

TEST_F(TakeoverTest, ARunningRaceGoesOnAtTheNextHubWithItsSeatsAndProgress)
{
    auto [a, b, code] = pair();
    startRace(a);
    send(b, {{"t", "advance"}, {"progress", 3}, {"finished", false}, {"mistakes", 2}, {"crosses", 1}});
    const QString idA = a.last("room").value("you").toString(), idB = b.last("room").value("you").toString();
    advance(std::chrono::milliseconds(1500));
    takeOver();

    FakePeer &b2 = connect();
    join(b2, QStringLiteral("tb"), code);
    const QJsonObject room = b2.last("room");
    ASSERT_EQ(room.value("state").toString(), "running");
    EXPECT_EQ(room.value("you").toString(), idB);
    EXPECT_EQ(room.value("host").toString(), idA);
    EXPECT_EQ(room.value("definition").toObject(), definition());
    const QJsonArray players = room.value("players").toArray();
    ASSERT_EQ(players.size(), 2);
    for (const QJsonValue &p : players) {
        const QJsonObject racer = p.toObject();
        if (racer.value("id").toString() == idB) {
            EXPECT_EQ(racer.value("progress").toInt(), 3);
            EXPECT_EQ(racer.value("mistakes").toInt(), 2);
        } else {
            EXPECT_FALSE(racer.value("online").toBool()) << "only the greeter is back";
        }
    }
    FakePeer &a2 = connect();
    join(a2, QStringLiteral("ta"), code);
    EXPECT_EQ(a2.last("room").value("you").toString(), idA);
    EXPECT_EQ(b2.last("online").value("id").toString(), idA);

    // Finishing times still count from the race's start, not from the takeover.
    finish(b2);
    EXPECT_GE(b2.last("advance").value("time").toDouble(), 1.5);
    advance(std::chrono::milliseconds(100));
    finish(a2);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(b2.last("points").value("place").toInt(), 1);
    EXPECT_EQ(points.totals(QStringLiteral("tb")).at(QStringLiteral("A1")), 20);
    EXPECT_EQ(points.totals(QStringLiteral("ta")).at(QStringLiteral("A1")), 10);
}

TEST_F(TakeoverTest, ARoomIsSavedWhenItChangesAndNotAtEveryTick)
{
    auto [a, b, code] = pair();
    const int afterJoin = registry.saves;
    advance(timing.tick * 10);
    EXPECT_EQ(registry.saves, afterJoin) << "ten quiet ticks";
    send(a, {{"t", "horn"}}); // no race: nothing to relay
    EXPECT_EQ(registry.saves, afterJoin);
    startRace(a);
    EXPECT_EQ(registry.saves, afterJoin + 1);
    send(b, {{"t", "advance"}, {"progress", 1}, {"finished", false}});
    EXPECT_EQ(registry.saves, afterJoin + 2);
    EXPECT_EQ(Room::restore(registry.states.at(code), hub->context())->racer(b.last("room").value("you").toString())->progress, 1);
    advance(timing.tick * 10);
    EXPECT_EQ(registry.saves, afterJoin + 2) << "a running race saves nothing while nobody moves";
}

TEST_F(TakeoverTest, ClosedRoomsLeaveTheRegistryAndUnknownCodesStayUnknown)
{
    FakePeer &a = connect();
    const QString code = create(a, QStringLiteral("ta"));
    ASSERT_TRUE(registry.states.contains(code));
    send(a, {{"t", "leave"}});
    EXPECT_FALSE(registry.states.contains(code));

    takeOver();
    FakePeer &b = connect();
    join(b, QStringLiteral("tb"), code);
    EXPECT_EQ(b.last("error").value("msg").toString(), "not_found");
}

} // namespace
} // namespace quendal::server::testing
