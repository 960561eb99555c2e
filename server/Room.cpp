#include "server/Room.h"

#include <algorithm>

#include <QJsonArray>

#include "server/PointsRule.h"
#include "server/SafeText.h"
#include "server/ServerLog.h"

namespace quendal::server {

namespace {

constexpr int kMaxEmoji = 8;

} // namespace

Room::Room(QString code, bool isPublic, const Greeting &opener, const RoomContext &context)
    : m_code(std::move(code))
    , m_public(isPublic)
    , m_lang(opener.lang)
    , m_level(opener.level)
    , m_mode(opener.mode)
    , m_count(opener.count)
    , m_context(context)
{
}

Room::Entered Room::enter(Peer &peer, const Greeting &greeting)
{
    if (m_closed)
        return {QStringLiteral("not_found"), nullptr};
    if (Seat *seat = findToken(greeting.token)) {
        Peer *replaced = seat->peer != &peer ? seat->peer : nullptr;
        const bool wasAway = !seat->racer.online || seat->gone;
        seat->peer = &peer;
        seat->racer.online = true;
        seat->gone = false;
        if (!greeting.build.isEmpty())
            seat->racer.build = greeting.build;
        peer.send(roomMessage(*seat));
        if (wasAway)
            broadcast(WireMessage::make(QStringLiteral("online")).set("id", seat->racer.id).set("online", true), seat);
        return {QString(), replaced};
    }
    if (m_state == State::Running)
        return {QStringLiteral("started"), nullptr};
    if (int(m_seats.size()) >= m_context.limits.seatsPerRoom)
        return {QStringLiteral("full"), nullptr};

    Seat seat;
    seat.token = greeting.token;
    seat.peer = &peer;
    Racer &r = seat.racer;
    r.number = m_nextNumber++;
    r.id = QStringLiteral("r%1").arg(r.number);
    r.name = greeting.name.isEmpty() ? QStringLiteral("Racer %1").arg(r.number) : greeting.name;
    r.color = newColor();
    r.lane = newLane();
    r.build = greeting.build;
    r.country = greeting.country;
    const auto totals = m_context.points.totals(greeting.token);
    const auto it = totals.find(statsKey(m_lang, m_level));
    r.league = PointsRule::league(it == totals.end() ? 0 : it->second);
    if (m_hostId.isEmpty())
        m_hostId = r.id;
    m_seats.push_back(seat);
    m_emptySince = -1;
    const Seat &added = m_seats.back();
    peer.send(roomMessage(added));
    broadcast(WireMessage::make(QStringLiteral("joined")).set("player", added.racer.toJson()), &added);
    return {};
}

void Room::askBuilder()
{
    m_builderId.clear();
    for (Seat &seat : m_seats) {
        if (!seat.peer || seat.gone)
            continue;
        if (std::find(m_askedBuilders.begin(), m_askedBuilders.end(), seat.racer.id) != m_askedBuilders.end())
            continue;
        m_builderId = seat.racer.id;
        m_askedBuilders.push_back(m_builderId);
        m_buildDeadline = m_context.monoMs() + m_context.timing.buildTimeout.count();
        seat.peer->send(WireMessage::make(QStringLiteral("build"))
                            .set("level", m_level)
                            .set("mode", m_mode)
                            .set("count", m_count));
        return;
    }
    close(QStringLiteral("no_builder"));
}

void Room::handle(Peer &peer, const WireMessage &m)
{
    Seat *seat = findPeer(peer);
    if (!seat || m_closed)
        return;
    const QString &t = m.type();
    if (t == QLatin1String("newRace")) {
        const bool isHost = seat->racer.id == m_hostId;
        const bool isBuilder = !m_builderId.isEmpty() && seat->racer.id == m_builderId;
        if (m_state == State::Running) {
            peer.send(WireMessage::error(QStringLiteral("race_run")));
            return;
        }
        const auto definition = m.object("definition");
        if ((isHost || isBuilder) && definition)
            startRace(*definition);
    } else if (t == QLatin1String("advance")) {
        advance(*seat, m);
    } else if (t == QLatin1String("mistake")) {
        mistake(*seat, m);
    } else if (t == QLatin1String("vote") || t == QLatin1String("horn") || t == QLatin1String("emoji")) {
        relay(*seat, m);
    } else if (t == QLatin1String("leaveRace")) {
        if (m_state == State::Running && seat->inRace && !seat->racer.left) {
            seat->racer.left = true;
            broadcast(WireMessage::make(QStringLiteral("left")).set("id", seat->racer.id), seat);
            checkEnd();
        }
    } else if (t == QLatin1String("back")) {
        if (m_state == State::Running && seat->racer.left) {
            seat->racer.left = false;
            broadcast(WireMessage::make(QStringLiteral("online")).set("id", seat->racer.id).set("online", true), seat);
        }
        peer.send(roomMessage(*seat));
    } else if (t == QLatin1String("endRace")) {
        if (m_state == State::Running && seat->racer.id == m_hostId) {
            m_state = State::Finished;
            broadcast(WireMessage::make(QStringLiteral("ended")));
            finishRace();
        }
    }
}

void Room::leave(const QString &token)
{
    Seat *seat = findToken(token);
    if (!seat)
        return;
    const QString id = seat->racer.id;
    if (m_state == State::Running && seat->inRace) {
        seat->gone = true;
        seat->peer = nullptr;
        seat->racer.left = true;
        seat->racer.online = false;
        seat->offlineSince = m_context.monoMs();
        broadcast(WireMessage::make(QStringLiteral("left")).set("id", id));
    } else {
        removeSeat(id);
    }
    if (id == m_hostId)
        handOverHost();
    if (id == m_builderId)
        askBuilder();
    if (m_state == State::Running)
        checkEnd();
    if (std::none_of(m_seats.begin(), m_seats.end(), [](const Seat &s) { return !s.gone; }))
        close(QString());
}

void Room::disconnect(Peer &peer)
{
    Seat *seat = findPeer(peer);
    if (!seat)
        return;
    seat->peer = nullptr;
    seat->racer.online = false;
    seat->offlineSince = m_context.monoMs();
    broadcast(WireMessage::make(QStringLiteral("online")).set("id", seat->racer.id).set("online", false));
    if (seat->racer.id == m_builderId)
        askBuilder();
}

void Room::tick()
{
    if (m_closed)
        return;
    const qint64 now = m_context.monoMs();
    const qint64 grace = m_context.timing.offlineGrace.count();
    if (!m_builderId.isEmpty() && m_state == State::Lobby && now >= m_buildDeadline)
        askBuilder();
    if (m_closed)
        return;
    if (m_state == State::Running) {
        if (now - m_startedMono >= m_context.timing.longestRace.count()) {
            m_state = State::Finished;
            broadcast(WireMessage::make(QStringLiteral("ended")));
            finishRace();
        } else {
            checkEnd();
        }
    } else {
        std::vector<QString> expired;
        for (const Seat &seat : m_seats)
            if (!seat.peer && now - seat.offlineSince >= grace)
                expired.push_back(seat.racer.id);
        for (const QString &id : expired)
            removeSeat(id);
    }
    if (const Seat *host = findId(m_hostId); !host || (!host->peer && now - host->offlineSince >= grace))
        handOverHost();

    const bool anyoneOnline = std::any_of(m_seats.begin(), m_seats.end(), [](const Seat &s) { return s.peer; });
    if (anyoneOnline) {
        m_emptySince = -1;
    } else if (m_seats.empty()) {
        close(QString());
    } else if (m_emptySince < 0) {
        m_emptySince = now;
    } else if (now - m_emptySince >= m_context.timing.abandoned.count()) {
        if (m_state == State::Running)
            finishRace(); // the points of those who finished are kept
        close(QString());
    }
}

const Racer *Room::racer(const QString &id) const
{
    for (const Seat &seat : m_seats)
        if (seat.racer.id == id)
            return &seat.racer;
    return nullptr;
}

Room::Seat *Room::findPeer(const Peer &peer)
{
    for (Seat &seat : m_seats)
        if (seat.peer == &peer)
            return &seat;
    return nullptr;
}

Room::Seat *Room::findToken(const QString &token)
{
    for (Seat &seat : m_seats)
        if (seat.token == token)
            return &seat;
    return nullptr;
}

const Room::Seat *Room::findToken(const QString &token) const
{
    return const_cast<Room *>(this)->findToken(token);
}

Room::Seat *Room::findId(const QString &id)
{
    for (Seat &seat : m_seats)
        if (seat.racer.id == id)
            return &seat;
    return nullptr;
}

QString Room::newColor() const
{
    for (const char *color : kRacerColors) {
        const QString name = QLatin1String(color);
        if (std::none_of(m_seats.begin(), m_seats.end(), [&](const Seat &s) { return s.racer.color == name; }))
            return name;
    }
    return QLatin1String(kRacerColors[0]);
}

int Room::newLane() const
{
    for (int lane = 0;; ++lane)
        if (std::none_of(m_seats.begin(), m_seats.end(), [&](const Seat &s) { return s.racer.lane == lane; }))
            return lane;
}

void Room::startRace(const QJsonObject &definition)
{
    m_builderId.clear();
    m_askedBuilders.clear();
    // Racers who left the room during the last race do not come into the next one.
    std::erase_if(m_seats, [](const Seat &s) { return s.gone; });
    for (Seat &seat : m_seats) {
        seat.racer.resetRace();
        seat.inRace = true;
    }
    m_field = int(m_seats.size());
    m_definition = definition;
    m_state = State::Running;
    m_startedAtMs = m_context.wallMs();
    m_startedMono = m_context.monoMs();
    qCInfo(raceServerLog, "room %s: race with %d racers", qPrintable(m_code), m_field);
    broadcast(WireMessage::make(QStringLiteral("race"))
                  .set("definition", definition)
                  .set("players", players())
                  .set("startedAt", m_startedAtMs)
                  .set("now", m_startedAtMs));
}

void Room::advance(Seat &seat, const WireMessage &m)
{
    if (m_state != State::Running || !seat.inRace || seat.racer.finished)
        return;
    Racer &r = seat.racer;
    r.progress = int(std::clamp<qint64>(m.integer("progress").value_or(r.progress), 0, 1000));
    if (const auto v = m.integer("mistakes"))
        r.mistakes = int(std::clamp<qint64>(*v, 0, 100000));
    if (const auto v = m.integer("crosses"))
        r.crosses = int(std::clamp<qint64>(*v, 0, 100000));
    WireMessage out = WireMessage::make(QStringLiteral("advance"));
    out.set("id", r.id).set("progress", r.progress).set("mistakes", r.mistakes).set("crosses", r.crosses);
    if (m.boolean("finished").value_or(false)) {
        // The server's clock decides the finishing time, to the millisecond.
        r.finished = true;
        r.finish = double(std::max<qint64>(0, m_context.wallMs() - m_startedAtMs)) / 1000.0;
        out.set("finished", true).set("time", *r.finish);
    } else {
        out.set("finished", false);
    }
    broadcast(out);
    checkEnd();
}

void Room::mistake(Seat &seat, const WireMessage &m)
{
    if (m_state != State::Running || !seat.inRace)
        return;
    Racer &r = seat.racer;
    const bool cross = m.boolean("cross").value_or(false);
    r.mistakes = int(std::clamp<qint64>(m.integer("mistakes").value_or(r.mistakes + 1), 0, 100000));
    r.crosses = int(std::clamp<qint64>(m.integer("crosses").value_or(r.crosses + (cross ? 1 : 0)), 0, 100000));
    broadcast(WireMessage::make(QStringLiteral("mistake"))
                  .set("id", r.id)
                  .set("cross", cross)
                  .set("mistakes", r.mistakes)
                  .set("crosses", r.crosses),
              &seat);
}

void Room::relay(Seat &seat, const WireMessage &m)
{
    WireMessage out = WireMessage::make(m.type());
    out.set("id", seat.racer.id);
    if (m.type() == QLatin1String("vote")) {
        if (m_state != State::Finished)
            return;
        if (const auto yes = m.boolean("yes"))
            out.set("yes", *yes);
    } else if (m_state == State::Lobby) {
        return; // horns and reactions belong to a race
    } else if (m.type() == QLatin1String("emoji")) {
        const QString e = safeText(m.text("e").value_or(QString()), kMaxEmoji);
        if (!e.isEmpty())
            out.set("e", e);
    }
    broadcast(out, &seat);
}

bool Room::isOut(const Seat &seat) const
{
    if (seat.racer.finished || seat.racer.left || seat.gone)
        return true;
    return !seat.peer && m_context.monoMs() - seat.offlineSince >= m_context.timing.offlineGrace.count();
}

void Room::checkEnd()
{
    if (m_state != State::Running)
        return;
    for (const Seat &seat : m_seats)
        if (seat.inRace && !isOut(seat))
            return;
    m_state = State::Finished;
    finishRace();
}

void Room::finishRace()
{
    m_state = State::Finished;
    std::vector<Seat *> order;
    for (Seat &seat : m_seats)
        if (seat.inRace)
            order.push_back(&seat);
    std::stable_sort(order.begin(), order.end(), [](const Seat *a, const Seat *b) {
        const Racer &x = a->racer, &y = b->racer;
        if (x.finished != y.finished)
            return x.finished;
        if (x.finished && x.finish != y.finish)
            return x.finish < y.finish;
        if (x.progress != y.progress)
            return x.progress > y.progress;
        if (x.mistakes != y.mistakes)
            return x.mistakes < y.mistakes;
        return x.number < y.number;
    });

    RaceOutcome outcome;
    outcome.code = m_code;
    outcome.statsKey = statsKey(m_lang, m_level);
    outcome.field = m_field;
    QJsonArray results;
    for (std::size_t i = 0; i < order.size(); ++i) {
        Seat &seat = *order[i];
        seat.racer.place = int(i) + 1;
        RaceOutcome::Entry entry{seat.token, *seat.racer.place, seat.racer.finished,
                                 PointsRule::delta(*seat.racer.place, m_field, seat.racer.finished), 0, true};
        try {
            if (entry.delta > 0) {
                entry.total = m_context.points.add(seat.token, outcome.statsKey, entry.delta);
            } else {
                const auto totals = m_context.points.totals(seat.token);
                const auto it = totals.find(outcome.statsKey);
                entry.total = it == totals.end() ? 0 : it->second;
            }
            seat.racer.league = PointsRule::league(entry.total);
        } catch (const PointsStoreError &e) {
            // The race still ends for everyone; this racer hears of no points it does not have.
            qCCritical(raceServerLog, "room %s: %s", qPrintable(m_code), e.what());
            entry.delta = 0;
            entry.stored = false;
        }
        outcome.entries.push_back(entry);
        results.append(seat.racer.toJson());
    }
    broadcast(WireMessage::make(QStringLiteral("results")).set("players", results));
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Seat &seat = *order[i];
        if (!seat.peer)
            continue;
        const RaceOutcome::Entry &e = outcome.entries[i];
        if (!e.stored)
            continue;
        seat.peer->send(WireMessage::make(QStringLiteral("points"))
                            .set("delta", e.delta)
                            .set("total", e.total)
                            .set("league", seat.racer.league)
                            .set("place", e.place)
                            .set("level", outcome.statsKey));
    }
    for (Seat &seat : m_seats)
        seat.inRace = false;
    std::erase_if(m_seats, [](const Seat &s) { return s.gone; });
    qCInfo(raceServerLog, "room %s: results of %d racers", qPrintable(m_code), m_field);
    if (m_context.onOutcome)
        m_context.onOutcome(outcome);
}

