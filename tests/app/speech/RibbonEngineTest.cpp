// The ribbon engine with fakes: where a word's template comes from and what it logs, the
// schematic and its placeholder, colours and aligned labels, the cache and the skip rules, a
// class map that does not fit the model, and the live ribbon with its colouring runs.
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "app/audio/ReferenceLibrary.h"
#include "app/foundation/time/SerialQueue.h"
#include "app/speech/RibbonEngine.h"
#include "app/speech/RibbonTemplates.h"
#include "support/FakeAudioOutput.h"
#include "support/TempAppEnvironment.h"
#include "tests/app/audio/M4aFixture.h"
#include "tests/app/audio/ReferencePackFixture.h"
#include "tests/app/speech/FakeSpeechModels.h"

using namespace quendal;
using namespace quendal::testing;
using Samples = std::vector<float>;

namespace {

constexpr int kFrame = 320;

Samples sine(int count, double amplitude = 0.5)
{
    Samples out(std::size_t(count), 0.0f);
    for (int i = 0; i < count; ++i)
        out[std::size_t(i)] = float(amplitude * std::sin(2 * std::numbers::pi * 220.0 * i / 16000.0));
    return out;
}

// 6 silent frames, 10 sounding ones, 6 silent: 22 frames of which the trim keeps 16 from frame 3.
Samples spokenWord()
{
    Samples out(6 * kFrame, 0.0f);
    const Samples voice = sine(10 * kFrame);
    out.insert(out.end(), voice.begin(), voice.end());
    out.insert(out.end(), 6 * kFrame, 0.0f);
    return out;
}

// The model's answer on that word: "tat" over its sounding frames.
const char kTat[] = "0000003331111333000000";

// A recording of one long vowel, and the model hearing "a" all through it.
const std::string kAllA(60, '1');
// The first `count` samples of that recording.
Samples vowel(int count) { return sine(count); }

QByteArray pcm16(const Samples &samples)
{
    std::vector<std::int16_t> values;
    for (float v : samples)
        values.push_back(std::int16_t(std::lround(v * 32767.0f)));
    return test::pcm16Bytes(values);
}

std::vector<std::optional<std::string>> classesOf(const std::vector<RibbonFrame> &frames)
{
    std::vector<std::optional<std::string>> out;
    for (const auto &f : frames)
        out.push_back(f.phoneClass);
    return out;
}

struct RibbonEngineTest : ::testing::Test {
    RibbonEngineTest()
    {
        // The built-in patterns come from this test's own resources.
        const QString resources = env.redirectResources();
        env.writeFileAt(resources + "/builtin-patterns.json", R"({"tat": {"classes": ["t", "a", "t"]}})");
    }

    void loadModel(const char *answer = kTat)
    {
        models.storeState = ModelStoreState::ready();
        models.loadedModel = model = std::make_shared<ScriptedModel>(frames(answer));
        models.loadedClassMap = tinyClassMap();
        models.loadedLexicon = tinyLexicon();
    }

    void writePack(const test::ReferencePack &pack)
    {
        pack.write(QDir(dir.path()));
        library.load(dir.path());
    }

    RibbonEngine::Render render()
    {
        return [this](std::function<void(std::optional<Samples>)> done) {
            ++renders;
            if (holdRender)
                pendingRender = std::move(done);
            else
                done(rendered);
        };
    }

    // Runs the queued jobs, the model worker and their answers until nothing is left.
    void settle()
    {
        for (int i = 0; i < 6; ++i) {
            QCoreApplication::processEvents();
            worker.drain();
        }
        QCoreApplication::processEvents();
    }

    void load(const QString &word)
    {
        engine.loadTemplate(word, models, &library, render());
        settle();
    }

    QStringList templateLines() const
    {
        QStringList out;
        for (const QString &line : env.logLines())
            if (line.startsWith(QLatin1String("template ")) || line.startsWith(QLatin1String("live ")))
                out.append(line);
        return out;
    }

    TempAppEnvironment env;
    QTemporaryDir dir;
    SerialQueue worker{QStringLiteral("test.ribbon")};
    FakeSpeechModels models;
    std::shared_ptr<ScriptedModel> model;
    ReferenceLibrary library{std::make_shared<FakeAudioOutput>(), env.time()};
    RibbonEngine engine{RibbonEngine::Services{&worker, env.sharedTime()}};

    std::optional<Samples> rendered;
    bool holdRender = false;
    std::function<void(std::optional<Samples>)> pendingRender;
    int renders = 0;
};

} // namespace

