#pragma once
// Listening at an armed gate: hands-free or hold-to-talk, the take through the speaking turn
// (its gate, then its model run) to the judge, and the verdict handed on to the gate's outcome;
// a drill take goes to the drill instead. What the turn hears comes out of the recorder's
// callback before anything follows it.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QObject>
#include <QString>

#include "app/road/session/RoadTakeJudge.h"
#include "app/speech/turn/LessonModels.h"
#include "app/speech/turn/LessonTask.h"
#include "app/speech/turn/SpeakingTurn.h"

namespace quendal {

class RoadDrill;
class RoadFlows;
class RoadGame;
class RoadGateOutcome;
class RoadMicrophone;
class SpeechModels;

class RoadListening : public QObject {
    Q_OBJECT

public:
    using Task = std::shared_ptr<LessonTask>;
    using Samples = std::vector<float>;

    // `models` are the session's, read at every take: the play screen attaches them after the
    // session is made. `word` is the current gate's word.
    RoadListening(RoadGame &game, SpeakingTurn &turn, RoadMicrophone &mic, RoadDrill &drill, RoadTakeJudge &judge,
                  RoadFlows &flows, RoadGateOutcome &outcome, const LessonModels &models,
                  std::function<QString()> word, QObject *parent = nullptr);

    // The hold button is down on an armed gate.
    bool holding() const { return m_holding; }
    void holdBegan();
    void holdEnded();
    // The turn listens hands-free for the gate's word (or the drill's syllable).
    void listen();
    // Listening ends: the drill and hold flags, the chunk callback and the level meter.
    void stop();
    // A take past the turn's gate: the gate is judging, and the take is kept.
    void passedGate(const SpeakingTurn::Take &take);

signals:
    void holdingChanged();

private:
    using Take = RoadTakeJudge::Take;

    // What the turn heard hands-free: a take, or none with its state saying why.
    void heard(std::optional<Samples> samples);
    void assessTake(const Task &task, Samples samples);
    void finishDrillTake(const Task &task, Samples samples);
    // What the turn calls back with for `take` in the flow `task`.
    std::function<void(std::optional<SpeakOutcome>)> takeAnswer(const Task &task, const std::shared_ptr<Take> &take);
    // The turn's answer: an outcome to judge, or none with the turn's state saying why.
    void takeJudged(const Task &task, const std::shared_ptr<Take> &take, std::optional<SpeakOutcome> outcome);
    // The package's speech models; without a package, models that hold nothing.
    SpeechModels &speechModels() const;
    void setHolding(bool holding);

    RoadGame &m_game;
    SpeakingTurn &m_turn;
    RoadMicrophone &m_mic;
    RoadDrill &m_drill;
    RoadTakeJudge &m_judge;
    RoadFlows &m_flows;
    RoadGateOutcome &m_outcome;
    const LessonModels &m_models;
    std::function<QString()> m_word;
    bool m_holding = false;
};

} // namespace quendal
