// The word player: the package's recording, else the system voice at the playback rate with the
// warning or error line, the session flags, and the wait for a played word on the monotonic clock.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "app/audio/ReferenceLibrary.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/speech/SpeechSettings.h"
#include "app/speech/turn/WordVoice.h"
#include "tests/app/audio/ReferencePackFixture.h"
#include "tests/support/FakeAudioOutput.h"
#include "tests/support/FakeVoiceBackend.h"
#include "tests/support/TempAppEnvironment.h"

using namespace quendal;
using namespace quendal::testing;
using namespace std::chrono_literals;

namespace {

// Members build in declared order and are destroyed in reverse. The library, the settings object
// and the voice take what env and the fakes provide, so those must be declared before them, and
// speech before voice.
struct VoiceRig {
    VoiceRig()
    {
        backend->setVoices({{"anna", "de-DE", "Anna", VoiceQuality::standard}});
        // "Haus" has a clip; "Maus" a speaker recording that does not decode.
        test::ReferencePack pack;
        // The clip's key is the lower-case "haus"; the rows of the first test reach it as "Haus",
        // "  haus " and "das Haus".
        pack.addClip("haus", "Haus", test::pcm16Bytes(test::indexSamples(8000)));
        pack.addVoice("maus", "Maus", QByteArray("not an m4a file"));
        pack.write(QDir(dir.path()));
        library.load(dir.path());
    }

    // Before the first utterance no speaker has been made and made(0) would not exist, so that
    // case counts as nothing spoken.
    std::size_t spoken() const { return backend->madeCount() == 0 ? 0 : backend->made(0)->spoken().size(); }
    // Call this only once spoken() is above 0, because back() on an empty list is undefined.
    const Utterance &lastSpoken() const { return backend->made(0)->spoken().back(); }
    void finishSpeaking()
    {
        backend->made(0)->finishSpeaking();
        // Runs whatever the finish has posted to the event loop, so the test goes on with the end
        // of the word already delivered.
        QCoreApplication::processEvents();
    }
    // The filter keeps the whole line, so comparisons also cover the level letter before " voice:
    // ", W for a missing recording and E for an unplayable one.
    QStringList voiceLines() const { return env.logLines().filter(QStringLiteral(" voice: ")); }

    // Starts playAndWait; `doneAt` gets the monotonic time of its return.
    void playAndWait(const QString &word, ReferenceLibrary *from = nullptr)
    {
        // Cleared first, so the result of an earlier wait cannot pass for this one's.
        doneAt.reset();
        // Calls on one rig share the same task, so once a test cancels it, later waits start
        // cancelled. The callback captures this, so the rig must outlive the wait.
        voice.playAndWait(word, from, std::nullopt, false, task,
                          [this] { doneAt = env.time().monotonic(); });
    }

    TempAppEnvironment env;
    QTemporaryDir dir;
    std::shared_ptr<FakeVoiceBackend> backend = std::make_shared<FakeVoiceBackend>();
    std::shared_ptr<FakeAudioOutput> output = std::make_shared<FakeAudioOutput>();
    ReferenceLibrary library{output, env.time()};
    SpeechSettings speech{env.settings(), nullptr};
    WordVoice voice{{std::make_shared<VoiceCatalog>(env.settings(), backend), env.sharedTime(), env.sharedTime()}, speech};
    std::shared_ptr<LessonTask> task = LessonTask::make();
    std::optional<std::chrono::nanoseconds> doneAt;
};

} // namespace

