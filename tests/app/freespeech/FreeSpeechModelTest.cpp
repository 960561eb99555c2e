// The free speech screen's model over a file-fed microphone and a scripted recogniser: a take
// is judged, dropped when too short, else kept as "<UUID>.wav" with its record and transcribed;
// chips and waveform taps play the word's own stretch; corrections reach the record; the
// recognition notices and download; the failure log lines; and two takes whose transcriptions
// overlap each keep their own transcript.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSemaphore>

#include "app/audio/AudioFile.h"
#include "app/speech/SpeechSettings.h"
#include "tests/app/freespeech/FreeSpeechRig.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// Drops ids and times so that a whole transcript compares in one check, order included.
QStringList texts(const std::vector<TranscriberWord> &words)
{
    QStringList out;
    for (const TranscriberWord &w : words)
        out.append(w.text);
    return out;
}

// Reads the words from the stored record, where texts reads the transcriber's live ones.
std::vector<std::string> spanWords(const SavedRecording &r)
{
    std::vector<std::string> out;
    for (const auto &span : r.words)
        out.push_back(span.word);
    return out;
}

} // namespace

TEST(FreeSpeechModel, KeepsATakeAsItsOwnFileWithItsRecordAndTranscribesIt)
{
    FreeSpeechRig rig;
    rig.record(spokenTake(1.6));
    EXPECT_EQ(rig.model.take()->stage(), SpeakingStage::result);
    ASSERT_TRUE(rig.model.saved());
    // A copy, because the model's own record gains its text later in this test.
    const SavedRecording kept = *rig.model.saved();
    EXPECT_EQ(kept.fileName, kept.id.text() + ".wav");
    // The id, and with it the file name, is in upper case.
    EXPECT_EQ(QString::fromStdString(kept.id.text()), QString::fromStdString(kept.id.text()).toUpper());
    // spokenTake's argument is one second less than the whole take: 1.6 gives 2.6 s here, and 1.0
    // gives 2.0 s in later tests.
    EXPECT_NEAR(kept.duration, 2.6, 0.01);
    EXPECT_EQ(kept.quality, std::string(caseName(*rig.model.take()->quality())));
    EXPECT_EQ(kept.date, rig.env.time().now());
    const QString file = rig.store.filePath(kept);
    ASSERT_TRUE(QFileInfo::exists(file));
    // Equal sample counts show that the file holds the recorder's whole buffer, with nothing cut
    // or padded.
    EXPECT_EQ(AudioFile::read(file)->samples->size(), rig.model.take()->recorder()->samples().size());
    ASSERT_EQ(rig.store.recordings().size(), 1u);
    EXPECT_EQ(rig.store.recordings().front().id, kept.id);
    EXPECT_NE(rig.model.player()->file(), nullptr) << "words play from the stored file";

    // The take is already stored and listed while its recognition is still open, so a failed
    // transcription cannot cost the recording.
    EXPECT_EQ(rig.model.transcriptCase(), FreeSpeechModel::Transcript::Recognising);
    ASSERT_TRUE(rig.transcribed());
    EXPECT_EQ(rig.model.transcriptCase(), FreeSpeechModel::Transcript::Words);
    EXPECT_EQ(rig.model.chips().size(), 3);
    // Looked up again by id, since kept was copied before the transcript arrived.
    const SavedRecording stored = *rig.listed(kept.id);
    EXPECT_EQ(stored.text, "Ich heiße Anna");
    ASSERT_EQ(stored.words.size(), 3u);
    EXPECT_EQ(stored.words[1].word, "heiße");
    EXPECT_DOUBLE_EQ(stored.words[1].start, 0.9);
    EXPECT_DOUBLE_EQ(stored.words[1].end, 1.3);
    // The transcript has to reach both the stored record and the model's copy of it.
    EXPECT_EQ(rig.model.saved()->text, "Ich heiße Anna");
    EXPECT_EQ(rig.model.status(), "Hold to record again");
}

