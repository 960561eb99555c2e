#pragma once
// A package host double for tests and benchmarks: a small HTTP/1.1 server on 127.0.0.1 that
// serves a manifest and files with chosen statuses, wrong or truncated bodies, connection
// resets, slow or stalled bodies and redirects, and honours Range / If-Range. Every request is
// recorded. It runs on the thread it was started on (that thread needs an event loop).
//
//   PackageHost host;
//   host.serve("/m.json", PackageHost::Response::ok(bytes));
//   host.serve("/big", PackageHost::Response::generated(200'000'000, 7).withEtag("\"v1\""));
//   QUrl url = host.url("/m.json");
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QCryptographicHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace quendal::testing {

class PackageHost {
public:
    // A body: fixed bytes, or `size` bytes made from a seed on the fly (nothing held in memory).
    struct Body {
        QByteArray bytes;
        qint64 generatedSize = -1;
        std::uint32_t seed = 0;

        qint64 size() const { return generatedSize >= 0 ? generatedSize : bytes.size(); }
        // The bytes [from, from + count).
        QByteArray slice(qint64 from, qint64 count) const
        {
            if (generatedSize < 0)
                return bytes.mid(from, count);
            QByteArray out(count, Qt::Uninitialized);
            for (qint64 i = 0; i < count; ++i)
                out[i] = generatedByte(from + i);
            return out;
        }
        char generatedByte(qint64 at) const
        {
            std::uint64_t x = std::uint64_t(at / 8) * 0x9E3779B97F4A7C15ull + seed;
            x ^= x >> 31;
            x *= 0xBF58476D1CE4E5B9ull;
            x ^= x >> 29;
            return char(x >> ((at % 8) * 8));
        }
        // Lowercase hexadecimal SHA-256, read in slices.
        QString sha256() const
        {
            QCryptographicHash hash(QCryptographicHash::Sha256);
            for (qint64 at = 0; at < size(); at += kSlice)
                hash.addData(slice(at, std::min<qint64>(kSlice, size() - at)));
            return QString::fromLatin1(hash.result().toHex());
        }
        static constexpr qint64 kSlice = 1 << 20;
    };

    struct Response {
        int status = 200;
        Body body;
        std::optional<QByteArray> etag;      // the validator; Range is honoured only with one
        std::optional<qint64> truncateAfter; // body bytes sent before a clean close
        std::optional<qint64> resetAfter;    // body bytes sent before a connection reset
        std::optional<qint64> stallAfter;    // body bytes sent before going silent (connection kept)
        int chunkDelayMs = 0;                // pause between chunks (a slow body)
        qint64 chunkSize = 64 * 1024;
        std::optional<QByteArray> location;  // sent as Location (use with a 3xx status)
        bool ignoreRange = false;            // answer a range request with 200 and the whole body
        bool withoutLength = false;          // no Content-Length: the body ends where the connection does

        static Response ok(QByteArray bytes)
        {
            Response r;
            r.body.bytes = std::move(bytes);
            return r;
        }
        static Response withStatus(int code, QByteArray bytes = {})
        {
            Response r = ok(std::move(bytes));
            r.status = code;
            return r;
        }
        static Response generated(qint64 size, std::uint32_t seed)
        {
            Response r;
            r.body.generatedSize = size;
            r.body.seed = seed;
            return r;
        }
        static Response redirect(const QByteArray &to)
        {
            Response r = withStatus(302);
            r.location = to;
            return r;
        }
        Response withEtag(QByteArray tag) && { etag = std::move(tag); return std::move(*this); }
        Response truncatedAfter(qint64 n) && { truncateAfter = n; return std::move(*this); }
        Response resetAfterBytes(qint64 n) && { resetAfter = n; return std::move(*this); }
        Response stalledAfter(qint64 n) && { stallAfter = n; return std::move(*this); }
        Response lengthUnsaid() && { withoutLength = true; return std::move(*this); }
        Response slow(int delayMs, qint64 chunk) && { chunkDelayMs = delayMs; chunkSize = chunk; return std::move(*this); }
    };

    struct Request {
        QByteArray method;
        QByteArray path;
        std::map<QByteArray, QByteArray> headers; // names in lower case
        QByteArray header(const QByteArray &name) const
        {
            const auto it = headers.find(name.toLower());
            return it == headers.end() ? QByteArray() : it->second;
        }
    };

    PackageHost()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                accept(socket);
        });
    }
    ~PackageHost() { stop(); }
    PackageHost(const PackageHost &) = delete;
    PackageHost &operator=(const PackageHost &) = delete;

    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
    }

    // Answers every later request for the path with this response (replacing earlier ones).
    void serve(const QString &path, Response response)
    {
        m_routes[path.toUtf8()] = {std::move(response)};
    }
    // Answers the next requests in turn; the last one stays for all that follow.
    void serveInTurn(const QString &path, std::deque<Response> responses) { m_routes[path.toUtf8()] = std::move(responses); }

    // Every request so far, in order of arrival.
    const QList<Request> &requests() const { return m_requests; }
    QList<Request> requestsFor(const QString &path) const
    {
        QList<Request> out;
        for (const Request &r : m_requests)
            if (r.path == path.toUtf8())
                out.append(r);
        return out;
    }

    // Closes the listening socket and every open connection (a stalled body ends in a reset).
    void stop()
    {
        m_server.close();
        for (const QPointer<QTcpSocket> &socket : m_sockets)
            if (socket)
                socket->abort();
        m_sockets.clear();
    }

