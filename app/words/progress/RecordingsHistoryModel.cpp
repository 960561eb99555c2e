/*
 * Turns the recording store's takes into a list of grouped rows for QML and deletes a whole group
 * on request. A change of stores leads to follow(), which subscribes refresh() to the recordings
 * and runs it once. Each refresh() rebuilds the full row list from the current grouping, so no row
 * state outlives a change in the store.
 */
#include "app/words/progress/RecordingsHistoryModel.h"

#include "app/foundation/stores/RecordingStore.h"
#include "app/foundation/time/AppTime.h"
#include "app/words/WordsDates.h"

namespace quendal {

RecordingsHistoryModel::RecordingsHistoryModel(QObject *parent)
    : QObject(parent), m_groups({"id", "title", "wordText", "caption", "count"}, "id")
{
}

void RecordingsHistoryModel::setStores(WordsStores *stores)
{
    if (m_stores.set(stores))
        emit storesChanged();
}

void RecordingsHistoryModel::follow()
{
    m_stores.watch(WordsStoresFollower::recordings, &RecordingsHistoryModel::refresh);
    refresh();
}

void RecordingsHistoryModel::refresh()
{
    QList<QVariantMap> rows;
    if (const RecordingStore *store = m_stores ? m_stores->recordings() : nullptr) {
        for (const RecordingHistory::Group &group : RecordingHistory::groups(store->recordings())) {
            const SavedRecording &newest = group.recordings.front();
            // The front recording of a group is its newest, so its text and date stand for the
            // whole row.
            rows.append({{"id", QString::fromStdString(group.id)},
                         {"title", group.title},
                         {"wordText", QString::fromStdString(newest.text)},
                         {"caption", QStringLiteral("%1 × · %2")
                                         .arg(group.recordings.size())
                                         .arg(WordsDates::abbreviatedDateTime(newest.date, AppTime::clock()))},
                         {"count", int(group.recordings.size())}});
        }
    }
    m_groups.setRows(rows);
    // Emitted after setRows() because empty() reads the row count.
    emit groupsChanged();
}

void RecordingsHistoryModel::deleteGroup(const QString &id)
{
    RecordingStore *store = m_stores ? m_stores->recordings() : nullptr;
    if (!store)
        return;
    // The grouping is computed once, before the first deletion, so the loop keeps working on that
    // result while takes disappear from the store. An unknown key deletes nothing.
    const std::string key = id.toStdString();
    for (const RecordingHistory::Group &group : RecordingHistory::groups(store->recordings()))
        if (group.id == key)
            for (const SavedRecording &recording : group.recordings)
                store->deleteRecording(recording);
}

} // namespace quendal
