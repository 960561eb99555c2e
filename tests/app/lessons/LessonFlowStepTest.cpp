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

TEST(LessonFlowStepTest, TheHeaderListsTheArticleStepEvenWhenTheLessonSkipsIt)
{
    const LessonFlowSteps::Shape full{0, false, true};
    EXPECT_EQ(LessonFlowSteps::headerSteps(full),
              (std::vector<Step>{Step::learn, Step::listen, Step::article, Step::recall, Step::drive}));
    EXPECT_EQ(LessonFlowSteps::headerPosition(Step::listen, full), 1);
    EXPECT_EQ(LessonFlowSteps::headerPosition(Step::done, full), 5);

    const LessonFlowSteps::Shape silentUnit{3, true, false};
    EXPECT_EQ(LessonFlowSteps::headerSteps(silentUnit), (std::vector<Step>{Step::learn, Step::listen, Step::article}));
    EXPECT_EQ(LessonFlowSteps::headerPosition(Step::done, silentUnit), 3);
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
    EXPECT_EQ(lessonStartStep(), Step::learn);
    const std::pair<const char *, Step> cases[] = {
        {"listen", Step::listen}, {"article", Step::article}, {"recall", Step::recall},
        {"drive", Step::learn},   {"done", Step::learn},      {"Recall", Step::learn}, {"", Step::learn}};
    for (const auto &[value, step] : cases) {
        AppSettings::setValue("QuendalLessonStep", value);
        EXPECT_EQ(lessonStartStep(), step) << value;
    }
}
