#pragma once
// A TCP (or TLS) server that refuses a connection of an address over its cap at the descriptor,
// before anything is made for it: no socket object, no event-loop turns, no TLS handshake. A
// client opening thousands of connections from one address then costs the server a few system
// calls each, and the learners beside it keep their latency.
#include <sys/socket.h>
#include <unistd.h>

#include <functional>

#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>

namespace quendal::server {

template <typename Base>
class CappedServer final : public Base {
public:
    // admit tells whether the address may open one more connection; refusal is written to a
    // refused plain connection (nothing to a TLS one, which has no handshake to speak over).
    CappedServer(std::function<bool(const QHostAddress &)> admit, QByteArray refusal)
        : m_admit(std::move(admit))
        , m_refusal(std::move(refusal))
    {
    }

    // Hears of every admitted connection's socket as the base server made it (a TLS server's
    // before its handshake), when the base makes one at once.
    void onArrival(std::function<void(QTcpSocket *)> arrived) { m_arrived = std::move(arrived); }

protected:
    void incomingConnection(qintptr handle) override
    {
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        if (::getpeername(int(handle), reinterpret_cast<sockaddr *>(&peer), &length) == 0
            && !m_admit(QHostAddress(reinterpret_cast<const sockaddr *>(&peer)))) {
            refuse(int(handle));
            return;
        }
        Base::incomingConnection(handle);
        // The base made the socket its newest child.
        const QObjectList &children = this->children();
        if (m_arrived && !children.isEmpty())
            if (auto *socket = qobject_cast<QTcpSocket *>(children.last()); socket && socket->socketDescriptor() == handle)
                m_arrived(socket);
    }

private:
    void refuse(int fd) const
    {
        if (!m_refusal.isEmpty())
            (void)::send(fd, m_refusal.constData(), std::size_t(m_refusal.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
        // What the client sent already is read first: closing over unread bytes would reset the
        // connection, and the client could lose the answer.
        char discard[4096];
        while (::recv(fd, discard, sizeof discard, MSG_DONTWAIT) > 0) {
        }
        ::close(fd);
    }

    std::function<bool(const QHostAddress &)> m_admit;
    std::function<void(QTcpSocket *)> m_arrived;
    QByteArray m_refusal;
};

} // namespace quendal::server
