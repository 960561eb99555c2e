#pragma once
// The end of a race: the racers in finishing order, and the points of each asked of the store.
#include <functional>
#include <memory>
#include <vector>

#include <QString>

#include "server/PointsStore.h"
#include "server/RoomContext.h"
#include "server/RoomSeat.h"

namespace quendal::server {

// Finished racers first, by time; then by progress, fewer mistakes, and who sat down first.
void rankFinishers(std::vector<RoomSeat *> &seats);

// Asks the store for every entry's points — the award named `award` for an entry that gains,
// the total for the others — and calls `done` once all have answered (at once for a store of
// this machine, later for a shared one). A failed answer leaves its entry without points and
// not stored: the race still ends for everyone.
void requestRacePoints(PointsStore &points, const std::shared_ptr<RaceOutcome> &outcome, const QString &award,
                       std::function<void()> done);

} // namespace quendal::server
