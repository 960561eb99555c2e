/*
 * Checks that RecordListModel turns a new list into the smallest fitting set of row signals
 * instead of a full reset, so that views can follow single rows. A table of before and after lists
 * is run through setRows, with a spy on each signal and Qt's model tester watching the model's
 * contract. Lists are written as "key:value" strings, which rowsOf and entriesOf convert to rows
 * and back. A second test covers role lookup and reads of absent fields or rows.
 */
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "app/foundation/lists/RecordListModel.h"

using namespace quendal;

namespace {

// Rows "key:value" → maps with the fields key and value.
QList<QVariantMap> rowsOf(const QStringList &entries)
{
    QList<QVariantMap> rows;
    for (const QString &entry : entries)
        rows.append({{"key", entry.section(':', 0, 0)}, {"value", entry.section(':', 1)}});
    return rows;
}

QStringList entriesOf(const RecordListModel &model)
{
    QStringList entries;
    for (int i = 0; i < model.rowCount(); ++i)
        entries.append(model.data(model.index(i), model.role("key")).toString() + ':'
                       + model.data(model.index(i), model.role("value")).toString());
    return entries;
}

// Every row signal of a model, counted.
struct RowSignals {
    explicit RowSignals(RecordListModel &model)
        : inserted(&model, &QAbstractItemModel::rowsInserted), removed(&model, &QAbstractItemModel::rowsRemoved),
          moved(&model, &QAbstractItemModel::rowsMoved), changed(&model, &QAbstractItemModel::dataChanged),
          reset(&model, &QAbstractItemModel::modelReset), count(&model, &RecordListModel::countChanged)
    {
    }
    QSignalSpy inserted, removed, moved, changed, reset, count;
};

} // namespace

TEST(RecordListModel, AppliesANewListRowByRow)
{
    struct Case {
        const char *what;
        QStringList before;
        QStringList after;
        int inserted, removed, moved, changed, reset;
    };
    // In "everything at once", b goes, d comes in at the front, c moves ahead of a, and a's value
    // changes: one signal of each kind. Emptying or filling gives one signal per row. A repeated
    // key cannot tell rows apart, so that list is applied as a reset.
    const Case cases[] = {
        {"equal list", {"a:1", "b:2"}, {"a:1", "b:2"}, 0, 0, 0, 0, 0},
        {"one inserted at the front", {"a:1", "b:2"}, {"n:0", "a:1", "b:2"}, 1, 0, 0, 0, 0},
        {"one inserted in the middle", {"a:1", "b:2"}, {"a:1", "n:0", "b:2"}, 1, 0, 0, 0, 0},
        {"one removed", {"a:1", "b:2", "c:3"}, {"a:1", "c:3"}, 0, 1, 0, 0, 0},
        {"one changed", {"a:1", "b:2", "c:3"}, {"a:1", "b:9", "c:3"}, 0, 0, 0, 1, 0},
        {"last moved to the front", {"a:1", "b:2", "c:3"}, {"c:3", "a:1", "b:2"}, 0, 0, 1, 0, 0},
        {"moved and changed", {"a:1", "b:2"}, {"b:5", "a:1"}, 0, 0, 1, 1, 0},
        {"everything at once", {"a:1", "b:2", "c:3"}, {"d:4", "c:3", "a:0"}, 1, 1, 1, 1, 0},
        {"emptied", {"a:1", "b:2"}, {}, 0, 2, 0, 0, 0},
        {"filled", {}, {"a:1", "b:2"}, 2, 0, 0, 0, 0},
        {"repeated keys: reset", {"a:1"}, {"a:1", "a:2"}, 0, 0, 0, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RecordListModel model({"key", "value"}, "key");
        // Checks the model at every signal and aborts at once if, for example, a row count does
        // not fit the announced change.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.setRows(rowsOf(c.before));
        // Attached after the first setRows, so that filling the model with the starting list is
        // not counted.
        RowSignals spy(model);
        model.setRows(rowsOf(c.after));
        EXPECT_EQ(entriesOf(model), c.after);
        EXPECT_EQ(spy.inserted.count(), c.inserted);
        EXPECT_EQ(spy.removed.count(), c.removed);
        EXPECT_EQ(spy.moved.count(), c.moved);
        EXPECT_EQ(spy.changed.count(), c.changed);
        EXPECT_EQ(spy.reset.count(), c.reset);
        // The count is announced once for the whole change and only if the size differs: filling
        // two rows gives two inserts but one countChanged, and three rows replaced by three give
        // none.
        EXPECT_EQ(spy.count.count(), c.before.size() == c.after.size() ? 0 : 1);
    }
}

TEST(RecordListModel, RolesNameTheFieldsAndAMissingFieldIsUndefined)
{
    RecordListModel model({"id", "text", "note"}, "id");
    model.setRows({{{"id", "x"}, {"text", "Tisch"}}});
    const QHash<int, QByteArray> names = model.roleNames();
    EXPECT_EQ(names.size(), 3);
    EXPECT_EQ(names.value(model.role("text")), "text");
    // An unknown field name gives -1, not an error. A field the row lacks, a role that is not a
    // field, and a row past the end likewise give empty results.
    EXPECT_EQ(model.role("other"), -1);
    EXPECT_EQ(model.data(model.index(0), model.role("text")), "Tisch");
    EXPECT_FALSE(model.data(model.index(0), model.role("note")).isValid());
    EXPECT_FALSE(model.data(model.index(0), Qt::DisplayRole).isValid());
    EXPECT_EQ(model.get(0).value("id"), "x");
    EXPECT_TRUE(model.get(1).isEmpty());
    EXPECT_EQ(model.property("count").toInt(), 1);
}
