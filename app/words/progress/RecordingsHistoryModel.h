#pragma once
// "All recordings": one row per group of kept takes (RecordingHistory::groups), newest group
// first, following every change of the recording store. A row opens the word history of its
// newest take's text; deleting a row deletes every take of its group through the store.
// RecordingsHistoryView.qml lays it out. UI thread only.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/lists/RecordListModel.h"
#include "app/words/progress/RecordingHistory.h"
#include "app/words/WordsStoresFollower.h"

namespace quendal {

class RecordingsHistoryModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quendal::WordsStores *stores READ stores WRITE setStores NOTIFY storesChanged)
    // Rows: id (the group key), title, wordText (the newest take's text, which its word history opens),
    // caption ("3 × · Dec 12, 2026, 8:04 PM"), count.
    Q_PROPERTY(quendal::RecordListModel *groups READ groups CONSTANT)
    Q_PROPERTY(bool empty READ empty NOTIFY groupsChanged)

public:
    explicit RecordingsHistoryModel(QObject *parent = nullptr);

    WordsStores *stores() const { return m_stores; }
    void setStores(WordsStores *stores);
    RecordListModel *groups() { return &m_groups; }
    bool empty() const { return m_groups.count() == 0; }

    // Deletes every take of the group with that key, as the grouping stands now.
    Q_INVOKABLE void deleteGroup(const QString &id);

signals:
    void storesChanged();
    void groupsChanged();

private:
    void follow();
    void refresh();

    WordsStoresFollower m_stores{this, [this] { follow(); }};
    RecordListModel m_groups;
};

} // namespace quendal
