/*
 * Checks how a SpeechRenderer collects the buffers of a fake synthesizer into one result. Each
 * render starts one write on the backend, and the tests then feed that write by its index, end it,
 * or advance the test clock to its timeout. Whichever of end and timeout comes first settles the
 * future and writes one log line. Later events for that render must change nothing.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/FakeVoiceBackend.h"
#include "app/audio/voice/SpeechRenderer.h"
#include "app/foundation/settings/AppSettings.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using namespace std::chrono_literals;
using quendal::testing::TempAppEnvironment;

namespace {

// Rises from 0 to 0.495 and starts again every 100 samples, so sample 150 is 50 / 200 = 0.25.
// Neighbours differ, which makes lost or swapped samples visible.
std::vector<float> ramp(std::size_t count)
{
    std::vector<float> out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<float>(i % 100) / 200.0F;
    return out;
}

// The fake's writes are numbered from 0 in the order of the renders, and the helpers take that
// number as their call. The default 16000 Hz is also the rate of the result, so samples pass
// through unconverted unless a test gives another rate.
struct RendererFixture : ::testing::Test {
    TempAppEnvironment env;
    std::shared_ptr<FakeVoiceBackend> backend = std::make_shared<FakeVoiceBackend>();
    std::shared_ptr<VoiceCatalog> catalog = std::make_shared<VoiceCatalog>(env.settings(), backend);
    SpeechRenderer renderer{catalog, env.time()};

    RendererFixture() { backend->setVoices({{"anna", "de-DE", "Anna", VoiceQuality::standard}}); }

    FakeSpeechWrites &writes() { return backend->writes(); }
    void deliver(std::size_t call, std::vector<float> samples, int rate = 16000)
    {
        writes().deliver(call, {rate, std::move(samples)});
    }
    // A buffer without samples marks the end of the speech.
    void end(std::size_t call) { writes().deliver(call, {16000, {}}); }
    QStringList renderLines() const { return env.logLines().filter("voice render"); }
};

} // namespace

TEST_F(RendererFixture, TheEndOfTheSpeechGivesEverySampleOrNoneWhenThereAreNone)
{
    struct Case {
        std::vector<std::vector<float>> buffers;
        std::size_t expected; // 0: no result
    };
    const Case cases[] = {
        {{}, 0},
        {{{0.25F}}, 1},
        {{ramp(683), ramp(1000), ramp(17)}, 1700},
    };
    // The case index doubles as the write index, because each pass makes exactly one render.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto future = renderer.render("Haus");
        for (const auto &buffer : cases[i].buffers)
            deliver(i, buffer);
        EXPECT_FALSE(future.isFinished()) << "only the end of the speech settles it";
        end(i);
        ASSERT_TRUE(future.isFinished());
        const auto result = future.result();
        if (cases[i].expected == 0) {
            EXPECT_FALSE(result.has_value()) << "never an empty list";
        } else {
            ASSERT_TRUE(result.has_value());
            std::vector<float> all;
            for (const auto &buffer : cases[i].buffers)
                all.insert(all.end(), buffer.begin(), buffer.end());
            EXPECT_EQ(*result, all) << "in order, nothing lost";
        }
    }
    EXPECT_EQ(renderLines(), QStringList({"voice render done: 0 samples", "voice render done: 1 samples",
                                          "voice render done: 1700 samples"}));
}

TEST_F(RendererFixture, AtTheTimeoutOnlyMoreThan1600SamplesCount)
{
    struct Case {
        std::size_t held;
        bool delivered;
    };
    const Case cases[] = {{0, false}, {1600, false}, {1601, true}, {40000, true}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto future = renderer.render("Haus");
        // An empty buffer would count as the end of the speech, so with nothing held none is
        // delivered.
        if (cases[i].held > 0)
            deliver(i, ramp(cases[i].held));
        // Stops one millisecond short, which pins the timeout to exactly 8 seconds.
        env.time().advance(7999ms);
        EXPECT_FALSE(future.isFinished());
        env.time().advance(1ms);
        ASSERT_TRUE(future.isFinished()) << cases[i].held;
        const auto result = future.result();
        // 1600 samples are a tenth of a second at 16 kHz; exactly that many still give no result,
        // 1601 do.
        EXPECT_EQ(result.has_value(), cases[i].delivered) << cases[i].held;
        if (result) {
            EXPECT_EQ(result->size(), cases[i].held);
        }
    }
    EXPECT_EQ(renderLines(), QStringList({"voice render timeout after 0 samples", "voice render timeout after 1600 samples",
                                          "voice render timeout after 1601 samples",
                                          "voice render timeout after 40000 samples"}));
}

TEST_F(RendererFixture, WhicheverComesSecondOfEndAndTimeoutChangesNothing)
{
    auto timedOut = renderer.render("eins");
    deliver(0, ramp(2000));
    env.time().advance(8s);
    // Both the extra samples and the end come too late: the result keeps the 2000 samples held at
    // the timeout.
    deliver(0, ramp(500));
    end(0);
    ASSERT_EQ(timedOut.resultCount(), 1);
    EXPECT_EQ(timedOut.result()->size(), 2000U);

    auto ended = renderer.render("zwei");
    deliver(1, ramp(10));
    end(1);
    end(1);
    env.time().advance(8s);
    ASSERT_EQ(ended.resultCount(), 1);
    EXPECT_EQ(ended.result()->size(), 10U);

    EXPECT_EQ(renderLines(), QStringList({"voice render timeout after 2000 samples", "voice render done: 10 samples"}))
        << "no second line";
    // Settled renders leave no timeout job behind on the clock.
    EXPECT_EQ(env.time().pendingJobs(), 0);
}

// Either side may win a round. With 2000 samples held, above the 1600 limit, the end and the
// timeout give the same result, so the checks hold for both outcomes.
TEST_F(RendererFixture, TheEndRacingTheTimeoutResumesTheWaitExactlyOnce)
{
    constexpr int kRounds = 200;
    std::vector<QFuture<SpeechRenderer::Result>> futures;
    for (int i = 0; i < kRounds; ++i) {
        futures.push_back(renderer.render("Haus"));
        deliver(static_cast<std::size_t>(i), ramp(2000));
        // Brings the clock to the edge, so that the last millisecond below fires the timeout while
        // the other thread is ending the speech.
        env.time().advance(7999ms);
        // The synthesizer's thread ends the speech while the timeout runs on this one.
        std::thread synthesizerThread([&, i] { end(static_cast<std::size_t>(i)); });
        env.time().advance(1ms);
        // Joined in each round, so the next render starts only after this write has ended.
        synthesizerThread.join();
    }
    for (auto &future : futures) {
        ASSERT_TRUE(future.isFinished());
        EXPECT_EQ(future.resultCount(), 1);
        EXPECT_EQ(future.result()->size(), 2000U);
    }
    // One line per round, whichever side won.
    EXPECT_EQ(renderLines().size(), kRounds);
}

TEST_F(RendererFixture, RendersWithTheSelectedVoiceAtTheNormalRateWithTheTranscription)
{
    // The learner's playback rate must not slow a render; the rate is checked below.
    env.settings().setValue("playbackRate", 0.5);
    auto future = renderer.render("Haus", QStringLiteral("[ˈhaʊs]"));
    ASSERT_EQ(writes().count(), 1U);
    const Utterance u = writes().utterance(0);
    EXPECT_EQ(u.text, "Haus");
    EXPECT_EQ(u.ipa, QStringLiteral("ˈhaʊs"));
    EXPECT_EQ(u.voice->identifier, "anna");
    EXPECT_EQ(u.rate, Utterance::kDefaultRate);
    EXPECT_EQ(backend->madeCount(), 1U) << "a synthesizer of its own";
    // Settles the render before the fixture is torn down.
    end(0);
}

TEST_F(RendererFixture, SpeechAtAnotherRateIsConvertedWithItsTail)
{
    // 1 s at the synthesizer's 22,050 Hz in uneven buffers is exactly 1 s at 16 kHz.
    auto future = renderer.render("Haus");
    std::size_t sent = 0;
    // The sizes add up to 22,050. Converted one by one they would not give whole counts (683
    // becomes about 495.6), so the conversion has to carry on across buffers to reach exactly
    // 16,000.
    for (std::size_t size : {683U, 4096U, 1U, 8000U, 9270U}) {
        deliver(0, std::vector<float>(size, 0.5F), 22050);
        sent += size;
    }
    ASSERT_EQ(sent, 22050U);
    end(0);
    ASSERT_TRUE(future.isFinished());
    const auto samples = *future.result();
    ASSERT_EQ(samples.size(), 16000U);
    // The last samples are speech, not a cut-off or silence.
    for (std::size_t i = 15900; i < 16000; ++i)
        EXPECT_NEAR(samples[i], 0.5F, 0.05F) << i;
}
