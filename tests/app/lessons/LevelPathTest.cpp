// The level path over the built-in course: the level chips, the units with their done and
// current marks, the level setting, and the names of block kinds.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/foundation/settings/AppSettings.h"
#include "app/lessons/LevelPathModel.h"
#include "app/lessons/UnitRunnerBlocks.h"
#include "tests/app/lessons/FlowRig.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// The model is a member of the derived rig, so it is made after the content, progress and settings
// it points to and is destroyed before them.
struct PathRig : FlowRig {
    // The built-in course, or the small one with units of A1 and A2 only.
    explicit PathRig(Course course = Course::builtIn) : FlowRig(course)
    {
        // Written before the model gets the content, so its first rows already come from the
        // reduced course.
        if (course == Course::small)
            writeUnitsOf({"A1", "A2"});
        path.setContent(content.get());
        path.setLearning(learning.get());
        path.setSettings(&env.settings());
    }
    // Reads one role down all rows as text, which lets a test compare a whole column at once:
    // numbers come as "1", flags as "true" or "false". A row without the role gives an empty
    // string, so positions still match the rows.
    QStringList column(RecordListModel *model, const char *role)
    {
        QStringList values;
        for (const QVariantMap &row : model->rows())
            values.append(row.value(role).toString());
        return values;
    }
    // The first five units are enough to see the marks move; a shorter list gives fewer.
    QStringList marks() { return column(path.units(), "mark").mid(0, 5); }

    LevelPathModel path;
};

} // namespace

// The current mark goes to the first unit not done, not to the one after the last done: with units
// 1 and 3 done it stands on 2. Once all twelve are done no row carries it.
TEST(LevelPathTest, TheNextUnitNotDoneCarriesTheCurrentMark)
{
    PathRig rig;
    EXPECT_EQ(rig.path.level(), "A1");
    EXPECT_EQ(rig.path.doneLine(), "0 of 12 units done");
    EXPECT_EQ(rig.marks(), (QStringList{"current", "plain", "plain", "plain", "plain"}));
    EXPECT_EQ(rig.column(rig.path.units(), "number").mid(0, 3), (QStringList{"1", "2", "3"}));

    rig.learning->markUnitDone("a1-u1", rig.env.time().now());
    rig.learning->markUnitDone("a1-u3", rig.env.time().now());
    EXPECT_EQ(rig.marks(), (QStringList{"done", "current", "done", "plain", "plain"}));
    EXPECT_EQ(rig.path.doneLine(), "2 of 12 units done");

    // The ids are collected before the loop starts, so rows that change with each mark cannot
    // disturb it. Units 1 and 3 are marked a second time and still count once, giving 12.
    for (const QString &id : rig.column(rig.path.units(), "unitId"))
        rig.learning->markUnitDone(id.toStdString(), rig.env.time().now());
    EXPECT_FALSE(rig.column(rig.path.units(), "mark").contains("current"));
    EXPECT_EQ(rig.path.doneLine(), "12 of 12 units done");
}

// All five chips are listed in either course; availability alone tells them apart.
TEST(LevelPathTest, OnlyLevelsWithUnitsCanBePicked)
{
    PathRig builtIn;
    EXPECT_EQ(builtIn.column(builtIn.path.levels(), "code"), (QStringList{"A1", "A2", "B1", "B2", "C1"}));
    EXPECT_EQ(builtIn.column(builtIn.path.levels(), "available"), (QStringList{"true", "true", "true", "true", "true"}))
        << "every built-in level has units";

    PathRig rig(FlowRig::Course::small);
    EXPECT_EQ(rig.column(rig.path.levels(), "code"), (QStringList{"A1", "A2", "B1", "B2", "C1"}));
    EXPECT_EQ(rig.column(rig.path.levels(), "available"), (QStringList{"true", "true", "false", "false", "false"}));
    EXPECT_EQ(rig.column(rig.path.levels(), "selected"), (QStringList{"true", "false", "false", "false", "false"}));
    // A refused pick leaves no trace: the key stays absent from the settings and the level stays
    // at A1.
    for (const char *without : {"B1", "C1"}) {
        rig.path.chooseLevel(without);
        EXPECT_FALSE(rig.env.settings().contains("learnerLevel")) << without;
        EXPECT_EQ(rig.path.level(), "A1") << without;
    }
    // Before the settings come: A1, and a pick is not kept.
    LevelPathModel early;
    // This model has content with A2 units but no settings, so the pick fails for want of a place
    // to keep it, not for want of units.
    early.setContent(rig.content.get());
    early.chooseLevel("A2");
    EXPECT_EQ(early.level(), "A1");
    EXPECT_FALSE(rig.env.settings().contains("learnerLevel"));

    rig.path.chooseLevel("A2");
    EXPECT_EQ(rig.env.settings().value("learnerLevel").toString(), "A2");
    EXPECT_EQ(rig.column(rig.path.levels(), "selected"), (QStringList{"false", "true", "false", "false", "false"}));
}

