/*
 * Turns the learner's commands into messages for the race server and the server's replies into
 * observable room state. A command that connects first sets the hello, then opens the connection,
 * which calls back into handle() with messages and into sendFailed() with one that did not go out.
 * handle() runs step(), which changes state and emits signals, and then handOver(), which feeds
 * the race game or the buffer. The send queue and the event buffer are separate: the first holds
 * outgoing messages until a room message flushes it, the second holds incoming ones until
 * setGame() replays them.
 */
#include "app/race/client/RaceClient.h"

#include <QCoreApplication>

#include "app/foundation/log/Log.h"
#include "app/race/client/RaceIdentity.h"
#include "core/race/RaceRequests.h"
#include "core/race/protocol/RaceErrorCodes.h"
#include "core/race/protocol/RaceMessageTypes.h"

namespace quendal {
namespace {

RaceRequests::Sender requestSender(const RaceClient::Identity &identity)
{
    return {identity.token.toStdString(), RaceClient::build().toStdString(), identity.country.toStdString()};
}

std::string language(const RaceClient::Identity &identity) { return identity.language.rawValue().toStdString(); }

// Copies the views into owned strings, so the sets can be searched with a message's std::string
// type.
std::set<std::string> typeSet(std::initializer_list<std::string_view> types)
{
    std::set<std::string> out;
    for (const std::string_view t : types)
        out.emplace(t);
    return out;
}

// Keeps absent apart from empty: no value stays nullopt, while an empty string becomes a present
// but empty text.
template <class T> std::optional<QString> qtext(const std::optional<T> &s)
{
    return s ? std::optional<QString>(QString::fromStdString(*s)) : std::nullopt;
}

// Gives log lines a visible mark where a field is absent, so it is not mistaken for an empty one.
QString orMark(const std::optional<std::string> &s) { return s ? QString::fromStdString(*s) : QStringLiteral("?"); }

} // namespace

// The lambdas capture this and touch the client's state, so m_connection has to be built after
// that state and destroyed before it. Its status and hello signals are passed on as the client's
// own.
RaceClient::RaceClient(Scheduler &scheduler, const Clock &clock, RaceSocketFactory sockets, AppSettings &settings,
                       Identity identity, QObject *parent)
    : QObject(parent), m_clock(clock), m_settings(settings), m_identity(std::move(identity)),
      m_connection(
          scheduler, std::move(sockets), [this](const RaceMessage &m) { handle(m); },
          [this](const RaceMessage &m) { sendFailed(m); }, this)
{
    connect(&m_connection, &RaceConnection::statusChanged, this, &RaceClient::statusChanged);
    connect(&m_connection, &RaceConnection::helloChanged, this, &RaceClient::helloChanged);
}

RaceClient::~RaceClient() = default;

// handOver() consults this set only while no game is attached. Types outside it still change state
// in step(), but are not replayed to a game that comes later.
const std::set<std::string> &RaceClient::bufferedTypes()
{
    namespace type = race::protocol::type;
    static const std::set<std::string> types = typeSet({type::advance, type::mistake, type::online, type::left,
                                                        type::results, type::ended, type::vote, type::horn,
                                                        type::emoji, type::host});
    return types;
}

// The greeting types are repeated through the hello on a reconnection, and cancel and leave are
// followed by close(), so requeuing them would carry an old request into a later connection.
const std::set<std::string> &RaceClient::neverRequeuedTypes()
{
    namespace type = race::protocol::type;
    static const std::set<std::string> types = typeSet({type::horn, type::emoji, type::create, type::join,
                                                        type::search, type::reset, type::cancel, type::leave});
    return types;
}

// The version is read once, on the first call, and kept. The application version must be set
// before the first greeting is made, or "0" is sent for the whole run.
QString RaceClient::build()
{
    static const QString number = [] {
        const QString version = QCoreApplication::applicationVersion();
        return version.isEmpty() ? QStringLiteral("0") : version;
    }();
    return number;
}

// Emits on every call, even when the new queue equals the old one, unlike assign().
void RaceClient::setQueue(std::vector<RaceMessage> queue)
{
    m_queue = std::move(queue);
    emit queueChanged();
}

void RaceClient::setPending(std::vector<RaceMessage> pending)
{
    m_pendingEvents = std::move(pending);
    emit pendingEventsChanged();
}

// The hello is stored before open(), so that the connection has its greeting ready. Waiting list,
// countdown and award are emptied so that a second search does not show what the previous one left
// behind.
void RaceClient::search(const QString &server, const QString &level, RaceMode mode)
{
    m_connection.setHello(
        RaceRequests::search(requestSender(m_identity), level.toStdString(), mode, language(m_identity)));
    assign(m_searching, true, &RaceClient::searchChanged);
    assign(m_searchStarted, std::optional<Instant>(m_clock.now()), &RaceClient::searchChanged);
    assign(m_waiting, {}, &RaceClient::searchChanged);
    assign(m_countdown, {}, &RaceClient::searchChanged);
    assign(m_award, {}, &RaceClient::awardChanged);
    open(server);
}

void RaceClient::create(const QString &server, const QString &level, RaceMode mode, std::int64_t count)
{
    m_connection.setHello(
        RaceRequests::create(requestSender(m_identity), level.toStdString(), mode, count, language(m_identity)));
    open(server);
}

void RaceClient::join(const QString &server, const QString &code)
{
    m_connection.setHello(RaceRequests::join(code.toStdString(), requestSender(m_identity)));
    open(server);
}

// The hello's type matters beyond the greeting: step() uses it to recognise the stats reply that
// confirms the reset.
void RaceClient::reset(const QString &server)
{
    m_connection.setHello(RaceRequests::reset(m_identity.token.toStdString()));
    open(server);
    m_resetDone = false;
}

void RaceClient::open(const QString &server) { m_connection.open(server); }

void RaceClient::close() { m_connection.close(); }

// Without a kept address and hello there is nothing to repeat, so both are required besides the
// failed status. The old error is cleared first, so observers do not show it during the new
// attempt.
void RaceClient::retry()
{
    if (!status().isFailed() || !url() || !hello())
        return;
    Log::info(Log::Area::race, QStringLiteral("retry after %1").arg(status().text()));
    assign(m_error, std::optional<QString>(), &RaceClient::errorChanged);
    m_connection.reconnect();
}

void RaceClient::reopen() { m_connection.reopen(); }

// A search cannot go on over a failed connection, so its flag is dropped too. step() calls this
// for server errors that must not lead to a reconnection.
void RaceClient::failFatally(const QString &code)
{
    m_connection.fail(code);
    assign(m_searching, false, &RaceClient::searchChanged);
}

// Transmits directly instead of through send(), which would queue the cancel while offline and
// deliver it into a later connection. The message has to go out before close() ends the socket.
// When not connected or not searching, nothing is sent and only the local side is closed down.
void RaceClient::cancel()
{
    if (m_connection.socket() && status().phase == Status::Phase::connected && m_searching)
        m_connection.transmit(RaceRequests::bare(race::protocol::type::cancel), m_connection.socket());
    assign(m_searching, false, &RaceClient::searchChanged);
    close();
}

// Bypasses the queue like cancel(): a leave that waited there would be flushed after the next room
// was joined and would apply to that room.
void RaceClient::leave()
{
    if (m_connection.socket() && status().phase == Status::Phase::connected)
        m_connection.transmit(RaceRequests::bare(race::protocol::type::leave), m_connection.socket());
    close();
}

// Marks the learner's own entry as left at once, without waiting for the server, and remembers the
// race for canResume(). In race "r1" with left false, m_leftRace becomes "r1" and an unfinished
// learner can still resume; with left already true, m_leftRace keeps its value. Without an own
// entry, only the message is sent.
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
    Log::info(Log::Area::race, QStringLiteral("leaveRace (%1)").arg(status().text()));
    send(RaceRequests::bare(race::protocol::type::leaveRace));
}

