#pragma once
// The road a full lesson ends with, driven on the road's play screen: the lesson's words as one
// road over the container's road environment; "Continue" on its summary reports the stars once.
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "app/lessons/LessonRoad.h"
#include "app/road/session/screens/RoadGameViewModel.h"

namespace quendal {

class RoadEnvironment;

class RoadLessonRoad final : public quendal::LessonRoad {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The lesson flow makes its road.")
    Q_PROPERTY(quendal::RoadGameViewModel *game READ game CONSTANT FINAL)

public:
    explicit RoadLessonRoad(RoadEnvironment &env, QObject *parent = nullptr);

    QUrl screen() const override;
    void drive(const Lesson &lesson, VocabularyStore &vocabulary) override;
    RoadGameViewModel *game() { return &m_game; }

    // Lesson roads over `env`, which must outlive them.
    static Make maker(RoadEnvironment &env);

private:
    QPointer<RoadEnvironment> m_env;
    RoadGameViewModel m_game;
    bool m_reported = false;
};

} // namespace quendal
