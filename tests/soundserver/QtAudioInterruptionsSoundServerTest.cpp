// The real interruptions against a sound server this process starts, ends and starts again: a
// running capture or playback stream of the app that the server's end cuts begins an
// interruption, and the server back on the same socket ends it.
//
// Qt 6.4 tries to reconnect once, three seconds after losing the server, so the server comes back
// as soon as the loss has been seen. After such a reconnect a second end of the server went
// unreported here: each case gets a process of its own (tests/CMakeLists.txt).
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include "app/audio/QtAudioInput.h"
#include "app/audio/QtAudioInterruptions.h"
#include "app/audio/QtAudioOutput.h"
#include "support/SoundServer.h"

using namespace quendal;
using quendal::testing::SoundServer;

namespace {

constexpr int kLimitMs = 15000;

using OpenStream = std::function<std::shared_ptr<void>(QtAudioInterruptions &interruptions, SoundServer &server)>;

std::shared_ptr<void> capture(QtAudioInterruptions &interruptions, SoundServer &server)
{
    auto input = std::make_shared<QtAudioInput>();
    interruptions.watch(*input);
    EXPECT_GT(input->inputFormat().sampleRate(), 0);
    input->startCapture();
    EXPECT_TRUE(server.waitForMicrophoneClient());
    return input;
}

std::shared_ptr<void> playback(QtAudioInterruptions &interruptions, SoundServer &)
{
    auto output = std::make_shared<QtAudioOutput>();
    interruptions.watch(*output);
    EXPECT_TRUE(output->start(16000, [](float *out, int frames) { std::fill(out, out + frames, 0.0f); }));
    EXPECT_TRUE(output->isRunning());
    return output;
}

// Opens the stream, ends the server by its pid and starts it again.
void serverEndsAndReturns(const OpenStream &open)
{
    static bool restartedHere = false;
    if (std::exchange(restartedHere, true))
        GTEST_SKIP() << "the server was already restarted in this process; run each case alone (ctest does)";
    SoundServer &server = SoundServer::shared();
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    QtAudioInterruptions interruptions;
    QSignalSpy began(&interruptions, &AudioInterruptions::began);
    QSignalSpy ended(&interruptions, &AudioInterruptions::ended);
    const std::shared_ptr<void> stream = open(interruptions, server);
    ASSERT_FALSE(::testing::Test::HasFailure());
    EXPECT_FALSE(began.wait(300)) << "a running stream is no interruption";

    server.stop();
    ASSERT_TRUE(began.count() > 0 || began.wait(kLimitMs));
    EXPECT_TRUE(interruptions.interrupted());
    EXPECT_FALSE(QtAudioInterruptions::defaultInputOpens());

    ASSERT_TRUE(server.start()) << server.error().toStdString();
    ASSERT_TRUE(ended.count() > 0 || ended.wait(kLimitMs));
    EXPECT_FALSE(interruptions.interrupted());
    EXPECT_EQ(began.count(), 1);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_TRUE(QtAudioInterruptions::defaultInputOpens());
}

} // namespace

TEST(QtAudioInterruptionsSoundServerTest, TheServersEndCutsTheCaptureAndItsReturnEndsTheInterruption)
{
    serverEndsAndReturns(capture);
}

TEST(QtAudioInterruptionsSoundServerTest, TheServersEndCutsThePlaybackAndItsReturnEndsTheInterruption)
{
    serverEndsAndReturns(playback);
}
