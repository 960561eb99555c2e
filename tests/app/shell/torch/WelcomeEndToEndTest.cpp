// A new learner on a fresh data folder, end to end in the application's own window: the welcome
// with the learning language, the native language, the level test and the package step, which
// fetches and prepares the package the build made (the runtime from its plugin), then the Learn
// tab. Every step of the welcome is drawn to a PNG.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include "app/foundation/settings/AppSettings.h"
#include "app/home/PlacementViewModel.h"
#include "app/home/WelcomeViewModel.h"
#include "app/package/PackageUrl.h"
#include "app/shell/PackageMachinery.h"
#include "app/shell/QuendalApp.h"
#include "app/shell/RuntimePlugin.h"
#include "support/VisualTree.h"
#include "tests/app/shell/AppWindowRig.h"
#include "QuendalPaths.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

class WelcomeEndToEnd : public ::testing::Test, protected AppWindowRig {
protected:
    void SetUp() override
    {
        // No configured address: the package the build made.
        AppSettings::remove(QString::fromLatin1(PackageUrl::kSettingKey));
        qunsetenv(PackageUrl::kEnvironmentVariable);
        container.makers.modelStore = [this] {
            return makeModelStore(LearnLanguage::current(), PackageFolder(env.path(QStringLiteral("Models"))),
                                  std::make_shared<RuntimePlugin>(QStringLiteral(QUENDAL_TORCH_RUNTIME_PLUGIN)),
                                  container.network);
        };
        ASSERT_TRUE(open());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    // A visible item of that name, waited for.
    QQuickItem *shown(const QString &name, int timeoutMs = 10000)
    {
        QQuickItem *found = nullptr;
        waitUntil([&] {
            found = findVisualItem(window->contentItem(), name);
            return found && found->isVisible();
        }, timeoutMs);
        return found && found->isVisible() ? found : nullptr;
    }

    void tap(const QString &name)
    {
        QQuickItem *item = shown(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        const auto centreOf = [&] { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint(); };
        // A page still sliding in has its buttons outside the window for a moment.
        ASSERT_TRUE(waitUntil([&] { return QRect(QPoint(), window->size()).contains(centreOf()); }))
            << name.toStdString() << " is off the window";
        const QPoint centre = centreOf();
        QTest::mouseClick(window, Qt::LeftButton, {}, centre);
    }

    // Writes the window as welcome/<name>.png; the frame must show more than one colour.
    void snap(const QString &name)
    {
        QTest::qWait(50); // let the scene settle
        const QImage frame = window->grabWindow();
        ASSERT_FALSE(frame.isNull());
        const QRgb corner = frame.pixel(1, 1);
        int other = 0;
        for (int y = 0; y < frame.height(); y += 4)
            for (int x = 0; x < frame.width(); x += 4)
                other += frame.pixel(x, y) != corner ? 1 : 0;
        EXPECT_GT(other, 200) << name.toStdString() << " looks blank";
        const QString path = QStringLiteral(QUENDAL_TEST_OUTPUT_DIR "/welcome/") + name + QStringLiteral(".png");
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(frame.save(path)) << path.toStdString();
    }

    template <class Model> Model *modelOf(const QString &name)
    {
        QQuickItem *item = shown(name);
        return item ? item->property("model").value<Model *>() : nullptr;
    }
};

} // namespace

TEST_F(WelcomeEndToEnd, ANewLearnerGoesThroughTheWelcomeWithTheBuiltInPackageAndLandsOnLearn)
{
    ASSERT_TRUE(QFileInfo::exists(PackageUrl::builtPackageManifest().toLocalFile()));
    EXPECT_EQ(app->windowIdentity(), "first-run");

    // 1. The learning language.
    ASSERT_NE(shown("welcome"), nullptr);
    snap("1-learning-language");
    tap("learn.de");
    tap("welcome.next.button");

    // 2. The native language: this machine suggests none, the learner picks English.
    ASSERT_NE(shown("welcome.page.language"), nullptr);
    QQuickItem *next = shown("welcome.language.next");
    ASSERT_NE(next, nullptr);
    snap("2-native-language");
    tap("language.en");
    ASSERT_TRUE(waitUntil([&] { return next->property("text").toString() == "Continue with English"; }));
    snap("2-native-language-chosen");
    tap("welcome.language.next");

    // 3. The level: not sure, so the level test.
    ASSERT_NE(shown("welcome.page.level"), nullptr);
    snap("3-level");
    tap("welcome.placement");

    // 4. The level test: three wrong answers end it at A1.
    auto *test = modelOf<PlacementViewModel>("placement");
    ASSERT_NE(test, nullptr);
    ASSERT_EQ(test->count(), 24);
    snap("4-level-test");
    for (int i = 0; i < 3; ++i) {
        const int key = int(PlacementQuiz::key(test->quiz().current()->card));
        // Through the model: after Next the answers move down, and a tap read off a layout not yet
        // redone would land on another answer.
        ASSERT_NE(shown(QStringLiteral("placement.answer.0")), nullptr);
        test->pick((key + 1) % test->options().size());
        if (i == 0)
            snap("4-level-test-answered");
        // Next arms itself after 1.2 s of real time: on a busy machine it may already have gone on.
        if (test->answered())
            test->advance();
    }
    ASSERT_NE(shown("placement.result"), nullptr);
    EXPECT_EQ(AppSettings::value("learnerLevel").toString(), "A1");
    EXPECT_TRUE(AppSettings::value("placementDone").toBool());
    snap("4-level-test-result");
    tap("placement.done");

    // 5. The package step: it asks for the package at once; the download and the preparation
    // of the model run while it is shown, and the bar follows them to "Start learning".
    ASSERT_NE(shown("welcome.page.setup"), nullptr);
    auto *welcome = modelOf<WelcomeViewModel>("welcome");
    ASSERT_NE(welcome, nullptr);
    snap("5-setup");
    ASSERT_TRUE(waitUntil([&] { return welcome->packageStateName() == "ready"; }, 180000))
        << welcome->packageStateName().toStdString();
    QQuickItem *done = shown("welcome.done");
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->property("text").toString(), "Start learning");
    snap("5-setup-ready");
    tap("welcome.done");

    // The Learn tab, over a view tree built anew.
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QQuickItem *learn = findVisualItem(window->contentItem(), "tab.way");
        return learn && learn->isVisible() && !findVisualItem(window->contentItem(), "welcome");
    }));
    EXPECT_TRUE(app->didShowWelcome());
    EXPECT_NE(app->windowIdentity(), "first-run");
    ASSERT_NE(shown("way.today"), nullptr);
    EXPECT_EQ(shown("way.level")->childItems().value(0)->property("text").toString(), "A1");
    snap("6-learn-tab");

    EXPECT_EQ(AppSettings::value("nativeLanguage").toString(), "en");
    const QStringList lines = env.logLines();
    EXPECT_TRUE(lines.contains("welcome: done (package ready)")) << lines.join('\n').toStdString();
}
