// The two race entries without a window: the public race's level (picked, else the learner's),
// mode and league, and "Find a race"; the private room's stations, mode and content, "Create
// room", and the join code with its rule for Join. Each ends in a signal with the chosen values;
// nothing leads to a race while the package is not ready.
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "app/foundation/settings/AppSettings.h"
#include "app/play/PrivateRoomModel.h"
#include "app/play/PublicRaceModel.h"
#include "app/race/client/RaceIdentity.h"
#include "tests/app/play/PlayTabRig.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// Both entry models sit over the rig's one RaceEnvironment, so they share its package state and
// settings. A test sets values through a model or straight in the settings, calls search(),
// create() or join(), and reads the outcome from a signal spy. Choices are written as they are
// made, which stored() checks by key. The models are members of the derived class, so they are
// gone before the rig's destructor takes the environment down.
class RaceEntries : public ::testing::Test, protected PlayTabRig {
protected:
    // Each test starts with the package ready. Without that, the three requests would emit
    // nothing, as the last test shows.
    RaceEntries()
    {
        packageReady(true);
        publicRace.setEnvironment(raceEnv.get());
        room.setEnvironment(raceEnv.get());
    }
    // Reads any value as text, so a station count of 50 compares equal to "50".
    QString stored(const char *key) { return env.settings().value(QString::fromLatin1(key)).toString(); }

    PublicRaceModel publicRace;
    PrivateRoomModel room;
};

} // namespace

TEST_F(RaceEntries, APublicRaceFollowsTheLearnersLevelUntilALevelIsPicked)
{
    // No level has been picked yet, so this one shows through in level(), the index and the league
    // line.
    LearnerSettings(env.settings(), LearnLanguage::de).setLevel(QStringLiteral("B1"));
    // The two levels get different points, so the league line shows which level it was read for:
    // 40 for B1, 250 for A2.
    RaceIdentity(env.settings()).storeStats({{"A2", 250}, {"B1", 40}});
    QSignalSpy search(&publicRace, &PublicRaceModel::searchRequested);
    EXPECT_EQ(publicRace.levels(), QStringList({"A1", "A2", "B1", "B2", "C1"}));
    EXPECT_EQ(publicRace.level(), QStringLiteral("B1"));
    EXPECT_EQ(publicRace.levelIndex(), 2);
    EXPECT_EQ(publicRace.leagueLine(), QStringLiteral("Bronze \u00B7 40"));
    publicRace.search();
    ASSERT_EQ(search.count(), 1);
    // takeFirst() also empties the spy, so the next search is again its first entry. Mixed is the
    // mode while none has been chosen.
    EXPECT_EQ(search.takeFirst(), QVariantList({"B1", QVariant::fromValue(RaceEntryModel::Mode::Mixed)}));

    publicRace.setLevel(QStringLiteral("A2"));
    publicRace.setMode(RaceEntryModel::Mode::Speaking);
    EXPECT_EQ(stored("racePublicLevel"), QStringLiteral("A2"));
    EXPECT_EQ(stored("raceMode"), QStringLiteral("speaking"));
    EXPECT_EQ(publicRace.leagueLine(), QStringLiteral("Silver \u00B7 250")) << "the league of the picked level";
    // Moves the learner's level after the pick. A model that still followed it would now show C1.
    LearnerSettings(env.settings(), LearnLanguage::de).setLevel(QStringLiteral("C1"));
    EXPECT_EQ(publicRace.level(), QStringLiteral("A2")) << "a picked level stays";
    publicRace.search();
    EXPECT_EQ(search.takeFirst(), QVariantList({"A2", QVariant::fromValue(RaceEntryModel::Mode::Speaking)}));

    // Stored texts are handed on as they stand.
    env.settings().setValue(QStringLiteral("racePublicLevel"), QString());
    // X9 is none of levels(), hence the index -1 below. The search still sends the text, so a
    // receiver can be handed a level outside the list.
    LearnerSettings(env.settings(), LearnLanguage::de).setLevel(QStringLiteral("X9"));
    EXPECT_EQ(publicRace.levelIndex(), -1);
    publicRace.search();
    EXPECT_EQ(search.takeFirst(), QVariantList({"X9", QVariant::fromValue(RaceEntryModel::Mode::Speaking)}));
    // A stored mode text that names none is no choice, and no choice stores nothing over it.
    env.settings().setValue(QStringLiteral("raceMode"), QStringLiteral("fast"));
    EXPECT_EQ(publicRace.mode(), RaceEntryModel::Mode::Other);
    publicRace.setMode(RaceEntryModel::Mode::Other);
    EXPECT_EQ(stored("raceMode"), QStringLiteral("fast"));
    publicRace.search();
    // Other travels in the signal like any mode, so a receiver has to cope with it.
    EXPECT_EQ(search.takeFirst(), QVariantList({"X9", QVariant::fromValue(RaceEntryModel::Mode::Other)}));
}

