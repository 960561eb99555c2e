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

void RoadSession::handleChunk(double levelDBFS)
{
    m_smoothedLevel = Rules::smoothedMeter(m_smoothedLevel, levelDBFS);
    if (const auto shown = Rules::meterToShow(m_smoothedLevel, m_micLevel))
        setMicLevel(*shown);
}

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

QString RoadSession::text(std::string_view key) const
{
    return QString::fromStdString(m_texts(key));
}

bool RoadSession::checkReady() const { return m_models.speech && m_models.speech->isReady(); }

SpeechModels &RoadSession::speechModels() const { return m_models.speech ? *m_models.speech : noSpeechModels(); }

void RoadSession::keepTake(const QString &word, const Samples &samples, double seconds)
{
    if (!m_store)
        return;
    const Uuid id = freshId();
    const SavedRecording recording{id, word.toStdString(), now(), seconds, SavedRecording::fileNameFor(id), "ok",
                                   std::nullopt, {}};
    try {
        WavFile::write(m_store->filePath(recording), samples, AudioRecorder::kSampleRate);
    } catch (...) {
        return; // no file, no entry; the take is still judged
    }
    m_store->addNewest(recording);
}

void RoadSession::takePassedGate(const SpeakingTurn::Take &take)
{
    stopListening();
    m_game->setPhase(RoadPhase::assessing);
    keepTake(currentWord(), take.samples, take.gated.measurement.duration);
}

std::shared_ptr<RoadSession::Take> RoadSession::gateTake() const
{
    auto take = std::make_shared<Take>();
    take->word = currentWord();
    take->answer = m_game->expectedAnswer();
    const RoadGame::GateCard *card = m_game->currentCard();
    if (take->answer != take->word.toStdString() && card)
        take->article = card->article;
    take->jobStarted = monotonicSeconds();
    return take;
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
    const std::shared_ptr<Take> take = gateTake();
    m_turn->assess(std::move(samples), take->word, take->article, speechModels(), takeAnswer(task, take));
}

void RoadSession::takeJudged(const Task &task, const std::shared_ptr<Take> &take, std::optional<SpeakOutcome> outcome)
{
    const SpeakingTurn::State state = m_turn->state();
    if (!outcome && state == SpeakingTurn::State::holdHint) {
        // A hold too short to judge: the gate waits for the button again, still listening.
        m_game->setPhase(RoadPhase::armed);
        m_turn->waitForPress();
        return;
    }
    stopListening();
    // The live flow's take is the last one that reached the turn's gate.
    const auto &gated = m_turn->take();
    const AudioMeasurement measured = gated ? gated->gated.measurement : AudioMeasurement{};
    take->seconds = measured.duration;
    const std::string quotedWord = quoted(take->word.toStdString());
    if (outcome && m_turn->settings().listenOnly()) {
        m_game->pass(now());
        logLine(RoadSessionLines::heard(m_game->level().id, m_game->index(), quotedWord, measured.duration));
        gateOpened(task);
        return;
    }
    if (outcome) {
        judgeTake(task, take, std::move(*outcome));
        return;
    }
    if (state == SpeakingTurn::State::nothingHeard || state == SpeakingTurn::State::poorTake) {
        const RecordingQuality quality = m_turn->quality().value_or(RecordingQuality::noSpeech);
        logLine(RoadSessionLines::quality(quotedWord, caseName(quality), measured.duration, measured.speechLevelDBFS));
        showNote(task, text(message(quality)));
    } else if (state == SpeakingTurn::State::noModel) {
        showNote(task, text(RoadTexts::checkNotReady));
    } else { // checkFailed: also the retry on the processor alone failed
        logLine(RoadSessionLines::assessmentFailed(quotedWord));
        showNote(task, text(RoadTexts::assessmentFailed));
    }
}

void RoadSession::judgeTake(const Task &task, const std::shared_ptr<const Take> &take, SpeakOutcome outcome)
{
    if (take->article && outcome.heardArticle) {
        m_game->setHeardArticle(outcome.heardArticle);
        if (*outcome.heardArticle != *take->article) {
            logLine(RoadSessionLines::articleHeard(quoted(take->answer), rawValue(*outcome.heardArticle)));
            m_game->answerArticle(*outcome.heardArticle, *take->article, now());
            gateBlocked(task);
            return;
        }
    }
    // The outcome's word results leave the spoken article out: it is not judged with the word.
    QPointer<RoadSession> self(this);
    m_references->referenceSelfTest(task, take->word, std::move(outcome.words), [self, task, take](std::vector<WordResult> results) {
        if (self && !task->isCancelled())
            self->judgeResults(task, take, results);
    });
}

void RoadSession::judgeResults(const Task &task, const std::shared_ptr<const Take> &take,
                               const std::vector<WordResult> &results)
{
    const bool passed = m_game->assess(results, now());
    std::vector<PhoneResult> phones;
    for (const WordResult &result : results)
        if (result.phones)
            phones.insert(phones.end(), result.phones->begin(), result.phones->end());
    if (m_wordProgress)
        m_game->setLastTrend(m_wordProgress->record(take->word.toStdString(), phones, "road"));
    logLine(RoadSessionLines::verdict(m_game->level().id, m_game->index(), quoted(take->word.toStdString()),
                                      take->seconds, passed, m_game->flaggedSound().value_or(""), takePhones(phones),
                                      monotonicSeconds() - take->jobStarted));
    if (passed)
        gateOpened(task);
    else
        gateBlocked(task);
}

} // namespace quendal
