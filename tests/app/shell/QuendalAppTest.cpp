// The application object: the window identity, the two rebuild paths and the error centre's
// attach line for each new container.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

#include "ContainerTestSupport.h"
#include "app/foundation/devices/Haptics.h"
#include "app/foundation/errors/ErrorCenter.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/package/Readiness.h"
#include "app/shell/QuendalApp.h"
#include "app/shell/RootViewModel.h"
#include "app/freespeech/FreeSpeechEnvironment.h"
#include "app/road/session/screens/RoadSettings.h"
#include "app/speech/SpeechSettings.h"
#include "app/words/WordsStores.h"
#include "support/QtPrinters.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// Drives a QuendalApp over a temporary settings store and checks which changes keep its service
// container, which replace it, and how the window identity follows. Settings that matter at launch
// are written before start(), because the application object takes its language and welcome state
// from them as it is built. A test then acts through a setter, the store itself or a package
// installation, and compares containers by pointer and serial. Where content has to arrive,
// rootView() supplies the model whose contentArrived signal leads to rebuildServices(). The attach
// lines in the log tell how many containers the error centre was given.
class QuendalAppTest : public ::testing::Test {
protected:
    // The makers and the error centre belong to the fixture, so a test can compare the app's
    // objects with them. The app itself is a local of the test and goes before both.
    std::unique_ptr<QuendalApp> start() { return std::make_unique<QuendalApp>(container.makers, errors); }

    // A root view's model over the app's current container, passing new content on as the
    // window does.
    std::unique_ptr<RootViewModel> rootView(QuendalApp &app)
    {
        auto root = std::make_unique<RootViewModel>(app.services()->settings(), nullptr);
        root->setModels(app.services()->models().get());
        root->setReadiness(app.readiness());
        // This connection is what turns arrived content into a rebuild. Nothing here hands the
        // model the new container's models or readiness afterwards, so it stays with the ones set
        // above.
        QObject::connect(root.get(), &RootViewModel::contentArrived, &app, &QuendalApp::rebuildServices);
        return root;
    }

    // The filter matches anywhere in a line, so the level letter in front stays part of the
    // result.
    QStringList attachLines() const { return env.logLines().filter(QStringLiteral("app: services: ")); }

    // Builds the expected identity from the container current at the time of the call, so call it
    // after the change under test. Code "de" and serial 7 give "de-7".
    static QString identity(const QString &code, const QuendalApp &app)
    {
        return code + QLatin1Char('-') + QString::number(app.services()->serial());
    }
    TempAppEnvironment env;
    // Built from env, so it has to be declared after it.
    ContainerMakers container{env};
    ErrorCenter errors;
};

} // namespace

TEST_F(QuendalAppTest, AFirstLaunchIsFirstRunUntilTheWelcomeHasBeenShown)
{
    // Read before start(): the first container must carry exactly this number, which also means
    // that asking for it does not use it up.
    const qint64 serial = AppServices::nextSerial();
    auto app = start();
    EXPECT_EQ(app->learnLanguage(), "de");
    EXPECT_FALSE(app->didShowWelcome());
    EXPECT_EQ(app->windowIdentity(), "first-run");
    EXPECT_EQ(app->services()->serial(), serial);
    EXPECT_EQ(attachLines(), (QStringList{"I app: services: learn de \u00B7 pack checking \u00B7 mic granted"}));

    // The spies come after start(), so they count only what the welcome setter causes: a new
    // identity without a new container.
    QSignalSpy identityChanged(app.get(), &QuendalApp::windowIdentityChanged);
    QSignalSpy servicesChanged(app.get(), &QuendalApp::servicesChanged);
    app->setDidShowWelcome(true);
    EXPECT_EQ(app->windowIdentity(), identity("de", *app));
    EXPECT_EQ(app->services()->serial(), serial); // the same container
    EXPECT_EQ(identityChanged.count(), 1);
    EXPECT_EQ(servicesChanged.count(), 0);
    EXPECT_TRUE(env.settings().value(QuendalApp::kDidShowWelcomeKey).toBool());

    // Attaching the same container again writes nothing.
    errors.attach(app->services()->errorCenterView());
    EXPECT_EQ(attachLines().size(), 1);
}

