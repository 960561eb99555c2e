// The Speak tab drawn offscreen: the sounds card pushes the topics, a topic and the practice of
// its words, and coming back ends the topic's session; the launch hook opens its topic; the drill
// button of a take's result presents the drill over the practice screen, and its Done closes it
// and tells the practice screen; the gear asks for the settings sheet; the road card opens the road
// list on its levels.
#include <functional>

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QSignalSpy>

#include <utility>

#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/practice/DrillViewModel.h"
#include "app/practice/PracticeViewModel.h"
#include "app/practice/SoundTopicModel.h"
#include "app/road/session/screens/RoadLevelsModel.h"
#include "app/speech/SpeechSettings.h"
#include "app/audio/voice/VoiceCatalog.h"
#include "support/FakeAudioDevices.h"
#include "support/FakeVoiceBackend.h"
#include "support/OffscreenView.h"
#include "tests/app/practice/DrillRig.h"
#include "tests/app/practice/FakePracticeAudio.h"
#include "tests/app/practice/NoEnvironment.h"
#include "tests/app/words/WordsEnvironmentRig.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// Passes a null view through as null, so a page that did not open fails at the caller's ASSERT and
// not with a crash in here.
template <class T> T *modelOf(QQuickItem *view) { return view ? qvariant_cast<T *>(view->property("model")) : nullptr; }

// Gives the page on top of the tab's stack, or null when the tab has no stack or the stack no
// page.
QQuickItem *topPage(QQuickItem *tab)
{
    auto *stack = tab->property("stack").value<QQuickItem *>();
    return stack ? stack->property("topPage").value<QQuickItem *>() : nullptr;
}

// The tab without the container's services, as in previews; it opens no road.
QVariantMap previewTab() { return withoutEnvironment({{"road", QVariant::fromValue<QObject *>(nullptr)}}); }

// Counts pushed pages only: the practice screen at the bottom is not one of them, so 0 means that
// it is showing.
int depth(QQuickItem *tab) { return tab->property("stack").value<QQuickItem *>()->property("depth").toInt(); }

// Triggers the item's clicked signal directly instead of sending a mouse event. A hidden item
// would answer that too, so the visibility is checked first. A failed ASSERT leaves only this
// function; the calling test goes on.
void click(QQuickItem *item)
{
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isVisible()) << item->objectName().toStdString();
    QMetaObject::invokeMethod(item, "clicked");
    settle();
}

// Goes three pages deep, topics, topic and practice, then back one at a time. The pages talk
// through signals: a page asks, the tab pushes.
TEST(SpeakTab, TheSoundsCardPushesTopicsATopicAndItsPracticeAndBackEndsTheSession)
{
    TempAppEnvironment env;
    OffscreenView screen{QStringLiteral("speak")};
    QQuickItem *tab = screen.show("SpeakTabView", previewTab());
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(depth(tab), 0);
    EXPECT_FALSE(screen.item("speak.stack.bar")->isVisible()) << "the practice screen has its own heading";

    click(screen.item("practice.sounds"));
    QQuickItem *topics = topPage(tab);
    ASSERT_NE(topics, nullptr);
    EXPECT_EQ(topics->objectName(), "sounds");
    EXPECT_TRUE(screen.item("speak.stack.bar")->isVisible());
    EXPECT_EQ(screen.item("speak.stack.title")->property("text").toString(), "Sounds");
    EXPECT_FALSE(screen.item("tab.practice")->isVisible());

    // Emits the signal of the topics page itself, so the test does not depend on where a row is
    // drawn.
    QMetaObject::invokeMethod(topics, "topicRequested", Q_ARG(QString, QStringLiteral("u-ue")));
    settle();
    QQuickItem *topic = topPage(tab);
    ASSERT_NE(topic, nullptr);
    EXPECT_EQ(topic->objectName(), "soundTopic");
    EXPECT_EQ(topic->property("topicId").toString(), "u-ue");
    auto *topicModel = modelOf<SoundTopicModel>(topic);
    ASSERT_NE(topicModel, nullptr);
    // The practice page is compared with these words below; with an empty list that comparison
    // would prove nothing.
    ASSERT_FALSE(topicModel->words().isEmpty());

    topicModel->practiseAll();
    settle();
    QQuickItem *practice = topPage(tab);
    ASSERT_NE(practice, nullptr);
    EXPECT_EQ(practice->objectName(), "topicPractice");
    EXPECT_EQ(practice->property("words").toStringList(), topicModel->words());
    EXPECT_FALSE(topic->isVisible());
    EXPECT_GE(topicModel->session(), 0);
    screen.grabBoth("speak-topic-practice");

    click(screen.item("speak.stack.back"));
    // The same object as before, not merely another topic page: the topic waited under the
    // practice and kept its state.
    EXPECT_EQ(topPage(tab), topic);
    EXPECT_LT(topicModel->session(), 0) << "back from the practice ends the topic's session";
    // Two more steps, from the topic to the list and from the list to the practice screen, bring
    // the depth to 0.
    click(screen.item("speak.stack.back"));
    click(screen.item("speak.stack.back"));
    EXPECT_EQ(depth(tab), 0);
    EXPECT_TRUE(screen.item("tab.practice")->isVisible());
}

