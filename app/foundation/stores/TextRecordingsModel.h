#pragma once
// The kept takes of one text for the views: the rows of the store's recordings whose text has the
// same key (RecordingStore::textKey), newest first, keyed by id. It follows every change of the
// store's list and of the text, row by row.
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/lists/RecordListModel.h"
#include "app/foundation/stores/RecordingStore.h"

namespace quendal {

class TextRecordingsModel : public quendal::RecordListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quendal::RecordingStore *store READ store WRITE setStore NOTIFY storeChanged FINAL)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)

public:
    explicit TextRecordingsModel(QObject *parent = nullptr);

    RecordingStore *store() const { return m_store; }
    void setStore(RecordingStore *store);
    const QString &text() const { return m_text; }
    void setText(const QString &text);

signals:
    void storeChanged();
    void textChanged();

private:
    void update();

    QPointer<RecordingStore> m_store;
    QMetaObject::Connection m_storeChanges;
    QString m_text;
};

} // namespace quendal
