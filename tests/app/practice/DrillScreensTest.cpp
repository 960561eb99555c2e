// The syllable drill and the sound-topic screens drawn offscreen: the drill through a whole try
// (the hint, "Again" off while playing and listening, the ring, the take's sounds), the list of
// topics with its badges, a topic with its pairs and practice request, and the topic practice
// with its "n of m" and fresh practice screen per word.
#include <gtest/gtest.h>

#include <QColor>
#include <QQuickItem>
#include <QSignalSpy>

#include "app/foundation/stores/RecordingStore.h"
#include "app/practice/DrillViewModel.h"
#include "app/practice/PracticeViewModel.h"
#include "app/practice/SoundTopicModel.h"
#include "app/practice/SoundTopicsModel.h"
#include "app/practice/TopicPracticeModel.h"
#include "app/speech/SpeechSettings.h"
#include "support/OffscreenView.h"
#include "tests/app/practice/DrillRig.h"
#include "tests/app/practice/FakePracticeAudio.h"
#include "tests/app/practice/NoEnvironment.h"
#include "tests/app/words/WordsEnvironmentRig.h"
#include "tests/support/FakeAudioDevices.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// Draws the drill and sound-topic QML screens offscreen and checks that what they show fits the
// state of the models behind them. modelOf fetches such a model from a view's "model" property, as
// null when it is of another type, so a test can open a drill directly and then read the screen's
// items by name. The whole-try test moves on through DrillRig: it answers the render and the
// assessment run by hand, ends the speech, feeds the microphone and advances virtual time, and its
// checks depend on that order. The sound-topic tests call the items by name and spy on the views'
// signals.
template <class T> T *modelOf(QQuickItem *view) { return qvariant_cast<T *>(view->property("model")); }

// "Mütter" as the learner said it: the ü heard as u.
PhoneResults muetter()
{
    // Index 1 is the sound the tests turn on: "y" is flagged and has "u" as its competitor, the
    // sound heard instead. The uncertain "ɐ" at index 3 lies outside the drilled range {0, 2}.
    return {phone("m", Verdict::fine), phone("y", Verdict::flagged, 0, 0, "u"), phone("t", Verdict::fine),
            phone("ɐ", Verdict::uncertain)};
}

