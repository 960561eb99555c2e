#include "app/lessons/LessonRoad.h"

#include <utility>

#include "app/package/IdleTimeout.h"

namespace quendal {

LessonRoad::~LessonRoad() = default;

StubLessonRoad::StubLessonRoad(std::shared_ptr<Scheduler> scheduler, int stars, QObject *parent)
    : LessonRoad(parent), m_scheduler(schedulerOrDefault(std::move(scheduler))), m_stars(stars)
{
}

void StubLessonRoad::drive(const Lesson &, VocabularyStore &)
{
    // The job goes with the road, so a flow left during the drive hears nothing more.
    m_report = m_scheduler->after(Scheduler::Duration::zero(), [this] { emit finished(m_stars); });
}

LessonRoad::Make appLessonRoad()
{
    return [] { return std::make_unique<StubLessonRoad>(nullptr); };
}

} // namespace quendal
