// The Play tab and the screens it opens, drawn offscreen in both appearances: the hub with the
// public race's badge from the race server program, each entry opening its screen, the deletion
// of the race points from its confirmation to the failure at the top, the two race entries with
// their buttons, and the illustrated card with and without its picture.
#include <QQuickItem>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "QuendalPaths.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/play/PlayTabModel.h"
#include "app/play/PrivateRoomModel.h"
#include "app/race/client/RaceClient.h"
#include "app/race/client/RaceIdentity.h"
#include "app/race/StoredRaceIdentity.h"
#include "app/race/screens/RaceSettings.h"
#include "tests/app/play/HealthDouble.h"
#include "tests/app/play/PlayTabRig.h"
#include "tests/support/NextFrame.h"
#include "tests/support/OffscreenView.h"
#ifdef QUENDAL_RACE_SERVER
#include "support/RaceServerProcess.h"
#endif

using namespace quendal;
using namespace quendal::testing;

namespace {

class PlayScreens : public ::testing::Test, protected PlayTabRig {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so no test runs on a rig that did not
        // load.
        ASSERT_TRUE(loaded);
        // Never the built-in server: the tests stay on loopback.
        setServer(health.setting());
        health.answer(R"({"online": 12})");
    }

    void setServer(const QString &setting)
    {
        // Replaces the address set in SetUp when a test brings its own server. Call it before
        // showTab, or the tab's first request goes to the old address.
        env.settings().setValue(QString::fromLatin1(RaceSettings::kServerKey), setting);
    }
    bool shows(const QString &name) const { return screen.shows(name); }
    // Runs the event loop until the item shows, for up to 10 s, for whatever arrives with a page
    // change or an answer. The plain check above looks once, at this moment.
    bool showsSoon(const QString &name) const { return QTest::qWaitFor([&] { return screen.shows(name); }, 10'000); }
    void tap(const QString &name)
    {
        screen.tap(name);
        settle();
    }
    void typeKeys(const QString &words)
    {
        // Each character goes to the window as its own key click carrying only its text, and the
        // window hands it to the item with focus. Tap the field first.
        for (const QChar c : words)
            QTest::sendKeyEvent(QTest::Click, &screen.window, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    void expectReadable(const QString &name)
    {
        // A view that ignores the appearance gives two equally bright pictures and fails: with the
        // dark one at 40, the light one must be above 90.
        const auto [light, dark] = screen.grabBoth(name);
        EXPECT_GT(OffscreenView::brightness(light), OffscreenView::brightness(dark) + 50) << name.toStdString();
    }
    PlayTabModel *showTab()
    {
        QQuickItem *view = screen.show("PlayTabView", {{"env", QVariant::fromValue(environment.get())},
                                                       {"errors", QVariant::fromValue<QObject *>(&errors)}});
        // The model belongs to the shown view, so the region and the deletion can only be set once
        // the view is up. Without a view the result is null, which callers must check.
        auto *tab = view ? view->property("model").value<PlayTabModel *>() : nullptr;
        if (tab) {
            tab->setRegion(&region);
            // Returns a future that has started but not finished, so the tab stays in its deleting
            // state until the test adds a result. The fixture keeps the promise alive, since a
            // promise destroyed unfinished cancels its future.
            tab->setResetPoints([this](const QString &) {
                auto promise = std::make_shared<QPromise<bool>>();
                promise->start();
                pendingReset = promise;
                return promise->future();
            });
        }
        return tab;
    }
    // Scrolls the tab's page until the item of that name is in the upper half of the window.
    void scrollTo(const QString &name)
    {
        QQuickItem *page = screen.item(QStringLiteral("play.scroll"));
        QQuickItem *item = screen.item(name);
        ASSERT_TRUE(page && item) << name.toStdString();
        // Measured in the page's content, so the result does not depend on how far the page is
        // already scrolled.
        const qreal y = item->mapToItem(page->property("contentItem").value<QQuickItem *>(), QPointF()).y();
        // The furthest the page can scroll, and 0 for a page shorter than the window, which also
        // keeps the clamp's bounds in order. With 900 of content in a height of 640 this is 260:
        // an item at 500 asks for 380 and gets 260, one at 50 asks for -70 and gets 0.
        const qreal most = std::max(0.0, page->property("contentHeight").toReal() - page->height());
        page->setProperty("contentY", std::clamp(y - 120, 0.0, most));
        settle();
    }
    // Returns to the hub and waits until it has stopped moving, since a tap during the slide could
    // miss its item. A failed assertion leaves only this helper, so callers must check for it
    // themselves.
    void back()
    {
        tap(QStringLiteral("play.stack.back"));
        ASSERT_TRUE(showsSoon(QStringLiteral("play.league")));
        ASSERT_TRUE(waitUntilStill(screen.window, screen.item(QStringLiteral("play.league")))); // the page slides back
    }

    HealthDouble health;
    // Null until the tab really starts a deletion, which is how a test tells that none was asked
    // for.
    std::shared_ptr<QPromise<bool>> pendingReset;
    OffscreenView screen{"play-tab"};
};

} // namespace

TEST_F(PlayScreens, TheTabShowsItsLeagueAndEntriesAndEachEntryOpensItsScreen)
{
    // 230 points lie in Silver, which runs from 200 to 499, so 500 - 230 = 270 are left to the
    // next league.
    RaceIdentity(env.settings()).storeStats({{"A1", 230}});
    PlayTabModel *tab = showTab();
    ASSERT_TRUE(tab);
    // The badge appears only once the count has been answered, so the text can be read right after
    // this wait.
    ASSERT_TRUE(showsSoon(QStringLiteral("play.public.badge")));
    EXPECT_EQ(tab->onlineBadge(), QStringLiteral("12 online"));
    for (const char *name : {"play.league", "play.public", "play.room", "play.solo", "play.games"})
        EXPECT_TRUE(shows(name)) << name;
    EXPECT_FALSE(shows("play.road")) << "no road environment given";
    EXPECT_EQ(screen.item("play.league.title")->property("text").toString(),
              QStringLiteral("League Silver \u00B7 A1"));
    EXPECT_EQ(screen.item("play.league.next")->property("text").toString(), QStringLiteral("270 to the next league"));
    expectReadable("hub");
    scrollTo(QStringLiteral("play.server"));
    expectReadable("hub-settings");

    const std::pair<const char *, const char *> entries[] = {
        {"play.public", "race.public"},
        {"play.room", "race.room"},
        {"play.solo", "race.setup"},
        {"play.games", "games.view"},
    };
    for (const auto &[card, screenName] : entries) {
        // The lower cards may lie outside the window, where a tap would not reach them.
        scrollTo(QString::fromLatin1(card));
        tap(QString::fromLatin1(card));
        ASSERT_TRUE(showsSoon(QString::fromLatin1(screenName))) << card;
        EXPECT_FALSE(shows("play.league")) << "the hub is covered";
        // Stops the loop if the hub did not come back; the next pass would otherwise tap on the
        // wrong screen.
        ASSERT_NO_FATAL_FAILURE(back());
    }
}

TEST_F(PlayScreens, DeletingThePointsAsksFirstAndAFailureShowsAtTheTop)
{
    PlayTabModel *tab = showTab();
    ASSERT_TRUE(tab);
    scrollTo(QStringLiteral("play.reset"));
    tap(QStringLiteral("play.reset"));
    ASSERT_TRUE(showsSoon(QStringLiteral("play.confirmReset")));
    EXPECT_TRUE(tab->confirmReset());
    expectReadable("confirm-reset");
    tap(QStringLiteral("play.confirmReset.cancel"));
    EXPECT_FALSE(shows("play.confirmReset"));
    EXPECT_FALSE(pendingReset) << "Cancel deletes nothing";

    scrollTo(QStringLiteral("play.reset"));
    tap(QStringLiteral("play.reset"));
    tap(QStringLiteral("play.confirmReset.delete"));
    ASSERT_TRUE(pendingReset);
    EXPECT_TRUE(tab->resetting());
    EXPECT_TRUE(shows("play.reset.busy"));
    EXPECT_FALSE(screen.item("play.reset")->isEnabled()) << "no second deletion while one runs";
    // False means the server did not confirm the deletion. The result must be added before finish,
    // as a finished promise takes no more results.
    pendingReset->addResult(false);
    pendingReset->finish();
    settle();
    EXPECT_FALSE(tab->resetting());
    ASSERT_TRUE(errors.openError(ErrorArea::race));
    ASSERT_TRUE(showsSoon(QStringLiteral("error.title")));
    ASSERT_TRUE(waitUntilStill(screen.window, screen.item(QStringLiteral("error.title")))); // the card slides in
    expectReadable("reset-failed");
}

TEST_F(PlayScreens, PullingThePageDownShowsASpinnerUntilTheCountIsIn)
{
    PlayTabModel *tab = showTab();
    ASSERT_TRUE(tab);
    ASSERT_TRUE(showsSoon(QStringLiteral("play.public.badge")));
    EXPECT_FALSE(shows("play.refresh.busy"));

    // The request made by the pull now waits until answerHeld, which gives the test time to look
    // at the spinner.
    health.hold = true;
    health.answer(R"({"online": 7})");
    QQuickItem *page = screen.item(QStringLiteral("play.scroll"));
    const QPoint from = page->mapToScene(QPointF(page->width() / 2, 200)).toPoint();
    QTest::mousePress(&screen.window, Qt::LeftButton, {}, from);
    // The pull is made of 26 moves of 10 pixels, 5 ms apart, so that the page sees a drag under
    // way and not one jump.
    for (int dy = 10; dy <= 260; dy += 10)
        QTest::mouseMove(&screen.window, from + QPoint(0, dy), 5);
    QTest::mouseRelease(&screen.window, Qt::LeftButton, {}, from + QPoint(0, 260));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->refreshing(); }, 2000));
    EXPECT_TRUE(shows("play.refresh.busy"));
    // The page stays down under the spinner while the answer is out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->property("contentY").toReal() > -57; }, 3000));
    // contentY is negative while the page is pulled below its top. After the wait above it must
    // lie between -57 and -50: -55 passes, while a page already back at 0 fails.
    EXPECT_LT(page->property("contentY").toReal(), -50);
    expectReadable("hub-refreshing");

