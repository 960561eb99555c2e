#pragma once
// A connected client as rooms and the matchmaking queue see it: something to send messages to.
// The connection implements it; tests use a recording fake.
#include "server/WireMessage.h"

namespace quendal::server {

class Peer {
public:
    virtual ~Peer() = default;
    virtual void send(const WireMessage &message) = 0;
};

} // namespace quendal::server
