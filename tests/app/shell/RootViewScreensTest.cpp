// The root view drawn offscreen over a real package store: the five tabs with their honest
// stand-ins, the Learn badge, switching tabs, the welcome sheet and the settings sheets the tabs
// ask for, in light and dark.
#include <memory>
#include <utility>

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "app/foundation/settings/AppSettings.h"
#include "app/package/Readiness.h"
#include "app/learn/welcome/WelcomeViewModel.h"
#include "app/words/progress/ProgressTabModel.h"
#include "app/shell/RootViewModel.h"
#include "support/FakeTranscriber.h"
#include "support/OffscreenView.h"
#include "tests/app/package/ModelStoreTestSupport.h"
#include "tests/app/words/WordsEnvironmentRig.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

class RootViewScreens : public ModelStoreFixture {
protected:
    void SetUp() override
    {
        ModelStoreFixture::SetUp();
        store = makeStore();
        readiness = std::make_unique<Readiness>(*store, network, speech, LearnLanguage::de);
        words = std::make_unique<WordsEnvironmentRig>(env);
    }

    // Shows the root view and waits until its package check has ended (the host serves no
    // manifest, so it fails at once).
    QQuickItem *showRoot()
    {
        QQuickItem *view = screen.show("RootView", {{"models", QVariant::fromValue<QObject *>(store.get())},
                                                     {"readiness", QVariant::fromValue(readiness.get())},
                                                     {"words", QVariant::fromValue(words->environment.get())},
                                                     {"learn", QVariant::fromValue(words->learn->environment.get())},
                                                     // The tabs open no road here.
                                                     {"road", QVariant::fromValue<QObject *>(nullptr)}});
        if (view) {
            EXPECT_TRUE(waitUntil([&] { return !store->state().is(ModelStore::State::Case::checking); }));
        }
        return view;
    }

    void click(QQuickItem *item)
    {
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(&screen.window, Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    static bool isRed(const QImage &frame, QPointF at)
    {
        const QColor c = frame.pixelColor((at * frame.devicePixelRatio()).toPoint());
        return c.red() > 150 && c.red() > c.green() + 60 && c.red() > c.blue() + 60;
    }

    FakeTranscriber speech;
    std::unique_ptr<ModelStore> store;
    std::unique_ptr<Readiness> readiness;
    std::unique_ptr<WordsEnvironmentRig> words;
    OffscreenView screen{"shell"};
};

} // namespace

TEST_F(RootViewScreens, TheTabsShowTheirStandInsAndTheLearnBadge)
{
    env.settings().setValue(QStringLiteral("didShowWelcome"), true);
    ASSERT_NE(showRoot(), nullptr);
    EXPECT_EQ(screen.item("welcome"), nullptr);
    store->setState(ModelStore::State::needsDownload(48'000'000));

    QQuickItem *badge = screen.item("tab.way.badge");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->isVisible());
    for (const char *other : {"tab.play.badge", "tab.practice.badge", "tab.words.badge", "tab.progress.badge"})
        EXPECT_FALSE(screen.item(other)->isVisible()) << other;
    QQuickItem *learn = screen.item("tab.way");
    ASSERT_NE(learn, nullptr);
    EXPECT_TRUE(learn->isVisible());
    EXPECT_EQ(screen.item("tab.words"), nullptr); // made when first chosen

    const auto [light, dark] = screen.grabBoth("root-view");
    EXPECT_GT(OffscreenView::brightness(light), OffscreenView::brightness(dark) + 60);
    // The badge is drawn red on the tab bar in both appearances.
    const QPointF badgeSpot = badge->mapToScene(QPointF(4, badge->height() / 2));
    EXPECT_TRUE(isRed(light, badgeSpot));
    EXPECT_TRUE(isRed(dark, badgeSpot));

    click(screen.item("tab.words.button"));
    ASSERT_NE(screen.item("tab.words"), nullptr);
    EXPECT_TRUE(screen.item("tab.words")->isVisible());
    EXPECT_FALSE(learn->isVisible());
    screen.grabBoth("root-view-words");

