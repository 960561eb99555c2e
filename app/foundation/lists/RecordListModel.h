#pragma once
// A list of records for QML views: one row per record, one role per field name, the record's
// fields given as a map. A new list is applied row by row (removed, moved, inserted, changed), so
// a view keeps its delegates and scroll position when one record changes. Records are matched by
// the value of one key role; a list whose keys repeat is applied as a reset. UI thread only.
#include <iterator>

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace quendal {

class RecordListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    // `roles` are the field names, in role order; `keyRole` is one of them.
    RecordListModel(QList<QByteArray> roles, QByteArray keyRole, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const QList<QVariantMap> &rows() const { return m_rows; }
    // The row's fields; empty outside the list.
    Q_INVOKABLE QVariantMap get(int row) const;
    // The role number of a field name; -1 for none.
    int role(const QByteArray &name) const;

    // Makes `rows` the list with the fewest row signals this simple walk finds.
    void setRows(const QList<QVariantMap> &rows);

signals:
    void countChanged();

private:
    QString keyOf(const QVariantMap &row) const;
    void reset(const QList<QVariantMap> &rows);

    QList<QByteArray> m_roles;
    QString m_keyRole;
    QList<QVariantMap> m_rows;
};

// The rows of records that give their fields as a map (toVariant()).
template <class Records> QList<QVariantMap> variantRows(const Records &records)
{
    QList<QVariantMap> rows;
    rows.reserve(qsizetype(std::size(records)));
    for (const auto &record : records)
        rows.append(record.toVariant());
    return rows;
}

} // namespace quendal
