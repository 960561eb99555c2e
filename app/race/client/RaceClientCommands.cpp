// The race client's commands, its send queue and its link to the race game.
#include <QCoreApplication>

#include "app/foundation/log/Log.h"
#include "app/race/client/RaceClient.h"
#include "core/race/RaceRequests.h"
#include "core/race/protocol/RaceMessageTypes.h"

namespace quendal {
namespace {

RaceRequests::Sender requestSender(const RaceClient::Identity &identity)
{
    return {identity.token.toStdString(), RaceClient::build().toStdString(), identity.country.toStdString()};
}

std::string language(const RaceClient::Identity &identity) { return identity.language.rawValue().toStdString(); }

// The set owns its strings, so the views passed in need not outlive the call.
std::set<std::string> typeSet(std::initializer_list<std::string_view> types)
{
    std::set<std::string> out;
    for (const std::string_view t : types)
        out.emplace(t);
    return out;
}

} // namespace

const std::set<std::string> &RaceClient::bufferedTypes()
{
    namespace type = race::protocol::type;
    static const std::set<std::string> types = typeSet({type::advance, type::mistake, type::online, type::left,
                                                        type::results, type::ended, type::vote, type::horn,
                                                        type::emoji, type::host});
    return types;
}

// sendFailed() checks this set. send() does not: apart from horn and emoji, it would queue these
// types while offline, which is why cancel() and leave() transmit directly.
const std::set<std::string> &RaceClient::neverRequeuedTypes()
{
    namespace type = race::protocol::type;
    static const std::set<std::string> types = typeSet({type::horn, type::emoji, type::create, type::join,
                                                        type::search, type::reset, type::cancel, type::leave});
    return types;
}

// The lambda runs once, so a version set after the first call has no effect.
QString RaceClient::build()
{
    static const QString number = [] {
        const QString version = QCoreApplication::applicationVersion();
        return version.isEmpty() ? QStringLiteral("0") : version;
    }();
    return number;
}

// Emits even when the same hello is set again. The commands call it before open(), so the greeting
// is in place when connecting starts.
void RaceClient::setHello(RaceMessage hello)
{
    m_hello = std::move(hello);
    emit helloChanged();
}

void RaceClient::setQueue(std::vector<RaceMessage> queue)
{
    m_queue = std::move(queue);
    emit queueChanged();
}

// Signals each change of the buffer, including the clearing in setGame().
void RaceClient::setPending(std::vector<RaceMessage> pending)
{
    m_pendingEvents = std::move(pending);
    emit pendingEventsChanged();
}

// The start time comes from the injected clock, so the elapsed search time can be measured against
// the same clock. The previous award is dropped with the previous search.
void RaceClient::search(const QString &server, const QString &level, RaceMode mode)
{
    setHello(RaceRequests::search(requestSender(m_identity), level.toStdString(), mode, language(m_identity)));
    assign(m_searching, true, &RaceClient::searchChanged);
    assign(m_searchStarted, std::optional<Instant>(m_clock.now()), &RaceClient::searchChanged);
    assign(m_waiting, {}, &RaceClient::searchChanged);
    assign(m_countdown, {}, &RaceClient::searchChanged);
    assign(m_award, {}, &RaceClient::awardChanged);
    open(server);
}

void RaceClient::create(const QString &server, const QString &level, RaceMode mode, std::int64_t count)
{
    setHello(RaceRequests::create(requestSender(m_identity), level.toStdString(), mode, count, language(m_identity)));
    open(server);
}

void RaceClient::join(const QString &server, const QString &code)
{
    setHello(RaceRequests::join(code.toStdString(), requestSender(m_identity)));
    open(server);
}

// The cancel is sent only for a search on a connected socket, and before close(), after which
// there is no connection to carry it. The searching flag is cleared in either case.
void RaceClient::cancel()
{
    if (m_socket && m_status.phase == Status::Phase::connected && m_searching)
        transmit(RaceRequests::bare(race::protocol::type::cancel), m_socket);
    assign(m_searching, false, &RaceClient::searchChanged);
    close();
}

// Sends nothing when not connected; closing is then all that happens.
void RaceClient::leave()
{
    if (m_socket && m_status.phase == Status::Phase::connected)
        transmit(RaceRequests::bare(race::protocol::type::leave), m_socket);
    close();
}

// Changes a copy of the players, so assign() sees the difference and emits one signal. The message
// goes through send() and so survives a lost connection in the queue, unlike a plain leave.
void RaceClient::leaveRace()
{
    if (m_selfID) {
        std::vector<RacePlayer> players = m_players;
        const std::string self = m_selfID->toStdString();
        const auto it = std::find_if(players.begin(), players.end(), [&](const RacePlayer &p) { return p.id == self; });
        if (it != players.end()) {
            // Already out (away beyond the server's grace), leaving opens no way back.
            if (m_definition && !it->left.value_or(false))
                m_leftRace = m_definition->id;
            it->left = true;
            assign(m_players, std::move(players), &RaceClient::playersChanged);
        }
    }
    Log::info(Log::Area::race, QStringLiteral("leaveRace (%1)").arg(m_status.text()));
    send(RaceRequests::bare(race::protocol::type::leaveRace));
}

// The reopening has to come before the message, since queueing alone would not bring a closed
// client back to the server.
void RaceClient::back()
{
    Log::info(Log::Area::race, QStringLiteral("back (%1)").arg(m_status.text()));
    if (m_closed)
        reopen();
    send(RaceRequests::bare(race::protocol::type::back));
}

void RaceClient::endRace() { send(RaceRequests::bare(race::protocol::type::endRace)); }

// Connected messages skip the queue entirely. Offline, horn and emoji are dropped, because
// delivered after a reconnection they would come too late to mean anything.
void RaceClient::send(const RaceMessage &message)
{
    if (m_socket && m_status.phase == Status::Phase::connected) {
        transmit(message, m_socket);
        return;
    }
    if (message.t == race::protocol::type::horn || message.t == race::protocol::type::emoji
        || int(m_queue.size()) >= kQueueLimit)
        return;
    std::vector<RaceMessage> queue = m_queue;
    queue.push_back(message);
    setQueue(std::move(queue));
}

// Requeued messages share the limit of 300 with new ones: with 300 already waiting, the failed
// message is lost.
void RaceClient::sendFailed(const RaceMessage &message)
{
    if (m_closed || neverRequeuedTypes().count(message.t) || int(m_queue.size()) >= kQueueLimit)
        return;
    std::vector<RaceMessage> queue = m_queue;
    queue.push_back(message);
    setQueue(std::move(queue));
}

void RaceClient::flushQueue()
{
    if (!m_socket)
        return;
    // Works on a copy, since sendFailed() may add to m_queue while the loop runs; messages put
    // back wait for the next flush.
    const std::vector<RaceMessage> taken = m_queue;
    setQueue({});
    // Held once, so the whole batch is addressed to the same socket even if m_socket changes
    // during the loop.
    RaceSocket *socket = m_socket;
    for (const RaceMessage &m : taken)
        transmit(m, socket);
}

// False while either id is unknown, as before the first room message.
bool RaceClient::isHost() const { return m_selfID && m_hostID && *m_selfID == *m_hostID; }

bool RaceClient::isRunning() const { return m_roomState == QLatin1String("running") && m_definition.has_value(); }

// A learner who finished or has no entry cannot resume. One marked left can do so only if
// m_leftRace names this very race, so leaving race "r1" gives no way into a later race "r2".
bool RaceClient::canResume() const
{
    if (!isRunning() || !m_selfID)
        return false;
    const std::string self = m_selfID->toStdString();
    const auto it = std::find_if(m_players.begin(), m_players.end(), [&](const RacePlayer &p) { return p.id == self; });
    if (it == m_players.end() || it->finished)
        return false;
    // Out of the race without having left it: away beyond the server's grace, the learner has
    // the seat back but not the race.
    return !it->left.value_or(false) || m_leftRace == m_definition->id;
}

// Observers hear of the new game before it receives the buffered events, which follow in the order
// they arrived.
void RaceClient::setGame(RaceGameLink *game)
{
    m_game = game;
    emit gameChanged();
    if (!game || m_pendingEvents.empty())
        return;
    const std::vector<RaceMessage> events = m_pendingEvents;
    setPending({});
    for (const RaceMessage &m : events) {
        // The loop stops as soon as the game is gone, for instance when handling an event led to
        // its removal.
        if (!m_game)
            break;
        m_game->handle(m);
    }
}

} // namespace quendal
