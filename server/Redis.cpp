#include "server/Redis.h"

#include <hiredis/adapters/qt.h>
#include <hiredis/async.h>
#include <hiredis/hiredis.h>

#include <QDeadlineTimer>

#include "server/ServerLog.h"

namespace quendal::server {

namespace {

RedisReply convert(const redisReply *r)
{
    RedisReply out;
    switch (r->type) {
    case REDIS_REPLY_INTEGER:
        out.type = RedisReply::Type::Integer;
        out.integer = r->integer;
        break;
    case REDIS_REPLY_STRING:
    case REDIS_REPLY_STATUS:
        out.type = RedisReply::Type::String;
        out.string = QByteArray(r->str, int(r->len));
        break;
    case REDIS_REPLY_ARRAY:
        out.type = RedisReply::Type::Array;
        for (size_t i = 0; i < r->elements; ++i)
            out.elements.push_back(convert(r->element[i]));
        break;
    default:
        break;
    }
    return out;
}

// Blocking commands wait this long at most: a Redis that does not answer is treated as gone.
constexpr timeval kTimeout{2, 0};

std::vector<QByteArray> keepArguments(const QList<QByteArray> &arguments, std::vector<const char *> &argv,
                                      std::vector<size_t> &lengths)
{
    std::vector<QByteArray> kept(arguments.begin(), arguments.end());
    for (const QByteArray &a : kept) {
        argv.push_back(a.constData());
        lengths.push_back(size_t(a.size()));
    }
    return kept;
}

// An asynchronous connection driven by the Qt adapter on this thread; throws RedisError when it
// cannot even start.
redisAsyncContext *openAsyncContext(const QString &host, quint16 port, void *data, RedisQtAdapter &adapter,
                                    redisDisconnectCallback *lost, redisConnectCallback *connected)
{
    redisAsyncContext *context = redisAsyncConnect(host.toUtf8().constData(), port);
    if (!context || context->err) {
        const std::string why = context ? context->errstr : "out of memory";
        if (context)
            redisAsyncFree(context);
        throw RedisError("redis at " + host.toStdString() + ":" + std::to_string(port) + ": " + why);
    }
    context->data = data;
    adapter.setContext(context);
    redisAsyncSetDisconnectCallback(context, lost);
    redisAsyncSetConnectCallback(context, connected);
    return context;
}

// Frees a connection still open. The adapter's own destructor writes into the context: it goes
// while the context lives, after its socket notifiers, and hiredis no longer calls into it.
void closeAsyncContext(redisAsyncContext *context, std::unique_ptr<RedisQtAdapter> &adapter)
{
    context->data = nullptr;
    if (context->ev.cleanup)
        context->ev.cleanup(context->ev.data);
    adapter.reset();
    context->ev = {};
    redisAsyncFree(context);
}

// A connection hiredis is about to free: its cleanup has removed the adapter's notifiers, and the
// adapter would write into the freed context when destroyed. It is given a spare context to write
// into, and goes on the next turn (this may run inside its own slot), the spare with it.
void letAdapterGo(std::unique_ptr<RedisQtAdapter> &adapter)
{
    auto *spare = new redisAsyncContext{};
    adapter->setContext(spare);
    RedisQtAdapter *gone = adapter.release();
    QObject::connect(gone, &QObject::destroyed, [spare] { delete spare; });
    gone->deleteLater();
}

} // namespace

struct RedisLink::Pending {
    QPointer<const QObject> guard;
    Done done;
    QDeadlineTimer deadline;
    bool answered = false;

