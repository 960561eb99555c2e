// The assessor on the real libtorch runtime: the tiny model of tests/data/model on signals it
// tells apart, and the built-in German model on speech rendered by espeak-ng.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/speech/PronunciationAssessor.h"
#include "tests/app/package/model/ModelTestSupport.h"
#include "tests/app/speech/SpeechTestSupport.h"
#include "tests/app/speech/torch/BuiltInModel.h"

using namespace quendal;
using namespace quendal::testing;
using PhonemeScoring::Verdict;

namespace {

std::vector<float> concat(std::initializer_list<std::vector<float>> parts)
{
    std::vector<float> out;
    for (const auto &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace

TEST(AssessorTorchTest, TheTinyModelsToneAndHissAreAlignedToTheirSounds)
{
    QTemporaryDir dir;
    const PronunciationAssessor assessor(preparedModel(modelData(QStringLiteral("tiny.pt")).toStdString(), 6, dir), tinyClassMap(),
                                         tinyLexicon());
    // 0.2 s silence, 0.5 s tone ("a"), 0.5 s hiss ("s"), 0.2 s silence.
    const auto take = concat({silence(3200), tone(8000), noise(8000), silence(3200)});
    const auto phones = assessor.assess(take, std::vector<std::string>{"a", "s"});
    ASSERT_EQ(phones.size(), 2u);
    EXPECT_EQ(phones[0].verdict, Verdict::fine);
    EXPECT_EQ(phones[1].verdict, Verdict::fine);
    EXPECT_NEAR(phones[0].start, 0.20, 0.021);
    EXPECT_NEAR(phones[0].end, 0.68, 0.021);
    EXPECT_NEAR(phones[1].start, 0.70, 0.021);
    EXPECT_NEAR(phones[1].end, 1.18, 0.021);
    EXPECT_EQ(PronunciationAssessor::summary(phones), "");

    // A hiss expected where only the tone sounds: not fine, and the tone's class named.
    const auto swapped = assessor.assess(concat({silence(3200), tone(8000), silence(3200)}), std::vector<std::string>{"s"});
    EXPECT_NE(swapped[0].verdict, Verdict::fine);
    EXPECT_EQ(swapped[0].competitor, std::optional<std::string>("a"));
}

TEST(AssessorTorchTest, ShortTakesArePaddedAndLongOnesCutBeforeTheModelRuns)
{
    QTemporaryDir dir;
    const PronunciationAssessor assessor(preparedModel(modelData(QStringLiteral("tiny.pt")).toStdString(), 6, dir), tinyClassMap(),
                                         tinyLexicon());
    struct Case {
        int samples;
        std::size_t frames;
    };
    for (const Case c : {Case{4800, 30}, Case{48000, 150}, Case{320000, 750}}) {
        const auto frames = assessor.logProbs(tone(c.samples));
        EXPECT_EQ(frames.size(), c.frames) << c.samples;
        EXPECT_EQ(frames.front().size(), 6u);
    }
}

// The built-in German model (trained into tools/model/german/) on espeak-ng's rendering of a
// word and of the same word with one vowel replaced.
TEST(AssessorTorchTest, TheBuiltInModelFlagsOnlyAReplacedVowel)
{
    if (const auto missing = builtInModelMissing())
        GTEST_SKIP() << *missing;
    if (const auto missing = espeakMissing())
        GTEST_SKIP() << *missing;

    QTemporaryDir dir;
    const BuiltInModel builtIn = loadBuiltInModel(dir);
    const auto &lexicon = builtIn.lexicon;
    const PronunciationAssessor assessor(builtIn.model, builtIn.classMap, lexicon);

    const std::string voice = germanVoice();
    ASSERT_FALSE(voice.empty()) << "no German espeak-ng voice";
    // The word spoken from its phones, with a little silence around it.
    auto render = [&](const std::vector<std::string> &phones) {
        auto take = renderPhones(phones, voice);
        take.insert(take.begin(), 3200, 0.0f);
        take.insert(take.end(), 3200, 0.0f);
        return take;
    };

    const std::string word = "Tasse";
    const std::vector<std::string> phones = *lexicon->phones(word);
    ASSERT_EQ(phones, (std::vector<std::string>{"t", "a", "s", "ə"}));
    const std::size_t vowel = 1;
    std::vector<std::string> replaced = phones;
    replaced[vowel] = "i";

    auto verdicts = [&](const std::vector<float> &take) {
        const auto result = assessor.assess(take, word);
        std::vector<Verdict> out;
        for (const auto &p : *result.words.at(0).phones)
            out.push_back(p.verdict);
        return std::make_pair(out, PronunciationAssessor::summary(*result.words.at(0).phones));
    };
    const auto [asSpoken, asSpokenSummary] = verdicts(render(phones));
    EXPECT_TRUE(std::all_of(asSpoken.begin(), asSpoken.end(), [](Verdict v) { return v == Verdict::fine; }))
        << "as spoken: " << asSpokenSummary;
    const auto [withI, withISummary] = verdicts(render(replaced));
    ASSERT_EQ(withI.size(), phones.size());
    for (std::size_t k = 0; k < withI.size(); ++k) {
        if (k == vowel)
            EXPECT_NE(rawValue(withI[k]), "fine") << "the replaced vowel: " << withISummary;
        else
            EXPECT_EQ(rawValue(withI[k]), "fine") << "sound " << k << ": " << withISummary;
    }
}
