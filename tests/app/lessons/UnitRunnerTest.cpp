// The unit runner: the choice of a lesson block's lesson, what each block shows, when a unit
// counts as done, the start hook, and a whole unit of the built-in course worked through with
// fake speech outcomes.
#include <gtest/gtest.h>

#include <QMetaEnum>
#include <QSignalSpy>

#include "app/foundation/settings/AppSettings.h"
#include "app/lessons/LessonFlowModel.h"
#include "app/lessons/ReviewBlockModel.h"
#include "app/lessons/ReviewListenModel.h"
#include "app/lessons/UnitRunnerChoice.h"
#include "app/lessons/UnitRunnerModel.h"
#include "core/vocabulary/VocabularyFile.h"
#include "tests/app/lessons/FlowDriver.h"
#include "tests/app/lessons/FlowRig.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// A topic "t" with two lessons of four words; `first` and `second` say how many of each
// lesson's words are A1 (the others are B1).
Vocabulary twoLessons(int first, int second)
{
    // Words are named by lesson and position, w10 to w13 and w20 to w23. The JSON gives the
    // lessons no ids; the "t-1" and "t-2" the tests expect come from the topic id and the lesson's
    // place in it.
    std::string words;
    std::string lessons;
    for (int lesson = 1; lesson <= 2; ++lesson) {
        lessons += lesson == 1 ? "[" : ", [";
        for (int i = 0; i < 4; ++i) {
            const std::string word = "w" + std::to_string(lesson) + std::to_string(i);
            // With `first` at 2, w10 and w11 are A1 and w12 and w13 are B1; 0 leaves the lesson
            // without a word at the level.
            const bool atLevel = i < (lesson == 1 ? first : second);
            // The word list runs on across both lessons, so its comma depends on whether anything
            // has been written yet. The lesson lists start afresh each time and can go by `i`.
            words += (words.empty() ? "" : ", ") + ("\"" + word + "\": {\"s\": \"n\", \"r\": 1, \"c\": \"")
                + (atLevel ? "A1" : "B1") + "\"}";
            lessons += (i ? ", \"" : "\"") + word + "\"";
        }
        lessons += "]";
    }
    const std::string json = R"({"languages": [], "worlds": [{"id": "x", "de": "X", "en": "X", "topics": [)"
                             R"({"id": "t", "de": "T", "en": "T", "lessons": [)" + lessons + "]}]}], \"words\": {" + words + "}}";
    return VocabularyFile::read(json, "vocab.json");
}

// The blocks run in the order given. The id is the key under which the learning store records the
// unit, so tests that keep the default look for "u1".
LearningUnit unitOf(std::vector<LearningUnit::Block> blocks, std::string id = "u1")
{
    LearningUnit unit;
    unit.id = std::move(id);
    unit.title = "Hallo!";
    unit.blocks = std::move(blocks);
    return unit;
}

QStringList marks(UnitRunnerModel &runner)
{
    QStringList list;
    for (const QVariantMap &row : runner.segments()->rows())
        list.append(row.value("mark").toString());
    return list;
}

} // namespace

TEST(UnitRunnerTest, ALessonBlockPrefersUndoneLessonsAtTheLearnersLevel)
{
    struct Case {
        int first, second;
        bool firstDone;
        std::optional<std::string> chosen;
    };
    // A fuller lesson does not win over an earlier one that is good enough: in the first row t-1
    // has two of four words at the level and t-2 all four, yet t-1 is chosen.
    const Case cases[] = {
        {2, 4, false, "t-1"}, // half is enough
        {0, 1, false, "t-2"}, // any word at the level beats none
        {0, 0, false, "t-1"}, // then vocabulary order
        {4, 0, true, "t-2"},  // a completed lesson is never offered again
    };
    for (const Case &c : cases) {
        const Vocabulary vocabulary = twoLessons(c.first, c.second);
        LearningStore::Lessons done;
        // An empty record is enough, because being a key in the map is what makes a lesson done;
        // its stars or date play no part.
        if (c.firstDone)
            done["t-1"] = {};
        const auto lesson = UnitRunnerChoice::nextLesson(&vocabulary, done, "t", CEFRLevel::a1);
        EXPECT_EQ(lesson ? std::optional(lesson->id) : std::nullopt, c.chosen) << c.first << "/" << c.second;
    }
    const Vocabulary vocabulary = twoLessons(4, 4);
    // No lesson is an ordinary answer, given when all of the topic's lessons are done, when the
    // topic is unknown and when there is no vocabulary.
    EXPECT_FALSE(UnitRunnerChoice::nextLesson(&vocabulary, {{"t-1", {}}, {"t-2", {}}}, "t", CEFRLevel::a1));
    EXPECT_FALSE(UnitRunnerChoice::nextLesson(&vocabulary, {}, "other", CEFRLevel::a1));
    EXPECT_FALSE(UnitRunnerChoice::nextLesson(nullptr, {}, "t", CEFRLevel::a1));
}

