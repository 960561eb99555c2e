// The rematch poll after a round: who votes, the practice rivals' votes, the count and the
// hand-over to the next round.
#include "app/foundation/log/Log.h"
#include "app/race/session/RaceGame.h"
#include "core/race/RacePoll.h"
#include "core/race/RaceRequests.h"
#include "core/race/RaceRivalDrive.h"
#include "core/race/RaceRoundTimes.h"

namespace quendal {

namespace Times = RaceRoundTimes;

// Safe to call again: an open or decided poll stops it, so the votes are not cleared by a second
// end of the race.
void RaceGame::endOfRace()
{
    if (m_pollOpen || m_pollDecision)
        return;
    // Practice goes to the poll every time, while a room needs at least one other racer present;
    // otherwise the results show at once.
    if (!m_online || othersPresent() > 0) {
        openPoll();
        return;
    }
    Log::info(Log::Area::race, QStringLiteral("finished alone in the room – no poll"));
    setShowResult(true);
}

void RaceGame::openPoll()
{
    setPollOpen(true);
    m_pollVotes.clear();
    // Every racer, the own one included, starts with an entry that holds no vote yet.
    for (const Meta &m : m_metas)
        m_pollVotes[m.id] = std::nullopt;
    emit pollVotesChanged();
    if (!m_online) {
        for (const Meta &m : m_metas) {
            if (m.isSelf)
                continue;
            // A uniform draw is scaled into the range: with bounds 2 and 6, a draw of 0.25 gives a
            // pause of 3.
            const double pause = Times::kRivalVoteMin
                + (Times::kRivalVoteMax - Times::kRivalVoteMin) * RaceRivalDrive::uniform(m_s.random);
            // The answer is drawn now and only cast after the pause. A ghost votes yes without
            // using a second random draw.
            const bool yes = m.isGhost || RaceRivalDrive::uniform(m_s.random) < Times::kRivalYesChance;
            after(pause, [this, id = m.id, yes] {
                if (m_pollDecision)
                    return;
                m_pollVotes[id] = yes;
                emit pollVotesChanged();
                closePoll(false);
            });
        }
    }
    // The fallback for votes that never come: the final count has to work with what is there by
    // then.
    after(m_online ? Times::kOnlinePollTimeout : Times::kPracticePollTimeout, [this] {
        if (!m_pollDecision)
            closePoll(true);
    });
}

// Runs after each vote and once more at the timeout. A decision is taken once, so later calls
// change nothing and cannot start a second hand-over.
void RaceGame::closePoll(bool final)
{
    if (m_pollDecision)
        return;
    std::vector<RacePoll::Vote> voters;
    for (const Meta &m : m_metas) {
        // Offline racers are left out of the list, so their missing votes are not handed to the
        // count.
        if (m_offline.contains(m.id))
            continue;
        const auto vote = m_pollVotes.find(m.id);
        voters.push_back({m.id, vote == m_pollVotes.end() ? std::nullopt : vote->second});
    }
    const auto count = RacePoll::count(voters, m_selfID, !m_online, final);
    // No result yet leaves the poll open for the next vote or the timeout.
    if (!count)
        return;
    setPollDecision(count->decision);
    Log::info(Log::Area::race, QStringLiteral("poll yes %1/%2 → %3")
                                   .arg(count->yes)
                                   .arg(count->voters)
                                   .arg(count->decision ? QStringLiteral("true") : QStringLiteral("false")));
    if (!count->decision)
        return;
    showToast(tr("New round starts …"));
    // Practice and the host start the rematch themselves. A guest, or a link with an empty isHost,
    // shows the results instead; the new round reaches it as a race message in handle().
    if (!m_online || (m_online->isHost && m_online->isHost())) {
        after(Times::kRematchHandOver, [this] {
            if (m_onRematch)
                m_onRematch();
        });
    } else {
        after(Times::kGuestResultsAfterYes, [this] { setShowResult(true); });
    }
}

void RaceGame::vote(bool yes)
{
    if (!m_pollOpen || m_pollDecision)
        return;
    // The own vote is entered here before it is sent, because handle() does not read votes from
    // messages that carry the own id.
    m_pollVotes[m_selfID] = yes;
    emit pollVotesChanged();
    play(Effect::pop);
    sendMessage(RaceRequests::vote(yes));
    closePoll(false);
}

} // namespace quendal
