/*
 * Runs the article exercise one word at a time on top of the order and position kept by
 * AskedWordsStep. appear() draws the order and startWord() opens the microphone. A tap through
 * pickName() and a spoken result through handleOutcome() meet in pick(), which fixes the choice
 * and starts the spoken answer. advance() clears the choice and moves on, back into startWord().
 * Two signals drive the view: wordChanged for a new word, stateChanged for the choice and what
 * follows from it.
 */
#include "app/lessons/ArticleStepModel.h"

#include <utility>

#include <QPointer>

#include "app/speech/SpeechSettings.h"

namespace quendal {

ArticleStepModel::ArticleStepModel(LessonStepServices services, QStringList words, std::function<void()> done,
                                   QObject *parent)
    : AskedWordsStep(std::move(services), std::move(words), std::move(done), parent)
{
    // The microphone only while the current word waits for its article.
    const auto showMic = [this] { dock()->setShowsMic(asking() && article() && !m_picked); };
    connect(this, &AskedWordsStep::wordChanged, this, showMic);
    connect(this, &ArticleStepModel::stateChanged, this, showMic);
    showMic();
}

// ---- The current word

QString ArticleStepModel::spelling() const { return !asking() ? QString() : vocabulary()->displayWord(word()); }

QString ArticleStepModel::meaning() const
{
    return !asking() ? QString() : vocabulary()->meaning(word()).value_or(QString());
}

std::optional<Article> ArticleStepModel::article() const
{
    return !asking() ? std::nullopt : vocabulary()->article(word());
}

QString ArticleStepModel::correctArticle() const { return LessonStep::articleName(article()); }

QString ArticleStepModel::pickedName() const { return LessonStep::articleName(m_picked); }

// Without a choice this is false, so an unpicked word never counts as right, even when the word
// has no article and both optionals are empty.
bool ArticleStepModel::pickedRight() const { return m_picked && m_picked == article(); }

QString ArticleStepModel::correctionLine() const
{
    if (!m_picked || pickedRight())
        return {};
    return QStringLiteral("It is “") + correctArticle() + QLatin1Char(' ') + spelling() + QStringLiteral("”.");
}

double ArticleStepModel::advanceSeconds() const
{
    // Milliseconds become seconds for the view: 1400 gives 1.4 after a right choice, 2200 gives
    // 2.2 otherwise, which includes the time before a choice.
    return (pickedRight() ? kAdvanceRight : kAdvanceWrong).count() / 1000.0;
}

QString ArticleStepModel::buttonState(const QString &name) const
{
    if (!m_picked)
        return QStringLiteral("idle");
    // The right button is tested first, so it lights up after a wrong choice too. For das Haus
    // with der picked: das is right, der is wrong, die is dimmed.
    if (name == correctArticle())
        return QStringLiteral("right");
    return name == pickedName() ? QStringLiteral("wrong") : QStringLiteral("dimmed");
}

// ---- Operations

void ArticleStepModel::appear()
{
    mic().warm();
    // begin() is true once at most, so a second appear() warms the microphone but does not restart
    // the word.
    if (begin())
        startWord();
}

void ArticleStepModel::startWord()
{
    mic().reset();
    // A word whose article has gone since the lesson began has nothing to ask: skip it.
    if (!article()) {
        // advance() calls startWord() again, so a run of such words is passed in one go, ending at
        // a word with an article or at the end of the step.
        advance();
        return;
    }
    if (!m_picked && mic().speech().autoListen())
        mic().listenAfter(kListenDelay, spelling(), article(), m_services.models, handler());
}

void ArticleStepModel::pickName(const QString &name)
{
    if (const auto chosen = articleFromRaw(name.toStdString()))
        pick(*chosen);
}

void ArticleStepModel::pick(Article chosen)
{
    // The first choice stands: a later tap or a late spoken result cannot change it or start the
    // answer twice.
    if (m_picked || !asking())
        return;
    // Haptics have no counterpart here.
    m_picked = chosen;
    m_spokenDone = false;
    emit stateChanged();
    sayAnswer(newAnswerTask());
}

void ArticleStepModel::sayAnswer(const std::shared_ptr<LessonTask> &task)
{
    QPointer<ArticleStepModel> self(this);
    // The callbacks hold the task weakly and do not keep it alive; the owning reference is the one
    // newAnswerTask() stores in the base.
    LessonTask::sleep(task, *LessonStep::scheduler(m_services), kAnswerDelay, [self, weak = std::weak_ptr(task)] {
        const auto task = weak.lock();
        // The task first: cancelling it runs this at once, also from the base's destructor.
        if (!task || task->isCancelled() || !self)
            return;
        // Always the right article, also after a wrong choice.
        const QString text = self->correctArticle() + QLatin1Char(' ') + self->spelling();
        self->mic().sayAndWait(text, self->m_services.models, std::nullopt, task, [self, weak] {
            const auto task = weak.lock();
            // The task first: cancelling it runs this at once, also from the base's destructor.
            if (!task || task->isCancelled() || !self)
                return;
            self->m_spokenDone = true;
            emit self->stateChanged();
        });
    });
}

void ArticleStepModel::handleOutcome(const SpeakOutcome &outcome)
{
    if (m_picked)
        return;
    if (outcome.heardArticle) {
        pick(*outcome.heardArticle);
        return;
    }
    m_heardUnsure = true;
    emit stateChanged();
    mic().missedArticle(spelling(), article(), m_services.models, handler());
}

void ArticleStepModel::advance()
{
    if (!asking())
        return;
    // The choice is cleared before step() because startWord() listens only while nothing is
    // picked.
    m_picked.reset();
    m_heardUnsure = false;
    m_spokenDone = false;
    emit stateChanged();
    if (step())
        startWord();
}

} // namespace quendal
