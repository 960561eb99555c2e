/*
 * Routes each peer's messages to the matchmaking queue, to its room or into a greeting, and
 * records who sits where. A greeting first asks the store for the learner's totals, holds what the
 * peer sends meanwhile, and goes on in greetWith. Messages, ticks, disconnections and store
 * answers run inside guarded, whose outermost level saves changed rooms and then drops closed
 * ones. m_peers finds a room by connection and m_tokenRooms by learner, so a change of seat has to
 * keep the two in step.
 */
#include "server/RaceHub.h"

#include <malloc.h>

#include <QJsonObject>

#include "server/PointsRule.h"
#include "server/ServerLog.h"

namespace quendal::server {

namespace {

// Room codes: six letters (the app tells learners of a six-letter code), without I and O (they
// read as digits). 24^6 codes against the bound on failed joins a second: a guesser finds one of
// a thousand open rooms about every ten hours.
constexpr char kCodeLetters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ";
constexpr int kCodeLength = 6;

} // namespace

RaceHub::RaceHub(const Clock &clock, Scheduler &scheduler, PointsStore &points, ServerTiming timing,
                 ServerLimits limits, RandomSource random)
    : m_context{clock, points, timing, limits, {}}
    , m_random(std::move(random))
    , m_memoryQueue(m_context, [this](std::vector<MatchEntry> members) { return formRoom(std::move(members)); })
    , m_joins(clock, limits.failedJoinsPerSecond)
    , m_budget(limits.points)
    , m_ticker(scheduler.every(timing.tick, [this] { tick(); }))
{
    m_context.budget = &m_budget;
    // At depth 0 a room has changed outside guarded work and nothing else would save it soon;
    // deeper down, the outermost guarded call does.
    m_context.roomChanged = [this](const QString &code) {
        m_touched.insert(code);
        if (m_depth == 0)
            saveTouched();
    };
}

RaceHub::~RaceHub() = default;

void RaceHub::connected(Peer &peer)
{
    m_peers.emplace(&peer, Place{});
}

QString RaceHub::leagueIn(const PointsStore::Totals &totals, const QString &statsKey)
{
    const auto it = totals.find(statsKey);
    // A learner without points under this key is ranked as having 0, which is bronze.
    return PointsRule::league(it == totals.end() ? 0 : it->second);
}

void RaceHub::received(Peer &peer, const WireMessage &message)
{
    guarded([&] { dispatch(peer, message); });
}

void RaceHub::dispatch(Peer &peer, const WireMessage &message)
{
    auto it = m_peers.find(&peer);
    if (it == m_peers.end())
        return;
    if (const auto greeting = m_greeting.find(&peer); greeting != m_greeting.end()) {
        greeting->second.held.push_back(message); // in order, once the greeting is through
        return;
    }
    // Marked before and after handling, because a message can move the peer from one room to
    // another and both then need saving. The second lookup allows for the peer having been removed
    // meanwhile.
    m_touched.insert(it->second.room);
    const std::string_view t = message.type();
    if (protocol::isGreeting(t)) {
        greet(peer, message);
    } else if (t == protocol::type::cancel) {
        // A peer that was not queued still gets the cancelled answer, for instance when a match
        // was formed just before its message arrived.
        if (it->second.queued)
            m_queue->remove(peer);
        it->second.queued = false;
        peer.send(WireMessage::make(protocol::type::cancelled));
    } else if (t == protocol::type::leave) {
        leaveEverywhere(peer, it->second.token);
    } else if (protocol::isRoomMessage(t)) {
        const auto room = m_rooms.find(it->second.room);
        // A closed room stays in m_rooms until the outermost guarded call ends, so finding it is
        // not enough.
        if (room == m_rooms.end() || room->second->isClosed())
            peer.send(WireMessage::error(protocol::error::noRoom));
        else
            room->second->handle(peer, message);
    }
    // Anything else (an unknown type from a newer app) is ignored.
    if (const auto after = m_peers.find(&peer); after != m_peers.end())
        m_touched.insert(after->second.room);
}

void RaceHub::disconnected(Peer &peer)
{
    auto it = m_peers.find(&peer);
    if (it == m_peers.end())
        return;
    // Copied because the entry goes before the room hears of the loss. With the m_greeting entry
    // gone too, a late answer for this peer finds nothing to continue. m_tokenRooms is left alone,
    // so a learner who reconnects is still matched to the seat.
    const Place place = it->second;
    m_peers.erase(it);
    m_greeting.erase(&peer);
    guarded([&] {
        m_touched.insert(place.room);
        if (place.queued)
            m_queue->remove(peer);
        if (const auto room = m_rooms.find(place.room); room != m_rooms.end())
            room->second->disconnect(peer);
    });
}

void RaceHub::tick()
{
    guarded([&] {
        // Runs before the rooms, so a room the queue forms now is already in the loop below. Rooms
        // closing in that loop are erased only after it, which keeps its iterator valid.
        m_queue->tick();
        m_budget.prune(m_context.monoMs());
        for (auto &[code, room] : m_rooms) {
            room->tick();
            m_touched.insert(code);
        }
    });
}

void RaceHub::guarded(const std::function<void()> &work)
{
    // The points store is the one part that fails at run time (a full disk, a locked file): the
    // message or tick it hit is lost, the server and its rooms go on.
    ++m_depth;
    try {
        work();
    } catch (const PointsStoreError &e) {
        qCCritical(raceServerLog, "%s", e.what());
    }
    // Work that ran inside other work (an answer that came at once) leaves this to the outer one.
    if (--m_depth > 0)
        return;
    saveTouched();
    dropClosedRooms();
}

void RaceHub::saveTouched()
{
    // Only rooms that changed since they were last saved: most ticks change nothing.
    for (const QString &code : m_touched) {
        const auto it = m_rooms.find(code);
        if (it == m_rooms.end() || it->second->isClosed())
            continue;
        // A code without an entry starts at 0 here, so a new room is first saved once its revision
        // differs from 0.
        quint64 &saved = m_saved[code];
        if (saved == it->second->revision())
            continue;
        saved = it->second->revision();
        m_registry->save(*it->second);
    }
    m_touched.clear();
}

// Returns nullptr when the registry has no such room. Recording the loaded revision as saved keeps
// the room from being written back unchanged. m_tokenRooms is not filled here: each learner's
// entry returns when that learner joins.
Room *RaceHub::restore(const QString &code)
{
    const auto snapshot = m_registry->load(code);
    if (!snapshot)
        return nullptr;
    auto &slot = m_rooms[code];
    slot = Room::restore(*snapshot, m_context);
    m_saved[code] = slot->revision(); // as it stands in the registry
    qCInfo(raceServerLog, "room %s taken over", qPrintable(code));
    return slot.get();
}

const Room *RaceHub::room(const QString &code) const
{
    const auto it = m_rooms.find(code);
    return it == m_rooms.end() ? nullptr : it->second.get();
}

void RaceHub::setOutcomeObserver(std::function<void(const RaceOutcome &)> observer)
{
    m_context.onOutcome = std::move(observer);
}

void RaceHub::greet(Peer &peer, const WireMessage &message)
{
    const auto greeting = Greeting::from(message);
    if (!greeting) {
        peer.send(WireMessage::error(protocol::error::badToken));
        return;
    }
    // Every greeting answers with the learner's points: they come first, and what the learner
    // sends meanwhile waits.
    const quint64 serial = m_nextGreeting++;
    // Entered before the request goes out, because a store of this machine answers inside the call
    // below.
    m_greeting[&peer] = PendingGreeting{serial, {}};
    // The peer's address alone does not identify the greeting: the connection may be gone and a
    // new one may have the same address. The serial tells them apart, so an answer meant for the
    // old one is ignored.
    const auto proceed = [this, alive = std::weak_ptr<bool>(m_alive), &peer, serial, message,
                          greeting = *greeting](const std::optional<PointsStore::Totals> &totals) {
        const auto pending = alive.lock() ? m_greeting.find(&peer) : m_greeting.end();
        if (!alive.lock() || pending == m_greeting.end() || pending->second.serial != serial)
            return; // the hub or the connection went meanwhile
        // Moved out before the erase, which would destroy the messages; the erase comes before the
        // replay, since dispatch holds messages for as long as the entry exists.
        std::deque<WireMessage> held = std::move(pending->second.held);
        m_greeting.erase(pending);
        guarded([&] {
            if (!totals) {
                peer.send(WireMessage::error(protocol::error::unavailable));
                return;
            }
            greetWith(peer, message.type(), greeting, *totals);
        });
        // In order; behind another greeting waiting for its points they wait again.
        for (const WireMessage &next : held)
            received(peer, next);
    };
    if (message.is(protocol::type::reset)) {
        // A reset that worked leaves no totals, so the greeting goes on with an empty map instead
        // of reading the store again.
        m_context.points.requestReset(greeting->token, [proceed](const std::optional<bool> &done) {
            proceed(done ? std::optional(PointsStore::Totals{}) : std::nullopt);
        });
    } else {
        m_context.points.requestTotals(greeting->token, proceed);
    }
}

void RaceHub::greetWith(Peer &peer, std::string_view t, const Greeting &greeting, const PointsStore::Totals &totals)
{
    if (t == protocol::type::reset) {
        sendStats(peer, totals);
        return;
    }
    if (t == protocol::type::join) {
        if (refuseJoin(peer))
            return;
        auto found = m_rooms.find(greeting.code);
        // A room unknown here may still be in the registry; restore puts it into m_rooms, where
        // the second find picks it up.
        if (found == m_rooms.end() && restore(greeting.code))
            found = m_rooms.find(greeting.code);
        if (found == m_rooms.end() || found->second->isClosed()) {
            joinFailed(peer);
            peer.send(WireMessage::error(protocol::error::notFound));
            return;
        }
        Room &room = *found->second;
        m_touched.insert(room.code());
        // Greeting the same room again (after a reconnection) keeps the seat.
        const Place &place = m_peers[&peer];
        // A new connection with a token already seated in this room also skips leaving, so enter
        // can replace the old connection. A token seated elsewhere gives up that seat first.
        if (place.room != room.code() || place.token != greeting.token) {
            const auto seated = m_tokenRooms.find(greeting.token);
            const bool sameRoom = seated != m_tokenRooms.end() && seated->second == room.code();
            if (!sameRoom)
                leaveEverywhere(peer, greeting.token);
        }
        const Room::Entered entered = room.enter(peer, greeting, leagueIn(totals, room.statsKey()));
        if (!entered.error.empty()) {
            joinFailed(peer);
            peer.send(WireMessage::error(entered.error));
            return;
        }
        forget(entered.replaced);
        m_peers[&peer] = Place{greeting.token, room.code(), false};
        m_tokenRooms[greeting.token] = room.code();
        sendStats(peer, totals);
        return;
    }
    // Checked before leaving, so a learner refused a new room keeps the present seat. Searches are
    // exempt: matched rooms are not counted against an address.
    if (t != protocol::type::search && refuseRoom(peer))
        return;
    leaveEverywhere(peer, greeting.token);
    const QString league = leagueIn(totals, greeting.statsKey());
    if (t == protocol::type::search) {
        // Set before the queue is asked: if add forms a room at once, seat overwrites this Place,
        // and writing it afterwards would wipe out the new room.
        m_peers[&peer] = Place{greeting.token, QString(), true};
        sendStats(peer, totals);
        forget(m_queue->add(peer, greeting, league)); // may form a room at once
    } else {
        Room &room = newRoom(false, greeting);
        m_touched.insert(room.code());
        // Peers without an address are not counted, so the cap does not apply to them.
        // dropClosedRooms takes the count down again.
        if (!peer.address().isEmpty()) {
            m_openedBy[room.code()] = peer.address();
            ++m_roomsOf[peer.address()];
        }
        seat(peer, room, greeting, league);
        sendStats(peer, totals);
    }
}

bool RaceHub::refuseRoom(Peer &peer)
{
    // A cap of 0 or less turns the limit off. With a cap of 3, the third open room is allowed and
    // the fourth refused.
    const int cap = m_context.limits.roomsPerAddress;
    const auto it = m_roomsOf.find(peer.address());
    if (cap <= 0 || it == m_roomsOf.end() || it->second < cap)
        return false;
    peer.send(WireMessage::error(protocol::error::slowDown));
    return true;
}

bool RaceHub::refuseJoin(Peer &peer)
{
    if (!m_joins.blocked(peer.address()))
        return false;
    // Not "not_found": a learner with the right code learns to wait, a guesser learns nothing.
    peer.send(WireMessage::error(protocol::error::slowDown));
    return true;
}

// Two seats can be involved: the one this connection holds, under the token it used before, and
// the one the given token holds, perhaps through another connection. Both are given up; an empty
// token ends the work after the first.
void RaceHub::leaveEverywhere(Peer &peer, const QString &token)
{
    Place &place = m_peers[&peer];
    if (place.queued)
        m_queue->remove(peer);
    place.queued = false;
    if (const auto room = m_rooms.find(place.room); room != m_rooms.end())
        room->second->leave(place.token);
    place.room.clear();
    if (token.isEmpty())
        return;
    if (const auto seated = m_tokenRooms.find(token); seated != m_tokenRooms.end()) {
        Peer *earlier = nullptr;
        if (const auto room = m_rooms.find(seated->second); room != m_rooms.end()) {
            // Read before leave gives up the seat that leads to this connection.
            earlier = room->second->peerOf(token);
            room->second->leave(token);
        }
        m_tokenRooms.erase(seated);
        // The seat's other connection is replaced by this one, whatever this one greeted.
        if (earlier != &peer)
            forget(earlier);
    }
}

QString RaceHub::formRoom(std::vector<MatchEntry> members)
{
    // The first member's greeting opens the room, so an empty list has to stop here.
    if (members.empty())
        return {};
    Room &room = newRoom(true, members.front().greeting);
    m_touched.insert(room.code());
    for (const MatchEntry &member : members)
        seat(*member.peer, room, member.greeting, member.league);
    // Asked after the loop, when the members have been seated.
    room.askBuilder();
    return room.code();
}

// The entry for a shared queue, which calls from outside guarded work; the queue in memory calls
// formRoom directly, from a tick or a greeting already guarded. The code stays empty if there are
// no members or the points store throws.
QString RaceHub::formMatched(std::vector<MatchEntry> members)
{
    QString code;
    guarded([&] { code = formRoom(std::move(members)); });
    return code;
}

Room &RaceHub::newRoom(bool isPublic, const Greeting &opener)
{
    const QString code = newCode();
    auto &slot = m_rooms[code];
    slot = std::make_unique<Room>(code, isPublic, opener, m_context);
    qCInfo(raceServerLog, "room %s opened (%s)", qPrintable(code), isPublic ? "public" : "private");
    return *slot;
}

QString RaceHub::drawCode()
{
    QString code;
    // sizeof counts the terminating null, hence the minus 1: a draw of 50 gives 50 % 24 = 2, the
    // letter C.
    for (int i = 0; i < kCodeLength; ++i)
        code.append(QLatin1Char(kCodeLetters[m_random() % (sizeof(kCodeLetters) - 1)]));
    return code;
}

QString RaceHub::newCode()
{
    // Codes the registry has already reserved are used first, passing over one that names a room
    // here.
    while (const auto code = m_registry->reservedCode())
        if (!m_rooms.contains(*code))
            return *code;
    // Ends only when the registry accepts a code; the local map is asked first, so a code in use
    // here is never put to it.
    for (;;) {
        const QString code = drawCode();
        if (!m_rooms.contains(code) && m_registry->reserve(code))
            return code;
    }
}

// Both maps are written together, so that the connection and the token lead to the same room.
void RaceHub::seat(Peer &peer, Room &room, const Greeting &greeting, const QString &league)
{
    const Room::Entered entered = room.enter(peer, greeting, league);
    forget(entered.replaced);
    m_peers[&peer] = Place{greeting.token, room.code(), false};
    m_tokenRooms[greeting.token] = room.code();
}

void RaceHub::forget(Peer *peer)
{
    // A connection replaced by a newer one of the same learner hears why and is closed: left
    // open it would be deaf, and its client would not know to stop.
    const auto it = m_peers.find(peer);
    // Also stops a null pointer, so callers can pass on a seat's earlier connection without
    // checking that there was one.
    if (it == m_peers.end())
        return;
    // Cleared before the close: when this connection's disconnect arrives, it must not reach the
    // room where its successor now sits.
    it->second = Place{};
    peer->send(WireMessage::error(protocol::error::replaced));
    peer->close(wireText(protocol::error::replaced));
}

void RaceHub::sendStats(Peer &peer, const PointsStore::Totals &totals)
{
    QJsonObject points;
    for (const auto &[key, total] : totals)
        points.insert(key, total);
    peer.send(WireMessage::make(protocol::type::stats).set(protocol::key::points, points));
}

void RaceHub::dropClosedRooms()
{
    for (auto it = m_rooms.begin(); it != m_rooms.end();) {
        if (!it->second->isClosed()) {
            ++it;
            continue;
        }
        const QString code = it->first;
        qCInfo(raceServerLog, "room %s closed", qPrintable(code));
        // The peers stay connected and can greet again; only their link to the room goes.
        // References to the code must not outlive the room, since the code may be used again: an
        // old m_tokenRooms entry would point a learner at a stranger's room, and an old saved
        // revision could make a new room look already saved.
        for (auto &[peer, place] : m_peers)
            if (place.room == code)
                place.room.clear();
        std::erase_if(m_tokenRooms, [&](const auto &entry) { return entry.second == code; });
        m_registry->release(code);
        m_saved.erase(code);
        // Only private rooms opened from a known address have an entry. Erasing a count that
        // reaches 0 keeps the map from growing with each address seen.
        if (const auto opener = m_openedBy.find(code); opener != m_openedBy.end()) {
            if (--m_roomsOf[opener->second] <= 0)
                m_roomsOf.erase(opener->second);
            m_openedBy.erase(opener);
        }
        it = m_rooms.erase(it);
        m_memoryToGive = true;
    }
    giveBackMemory();
}

void RaceHub::giveBackMemory()
{
    const qint64 now = m_context.monoMs();
    // A call that comes too early leaves m_memoryToGive set, so a later one still does the trim.
    if (!m_memoryToGive || now - m_gaveBackAt < m_context.timing.tick.count())
        return;
    m_memoryToGive = false;
    m_gaveBackAt = now;
    ::malloc_trim(0);
}

} // namespace quendal::server