TEST_F(QuendalAppTest, NewPackageContentRebuildsOverTheSamePackageStore)
{
    // English with the welcome already shown: its content comes from the package, and the identity
    // carries the serial, so a rebuild is visible in it.
    env.settings().setValue(QStringLiteral("learnLanguage"), QStringLiteral("en"));
    env.settings().setValue(QStringLiteral("didShowWelcome"), true);
    auto app = start();
    const auto root = rootView(*app);
    const auto first = app->services();
    const QString before = app->windowIdentity();
    QSignalSpy identityChanged(app.get(), &QuendalApp::windowIdentityChanged);

    first->models()->onInstalled(); // the readiness counts new content; the root view asks for the rebuild
    ASSERT_TRUE(waitUntil([&] { return app->services() != first; }));
    // A step of exactly one means that the installation led to a single rebuild, not several in a
    // row.
    EXPECT_EQ(app->services()->serial(), first->serial() + 1);
    EXPECT_EQ(app->services()->models(), first->models());
    EXPECT_EQ(app->services()->speech(), first->speech());
    EXPECT_NE(app->windowIdentity(), before);
    EXPECT_EQ(app->windowIdentity(), identity("en", *app));
    EXPECT_EQ(identityChanged.count(), 1);
    const QStringList lines = attachLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" (rebuilt)")));
    EXPECT_FALSE(lines[0].endsWith(QStringLiteral(" (rebuilt)")));
}

TEST_F(QuendalAppTest, GermanContentArrivalRebuildsNothing)
{
    auto app = start();
    const auto root = rootView(*app);
    const auto first = app->services();
    first->models()->onInstalled();
    // Nothing signals that a rebuild did not happen, so the event loop gets 50 ms in which a
    // queued one would show up.
    spin(50);
    EXPECT_EQ(app->services(), first);
}

TEST_F(QuendalAppTest, ALanguageChangeReplacesTheWholeContainer)
{
    auto app = start();
    const auto german = app->services();
    app->setLearnLanguage(QStringLiteral("de")); // the same value is no change
    EXPECT_EQ(app->services(), german);

    app->setLearnLanguage(QStringLiteral("fa"));
    EXPECT_NE(app->services(), german);
    // Unlike a rebuild for new content, a language change also replaces the package store and the
    // speech object.
    EXPECT_NE(app->services()->models(), german->models());
    EXPECT_NE(app->services()->speech(), german->speech());
    EXPECT_EQ(app->services()->language(), LearnLanguage::fa);
    EXPECT_EQ(app->windowIdentity(), "first-run"); // before the welcome the identity stays
    EXPECT_EQ(env.settings().value(QStringLiteral("learnLanguage")).toString(), "fa");

    app->setDidShowWelcome(true);
    app->setLearnLanguage(QStringLiteral("xx")); // kept as stored text, built as German
    // The identity uses the stored text, so it starts with "xx-" although the container below
    // reports German.
    EXPECT_EQ(app->windowIdentity(), identity("xx", *app));
    EXPECT_EQ(app->services()->language(), LearnLanguage::de);
    // One line each for the start, "fa" and "xx". Setting "de" again and recording the welcome
    // attached nothing.
    EXPECT_EQ(attachLines().size(), 3);
}