// The stored setting decides the level: a pick writes it, and a write from elsewhere moves the
// path the same way.
TEST(LevelPathTest, ThePickIsTheLearnersLevel)
{
    PathRig rig;
    EXPECT_EQ(rig.column(rig.path.levels(), "selected"), (QStringList{"true", "false", "false", "false", "false"}));
    rig.path.chooseLevel("C1");
    EXPECT_EQ(rig.env.settings().value("learnerLevel").toString(), "C1");
    EXPECT_EQ(rig.path.level(), "C1");
    EXPECT_TRUE(rig.column(rig.path.units(), "unitId").first().startsWith("c1-"));

    rig.path.chooseLevel("A2");
    EXPECT_EQ(rig.env.settings().value("learnerLevel").toString(), "A2");
    EXPECT_EQ(rig.path.level(), "A2");
    EXPECT_TRUE(rig.column(rig.path.units(), "unitId").first().startsWith("a2-"));

    // Written elsewhere (the placement test): followed at once.
    rig.env.settings().setValue("learnerLevel", "A1");
    EXPECT_EQ(rig.path.level(), "A1");
    // D7 names no level, and the path then stands at A1 with that chip selected.
    rig.env.settings().setValue("learnerLevel", "D7");
    EXPECT_EQ(rig.path.level(), "A1");
    EXPECT_EQ(rig.column(rig.path.levels(), "selected").first(), "true");

    // The content's language names the key, not the stored learning language.
    rig.env.settings().setValue("learnLanguage", "en");
    EXPECT_EQ(rig.path.levelKey(), "learnerLevel");
    EXPECT_EQ(rig.path.level(), "A1");
    ContentStore english(LearnLanguage::en);
    rig.path.setContent(&english);
    // The stored language now says German while the content is English, and the key still takes
    // the content's suffix.
    rig.env.settings().setValue("learnLanguage", "de");
    EXPECT_EQ(rig.path.levelKey(), "learnerLevel-en");
    // The key without a suffix still holds D7, so B2 can come only from the English one.
    rig.env.settings().setValue("learnerLevel-en", "B2");
    EXPECT_EQ(rig.path.level(), "B2");
}

// A level written straight into the settings is not checked for units as a pick is, so the path
// can stand on an empty level and must count 0 of 0.
TEST(LevelPathTest, ALevelWithoutUnitsShowsNoRows)
{
    PathRig rig(FlowRig::Course::small);
    rig.env.settings().setValue("learnerLevel", "C1");
    EXPECT_EQ(rig.path.level(), "C1");
    EXPECT_EQ(rig.path.units()->count(), 0);
    EXPECT_EQ(rig.path.doneLine(), "0 of 0 units done");
}

// The signal carries the unit's id together with the level the path stands on, so the receiver
// need not look the level up. The blocks line names each block in order and repeats a kind that
// comes twice.
TEST(LevelPathTest, ARowAsksForItsUnitAtTheCurrentLevel)
{
    PathRig rig;
    QSignalSpy requested(&rig.path, &LevelPathModel::unitRequested);
    rig.path.openUnit("a1-u2");
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested.at(0), (QVariantList{"a1-u2", "A1"}));
    EXPECT_EQ(rig.column(rig.path.units(), "blocksLine").first(), "Words · Words · Grammar · Dialog · Review");
}

// The match is case-sensitive, and an unknown kind comes back unchanged: "lesson" becomes "Words",
// but "Lesson" and "quiz" stay as they are.
TEST(LevelPathTest, BlockKindsAreNamedExactly)
{
    const std::pair<const char *, const char *> cases[] = {
        {"lesson", "Words"},     {"grammar", "Grammar"}, {"review", "Review"},  {"dialog", "Dialog"},
        {"listening", "Listening"}, {"reading", "Reading"}, {"Lesson", "Lesson"}, {"quiz", "quiz"}};
    for (const auto &[kind, name] : cases)
        EXPECT_EQ(UnitRunnerBlocks::kindName(kind), name) << kind;
}
