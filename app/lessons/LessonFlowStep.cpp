/*
 * Decides which steps a lesson passes through and how its header shows them. next() is the single
 * source of the order: headerSteps() walks it from learn to done, and headerPosition() looks a
 * step up in that list. A start hook can open a step the shape would pass over, which is why the
 * header functions take the running step too.
 */
#include "app/lessons/LessonFlowStep.h"

#include <algorithm>

#include "app/foundation/settings/AppSettings.h"

namespace quendal {
namespace LessonFlowSteps {

std::optional<LessonFlowStep> fromInt(int raw)
{
    // The check comes before the cast and relies on done staying the last enumerator, with no gaps
    // in the values.
    if (raw < 0 || raw > static_cast<int>(LessonFlowStep::done))
        return std::nullopt;
    return static_cast<LessonFlowStep>(raw);
}

QString displayName(LessonFlowStep step)
{
    switch (step) {
    case LessonFlowStep::learn: return QStringLiteral("Get to know");
    case LessonFlowStep::listen: return QStringLiteral("Listen");
    case LessonFlowStep::article: return QStringLiteral("Article");
    case LessonFlowStep::recall: return QStringLiteral("Say it");
    case LessonFlowStep::drive: return QStringLiteral("Drive");
    case LessonFlowStep::done: return QStringLiteral("Done");
    }
    return {};
}

QString key(LessonFlowStep step)
{
    switch (step) {
    case LessonFlowStep::learn: return QStringLiteral("learn");
    case LessonFlowStep::listen: return QStringLiteral("listen");
    case LessonFlowStep::article: return QStringLiteral("article");
    case LessonFlowStep::recall: return QStringLiteral("recall");
    case LessonFlowStep::drive: return QStringLiteral("drive");
    case LessonFlowStep::done: return QStringLiteral("done");
    }
    return {};
}

LessonFlowStep next(LessonFlowStep from, const Shape &shape)
{
    // From done the raw value 6 is out of range, so done stays done.
    LessonFlowStep candidate = fromInt(static_cast<int>(from) + 1).value_or(LessonFlowStep::done);
    // Each rule may pass the candidate on to the next; the rules only ever move forward.
    if (candidate == LessonFlowStep::article && shape.articleWords <= 1)
        candidate = LessonFlowStep::recall;
    if (candidate == LessonFlowStep::recall && shape.silent)
        candidate = LessonFlowStep::drive;
    // The rules must stay in step order to chain: after listen, with one article word, silent and
    // no drive, the candidate goes article, recall, drive, done in a single call.
    if (candidate == LessonFlowStep::drive && !shape.includesDrive)
        candidate = LessonFlowStep::done;
    return candidate;
}

std::vector<LessonFlowStep> headerSteps(const Shape &shape, std::optional<LessonFlowStep> running)
{
    std::vector<LessonFlowStep> steps;
    // Ends because next() returns a later step until it reaches done.
    for (LessonFlowStep step = LessonFlowStep::learn; step != LessonFlowStep::done; step = next(step, shape)) {
        // The running step joins the steps at its own place.
        if (running && *running != LessonFlowStep::done && *running < step
            && std::find(steps.begin(), steps.end(), *running) == steps.end())
            steps.push_back(*running);
        steps.push_back(step);
    }
    // Catches a running step later than all listed ones: recall in a silent lesson without drive
    // is appended after listen or article.
    if (running && *running != LessonFlowStep::done && std::find(steps.begin(), steps.end(), *running) == steps.end())
        steps.push_back(*running);
    return steps;
}

int headerPosition(LessonFlowStep step, const Shape &shape)
{
    const std::vector<LessonFlowStep> steps = headerSteps(shape, step);
    // For done, find() gives end(), so the result is the list's size: 4 for learn, listen,
    // article, recall.
    return static_cast<int>(std::find(steps.begin(), steps.end(), step) - steps.begin());
}

} // namespace LessonFlowSteps

LessonFlowStep lessonStartStep(const AppSettings &settings)
{
    const QString hook = settings.string(QStringLiteral("QuendalLessonStep")).value_or(QString());
    // Drive and done are not accepted as hooks, and an unset hook is an empty string that matches
    // no key.
    for (const LessonFlowStep step : {LessonFlowStep::listen, LessonFlowStep::article, LessonFlowStep::recall})
        if (hook == LessonFlowSteps::key(step))
            return step;
    return LessonFlowStep::learn;
}

} // namespace quendal