// A closed client is reopened first. Until the connection is confirmed, send() queues the message,
// and handleRoom() flushes it once the room has been rejoined.
void RaceClient::back()
{
    Log::info(Log::Area::race, QStringLiteral("back (%1)").arg(status().text()));
    if (closed())
        reopen();
    send(RaceRequests::bare(race::protocol::type::back));
}

void RaceClient::endRace() { send(RaceRequests::bare(race::protocol::type::endRace)); }

// A full queue refuses the new message and keeps the older ones in their order.
void RaceClient::send(const RaceMessage &message)
{
    if (m_connection.socket() && status().phase == Status::Phase::connected) {
        m_connection.transmit(message, m_connection.socket());
        return;
    }
    if (message.t == race::protocol::type::horn || message.t == race::protocol::type::emoji
        || int(m_queue.size()) >= kQueueLimit)
        return;
    std::vector<RaceMessage> queue = m_queue;
    queue.push_back(message);
    setQueue(std::move(queue));
}

// The connection calls this when a message could not be sent. It goes to the end of the queue,
// behind messages queued in the meantime; once the client is closed, it is dropped.
void RaceClient::sendFailed(const RaceMessage &message)
{
    if (closed() || neverRequeuedTypes().count(message.t) || int(m_queue.size()) >= kQueueLimit)
        return;
    std::vector<RaceMessage> queue = m_queue;
    queue.push_back(message);
    setQueue(std::move(queue));
}

