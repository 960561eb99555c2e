#pragma once
// One race round: the definition being driven, the racers (the learner, the practice ghost and
// rivals, or a server room's players) with the race engine, and the flow on the user-interface
// thread — start overview and countdown, the race clock, the own car's drive and each
// station's prompt and answers, the five-second stop, the finish with the ghost's times and the
// celebration, and the room's events. The round coordinates its parts: the racers, the timed
// tasks, the toast, the countdown, the station's voice, the microphone at a speaking station, the
// answers at a station, the own finish, the practice rivals' drive, the room's progress reports,
// the horn and reaction limits, the overtake watch and the rematch poll.
//
// Every wait is a LessonTask sleeping on the injected scheduler and kept in the round's tasks;
// stop() cancels them all, and a cancelled task ends without touching the round. A practice
// round draws its rivals from the injected seeded generator, so a seed replays it. An online
// round is the race client's game: it takes the room's messages through handle() and sync() and
// hands its own through `send` (joined to the client by RaceOnlineLink).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/time/Clock.h"
#include "app/foundation/time/Scheduler.h"
#include "app/foundation/values/Required.h"
#include "app/race/client/RaceGameLink.h"
#include "app/race/session/RaceAudio.h"
#include "app/race/session/RaceCountdown.h"
#include "app/race/session/RaceFinish.h"
#include "app/race/session/RaceOnline.h"
#include "app/race/session/RaceOvertakeWatch.h"
#include "app/race/session/RacePracticeRivals.h"
#include "app/race/session/RaceRacers.h"
#include "app/race/session/RaceReactions.h"
#include "app/race/session/RaceRematchPoll.h"
#include "app/race/session/RaceRoomProgress.h"
#include "app/race/session/RaceRoundClock.h"
#include "app/race/session/RaceRoundTasks.h"
#include "app/race/session/RaceSceneTarget.h"
#include "app/race/session/RaceStationAnswers.h"
#include "app/race/session/RaceSpeakingStation.h"
#include "app/race/session/RaceStationVoice.h"
#include "app/race/session/RaceToast.h"
#include "core/race/RaceDefinition.h"
#include "core/race/RaceEngine.h"
#include "core/race/RaceMessage.h"
#include "core/race/RaceRoster.h"
#include "core/race/RaceSounds.h"
#include "core/vocabulary/SeededGenerator.h"

namespace quendal {

class AppSettings;
class ErrorCenter;

class RaceGame : public quendal::RaceGameLink {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The race screen makes one round at a time.")
    Q_PROPERTY(int penaltyRemaining READ penaltyRemaining NOTIFY penaltyRemainingChanged)
    Q_PROPERTY(int hornsLeft READ hornsLeft NOTIFY hornsLeftChanged)
    Q_PROPERTY(bool hornBlocked READ hornBlocked NOTIFY hornBlockedChanged)
    Q_PROPERTY(bool reactionBlocked READ reactionBlocked NOTIFY reactionBlockedChanged)
    Q_PROPERTY(double elapsed READ elapsed NOTIFY elapsedChanged)
    Q_PROPERTY(QString toast READ toastText NOTIFY toastChanged)
    Q_PROPERTY(bool showResult READ showResult NOTIFY showResultChanged)
    Q_PROPERTY(int countdown READ countdownValue NOTIFY countdownChanged)
    Q_PROPERTY(bool pollOpen READ pollOpen NOTIFY pollOpenChanged)
    Q_PROPERTY(bool resultsFinal READ resultsFinal NOTIFY resultsFinalChanged)
    Q_PROPERTY(bool celebrated READ celebrated NOTIFY celebratedChanged)

public:
    using Meta = RaceRacerMeta;
    using Effect = RaceSoundEffect;

    using Standing = RaceRacers::Standing;

    struct Services {
        Required<const Clock> clock;
        Required<Scheduler> scheduler;
        Required<RaceSceneTarget> scene;
        Required<RaceAudio> audio;
        // Where the ghost's times are kept and the reactions setting is read.
        Required<AppSettings> settings;
        // The practice rivals' and the poll's draws.
        SeededGenerator random{0};
        // The learning language's suffix (empty for German). Decides the ghost key.
        std::string languageSuffix;
        // Null: ErrorCenter::shared().
        ErrorCenter *errors = nullptr;
    };

    // A practice round (no `online`) or a round in a server room.
    RaceGame(RaceDefinition definition, std::optional<RaceOnline> online, Services services, QObject *parent = nullptr);
    ~RaceGame() override;

    static std::string ghostKey(const RaceDefinition &definition, std::string_view languageSuffix);
    // The stored ghost times of the definition; empty when missing or not all numbers.
    std::vector<double> storedGhostTimes(const std::string &key) const;