TEST(FreeSpeechModel, ATooShortTakeIsDroppedAndTheEarlierRecordStays)
{
    FreeSpeechRig rig;
    rig.record(spokenTake(1.0));
    ASSERT_TRUE(rig.transcribed());
    const SavedRecording earlier = rig.store.recordings().front();
    // The index is written on its own queue: on a slow machine it was not there yet.
    SerialQueue::shared(RecordingStore::kQueueName).drain();
    const QStringList files = QDir(rig.store.folder()).entryList(QDir::Files);

    rig.model.startRecording();
    settle();
    // 4800 samples at 16000 Hz are 0.3 s of steady sound: it is the length that makes this take
    // fail, not silence.
    rig.devices.mic->setAudio(FakeAudioInput::floatFormat(16000, 1), std::vector<float>(4800, 0.2f));
    rig.devices.mic->deliverAll(1600);
    settle();
    rig.model.finishRecording();

    EXPECT_EQ(rig.model.take()->stage(), SpeakingStage::ready);
    EXPECT_TRUE(rig.model.take()->tooShort());
    // The press cleared the earlier take from the screen, while its record stays in the store.
    EXPECT_FALSE(rig.model.saved());
    // The same list as before means that the short take neither left a file nor removed one.
    EXPECT_EQ(QDir(rig.store.folder()).entryList(QDir::Files), files);
    ASSERT_EQ(rig.store.recordings().size(), 1u);
    EXPECT_EQ(rig.store.recordings().front().text, earlier.text);
}

TEST(FreeSpeechModel, ChipsAndWaveformTapsPlayTheWordsOwnStretch)
{
    FreeSpeechRig rig;
    rig.record(spokenTake(1.6));
    ASSERT_TRUE(rig.transcribed());
    AudioPlayer &player = *rig.model.player();

    // Chips count from zero, so 2 is "Anna", spoken from 1.4 to 1.9 s.
    rig.model.playChip(2);
    ASSERT_TRUE(player.currentRange());
    EXPECT_NEAR(player.currentRange()->start, 1.4 - AudioPlayer::kDefaultPadding, 1e-3);
    EXPECT_NEAR(player.currentRange()->end, 1.9 + AudioPlayer::kDefaultPadding, 1e-3);
    // The padding widens only what is played; the highlighted span keeps the word's own times.
    EXPECT_EQ(rig.model.selectedSpan(), QVariant(QVariantList{1.4, 1.9}));
    EXPECT_TRUE(rig.model.chips()[2].toMap()["selected"].toBool());
    EXPECT_FALSE(rig.model.chips()[0].toMap()["selected"].toBool());

    // Between two words nothing happens; inside one it plays and is selected.
    rig.model.playWord(0.85);
    // 0.85 s lies just before "heiße" starts at 0.9, so the chip's selection stays.
    EXPECT_EQ(rig.model.selected()->text, "Anna");
    rig.model.playWord(1.0);
    EXPECT_EQ(rig.model.selected()->text, "heiße");
    EXPECT_NEAR(player.currentRange()->start, 0.9 - AudioPlayer::kDefaultPadding, 1e-3);

    // The speed setting reaches the player at once.
    rig.speech.setPlaybackRate(0.75);
    EXPECT_FLOAT_EQ(player.rate(), 0.75f);
    rig.speech.setPlaybackRate(1.0);
}

