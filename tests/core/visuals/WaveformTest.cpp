// The waveform's bars: how many fit, which samples each one covers, the mark of a span and
// the time under a tap.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/visuals/Waveform.h"

using namespace quendal;

TEST(Waveform, BarCountIsAThirdOfTheWidthAndNeverZero)
{
    EXPECT_EQ(Waveform::barCount(900), 300);
    EXPECT_EQ(Waveform::barCount(901.9), 300);
    EXPECT_EQ(Waveform::barCount(2.9), 1);
    EXPECT_EQ(Waveform::barCount(0), 1);
    EXPECT_EQ(Waveform::barCount(-5), 1);
    EXPECT_EQ(Waveform::barCount(std::numeric_limits<double>::quiet_NaN()), 1);
}

TEST(Waveform, ALongTakeGivesOneBarPerWindowAndLeavesItsTailUndrawn)
{
    // 1,000 samples over 300 bars: windows of 3, the last 100 samples drawn by no bar.
    std::vector<float> samples(1000, 0.0f);
    samples[0] = 0.1f;    // bar 0
    samples[5] = -0.2f;   // bar 1 (3 … 5), negative counts by its size
    samples[899] = 0.3f;  // the last bar's last sample
    samples[900] = 1.0f;  // past the last window: never drawn
    samples[999] = 1.0f;
    const std::vector<float> bars = Waveform::reduce(samples, 300);
    ASSERT_EQ(bars.size(), 300u);
    EXPECT_FLOAT_EQ(bars[0], 0.16f);
    EXPECT_FLOAT_EQ(bars[1], 0.32f);
    EXPECT_FLOAT_EQ(bars[2], 0.0f);
    EXPECT_FLOAT_EQ(bars[299], 0.48f);
}

TEST(Waveform, AShortTakeGivesOneBarPerSampleCappedAtFullHeight)
{
    const std::vector<float> samples{0.0f, 0.5f, -0.9f, 0.7f, 0.1f, 0.2f, 0.3f, 0.4f, 0.6f, 0.8f};
    const std::vector<float> bars = Waveform::reduce(samples, 300);
    ASSERT_EQ(bars.size(), 10u);
    EXPECT_FLOAT_EQ(bars[0], 0.0f);
    EXPECT_FLOAT_EQ(bars[1], 0.8f);
    EXPECT_FLOAT_EQ(bars[2], 1.0f);
    EXPECT_FLOAT_EQ(bars[3], 1.0f);
    for (int i : {0, 1, 9})
        EXPECT_DOUBLE_EQ(Waveform::barX(i), 3.0 * i + 1);
    EXPECT_DOUBLE_EQ(Waveform::barX(9), 28);
}

TEST(Waveform, EmptyAndBrokenSamples)
{
    EXPECT_TRUE(Waveform::reduce({}, 300).empty());
    const std::vector<float> odd{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 0.25f};
    const std::vector<float> bars = Waveform::reduce(odd, 300);
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_FLOAT_EQ(bars[0], 0.0f);
    EXPECT_FLOAT_EQ(bars[1], 1.0f);
    EXPECT_FLOAT_EQ(bars[2], 0.4f);
}

TEST(Waveform, SilenceStillDrawsAOnePointTick)
{
    EXPECT_DOUBLE_EQ(Waveform::barHalfLength(0, 72), 0.5);
    EXPECT_DOUBLE_EQ(Waveform::barHalfLength(0.5, 72), 18);
    EXPECT_DOUBLE_EQ(Waveform::barHalfLength(1, 72), 36);
}

TEST(Waveform, HighlightAndTapFollowTheDuration)
{
    // A point in time is still a 2-point mark, here in the middle of the view.
    EXPECT_EQ(Waveform::highlight(1.0, 1.0, 2.0, 300), (Waveform::Span{150, 2}));
    EXPECT_EQ(Waveform::highlight(0.5, 1.5, 2.0, 300), (Waveform::Span{75, 150}));
    EXPECT_EQ(Waveform::highlight(0.5, 1.5, 0, 300), std::nullopt);

    EXPECT_EQ(Waveform::timeAt(300, 300, 2.5), 2.5); // the right edge is the whole take
    EXPECT_EQ(Waveform::timeAt(75, 300, 2.0), 0.5);
    EXPECT_EQ(Waveform::timeAt(75, 300, 0), std::nullopt);
    EXPECT_EQ(Waveform::timeAt(75, 0, 2.0), std::nullopt);
}
