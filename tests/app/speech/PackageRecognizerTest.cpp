// Recognition over a scripted package: words decoded from the model's frames over the lexicon
// or a closed word list, and the package download as the installation of its assets.
#include <gtest/gtest.h>

#include <atomic>

#include <QSignalSpy>

#include "app/speech/PackageRecognizer.h"
#include "tests/app/speech/FakeSpeechModels.h"

using namespace quendal;
using namespace quendal::testing;
using Support = SpeechRecognizer::Support;

namespace {

// The recognizer works on the fake package, so a test sets the store state and the loaded parts
// directly in models. Members are built in order and destroyed in reverse, so models and downloads
// must stay declared before recognizer, which is built from the one and counts its download
// requests in the other.
struct PackageRecognizerTest : ::testing::Test {
    // Swaps in a scripted model, takes a fresh job and keeps only the texts of its words. The
    // store state and the lexicon stay as they are, so models.load() has to come first. The
    // samples are one second of silence; what is heard comes from columns, one digit per frame.
    std::vector<QString> recognise(const std::string &columns)
    {
        models.loadedModel = std::make_shared<ScriptedModel>(frames(columns));
        const SpeechRecognizer::Job job = recognizer.job();
        EXPECT_TRUE(job);
        std::vector<QString> out;
        for (const SpeechRecognizer::Word &w : job(std::vector<float>(16000, 0.f)))
            out.push_back(w.text);
        return out;
    }

    FakeSpeechModels models;
    int downloads = 0;
    PackageRecognizer recognizer{models, [this] { ++downloads; },
                                 std::vector<VocabEntry>{{.word = "Nass", .rank = 10}, {.word = "das", .rank = 1}}};
};

using Words = std::vector<QString>;

} // namespace

TEST_F(PackageRecognizerTest, DecodesTheLexiconsWordsWithTheirShownSpellingAndTimes)
{
    models.load();
    ASSERT_EQ(recognizer.support(), Support::installed);
    // 5 is n, 1 is a, 2 is s and 0 a blank, so the frames spell n a s, a pause, then s a s. The
    // lexicon lists "nass" in lower case; the capital comes from the vocabulary entry.
    EXPECT_EQ(recognise("0055111222000222111222"), (Words{"Nass", "das"}));

    models.loadedModel = std::make_shared<ScriptedModel>(frames("0055111222000"));
    const std::vector<SpeechRecognizer::Word> words = recognizer.job()(std::vector<float>(16000, 0.f));
    ASSERT_EQ(words.size(), 1u);
    // The n begins at frame 2 and the s fills frames 7 to 9. At 20 ms a frame the word runs from 2
    // × 0.02 = 0.04 to the end of frame 9, 10 × 0.02 = 0.20.
    EXPECT_DOUBLE_EQ(words[0].start, 0.04);
    EXPECT_DOUBLE_EQ(words[0].end, 0.20);
}

TEST_F(PackageRecognizerTest, AClosedVocabularyRecognisesOnlyItsWords)
{
    models.load();
    // Neither article is in the fixture's vocabulary; their phones come from the lexicon. Against
    // the spoken s a s, "die" (t a) shares the a, while "der" (t ə) shares nothing.
    recognizer.setClosedVocabulary({"der", "die"});
    // "das" spoken: the closest listed word.
    EXPECT_EQ(recognise("000222111222000"), (Words{"die"}));
    // An empty list lifts the restriction instead of allowing no words: the same frames now give
    // "das".
    recognizer.setClosedVocabulary({});
    EXPECT_EQ(recognise("000222111222000"), (Words{"das"}));
}

