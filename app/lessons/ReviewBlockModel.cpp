/*
 * Takes due words through a listening step, an optional speaking step and one final write to the
 * review schedule. The phase drives it: each transition checks the current phase first, so a
 * callback that comes twice or late has no effect. Listening answers gather in m_results and reach
 * the learning store only in applyResults(), after the last step has called back. The step models
 * are children of the block and call back through weak pointers.
 */
#include "app/lessons/ReviewBlockModel.h"

#include <utility>

#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/stores/LearningStore.h"
#include "app/foundation/time/Clock.h"
#include "app/lessons/RecallStepModel.h"
#include "app/lessons/ReviewListenModel.h"
#include "app/lessons/UnitRunnerModel.h"
#include "core/review/ReviewScheduler.h"

namespace quendal {

namespace {

// Why a block has no word: the review is empty, or when its words come back.
QString whyNothingIsDue(const LessonFlowServices &services)
{
    const Clock &clock = services.time();
    const std::optional<int> days =
        ReviewScheduler::daysToNextReview(services.learning->words(), clock.now(), clock.calendar());
    if (!days)
        return QStringLiteral("Your review is still empty: the words of your lessons come back here from the day after you learn them.");
    if (*days <= 0)
        return QStringLiteral("Your next words come back later today.");
    if (*days == 1)
        return QStringLiteral("The words you learnt come back for review tomorrow.");
    return QStringLiteral("Your next words come back for review in %1 days.").arg(*days);
}

} // namespace

ReviewBlockModel::ReviewBlockModel(QObject *parent) : QObject(parent) {}

// The steps are child objects, deleted only later by QObject's destructor, so they can still be
// told to stop here.
ReviewBlockModel::~ReviewBlockModel() { disappear(); }

void ReviewBlockModel::open()
{
    if (m_env)
        open(LessonFlowServices::from(*m_env));
}

void ReviewBlockModel::openForUnit(QObject *runner)
{
    // qobject_cast gives null for a null or unrelated object, so such a runner opens nothing.
    if (const auto *unit = qobject_cast<UnitRunnerModel *>(runner); unit && unit->services())
        open(*unit->services());
}

void ReviewBlockModel::open(LessonFlowServices services)
{
    // A block that found nothing due has neither words nor results, so opening it again looks for
    // due words anew.
    if (!m_words.isEmpty() || !m_results.empty())
        return;
    m_services = std::move(services);
    for (const std::string &word :
         ReviewScheduler::dueWords(m_services->learning->words(), m_services->time().now(), kLimit))
        m_words.append(QString::fromStdString(word));
    if (m_words.isEmpty()) {
        // Set before the phase, because the reason has no signal of its own and is announced by
        // phaseChanged.
        m_nothingDueReason = whyNothingIsDue(*m_services);
        setPhase(Phase::NothingDue);
        return;
    }
    QPointer<ReviewBlockModel> self(this);
    m_listen = new ReviewListenModel(
        m_services->steps(), m_words,
        [self](const QString &word, bool correct) {
            if (self)
                self->recordResult(word, correct);
        },
        whileHere(&ReviewBlockModel::listeningDone), this);
    // The step pointer is already set when phaseChanged announces it, and the phase is set before
    // the step starts because listeningDone() ignores calls outside Listening.
    setPhase(Phase::Listening);
    m_listen->start();
}

std::function<void()> ReviewBlockModel::whileHere(void (ReviewBlockModel::*action)())
{
    return [self = QPointer<ReviewBlockModel>(this), action] {
        if (self)
            (self.data()->*action)();
    };
}

void ReviewBlockModel::setSilent(bool silent)
{
    if (m_silent == silent)
        return;
    m_silent = silent;
    emit silentChanged();
}

QString ReviewBlockModel::languageName() const
{
    // The language the opened lesson's words are in; none before it opens.
    return m_services ? m_services->steps().vocabulary->language().displayName() : QString();
}

void ReviewBlockModel::finish()
{
    // In the other phases the end is announced by applyResults(), so a stray Next cannot end a
    // running block.
    if (m_phase == Phase::NothingDue)
        emit finished();
}

void ReviewBlockModel::disappear()
{
    if (m_listen)
        m_listen->disappear();
    if (m_recall)
        m_recall->disappear();
}

void ReviewBlockModel::setPhase(Phase phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    emit phaseChanged();
}

void ReviewBlockModel::recordResult(const QString &word, bool correct) { m_results[word] = correct; }

void ReviewBlockModel::listeningDone()
{
    if (m_phase != Phase::Listening)
        return;
    if (m_silent) {
        applyResults();
        return;
    }
    // The recall step is given no result callback: what is said here does not change m_results,
    // and the schedule follows the listening picks alone.
    m_recall = new RecallStepModel(m_services->steps(), m_words, whileHere(&ReviewBlockModel::applyResults), this);
    setPhase(Phase::Speaking);
    m_recall->appear();
}

void ReviewBlockModel::applyResults()
{
    // Once the phase is Written a second call stops here, otherwise each word would be moved on
    // twice.
    if (m_phase != Phase::Listening && m_phase != Phase::Speaking)
        return;
    if (LearningStore *learning = m_services->learning.get()) {
        const Clock &clock = m_services->time();
        for (const QString &word : std::as_const(m_words)) {
            const auto result = m_results.find(word);
            // A word without a recorded pick counts as correct; only a stored false makes it
            // wrong.
            const bool correct = result == m_results.end() || result->second;
            const Instant now = clock.now();
            const Calendar calendar = clock.calendar();
            // The store is addressed by the lower-case form, while m_results is searched with the
            // word exactly as the listening step reported it.
            const std::string key = word.toLower().toStdString();
            // A word that lost its state meanwhile comes back into review in the same pass.
            const ReviewState state = learning->wordState(key).value_or(ReviewScheduler::introduce(now, calendar));
            learning->setWordState(key, ReviewScheduler::review(state, correct, true, now, calendar));
            learning->markDay(now);
            learning->save();
        }
    }
    // The phase changes first, so whoever handles finished() already sees Written.
    setPhase(Phase::Written);
    emit finished();
}

} // namespace quendal
