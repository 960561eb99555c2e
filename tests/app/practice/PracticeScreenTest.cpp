// The practice screen's rules without a microphone: entry and launch hooks, the choose page per
// speaking profile, the title and header size, the prompts, the next-word arming, saving the
// word, and start / new word over a file-fed recorder.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "app/audio/AudioRecorder.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/foundation/stores/WordListStore.h"
#include "app/speech/SpeechSettings.h"
#include "app/practice/PracticeTexts.h"
#include "app/practice/PracticeViewModel.h"
#include "core/sounds/SpeakProfile.h"
#include "tests/app/practice/FakePracticeAudio.h"
#include "tests/support/FakeAudioInput.h"
#include "tests/support/TempAppEnvironment.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

using Stage = PracticeStage;

// Tests the practice screen from the inside out. PracticeEntry turns passed text and launch hooks
// into a starting state, PracticeTexts turns plain values into titles, prompts and the next-word
// decision, and PracticeViewModel is then driven as a whole. The first two are checked mostly
// through tables of cases. The view model tests mostly go through Screen, which sets the listening
// mode and passed text before open(), and read results from the model, the fake microphone's start
// count, the fake audio's calls and the word store.
TEST(PracticeEntry, PassedTextLaunchWordAndHooks)
{
    // Taken from the profile instead of written out, so renaming the topic does not break the
    // test. at() throws if the German profile has no topics.
    const std::string topicId = SpeakProfile::profile("de").topics.at(0).id;
    struct Case {
        const char *name;
        std::optional<QString> passed;
        PracticeLaunchHooks hooks;
        QString text;
        Stage stage;
        bool embedded, topic, free, spell;
    };
    // The hooks are, in order, a word, a topic id and a tab name. Passed text beats the launch
    // word: "Haus" with the hook "Baum" gives "Haus" and an embedded screen, while "Baum" alone is
    // ready but not embedded. Topic and tab hooks leave the stage at choose and set a flag, and
    // unknown values are ignored.
    const Case cases[] = {
        {"speak tab", {}, {}, "", Stage::choose, false, false, false, false},
        {"passed", QStringLiteral("Haus"), {QStringLiteral("Baum"), {}, {}}, "Haus", Stage::ready, true, false, false, false},
        {"launch word", {}, {QStringLiteral("Baum"), {}, {}}, "Baum", Stage::ready, false, false, false, false},
        {"known topic", {}, {{}, QString::fromStdString(topicId), {}}, "", Stage::choose, false, true, false, false},
        {"unknown topic", {}, {{}, QStringLiteral("nope"), {}}, "", Stage::choose, false, false, false, false},
        {"free speech", {}, {{}, {}, QStringLiteral("freeSpeech")}, "", Stage::choose, false, false, true, false},
        {"spelling", {}, {{}, {}, QStringLiteral("spelling")}, "", Stage::choose, false, false, false, true},
        {"other tab", {}, {{}, {}, QStringLiteral("words")}, "", Stage::choose, false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PracticeEntry entry = PracticeEntry::make(c.passed, c.hooks, "de");
        EXPECT_EQ(entry.text, c.text);
        EXPECT_EQ(entry.stage, c.stage);
        EXPECT_EQ(entry.embedded, c.embedded);
        EXPECT_EQ(entry.autoTopic.has_value(), c.topic);
        EXPECT_EQ(entry.openFree, c.free);
        EXPECT_EQ(entry.openSpell, c.spell);
    }
    // Another language's topic is not opened.
    EXPECT_FALSE(PracticeEntry::make({}, {{}, QString::fromStdString(topicId), {}}, "fa").autoTopic.has_value());
}

TEST(PracticeTexts, TitleAndHeaderSize)
{
    // A position in a list wins over the text, so (3, 12) gives "3 of 12" even with the flag set.
    // Without a position, the flag decides between the word itself and the general title.
    EXPECT_EQ(PracticeTexts::title(std::pair(3, 12), true, "Haus"), QStringLiteral("3 of 12"));
    EXPECT_EQ(PracticeTexts::title({}, true, "Haus"), QStringLiteral("Haus"));
    EXPECT_EQ(PracticeTexts::title({}, false, "Haus"), QStringLiteral("Practice"));
    // The limit is inclusive: 24 characters are still large, 25 are not. The emoji case below
    // holds 48 UTF-16 units, so a check on QString::size() would fail it.
    EXPECT_TRUE(PracticeTexts::largeTitle(QString(24, QChar('a'))));
    EXPECT_FALSE(PracticeTexts::largeTitle(QString(25, QChar('a'))));
    // Characters, not UTF-16 units: 24 emoji are still a short title.
    EXPECT_TRUE(PracticeTexts::largeTitle(QString::fromUtf8("😀").repeated(24)));
}

TEST(PracticeTexts, MicAndOutlinePrompts)
{
    struct Case {
        Stage stage;
        bool handsFree, autoListen;
        const char *text;
    };
    // While recording, handsFree picks between the spoken-turn text and the running time;
    // autoListen makes no difference there. Outside a recording autoListen decides between tapping
    // and holding. The time is rounded to one decimal, so the 2.36 passed below reads "2.4 s".
    const Case cases[] = {
        {Stage::recording, true, true, "Your turn! Speak; a pause ends the recording."},
        {Stage::recording, false, false, "2.4 s"},
        {Stage::recording, false, true, "2.4 s"},
        {Stage::result, false, true, "Tap the microphone to try again"},
        {Stage::result, false, false, "Hold to try again"},
        {Stage::ready, false, true, "Tap the microphone and speak"},
        {Stage::ready, false, false, "Hold to record"},
        {Stage::choose, false, false, "Hold to record"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PracticeTexts::micPrompt(c.stage, c.handsFree, c.autoListen, 2.36), QString::fromUtf8(c.text));

    // The outline prompt never contradicts the microphone's: a release ends only a held take.
    const Case outlines[] = {
        {Stage::recording, false, false, "Speak now. Your voice paints into the outline. Release to finish."},
        {Stage::recording, true, true, "Speak now. Your voice paints into the outline."},
        {Stage::ready, false, false, "Tap a sound in the outline to hear it. Then hold the button and say the word."},
        {Stage::ready, false, true, "Tap a sound in the outline to hear it. Then tap the microphone and say the word."},
    };
    for (const Case &c : outlines)
        EXPECT_EQ(PracticeTexts::outlinePrompt(c.stage, true, c.handsFree, c.autoListen), QString::fromUtf8(c.text));
    // With the second argument false, the preparing text replaces the instructions, even in the
    // ready stage.
    EXPECT_EQ(PracticeTexts::outlinePrompt(Stage::ready, false, false, true), QString::fromUtf8("Preparing the outline…"));
}

TEST(PracticeTexts, NextWordArmsOnlyOnAllFineResults)
{
    using Verdict = PhonemeScoring::Verdict;
    // Builds a word with a single sound of the given verdict; without a verdict the word's phones
    // stay as they are by default.
    auto word = [](std::optional<Verdict> verdict) {
        PronunciationAssessor::WordResult w;
        w.word = "x";
        if (verdict) {
            PronunciationAssessor::PhoneResult phone;
            phone.verdict = *verdict;
            w.phones = std::vector{phone};
        }
        return w;
    };
    // No result at all and an empty result are separate inputs, and both must leave the next word
    // unarmed.
    EXPECT_FALSE(PracticeTexts::nextWordArmed(std::nullopt));
    // No sounds were heard: not assessed, so nothing advances by itself.
    EXPECT_FALSE(PracticeTexts::nextWordArmed(std::vector<PronunciationAssessor::WordResult>{}));
    // Every word has to be fine: one uncertain word beside a fine one is enough to stop the
    // advance.
    EXPECT_TRUE(PracticeTexts::nextWordArmed(std::vector{word(Verdict::fine), word(Verdict::fine)}));
    EXPECT_FALSE(PracticeTexts::nextWordArmed(std::vector{word(Verdict::fine), word(Verdict::uncertain)}));
    EXPECT_FALSE(PracticeTexts::nextWordArmed(std::vector{word(std::nullopt)})); // unknown word: uncertain
}

// A view model over a file-fed microphone.
struct Screen {
    TempAppEnvironment env;
    SpeechSettings speech{env.settings(), nullptr};
    std::shared_ptr<FakeAudioInput> mic = std::make_shared<FakeAudioInput>();
    RecordingStore store{env.stores(), env.settings()};
    WordListStore words{env.stores()};
    FakePracticeAudio audio;
    // Declared last, so it is destroyed first, while the stores, audio and settings it was given
    // pointers to still exist.
    PracticeViewModel model{env.settings()};

    explicit Screen(bool autoListen, QString passed = {}, PracticeLaunchHooks hooks = {}, std::string language = "de")
    {
        speech.setAutoListen(autoListen);
        // Set before open(), which works out the starting stage. A default QString counts as
        // nothing passed: the screen then starts on the choose page, or with the launch word if
        // the hooks hold one.
        model.setProperty("passedText", passed);
        PracticeViewModel::Setup setup;
        setup.hooks = std::move(hooks);
        setup.language = std::move(language);
        // Fixed whatever language code is given; it matters to the note checked with "fa" in the
        // last test.
        setup.languageName = QStringLiteral("Persian");
        setup.session = {env.sharedTime(), env.sharedTime(), mic, &store, &audio, nullptr, {}};
        setup.session.speech = &speech;
        setup.wordList = &words;
        model.open(std::move(setup));
    }
};

TEST(PracticeScreen, ReadsTheLaunchHooksAndKeepsTheBandsHintInTheStoreItIsMadeOver)
{
    TempAppEnvironment env;
    // The two stores hold different words, so the text after open() tells which one was read:
    // "Haus" from the model's own store, "Baum" from the test's.
    env.settings().setValue(QStringLiteral("QuendalWord"), QStringLiteral("Baum"));
    // A store on a file of its own: nothing it holds is seen through the test's store, nor the reverse.
    QTemporaryDir dir;
    AppSettings own{dir.filePath(QStringLiteral("own.ini"))};
    own.setValue(QStringLiteral("QuendalWord"), QStringLiteral("Haus"));
    own.setValue(QStringLiteral("QuendalTab"), QStringLiteral("spelling"));
    PracticeViewModel model{own};
    ASSERT_TRUE(model.band()->showsScrubHint());
    // The spy has to exist before open(), because the spelling request is emitted during that
    // call.
    QSignalSpy spelling(&model, &PracticeViewModel::spellingRequested);
    model.open();
    EXPECT_EQ(model.text(), QStringLiteral("Haus"));
    EXPECT_EQ(model.stageValue(), Stage::ready);
    EXPECT_EQ(spelling.count(), 1);

    // The first scrub retires the hint in that store, for every band made over it from now on.
    model.band()->scrubBand(3);
    // Passing no value ends the scrub that the value 3 began; the hint is checked after both
    // steps.
    model.band()->scrubBand(std::nullopt);
    EXPECT_FALSE(model.band()->showsScrubHint());
    EXPECT_TRUE(own.value(QString::fromLatin1(PracticeBand::kScrubHintKey)).toBool());
    EXPECT_FALSE(env.settings().contains(QString::fromLatin1(PracticeBand::kScrubHintKey)));
    // Opening again must not bring the hint back. The new model over the test's store still shows
    // it, which proves the flag lives in the store and not in something all bands share.
    model.open();
    EXPECT_FALSE(model.band()->showsScrubHint());
    EXPECT_TRUE(PracticeViewModel(env.settings()).band()->showsScrubHint());
}

TEST(PracticeScreen, BlankTextNeitherContinuesNorStarts)
{
    // Hands-free mode makes the start count below meaningful, since blank text is then what holds
    // the microphone back, not a missing press.
    Screen screen(true);
    EXPECT_TRUE(screen.model.choosing());
    screen.model.setText(QStringLiteral(" \n\t "));
    EXPECT_FALSE(screen.model.canContinue());
    screen.model.start();
    EXPECT_EQ(screen.model.stageValue(), Stage::choose);
    EXPECT_EQ(screen.mic->startCalls, 0);
}

TEST(PracticeScreen, StartWithHandsFreePlaysThePromptAndNewWordGoesBack)
{
    Screen screen(true);
    // Picking an example also starts it, without a call to start(). The blanks around the word are
    // trimmed, as the prompt's recorded call shows.
    screen.model.pickExample(QStringLiteral(" Eichhörnchen "));
    settle();
    EXPECT_EQ(screen.model.stageValue(), Stage::ready);
    // The stage is exposed in two forms, PracticeStage from stageValue() and the model's own enum
    // through the property. Both are checked so that a slip in the mapping shows up.
    EXPECT_EQ(screen.model.property("stage").value<PracticeViewModel::Stage>(), PracticeViewModel::Stage::Ready);
    EXPECT_TRUE(screen.audio.calls.contains(QStringLiteral("prompt Eichhörnchen")));
    EXPECT_TRUE(screen.model.session()->handsFree());
    EXPECT_EQ(screen.model.title(), QStringLiteral("Practice"));

    // The session outlives disappear(): newWord() still works afterwards, goes back to the choose
    // page and leaves the recorder without samples.
    screen.model.disappear();
    screen.model.newWord();
    EXPECT_EQ(screen.model.stageValue(), Stage::choose);
    EXPECT_EQ(screen.model.stage(), PracticeViewModel::Stage::Choose);
    EXPECT_TRUE(screen.model.session()->recorder()->samples().empty());
}

TEST(PracticeScreen, HoldModeStartWaitsForThePress)
{
    // A launch word reaches the ready stage without embedding the screen, so the title stays
    // "Practice" and not "Baum".
    Screen screen(false, {}, {QStringLiteral("Baum"), {}, {}});
    EXPECT_EQ(screen.model.stageValue(), Stage::ready);
    EXPECT_FALSE(screen.model.embedded());
    EXPECT_EQ(screen.model.title(), QStringLiteral("Practice"));
    // In hold mode start() must leave the microphone closed; micPressed() is what begins the take.
    screen.model.start();
    EXPECT_EQ(screen.mic->startCalls, 0);
    EXPECT_EQ(screen.model.micPrompt(), QStringLiteral("Hold to record"));
    screen.model.micPressed();
    settle();
    EXPECT_TRUE(screen.model.recording());
    // Virtual time has not been advanced since the press, so the running time is exactly zero.
    EXPECT_EQ(screen.model.micPrompt(), QStringLiteral("0.0 s"));
}

TEST(PracticeScreen, SavingIgnoresLetterCase)
{
    // The passed text is trimmed before it is shown or stored: both the title and the saved word
    // read "Haus".
    Screen screen(false, QStringLiteral("  Haus "));
    EXPECT_TRUE(screen.model.embedded());
    EXPECT_EQ(screen.model.title(), QStringLiteral("Haus"));
    EXPECT_FALSE(screen.model.saved());
    screen.model.toggleSaved();
    EXPECT_TRUE(screen.model.saved());
    ASSERT_EQ(screen.words.count(), 1);
    EXPECT_EQ(screen.words.words()[0].text, "Haus");

    // "HAUS" matches the stored "Haus", so the second toggle removes that entry, taking the count
    // from 1 to 0, instead of adding another spelling.
    screen.model.setText(QStringLiteral("HAUS"));
    EXPECT_TRUE(screen.model.saved());
    screen.model.toggleSaved();
    EXPECT_EQ(screen.words.count(), 0);
    EXPECT_FALSE(screen.model.saved());
}

TEST(PracticeScreen, ChoosePageFollowsTheSpeakingProfile)
{
    for (const std::string language : {"de", "en", "fa"}) {
        SCOPED_TRACE(language);
        Screen screen(true, {}, {}, language);
        const SpeakProfile &profile = SpeakProfile::profile(language);
        // The expected values come from the profile itself, so its examples can change without
        // touching this test. The size is an ASSERT because front() below needs the model's list
        // and the profile's to agree.
        ASSERT_EQ(screen.model.examples().size(), qsizetype(profile.examples.size()));
        EXPECT_EQ(screen.model.examples().front().toStdString(), profile.examples.front());
        EXPECT_EQ(screen.model.showsSpelling(), profile.spelling.has_value());
        EXPECT_EQ(screen.model.soundsDetail().toStdString(), profile.soundsDetail);
    }
    Screen screen(true, {}, {}, "fa");
    EXPECT_TRUE(screen.model.noRecognitionNote().startsWith(QStringLiteral("Free Speech and Spelling are not available for Persian:")));
}

} // namespace