private:
    struct Transfer {
        Response response;
        qint64 from = 0;
        qint64 end = 0; // exclusive
        qint64 sent = 0;
        std::unique_ptr<QTimer> timer;
        bool stalled = false;
    };

    void accept(QTcpSocket *socket)
    {
        m_sockets.append(socket);
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
            if (headerEnd < 0 || socket->property("answered").toBool())
                return;
            socket->setProperty("answered", true);
            answer(socket, parse(buffer->left(headerEnd)));
        });
    }

    static Request parse(const QByteArray &head)
    {
        Request request;
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
        }
        return request;
    }

    Response responseFor(const QByteArray &path)
    {
        const auto it = m_routes.find(path);
        if (it == m_routes.end() || it->second.empty())
            return Response::withStatus(404, "not found");
        Response response = it->second.front();
        if (it->second.size() > 1)
            it->second.pop_front();
        return response;
    }

    void answer(QTcpSocket *socket, const Request &request)
    {
        m_requests.append(request);
        auto transfer = std::make_shared<Transfer>();
        transfer->response = responseFor(request.path);
        Response &response = transfer->response;
        const qint64 size = response.body.size();
        transfer->end = size;
        int status = response.status;
        QByteArray extra;
        const QByteArray range = request.header("range");
        const QByteArray ifRange = request.header("if-range");
        const bool rangeUsable = status == 200 && !response.ignoreRange && response.etag && range.startsWith("bytes=")
            && (ifRange.isEmpty() || ifRange == *response.etag);
        if (rangeUsable) {
            const QByteArray rangeText = range.mid(6);
            const qsizetype dash = rangeText.indexOf('-');
            bool okFrom = false;
            const qint64 from = rangeText.left(dash).toLongLong(&okFrom);
            const QByteArray last = rangeText.mid(dash + 1);
            const qint64 to = last.isEmpty() ? size - 1 : std::min(last.toLongLong(), size - 1);
            if (dash > 0 && okFrom && from < size && from <= to) {
                status = 206;
                transfer->from = from;
                transfer->end = to + 1;
                extra += "Content-Range: bytes " + QByteArray::number(from) + '-' + QByteArray::number(to) + '/'
                    + QByteArray::number(size) + "\r\n";
            } else if (dash > 0 && okFrom && from >= size) {
                status = 416;
                transfer->end = 0;
                extra += "Content-Range: bytes */" + QByteArray::number(size) + "\r\n";
            }
        }
        if (response.etag)
            extra += "ETag: " + *response.etag + "\r\n";
        if (response.location)
            extra += "Location: " + *response.location + "\r\n";
        if (status == 416 || (status >= 300 && status < 400))
            transfer->end = transfer->from;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n";
        if (!response.withoutLength)
            head += "Content-Length: " + QByteArray::number(transfer->end - transfer->from) + "\r\n";
        head += "Accept-Ranges: bytes\r\nConnection: close\r\n" + extra + "\r\n";
        socket->write(head);
        if (request.method == "HEAD") {
            socket->disconnectFromHost();
            return;
        }
        QPointer<QTcpSocket> guarded(socket);
        auto pump = [this, guarded, transfer] { send(guarded, *transfer); };
        if (response.chunkDelayMs > 0) {
            transfer->timer = std::make_unique<QTimer>();
            transfer->timer->setInterval(response.chunkDelayMs);
            QObject::connect(transfer->timer.get(), &QTimer::timeout, socket, pump);
            transfer->timer->start();
            QObject::connect(socket, &QObject::destroyed, transfer->timer.get(), [transfer] { transfer->timer->stop(); });
        } else {
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, pump);
        }
        pump();
    }

    // Sends the next chunk, or ends the body as the response says.
    void send(const QPointer<QTcpSocket> &socket, Transfer &t)
    {
        if (!socket || t.stalled || socket->state() != QAbstractSocket::ConnectedState)
            return;
        const Response &r = t.response;
        // Keep only a little in the socket's buffer: large bodies are made as they go.
        if (r.chunkDelayMs == 0 && socket->bytesToWrite() > 4 * r.chunkSize)
            return;
        qint64 limit = t.end - t.from;
        std::optional<qint64> cut;
        for (const std::optional<qint64> &n : {r.truncateAfter, r.resetAfter, r.stallAfter})
            if (n && (!cut || *n < *cut))
                cut = n;
        if (cut)
            limit = std::min(limit, *cut);
        if (t.sent >= limit) {
            if (t.timer)
                t.timer->stop();
            if (r.stallAfter && t.sent >= *r.stallAfter) {
                t.stalled = true;
                return;
            }
            if (r.resetAfter && t.sent >= *r.resetAfter) {
                socket->flush();
                socket->abort();
                return;
            }
            socket->disconnectFromHost();
            return;
        }
        const qint64 count = std::min(r.chunkSize, limit - t.sent);
        socket->write(r.body.slice(t.from + t.sent, count));
        t.sent += count;
        if (r.chunkDelayMs == 0 && t.sent >= limit)
            send(socket, t); // ends the body at once
    }

    QTcpServer m_server;
    std::map<QByteArray, std::deque<Response>> m_routes;
    QList<Request> m_requests;
    QList<QPointer<QTcpSocket>> m_sockets;
};

} // namespace quendal::testing
