#pragma once
// The sound road a full lesson ends with: one road made of the lesson's words, driven on the
// road's own screen, which reports the stars of the run once through `finished`. The lesson
// flow makes one per drive step through LessonRoad::Make and shows `screen()` while it drives.
// Without a service container (and in tests) the stub below stands in: it reports its stars on
// the next turn.
#include <functional>
#include <memory>

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/time/Scheduler.h"
#include "core/vocabulary/ThemeWorld.h"

namespace quendal {

class VocabularyStore;

class LessonRoad : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The lesson flow makes its road.")
    // The QML screen the drive step shows, made with the property `road` set to this object;
    // empty: the flow shows its own waiting page.
    Q_PROPERTY(QUrl screen READ screen CONSTANT)

public:
    using Make = std::function<std::unique_ptr<LessonRoad>()>;

    ~LessonRoad() override;

    virtual QUrl screen() const { return {}; }
    // Builds the lesson's road and starts it; `finished` follows once, when the road is over.
    virtual void drive(const Lesson &lesson, VocabularyStore &vocabulary) = 0;

signals:
    void finished(int stars);

protected:
    explicit LessonRoad(QObject *parent = nullptr) : QObject(parent) {}
};

// Stands in for the road game: reports `stars` on the scheduler's next turn after drive().
class StubLessonRoad final : public quendal::LessonRoad {
    Q_OBJECT

public:
    explicit StubLessonRoad(std::shared_ptr<Scheduler> scheduler, int stars = 0, QObject *parent = nullptr);

    void drive(const Lesson &lesson, VocabularyStore &vocabulary) override;

private:
    std::shared_ptr<Scheduler> m_scheduler;
    int m_stars;
    ScheduledJob m_report;
};

// The stub road, for flows made without the application's container.
LessonRoad::Make appLessonRoad();

} // namespace quendal
