/*
 * Turns a held button or hands-free speech into a take and sends its verdict to the matching
 * outcome. holdEnded and heard each start a new flow; their takes go through the turn, come back
 * in takeJudged and are judged there, while a drill take goes to m_drill instead. Callbacks arrive
 * later, so they check that this object still exists and that their flow was not cancelled. stop
 * ends drill, hold, turn and microphone together, and its place before a new assessment matters.
 */
#include "app/road/session/RoadListening.h"

#include <QMetaObject>
#include <QPointer>

#include "app/road/model/RoadGame.h"
#include "app/road/session/RoadDrill.h"
#include "app/road/session/RoadFlows.h"
#include "app/road/session/RoadGateOutcome.h"
#include "app/road/session/RoadMicrophone.h"
#include "app/speech/NoSpeechModels.h"
#include "app/speech/SpeechModels.h"

namespace quendal {

RoadListening::RoadListening(RoadGame &game, SpeakingTurn &turn, RoadMicrophone &mic, RoadDrill &drill,
                             RoadTakeJudge &judge, RoadFlows &flows, RoadGateOutcome &outcome,
                             const LessonModels &models, std::function<QString()> word, QObject *parent)
    : QObject(parent), m_game(game), m_turn(turn), m_mic(mic), m_drill(drill), m_judge(judge), m_flows(flows),
      m_outcome(outcome), m_models(models), m_word(std::move(word))
{
}

void RoadListening::setHolding(bool holding)
{
    if (m_holding == holding)
        return;
    m_holding = holding;
    emit holdingChanged();
}

// Callers get a usable reference even while no models are attached; the pointer is looked up anew
// at each call.
SpeechModels &RoadListening::speechModels() const
{
    return m_models.speech ? *m_models.speech : noSpeechModels();
}

// ---- Hold-to-talk

void RoadListening::holdBegan()
{
    // A press counts when the gate is armed and the recorder runs; a second press during a hold is
    // ignored and does not restart the span.
    if (m_game.phase() != RoadPhase::armed || !m_mic.recording() || m_holding)
        return;
    setHolding(true);
    m_game.listen();
    // The turn holds the span from 0.2 s before the press.
    m_turn.beginHold(speechModels());
}

void RoadListening::holdEnded()
{
    // Also covers the release of a press that holdBegan turned down.
    if (!m_holding)
        return;
    setHolding(false);
    // The phase moved on during the hold, so the span is dropped and the new phase is left alone.
    if (m_game.phase() != RoadPhase::listening) {
        m_turn.stop();
        return;
    }
    // A turn still busy with an earlier take armed no hold: as a hold too short.
    if (m_turn.state() != SpeakingTurn::State::listening) {
        m_game.setPhase(RoadPhase::armed);
        m_turn.waitForPress();
        return;
    }
    // Starting a flow cancels the one before, so this waits until the hold has proved to be a real
    // take.
    const Task task = m_flows.next();
    // Shared, because the callback needs the same take again when the answer arrives.
    const std::shared_ptr<Take> take = m_judge.gateTake(m_word());
    m_turn.endHold(take->word, take->article, speechModels(), takeAnswer(task, take));
}

// ---- Hands-free

void RoadListening::listen()
{
    QPointer<RoadListening> self(this);
    m_turn.listen(m_word(), [self](std::optional<Samples> samples) {
        if (self)
            self->heard(std::move(samples));
    });
}

void RoadListening::stop()
{
    m_drill.end();
    setHolding(false);
    m_turn.stop();
    m_mic.quiet();
}

void RoadListening::heard(std::optional<Samples> samples)
{
    // Stopped, or given up on a silent microphone (which pauses the road): nothing follows.
    if (!samples && m_turn.state() != SpeakingTurn::State::nothingHeard)
        return;
    const Task task = m_flows.next();
    // Read now and captured: the drill may be ended just below, before the queued part has to know
    // what kind of take this was.
    const bool drill = m_drill.active();
    if (!samples && drill)
        m_drill.end();
    // Out of the recorder's callback first: the take removes that callback.
    QPointer<RoadListening> self(this);
    // The queued job does not keep its flow alive. If another flow has replaced it, the lock fails
    // or the flow shows as cancelled, and the job does nothing.
    std::weak_ptr<LessonTask> weak = task;
    QMetaObject::invokeMethod(
        this,
        [self, weak, drill, samples = std::move(samples)] {
            const Task alive = weak.lock();
            if (!self || !alive || alive->isCancelled())
                return;
            // Samples and the drill flag give four ways on: samples in a drill are judged as a
            // drill take, samples alone as the whole word, silence in a drill drops the take, and
            // silence alone shows a note.
            if (samples && drill)
                self->finishDrillTake(alive, *samples);
            else if (samples)
                self->assessTake(alive, *samples);
            else if (drill)
                self->m_outcome.dropTake(alive);
            else
                self->m_outcome.nothingHeard(alive);
        },
        Qt::QueuedConnection);
}

// ---- The take

void RoadListening::passedGate(const SpeakingTurn::Take &take)
{
    // The phase changes after listening has ended, and the take's samples are kept under the
    // gate's word with their measured duration.
    stop();
    m_game.setPhase(RoadPhase::assessing);
    m_judge.keep(m_word(), take.samples, take.gated.measurement.duration);
}

std::function<void(std::optional<SpeakOutcome>)> RoadListening::takeAnswer(const Task &task,
                                                                           const std::shared_ptr<Take> &take)
{
    return [self = QPointer<RoadListening>(this), task, take](std::optional<SpeakOutcome> outcome) {
        if (self && !task->isCancelled())
            self->takeJudged(task, take, std::move(outcome));
    };
}

void RoadListening::assessTake(const Task &task, Samples samples)
{
    // stop also stops the turn, so it must precede assess; called afterwards it would hit the
    // assessment just begun.
    stop();
    const std::shared_ptr<Take> take = m_judge.gateTake(m_word());
    m_turn.assess(std::move(samples), take->word, take->article, speechModels(), takeAnswer(task, take));
}

void RoadListening::finishDrillTake(const Task &task, Samples samples)
{
    // The judgement of a drill take is no silent microphone: the turn watches no more.
    stop();
    m_drill.judge(task, std::move(samples));
}

void RoadListening::takeJudged(const Task &task, const std::shared_ptr<Take> &take,
                               std::optional<SpeakOutcome> outcome)
{
    // Read before stop, which acts on the turn and could change its state; the judge needs the
    // state in which the answer came.
    const SpeakingTurn::State state = m_turn.state();
    // This returns before stop, which would quiet the microphone that the next press needs.
    if (!outcome && state == SpeakingTurn::State::holdHint) {
        // A hold too short to judge: the gate waits for the button again, still listening.
        m_game.setPhase(RoadPhase::armed);
        m_turn.waitForPress();
        return;
    }
    stop();
    QPointer<RoadListening> self(this);
    // The judge answers through a callback, so object and flow are checked once more before the
    // outcome touches the game.
    m_judge.judge(task, take, std::move(outcome), state, [self, task](RoadTakeJudge::Verdict verdict) {
        if (!self || task->isCancelled())
            return;
        switch (verdict.kind) {
        case RoadTakeJudge::Verdict::Kind::opened:
            self->m_outcome.opened(task);
            return;
        case RoadTakeJudge::Verdict::Kind::blocked:
            self->m_outcome.blocked(task);
            return;
        case RoadTakeJudge::Verdict::Kind::note:
            self->m_outcome.showNote(task, verdict.note);
            return;
        }
    });
}

} // namespace quendal
