/*
 * Runs a quiz over one text: setText() resets all state, pick() judges an option once and has the
 * right one read, and next() moves on or completes. currentQuestion() is the gate: it turns null
 * on completion, and the option rows, question text and judgements derive from it. setText() must
 * come before the first pick, since it creates the voice that pick() uses.
 */
#include "app/exercises/TextExercise.h"

#include <utility>

namespace quendal {

TextExercise::TextExercise(QObject *parent)
    : QObject(parent), m_sentenceRows({"position", "number", "text", "lit"}, "position"), m_options({"option", "text", "state"}, "option")
{
}

TextExercise::~TextExercise() { m_job.cancel(); }

void TextExercise::setText(const ExerciseServices &services, CEFRLevel level, std::chrono::milliseconds cap,
                           QString title, std::vector<ListeningText::Sentence> sentences,
                           std::vector<ListeningText::Question> questions)
{
    // Cancelled first, because a running job may still be using the voice deleted on the next
    // line.
    m_job.cancel();
    delete m_voice;
    m_voice = new ExerciseVoice(services.voice, level, cap, this);
    m_title = std::move(title);
    m_sentences = std::move(sentences);
    m_questions = std::move(questions);
    m_rightToLeft = services.learningRightToLeft();
    m_question = 0;
    m_picked.reset();
    m_right = 0;
    m_answerDone = false;
    m_complete = false;
    updateSentences();
    showQuestion();
    emit textChanged();
}

const ListeningText::Question *TextExercise::currentQuestion() const
{
    if (m_complete || m_question >= questionCount())
        return nullptr;
    return &m_questions[std::size_t(m_question)];
}

QString TextExercise::questionCaption() const
{
    return QStringLiteral("Question %1 of %2").arg(m_question + 1).arg(questionCount());
}

QString TextExercise::questionText() const
{
    const ListeningText::Question *question = currentQuestion();
    return question ? QString::fromStdString(question->q) : QString();
}

bool TextExercise::pickedRight() const
{
    const ListeningText::Question *question = currentQuestion();
    const std::optional<std::size_t> right = question ? question->rightChoice() : std::nullopt;
    // False without a pick, after completion, or when the question has no right choice among its
    // options.
    return m_picked && right && std::size_t(*m_picked) == *right;
}

double TextExercise::nextSeconds() const
{
    // Converts milliseconds to fractional seconds: a right pick gives 1200 ms, so 1.2.
    return std::chrono::duration<double>(pickedRight() ? kNextRight : nextWrong()).count();
}

QString TextExercise::resultLine() const { return QStringLiteral("%1 of %2 right").arg(m_right).arg(questionCount()); }

QString TextExercise::answerState(int option) const
{
    const ListeningText::Question *question = currentQuestion();
    if (!question || !m_picked)
        return QStringLiteral("idle");
    const std::optional<std::size_t> right = question->rightChoice();
    // Tested before the pick, so the right option shows even after a wrong one: with 2 right and 0
    // picked, 0 is "wrong", 1 "dimmed" and 2 "right".
    if (right && int(*right) == option)
        return QStringLiteral("right");
    return option == *m_picked ? QStringLiteral("wrong") : QStringLiteral("dimmed");
}

void TextExercise::pick(int option)
{
    const ListeningText::Question *question = currentQuestion();
    if (!question || m_picked || option < 0 || std::size_t(option) >= question->options.size())
        return;
    // Haptics have no counterpart here.
    m_picked = option;
    // Needs m_picked set above; the guard at the top refuses a second pick, so a question counts
    // at most once.
    if (pickedRight())
        ++m_right;
    m_answerDone = false;
    // Must precede start(): the default cancels whatever m_job holds, which would otherwise be
    // this pick's own job.
    cancelForPick();
    const auto task = m_job.start();
    const std::optional<std::size_t> right = question->rightChoice();
    const QString answer = right ? QString::fromStdString(question->options[*right]) : QString();
    // Shows the judgement at once, while "Next" stays unarmed until arm() runs.
    showQuestion();
    m_voice->wait(task, kAnswerLead, [this, task, answer] {
        auto arm = [this] {
            m_answerDone = true;
            showQuestion();
        };
        // An answer outside the options has nothing to read.
        if (answer.isEmpty())
            arm();
        else
            m_voice->play(task, std::nullopt, answer, arm);
    });
}

void TextExercise::next()
{
    if (m_complete)
        return;
    // With 3 questions, index 2 gives 3 >= 3 and completes. Without questions, 1 >= 0 completes as
    // well.
    if (m_question + 1 >= questionCount()) {
        setComplete();
        return;
    }
    ++m_question;
    m_picked.reset();
    m_answerDone = false;
    showQuestion();
    questionShown();
}

void TextExercise::enterQuestions()
{
    // With questions there is nothing to do: setText() has already put the first one in the rows.
    if (m_questions.empty())
        setComplete();
}

void TextExercise::setComplete()
{
    // Set before showQuestion(), so that currentQuestion() is null there and the option rows end
    // up empty.
    m_complete = true;
    m_job.cancel();
    completed();
    showQuestion();
}

void TextExercise::close() { emit finished(); }

void TextExercise::updateSentences()
{
    QList<QVariantMap> rows;
    for (std::size_t i = 0; i < m_sentences.size(); ++i)
        rows.append({{"position", int(i)},
                     {"number", qint64(m_sentences[i].index)},
                     {"text", QString::fromStdString(m_sentences[i].text)},
                     {"lit", sentenceLit(m_sentences[i])}});
    m_sentenceRows.setRows(rows);
}

// Picking, arming and changing the question all pass through here, so both signals are sent each
// time.
void TextExercise::showQuestion()
{
    QList<QVariantMap> rows;
    if (const ListeningText::Question *question = currentQuestion())
        for (std::size_t i = 0; i < question->options.size(); ++i)
            rows.append({{"option", int(i)},
                         {"text", QString::fromStdString(question->options[i])},
                         {"state", answerState(int(i))}});
    m_options.setRows(rows);
    emit questionChanged();
    emit answerChanged();
}

} // namespace quendal
