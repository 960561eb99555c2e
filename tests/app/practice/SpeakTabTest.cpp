// The Speak tab drawn offscreen: the sounds card pushes the topics, a topic and the practice of
// its words, and coming back ends the topic's session; the launch hook opens its topic; the drill
// button of a take's result presents the drill over the practice screen, and its Done closes it
// and tells the practice screen; the gear opens the settings sheet; the cards whose screens are
// not built yet show them as coming.
#include <gtest/gtest.h>

#include <QQuickItem>

#include <utility>

#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/practice/DrillViewModel.h"
#include "app/practice/PracticeViewModel.h"
#include "app/practice/SoundTopicModel.h"
#include "app/speech/SpeechSettings.h"
#include "app/words/WordsStores.h"
#include "support/OffscreenView.h"
#include "tests/app/practice/DrillRig.h"
#include "tests/app/practice/FakePracticeAudio.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

template <class T> T *modelOf(QQuickItem *view) { return view ? qvariant_cast<T *>(view->property("model")) : nullptr; }

QQuickItem *topPage(QQuickItem *tab)
{
    auto *stack = tab->property("stack").value<QQuickItem *>();
    return stack ? stack->property("topPage").value<QQuickItem *>() : nullptr;
}

// The tab over empty stores; kept to the end of the process (a QObject outlives no application).
QVariantMap noStores()
{
    static auto *stores = new WordsStores;
    return {{"stores", QVariant::fromValue<QObject *>(stores)}};
}

int depth(QQuickItem *tab) { return tab->property("stack").value<QQuickItem *>()->property("depth").toInt(); }

void click(QQuickItem *item)
{
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isVisible()) << item->objectName().toStdString();
    QMetaObject::invokeMethod(item, "clicked");
    settle();
}

TEST(SpeakTab, TheSoundsCardPushesTopicsATopicAndItsPracticeAndBackEndsTheSession)
{
    TempAppEnvironment env;
    OffscreenView screen{QStringLiteral("speak")};
    QQuickItem *tab = screen.show("SpeakTabView", noStores());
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

    QMetaObject::invokeMethod(topics, "topicRequested", Q_ARG(QString, QStringLiteral("u-ue")));
    settle();
    QQuickItem *topic = topPage(tab);
    ASSERT_NE(topic, nullptr);
    EXPECT_EQ(topic->objectName(), "soundTopic");
    EXPECT_EQ(topic->property("topicId").toString(), "u-ue");
    auto *topicModel = modelOf<SoundTopicModel>(topic);
    ASSERT_NE(topicModel, nullptr);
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
    EXPECT_EQ(topPage(tab), topic);
    EXPECT_LT(topicModel->session(), 0) << "back from the practice ends the topic's session";
    click(screen.item("speak.stack.back"));
    click(screen.item("speak.stack.back"));
    EXPECT_EQ(depth(tab), 0);
    EXPECT_TRUE(screen.item("tab.practice")->isVisible());
}

TEST(SpeakTab, CardsWithoutTheirScreenYetShowThemAsComing)
{
    TempAppEnvironment env;
    OffscreenView screen{QStringLiteral("speak")};
    QQuickItem *tab = screen.show("SpeakTabView", noStores());
    ASSERT_NE(tab, nullptr);
    for (const auto &[card, title] : {std::pair{"speak.road", "Sound road"}, std::pair{"speak.free", "Free Speech"},
                                      std::pair{"speak.spelling", "Spelling"}}) {
        SCOPED_TRACE(card);
        click(screen.item(card));
        ASSERT_EQ(depth(tab), 1);
        EXPECT_EQ(screen.item("unbuilt.title")->property("text").toString(), title);
        EXPECT_TRUE(screen.item("unbuilt.note")->isVisible());
        click(screen.item("speak.stack.back"));
        EXPECT_EQ(depth(tab), 0);
    }
}

TEST(SpeakTab, TheTopicLaunchHookOpensItsTopic)
{
    TempAppEnvironment env;
    AppSettings::setValue(QStringLiteral("QuendalTopic"), QStringLiteral("u-ue"));
    OffscreenView screen{QStringLiteral("speak")};
    QQuickItem *tab = screen.show("SpeakTabView", noStores());
    AppSettings::remove(QStringLiteral("QuendalTopic"));
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(depth(tab), 1);
    EXPECT_EQ(topPage(tab)->objectName(), "soundTopic");
    EXPECT_EQ(topPage(tab)->property("topicId").toString(), "u-ue");
}

TEST(SpeakTab, TheDrillButtonPresentsTheDrillOverThePracticeScreen)
{
    DrillRig rig;
    SpeechSettings::instance()->setAutoListen(false);
    RecordingStore store{rig.env.stores()};
    FakePracticeAudio audio;
    std::vector<PronunciationAssessor::WordResult> words(1);
    words[0].word = "Tante";
    words[0].phones = tanteTake();

    OffscreenView screen{QStringLiteral("speak")};
    QQuickItem *tab = screen.show("SpeakTabView", noStores());
    ASSERT_NE(tab, nullptr);
    auto *practice = modelOf<PracticeViewModel>(tab->property("practice").value<QQuickItem *>());
    ASSERT_NE(practice, nullptr);
    PracticeViewModel::Setup setup;
    setup.session = {rig.env.sharedTime(), rig.env.sharedTime(), &rig.recorder, &store, &audio, nullptr,
                     [&](const PracticeTake &, PracticeAssessHooks hooks) { hooks.done({words, std::nullopt}); }};
    practice->open(std::move(setup));
    practice->setText(QStringLiteral("Tante"));
    practice->start();
    practice->micPressed();
    settle();
    rig.say();
    practice->micReleased();
    settle();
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
    EXPECT_TRUE(practice->result()->drillRange().has_value());
    screen.grabBoth("speak-drill");

    click(screen.item("drill.close"));
    EXPECT_EQ(tab->property("drill").value<QQuickItem *>(), nullptr);
    EXPECT_FALSE(practice->result()->drillRange().has_value()) << "the practice screen hears the drill closed";
}

TEST(SpeakTab, TheGearOpensTheSettingsSheet)
{
    TempAppEnvironment env;
    OffscreenView screen{QStringLiteral("speak")};
    QQuickItem *tab = screen.show("SpeakTabView", noStores());
    ASSERT_NE(tab, nullptr);
    EXPECT_FALSE(screen.item("speak.settings")->property("active").toBool());
    QMetaObject::invokeMethod(tab->property("practice").value<QQuickItem *>(), "openVoiceSettings");
    settle();
    EXPECT_TRUE(screen.item("speak.settings")->property("active").toBool());
}

} // namespace
