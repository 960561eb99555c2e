/*
 * Scores a new take of the drilled syllable and turns the result into a verdict. judge collects
 * the phone classes of the drilled range from the gate's last take, hands them with the samples to
 * the turn, and leaves the rest to the turn's callback. There judgeResult softens the scores with
 * the cached reference, records the attempt in the game and picks the verdict. Range and classes
 * travel by value into the callback, so scoring and verdict concern the same syllable.
 */
#include "app/road/session/RoadDrillJudge.h"

#include <QPointer>

#include "app/road/model/RoadGame.h"
#include "app/road/model/RoadPhones.h"
#include "app/road/session/RoadReferences.h"
#include "app/speech/DrillRules.h"
#include "app/speech/SpeechModels.h"
#include "app/speech/turn/SpeakingTurn.h"
#include "core/road/RoadSessionLines.h"
#include "core/road/RoadSessionRules.h"

namespace quendal {

RoadDrillJudge::RoadDrillJudge(RoadGame &game, SpeakingTurn &turn, RoadReferences &references,
                               const LessonModels &models, RoadLog log, QObject *parent)
    : QObject(parent), m_game(game), m_turn(turn), m_references(references), m_models(models), m_log(log)
{
}

void RoadDrillJudge::judge(const std::shared_ptr<LessonTask> &task, const QString &word, std::vector<float> samples,
                           Judged judged)
{
    const std::optional<IndexRange> range = m_game.drillRange();
    SpeechModels *speech = m_models.speech;
    // The answer here comes before judge returns, so the caller must be ready for it at once.
    // Without a drill the range handed on is a default one.
    if (!range || !speech || !speech->isReady()) {
        judged(Verdict::unjudged, range.value_or(IndexRange{}));
        return;
    }
    const std::vector<PhoneResult> last = m_game.lastPhones();
    std::vector<std::string> classes;
    // The upper bound is exclusive and the list may be shorter than the range: for range 2 to 5
    // and four phones, the classes of phones 2 and 3 are taken.
    for (std::size_t i = range->lower; i < range->upper && i < last.size(); ++i)
        classes.push_back(last[i].phoneClass);
    // The turn's run: a failed one is tried once more on the model reloaded for the processor alone.
    QPointer<RoadDrillJudge> self(this);
    m_turn.assessPhones(std::move(samples), classes, *speech,
                        [self, task, word, range, classes, judged = std::move(judged)](
                            std::optional<std::vector<PhoneResult>> result) {
                            if (self && !task->isCancelled())
                                judged(self->judgeResult(word, *range, classes, std::move(result)), *range);
                        });
}

RoadDrillJudge::Verdict RoadDrillJudge::judgeResult(const QString &word, IndexRange range,
                                                    const std::vector<std::string> &classes,
                                                    std::optional<std::vector<PhoneResult>> result)
{
    bool passed = false;
    if (result) {
        const std::size_t phones = m_game.lastPhones().size();
        const auto &spans = m_references.spanCache();
        const auto kept = spans.find(word);
        // The cached spans count when they match the last take phone for phone, since the same
        // index must mean the same phone in both. The check on upper keeps the iterators below
        // inside the vector.
        if (kept != spans.end() && kept->second.size() == phones && range.upper <= phones) {
            const std::vector<PhoneResult> reference(kept->second.begin() + std::ptrdiff_t(range.lower),
                                                     kept->second.begin() + std::ptrdiff_t(range.upper));
            if (reference.size() == result->size())
                result = DrillRules::adjustedByReference(*result, reference);
        }
        // A missing result skips this call: passed stays false and the tries read below gain
        // nothing from this take.
        passed = m_game.recordDrillAttempt(*result);
    }
    std::optional<std::vector<TakePhone>> logged;
    if (result)
        logged = takePhones(*result);
    RoadLog::line(RoadSessionLines::drill(m_log.quoted(word.toStdString()), classes, passed, logged));
    if (passed)
        return Verdict::passed;
    return m_game.drillTries() >= RoadSessionRules::kDrillAttempts ? Verdict::exhausted : Verdict::again;
}

} // namespace quendal