void RaceClient::flushQueue()
{
    if (!m_connection.socket())
        return;
    // The queue is emptied before sending, because a failed transmit puts its message back through
    // sendFailed() and emptying afterwards would wipe it. With three queued and only the second
    // failing, the queue then holds just that one, if its type may be requeued.
    const std::vector<RaceMessage> taken = m_queue;
    setQueue({});
    RaceSocket *socket = m_connection.socket();
    for (const RaceMessage &m : taken)
        m_connection.transmit(m, socket);
}

// Both ids must be known, since two absent ids would compare equal and make the learner host
// before a room is joined.
bool RaceClient::isHost() const { return m_selfID && m_hostID && *m_selfID == *m_hostID; }

// The state text alone is not enough: canResume() reads the id of m_definition relying on this
// test.
bool RaceClient::isRunning() const { return m_roomState == QLatin1String("running") && m_definition.has_value(); }

// The learner's entry must exist and be unfinished. If it is marked left, m_leftRace decides: "r1"
// matches the running race "r1" and gives true, while an id kept from an earlier race gives false.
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

// The game is set before the replay, so messages handled from then on go straight to it instead of
// into the buffer. Passing null detaches the game and leaves the buffer as it is.
void RaceClient::setGame(RaceGameLink *game)
{
    m_game = game;
    emit gameChanged();
    if (!game || m_pendingEvents.empty())
        return;
    // Copied and cleared first, because a game's handler may call back into the client; the list
    // being walked must not change, nor its events be replayed twice.
    const std::vector<RaceMessage> events = m_pendingEvents;
    setPending({});
    for (const RaceMessage &m : events) {
        // The pointer is weak and handling an event may end the game, so it is tested again before
        // each one.
        if (!m_game)
            break;
        m_game->handle(m);
    }
}


// The result points into m_players and is valid only until that list is next assigned or resized.
// An absent or unknown id gives null.
RacePlayer *RaceClient::entry(const std::optional<std::string> &id)
{
    if (!id)
        return nullptr;
    const auto it = std::find_if(m_players.begin(), m_players.end(), [&](const RacePlayer &p) { return p.id == *id; });
    return it == m_players.end() ? nullptr : &*it;
}

void RaceClient::storeStats() const { RaceIdentity(m_settings).storeStats(m_stats); }

