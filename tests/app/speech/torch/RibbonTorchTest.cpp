// The ribbon engine on the real libtorch runtime: the tiny model of tests/data/model colouring
// a tone and a hiss, and the built-in German model with the shipped lexicon on a word rendered
// by espeak-ng, from the template job to the finished live ribbon.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include "app/audio/Resampler.h"
#include "app/audio/voice/EspeakLibrary.h"
#include "app/foundation/time/SerialQueue.h"
#include "app/package/model/PhonemeVocabulary.h"
#include "app/speech/BuiltinPatterns.h"
#include "app/speech/RibbonEngine.h"
#include "support/FakeAudioOutput.h"
#include "support/TempAppEnvironment.h"
#include "tests/app/package/model/ModelTestSupport.h"
#include "tests/app/speech/FakeSpeechModels.h"
#include "tests/app/speech/SpeechTestSupport.h"
#include "tests/app/speech/torch/BuiltInModel.h"
#include "QuendalPaths.h"

using namespace quendal;
using namespace quendal::testing;
namespace fs = std::filesystem;

namespace {

struct RibbonRig {
    TempAppEnvironment env;
    QTemporaryDir dir;
    SerialQueue worker{QStringLiteral("test.ribbon.torch")};
    FakeSpeechModels models;
    RibbonEngine engine{RibbonEngine::Services{&worker, env.sharedTime()}};

    ReferenceLibrary library{std::make_shared<FakeAudioOutput>(), env.time()};

    // Until the template job has logged its line.
    QString loadTemplate(const QString &word, RibbonEngine::Render render)
    {
        engine.loadTemplate(word, models, &library, std::move(render));
        QString found;
        const bool done = QTest::qWaitFor(
            [&] {
                worker.drain();
                for (const QString &line : env.logLines())
                    if (line.startsWith(QLatin1String("template ")))
                        found = line;
                return !found.isEmpty();
            },
            60000);
        EXPECT_TRUE(done);
        QCoreApplication::processEvents();
        return found;
    }
};

std::vector<std::optional<std::string>> distinctClasses(const std::vector<RibbonFrame> &frames)
{
    std::vector<std::optional<std::string>> out;
    for (const auto &f : frames)
        if (f.phoneClass && (out.empty() || out.back() != f.phoneClass))
            out.push_back(f.phoneClass);
    return out;
}

// The built-in model with the shipped lexicon, loaded as the package store has it.
void loadBuiltInModel(RibbonRig &rig)
{
    const fs::path folder = builtInModelFolder();
    const auto vocabulary = PhonemeVocabulary::read(QString::fromStdString(folder.string()));
    rig.models.storeState = ModelStoreState::ready();
    rig.models.loadedModel = preparedModel(folder / "PhonemeRecognizer.pt", int(vocabulary.size()), rig.dir);
    rig.models.loadedClassMap = PhonemeScoring::ClassMap(vocabulary, "de");
    rig.models.loadedLexicon = germanLexicon();
}

// The language package the build makes (tools/package): build/package beside build/tests.
fs::path builtPackageFolder() { return fs::path(QUENDAL_TEST_OUTPUT_DIR).parent_path().parent_path() / "package"; }

} // namespace

TEST(RibbonTorchTest, TheTinyModelColoursAToneAndAHissInTheirOrder)
{
    RibbonRig rig;
    rig.models.storeState = ModelStoreState::ready();
    rig.models.loadedModel = preparedModel(modelData(QStringLiteral("tiny.pt")).toStdString(), 6, rig.dir);
    rig.models.loadedClassMap = tinyClassMap();
    rig.models.loadedLexicon = tinyLexicon();

    std::vector<float> take = silence(3200);
    for (const auto &part : {tone(8000), noise(8000), silence(3200)})
        take.insert(take.end(), part.begin(), part.end());
    const QString line = rig.loadTemplate(QStringLiteral("Nass"), [take](auto done) { done(take); });
    EXPECT_EQ(line, QStringLiteral("template nass: voice, frames %1, colors true, model true")
                        .arg(rig.engine.currentTemplate() ? int(rig.engine.currentTemplate()->frames.size()) : -1));
    ASSERT_TRUE(rig.engine.currentTemplate());
    const auto &t = *rig.engine.currentTemplate();
    EXPECT_EQ(distinctClasses(t.frames), (std::vector<std::optional<std::string>>{"a", "s"}));
    // n has no frame of its own in this audio; a and s are aligned to the tone and the hiss.
    ASSERT_GE(t.labels.size(), 2u);
    const auto &s = t.labels.back();
    EXPECT_EQ(s.phoneClass, "s");
    EXPECT_NEAR(s.frame + t.offsetFrames, 35, 2);

    // The live ribbon of the same take, coloured by a live run and then finished.
    rig.engine.resetLive();
    rig.engine.appendLive(take, rig.models);
    ASSERT_TRUE(rig.engine.liveRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.engine.liveRunning(); }, 60000));
    EXPECT_EQ(distinctClasses(rig.engine.liveFrames()), (std::vector<std::optional<std::string>>{"a", "s"}));
}

