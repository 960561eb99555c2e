// Which steps a lesson gets, the header's list and position, and the start hook.
#include <gtest/gtest.h>

#include "app/foundation/settings/AppSettings.h"
#include "app/lessons/LessonFlowStep.h"
#include "tests/support/TempAppEnvironment.h"

using namespace quendal;
using namespace quendal::testing;
using Step = LessonFlowStep;

namespace {

// The steps from learn to done, as advancing walks them.
std::vector<Step> walk(const LessonFlowSteps::Shape &shape)
{
    std::vector<Step> steps{Step::learn};
    while (steps.back() != Step::done)
        steps.push_back(LessonFlowSteps::next(steps.back(), shape));
    return steps;
}

} // namespace

TEST(LessonFlowStepTest, ALessonGetsOnlyTheStepsItsWordsAndModeAllow)
{
    struct Case {
        int articleWords;
        bool silent;
        bool drive;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {3, false, true, {Step::learn, Step::listen, Step::article, Step::recall, Step::drive, Step::done}},
        {2, false, false, {Step::learn, Step::listen, Step::article, Step::recall, Step::done}},
        // One article word is not enough for the article step.
        {1, false, true, {Step::learn, Step::listen, Step::recall, Step::drive, Step::done}},
        {1, true, true, {Step::learn, Step::listen, Step::drive, Step::done}},
        {1, true, false, {Step::learn, Step::listen, Step::done}},
        {2, true, false, {Step::learn, Step::listen, Step::article, Step::done}},
        {0, false, false, {Step::learn, Step::listen, Step::recall, Step::done}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(walk({c.articleWords, c.silent, c.drive}), c.steps)
            << c.articleWords << " article words, silent " << c.silent << ", drive " << c.drive;
    EXPECT_EQ(LessonFlowSteps::next(Step::done, {}), Step::done);
}

TEST(LessonFlowStepTest, TheHeaderCountsTheStepsTheLessonHasAndTheRunningOne)
{
    struct Case {
        const char *name;
        LessonFlowSteps::Shape shape;
        std::optional<Step> running;
        std::vector<Step> steps;
        int position; // of the running step, or of done without one
    };
    const Case cases[] = {
        {"full lesson", {3, false, true}, Step::listen,
         {Step::learn, Step::listen, Step::article, Step::recall, Step::drive}, 1},
        {"done counts as the end", {3, false, true}, Step::done,
         {Step::learn, Step::listen, Step::article, Step::recall, Step::drive}, 5},
        // One article word: the lesson goes from listen to recall, and so does the header ("of 4"
        // and a jump from 2 to 4 before).
        {"article skipped", {1, false, false}, Step::recall, {Step::learn, Step::listen, Step::recall}, 2},
        {"silent unit", {3, true, false}, std::nullopt, {Step::learn, Step::listen, Step::article}, 3},
        // Silent mode came on while saying the words: "Step 4 of 3" before.
        {"recall running, now silent", {3, true, false}, Step::recall,
         {Step::learn, Step::listen, Step::article, Step::recall}, 3},
        {"recall running before the road", {0, true, true}, Step::recall,
         {Step::learn, Step::listen, Step::recall, Step::drive}, 2},
        // A start hook may open a step the lesson would pass.
        {"hook's article step", {1, false, false}, Step::article,
         {Step::learn, Step::listen, Step::article, Step::recall}, 2},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(LessonFlowSteps::headerSteps(c.shape, c.running), c.steps) << c.name;
        EXPECT_EQ(LessonFlowSteps::headerPosition(c.running.value_or(Step::done), c.shape), c.position) << c.name;
    }
}

TEST(LessonFlowStepTest, StepsComeFromTheirNumbersAndHaveTheirNames)
{
    EXPECT_EQ(LessonFlowSteps::fromInt(3), Step::recall);
    EXPECT_FALSE(LessonFlowSteps::fromInt(6));
    EXPECT_FALSE(LessonFlowSteps::fromInt(-1));
    EXPECT_EQ(LessonFlowSteps::displayName(Step::learn), "Get to know");
    EXPECT_EQ(LessonFlowSteps::displayName(Step::recall), "Say it");
}

TEST(LessonFlowStepTest, TheStartHookOpensAtListenArticleOrRecallOnly)
{
    TempAppEnvironment env;
    EXPECT_EQ(lessonStartStep(env.settings()), Step::learn);
    const std::pair<const char *, Step> cases[] = {
        {"listen", Step::listen}, {"article", Step::article}, {"recall", Step::recall},
        {"drive", Step::learn},   {"done", Step::learn},      {"Recall", Step::learn}, {"", Step::learn}};
    for (const auto &[value, step] : cases) {
        env.settings().setValue("QuendalLessonStep", value);
        EXPECT_EQ(lessonStartStep(env.settings()), step) << value;
    }
}
