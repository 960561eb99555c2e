// The lesson flow over its steps: which steps run, the header, the road's stars, the record of
// the finished lesson and the done screen's button.
#include <vector>

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/foundation/settings/AppSettings.h"
#include "app/lessons/LessonFlowModel.h"
#include "tests/app/lessons/FlowDriver.h"
#include "tests/app/lessons/FlowRig.h"

using namespace quendal;
using namespace quendal::testing;
using ViewStep = LessonFlowModel::Step;

namespace {

// Takes whole lessons through a LessonFlowModel on a FlowRig and checks the steps reached, the
// step line, the segment marks and the lesson record. Flow sets the mode, starts logging steps and
// only then opens the lesson. A test moves on with advance(), which leaves a step unworked, or
// with workStep(), which works its model to the end. The drive has no step model to work, so there
// the rig's clock is run until the road reports its stars.
struct Flow {
    Flow(FlowRig &rig, const char *lessonId, bool includesDrive, bool silent = false)
    {
        model.setIncludesDrive(includesDrive);
        model.setSilent(silent);
        // Connected before open(), so the first step is logged as well: a lesson opened normally
        // has Learn at the front of the list. A signal that repeats the step logged last adds
        // nothing.
        QObject::connect(&model, &LessonFlowModel::stepChanged, &model, [this] {
            if (steps.empty() || steps.back() != model.step())
                steps.push_back(model.step());
        });
        model.setProperty("lessonId", lessonId);
        const Lesson *lesson = rig.vocabulary->vocabulary()->lesson(lessonId);
        // An id the vocabulary lacks fails here and leaves the model unopened, instead of
        // dereferencing null below.
        EXPECT_NE(lesson, nullptr) << lessonId;
        if (lesson)
            model.open(rig.services(), *lesson);
    }

    // Works the running step through; false on drive and done.
    bool workStep()
    {
        // Held weakly, since the flow may delete a step's model once the lesson has moved on. The
        // lambda tells the helper whether the step it began with is still the running one.
        QPointer<QObject> step = model.stepModel();
        return step && quendal::testing::workStep(step, [&] { return model.stepModel() == step.data(); });
    }
    void workAll(FlowRig &rig)
    {
        // A step with a model is worked; on the drive workStep() is false and the clock runs
        // instead. The loop ends at done only, so the rig's road has to report when its time is
        // run.
        while (!model.done()) {
            if (!workStep())
                rig.env.time().runDue(); // the road reports its stars
        }
    }

    QStringList segmentMarks()
    {
        QStringList marks;
        for (const QVariantMap &row : model.segments()->rows())
            marks.append(row.value("mark").toString());
        return marks;
    }

    LessonFlowModel model;
    // The steps in the order they were reached, without adjacent repeats.
    std::vector<ViewStep> steps;
};

} // namespace

TEST(LessonFlowTest, AFullLessonRunsEveryStepAndRecordsItOnceWithTheRoadsStars)
{
    FlowRig rig;
    rig.roadStars = 3;
    Flow flow(rig, "rooms-1", true);
    ASSERT_TRUE(flow.model.found());
    EXPECT_EQ(flow.model.stepLine(), "Step 1 of 5 · Get to know");
    ASSERT_TRUE(flow.workStep());
    EXPECT_EQ(flow.model.stepLine(), "Step 2 of 5 · Listen");
    EXPECT_EQ(flow.segmentMarks(), (QStringList{"done", "current", "later", "later", "later"}));
    // Attached while the lesson still runs, so its count covers the moment done is reached and,
    // further down, the finish() that must not record again.
    QSignalSpy lessons(rig.learning.get(), &LearningStore::lessonsChanged);
    flow.workAll(rig);

    EXPECT_EQ(flow.steps, (std::vector<ViewStep>{ViewStep::Learn, ViewStep::Listen, ViewStep::Article, ViewStep::Recall,
                                                 ViewStep::Drive, ViewStep::Done}));
    EXPECT_EQ(lessons.count(), 1);
    EXPECT_EQ(flow.model.filledStars(), 3);
    EXPECT_EQ(flow.model.stepLine(), "");
    EXPECT_EQ(flow.segmentMarks(), (QStringList{"done", "done", "done", "done", "done"}));

    const LearningFile file = rig.savedFile();
    ASSERT_TRUE(file.lessons.contains("rooms-1"));
    EXPECT_EQ(file.lessons.at("rooms-1").stars, 3);
    // Compared with the rig's own clock, so the lesson has to take its completion time from there
    // too.
    EXPECT_EQ(file.lessons.at("rooms-1").completed, rig.env.time().now());
    for (const char *word : {"tisch", "haus", "essen", "lampe"})
        EXPECT_TRUE(file.words.contains(word)) << word;

    QSignalSpy finished(&flow.model, &LessonFlowModel::finished);
    flow.model.finish();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(lessons.count(), 1) << "recorded when done was reached, not again on Done";
}