void Room::removeSeat(const QString &id)
{
    std::erase_if(m_seats, [&](const Seat &s) { return s.racer.id == id; });
    broadcast(WireMessage::make(QStringLiteral("left")).set("id", id));
    if (id == m_hostId)
        handOverHost();
}

void Room::handOverHost()
{
    const qint64 now = m_context.monoMs();
    const qint64 grace = m_context.timing.offlineGrace.count();
    const Seat *current = findId(m_hostId);
    if (current && current->peer && !current->gone)
        return;
    const Seat *next = nullptr;
    for (const Seat &seat : m_seats)
        if (seat.peer && !seat.gone) {
            next = &seat;
            break;
        }
    // A host who is only briefly offline keeps the role while nobody else is there.
    if (!next || (current && !current->gone && now - current->offlineSince < grace))
        return;
    m_hostId = next->racer.id;
    broadcast(WireMessage::make(QStringLiteral("host")).set("id", m_hostId));
}

void Room::close(const QString &errorCode)
{
    if (m_closed)
        return;
    if (!errorCode.isEmpty())
        broadcast(WireMessage::error(errorCode));
    m_closed = true;
}

WireMessage Room::roomMessage(const Seat &seat) const
{
    WireMessage m = WireMessage::make(QStringLiteral("room"));
    m.set("code", m_code)
        .set("you", seat.racer.id)
        .set("public", m_public)
        .set("state", stateName())
        .set("players", players())
        .set("level", m_level)
        .set("mode", m_mode)
        .set("count", m_count)
        .set("now", m_context.wallMs());
    if (!m_hostId.isEmpty())
        m.set("host", m_hostId);
    if (m_definition)
        m.set("definition", *m_definition);
    if (m_state == State::Running)
        m.set("startedAt", m_startedAtMs);
    return m;
}

QJsonArray Room::players() const
{
    QJsonArray out;
    for (const Seat &seat : m_seats)
        out.append(seat.racer.toJson());
    return out;
}

void Room::broadcast(const WireMessage &m, const Seat *except)
{
    for (const Seat &seat : m_seats)
        if (seat.peer && &seat != except)
            seat.peer->send(m);
}

QString Room::stateName() const
{
    switch (m_state) {
    case State::Lobby:
        return QStringLiteral("lobby");
    case State::Running:
        return QStringLiteral("running");
    case State::Finished:
        return QStringLiteral("finished");
    }
    return QStringLiteral("lobby");
}

} // namespace quendal::server