TEST(DrillScreens, TheHintFollowsACheckableFlaggedFocusWithAnAdvice)
{
    struct Case {
        const char *name;
        PhoneResults phones;
        bool hint;
    };
    // Each variant breaks one condition of the hint and leaves the rest of muetter() as it was, so
    // a failing case points to the one condition that no longer counts.
    PhoneResults notCheckable = muetter();
    notCheckable[1].checkable = false;
    PhoneResults noRule = muetter();
    noRule[1].competitor = "t";
    PhoneResults fine = muetter();
    fine[1].verdict = Verdict::uncertain;
    const Case cases[] = {
        {"flagged with advice", muetter(), true},
        {"not checkable", notCheckable, false},
        {"no advice for the pair", noRule, false},
        {"not flagged", fine, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DrillRig rig(false);
        rig.models.loadedModel.reset(); // no model: the try fails at once, the sheet still shows
        DrillViewModel drill;
        // The range is half-open: {0, 2} takes "m" and "y", so the focus is index 1, the phone
        // that the cases vary. The hint comes from these phones and not from the try's outcome,
        // which is why it can be checked in the Failed state.
        drill.open({rig.services(), nullptr}, QStringLiteral("Mütter"), c.phones, {0, 2});
        EXPECT_EQ(drill.state(), DrillViewModel::State::Failed);
        EXPECT_EQ(drill.stateTone(), DrillViewModel::Tone::Warning);
        EXPECT_EQ(!drill.hint().isEmpty(), c.hint);
        if (c.hint) {
            EXPECT_TRUE(drill.hint().startsWith("Sounded like u."));
        }
    }
}

TEST(DrillScreens, AWholeTryOnTheSheet)
{
    // Without a clip the reference has to be rendered, so the try stays in Preparing until the
    // test answers the render below.
    DrillRig rig(false);
    OffscreenView screen{QStringLiteral("practice")};
    QQuickItem *view = screen.show("SyllableDrillView", withoutEnvironment());
    ASSERT_NE(view, nullptr);
    auto *drill = modelOf<DrillViewModel>(view);
    ASSERT_NE(drill, nullptr);
    drill->open({rig.services(), nullptr}, QStringLiteral("Mütter"), muetter(), {0, 2});
    EXPECT_EQ(screen.item("drill.syllable")->property("text").toString(), QString::fromUtf8("mü"));
    EXPECT_TRUE(screen.item("drill.hint")->isVisible());
    EXPECT_EQ(screen.item("drill.stateText")->property("text").toString(), QString::fromUtf8("Preparing…"));
    // The status line is drawn in its state's tone.
    const auto lineIn = [&](DrillViewModel::Tone tone, const char *role) {
        EXPECT_EQ(drill->stateTone(), tone);
        // The expected colour is read from the view's own palette by role name, so no colour value
        // has to be repeated here when the palette changes.
        const QColor expected = view->property("colors").value<QObject *>()->property(role).value<QColor>();
        EXPECT_EQ(screen.item("drill.stateText")->property("color").value<QColor>(), expected) << role;
    };
    lineIn(DrillViewModel::Tone::Secondary, "inkSecondary");
    EXPECT_TRUE(screen.item("drill.again")->isEnabled());
    screen.grabBoth("drill-preparing");

    // Nothing was rendered, so the system voice speaks the whole word instead and the try goes to
    // Playing without assessing a reference first.
    rig.renders.at(0).done(std::nullopt);
    settle();
    EXPECT_EQ(drill->state(), DrillViewModel::State::Playing);
    EXPECT_FALSE(screen.item("drill.again")->isEnabled());
    EXPECT_TRUE(screen.item("drill.wholeWord")->isEnabled());
    rig.backend->made(0)->finishSpeaking();
    settle();
    // Listening is armed 0.15 s after the speech has ended; 0.2 s is enough to pass that point.
    rig.advance(0.2);
    ASSERT_EQ(drill->state(), DrillViewModel::State::Listening);
    EXPECT_EQ(screen.item("drill.stateText")->property("text").toString(), "Your turn: say the syllable.");
    lineIn(DrillViewModel::Tone::Accent, "accent");
    EXPECT_TRUE(screen.item("drill.ring")->isVisible());
    EXPECT_FALSE(screen.item("drill.again")->isEnabled());
    screen.grabBoth("drill-listening");

    rig.say();
    EXPECT_FALSE(screen.item("drill.again")->isEnabled());
    EXPECT_FALSE(screen.item("drill.result")->isVisible());
    // One phone for each of the two drilled sounds. The focus "y" comes back uncertain and not
    // flagged, which is enough to pass.
    rig.answer(PhoneResults{phone("m", Verdict::fine), phone("y", Verdict::uncertain)});
    EXPECT_EQ(screen.item("drill.stateText")->property("text").toString(), "Good. Now the whole word.");
    lineIn(DrillViewModel::Tone::Success, "success");
    EXPECT_TRUE(screen.item("drill.result")->isVisible());
    EXPECT_FALSE(screen.item("drill.ring")->isVisible());
    EXPECT_TRUE(screen.item("drill.again")->isEnabled());
    const auto [light, dark] = screen.grabBoth("drill-passed");
    EXPECT_GT(OffscreenView::brightness(light), OffscreenView::brightness(dark) + 60);

    QSignalSpy done(view, SIGNAL(done()));
    QMetaObject::invokeMethod(view, "close");
    EXPECT_EQ(done.count(), 1);
}

TEST(DrillScreens, NoSyllableOfTheTakeOpensNoDrill)
{
    DrillRig rig;
    OffscreenView screen{QStringLiteral("practice")};
    QQuickItem *view = screen.show("SyllableDrillView", withoutEnvironment());
    ASSERT_NE(view, nullptr);
    auto *drill = modelOf<DrillViewModel>(view);
    drill->openTake(nullptr, 0, 1);
    // The take has five phones, 0 to 4: {3, 3} is empty, {4, 6} starts inside but runs past the
    // end, and {7, 9} starts beyond it. A range that does not fit is refused whole, not cut down
    // to the part that does.
    for (const IndexRange range : {IndexRange{3, 3}, IndexRange{4, 6}, IndexRange{7, 9}})
        drill->open({rig.services(), nullptr}, QStringLiteral("Tante"), tanteTake(), range);
    EXPECT_FALSE(drill->opened());
    EXPECT_TRUE(rig.runs().empty());
    EXPECT_FALSE(screen.item("drill.again")->isEnabled());
}

TEST(DrillScreens, OpensFromThePracticeResultWithThePhonesOfAllItsWords)
{
    DrillRig rig;
    SpeechSettings speech{rig.env.settings(), nullptr};
    speech.setAutoListen(false);
    RecordingStore store{rig.env.stores(), rig.env.settings()};
    FakePracticeAudio audio;
    // Phones are counted in one row across the words: "die" has 0 and 1, "9" adds none and "Tante"
    // has 2 to 6. The ranges given to openTake below use this count.
    std::vector<PronunciationAssessor::WordResult> words(3);
    words[0].word = "die";
    words[0].phones = PhoneResults{phone("t", Verdict::fine), phone("a", Verdict::flagged)};
    words[1].word = "9"; // not in the lexicon: no phones
    words[2].word = "Tante";
    words[2].phones = tanteTake();
    PracticeViewModel practice{rig.env.settings()};
    practice.setProperty("passedText", QStringLiteral("die 9 Tante"));
    PracticeViewModel::Setup setup;
    // The assess hook answers at once with the prepared words, whatever was recorded, so the
    // results are there as soon as the take is handed over.
    setup.session = {rig.env.sharedTime(), rig.env.sharedTime(), rig.mic, &store, &audio, nullptr,
                     [&](const PracticeTake &, PracticeAssessHooks hooks) { hooks.done({words, std::nullopt}); }};
    setup.session.speech = &speech;
    practice.open(std::move(setup));
    practice.micPressed();
    settle();
    rig.say();
    practice.micReleased();
    settle();
    ASSERT_TRUE(practice.session()->results());

    // The drill listens and speaks with its environment's devices.
    FakeAudioDevices devices;
    devices.catalog = std::make_shared<VoiceCatalog>(rig.env.settings(), std::make_shared<FakeVoiceBackend>());
    WordsEnvironmentRig environment(rig.env, &devices);
    DrillViewModel drill;
    drill.setProperty("env", QVariant::fromValue(environment.environment.get()));
    drill.openTake(&practice, 4, 8); // past the seven phones
    EXPECT_FALSE(drill.opened());
    EXPECT_EQ(drill.state(), DrillViewModel::State::Closed);
    drill.openTake(&practice, 4, 7); // "nte" of "Tante", after the two of "die"
    ASSERT_TRUE(drill.opened());
    EXPECT_EQ(drill.word(), QStringLiteral("die 9 Tante"));
    // The session holds the phones of all the words, and the range just marks the part to drill.
    // The focus index below therefore counts from the start of "die", not from the start of the
    // range.
    EXPECT_EQ(drill.session()->phones().size(), 7u);
    EXPECT_EQ(drill.session()->focusIndex(), 6u); // the flagged "ə", not the flag of "die"
    drill.disappear();
}

TEST(SoundScreens, TheListShowsTopicsWithBadgesAndAsksForOne)
{
    TempAppEnvironment env;
    OffscreenView screen{QStringLiteral("practice")};
    QQuickItem *view = screen.show("SoundTopicsView");
    ASSERT_NE(view, nullptr);
    QQuickItem *row = screen.item("sounds.topic.u-ue");
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(screen.item("sounds.badge.u-ue")->isVisible());
    EXPECT_TRUE(screen.item("sounds.legend")->isVisible());
    EXPECT_TRUE(screen.item("header.picture")->property("hasPicture").toBool()) << "header-sounds.jpg";
    QSignalSpy requested(view, SIGNAL(topicRequested(QString)));
    QMetaObject::invokeMethod(row, "clicked");
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested.at(0).at(0).toString(), "u-ue");
    const auto [light, dark] = screen.grabBoth("sounds");
    EXPECT_GT(OffscreenView::brightness(light), OffscreenView::brightness(dark) + 60);

    // The view's language decides, not the stored learning language.
    env.settings().setValue(QStringLiteral("learnLanguage"), QStringLiteral("de"));
    screen.show("SoundTopicsView", {{"language", QStringLiteral("en")}});
    EXPECT_EQ(screen.item("sounds.topic.u-ue"), nullptr);
    screen.grabBoth("sounds-en");
}

