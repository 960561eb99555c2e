/*
 * Shows a text that can be read along or tapped sentence by sentence, with the sentence being read
 * highlighted. m_current holds the lit sentence's index and m_highlightOwner the playback task
 * that lit it; setCurrent() changes both together. Read-along is a chain of readFrom() calls, each
 * started by the end of the previous clip and a gap. Going on to the questions stops the reading
 * first.
 */
#include "app/exercises/ReadingModel.h"

#include <utility>

#include "app/foundation/content/ContentStore.h"

namespace quendal {

ReadingModel::ReadingModel(QObject *parent) : TextExercise(parent), m_glossary({"word", "meaning"}, "word") {}

void ReadingModel::open()
{
    if (!m_env)
        return;
    const ExerciseServices services = ExerciseServices::from(*m_env);
    if (const ReadingText *text = services.content->reading(m_textId.toStdString()))
        open(services, *text);
}

void ReadingModel::open(const ExerciseServices &services, const ReadingText &text)
{
    m_kind = QString::fromStdString(text.kind);
    m_current.reset();
    m_highlightOwner.reset();
    m_showQuestions = false;
    QList<QVariantMap> glossary;
    for (const ReadingText::Gloss &gloss : text.glossary)
        glossary.append({{"word", QString::fromStdString(gloss.word)}, {"meaning", QString::fromStdString(gloss.meaning)}});
    m_glossary.setRows(glossary);
    setText(services, text.level, kVoiceCap, QString::fromStdString(text.title), text.sentences, text.questions);
    emit currentChanged();
    emit stepChanged();
}

bool ReadingModel::sentenceLit(const ListeningText::Sentence &sentence) const
{
    return m_current && *m_current == sentence.index;
}

void ReadingModel::setCurrent(std::optional<std::int64_t> index, std::shared_ptr<LessonTask> owner)
{
    // Taken over even when the index stays the same: tapping the lit sentence again starts a new
    // task, and without this its release() would not match and the highlight would stay on.
    m_highlightOwner = std::move(owner);
    if (m_current == index)
        return;
    m_current = index;
    updateSentences();
    emit currentChanged();
}

// Clears the highlight only for the task that still owns it, so a superseded task finishing late
// cannot put out its successor's sentence.
void ReadingModel::release(const std::shared_ptr<LessonTask> &task)
{
    if (m_highlightOwner == task)
        setCurrent(std::nullopt, nullptr);
}

void ReadingModel::toggleReadAlong()
{
    // A single sentence started by playSentence() also sets m_current, so the toggle then stops it
    // instead of starting the read-along.
    if (m_current) {
        stopAll();
        return;
    }
    readFrom(m_job.start(), 0);
}

void ReadingModel::readFrom(const std::shared_ptr<LessonTask> &task, std::size_t position)
{
    if (position >= sentenceList().size()) {
        // Past the last sentence, or at once for an empty text; until then each sentence stays lit
        // through the gap after it.
        release(task);
        return;
    }
    const ListeningText::Sentence &sentence = sentenceList()[position];
    setCurrent(sentence.index, task);
    voice().play(task, sentence.audio, sentence.text, [this, task, position] {
        voice().wait(task, kSentenceGap, [this, task, position] { readFrom(task, position + 1); });
    });
}

void ReadingModel::playSentence(int position)
{
    if (position < 0 || std::size_t(position) >= sentenceList().size())
        return;
    const ListeningText::Sentence &sentence = sentenceList()[std::size_t(position)];
    const auto task = m_job.start();
    setCurrent(sentence.index, task);
    voice().play(task, sentence.audio, sentence.text, [this, task] { release(task); });
}

void ReadingModel::stopAll()
{
    m_job.cancel();
    voice().stop();
    setCurrent(std::nullopt, nullptr);
}

void ReadingModel::toQuestions()
{
    if (m_showQuestions)
        return;
    // Must come before the step changes, or the read-along would go on under the questions.
    stopAll();
    m_showQuestions = true;
    emit stepChanged();
    enterQuestions();
}

void ReadingModel::cancelForPick()
{
    m_job.cancel();
    setCurrent(std::nullopt, nullptr);
}

} // namespace quendal