TEST_F(PackageRecognizerTest, ThePackageDownloadInstallsTheAssets)
{
    models.storeState = ModelStoreState::needsDownload(100);
    EXPECT_EQ(recognizer.support(), Support::needsAssets);
    EXPECT_FALSE(recognizer.job());
    QSignalSpy progress(&recognizer, &SpeechRecognizer::installProgress);
    QSignalSpy finished(&recognizer, &SpeechRecognizer::installFinished);
    recognizer.installAssets();
    EXPECT_EQ(downloads, 1);

    // The fake does not announce its changes, so each new state has to be followed by
    // packageStateChanged(). 25 of 100 bytes is reported as the fraction 0.25.
    models.storeState = ModelStoreState::downloading(25, 100);
    recognizer.packageStateChanged();
    ASSERT_EQ(progress.count(), 1);
    EXPECT_DOUBLE_EQ(progress[0][0].toDouble(), 0.25);
    models.storeState = ModelStoreState::compiling();
    recognizer.packageStateChanged();
    EXPECT_EQ(finished.count(), 0);
    models.load();
    recognizer.packageStateChanged();
    ASSERT_EQ(finished.count(), 1);
    // The signal carries an optional error; an empty one means the installation succeeded.
    EXPECT_FALSE(finished[0][0].value<std::optional<AppError>>());
    // Later package changes are no installation's.
    recognizer.packageStateChanged();
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(PackageRecognizerTest, AFailedPackageFailsTheInstallationWithItsKind)
{
    const struct {
        PackageProblem problem;
        AppError::Kind kind;
    } cases[] = {
        {PackageProblem::offline(), AppError::Kind::offline()},
        {PackageProblem::interrupted(), AppError::Kind::downloadInterrupted()},
        {PackageProblem::server(503), AppError::Kind::serverUnreachable()},
        {PackageProblem::noSpace(), AppError::Kind::diskFull(0)},
        {PackageProblem::damaged(), AppError::Kind::speechAssetsFailed()},
    };
    for (const auto &c : cases) {
        // Each row starts again from a missing package, because the row before left the store in
        // its failed state.
        models.storeState = ModelStoreState::needsDownload(100);
        std::optional<AppError> error;
        // The connection is made before the installation and ends with its first signal, so this
        // row's lambda, which writes to a local of this turn, is not called again in the next one.
        QObject::connect(&recognizer, &SpeechRecognizer::installFinished, &recognizer,
                         [&](const std::optional<AppError> &e) { error = e; }, Qt::SingleShotConnection);
        recognizer.installAssets();
        models.storeState = ModelStoreState::failed(c.problem, true);
        recognizer.packageStateChanged();
        ASSERT_TRUE(error) << c.problem.text().toStdString();
        EXPECT_EQ(error->kind, c.kind) << c.problem.text().toStdString();
        EXPECT_EQ(error->area, ErrorArea::speech);
    }
}

TEST_F(PackageRecognizerTest, APackageWithoutALexiconHasNothingToRecogniseWith)
{
    models.load();
    // The store stays ready and the model loaded, so the missing lexicon alone decides, and the
    // answer is unsupported, not needsAssets.
    models.loadedLexicon = nullptr;
    EXPECT_EQ(recognizer.support(), Support::unsupported);
}

TEST_F(PackageRecognizerTest, ThePackageComingOrGoingOutsideAnInstallationChangesTheSupport)
{
    QSignalSpy changed(&recognizer, &SpeechRecognizer::supportChanged);
    QSignalSpy finished(&recognizer, &SpeechRecognizer::installFinished);
    models.storeState = ModelStoreState::needsDownload(100);
    recognizer.packageStateChanged(); // still needs its assets
    EXPECT_EQ(changed.count(), 0);
    models.load(); // installed by a package screen
    recognizer.packageStateChanged();
    EXPECT_EQ(changed.count(), 1);
    recognizer.packageStateChanged();
    EXPECT_EQ(changed.count(), 1) << "only a change is announced";
    // load() filled these parts, and the fake does not clear them when the store state changes, so
    // a deleted package has to be spelled out part by part.
    models.loadedModel = nullptr; // deleted
    models.loadedLexicon = nullptr;
    models.storeState = ModelStoreState::needsDownload(100);
    recognizer.packageStateChanged();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(finished.count(), 0);

    // During an installation its end says it, not a support change.
    recognizer.installAssets();
    models.load();
    recognizer.packageStateChanged();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(changed.count(), 2);
}

// The vocabulary is handed over as a function here, so its calls can be counted. Neither making
// the recognizer nor loading the package calls it; two jobs built and run afterwards share one
// reading.
TEST(PackageRecognizerVocabulary, IsReadOnceWhenTheFirstDecoderIsBuilt)
{
    FakeSpeechModels models;
    std::atomic<int> reads = 0;
    PackageRecognizer recognizer(models, [] {}, PackageRecognizer::VocabularySource([&reads] {
        ++reads;
        return std::vector<VocabEntry>{{.word = "Nass", .rank = 10}};
    }));
    models.load();
    EXPECT_EQ(reads, 0) << "nothing is read when it is made";
    models.loadedModel = std::make_shared<ScriptedModel>(frames("0055111222000"));
    for (int i = 0; i < 2; ++i) {
        const auto words = recognizer.job()(std::vector<float>(16000, 0.f));
        ASSERT_EQ(words.size(), 1u);
        EXPECT_EQ(words[0].text, "Nass") << "the vocabulary's spelling";
    }
    EXPECT_EQ(reads, 1);
}