TEST(FreeSpeechModel, CorrectionsReplaceTheTranscriptAndTheStoredRecord)
{
    // An edit with as many words as before keeps each word's id and timing; any other count loses
    // the timing. White space only separates words: the double space and the tab in the first case
    // become single spaces in the stored text, and the blank edit yields no words at all.
    struct Case {
        const char *name;
        QString edited;
        QStringList words;
        bool keepsTiming;
        std::string storedText;
    } cases[] = {
        {"only capitals", QStringLiteral("ICH  heiße\tANNA"), {"ICH", "heiße", "ANNA"}, true, "ICH heiße ANNA"},
        {"other word count", QStringLiteral("Ich heiße nicht Anna"), {"Ich", "heiße", "nicht", "Anna"}, false,
         "Ich heiße nicht Anna"},
        {"emptied", QStringLiteral(" \n "), {}, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig for each case, so that no edit or selection carries over.
        FreeSpeechRig rig;
        rig.record(spokenTake(1.6));
        ASSERT_TRUE(rig.transcribed());
        // Has to be a copy: the edit changes the transcriber's words, and the old ids and starts
        // are needed for comparison.
        const std::vector<TranscriberWord> before = rig.transcriber().words();
        // Selects "Anna" before the edit, so that the checks below can tell a kept selection from
        // a cleared one.
        rig.model.playChip(2);

        rig.model.toggleEditing();
        EXPECT_TRUE(rig.model.editing());
        EXPECT_TRUE(rig.model.editFocused());
        EXPECT_EQ(rig.model.editedText(), "Ich heiße Anna");
        rig.model.setEditedText(c.edited);
        // The second toggle closes the editor and applies the text; setEditedText alone does not
        // end the edit.
        rig.model.toggleEditing();
        EXPECT_FALSE(rig.model.editing());

        const std::vector<TranscriberWord> &after = rig.transcriber().words();
        EXPECT_EQ(texts(after), c.words);
        const SavedRecording stored = *rig.listed(rig.model.saved()->id);
        EXPECT_EQ(stored.text, c.storedText);
        ASSERT_EQ(stored.words.size(), after.size());
        if (c.keepsTiming) {
            for (std::size_t i = 0; i < after.size(); ++i) {
                // The words keep their identity and only their text changes, which lets the
                // selection follow from "Anna" to "ANNA".
                EXPECT_EQ(after[i].id, before[i].id);
                EXPECT_EQ(after[i].start, before[i].start);
            }
            ASSERT_TRUE(rig.model.selected());
            EXPECT_EQ(rig.model.selected()->text, "ANNA");
            rig.model.playChip(2);
            EXPECT_NEAR(rig.model.player()->currentRange()->start, 1.4 - AudioPlayer::kDefaultPadding, 1e-3);
        } else {
            // With the timing gone there is no stretch left to highlight, so the selection goes
            // too.
            EXPECT_FALSE(rig.model.selected());
            // An end of 0 marks a word without timing. The emptied case has no spans, so its loop
            // body does not run.
            for (const auto &span : stored.words)
                EXPECT_EQ(span.end, 0);
        }
        if (c.words.isEmpty()) {
            EXPECT_EQ(rig.model.transcriptCase(), FreeSpeechModel::Transcript::Nothing);
        }
    }
}

// Two takes whose transcriptions overlap: the first ends only after the second has begun. Each
// record gets its own transcript; the screen stays with the second take.
TEST(FreeSpeechModel, EachTranscriptionWritesItsOwnTakesRecord)
{
    FreeSpeechRig rig;
    QSemaphore gate;
    // The semaphore starts at zero, so this job holds the worker until the release below. The
    // first transcription therefore cannot finish before the second take is recorded.
    rig.worker.enqueue([&] { gate.acquire(); });
    rig.recognizer->answer = std::vector<SpeechRecognizer::Word>{{QStringLiteral("eins"), 0.5, 1.0}};
    rig.record(spokenTake(1.0));
    // Taken now, because the next press clears the model's saved record.
    const Uuid first = rig.model.saved()->id;
    // Replaced while the first transcription is still held up. That one must still yield "eins",
    // so its answer has to be fixed when it is requested, not when the worker gets to it.
    rig.recognizer->answer = std::vector<SpeechRecognizer::Word>{{QStringLiteral("zwei"), 0.5, 0.9},
                                                                 {QStringLiteral("drei"), 1.0, 1.4}};
    rig.record(spokenTake(1.2));
    const Uuid second = rig.model.saved()->id;
    ASSERT_NE(first, second);
    gate.release();

    // The screen has moved on to the second take, so the first is waited for through its own
    // stored record.
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.listed(first)->text == "eins"; }, 10000));
    ASSERT_TRUE(rig.transcribed());
    EXPECT_EQ(rig.listed(first)->text, "eins");
    EXPECT_EQ(spanWords(*rig.listed(first)), std::vector<std::string>{"eins"});
    EXPECT_EQ(rig.listed(second)->text, "zwei drei");
    // The late first result must not pull the screen back to the earlier take.
    EXPECT_EQ(rig.model.saved()->id, second);
    EXPECT_EQ(texts(rig.transcriber().words()), (QStringList{"zwei", "drei"}));
}

