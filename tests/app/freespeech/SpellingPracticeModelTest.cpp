// The spelling practice over the free speech rig's devices: a spoken spelling transcribed with
// recognition narrowed to the table's code words and checked letter by letter (perfect, a wrong
// code word); the quality gate (too short, not recognisable); the take file and its failure;
// recognition not ready or failing; "New word" and "Hear the solution".
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "app/audio/voice/ReferenceSpeaker.h"
#include "app/freespeech/SpellingPracticeModel.h"
#include "tests/app/freespeech/FreeSpeechRig.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// Lays the words out from 0.5 s, each 0.4 s long with 0.1 s between: the first runs from 0.5 to
// 0.9, the second from 1.0 to 1.4. An empty list gives an answer with no words, which is not the
// same as no answer at all.
std::vector<SpeechRecognizer::Word> said(const QStringList &words)
{
    std::vector<SpeechRecognizer::Word> out;
    double at = 0.5;
    for (const QString &word : words) {
        out.push_back({word, at, at + 0.4});
        at += 0.5;
    }
    return out;
}

// A practice set up the way its page would do it, with a scripted answer that spells "Mia" in the
// old German table. Word, table and recognition support can be chosen, because they have to be in
// place before the model appears.
struct PracticeRig {
    explicit PracticeRig(const QString &word = QStringLiteral("Mia"), SpellingPageModel::Table kind = SpellingPageModel::Table::GermanLegacy,
                         SpeechRecognizer::Support support = SpeechRecognizer::Support::installed)
    {
        // Replaces what the base rig scripted for itself, and does so before the model appears,
        // since appearing already decides on the download notice.
        base.recognizer->supported = support;
        base.recognizer->answer = said({"Martha", "Ida", "Anton"});
        model.setKindValue(kind);
        model.setWord(word);
        // Inside the temporary store folder, so each rig starts without a take file and the tests
        // can tell from its existence whether one was written.
        model.setTakeFile(QDir(base.env.stores().folder).filePath(QStringLiteral("spelling.wav")));
        // Makes the random choice predictable by taking the last candidate, and notes how many
        // there were: out of 10 it picks index 9. It must be set before the environment, as a
        // practice without a typed word draws during the set-up.
        model.setDraw([this](qsizetype count) {
            draws.push_back(count);
            return count - 1;
        });
        model.setEnv(&base.environment);
        model.appear();
        settle();
    }
    // Ends any take or speech while the base rig still exists. After that the model goes before
    // the base, whose environment it points to.
    ~PracticeRig() { model.disappear(); }

    // Holds the button while the microphone hears `take`, lets go, and waits for the check.
    void spell(const std::vector<float> &take)
    {
        // The devices keep only the microphone handed out last, so it is fetched once the
        // recording stage is reached and not before.
        model.startRecording();
        settle();
        // A failed ASSERT here leaves only this helper, not the test that called it, so later
        // expectations there still run and may fail as a consequence.
        ASSERT_EQ(model.take()->stage(), SpeakingStage::recording);
        base.devices.mic->setAudio(FakeAudioInput::floatFormat(16000, 1), take);
        // Delivers blocks of 1600 samples, a tenth of a second each. A take of spokenTake(1.6) has
        // 8000 + 25600 + 8000 = 41600 samples, hence 26 blocks.
        base.devices.mic->deliverAll(1600);
        settle();
        model.finishRecording();
        ASSERT_TRUE(checked());
    }
    // Waits for the check under way.
    bool checked()
    {
        // Returns at once when no check is running, for instance after a take the quality gate
        // refused. After ten seconds it gives up and reports false.
        const bool done = QTest::qWaitFor([&] { return model.take()->stage() != SpeakingStage::checking; }, 10000);
        settle();
        return done;
    }
    QStringList statuses() const
    {
        QStringList out;
        for (const QVariant &row : model.rows())
            out << row.toMap().value("status").toString();
        return out;
    }

    FreeSpeechRig base;
    // Declared after the base, so it is destroyed first.
    SpellingPracticeModel model;
    std::vector<qsizetype> draws;
};

} // namespace

