/*
 * Keeps a list of field maps as a Qt list model and turns a whole new list into row signals.
 * setRows compares the keys of the old and new lists, removes rows that are gone, then walks the
 * new list and moves, inserts or updates rows until both agree. Each change to m_rows sits between
 * its begin and end call, as attached views require. When keys repeat, it falls back to a model
 * reset.
 */
#include "app/foundation/lists/RecordListModel.h"

#include <QSet>

#include <utility>

namespace quendal {
namespace {

// Roles are numbered from Qt::UserRole in the order given.
int roleNumber(qsizetype position) { return Qt::UserRole + int(position); }

} // namespace

RecordListModel::RecordListModel(QList<QByteArray> roles, QByteArray keyRole, QObject *parent)
    : QAbstractListModel(parent), m_roles(std::move(roles)), m_keyRole(QString::fromUtf8(keyRole))
{
    Q_ASSERT(m_roles.contains(keyRole));
}

int RecordListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant RecordListModel::data(const QModelIndex &index, int role) const
{
    // A built-in role such as Qt::DisplayRole lies below Qt::UserRole, so field turns negative and
    // the lookup yields an empty QVariant.
    const int field = role - Qt::UserRole;
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || field < 0
        || field >= m_roles.size())
        return {};
    return m_rows[index.row()].value(QString::fromUtf8(m_roles[field]));
}

QHash<int, QByteArray> RecordListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (qsizetype i = 0; i < m_roles.size(); ++i)
        names.insert(roleNumber(i), m_roles[i]);
    return names;
}

QVariantMap RecordListModel::get(int row) const
{
    return row >= 0 && row < count() ? m_rows[row] : QVariantMap();
}

int RecordListModel::role(const QByteArray &name) const
{
    const qsizetype position = m_roles.indexOf(name);
    return position < 0 ? -1 : roleNumber(position);
}

QString RecordListModel::keyOf(const QVariantMap &row) const
{
    return row.value(m_keyRole).toString();
}

void RecordListModel::reset(const QList<QVariantMap> &rows)
{
    const int before = count();
    beginResetModel();
    m_rows = rows;
    endResetModel();
    if (count() != before)
        emit countChanged();
}

void RecordListModel::setRows(const QList<QVariantMap> &rows)
{
    QSet<QString> newKeys;
    for (const QVariantMap &row : rows)
        newKeys.insert(keyOf(row));
    QSet<QString> oldKeys;
    for (const QVariantMap &row : std::as_const(m_rows))
        oldKeys.insert(keyOf(row));
    // Matching by key needs each key once.
    if (newKeys.size() != rows.size() || oldKeys.size() != m_rows.size()) {
        // A set drops duplicates, so keys a, b, b give size 2 against 3 rows and end up here.
        reset(rows);
        return;
    }

    const int before = count();
    // Rows whose record is gone, from the back so the positions still hold.
    for (int i = count() - 1; i >= 0; --i) {
        if (newKeys.contains(keyOf(m_rows[i])))
            continue;
        beginRemoveRows({}, i, i);
        m_rows.removeAt(i);
        endRemoveRows();
    }
    // Every remaining row is in the new list: walk it, bringing each record to its place.
    for (int i = 0; i < rows.size(); ++i) {
        const QString key = keyOf(rows[i]);
        // Rows before i already match the new list. For example, A B C to C A D: B was removed
        // above, C moves from 1 to 0, A then fits at 1, and D is inserted at 2.
        if (i >= count() || keyOf(m_rows[i]) != key) {
            int from = -1;
            for (int j = i + 1; j < count(); ++j) {
                if (keyOf(m_rows[j]) == key) {
                    from = j;
                    break;
                }
            }
            if (from < 0) {
                beginInsertRows({}, i, i);
                m_rows.insert(i, rows[i]);
                endInsertRows();
                continue;
            }
            // The search began at i + 1, so from is greater than i and the move goes upwards; Qt's
            // destination then equals the final index.
            beginMoveRows({}, from, from, {}, i);
            m_rows.move(from, i);
            endMoveRows();
        }
        // Reached by moved rows too, since a record can change place and content at once.
        if (m_rows[i] != rows[i]) {
            m_rows[i] = rows[i];
            emit dataChanged(index(i), index(i));
        }
    }
    if (count() != before)
        emit countChanged();
}

} // namespace quendal
