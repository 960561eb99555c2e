/*
 * Turns a lesson into a road, opens it in the view model it owns, and passes the stars from that
 * screen on through `finished`.
 */
#include "app/road/session/screens/RoadLessonRoad.h"

#include <utility>

#include "app/road/model/RoadCatalog.h"
#include "app/road/session/screens/RoadEnvironment.h"

namespace quendal {

RoadLessonRoad::RoadLessonRoad(RoadEnvironment &env, QObject *parent) : LessonRoad(parent), m_env(&env) {}

QUrl RoadLessonRoad::screen() const { return QUrl(QStringLiteral("qrc:/Quendal/road/session/screens/RoadLessonScreen.qml")); }

void RoadLessonRoad::drive(const Lesson &lesson, VocabularyStore &vocabulary)
{
    if (!m_env)
        return;
    RoadLevel level = m_env->services().catalog.lessonLevel(lesson, vocabulary);
    // `m_reported` is not reset by a later `drive`, so one object emits `finished` at most once in
    // its lifetime.
    m_game.open(m_env, std::move(level), [this](int stars) {
        // The lesson moves on once, however often "Continue" is tapped.
        if (!std::exchange(m_reported, true))
            emit finished(stars);
    });
}

LessonRoad::Make RoadLessonRoad::maker(RoadEnvironment &env)
{
    // The maker holds a guarded pointer: called after the environment is gone, it returns a stub
    // road instead of dereferencing a dead reference.
    QPointer<RoadEnvironment> held(&env);
    return [held]() -> std::unique_ptr<LessonRoad> {
        if (!held)
            return std::make_unique<StubLessonRoad>(nullptr);
        return std::make_unique<RoadLessonRoad>(*held);
    };
}

} // namespace quendal
