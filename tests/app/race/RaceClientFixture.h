#pragma once
// A race client on fake sockets in virtual time, with its own settings and log.
#include <chrono>

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "app/race/client/RaceClient.h"
#include "core/race/RaceRequests.h"
#include "app/race/FakeRaceSocket.h"
#include "app/race/StoredRaceIdentity.h"
#include "support/TempAppEnvironment.h"

namespace quendal::testing {

class RaceClientFixture : public ::testing::Test {
protected:
    void advance(double seconds) { env.time().advance(std::chrono::milliseconds(std::llround(seconds * 1000))); }

    // Opens with a join hello on a fake server address; the first socket is made, not yet open.
    void joinRoom(const QString &code = QStringLiteral("AB12")) { client.join(QStringLiteral("ws://race.test"), code); }

    // The server confirms the room on the current socket.
    void confirm(QJsonObject room = {})
    {
        room.insert("t", "room");
        if (!room.contains("code"))
            room.insert("code", "AB12");
        if (!room.contains("you"))
            room.insert("you", "p1");
        sockets.socket().receive(room);
    }

    static RaceMessage message(const QJsonObject &json)
    {
        return RaceMessage::fromText(QJsonDocument(json).toJson(QJsonDocument::Compact).toStdString());
    }
    // A racer as the server sends it, with `more` over the defaults.
    static QJsonObject player(const QString &id, const QJsonObject &more = {}) { return racerJson(id, more); }

    QStringList logLines()
    {
        QStringList out;
        for (const QString &l : env.logLines())
            if (l.contains(QLatin1String(" race: ")))
                out << l;
        return out;
    }

    TempAppEnvironment env;
    FakeRaceSockets sockets;
    RaceClient client{env.time(), env.time(), sockets.factory(), env.settings(), storedRaceIdentity(env.settings())};
};

} // namespace quendal::testing
