#pragma once
// Race sockets the test drives by hand: it opens them, feeds them frames, fails them and answers
// their pings. Each socket's record outlives the socket (the client deletes sockets it gives up).
#include <memory>
#include <vector>

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>

#include "app/race/client/RaceSocket.h"

namespace quendal::testing {

class FakeRaceSocket final : public RaceSocket {
public:
    struct Record {
        QUrl url;
        QStringList sent;
        int pings = 0;
        std::vector<quint16> closes;
        bool refuseSends = false;
        QPointer<FakeRaceSocket> socket;
        // The "t" of every sent frame.
        QStringList types() const
        {
            QStringList out;
            for (const QString &s : sent)
                out << QJsonDocument::fromJson(s.toUtf8()).object().value("t").toString();
            return out;
        }
        QJsonObject message(qsizetype i) const { return QJsonDocument::fromJson(sent.at(i).toUtf8()).object(); }
    };

    FakeRaceSocket(QObject *parent, std::shared_ptr<Record> record) : RaceSocket(parent), m_record(std::move(record))
    {
        m_record->socket = this;
    }

    void open(const QUrl &url) override { m_record->url = url; }
    bool isOpen() const override { return m_open; }
    bool sendText(const QString &text) override
    {
        if (!m_open || m_record->refuseSends)
            return false;
        m_record->sent << text;
        return true;
    }
    void ping() override { ++m_record->pings; }
    void close(quint16 code) override
    {
        m_open = false;
        m_record->closes.push_back(code);
    }

    // The handshake ends.
    void accept()
    {
        m_open = true;
        emit opened();
    }
    void receive(const QByteArray &json) { emit frameReceived(json); }
    void receive(const QJsonObject &m) { receive(QJsonDocument(m).toJson(QJsonDocument::Compact)); }
    void fail(const QString &reason = QStringLiteral("NSPOSIXErrorDomain 57"))
    {
        m_open = false;
        emit failed(reason);
    }
    void answerPong() { emit pongReceived(); }

private:
    std::shared_ptr<Record> m_record;
    bool m_open = false;
};

// A racer as the server sends it, with `more` over the defaults.
inline QJsonObject racerJson(const QString &id, const QJsonObject &more = {})
{
    QJsonObject p{{"id", id},       {"name", "Racer " + id}, {"color", "red"},  {"lane", 0},
                  {"online", true}, {"progress", 0},         {"mistakes", 0},   {"crosses", 0},
                  {"finished", false}};
    for (auto it = more.begin(); it != more.end(); ++it)
        p.insert(it.key(), it.value());
    return p;
}

// The factory a client is given, and every socket it made.
struct FakeRaceSockets {
    std::vector<std::shared_ptr<FakeRaceSocket::Record>> made;

    RaceSocketFactory factory()
    {
        return [this](QObject *parent) {
            made.push_back(std::make_shared<FakeRaceSocket::Record>());
            return new FakeRaceSocket(parent, made.back());
        };
    }
    int count() const { return int(made.size()); }
    FakeRaceSocket::Record &last() { return *made.back(); }
    FakeRaceSocket &socket() { return *made.back()->socket; }
};

} // namespace quendal::testing
