// The playback bar: the whole file unpadded or a range padded, once or looped; the play button's
// label; the repeat toggle that survives the player's own stop-before-play and turns off when
// the playback ends or is stopped from elsewhere.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/audio/AudioPlayer.h"
#include "app/foundation/time/VirtualTime.h"
#include "app/speech/mic/PlaybackBarModel.h"
#include "tests/support/FakeAudioOutput.h"

using namespace quendal;
using Range = AudioPlayer::TimeRange;

namespace {

struct PlaybackBarModelTest : ::testing::Test {
    PlaybackBarModelTest()
    {
        bar.setScheduler(&time);
        bar.setPlayer(&player);
    }

    // A silent take of `seconds`.
    void load(double seconds)
    {
        player.setFile(AudioFile::fromSamples(std::vector<float>(std::size_t(seconds * 16000), 0.0f), 16000));
    }
    // The next pass of the event loop, when the bar looks at the player again.
    void redraw() { time.runDue(); }

    std::shared_ptr<FakeAudioOutput> output = std::make_shared<FakeAudioOutput>();
    VirtualTime time;
    AudioPlayer player{output, time};
    PlaybackBarModel bar;
};

} // namespace

TEST_F(PlaybackBarModelTest, PlaysTheWholeFileUnpaddedOrTheRangePadded)
{
    load(2.0);
    bar.play();
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(player.currentRange(), (Range{0, 2.0}));
    EXPECT_FALSE(player.loop());
    EXPECT_EQ(bar.playTitle(), QStringLiteral("Stop"));
    EXPECT_EQ(bar.playSymbol(), QStringLiteral("stop.fill"));

    bar.play(); // stops
    redraw();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(bar.playTitle(), QStringLiteral("Me"));
    EXPECT_EQ(bar.playSymbol(), QStringLiteral("person.wave.2.fill"));

    bar.setRange(Range{0.3, 0.9});
    bar.play();
    ASSERT_TRUE(player.currentRange());
    EXPECT_DOUBLE_EQ(player.currentRange()->start, 0.3 - AudioPlayer::kDefaultPadding);
    EXPECT_DOUBLE_EQ(player.currentRange()->end, 0.9 + AudioPlayer::kDefaultPadding);
    EXPECT_FALSE(player.loop());
}

TEST_F(PlaybackBarModelTest, WithoutAFileNothingPlaysAndTheLabelStaysMe)
{
    EXPECT_DOUBLE_EQ(player.duration(), 0);
    bar.play();
    redraw();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(bar.playTitle(), QStringLiteral("Me"));
    // Nor does the repeat toggle stay on over silence.
    bar.toggleRepeat();
    redraw();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(bar.looping());
    EXPECT_EQ(bar.repeatName(), QStringLiteral("Repeat"));
}

TEST_F(PlaybackBarModelTest, RepeatRestartsTheSameSpanLoopedAndOutlivesThePlayersOwnStop)
{
    load(2.0);
    bar.setRange(Range{0.3, 0.9});
    bar.play();
    redraw();
    const auto single = player.currentRange();

    bar.toggleRepeat(); // the player stops and starts again inside this one call
    redraw();
    EXPECT_TRUE(bar.looping());
    EXPECT_TRUE(player.isPlaying());
    EXPECT_TRUE(player.loop());
    EXPECT_EQ(player.currentRange(), single);
    EXPECT_EQ(bar.repeatName(), QStringLiteral("Stop repeating"));
    // A looped playback offers "Me", which stops it and turns the toggle off.
    EXPECT_EQ(bar.playTitle(), QStringLiteral("Me"));
    bar.play();
    redraw();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(bar.looping());
    EXPECT_EQ(bar.repeatName(), QStringLiteral("Repeat"));
}

TEST_F(PlaybackBarModelTest, TheToggleTurnsOffWhenThePlaybackIsStoppedElsewhereOrByItself)
{
    load(1.0);
    bar.toggleRepeat();
    redraw();
    EXPECT_TRUE(player.loop());
    EXPECT_EQ(player.currentRange(), (Range{0, 1.0})) << "the whole file, unpadded";
    player.stop(); // the screen stops it
    redraw();
    EXPECT_FALSE(bar.looping());

    bar.toggleRepeat();
    redraw();
    bar.toggleRepeat(); // off again
    redraw();
    EXPECT_FALSE(bar.looping());
    EXPECT_FALSE(player.isPlaying());

    // Another play started from elsewhere while looping does not count as an end.
    bar.toggleRepeat();
    redraw();
    player.play(0, 0.5, true, false);
    redraw();
    EXPECT_TRUE(bar.looping());
}