TEST(SpeakTab, TheRoadCardOpensTheRoadListOnItsLevels)
{
    TempAppEnvironment env;
    OffscreenView screen{QStringLiteral("speak")};
    QQuickItem *tab = screen.show("SpeakTabView", previewTab());
    ASSERT_NE(tab, nullptr);
    // Opens a card, lets the caller check the page and returns to the start, so that further cards
    // can be added as one call each. An ASSERT in here ends the lambda, not the test.
    const auto openAndBack = [&](const char *card, const std::function<void()> &expectPage) {
        SCOPED_TRACE(card);
        click(screen.item(card));
        ASSERT_EQ(depth(tab), 1);
        expectPage();
        click(screen.item("speak.stack.back"));
        EXPECT_EQ(depth(tab), 0);
    };
    openAndBack("speak.road", [&] {
        EXPECT_EQ(topPage(tab)->objectName(), "road.list");
        EXPECT_EQ(topPage(tab)->property("part").toInt(), int(RoadLevelsModel::Part::Levels));
    });
}

TEST(SpeakTab, TheTopicLaunchHookOpensItsTopic)
{
    TempAppEnvironment env;
    // Has to be set before the tab is created, since nothing later in the test asks for the topic.
    env.settings().setValue(QStringLiteral("QuendalTopic"), QStringLiteral("u-ue"));
    OffscreenView screen{QStringLiteral("speak")};
    QQuickItem *tab = screen.show("SpeakTabView", previewTab());
    env.settings().remove(QStringLiteral("QuendalTopic"));
    ASSERT_NE(tab, nullptr);
    // One page only: the hook puts the topic straight onto the practice screen, without the list
    // in between.
    ASSERT_EQ(depth(tab), 1);
    EXPECT_EQ(topPage(tab)->objectName(), "soundTopic");
    EXPECT_EQ(topPage(tab)->property("topicId").toString(), "u-ue");
}

