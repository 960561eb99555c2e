#pragma once
// The process's clock and scheduler (AppTime) for a journey: virtual time that runs steadily at
// a few times real time, so every wait of the app runs in order as it would, only sooner, and
// that moves on by whole days at once when the learner comes back tomorrow. The learner's voice
// is fed at the same pace (LearnerVoice follows this clock). Installed for the rest of the
// process: objects of the app hold it until their very end.
#include <memory>

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace quendal {
class VirtualTime;
}

namespace quendal::testing {

class JourneyClock : public QObject {
public:
    // Journeys spend their time waiting on the app's delays and the learner's takes, not on
    // processors; the model's real work still fits in a take's trailing silence at this pace.
    static constexpr int fastPace = 4;

    // Starts at the system's present and runs at the fast pace from now on.
    JourneyClock();
    ~JourneyClock() override;

    // Virtual milliseconds per real one from now on. Games against the clock (races, the road)
    // need 1: their stations and rivals run against the test's taps, which wait for real frames;
    // so does a microphone fed in real time.
    void setPace(int pace) { m_pace = pace; }

    // The wall clock moves on by `days`; what waits keeps waiting as long as it would.
    void passDays(int days);

private:
    void keepPace();

    std::shared_ptr<VirtualTime> m_time;
    QElapsedTimer m_real;
    qint64 m_realMs = 0;
    int m_pace = fastPace;
    QTimer m_tick;
};

} // namespace quendal::testing
