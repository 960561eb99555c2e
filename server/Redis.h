#pragma once
// The race server's link to Redis when it runs as one of several instances: commands sent without
// waiting and answered on the event loop, one connection for the subscription to this instance's
// channel, and a blocking connection left for startup and for what still needs its answer at once.
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

struct redisContext;
struct redisAsyncContext;
class RedisQtAdapter;

namespace quendal::server {

// Redis cannot be reached, or answered a command with an error.
class RedisError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RedisReply {
    enum class Type { Nil, Integer, String, Array };
    Type type = Type::Nil;
    qint64 integer = 0;
    QByteArray string;
    std::vector<RedisReply> elements;

    bool isNil() const { return type == Type::Nil; }
};

// What an asynchronous command brings back: the reply, or why there is none.
struct RedisResult {
    std::optional<RedisReply> reply;
    QString error; // set exactly when there is no reply

    bool ok() const { return reply.has_value(); }
};

class RedisLink {
public:
    using Done = std::function<void(const RedisResult &)>;

    // Connects to host:port; throws RedisError when it cannot. Asynchronous commands get no
    // answer after timeout.
    RedisLink(const QString &host, quint16 port, std::chrono::milliseconds timeout = std::chrono::seconds(2));
    ~RedisLink();
    RedisLink(const RedisLink &) = delete;
    RedisLink &operator=(const RedisLink &) = delete;

    // Sends the command without waiting. done runs later on this thread with the reply, or with
    // the error: an error reply, Redis gone, or no answer in time. It does not run once guard is
    // destroyed.
    void send(const QList<QByteArray> &arguments, const QObject *guard, Done done = {});
    // Writes the commands sent so far to the socket now (on the way out, with no turn of the
    // event loop left to do it).
    void writeNow();
    // Commands sent and not answered yet.
    int inFlight() const { return int(m_waiting.size()); }

    // Runs one command and waits for it; throws RedisError on a lost connection or an error reply.
    RedisReply command(const QList<QByteArray> &arguments);
    // Runs the commands in one round trip; throws RedisError on a lost connection or the first
    // error reply.
    void pipeline(const std::vector<QList<QByteArray>> &commands);

    // Runs after the link had to make a new connection (Redis may have restarted empty).
    void setReconnected(std::function<void()> hook) { m_reconnected = std::move(hook); }

    const QString &host() const { return m_host; }
    quint16 port() const { return m_port; }

private:
    struct Pending;
    static void onAnswer(redisAsyncContext *context, void *reply, void *pending);
    static void onLost(const redisAsyncContext *context, int status);
    static void onConnected(const redisAsyncContext *context, int status);
    void openAsync();
    void expire();
    void reconnected();

    std::vector<RedisReply> roundTrip(const std::vector<QList<QByteArray>> &commands);
    // A round trip, again on a new connection when the connection broke.
    std::vector<RedisReply> run(const std::vector<QList<QByteArray>> &commands);

    QString m_host;
    quint16 m_port;
    std::chrono::milliseconds m_timeout;
    redisContext *m_context = nullptr;
    redisAsyncContext *m_async = nullptr;
    std::unique_ptr<RedisQtAdapter> m_adapter;
    bool m_asyncOpened = false;
    std::deque<Pending *> m_waiting; // oldest first; answered ones leave it
    QTimer m_watch;
    QObject m_posts; // context of failures reported on the next turn
    std::function<void()> m_reconnected;
    bool m_reconnecting = false;
};

// Commands that need no answer, sent together once the event loop has handled what it holds
// (a burst of messages costs one round trip). Hooks add their own commands just before.
class RedisBatch {
public:
    explicit RedisBatch(RedisLink &redis);
    // Drops what is still queued (its owners flush when they go).
    ~RedisBatch();

    // Queues the command; one under the same non-empty key replaces the one queued before.
    void add(QList<QByteArray> command, const QByteArray &key = {});
    // The command queued under the key, if one waits.
    const QList<QByteArray> *pending(const QByteArray &key) const
    {
        const auto queued = m_keyed.find(key);
        return queued == m_keyed.end() ? nullptr : &m_commands[queued->second];
    }
    // Runs before every flush (to add commands gathered elsewhere).
    void beforeFlush(std::function<void()> hook);
    // Asks for a flush at the end of this turn of the event loop.
    void post();
    // Sends what is queued now without waiting; errors are logged (the commands are lost).
    void flush();

private:
    RedisLink &m_redis;
    QObject m_context;
    std::vector<QList<QByteArray>> m_commands;
    std::map<QByteArray, std::size_t> m_keyed;
    std::vector<std::function<void()>> m_hooks;
    bool m_posted = false;
};

// One subscribed channel; every message published on it reaches the handler on the event loop.
class RedisSubscription final : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const QByteArray &payload)>;

    // Throws RedisError when it cannot connect.
    RedisSubscription(const QString &host, quint16 port, const QByteArray &channel, Handler handler,
                      QObject *parent = nullptr);
    ~RedisSubscription() override;

    // Whether the subscription is confirmed (messages published from now on arrive).
    bool isReady() const { return m_ready; }
    // Whether Redis closed the connection.
    bool isLost() const { return m_lost; }

private:
    static void onReply(redisAsyncContext *context, void *reply, void *self);
    static void onConnect(const redisAsyncContext *context, int status);
    static void onDisconnect(const redisAsyncContext *context, int status);

    Handler m_handler;
    redisAsyncContext *m_context = nullptr;
    std::unique_ptr<RedisQtAdapter> m_adapter;
    bool m_ready = false;
    bool m_lost = false;
};

} // namespace quendal::server
