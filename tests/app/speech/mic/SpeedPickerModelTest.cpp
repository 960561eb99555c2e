// The speed picker: 1× selected while "playbackRate" is absent, a choice stored at once, and a
// stored speed that is none of the three selecting nothing and kept.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/foundation/settings/AppSettings.h"
#include "app/speech/mic/SpeedPickerModel.h"
#include "tests/app/speech/mic/MicTestSupport.h"

using namespace quendal;
using namespace quendal::testing;

TEST(SpeedPickerModel, AbsentSettingShowsNormalSpeedAndAChoiceIsStoredAtOnce)
{
    MicTestEnvironment mic;
    SpeedPickerModel picker{mic.speech};
    EXPECT_EQ(picker.labels(), (QStringList{QStringLiteral("1×"), QStringLiteral("0.75×"), QStringLiteral("0.5×")}));
    // The index follows the order of the labels, so 0 is 1× and 2 is 0.5×.
    EXPECT_EQ(picker.selectedIndex(), 0);

    // Attached after construction, so the count covers only what choose() causes.
    QSignalSpy selected(&picker, &SpeedPickerModel::selectedIndexChanged);
    picker.choose(2);
    EXPECT_EQ(mic.env.settings().value(QStringLiteral("playbackRate")).toDouble(), 0.5);
    EXPECT_EQ(picker.selectedIndex(), 2);
    EXPECT_EQ(selected.count(), 1);
    // Indexes just past either end of the three labels are ignored: the selection and the rate
    // both stay as choose(2) left them.
    picker.choose(3);
    picker.choose(-1);
    EXPECT_EQ(picker.selectedIndex(), 2);
    EXPECT_EQ(mic.speech.playbackRate(), 0.5) << "what the players read";
}

TEST(SpeedPickerModel, AnUnofferedSpeedSelectsNothingAndStaysStored)
{
    MicTestEnvironment mic;
    mic.env.settings().setValue(QStringLiteral("playbackRate"), 0.6);
    // The value was written straight to the settings after the environment was built, so speech
    // has to read it again before the picker is made.
    mic.speech.reload();
    SpeedPickerModel picker{mic.speech};
    EXPECT_EQ(picker.selectedIndex(), -1);
    // Building the picker must not replace 0.6 with a speed it offers; only a choice does that.
    EXPECT_EQ(mic.env.settings().value(QStringLiteral("playbackRate")).toDouble(), 0.6);
    picker.choose(1);
    EXPECT_EQ(mic.env.settings().value(QStringLiteral("playbackRate")).toDouble(), 0.75);
    EXPECT_EQ(picker.selectedIndex(), 1);
}
