/*
 * Limits the horn and the reactions with a blocked flag each, which a timed step on the round's
 * tasks clears again. When those tasks are cancelled during a cooldown, the step does not run and
 * the flag stays set.
 */
#include "app/race/session/RaceReactions.h"

#include "core/race/RaceRoundTimes.h"

namespace quendal {

namespace Times = RaceRoundTimes;

RaceReactions::RaceReactions(RaceRoundTasks &tasks, QObject *parent)
    : QObject(parent), m_tasks(tasks), m_hornsLeft(Times::kHorns)
{
}

bool RaceReactions::takeHorn()
{
    if (m_hornsLeft <= 0 || m_hornBlocked)
        return false;
    // The last horn starts a cooldown too, so hornsLeft() can be 0 while the horn is still
    // blocked.
    --m_hornsLeft;
    emit hornsLeftChanged();
    setHornBlocked(true);
    m_tasks.after(Times::kHornCooldown, [this] { setHornBlocked(false); });
    return true;
}

bool RaceReactions::takeReaction()
{
    if (m_reactionBlocked)
        return false;
    setReactionBlocked(true);
    // Only the reaction flag is touched, so a reaction can be sent while the horn cools down, and
    // the reverse.
    m_tasks.after(Times::kReactionCooldown, [this] { setReactionBlocked(false); });
    return true;
}

void RaceReactions::setHornBlocked(bool value)
{
    if (m_hornBlocked == value)
        return;
    m_hornBlocked = value;
    emit hornBlockedChanged();
}

void RaceReactions::setReactionBlocked(bool value)
{
    if (m_reactionBlocked == value)
        return;
    m_reactionBlocked = value;
    emit reactionBlockedChanged();
}

} // namespace quendal