    health.answerHeld();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tab->refreshing(); }, 10'000));
    EXPECT_EQ(tab->onlineBadge(), QStringLiteral("7 online"));
    // The page springs back to its top, and the spinner goes with the pull.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->property("contentY").toReal() == 0; }, 3000))
        << page->property("contentY").toReal();
    EXPECT_FALSE(shows("play.refresh.busy"));
}

#ifdef QUENDAL_RACE_SERVER
TEST_F(PlayScreens, ThePublicRaceCardCountsThePlayersOnTheRaceServer)
{
    RaceServerProcess server;
    ASSERT_TRUE(server.start());
    setServer(server.setting());
    // Declared before the host that uses it, so it outlives the host.
    TimerScheduler scheduler;
    RaceClient host(scheduler, Clock::system(), makeWebRaceSocket, env.settings(), storedRaceIdentity(env.settings()));
    host.create(server.setting(), QStringLiteral("A1"), RaceMode::mixed, 5);
    // The code shows that the server has opened the room. The tab is shown only after that,
    // because a count of 0 would give no badge to wait for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.code().has_value(); }, 10'000));
    PlayTabModel *tab = showTab();
    ASSERT_TRUE(tab);
    ASSERT_TRUE(showsSoon(QStringLiteral("play.public.badge")));
    EXPECT_EQ(tab->onlineBadge(), QStringLiteral("1 online"));
}
#endif

