// The Progress tab drawn offscreen in light and dark: the whole list over real stores, an empty
// tab, the sound groups with their trends, the pushed practice screen, "All recordings", the
// storage banner and the asks for the settings sheet (the root view opens it).
#include <QQmlComponent>
#include <QQuickItem>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "app/foundation/errors/ErrorCenter.h"
#include "support/OffscreenView.h"
#include "support/QtPrinters.h"
#include "tests/app/learn/HomeTestSupport.h"
#include "tests/app/words/progress/ProgressTestSupport.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// Drives ProgressTabView in an offscreen window: finds items by object name, clicks them, and
// reads back properties, signals and the model. A test first fills a ProgressStores, then hands
// bare pointers to its stores to the view through storesOf. The stores and the ErrorCenter are
// therefore declared before the window and outlive it. Practice and history pages are pushed over
// the list and go away with the back button. Window size matters along the way, because rows are
// clicked at their place in the scene.
QVariantMap storesOf(ProgressStores &stores, ErrorCenter &errors)
{
    // No environment: the tab reads the stores given.
    return {{"env", QVariant::fromValue<QObject *>(nullptr)},
            {"vocabulary", QVariant::fromValue<QObject *>(stores.vocabulary.get())},
            {"learning", QVariant::fromValue<QObject *>(stores.learning.get())},
            {"wordProgress", QVariant::fromValue<QObject *>(stores.wordProgress.get())},
            {"errors", QVariant::fromValue<QObject *>(&errors)}};
}

// Sends a mouse event to the middle of the item, so the view's own input handling is what runs. A
// failed ASSERT returns from this helper but not from the calling test, which goes on with the
// failure recorded.
void click(OffscreenView &screen, const QString &name)
{
    QQuickItem *target = screen.item(name);
    ASSERT_NE(target, nullptr) << name.toStdString();
    ASSERT_TRUE(target->isVisible()) << name.toStdString();
    // The middle is mapped from the item's own coordinates to the window's, so the item has to lie
    // within the current window size. Rows far down the list need showWholeList first.
    QTest::mouseClick(&screen.window, Qt::LeftButton, {},
                      target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
}

// Long enough to draw the whole list.
void showWholeList(OffscreenView &screen)
{
    // The content height is read at the moment of the call. After a group opens and the list
    // grows, the window has to be fitted again.
    QQuickItem *list = screen.item("progress.list");
    ASSERT_NE(list, nullptr);
    screen.resize(QSize(390, int(list->property("contentHeight").toReal()) + 120));
}

} // namespace

