#pragma once
// One web-socket connection to the race server, as the race client needs it. The real backend
// is QWebSocket; tests hand the client a fake. A socket reports its end once (failed) and
// nothing after close().
#include <functional>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

namespace quendal {

class RaceSocket : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts connecting; called once.
    virtual void open(const QUrl &url) = 0;
    // True once the handshake is done and until the connection ends.
    virtual bool isOpen() const = 0;
    // Sends one text frame on an open socket; false when it could not be handed to the connection.
    virtual bool sendText(const QString &text) = 0;
    virtual void ping() = 0;
    // Closes with the code (1000 normal, 1001 going away); no signal follows.
    virtual void close(quint16 code) = 0;

signals:
    void opened();
    // A text frame's UTF-8 or a binary frame's bytes.
    void frameReceived(const QByteArray &frame);
    void pongReceived();
    // The connection ended without our close(): "<domain> <code>".
    void failed(const QString &reason);
};

// Makes the sockets of one client (parented to it).
using RaceSocketFactory = std::function<RaceSocket *(QObject *parent)>;

// The QWebSocket backend (frames up to 4 MiB).
RaceSocket *makeWebRaceSocket(QObject *parent);

} // namespace quendal
