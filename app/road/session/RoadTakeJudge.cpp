/*
 * Turns the speaking turn's answer for a gate's take into a verdict: opened, blocked or a note.
 * gateTake() first fixes what is expected; judge() then sorts the answer, and a real outcome
 * passes the article check and the reference self-test before judgeResults() lets the game decide.
 * The game is updated before the verdict goes out, so the receiver finds it in its new state.
 * Game, turn, references and stores are held by reference and must outlive the judge. The verdict
 * comes through a callback, which stays silent if the flow is cancelled during the self-test.
 */
#include "app/road/session/RoadTakeJudge.h"

#include <QPointer>

#include "app/audio/WavFile.h"
#include "app/foundation/stores/FreshId.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/foundation/stores/WordProgressStore.h"
#include "app/foundation/time/Clock.h"
#include "app/road/model/RoadPhones.h"
#include "app/road/session/RoadReferences.h"
#include "core/audio/RecordingQuality.h"
#include "core/road/RoadSessionLines.h"

namespace quendal {

RoadTakeJudge::RoadTakeJudge(RoadGame &game, SpeakingTurn &turn, RoadReferences &references, const RoadStores &stores,
                             std::shared_ptr<const Clock> clock, RoadLog log, RoadTexts::Lookup texts, QObject *parent)
    : QObject(parent), m_game(game), m_turn(turn), m_references(references), m_stores(stores),
      m_clock(std::move(clock)), m_log(log), m_texts(std::move(texts))
{
}

QString RoadTakeJudge::text(std::string_view key) const { return QString::fromStdString(m_texts(key)); }

void RoadTakeJudge::keep(const QString &word, const Samples &samples, double seconds)
{
    RecordingStore *store = m_stores.recordings;
    if (!store)
        return;
    // One id names both the entry and its WAV file, so the path written below is the one the entry
    // leads to.
    const Uuid id = freshId();
    const SavedRecording recording{id, word.toStdString(), m_clock->now(), seconds, SavedRecording::fileNameFor(id),
                                   "ok", std::nullopt, {}};
    try {
        WavFile::write(store->filePath(recording), samples, AudioRecorder::kSampleRate);
    } catch (...) {
        return; // no file, no entry; the take is still judged
    }
    store->addNewest(recording);
}

std::shared_ptr<RoadTakeJudge::Take> RoadTakeJudge::gateTake(const QString &word) const
{
    auto take = std::make_shared<Take>();
    take->word = word;
    take->answer = m_game.expectedAnswer();
    const RoadGame::GateCard *card = m_game.currentCard();
    // An article is expected only when the answer is more than the bare word: for "Hund" with the
    // answer "der Hund" the card's article is taken, for the answer "Hund" it stays empty and
    // judgeOutcome() skips the article check.
    if (take->answer != take->word.toStdString() && card)
        take->article = card->article;
    take->jobStarted = m_clock->monotonicSeconds();
    return take;
}

void RoadTakeJudge::judge(const std::shared_ptr<LessonTask> &task, const std::shared_ptr<Take> &take,
                          std::optional<SpeakOutcome> outcome, SpeakingTurn::State answeredIn, Judged judged)
{
    // The live flow's take is the last one that reached the turn's gate.
    const auto &gated = m_turn.take();
    // When no take reached the turn's gate, a default measurement stands in, so the log lines
    // below still have values to print.
    const AudioMeasurement measured = gated ? gated->gated.measurement : AudioMeasurement{};
    take->seconds = measured.duration;
    const std::string quotedWord = m_log.quoted(take->word.toStdString());
    // In listen-only mode having an outcome is enough to pass: the article, the self-test and the
    // word's history are left out.
    if (outcome && m_turn.settings().listenOnly()) {
        m_game.pass(m_clock->now());
        RoadLog::line(RoadSessionLines::heard(m_game.level().id, m_game.index(), quotedWord, measured.duration));
        judged({Verdict::Kind::opened, {}});
        return;
    }
    if (outcome) {
        judgeOutcome(task, take, std::move(*outcome), std::move(judged));
        return;
    }
    if (answeredIn == SpeakingTurn::State::nothingHeard || answeredIn == SpeakingTurn::State::poorTake) {
        // The note needs a quality to name, so a turn that has none to give counts as no speech.
        const RecordingQuality quality = m_turn.quality().value_or(RecordingQuality::noSpeech);
        RoadLog::line(RoadSessionLines::quality(quotedWord, caseName(quality), measured.duration,
                                                measured.speechLevelDBFS));
        judged({Verdict::Kind::note, text(message(quality))});
    } else if (answeredIn == SpeakingTurn::State::noModel) {
        judged({Verdict::Kind::note, text(RoadTexts::checkNotReady)});
    } else { // checkFailed: also the retry on the processor alone failed
        RoadLog::line(RoadSessionLines::assessmentFailed(quotedWord));
        judged({Verdict::Kind::note, text(RoadTexts::assessmentFailed)});
    }
}

void RoadTakeJudge::judgeOutcome(const std::shared_ptr<LessonTask> &task, const std::shared_ptr<const Take> &take,
                                 SpeakOutcome outcome, Judged judged)
{
    // A wrong article blocks the gate before the sounds are looked at, so neither assess() nor the
    // word's history sees this take. If none was heard, nothing is compared and the word is judged
    // alone.
    if (take->article && outcome.heardArticle) {
        m_game.setHeardArticle(outcome.heardArticle);
        if (*outcome.heardArticle != *take->article) {
            RoadLog::line(RoadSessionLines::articleHeard(m_log.quoted(take->answer), rawValue(*outcome.heardArticle)));
            m_game.answerArticle(*outcome.heardArticle, *take->article, m_clock->now());
            judged({Verdict::Kind::blocked, {}});
            return;
        }
    }
    // The outcome's word results leave the spoken article out: it is not judged with the word.
    QPointer<RoadTakeJudge> self(this);
    // The self-test may answer after the judge is gone or the flow is cancelled; the results are
    // then dropped and `judged` is not called.
    m_references.referenceSelfTest(task, take->word, std::move(outcome.words),
                                   [self, task, take, judged = std::move(judged)](std::vector<WordResult> results) {
                                       if (self && !task->isCancelled())
                                           judged(self->judgeResults(*take, results));
                                   });
}

RoadTakeJudge::Verdict RoadTakeJudge::judgeResults(const Take &take, const std::vector<WordResult> &results)
{
    // The game assesses first, because the verdict line below reads the flagged sound from it.
    const bool passed = m_game.assess(results, m_clock->now());
    std::vector<PronunciationAssessor::PhoneResult> phones;
    // The history takes one flat list in spoken order: words with three and four phones give seven
    // entries, and a word without phone results adds none.
    for (const WordResult &result : results)
        if (result.phones)
            phones.insert(phones.end(), result.phones->begin(), result.phones->end());
    // Recorded for passed and failed takes alike, so the trend also reflects the tries that left
    // the gate shut.
    if (m_stores.wordProgress)
        m_game.setLastTrend(m_stores.wordProgress->record(take.word.toStdString(), phones, "road"));
    // The last value is the time since gateTake(): a take begun at 100.0 s and judged at 101.4 s
    // logs 1.4 s. Both readings are monotonic, so a change of the wall clock cannot distort it.
    RoadLog::line(RoadSessionLines::verdict(m_game.level().id, m_game.index(), m_log.quoted(take.word.toStdString()),
                                            take.seconds, passed, m_game.flaggedSound().value_or(""),
                                            takePhones(phones), m_clock->monotonicSeconds() - take.jobStarted));
    return {passed ? Verdict::Kind::opened : Verdict::Kind::blocked, {}};
}

} // namespace quendal