TEST(ProgressTabScreens, TheWholeTabFromMapToRecordings)
{
    ProgressStores stores;
    ASSERT_TRUE(stores.loaded);
    // Three words are in review, in boxes 2, 5 and 4. The tiles below expect all three as learned
    // but two as mastered, so box 2 is not enough for that.
    stores.review("boot", 2);
    stores.review("welle", 5);
    stores.review("hallo", 4);
    stores.learning->completeLesson("water-2", {"Boot", "Welle"}, 3, stores.env.time().now());
    // The attempts decide the sound groups: "oː" is flagged in Boot and Ufer, "ç" in Ufer and Tür.
    // Tür's second attempt drops the uncertain sound of its first, which gives it a better result
    // to compare.
    stores.attempt("Boot", {"oː"});
    stores.attempt("Ufer", {"ç", "oː"});
    stores.attempt("Tür", {"ç"}, 1);
    stores.attempt("Tür", {"ç"}, 0);
    ErrorCenter errors;
    BuiltInWorldMap map;

    OffscreenView screen{"words"};
    QQuickItem *view = screen.show("ProgressTabView", storesOf(stores, errors));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->objectName(), "tab.progress");
    ASSERT_NE(screen.item("progress.map"), nullptr);
    EXPECT_EQ(screen.item("progress.map")->property("streak").toInt(), 1);
    // A word counts once per lesson it stands in. The lake's lessons hold Boot, Ufer, Boot and
    // Welle, and Boot and Welle are in review: 3 of 4 places, 0.75. Counting distinct words would
    // give 2 of 3.
    const QVariantMap share = screen.item("progress.map")->property("share").toMap();
    EXPECT_DOUBLE_EQ(share.value("lake").toDouble(), 0.75);
    const std::pair<const char *, int> tiles[] = {{"learned", 3}, {"mastered", 2}, {"streak", 1}, {"lessons", 1}};
    for (const auto &[tile, value] : tiles)
        EXPECT_EQ(screen.item(QStringLiteral("progress.tile.") + tile)->property("value").toInt(), value) << tile;
    // "empty" has a topic without lessons and still gets its row.
    for (const char *world : {"lake", "first-steps", "forest", "empty"})
        EXPECT_NE(screen.item(QStringLiteral("progress.world.") + world), nullptr) << world;
    EXPECT_TRUE(screen.item("progress.section.sounds")->isVisible());
    EXPECT_NE(screen.item("progress.sound.ç"), nullptr);
    // The rows of a closed group do not exist as items, so the lookup gives null rather than a
    // hidden item.
    EXPECT_EQ(screen.item("progress.word.ç.Tür"), nullptr) << "groups start closed";

    showWholeList(screen);
    const auto [light, dark] = screen.grabBoth("progress-tab");
    // The margin of 40 shows that the scheme really changed between the two grabs; two equal
    // pictures would fail.
    EXPECT_GT(OffscreenView::brightness(light), OffscreenView::brightness(dark) + 40);

    // A group opens to its words with their trends.
    click(screen, "progress.sound.ç");
    // The rows are created after the click, so the test polls until one can be found before it
    // reads their trends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("progress.word.ç.Tür") != nullptr; }));
    QQuickItem *tuer = screen.item("progress.word.ç.Tür");
    // Tür went from one flagged and one uncertain sound to one flagged sound, hence the rising
    // arrow. Ufer has a single attempt and nothing to compare it with, hence the sparkles.
    EXPECT_EQ(tuer->findChild<QQuickItem *>("progress.word.trend")->property("name").toString(), "arrow.up.right");
    EXPECT_EQ(screen.item("progress.word.ç.Ufer")->findChild<QQuickItem *>("progress.word.trend")->property("name").toString(),
              "sparkles");
    showWholeList(screen);
    screen.grabBoth("progress-tab-sound-open");

    // A word opens its practice over the list; back leaves it.
    QSignalSpy requested(view, SIGNAL(practiceWordRequested(QString)));
    // The click comes before the window shrinks to 390 by 844, because the row may lie below that
    // height.
    click(screen, "progress.word.ç.Tür");
    screen.resize(QSize(390, 844));
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested.at(0).at(0).toString(), "Tür");
    QQuickItem *practice = screen.item("progress.practice");
    ASSERT_NE(practice, nullptr);
    EXPECT_TRUE(practice->isVisible());
    EXPECT_EQ(practice->property("text").toString(), "Tür");
    // The list is hidden under the practice page, not destroyed, so it can still be found and
    // comes back on return. The practice page itself is gone after back.
    EXPECT_FALSE(screen.item("progress.list")->isVisible());
    screen.grabBoth("progress-practice");
    click(screen, "progress.back");
    EXPECT_EQ(screen.item("progress.practice"), nullptr);
    EXPECT_TRUE(screen.item("progress.list")->isVisible());
    auto *model = view->property("model").value<ProgressTabModel *>();
    ASSERT_NE(model, nullptr);
    // Back has to end the session in the model too, not just remove the page.
    EXPECT_TRUE(model->session().isEmpty());
}

