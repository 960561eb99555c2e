/*
 * Runs one race room from its lobby to its results. A greeting ties a connection to a seat by
 * token, handle checks a seat's messages against the state of the room, and the changes are
 * broadcast to the connected seats, which also raises the revision. The tick has to run regularly,
 * since held progress, the builder's deadline, expired seats and races that end by time depend on
 * it. A race ends in finishRace, which ranks the racers and asks for their points; publishResults
 * runs once the answer is there, so seats may have changed in between. Snapshot and restore carry
 * the room over without connections or monotonic times.
 */
#include "server/Room.h"

#include <algorithm>

#include <QJsonArray>

#include "server/PointsRule.h"
#include "server/RaceAward.h"
#include "server/RaceDefinitionCheck.h"
#include "server/SafeText.h"
#include "server/ServerLog.h"

namespace quendal::server {

namespace {

constexpr int kMaxEmoji = 8;

} // namespace

// The opener only lends its settings here and gets its seat through enter. That has to happen
// before the next tick, which closes a room without seats at once. The context is kept by
// reference and must outlive the room.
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

QString Room::statsKey() const
{
    // The qualifier is needed: inside the class the bare name means this method, which takes no
    // arguments.
    return server::statsKey(m_lang, m_level);
}

Room::Entered Room::enter(Peer &peer, const Greeting &greeting, const QString &league)
{
    // Counted up front because a seat can be taken back without any broadcast, when its racer was
    // not away.
    ++m_revision;
    if (m_closed)
        return {protocol::error::notFound, nullptr};
    if (RoomSeat *seat = m_seats.byToken(greeting.token)) {
        // The old connection is handed back only when it is a different one. As the seat now
        // points to the new peer, a late message or disconnect from the old one finds no seat and
        // changes nothing.
        Peer *replaced = seat->peer != &peer ? seat->peer : nullptr;
        const bool wasAway = !seat->racer.online || seat->gone;
        seat->peer = &peer;
        // Numbers start at 1 and grow with each greeting, so finishRace can use 0 for "nobody
        // connected", and publishResults can tell the connection of the finish from a later one.
        seat->attachment = ++m_attachments;
        seat->racer.online = true;
        seat->gone = false;
        if (!greeting.build.isEmpty())
            seat->racer.build = greeting.build;
        peer.send(roomMessage(*seat));
        if (wasAway)
            broadcast(WireMessage::make(protocol::type::online)
                          .set(protocol::key::id, seat->racer.id)
                          .set(protocol::key::online, true),
                      seat);
        return {{}, replaced};
    }
    // A learner who is not in the room hears the same whatever its state: a guessed code tells
    // nothing about the rooms there are.
    if (m_state == State::Running || m_seats.size() >= m_context.limits.seatsPerRoom)
        return {protocol::error::notFound, nullptr};

    RoomSeat seat;
    seat.token = greeting.token;
    seat.peer = &peer;
    seat.attachment = ++m_attachments;
    Racer &r = seat.racer;
    // Numbers are not reused, so an id stays unique in the room: when r2 leaves a room of r1 and
    // r2, the next racer is r3. The snapshot carries the counter on for the same reason.
    r.number = m_nextNumber++;
    r.id = QStringLiteral("r%1").arg(r.number);
    r.name = greeting.name.isEmpty() ? QStringLiteral("Racer %1").arg(r.number) : greeting.name;
    r.color = m_seats.freeColor();
    r.lane = m_seats.freeLane();
    r.build = greeting.build;
    r.country = greeting.country;
    r.league = league;
    if (m_hostId.isEmpty())
        m_hostId = r.id;
    // The local seat has been moved from after this, so the messages below use the stored one.
    // Adding it first also puts the newcomer into the player list of its own room message.
    const RoomSeat &added = m_seats.add(std::move(seat));
    m_emptySince = -1;
    peer.send(roomMessage(added));
    broadcast(WireMessage::make(protocol::type::joined).set(protocol::key::player, added.racer.toJson()), &added);
    return {};
}

// Asks one connected racer at a time, in seat order, and each at most once until a race starts. If
// r1 lets the deadline pass, r2 is asked; when r2 fails too and nobody new has joined, the room
// closes with an error. It can therefore close the room under its caller.
void Room::askBuilder()
{
    ++m_revision;
    m_builderId.clear();
    for (RoomSeat &seat : m_seats) {
        if (!seat.peer || seat.gone)
            continue;
        if (std::find(m_askedBuilders.begin(), m_askedBuilders.end(), seat.racer.id) != m_askedBuilders.end())
            continue;
        m_builderId = seat.racer.id;
        m_askedBuilders.push_back(m_builderId);
        m_buildDeadline = m_context.monoMs() + m_context.timing.buildTimeout.count();
        seat.peer->send(WireMessage::make(protocol::type::build)
                            .set(protocol::key::level, m_level)
                            .set(protocol::key::mode, m_mode)
                            .set(protocol::key::count, m_count));
        return;
    }
    close(protocol::error::noBuilder);
}

void Room::handle(Peer &peer, const WireMessage &m)
{
    // Finds the sender by its connection, so what a message may do depends on the seat and not on
    // an id the message claims.
    RoomSeat *seat = m_seats.byPeer(peer);
    if (!seat || m_closed)
        return;
    const std::string_view t = m.type();
    if (t == protocol::type::newRace) {
        // The host may start a race from the lobby or after a finished one; the builder only while
        // it is the one being asked. Anyone else is ignored without an answer, except during a
        // running race, where every sender gets the error.
        const bool isHost = seat->racer.id == m_hostId;
        const bool isBuilder = !m_builderId.isEmpty() && seat->racer.id == m_builderId;
        if (m_state == State::Running) {
            peer.send(WireMessage::error(protocol::error::raceRun));
            return;
        }
        const auto sent = m.object(protocol::key::definition);
        if (!(isHost || isBuilder) || !sent)
            return;
        // Only a race the app could have built is relayed (and pays points).
        const auto definition = checkedDefinition(*sent, m_context.limits.definitions);
        if (!definition) {
            peer.send(WireMessage::error(protocol::error::badRace));
            return;
        }
        startRace(*definition);
    } else if (t == protocol::type::advance) {
        advance(*seat, m);
    } else if (t == protocol::type::mistake) {
        mistake(*seat, m);
    } else if (t == protocol::type::vote || t == protocol::type::horn || t == protocol::type::emoji) {
        relay(*seat, m);
    } else if (t == protocol::type::leaveRace) {
        // The racer keeps the seat and the connection and only counts as out of the race, so the
        // race may end here if nobody else is still racing.
        if (m_state == State::Running && seat->inRace && !seat->racer.left) {
            seat->racer.left = true;
            broadcast(WireMessage::make(protocol::type::left).set(protocol::key::id, seat->racer.id), seat);
            checkEnd();
        }
    } else if (t == protocol::type::back) {
        // Only a racer who had left the running race comes back (and hears the room again): a
        // repeated "back" costs nothing.
        if (m_state == State::Running && seat->racer.left && !seat->timedOut) {
            seat->racer.left = false;
            broadcast(WireMessage::make(protocol::type::online)
                          .set(protocol::key::id, seat->racer.id)
                          .set(protocol::key::online, true),
                      seat);
            peer.send(roomMessage(*seat));
        }
    } else if (t == protocol::type::endRace) {
        if (m_state == State::Running && seat->racer.id == m_hostId) {
            m_state = State::Finished;
            broadcast(WireMessage::make(protocol::type::ended));
            finishRace();
        }
    }
}

void Room::leave(const QString &token)
{
    RoomSeat *seat = m_seats.byToken(token);
    if (!seat)
        return;
    // Copied because removeSeat destroys the seat this id belongs to, and the checks below still
    // need it.
    const QString id = seat->racer.id;
    // During a race the seat is only marked as gone, so the racer still gets a place and an entry
    // in the results. In any other state the seat is dropped at once.
    if (m_state == State::Running && seat->inRace) {
        seat->gone = true;
        seat->peer = nullptr;
        seat->racer.left = true;
        seat->racer.online = false;
        seat->offlineSince = m_context.monoMs();
        broadcast(WireMessage::make(protocol::type::left).set(protocol::key::id, id));
    } else {
        removeSeat(id);
    }
    if (id == m_hostId)
        handOverHost();
    if (id == m_builderId)
        askBuilder();
    if (m_state == State::Running)
        checkEnd();
    if (m_seats.allGone())
        close({});
}

void Room::disconnect(Peer &peer)
{
    RoomSeat *seat = m_seats.byPeer(peer);
    if (!seat)
        return;
    seat->peer = nullptr;
    seat->racer.online = false;
    // The grace period counts from here. Until it is over the racer still counts as racing, so a
    // short loss of connection does not end the race for the others.
    seat->offlineSince = m_context.monoMs();
    broadcast(WireMessage::make(protocol::type::online)
                  .set(protocol::key::id, seat->racer.id)
                  .set(protocol::key::online, false));
    // A builder who is gone cannot answer, so the next one is asked now instead of at the
    // deadline.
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
    // askBuilder closes the room when nobody is left to ask.
    if (m_closed)
        return;
    if (m_state == State::Running) {
        // Comes before the timeout below, which discards held claims: a claim that has become
        // plausible still counts, even when its racer has since gone offline.
        applyHeld();
        // Offline beyond the grace is out of this race: the others hear it, and coming back
        // gives the seat, not the race.
        for (int i = 0; i < m_seats.size() && m_state == State::Running; ++i) {
            RoomSeat &seat = m_seats[i];
            if (seat.inRace && !seat.peer && !seat.timedOut && !seat.racer.finished && !seat.racer.left
                && now - seat.offlineSince >= grace) {
                seat.timedOut = true;
                seat.racer.left = true;
                seat.held.reset();
                broadcast(WireMessage::make(protocol::type::left).set(protocol::key::id, seat.racer.id));
            }
        }
    }
    // Checked again because a held claim may just have finished the race.
    if (m_state == State::Running) {
        if (now - m_startedMono >= m_context.timing.longestRace.count() || stalled(now)) {
            m_state = State::Finished;
            broadcast(WireMessage::make(protocol::type::ended));
            finishRace();
        } else {
            checkEnd();
        }
    } else {
        // The ids are collected first, since dropping seats while walking over them would break
        // the loop.
        std::vector<QString> expired;
        for (const RoomSeat &seat : m_seats)
            if (!seat.peer && now - seat.offlineSince >= grace)
                expired.push_back(seat.racer.id);
        for (const QString &id : expired)
            removeSeat(id);
    }
    // Covers a host without a seat as well, for example when the last attempt to hand the role
    // over found nobody connected.
    if (const RoomSeat *host = m_seats.byId(m_hostId); !host || (!host->peer && now - host->offlineSince >= grace))
        handOverHost();

    // The abandoned time runs from the first tick that sees nobody online, with -1 meaning that it
    // is not running. A room without any seats does not wait for it.
    if (m_seats.anyOnline()) {
        m_emptySince = -1;
    } else if (m_seats.empty()) {
        close({});
    } else if (m_emptySince < 0) {
        m_emptySince = now;
    } else if (now - m_emptySince >= m_context.timing.abandoned.count()) {
        if (m_state == State::Running)
            finishRace(); // the points of those who finished are kept
        close({});
    }
}

const Racer *Room::racer(const QString &id) const
{
    const RoomSeat *seat = m_seats.byId(id);
    return seat ? &seat->racer : nullptr;
}

void Room::startRace(const QJsonObject &definition)
{
    m_builderId.clear();
    m_askedBuilders.clear();
    // Racers who left the room during the last race do not come into the next one.
    m_seats.dropGone();
    // Every remaining seat takes part, also one that is offline for a moment. The last move is set
    // to the start, so a racer who never moves can count as stalled later.
    for (RoomSeat &seat : m_seats) {
        seat.racer.resetRace();
        seat.held.reset();
        seat.timedOut = false;
        seat.inRace = true;
        seat.movedAt = m_context.monoMs();
    }
    // Fixed at the start: racers who leave during the race do not make the field smaller when
    // points are worked out.
    m_field = int(m_seats.size());
    m_definition = definition;
    ++m_definitionRevision;
    m_stations = int(definition.value(latin1(protocol::definition::stations)).toArray().size());
    m_state = State::Running;
    // Two clocks are kept: the wall time goes to the clients and gives the finishing times, while
    // the monotonic one measures how long the race has run and does not jump when the system clock
    // is set.
    m_startedAtMs = m_context.wallMs();
    m_startedMono = m_context.monoMs();
    qCInfo(raceServerLog, "room %s: race with %d racers", qPrintable(m_code), m_field);
    broadcast(WireMessage::make(protocol::type::race)
                  .set(protocol::key::definition, definition)
                  .set(protocol::key::players, m_seats.players())
                  .set(protocol::key::startedAt, m_startedAtMs)
                  .set(protocol::key::now, m_startedAtMs));
}

void Room::advance(RoomSeat &seat, const WireMessage &m)
{
    if (m_state != State::Running || !seat.inRace || seat.racer.finished || seat.timedOut)
        return;
    // Progress only moves on, within the race, and the finish is the last station: a claim the
    // race does not allow is dropped whole.
    const auto progress = m.integer(protocol::key::progress);
    // A held claim counts as reached. With 3 stations applied and 5 held, a claim of 5 is dropped,
    // while 6 goes on if the race has at least 6 stations.
    const int reached = seat.held ? seat.held->progress : seat.racer.progress;
    if (!progress || *progress <= reached || *progress > m_stations)
        return;
    if (m.boolean(protocol::key::finished).value_or(false) && *progress != m_stations)
        return;
    ProgressClaim claim{int(*progress), {}, {}};
    // Counts are optional: one that is missing leaves the racer's present count alone in apply.
    // Clamping before the narrowing keeps huge values from overflowing an int.
    if (const auto v = m.integer(protocol::key::mistakes))
        claim.mistakes = int(std::clamp<qint64>(*v, 0, 100000));
    if (const auto v = m.integer(protocol::key::crosses))
        claim.crosses = int(std::clamp<qint64>(*v, 0, 100000));
    // A claim that is held counts as a move too, so its sender does not look stalled.
    seat.movedAt = m_context.monoMs();
    if (!plausible(claim.progress)) {
        seat.held = claim; // counts once a person could have got there (the tick looks)
        return;
    }
    // An older held claim is lower than this one and would set the racer back if the tick applied
    // it later.
    seat.held.reset();
    // Has to be the last step: a finish can end the race and drop seats, after which the seat may
    // no longer be valid.
    apply(seat, claim);
}

// Example: with a lead-in of 3000 ms and 500 ms for the fastest station, progress 4 is plausible
// from 3000 + 4 * 500 = 5000 ms after the start. The product is taken in 64 bits so that it cannot
// overflow an int.
bool Room::plausible(int progress) const
{
    return m_context.monoMs() - m_startedMono
           >= m_context.timing.leadIn.count() + progress * qint64(m_context.timing.fastestStation.count());
}

void Room::apply(RoomSeat &seat, const ProgressClaim &claim)
{
    Racer &r = seat.racer;
    r.progress = claim.progress;
    if (claim.mistakes)
        r.mistakes = *claim.mistakes;
    if (claim.crosses)
        r.crosses = *claim.crosses;
    WireMessage out = WireMessage::make(protocol::type::advance);
    out.set(protocol::key::id, r.id)
        .set(protocol::key::progress, r.progress)
        .set(protocol::key::mistakes, r.mistakes)
        .set(protocol::key::crosses, r.crosses);
    // The station count alone decides the finish; a claim for the last station finishes the race
    // even without the finished flag.
    if (r.progress == m_stations) {
        // The server's clock decides the finishing time, to the millisecond.
        r.finished = true;
        // A start at 1000000 ms and a finish at 1042357 ms give 42.357 seconds. The lower bound
        // keeps the time from going negative when the wall clock was set back during the race.
        r.finish = double(std::max<qint64>(0, m_context.wallMs() - m_startedAtMs)) / 1000.0;
        out.set(protocol::key::finished, true).set(protocol::key::time, *r.finish);
    } else {
        out.set(protocol::key::finished, false);
    }
    broadcast(out);
    // After the broadcast, so the others hear of the finish before any results.
    checkEnd();
}

void Room::applyHeld()
{
    // By index: a finish may end the race, and its results drop the seats of racers gone.
    for (int i = 0; i < m_seats.size() && m_state == State::Running; ++i) {
        RoomSeat &seat = m_seats[i];
        if (seat.held && plausible(seat.held->progress)) {
            // Copied because the reset on the next line destroys the held claim, and apply still
            // reads it.
            const ProgressClaim claim = *seat.held;
            seat.held.reset();
            apply(seat, claim);
        }
    }
}

void Room::mistake(RoomSeat &seat, const WireMessage &m)
{
    if (m_state != State::Running || !seat.inRace)
        return;
    seat.movedAt = m_context.monoMs();
    Racer &r = seat.racer;
    const bool cross = m.boolean(protocol::key::cross).value_or(false);
    // A count in the message replaces the stored one; without it the count goes up by one. With 2
    // mistakes and 1 cross, a message that says only cross = true gives 3 and 2.
    r.mistakes = int(std::clamp<qint64>(m.integer(protocol::key::mistakes).value_or(r.mistakes + 1), 0, 100000));
    r.crosses =
        int(std::clamp<qint64>(m.integer(protocol::key::crosses).value_or(r.crosses + (cross ? 1 : 0)), 0, 100000));
    broadcast(WireMessage::make(protocol::type::mistake)
                  .set(protocol::key::id, r.id)
                  .set(protocol::key::cross, cross)
                  .set(protocol::key::mistakes, r.mistakes)
                  .set(protocol::key::crosses, r.crosses));
}

void Room::relay(RoomSeat &seat, const WireMessage &m)
{
    // Built anew instead of passing the message on, so only the fields set here reach the others,
    // and the id is that of the sender's own seat.
    WireMessage out = WireMessage::make(m.type());
    out.set(protocol::key::id, seat.racer.id);
    // Votes pass only between races, after a finish; horns and emojis pass during a race and after
    // it.
    if (m.is(protocol::type::vote)) {
        if (m_state != State::Finished)
            return;
        if (const auto yes = m.boolean(protocol::key::yes))
            out.set(protocol::key::yes, *yes);
    } else if (m_state == State::Lobby) {
        return; // horns and reactions belong to a race
    } else if (m.is(protocol::type::emoji)) {
        const QString e = safeText(m.text(protocol::key::e).value_or(QString()), kMaxEmoji);
        if (!e.isEmpty())
            out.set(protocol::key::e, e);
    }
    // To everyone, the sender too, as every relay: the app shows only what others sent. Nothing
    // of the room changes: there is nothing to save.
    for (const RoomSeat &other : m_seats)
        if (other.peer)
            other.peer->send(out);
}

// Out means that the race need not wait for this racer. Being offline counts only once the full
// grace has passed, the same limit the tick uses.
bool Room::isOut(const RoomSeat &seat) const
{
    if (seat.racer.finished || seat.racer.left || seat.gone)
        return true;
    return !seat.peer && m_context.monoMs() - seat.offlineSince >= m_context.timing.offlineGrace.count();
}

bool Room::stalled(qint64 now) const
{
    // Without a finisher a race is never stalled, however long nobody moves; only the longest race
    // time ends it then. Racers who are out do not hold up the decision.
    bool someoneFinished = false;
    for (const RoomSeat &seat : m_seats) {
        if (!seat.inRace)
            continue;
        someoneFinished = someoneFinished || seat.racer.finished;
        if (!isOut(seat) && now - seat.movedAt < m_context.timing.stalled.count())
            return false;
    }
    return someoneFinished;
}

void Room::checkEnd()
{
    if (m_state != State::Running)
        return;
    for (const RoomSeat &seat : m_seats)
        if (seat.inRace && !isOut(seat))
            return;
    // Set before the results are worked out, so that no further check can end the same race twice.
    m_state = State::Finished;
    finishRace();
}

void Room::finishRace()
{
    // Repeated here because the tick calls this directly for an abandoned race that is still
    // running.
    m_state = State::Finished;
    // Pointers into the seats, valid because no seat is added or dropped while they are in use.
    // Seats outside the race are left out and get no place.
    std::vector<RoomSeat *> order;
    for (RoomSeat &seat : m_seats)
        if (seat.inRace)
            order.push_back(&seat);
    rankFinishers(order);

    // Shared because the answer can arrive after this method has returned; the callback keeps both
    // objects alive.
    auto outcome = std::make_shared<RaceOutcome>();
    auto connected = std::make_shared<std::vector<quint64>>(); // who hears of their points: 0 for nobody
    outcome->code = m_code;
    outcome->statsKey = statsKey();
    outcome->field = m_field;
    for (std::size_t i = 0; i < order.size(); ++i) {
        RoomSeat &seat = *order[i];
        // Racers who did not finish get a place too; the finished flag passed to the points rule
        // tells them apart.
        seat.racer.place = int(i) + 1;
        int delta = PointsRule::delta(*seat.racer.place, m_field, seat.racer.finished);
        // Only gains go through the budget, which decides from the racer, the opponents and the
        // time how much is granted. Losses and zero pass unchanged, as does everything when there
        // is no budget.
        if (m_context.budget && delta > 0) {
            std::vector<QString> opponents;
            for (const RoomSeat *other : order)
                if (other != &seat)
                    opponents.push_back(other->token);
            delta = m_context.budget->grant(seat.token, opponents, delta, m_context.monoMs());
        }
        outcome->entries.push_back({seat.token, *seat.racer.place, seat.racer.finished, delta, 0, true});
        // Pushed once per entry, so both lists share their indexes; publishResults relies on that.
        connected->push_back(seat.peer ? seat.attachment : 0);
    }
    // The results go out once the store answered for everyone. A room closed meanwhile tells
    // nobody; the points are stored all the same.
    requestRacePoints(m_context.points, outcome, QStringLiteral("%1:%2").arg(m_code).arg(m_startedAtMs),
                      [this, alive = std::weak_ptr<bool>(m_alive), outcome, connected] {
                          if (alive.lock())
                              publishResults(*outcome, *connected);
                      });
}

void Room::publishResults(const RaceOutcome &outcome, const std::vector<quint64> &connected)
{
    QJsonArray results;
    std::vector<std::pair<const RoomSeat *, const RaceOutcome::Entry *>> told;
    for (std::size_t i = 0; i < outcome.entries.size(); ++i) {
        const RaceOutcome::Entry &entry = outcome.entries[i];
        // Looked up again by token, since a racer may have lost the seat while the answer was on
        // its way. Such a racer is missing from the results message, but the entry stays in the
        // outcome.
        RoomSeat *seat = m_seats.byToken(entry.token);
        if (!seat)
            continue;
        // If the points could not be stored, the racer keeps the league it had and gets no points
        // message below.
        if (entry.stored)
            seat->racer.league = PointsRule::league(entry.total);
        results.append(seat->racer.toJson());
        // A racer who came back while the store answered greeted a finished room: as after the
        // results, it hears of no points.
        if (seat->peer && seat->attachment == connected[i])
            told.emplace_back(seat, &entry);
    }
    broadcast(WireMessage::make(protocol::type::results).set(protocol::key::players, results));
    for (const auto &[seat, e] : told) {
        if (!e->stored)
            continue;
        seat->peer->send(WireMessage::make(protocol::type::points)
                             .set(protocol::key::delta, e->delta)
                             .set(protocol::key::total, e->total)
                             .set(protocol::key::league, seat->racer.league)
                             .set(protocol::key::place, e->place)
                             .set(protocol::key::level, outcome.statsKey));
    }
    for (RoomSeat &seat : m_seats)
        seat.inRace = false;
    // Only now, after the results have been built, so that racers who left during the race are
    // still listed in them.
    m_seats.dropGone();
    qCInfo(raceServerLog, "room %s: results of %d racers", qPrintable(m_code), outcome.field);
    // This may run long after the message or tick that ended the race, so the room reports the
    // change itself.
    if (m_context.roomChanged)
        m_context.roomChanged(m_code);
    if (m_context.onOutcome)
        m_context.onOutcome(outcome);
}

void Room::removeSeat(const QString &id)
{
    // The seat goes first, so handOverHost no longer finds the old host and looks for a new one.
    // As the id is used after the drop, callers must pass a copy and not a reference into the
    // seat.
    m_seats.drop(id);
    broadcast(WireMessage::make(protocol::type::left).set(protocol::key::id, id));
    if (id == m_hostId)
        handOverHost();
}

void Room::handOverHost()
{
    const qint64 now = m_context.monoMs();
    const qint64 grace = m_context.timing.offlineGrace.count();
    const RoomSeat *current = m_seats.byId(m_hostId);
    if (current && current->peer && !current->gone)
        return;
    // The first connected seat is the candidate. The role stays where it is when there is none,
    // and also when the host has been offline for less than the grace, even if others are
    // connected.
    const RoomSeat *next = nullptr;
    for (const RoomSeat &seat : m_seats)
        if (seat.peer && !seat.gone) {
            next = &seat;
            break;
        }
    // A host who is only briefly offline keeps the role while nobody else is there.
    if (!next || (current && !current->gone && now - current->offlineSince < grace))
        return;
    m_hostId = next->racer.id;
    broadcast(WireMessage::make(protocol::type::host).set(protocol::key::id, m_hostId));
}

void Room::close(std::string_view errorCode)
{
    if (m_closed)
        return;
    // An empty code closes the room without telling anyone.
    if (!errorCode.empty())
        broadcast(WireMessage::error(errorCode));
    // Only marks the room; the object lives on until its owner drops it, so callers that go on
    // after a possible close have to check the flag.
    m_closed = true;
    ++m_revision;
}

// Gives a client the whole room at once, also after a reconnection. Only the "you" field depends
// on the seat; host, definition and start time are left out while they do not apply.
WireMessage Room::roomMessage(const RoomSeat &seat) const
{
    WireMessage m = WireMessage::make(protocol::type::room);
    m.set(protocol::key::code, m_code)
        .set(protocol::key::you, seat.racer.id)
        .set(protocol::key::isPublic, m_public)
        .set(protocol::key::state, stateName())
        .set(protocol::key::players, m_seats.players())
        .set(protocol::key::level, m_level)
        .set(protocol::key::mode, m_mode)
        .set(protocol::key::count, m_count)
        .set(protocol::key::now, m_context.wallMs());
    if (!m_hostId.isEmpty())
        m.set(protocol::key::host, m_hostId);
    if (m_definition)
        m.set(protocol::key::definition, *m_definition);
    if (m_state == State::Running)
        m.set(protocol::key::startedAt, m_startedAtMs);
    return m;
}

void Room::broadcast(const WireMessage &m, const RoomSeat *except)
{
    // Every change others could see is told to them: what is told counts as a change.
    ++m_revision;
    for (const RoomSeat &seat : m_seats)
        if (seat.peer && &seat != except)
            seat.peer->send(m);
}

// The same names go into the snapshot and are compared in restore, so a changed name would make
// saved rooms come back as lobbies.
QString Room::stateName() const
{
    switch (m_state) {
    case State::Lobby:
        return wireText(protocol::state::lobby);
    case State::Running:
        return wireText(protocol::state::running);
    case State::Finished:
        return wireText(protocol::state::finished);
    }
    return wireText(protocol::state::lobby);
}

} // namespace quendal::server