TEST(WordVoiceTest, PlaysTheRecordingElseTheSystemVoiceWithTheLineThatSaysWhy)
{
    struct Example {
        const char *word;
        bool withLibrary;
        bool recording; // the library plays it
        const char *line; // empty: none
    };
    const Example examples[] = {
        {"Haus", true, true, ""},
        {"  haus ", true, true, ""}, // the library's key ignores case and blanks
        {"Baum", true, false, "W voice: no recording for «Baum» (voices 1) → system voice"},
        {"Maus", true, false, "E voice: recording of «Maus» not playable: decode or playback failed → system voice"},
        {"Baum", false, false, "W voice: no recording for «Baum» (voices 0) → system voice"},
        // A noun with its article: the package records the noun alone.
        {"das Haus", true, true, ""},
        {"Die  Haus ", true, true, ""},
        {"das Baum", true, false, "W voice: no recording for «das Baum» (voices 1) → system voice"},
        {"ein Haus", true, false, "W voice: no recording for «ein Haus» (voices 1) → system voice"},
        {"Das Haus ist groß.", true, false,
         "W voice: no recording for «Das Haus ist groß.» (voices 1) → system voice"},
    };
    for (const Example &e : examples) {
        // A fresh rig for each row starts with an empty log and no utterances, which the exact
        // counts below rely on.
        VoiceRig rig;
        rig.voice.play(e.word, e.withLibrary ? &rig.library : nullptr, QStringLiteral("haʊs"), false);
        EXPECT_EQ(rig.library.isPlaying(), e.recording) << e.word;
        EXPECT_EQ(rig.spoken(), e.recording ? 0u : 1u) << e.word;
        if (!e.recording) {
            // The voice gets the text as it was passed in, article included: "das Baum" is looked
            // up without its article but spoken with it.
            EXPECT_EQ(rig.lastSpoken().text, e.word);
            EXPECT_EQ(rig.lastSpoken().ipa, "haʊs");
        }
        // An empty line means the log must hold no voice line. Comparing whole lists also catches
        // a second, unexpected line.
        EXPECT_EQ(rig.voiceLines(), e.line[0] ? QStringList{QString::fromUtf8(e.line)} : QStringList{}) << e.word;
    }
}

TEST(WordVoiceTest, TheSystemVoiceSpeaksAtThePlaybackRateAndTheRecordingPlaysAtIt)
{
    struct Example {
        const char *what;
        QVariant setting;
        // The two players use different scales: a setting of 0.75 reaches the library as 0.75 but
        // the utterance as 0.42. Unusable settings, such as "fast" or 0, give both their defaults.
        float utteranceRate;
        float libraryRate;
    };
    const Example examples[] = {
        {"absent", QVariant(), Utterance::kDefaultRate, 1.0F},
        {"slow", 0.5, 0.33F, 0.5F},
        {"a little slow, read back as text", QStringLiteral("0.75"), 0.42F, 0.75F},
        {"not a number", QStringLiteral("fast"), Utterance::kDefaultRate, 1.0F},
        {"zero", 0.0, Utterance::kDefaultRate, 1.0F},
    };
    for (const Example &e : examples) {
        VoiceRig rig;
        // An invalid QVariant stands for a key that was never written, so the store is left
        // untouched.
        if (e.setting.isValid())
            rig.env.settings().setValue(SpeechSettings::kPlaybackRateKey, e.setting);
        // "Baum" has no recording and "Haus" has one, so one rig checks both the utterance's rate
        // and the library's.
        rig.voice.play("Baum", &rig.library, std::nullopt, false);
        EXPECT_EQ(rig.lastSpoken().rate, e.utteranceRate) << e.what;
        rig.voice.play("Haus", &rig.library, std::nullopt, false);
        EXPECT_EQ(rig.library.rate(), e.libraryRate) << e.what;
    }
}

TEST(WordVoiceTest, PlayStopsWhatSoundsAndLeavesTheSessionToALiveMicrophone)
{
    VoiceRig rig;
    // The last argument says the microphone is live. Neither player may then manage the session,
    // not even the library, which plays nothing here.
    rig.voice.play("Baum", &rig.library, std::nullopt, true);
    EXPECT_TRUE(rig.voice.speaker().isSpeaking());
    EXPECT_FALSE(rig.voice.speaker().managesSession());
    EXPECT_FALSE(rig.library.managesSession());

    rig.voice.play("Haus", &rig.library, std::nullopt, false);
    EXPECT_FALSE(rig.voice.speaker().isSpeaking()) << "the system voice was stopped";
    EXPECT_TRUE(rig.library.isPlaying());
    // The flags are set again on each play, so the earlier true does not stick.
    EXPECT_TRUE(rig.voice.speaker().managesSession());
    EXPECT_TRUE(rig.library.managesSession());

    rig.voice.play("Baum", &rig.library, std::nullopt, false);
    EXPECT_FALSE(rig.library.isPlaying()) << "the recording was stopped";
    EXPECT_FALSE(rig.library.isTicking());
}

