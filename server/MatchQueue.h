#pragma once
// Public matchmaking in this instance's memory: learners searching the same language, level and
// mode wait together. Once two wait, a countdown runs (sent every tick in "queue"); when it ends,
// or six wait, they become one public room.
#include <map>
#include <vector>

#include <QString>

#include "server/MatchRule.h"
#include "server/RoomContext.h"

namespace quendal::server {

class MatchQueue final : public Matchmaking {
public:
    using Entry = MatchEntry;

    MatchQueue(const RoomContext &context, FormRoom formRoom);

    Peer *add(Peer &peer, const Greeting &greeting, const QString &league) override;
    bool remove(Peer &peer) override;
    void tick() override;
    int waiting() const override;

private:
    struct Pool {
        std::vector<Entry> entries;
        qint64 deadline = -1; // monotonic ms, -1 while fewer than two wait
    };

    // Applies the rule to the pool: forms its room, starts or stops its countdown, tells it.
    void update(const QString &key);

    const RoomContext &m_context;
    FormRoom m_formRoom;
    std::map<QString, Pool> m_pools; // by MatchRule::poolKey
};

} // namespace quendal::server
