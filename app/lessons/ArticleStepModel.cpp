#include "app/lessons/ArticleStepModel.h"

#include <utility>

#include <QPointer>

#include "app/lessons/LessonSettings.h"

namespace quendal {

ArticleStepModel::ArticleStepModel(LessonStepServices services, QStringList words, std::function<void()> done,
                                   QObject *parent)
    : QObject(parent),
      m_services(std::move(services)),
      m_words(std::move(words)),
      m_done(std::move(done)),
      m_mic(new LessonMic(m_services.mic, this))
{
}

ArticleStepModel::~ArticleStepModel()
{
    if (m_resolveTask)
        m_resolveTask->cancel();
}

// ---- The current word

QString ArticleStepModel::spelling() const { return finished() || !m_started ? QString() : vocabulary()->displayWord(word()); }

QString ArticleStepModel::meaning() const
{
    return finished() || !m_started ? QString() : vocabulary()->meaning(word()).value_or(QString());
}

std::optional<Article> ArticleStepModel::article() const
{
    return finished() || !m_started ? std::nullopt : vocabulary()->article(word());
}

QString ArticleStepModel::correctArticle() const { return LessonStep::articleName(article()); }

QString ArticleStepModel::pickedName() const { return LessonStep::articleName(m_picked); }

bool ArticleStepModel::pickedRight() const { return m_picked && m_picked == article(); }

QString ArticleStepModel::correctionLine() const
{
    if (!m_picked || pickedRight())
        return {};
    return QStringLiteral("It is “") + correctArticle() + QLatin1Char(' ') + spelling() + QStringLiteral("”.");
}

double ArticleStepModel::advanceSeconds() const
{
    return (pickedRight() ? kAdvanceRight : kAdvanceWrong).count() / 1000.0;
}

QString ArticleStepModel::buttonState(const QString &name) const
{
    if (!m_picked)
        return QStringLiteral("idle");
    if (name == correctArticle())
        return QStringLiteral("right");
    return name == pickedName() ? QStringLiteral("wrong") : QStringLiteral("dimmed");
}

LessonMic::OnResult ArticleStepModel::handler()
{
    QPointer<ArticleStepModel> self(this);
    return [self](const SpeakOutcome &outcome) {
        if (self)
            self->handleOutcome(outcome);
    };
}

// ---- Operations

void ArticleStepModel::appear()
{
    m_mic->warm();
    if (m_started)
        return;
    m_started = true;
    m_order = LessonStep::ordered(m_services, m_words);
    emit wordChanged();
    if (m_order.isEmpty()) {
        if (m_done)
            m_done();
        return;
    }
    startWord();
}

void ArticleStepModel::disappear()
{
    if (m_resolveTask)
        m_resolveTask->cancel();
    m_mic->stopAll(m_services.models);
}

void ArticleStepModel::startWord()
{
    m_mic->reset();
    // A word whose article has gone since the lesson began has nothing to ask: skip it.
    if (!article()) {
        advance();
        return;
    }
    if (!m_picked && LessonSettings::roadAutoListenEnabled())
        m_mic->listenAfter(kListenDelay, spelling(), article(), m_services.models, handler());
}

void ArticleStepModel::pickName(const QString &name)
{
    if (const auto chosen = articleFromRaw(name.toStdString()))
        pick(*chosen);
}

void ArticleStepModel::pick(Article chosen)
{
    if (m_picked || !m_started || finished())
        return;
    // Haptics have no counterpart here.
    m_picked = chosen;
    m_spokenDone = false;
    emit stateChanged();
    if (m_resolveTask)
        m_resolveTask->cancel();
    m_resolveTask = LessonTask::make();
    sayAnswer(m_resolveTask);
}

void ArticleStepModel::sayAnswer(const std::shared_ptr<LessonTask> &task)
{
    QPointer<ArticleStepModel> self(this);
    LessonTask::sleep(task, *LessonStep::scheduler(m_services), kAnswerDelay, [self, weak = std::weak_ptr(task)] {
        const auto task = weak.lock();
        if (!self || !task || task->isCancelled())
            return;
        // Always the right article, also after a wrong choice.
        const QString text = self->correctArticle() + QLatin1Char(' ') + self->spelling();
        self->m_mic->sayAndWait(text, self->m_services.models, std::nullopt, task, [self, weak] {
            const auto task = weak.lock();
            if (!self || !task || task->isCancelled())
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
    m_mic->missedArticle(spelling(), article(), m_services.models, handler());
}

void ArticleStepModel::advance()
{
    if (!m_started || finished())
        return;
    if (m_resolveTask)
        std::exchange(m_resolveTask, nullptr)->cancel();
    m_picked.reset();
    m_heardUnsure = false;
    m_spokenDone = false;
    ++m_index;
    emit wordChanged();
    emit stateChanged();
    if (finished()) {
        m_mic->reset();
        if (m_done)
            m_done();
        return;
    }
    startWord();
}

} // namespace quendal