TEST(SpellingPracticeModel, ASpokenSpellingIsHeardAmongTheCodeWordsAndCheckedLetterByLetter)
{
    PracticeRig rig;
    EXPECT_EQ(rig.model.target(), "Mia");
    // Already filled by the set-up, before any recording.
    const std::vector<std::string> &closed = rig.base.recognizer->closed;
    // The first three spell the target, but Schule and Siegfried do not occur in "Mia": the list
    // covers the whole table, so that a wrong code word can be recognised as well. Siegfried is
    // accepted although this table's own word for S is Samuel.
    for (const char *word : {"Martha", "Ida", "Anton", "Schule", "Siegfried"})
        EXPECT_NE(std::find(closed.begin(), closed.end(), word), closed.end()) << word;
    EXPECT_EQ(std::find(closed.begin(), closed.end(), "Mike"), closed.end()) << "only the chosen table's words";

    // The sound only has to pass the quality gate; the words come from the scripted answer,
    // whatever the tone is like.
    rig.spell(spokenTake(1.6));
    EXPECT_EQ(rig.model.take()->stage(), SpeakingStage::result);
    EXPECT_TRUE(QFileInfo::exists(rig.model.takeFile()));
    EXPECT_EQ(rig.model.resultCase(), SpellingPracticeModel::ResultCase::Panel);
    EXPECT_TRUE(rig.model.perfect());
    EXPECT_EQ(rig.model.summary(), "All letters correct");
    EXPECT_EQ(rig.model.heard(), (QStringList{"Martha", "Ida", "Anton"}));
    EXPECT_EQ(rig.statuses(), (QStringList{"correct", "correct", "correct"}));
    EXPECT_EQ(rig.model.status(), "Hold to try again");

    // Another code word for the I: that letter shows what was heard in its place.
    rig.base.recognizer->answer = said({"Martha", "Otto", "Anton", "hallo"});
    rig.spell(spokenTake(1.6));
    EXPECT_FALSE(rig.model.perfect());
    EXPECT_EQ(rig.model.summary(), "2 of 3 letters correct");
    EXPECT_EQ(rig.statuses(), (QStringList{"correct", "wrong", "correct"}));
    const QVariantMap wrong = rig.model.rows().at(1).toMap();
    EXPECT_EQ(wrong.value("letter").toString(), "I");
    EXPECT_EQ(wrong.value("expected").toString(), "Ida");
    EXPECT_EQ(wrong.value("heard").toString(), "Otto");
    EXPECT_EQ(rig.model.extraWords(), QStringList{"hallo"});

    // Nothing heard at all: every letter missing.
    rig.base.recognizer->answer = said({});
    // An empty answer is still a valid result, so the letters are judged and not reported as an
    // error.
    rig.spell(spokenTake(1.6));
    EXPECT_EQ(rig.statuses(), (QStringList{"missing", "missing", "missing"}));
    EXPECT_EQ(rig.model.summary(), "0 of 3 letters correct");
}

TEST(SpellingPracticeModel, TheQualityGateDecidesWhatIsWrittenAndChecked)
{
    PracticeRig rig;
    rig.model.startRecording();
    settle();
    // 1600 samples are a tenth of a second, too little for the gate.
    rig.base.devices.mic->setAudio(FakeAudioInput::floatFormat(16000, 1), std::vector<float>(1600, 0.0f));
    rig.base.devices.mic->deliverAll(1600);
    settle();
    rig.model.finishRecording();
    // Goes straight back to ready, without a result section, so the learner can press again.
    EXPECT_EQ(rig.model.take()->stage(), SpeakingStage::ready);
    EXPECT_TRUE(rig.model.take()->tooShort());
    EXPECT_FALSE(QFileInfo::exists(rig.model.takeFile())) << "a too short take is never written";

    // Silence long enough: judged, shown with its banner, never transcribed.
    rig.spell(std::vector<float>(32000, 0.0f));
    EXPECT_EQ(rig.model.take()->stage(), SpeakingStage::result);
    EXPECT_EQ(rig.model.resultCase(), SpellingPracticeModel::ResultCase::Quality);
    // Leaves open which verdict silence gets; only a pass would be wrong.
    EXPECT_NE(rig.model.take()->qualityName(), "ok");
    EXPECT_FALSE(QFileInfo::exists(rig.model.takeFile()));
}