TEST(FreeSpeechModel, ATakeThatCannotBeWrittenIsLoggedAndNotListed)
{
    FreeSpeechRig rig;
    // Without its folder the store cannot write the file, which makes the save fail.
    ASSERT_TRUE(QDir(rig.store.folder()).removeRecursively());
    rig.record(spokenTake(1.0));
    // The take was still judged, so the stage moves on to the result although nothing was saved.
    EXPECT_EQ(rig.model.take()->stage(), SpeakingStage::result);
    EXPECT_FALSE(rig.model.saved());
    EXPECT_TRUE(rig.store.recordings().empty());
    // With no record to write to, no transcription starts.
    EXPECT_FALSE(rig.transcriber().isTranscribing());
    QStringList lines;
    for (const QString &line : rig.env.logLines())
        if (line.contains(QLatin1String("free speech")))
            lines.append(line);
    // Exactly one line: the failure is neither swallowed nor reported twice.
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    // The anchors allow just one word without spaces and a whole number, possibly negative, after
    // the fixed text, so no further detail can slip into the log.
    EXPECT_TRUE(lines.front().contains(QRegularExpression(
        QStringLiteral("^E store: free speech recording not saved: \\S+ -?\\d+$"))))
        << lines.front().toStdString();
}

TEST(FreeSpeechModel, RecognitionNoticesDownloadAndFailures)
{
    FreeSpeechRig rig;
    rig.recognizer->supported = SpeechRecognizer::Support::needsAssets;
    // Support is set first because appear is what turns it into the notice.
    rig.model.appear();
    EXPECT_EQ(rig.model.take()->notice(), SpeakingTake::Notice::NeedsDownload);

    // Not ready at the end of a take: kept, not transcribed.
    rig.record(spokenTake(1.0));
    EXPECT_TRUE(rig.model.saved());
    EXPECT_FALSE(rig.transcriber().isTranscribing());
    EXPECT_EQ(rig.model.transcriptCase(), FreeSpeechModel::Transcript::NotAvailable);

    rig.model.take()->downloadAssets();
    // A single request starts a single install; progress and finish then play the installer's part
    // by hand.
    EXPECT_EQ(rig.recognizer->installs, 1);
    EXPECT_EQ(rig.model.take()->notice(), SpeakingTake::Notice::Downloading);
    rig.recognizer->progress(0.4);
    EXPECT_DOUBLE_EQ(rig.model.take()->downloadFraction(), 0.4);
    rig.recognizer->finish(AppError(ErrorArea::speech, AppError::Kind::speechAssetsFailed(), QStringLiteral("x")));
    EXPECT_EQ(rig.model.take()->notice(), SpeakingTake::Notice::Failed);
    EXPECT_TRUE(rig.model.take()->noticeError().canConvert<AppError>());
    // A failed download is not final: asking again starts over, and finishing without an error
    // clears the notice.
    rig.model.take()->downloadAssets();
    rig.recognizer->finish();
    EXPECT_EQ(rig.model.take()->notice(), SpeakingTake::Notice::None);

    // A failed transcription shows its card; the retry transcribes the same take again.
    rig.recognizer->answer = std::nullopt;
    // The take was kept untranscribed, so this retry is its first run. A missing answer counts as
    // a failure, unlike the empty list further down, which is a success with nothing heard.
    rig.model.retryTranscription();
    ASSERT_TRUE(rig.transcribed());
    EXPECT_EQ(rig.model.transcriptCase(), FreeSpeechModel::Transcript::Error);
    EXPECT_TRUE(rig.model.take()->transcriptionError().canConvert<AppError>());
    rig.recognizer->answer = annaWords();
    rig.model.retryTranscription();
    ASSERT_TRUE(rig.transcribed());
    EXPECT_EQ(rig.model.transcriptCase(), FreeSpeechModel::Transcript::Words);
    // The record gets its text even though an earlier run on the same take failed.
    EXPECT_EQ(rig.listed(rig.model.saved()->id)->text, "Ich heiße Anna");

    // Nothing heard: an empty text and word list.
    rig.recognizer->answer = std::vector<SpeechRecognizer::Word>{};
    rig.model.retryTranscription();
    ASSERT_TRUE(rig.transcribed());
    EXPECT_EQ(rig.model.transcriptCase(), FreeSpeechModel::Transcript::Nothing);
    // The empty result overwrites the three words stored by the previous run.
    EXPECT_TRUE(rig.listed(rig.model.saved()->id)->words.empty());

    rig.recognizer->supported = SpeechRecognizer::Support::unsupported;
    // Appearing again reads the support afresh, so the notice follows a change between visits.
    rig.model.appear();
    EXPECT_EQ(rig.model.take()->notice(), SpeakingTake::Notice::Unsupported);
}

