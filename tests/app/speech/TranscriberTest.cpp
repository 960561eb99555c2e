// The transcriber over a scripted recogniser: status, asset installation with its progress and
// failures, and transcription of files on the worker.
#include <gtest/gtest.h>

#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include "app/audio/WavFile.h"
#include "app/foundation/time/SerialQueue.h"
#include "app/speech/PackageTranscriber.h"
#include "tests/support/FakeSpeechRecognizer.h"
#include "tests/support/TempAppEnvironment.h"

using namespace quendal;
using namespace quendal::testing;
using Support = SpeechRecognizer::Support;

namespace {

// Only lines holding " speech: " are kept, in log order, so entries of other areas disturb neither
// a count of the lines nor a look at the last one.
QStringList speechLines(const TempAppEnvironment &env)
{
    QStringList out;
    for (const QString &line : env.logLines())
        if (line.contains(QLatin1String(" speech: ")))
            out.append(line);
    return out;
}

struct TranscriberTest : ::testing::Test {
    // Transcribes and waits for the end.
    bool transcribe(const QString &file)
    {
        // The end callback sets this flag, whatever the outcome, so a true return says that the
        // transcription ended, not that it succeeded; callers look at words() and lastError() for
        // that.
        bool ended = false;
        transcriber.transcribe(file, [&] { ended = true; });
        // The busy flag has to be up as soon as transcribe() returns, before the worker's result
        // can have been handed over.
        EXPECT_TRUE(transcriber.isTranscribing());
        // qWaitFor processes this thread's events between its checks, so an end posted here from
        // the worker can run; after 10 s it gives up with false.
        return QTest::qWaitFor([&] { return ended; }, 10000);
    }

    QString recording()
    {
        // The path is the same on each call within a test, so a second recording replaces the
        // first. That does no harm, as both have the same content and the words come from the
        // recogniser's scripted answer.
        const QString path = env.temporaryDir() + QStringLiteral("/take.wav");
        WavFile::write(path, std::vector<float>(16000, 0.1f));
        return path;
    }

    TempAppEnvironment env;
    SerialQueue worker{QStringLiteral("test.transcriber")};
    std::shared_ptr<FakeSpeechRecognizer> fake = std::make_shared<FakeSpeechRecognizer>();
    // Refers to the very object the transcriber shares, so a test can change support or answers
    // after construction. It dereferences `fake` and must stay declared after it.
    FakeSpeechRecognizer &recognizer = *fake;
    // Declared last because it is built from `fake` and `worker`; members are destroyed in
    // reverse, so it also goes before the queue and the environment.
    PackageTranscriber transcriber{fake, worker, LearnLanguage::de};
};

} // namespace

TEST_F(TranscriberTest, TheLocaleFollowsTheLearningLanguage)
{
    EXPECT_EQ(transcriber.locale(), QStringLiteral("de-DE"));
    EXPECT_EQ(PackageTranscriber(fake, worker, LearnLanguage::en).locale(), QStringLiteral("en-US"));
    EXPECT_EQ(PackageTranscriber(fake, worker, LearnLanguage::fa).locale(), QStringLiteral("fa-IR"));
}

TEST_F(TranscriberTest, StatusFollowsTheRecognizerWhateverTheStateWas)
{
    // Construction alone does not ask the recogniser: the state is unknown until the first refresh
    // or installation.
    EXPECT_EQ(transcriber.state(), TranscriberState::unknown());
    // The rows share one transcriber, so each starts from the state the previous one left, e.g.
    // ready is reached from needsDownload.
    const struct {
        Support support;
        TranscriberState state;
    } cases[] = {
        {Support::unsupported, TranscriberState::unsupported()},
        {Support::needsAssets, TranscriberState::needsDownload()},
        {Support::installed, TranscriberState::ready()},
    };
    for (const auto &c : cases) {
        recognizer.supported = c.support;
        bool done = false;
        transcriber.refreshStatus([&] { done = true; });
        // Checked without running the event loop: with this fake the callback has to come before
        // refreshStatus() returns.
        EXPECT_TRUE(done);
        EXPECT_EQ(transcriber.state(), c.state);
    }
    // Also over a running installation.
    recognizer.supported = Support::needsAssets;
    // Support was set back to needsAssets first; with installed, left by the last row, this call
    // would go straight to ready and nothing would be running.
    transcriber.downloadAssets({});
    recognizer.progress(0.5);
    transcriber.refreshStatus({});
    // An explicit refresh replaces downloading(0.5) with what the recogniser reports. A mere
    // supportChanged during an installation does not, as a later test shows.
    EXPECT_EQ(transcriber.state(), TranscriberState::needsDownload());
}