TEST(ProgressTabScreens, AnEmptyTabHasNoWorldsAndNoSounds)
{
    // Without a vocabulary the store pointer stays null and the view receives a null "vocabulary".
    // The tab must still draw.
    ProgressStores stores(false);
    ErrorCenter errors;
    OffscreenView screen{"words"};
    ASSERT_NE(screen.show("ProgressTabView", storesOf(stores, errors)), nullptr);
    // The sounds section exists but is hidden, while a world's row is not created at all; the two
    // checks differ for that reason.
    EXPECT_FALSE(screen.item("progress.section.sounds")->isVisible());
    EXPECT_EQ(screen.item("progress.world.lake"), nullptr);
    EXPECT_TRUE(screen.item("progress.map")->property("share").toMap().isEmpty());
    EXPECT_TRUE(screen.item("progress.recordings")->isVisible());
    screen.grabBoth("progress-tab-empty");
}

TEST(ProgressTabScreens, AllRecordingsAndTheStorageBanner)
{
    ProgressStores stores(false);
    ErrorCenter errors;
    OffscreenView screen{"words"};
    QQuickItem *view = screen.show("ProgressTabView", storesOf(stores, errors));
    ASSERT_NE(view, nullptr);

    // Without a history page the tab only asks for it.
    view->setProperty("recordingsPage", QVariant::fromValue<QQmlComponent *>(nullptr));
    QSignalSpy asked(view, SIGNAL(allRecordingsRequested()));
    click(screen, "progress.recordings");
    EXPECT_EQ(asked.count(), 1);
    EXPECT_TRUE(screen.item("progress.list")->isVisible());

    QQmlComponent history(&screen.engine);
    // The component is built on the window's engine. Being declared after the window, it is
    // destroyed before that engine.
    history.setData("import QtQuick\nRectangle { objectName: \"test.history\"; property string title: \"Recordings\" }\n", QUrl());
    view->setProperty("recordingsPage", QVariant::fromValue(&history));
    click(screen, "progress.recordings");
    // The signal is sent with a page as well, so the count goes from 1 to 2; the page is pushed in
    // addition.
    EXPECT_EQ(asked.count(), 2);
    ASSERT_NE(screen.item("test.history"), nullptr);
    EXPECT_TRUE(screen.item("progress.back")->isVisible());
    click(screen, "progress.back");
    EXPECT_EQ(screen.item("test.history"), nullptr);

    // Only a storage error makes a banner.
    errors.report(AppError(ErrorArea::speech, AppErrorKind::checkFailed(), "test", false));
    // That a banner stays away cannot be waited for, so one frame is let through before looking.
    ASSERT_TRUE(waitForFrame(screen.window));
    QQuickItem *card = screen.item("error.speech");
    EXPECT_TRUE(card == nullptr || !card->isVisible());
    errors.report(AppError(ErrorArea::storage, AppErrorKind::saveFailed("learning"), "test", false));
    // The card may not exist yet when polling starts, so each round looks it up again and checks
    // for null.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem *shown = screen.item("error.storage");
        return shown && shown->isVisible();
    }));
    screen.grabBoth("progress-storage-banner");
}

TEST(ProgressTabScreens, TheGearAndAPushedPracticeAskForTheSettingsSheet)
{
    ProgressStores stores(false);
    ErrorCenter errors;
    OffscreenView screen{"words"};
    QQuickItem *view = screen.show("ProgressTabView", storesOf(stores, errors));
    ASSERT_NE(view, nullptr);
    QSignalSpy asked(view, SIGNAL(voiceSettingsRequested()));
    click(screen, "progress.settings");
    EXPECT_EQ(asked.count(), 1);

    // With no attempts recorded there is no word row to click, so practice is opened through the
    // model.
    view->property("model").value<ProgressTabModel *>()->practise(QStringLiteral("Boot"));
    QQuickItem *practice = screen.item("progress.practice");
    ASSERT_NE(practice, nullptr);
    // The method is called by name at run time and its result is not read. A call that finds no
    // such method shows up as a count of 1 below.
    QMetaObject::invokeMethod(practice, "openVoiceSettings");
    // The pushed page's request arrives at the same signal of the tab as the gear's.
    EXPECT_EQ(asked.count(), 2);
}
