// A points store that answers later (as the one in Redis does): what a learner sends while its
// greeting waits for its points follows in order, a learner gone meanwhile is not greeted, and a
// race's results wait for every racer's award.
#include <functional>
#include <optional>
#include <vector>

#include "server/HubFixture.h"

namespace quendal::server::testing {
namespace {

// Keeps every request until the test answers them all.
class LaterPointsStore final : public PointsStore {
public:
    qint64 add(const QString &token, const QString &key, qint64 delta, const QString &award) override
    {
        return memory.add(token, key, delta, award);
    }
    Totals totals(const QString &token) const override { return memory.totals(token); }
    void reset(const QString &token) override { memory.reset(token); }

    void requestAdd(const QString &token, const QString &key, qint64 delta, const QString &award,
                    Done<Added> done) override
    {
        waiting.push_back([=, this] { done(Added{add(token, key, delta, award), delta}); });
    }
    void requestTotals(const QString &token, Done<Totals> done) override
    {
        waiting.push_back([=, this] { done(totals(token)); });
    }

    void answer()
    {
        for (auto pending = std::move(waiting); const auto &answerOne : pending)
            answerOne();
    }
    void answerNewest()
    {
        const auto newest = std::move(waiting.back());
        waiting.pop_back();
        newest();
    }

    MemoryPointsStore memory;
    std::vector<std::function<void()>> waiting;
};

class SlowStoreTest : public HubFixture {
protected:
    void SetUp() override
    {
        hub = std::make_unique<RaceHub>(time, time, store, timing, limits, [this] { return quint32(random()); });
        hub->setOutcomeObserver([this](const RaceOutcome &o) { outcomes.push_back(o); });
    }

    static std::vector<QString> types(const FakePeer &peer)
    {
        std::vector<QString> out;
        for (const QJsonObject &m : peer.received)
            out.push_back(m.value("t").toString());
        return out;
    }

    LaterPointsStore store;
};

TEST_F(SlowStoreTest, WhatALearnerSendsWhileItsGreetingWaitsFollowsInOrder)
{
    FakePeer &a = connect();
    send(a, hello("search", QStringLiteral("ta")));
    send(a, {{"t", "cancel"}});
    EXPECT_TRUE(a.received.empty()) << "nothing before the points are known";
    store.answer();
    EXPECT_EQ(types(a), (std::vector<QString>{"stats", "queue", "cancelled"}));
    EXPECT_EQ(hub->waiting(), 0);

    // A learner gone before its points came is greeted nowhere.
    FakePeer &b = connect();
    send(b, hello("search", QStringLiteral("tb")));
    hub->disconnected(b);
    store.answer();
    EXPECT_TRUE(b.received.empty());
    EXPECT_EQ(hub->waiting(), 0);
}

TEST_F(SlowStoreTest, ResultsAndPointsGoOutOnceEveryAwardIsStored)
{
    FakePeer &a = connect();
    send(a, hello("create", QStringLiteral("ta"), {{"level", "A1"}}));
    store.answer();
    const QString code = a.last(QStringLiteral("room")).value("code").toString();
    FakePeer &b = connect();
    join(b, QStringLiteral("tb"), code);
    store.answer();
    startRace(a);
    finish(b);
    advance(std::chrono::milliseconds(100));
    finish(a);
    EXPECT_EQ(a.count(QStringLiteral("results")), 0);
    EXPECT_TRUE(outcomes.empty());
    store.answer();
    EXPECT_EQ(b.last(QStringLiteral("results")).value("players").toArray().size(), 2);
    EXPECT_EQ(b.last(QStringLiteral("points")).value("total").toInt(), 20);
    EXPECT_EQ(a.last(QStringLiteral("points")).value("total").toInt(), 10);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(store.memory.totals(QStringLiteral("tb")).at(QStringLiteral("A1")), 20);
}

// The learner's connection drops while the awards are stored and a new one greets the finished
// room; the new connection is made where the old one lay, as an allocator may well place it.
TEST_F(SlowStoreTest, ALearnerBackWhileTheAwardsAreStoredHearsOfNoPointsEvenAtTheGoneConnectionsAddress)
{
    FakePeer &a = connect();
    send(a, hello("create", QStringLiteral("ta"), {{"level", "A1"}}));
    store.answer();
    const QString code = a.last(QStringLiteral("room")).value("code").toString();
    std::optional<FakePeer> b(std::in_place);
    hub->connected(*b);
    join(*b, QStringLiteral("tb"), code);
    store.answer();
    startRace(a);
    finish(*b);
    advance(std::chrono::milliseconds(100));
    finish(a);
    ASSERT_FALSE(store.waiting.empty()) << "the awards wait for the store";

    hub->disconnected(*b);
    b.reset();
    b.emplace();
    hub->connected(*b);
    join(*b, QStringLiteral("tb"), code);
    store.answerNewest(); // the greeting's totals
    EXPECT_EQ(b->last(QStringLiteral("room")).value("state").toString(), "finished");
    store.answer();
    EXPECT_EQ(b->count(QStringLiteral("results")), 1);
    EXPECT_EQ(b->count(QStringLiteral("points")), 0);
    EXPECT_EQ(a.count(QStringLiteral("points")), 1);
    EXPECT_EQ(store.memory.totals(QStringLiteral("tb")).at(QStringLiteral("A1")), 20);
}

} // namespace
} // namespace quendal::server::testing
