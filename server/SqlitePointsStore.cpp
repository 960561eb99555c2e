#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include <QDateTime>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "server/PointsStore.h"
#include "server/ServerLog.h"

namespace quendal::server {

namespace {

// The points in an SQLite file, written on a thread of its own so that a slow disk never holds
// up a race. What waits when the writer is free goes in one transaction (a write-ahead log with
// full syncs): a burst of awards costs one sync, and an answer comes only once its transaction
// is on disk, so a total a learner was told survives a crash.
class SqlitePointsStore final : public PointsStore {
public:
    SqlitePointsStore(const QString &path, std::function<qint64()> nowSeconds)
        : m_connection(QStringLiteral("quendal-points-%1").arg(++s_connections))
        , m_now(std::move(nowSeconds))
    {
        std::promise<QString> opened;
        std::future<QString> openError = opened.get_future();
        m_writer = std::thread([this, path, &opened] { run(path, opened); });
        const QString error = openError.get();
        if (!error.isEmpty()) {
            m_writer.join();
            fail(error);
        }
    }

    // What waits is written before the store goes; answers after it are dropped.
    ~SqlitePointsStore() override
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        m_writer.join();
    }

    void requestAdd(const QString &token, const QString &key, qint64 delta, const QString &, Done<Added> done) override
    {
        auto total = std::make_shared<qint64>(0);
        enqueue([=, this](QSqlDatabase &db) { *total = addIn(db, token, key, delta, m_now()); },
                answerLater<Added>(done, [total, delta] { return Added{*total, delta}; }));
    }

    void requestTotals(const QString &token, Done<Totals> done) override
    {
        auto totals = std::make_shared<Totals>();
        enqueue([=, this](QSqlDatabase &db) { *totals = totalsIn(db, token, m_now()); },
                answerLater<Totals>(done, [totals] { return *totals; }));
    }

    void requestReset(const QString &token, Done<bool> done) override
    {
        enqueue([=](QSqlDatabase &db) { resetIn(db, token); }, answerLater<bool>(done, [] { return true; }));
    }

    // One process finishes each race once: the award needs no ledger here.
    qint64 add(const QString &token, const QString &key, qint64 delta, const QString &) override
    {
        qint64 total = 0;
        waitFor([&](QSqlDatabase &db) { total = addIn(db, token, key, delta, m_now()); });
        return total;
    }

    Totals totals(const QString &token) const override
    {
        Totals out;
        waitFor([&](QSqlDatabase &db) { out = totalsIn(db, token, m_now()); });
        return out;
    }

    void reset(const QString &token) override
    {
        waitFor([&](QSqlDatabase &db) { resetIn(db, token); });
    }

private:
    using Work = std::function<void(QSqlDatabase &)>;
    using Finish = std::function<void(const QString &error)>; // empty: committed
    struct Job {
        Work work;
        Finish finish;
    };

    void enqueue(Work work, Finish finish) const
    {
        {
            const std::lock_guard lock(m_mutex);
            m_jobs.push_back({std::move(work), std::move(finish)});
        }
        m_wake.notify_one();
    }

    // The answer goes to the thread that owns the store, on its event loop.
    template <typename T>
    Finish answerLater(Done<T> done, std::function<T()> value) const
    {
        return [this, done = std::move(done), value = std::move(value)](const QString &error) {
            std::optional<T> answer;
            if (error.isEmpty())
                answer = value();
            QMetaObject::invokeMethod(const_cast<QObject *>(&m_guard), [done, answer] { done(answer); },
                                      Qt::QueuedConnection);
        };
    }

    void waitFor(Work work) const
    {
        std::promise<QString> finished;
        std::future<QString> error = finished.get_future();
        enqueue(std::move(work), [&finished](const QString &why) { finished.set_value(why); });
        if (const QString why = error.get(); !why.isEmpty())
            fail(why);
    }

    void run(const QString &path, std::promise<QString> &opened)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
            db.setDatabaseName(path);
            QString error;
            if (!db.open())
                error = QStringLiteral("cannot open %1: %2").arg(path, db.lastError().text());
            for (const char *sql : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL",
                                    "CREATE TABLE IF NOT EXISTS points (token TEXT NOT NULL, key TEXT NOT NULL, "
                                    "total INTEGER NOT NULL, seen INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (token, key))"}) {
                QSqlQuery query(db);
                if (error.isEmpty() && !query.exec(QString::fromLatin1(sql)))
                    error = query.lastError().text();
            }
            // A file of before the time a token was last seen was kept: its tokens count as seen now.
            if (error.isEmpty()) {
                QSqlQuery widen(db);
                if (widen.exec(QStringLiteral("ALTER TABLE points ADD COLUMN seen INTEGER NOT NULL DEFAULT 0"))) {
                    QSqlQuery seen(db);
                    seen.prepare(QStringLiteral("UPDATE points SET seen = ?"));
                    seen.addBindValue(m_now());
                    if (!seen.exec())
                        error = seen.lastError().text();
                }
            }
            opened.set_value(error); // the constructor's promise: not touched again
            if (error.isEmpty())
                serve(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
    }