TEST(WordVoiceTest, PlayAndWaitReturnsAQuarterSecondAfterTheWordHasStopped)
{
    VoiceRig rig;
    rig.playAndWait("Baum", &rig.library);
    rig.env.time().advance(500ms);
    EXPECT_FALSE(rig.doneAt);
    rig.finishSpeaking(); // at 0.5 s; the next poll is at 0.51 s
    rig.env.time().advance(10ms);
    // The poll at 510 ms notices the end and starts the 250 ms pause. At 759 ms the wait is still
    // open; one more millisecond completes it at 760 ms.
    rig.env.time().advance(249ms);
    EXPECT_FALSE(rig.doneAt);
    rig.env.time().advance(1ms);
    ASSERT_TRUE(rig.doneAt);
    EXPECT_EQ(*rig.doneAt, 760ms);

    // A recording that has ended before the first look: 0.12 s and the pause.
    rig.playAndWait("Haus", &rig.library);
    // The clock runs on from the first half, so the second wait is measured from here. Virtual
    // time moves only in advance(), so reading it after the call loses nothing.
    const auto start = rig.env.time().monotonic();
    WordVoice::silence(rig.library);
    // Goes well past the end on purpose: doneAt holds the time at which the callback ran, 120 +
    // 250 = 370 ms after the start, not the full second.
    rig.env.time().advance(1s);
    ASSERT_TRUE(rig.doneAt);
    EXPECT_EQ(*rig.doneAt - start, 370ms);
}

TEST(WordVoiceTest, TheWaitIsCappedAtSixSecondsOfTheMonotonicClockWhateverTheWallClockDoes)
{
    // An hour back, no change and an hour forward must all give the same result; a cap on wall
    // time would end far too late or at once.
    for (const auto step : {-3600s, 0s, 3600s}) {
        VoiceRig rig;
        rig.playAndWait("Baum", &rig.library);
        rig.env.time().advance(1s);
        // The user sets the clock while the word sounds.
        rig.env.time().setWallTime(rig.env.time().now().plusSeconds(double(step.count())));
        // Now 6 s have passed since the start, just short of the 6.12 s poll that ends the wait.
        rig.env.time().advance(5s);
        EXPECT_FALSE(rig.doneAt) << step.count();
        rig.env.time().advance(1s);
        ASSERT_TRUE(rig.doneAt) << step.count();
        // 0.12 s, the first poll at or after 6 s later (6.12 s), and 0.25 s.
        EXPECT_EQ(*rig.doneAt, 6370ms) << step.count();
        EXPECT_TRUE(rig.voice.speaker().isSpeaking()) << "the word itself is not cut";
    }
}

TEST(WordVoiceTest, ACancelledWaitReturnsAtOnce)
{
    VoiceRig rig;
    rig.playAndWait("Baum", &rig.library);
    rig.env.time().advance(100ms);
    rig.task->cancel();
    // No time is advanced after cancel(), so the callback must have run inside it, without the
    // closing pause.
    ASSERT_TRUE(rig.doneAt);
    EXPECT_EQ(*rig.doneAt, 100ms);
    // No poll may stay scheduled after the cancel, or it could finish the same wait a second time.
    EXPECT_EQ(rig.env.time().pendingJobs(), 0);

    rig.playAndWait("Baum", &rig.library);
    rig.env.time().advance(2s);
    ASSERT_TRUE(rig.doneAt) << "an already cancelled task does not wait";
    // The clock stood at 100 ms when the call was made, so the callback ran before any of the 2 s
    // passed.
    EXPECT_EQ(*rig.doneAt, 100ms);
}