TEST_F(PlayScreens, ThePublicRacePicksLevelAndModeAndFindsARaceOnlyWithThePackage)
{
    LearnerSettings(env.settings(), LearnLanguage::de).setLevel(QStringLiteral("B1"));
    // Behind the race gate while the package is missing.
    screen.show("PublicRaceView", {{"env", QVariant::fromValue(raceEnv.get())}});
    settle();
    EXPECT_FALSE(shows("race.search"));

    packageReady(true);
    QQuickItem *view = screen.show("PublicRaceView", {{"env", QVariant::fromValue(raceEnv.get())},
                                                      {"readiness", QVariant::fromValue<QObject *>(nullptr)}});
    ASSERT_TRUE(view && showsSoon(QStringLiteral("race.search")));
    // The view's signals are declared in QML, so they are named by text. The signature must match
    // exactly, or the spy records nothing.
    QSignalSpy search(view, SIGNAL(searchRequested(QString, int)));
    // No level has been picked for the public race yet, so the learner's B1 is preselected: A1 is
    // 0, A2 is 1, B1 is 2.
    EXPECT_EQ(view->property("model").value<QObject *>()->property("levelIndex").toInt(), 2);
    tap(QStringLiteral("race.level.1"));
    EXPECT_EQ(env.settings().value(QStringLiteral("racePublicLevel")).toString(), QStringLiteral("A2"));
    expectReadable("public-race");
    tap(QStringLiteral("race.search"));
    ASSERT_EQ(search.count(), 1);
    // Taking the entry empties the spy, so the next search is again its first.
    EXPECT_EQ(search.takeFirst(), QVariantList({"A2", int(RaceEntryModel::Mode::Mixed)}));

    // The mode picker checks the stored mode and stores a pick's raw text; a stored text that
    // names no mode checks nothing.
    QQuickItem *mode = screen.item("race.mode");
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->property("currentIndex").toInt(), 2);
    tap(QStringLiteral("race.mode.row"));
    tap(QStringLiteral("race.mode.option.1"));
    EXPECT_EQ(env.settings().value(QStringLiteral("raceMode")).toString(), QStringLiteral("silent"));
    EXPECT_EQ(mode->property("currentIndex").toInt(), 1);
    tap(QStringLiteral("race.search"));
    EXPECT_EQ(search.takeFirst(), QVariantList({"A2", int(RaceEntryModel::Mode::Silent)}));
    env.settings().setValue(QStringLiteral("raceMode"), QStringLiteral("fast"));
    settle();
    EXPECT_EQ(mode->property("currentIndex").toInt(), -1);

    packageReady(false);
    settle();
    // A package that goes missing while the screen is open leaves the screen in place and only
    // disables the button, unlike the gate at the start of this test.
    EXPECT_FALSE(screen.item("race.search")->isEnabled());
    expectReadable("public-race-disabled");
}