// State comes first, so the game and onMessage read the room as it is after the message. A game
// attached by an observer during step() gets this same message from handOver().
void RaceClient::handle(const RaceMessage &m)
{
    step(m);
    handOver(m);
}

// A type without a branch here changes no state but is still handed over. Each assign() emits its
// signal at once, so the order of assignments decides what an observer sees.
void RaceClient::step(const RaceMessage &m)
{
    // Changes the entry of m.id on a copy, so observers see one change.
    const auto onEntry = [&](auto change) {
        std::vector<RacePlayer> players = m_players;
        const auto it = std::find_if(players.begin(), players.end(), [&](const RacePlayer &p) { return m.id && p.id == *m.id; });
        // An absent id or one not in the list changes nothing and emits nothing.
        if (it == players.end())
            return;
        change(*it);
        assign(m_players, std::move(players), &RaceClient::playersChanged);
    };

    const std::string &t = m.t;
    if (t == race::protocol::type::queue) {
        assign(m_waiting, m.players.value_or(std::vector<RacePlayer>{}), &RaceClient::searchChanged);
        assign(m_countdown, m.countdown, &RaceClient::searchChanged);
        // A queue message answers the search greeting, so the connection counts as confirmed here,
        // just as on a room message.
        m_connection.confirm();
    } else if (t == race::protocol::type::build) {
        Log::info(Log::Area::race, QStringLiteral("build request %1 %2 %3").arg(orMark(m.level), orMark(m.mode)).arg(m.count.value_or(0)));
        // A missing level or mode falls back to the room's, a missing count to 20 stations.
        if (onBuild)
            onBuild(m.level ? QString::fromStdString(*m.level) : m_level, m.mode ? QString::fromStdString(*m.mode) : m_mode,
                    m.count.value_or(20));
    } else if (t == race::protocol::type::points) {
        // An award needs both the change and the new total; without either, the message leaves
        // award and stats alone. A missing level means the room's level.
        if (!m.delta || !m.total)
            return;
        Award award{*m.delta, *m.total, QString::fromStdString(m.league.value_or("bronze")), m.place.value_or(0),
                    m.level ? QString::fromStdString(*m.level) : m_level};
        assign(m_award, std::optional<Award>(award), &RaceClient::awardChanged);
        // storeAward() works on a copy, so assign() can still compare with the old stats and emit
        // the signal.
        Stats stats = m_stats;
        RaceIdentity(m_settings).storeAward(stats, award.level, award.total, m_identity.language);
        assign(m_stats, std::move(stats), &RaceClient::statsChanged);
    } else if (t == race::protocol::type::stats) {
        assign(m_stats, m.points.value_or(Stats{}), &RaceClient::statsChanged);
        // While the hello is a reset, the stats reply is its confirmation and is not stored here.
        // After a room was entered the hello is a join, so later stats are stored.
        if (hello() && hello()->t == race::protocol::type::reset)
            assign(m_resetDone, true, &RaceClient::resetDoneChanged);
        else
            storeStats();
    } else if (t == race::protocol::type::cancelled) {
        assign(m_searching, false, &RaceClient::searchChanged);
    } else if (t == race::protocol::type::room) {
        handleRoom(m);
    } else if (t == race::protocol::type::joined) {
        // A repeated message for a known id is ignored, which avoids a second entry and keeps the
        // first one's progress.
        if (!m.player || entry(m.player->id))
            return;
        std::vector<RacePlayer> players = m_players;
        players.push_back(*m.player);
        assign(m_players, std::move(players), &RaceClient::playersChanged);
    } else if (t == race::protocol::type::left) {
        // During a race the entry stays, marked left and offline, so its progress remains in the
        // list. Outside a race it is removed.
        if (m_roomState == QLatin1String("running")) {
            onEntry([](RacePlayer &p) {
                p.left = true;
                p.online = false;
            });
        } else if (m.id) {
            std::vector<RacePlayer> players = m_players;
            std::erase_if(players, [&](const RacePlayer &p) { return p.id == *m.id; });
            assign(m_players, std::move(players), &RaceClient::playersChanged);
        }
    } else if (t == race::protocol::type::online) {
        // A missing flag counts as online, but only an explicit true takes back an earlier left.
        onEntry([&](RacePlayer &p) {
            p.online = m.online.value_or(true);
            if (m.online == true)
                p.left = false;
        });
    } else if (t == race::protocol::type::host) {
        // An absent id clears the host, so isHost() is false until one is named.
        assign(m_hostID, qtext(m.id), &RaceClient::roomChanged);
    } else if (t == race::protocol::type::race) {
        // The definition is stored before the state turns to running, so observers of the state
        // change find it in place.
        if (m.definition)
            assign(m_definition, m.definition, &RaceClient::definitionChanged);
        assign(m_definitionBroken, m.definitionBroken, &RaceClient::definitionChanged);
        if (m.players)
            assign(m_players, *m.players, &RaceClient::playersChanged);
        assign(m_roomState, QStringLiteral("running"), &RaceClient::roomStateChanged);
        assign(m_results, {}, &RaceClient::resultsChanged);
        applyRaceStart(m);
    } else if (t == race::protocol::type::ended) {
        assign(m_roomState, QStringLiteral("finished"), &RaceClient::roomStateChanged);
    } else if (t == race::protocol::type::results) {
        // Stored before the state changes, so a screen that reacts to "finished" can already read
        // the results.
        assign(m_results, m.players, &RaceClient::resultsChanged);
        assign(m_roomState, QStringLiteral("finished"), &RaceClient::roomStateChanged);
        std::vector<RacePlayer> players = m_players;
        // Final entries replace the known ones with the same id. Ids not in the room are not
        // added, and players missing from the results keep their last entry.
        for (const RacePlayer &r : m.players.value_or(std::vector<RacePlayer>{})) {
            const auto it = std::find_if(players.begin(), players.end(), [&](const RacePlayer &p) { return p.id == r.id; });
            if (it != players.end())
                *it = r;
        }
        assign(m_players, std::move(players), &RaceClient::playersChanged);
    } else if (t == race::protocol::type::advance) {
        // The numbers are totals, so a repeated message changes nothing, and absent ones keep
        // their old value. The finish time is taken only together with finished.
        onEntry([&](RacePlayer &p) {
            p.progress = m.progress.value_or(p.progress);
            p.mistakes = m.mistakes.value_or(p.mistakes);
            p.crosses = m.crosses.value_or(p.crosses);
            if (m.finished == true) {
                p.finished = true;
                p.finish = m.time;
            }
        });
    } else if (t == race::protocol::type::mistake) {
        // A total from the server wins; without one, mistakes go up by one, say from 2 to 3.
        // Crosses follow the same rule but rise only when the cross flag is true.
        onEntry([&](RacePlayer &p) {
            p.mistakes = m.mistakes.value_or(p.mistakes + 1);
            if (m.crosses)
                p.crosses = *m.crosses;
            else if (m.cross == true)
                p.crosses += 1;
        });
    } else if (t == race::protocol::type::error) {
        assign(m_error, qtext(m.msg), &RaceClient::errorChanged);
        Log::warn(Log::Area::race, QStringLiteral("server error %1").arg(orMark(m.msg)));
        // "replaced": another connection of this learner took the seat and the server closes
        // this one. Reconnecting would take the seat back and start a tug of war between them.
        if (!everConnected() || m.msg == race::protocol::error::noBuilder || m.msg == race::protocol::error::replaced)
            failFatally(m.msg ? QString::fromStdString(*m.msg) : QStringLiteral("error"));
    }
}

