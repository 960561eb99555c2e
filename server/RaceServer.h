#pragma once
// The race server put together: the listener on its port, a connection per WebSocket, the hub.
// The program runs one on the real clock; tests run one in their own process.
#include <memory>
#include <optional>

#include <QObject>
#include <QSslConfiguration>

#include "server/Listener.h"
#include "server/RaceHub.h"
#include "server/ServerOptions.h"

namespace quendal::server {

class RaceServer final : public QObject {
    Q_OBJECT
public:
    RaceServer(const ServerOptions &options, PointsStore &points, const Clock &clock, Scheduler &scheduler,
               RaceHub::RandomSource random, ServerLimits limits = {}, QObject *parent = nullptr);
    ~RaceServer() override;

    // Binds the port; throws ListenError, or TlsError for an unreadable certificate or key.
    void start();
    quint16 port() const { return m_listener.port(); }
    RaceHub &hub() { return m_hub; }

private:
    ServerOptions m_options;
    ServerLimits m_limits;
    const Clock &m_clock;
    Scheduler &m_scheduler;
    RaceHub m_hub;
    Listener m_listener;
};

// The TLS configuration of a certificate and key file; throws ListenError when they cannot be read.
QSslConfiguration loadTls(const QString &certPath, const QString &keyPath);

} // namespace quendal::server
