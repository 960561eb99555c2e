// The speaking check end to end: a word rendered by espeak-ng inside room noise, played from a
// file through the fake microphone, is captured hands-free, cut around the speech and assessed
// by the built-in German model.
#include <algorithm>
#include <cmath>
#include <mutex>

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include "app/audio/WavFile.h"
#include "app/foundation/time/SerialQueue.h"
#include "app/speech/SpeakCheck.h"
#include "tests/app/package/model/ModelTestSupport.h"
#include "tests/app/speech/FakeSpeechModels.h"
#include "tests/app/speech/torch/BuiltInModel.h"
#include "tests/support/FakeAudioInput.h"
#include "tests/support/TempAppEnvironment.h"

using namespace quendal;
using namespace quendal::testing;
using PhonemeScoring::Verdict;

namespace {

// The first and one past the last sample louder than espeak-ng's own quiet edges.
std::pair<std::size_t, std::size_t> audibleSpan(const std::vector<float> &samples)
{
    auto loud = [](float s) { return std::fabs(s) > 0.02f; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
    return {std::size_t(first - samples.begin()), std::size_t(samples.rend() - last)};
}

// The hum of a room: white noise through a one-pole low-pass, about −50 dBFS, most of it below
// 200 Hz, so it does not sound like a hiss over the word's own hissing sounds.
std::vector<float> roomNoise(std::size_t samples)
{
    std::vector<float> out = noise(int(samples));
    float low = 0;
    for (float &s : out) {
        low = 0.92f * low + 0.08f * s;
        s = low * 0.035f;
    }
    return out;
}

} // namespace

TEST(SpeakCaptureTorchTest, TischInRoomNoiseIsCapturedHandsFreeCutAroundTheSpeechAndAssessedFine)
{
    if (const auto missing = espeakMissing())
        GTEST_SKIP() << *missing;
    const std::string voice = germanVoice();
    ASSERT_FALSE(voice.empty()) << "no German espeak-ng voice";

    // 1 s of room noise, the word over the same noise, 1 s of room noise.
    const auto lexicon = germanLexicon();
    const auto phones = lexicon->phones("Tisch");
    ASSERT_TRUE(phones);
    const std::vector<float> word = renderPhones(*phones, voice);
    const auto [wordStart, wordEnd] = audibleSpan(word);
    ASSERT_LT(wordStart, wordEnd) << "espeak-ng rendered nothing";
    const std::size_t lead = 16000;
    std::vector<float> room = roomNoise(lead + word.size() + 16000);
    for (std::size_t i = 0; i < word.size(); ++i)
        room[lead + i] += word[i];
    const std::size_t speechStart = lead + wordStart, speechEnd = lead + wordEnd;

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tisch-in-room.wav"));
    WavFile::write(file, room, 16000);
    auto mic = FakeAudioInput::fromWav(file);

    // The built-in model when it is there; otherwise the capture runs on a stand-in that
    // assesses nothing.
    const auto missingModel = builtInModelMissing();
    FakeSpeechModels models;
    models.load();
    if (!missingModel) {
        const BuiltInModel builtIn = loadBuiltInModel(dir);
        models.loadedModel = builtIn.model;
        models.loadedClassMap = builtIn.classMap;
        models.loadedLexicon = builtIn.lexicon;
    }
    std::mutex mutex;
    std::vector<std::vector<float>> takes;
    SpeakCheck::MakeAssess makeAssess = [&, real = !missingModel](std::shared_ptr<const PhonemeModel> model,
                                                                  PhonemeScoring::ClassMap classMap,
                                                                  std::shared_ptr<const Lexicon> words) -> SpeakCheck::Assess {
        const PronunciationAssessor assessor(std::move(model), std::move(classMap), std::move(words));
        return [&, real, assessor](const std::vector<float> &samples, const std::string &text) {
            {
                const std::lock_guard lock(mutex);
                takes.push_back(samples);
            }
            return real ? assessor.assess(samples, text) : PronunciationAssessor::Assessment{};
        };
    };

    TempAppEnvironment env;
    SerialQueue worker{QStringLiteral("test.capture.torch")};
    SpeakCheck check({env.sharedTime(), env.sharedTime(), worker, makeAssess, mic});
    std::optional<std::optional<SpeakOutcome>> answer;
    check.check("Tisch", std::nullopt, models, [&](std::optional<SpeakOutcome> outcome) { answer = std::move(outcome); });
    ASSERT_EQ(check.state(), SpeakCheckState::listening);
    mic->deliverAll(683);
    settle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 60000));

    // The take is one stretch of the file that holds the whole word and little room around it.
    std::vector<float> take;
    {
        const std::lock_guard lock(mutex);
        ASSERT_EQ(takes.size(), 1u);
        take = takes[0];
    }
    ASSERT_GT(take.size(), 64u);
    const auto at = std::search(room.begin(), room.end(), take.begin(), take.begin() + 64);
    ASSERT_NE(at, room.end()) << "the take is not a stretch of the recording";
    const auto takeStart = std::size_t(at - room.begin());
    const std::size_t takeEnd = takeStart + take.size();
    EXPECT_TRUE(std::equal(take.begin(), take.end(), at));
    EXPECT_LE(takeStart, speechStart);
    EXPECT_GE(takeStart + 4800, speechStart) << "more than 0.3 s of room before the speech";
    EXPECT_GE(takeEnd, speechEnd);
    EXPECT_LE(takeEnd, speechEnd + 6400) << "more than 0.4 s of room after the speech";

    if (missingModel)
        GTEST_SKIP() << "capture and cut checked; assessment skipped: " << *missingModel;
    ASSERT_TRUE(*answer) << "state " << rawValue(check.state()).toStdString();
    EXPECT_EQ(check.state(), SpeakCheckState::done);
    const SpeakOutcome &outcome = **answer;
    ASSERT_EQ(outcome.phones.size(), phones->size());
    // Every sound of the correctly spoken word comes out fine.
    for (const auto &phone : outcome.phones)
        EXPECT_EQ(rawValue(phone.verdict), "fine") << phone.phoneClass << ": " << PronunciationAssessor::summary(outcome.phones);
    EXPECT_FALSE(outcome.flagged());
}
