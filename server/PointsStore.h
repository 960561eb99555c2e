#pragma once
// Race points by learner token and stats key. The embedded store keeps them in an SQLite file;
// the memory store is for tests and benchmarks; several instances share theirs in Redis.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

#include <QString>

namespace quendal::server {

// A store that cannot be opened or written.
class PointsStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PointsStore {
public:
    using Totals = std::map<QString, qint64>; // stats key → total
    // What an award left in the store: the new total, and the points the award holds (a shared
    // store keeps the first of an award asked for again).
    struct Added {
        qint64 total = 0;
        qint64 delta = 0;
    };
    // An answer: the value, or nothing when the store failed (the store logs why).
    template <typename T>
    using Done = std::function<void(const std::optional<T> &value)>;

    virtual ~PointsStore() = default;

    // The forms the hub and its rooms use: done runs with the answer, at once for the stores of
    // this machine, later on the event loop for a shared store.
    virtual void requestAdd(const QString &token, const QString &key, qint64 delta, const QString &award,
                            Done<Added> done);
    virtual void requestTotals(const QString &token, Done<Totals> done);
    virtual void requestReset(const QString &token, Done<bool> done);

    // The same, waiting; they throw PointsStoreError.
    // Adds delta to the token's total under key and returns the new total. award names the
    // race the points are for: a shared store adds each award once, whoever asks again.
    virtual qint64 add(const QString &token, const QString &key, qint64 delta, const QString &award = {}) = 0;
    virtual Totals totals(const QString &token) const = 0;
    // Forgets every total of the token.
    virtual void reset(const QString &token) = 0;
};

class MemoryPointsStore final : public PointsStore {
public:
    qint64 add(const QString &token, const QString &key, qint64 delta, const QString &award = {}) override;
    Totals totals(const QString &token) const override;
    void reset(const QString &token) override;

private:
    std::map<QString, Totals> m_totals;
};

// Opens (and creates) the SQLite file at path; throws PointsStoreError when it cannot. Tokens of
// no more than one race's points that were not seen (an award or a read of their totals) for
// 30 days go; nowSeconds is the wall clock's (the system's when empty).
std::unique_ptr<PointsStore> openSqlitePointsStore(const QString &path, std::function<qint64()> nowSeconds = {});

class RedisLink;
// The points of several instances in Redis: a total per stats key in a hash per token, and beside
// it the ledger of awards, each added once (the award and its points are one script).
std::unique_ptr<PointsStore> openRedisPointsStore(RedisLink &redis);

} // namespace quendal::server