TEST_F(PlayScreens, ThePrivateRoomCreatesAndJoinsFromFourCharacters)
{
    packageReady(true);
    QQuickItem *view = screen.show("PrivateRoomView", {{"env", QVariant::fromValue(raceEnv.get())},
                                                       {"readiness", QVariant::fromValue<QObject *>(nullptr)}});
    ASSERT_TRUE(view && showsSoon(QStringLiteral("race.createRoom")));
    auto *room = view->property("model").value<PrivateRoomModel *>();
    ASSERT_TRUE(room);
    QSignalSpy create(view, SIGNAL(createRoomRequested(QString, int, QString, QString)));
    QSignalSpy join(view, SIGNAL(joinRoomRequested(QString)));

    tap(QStringLiteral("race.stations.row"));
    tap(QStringLiteral("race.stations.option.3"));
    EXPECT_EQ(room->stations(), 50);
    // Mode and focus are set on the model, without their pickers. The request below must still
    // carry them, the mode as its stored text and not as a number.
    room->setMode(RaceEntryModel::Mode::Silent);
    room->setFocus(QStringLiteral("grammar"));
    tap(QStringLiteral("race.createRoom"));
    ASSERT_EQ(create.count(), 1);
    EXPECT_EQ(create.takeFirst(), QVariantList({"A1", 50, "silent", "grammar"}));

    // Gives the field the focus that the typed keys need.
    tap(QStringLiteral("race.joinCode"));
    typeKeys(QStringLiteral("abc"));
    settle();
    EXPECT_EQ(room->joinCode(), QStringLiteral("abc"));
    EXPECT_FALSE(screen.item("race.join")->isEnabled());
    // The field now holds "abc1 " with a space at the end. The space does not count against the
    // four characters, and the request carries the code trimmed and in capitals, while the model
    // kept "abc" as typed above.
    typeKeys(QStringLiteral("1 "));
    settle();
    ASSERT_TRUE(screen.item("race.join")->isEnabled());
    expectReadable("private-room");
    tap(QStringLiteral("race.join"));
    ASSERT_EQ(join.count(), 1);
    EXPECT_EQ(join.takeFirst().first().toString(), QStringLiteral("ABC1"));
}

