#pragma once
// The decisions of the native-language picker: a row for no translation and one per native
// language other than the learning language, each with its name in itself and its name for the
// learner (or its German name), a note on languages the learning language has no translations
// for yet (once the vocabulary has loaded), and the check mark on the learner's choice. A tap
// sets the vocabulary's native language; the rows follow the vocabulary store.
// LanguagePickerList.qml lays it out. UI thread only.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/lists/RecordListModel.h"
#include "app/foundation/settings/LearnLanguage.h"

namespace quendal {

class LanguagePickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The container's VocabularyStore.
    Q_PROPERTY(QObject *vocabulary READ vocabularyObject WRITE setVocabularyObject NOTIFY vocabularyChanged)
    // One row each: code (empty for no translation), identifier ("language.<code>", "language.none"),
    // title, subtitle, selected.
    Q_PROPERTY(quendal::RecordListModel *rows READ rows CONSTANT)

public:
    // The learning language is the vocabulary's once it is given, German before.
    explicit LanguagePickerModel(QObject *parent = nullptr);

    void setVocabulary(VocabularyStore *vocabulary);
    RecordListModel *rows() { return &m_rows; }

    // Seams for tests: the learning language and the learner's interface language (BCP 47).
    void setLearnLanguage(LearnLanguage language);
    void setInterfaceLanguage(const QString &tag);

    // A tap on a row: the vocabulary stores, logs and applies the choice.
    Q_INVOKABLE void choose(const QString &code);

signals:
    void vocabularyChanged();

private:
    QObject *vocabularyObject() const { return m_vocabulary; }
    void setVocabularyObject(QObject *o) { setVocabulary(qobject_cast<VocabularyStore *>(o)); }
    void updateRows();

    QPointer<VocabularyStore> m_vocabulary;
    QList<QMetaObject::Connection> m_connections;
    LearnLanguage m_learnLanguage;
    QString m_interfaceLanguage;
    RecordListModel m_rows;
};

} // namespace quendal
