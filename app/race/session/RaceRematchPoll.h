#pragma once
// The rematch poll after a round: who may vote (every racer, the offline ones left out of the
// count), the practice rivals' votes after a random pause, the timeout that counts missing votes
// as no, and the decision, taken once.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <QObject>

#include "app/race/session/RaceRacers.h"
#include "app/race/session/RaceRoundTasks.h"
#include "core/vocabulary/SeededGenerator.h"

namespace quendal {

class RaceRematchPoll : public QObject {
    Q_OBJECT

public:
    // `agreed` runs once, when the count decides for a rematch. A practice poll draws its
    // rivals' votes from `random`.
    RaceRematchPoll(const RaceRacers &racers, bool practice, RaceRoundTasks &tasks, SeededGenerator &random,
                    std::function<void()> agreed, QObject *parent = nullptr);

    bool isOpen() const { return m_open; }
    const std::map<std::string, std::optional<bool>> &votes() const { return m_votes; }
    const std::optional<bool> &decision() const { return m_decision; }
    // Open and not decided yet.
    bool takesVotes() const { return m_open && !m_decision; }

    // Opens the poll with no votes, and in practice lets the rivals vote.
    void open();
    // Counts the votes; a `final` count takes the missing ones as no. Nothing once decided.
    void close(bool final);
    // Notes a racer's vote (none: not voted).
    void record(const std::string &id, std::optional<bool> yes);

signals:
    void openChanged();
    void votesChanged();
    void decisionChanged();

private:
    const RaceRacers &m_racers;
    bool m_practice;
    RaceRoundTasks &m_tasks;
    SeededGenerator &m_random;
    std::function<void()> m_agreed;
    bool m_open = false;
    std::map<std::string, std::optional<bool>> m_votes;
    std::optional<bool> m_decision;
};

} // namespace quendal