TEST(UnitRunnerTest, BlocksThatCannotRunShowTheirMessage)
{
    FlowRig rig(FlowRig::Course::builtIn);
    // The rig has no exercise screens here. An unknown grammar id still gets "not available" and a
    // known one "later update", so the content is looked up before the screen. Kinds are matched
    // by case: "Lesson" is not a lesson block and falls through to the same message as "quiz".
    const std::pair<LearningUnit::Block, QString> cases[] = {
        {{"lesson", std::nullopt}, "All lessons of this topic are done."},
        {{"lesson", "nowhere"}, "All lessons of this topic are done."},
        {{"grammar", "nowhere"}, "Grammar topic not available yet."},
        {{"grammar", std::nullopt}, "Grammar topic not available yet."},
        {{"dialog", "nowhere"}, "Dialog not available yet."},
        {{"listening", "nowhere"}, "Listening text not available yet."},
        {{"reading", "nowhere"}, "Reading text not available yet."},
        // The content is there but the app has no screen for it yet.
        {{"grammar", "artikel"}, "This block comes with a later update."},
        {{"dialog", "kennenlernen"}, "This block comes with a later update."},
        {{"Lesson", "greetings"}, "This block comes with a later update."},
        {{"quiz", std::nullopt}, "This block comes with a later update."},
    };
    for (const auto &[block, message] : cases) {
        UnitRunnerModel runner;
        runner.open(rig.services(), unitOf({block}), CEFRLevel::a1);
        EXPECT_EQ(runner.showing(), UnitRunnerModel::Show::Message) << block.kind;
        EXPECT_EQ(runner.message(), message) << block.kind;
    }
    UnitRunnerModel runner;
    runner.open(rig.services(), unitOf({{"Lesson", "greetings"}, {"review", std::nullopt}}), CEFRLevel::a1);
    // The block line counts from one and names the kind even when the runner has nothing to show
    // for it.
    EXPECT_EQ(runner.blockLine(), "Block 1 of 2 · Lesson");
}

TEST(UnitRunnerTest, TheLessonIsChosenOnceWhenItsBlockStarts)
{
    FlowRig rig(FlowRig::Course::builtIn);
    UnitRunnerModel runner;
    // Both blocks name the same topic, so the second one's lesson depends on what has been
    // recorded by the time it starts.
    runner.open(rig.services(), unitOf({{"lesson", "greetings"}, {"lesson", "greetings"}, {"review", std::nullopt}}),
                CEFRLevel::a1);
    ASSERT_EQ(runner.showing(), UnitRunnerModel::Show::Lesson);
    EXPECT_EQ(runner.lessonId(), "greetings-1");
    // Created after the unit is opened, so it counts only changes from here on.
    QSignalSpy changed(&runner, &UnitRunnerModel::blockChanged);
    // The running lesson records itself on reaching its done screen; the block keeps it.
    rig.learning->completeLesson("greetings-1", {"Hallo"}, 1, rig.env.time().now());
    // Choosing again on every change of the store would switch to greetings-2 here and pull the
    // running lesson away from under its done screen.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(runner.lessonId(), "greetings-1");
    // Only now is the second block's lesson chosen. greetings-1 is in the store by then, which
    // leaves greetings-2.
    runner.blockFinished();
    EXPECT_EQ(runner.lessonId(), "greetings-2");
    rig.learning->completeLesson("greetings-2", {"danke"}, 1, rig.env.time().now());
    runner.blockFinished();
    EXPECT_EQ(runner.showing(), UnitRunnerModel::Show::Review);
}

