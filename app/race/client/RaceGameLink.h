#pragma once
// What the race client hands to the race game of the running round: every server message after
// the client's own state step, and on every "room" the room's racers. The client holds its game
// weakly (a QPointer), so a finished game is never kept alive by it.
#include <vector>

#include <QObject>

#include "core/race/RaceMessage.h"
#include "core/race/RacePlayer.h"

namespace quendal {

class RaceGameLink : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // One server event, in arrival order (also the buffered ones handed over on attaching).
    virtual void handle(const RaceMessage &message) = 0;
    // The room's racers after a "room" message.
    virtual void sync(const std::vector<RacePlayer> &players) = 0;
};

} // namespace quendal
