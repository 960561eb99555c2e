#pragma once
// The syllable drill of a blocked gate: the drilled syllable played, the drill take armed
// hands-free, the take judged, and after the verdict the drill again or the whole word.
#include <functional>
#include <memory>
#include <vector>

#include <QObject>
#include <QString>

#include "app/foundation/devices/Haptics.h"
#include "app/road/session/RoadDrillJudge.h"
#include "app/speech/turn/LessonTask.h"
#include "core/visuals/SoundVisuals.h"

namespace quendal {

class GameSounds;
class RoadFlows;
class RoadGame;
class RoadMicrophone;
class RoadReferencePlayer;
class SpeakingTurn;

class RoadDrill : public QObject {
    Q_OBJECT

public:
    using Task = std::shared_ptr<LessonTask>;

    // What the drill asks of the road around it.
    struct Road {
        // The current gate's word.
        std::function<QString()> word;
        // The whole word again, as the flow `task`.
        std::function<void(const Task &task)> presentGate;
        // Arms the gate for a take heard hands-free.
        std::function<void()> listen;
        // The touch feedback of a drill take that passed.
        std::function<void(Haptics::Notification)> haptic;
    };

    RoadDrill(RoadGame &game, SpeakingTurn &turn, RoadMicrophone &mic, RoadReferencePlayer &player, RoadFlows &flows,
              GameSounds &sounds, std::unique_ptr<RoadDrillJudge> judge, Road road, QObject *parent = nullptr);

    // A drill take is armed: what the turn hears is the drilled syllable.
    bool active() const { return m_active; }
    // Whatever drill take was armed is over.
    void end() { setActive(false); }

    // Drills `range` of the gate's word in the flow `task`: the syllable played, then the take armed.
    void start(const Task &task, IndexRange range);
    // Judges the drill take `samples`; the verdict decides the flow's next step.
    void judge(const Task &task, std::vector<float> samples);

signals:
    void activeChanged();

private:
    void arm(const Task &task);
    void judged(const Task &task, RoadDrillJudge::Verdict verdict, IndexRange range);
    void setActive(bool active);

    RoadGame &m_game;
    SpeakingTurn &m_turn;
    RoadMicrophone &m_mic;
    RoadReferencePlayer &m_player;
    RoadFlows &m_flows;
    GameSounds &m_sounds;
    std::unique_ptr<RoadDrillJudge> m_judge;
    Road m_road;
    bool m_active = false;
};

} // namespace quendal