TEST(UnitRunnerTest, AUnitIsDoneOnlyWhenOneOfItsBlocksRan)
{
    FlowRig rig(FlowRig::Course::builtIn);
    {
        UnitRunnerModel runner;
        runner.open(rig.services(), unitOf({{"grammar", "nowhere"}, {"lesson", "nowhere"}}), CEFRLevel::a1);
        runner.blockFinished(); // a message has no screen to finish
        EXPECT_EQ(runner.index(), 0);
        // `advance` is how a message is left, as `blockFinished` is for a block with a screen, so
        // two messages take two calls.
        runner.advance();
        runner.advance();
        EXPECT_TRUE(runner.isFinished());
        // The unit is over, but both blocks were passed over with a message. Recording it would
        // mark a unit as done in which nothing was learned.
        EXPECT_TRUE(rig.learning->units().empty());
    }
    {
        // No blocks: over at once, and nothing recorded.
        UnitRunnerModel runner;
        runner.open(rig.services(), unitOf({}), CEFRLevel::a1);
        EXPECT_TRUE(runner.isFinished());
        EXPECT_EQ(runner.showing(), UnitRunnerModel::Show::None);
        EXPECT_TRUE(rig.learning->units().empty());
        QSignalSpy closed(&runner, &UnitRunnerModel::closed);
        runner.close();
        EXPECT_EQ(closed.count(), 1);
    }
    {
        // One block that ran: done at once; a second run replaces the date.
        for (int run = 0; run < 2; ++run) {
            UnitRunnerModel runner;
            runner.open(rig.services(), unitOf({{"review", std::nullopt}}), CEFRLevel::a1);
            EXPECT_EQ(runner.showing(), UnitRunnerModel::Show::Review);
            runner.blockFinished();
            EXPECT_TRUE(runner.isFinished());
            EXPECT_EQ(marks(runner), QStringList{"done"});
            // The record carries the rig's virtual time. The second run happens 30 hours later, so
            // keeping the first date would fail here.
            EXPECT_EQ(rig.learning->units().at("u1"), rig.env.time().now());
            // Moved on after the check, so that the next run ends at a different moment from the
            // one already recorded.
            rig.env.time().advance(std::chrono::hours(30));
        }
    }
}

TEST(UnitRunnerTest, TheStartHookOpensAtTheFirstBlockOfItsKind)
{
    FlowRig rig(FlowRig::Course::builtIn);
    const LearningUnit unit = unitOf({{"lesson", "greetings"}, {"grammar", "artikel"}, {"dialog", "kennenlernen"},
                                      {"review", std::nullopt}, {"review", std::nullopt}});
    rig.env.settings().setValue("QuendalUnitBlock", "review");
    UnitRunnerModel runner;
    runner.open(rig.services(), unit, CEFRLevel::a1);
    // The blocks at 3 and 4 are both reviews, and the hook takes the first of them.
    EXPECT_EQ(runner.index(), 3);
    EXPECT_EQ(runner.blockLine(), "Block 4 of 5 · Review");
    // The marks follow the position alone: blocks the hook jumped over show as done although they
    // did not run.
    EXPECT_EQ(marks(runner), (QStringList{"done", "done", "done", "current", "later"}));
    // One call for each of the two reviews. They ran, so the unit is recorded despite the three
    // blocks skipped before them.
    runner.blockFinished();
    runner.blockFinished();
    EXPECT_TRUE(rig.learning->units().contains("u1"));

    // The unit has no reading block, so the hook finds nothing and the run starts at the front.
    // The run before was finished, so there is no half-way position to go on from either.
    rig.env.settings().setValue("QuendalUnitBlock", "reading");
    UnitRunnerModel other;
    other.open(rig.services(), unit, CEFRLevel::a1);
    EXPECT_EQ(other.index(), 0);
}

