#pragma once
// A recorder on a fake microphone, in virtual time, with its own log.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/audio/AudioRecorder.h"
#include "support/FakeAudioInput.h"
#include "support/TempAppEnvironment.h"

namespace quendal::testing {

// `count` samples of a 440 Hz tone at `amplitude`, 16 kHz.
inline std::vector<float> tone(std::size_t count, double amplitude = 0.5, double hz = 440.0, double rate = 16000.0)
{
    std::vector<float> out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<float>(amplitude * std::sin(2 * M_PI * hz * double(i) / rate));
    return out;
}

class RecorderFixture : public ::testing::Test {
protected:
    // Ten seconds of tone unless a test feeds something else.
    std::shared_ptr<FakeAudioInput> mic = std::make_shared<FakeAudioInput>(tone(160000));
    TempAppEnvironment env;
    AudioRecorder recorder{mic, env.sharedTime()};

    void startRecording()
    {
        recorder.start();
        settle();
        ASSERT_EQ(recorder.state(), RecorderState(RecorderState::Case::recording));
    }
    // Delivers the chunks and runs their hand-off.
    void feed(int count, qsizetype frames = 683)
    {
        mic->deliverChunks(count, frames);
        settle();
    }
    void advance(double seconds) { env.time().advance(std::chrono::milliseconds(std::llround(seconds * 1000))); }
};

} // namespace quendal::testing
