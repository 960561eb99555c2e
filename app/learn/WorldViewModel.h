#pragma once
// The decisions of one theme world's screen: the header (region picture, title, words learned
// and mastered), one card per topic and one tile per lesson with its done check, dominant level,
// stars and first words. Everything is read again from the stores when they change, so a
// finished lesson shows as soon as the learner comes back. A tile asks for its lesson through
// lessonRequested; the screen that runs lessons answers it and calls closeLesson() when the
// lesson is left. WorldView.qml lays it out. UI thread only.
#include <memory>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/lists/RecordListModel.h"
#include "app/foundation/stores/LearningStore.h"

namespace quendal {

class WorldViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *vocabulary READ vocabularyObject WRITE setVocabularyObject NOTIFY vocabularyChanged)
    Q_PROPERTY(QObject *learning READ learningObject WRITE setLearningObject NOTIFY learningChanged)
    Q_PROPERTY(QString worldId READ worldId WRITE setWorldId NOTIFY worldIdChanged)
    // Whether the vocabulary has a world with that id.
    Q_PROPERTY(bool found READ found NOTIFY contentChanged)
    Q_PROPERTY(QString title READ title NOTIFY contentChanged)
    // The region whose picture heads the screen: the world id when it names a region, else empty.
    Q_PROPERTY(QString region READ region NOTIFY contentChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY progressChanged)
    Q_PROPERTY(qreal progress READ progress NOTIFY progressChanged)
    // Rows: id, title, wordCount ("12 words"), tiles (a list model of the topic's lessons with
    // rows id, number, done, stars, level, preview, accessibleLabel).
    Q_PROPERTY(quendal::RecordListModel *topics READ topics CONSTANT)
    // The lesson asked for and not yet closed; empty when none.
    Q_PROPERTY(QString openLessonId READ openLessonId NOTIFY openLessonIdChanged)

public:
    explicit WorldViewModel(QObject *parent = nullptr);
    ~WorldViewModel() override;

    void setVocabulary(VocabularyStore *vocabulary);
    void setLearning(LearningStore *learning);
    QString worldId() const { return m_worldId; }
    void setWorldId(const QString &id);

    bool found() const { return m_world != nullptr; }
    QString title() const { return m_title; }
    QString region() const { return m_region; }
    QString summary() const { return m_summary; }
    qreal progress() const { return m_progress; }
    RecordListModel *topics() { return &m_topics; }
    // The tiles of a topic's lessons; null for a topic the world does not have.
    RecordListModel *tiles(const QString &topicId) const;
    QString openLessonId() const { return m_openLessonId; }

    // A tile was tapped: the lesson of that id is to run.
    Q_INVOKABLE void openLesson(const QString &lessonId);
    // The lesson screen was left.
    Q_INVOKABLE void closeLesson();

signals:
    void vocabularyChanged();
    void learningChanged();
    void worldIdChanged();
    void contentChanged();
    void progressChanged();
    void openLessonIdChanged();
    // The lesson to run; the world's lesson with this id (vocabulary lesson ids are unique).
    void lessonRequested(const QString &lessonId);

private:
    QObject *vocabularyObject() const { return m_vocabulary; }
    void setVocabularyObject(QObject *o) { setVocabulary(qobject_cast<VocabularyStore *>(o)); }
    QObject *learningObject() const { return m_learning; }
    void setLearningObject(QObject *o) { setLearning(qobject_cast<LearningStore *>(o)); }

    // The world, its titles and the topic cards: when the vocabulary or the id changes.
    void rebuild();
    // Counts, stars and checks: when the learner's record changes too.
    void refreshProgress();
    QVariantMap tileRow(const Lesson &lesson) const;

    QPointer<VocabularyStore> m_vocabulary;
    QPointer<LearningStore> m_learning;
    QString m_worldId;
    const ThemeWorld *m_world = nullptr;
    QString m_title;
    QString m_region;
    QString m_summary;
    qreal m_progress = 0;
    RecordListModel m_topics;
    std::vector<std::unique_ptr<RecordListModel>> m_tiles; // one per topic, in topic order
    QString m_openLessonId;
};

} // namespace quendal