TEST_F(RibbonEngineTest, TheTemplateComesFromTheBestAudioThereIsAndSaysWhichInTheLog)
{
    struct Case {
        const char *name;
        bool clip;          // a reference clip of the word
        bool clipInsideData; // its bytes lie inside the pack data
        bool speaker;       // a speaker recording of the word
        std::optional<int> rendered;
        bool model;
        const char *line;
        int renders;
    };
    const Case cases[] = {
        {"clip", true, true, true, 5000, true, "template tat: clip, frames 16, colors true, model true", 0},
        {"clip beyond the pack data, speaker", true, false, true, 5000, true, "template tat: clip, frames %, colors true, model true", 0},
        {"clip beyond the pack data", true, false, false, 22 * kFrame, true, "template tat: voice, frames 16, colors true, model true", 1},
        {"speaker", false, false, true, 5000, false, "template tat: clip, frames %, colors false, model false", 0},
        {"voice of 319 samples", false, false, false, 319, true, "template tat: schematic, frames 16, colors true, model true", 1},
        {"no voice", false, false, false, std::nullopt, false, "template tat: schematic, frames 16, colors true, model false", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir caseDir;
        ReferenceLibrary caseLibrary{std::make_shared<FakeAudioOutput>(), env.time()};
        RibbonEngine caseEngine{RibbonEngine::Services{&worker, env.sharedTime()}};
        FakeSpeechModels caseModels;
        if (c.model) {
            caseModels.storeState = ModelStoreState::ready();
            caseModels.loadedModel = std::make_shared<ScriptedModel>(frames(kTat));
            caseModels.loadedClassMap = tinyClassMap();
            caseModels.loadedLexicon = tinyLexicon();
        }
        test::ReferencePack pack;
        pack.addClip("nass", "nass", pcm16(sine(640)));
        if (c.clip) {
            auto &entry = pack.addClip("tat", "Tat", pcm16(spokenWord()));
            if (!c.clipInsideData)
                entry["bytes"] = 1 << 20;
        }
        if (c.speaker)
            pack.addVoice("tat", "Tat", test::encodeM4a(spokenWord(), 16000));
        pack.write(QDir(caseDir.path()));
        caseLibrary.load(caseDir.path());
        ASSERT_EQ(caseLibrary.clip("tat") != nullptr, c.clip);

        rendered = c.rendered ? std::optional<Samples>(spokenWord()) : std::nullopt;
        if (rendered)
            rendered->resize(std::size_t(*c.rendered));
        renders = 0;
        const auto before = templateLines().size();
        caseEngine.loadTemplate(QStringLiteral("Tat"), caseModels, &caseLibrary, render());
        settle();

        const QStringList lines = templateLines().mid(before);
        ASSERT_EQ(lines.size(), 1);
        const QString expected = QString::fromUtf8(c.line);
        if (expected.contains('%'))
            EXPECT_TRUE(lines[0].startsWith(expected.section('%', 0, 0)) && lines[0].endsWith(expected.section('%', 1))) << lines[0].toStdString();
        else
            EXPECT_EQ(lines[0], expected);
        EXPECT_EQ(renders, c.renders);
        ASSERT_TRUE(caseEngine.currentTemplate());
        EXPECT_EQ(caseEngine.templateHadModel(), c.model);
        // Only the model's colours of real audio are cached.
        EXPECT_EQ(caseEngine.cache().contains("tat"), c.model && !expected.contains(QLatin1String("schematic")));
    }
}

TEST_F(RibbonEngineTest, AWordWithNoAudioAndNoPhonesGetsNoTemplate)
{
    loadModel();
    load(QStringLiteral("Xyz"));
    EXPECT_EQ(templateLines(), QStringList{"template xyz: schematic, frames 0, colors false, model true"});
    EXPECT_FALSE(engine.currentTemplate());
    EXPECT_EQ(engine.templateWord(), std::optional<std::string>("xyz"));

    // A word of only blanks starts nothing and changes nothing.
    QSignalSpy word(&engine, &RibbonEngine::templateWordChanged);
    load(QStringLiteral(" \n\t "));
    EXPECT_EQ(word.count(), 0);
    EXPECT_EQ(templateLines().size(), 1);
}

TEST_F(RibbonEngineTest, TheSchematicDrawsEightFramesPerVowelAndFourPerOtherSound)
{
    const auto schematic = RibbonTemplates::schematic({"t", "a", "t"}, "tat", "de");
    ASSERT_TRUE(schematic);
    ASSERT_EQ(schematic->frames.size(), 16u);
    const std::vector<RibbonLabel> labels{{"t", "t", 0, 4}, {"a", "a", 4, 12}, {"t", "t", 12, 16}};
    EXPECT_EQ(schematic->labels, labels);
    EXPECT_EQ(schematic->offsetFrames, 0);
    const double vowel[] = {0.4894, 0.7, 0.8562, 0.9394, 0.9394, 0.8562, 0.7, 0.4894};
    for (int k = 0; k < 8; ++k)
        EXPECT_NEAR(schematic->frames[std::size_t(4 + k)].thickness, vowel[k], 0.0001);
    EXPECT_DOUBLE_EQ(schematic->frames[0].thickness, 0.495);
    for (const auto &f : schematic->frames)
        EXPECT_TRUE(f.phoneClass);
    // Letters of the German spelling.
    EXPECT_EQ(RibbonTemplates::schematic({"ʃ", "aʊ"}, "schau", "de")->labels[0].text, "sch");
    EXPECT_FALSE(RibbonTemplates::schematic({}, "x", "de"));
    // English and Persian bands name a sound by the language's own label where it has one.
    struct Case {
        const char *language, *phoneClass, *label;
    };
    for (const Case c : {Case{"en", "ʃ", "sh"}, Case{"en", "v", "v"}, Case{"en", "θ", "th (think)"}, Case{"en", "aɪ", "ei"},
                         Case{"fa", "x", "kh (خ)"}, Case{"fa", "ʃ", "sch"}, Case{"de", "v", "w"}})
        EXPECT_EQ(RibbonTemplates::schematic({c.phoneClass}, "k", c.language)->labels.at(0).text, c.label)
            << c.language << " " << c.phoneClass;
}

TEST_F(RibbonEngineTest, APlaceholderShowsWhileTheVoiceRendersAndTheRealRibbonReplacesIt)
{
    // No lexicon: the built-in pattern gives the phones.
    holdRender = true;
    engine.loadTemplate(QStringLiteral("TAT"), models, &library, render());
    settle();
    ASSERT_TRUE(engine.currentTemplate());
    EXPECT_EQ(*engine.currentTemplate(), *RibbonTemplates::schematic({"t", "a", "t"}, "tat", "de"));
    EXPECT_FALSE(engine.templateHadModel());
    EXPECT_TRUE(templateLines().isEmpty());

    ASSERT_TRUE(pendingRender);
    pendingRender(spokenWord());
    settle();
    EXPECT_EQ(templateLines(), QStringList{"template tat: voice, frames 16, colors false, model false"});
    ASSERT_TRUE(engine.currentTemplate());
    EXPECT_EQ(engine.currentTemplate()->frames.size(), 16u);
    EXPECT_EQ(engine.currentTemplate()->offsetFrames, 3);
    EXPECT_TRUE(engine.currentTemplate()->labels.empty());
    EXPECT_EQ(engine.templateSamples(), spokenWord());
    EXPECT_TRUE(engine.cache().empty());
}

TEST_F(RibbonEngineTest, TheModelColoursTheFramesAndAlignsOneLabelPerSound)
{
    loadModel();
    rendered = spokenWord();
    load(QStringLiteral("tat"));
    ASSERT_TRUE(engine.currentTemplate());
    const RibbonTemplate &t = *engine.currentTemplate();
    EXPECT_EQ(t.offsetFrames, 3);
    ASSERT_EQ(t.frames.size(), 16u);
    // Frames 3 … 18 of the audio. The edges of the voice (frames 5 and 16) are thick enough to
    // show a class, but before the first model frame that names one there is none; the last
    // class carries on; silence stays uncoloured.
    const std::optional<std::string> none, T("t"), A("a");
    const std::vector<std::optional<std::string>> expected{none, none, none, T, T, T, A, A, A, A, T, T, T, T, none, none};
    EXPECT_EQ(classesOf(t.frames), expected);
    // t from frame 6, a from 9, t from 13 for 0.25 s but not past the 22 frames; shifted by 3.
    const std::vector<RibbonLabel> labels{{"t", "t", 3, 6}, {"a", "a", 6, 10}, {"t", "t", 10, 19}};
    EXPECT_EQ(t.labels, labels);
    EXPECT_TRUE(engine.templateHadModel());
    EXPECT_EQ(engine.cache().at("tat"), t);
}

TEST_F(RibbonEngineTest, TheCacheAndTheSkipRulesSpareWorkButRecomputeOnceTheModelLoads)
{
    rendered = spokenWord();
    // Without the model: an uncoloured ribbon, and the same word asked again is skipped.
    load(QStringLiteral("Tat"));
    ASSERT_EQ(templateLines().size(), 1);
    EXPECT_FALSE(engine.templateHadModel());
    load(QStringLiteral(" tat "));
    EXPECT_EQ(templateLines().size(), 1);

    // Once the model is there the same word is computed again, the old ribbon on show meanwhile.
    loadModel();
    const auto before = engine.currentTemplate();
    engine.loadTemplate(QStringLiteral("tat"), models, &library, render());
    EXPECT_EQ(engine.currentTemplate(), before);
    settle();
    ASSERT_EQ(templateLines().size(), 2);
    EXPECT_TRUE(engine.currentTemplate()->hasColour());
    EXPECT_TRUE(engine.templateHadModel());
    load(QStringLiteral("TAT"));
    EXPECT_EQ(templateLines().size(), 2);

    // Another word removes the template at once.
    rendered = sine(12 * kFrame);
    engine.loadTemplate(QStringLiteral("nass"), models, &library, render());
    EXPECT_FALSE(engine.currentTemplate());
    settle();
    ASSERT_EQ(templateLines().size(), 3);
    const Samples nassSamples = engine.templateSamples();

    // Back to the first word: from the cache at once, without a job or a log line.
    const int rendersBefore = renders;
    engine.loadTemplate(QStringLiteral("tat"), models, &library, render());
    ASSERT_TRUE(engine.currentTemplate());
    EXPECT_EQ(engine.currentTemplate()->word, "tat");
    EXPECT_TRUE(engine.templateHadModel());
    EXPECT_EQ(engine.templateSamples(), nassSamples);
    settle();
    EXPECT_EQ(renders, rendersBefore);
    EXPECT_EQ(templateLines().size(), 3);
}

TEST_F(RibbonEngineTest, ANewerRequestCancelsTheJobStillWaitingForItsVoice)
{
    loadModel();
    holdRender = true;
    engine.loadTemplate(QStringLiteral("tat"), models, &library, render());
    settle();
    auto first = std::move(pendingRender);
    holdRender = false;
    rendered = sine(12 * kFrame);
    load(QStringLiteral("nass"));
    first(spokenWord());
    settle();
    EXPECT_EQ(templateLines(), QStringList{"template nass: voice, frames 12, colors true, model true"});
    EXPECT_EQ(engine.currentTemplate()->word, "nass");
    EXPECT_FALSE(engine.cache().contains("tat"));
}

TEST_F(RibbonEngineTest, AClassMapThatDoesNotFitTheModelGivesAnUncolouredRibbon)
{
    loadModel();
    struct Case {
        const char *name;
        PhonemeScoring::ClassMap map;
    };
    PhonemeScoring::ClassMap blankBeyondRows = tinyClassMap();
    blankBeyondRows.blank = 40;
    PhonemeScoring::ClassMap memberBeyondNames = tinyClassMap();
    memberBeyondNames.memberClass[2] = 17;
    PhonemeScoring::ClassMap negativeBlank = tinyClassMap();
    negativeBlank.blank = -1;
    for (const Case &c : {Case{"blank beyond the rows", blankBeyondRows}, Case{"member beyond the names", memberBeyondNames},
                          Case{"negative blank", negativeBlank}}) {
        SCOPED_TRACE(c.name);
        const auto made = RibbonTemplates::fromSamples(spokenWord(), {"t", "a", "t"}, "tat",
                                                       PronunciationAssessor(model, c.map, tinyLexicon()));
        ASSERT_TRUE(made);
        EXPECT_FALSE(made->hasColour());
        EXPECT_TRUE(made->labels.empty());
        EXPECT_EQ(made->frames.size(), 16u);

        engine.resetLive();
        engine.finishLive(spokenWord(), frames(kTat), c.map);
        EXPECT_EQ(engine.liveFrames().size(), 16u);
        for (const auto &f : engine.liveFrames())
            EXPECT_FALSE(f.phoneClass);
    }
    // A failed model run: the thickness alone.
    model->failure = "out of memory";
    const auto failed = RibbonTemplates::fromSamples(spokenWord(), {"t", "a", "t"}, "tat",
                                                     PronunciationAssessor(model, tinyClassMap(), tinyLexicon()));
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->hasColour());
}