TEST(SoundScreens, ATopicShowsItsPairsAndAsksForItsPractice)
{
    TempAppEnvironment env;
    OffscreenView screen{QStringLiteral("practice")};
    QQuickItem *view = screen.show("SoundTopicView", withoutEnvironment({{"topicId", QStringLiteral("e-ae")}}));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(screen.item("soundTopic.listenOnly")->isVisible());
    EXPECT_FALSE(screen.item("soundTopic.video")->isVisible()); // no package here
    ASSERT_NE(screen.item("soundTopic.pair.2.practise"), nullptr);
    QSignalSpy requested(view, SIGNAL(practiceRequested(QVariant, int)));
    QMetaObject::invokeMethod(screen.item("soundTopic.pair.1.practise"), "clicked");
    ASSERT_EQ(requested.count(), 1);
    // Pairs are counted from 0, but the request counts single words: pair 0 takes words 0 and 1,
    // so pair 1 starts at index 2.
    EXPECT_EQ(requested.at(0).at(1).toInt(), 2);
    screen.grabBoth("sound-topic-listen-only");

    screen.show("SoundTopicView", withoutEnvironment({{"topicId", QStringLiteral("u-ue")}}));
    EXPECT_FALSE(screen.item("soundTopic.listenOnly")->isVisible());
    // The English interface explains in English.
    const QQuickItem *explanation = screen.item("soundTopic.explanation");
    // The text sits in child items. This check stops the test before front() is called on an empty
    // list, which would be undefined.
    ASSERT_FALSE(explanation->childItems().isEmpty());
    EXPECT_TRUE(explanation->childItems().front()->property("text").toString().startsWith("For ü, shape the tongue"));
    const auto [light, dark] = screen.grabBoth("sound-topic");
    EXPECT_GT(OffscreenView::brightness(light), OffscreenView::brightness(dark) + 60);
}

