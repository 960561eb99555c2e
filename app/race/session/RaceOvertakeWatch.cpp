/*
 * Keeps the standings of the last look and reports a change of the own position at most once per
 * quiet gap. Each look() compares, then stores the new order through reset(), which signals only a
 * real difference.
 */
#include "app/race/session/RaceOvertakeWatch.h"

#include <utility>

#include "core/race/RaceRoundTimes.h"

namespace quendal {

RaceOvertakeWatch::RaceOvertakeWatch(std::shared_ptr<const Clock> clock, std::string selfID, QObject *parent)
    : QObject(parent), m_clock(std::move(clock)), m_selfID(std::move(selfID))
{
}

void RaceOvertakeWatch::reset(std::vector<std::string> order)
{
    if (m_lastOrder == order)
        return;
    m_lastOrder = std::move(order);
    emit lastOrderChanged();
}

std::optional<RaceOvertake> RaceOvertakeWatch::look(std::vector<std::string> order)
{
    std::optional<RaceOvertake> announced;
    if (!m_lastOrder.empty()) {
        bool changed = false;
        const auto overtake = raceOvertake(m_lastOrder, order, m_selfID, &changed);
        const Instant now = m_clock->now();
        const bool quiet = m_lastAnnounced && now.secondsSince(*m_lastAnnounced) <= RaceRoundTimes::kOvertakeToastGap;
        if (changed && !quiet) {
            // The gap runs from any change of the own position, announced by name or not.
            m_lastAnnounced = now;
            announced = overtake;
        }
    }
    // Stored even when nothing is announced, so the next look does not report a pass that happened
    // during the gap.
    reset(std::move(order));
    return announced;
}

} // namespace quendal
