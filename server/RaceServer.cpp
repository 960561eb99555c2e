/*
 * Puts the hub, the listener and, when joinCluster() has run, the cluster together, and hands each
 * accepted WebSocket to a Connection that reports to one of the two. The choice is made when the
 * socket arrives, so joinCluster() comes before start(): an earlier connection would stay with the
 * bare hub. The connections are children of the server and are deleted by hand before what they
 * report to. loadTls() prepares the certificate and key that start() passes to the listener.
 */
#include "server/RaceServer.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QUuid>

#include "server/Connection.h"

namespace quendal::server {

RaceServer::RaceServer(const ServerOptions &options, PointsStore &points, const Clock &clock, Scheduler &scheduler,
                       RaceHub::RandomSource random, ServerLimits limits, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_limits(limits)
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_hub(clock, scheduler, points, options.timing, limits, std::move(random))
    , m_listener([this] { return online(); }, limits.connectionsPerAddress, options.origins)
{
    connect(&m_listener, &Listener::webSocket, this, [this](QWebSocket *socket, QTcpSocket *raw) {
        PeerSink &sink = m_cluster ? static_cast<PeerSink &>(*m_cluster) : m_hub;
        new Connection(socket, raw, sink, m_clock, m_scheduler, m_options.timing, m_limits, this);
    });
}

void RaceServer::joinCluster(RedisLink &redis)
{
    // Id128 writes 32 hex digits without braces or dashes; the first 12 name this instance.
    const QString self = QUuid::createUuid().toString(QUuid::Id128).left(12);
    // A room nobody touches for as long as an abandoned one lasts is forgotten in Redis too.
    m_batch = std::make_unique<RedisBatch>(redis);
    m_registry = std::make_unique<RedisRoomRegistry>(redis, *m_batch, self,
                                                     2 * (m_options.timing.abandoned + m_options.timing.offlineGrace));
    m_hub.setRegistry(*m_registry);
    m_cluster = std::make_unique<Cluster>(redis, *m_batch, *m_registry, self, m_hub, m_scheduler, m_options.timing);
    // Messages other instances send before the subscription stands would be lost.
    QDeadlineTimer deadline(5000);
    // The answer to the subscription comes through the event loop, which is turned by hand here.
    while (!m_cluster->isListening() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    if (!m_cluster->isListening())
        throw RedisError("redis: the subscription of this instance does not answer");
}

int RaceServer::online()
{
    return m_cluster ? m_cluster->online() : m_hub.online();
}

// Left to QObject, the children would be deleted only after the members, with hub and cluster
// already gone.
RaceServer::~RaceServer()
{
    // Connections tell the hub they are gone before it goes.
    qDeleteAll(findChildren<Connection *>(Qt::FindDirectChildrenOnly));
    m_cluster.reset();
}

void RaceServer::start()
{
    std::optional<QSslConfiguration> tls;
    // Without a certificate path tls stays empty and the key path is not looked at.
    if (!m_options.certPath.isEmpty())
        tls = loadTls(m_options.certPath, m_options.keyPath);
    m_listener.listen(m_options.address, m_options.port, tls);
}

QSslConfiguration loadTls(const QString &certPath, const QString &keyPath)
{
    const QList<QSslCertificate> chain = QSslCertificate::fromPath(certPath, QSsl::Pem);
    QFile keyFile(keyPath);
    if (chain.isEmpty())
        throw ListenError(QStringLiteral("no certificate in %1").arg(certPath).toStdString());
    if (!keyFile.open(QIODevice::ReadOnly))
        throw ListenError(QStringLiteral("cannot read %1").arg(keyPath).toStdString());
    const QByteArray pem = keyFile.readAll();
    // A key of another algorithm parses as null, so a null RSA key leads to a second try as EC.
    QSslKey key(pem, QSsl::Rsa, QSsl::Pem);
    if (key.isNull())
        key = QSslKey(pem, QSsl::Ec, QSsl::Pem);
    if (key.isNull())
        throw ListenError(QStringLiteral("no RSA or EC private key in %1").arg(keyPath).toStdString());
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // The server's own certificate has to come first in the file, before its intermediates.
    tls.setLocalCertificate(chain.first());
    tls.setLocalCertificateChain(chain);
    tls.setPrivateKey(key);
    // Clients are not asked for a certificate.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    return tls;
}

} // namespace quendal::server