// The first four checks pin what a room starts with when nothing is stored: level A1, 10 stations,
// mixed mode and mixed content.
TEST_F(RaceEntries, ARoomIsCreatedWithTheStoredChoices)
{
    QSignalSpy create(&room, &PrivateRoomModel::createRoomRequested);
    EXPECT_EQ(room.level(), QStringLiteral("A1"));
    EXPECT_EQ(room.stations(), 10);
    EXPECT_EQ(room.mode(), RaceEntryModel::Mode::Mixed);
    EXPECT_EQ(room.focus(), QStringLiteral("mixed"));
    room.setStations(50);
    room.setMode(RaceEntryModel::Mode::Silent);
    room.setFocus(QStringLiteral("grammar"));
    room.create();
    EXPECT_EQ(stored("raceStations"), QStringLiteral("50"));
    EXPECT_EQ(stored("raceMode"), QStringLiteral("silent"));
    EXPECT_EQ(stored("raceFocus"), QStringLiteral("grammar"));
    ASSERT_EQ(create.count(), 1);
    // The room sends its mode as the stored text, while the public race sends the enum value.
    EXPECT_EQ(create.takeFirst(), QVariantList({"A1", 50, "silent", "grammar"}));
    // The mode is shared: the public race shows the one chosen here.
    EXPECT_EQ(publicRace.mode(), RaceEntryModel::Mode::Silent);
}

// Blanks at the ends do not count towards the four characters, but inner ones do: "  abc1 " leaves
// four and sends "ABC1", while "ab cd" has five and keeps its blank.
TEST_F(RaceEntries, JoinNeedsFourCharactersBetweenTheBlanksAndSendsTheCodeUpperCased)
{
    struct Case {
        const char *typed;
        bool enabled;
        const char *code;
    };
    const Case cases[] = {
        {"  abc1 ", true, "ABC1"},
        {"abc", false, ""},
        {"    ", false, ""},
        {"\tx7-q\t", true, "X7-Q"},
        {"ab cd", true, "AB CD"},
        {"k3xp9w", true, "K3XP9W"},
        {"", false, ""},
    };
    QSignalSpy join(&room, &PrivateRoomModel::joinRoomRequested);
    for (const Case &c : cases) {
        room.setJoinCode(QString::fromUtf8(c.typed));
        EXPECT_EQ(room.canJoin(), c.enabled) << c.typed;
        // Called for refused codes too: join() has to check the rule itself and not rely on a
        // disabled button.
        room.join();
        if (c.enabled) {
            ASSERT_EQ(join.count(), 1) << c.typed;
            // Taking the signal out brings the spy back to zero, which the counts of the following
            // cases depend on.
            EXPECT_EQ(join.takeFirst().first().toString().toStdString(), c.code);
        } else {
            EXPECT_EQ(join.count(), 0) << c.typed;
        }
        // Trimming and upper-casing touch only the code that is sent. Doing either in the field
        // would change the text under the learner's typing.
        EXPECT_EQ(room.joinCode(), QString::fromUtf8(c.typed)) << "the field keeps what was typed";
    }
}

TEST_F(RaceEntries, NothingLeadsToARaceWhileThePackageIsNotReadyButChoicesAreKept)
{
    QSignalSpy search(&publicRace, &PublicRaceModel::searchRequested);
    QSignalSpy create(&room, &PrivateRoomModel::createRoomRequested);
    QSignalSpy join(&room, &PrivateRoomModel::joinRoomRequested);
    QSignalSpy joinable(&room, &PrivateRoomModel::joinCodeChanged);
    room.setJoinCode(QStringLiteral("ABCD"));
    // Shows that the code alone is good enough, so the later refusal can only come from the
    // package.
    ASSERT_TRUE(room.canJoin());
    // Drops the signals caused by typing the code, so that the count below belongs to the package
    // change.
    joinable.clear();

    packageReady(false);
    EXPECT_FALSE(publicRace.packageReady());
    EXPECT_FALSE(room.packageReady());
    EXPECT_FALSE(room.canJoin());
    // joinCodeChanged also announces canJoin(). At least one signal is asked for, since repeats do
    // no harm.
    EXPECT_GE(joinable.count(), 1) << "Join follows the package";
    publicRace.setLevel(QStringLiteral("B2"));
    room.setStations(20);
    EXPECT_EQ(publicRace.level(), QStringLiteral("B2"));
    EXPECT_EQ(room.stations(), 20);
    publicRace.search();
    room.create();
    room.join();
    // Counts cannot be negative, so a sum of zero means that none of the three signals was sent.
    EXPECT_EQ(search.count() + create.count() + join.count(), 0);

    // The code typed before the package went away is still there, so Join works again without new
    // input.
    packageReady(true);
    EXPECT_TRUE(room.canJoin());
    room.join();
    EXPECT_EQ(join.count(), 1);
}
