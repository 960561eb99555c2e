#pragma once
// What follows a gate's take or its skip: nothing heard and the notes (the second leads to the
// decision), the opened gate (the word heard once more when it was produced from the sign alone),
// the blocked gate (shown again, its syllable drilled, or softly passed at the last try), the
// skip, and a dropped drill take; each gate's result is told to whoever listens for it.
#include <functional>
#include <memory>

#include <QObject>
#include <QString>

#include "app/foundation/devices/Haptics.h"
#include "app/road/session/RoadLog.h"
#include "app/speech/turn/LessonTask.h"

namespace quendal {

class Clock;
class GameSounds;
class RoadAmbience;
class RoadDrill;
class RoadFlows;
class RoadGame;
class RoadReferencePlayer;
class RoadTakeJudge;
class SpeakingTurn;
struct RoadStores;

class RoadGateOutcome : public QObject {
    Q_OBJECT

public:
    using Task = std::shared_ptr<LessonTask>;
    // word, passed and not revealed, passed on the first try.
    using GateResult = std::function<void(const QString &word, bool correct, bool pronunciationOK)>;

    // What the outcome asks of the road around it.
    struct Road {
        // The current gate's word.
        std::function<QString()> word;
        // The gate listens hands-free after a note.
        std::function<bool()> autoListen;
        // Listening ends.
        std::function<void()> stopListening;
        // The gate armed for a new take, without the reference, as the flow `task`.
        std::function<void(const Task &task, bool listen)> rearm;
        // The whole gate again, as the flow `task`.
        std::function<void(const Task &task)> presentGate;
        // The drive to the next gate, as the flow `task`.
        std::function<void(const Task &task)> driveOn;
        // The touch feedback of an opened or blocked gate.
        std::function<void(Haptics::Notification)> haptic;
    };

    // `stores` are the session's, read at every gate: the play screen attaches them after the
    // session is made.
    RoadGateOutcome(RoadGame &game, SpeakingTurn &turn, RoadFlows &flows, GameSounds &sounds, RoadAmbience &ambience,
                    RoadDrill &drill, RoadReferencePlayer &player, const RoadTakeJudge &judge,
                    const RoadStores &stores, std::shared_ptr<const Clock> clock, RoadLog log, Road road,
                    QObject *parent = nullptr);

    // Notes shown since the gate was last presented afresh.
    int noteCount() const { return m_noteCount; }
    void setNoteCount(int count);
    void setOnGateResult(GateResult handler) { m_onGateResult = std::move(handler); }
    // The last attempt told to the gate-result handler, if there is one.
    void reportGateResult();

    void nothingHeard(const Task &task);
    // `note` shown; after it the gate is armed again, or after the last note the decision shows.
    void showNote(const Task &task, const QString &note);
    void opened(const Task &task);
    void blocked(const Task &task);
    // Skips the current gate: a heart lost, the word kept to review, then the drive on.
    void skip(const Task &task);
    // A drill take that was nothing: the whole gate again after a pause.
    void dropTake(const Task &task);

signals:
    void noteCountChanged();

private:
    void softPass(const Task &task);

    RoadGame &m_game;
    SpeakingTurn &m_turn;
    RoadFlows &m_flows;
    GameSounds &m_sounds;
    RoadAmbience &m_ambience;
    RoadDrill &m_drill;
    RoadReferencePlayer &m_player;
    const RoadTakeJudge &m_judge;
    const RoadStores &m_stores;
    std::shared_ptr<const Clock> m_clock;
    RoadLog m_log;
    Road m_road;
    int m_noteCount = 0;
    GateResult m_onGateResult;
};

} // namespace quendal
