#include <atomic>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "server/PointsStore.h"

namespace quendal::server {

namespace {

// Every change is one transaction in a rollback journal with full syncs: a total that a client
// was told survives a crash or a restart.
class SqlitePointsStore final : public PointsStore {
public:
    explicit SqlitePointsStore(const QString &path)
        : m_connection(QStringLiteral("quendal-points-%1").arg(++s_connections))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(path);
        if (!db.open())
            fail(QStringLiteral("cannot open %1: %2").arg(path, db.lastError().text()));
        exec(QStringLiteral("PRAGMA synchronous = FULL"));
        exec(QStringLiteral("CREATE TABLE IF NOT EXISTS points (token TEXT NOT NULL, key TEXT NOT NULL, "
                            "total INTEGER NOT NULL, PRIMARY KEY (token, key))"));
    }

    ~SqlitePointsStore() override
    {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }

    // One process finishes each race once: the award needs no ledger here.
    qint64 add(const QString &token, const QString &key, qint64 delta, const QString &) override
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (!db.transaction())
            fail(db.lastError().text());
        QSqlQuery upsert(db);
        upsert.prepare(QStringLiteral("INSERT INTO points (token, key, total) VALUES (?, ?, ?) "
                                      "ON CONFLICT (token, key) DO UPDATE SET total = total + excluded.total"));
        upsert.addBindValue(token);
        upsert.addBindValue(key);
        upsert.addBindValue(delta);
        QSqlQuery read(db);
        read.prepare(QStringLiteral("SELECT total FROM points WHERE token = ? AND key = ?"));
        read.addBindValue(token);
        read.addBindValue(key);
        if (!upsert.exec() || !read.exec() || !read.next()) {
            const QString why = upsert.lastError().text() + read.lastError().text();
            db.rollback();
            fail(why);
        }
        const qint64 total = read.value(0).toLongLong();
        if (!db.commit())
            fail(db.lastError().text());
        return total;
    }

    Totals totals(const QString &token) const override
    {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        query.prepare(QStringLiteral("SELECT key, total FROM points WHERE token = ?"));
        query.addBindValue(token);
        if (!query.exec())
            fail(query.lastError().text());
        Totals out;
        while (query.next())
            out[query.value(0).toString()] = query.value(1).toLongLong();
        return out;
    }

    void reset(const QString &token) override
    {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        query.prepare(QStringLiteral("DELETE FROM points WHERE token = ?"));
        query.addBindValue(token);
        if (!query.exec())
            fail(query.lastError().text());
    }

private:
    void exec(const QString &sql)
    {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        if (!query.exec(sql))
            fail(query.lastError().text());
    }

    [[noreturn]] static void fail(const QString &why)
    {
        throw PointsStoreError("points store: " + why.toStdString());
    }

    static inline std::atomic<int> s_connections{0};
    QString m_connection;
};

} // namespace

std::unique_ptr<PointsStore> openSqlitePointsStore(const QString &path)
{
    return std::make_unique<SqlitePointsStore>(path);
}

} // namespace quendal::server
