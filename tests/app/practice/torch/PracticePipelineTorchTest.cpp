// The practice assessment end to end on the real libtorch runtime: a word rendered by espeak-ng
// is assessed by the built-in German model through the screen's speaking turn, softened by the
// same word's reference rendering (its self-test), recorded in the word history, marked on the
// band and put on its recording.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include "app/foundation/stores/RecordingStore.h"
#include "app/foundation/stores/WordProgressStore.h"
#include "app/foundation/time/SerialQueue.h"
#include "app/practice/PracticePipeline.h"
#include "app/practice/PracticeSounds.h"
#include "app/speech/RibbonEngine.h"
#include "app/speech/turn/SpeakingTurn.h"
#include "tests/app/speech/FakeSpeechModels.h"
#include "tests/app/speech/torch/BuiltInModel.h"
#include "tests/support/FakeAudioInput.h"
#include "tests/support/TempAppEnvironment.h"

using namespace quendal;
using namespace quendal::testing;

TEST(PracticePipelineTorchTest, AnEspeakTakeOfTischIsAssessedSelfTestedRecordedAndMarked)
{
    if (const auto missing = builtInModelMissing())
        GTEST_SKIP() << *missing;
    if (const auto missing = espeakMissing())
        GTEST_SKIP() << *missing;
    const std::string voice = germanVoice();
    ASSERT_FALSE(voice.empty()) << "no German espeak-ng voice";

    TempAppEnvironment env;
    QTemporaryDir dir;
    SerialQueue worker{QStringLiteral("test.practice.torch")};
    FakeSpeechModels models;
    const BuiltInModel builtIn = loadBuiltInModel(dir);
    models.storeState = ModelStoreState::ready();
    models.loadedModel = builtIn.model;
    models.loadedClassMap = builtIn.classMap;
    models.loadedLexicon = builtIn.lexicon;
    RecordingStore store{env.stores(), env.settings()};
    WordProgressStore progress{env.stores()};
    RibbonEngine ribbon{RibbonEngine::Services{&worker, env.sharedTime()}};
    // The practice session's turn on a fake microphone: its model runs are the real assessor's.
    SpeakingTurn turn(SpeakingTurnSettings::create(QualityThresholds::standard(), SpeakingTurnJudge::byScreen),
                      SpeakingTurn::Services{env.sharedTime(), env.sharedTime(), worker, {},
                                             std::make_shared<FakeAudioInput>()});
    PracticePipeline pipeline{{turn, models, &progress, &store, &ribbon, env.sharedTime()}};

    const auto phones = builtIn.lexicon->phones("Tisch");
    ASSERT_TRUE(phones);
    const std::vector<float> spoken = renderPhones(*phones, voice);
    ASSERT_FALSE(spoken.empty());

    // The band's outline of the word, from the same voice: the reference of the self-test.
    ribbon.loadTemplate(QStringLiteral("Tisch"), models, nullptr, [&](auto done) { done(spoken); });
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            worker.drain();
            return !ribbon.templateSamples().empty();
        },
        60000));

    const Uuid id = *Uuid::parse("5B0D8C0E-2F41-4B7A-9C3E-0A1B2C3D4E5F");
    const SavedRecording kept{id, "Tisch", env.time().now(), 1.0, SavedRecording::fileNameFor(id), "ok", std::nullopt, {}};
    store.setRecordings({kept});

    std::optional<PracticeAssessment> outcome;
    std::vector<bool> busy;
    PracticeAssessHooks hooks{[&](bool on) { busy.push_back(on); }, [] { return true; },
                              [&](PracticeAssessment o) { outcome = std::move(o); }};
    pipeline.assess(PracticeTake{1, QStringLiteral("Tisch"), spoken, kept}, std::move(hooks));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            worker.drain();
            return outcome.has_value();
        },
        120000));

    ASSERT_FALSE(outcome->error) << outcome->error->toStdString();
    ASSERT_EQ(outcome->results.size(), 1u);
    const auto &word = outcome->results[0];
    ASSERT_TRUE(word.phones);
    ASSERT_EQ(word.phones->size(), phones->size());
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    EXPECT_EQ(outcome->trend, WordProgressStore::Trend::first);
    ASSERT_EQ(progress.entries().size(), 1u);
    EXPECT_EQ(progress.entries().begin()->second.attempts.at(0).total, std::int64_t(phones->size()));

    // One marker per sound on the finished live band, in order along it.
    EXPECT_FALSE(ribbon.liveFrames().empty());
    ASSERT_EQ(outcome->markers.size(), phones->size());
    for (std::size_t i = 1; i < outcome->markers.size(); ++i)
        EXPECT_LE(outcome->markers[i - 1].frame, outcome->markers[i].frame);
    EXPECT_EQ(outcome->markers[0].frame, PracticeSounds::bandFrame(word.phones->front().start, ribbon.liveOffset()));

    // The reference was the take itself: whatever it could not say well is no flag on the learner.
    ASSERT_TRUE(pipeline.selfTest());
    EXPECT_NE(word.verdict(), PhonemeScoring::Verdict::flagged) << PronunciationAssessor::summary(*word.phones);

    const SavedRecording &stored = store.recordings().front();
    ASSERT_TRUE(stored.verdict);
    EXPECT_EQ(*stored.verdict, PracticeSounds::recordingVerdict(outcome->results));
    ASSERT_EQ(stored.words.size(), 1u);
    EXPECT_EQ(stored.words[0].word, "Tisch");
    EXPECT_LT(stored.words[0].start, stored.words[0].end);

    QStringList assessLines;
    for (const QString &line : env.logLines())
        if (line.startsWith(QLatin1String("assess ")) || line.startsWith(QLatin1String("selftest ")))
            assessLines << line.section(QLatin1Char(':'), 0, 0);
    EXPECT_EQ(assessLines, (QStringList{"assess start", "selftest 'Tisch'", "assess ok in 0.00 s"}));
}