// Takes the message as a full picture of the room: most absent fields fall back to a default, such
// as "lobby", no players or a count of 0. The definition is the exception, as the held one stays
// when none is sent.
void RaceClient::handleRoom(const RaceMessage &m)
{
    assign(m_code, qtext(m.code), &RaceClient::roomChanged);
    assign(m_selfID, qtext(m.you), &RaceClient::roomChanged);
    assign(m_hostID, qtext(m.host), &RaceClient::roomChanged);
    assign(m_isPublic, m.isPublic == true, &RaceClient::roomChanged);
    // Being placed in a room ends the search, so its waiting list and countdown go too.
    assign(m_searching, false, &RaceClient::searchChanged);
    assign(m_waiting, {}, &RaceClient::searchChanged);
    assign(m_countdown, {}, &RaceClient::searchChanged);
    assign(m_roomState, QString::fromStdString(m.state.value_or("lobby")), &RaceClient::roomStateChanged);
    assign(m_players, m.players.value_or(std::vector<RacePlayer>{}), &RaceClient::playersChanged);
    assign(m_level, QString::fromStdString(m.level.value_or("")), &RaceClient::roomChanged);
    assign(m_mode, QString::fromStdString(m.mode.value_or("")), &RaceClient::roomChanged);
    assign(m_count, m.count.value_or(0), &RaceClient::roomChanged);
    if (m.definition)
        assign(m_definition, m.definition, &RaceClient::definitionChanged);
    assign(m_definitionBroken, m.definitionBroken, &RaceClient::definitionChanged);
    applyRaceStart(m);
    m_connection.confirm();
    assign(m_error, {}, &RaceClient::errorChanged);
    // Every later reconnection greets with this and so rejoins the room.
    RaceMessage greeting = RaceRequests::bare(race::protocol::type::join);
    greeting.code = m.code;
    greeting.token = m_identity.token.toStdString();
    greeting.build = build().toStdString();
    greeting.country = m_identity.country.toStdString();
    // Replaces a create or search greeting, which on a reconnection would ask for a room anew
    // instead of returning to this one.
    m_connection.setHello(std::move(greeting));
    // Queued messages go out only after the room state is in place. The game is then given the
    // whole player list, as it may have missed events while disconnected.
    flushQueue();
    if (m_game)
        m_game->sync(m_players);
    Log::info(Log::Area::race, QStringLiteral("room %1 as %2, %3 players, %4")
                                   .arg(orMark(m.code), orMark(m.you))
                                   .arg(m_players.size())
                                   .arg(m_roomState));
}