// Runs a real take on the practice screen with a prepared assessment, then opens and closes the
// drill from its result. The drill lives beside the page stack, in the tab's drill property, which
// is null while no drill is shown.
TEST(SpeakTab, TheDrillButtonPresentsTheDrillOverThePracticeScreen)
{
    DrillRig rig;
    RecordingStore store{rig.env.stores(), rig.env.settings()};
    FakePracticeAudio audio;
    std::vector<PronunciationAssessor::WordResult> words(1);
    words[0].word = "Tante";
    // These phones are what the result has to work with; the drill button clicked below comes from
    // them.
    words[0].phones = tanteTake();

    // The drill listens and speaks with the environment's devices.
    FakeAudioDevices devices;
    devices.catalog = std::make_shared<VoiceCatalog>(rig.env.settings(), std::make_shared<FakeVoiceBackend>());
    WordsEnvironmentRig environment(rig.env, &devices);
    // With automatic listening off, start() does not begin a take by itself, and the press below
    // is the one that records.
    environment.speech.setAutoListen(false);
    OffscreenView screen{QStringLiteral("speak")};
    QQuickItem *tab = screen.show("SpeakTabView", environment.tab());
    ASSERT_NE(tab, nullptr);
    auto *practice = modelOf<PracticeViewModel>(tab->property("practice").value<QQuickItem *>());
    ASSERT_NE(practice, nullptr);
    PracticeViewModel::Setup setup;
    // The assessment answers at once through done(), so the result is complete by the time the
    // release has settled. It refers to the local words, which therefore have to outlive the
    // practice's use of it.
    setup.session = {rig.env.sharedTime(), rig.env.sharedTime(), rig.mic, &store, &audio, nullptr,
                     [&](const PracticeTake &, PracticeAssessHooks hooks) { hooks.done({words, std::nullopt}); }};
    setup.session.speech = &environment.speech;
    // The session is opened before the text is set and started, so the take runs on the rig's
    // microphone and clock.
    practice->open(std::move(setup));
    practice->setText(QStringLiteral("Tante"));
    practice->start();
    practice->micPressed();
    settle();
    rig.say();
    practice->micReleased();
    settle();
    // The drill button belongs to a result, so without one the click below would only fail with a
    // less clear message.
    ASSERT_EQ(practice->stageValue(), PracticeStage::result);
    EXPECT_EQ(tab->property("drill").value<QQuickItem *>(), nullptr);

    click(screen.item("result.drill"));
    auto *sheet = tab->property("drill").value<QQuickItem *>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(depth(tab), 0) << "a sheet, not a page of the stack";
    auto *drill = modelOf<DrillViewModel>(sheet);
    ASSERT_NE(drill, nullptr);
    ASSERT_TRUE(drill->opened());
    EXPECT_EQ(drill->word(), "Tante");
    EXPECT_EQ(drill->session()->range().upper, 5u);
    // The practice keeps the chosen range for as long as the drill is open. Closing the sheet has
    // to clear it, or the screen would go on believing that a drill is showing.
    EXPECT_TRUE(practice->result()->drillRange().has_value());
    screen.grabBoth("speak-drill");

    click(screen.item("drill.close"));
    // Closing removes the sheet from the tab; it is not merely hidden.
    EXPECT_EQ(tab->property("drill").value<QQuickItem *>(), nullptr);
    EXPECT_FALSE(practice->result()->drillRange().has_value()) << "the practice screen hears the drill closed";
}

TEST(SpeakTab, TheGearAsksForTheSettingsSheet)
{
    TempAppEnvironment env;
    FakeAudioDevices devices;
    devices.catalog = std::make_shared<VoiceCatalog>(env.settings(), std::make_shared<FakeVoiceBackend>());
    WordsEnvironmentRig environment(env, &devices);
    OffscreenView screen{QStringLiteral("speak")};
    QQuickItem *tab = screen.show("SpeakTabView", environment.tab());
    ASSERT_NE(tab, nullptr);
    // The signal is declared in QML and has no C++ member to point at, so the spy takes it by
    // name.
    QSignalSpy asked(tab, SIGNAL(voiceSettingsRequested()));
    // Calls the practice screen's own request; the tab only passes it on as its signal and opens
    // nothing itself here.
    QMetaObject::invokeMethod(tab->property("practice").value<QQuickItem *>(), "openVoiceSettings");
    settle();
    // Exactly one, so a request forwarded twice, which could open two sheets, fails as well.
    EXPECT_EQ(asked.count(), 1);
}

} // namespace
