// The capture on its own, with a turn that is only its state: what comes before a capture is
// answered through the turn, and a stop() that makes that preparation answer at once (as the
// turn's abandoned model wait does) must find the capture already given up.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "app/speech/turn/SpeakingTurnCapture.h"
#include "tests/app/speech/TurnRig.h"
#include "tests/support/QtPrinters.h"

using namespace quendal;
using namespace quendal::testing;
using State = SpeakCheckState;

namespace {

// A capture whose turn keeps only its state, counts its forgotten takes, and answers a held
// preparation when told to give up its wait.
struct CaptureRig {
    CaptureRig()
    {
        capture = std::make_unique<SpeakingTurnCapture>(
            lengthOnly(), env.sharedTime(), env.sharedTime(), mic, nullptr,
            SpeakingTurnCapture::Turn{[this] { return state; }, [this](State s) { state = s; }, [](double) {},
                                      [](bool) {}, [this] { ++forgotten; },
                                      [this] {
                                          if (auto ready = std::exchange(preparing, nullptr))
                                              ready(abandonedSays);
                                      }});
    }

    // A preparation that holds its answer until answer() or the abandoned wait.
    SpeakingTurnCapture::Prepare held()
    {
        return [this](std::function<void(bool)> ready) {
            ++prepared;
            preparing = std::move(ready);
        };
    }
    void answer(bool ready) { std::exchange(preparing, nullptr)(ready); }

    void startCheck()
    {
        capture->check(QStringLiteral("nass"), held(), [this](std::optional<std::vector<float>> take) {
            ++answers;
            heard = std::move(take);
        });
    }

    void feed(double levelDBFS, double seconds)
    {
        mic->setAudio(FakeAudioInput::floatFormat(16000, 1),
                      std::vector<float>(static_cast<std::size_t>(seconds * 16000), amplitude(levelDBFS)));
        mic->deliverAll(1600);
        settle();
    }

    TempAppEnvironment env;
    std::shared_ptr<FakeAudioInput> mic = std::make_shared<FakeAudioInput>();
    State state = State::idle;
    int forgotten = 0;
    int prepared = 0;
    // What the preparation answers when its wait is abandoned (the turn's model wait says no).
    bool abandonedSays = false;
    std::function<void(bool)> preparing;
    int answers = 0;
    std::optional<std::vector<float>> heard;
    std::unique_ptr<SpeakingTurnCapture> capture;
};

} // namespace

TEST(SpeakingTurnCaptureTest, ATakeIsHeardOnlyAfterThePreparationSaysYes)
{
    CaptureRig rig;
    rig.startCheck();
    settle();
    EXPECT_EQ(rig.prepared, 1);
    EXPECT_FALSE(rig.mic->capturing()) << "no warm-up before the preparation answers";
    EXPECT_TRUE(rig.capture->isBusy()) << "a capture on its way counts as busy";

    rig.answer(true);
    settle();
    ASSERT_TRUE(rig.mic->capturing());
    EXPECT_EQ(rig.state, State::listening);
    EXPECT_EQ(rig.forgotten, 1) << "the turn forgets its last take when a capture is armed";
    rig.feed(kQuiet, 0.3);
    rig.feed(kSpeech, 0.5);
    rig.feed(kQuiet, 0.6);
    ASSERT_EQ(rig.answers, 1);
    ASSERT_TRUE(rig.heard);
    EXPECT_GE(rig.heard->size(), std::size_t(0.4 * 16000)) << "the spoken half second";
}

TEST(SpeakingTurnCaptureTest, ACallerIsAnsweredOnceWithNoneAndNothingStartsWhenItIsNotToGoOn)
{
    // The preparation says no; stop() has the preparation answer at once through the turn's
    // abandoned wait, with no or even yes: the capture has given up by then either way; an
    // answer after the stop changes nothing.
    const std::function<void(CaptureRig &)> endings[] = {
        [](CaptureRig &rig) { rig.answer(false); },
        [](CaptureRig &rig) { rig.capture->stop(); },
        [](CaptureRig &rig) {
            rig.abandonedSays = true;
            rig.capture->stop();
        },
        [](CaptureRig &rig) {
            const std::function<void(bool)> ready = rig.preparing;
            rig.preparing = nullptr; // a wait the turn no longer holds
            rig.capture->stop();
            ready(true);
        },
    };
    for (std::size_t i = 0; i < std::size(endings); ++i) {
        CaptureRig rig;
        rig.startCheck();
        rig.state = State::preparing;
        endings[i](rig);
        settle();
        EXPECT_EQ(rig.answers, 1) << i;
        EXPECT_FALSE(rig.heard) << i;
        EXPECT_FALSE(rig.mic->capturing()) << i;
        EXPECT_EQ(rig.forgotten, 0) << i << ": no capture armed";
        EXPECT_FALSE(rig.capture->isBusy()) << i;
    }

    // While the turn assesses, a capture answers none at once and prepares nothing.
    CaptureRig rig;
    rig.state = State::assessing;
    rig.startCheck();
    EXPECT_EQ(rig.answers, 1);
    EXPECT_EQ(rig.prepared, 0);
}
