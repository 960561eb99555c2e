#pragma once
// Clients of an attacker, each kind from a loopback address of its own, on a thread of its own:
// they come back as soon as the server drops them, for as long as they run.
#include <atomic>
#include <map>

#include <QHostAddress>
#include <QString>
#include <QThread>

namespace quendal::bench {

enum class Attack {
    BackFlood,  // in a race of their own with a large definition, they read nothing and send
                // "leaveRace" and "back" fast: each "back" is answered with the whole room
    Flood,      // messages far over the flood limit, again and again
    Guessing,   // "join" with drawn room codes, as fast as the rate limit lets through
    Sockets,    // 3,000 connections at once that never greet
    Rooms,      // open a room, start the largest race the server takes in it, hang up, again
    Spread,     // guessing as above, each client from a loopback address of its own
};

QString attackName(Attack attack);

class AttackThread final : public QThread {
public:
    AttackThread(Attack attack, QHostAddress source, quint16 port);
    ~AttackThread() override;

    // Stops and ends the thread; the counters stand afterwards.
    void finish();
    Attack kind() const { return m_attack; }
    // Connections the server accepted (answered 101), and those it refused or dropped.
    int accepted() const { return m_accepted.load(); }
    int closed() const { return m_closed.load(); }
    const std::map<QString, int> &answers() const { return m_answers; } // "error" codes heard

protected:
    void run() override;

private:
    Attack m_attack;
    QHostAddress m_source;
    quint16 m_port;
    std::atomic<bool> m_finishing{false};
    std::atomic<int> m_accepted{0};
    std::atomic<int> m_closed{0};
    std::map<QString, int> m_answers;
};

} // namespace quendal::bench