TEST(LessonFlowTest, TheRoadsStarsAreRecordedWithAtLeastOne)
{
    // What the road reports, then what is recorded: 0 is raised to 1, while 2 and 3 pass
    // unchanged.
    for (const auto &[roadStars, recorded] : {std::pair{0, 1}, std::pair{2, 2}, std::pair{3, 3}}) {
        FlowRig rig;
        rig.roadStars = roadStars;
        Flow flow(rig, "rooms-1", true);
        while (flow.model.step() != ViewStep::Drive)
            flow.model.advance();
        ASSERT_NE(flow.model.road(), nullptr);
        EXPECT_FALSE(flow.model.done()) << "the road reports on its own";
        // The road's report waits on the rig's clock; until it is run the lesson stays on the
        // drive.
        rig.env.time().runDue();
        EXPECT_TRUE(flow.model.done());
        EXPECT_EQ(flow.model.filledStars(), recorded);
        EXPECT_EQ(rig.learning->lessons().at("rooms-1").stars, recorded) << roadStars;
    }
}

TEST(LessonFlowTest, SkippingEveryStepStillReachesDoneAndRecordsOneStar)
{
    FlowRig rig;
    Flow flow(rig, "rooms-1", false);
    // Without the drive rooms-1 has four steps, so the fourth advance() reaches done. The bound
    // keeps a flow that never gets there from looping forever.
    for (int i = 0; i < 4 && !flow.model.done(); ++i)
        flow.model.advance();
    EXPECT_EQ(flow.steps, (std::vector<ViewStep>{ViewStep::Learn, ViewStep::Listen, ViewStep::Article, ViewStep::Recall,
                                                 ViewStep::Done}));
    EXPECT_EQ(rig.learning->lessons().at("rooms-1").stars, 1);
    EXPECT_EQ(flow.model.stepModel(), nullptr);
}

TEST(LessonFlowTest, TheArticleStepNeedsTwoArticleWordsAndGetsOnlyThoseInLessonOrder)
{
    FlowRig rig;
    Flow full(rig, "rooms-1", false);
    // The lesson also teaches "essen", which is left out here because it is no article word.
    EXPECT_EQ(full.model.articleWords(), (QStringList{"Tisch", "Haus", "Lampe"}));
    // From learn to listen, then from listen to article.
    full.model.advance();
    full.model.advance();
    auto *article = qobject_cast<ArticleStepModel *>(full.model.stepModel());
    ASSERT_NE(article, nullptr);
    EXPECT_EQ(article->count(), 3);
    EXPECT_EQ(article->word(), "Tisch");

    // One article word: listen is followed by recall, or in a silent unit lesson by done.
    Flow one(rig, "rooms-2", false);
    one.model.advance();
    one.model.advance();
    EXPECT_EQ(one.model.step(), ViewStep::Recall);

    Flow silent(rig, "rooms-2", false, true);
    // Silent mode takes out recall and the single article word takes out the article step, so two
    // segments remain.
    EXPECT_EQ(silent.segmentMarks().size(), 2) << "learn, listen";
    silent.model.advance();
    silent.model.advance();
    EXPECT_EQ(silent.steps, (std::vector<ViewStep>{ViewStep::Learn, ViewStep::Listen, ViewStep::Done}));
}

