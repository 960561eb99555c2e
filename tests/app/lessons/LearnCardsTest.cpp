// The learn cards: the three-tries rule, the right and the unassessed take, hand mode, moving
// between cards and finishing, silent lessons, the plural line and the example sentence with its
// system-voice fallback.
#include <gtest/gtest.h>

#include <QDir>

#include "app/audio/sentences/SentenceLibrary.h"
#include "app/foundation/errors/ErrorCenter.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/lessons/LearnCardsModel.h"
#include "app/speech/SpeechSettings.h"
#include "tests/app/audio/sentences/SentencePackFixture.h"
#include "tests/app/lessons/StepRig.h"

using namespace quendal;
using namespace quendal::testing;
using namespace std::chrono_literals;

namespace {

// Adds an error center to the step rig and builds the card model over its services. With no
// library given, sentences is null and examples go straight to the system voice. countDone() is
// handed over as the callback for the end of the lesson, which the tests read back as rig.done.
// The model uses the rig's services and errors, so a test declares the rig first and the cards
// after it.
struct LearnRig : StepRig {
    using StepRig::StepRig;
    std::unique_ptr<LearnCardsModel> make(QStringList words, bool silent = false, SentenceLibrary *sentences = nullptr)
    {
        return std::make_unique<LearnCardsModel>(LearnCardsModel::Services{stepServices(), sentences, &errors},
                                                 std::move(words), silent, countDone());
    }
    ErrorCenter errors;
};

} // namespace

TEST(LearnCardsTest, FlaggedTakesArePlayedAgainTwiceThenTheThirdArmsTheAdvance)
{
    // Two ways to miss. The second take has its one phone judged fine and must still count as a
    // miss, so the rule cannot rest on the phone verdicts alone.
    const SpeakOutcome failed[] = {flaggedTake(), take({PhonemeScoring::Verdict::fine}, std::nullopt, true)};
    for (const SpeakOutcome &miss : failed) {
        LearnRig rig;
        auto cards = rig.make({"Tisch", "Haus"});
        cards->appear();
        EXPECT_EQ(cards->mic().note(), LessonMic::listenNote());
        ASSERT_EQ(rig.wordsSpoken(), 1u);
        EXPECT_EQ(rig.synth().spoken()[0].text, "Tisch");
        rig.wordPlayed();

        // The word has been spoken once by appear(). The first miss brings that to 2 and the
        // second to 3; each replay has to be ended with wordPlayed() before the next take.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            cards->handleOutcome(miss);
            EXPECT_EQ(cards->mic().tries(), attempt);
            EXPECT_EQ(cards->mic().note(), LearnCardsModel::repeatNote());
            EXPECT_FALSE(cards->advancing());
            EXPECT_TRUE(cards->resultShown());
            // Stopping one millisecond short and then adding it pins the pause before the replay
            // to 2.2 s exactly.
            rig.advance(2199ms);
            EXPECT_EQ(rig.wordsSpoken(), static_cast<std::size_t>(attempt)) << "not before 2.2 s";
            rig.advance(1ms);
            EXPECT_EQ(rig.wordsSpoken(), static_cast<std::size_t>(attempt + 1)) << "played again";
            rig.wordPlayed();
        }
        cards->handleOutcome(miss);
        EXPECT_EQ(cards->mic().tries(), 3);
        EXPECT_EQ(cards->mic().note(), LearnCardsModel::threeTriesNote());
        EXPECT_TRUE(cards->advancing());
        EXPECT_DOUBLE_EQ(cards->advanceSeconds(), 1.5);
        // Long enough for a replay after 2.2 s to show up, and past the 1.5 s of the advance as
        // well. The count stays at 3, so the model does not move to the next card on this clock
        // either: it only arms the advance, and the move comes from a call to next().
        rig.advance(3s);
        EXPECT_EQ(rig.wordsSpoken(), 3u) << "no fourth play";
    }
}

TEST(LearnCardsTest, ARightTakeArmsTheAdvanceAndATakeWithoutPhonesIsNotPraised)
{
    LearnRig rig;
    auto cards = rig.make({"Tisch", "Haus"});
    cards->appear();
    rig.wordPlayed();
    ASSERT_EQ(cards->mic().check().state(), SpeakCheckState::listening);

    // An outcome without phones is neither right nor wrong: no result is shown, no try is counted
    // and no advance is armed.
    cards->handleOutcome(SpeakOutcome{});
    EXPECT_FALSE(cards->resultShown());
    EXPECT_EQ(cards->resultLabel(), "");
    EXPECT_EQ(cards->mic().note(), "");
    EXPECT_FALSE(cards->advancing());
    EXPECT_EQ(cards->mic().tries(), 0);
    EXPECT_NE(cards->mic().check().state(), SpeakCheckState::listening) << "not assessed: the session stops";

    cards->handleOutcome(cleanTake());
    EXPECT_TRUE(cards->resultShown());
    EXPECT_FALSE(cards->resultFlagged());
    EXPECT_EQ(cards->resultLabel(), LearnCardsModel::rightLabel());
    EXPECT_EQ(cards->mic().note(), LearnCardsModel::rightNote());
    EXPECT_TRUE(cards->advancing());

    // Listening again calls the armed advance off.
    cards->mic().tap(cards->checkWord(), std::nullopt, rig.models(), [](const SpeakOutcome &) {});
    // Listening begins only after the event loop has run, so the state is waited for before the
    // advance is checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cards->mic().check().state() == SpeakCheckState::listening; }, 5000));
    EXPECT_FALSE(cards->advancing());
}