TEST(UnitRunnerTest, ARunLeftHalfWayGoesOnAtItsBlock)
{
    FlowRig rig(FlowRig::Course::builtIn);
    // Five blocks of one kind, so only the position can tell them apart.
    const LearningUnit unit = unitOf({{"review", std::nullopt}, {"review", std::nullopt}, {"review", std::nullopt},
                                      {"review", std::nullopt}, {"review", std::nullopt}});
    {
        UnitRunnerModel runner;
        runner.open(rig.services(), unit, CEFRLevel::a1);
        runner.blockFinished();
        EXPECT_EQ(runner.blockLine(), "Block 2 of 5 · Review");
    } // left while doing block 2
    // The first runner is destroyed by now, so the position must have been kept outside it, where
    // a new runner for the same unit finds it.
    UnitRunnerModel again;
    again.open(rig.services(), unit, CEFRLevel::a1);
    EXPECT_EQ(again.blockLine(), "Block 2 of 5 · Review"); // "Block 1 of 5" before
    EXPECT_EQ(marks(again), (QStringList{"done", "current", "later", "later", "later"}));
    // Blocks 2 to 5 are still to do, hence four calls and not five.
    for (int i = 0; i < 4; ++i)
        again.blockFinished();
    ASSERT_TRUE(again.isFinished());
    EXPECT_TRUE(rig.learning->units().contains("u1"));

    // A finished unit starts from its first block.
    UnitRunnerModel third;
    // Finishing must also clear the kept position, or the learner could not take the unit again
    // from its start.
    third.open(rig.services(), unit, CEFRLevel::a1);
    EXPECT_EQ(third.index(), 0);
}

TEST(UnitRunnerTest, AnExerciseBlockOpensTheScreenTheAppHasForItsKind)
{
    FlowRig rig(FlowRig::Course::builtIn);
    // Only grammar gets a screen, and it is set before the unit is opened because opening already
    // decides what the first block shows. The dialog block therefore still ends in a message.
    rig.screens = {{"grammar", QUrl("qrc:/Exercise/GrammarBlock.qml")}};
    UnitRunnerModel runner;
    runner.open(rig.services(), unitOf({{"grammar", "artikel"}, {"dialog", "kennenlernen"}}), CEFRLevel::a1);
    EXPECT_EQ(runner.showing(), UnitRunnerModel::Show::Screen);
    EXPECT_EQ(runner.screenUrl(), QUrl("qrc:/Exercise/GrammarBlock.qml"));
    EXPECT_EQ(runner.contentId(), "artikel");
    const int serial = runner.blockSerial();
    runner.blockFinished();
    EXPECT_EQ(runner.showing(), UnitRunnerModel::Show::Message);
    // The serial rises with the move to the next block, so a change of block shows in it whatever
    // the two blocks contain.
    EXPECT_GT(runner.blockSerial(), serial);
    runner.advance();
    EXPECT_TRUE(rig.learning->units().contains("u1")) << "the grammar screen ran";
}

