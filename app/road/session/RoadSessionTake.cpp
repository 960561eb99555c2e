// The ear and the judge of a gate: the meter of the chunks the turn hears, and what the road does
// with a take the speaking turn heard and judged — its hands-free trigger and watchdog, its gate,
// the kept recording, the listen-only pass and the model run are the turn's; the article, the
// reference self-test, the game's verdict, the word's history and the verdict line are the road's.
#include <algorithm>

#include <QMetaObject>
#include <QPointer>

#include "app/audio/WavFile.h"
#include "app/foundation/log/Log.h"
#include "app/foundation/stores/FreshId.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/foundation/stores/WordProgressStore.h"
#include "app/road/model/RoadPhones.h"
#include "app/road/session/RoadSession.h"
#include "app/speech/NoSpeechModels.h"
#include "app/speech/SpeechModels.h"
#include "core/audio/RecordingQuality.h"
#include "core/road/RoadSessionLines.h"
#include "core/road/RoadTexts.h"

namespace quendal {

namespace Rules = RoadSessionRules;

void RoadSession::listenForTake()
{
    QPointer<RoadSession> self(this);
    m_turn->listen(currentWord(), [self](std::optional<Samples> samples) {
        if (self)
            self->heard(std::move(samples));
    });
}

void RoadSession::heard(std::optional<Samples> samples)
{
    // Stopped, or given up on a silent microphone (which pauses the road): nothing follows.
    if (!samples && m_turn->state() != SpeakingTurn::State::nothingHeard)
        return;
    const Task task = newFlow();
    const bool drill = m_drillActive;
    if (!samples && drill)
        setDrillActive(false);
    // Out of the recorder's callback first: the take removes that callback.
    QPointer<RoadSession> self(this);
    std::weak_ptr<LessonTask> weak = task;
    QMetaObject::invokeMethod(
        this,
        [self, weak, drill, samples = std::move(samples)] {
            const Task alive = weak.lock();
            if (!self || !alive || alive->isCancelled())
                return;
            if (samples && drill)
                self->finishDrillTake(alive, *samples);
            else if (samples)
                self->assessTake(alive, *samples);
            else if (drill)
                self->dropTake(alive);
            else
                self->nothingHeard(alive);
        },
        Qt::QueuedConnection);
}

bool RoadSession::checkReady() const { return m_models.speech && m_models.speech->isReady(); }

SpeechModels &RoadSession::speechModels() const { return m_models.speech ? *m_models.speech : noSpeechModels(); }

void RoadSession::takePassedGate(const SpeakingTurn::Take &take)
{
    stopListening();
    m_game->setPhase(RoadPhase::assessing);
    m_judge->keep(currentWord(), take.samples, take.gated.measurement.duration);
}

std::function<void(std::optional<SpeakOutcome>)> RoadSession::takeAnswer(const Task &task,
                                                                         const std::shared_ptr<Take> &take)
{
    return [self = QPointer<RoadSession>(this), task, take](std::optional<SpeakOutcome> outcome) {
        if (self && !task->isCancelled())
            self->takeJudged(task, take, std::move(outcome));
    };
}

void RoadSession::assessTake(const Task &task, Samples samples)
{
    stopListening();
    const std::shared_ptr<Take> take = m_judge->gateTake(currentWord());
    m_turn->assess(std::move(samples), take->word, take->article, speechModels(), takeAnswer(task, take));
}

void RoadSession::takeJudged(const Task &task, const std::shared_ptr<Take> &take, std::optional<SpeakOutcome> outcome)
{
    if (!outcome && m_turn->state() == SpeakingTurn::State::holdHint) {
        // A hold too short to judge: the gate waits for the button again, still listening.
        m_game->setPhase(RoadPhase::armed);
        m_turn->waitForPress();
        return;
    }
    stopListening();
    QPointer<RoadSession> self(this);
    m_judge->judge(task, take, std::move(outcome), [self, task](RoadTakeJudge::Verdict verdict) {
        if (!self || task->isCancelled())
            return;
        switch (verdict.kind) {
        case RoadTakeJudge::Verdict::Kind::opened:
            self->gateOpened(task);
            return;
        case RoadTakeJudge::Verdict::Kind::blocked:
            self->gateBlocked(task);
            return;
        case RoadTakeJudge::Verdict::Kind::note:
            self->showNote(task, verdict.note);
            return;
        }
    });
}

} // namespace quendal
