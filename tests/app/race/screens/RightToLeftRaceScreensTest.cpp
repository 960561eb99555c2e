// A race station in Persian: the sentence to speak runs from the right edge of the card, a Latin
// name inside it in its place.
#include <QQuickItem>
#include <gtest/gtest.h>

#include "support/ReadingSide.h"
#include "tests/app/race/screens/RaceScreenRig.h"
#include "tests/support/OffscreenView.h"

using namespace quendal;
using namespace quendal::testing;

TEST(RightToLeftRaceScreens, APersianPromptReadsFromTheRight)
{
    RaceScreenRig rig(LearnLanguage::fa);
    ASSERT_TRUE(rig.loaded);
    RaceStation speak = test::station(1, RaceStationKind::speak, "این کتاب مال Sara است.", 0);
    speak.word = "کتاب";
    OffscreenView screen{"rtl"};
    QQuickItem *view = screen.show("RaceView", {{"env", QVariant::fromValue(rig.raceEnv.get())}});
    ASSERT_NE(view, nullptr);
    auto *race = view->property("model").value<RaceViewModel *>();
    ASSERT_NE(race, nullptr);
    race->open(rig.raceEnv.get(), test::raceOf({speak}, "PERSIAN"));
    race->appear();
    ASSERT_TRUE(rig.untilTask(*race));
    QQuickItem *prompt = screen.item("race.card.prompt");
    ASSERT_TRUE(prompt && prompt->isVisible());
    EXPECT_EQ(prompt->property("effectiveHorizontalAlignment").toInt(), Qt::AlignRight);
    const auto [light, dark] = screen.grabBoth(QStringLiteral("race-station-fa"));
    EXPECT_TRUE(inkAtRight(light, prompt));
    EXPECT_TRUE(inkAtRight(dark, prompt));
}