    void serve(QSqlDatabase &db)
    {
        for (;;) {
            std::vector<Job> batch;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
                if (m_jobs.empty())
                    return;
                batch.swap(m_jobs);
            }
            compact(db);
            const QString error = runBatch(db, batch);
            if (!error.isEmpty())
                qCCritical(raceServerLog, "points store: %s", qPrintable(error));
            for (const Job &job : batch)
                job.finish(error);
        }
    }

    // All or nothing: a failure (a full disk) fails every request of the batch.
    static QString runBatch(QSqlDatabase &db, const std::vector<Job> &batch)
    {
        if (!db.transaction())
            return db.lastError().text();
        try {
            for (const Job &job : batch)
                job.work(db);
        } catch (const PointsStoreError &e) {
            db.rollback();
            return QString::fromStdString(e.what());
        }
        if (!db.commit()) {
            const QString why = db.lastError().text();
            db.rollback();
            return why;
        }
        return {};
    }

    // Tokens of no more than one race's points (60) in every stats key, not seen for 30 days,
    // raced once and never came back: they go, at most once an hour. Every other token stays.
    void compact(QSqlDatabase &db)
    {
        const qint64 now = m_now();
        if (m_compactedAt > 0 && now - m_compactedAt < 3600)
            return;
        m_compactedAt = now;
        QSqlQuery drop(db);
        drop.prepare(QStringLiteral("DELETE FROM points WHERE token IN (SELECT token FROM points GROUP BY token "
                                    "HAVING MAX(total) <= 60 AND MAX(seen) < ?)"));
        drop.addBindValue(now - 30 * 86'400);
        if (!drop.exec())
            qCCritical(raceServerLog, "points store: %s", qPrintable(drop.lastError().text()));
    }

    static qint64 addIn(QSqlDatabase &db, const QString &token, const QString &key, qint64 delta, qint64 now)
    {
        QSqlQuery upsert(db);
        upsert.prepare(QStringLiteral("INSERT INTO points (token, key, total, seen) VALUES (?, ?, ?, ?) "
                                      "ON CONFLICT (token, key) DO UPDATE SET total = total + excluded.total, "
                                      "seen = excluded.seen"));
        upsert.addBindValue(token);
        upsert.addBindValue(key);
        upsert.addBindValue(delta);
        upsert.addBindValue(now);
        if (!upsert.exec())
            fail(upsert.lastError().text());
        QSqlQuery read(db);
        read.prepare(QStringLiteral("SELECT total FROM points WHERE token = ? AND key = ?"));
        read.addBindValue(token);
        read.addBindValue(key);
        if (!read.exec() || !read.next())
            fail(read.lastError().text());
        return read.value(0).toLongLong();
    }

    static Totals totalsIn(QSqlDatabase &db, const QString &token, qint64 now)
    {
        QSqlQuery seen(db);
        seen.prepare(QStringLiteral("UPDATE points SET seen = ? WHERE token = ?"));
        seen.addBindValue(now);
        seen.addBindValue(token);
        if (!seen.exec())
            fail(seen.lastError().text());
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT key, total FROM points WHERE token = ?"));
        query.addBindValue(token);
        if (!query.exec())
            fail(query.lastError().text());
        Totals out;
        while (query.next())
            out[query.value(0).toString()] = query.value(1).toLongLong();
        return out;
    }

    static void resetIn(QSqlDatabase &db, const QString &token)
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("DELETE FROM points WHERE token = ?"));
        query.addBindValue(token);
        if (!query.exec())
            fail(query.lastError().text());
    }

    [[noreturn]] static void fail(const QString &why)
    {
        throw PointsStoreError("points store: " + why.toStdString());
    }

    static inline std::atomic<int> s_connections{0};
    QString m_connection;
    std::function<qint64()> m_now; // seconds of the wall clock
    qint64 m_compactedAt = 0;      // the writer's own
    QObject m_guard; // answers after the store is gone are dropped
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_wake;
    mutable std::vector<Job> m_jobs;
    bool m_stopping = false;
    std::thread m_writer; // last: it starts once the rest stands
};

} // namespace

std::unique_ptr<PointsStore> openSqlitePointsStore(const QString &path, std::function<qint64()> nowSeconds)
{
    if (!nowSeconds)
        nowSeconds = [] { return QDateTime::currentSecsSinceEpoch(); };
    return std::make_unique<SqlitePointsStore>(path, std::move(nowSeconds));
}

} // namespace quendal::server
