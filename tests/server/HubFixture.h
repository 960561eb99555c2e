#pragma once
// The hub in virtual time with recording connections and points in memory.
#include <deque>
#include <memory>
#include <random>

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "app/foundation/time/VirtualTime.h"
#include "server/FakePeer.h"
#include "server/PointsStore.h"
#include "server/RaceHub.h"
#include "support/RaceDefinitionJson.h"

namespace quendal::server::testing {

class HubFixture : public ::testing::Test {
protected:
    // The fixture's racers answer at once: the bound on how fast a person answers is off here and
    // has tests of its own.
    HubFixture()
    {
        timing.fastestStation = {};
        timing.leadIn = {};
    }

    void SetUp() override
    {
        hub = std::make_unique<RaceHub>(time, time, points, timing, limits, [this] { return quint32(random()); });
        hub->setOutcomeObserver([this](const RaceOutcome &o) { outcomes.push_back(o); });
    }

    FakePeer &connect()
    {
        peers.emplace_back();
        hub->connected(peers.back());
        return peers.back();
    }

    void send(FakePeer &peer, const QJsonObject &message)
    {
        const auto decoded = WireMessage::decode(QJsonDocument(message).toJson());
        ASSERT_TRUE(decoded.has_value());
        hub->received(peer, *decoded);
    }

    static QJsonObject hello(const char *type, const QString &token, QJsonObject extra = {})
    {
        extra.insert(QStringLiteral("t"), QLatin1String(type));
        extra.insert(QStringLiteral("token"), token);
        return extra;
    }

    // A new private room of the peer; returns its code.
    QString create(FakePeer &peer, const QString &token, const QString &lang = QStringLiteral("de"))
    {
        send(peer, hello("create", token, {{"level", "A1"}, {"mode", "mixed"}, {"count", 8}, {"lang", lang}}));
        return peer.last(QStringLiteral("room")).value(QLatin1String("code")).toString();
    }

    void join(FakePeer &peer, const QString &token, const QString &code)
    {
        send(peer, hello("join", token, {{"code", code}}));
    }

    // A room of two: a ("ta") created it, b ("tb") joined.
    struct Pair {
        FakePeer &a;
        FakePeer &b;
        QString code;
    };
    Pair pair()
    {
        FakePeer &a = connect();
        const QString code = create(a, QStringLiteral("ta"));
        FakePeer &b = connect();
        join(b, QStringLiteral("tb"), code);
        return {a, b, code};
    }

    static QJsonObject definition() { return test::appRaceJson(5); }

    void startRace(FakePeer &host) { send(host, {{"t", "newRace"}, {"definition", definition()}}); }

    void finish(FakePeer &peer) { send(peer, {{"t", "advance"}, {"progress", 5}, {"finished", true}}); }

    void advance(std::chrono::milliseconds by) { time.advance(by); }

    VirtualTime time;
    MemoryPointsStore points;
    ServerTiming timing;
    ServerLimits limits;
    std::mt19937 random{7};
    std::unique_ptr<RaceHub> hub;
    std::deque<FakePeer> peers;
    std::vector<RaceOutcome> outcomes;
};

} // namespace quendal::server::testing
