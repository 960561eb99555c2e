#pragma once
// The rules of public matchmaking, the same for the queue of one instance and the queue several
// instances share in Redis: which pool a search joins, when a countdown runs, when a pool becomes
// a room, and the "queue" message its learners see.
#include <functional>
#include <vector>

#include <QString>

#include "server/Greeting.h"
#include "server/Peer.h"
#include "server/ServerTiming.h"
#include "server/WireMessage.h"

namespace quendal::server {

// A learner waiting for a public room.
struct MatchEntry {
    Peer *peer = nullptr;
    Greeting greeting;
    QString league; // shown beside the name while waiting
};

namespace MatchRule {

// The pool of a search: "lang|level|mode".
QString poolKey(const Greeting &greeting);

// What a pool does next: form a room of the first `form` learners, or wait until `deadline`
// (ms on the clock `now` is read on; -1: no countdown).
struct Step {
    int form = 0;
    qint64 deadline = -1;
};
// A pool of `waiting` learners whose countdown ends at `deadline` (-1: none runs), at `now`. Six
// waiting make a room at once; two start the countdown; its end makes a room of who waits.
Step next(int waiting, qint64 deadline, qint64 now, const ServerTiming &timing, const ServerLimits &limits);

// The "queue" message of the waiting learners, in the order they came.
WireMessage announcement(const std::vector<MatchEntry> &entries, qint64 deadline, qint64 now);

} // namespace MatchRule

// Where the hub's searching learners wait: in this instance's memory, or shared in Redis.
class Matchmaking {
public:
    // Receives the learners of a new public room, in the order they came; returns its code.
    using FormRoom = std::function<QString(std::vector<MatchEntry>)>;

    virtual ~Matchmaking() = default;
    // Adds a searching learner with its league (a repeated search of the same token replaces its
    // entry) and tells the pool. Returns the replaced connection of this instance, if any.
    virtual Peer *add(Peer &peer, const Greeting &greeting, const QString &league) = 0;
    // Takes the connection out of the queue; false when it was not in it.
    virtual bool remove(Peer &peer) = 0;
    // Counts down, forms rooms whose countdown ended.
    virtual void tick() = 0;
    // Learners of this instance waiting.
    virtual int waiting() const = 0;
};

} // namespace quendal::server
