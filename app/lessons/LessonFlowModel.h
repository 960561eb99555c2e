#pragma once
// One lesson as a fixed run of steps on one screen: learn, listen, article (with at least two
// article words), recall (unless silent), drive (when the lesson ends with the road), done. It
// makes each step's model when the step comes and drops it when it goes, shows the header with
// its progress and skip key, records the lesson when done is reached (once, with at least one
// star) and reports the done screen's button through `finished`; the screen that opened the
// lesson decides what that means (the unit runner moves on, the Learn tab closes the lesson).
//
//   LessonFlowModel { id: flow; lessonId: "greetings-1"; includesDrive: true }
//   Component.onCompleted: flow.open()
//
// UI thread only.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/lists/RecordListModel.h"
#include "app/lessons/LearnEnvironment.h"
#include "app/lessons/LessonFlowServices.h"
#include "app/lessons/LessonFlowStep.h"

namespace quendal {

class LessonFlowModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The Learn tab's environment, which open() takes the services from; without one open() opens nothing.
    Q_PROPERTY(quendal::LearnEnvironment *env MEMBER m_env NOTIFY envChanged FINAL)
    // Inputs read by open(): the vocabulary lesson to run.
    Q_PROPERTY(QString lessonId MEMBER m_lessonId NOTIFY lessonIdChanged FINAL)
    // Whether the lesson ends with the road; the unit runner's lessons do not.
    Q_PROPERTY(bool includesDrive READ includesDrive WRITE setIncludesDrive NOTIFY shapeChanged FINAL)
    // No speaking: the recall step is left out. May change while the lesson runs; the running
    // step keeps its own, the steps after it and the header follow.
    Q_PROPERTY(bool silent READ silent WRITE setSilent NOTIFY shapeChanged FINAL)

    // Whether open() found the lesson; nothing runs without one.
    Q_PROPERTY(bool found READ found NOTIFY lessonChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY lessonChanged FINAL)
    Q_PROPERTY(QObject *vocabulary READ vocabularyObject NOTIFY lessonChanged FINAL)
    // The recall step's "Say it in …".
    Q_PROPERTY(QString languageName READ languageName CONSTANT FINAL)
    // None before open().
    Q_PROPERTY(Step step READ step NOTIFY stepChanged FINAL)
    // The running step's model (LearnCardsModel, ListenChooseModel, ArticleStepModel or
    // RecallStepModel); null on drive and done.
    Q_PROPERTY(QObject *stepModel READ stepModel NOTIFY stepChanged FINAL)
    // The road while the drive step runs.
    Q_PROPERTY(quendal::LessonRoad *road READ road NOTIFY stepChanged FINAL)
    // Header: rows key and mark ("done", "current", "later"), one per listed step.
    Q_PROPERTY(quendal::RecordListModel *segments READ segments CONSTANT FINAL)
    // "Step 2 of 5 · Listen"; empty on done.
    Q_PROPERTY(QString stepLine READ stepLine NOTIFY stepChanged FINAL)
    Q_PROPERTY(bool done READ done NOTIFY stepChanged FINAL)
    Q_PROPERTY(int stars READ stars NOTIFY stepChanged FINAL)
    // The done screen's filled stars: at least one.
    Q_PROPERTY(int filledStars READ filledStars NOTIFY stepChanged FINAL)
    // The done screen's rows: word, meaning (translation, else gloss, else empty).
    Q_PROPERTY(quendal::RecordListModel *wordLines READ wordLines CONSTANT FINAL)

public:
    // The running step as the views read it: None before open(), then LessonFlowStep's order.
    // Capitalised: QML reads enum values only so (LessonFlowModel.Drive).
    enum class Step { None, Learn, Listen, Article, Recall, Drive, Done };
    Q_ENUM(Step)

    explicit LessonFlowModel(QObject *parent = nullptr);
    ~LessonFlowModel() override;

    // From QML: the lesson `lessonId` of the environment's vocabulary.
    Q_INVOKABLE void open();
    // As open(), with the services of the unit runner (a UnitRunnerModel) that runs the lesson.
    Q_INVOKABLE void openForUnit(QObject *runner);
    // As open(), for a lesson the vocabulary does not hold (the learner's own words), given as
    // {id, topic, number, words}.
    Q_INVOKABLE void openLesson(const QVariantMap &lesson);
    // Runs `lesson` with `services` from its start step (the start hook's).
    void open(LessonFlowServices services, const Lesson &lesson);

    bool includesDrive() const { return m_shape.includesDrive; }
    void setIncludesDrive(bool includes);
    bool silent() const { return m_shape.silent; }
    void setSilent(bool silent);

    bool found() const { return m_lesson.has_value(); }
    const std::optional<Lesson> &lesson() const { return m_lesson; }
    QString title() const;
    QString languageName() const;
    std::optional<LessonFlowStep> currentStep() const { return m_step; }
    Step step() const;
    QObject *stepModel() const { return m_stepModel; }
    LessonRoad *road() const { return m_road; }
    RecordListModel *segments() { return &m_segments; }
    QString stepLine() const;
    bool done() const { return m_step == LessonFlowStep::done; }
    int stars() const { return m_stars; }
    int filledStars() const { return std::max(m_stars, 1); }
    RecordListModel *wordLines() { return &m_wordLines; }
    // The lesson's words that have an article, in lesson order.
    QStringList articleWords() const;

    // To the next step the lesson has: the steps' end, the skip key.
    Q_INVOKABLE void advance();
    // The road is over with `stars`; only while driving.
    Q_INVOKABLE void finishRoad(int stars);
    // The done screen's button.
    Q_INVOKABLE void finish();
    // The lesson screen goes: the running step stops all sound and listening.
    Q_INVOKABLE void disappear();

signals:
    void envChanged();
    void lessonIdChanged();
    void shapeChanged();
    void lessonChanged();
    void stepChanged();
    // "Done" was tapped on the done screen.
    void finished();

private:
    // The lesson `lessonId` of the services' vocabulary; not found without one.
    void openById(LessonFlowServices services);
    // No lesson: nothing runs.
    void openNone();
    QObject *vocabularyObject() const;
    QStringList words() const;
    void enter(LessonFlowStep step);
    // Makes `step` the running step's model; the result starts it.
    template <class StepModel> std::function<void()> hold(StepModel *step, void (StepModel::*begin)());
    // Stops and lets go of the running step's model or road.
    void dropStep();
    // The running step's end, heard only while that step still runs.
    std::function<void()> stepDone();
    void record();
    void refreshHeader();
    void refreshWordLines();

    LearnEnvironment *m_env = nullptr;
    QString m_lessonId;
    // None until a lesson opens.
    std::optional<LessonFlowServices> m_services;
    std::optional<Lesson> m_lesson;
    LessonFlowSteps::Shape m_shape;
    std::optional<LessonFlowStep> m_step;
    // Bumped with every step entered.
    std::uint64_t m_generation = 0;
    QPointer<QObject> m_stepModel;
    QPointer<LessonRoad> m_road;
    int m_stars = 0;
    bool m_recorded = false;
    RecordListModel m_segments;
    RecordListModel m_wordLines;
};

} // namespace quendal