    void answer(const RedisResult &result)
    {
        answered = true;
        if (done && guard)
            done(result);
    }
};

RedisLink::RedisLink(const QString &host, quint16 port, std::chrono::milliseconds timeout)
    : m_host(host)
    , m_port(port)
    , m_timeout(timeout)
{
    // The first connection blocks: the program refuses a Redis it cannot reach before it listens.
    m_context = redisConnectWithTimeout(host.toUtf8().constData(), port, kTimeout);
    if (!m_context || m_context->err) {
        const std::string why = m_context ? m_context->errstr : "out of memory";
        redisFree(m_context);
        m_context = nullptr;
        throw RedisError("redis at " + host.toStdString() + ":" + std::to_string(port) + ": " + why);
    }
    redisSetTimeout(m_context, kTimeout);
    m_watch.setInterval(std::max<std::chrono::milliseconds>(m_timeout / 10, std::chrono::milliseconds(10)));
    QObject::connect(&m_watch, &QTimer::timeout, [this] { expire(); });
}

RedisLink::~RedisLink()
{
    if (m_async)
        closeAsyncContext(m_async, m_adapter); // answers what waits with "lost" (nobody hears it)
    redisFree(m_context);
}

void RedisLink::openAsync()
{
    m_adapter = std::make_unique<RedisQtAdapter>();
    m_async = openAsyncContext(m_host, m_port, this, *m_adapter, &RedisLink::onLost, &RedisLink::onConnected);
    if (m_asyncOpened)
        reconnected();
    m_asyncOpened = true;
}

void RedisLink::send(const QList<QByteArray> &arguments, const QObject *guard, Done done)
{
    auto *pending = new Pending{guard, std::move(done), QDeadlineTimer(m_timeout), false};
    try {
        if (!m_async)
            openAsync();
    } catch (const RedisError &e) {
        // Told on the next turn, as an answer would be: callers may still be changing their state.
        const QString why = QString::fromUtf8(e.what());
        QMetaObject::invokeMethod(&m_posts, [pending, why] {
            pending->answer({std::nullopt, why});
            delete pending;
        }, Qt::QueuedConnection);
        return;
    }
    std::vector<const char *> argv;
    std::vector<size_t> lengths;
    const auto kept = keepArguments(arguments, argv, lengths);
    if (redisAsyncCommandArgv(m_async, &RedisLink::onAnswer, pending, int(argv.size()), argv.data(), lengths.data())
        != REDIS_OK) {
        const QString why = QStringLiteral("redis: %1").arg(QString::fromUtf8(m_async->errstr));
        QMetaObject::invokeMethod(&m_posts, [pending, why] {
            pending->answer({std::nullopt, why});
            delete pending;
        }, Qt::QueuedConnection);
        return;
    }
    m_waiting.push_back(pending);
    if (!m_watch.isActive())
        m_watch.start();
}

void RedisLink::writeNow()
{
    // A few tries: a socket that takes no more now loses the rest, as a dying process would.
    int done = 0;
    for (int tries = 0; tries < 16 && m_async && (m_async->c.flags & REDIS_CONNECTED) && !done; ++tries)
        if (redisBufferWrite(&m_async->c, &done) != REDIS_OK)
            break;
}

void RedisLink::onAnswer(redisAsyncContext *context, void *reply, void *data)
{
    std::unique_ptr<Pending> pending(static_cast<Pending *>(data));
    auto *me = static_cast<RedisLink *>(context->data);
    if (me)
        std::erase(me->m_waiting, pending.get());
    if (pending->answered || !me)
        return; // it failed for lack of time, or the link is going
    const auto *r = static_cast<const redisReply *>(reply);
    if (!r)
        pending->answer({std::nullopt, QStringLiteral("redis: connection lost")});
    else if (r->type == REDIS_REPLY_ERROR)
        pending->answer({std::nullopt, QStringLiteral("redis: %1").arg(QString::fromUtf8(r->str, int(r->len)))});
    else
        pending->answer({convert(r), {}});
}

void RedisLink::onLost(const redisAsyncContext *context, int)
{
    // hiredis frees the context after this; the next command connects anew.
    if (auto *me = static_cast<RedisLink *>(context->data)) {
        me->m_async = nullptr;
        letAdapterGo(me->m_adapter);
        qCWarning(raceServerLog, "redis connection lost");
    }
}

void RedisLink::onConnected(const redisAsyncContext *context, int status)
{
    // A connection that never stood is freed without the disconnect callback.
    if (status != REDIS_OK)
        onLost(context, status);
}

void RedisLink::expire()
{
    // Answers come in order: the oldest commands are the first to run out of time.
    while (!m_waiting.empty() && m_waiting.front()->deadline.hasExpired()) {
        Pending *late = m_waiting.front();
        m_waiting.pop_front();
        late->answer({std::nullopt, QStringLiteral("redis: no answer within %1 ms").arg(m_timeout.count())});
    }
    if (m_waiting.empty())
        m_watch.stop();
}

void RedisLink::reconnected()
{
    if (!m_reconnected || m_reconnecting)
        return;
    m_reconnecting = true;
    try {
        m_reconnected();
    } catch (...) {
        m_reconnecting = false;
        throw;
    }
    m_reconnecting = false;
}

std::vector<RedisReply> RedisLink::roundTrip(const std::vector<QList<QByteArray>> &commands)
{
    // A connection that failed stays failed in hiredis: a new one is made first.
    if (m_context->err != 0) {
        if (redisReconnect(m_context) != REDIS_OK)
            throw RedisError(std::string("redis: ") + m_context->errstr);
        redisSetTimeout(m_context, kTimeout);
        reconnected();
    }
    for (const QList<QByteArray> &arguments : commands) {
        std::vector<const char *> argv;
        std::vector<size_t> lengths;
        const auto kept = keepArguments(arguments, argv, lengths);
        if (redisAppendCommandArgv(m_context, int(argv.size()), argv.data(), lengths.data()) != REDIS_OK)
            throw RedisError(std::string("redis: ") + m_context->errstr);
    }
    std::vector<RedisReply> replies;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        void *raw = nullptr;
        if (redisGetReply(m_context, &raw) != REDIS_OK || !raw)
            throw RedisError(std::string("redis: ") + m_context->errstr);
        std::unique_ptr<redisReply, void (*)(void *)> reply(static_cast<redisReply *>(raw), freeReplyObject);
        if (reply->type == REDIS_REPLY_ERROR)
            throw RedisError("redis: " + std::string(reply->str, reply->len));
        replies.push_back(convert(reply.get()));
    }
    return replies;
}

