/*
 * Collects the votes by racer id and turns them into one decision through RacePoll. Opening the
 * poll sets the timeout and, in practice, one timed vote for each other racer; record() only
 * stores a vote, and close() does the counting. A count that settles nothing leaves the poll
 * waiting for the next vote or the timeout. The first decision is kept, and later calls to close()
 * return at once.
 */
#include "app/race/session/RaceRematchPoll.h"

#include <utility>
#include <vector>

#include "app/foundation/log/Log.h"
#include "core/race/RacePoll.h"
#include "core/race/RaceRivalDrive.h"
#include "core/race/RaceRoundTimes.h"

namespace quendal {

namespace Times = RaceRoundTimes;

RaceRematchPoll::RaceRematchPoll(const RaceRacers &racers, bool practice, RaceRoundTasks &tasks,
                                 SeededGenerator &random, std::function<void()> agreed, QObject *parent)
    : QObject(parent),
      m_racers(racers),
      m_practice(practice),
      m_tasks(tasks),
      m_random(random),
      m_agreed(std::move(agreed))
{
}

void RaceRematchPoll::open()
{
    if (!m_open) {
        m_open = true;
        emit openChanged();
    }
    m_votes.clear();
    for (const RaceRacerMeta &m : m_racers.metas())
        m_votes[m.id] = std::nullopt;
    emit votesChanged();
    if (m_practice) {
        for (const RaceRacerMeta &m : m_racers.metas()) {
            if (m.isSelf)
                continue;
            // The draw is spread between the two limits: 0 gives the shortest pause, 0.5 the
            // middle. Pause and vote are both drawn now, in the order of the metas, so the seeded
            // sequence does not depend on which timer ends first.
            const double pause = Times::kRivalVoteMin
                + (Times::kRivalVoteMax - Times::kRivalVoteMin) * RaceRivalDrive::uniform(m_random);
            // A ghost agrees without a draw, as the right side is not evaluated then.
            const bool yes = m.isGhost || RaceRivalDrive::uniform(m_random) < Times::kRivalYesChance;
            m_tasks.after(pause, [this, id = m.id, yes] {
                if (m_decision)
                    return;
                record(id, yes);
                // Not final: racers who have not voted yet still count as open.
                close(false);
            });
        }
    }
    m_tasks.after(m_practice ? Times::kPracticePollTimeout : Times::kOnlinePollTimeout, [this] {
        if (!m_decision)
            close(true);
    });
}

void RaceRematchPoll::record(const std::string &id, std::optional<bool> yes)
{
    // An id without a meta is stored but has no effect on the count, because close() walks the
    // metas.
    m_votes[id] = yes;
    emit votesChanged();
}

void RaceRematchPoll::close(bool final)
{
    if (m_decision)
        return;
    std::vector<RacePoll::Vote> voters;
    for (const RaceRacerMeta &m : m_racers.metas()) {
        if (m_racers.offline().contains(m.id))
            continue;
        const auto vote = m_votes.find(m.id);
        voters.push_back({m.id, vote == m_votes.end() ? std::nullopt : vote->second});
    }
    const auto count = RacePoll::count(voters, m_racers.selfID(), m_practice, final);
    if (!count)
        return;
    // Stored before the signal and the callback, so a close() called from either finds the poll
    // decided and returns.
    m_decision = count->decision;
    emit decisionChanged();
    Log::info(Log::Area::race, QStringLiteral("poll yes %1/%2 → %3")
                                   .arg(count->yes)
                                   .arg(count->voters)
                                   .arg(count->decision ? QStringLiteral("true") : QStringLiteral("false")));
    if (count->decision && m_agreed)
        m_agreed();
}

} // namespace quendal
