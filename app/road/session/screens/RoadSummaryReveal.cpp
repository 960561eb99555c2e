/*
 * Runs the reveal as a chain of delayed steps held in one job, each booking the next, so
 * cancelling that job ends the whole chain.
 */
#include "app/road/session/screens/RoadSummaryReveal.h"

#include <utility>

namespace quendal {

RoadSummaryReveal::RoadSummaryReveal(std::function<std::optional<int>()> stars, std::function<void(int)> starShown,
                                     QObject *parent)
    : QObject(parent), m_stars(std::move(stars)), m_starShown(std::move(starShown))
{
}

void RoadSummaryReveal::set(bool show, int stars)
{
    if (show == m_showSummary && stars == m_shownStars)
        return;
    m_showSummary = show;
    m_shownStars = stars;
    emit changed();
}

void RoadSummaryReveal::follow(bool finished, Scheduler *scheduler)
{
    // m_finished starts empty, so the first call passes whatever its value.
    if (m_finished == finished)
        return;
    m_finished = finished;
    m_job.cancel();
    if (!finished) {
        set(false, 0);
        return;
    }
    if (!scheduler)
        return;
    m_scheduler = scheduler;
    m_job = m_scheduler->after(kSummaryDelay, [this] {
        set(true, 0);
        m_job = m_scheduler->after(kFirstStarDelay, [this] { revealStar(1); });
    });
}

void RoadSummaryReveal::revealStar(int n)
{
    // The stars are asked for at each step. With two earned, the third step finds 2 < 3 and ends
    // the chain.
    const std::optional<int> earned = m_stars();
    if (!earned || *earned < n)
        return;
    set(true, n);
    m_starShown(n);
    if (n < 3)
        m_job = m_scheduler->after(kNextStarDelay, [this, n] { revealStar(n + 1); });
}

} // namespace quendal