TEST(LearnCardsTest, InHandModeAFlaggedTakeAsksForTheHeldKeyAndARightOneStillArms)
{
    LearnRig rig;
    // Set before the model is made, so the first card already appears in hand mode.
    rig.env.settings().setValue(SpeechSettings::kAutoListenKey, false);
    auto cards = rig.make({"Tisch"});
    cards->appear();
    rig.wordPlayed();
    EXPECT_EQ(cards->mic().check().state(), SpeakCheckState::idle) << "nothing listens by itself";
    cards->handleOutcome(flaggedTake());
    EXPECT_EQ(cards->mic().note(), LessonMic::holdAgainNote());
    EXPECT_FALSE(cards->advancing());
    // Past the 2.2 s after which a flagged take is replayed when listening is automatic.
    rig.advance(3s);
    EXPECT_EQ(rig.wordsSpoken(), 1u) << "no replay";
    cards->handleOutcome(cleanTake());
    EXPECT_TRUE(cards->advancing());
}

TEST(LearnCardsTest, CardsMoveOnAndBackAfreshAndTheLastContinuesToTheEnd)
{
    LearnRig rig;
    auto cards = rig.make({"Tisch", "Haus"});
    cards->appear();
    EXPECT_EQ(cards->nextTitle(), "Next word");
    rig.wordPlayed();
    // Brings the count of tries to 1, so that keeping it on a replay and resetting it on a new
    // card can be told apart.
    cards->handleOutcome(flaggedTake());
    // "Listen" keeps the count of tries.
    cards->playAndListen();
    EXPECT_EQ(cards->mic().tries(), 1);

    cards->next();
    EXPECT_EQ(cards->index(), 1);
    EXPECT_EQ(cards->word(), "Haus");
    EXPECT_EQ(cards->nextTitle(), "Continue");
    EXPECT_EQ(cards->mic().tries(), 0);
    EXPECT_FALSE(cards->resultShown());
    // Moving to a card also speaks its word, as appear() does for the first one.
    EXPECT_EQ(rig.synth().spoken().back().text, "Haus");

    cards->move(-1);
    EXPECT_EQ(cards->index(), 0);
    cards->move(-1);
    EXPECT_EQ(cards->index(), 0) << "clamped";
    EXPECT_EQ(rig.synth().spoken().back().text, "Tisch");
    // From index 0 the first call goes to Haus and the second runs off the end, so the lesson is
    // reported done once.
    cards->next();
    cards->next();
    EXPECT_EQ(rig.done, 1);
    EXPECT_EQ(cards->mic().note(), "");
}

TEST(LearnCardsTest, AnEmptyLessonIsDoneAtOnce)
{
    LearnRig rig;
    auto cards = rig.make({});
    cards->appear();
    EXPECT_EQ(rig.done, 1);
    EXPECT_EQ(cards->word(), "");
    // With no words there is no current card, and these calls must return without speaking or
    // reading past the empty list.
    cards->playAndListen();
    cards->move(1);
    cards->playExample();
    EXPECT_EQ(rig.wordsSpoken(), 0u);
}

TEST(LearnCardsTest, ASilentLessonPlaysEachWordAndArmsTheAdvanceWithoutListening)
{
    LearnRig rig;
    auto cards = rig.make({"Tisch", "Haus"}, true);
    cards->appear();
    // The advance waits for the word to finish; armed at appear(), it could cut the playback
    // short.
    EXPECT_FALSE(cards->advancing());
    rig.wordPlayed();
    EXPECT_TRUE(cards->advancing());
    EXPECT_EQ(cards->mic().check().state(), SpeakCheckState::idle);
    EXPECT_EQ(cards->mic().note(), "");
}

