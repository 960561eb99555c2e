/*
 * Plays tiny hand-made buffers through a mixer and compares the output with sums worked out by
 * hand, the main volume divided out again.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/road/scene/SoundMixer.h"

using namespace quendal;

namespace {
SoundMixer::Samples samples(std::vector<float> values) { return std::make_shared<const std::vector<float>>(std::move(values)); }
std::vector<float> render(SoundMixer &mixer, int frames)
{
    // Starts at 99, so a frame left unwritten shows up as a wrong value.
    std::vector<float> out(static_cast<std::size_t>(frames), 99.0f);
    mixer.render(out.data(), frames);
    for (float &v : out)
        v /= SoundMixer::kMainVolume;
    return out;
}
} // namespace

TEST(SoundMixer, HalfRateLoopsInterpolateAcrossTheirSeamAndOneShotsEnd)
{
    SoundMixer mixer;
    mixer.setVolume(SoundPlayer::ambienceA, 1.0f);
    mixer.play(SoundPlayer::ambienceA, samples({0.0f, 0.4f}), 0.5, true);
    const auto loop = render(mixer, 6);
    // Half a sample per frame: position 1.5 lies between 0.4 and the loop's first value 0, hence
    // 0.2.
    const float expected[] = {0.0f, 0.2f, 0.4f, 0.2f, 0.0f, 0.2f};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(loop[i], expected[i], 1e-6f) << i;

    mixer.stop(SoundPlayer::ambienceA);
    mixer.play(SoundPlayer::effects, samples({0.1f, 0.2f}));
    mixer.setVolume(SoundPlayer::ambienceB, 0.5f);
    mixer.play(SoundPlayer::ambienceB, samples({0.4f}), 1.0, true);
    const auto mixed = render(mixer, 4);
    // 0.1 + 0.4 * 0.5 = 0.3 and 0.2 + 0.2 = 0.4, then the loop alone.
    const float sums[] = {0.3f, 0.4f, 0.2f, 0.2f};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(mixed[i], sums[i], 1e-6f) << i;
    EXPECT_FALSE(mixer.isPlaying(SoundPlayer::effects));
    EXPECT_TRUE(mixer.isPlaying(SoundPlayer::ambienceB));
}
