#pragma once
// The lobby's and matchmaking's models over the race screens' rig, their clients on fake
// sockets: the test accepts a socket and hands it the server's messages.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "tests/app/race/screens/RaceScreenRig.h"

namespace quendal::testing {

struct RaceRoomFakes : RaceScreenRig {
    FakeRaceSocket &socket() { return sockets.socket(); }
    FakeRaceSocket::Record &sent() { return sockets.last(); }
    // The server's message on the current socket, its handshake ended first.
    void serverSends(const QJsonObject &message)
    {
        if (!socket().isOpen())
            socket().accept();
        socket().receive(message);
    }
    // A room message: code AB12CD, the learner p1, over `more`.
    void room(const QJsonObject &more = {})
    {
        QJsonObject m{{"t", "room"}, {"code", "AB12CD"}, {"you", "p1"}, {"host", "p1"}, {"level", "A1"},
                      {"mode", "silent"}, {"count", 5}, {"players", QJsonArray{racerJson("p1")}}};
        for (auto it = more.begin(); it != more.end(); ++it)
            m.insert(it.key(), it.value());
        serverSends(m);
    }
    // Virtual time in steps of a second, the server answering every ping on the way.
    void live(int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            advance(1.0);
            if (sockets.count() > 0 && sockets.last().socket)
                socket().answerPong();
        }
    }
    static QJsonObject definitionJson(const QString &id = QStringLiteral("race-1"))
    {
        return {{"id", id}, {"level", "A1"}, {"mode", "silent"}, {"stations", QJsonArray{}}, {"contentVersion", "1"}};
    }
    // The definition of the last "newRace" sent, or an empty object.
    QJsonObject sentDefinition()
    {
        for (qsizetype i = sent().sent.size() - 1; i >= 0; --i)
            if (sent().message(i).value("t") == "newRace")
                return sent().message(i).value("definition").toObject();
        return {};
    }
};

} // namespace quendal::testing
