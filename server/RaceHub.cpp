#include "server/RaceHub.h"

#include <QJsonObject>

#include "server/ServerLog.h"

namespace quendal::server {

namespace {

// Room codes: six letters, without I and O (they read as digits).
constexpr char kCodeLetters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ";
constexpr int kCodeLength = 6;

bool isRoomMessage(const QString &t)
{
    static const QStringList types{"newRace", "advance", "mistake", "vote",    "horn",
                                   "emoji",   "leaveRace", "back",  "endRace"};
    return types.contains(t);
}

} // namespace

RaceHub::RaceHub(const Clock &clock, Scheduler &scheduler, PointsStore &points, ServerTiming timing,
                 ServerLimits limits, RandomSource random)
    : m_context{clock, points, timing, limits, {}}
    , m_random(std::move(random))
    , m_queue(m_context, [this](std::vector<MatchQueue::Entry> members) { formRoom(std::move(members)); })
    , m_ticker(scheduler.every(timing.tick, [this] { tick(); }))
{
}

RaceHub::~RaceHub() = default;

void RaceHub::connected(Peer &peer)
{
    m_peers.emplace(&peer, Place{});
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
    const QString &t = message.type();
    if (t == QLatin1String("search") || t == QLatin1String("create") || t == QLatin1String("join")
        || t == QLatin1String("reset")) {
        greet(peer, message);
    } else if (t == QLatin1String("cancel")) {
        if (it->second.queued)
            m_queue.remove(peer);
        it->second.queued = false;
        peer.send(WireMessage::make(QStringLiteral("cancelled")));
    } else if (t == QLatin1String("leave")) {
        leaveEverywhere(peer, it->second.token);
    } else if (isRoomMessage(t)) {
        const auto room = m_rooms.find(it->second.room);
        if (room == m_rooms.end() || room->second->isClosed())
            peer.send(WireMessage::error(QStringLiteral("no_room")));
        else
            room->second->handle(peer, message);
    }
    // Anything else (an unknown type from a newer app) is ignored.
}

void RaceHub::disconnected(Peer &peer)
{
    auto it = m_peers.find(&peer);
    if (it == m_peers.end())
        return;
    const Place place = it->second;
    m_peers.erase(it);
    guarded([&] {
        if (place.queued)
            m_queue.remove(peer);
        if (const auto room = m_rooms.find(place.room); room != m_rooms.end())
            room->second->disconnect(peer);
    });
}

void RaceHub::tick()
{
    guarded([&] {
        m_queue.tick();
        for (auto &[code, room] : m_rooms)
            room->tick();
    });
}

void RaceHub::guarded(const std::function<void()> &work)
{
    // The points store is the one part that fails at run time (a full disk, a locked file): the
    // message or tick it hit is lost, the server and its rooms go on.
    try {
        work();
    } catch (const PointsStoreError &e) {
        qCCritical(raceServerLog, "%s", e.what());
    }
    dropClosedRooms();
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
        peer.send(WireMessage::error(QStringLiteral("bad_token")));
        return;
    }
    const QString &t = message.type();
    if (t == QLatin1String("reset")) {
        m_context.points.reset(greeting->token);
        sendStats(peer, greeting->token);
        return;
    }
    if (t == QLatin1String("join")) {
        const auto found = m_rooms.find(greeting->code);
        if (found == m_rooms.end() || found->second->isClosed()) {
            peer.send(WireMessage::error(QStringLiteral("not_found")));
            return;
        }
        Room &room = *found->second;
        // Greeting the same room again (after a reconnection) keeps the seat.
        const Place &place = m_peers[&peer];
        if (place.room != room.code() || place.token != greeting->token) {
            const auto seated = m_tokenRooms.find(greeting->token);
            const bool sameRoom = seated != m_tokenRooms.end() && seated->second == room.code();
            if (!sameRoom)
                leaveEverywhere(peer, greeting->token);
        }
        const Room::Entered entered = room.enter(peer, *greeting);
        if (!entered.error.isEmpty()) {
            peer.send(WireMessage::error(entered.error));
            return;
        }
        forget(entered.replaced);
        m_peers[&peer] = Place{greeting->token, room.code(), false};
        m_tokenRooms[greeting->token] = room.code();
        sendStats(peer, greeting->token);
        return;
    }
    leaveEverywhere(peer, greeting->token);
    if (t == QLatin1String("search")) {
        m_peers[&peer] = Place{greeting->token, QString(), true};
        sendStats(peer, greeting->token);
        forget(m_queue.add(peer, *greeting)); // may form a room at once
    } else {
        Room &room = newRoom(false, *greeting);
        seat(peer, room, *greeting);
        sendStats(peer, greeting->token);
    }
}

void RaceHub::leaveEverywhere(Peer &peer, const QString &token)
{
    Place &place = m_peers[&peer];
    if (place.queued)
        m_queue.remove(peer);
    place.queued = false;
    if (const auto room = m_rooms.find(place.room); room != m_rooms.end())
        room->second->leave(place.token);
    place.room.clear();
    if (token.isEmpty())
        return;
    if (const auto seated = m_tokenRooms.find(token); seated != m_tokenRooms.end()) {
        if (const auto room = m_rooms.find(seated->second); room != m_rooms.end())
            room->second->leave(token);
        m_tokenRooms.erase(seated);
    }
}

void RaceHub::formRoom(std::vector<MatchQueue::Entry> members)
{
    if (members.empty())
        return;
    Room &room = newRoom(true, members.front().greeting);
    for (const MatchQueue::Entry &member : members)
        seat(*member.peer, room, member.greeting);
    room.askBuilder();
}

Room &RaceHub::newRoom(bool isPublic, const Greeting &opener)
{
    const QString code = newCode();
    auto &slot = m_rooms[code];
    slot = std::make_unique<Room>(code, isPublic, opener, m_context);
    qCInfo(raceServerLog, "room %s opened (%s)", qPrintable(code), isPublic ? "public" : "private");
    return *slot;
}

QString RaceHub::newCode()
{
    for (;;) {
        QString code;
        for (int i = 0; i < kCodeLength; ++i)
            code.append(QLatin1Char(kCodeLetters[m_random() % (sizeof(kCodeLetters) - 1)]));
        if (!m_rooms.contains(code))
            return code;
    }
}

void RaceHub::seat(Peer &peer, Room &room, const Greeting &greeting)
{
    const Room::Entered entered = room.enter(peer, greeting);
    forget(entered.replaced);
    m_peers[&peer] = Place{greeting.token, room.code(), false};
    m_tokenRooms[greeting.token] = room.code();
}

void RaceHub::forget(Peer *peer)
{
    // A connection replaced by a newer one of the same learner: it stays open but is nowhere.
    if (const auto it = m_peers.find(peer); it != m_peers.end())
        it->second = Place{};
}

void RaceHub::sendStats(Peer &peer, const QString &token)
{
    QJsonObject points;
    for (const auto &[key, total] : m_context.points.totals(token))
        points.insert(key, total);
    peer.send(WireMessage::make(QStringLiteral("stats")).set("points", points));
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
        for (auto &[peer, place] : m_peers)
            if (place.room == code)
                place.room.clear();
        std::erase_if(m_tokenRooms, [&](const auto &entry) { return entry.second == code; });
        it = m_rooms.erase(it);
    }
}

} // namespace quendal::server