TEST(FreeSpeechModel, PressingAgainClearsTheLastTakeAndLeavingDropsARunningOne)
{
    FreeSpeechRig rig;
    rig.record(spokenTake(1.6));
    ASSERT_TRUE(rig.transcribed());
    // Leaves a selection and an open editor behind, so that the next press has something to clear.
    rig.model.playChip(0);
    rig.model.toggleEditing();

    rig.model.startRecording();
    // Checked before settle: the press itself clears the old take, without waiting for the
    // microphone to start.
    EXPECT_FALSE(rig.model.selected());
    EXPECT_FALSE(rig.model.take()->quality());
    EXPECT_FALSE(rig.model.editing());
    EXPECT_FALSE(rig.model.saved());
    settle();
    EXPECT_EQ(rig.model.take()->stage(), SpeakingStage::recording);

    rig.model.disappear();
    EXPECT_EQ(rig.model.take()->stage(), SpeakingStage::ready);
    EXPECT_FALSE(rig.model.take()->recorder()->state().is(RecorderState::Case::recording));
    // A release that comes after leaving finds no take to finish; the one record left is the
    // earlier take's.
    rig.model.finishRecording();
    EXPECT_EQ(rig.store.recordings().size(), 1u);
}

TEST(FreeSpeechModel, ADeniedMicrophoneLeavesTheStageAndShowsTheRecordersError)
{
    FreeSpeechRig rig;
    // Both the current permission and the answer to a request say no, so neither path can start a
    // recording.
    rig.devices.mic->permission = RecordPermission::denied;
    rig.devices.mic->permissionAnswer = false;
    rig.model.startRecording();
    settle();
    EXPECT_EQ(rig.model.take()->stage(), SpeakingStage::ready);
    EXPECT_TRUE(rig.model.take()->recorderError().canConvert<AppError>());
    // The release still follows a refused press, and it must not save an empty take.
    rig.model.finishRecording();
    EXPECT_TRUE(rig.store.recordings().empty());
}

// The gate's verdict decides only whether the take is too short: a speechless or clipped take is
// kept, transcribed and shown with its verdict and measurement.
TEST(FreeSpeechModel, ATakeTheGateFindsPoorIsKeptAndTranscribedBesideItsVerdict)
{
    std::vector<float> clipped = spokenTake(1.6);
    // Pushes everything beyond 0.01 either way to full scale and leaves the rest: 0.2 becomes 1,
    // -0.2 becomes -1 and 0.005 stays. Quiet stretches stay quiet while the speech clips.
    for (float &sample : clipped)
        sample = sample > 0.01f ? 1.0f : sample < -0.01f ? -1.0f : sample;
    // The silent take has 32000 samples, 2 s at 16000 Hz, so it is long enough to be judged
    // speechless and not too short.
    const struct {
        const char *name;
        std::vector<float> take;
        RecordingQuality quality;
    } cases[] = {
        {"speechless", std::vector<float>(32000, 0.0f), RecordingQuality::noSpeech},
        {"clipped", clipped, RecordingQuality::tooLoud},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FreeSpeechRig rig;
        rig.record(c.take);
        EXPECT_EQ(rig.model.take()->stage(), SpeakingStage::result);
        EXPECT_EQ(rig.model.take()->quality(), c.quality);
        EXPECT_TRUE(rig.model.showsQualityBanner());
        EXPECT_NEAR(rig.model.measurementMap().value("duration").toDouble(), double(c.take.size()) / 16000, 0.01);
        ASSERT_TRUE(rig.model.saved());
        EXPECT_EQ(rig.model.saved()->quality, std::string(caseName(c.quality)));
        ASSERT_TRUE(rig.transcribed());
        // The scripted recogniser gives its words even for silence, so the text proves that the
        // take was sent to it, not that speech was found.
        EXPECT_EQ(rig.listed(rig.model.saved()->id)->text, "Ich heiße Anna");
    }
}