TEST_F(TranscriberTest, InstalledAssetsGoStraightToReadyAndClearTheError)
{
    recognizer.supported = Support::needsAssets;
    transcriber.downloadAssets({});
    // Ends the installation with an error, so that there is one for the second call to clear.
    recognizer.finish(AppError(ErrorArea::speech, AppError::Kind::offline(), QStringLiteral("offline")));
    ASSERT_TRUE(transcriber.assetError());

    recognizer.supported = Support::installed;
    // Created after the failure, so it counts only the step from failed to ready.
    QSignalSpy states(&transcriber, &Transcriber::stateChanged);
    bool done = false;
    transcriber.downloadAssets([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(transcriber.state(), TranscriberState::ready());
    EXPECT_FALSE(transcriber.assetError());
    EXPECT_EQ(states.count(), 1); // no downloading on the way
}

TEST_F(TranscriberTest, AnInstallationReportsProgressAndEndsReady)
{
    QSignalSpy states(&transcriber, &Transcriber::stateChanged);
    bool done = false;
    transcriber.downloadAssets([&] { done = true; });
    // The state turns to downloading at zero within the call, before any progress has been
    // reported.
    EXPECT_EQ(transcriber.state(), TranscriberState::downloading(0));
    recognizer.progress(0.25);
    recognizer.progress(0.25); // equal: no notification
    EXPECT_EQ(transcriber.state(), TranscriberState::downloading(0.25));
    EXPECT_FALSE(done);
    recognizer.finish();
    EXPECT_TRUE(done);
    EXPECT_EQ(transcriber.state(), TranscriberState::ready());
    // The three are downloading(0), downloading(0.25) and ready; the repeated 0.25 adds none.
    EXPECT_EQ(states.count(), 3);
    EXPECT_EQ(recognizer.installs, 1);
}

TEST_F(TranscriberTest, LateProgressNeverOverwritesTheEndOfAnInstallation)
{
    transcriber.downloadAssets({});
    recognizer.finish();
    // Progress may still arrive after the end. If it were taken, the state would fall back to
    // downloading(0.9) with nothing left to finish it.
    recognizer.progress(0.9);
    EXPECT_EQ(transcriber.state(), TranscriberState::ready());

    // Asks for assets again, so that the second call starts a real installation and the same rule
    // is tried on a failed end.
    recognizer.supported = Support::needsAssets;
    transcriber.downloadAssets({});
    recognizer.finish(AppError(ErrorArea::speech, AppError::Kind::speechAssetsFailed(), QStringLiteral("broken")));
    recognizer.progress(0.9);
    // Compares only the case, because a failed state also carries the error's title.
    EXPECT_TRUE(transcriber.state().is(TranscriberState::Case::failed));
}

TEST_F(TranscriberTest, AFailedInstallationKeepsTheErrorAndLogsIt)
{
    transcriber.downloadAssets({});
    const AppError error(ErrorArea::speech, AppError::Kind::downloadInterrupted(), QStringLiteral("interrupted"));
    recognizer.finish(error);
    EXPECT_EQ(transcriber.assetError(), error);
    // The state carries just the title for display, while assetError() keeps the whole error.
    EXPECT_EQ(transcriber.state(), TranscriberState::failed(error.title()));
    const QStringList lines = speechLines(env);
    ASSERT_EQ(lines.size(), 1);
    // The line joins the locale, the error's kind and its debug text; endsWith leaves out whatever
    // the log puts before the level.
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("E speech: de-DE assets failed: downloadInterrupted – interrupted")))
        << lines[0].toStdString();

    // A later installation may succeed and clears the error.
    transcriber.downloadAssets({});
    recognizer.finish();
    EXPECT_EQ(transcriber.state(), TranscriberState::ready());
    EXPECT_FALSE(transcriber.assetError());
}

