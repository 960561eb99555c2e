#include <QDir>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QPointer>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/app/shell/AppWindowRig.h"
#include "support/VisualTree.h"
#include "app/foundation/errors/ErrorCenter.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/learn/welcome/WelcomeViewModel.h"
#include "app/package/Readiness.h"
#include "app/shell/QuendalApp.h"
#include "QuendalPaths.h"

using namespace quendal;

namespace {

// The application object over a temporary Application Support (the package check fails at
// once: nothing listens on the manifest's port) and the window loaded over it.
class MainWindow : public ::testing::Test, protected quendal::testing::AppWindowRig {
protected:
    void SetUp() override
    {
        env.settings().setValue(QStringLiteral("packageManifestURL"), QStringLiteral("http://127.0.0.1:9/manifest.json"));
        ASSERT_TRUE(open());
    }

    QQuickItem *rootView() const { return quendal::testing::findVisualItem(window->contentItem(), QStringLiteral("rootView")); }
};

} // namespace

TEST_F(MainWindow, OpensPhoneSizedWindowAndRendersAFrame)
{
    EXPECT_EQ(window->title(), QStringLiteral("Quendal"));
    EXPECT_EQ(window->width(), 390);
    EXPECT_EQ(window->height(), 844);

    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QImage frame = window->grabWindow();
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame.size(), QSize(390, 844) * window->devicePixelRatio());
    // The title text is drawn: the frame is not one flat colour.
    const QRgb corner = frame.pixel(1, 1);
    bool drawn = false;
    for (int y = 0; y < frame.height() && !drawn; y += 3)
        for (int x = 0; x < frame.width() && !drawn; x += 3)
            drawn = frame.pixel(x, y) != corner;
    EXPECT_TRUE(drawn);

    // The root view's Learn tab follows the package: a badge once the check has failed.
    QQuickItem *badge = quendal::testing::findVisualItem(window->contentItem(), QStringLiteral("tab.way.badge"));
    ASSERT_NE(badge, nullptr);
    ASSERT_TRUE(quendal::testing::waitUntil([&] { return badge->isVisible(); }, 20000));
    EXPECT_EQ(app->readiness()->packageStatusCase(), Readiness::StatusCase::Failed);

    const QString out = QString::fromUtf8(QUENDAL_TEST_OUTPUT_DIR) + QStringLiteral("/main-window.png");
    QDir().mkpath(QFileInfo(out).path());
    EXPECT_TRUE(frame.save(out));
}

TEST_F(MainWindow, BeforeTheWelcomeANewContainerReachesTheKeptViewAndIsChecked)
{
    QQuickItem *view = rootView();
    ASSERT_NE(view, nullptr);

    app->setLearnLanguage(QStringLiteral("en"));
    EXPECT_EQ(app->windowIdentity(), QStringLiteral("first-run"));
    EXPECT_EQ(rootView(), view);
    ASSERT_TRUE(quendal::testing::waitUntil(
        [&] { return app->readiness()->packageStatusCase() == Readiness::StatusCase::Failed; }, 20000));

    // After the welcome the identity changes and the view is built anew.
    QPointer<QQuickItem> old(view);
    app->setDidShowWelcome(true);
    ASSERT_TRUE(quendal::testing::waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // no event loop runs here
        return old.isNull() && rootView();
    }));
}

TEST_F(MainWindow, ClosingTheWelcomeRebuildsTheViewOnceWithoutIt)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QQuickItem *welcome = quendal::testing::findVisualItem(window->contentItem(), QStringLiteral("welcome"));
    ASSERT_NE(welcome, nullptr);
    QPointer<QQuickItem> old(rootView());
    const auto services = app->services();
    welcome->property("model").value<WelcomeViewModel *>()->finish(true);
    EXPECT_TRUE(app->didShowWelcome());
    EXPECT_EQ(app->windowIdentity(), QStringLiteral("de-") + QString::number(services->serial()));
    ASSERT_TRUE(quendal::testing::waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return old.isNull() && rootView();
    }));
    EXPECT_EQ(app->services(), services); // the same container under the new identity
    EXPECT_EQ(quendal::testing::findVisualItem(window->contentItem(), QStringLiteral("welcome")), nullptr);
}
