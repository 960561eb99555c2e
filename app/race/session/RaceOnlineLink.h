#pragma once
// Joins a round in a server room to the room's race client, in one place for every round: the
// round's room link made of the client's state, the round's own messages sent through the
// client (which queues them across reconnections), and the round attached as the client's game,
// which hands it the events the client kept while no round was attached.
#include <optional>

#include "app/race/session/RaceOnline.h"

namespace quendal {

class RaceClient;
class RaceGame;

namespace RaceOnlineLink {

// The room link of a new round from the client's room (its players and race start); none while
// the client does not know its own id in a room. `isHost` asks the client, while it lives.
std::optional<RaceOnline> of(RaceClient &client, bool resume = false);
// The round's messages go through the client from now on; then the round becomes the client's
// game. Attaching again changes nothing.
void attach(RaceGame &game, RaceClient &client);
// The round sends nothing more through the client and stops being its game (when it was).
void detach(RaceGame &game, RaceClient &client);

} // namespace RaceOnlineLink
} // namespace quendal