    // A ready package takes the badge away.
    store->setState(ModelStore::State::ready());
    EXPECT_FALSE(badge->isVisible());
}

TEST_F(RootViewScreens, TheWelcomeCoversTheTabsUntilItsFlowEnds)
{
    QQuickItem *view = showRoot();
    ASSERT_NE(view, nullptr);
    QQuickItem *welcome = screen.item("welcome");
    ASSERT_NE(welcome, nullptr);
    EXPECT_TRUE(welcome->isVisible());
    screen.grabBoth("root-welcome");

    // Taps on the sheet do not reach the tabs under it.
    click(screen.item("tab.words.button"));
    EXPECT_EQ(view->property("model").value<RootViewModel *>()->area(), RootArea::way);

    // Escape does not close it; only the end of its flow does.
    QTest::keyClick(&screen.window, Qt::Key_Escape);
    EXPECT_NE(screen.item("welcome"), nullptr);
    welcome->property("model").value<WelcomeViewModel *>()->finish(true);
    EXPECT_TRUE(waitUntil([&] { return screen.item("welcome") == nullptr; }));
    EXPECT_TRUE(env.settings().value(QStringLiteral("didShowWelcome")).toBool());
}

TEST_F(RootViewScreens, TheSettingsSheetCoversTheTabThatAskedUntilItsDone)
{
    env.settings().setValue(QStringLiteral("didShowWelcome"), true);
    env.settings().setValue(QString::fromLatin1(ProgressTabModel::kSheetHookKey), QStringLiteral("settings"));
    ASSERT_NE(showRoot(), nullptr);
    QQuickItem *sheet = screen.item("settings.sheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(screen.item("settings.done"), nullptr);
    const auto done = [&] { return screen.item("settings.done"); };

    // The launch hook opens it over the Progress tab when that first shows; another tab hides it,
    // coming back shows it as it was; Done closes it, and the hook does not bring it again.
    click(screen.item("tab.progress.button"));
    ASSERT_TRUE(waitUntil([&] { return done() && done()->isVisible(); }));
    screen.grabBoth("progress-settings-sheet");
    click(screen.item("tab.words.button"));
    EXPECT_FALSE(sheet->isVisible());
    click(screen.item("tab.progress.button"));
    EXPECT_TRUE(sheet->isVisible());
    click(done());
    ASSERT_TRUE(waitUntil([&] { return done() == nullptr; }));
    click(screen.item("tab.words.button"));
    click(screen.item("tab.progress.button"));
    EXPECT_EQ(done(), nullptr);

    // Each tab that has settings asks for them; the sheet covers its pages, not the tab bar.
    const std::pair<const char *, const char *> tabs[] = {
        {"way", "tab.way"}, {"practice", "tab.speak"}, {"words", "tab.words"}, {"progress", "tab.progress"}};
    for (const auto &[area, name] : tabs) {
        SCOPED_TRACE(area);
        click(screen.item(QStringLiteral("tab.%1.button").arg(QLatin1String(area))));
        QQuickItem *tab = screen.item(QLatin1String(name));
        ASSERT_NE(tab, nullptr);
        QMetaObject::invokeMethod(tab, "voiceSettingsRequested");
        ASSERT_TRUE(waitUntil([&] { return done() && done()->isVisible(); }));
        EXPECT_TRUE(screen.item("tabBar")->isVisible());
        EXPECT_LE(sheet->mapToScene(QPointF(0, sheet->height())).y(), screen.item("tabBar")->mapToScene(QPointF()).y());
        click(done());
        ASSERT_TRUE(waitUntil([&] { return done() == nullptr; }));
    }

    // The Learn tab's language button opens the chooser over it; its Done closes it.
    click(screen.item("tab.way.button"));
    click(screen.item("learn.language"));
    ASSERT_TRUE(waitUntil([&] { return screen.item("languages.close") != nullptr; }));
    EXPECT_TRUE(screen.item("languages.sheet")->isVisible());
    click(screen.item("languages.close"));
    EXPECT_TRUE(waitUntil([&] { return screen.item("languages.close") == nullptr; }));
}
