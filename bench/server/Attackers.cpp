/*
 * Puts one kind of abusive load on the race server from a thread with an event loop of its own.
 * run() builds the clients, whose socket callbacks greet the server, react to its messages and
 * note when to reconnect, while a 20 ms timer reopens sockets that are due and sends the repeated
 * traffic. Callbacks and timer share the clients on that one thread without locks. The map of
 * answers is not atomic, so it may be read only after finish() has returned.
 */
#include "bench/server/Attackers.h"

#include <memory>
#include <random>
#include <vector>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include "bench/server/LoadSocket.h"
#include "tests/support/RaceDefinitionJson.h"

namespace quendal::bench {

namespace {

constexpr qint64 kMs = 1'000'000;

QByteArray encode(const QJsonObject &m)
{
    return QJsonDocument(m).toJson(QJsonDocument::Compact);
}

// The largest race definition the server relays: 100 stations of the app's shape with long
// prompts, just under the bound on a definition's size.
QJsonObject largeDefinition()
{
    return test::appRaceJson(100, "attack", 340);
}

struct Attacker {
    LoadSocket socket;
    int index = 0;
    // Lets the timer send this client's traffic. A flood client gets it as soon as its room
    // exists, with no race running; in back-flood only the host of a pair does.
    bool racing = false;
    // Time on the nowNs() clock at which the timer reopens the socket; 0 means nothing is due.
    qint64 reconnectAt = 0;
    int sent = 0;
    int step = 0;
    QString code; // back-flood: the room of the pair
    Attacker *partner = nullptr;
    QHostAddress source;
};

} // namespace

QString attackName(Attack attack)
{
    switch (attack) {
    case Attack::BackFlood:
        return QStringLiteral("back-flood");
    case Attack::Flood:
        return QStringLiteral("flood");
    case Attack::Guessing:
        return QStringLiteral("guessing");
    case Attack::Sockets:
        return QStringLiteral("sockets");
    case Attack::Rooms:
        return QStringLiteral("rooms");
    case Attack::Spread:
        return QStringLiteral("spread-guessing");
    }
    return {};
}

AttackThread::AttackThread(Attack attack, QHostAddress source, quint16 port)
    : m_attack(attack)
    , m_source(std::move(source))
    , m_port(port)
{
    start();
}

AttackThread::~AttackThread()
{
    // A QThread must not be destroyed while it runs, so this waits for run() to end.
    finish();
}

void AttackThread::finish()
{
    m_finishing.store(true);
    wait();
}

void AttackThread::run()
{
    // Back-flood needs an even count, because the host at index i reaches for its partner at i +
    // 1.
    const int count = m_attack == Attack::Sockets ? 3000 : m_attack == Attack::Spread ? 200 : 50;
    std::mt19937 random(quint32(m_attack) + 99);
    const QByteArray definition = encode({{"t", "newRace"}, {"definition", largeDefinition()}});
    std::vector<std::unique_ptr<Attacker>> attackers;
    for (int i = 0; i < count; ++i) {
        auto a = std::make_unique<Attacker>();
        // The callbacks keep this raw pointer. It stays valid when the vector grows, since only
        // the unique_ptrs move, not the clients.
        Attacker *self = a.get();
        a->index = i;
        // Back-flood: in pairs, an even attacker hosting and flooding, the odd one after it sitting
        // in the race, so that the race goes on while the first leaves and comes back.
        if (m_attack == Attack::BackFlood && i % 2 == 1)
            a->partner = attackers.back().get();
        a->socket.onOpen = [this, self] {
            ++m_accepted;
            const QString token =
                QStringLiteral("attack-%1-%2-%3").arg(attackName(m_attack), self->source.toString()).arg(self->index);
            // A back-flood host that returns already has a code and joins its old room instead of
            // creating another; the partner has no code of its own and reads the host's.
            const QString code = self->partner ? self->partner->code : self->code;
            if (m_attack == Attack::BackFlood && !code.isEmpty())
                self->socket.send(encode({{"t", "join"}, {"token", token}, {"code", code}}));
            else if (m_attack == Attack::Flood || m_attack == Attack::Rooms || (m_attack == Attack::BackFlood && !self->partner))
                self->socket.send(encode(
                    {{"t", "create"}, {"token", m_attack == Attack::Rooms ? token + QString::number(self->sent++) : token}}));
        };
        a->socket.onText = [this, self, &definition, &attackers](const QByteArray &text) {
            const QJsonObject m = QJsonDocument::fromJson(text).object();
            const QString t = m.value("t").toString();
            if (t == "error")
                ++m_answers[m.value("msg").toString()];
            if (m_attack == Attack::BackFlood) {
                // The partner may connect before or after the room exists: if already open it is
                // told to join here, otherwise its own onOpen finds the code.
                if (t == "room" && !self->partner) {
                    self->code = m.value("code").toString();
                    Attacker &partner = *attackers[std::size_t(self->index + 1)];
                    if (partner.socket.isOpen() && m.value("state").toString() == "lobby")
                        partner.socket.send(encode({{"t", "join"},
                                                    {"token", QStringLiteral("attack-%1-%2-%3")
                                                                  .arg(attackName(m_attack), partner.source.toString())
                                                                  .arg(partner.index)},
                                                    {"code", self->code}}));
                }
                if (t == "joined" && !self->partner)
                    self->socket.send(definition);
                if ((t == "room" && m.value("state").toString() == "running") || t == "race") {
                    self->racing = !self->partner;
                    self->socket.stopReading();
                }
            }
            if (m_attack == Attack::Flood && t == "room")
                self->racing = true;
            if (m_attack == Attack::Rooms && t == "room")
                self->socket.send(definition); // a race of one, then gone
            if (m_attack == Attack::Rooms && (t == "race" || t == "error")) {
                self->socket.abort(); // gone without a word; back soon for the next room
                self->reconnectAt = nowNs() + 100 * kMs;
            }
        };
        a->socket.onClosed = [this, self] {
            ++m_closed;
            self->racing = false;
            // Refused sockets come back after a second: the source address has only so many ports.
            self->reconnectAt = nowNs() + (m_attack == Attack::Sockets ? 1000 : 100) * kMs;
        };
        a->source = m_attack == Attack::Spread ? QHostAddress(m_source.toIPv4Address() + quint32(i)) : m_source;
        a->socket.open(a->source, m_port);
        attackers.push_back(std::move(a));
    }
    const QByteArray leave = encode({{"t", "leaveRace"}});
    const QByteArray back = encode({{"t", "back"}});
    const QByteArray emoji = encode({{"t", "emoji"}, {"e", "x"}});
    QTimer stepper;
    QObject::connect(&stepper, &QTimer::timeout, [&] {
        const qint64 now = nowNs();
        for (auto &a : attackers) {
            if (a->reconnectAt > 0 && now >= a->reconnectAt) {
                // Cleared before opening, or the next tick would open the socket again.
                a->reconnectAt = 0;
                a->socket.open(a->source, m_port);
            }
            if (!a->socket.isOpen())
                continue;
            switch (m_attack) {
            case Attack::BackFlood:
                // Just under the 20 a second that pass (what is dropped counts too): half of them
                // "back", each answered with the room and its large definition.
                if (a->racing && a->step++ % 3 == 0)
                    a->socket.send(a->sent++ % 2 ? back : leave);
                break;
            case Attack::Flood:
                // 100 messages in a 20 ms tick make 5,000 a second from one client.
                if (a->racing)
                    for (int i = 0; i < 100; ++i)
                        a->socket.send(emoji);
                break;
            case Attack::Guessing:
            case Attack::Spread: {
                QString code;
                for (int i = 0; i < 6; ++i)
                    code.append(QLatin1Char(char('A' + random() % 26)));
                if (a->sent++ % 2 == 0) // 25 a second
                    a->socket.send(encode({{"t", "join"}, {"token", QStringLiteral("guess-%1").arg(a->index)}, {"code", code}}));
                break;
            }
            case Attack::Sockets:
                break; // open and silent: the greeting deadline closes them
            }
        }
        if (m_finishing.load()) {
            // The flag is polled here so that the sockets are aborted on the thread that uses
            // them; finish() only sets it and waits, up to a tick longer than the shutdown itself.
            for (auto &a : attackers)
                a->socket.abort();
            quit();
        }
    });
    stepper.start(20);
    exec();
    attackers.clear();
}

} // namespace quendal::bench