namespace quendal::server {

QJsonObject Room::snapshot() const
{
    QJsonArray seats;
    for (const RoomSeat &seat : m_seats)
        seats.append(seat.toJson());
    // Seats, settings and race only. Deadlines and the list of builders already asked are not
    // saved, and the station count is worked out again from the definition.
    QJsonObject o{{"code", m_code},   {"public", m_public},         {"lang", m_lang},
                  {"level", m_level}, {"mode", m_mode},             {"count", m_count},
                  {"host", m_hostId}, {"state", stateName()},       {"next", m_nextNumber},
                  {"seats", seats},   {"startedAt", m_startedAtMs}, {"field", m_field},
                  {"builder", m_builderId}};
    if (m_definition)
        o.insert("definition", *m_definition);
    return o;
}

std::unique_ptr<Room> Room::restore(const QJsonObject &o, const RoomContext &context)
{
    Greeting opener;
    opener.lang = o.value("lang").toString();
    opener.level = o.value("level").toString();
    opener.mode = o.value("mode").toString();
    opener.count = o.value("count").toInt();
    auto room = std::make_unique<Room>(o.value("code").toString(), o.value("public").toBool(), opener, context);
    const QString state = o.value("state").toString();
    // An unknown or missing state becomes a lobby; other missing fields fall back to empty, false
    // or zero, and the next racer number to 1.
    room->m_state = state == latin1(protocol::state::running)    ? State::Running
                    : state == latin1(protocol::state::finished) ? State::Finished
                                                         : State::Lobby;
    room->m_hostId = o.value("host").toString();
    room->m_nextNumber = o.value("next").toInt(1);
    // JSON numbers are doubles, which hold whole milliseconds of this size exactly.
    room->m_startedAtMs = qint64(o.value("startedAt").toDouble());
    room->m_field = o.value("field").toInt();
    if (o.contains("definition")) {
        room->m_definition = o.value("definition").toObject();
        room->m_stations = int(room->m_definition->value(latin1(protocol::definition::stations)).toArray().size());
    }
    // Monotonic times do not cross processes: the race's age comes from the wall clock, and
    // every racer is offline from now on.
    const qint64 now = context.monoMs();
    // If this process's monotonic clock reads 5000 and the race began 20000 ms ago, the start
    // becomes -15000. A negative start is fine, because only differences are used.
    room->m_startedMono = now - std::max<qint64>(0, context.wallMs() - room->m_startedAtMs);
    for (const QJsonValue &v : o.value("seats").toArray())
        room->m_seats.add(RoomSeat::fromJson(v.toObject(), now));
    // A public room still waiting for its race asks a builder again once one is back.
    if (room->m_state == State::Lobby && !o.value("builder").toString().isEmpty()) {
        room->m_builderId = o.value("builder").toString();
        room->m_buildDeadline = now;
    }
    return room;
}

} // namespace quendal::server