// Moves the start onto the local clock by using only the difference of two server times, so a
// wrong device clock does not matter. With startedAt 10000 and now 12500, 2500 ms have passed and
// the start lies 2.5 s before the local now. A missing now counts as no time passed, and a missing
// startedAt or one below 1 clears the start.
void RaceClient::applyRaceStart(const RaceMessage &m)
{
    std::optional<Instant> start;
    if (m.startedAt && *m.startedAt >= 1) {
        // The floor of 0 keeps the start from landing in the future when now is before startedAt.
        const std::int64_t elapsedMs = std::max<std::int64_t>(0, m.now.value_or(*m.startedAt) - *m.startedAt);
        start = m_clock.now().plusSeconds(-double(elapsedMs) / 1000.0);
    }
    assign(m_raceStart, start, &RaceClient::raceStartChanged);
}

void RaceClient::handOver(const RaceMessage &m)
{
    // Results have already set the state to finished in step(), so isRunning() is false for them
    // and the extra test lets them be buffered. A full buffer keeps its earliest events and takes
    // no more.
    if (m_game) {
        m_game->handle(m);
    } else if ((isRunning() || m.t == race::protocol::type::results) && bufferedTypes().count(m.t)
               && int(m_pendingEvents.size()) < kPendingLimit) {
        std::vector<RaceMessage> pending = m_pendingEvents;
        pending.push_back(m);
        setPending(std::move(pending));
    }
    if (onMessage)
        onMessage(m);
}

} // namespace quendal
