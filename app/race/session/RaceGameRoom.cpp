// The room's events during a round (others' progress, mistakes, presence, horns, reactions,
// votes, the host's end and the final results), the own horn and reactions, and overtakes.
#include <algorithm>

#include "app/foundation/log/Log.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/race/session/RaceGame.h"
#include "core/race/RaceOvertakes.h"
#include "core/race/RaceRequests.h"
#include "core/race/RaceRoundTimes.h"
#include "core/race/protocol/RaceMessageTypes.h"

namespace quendal {

namespace Times = RaceRoundTimes;

namespace {

const std::string kHornMark = "📯";
const std::string kDefaultEmoji = "👏";

// Takes the count from the message when it has one, otherwise the caller's own value.
int count(const std::optional<std::int64_t> &value, int fallback)
{
    return value ? static_cast<int>(*value) : fallback;
}

} // namespace

// Read from the settings at each call, so a change applies to the next horn or emoji of the same
// round.
bool RaceGame::hideReactions() const { return AppSettings::value(QStringLiteral("raceHideReactions"), false).toBool(); }

// Sorts messages in steps: those about the whole room come first as they need no racer id, then
// those with the own id, which only correct counts and the finish time, and the rest go to
// handleOther(). Practice rounds ignore them all.
void RaceGame::handle(const RaceMessage &message)
{
    if (!m_online)
        return;
    if (message.t == race::protocol::type::race) {
        // Only a different race id counts as a new race, so a repeat of the running definition
        // does nothing. Without players in the message, the list from the room link is used.
        if (message.definition && message.definition->id != m_definition.id && m_onNewRace)
            m_onNewRace(*message.definition, message.players.value_or(m_online->players));
        return;
    }
    if (message.t == race::protocol::type::ended) {
        showToast(tr("The host ended the race"));
        after(Times::kEndedToResults, [this] { setShowResult(true); });
        return;
    }
    if (message.t == race::protocol::type::results) {
        applyResults(message);
        return;
    }
    // From here on a message must name a racer of this round; one without an id or with an unknown
    // id is dropped.
    if (!message.id)
        return;
    const Meta *other = meta(*message.id);
    if (!other)
        return;
    if (*message.id == m_selfID) {
        if (message.mistakes && message.crosses) {
            // Counts only grow in a round: a late echo of an earlier own message must not take
            // back the mistakes made since (the next own message would report them lost).
            const RaceEngine::Racer &me = m_engine.me();
            // With 3 mistakes made here and an echo that still says 2, the larger value 3 stays.
            const int mistakes = std::max(me.mistakes, static_cast<int>(*message.mistakes));
            const int crosses = std::max(me.crosses, static_cast<int>(*message.crosses));
            mutateEngine([&](RaceEngine &e) { e.setCounts(m_selfID, mistakes, crosses); });
        }
        // The own finish takes the time from the message, and only when the message both says
        // finished and carries a time.
        if (message.t == race::protocol::type::advance && message.finished.value_or(false) && message.time)
            mutateEngine([&](RaceEngine &e) { e.remoteFinish(m_selfID, *message.time); });
        return;
    }
    handleOther(message, *other);
}

// Applies one event of another racer. The engine is changed first and the scene drawn from it
// afterwards, so the marks show what the engine holds, not what the message claimed.
void RaceGame::handleOther(const RaceMessage &message, const Meta &other)
{
    const std::string &id = other.id;
    // The counts before the event serve twice: as fallbacks when the message has none, and to see
    // whether the marks need redrawing.
    const auto racer = m_engine.racer(id);
    const int mistakes = racer ? racer->mistakes : 0;
    const int crosses = racer ? racer->crosses : 0;
    if (message.t == race::protocol::type::advance) {
        if (!message.progress)
            return;
        const bool finished = message.finished.value_or(false);
        // A finished racer is put at the engine's full station count whatever progress the message
        // reports.
        const int progress = finished ? m_engine.stationCount() : static_cast<int>(*message.progress);
        mutateEngine([&](RaceEngine &e) {
            // The time is passed on only for a finished racer; a time in any other advance message
            // is ignored.
            e.sync(id, progress, count(message.mistakes, mistakes), count(message.crosses, crosses),
                   finished ? message.time : std::nullopt);
        });
        const auto after = m_engine.racer(id);
        if (after && after->mistakes != mistakes)
            m_s.scene->setMarks(id, after->mistakes);
        moveOther(id);
        checkOvertakes();
        checkRaceEnd();
    } else if (message.t == race::protocol::type::mistake) {
        const bool cross = message.cross.value_or(false);
        mutateEngine([&](RaceEngine &e) {
            // Without counts in the message they are worked out: from 2 mistakes and 1 cross, a
            // plain mistake gives 3 and 1, a cross gives 3 and 2.
            e.setCounts(id, count(message.mistakes, mistakes + 1), count(message.crosses, crosses + (cross ? 1 : 0)));
        });
        const auto after = m_engine.racer(id);
        m_s.scene->setMarks(id, after ? after->mistakes : 0);
        if (cross)
            m_s.scene->cross(id);
    } else if (message.t == race::protocol::type::horn) {
        // Hidden reactions drop the whole horn: sound, mark and toast.
        if (hideReactions())
            return;
        play(Effect::horn);
        m_s.scene->emoji(id, kHornMark);
        showToast(tr("%1 honks").arg(name(id)));
    } else if (message.t == race::protocol::type::emoji) {
        if (!hideReactions())
            m_s.scene->emoji(id, message.e.value_or(kDefaultEmoji));
    } else if (message.t == race::protocol::type::vote) {
        // Votes count only while the poll is open and undecided; closePoll() then checks whether
        // this one settles it.
        if (!m_pollOpen || m_pollDecision)
            return;
        m_pollVotes[id] = message.yes;
        emit pollVotesChanged();
        closePoll(false);
    } else if (message.t == race::protocol::type::online) {
        // A message without the flag is taken as offline.
        const bool online = message.online.value_or(false);
        setOffline(id, !online);
        showToast(online ? tr("%1 is back").arg(name(id)) : tr("%1 lost connection").arg(name(id)));
        checkRaceEnd();
    } else if (message.t == race::protocol::type::left) {
        setOffline(id, true);
        showToast(tr("%1 left the race").arg(name(id)));
        checkRaceEnd();
    }
}

// Writes a racer's full state from a server list into the engine, for both sync() and
// applyResults(). It touches only the marks in the scene; moving the racer is left to the caller.
void RaceGame::applyPlayer(const RacePlayer &player)
{
    const auto before = m_engine.racer(player.id);
    const int progress = player.finished ? m_engine.stationCount() : static_cast<int>(player.progress);
    mutateEngine([&](RaceEngine &e) {
        e.sync(player.id, progress, static_cast<int>(player.mistakes), static_cast<int>(player.crosses), player.finish);
    });
    const auto after = m_engine.racer(player.id);
    // Marks are redrawn when the mistakes differ, or when the engine knew the racer only before or
    // only after the sync.
    if (before.has_value() != after.has_value() || (before && after && before->mistakes != after->mistakes))
        m_s.scene->setMarks(player.id, after ? after->mistakes : 0);
}

// Takes over the room's list of players. The own entry is skipped, so an older server state cannot
// overwrite the progress made here, and ids outside this round are ignored.
void RaceGame::sync(const std::vector<RacePlayer> &players)
{
    if (!m_online)
        return;
    for (const RacePlayer &p : players) {
        if (p.id == m_selfID || !meta(p.id))
            continue;
        applyPlayer(p);
        // During the countdown the engine is updated but nobody is moved on the track.
        if (!m_countdown)
            moveOther(p.id);
        // A racer who left is offline even if the list still says online.
        setOffline(p.id, !p.online || p.left.value_or(false));
    }
    // Checked once after the whole list, so half-applied standings are never compared.
    checkOvertakes();
    checkRaceEnd();
}

// Takes the final results. Unlike in handle(), the own counts are set as they come, even
// downwards: 4 mistakes here and 3 in the results become 3.
void RaceGame::applyResults(const RaceMessage &message)
{
    std::optional<int> ownPlace;
    for (const RacePlayer &p : message.players.value_or(std::vector<RacePlayer>{})) {
        if (p.id == m_selfID) {
            mutateEngine([&](RaceEngine &e) {
                e.setCounts(m_selfID, static_cast<int>(p.mistakes), static_cast<int>(p.crosses));
                if (p.finish)
                    e.remoteFinish(m_selfID, *p.finish);
            });
            if (p.place)
                ownPlace = static_cast<int>(*p.place);
        } else if (meta(p.id)) {
            applyPlayer(p);
            // Set without comparing, while applyPlayer() redraws only on a change.
            m_s.scene->setMarks(p.id, static_cast<int>(p.mistakes));
            moveOther(p.id);
        }
    }
    setResultsFinal(true);
    // The place in the results wins, then the engine's own ranking, then 1 if neither has one.
    const int place = ownPlace.value_or(m_engine.place(m_selfID).value_or(1));
    Log::info(Log::Area::race, QStringLiteral("results from server – my place %1").arg(place));
    // Asked after the own finish above has been applied, so a finish known only from the results
    // is celebrated too.
    if (m_engine.isFinished())
        celebrate(place);
    checkOvertakes();
    checkRaceEnd();
}

// Compares the standings with those of the last look and announces a change of the own position.
// Call it after the engine has changed.
void RaceGame::checkOvertakes()
{
    std::vector<std::string> order = standingsOrder();
    // The first look has nothing to compare with and only stores the order.
    if (!m_lastOrder.empty()) {
        bool changed = false;
        const auto overtake = raceOvertake(m_lastOrder, order, m_selfID, &changed);
        // The gap includes its end: a change exactly kOvertakeToastGap after the last one is still
        // quiet.
        const bool quiet = m_lastOvertakeToast && now().secondsSince(*m_lastOvertakeToast) <= Times::kOvertakeToastGap;
        if (changed && !quiet) {
            // The gap starts with any change, even when no single racer can be named and no toast
            // appears.
            m_lastOvertakeToast = now();
            if (overtake && meta(overtake->other)) {
                if (overtake->movedUp) {
                    showToast(tr("You passed %1").arg(name(overtake->other)));
                    play(Effect::pop);
                } else {
                    showToast(tr("%1 passed you").arg(name(overtake->other)));
                }
            }
        }
    }
    // Stored in quiet times too, so a pass within the gap is not announced late.
    setLastOrder(std::move(order));
}

// Limited by a supply and by a cooldown: with 3 horns left, one press leaves 2, and a press during
// the cooldown costs nothing.
void RaceGame::honk()
{
    if (m_hornsLeft <= 0 || m_hornBlocked)
        return;
    setHornsLeft(m_hornsLeft - 1);
    setHornBlocked(true);
    play(Effect::horn);
    m_s.scene->emoji(m_selfID, kHornMark);
    showToast(tr("You honk"));
    sendMessage(RaceRequests::bare(race::protocol::type::horn));
    after(Times::kHornCooldown, [this] { setHornBlocked(false); });
}

// Reactions have a cooldown but no supply. The own one is shown even when the reactions of others
// are hidden.
void RaceGame::react(const QString &emoji)
{
    if (m_reactionBlocked)
        return;
    setReactionBlocked(true);
    m_s.scene->emoji(m_selfID, emoji.toStdString());
    sendMessage(RaceRequests::emoji(emoji.toStdString()));
    after(Times::kReactionCooldown, [this] { setReactionBlocked(false); });
}

} // namespace quendal
