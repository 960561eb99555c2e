#pragma once
// Public matchmaking: learners searching the same language, level and mode wait together. Once
// two wait, a countdown runs (sent every tick in "queue"); when it ends, or six wait, they become
// one public room.
#include <functional>
#include <map>
#include <vector>

#include <QString>

#include "server/Greeting.h"
#include "server/Peer.h"
#include "server/RoomContext.h"

namespace quendal::server {

class MatchQueue {
public:
    struct Entry {
        Peer *peer = nullptr;
        Greeting greeting;
        QString league; // shown beside the name while waiting
    };
    // Receives the learners of a new public room, in the order they came.
    using FormRoom = std::function<void(std::vector<Entry>)>;

    MatchQueue(const RoomContext &context, FormRoom formRoom);

    // Adds a searching learner (a repeated search of the same token replaces its entry) and
    // tells the pool. Returns the replaced connection, if any.
    Peer *add(Peer &peer, const Greeting &greeting);
    // Takes the connection out of the queue; false when it was not in it.
    bool remove(Peer &peer);
    // Counts down, forms rooms whose countdown ended.
    void tick();
    int waiting() const;

private:
    struct Pool {
        std::vector<Entry> entries;
        qint64 deadline = -1; // monotonic ms, -1 while fewer than two wait
    };

    void update(const QString &key);
    void form(const QString &key);
    void announce(const Pool &pool) const;

    const RoomContext &m_context;
    FormRoom m_formRoom;
    std::map<QString, Pool> m_pools; // "lang|level|mode"
};

} // namespace quendal::server
