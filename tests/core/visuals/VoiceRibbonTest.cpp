#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/visuals/VoiceRibbon.h"

using namespace quendal;

namespace {

constexpr int kFrame = 320;

// One frame per level: a square wave of ±level, so each frame's RMS is exactly its level.
std::vector<float> framesAt(const std::vector<float> &levels)
{
    std::vector<float> samples;
    for (float level : levels)
        for (int i = 0; i < kFrame; ++i)
            samples.push_back(i % 2 == 0 ? level : -level);
    return samples;
}

void expectNear(const std::vector<double> &got, const std::vector<double> &expected)
{
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-6) << "frame " << i;
}

std::vector<RibbonFrame> ribbon(const std::vector<double> &thickness)
{
    std::vector<RibbonFrame> out;
    for (std::size_t i = 0; i < thickness.size(); ++i)
        out.push_back({thickness[i], "c" + std::to_string(i)});
    return out;
}

} // namespace

TEST(VoiceRibbon, FramesAreWhole320SampleSteps)
{
    EXPECT_TRUE(VoiceRibbon::thickness(std::vector<float>(319, 0.5F)).empty());
    EXPECT_EQ(VoiceRibbon::thickness(std::vector<float>(640, 0.5F)).size(), 2U);
    EXPECT_EQ(VoiceRibbon::thickness(std::vector<float>(959, 0.5F)).size(), 2U);
    EXPECT_TRUE(VoiceRibbon::thickness({}).empty());
    EXPECT_TRUE(VoiceRibbon::thickness(std::vector<float>(640, 0.5F), 0).empty());
    EXPECT_TRUE(VoiceRibbon::thickness(std::vector<float>(640, 0.5F), -3).empty());
}