TEST(LearnCardsTest, ThePluralTakesDieOnlyInGermanAndAPluralLikeTheWordIsLeftOut)
{
    // The vocabulary's language decides, not the stored learning language (set to another here).
    struct Case {
        LearnLanguage language;
        const char *stored;
        const char *plural;
        bool rightToLeft;
    };
    // The stored language is always a different one from the vocabulary's. If the model read the
    // setting, the English row would wrongly give "die Tische" and the German row would lose its
    // article.
    const std::vector<Case> cases{
        {LearnLanguage::de, "fa", "die Tische", false},
        {LearnLanguage::en, "de", "Tische", false},
        {LearnLanguage::fa, "de", "Tische", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language.rawValue().toStdString());
        LearnRig rig(StepContent{kStepVocabulary, {}, {}, c.language});
        rig.env.settings().setValue("learnLanguage", c.stored);
        auto cards = rig.make({"Tisch", "Lampe", "essen"});
        cards->appear();
        EXPECT_EQ(cards->pluralLine(), c.plural);
        EXPECT_EQ(cards->meaning(), "table");
        EXPECT_EQ(cards->exampleRightToLeft(), c.rightToLeft);
        cards->next();
        // Lampe, the second card, shows no plural line in any of the languages, and neither does
        // essen, the third, which has no example either.
        EXPECT_EQ(cards->pluralLine(), "");
        cards->next();
        EXPECT_EQ(cards->pluralLine(), "");
        EXPECT_EQ(cards->example(), "");
    }
}

TEST(LearnCardsTest, AnExampleWithoutItsPackIsSpokenAndReportedQuietlyOncePerLevel)
{
    LearnRig rig;
    SentenceLibrary sentences(rig.output, rig.env.time());
    // Nothing in this test creates that folder, so the library finds no pack for the sentence's
    // level.
    sentences.pointAt(rig.env.path("no-sentences"));
    auto cards = rig.make({"Tisch"}, false, &sentences);
    cards->appear();
    rig.wordPlayed();
    ASSERT_EQ(cards->example(), "Der Tisch ist groß.");
    for (int tap = 1; tap <= 2; ++tap) {
        cards->playExample();
        // The word itself was the first thing spoken, so the taps bring the count to 2 and then 3.
        // The fallback may come after playExample() has returned, hence the wait.
        EXPECT_TRUE(QTest::qWaitFor([&] { return rig.wordsSpoken() == 1u + tap; }, 5000));
        EXPECT_EQ(rig.synth().spoken().back().text, "Der Tisch ist groß.");
        EXPECT_NE(cards->mic().check().state(), SpeakCheckState::listening);
    }
    // Lets reports still in the event queue arrive first, so that a second one for the same level
    // would be seen by the count below.
    QCoreApplication::processEvents();
    ASSERT_EQ(rig.errors.history().size(), 1u);
    const AppError &error = rig.errors.history()[0];
    EXPECT_TRUE(error.quiet);
    EXPECT_EQ(error.area, ErrorArea::voice);
    EXPECT_EQ(error.kind, AppErrorKind::sentenceAudioMissing("A1"));
}

TEST(LearnCardsTest, AnExampleClipThatWillNotPlayIsLoggedAndSpoken)
{
    LearnRig rig;
    const VocabEntry *entry = LessonStep::entry(*rig.vocabulary, "Tisch");
    ASSERT_NE(entry, nullptr);
    // Gives the key and level under which the library looks for this word's example, so the pack
    // written below holds exactly the clip that will be asked for.
    const auto clip = SentenceLibrary::exampleClip("Tisch", *entry);
    ASSERT_TRUE(clip.has_value());
    const QString folder = rig.env.path("sentences");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The clip is 64 bytes of the letter x, which is no audio: it is found in the pack but cannot
    // be played. That takes a different path from a missing pack, with a log line and no entry in
    // the error center. The files are written before the library is pointed at the folder.
    test::SentencePackFiles().add(clip->key.toStdString(), QByteArray(64, 'x')).write(QDir(folder), clip->level);
    SentenceLibrary sentences(rig.output, rig.env.time());
    sentences.pointAt(folder);
    auto cards = rig.make({"Tisch"}, false, &sentences);
    cards->appear();
    rig.wordPlayed();

    cards->playExample();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.wordsSpoken() == 2u; }, 5000));
    EXPECT_EQ(rig.synth().spoken().back().text, "Der Tisch ist groß.");
    // The text in the brackets gives a reason that may vary, so only the parts before and after it
    // are compared.
    const QStringList lines = rig.env.logLines().filter(QStringLiteral("W voice: sentence A1 not playable ("));
    ASSERT_EQ(lines.size(), 1) << rig.env.logLines().join('\n').toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(") → fallback")));
    EXPECT_EQ(rig.errors.history().size(), 0u) << "a pack that is there is no missing pack";
}

TEST(LearnCardsTest, WithoutASentenceLibraryTheExampleIsSpokenAtOnce)
{
    LearnRig rig;
    auto cards = rig.make({"Tisch"});
    cards->appear();
    cards->playExample();
    // Checked without waiting, unlike in the tests with a library: there is no pack to look
    // through, so the sentence must be handed to the voice within the call itself.
    EXPECT_EQ(rig.synth().spoken().back().text, "Der Tisch ist groß.");
    EXPECT_EQ(rig.errors.history().size(), 0u);
}
