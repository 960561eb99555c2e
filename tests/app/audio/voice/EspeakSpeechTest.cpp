/*
 * Runs the real speech engine and checks what it produces, from direct synthesis through the
 * renderer to a speaker playing into a fake output. The fixture ties a voice catalog to a backend
 * for that output, and the tests drive both the Qt event loop and the output by hand. Since the
 * engine's noise varies between runs, lengths and loudness are compared with margins instead of
 * sample by sample.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include <QSignalSpy>
#include <QTest>

#include "support/FakeAudioOutput.h"
#include "app/audio/voice/EspeakLibrary.h"
#include "app/audio/voice/EspeakVoiceBackend.h"
#include "app/audio/voice/ReferenceSpeaker.h"
#include "app/audio/voice/SpeechRenderer.h"
#include "app/foundation/settings/AppSettings.h"
#include "core/audio/AudioAnalysis.h"
#include "core/audio/QualityGate.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using quendal::testing::TempAppEnvironment;

namespace {

// The members build on one another in this order: the catalog needs the settings of the
// environment, and the renderer needs the catalog.
struct RealVoice : ::testing::Test {
    TempAppEnvironment env;
    std::shared_ptr<FakeAudioOutput> output = std::make_shared<FakeAudioOutput>();
    // The backend gets a function that hands out the fixture's output, so what it plays can be
    // pulled and inspected by the test.
    std::shared_ptr<VoiceCatalog> catalog =
        std::make_shared<VoiceCatalog>(env.settings(), std::make_shared<EspeakVoiceBackend>([this] { return output; }));
    SpeechRenderer renderer{catalog, env.time()};

    SpeechRenderer::Result render(const QString &text, const std::optional<QString> &ipa = std::nullopt)
    {
        auto future = renderer.render(text, ipa);
        // Waiting runs the event loop, which the renderer may need to finish its future. After ten
        // seconds the test is marked as failed and the caller gets nullopt, so callers check the
        // result before using it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 10000)) << text.toStdString();
        return future.isFinished() ? future.result() : std::nullopt;
    }

    // Pulls the output like a device until `done` holds (or a minute of sound has gone by).
    void playUntil(const std::function<bool()> &done)
    {
        // 441 frames are 20 ms at 22,050 Hz, and 3000 rounds make 60 seconds.
        for (int i = 0; i < 3000 && !done(); ++i) {
            output->pull(441);
            QCoreApplication::processEvents();
            // Speech is produced in the background, so the output may not have started yet.
            // Waiting here, up to a second a round, keeps the rounds from being used up before the
            // first sound.
            if (!output->isStarted())
                static_cast<void>(QTest::qWaitFor([&] { return output->isStarted() || done(); }, 1000));
        }
    }
};

std::vector<float> synthesized(const std::string &text)
{
    std::vector<float> out;
    // Plain text, not phonemes, with the German voice at 175 words a minute. The sink gets the
    // speech in runs, scales the 16-bit samples to -1 … 1, and returns true to ask for more.
    EspeakLibrary::synthesize({text, false, "gmw/de", 175}, [&](std::span<const short> run) {
        for (short s : run)
            out.push_back(s / 32768.0F);
        return true;
    });
    return out;
}

// The pitch in Hz of the loudest 64 ms of 16 kHz speech, by autocorrelation over 60 … 400 Hz.
double pitch(const std::vector<float> &s)
{
    constexpr std::size_t kWindow = 1024;
    // The search below needs two windows, one to compare and one to shift into; anything shorter
    // has no pitch and gives 0.
    if (s.size() < 2 * kWindow)
        return 0;
    std::size_t best = 0;
    double bestEnergy = -1;
    // Steps of 256 samples, 16 ms. Ending two windows before the end leaves room for the shifted
    // reads: the largest lag is 266, well below 1024.
    for (std::size_t at = 0; at + 2 * kWindow <= s.size(); at += 256) {
        double energy = 0;
        for (std::size_t i = at; i < at + kWindow; ++i)
            energy += s[i] * s[i];
        if (energy > bestEnergy) {
            bestEnergy = energy;
            best = at;
        }
    }
    std::size_t bestLag = 0;
    double bestCorrelation = -1;
    // A lag is a period in samples, from 40 for 400 Hz to 266 for about 60 Hz. A best lag of 160
    // means 16000 / 160 = 100 Hz.
    for (std::size_t lag = 16000 / 400; lag <= 16000 / 60; ++lag) {
        double c = 0;
        for (std::size_t i = best; i < best + kWindow; ++i)
            c += s[i] * s[i + lag];
        if (c > bestCorrelation) {
            bestCorrelation = c;
            bestLag = lag;
        }
    }
    return 16000.0 / static_cast<double>(bestLag);
}

} // namespace

TEST_F(RealVoice, RenderedGutenMorgenPassesTheRecordingQualityGate)
{
    const auto samples = render("Guten Morgen");
    ASSERT_TRUE(samples.has_value());
    const double seconds = static_cast<double>(samples->size()) / SpeechRenderer::kSampleRate;
    EXPECT_GT(seconds, 0.5);
    EXPECT_LT(seconds, 2.0);
    const AudioMeasurement m = AudioAnalysis::measure(*samples);
    EXPECT_EQ(QualityGate::evaluate(m), RecordingQuality::ok);

    // The engine varies its speech a little from run to run (its noise is random), so the
    // length is compared with a margin: 16 kHz samples for every 22,050 Hz one.
    const double expected = static_cast<double>(synthesized("Guten Morgen").size()) * 16000 / 22050;
    EXPECT_NEAR(static_cast<double>(samples->size()), expected, expected * 0.03);
    // value(0) gives an empty string when no such line was logged, so the comparison fails instead
    // of reading out of range.
    EXPECT_EQ(env.logLines().filter("voice render").value(0),
              QStringLiteral("voice render done: %1 samples").arg(samples->size()));
}

TEST_F(RealVoice, TheChosenVariantIsTheVoiceThatSpeaks)
{
    // The variant "f2" is a female voice: its pitch is far above the plain voice's.
    const auto plain = render("Guten Morgen");
    // The catalog was built before this change, so the second render also shows that a new setting
    // takes effect on a live catalog.
    env.settings().setValue(VoiceCatalog::kVoiceSetting, "gmw/de+f2");
    ASSERT_EQ(catalog->selectedVoice()->identifier, "gmw/de+f2");
    const auto variant = render("Guten Morgen");
    ASSERT_TRUE(plain && variant);
    EXPECT_GT(pitch(*variant), pitch(*plain) * 1.3) << pitch(*plain) << " Hz";
}

TEST_F(RealVoice, MarkupAndPhonemeBracketsInPlainTextAreReadAsText)
{
    // Learner text is never taken for phoneme input or markup: read as text, the brackets and
    // tags are spoken too, which takes far longer than the word alone.
    const auto maus = static_cast<double>(synthesized("Maus").size());
    EXPECT_GT(static_cast<double>(synthesized("[[m'aUs]]").size()), 1.5 * maus);
    EXPECT_GT(static_cast<double>(synthesized("<speak>Maus</speak>").size()), 1.5 * maus);
}

TEST_F(RealVoice, AVoiceThatIsNotInstalledSpeaksWithTheEnginesDefault)
{
    std::size_t count = 0;
    const auto outcome = EspeakLibrary::synthesize({"hello", false, "gone/xx+nothing", 175}, [&](std::span<const short> run) {
        count += run.size();
        return true;
    });
    EXPECT_EQ(outcome, EspeakLibrary::Outcome::finished);
    EXPECT_GT(count, 2000U);

    // A sink that stops the speech ends it at once.
    int runs = 0;
    EXPECT_EQ(EspeakLibrary::synthesize({"Guten Morgen, wie geht es Ihnen?", false, "gmw/de", 175},
                                        [&](std::span<const short>) { return ++runs < 2; }),
              EspeakLibrary::Outcome::stopped);
    // The sink accepts the first run and refuses the second; a count of exactly 2 shows that it
    // was not called again after refusing.
    EXPECT_EQ(runs, 2);
}

TEST_F(RealVoice, SynthesesFromManyThreadsRunOneAtATime)
{
    // The reference lengths are taken before the threads start, while nothing else uses the
    // engine.
    const auto expectedA = synthesized("Guten Morgen");
    const auto expectedB = synthesized("Auf Wiedersehen");
    std::vector<std::vector<float>> got(8);
    std::vector<std::thread> threads;
    // Each thread writes to its own element of a vector that is already at full size, so the
    // results need no lock. The index is captured by value because the loop goes on changing it.
    for (std::size_t i = 0; i < got.size(); ++i)
        threads.emplace_back([&, i] { got[i] = synthesized(i % 2 == 0 ? "Guten Morgen" : "Auf Wiedersehen"); });
    for (auto &t : threads)
        t.join();
    // Interleaved use of the engine garbles or crashes; one at a time, each run is whole.
    for (std::size_t i = 0; i < got.size(); ++i) {
        const double expected = static_cast<double>((i % 2 == 0 ? expectedA : expectedB).size());
        EXPECT_NEAR(static_cast<double>(got[i].size()), expected, expected * 0.03) << i;
    }
}

TEST_F(RealVoice, SpeakingPlaysTheSpeechAndEndsWhenItHasBeenHeard)
{
    ReferenceSpeaker speaker(catalog);
    speaker.speak("Guten Morgen");
    EXPECT_TRUE(speaker.isSpeaking());
    playUntil([&] { return !speaker.isSpeaking(); });
    EXPECT_FALSE(speaker.isSpeaking());
    // The speech is played at the engine's own rate, so its samples can be compared with a direct
    // synthesis without converting.
    EXPECT_EQ(output->sampleRate(), EspeakLibrary::kSampleRate);

    const auto played = output->played();
    // Counting samples above 0.01 leaves out the silence that the output adds before and after the
    // speech, which would spoil a comparison of total lengths.
    const auto loud = std::count_if(played.begin(), played.end(), [](float s) { return std::abs(s) > 0.01F; });
    const auto source = synthesized("Guten Morgen");
    const auto sourceLoud = std::count_if(source.begin(), source.end(), [](float s) { return std::abs(s) > 0.01F; });
    EXPECT_NEAR(static_cast<double>(loud), static_cast<double>(sourceLoud), sourceLoud * 0.05);
}

TEST_F(RealVoice, StoppingSilencesTheSpeechAtOnce)
{
    ReferenceSpeaker speaker(catalog);
    speaker.speak("Guten Morgen, wie geht es Ihnen heute?");
    // 4410 samples are a fifth of a second, so the sentence is well under way when it is stopped.
    playUntil([&] { return output->played().size() > 4410; });
    speaker.stop();
    EXPECT_FALSE(speaker.isSpeaking());
    // Drops what was heard before the stop, so the check below looks at later sound alone.
    output->clearPlayed();
    // Pulls another 0.4 seconds and processes events in between, which gives speech still queued a
    // chance to show up.
    for (int i = 0; i < 20; ++i) {
        output->pull(441);
        QCoreApplication::processEvents();
    }
    const auto after = output->played();
    // Compared with exact zero: even a short fade after the stop would fail.
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](float s) { return s == 0.0F; }));
    EXPECT_FALSE(speaker.isSpeaking());
}
