#pragma once
// The race server put together: the listener on its port, a connection per WebSocket, the hub.
// The program runs one on the real clock; tests run one in their own process.
#include <memory>
#include <optional>

#include <QObject>
#include <QSslConfiguration>

#include "server/Cluster.h"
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
    // Runs as one of several instances sharing rooms through redis (before start()); throws
    // RedisError when it cannot.
    void joinCluster(RedisLink &redis);
    // Connections of every instance (this one alone without a cluster).
    int online();
    Cluster *cluster() { return m_cluster.get(); }
    quint16 port() const { return m_listener.port(); }
    RaceHub &hub() { return m_hub; }

private:
    ServerOptions m_options;
    ServerLimits m_limits;
    const Clock &m_clock;
    Scheduler &m_scheduler;
    RaceHub m_hub;
    std::unique_ptr<RedisBatch> m_batch;
    std::unique_ptr<RedisRoomRegistry> m_registry;
    std::unique_ptr<Cluster> m_cluster;
    Listener m_listener;
};

// The TLS configuration of a certificate and key file; throws ListenError when they cannot be read.
QSslConfiguration loadTls(const QString &certPath, const QString &keyPath);

} // namespace quendal::server