TEST_F(TranscriberTest, ATranscriptionGivesTheTimedWordsOfTheFile)
{
    recognizer.supported = Support::installed;
    recognizer.answer = std::vector<SpeechRecognizer::Word>{{QStringLiteral("Guten"), 0.1, 0.4},
                                                            {QStringLiteral("Tag"), 0.5, 0.8}};
    // Old words make the emptying at the start a real change; the spy comes after this call, so it
    // counts only what the transcription does.
    transcriber.setWords({QStringLiteral("alt")});
    QSignalSpy words(&transcriber, &PackageTranscriber::wordsChanged);
    ASSERT_TRUE(transcribe(recording()));
    EXPECT_FALSE(transcriber.isTranscribing());
    EXPECT_FALSE(transcriber.lastError());
    ASSERT_EQ(transcriber.words().size(), 2u);
    EXPECT_EQ(transcriber.words()[0].text, QStringLiteral("Guten"));
    EXPECT_DOUBLE_EQ(transcriber.words()[0].start, 0.1);
    EXPECT_DOUBLE_EQ(transcriber.words()[1].end, 0.8);
    // Each word has its own id, so words can be told apart even when their texts are equal.
    EXPECT_NE(transcriber.words()[0].id, transcriber.words()[1].id);
    EXPECT_EQ(words.count(), 2); // emptied at the start, filled at the end
}

TEST_F(TranscriberTest, FailedTranscriptionsLeaveNoWordsAndSayWhy)
{
    recognizer.supported = Support::installed;
    const struct {
        const char *name;
        bool missingFile;
        bool recognizerFails;
    } cases[] = {{"missing file", true, false}, {"recogniser throws", false, true}};
    for (const auto &c : cases) {
        // No answer makes the fake throw. The missing-file row gets a valid answer, so that its
        // failure can come from the file alone.
        recognizer.answer = c.recognizerFails ? std::nullopt
                                              : std::optional(std::vector<SpeechRecognizer::Word>{{QStringLiteral("x"), 0, 1}});
        // Gives every round a word to lose; without it the empty list below would prove nothing.
        transcriber.setWords({QStringLiteral("kept")});
        ASSERT_TRUE(transcribe(c.missingFile ? env.temporaryDir() + QStringLiteral("/none.wav") : recording()))
            << c.name;
        EXPECT_TRUE(transcriber.words().empty()) << c.name;
        EXPECT_FALSE(transcriber.isTranscribing()) << c.name;
        ASSERT_TRUE(transcriber.lastError()) << c.name;
        EXPECT_EQ(transcriber.lastError()->kind, AppError::Kind::transcriptionFailed()) << c.name;
        EXPECT_EQ(transcriber.lastError()->area, ErrorArea::speech) << c.name;
        const QStringList lines = speechLines(env);
        ASSERT_FALSE(lines.isEmpty()) << c.name;
        // The log grows over the rounds, so only the last line belongs to this one. The debug text
        // is dereferenced, so a failed transcription must carry one.
        EXPECT_TRUE(lines.last().contains(QStringLiteral("E speech: transcription failed: ") +
                                          *transcriber.lastError()->debug))
            << lines.last().toStdString();
    }
    // The next transcription clears the error.
    recognizer.answer = std::vector<SpeechRecognizer::Word>{};
    // The answer is now an empty list, not a missing one: hearing no words is a success and leaves
    // no error.
    ASSERT_TRUE(transcribe(recording()));
    EXPECT_FALSE(transcriber.lastError());
}

TEST_F(TranscriberTest, KeptWordsAreUntimed)
{
    transcriber.setWords({QStringLiteral("Hallo"), QStringLiteral("Welt")});
    ASSERT_EQ(transcriber.words().size(), 2u);
    for (const TranscriberWord &w : transcriber.words()) {
        // Zero for both start and end is how a word without timing looks.
        EXPECT_EQ(w.start, 0);
        EXPECT_EQ(w.end, 0);
    }
    EXPECT_EQ(transcriber.words()[1].text, QStringLiteral("Welt"));
    EXPECT_NE(transcriber.words()[0].id, transcriber.words()[1].id);
}

