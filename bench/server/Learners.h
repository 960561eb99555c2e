#pragma once
// Honest learners for the load benchmarks: private rooms of six on threads of their own (a room's
// racers share its thread, so the time an "advance" left its sender and the times the five others
// have it are read on one clock without locks). The host starts a race once all six sit, every
// racer answers a station every one to two seconds (never faster than the server lets a person),
// and the host starts the next race soon after the results. A dropped connection comes back to
// the next instance and greets its room again.
#include <atomic>
#include <map>
#include <memory>
#include <vector>

#include <QHostAddress>
#include <QString>
#include <QThread>

namespace quendal::bench {

struct LearnerPlan {
    std::vector<quint16> ports; // the instances; racer i of a room starts on port i % size
    int rooms = 0;
    int stations = 10;
    int arrivalMs = 2000; // the rooms' learners start connecting evenly over this time
    // Learners connect from 127.0.0.<firstSource>, … each address holding perSource of them.
    int firstSource = 2;
    int perSource = 40;
    quint32 seed = 1;
};

// What a thread's learners saw, and after the run what they all saw.
struct LearnerFigures {
    std::vector<double> relayMs;   // an "advance" from its sending to each other racer of the room
    std::vector<double> connectMs; // the WebSocket handshake, first connections
    std::vector<double> greetMs;   // a greeting ("create", "join") to its "room"
    std::map<QString, std::map<QString, qint64>> told;     // token → stats key → deltas told
    std::map<QString, std::map<QString, qint64>> expected; // the same by the rule, from the results
    int racesStarted = 0;
    int racesFinished = 0;
    int roomsUnfinished = 0; // a race whose results nobody heard when the run ended
    int reconnections = 0;
    std::map<QString, int> errors; // "error" messages by code

    void add(const LearnerFigures &other);
};

class LearnerRoom;

// One thread of learners. Counters are read by the driving thread while it runs.
class LearnerThread final : public QThread {
public:
    LearnerThread(const LearnerPlan &plan, int firstRoom, int roomCount);
    ~LearnerThread() override;

    // Rooms whose six racers all greeted it.
    int seated() const { return m_seated.load(); }
    // Rooms with no race running (every race started has its results).
    int idle() const { return m_idle.load(); }
    // From now on hosts start no further race.
    void stopRacing() { m_racing.store(false); }
    // Closes everything and ends the thread; the figures are complete afterwards.
    void finish();
    const LearnerFigures &figures() const { return m_figures; }

protected:
    void run() override;

private:
    LearnerPlan m_plan;
    int m_firstRoom;
    int m_roomCount;
    std::atomic<int> m_seated{0};
    std::atomic<int> m_idle{0};
    std::atomic<bool> m_racing{true};
    std::atomic<bool> m_finishing{false};
    LearnerFigures m_figures;
};

// Quantile q (0…1) of the values, nearest rank; 0 for none.
double percentile(std::vector<double> values, double q);

} // namespace quendal::bench