TEST_F(QuendalAppTest, EveryContainerAndQmlShareTheRunsOneSpeechAndRoadSettingsAndHaptics)
{
    auto app = start();
    SpeechSettings *const shared = container.makers.speechSettings.get();
    RoadSettings *const road = container.makers.roadSettings.get();
    Haptics *const haptics = container.makers.haptics.get();
    ASSERT_NE(shared, nullptr);
    ASSERT_NE(road, nullptr);
    ASSERT_NE(haptics, nullptr);
    // Compares addresses, not values: a copy with equal settings would pass a value check and
    // still miss later changes.
    const auto expectShared = [shared, road, haptics](const AppServices &services) {
        EXPECT_EQ(&services.speechSettings(), shared);
        EXPECT_EQ(&services.learn().services().speechSettings, shared);
        EXPECT_EQ(&services.words().speechSettings(), shared);
        EXPECT_EQ(services.words().stores()->speechSettings(), shared);
        EXPECT_EQ(&services.play().speechSettings(), shared);
        EXPECT_EQ(&services.road().services().speechSettings, shared);
        EXPECT_EQ(&services.roadSettings(), road);
        EXPECT_EQ(&services.road().services().roadSettings, road);
        EXPECT_EQ(&services.freeSpeech().speechSettings(), shared);
        EXPECT_EQ(&services.haptics(), haptics);
        EXPECT_EQ(&services.play().haptics(), haptics);
        EXPECT_EQ(&services.road().services().haptics, haptics);
    };
    expectShared(*app->services());
    // The two ways to a new container are tried in turn, first a rebuild over the same package
    // store, then a full replacement.
    app->rebuildServices();
    expectShared(*app->services());
    app->setLearnLanguage(QStringLiteral("fa"));
    expectShared(*app->services());

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    // Binds each QML singleton to a property, so that the object behind the name can be read back
    // in C++ and compared by address.
    component.setData("import QtQml\nimport Quendal\n"
                      "QtObject { property QtObject speech: SpeechSettings; property QtObject road: RoadSettings;"
                      " property QtObject haptics: Haptics }\n",
                      QUrl());
    std::unique_ptr<QObject> made(component.create());
    ASSERT_NE(made, nullptr) << component.errorString().toStdString();
    EXPECT_EQ(made->property("speech").value<QObject *>(), shared);
    EXPECT_EQ(made->property("road").value<QObject *>(), road);
    EXPECT_EQ(made->property("haptics").value<QObject *>(), haptics);
}

TEST_F(QuendalAppTest, TheRootViewStartsThePackageCheck)
{
    env.settings().setValue(QStringLiteral("packageManifestURL"), QStringLiteral("http://127.0.0.1:9/manifest.json"));
    auto app = start();
    const auto root = rootView(*app);
    // Watches before appear(), so the end of the check cannot slip past uncounted.
    QSignalSpy ended(root.get(), &RootViewModel::packageCheckEnded);
    root->appear();
    ASSERT_TRUE(waitUntil([&] { return ended.count() == 1; }, 20000));
    // Nothing listens on that port: the host refuses, which is no offline device.
    EXPECT_EQ(app->readiness()->packageStatusText(), "failed(unreachable, canRetry: true)");
}

TEST_F(QuendalAppTest, BothSettingsAreFollowedWhereverTheyAreWritten)
{
    auto app = start();
    const auto german = app->services();
    QSignalSpy identityChanged(app.get(), &QuendalApp::windowIdentityChanged);
    // Writes to the store directly, past the app's setters, so the app has to notice the change by
    // itself.
    env.settings().setValue(QStringLiteral("learnLanguage"), QStringLiteral("en")); // the language chooser
    EXPECT_EQ(app->learnLanguage(), "en");
    EXPECT_NE(app->services(), german);
    EXPECT_EQ(app->services()->language(), LearnLanguage::en);
    // Still "first-run" with the new container, hence no change to announce.
    EXPECT_EQ(identityChanged.count(), 0);

    env.settings().setValue(QStringLiteral("didShowWelcome"), true); // the welcome was closed
    EXPECT_TRUE(app->didShowWelcome());
    EXPECT_EQ(app->windowIdentity(), identity("en", *app));
    EXPECT_EQ(identityChanged.count(), 1);
}
