#pragma once
// Race points by learner token and stats key. The embedded store keeps them in an SQLite file;
// the memory store is for tests and benchmarks.
#include <map>
#include <memory>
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

    virtual ~PointsStore() = default;
    // Adds delta to the token's total under key and returns the new total.
    virtual qint64 add(const QString &token, const QString &key, qint64 delta) = 0;
    virtual Totals totals(const QString &token) const = 0;
    // Forgets every total of the token.
    virtual void reset(const QString &token) = 0;
};

class MemoryPointsStore final : public PointsStore {
public:
    qint64 add(const QString &token, const QString &key, qint64 delta) override;
    Totals totals(const QString &token) const override;
    void reset(const QString &token) override;

private:
    std::map<QString, Totals> m_totals;
};

// Opens (and creates) the SQLite file at path; throws PointsStoreError when it cannot.
std::unique_ptr<PointsStore> openSqlitePointsStore(const QString &path);

} // namespace quendal::server