TEST(SoundScreens, TopicPracticeShowsAFreshPracticeScreenPerWord)
{
    TempAppEnvironment env;
    SpeechSettings speech{env.settings(), nullptr};
    speech.setAutoListen(false);
    // The settings are shared before the view is made, so QML finds them from its first binding
    // on. speech is declared before the screen and so outlives it.
    SpeechSettings::shareWithQml(&speech);
    OffscreenView screen{QStringLiteral("practice")};
    QQuickItem *view = screen.show("TopicPracticeView",
                                   withoutEnvironment({{"words", QStringList{"Mutter", QString::fromUtf8("Mütter"), "Hut"}},
                                                       {"startIndex", 1}}));
    ASSERT_NE(view, nullptr);
    // Read anew at each call, since moving to another word can replace the item that the property
    // points to.
    auto practice = [&] { return qvariant_cast<QQuickItem *>(view->property("practice")); };
    ASSERT_NE(practice(), nullptr);
    QQuickItem *first = practice();
    EXPECT_EQ(first->property("text").toString(), QString::fromUtf8("Mütter"));
    // startIndex counts from 0 and the title from 1, so index 1 of three words reads "2 of 3".
    EXPECT_EQ(first->property("title").toString(), "2 of 3");
    EXPECT_TRUE(first->property("hasNext").toBool());
    screen.grabBoth("topic-practice");

    // After this call first may point to a deleted item, so the checks below go through practice()
    // again.
    QMetaObject::invokeMethod(first, "next");
    ASSERT_NE(practice(), nullptr);
    EXPECT_EQ(practice()->property("text").toString(), "Hut");
    EXPECT_EQ(practice()->property("title").toString(), "3 of 3");
    EXPECT_FALSE(practice()->property("hasNext").toBool());
}

} // namespace
