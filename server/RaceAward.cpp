/*
 * Sorts the racers of a race and settles each entry's points with the store. One request goes out
 * per entry; the answers share the outcome, a countdown and the completion callback, which the
 * last answer runs. Answers may come inside the loop or after this function has returned, so what
 * they use is copied or held by shared pointer.
 */
#include "server/RaceAward.h"

#include <algorithm>

#include "server/ServerLog.h"

namespace quendal::server {

void rankFinishers(std::vector<RoomSeat *> &seats)
{
    std::stable_sort(seats.begin(), seats.end(), [](const RoomSeat *a, const RoomSeat *b) {
        const Racer &x = a->racer, &y = b->racer;
        if (x.finished != y.finished)
            return x.finished;
        // Equal times, and two racers who both did not finish, fall through to progress.
        if (x.finished && x.finish != y.finish)
            return x.finish < y.finish;
        if (x.progress != y.progress)
            return x.progress > y.progress;
        if (x.mistakes != y.mistakes)
            return x.mistakes < y.mistakes;
        return x.number < y.number;
    });
}

void requestRacePoints(PointsStore &points, const std::shared_ptr<RaceOutcome> &outcome, const QString &award,
                       std::function<void()> done)
{
    // Without entries no answer would ever count down, and done would never run.
    if (outcome->entries.empty()) {
        done();
        return;
    }
    // Starts at the full count: were it raised per request, a store answering at once would bring
    // it to zero after the first entry.
    auto waiting = std::make_shared<std::size_t>(outcome->entries.size());
    auto finish = std::make_shared<std::function<void()>>(std::move(done));
    for (std::size_t i = 0; i < outcome->entries.size(); ++i) {
        const auto answered = [outcome, waiting, finish, i](const std::optional<PointsStore::Added> &added) {
            RaceOutcome::Entry &entry = outcome->entries[i];
            if (added) {
                entry.total = added->total;
                entry.delta = int(added->delta); // the ledger's, should the race have been awarded before
            } else {
                qCCritical(raceServerLog, "room %s: the points of a racer were not stored", qPrintable(outcome->code));
                entry.delta = 0;
                entry.stored = false;
            }
            if (--*waiting == 0)
                (*finish)();
        };
        const RaceOutcome::Entry &entry = outcome->entries[i];
        // An entry without a gain only reads its total; a stats key the token has no points under
        // counts as 0.
        if (entry.delta > 0) {
            points.requestAdd(entry.token, outcome->statsKey, entry.delta, award, answered);
        } else {
            points.requestTotals(entry.token, [answered, key = outcome->statsKey, delta = entry.delta](
                                                  const std::optional<PointsStore::Totals> &totals) {
                if (!totals) {
                    answered(std::nullopt);
                    return;
                }
                const auto it = totals->find(key);
                answered(PointsStore::Added{it == totals->end() ? 0 : it->second, delta});
            });
        }
    }
}

} // namespace quendal::server
