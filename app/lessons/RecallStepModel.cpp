#include "app/lessons/RecallStepModel.h"

#include <utility>

#include <QPointer>

#include "app/speech/SpeechSettings.h"
#include "app/speech/views/SoundRowModel.h"

namespace quendal {

static_assert(int(RecallStepModel::Verdict::OtherWord) == int(RecallVerdict::Case::otherWord) + 1,
              "Verdict follows None with RecallVerdict::Case's order");

RecallStepModel::RecallStepModel(LessonStepServices services, QStringList words, std::function<void()> done,
                                 QObject *parent)
    : AskedWordsStep(std::move(services), std::move(words), std::move(done), parent),
      m_sounds(LessonStep::makeSoundRow(m_services, this))
{
    // The microphone only until the word has its verdict.
    const auto showMic = [this] { dock()->setShowsMic(asking() && !judged()); };
    connect(this, &AskedWordsStep::wordChanged, this, showMic);
    connect(this, &RecallStepModel::stateChanged, this, showMic);
    showMic();
}

void RecallStepModel::setOutcome(std::optional<SpeakOutcome> outcome)
{
    m_outcome = std::move(outcome);
    LessonStep::showSounds(*m_sounds, m_outcome, spelling());
}

// ---- The current word

QString RecallStepModel::spelling() const
{
    return !asking() ? QString() : vocabulary()->displayWord(word());
}

QString RecallStepModel::prompt() const
{
    if (!asking())
        return {};
    return vocabulary()->meaning(word()).value_or(QStringLiteral("?"));
}

std::optional<Article> RecallStepModel::article() const
{
    return !asking() ? std::nullopt : vocabulary()->article(word());
}

QString RecallStepModel::verdictLine() const { return m_verdict ? m_verdict->line(article(), spelling()) : QString(); }

double RecallStepModel::advanceSeconds() const
{
    return (m_verdict && m_verdict->isRight() ? kAdvanceRight : kAdvanceWrong).count() / 1000.0;
}

// ---- Operations

void RecallStepModel::appear()
{
    mic().warm();
    // Nothing to recall ends the step at once rather than waiting for a Next it never shows.
    if (begin())
        startWord();
}

void RecallStepModel::startWord()
{
    mic().reset();
    if (!m_verdict && mic().speech().autoListen())
        mic().listenAfter(kListenDelay, spelling(), article(), m_services.models, handler());
}

void RecallStepModel::handleOutcome(const SpeakOutcome &outcome)
{
    // One verdict a word: a late take (a hold released after the answer was shown) changes nothing.
    if (m_verdict || !asking())
        return;
    // No phones: the model or lexicon could not judge the word; neither praise nor blame.
    if (outcome.phones.empty()) {
        mic().finish();
        return;
    }
    setOutcome(outcome);
    const std::optional<Article> expected = article();
    judge(RecallVerdict::decide(outcome, expected),
          expected ? LessonStep::articleName(expected) + QLatin1Char(' ') + spelling() : word());
}

void RecallStepModel::showAnswer()
{
    if (m_verdict || !asking())
        return;
    // Listening ends first, so a take still coming in cannot replace the verdict.
    mic().finish();
    judge({RecallVerdict::Case::otherWord, std::nullopt}, vocabulary()->withArticle(word()));
}

void RecallStepModel::judge(RecallVerdict verdict, const QString &answer)
{
    m_verdict = verdict;
    m_armed = false;
    emit stateChanged();
    // The answer task is kept and cancelled on advance, so its end never arms a later word.
    const auto task = newAnswerTask();
    QPointer<RecallStepModel> self(this);
    mic().voice().playAndWait(answer, m_services.models.references, std::nullopt, mic().micLive(), task,
                               [self, weak = std::weak_ptr(task)] {
                                   const auto task = weak.lock();
                                   // The task first: cancelling it runs this at once, also from the base's destructor.
                                   if (!task || task->isCancelled() || !self)
                                       return;
                                   self->m_armed = true;
                                   emit self->stateChanged();
                               });
}

void RecallStepModel::advance()
{
    if (!asking())
        return;
    setOutcome(std::nullopt);
    m_verdict.reset();
    m_armed = false;
    emit stateChanged();
    if (step())
        startWord();
}

} // namespace quendal
