#pragma once
// The rows of the screen "Topics & lessons": every theme world of the vocabulary, in file order,
// with its title and how far the learner has got. Empty until the vocabulary is loaded; follows
// the vocabulary and the learner's record. WorldsListView.qml lays it out. UI thread only.
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/lists/RecordListModel.h"
#include "app/foundation/stores/LearningStore.h"

namespace quendal {

class WorldsListModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *vocabulary READ vocabularyObject WRITE setVocabularyObject NOTIFY vocabularyChanged)
    Q_PROPERTY(QObject *learning READ learningObject WRITE setLearningObject NOTIFY learningChanged)
    // Rows: id, title, subtitle ("3 topics · 5 of 40 words learned").
    Q_PROPERTY(quendal::RecordListModel *rows READ rows CONSTANT)

public:
    explicit WorldsListModel(QObject *parent = nullptr);

    void setVocabulary(VocabularyStore *vocabulary);
    void setLearning(LearningStore *learning);
    RecordListModel *rows() { return &m_rows; }

signals:
    void vocabularyChanged();
    void learningChanged();

private:
    QObject *vocabularyObject() const { return m_vocabulary; }
    void setVocabularyObject(QObject *o) { setVocabulary(qobject_cast<VocabularyStore *>(o)); }
    QObject *learningObject() const { return m_learning; }
    void setLearningObject(QObject *o) { setLearning(qobject_cast<LearningStore *>(o)); }
    void refresh();

    QPointer<VocabularyStore> m_vocabulary;
    QPointer<LearningStore> m_learning;
    RecordListModel m_rows;
};

} // namespace quendal
