/*
 * Reads a text aloud sentence by sentence, then its questions. open() resets the state and hands
 * the text to the base class; playAll() starts a chain in which readSentence() plays one sentence,
 * raises m_spokenCount and schedules the next. That count decides both which sentences are lit and
 * questionsArmed(). Every playback takes its task from m_job, so starting one cancels the one
 * before.
 */
#include "app/exercises/ListeningModel.h"

#include "app/foundation/content/ContentStore.h"

namespace quendal {

ListeningModel::ListeningModel(QObject *parent) : TextExercise(parent) {}

void ListeningModel::open()
{
    if (!m_env)
        return;
    const ExerciseServices services = ExerciseServices::from(*m_env);
    if (const ListeningText *text = services.content->listening(m_textId.toStdString()))
        open(services, *text);
}

void ListeningModel::open(const ExerciseServices &services, const ListeningText &text)
{
    m_scene = QString::fromStdString(text.scene);
    m_speakerName = QString::fromStdString(text.speaker.name);
    // Kept parallel to the text's questions, because question() indexes it; clearing stops a
    // second open() from appending to the old entries.
    m_questionAudio.clear();
    for (const ListeningText::Question &question : text.questions)
        m_questionAudio.push_back(question.audio);
    m_spokenCount = 0;
    m_listened = false;
    m_reveal = false;
    setText(services, text.level, kVoiceCap, QString::fromStdString(text.title), text.sentences, text.questions);
    emit progressChanged();
}

// With five sentences indexed from 0, hearing the last sets the count to 5, and 5 >= 5 arms. A
// text without sentences is armed at once.
bool ListeningModel::questionsArmed() const { return m_spokenCount >= int(sentenceList().size()); }

bool ListeningModel::sentenceLit(const ListeningText::Sentence &sentence) const
{
    return sentence.index < m_spokenCount;
}

void ListeningModel::setSpokenCount(int count)
{
    if (m_spokenCount == count)
        return;
    m_spokenCount = count;
    updateSentences();
    emit progressChanged();
}

void ListeningModel::playAll()
{
    const auto task = m_job.start();
    setSpokenCount(0);
    voice().wait(task, kLead, [this, task] { readSentence(task, 0); });
}

void ListeningModel::readSentence(const std::shared_ptr<LessonTask> &task, std::size_t position)
{
    if (position >= sentenceList().size())
        return;
    const ListeningText::Sentence &sentence = sentenceList()[position];
    // Taken by value, so the callback needs no reference into the sentence list. Index 2 gives 3,
    // which lights indices 0 to 2.
    const int heard = int(sentence.index) + 1;
    voice().play(task, sentence.audio, sentence.text, [this, task, position, heard] {
        // A cancelled pass never writes the count, so a new pass starts from nothing heard.
        setSpokenCount(heard);
        voice().wait(task, kSentenceGap, [this, task, position] { readSentence(task, position + 1); });
    });
}

void ListeningModel::stopAll()
{
    m_job.cancel();
    voice().stop();
}

// Does not ask questionsArmed(), so the learner can leave the text early; m_listened lets only the
// first call after an open() through.
void ListeningModel::toQuestions()
{
    if (m_listened)
        return;
    m_job.cancel();
    m_listened = true;
    emit progressChanged();
    enterQuestions();
    readQuestion();
}

void ListeningModel::readQuestion()
{
    if (!currentQuestion())
        return;
    const auto task = m_job.start();
    voice().wait(task, kQuestionLead, [this, task] {
        // Looked up after the pause rather than captured before it, so the question read is the
        // one current by then.
        const ListeningText::Question *question = currentQuestion();
        if (question)
            voice().play(task, m_questionAudio[std::size_t(this->question())], question->q, [] {});
    });
}

void ListeningModel::playQuestion()
{
    const ListeningText::Question *question = currentQuestion();
    if (!question)
        return;
    voice().play(m_job.start(), m_questionAudio[std::size_t(this->question())], question->q, [] {});
}

// Leaves m_spokenCount alone, so a replay does not disturb the lit sentences.
void ListeningModel::playSentence(int position)
{
    if (position < 0 || std::size_t(position) >= sentenceList().size())
        return;
    const ListeningText::Sentence &sentence = sentenceList()[std::size_t(position)];
    voice().play(m_job.start(), sentence.audio, sentence.text, [] {});
}

void ListeningModel::completed()
{
    m_reveal = true;
    emit progressChanged();
}

} // namespace quendal
