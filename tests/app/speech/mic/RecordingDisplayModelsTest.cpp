// The quality banner's verdict and soft warnings, and the level meter's fill, colour and spoken
// value as the views read them.
#include <gtest/gtest.h>

#include "app/speech/mic/LevelMeterModel.h"
#include "app/speech/mic/QualityBannerModel.h"

using namespace quendal;

TEST(QualityBannerModel, AnAcceptedTakeListsTheGatesWarningsInOrder)
{
    QualityBannerModel banner;
    // No quality is set beforehand, so ok() below relies on the verdict a new banner starts with.
    // Both cut-off flags are set, yet they only add warnings and leave the verdict alone.
    banner.setMeasurement(AudioMeasurement{.duration = 1, .startsAbruptly = true, .endsAbruptly = true});
    EXPECT_TRUE(banner.ok());
    EXPECT_EQ(banner.message(), QStringLiteral("Recording is fine."));
    EXPECT_EQ(banner.symbol(), QStringLiteral("checkmark.circle.fill"));
    EXPECT_EQ(banner.tone(), QStringLiteral("success"));
    EXPECT_EQ(banner.warningMessages(),
              (QStringList{QStringLiteral("The beginning was cut off. Please wait a moment before you start speaking."),
                           QStringLiteral("The end was cut off. Please keep recording a moment after the last word.")}));
    EXPECT_EQ(banner.warnings().count(), 2);

    // A rejected take shows only its own message, in orange.
    banner.setQuality(RecordingQuality::tooQuiet);
    // The test has not cleared the measurement, so the zero count below shows that the rejection
    // itself hides both warnings.
    EXPECT_EQ(banner.message(), QStringLiteral("Too quiet. Please move closer to the microphone."));
    EXPECT_EQ(banner.symbol(), QStringLiteral("exclamationmark.triangle.fill"));
    EXPECT_EQ(banner.tone(), QStringLiteral("warning"));
    EXPECT_EQ(banner.warnings().count(), 0);

    // Accepted without a measurement: the message alone.
    banner.setQuality(RecordingQuality::ok);
    // Cleared explicitly because the measurement set at the start carries both flags, which an
    // accepted verdict would list.
    banner.setMeasurement(std::nullopt);
    EXPECT_EQ(banner.warnings().count(), 0);
}

TEST(QualityBannerModel, ViewsNameTheVerdictAndTheMeasurementByField)
{
    QualityBannerModel banner;
    // setProperty finds the property by its name at run time, so the typed getter is what proves
    // that the string arrived.
    banner.setProperty("quality", QStringLiteral("tooShort"));
    EXPECT_EQ(banner.quality(), RecordingQuality::tooShort);
    banner.setProperty("quality", QStringLiteral("tooShortish")); // no such verdict: kept as it was
    EXPECT_EQ(banner.quality(), RecordingQuality::tooShort);

    banner.setProperty("quality", QStringLiteral("ok"));
    // A field left out of the map reads as false, so this gives one warning, not two.
    banner.setProperty("measurement", QVariantMap{{QStringLiteral("endsAbruptly"), true}});
    ASSERT_TRUE(banner.measurement());
    EXPECT_TRUE(banner.measurement()->endsAbruptly);
    EXPECT_FALSE(banner.measurement()->startsAbruptly);
    EXPECT_EQ(banner.warningMessages().size(), 1);
    // An empty map means no measurement at all, not one with every flag false.
    banner.setProperty("measurement", QVariantMap{});
    EXPECT_FALSE(banner.measurement());
}

TEST(LevelMeterModel, FillColourAndSpokenValue)
{
    LevelMeterModel meter;
    EXPECT_DOUBLE_EQ(meter.fill(), 0) << "the recorder's floor";
    meter.setLevelDBFS(-23.7);
    meter.setPeakDBFS(-6);
    // The scale spans 60 dB up to 0 dBFS: −23.7 lies 36.3 above −60, so the fill is 0.605.
    EXPECT_NEAR(meter.fill(), 36.3 / 60, 1e-9);
    EXPECT_EQ(meter.tone(), QStringLiteral("green"));
    // The fraction is dropped, not rounded: −23.7 is spoken as −23, where rounding would give −24.
    EXPECT_EQ(meter.accessibleValue(), QStringLiteral("-23 dB"));
    meter.setPeakDBFS(-0.5);
    // Only the peak has changed since the green check, so the peak alone can turn the meter red.
    EXPECT_EQ(meter.tone(), QStringLiteral("red"));
    meter.setPeakDBFS(-1);
    meter.setLevelDBFS(-55);
    EXPECT_EQ(meter.tone(), QStringLiteral("yellow"));
}
