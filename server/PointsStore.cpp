/*
 * Default request forms, built on the waiting calls: one helper runs the call, turns a
 * PointsStoreError into a logged, empty answer and calls done before the request returns.
 */
#include "server/PointsStore.h"

#include "server/ServerLog.h"

namespace quendal::server {

namespace {

// Runs the waiting form of a request and hands its answer on.
template <typename T, typename Work>
void answerNow(const PointsStore::Done<T> &done, Work work)
{
    std::optional<T> answer;
    try {
        answer = work();
    } catch (const PointsStoreError &e) {
        qCCritical(raceServerLog, "%s", e.what());
    }
    // Outside the try, so an exception thrown by done is not taken for a store failure.
    done(answer);
}

} // namespace

void PointsStore::requestAdd(const QString &token, const QString &key, qint64 delta, const QString &award,
                             Done<Added> done)
{
    // add returns only the new total, so the delta asked for is passed back as the one held.
    answerNow(done, [&] { return Added{add(token, key, delta, award), delta}; });
}

void PointsStore::requestTotals(const QString &token, Done<Totals> done)
{
    answerNow(done, [&] { return totals(token); });
}

void PointsStore::requestReset(const QString &token, Done<bool> done)
{
    answerNow(done, [&] {
        reset(token);
        return true;
    });
}

} // namespace quendal::server