TEST(SpellingPracticeModel, RecognitionNotReadyOrFailingEndsInTheFallbacks)
{
    PracticeRig rig(QStringLiteral("Mia"), SpellingPageModel::Table::GermanLegacy, SpeechRecognizer::Support::needsAssets);
    EXPECT_EQ(rig.model.take()->notice(), SpeakingTake::Notice::NeedsDownload);
    // Recording works without the speech assets, and the take reaches the result stage. It is
    // neither written nor transcribed, so there is nothing to show.
    rig.spell(spokenTake(1.6));
    EXPECT_EQ(rig.model.take()->stage(), SpeakingStage::result);
    EXPECT_EQ(rig.model.resultCase(), SpellingPracticeModel::ResultCase::Nothing);
    EXPECT_FALSE(QFileInfo::exists(rig.model.takeFile()));
    // Clears the result but not the notice, as the assets are still missing. It also draws the
    // next target, which the retry further down has to spell.
    rig.model.newWord();
    EXPECT_EQ(rig.model.take()->stage(), SpeakingStage::ready);
    EXPECT_EQ(rig.model.take()->notice(), SpeakingTake::Notice::NeedsDownload);

    rig.model.take()->downloadAssets();
    // Called without an error, so the download ends well and the notice goes.
    rig.base.recognizer->finish();
    settle();
    EXPECT_EQ(rig.model.take()->notice(), SpeakingTake::Notice::None);

    // The recogniser fails: the error card; its retry checks the take file again.
    rig.base.recognizer->answer = std::nullopt;
    rig.spell(spokenTake(1.6));
    EXPECT_EQ(rig.model.resultCase(), SpellingPracticeModel::ResultCase::Error);
    EXPECT_TRUE(rig.model.take()->transcriptionError().isValid());
    // Spells W, A, G, N, E, R for the word drawn earlier. No new take is recorded: the check runs
    // again on the file the failed attempt left behind, so a failure must not delete it.
    rig.base.recognizer->answer = said({"Wilhelm", "Anton", "Gustav", "Nordpol", "Emil", "Richard"});
    rig.model.checkSpelling();
    ASSERT_TRUE(rig.checked());
    EXPECT_EQ(rig.model.resultCase(), SpellingPracticeModel::ResultCase::Panel);
    EXPECT_EQ(rig.model.target(), "Wagner") << "the injected draw takes the last candidate";
    EXPECT_TRUE(rig.model.perfect());
}

TEST(SpellingPracticeModel, ATakeFileThatCannotBeWrittenIsLoggedAndNothingIsChecked)
{
    PracticeRig rig;
    // The folder "gone" was never created, so opening the file for writing fails.
    rig.model.setTakeFile(QDir(rig.base.env.stores().folder).filePath(QStringLiteral("gone/spelling.wav")));
    rig.spell(spokenTake(1.6));
    EXPECT_EQ(rig.model.take()->stage(), SpeakingStage::result);
    EXPECT_EQ(rig.model.resultCase(), SpellingPracticeModel::ResultCase::Nothing);
    QStringList lines;
    for (const QString &line : rig.base.env.logLines())
        if (line.contains(QLatin1String("spelling")))
            lines.append(line);
    // Stops here on any other count, since front() below needs a line to exist. One failed take
    // must log one line, not one per step.
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    // The pattern is anchored at both ends: after the fixed text only one token without blanks and
    // a whole number, possibly negative, may follow.
    EXPECT_TRUE(lines.front().contains(
        QRegularExpression(QStringLiteral("^E store: spelling recording not written: \\S+ -?\\d+$"))))
        << lines.front().toStdString();
}

TEST(SpellingPracticeModel, NewWordsAndTheSolution)
{
    {
        // No typed word: one of the ten; "New word" never offers the current one.
        PracticeRig rig(QString{});
        // The draw took place while the rig was being built, among all ten words. Each block has a
        // rig of its own that is gone before the next one starts, because the app's time is
        // installed globally.
        ASSERT_EQ(rig.draws, std::vector<qsizetype>{10});
        EXPECT_EQ(rig.model.target(), "Wagner");
        rig.model.newWord();
        // With Wagner, the last of the ten, left out, nine remain and the draw takes index 8,
        // which is Kaiser.
        EXPECT_EQ(rig.draws.back(), 9);
        EXPECT_EQ(rig.model.target(), "Kaiser");
        // The S stands alone here and gives Samuel; only the group SCH would give Schule.
        EXPECT_EQ(rig.model.solution(), "Kaufmann, Anton, Ida, Samuel, Emil, Richard");
    }
    {
        // A typed word stays as typed; from it every practice word can come next.
        PracticeRig rig(QStringLiteral(" mia "));
        // The target keeps its blanks and small letters, while the solution ignores both.
        EXPECT_EQ(rig.model.target(), " mia ");
        EXPECT_EQ(rig.model.solution(), "Martha, Ida, Anton");
        rig.model.playSolution();
        // Spoken as one utterance with commas, not letter by letter as on the spelling page.
        EXPECT_EQ(rig.base.devices.voice->spokenTexts(), QStringList{"Martha, Ida, Anton"});
        rig.model.newWord();
        // The single entry shows two things: the typed word caused no draw at the start, and as it
        // is none of the ten, nothing was left out afterwards.
        EXPECT_EQ(rig.draws, std::vector<qsizetype>{10});
    }
    {
        // Characters without a code word are left out of the solution.
        PracticeRig rig(QStringLiteral("Müller 1"), SpellingPageModel::Table::Nato);
        EXPECT_EQ(rig.model.solution(), "Mike, Lima, Lima, Echo, Romeo");
    }
    {
        // Digits and a blank count as a typed word, so no practice word replaces them even though
        // nothing can be spelled.
        PracticeRig rig(QStringLiteral("1 2"));
        EXPECT_EQ(rig.model.solution(), "");
    }
}

