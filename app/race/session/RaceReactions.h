#pragma once
// The own horn and emoji reactions' limits in a round: three horns, each followed by a cooldown,
// and a shorter cooldown after each reaction.
#include <QObject>

#include "app/race/session/RaceRoundTasks.h"

namespace quendal {

class RaceReactions : public QObject {
    Q_OBJECT

public:
    explicit RaceReactions(RaceRoundTasks &tasks, QObject *parent = nullptr);

    int hornsLeft() const { return m_hornsLeft; }
    bool hornBlocked() const { return m_hornBlocked; }
    bool reactionBlocked() const { return m_reactionBlocked; }

    // Uses a horn and starts its cooldown; false when none is left or it is cooling down.
    bool takeHorn();
    // Starts the reactions' cooldown; false while it runs.
    bool takeReaction();

signals:
    void hornsLeftChanged();
    void hornBlockedChanged();
    void reactionBlockedChanged();

private:
    void setHornBlocked(bool value);
    void setReactionBlocked(bool value);

    RaceRoundTasks &m_tasks;
    int m_hornsLeft;
    bool m_hornBlocked = false;
    bool m_reactionBlocked = false;
};

} // namespace quendal
