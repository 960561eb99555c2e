#pragma once
// A stand-in for the race server's health endpoint on a free loopback port: it records each
// request line and answers with the status and body it is given, or holds the request until
// told to answer.
#include <algorithm>
#include <utility>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace quendal::testing {

class HealthDouble {
public:
    HealthDouble()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
        });
    }

    // The race server setting that reaches it.
    QString setting() const { return QStringLiteral("ws://127.0.0.1:%1/rennen/ws").arg(m_server.serverPort()); }

    // How the next requests are answered; `hold` keeps them waiting until answerHeld().
    void answer(QByteArray body, QByteArray status = "200 OK")
    {
        m_body = std::move(body);
        m_status = std::move(status);
    }
    bool hold = false;
    void answerHeld()
    {
        for (const QPointer<QTcpSocket> &socket : std::exchange(m_held, {}))
            if (socket)
                respond(socket);
    }

    // Whether requests are held and the asker closed each of their connections (it gave up).
    bool heldDropped() const
    {
        return !m_held.isEmpty() && std::all_of(m_held.begin(), m_held.end(), [](const QPointer<QTcpSocket> &socket) {
                   return !socket || socket->state() == QAbstractSocket::UnconnectedState;
               });
    }

    // "GET /rennen/health HTTP/1.1" …
    QList<QByteArray> requests;

private:
    void read(QTcpSocket *socket)
    {
        QByteArray &head = m_heads[socket];
        head += socket->readAll();
        if (!head.contains("\r\n\r\n"))
            return;
        requests << head.left(head.indexOf("\r\n"));
        m_heads.remove(socket);
        if (hold)
            m_held << socket;
        else
            respond(socket);
    }
    void respond(QTcpSocket *socket)
    {
        socket->write("HTTP/1.1 " + m_status + "\r\nContent-Type: application/json\r\nContent-Length: "
                      + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QByteArray m_body = "{}";
    QByteArray m_status = "200 OK";
    QHash<QTcpSocket *, QByteArray> m_heads;
    QList<QPointer<QTcpSocket>> m_held;
};

} // namespace quendal::testing
