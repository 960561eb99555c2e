#pragma once
// The process's clock and scheduler (AppTime) for a journey: virtual time that keeps pace with
// real time, so every wait of the app runs as it would, and that moves on by whole days at once
// when the learner comes back tomorrow. Installed for the rest of the process: objects of the
// app hold it until their very end.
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
    // Starts at the system's present and keeps pace from now on.
    JourneyClock();
    ~JourneyClock() override;

    // The wall clock moves on by `days`; what waits keeps waiting as long as it would.
    void passDays(int days);

private:
    void keepPace();

    std::shared_ptr<VirtualTime> m_time;
    QElapsedTimer m_real;
    qint64 m_advancedMs = 0;
    QTimer m_pace;
};

} // namespace quendal::testing