// The package's own model (trained into tools/model/german/) with the shipped German lexicon on
// espeak-ng's rendering of a word, as the practice screen runs it.
TEST(RibbonTorchTest, TheBuiltInModelGivesAColouredLabelledRibbonOfARenderedWord)
{
    if (const auto missing = builtInModelMissing())
        GTEST_SKIP() << *missing;
    if (const auto missing = espeakMissing())
        GTEST_SKIP() << *missing;
    RibbonRig rig;
    loadBuiltInModel(rig);

    const std::string voice = germanVoice();
    ASSERT_FALSE(voice.empty()) << "no German espeak-ng voice";
    std::vector<float> spoken;
    EspeakLibrary::synthesize({"Tasse", false, voice, 150}, [&](std::span<const short> run) {
        for (short s : run)
            spoken.push_back(float(s) / 32768.0f);
        return true;
    });
    std::vector<float> take = resampleMono(spoken, EspeakLibrary::kSampleRate, 16000);
    take.insert(take.begin(), 3200, 0.0f);
    take.insert(take.end(), 3200, 0.0f);

    const QString line = rig.loadTemplate(QStringLiteral("Tasse"), [take](auto done) { done(take); });
    ASSERT_TRUE(rig.engine.currentTemplate()) << line.toStdString();
    const auto &t = *rig.engine.currentTemplate();
    EXPECT_EQ(line, QStringLiteral("template tasse: voice, frames %1, colors true, model true").arg(t.frames.size()));
    std::vector<std::string> letters;
    for (const auto &label : t.labels)
        letters.push_back(label.text);
    EXPECT_EQ(letters, (std::vector<std::string>{"t", "a", "s", "e"}));
    for (std::size_t i = 1; i < t.labels.size(); ++i)
        EXPECT_EQ(t.labels[i].frame, t.labels[i - 1].endFrame) << i;
    EXPECT_TRUE(rig.engine.templateHadModel());

    // The learner says the same: live colouring, then the final ribbon from the assessment.
    rig.engine.resetLive();
    rig.engine.appendLive(take, rig.models);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.engine.liveRunning(); }, 60000));
    const PronunciationAssessor assessor(rig.models.loadedModel, *rig.models.loadedClassMap, rig.models.loadedLexicon);
    rig.engine.finishLive(take, assessor.logProbs(take), *rig.models.loadedClassMap);
    const auto heard = distinctClasses(rig.engine.liveFrames());
    EXPECT_NE(std::find(heard.begin(), heard.end(), std::optional<std::string>("a")), heard.end());
    EXPECT_NE(std::find(heard.begin(), heard.end(), std::optional<std::string>("s")), heard.end());
}

// The built package's reference clips: a packaged word's template is its recorded clip, coloured
// by the built-in model and labelled with the lexicon's phones.
TEST(RibbonTorchTest, APackagedWordsTemplateComesFromItsReferenceClip)
{
    if (const auto missing = builtInModelMissing())
        GTEST_SKIP() << *missing;
    const fs::path references = builtPackageFolder() / "references.json";
    if (!fs::exists(references))
        GTEST_SKIP() << "the built package's " << references.string() << " is missing (the quendal_package target makes it)";
    RibbonRig rig;
    loadBuiltInModel(rig);
    rig.library.load(QString::fromStdString(builtPackageFolder().string()));

    // A word of the package that the lexicon knows with a few sounds.
    const ReferenceClip *chosen = nullptr;
    for (const auto &[key, clip] : rig.library.clips())
        if (const auto phones = rig.models.loadedLexicon->phones(clip.word); phones && phones->size() >= 4 && clip.word.find(' ') == std::string::npos) {
            chosen = &clip;
            break;
        }
    ASSERT_TRUE(chosen) << "no packaged word the lexicon knows";
    const std::string key = BuiltinPatterns::key(chosen->word);

    int renders = 0;
    const QString line = rig.loadTemplate(QString::fromStdString(chosen->word), [&renders](auto done) {
        ++renders;
        done(std::nullopt);
    });
    ASSERT_TRUE(rig.engine.currentTemplate()) << line.toStdString();
    const auto &t = *rig.engine.currentTemplate();
    EXPECT_EQ(line, QStringLiteral("template %1: clip, frames %2, colors true, model true")
                        .arg(QString::fromStdString(key))
                        .arg(t.frames.size()));
    EXPECT_EQ(renders, 0);
    EXPECT_EQ(std::int64_t(rig.engine.templateSamples().size()), chosen->sampleCount());
    EXPECT_FALSE(t.labels.empty());
    for (std::size_t i = 1; i < t.labels.size(); ++i)
        EXPECT_LE(t.labels[i - 1].frame, t.labels[i].frame) << i;
    EXPECT_TRUE(rig.engine.cache().contains(key));
}