TEST(UnitRunnerTest, AWholeUnitOfTheBuiltInCourseEndsInTheLearningFile)
{
    FlowRig rig(FlowRig::Course::builtIn);
    // The recorded date is compared with this value exactly at the end, so nothing in the run may
    // move the rig's time.
    const Instant start = rig.env.time().now();
    // A word of the unit's second lesson already in review and due.
    rig.learning->setWordState("danke", FlowRig::dueState(start.plusSeconds(-3600), 2));
    const LevelUnits *a1 = rig.content->units(CEFRLevel::a1);
    ASSERT_NE(a1, nullptr);
    ASSERT_FALSE(a1->units.empty());
    const LearningUnit unit = a1->units.front();
    ASSERT_EQ(unit.id, "a1-u1");

    UnitRunnerModel runner;
    runner.open(rig.services(), unit, CEFRLevel::a1);
    QStringList shown;
    while (!runner.isFinished()) {
        // Gives the enum's own key, such as "Lesson". The lesson id is empty in a review block,
        // which leaves "Review " with a trailing space in the list compared below.
        const QString show = QString::fromLatin1(QMetaEnum::fromType<UnitRunnerModel::Show>().valueToKey(int(runner.showing())));
        shown.append(runner.showing() == UnitRunnerModel::Show::Message ? runner.message() : show + " " + runner.lessonId());
        if (runner.showing() == UnitRunnerModel::Show::Lesson) {
            // The lesson block as the runner's view makes it: no road, the learner's silent mode.
            LessonFlowModel flow;
            flow.setIncludesDrive(false);
            flow.setProperty("lessonId", runner.lessonId());
            // Connected before the flow opens. This signal is what moves the runner to its next
            // block; without it the outer loop would meet the same lesson again and again.
            QObject::connect(&flow, &LessonFlowModel::finished, &runner, &UnitRunnerModel::blockFinished);
            flow.openForUnit(&runner);
            ASSERT_TRUE(flow.found());
            while (!flow.done()) {
                // The flow replaces its step model as it goes on. The guarded pointer turns null
                // if the old step is deleted, where a plain one would dangle, and the callback
                // tells whether that step is still the current one.
                QPointer<QObject> step = flow.stepModel();
                ASSERT_TRUE(workStep(step, [&] { return flow.stepModel() == step.data(); }));
            }
            // Reaching the done screen does not end the block; closing the flow does, and that
            // sends `finished` to the runner.
            flow.finish();
        } else if (runner.showing() == UnitRunnerModel::Show::Review) {
            ReviewBlockModel block;
            QObject::connect(&block, &ReviewBlockModel::finished, &runner, &UnitRunnerModel::blockFinished);
            block.openForUnit(&runner);
            // The words learned a moment ago in the two lessons are in review as well but not yet
            // due, so the one overdue word is all that is asked.
            ASSERT_EQ(block.words(), QStringList{"danke"});
            ASSERT_TRUE(workStep(block.listenStep(), [&] { return block.phase() == ReviewBlockModel::Phase::Listening; }));
            // No closing call follows, unlike in the lesson: the review block sends `finished` by
            // itself after its last word.
            ASSERT_TRUE(workStep(block.recallStep(), [&] { return block.phase() == ReviewBlockModel::Phase::Speaking; }));
        } else {
            runner.advance(); // the message's Next
        }
    }
    // The five blocks in order. The grammar and dialog blocks have content, but this rig has no
    // screens for them, so both give the same message.
    EXPECT_EQ(shown, (QStringList{"Lesson greetings-1", "Lesson greetings-2", "This block comes with a later update.",
                                  "This block comes with a later update.", "Review "}));

    // The checks from here on go by what was saved, not by what the store holds in memory.
    const LearningFile file = rig.savedFile();
    EXPECT_EQ(file.lessons.size(), 2u);
    EXPECT_EQ(file.lessons.at("greetings-1").stars, 1);
    EXPECT_EQ(file.lessons.at("greetings-2").stars, 1);
    ASSERT_TRUE(file.units.has_value());
    EXPECT_EQ(file.units->at("a1-u1"), start);
    // Every word of both lessons is in review, under its lower-case key.
    for (const char *id : {"greetings-1", "greetings-2"})
        for (const std::string &word : rig.vocabulary->vocabulary()->lesson(id)->words)
            EXPECT_TRUE(file.words.contains(QString::fromStdString(word).toLower().toStdString())) << word;
    // A word met for the first time in a lesson starts in box 1.
    EXPECT_EQ(file.words.at("guten morgen").box, 1);
    // The due word was answered right in the review: one box up.
    EXPECT_EQ(file.words.at("danke").box, 3);
    // One right answer, from the review. Had the lesson counted its own takes for a word already
    // in review, this would be higher and the box above 3.
    EXPECT_EQ(file.words.at("danke").correct, 1);
    // Two lessons and a review on the same day make one entry, not three.
    EXPECT_EQ(file.days, std::vector<std::string>{rig.learning->dayKey(start)});
}
