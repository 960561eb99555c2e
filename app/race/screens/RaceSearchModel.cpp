/*
 * Runs a public race search from the client's callbacks to the race start. clientMade wires each
 * new client to build, handleMessage and followSearching; search then sends the request, and a
 * race message ends in setRace. A one-second job counts m_waited while the client searches, and
 * showsPractice reads that count. The readers at the end keep nothing of their own: they work out
 * their answer from the client's present state on every call, so changed() has to follow whatever
 * alters it.
 */
#include "app/race/screens/RaceSearchModel.h"

#include "app/foundation/log/Log.h"
#include "app/race/client/RaceClient.h"
#include "app/race/screens/RaceColors.h"
#include "app/race/screens/RaceSettings.h"
#include "core/race/RaceLeague.h"
#include "core/race/RaceRequests.h"
#include "core/race/protocol/RaceMessageTypes.h"

namespace quendal {
namespace {

using Phase = RaceClientStatus::Phase;

// A mode text that names no mode gives the mixed race, so build never fails on the text alone.
RaceMode modeOf(const QString &raw) { return raceModeFromRaw(raw.toStdString()).value_or(RaceMode::mixed); }

} // namespace

RaceSearchModel::RaceSearchModel(QObject *parent) : RaceRoomModel(parent) {}

void RaceSearchModel::open(const QString &level, Mode mode)
{
    m_entry = Entry{level, mode == Mode::Other ? Mode::Mixed : mode};
    emit entryChanged();
}

// Resets the clock for the new client: with m_timedSearch back at false, its first searching
// signal counts as a change and starts a fresh job. The callbacks hold weak pointers because
// client and screen can go away separately, and they compare client() with their own client so
// that a replaced one can no longer act on this screen.
void RaceSearchModel::clientMade(RaceClient &client)
{
    m_tick.cancel();
    m_timedSearch = false;
    QPointer<RaceClient> weak(&client);
    QPointer<RaceSearchModel> screen(this);
    client.onBuild = [weak, screen](const QString &level, const QString &mode, std::int64_t count) {
        if (weak && screen && screen->client() == weak)
            screen->build(level, mode, count);
    };
    client.onMessage = [weak, screen](const RaceMessage &m) {
        if (weak && screen && screen->client() == weak)
            screen->handleMessage(m);
    };
    connect(&client, &RaceClient::searchChanged, this, &RaceSearchModel::followSearching);
}

// ---- Actions

void RaceSearchModel::appear()
{
    // Runs before the check below, so a race left from the last visit is dropped even when no new
    // search starts.
    clearRace();
    RaceClient *c = client();
    if (!c || c->status().phase != Phase::idle || c->searching() || c->code())
        return;
    search();
}

// Uses client() unchecked: appear tests it first, and findAnother calls this right after
// replaceClient.
void RaceSearchModel::search()
{
    client()->search(server(), m_entry.level, RaceEntryModel::raceMode(m_entry.mode));
}

void RaceSearchModel::followSearching()
{
    // Acts only when the searching flag flips. Without the comparison, a repeated signal would
    // cancel and restart the job and lose the part of the second already run. m_waited is not
    // reset here, so 25 s before a break and 15 s after it add up to 40.
    const bool searching = client() && client()->searching();
    if (searching == m_timedSearch)
        return;
    m_timedSearch = searching;
    m_tick.cancel();
    if (searching && m_env)
        m_tick = m_env->scheduler()->every(std::chrono::seconds(1), [this] {
            ++m_waited;
            emit changed();
        });
}

void RaceSearchModel::build(const QString &level, const QString &mode, std::int64_t count)
{
    if (!m_env || !client())
        return;
    // At least 5 stations are built: a count of 3 becomes 5, a count of 20 stays.
    auto built = m_env->build(raceLevel(level.toStdString()), std::max<std::int64_t>(count, 5), modeOf(mode),
                              RaceFocus::mixed);
    if (!built) {
        Log::warn(Log::Area::race, QStringLiteral("cannot build %1/%2 – no content").arg(level, mode));
        return;
    }
    client()->send(RaceRequests::newRace(std::move(*built)));
}

void RaceSearchModel::handleMessage(const RaceMessage &m)
{
    // Not null when the call comes through the onMessage callback, which has just matched client()
    // against a live client.
    RaceClient *c = client();
    if (m.t == race::protocol::type::room) {
        ensureRoomLevel();
    } else if (m.t == race::protocol::type::race) {
        // A race message is passed over while a game is attached, or while the definition or the
        // own id is absent. Without a player list in the message, the client's list stands in. The
        // last value is resume: a start announced this way is a fresh one.
        if (!gameAttached() && m.definition && c->selfID())
            setRace(RaceStart{*m.definition, m.players.value_or(c->players()), c->selfID()->toStdString(), false});
    }
}

void RaceSearchModel::drivePractice()
{
    if (!client() || !m_env)
        return;
    // The search ends before the build is tried, so it stays ended even when the level has too
    // little content.
    client()->cancel();
    auto built = m_env->build(raceLevel(m_entry.level.toStdString()), kPracticeStations,
                              RaceEntryModel::raceMode(m_entry.mode), RaceFocus::mixed);
    if (!built) {
        setNoContent(true);
        return;
    }
    setPractice(std::move(built));
}

void RaceSearchModel::findAnother()
{
    if (!client() || !m_env)
        return;
    // The order matters: the old client leaves its room while it is still the current one, and the
    // count returns to 0 before the new search, so practice is offered only after another 40 s.
    client()->leave();
    replaceClient();
    m_waited = 0;
    search();
    emit changed();
}

void RaceSearchModel::cancel()
{
    if (client())
        client()->cancel();
    emit dismissRequested();
}

// ---- What the view reads

RaceRoomModel::Status RaceSearchModel::status() const
{
    const RaceClient *c = client();
    if (!c)
        return Status::Connecting;
    switch (c->status().phase) {
    case Phase::idle:
    case Phase::connecting:
        return Status::Connecting;
    case Phase::connected:
        // Searching is tested first, so a public room reads as Finished only once the search is
        // over.
        if (c->searching())
            return Status::Searching;
        return c->isPublic() ? Status::Finished : Status::Connected;
    case Phase::reconnecting:
        return Status::Reconnecting;
    case Phase::failed:
        return Status::Failed;
    }
    // A phase that the switch does not name reads as Connecting.
    return Status::Connecting;
}

bool RaceSearchModel::showsPlayers() const
{
    return client() && (client()->searching() || !client()->waiting().empty());
}

QVariantList RaceSearchModel::waiting() const
{
    QVariantList rows;
    if (!client())
        return rows;
    for (const RacePlayer &p : client()->waiting()) {
        rows.append(QVariantMap{
            {QStringLiteral("id"), QString::fromStdString(p.id)},
            {QStringLiteral("name"), QString::fromStdString(p.displayName())},
            {QStringLiteral("league"), p.league ? tr(raceLeagueName(*p.league).data()) : QString()},
            {QStringLiteral("leagueColor"), p.league ? raceLeagueQColor(*p.league) : QColor()},
        });
    }
    return rows;
}

QString RaceSearchModel::countdownText() const
{
    const RaceClient *c = client();
    if (!c || !c->searching() || !c->countdown())
        return {};
    return tr("Starts in %1 s").arg(*c->countdown());
}

bool RaceSearchModel::showsPractice() const
{
    const RaceClient *c = client();
    // A single waiting entry still counts as alone. With one entry and no countdown this turns
    // true when m_waited goes from 39 to 40, and false again as soon as a second learner or a
    // countdown appears.
    return c && c->searching() && !c->countdown() && c->waiting().size() < 2 && m_waited >= kPracticeAfterSeconds;
}

bool RaceSearchModel::showsAgain() const
{
    const RaceClient *c = client();
    return c && c->isPublic() && !c->searching() && !hasRace();
}

QString RaceSearchModel::footer() const
{
    return QStringLiteral("%1 · %2 · %3").arg(m_entry.level, RaceEntryModel::modeLabel(m_entry.mode), serverLine());
}

} // namespace quendal