TEST_F(RibbonEngineTest, LiveColouringStartsAt12000SamplesThenEvery4800WithOneRunAtATime)
{
    loadModel(kAllA.c_str());

    engine.resetLive();
    engine.appendLive(vowel(11999), models);
    EXPECT_FALSE(engine.liveRunning());
    EXPECT_EQ(engine.liveFrames().size(), 37u);
    EXPECT_EQ(engine.liveSamples().size(), 11999u);

    engine.appendLive(vowel(12000), models);
    EXPECT_TRUE(engine.liveRunning());
    EXPECT_EQ(engine.lastLiveSamples(), 12000);
    // The recording grows while the run is under way: no second run.
    engine.appendLive(vowel(16800), models);
    EXPECT_EQ(engine.lastLiveSamples(), 12000);

    settle();
    EXPECT_FALSE(engine.liveRunning());
    EXPECT_EQ(model->received().size(), 1u);
    ASSERT_EQ(engine.liveClassesByFrame().size(), 37u);
    // The run's colours reach the frames as far as its result goes (37 of the 52 frames now).
    ASSERT_EQ(engine.liveFrames().size(), 52u);
    for (std::size_t i = 0; i < 52; ++i)
        EXPECT_EQ(engine.liveFrames()[i].phoneClass, i < 37 ? std::optional<std::string>("a") : std::nullopt) << i;

    engine.appendLive(vowel(16799), models);
    EXPECT_FALSE(engine.liveRunning());
    // Later chunks carry the colours on.
    EXPECT_EQ(engine.liveFrames()[36].phoneClass, std::optional<std::string>("a"));
    engine.appendLive(vowel(16800), models);
    EXPECT_TRUE(engine.liveRunning());
    EXPECT_EQ(engine.lastLiveSamples(), 16800);
    settle();
    EXPECT_EQ(model->received().size(), 2u);
    // The model saw the whole recording from its first sample.
    EXPECT_EQ(model->received()[1].size(), 16800u);

    // Without the model nothing runs.
    engine.resetLive();
    models.loadedLexicon.reset();
    engine.appendLive(vowel(30000), models);
    EXPECT_FALSE(engine.liveRunning());
    EXPECT_TRUE(engine.liveClassesByFrame().empty());
}

