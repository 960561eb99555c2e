// The ear and the judge of a gate: the microphone's chunks (meter, watchdog stamp, hands-free
// detector) and the assessment of a take — quality (the speaking turn's gate), the kept
// recording, the listen-only pass, one model run on the model worker that also decides the
// spoken article, the reference self-test, the game's verdict, the word's history and the
// verdict line.
#include <algorithm>

#include <QMetaObject>
#include <QPointer>

#include "app/foundation/log/Log.h"
#include "app/foundation/stores/FreshId.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/foundation/stores/WordProgressStore.h"
#include "app/package/model/ModelWorker.h"
#include "app/road/model/RoadPhones.h"
#include "app/road/session/RoadSession.h"
#include "app/speech/SpeakOutcome.h"
#include "app/speech/SpeechModels.h"
#include "app/speech/turn/TurnGate.h"
#include "core/audio/RecordingQuality.h"
#include "core/road/RoadSessionLines.h"
#include "core/road/RoadTexts.h"

namespace quendal {

namespace Rules = RoadSessionRules;

// What the model run of a take gave: the word results (none when it failed) and the article
// its frames favour (none when none was expected or none stood out).
struct RoadSession::TakeJob {
    std::vector<WordResult> words;
    std::optional<Article> heard;
};

// One take on its way through the judgement.
struct RoadSession::Take {
    QString word;
    std::string answer;
    std::optional<Article> article; // the article expected in front of the word
    double seconds = 0;             // the measured duration
    double jobStarted = 0;          // monotonic seconds at the start of the model run
};

void RoadSession::handleChunk(double levelDBFS, double time)
{
    m_lastChunkAt = now();
    m_smoothedLevel = Rules::smoothedMeter(m_smoothedLevel, levelDBFS);
    if (const auto shown = Rules::meterToShow(m_smoothedLevel, m_micLevel))
        setMicLevel(*shown);
    // A hair below the lead: recorder times are sums of chunk lengths.
    if (m_game->phase() != RoadPhase::listening || m_holding || time - m_armedAt < Rules::kUnfedLead - 1e-9)
        return;
    const SpeechTrigger::Event event = m_trigger.process(levelDBFS, time - m_armedAt);
    using Kind = SpeechTrigger::Event::Kind;
    switch (event.kind) {
    case Kind::none:
        return;
    case Kind::started:
        m_game->setHeardSpeech(true);
        return;
    case Kind::finished:
    case Kind::timeout:
        break;
    }
    const Task task = newFlow();
    const bool drill = m_drillActive;
    if (event.kind == Kind::timeout && drill)
        setDrillActive(false);
    const double from = m_armedAt + std::max(event.range.lower, Rules::kEarliestStart);
    const double to = m_armedAt + event.range.upper;
    const bool finished = event.kind == Kind::finished;
    // Out of the recorder's callback first: the take removes that callback.
    QPointer<RoadSession> self(this);
    std::weak_ptr<LessonTask> weak = task;
    QMetaObject::invokeMethod(
        this,
        [self, weak, drill, finished, from, to] {
            const Task alive = weak.lock();
            if (!self || !alive || alive->isCancelled())
                return;
            if (finished && drill)
                self->finishDrillTake(alive, from, to);
            else if (finished)
                self->finishTake(alive, from, to);
            else if (drill)
                self->dropTake(alive);
            else
                self->nothingHeard(alive);
        },
        Qt::QueuedConnection);
}

void RoadSession::finishTake(const Task &task, double from, double to)
{
    assessTake(task, from, std::max(to, from + Rules::kShortestSpan));
}

QString RoadSession::text(std::string_view key) const
{
    return QString::fromStdString(m_texts(key));
}

bool RoadSession::checkReady() const { return m_models.speech && m_models.speech->isReady(); }

void RoadSession::keepTake(const QString &word, double seconds, double from, double to)
{
    if (!m_store)
        return;
    const Uuid id = freshId();
    const SavedRecording recording{id, word.toStdString(), now(), seconds, SavedRecording::fileNameFor(id), "ok",
                                   std::nullopt, {}};
    try {
        m_recorder->write(m_store->filePath(recording), from, to);
    } catch (...) {
        return; // no file, no entry; the take is still judged
    }
    m_store->addNewest(recording);
}

void RoadSession::assessTake(const Task &task, double from, double to)
{
    stopListening();
    const Samples samples = m_recorder->samples(from, to);
    const QString word = currentWord();
    const GatedTake gated = TurnGate::judge(samples, m_turnSettings);
    const AudioMeasurement &measured = gated.measurement;
    const RecordingQuality quality = gated.quality;
    const std::string quotedWord = quoted(word.toStdString());
    if (quality != RecordingQuality::ok) {
        logLine(RoadSessionLines::quality(quotedWord, caseName(quality), measured.duration, measured.speechLevelDBFS));
        showNote(task, text(message(quality)));
        return;
    }
    m_game->setPhase(RoadPhase::assessing);
    keepTake(word, measured.duration, from, to);
    const RoadGame::Level &level = m_game->level();
    if (!level.assessable) {
        m_game->pass(now());
        logLine(RoadSessionLines::heard(level.id, m_game->index(), quotedWord, measured.duration));
        gateOpened(task);
        return;
    }
    if (!checkReady()) {
        showNote(task, text(RoadTexts::checkNotReady));
        return;
    }
    auto take = std::make_shared<Take>();
    take->word = word;
    take->answer = m_game->expectedAnswer();
    const RoadGame::GateCard *card = m_game->currentCard();
    if (take->answer != word.toStdString() && card)
        take->article = card->article;
    take->seconds = measured.duration;
    take->jobStarted = monotonicSeconds();

    SpeechModels *speech = m_models.speech;
    const std::shared_ptr<const Lexicon> lexicon = speech->lexicon();
    const PhonemeScoring::ClassMap classMap = *speech->classMap();
    AssessText assess;
    if (m_s.makeAssessText) {
        assess = m_s.makeAssessText(speech->model(), classMap, lexicon);
    } else {
        const PronunciationAssessor assessor(speech->model(), classMap, lexicon);
        assess = [assessor](const Samples &s, const std::string &t) { return assessor.assess(s, t); };
    }
    std::function<TakeJob()> job = [assess, samples, take = *take, lexicon, classMap] {
        const PronunciationAssessor::Assessment assessment = assess(samples, take.answer);
        TakeJob value{assessment.words, std::nullopt};
        if (take.article)
            value.heard = SpeakOutcomeRules::outcome(assessment, take.word.toStdString(), take.article, *lexicon, classMap)
                              .heardArticle;
        return value;
    };
    SerialQueue &worker = m_s.worker ? *m_s.worker : ModelWorker::queue();
    ModelWorker::run<TakeJob>(worker, this, std::move(job), [this, task, take](WorkResult<TakeJob> result) {
        if (task->isCancelled())
            return;
        judgeTake(task, take, std::move(result.value).value_or(TakeJob{}));
    });
}

void RoadSession::judgeTake(const Task &task, const std::shared_ptr<const Take> &take, TakeJob job)
{
    if (job.words.empty()) {
        logLine(RoadSessionLines::assessmentFailed(quoted(take->word.toStdString())));
        showNote(task, text(RoadTexts::assessmentFailed));
        return;
    }
    if (take->article && job.heard) {
        m_game->setHeardArticle(job.heard);
        if (*job.heard != *take->article) {
            logLine(RoadSessionLines::articleHeard(quoted(take->answer), rawValue(*job.heard)));
            m_game->answerArticle(*job.heard, *take->article, now());
            gateBlocked(task);
            return;
        }
    }
    // The spoken article is not judged with the word.
    if (take->article)
        job.words.erase(job.words.begin());
    QPointer<RoadSession> self(this);
    referenceSelfTest(task, take->word, std::move(job.words), [self, task, take](std::vector<WordResult> results) {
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
