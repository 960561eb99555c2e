#pragma once
// The reading exercise: the text shown from the start, read aloud on request (all of it, 0.3 s
// between sentences, or one tapped sentence), the sentence being read highlighted; a glossary
// of words to know until the questions; the questions (not read aloud) and "n of m right" at
// the end. The highlight goes when reading stops or an option is picked, and a job clears it
// only while it still holds its own sentence. Stores nothing; "Next" on the result emits
// finished().
//
//   ReadingModel { id: reading; textId: "meine-familie" }   // Component.onCompleted: open()
#include <chrono>
#include <memory>
#include <optional>

#include <QtQml/qqmlregistration.h>

#include "app/exercises/TextExercise.h"
#include "core/content/ReadingText.h"

namespace quendal {

class ReadingModel : public quendal::TextExercise {
    Q_OBJECT
    QML_ELEMENT
    // Input of open(): the reading text to load from the content store.
    Q_PROPERTY(QString textId MEMBER m_textId NOTIFY textIdChanged FINAL)
    Q_PROPERTY(QString kind READ kind NOTIFY textChanged FINAL)
    // Rows: word, meaning.
    Q_PROPERTY(quendal::RecordListModel *glossary READ glossary CONSTANT FINAL)
    // A sentence is being read: the header offers "Stop".
    Q_PROPERTY(bool reading READ reading NOTIFY currentChanged FINAL)
    Q_PROPERTY(bool showQuestions READ showQuestions NOTIFY stepChanged FINAL)

public:
    static constexpr std::chrono::milliseconds kSentenceGap{300};
    static constexpr std::chrono::milliseconds kVoiceCap{12000};
    static constexpr std::chrono::milliseconds kNextWrong{2400};

    explicit ReadingModel(QObject *parent = nullptr);

    // From QML: the environment's services and the text `textId`; nothing when it cannot be loaded.
    Q_INVOKABLE void open();
    void open(const ExerciseServices &services, const ReadingText &text);

    QString kind() const { return m_kind; }
    RecordListModel *glossary() { return &m_glossary; }
    // The index of the sentence being read.
    std::optional<std::int64_t> current() const { return m_current; }
    bool reading() const { return m_current.has_value(); }
    bool showQuestions() const { return m_showQuestions; }

    // The header's "Read along" / "Stop".
    Q_INVOKABLE void toggleReadAlong();
    // A tap on a sentence row, in every step.
    Q_INVOKABLE void playSentence(int position);
    // "Stop", "To the questions" and the screen going away.
    Q_INVOKABLE void stopAll();
    Q_INVOKABLE void toQuestions();

signals:
    void textIdChanged();
    void currentChanged();
    void stepChanged();

protected:
    bool sentenceLit(const ListeningText::Sentence &sentence) const override;
    std::chrono::milliseconds nextWrong() const override { return kNextWrong; }
    void cancelForPick() override;
    void completed() override { setCurrent(std::nullopt, nullptr); }

private:
    void readFrom(const std::shared_ptr<LessonTask> &task, std::size_t position);
    void setCurrent(std::optional<std::int64_t> index, std::shared_ptr<LessonTask> owner);
    // Ends the highlight `task` set, unless another job has taken it over since.
    void release(const std::shared_ptr<LessonTask> &task);

    QString m_textId;
    QString m_kind;
    std::optional<std::int64_t> m_current;
    std::shared_ptr<LessonTask> m_highlightOwner;
    bool m_showQuestions = false;
    RecordListModel m_glossary;
};

} // namespace quendal