TEST_F(RibbonEngineTest, AFailedLiveRunIsLoggedAndTheNextOneStartsAfter4800MoreSamples)
{
    loadModel(kAllA.c_str());
    engine.resetLive();
    engine.appendLive(vowel(12000), models);
    settle();
    ASSERT_EQ(engine.liveFrames()[5].phoneClass, std::optional<std::string>("a"));

    model->failure = "busy";
    engine.appendLive(vowel(16800), models);
    settle();
    EXPECT_EQ(templateLines(), QStringList{"live colors failed after 0.00 s (16800 samples)"});
    EXPECT_FALSE(engine.liveRunning());
    // The frames keep the colours they had.
    EXPECT_EQ(engine.liveFrames()[5].phoneClass, std::optional<std::string>("a"));
    engine.appendLive(vowel(21599), models);
    EXPECT_FALSE(engine.liveRunning());
    engine.appendLive(vowel(21600), models);
    EXPECT_TRUE(engine.liveRunning());
    settle();
}

TEST_F(RibbonEngineTest, FinishingColoursTheLiveRibbonFromTheAssessmentsOutput)
{
    engine.appendLive(sine(3000), models);
    engine.finishLive(spokenWord(), frames(kTat), tinyClassMap());
    EXPECT_EQ(engine.liveSamples(), spokenWord());
    EXPECT_EQ(engine.liveOffset(), 3);
    ASSERT_EQ(engine.liveFrames().size(), 16u);
    EXPECT_EQ(engine.liveFrames()[5].phoneClass, std::optional<std::string>("t")); // frame 8
    EXPECT_EQ(engine.liveFrames()[6].phoneClass, std::optional<std::string>("a")); // frame 9
    EXPECT_EQ(engine.liveFrames()[0].phoneClass, std::nullopt);

    QSignalSpy frames(&engine, &RibbonEngine::liveFramesChanged);
    engine.resetLive();
    EXPECT_TRUE(engine.liveFrames().empty());
    EXPECT_EQ(engine.liveOffset(), 0);
    EXPECT_TRUE(engine.liveSamples().empty());
    engine.resetLive();
    EXPECT_EQ(frames.count(), 1);
}
