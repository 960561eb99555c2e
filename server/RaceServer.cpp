#include "server/RaceServer.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>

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
    , m_listener([this] { return m_hub.online(); })
{
    connect(&m_listener, &Listener::webSocket, this, [this](QWebSocket *socket, QTcpSocket *raw) {
        new Connection(socket, raw, m_hub, m_clock, m_scheduler, m_options.timing, m_limits, this);
    });
}

RaceServer::~RaceServer()
{
    // Connections tell the hub they are gone before it goes.
    qDeleteAll(findChildren<Connection *>(Qt::FindDirectChildrenOnly));
}

void RaceServer::start()
{
    std::optional<QSslConfiguration> tls;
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
    QSslKey key(pem, QSsl::Rsa, QSsl::Pem);
    if (key.isNull())
        key = QSslKey(pem, QSsl::Ec, QSsl::Pem);
    if (key.isNull())
        throw ListenError(QStringLiteral("no RSA or EC private key in %1").arg(keyPath).toStdString());
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(chain.first());
    tls.setLocalCertificateChain(chain);
    tls.setPrivateKey(key);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    return tls;
}

} // namespace quendal::server