TEST(LessonFlowTest, AStepThatReportsItsEndTwiceMovesTheLessonOnOnce)
{
    FlowRig rig;
    Flow flow(rig, "food-1", false);
    auto *cards = qobject_cast<LearnCardsModel *>(flow.model.stepModel());
    ASSERT_NE(cards, nullptr);
    cards->next();
    // The second next() ends the cards and moves the lesson to listen.
    cards->next();
    EXPECT_EQ(flow.model.step(), ViewStep::Listen);
    // This call reaches a step model the flow has already left. Its second report must not push
    // listen on, and the model must still exist here, so the flow cannot delete it while handling
    // the first report.
    cards->next();
    EXPECT_EQ(flow.model.step(), ViewStep::Listen);
}

TEST(LessonFlowTest, SilentModeSwitchedDuringTheLessonKeepsTheStepAndAppliesFromThenOn)
{
    FlowRig rig;
    Flow flow(rig, "rooms-1", false);
    flow.model.advance();
    QObject *listen = flow.model.stepModel();
    flow.model.setSilent(true);
    EXPECT_EQ(flow.model.stepModel(), listen);
    // Recall drops out as soon as the mode changes: learn, listen and article make 3, and listen
    // stays second.
    EXPECT_EQ(flow.model.stepLine(), "Step 2 of 3 · Listen");
    flow.model.advance();
    flow.model.advance();
    EXPECT_EQ(flow.steps, (std::vector<ViewStep>{ViewStep::Learn, ViewStep::Listen, ViewStep::Article, ViewStep::Done}));
}

TEST(LessonFlowTest, TheStepLineNeverJumpsNorRunsPastItsCount)
{
    FlowRig rig;
    // One article word: three steps, counted without a gap.
    Flow one(rig, "rooms-2", false);
    // Read before the first advance() and after each one; the empty last line belongs to done.
    QStringList lines{one.model.stepLine()};
    while (!one.model.done()) {
        one.model.advance();
        lines.append(one.model.stepLine());
    }
    EXPECT_EQ(lines, (QStringList{"Step 1 of 3 · Get to know", "Step 2 of 3 · Listen", "Step 3 of 3 · Say it", ""}));

    // Silent mode switched on while saying the words: the running step keeps its place.
    Flow flow(rig, "rooms-1", false);
    for (int i = 0; i < 3; ++i)
        flow.model.advance();
    ASSERT_EQ(flow.model.step(), ViewStep::Recall);
    flow.model.setSilent(true);
    // Silent mode would leave three steps, but the running recall still counts: learn, listen,
    // article and recall make 4.
    EXPECT_EQ(flow.model.stepLine(), "Step 4 of 4 · Say it");
    EXPECT_EQ(flow.segmentMarks(), (QStringList{"done", "done", "done", "current"}));
}

TEST(LessonFlowTest, TheStartHookOpensTheLessonAtItsStep)
{
    FlowRig rig;
    // Written before the Flow is made, since opening the lesson is what reads it.
    rig.env.settings().setValue("QuendalLessonStep", "recall");
    Flow flow(rig, "rooms-1", true);
    EXPECT_EQ(flow.model.step(), ViewStep::Recall);
    // The steps passed over still count, so recall is 4 of 5 although nothing before it was
    // worked.
    EXPECT_EQ(flow.model.stepLine(), "Step 4 of 5 · Say it");
}

TEST(LessonFlowTest, AnUnknownLessonRunsNothing)
{
    FlowRig rig;
    LessonFlowModel model;
    model.setProperty("lessonId", "nowhere-1");
    model.open();
    EXPECT_FALSE(model.found());
    // None means that no lesson is open, which is not the same as Done.
    EXPECT_EQ(model.step(), ViewStep::None);
    model.advance();
    EXPECT_TRUE(rig.learning->lessons().empty());

    // A lesson handed in whole needs the vocabulary all the same: without an environment, none.
    model.openLesson({{"id", "own-1"}, {"topic", "own"}, {"number", 1}, {"words", QStringList{"Zug"}}});
    EXPECT_FALSE(model.found());
    EXPECT_EQ(model.step(), ViewStep::None);
}
