#pragma once
// A connected client as rooms and the matchmaking queue see it: something to send messages to.
// The connection implements it (and, with several instances, a racer of another one); tests use a
// recording fake.
#include "server/WireMessage.h"

namespace quendal::server {

class Peer {
public:
    virtual ~Peer() = default;
    virtual void send(const WireMessage &message) = 0;
    // Ends the connection once what was sent is out; the reason goes with the close frame.
    virtual void close(const QString &reason) = 0;
    // The address the client is counted under (see addressKey); empty when not known here.
    virtual QString address() const { return {}; }
};

// Where connections report: the hub itself, or, with several instances, the cluster in front of it.
class PeerSink {
public:
    virtual ~PeerSink() = default;
    virtual void connected(Peer &peer) = 0;
    virtual void received(Peer &peer, const WireMessage &message) = 0;
    virtual void disconnected(Peer &peer) = 0;
};

} // namespace quendal::server
