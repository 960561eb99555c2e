#pragma once
// The reveal of a finished road's summary: the summary 1.6 s after the finish, then one star
// after 0.35 s and the next every 0.28 s, up to the stars the road earned, each with its sound.
// A road that is not finished shows no summary.
#include <functional>
#include <optional>

#include <QObject>

#include "app/foundation/time/Scheduler.h"

namespace quendal {

class RoadSummaryReveal : public QObject {
    Q_OBJECT

public:
    static constexpr Scheduler::Duration kSummaryDelay{1600};
    static constexpr Scheduler::Duration kFirstStarDelay{350};
    static constexpr Scheduler::Duration kNextStarDelay{280};

    // `stars`: the stars the road earned, none without a road; `starShown` hears each star shown.
    RoadSummaryReveal(std::function<std::optional<int>()> stars, std::function<void(int star)> starShown,
                      QObject *parent = nullptr);

    bool showSummary() const { return m_showSummary; }
    int shownStars() const { return m_shownStars; }

    // The road is finished or not: a finish starts the reveal on `scheduler` (none: no reveal), a
    // road that is no longer finished hides the summary. Nothing while that has not changed.
    void follow(bool finished, Scheduler *scheduler);
    // Ends the wait for the next step; what is shown stays.
    void stop() { m_job.cancel(); }

signals:
    void changed();

private:
    void revealStar(int n);
    void set(bool show, int stars);

    std::function<std::optional<int>()> m_stars;
    std::function<void(int)> m_starShown;
    Scheduler *m_scheduler = nullptr;
    bool m_showSummary = false;
    int m_shownStars = 0;
    std::optional<bool> m_finished;
    ScheduledJob m_job;
};

} // namespace quendal