TEST(IllustratedCardScreen, AMissingPictureKeepsTheLayoutAndTheWholeCardIsTheButton)
{
    TempAppEnvironment env;
    OffscreenView screen{"play-tab", QSize(360, 320)};
    const QString detail = QStringLiteral("Drive and speak: the car moves on by itself, you say the word at each gate.");
    const auto card = [&](const QString &image, const QString &text) {
        QQuickItem *shown = screen.show("IllustratedCard", {{"objectName", QStringLiteral("card")},
                                                            {"image", image},
                                                            {"symbol", QStringLiteral("car.side.fill")},
                                                            {"title", QStringLiteral("Sound road")},
                                                            {"detail", text}});
        // Texts wrap once the card has its width and the symbol font its glyphs.
        EXPECT_TRUE(waitForFrame(screen.window));
        return shown;
    };
    QQuickItem *drawn = card(QStringLiteral("road-hero.jpg"), detail);
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(screen.item("card.picture")->property("loaded").toBool());
    const qreal height = drawn->implicitHeight();
    EXPECT_GT(height, 150 + 40);
    // Only the height changes. The width stays at 360, so the text wraps as before and the heights
    // compared below differ only if the missing picture changes the layout. The click near the
    // bottom edge also needs the window to be this tall.
    screen.resize(QSize(360, int(height)));
    const auto [light, dark] = screen.grabBoth(QStringLiteral("illustrated-card"));
    EXPECT_GT(OffscreenView::brightness(light), OffscreenView::brightness(dark));

    QQuickItem *missing = card(QStringLiteral("no-such-picture.jpg"), detail);
    ASSERT_TRUE(missing);
    EXPECT_FALSE(screen.item("card.picture")->property("loaded").toBool());
    EXPECT_TRUE(screen.shows(QStringLiteral("card.badge")));
    EXPECT_EQ(missing->implicitHeight(), height) << "the strip keeps its height";
    screen.grabBoth(QStringLiteral("illustrated-card-no-picture"));

    // A tap near a corner, away from the texts, opens the destination.
    QSignalSpy clicked(missing, SIGNAL(clicked()));
    // One click near the top right corner, on the picture's strip, and one near the bottom left.
    // Both must count, so neither the strip nor the margin may swallow a click.
    QTest::mouseClick(&screen.window, Qt::LeftButton, {}, QPoint(int(missing->width()) - 14, 14));
    QTest::mouseClick(&screen.window, Qt::LeftButton, {}, QPoint(14, int(height) - 12));
    EXPECT_EQ(clicked.count(), 2);

    // The same description twice wraps onto more lines at the same width, so the height must
    // follow the text and not be fixed.
    QQuickItem *longer = card(QString(), detail + QLatin1Char(' ') + detail);
    ASSERT_TRUE(longer);
    EXPECT_GT(longer->implicitHeight(), height) << "a longer description makes the card taller";
}
