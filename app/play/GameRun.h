#pragma once
// One run of a timed quiz game: the round, the score, the current and longest streak and the
// right answers, and the countdown of the current question, written every 50 ms from the
// monotonic clock. It knows nothing of questions: the play screen feeds it each verdict and
// moves it on. A question is scored once; a question that runs out of time is scored wrong and
// then timedOut() is emitted. Setters notify only real changes. UI thread only.
#include <chrono>
#include <memory>
#include <optional>

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/time/Clock.h"
#include "app/foundation/time/Scheduler.h"
#include "core/games/GameScoring.h"
#include "core/vocabulary/Levels.h"

namespace quendal {

class Haptics;

class GameRun : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the play screen")
    Q_PROPERTY(QString id READ id CONSTANT FINAL)
    Q_PROPERTY(QString level READ levelCode CONSTANT FINAL)
    Q_PROPERTY(int rounds READ rounds CONSTANT FINAL)
    Q_PROPERTY(double seconds READ seconds CONSTANT FINAL)
    Q_PROPERTY(int round READ round NOTIFY roundChanged FINAL)
    Q_PROPERTY(int points READ points NOTIFY tallyChanged FINAL)
    Q_PROPERTY(int streak READ streak NOTIFY tallyChanged FINAL)
    Q_PROPERTY(int best READ best NOTIFY tallyChanged FINAL)
    Q_PROPERTY(int correct READ correct NOTIFY tallyChanged FINAL)
    // The fraction of the question's time left, 1 down to 0; undefined when untimed or answered.
    Q_PROPERTY(QVariant timeLeft READ timeLeftValue NOTIFY timeLeftChanged FINAL)
    Q_PROPERTY(bool answered READ answered NOTIFY answeredChanged FINAL)
    // The verdict of the current question; undefined before the answer.
    Q_PROPERTY(QVariant lastCorrect READ lastCorrectValue NOTIFY answeredChanged FINAL)
    Q_PROPERTY(bool finished READ finished NOTIFY finishedChanged FINAL)

public:
    static constexpr std::chrono::milliseconds kTick{50};

    // `seconds` ≤ 0: untimed. `haptics` tells each verdict and must outlive the run. Empty clock
    // or scheduler: the app's.
    GameRun(QString id, CEFRLevel level, int rounds, double seconds, Haptics &haptics,
            std::shared_ptr<const Clock> clock = {}, std::shared_ptr<Scheduler> scheduler = {},
            QObject *parent = nullptr);
    ~GameRun() override;

    QString id() const { return m_id; }
    CEFRLevel level() const { return m_level; }
    QString levelCode() const;
    int rounds() const { return m_rounds; }
    double seconds() const { return m_seconds; }
    int round() const { return m_round; }
    const GameTally &tally() const { return m_tally; }
    int points() const { return m_tally.points; }
    int streak() const { return m_tally.streak; }
    int best() const { return m_tally.best; }
    int correct() const { return m_tally.correct; }
    std::optional<double> timeLeft() const { return m_timeLeft; }
    bool answered() const { return m_answered; }
    std::optional<bool> lastCorrect() const { return m_lastCorrect; }
    bool finished() const { return m_finished; }
    // The countdown of the current question runs.
    bool clockRunning() const { return m_clock.isActive(); }

    // Begins the question at round(): unanswered, and its countdown when timed.
    void startRound();
    // Scores the current question; nothing when it has been scored already.
    void answer(bool correct);
    // The next question, or the end of the run after the last.
    void next();
    // Stops the countdown (the screen has gone); the next startRound() starts it again.
    void stopClock();

signals:
    void roundChanged();
    void tallyChanged();
    void timeLeftChanged();
    void answeredChanged();
    void finishedChanged();
    // The current question ran out of time and has been scored wrong.
    void timedOut();

private:
    QVariant timeLeftValue() const { return m_timeLeft ? QVariant(*m_timeLeft) : QVariant(); }
    QVariant lastCorrectValue() const { return m_lastCorrect ? QVariant(*m_lastCorrect) : QVariant(); }
    void tick();
    void setTimeLeft(std::optional<double> left);
    void setAnswered(bool answered, std::optional<bool> verdict);

    const QString m_id;
    const CEFRLevel m_level;
    const int m_rounds;
    const double m_seconds;
    Haptics &m_haptics;
    std::shared_ptr<const Clock> m_time;
    std::shared_ptr<Scheduler> m_scheduler;
    int m_round = 0;
    GameTally m_tally;
    std::optional<double> m_timeLeft;
    bool m_answered = false;
    std::optional<bool> m_lastCorrect;
    bool m_finished = false;
    std::chrono::nanoseconds m_started{0};
    ScheduledJob m_clock;
};

} // namespace quendal
