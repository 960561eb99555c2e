// A new learner of Persian, English their own language: Persian picked in the welcome, the level
// test once the package has brought its cards, unit 1 through every block with every speaking
// step said by espeak-ng's Persian voice (once with a typical learner's error: q said as g, x as
// k or ɑ as a), Free Speech, a sound topic of Persian, no spelling (Persian has no spelling
// table), the first gate of a road, a quick-pick game, and German chosen in between: each
// language keeps its own progress. Persian is written right to left in its own script.
#include <gtest/gtest.h>

#include "app/lessons/UnitRunnerModel.h"
#include "core/sounds/SpeakProfile.h"
#include "tests/journey/Journey.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

class PersianJourney : public Journey {
protected:
    PersianJourney() { shots = QStringLiteral("persian"); }
};

} // namespace

TEST_F(PersianJourney, ALearnerOfPersianSpeaksThroughUnitOneDrivesPlaysAndKeepsGermanApart)
{
    ASSERT_NO_FATAL_FAILURE(firstStart(CEFRLevel::a1, LearnLanguage::fa, QStringLiteral("en")));

    UnitRunnerModel *runner = startFirstUnit();
    ASSERT_NE(runner, nullptr);
    ASSERT_NO_FATAL_FAILURE(walkUnit(*runner));
    ASSERT_NE(shown(QStringLiteral("way.learned")), nullptr);
    snap("learn-tab-after-unit");

    ASSERT_NO_FATAL_FAILURE(speakFreely(QString::fromUtf8("من در خانه هستم")));
    ASSERT_NO_FATAL_FAILURE(visitASoundTopic());
    // Persian has no spelling table: the Speak tab offers no spelling.
    ASSERT_FALSE(SpeakProfile::persian().spelling.has_value());
    ASSERT_NO_FATAL_FAILURE(openTab(QStringLiteral("practice")));
    EXPECT_NE(shown(QStringLiteral("speak.free")), nullptr);
    EXPECT_EQ(findShownItem(window->contentItem(), QStringLiteral("speak.spelling")), nullptr);

    ASSERT_NO_FATAL_FAILURE(driveTheFirstGateFromTheLearnTab(QStringLiteral("level-A1")));

    const GamePlayed played = playAGame(QStringLiteral("blitz"));
    EXPECT_GT(played.rounds, 0);
    EXPECT_EQ(played.correct, played.rounds - 1);

    ASSERT_NO_FATAL_FAILURE(learnGermanAndComeBack(QStringLiteral("Fahrrad"), QStringLiteral("bicycle")));
}