// Each take is a press of its own: when it ends, kept, too short or dropped by leaving, the
// microphone stops and its audio session is given back.
TEST(FreeSpeechModel, EveryTakeGivesTheMicrophoneBack)
{
    FreeSpeechRig rig;
    FakeAudioInput &mic = *rig.devices.mic;
    rig.record(spokenTake(1.0));
    EXPECT_FALSE(mic.capturing());
    // The count grows by one for each take, however it ends: 1 when kept, 2 when too short, 3 when
    // left.
    EXPECT_EQ(mic.deactivateCalls, 1);
    ASSERT_TRUE(rig.transcribed());
    EXPECT_EQ(rig.model.takeDuration(), 2.0) << "the buffer holds that take alone";

    // 3200 samples are 0.2 s, short enough to be dropped.
    rig.record(std::vector<float>(3200, 0.2f));
    EXPECT_TRUE(rig.model.take()->tooShort());
    EXPECT_FALSE(mic.capturing());
    EXPECT_EQ(mic.deactivateCalls, 2);

    rig.model.startRecording();
    settle();
    // Makes sure that the microphone really runs, or the check after leaving would prove nothing.
    ASSERT_TRUE(mic.capturing());
    EXPECT_EQ(rig.model.takeDuration(), 0) << "a new take starts empty";
    rig.model.disappear();
    EXPECT_FALSE(mic.capturing());
    EXPECT_EQ(mic.deactivateCalls, 3);
    EXPECT_EQ(rig.store.recordings().size(), 1u);
}

// While the permission question is open the release finds nothing recording and does nothing;
// once the microphone records, that take runs until the next release.
TEST(FreeSpeechModel, AReleaseWhileTheMicrophoneStartsDoesNothingAndThatTakeRunsToTheNextRelease)
{
    FreeSpeechRig rig;
    FakeAudioInput &mic = *rig.devices.mic;
    mic.permission = RecordPermission::undetermined;
    // With no answer prepared, the question stays open until answerPermission is called below.
    mic.permissionAnswer = std::nullopt;
    rig.model.startRecording();
    settle();
    rig.model.finishRecording();
    EXPECT_EQ(rig.model.take()->stage(), SpeakingStage::ready);
    // No verdict either: the early release did not judge an empty take.
    EXPECT_FALSE(rig.model.take()->quality());

    // The first press is still pending, so the answer alone starts the recording, without a second
    // press.
    mic.answerPermission(true);
    settle();
    EXPECT_EQ(rig.model.take()->stage(), SpeakingStage::recording);
    mic.setAudio(FakeAudioInput::floatFormat(16000, 1), spokenTake(1.0));
    mic.deliverAll(1600);
    settle();
    rig.model.startRecording(); // finds the take recording
    rig.model.finishRecording();
    EXPECT_EQ(rig.model.take()->stage(), SpeakingStage::result);
    ASSERT_TRUE(rig.model.saved());
    // The full 2 s are there, so the extra press neither restarted the take nor emptied its
    // buffer.
    EXPECT_NEAR(rig.model.saved()->duration, 2.0, 0.01);
}

// A microphone that fails under a take: the release does nothing and the stage stays; the
// next press starts a new take, which is kept.
TEST(FreeSpeechModel, AMicrophoneFailingDuringATakeLeavesItAndTheNextPressStartsAnew)
{
    FreeSpeechRig rig;
    FakeAudioInput &mic = *rig.devices.mic;
    rig.model.startRecording();
    settle();
    mic.setAudio(FakeAudioInput::floatFormat(16000, 1), spokenTake(0.5));
    mic.deliverAll(1600);
    settle();
    // Set before the configuration change, so that the microphone fails when the recorder reacts
    // to it.
    mic.startError = AudioInputError("QAudio", 1);
    mic.changeConfiguration();
    // The failure reaches the recorder through the event loop, so the release has to wait for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.model.take()->recorder()->state().is(RecorderState::Case::failed); }, 5000));
    rig.model.finishRecording();
    // The stage does not follow the recorder's failure by itself; the error is what tells the
    // user.
    EXPECT_EQ(rig.model.take()->stage(), SpeakingStage::recording);
    EXPECT_TRUE(rig.model.take()->recorderError().canConvert<AppError>());
    EXPECT_TRUE(rig.store.recordings().empty());

    // Without this the next press would run into the same start error.
    mic.startError.reset();
    rig.record(spokenTake(1.0));
    EXPECT_EQ(rig.model.take()->stage(), SpeakingStage::result);
    EXPECT_TRUE(rig.model.saved());
}
