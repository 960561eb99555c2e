/*
 * Filters the store's recordings down to those of one text and hands them to the base model as
 * rows. A new store, a new text and the store's recordingsChanged signal all lead to update(),
 * which builds the full row list again.
 */
#include "app/foundation/stores/TextRecordingsModel.h"

namespace quendal {

TextRecordingsModel::TextRecordingsModel(QObject *parent) : RecordListModel(SavedRecording::viewRoles(), "id", parent) {}

void TextRecordingsModel::setStore(RecordingStore *store)
{
    if (m_store == store)
        return;
    // Without this the former store would keep triggering updates after the switch.
    disconnect(m_storeChanges);
    m_store = store;
    if (store)
        m_storeChanges = connect(store, &RecordingStore::recordingsChanged, this, &TextRecordingsModel::update);
    // The rows are set before the signal, so its handlers already see those of the new store.
    update();
    emit storeChanged();
}

void TextRecordingsModel::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    update();
    emit textChanged();
}

void TextRecordingsModel::update()
{
    QList<QVariantMap> rows;
    if (m_store) {
        // From the list itself, not byText(): that index is rebuilt only after a change is applied.
        const std::string key = RecordingStore::textKey(m_text.toStdString());
        for (const SavedRecording &r : m_store->recordings())
            if (RecordingStore::textKey(r.text) == key)
                rows.append(r.toVariant());
    }
    // Without a store the list is empty here, which clears the rows.
    setRows(rows);
}

} // namespace quendal
