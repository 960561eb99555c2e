#pragma once
// The fixed steps of a lesson and the rules that decide which of them a lesson gets: learn and
// listen always; article only with at least two article words; recall unless silent; drive only
// when the lesson ends with the road; then done. Pure decisions, no state.
#include <optional>
#include <vector>

#include <QString>

namespace quendal {

class AppSettings;

enum class LessonFlowStep { learn = 0, listen = 1, article = 2, recall = 3, drive = 4, done = 5 };

namespace LessonFlowSteps {

// What the step order depends on.
struct Shape {
    // How many of the lesson's words have an article.
    int articleWords = 0;
    bool silent = false;
    bool includesDrive = false;
};

// None outside 0 … 5.
std::optional<LessonFlowStep> fromInt(int raw);
// "Get to know", "Listen", "Article", "Say it", "Drive", "Done".
QString displayName(LessonFlowStep step);
// "learn", "listen", … as the views name the steps.
QString key(LessonFlowStep step);
// The step after `from` that the lesson has; done after done.
LessonFlowStep next(LessonFlowStep from, const Shape &shape);
// The header's steps: the steps this lesson passes through (learn, listen, article with two or
// more article words, recall unless silent, drive when included), and the running step even where
// the shape would now pass it (a start hook's step, recall when silent mode came on during it), so
// the count never jumps nor ends below the position.
std::vector<LessonFlowStep> headerSteps(const Shape &shape, std::optional<LessonFlowStep> running = std::nullopt);
// The step's index in the header's steps; a step not listed (done) counts as their number.
int headerPosition(LessonFlowStep step, const Shape &shape);

} // namespace LessonFlowSteps

// The start hook "QuendalLessonStep": "listen", "article" or "recall" open a lesson at that
// step; anything else (or no value) at learn.
LessonFlowStep lessonStartStep(const AppSettings &settings);

} // namespace quendal
