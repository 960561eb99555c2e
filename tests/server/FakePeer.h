#pragma once
// A connection that records what the server sends it.
#include <optional>
#include <vector>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include "server/Peer.h"

namespace quendal::server::testing {

class FakePeer final : public Peer {
public:
    void send(const WireMessage &message) override { received.push_back(message.json()); }
    void close(const QString &reason) override { closedWith = reason; }
    QString address() const override { return from; }

    // Messages of a type, oldest first.
    std::vector<QJsonObject> all(const QString &type) const
    {
        std::vector<QJsonObject> out;
        for (const QJsonObject &m : received)
            if (m.value(QLatin1String("t")).toString() == type)
                out.push_back(m);
        return out;
    }
    // The last message of a type, or an empty object.
    QJsonObject last(const QString &type) const
    {
        const auto found = all(type);
        return found.empty() ? QJsonObject{} : found.back();
    }
    int count(const QString &type) const { return int(all(type).size()); }
    void clear() { received.clear(); }

    std::vector<QJsonObject> received;
    std::optional<QString> closedWith;
    QString from; // the client's address, empty: not known // the reason, once the server closed the connection
};

} // namespace quendal::server::testing