// The hint's example is spelled in the table the learner chose, not always in the German one.
TEST(SpellingPracticeModel, TheHintsExampleUsesTheChosenTable)
{
    const struct {
        SpellingPageModel::Table table;
        const char *example;
    } cases[] = {
        {SpellingPageModel::Table::GermanLegacy, "Martha, Ida, Anton"},
        {SpellingPageModel::Table::GermanDIN2022, "München, Ingelheim, Aachen"},
        {SpellingPageModel::Table::Nato, "Mike, India, Alfa"},
    };
    // The target is Wagner while the example spells "Mia", so the example is fixed and only its
    // table changes.
    for (const auto &c : cases) {
        PracticeRig rig(QStringLiteral("Wagner"), c.table);
        EXPECT_EQ(rig.model.hint(), QStringLiteral("Hold the button and spell the word out loud with the table, e.g. "
                                                   "“%1”. Release when you are done.")
                                        .arg(QString::fromUtf8(c.example)));
    }
}

TEST(SpellingPracticeModel, LeavingDuringATakeDropsItAndSilencesTheVoice)
{
    PracticeRig rig;
    // Speaks before the press, so that starting the take has something to silence.
    rig.model.playSolution();
    rig.model.startRecording();
    settle();
    ASSERT_EQ(rig.model.take()->stage(), SpeakingStage::recording);
    EXPECT_FALSE(rig.model.speaker()->isSpeaking()) << "a press stops the solution";
    // Starts the voice again during the recording, so that leaving has both a take and a solution
    // to end.
    rig.model.playSolution();
    rig.model.disappear();
    EXPECT_EQ(rig.model.take()->stage(), SpeakingStage::ready);
    EXPECT_FALSE(rig.model.speaker()->isSpeaking());
    // The button may be let go after the page has gone. This late call must find no take: no file
    // is written and no quality is judged.
    rig.model.finishRecording();
    EXPECT_FALSE(QFileInfo::exists(rig.model.takeFile()));
    EXPECT_FALSE(rig.model.take()->quality());
}

// A take the gate refuses for its sound, not its length, ends in the result section with the
// gate's verdict: nothing is written or checked, and the next press tries again.
TEST(SpellingPracticeModel, ATakeTheGateRefusesShowsItsVerdictAndIsNeverChecked)
{
    PracticeRig rig;
    // Pushes each sample of the tone beyond 0.01 to full scale, so a peak of 0.3 becomes 1.0. The
    // half seconds of silence at both ends stay at zero, and the length stays that of an accepted
    // take.
    std::vector<float> clipped = spokenTake(1.6);
    for (float &sample : clipped)
        sample = sample > 0.01f ? 1.0f : sample < -0.01f ? -1.0f : sample;
    rig.spell(clipped);
    EXPECT_EQ(rig.model.take()->stage(), SpeakingStage::result);
    EXPECT_EQ(rig.model.resultCase(), SpellingPracticeModel::ResultCase::Quality);
    EXPECT_EQ(rig.model.take()->qualityName(), "tooLoud");
    EXPECT_FALSE(rig.model.take()->tooShort());
    EXPECT_FALSE(QFileInfo::exists(rig.model.takeFile()));
    EXPECT_TRUE(rig.model.heard().isEmpty());
    EXPECT_EQ(rig.model.status(), "Hold to try again");
    EXPECT_FALSE(rig.base.devices.mic->capturing()) << "the microphone is given back";

    // The scripted answer is unchanged, so a normal take on the same model must now pass: the
    // refusal leaves nothing behind that blocks the next attempt.
    rig.spell(spokenTake(1.6));
    EXPECT_EQ(rig.model.resultCase(), SpellingPracticeModel::ResultCase::Panel);
    EXPECT_TRUE(rig.model.perfect());
}