    // ---- Data
    const RaceDefinition &definition() const { return m_definition; }
    const QString &roundID() const { return m_roundID; }
    const std::optional<RaceOnline> &online() const { return m_online; }
    bool isPractice() const { return !m_online; }
    const std::string &selfID() const { return m_racers.selfID(); }
    const RaceEngine &engine() const { return m_racers.engine(); }
    const std::vector<Meta> &metas() const { return m_racers.metas(); }
    const std::vector<double> &ghostTimes() const { return m_racers.ghostTimes(); }
    // The track scene the round drives (the race screen shows it).
    const std::shared_ptr<RaceSceneTarget> &scene() const { return m_s.scene; }
    int penaltyRemaining() const { return m_answers.penaltyRemaining(); }
    int hornsLeft() const { return m_reactions.hornsLeft(); }
    bool hornBlocked() const { return m_reactions.hornBlocked(); }
    bool reactionBlocked() const { return m_reactions.reactionBlocked(); }
    double elapsed() const { return m_clock.elapsed(); }
    const std::optional<QString> &toast() const { return m_toast.text(); }
    const std::set<std::string> &offline() const { return m_racers.offline(); }
    bool showResult() const { return m_showResult; }
    const std::optional<int> &countdown() const { return m_countdown.value(); }
    bool pollOpen() const { return m_poll.isOpen(); }
    const std::map<std::string, std::optional<bool>> &pollVotes() const { return m_poll.votes(); }
    const std::optional<bool> &pollDecision() const { return m_poll.decision(); }
    const std::vector<std::string> &lastOrder() const { return m_overtakes.lastOrder(); }
    bool resultsFinal() const { return m_finish.resultsFinal(); }
    bool celebrated() const { return m_finish.celebrated(); }
    Instant tapBlockedUntil() const { return m_answers.tapBlockedUntil(); }
    Instant startedAt() const { return m_clock.startedAt(); }
    // Running tasks of the round.
    int runningTasks() const;

    // The race screen's actions.
    void setOnRematch(std::function<void()> action) { m_onRematch = std::move(action); }
    void setOnNewRace(std::function<void(const RaceDefinition &, const std::vector<RacePlayer> &)> action)
    {
        m_onNewRace = std::move(action);
    }

    // ---- Views
    std::vector<Standing> standings() const;
    int othersPresent() const;
    std::vector<QString> waitingNames() const;
    QString name(const std::string &id) const;
    // The station at the own progress; none past the last.
    std::optional<RaceStation> currentStation() const;
    // Seconds on the race clock.
    double raceClock() const;

    // ---- Flow
    void start();
    void stop();
    void setActive(bool active);
    void drive();
    void beginStation();
    void listen(const RaceStation &station);
    void heard(const SpeakOutcome &outcome);
    void replay();
    void skip();
    void startRivals();
    void moveOther(const std::string &id);
    void resume();
    void setOffline(const std::string &id, bool offline);
    void showToast(const QString &text);
    void checkRaceEnd();

    // ---- Answers and finish
    void pick(int option);
    void settle(RaceEngine::Answer answer);
    void resolve(bool correct);
    void celebrate(int place);

    // ---- Room events, horn, reactions
    void handle(const RaceMessage &message) override;
    void sync(const std::vector<RacePlayer> &players) override;
    void honk();
    void react(const QString &emoji);
    void checkOvertakes();

    // ---- Rematch poll
    void openPoll();
    void closePoll(bool final);
    void vote(bool yes);
    // The finish panel's "Show result": the results replace the race (once).
    void revealResults() { setShowResult(true); }

signals:
    void engineChanged();
    void penaltyRemainingChanged();
    void hornsLeftChanged();
    void hornBlockedChanged();
    void reactionBlockedChanged();
    void elapsedChanged();
    void toastChanged();
    void offlineChanged();
    void showResultChanged();
    void countdownChanged();
    void pollOpenChanged();
    void pollVotesChanged();
    void pollDecisionChanged();
    void lastOrderChanged();
    void resultsFinalChanged();
    void celebratedChanged();
    void tapBlockedUntilChanged();
    void startedAtChanged();
    // A message for the room (online only): "mistake", "advance", "horn", "emoji", "vote".
    void send(const quendal::RaceMessage &message);
    // Touch feedback after an answer or at the finish (success or error); this platform has none.
    void haptic(bool success);
    // An effect was handed to the player.
    void effectPlayed(quendal::RaceSoundEffect effect);

private:
    using Task = RaceRoundTasks::Task;

    QString toastText() const { return toast().value_or(QString()); }
    int countdownValue() const { return m_countdown.value().value_or(-1); }
    Instant now() const { return m_s.clock->now(); }

    void play(Effect effect);
    void mutateEngine(const std::function<void(RaceEngine &)> &change);
    void sendMessage(const RaceMessage &message);
    const Meta *meta(const std::string &id) const { return m_racers.meta(id); }

    // The race clock's origin: the server's start online, else now.
    Instant raceStart() const;
    // The start signal: the race clock starts and the cars drive off.
    void driveOff();
    // The station's prompt on arrival, or `again` from the listen button.
    void playPrompt(const RaceStation &station, bool again);
    void stationPassed();
    void endOfRace();
    // The poll decided for a rematch.
    void rematchAgreed();
    void handleOther(const RaceMessage &message, const Meta &other);
    // Another racer's horn: its sound, its mark over the car and a toast.
    void otherHonked(const std::string &id);
    bool hideReactions() const;

    void setShowResult(bool value);

    Services m_s;
    RaceDefinition m_definition;
    QString m_roundID;
    std::optional<RaceOnline> m_online;
    RaceRacers m_racers;
    RaceRoundTasks m_tasks;
    RaceToast m_toast;
    RaceCountdown m_countdown;
    RaceReactions m_reactions;
    RaceOvertakeWatch m_overtakes;
    RaceRematchPoll m_poll;
    RaceStationVoice m_voice;
    RacePracticeRivals m_rivals;
    RaceRoomProgress m_room;
    RaceSpeakingStation m_speaking;
    RaceStationAnswers m_answers;
    RaceFinish m_finish;
    bool m_showResult = false;
    std::function<void()> m_onRematch;
    std::function<void(const RaceDefinition &, const std::vector<RacePlayer> &)> m_onNewRace;
    RaceRoundClock m_clock;
};

} // namespace quendal