TEST(VoiceRibbon, ThicknessIsSmoothedLevelOverThe97thPercentile)
{
    struct Case {
        const char *name;
        std::vector<float> levels;
        std::vector<double> thickness;
    };
    std::vector<float> oneIn100(100, 0.0F);
    oneIn100[50] = 0.5F;
    std::vector<double> capped(100, 0.0);
    capped[49] = capped[50] = capped[51] = 1.0;
    const std::vector<Case> cases{
        {"constant level", {0.3F, 0.3F, 0.3F, 0.3F}, {1, 1, 1, 1}},
        {"one loud frame among 9 silent", {0, 0, 0, 0, 0.4F, 0, 0, 0, 0, 0}, {0, 0, 0, 0.25, 0.5, 0.25, 0, 0, 0, 0}},
        {"one loud frame among 99 silent: floor reference, capped", oneIn100, capped},
        {"silence", {0, 0, 0}, {0, 0, 0}},
        {"single frame", {0.2F}, {1}},
        {"a missing neighbour is the frame itself", {0.4F, 0.2F, 0, 0}, {0.875, 0.5, 0.125, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(VoiceRibbon::thickness(framesAt(c.levels)), c.thickness);
    }
}

TEST(VoiceRibbon, PartialLastFrameAndFramesBeyondTheSamples)
{
    // 1.5 frames of 0.4, then a count of 4: frame 1 averages over its 160 samples, 2 and 3 are 0.
    std::vector<float> samples = framesAt({0.4F, 0.4F});
    samples.resize(480);
    expectNear(VoiceRibbon::thickness(samples, 4), {1, 0.75, 0.25, 0});
    // Without a count the half frame is dropped.
    expectNear(VoiceRibbon::thickness(samples), {1});
}

TEST(VoiceRibbon, BrokenSamplesStayOnTheScale)
{
    std::vector<float> samples = framesAt({0.5F, 0.5F, 0.5F});
    for (int i = 0; i < kFrame; ++i)
        samples[static_cast<std::size_t>(i)] = std::numeric_limits<float>::quiet_NaN();
    samples[2 * kFrame] = std::numeric_limits<float>::infinity();
    const auto t = VoiceRibbon::thickness(samples);
    ASSERT_EQ(t.size(), 3U);
    for (double v : t) {
        EXPECT_FALSE(std::isnan(v));
        EXPECT_GE(v, 0.0);
        EXPECT_LE(v, 1.0);
    }
    EXPECT_LT(t[0], t[1]); // the NaN frame is silent
}

TEST(VoiceRibbon, ClassesCarryThroughBlankFramesWhileTheVoiceIsLoud)
{
    const std::vector<std::string> names{"a", "b", "n"};
    const std::vector<std::vector<double>> posteriors{
        {0.1, 0.3, 0.0}, {0.7, 0.1, 0.1}, {0.0, 0.9, 0.0}, {0.0, 0.0, 0.1},
    };
    const std::vector<double> blank{0.9, 0.2, 0.9, 0.9};
    using Classes = std::vector<std::optional<std::string>>;
    EXPECT_EQ(VoiceRibbon::frameClasses(posteriors, blank, names, {0.5, 0.5, 0.5, 0.5}, 0.06),
              (Classes{std::nullopt, "a", "a", "a"}));
    // A quiet frame shows nothing but does not end the carried class.
    EXPECT_EQ(VoiceRibbon::frameClasses(posteriors, blank, names, {0.5, 0.5, 0.06, 0.07}, 0.06),
              (Classes{std::nullopt, "a", std::nullopt, "a"}));
    // Frames past the probabilities keep the current class; past the levels there is nothing.
    EXPECT_EQ(VoiceRibbon::frameClasses(posteriors, blank, names, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, 0.06),
              (Classes{std::nullopt, "a", "a", "a", "a", "a"}));
    EXPECT_EQ(VoiceRibbon::frameClasses(posteriors, blank, names, {0.5}, 0.06), (Classes{std::nullopt}));
}

TEST(VoiceRibbon, MostProbableClassWinsAndTheEarlierOnATie)
{
    const std::vector<std::string> names{"a", "b", "n"};
    using Classes = std::vector<std::optional<std::string>>;
    const auto classes = [&](const std::vector<std::vector<double>> &rows) {
        return VoiceRibbon::frameClasses(rows, std::vector<double>(rows.size(), 0.1), names,
                                         std::vector<double>(rows.size(), 1.0), 0.06);
    };
    EXPECT_EQ(classes({{0.2, 0.4, 0.4}}), (Classes{"b"}));
    EXPECT_EQ(classes({{0.0, 0.0, 0.7}, {0.5, 0.5, 0.0}}), (Classes{"n", "a"}));
    // Rows that name no class leave the current one; columns beyond the names are ignored.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(classes({{0.0, 0.9, 0.0}, {}, {nan, nan, nan}, {nan, 0.1, 0.2, 0.99}}), (Classes{"b", "b", "b", "n"}));
    // A blank probability of 0.5 or more (or NaN) does not change the class.
    EXPECT_EQ(VoiceRibbon::frameClasses({{0.9, 0.1, 0}, {0, 0.9, 0}, {0, 0, 0.9}}, {0.1, 0.5, nan}, names,
                                        {1, 1, 1}, 0.06),
              (Classes{"a", "a", "a"}));
}

TEST(VoiceRibbon, FramesPairThicknessWithClasses)
{
    EXPECT_EQ(VoiceRibbon::frames({0.5, 0.2, 0.9}, {"a", std::nullopt}),
              (std::vector<RibbonFrame>{{0.5, "a"}, {0.2, std::nullopt}, {0.9, std::nullopt}}));
    EXPECT_EQ(VoiceRibbon::frames({0.5}, {"a", "b"}), (std::vector<RibbonFrame>{{0.5, "a"}}));
    EXPECT_TRUE(VoiceRibbon::frames({}, {"a"}).empty());
}

TEST(VoiceRibbon, TrimmingKeepsTheVoicedPartWithPadding)
{
    struct Case {
        const char *name;
        std::vector<double> thickness;
        int padding;
        std::size_t first;
        std::size_t count;
    };
    const std::vector<Case> cases{
        {"middle", {0, 0, 0, 0, 0.5, 0.3, 0.2, 0, 0, 0}, 2, 2, 7},
        {"at the start", {0.5, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 2, 0, 3},
        {"at the end", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0.07}, 2, 7, 3},
        {"quiet gap inside is kept", {0, 0, 0, 0.5, 0, 0, 0.5, 0, 0, 0}, 1, 2, 6},
        {"padding wider than the list", {0, 0.5, 0}, 5, 0, 3},
        {"negative padding counts as none", {0, 0, 0.5, 0.5, 0, 0}, -4, 2, 2},
        {"nothing above the threshold", {0, 0.06, 0.01}, 2, 0, 3},
        {"empty", {}, 2, 0, 0},
    };
    for (const auto &c : cases) {
        const auto frames = ribbon(c.thickness);
        const auto got = VoiceRibbon::trimmed(frames, c.padding, VoiceRibbon::kThreshold);
        const std::vector<RibbonFrame> expected(frames.begin() + static_cast<std::ptrdiff_t>(c.first),
                                                frames.begin() + static_cast<std::ptrdiff_t>(c.first + c.count));
        EXPECT_EQ(got.frames, expected) << c.name;
        EXPECT_EQ(got.offset, static_cast<int>(c.first)) << c.name;
    }
}