TEST_F(TranscriberTest, AKnownStateFollowsTheAssetsWhenTheyComeOrGoOutsideAnInstallation)
{
    // Nobody asked yet: the state stays unknown.
    recognizer.supported = Support::installed;
    emit recognizer.supportChanged();
    // The signal alone does not lift unknown, although the recogniser already reports installed.
    EXPECT_EQ(transcriber.state(), TranscriberState::unknown());

    recognizer.supported = Support::needsAssets;
    transcriber.refreshStatus({});
    ASSERT_EQ(transcriber.state(), TranscriberState::needsDownload());
    // Starts after the refresh, so the two changes counted below are ready and then needsDownload.
    QSignalSpy changed(&transcriber, &Transcriber::stateChanged);
    recognizer.supported = Support::installed; // the package arrived by another way
    emit recognizer.supportChanged();
    EXPECT_EQ(transcriber.state(), TranscriberState::ready());
    recognizer.supported = Support::needsAssets; // and was deleted
    emit recognizer.supportChanged();
    EXPECT_EQ(transcriber.state(), TranscriberState::needsDownload());
    EXPECT_EQ(changed.count(), 2);

    // An installation under way reports its own end.
    transcriber.downloadAssets({});
    ASSERT_TRUE(transcriber.state().is(TranscriberState::Case::downloading));
    // Support still says needsAssets here, so following the signal would turn the running
    // installation into needsDownload.
    emit recognizer.supportChanged();
    EXPECT_TRUE(transcriber.state().is(TranscriberState::Case::downloading));
    recognizer.finish();
    EXPECT_EQ(transcriber.state(), TranscriberState::ready());
}

// A transcription that ends after a later one began hands its own words to its caller, and
// leaves what is shown (words, busy) to the later one.
TEST_F(TranscriberTest, EachTranscriptionHandsBackItsOwnResult)
{
    recognizer.supported = Support::installed;
    QSemaphore gate;
    // Holds the serial worker until the gate opens, so that both transcriptions are queued before
    // either can run.
    worker.enqueue([&] { gate.acquire(); });
    std::optional<Transcription> first, second;
    bool busyAtFirst = false;
    // Starts at a value the test does not expect, so the zero checked below can only come from the
    // callback.
    std::size_t wordsAtFirst = 9;
    recognizer.answer = std::vector<SpeechRecognizer::Word>{{QStringLiteral("eins"), 0.1, 0.4}};
    transcriber.transcribe(recording(), [&](const Transcription &t) {
        first = t;
        busyAtFirst = transcriber.isTranscribing();
        wordsAtFirst = transcriber.words().size();
    });
    // Replaced while the first transcription still waits behind the gate. The first must
    // nevertheless give "eins", so its answer has to be taken at the call and not when the worker
    // gets to it.
    recognizer.answer = std::vector<SpeechRecognizer::Word>{{QStringLiteral("zwei"), 0.2, 0.6}};
    transcriber.transcribe(recording(), [&](const Transcription &t) {
        EXPECT_TRUE(first) << "the first ends first";
        second = t;
    });
    gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.has_value(); }, 10000));
    EXPECT_TRUE(busyAtFirst) << "the later transcription still runs";
    // The later start emptied the list, and the first end must not fill it with "eins".
    EXPECT_EQ(wordsAtFirst, 0u);
    ASSERT_EQ(first->words.size(), 1u);
    EXPECT_EQ(first->words[0].text, QStringLiteral("eins"));
    ASSERT_EQ(second->words.size(), 1u);
    EXPECT_EQ(second->words[0].text, QStringLiteral("zwei"));
    EXPECT_FALSE(transcriber.isTranscribing());
    ASSERT_EQ(transcriber.words().size(), 1u);
    EXPECT_EQ(transcriber.words()[0].text, QStringLiteral("zwei"));
}
