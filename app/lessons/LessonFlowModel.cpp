/*
 * Drives a lesson as a chain of steps. The ways to open one settle the services and the lesson
 * and, if both are found, meet in open(services, lesson), which resets the lesson's state and
 * enters the first step. From there enter() replaces the running step's model and hands the new
 * one a callback from stepDone(); that callback leads to advance(), which picks the next step from
 * m_shape and calls enter() again until done is reached and recorded. m_shape feeds both the
 * choice of the next step and the header, so a change to it must refresh the header too.
 */
#include "app/lessons/LessonFlowModel.h"

#include <algorithm>
#include <utility>

#include <QMetaObject>

#include "app/foundation/stores/LearningStore.h"
#include "app/foundation/time/Clock.h"
#include "app/package/ModelStore.h"
#include "app/lessons/ArticleStepModel.h"
#include "app/lessons/LessonFlowSegments.h"
#include "app/lessons/ListenChooseModel.h"
#include "app/lessons/RecallStepModel.h"
#include "app/lessons/UnitRunnerModel.h"

namespace quendal {

LessonFlowModel::LessonFlowModel(QObject *parent)
    : QObject(parent), m_segments({"key", "mark"}, "key"), m_wordLines({"word", "meaning"}, "word")
{
}

// The running step is a child and would be deleted anyway, but only dropStep() calls its
// disappear() first.
LessonFlowModel::~LessonFlowModel() { dropStep(); }

void LessonFlowModel::open()
{
    if (!m_env)
        return openNone();
    openById(LessonFlowServices::from(*m_env));
}

void LessonFlowModel::openForUnit(QObject *runner)
{
    // A null runner, an object of another type or a runner without services changes nothing:
    // unlike open(), a lesson already running stays.
    if (const auto *unit = qobject_cast<UnitRunnerModel *>(runner); unit && unit->services())
        openById(*unit->services());
}

void LessonFlowModel::openLesson(const QVariantMap &lesson)
{
    if (!m_env)
        return openNone();
    LessonFlowServices services = LessonFlowServices::from(*m_env);
    Lesson given;
    given.id = lesson.value(QStringLiteral("id")).toString().toStdString();
    given.topic = lesson.value(QStringLiteral("topic")).toString().toStdString();
    // A map without a number counts as lesson 1; other missing keys give empty values.
    given.number = lesson.value(QStringLiteral("number"), 1).toInt();
    for (const QString &word : lesson.value(QStringLiteral("words")).toStringList())
        given.words.push_back(word.toStdString());
    open(std::move(services), given);
}

void LessonFlowModel::openById(LessonFlowServices services)
{
    // No store, no vocabulary in the store and no lesson of that id all end in openNone().
    const VocabularyStore *vocabulary = services.steps().vocabulary.get();
    const Vocabulary *words = vocabulary ? vocabulary->vocabulary() : nullptr;
    const Lesson *lesson = words ? words->lesson(m_lessonId.toStdString()) : nullptr;
    if (!lesson)
        return openNone();
    open(std::move(services), *lesson);
}

void LessonFlowModel::openNone()
{
    dropStep();
    m_lesson.reset();
    emit lessonChanged();
}

void LessonFlowModel::open(LessonFlowServices services, const Lesson &lesson)
{
    // The old step goes first, because its model was built from the services replaced on the next
    // line.
    dropStep();
    m_services = std::move(services);
    // Filled in once here, so the drive step can call makeRoad without checking it.
    if (!m_services->makeRoad)
        m_services->makeRoad = appLessonRoad();
    // The package may still be undecided when a lesson opens straight from a start hook.
    if (m_services->package && m_services->package->state().is(ModelStoreState::Case::checking))
        m_services->package->check();
    // Copied before the counting below, since articleWords() goes through words(), which reads
    // m_lesson.
    m_lesson = lesson;
    // The header counts only the steps this lesson has: the article step needs its words known.
    m_shape.articleWords = static_cast<int>(articleWords().size());
    // Stars and the recorded mark belong to one lesson; clearing them lets the same model record
    // the next one.
    m_stars = 0;
    m_recorded = false;
    refreshWordLines();
    emit lessonChanged();
    // The hook's step is shown as it is, even one this lesson would skip.
    enter(lessonStartStep(*m_services->settings));
}

void LessonFlowModel::setIncludesDrive(bool includes)
{
    if (m_shape.includesDrive == includes)
        return;
    m_shape.includesDrive = includes;
    // stepLine depends on the shape but is notified by stepChanged, so that signal goes out
    // although the step stays the same.
    refreshHeader();
    emit shapeChanged();
    emit stepChanged();
}

void LessonFlowModel::setSilent(bool silent)
{
    if (m_shape.silent == silent)
        return;
    m_shape.silent = silent;
    refreshHeader();
    emit shapeChanged();
    emit stepChanged();
}

QString LessonFlowModel::title() const
{
    if (!m_lesson)
        return {};
    return m_services->steps().vocabulary->lessonTitle(QString::fromStdString(m_lesson->topic), m_lesson->number);
}

QString LessonFlowModel::languageName() const
{
    // The language the opened lesson's words are in; none before it opens.
    return m_services ? m_services->steps().vocabulary->language().displayName() : QString();
}

QObject *LessonFlowModel::vocabularyObject() const
{
    return m_services ? m_services->steps().vocabulary.get() : nullptr;
}

QStringList LessonFlowModel::words() const
{
    QStringList list;
    if (m_lesson)
        for (const std::string &word : m_lesson->words)
            list.append(QString::fromStdString(word));
    return list;
}

QStringList LessonFlowModel::articleWords() const
{
    // Reads m_services unchecked, so a lesson must have been opened before this is called.
    const VocabularyStore *vocabulary = m_services->steps().vocabulary.get();
    QStringList list;
    for (const QString &word : words())
        if (vocabulary && vocabulary->article(word))
            list.append(word);
    return list;
}

QString LessonFlowModel::stepLine() const
{
    if (!m_step || done())
        return {};
    // The position counts from zero: position 1 in a header of five steps reads "Step 2 of 5".
    const int position = LessonFlowSteps::headerPosition(*m_step, m_shape);
    const int count = static_cast<int>(LessonFlowSteps::headerSteps(m_shape, m_step).size());
    return QStringLiteral("Step %1 of %2 · %3").arg(position + 1).arg(count).arg(LessonFlowSteps::displayName(*m_step));
}

void LessonFlowModel::advance()
{
    if (!m_step || done())
        return;
    // Counted again so that next() decides by the articles the vocabulary knows now.
    m_shape.articleWords = static_cast<int>(articleWords().size());
    enter(LessonFlowSteps::next(*m_step, m_shape));
}

void LessonFlowModel::finishRoad(int stars)
{
    // An empty m_step also differs from drive, so a call before any lesson opens is ignored.
    if (m_step != LessonFlowStep::drive)
        return;
    // Stored before advance(), which may reach done and record the stars in the same call.
    m_stars = stars;
    advance();
}

void LessonFlowModel::finish()
{
    if (done())
        emit finished();
}

void LessonFlowModel::disappear() { dropStep(); }

std::function<void()> LessonFlowModel::stepDone()
{
    // A step that reports its end twice, or after it was skipped, moves nothing.
    return [self = QPointer<LessonFlowModel>(this), generation = m_generation] {
        if (self && self->m_generation == generation)
            self->advance();
    };
}

// Returns the start call instead of making it, so enter() can announce the step first. Being
// private and used only by enter(), the template can be defined in this file.
template <class StepModel>
std::function<void()> LessonFlowModel::hold(StepModel *step, void (StepModel::*begin)())
{
    m_stepModel = step;
    return [step, begin] { (step->*begin)(); };
}

LessonFlowModel::Step LessonFlowModel::step() const
{
    // Step has None in front, so each value is one higher: Done is 6 and done must be 5. Only the
    // last value is compared, so keep both enums in the same order by hand.
    static_assert(int(Step::Done) == int(LessonFlowStep::done) + 1, "Step follows None with LessonFlowStep's order");
    return m_step ? Step(int(*m_step) + 1) : Step::None;
}

void LessonFlowModel::enter(LessonFlowStep step)
{
    dropStep();
    m_step = step;
    // Raised before the model is made, because stepDone() copies the number. If learn is entered
    // as 1, its callback works while the number is 1 and does nothing once the next step has made
    // it 2.
    ++m_generation;
    const QStringList lessonWords = words();
    LessonStepServices &services = m_services->steps();
    std::function<void()> begin;
    switch (step) {
    case LessonFlowStep::learn:
        begin = hold(new LearnCardsModel(m_services->cards, lessonWords, m_shape.silent, stepDone(), this),
                     &LearnCardsModel::appear);
        break;
    case LessonFlowStep::listen:
        begin = hold(new ListenChooseModel(services, lessonWords, stepDone(), this), &ListenChooseModel::start);
        break;
    case LessonFlowStep::article:
        begin = hold(new ArticleStepModel(services, articleWords(), stepDone(), this), &ArticleStepModel::appear);
        break;
    case LessonFlowStep::recall:
        begin = hold(new RecallStepModel(services, lessonWords, stepDone(), this), &RecallStepModel::appear);
        break;
    case LessonFlowStep::drive: {
        std::unique_ptr<LessonRoad> road = m_services->makeRoad();
        // Ownership passes from the unique_ptr to the QObject parent; m_road only watches the
        // road.
        m_road = road.release();
        m_road->setParent(this);
        connect(m_road, &LessonRoad::finished, this, &LessonFlowModel::finishRoad);
        // Captures a QPointer, as a listener to stepChanged may drop the road before it is
        // started.
        begin = [this, road = m_road] {
            if (road)
                road->drive(*m_lesson, *m_services->steps().vocabulary);
        };
        break;
    }
    case LessonFlowStep::done:
        // Runs before stepChanged, so the lesson is already recorded when the views learn of the
        // done step.
        record();
        break;
    }
    refreshHeader();
    emit stepChanged();
    // Last: a step without words ends at once and enters the next one from here.
    if (begin)
        begin();
}

void LessonFlowModel::dropStep()
{
    // The models share no common step type, so disappear is called by name and each must keep it
    // invokable. The pointer is cleared first, so a nested dropStep() finds nothing left to stop.
    if (QObject *model = m_stepModel.data()) {
        m_stepModel.clear();
        QMetaObject::invokeMethod(model, "disappear");
        // The step may be inside its own call that ended it.
        model->deleteLater();
    }
    if (LessonRoad *road = m_road.data()) {
        m_road.clear();
        // The road lives on until the event loop deletes it; without this, a late finished signal
        // would still reach finishRoad().
        disconnect(road, nullptr, this, nullptr);
        road->deleteLater();
    }
}

void LessonFlowModel::record()
{
    if (m_recorded || !m_lesson)
        return;
    // Set before the store is called, so entering done again for this lesson records nothing more.
    // A lesson without a road has 0 stars and is stored with 1, while 3 stays 3.
    m_recorded = true;
    m_services->learning->completeLesson(m_lesson->id, m_lesson->words, std::max(m_stars, 1), m_services->time().now());
}

void LessonFlowModel::refreshHeader()
{
    QStringList keys;
    for (const LessonFlowStep step : LessonFlowSteps::headerSteps(m_shape, m_step))
        keys.append(LessonFlowSteps::key(step));
    // The setters can run before any step is entered; the position is then 0.
    m_segments.setRows(progressSegments(keys, m_step ? LessonFlowSteps::headerPosition(*m_step, m_shape) : 0));
}

void LessonFlowModel::refreshWordLines()
{
    const VocabularyStore *vocabulary = m_services->steps().vocabulary.get();
    QList<QVariantMap> rows;
    // A word without a known meaning keeps its row, with an empty text.
    for (const QString &word : words())
        rows.append({{"word", word}, {"meaning", vocabulary ? vocabulary->meaning(word).value_or(QString()) : QString()}});
    m_wordLines.setRows(rows);
}

} // namespace quendal