std::vector<RedisReply> RedisLink::run(const std::vector<QList<QByteArray>> &commands)
{
    try {
        return roundTrip(commands);
    } catch (const RedisError &) {
        if (m_context->err == 0)
            throw; // Redis answered with an error
    }
    // The connection broke (Redis restarted, most often, and nothing reached it): once more on a
    // new one. What could run twice is harmless: awards are once by their ledger.
    return roundTrip(commands);
}

RedisReply RedisLink::command(const QList<QByteArray> &arguments)
{
    return run({arguments}).front();
}

void RedisLink::pipeline(const std::vector<QList<QByteArray>> &commands)
{
    if (!commands.empty())
        run(commands);
}

RedisBatch::RedisBatch(RedisLink &redis)
    : m_redis(redis)
{
}

RedisBatch::~RedisBatch() = default;

void RedisBatch::add(QList<QByteArray> command, const QByteArray &key)
{
    if (!key.isEmpty()) {
        if (const auto queued = m_keyed.find(key); queued != m_keyed.end()) {
            m_commands[queued->second] = std::move(command);
            return;
        }
        m_keyed[key] = m_commands.size();
    }
    m_commands.push_back(std::move(command));
    post();
}

void RedisBatch::beforeFlush(std::function<void()> hook)
{
    m_hooks.push_back(std::move(hook));
}

void RedisBatch::post()
{
    if (m_posted)
        return;
    m_posted = true;
    QMetaObject::invokeMethod(&m_context, [this] { flush(); }, Qt::QueuedConnection);
}

void RedisBatch::flush()
{
    m_posted = false;
    for (const auto &hook : m_hooks)
        hook();
    if (m_commands.empty())
        return;
    const std::vector<QList<QByteArray>> commands = std::move(m_commands);
    m_commands.clear();
    m_keyed.clear();
    // Sent in order on one connection: they reach Redis as one burst, nobody waits for them.
    for (const QList<QByteArray> &command : commands)
        m_redis.send(command, &m_context, [](const RedisResult &result) {
            if (!result.ok())
                qCCritical(raceServerLog, "%s", qPrintable(result.error));
        });
}

RedisSubscription::RedisSubscription(const QString &host, quint16 port, const QByteArray &channel, Handler handler,
                                     QObject *parent)
    : QObject(parent)
    , m_handler(std::move(handler))
    , m_adapter(std::make_unique<RedisQtAdapter>())
{
    m_context = openAsyncContext(host, port, this, *m_adapter, &RedisSubscription::onDisconnect,
                                 &RedisSubscription::onConnect);
    redisAsyncCommand(m_context, &RedisSubscription::onReply, this, "SUBSCRIBE %b", channel.constData(),
                      size_t(channel.size()));
}

RedisSubscription::~RedisSubscription()
{
    if (m_context)
        closeAsyncContext(m_context, m_adapter);
}

void RedisSubscription::onReply(redisAsyncContext *, void *reply, void *self)
{
    auto *r = static_cast<redisReply *>(reply);
    auto *me = static_cast<RedisSubscription *>(self);
    if (!r || !me || r->type != REDIS_REPLY_ARRAY || r->elements < 3)
        return;
    const QByteArray kind(r->element[0]->str, int(r->element[0]->len));
    if (kind == "subscribe")
        me->m_ready = true;
    else if (kind == "message" && r->element[2]->type == REDIS_REPLY_STRING)
        me->m_handler(QByteArray(r->element[2]->str, int(r->element[2]->len)));
}

void RedisSubscription::onConnect(const redisAsyncContext *context, int status)
{
    if (status != REDIS_OK)
        onDisconnect(context, status);
}

void RedisSubscription::onDisconnect(const redisAsyncContext *context, int)
{
    // hiredis frees the context after this callback.
    if (auto *me = static_cast<RedisSubscription *>(context->data)) {
        me->m_context = nullptr;
        me->m_lost = true;
        letAdapterGo(me->m_adapter);
        qCCritical(raceServerLog, "redis subscription lost");
    }
}

} // namespace quendal::server
