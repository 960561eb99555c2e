// The package screens drawn offscreen in the light and the dark appearance: the status view in
// each of its four styles for every status, the consent question, the needs-package notice and
// its gate, and the setup block. Frames go to the test output folder for a person to look at.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QQmlComponent>
#include <QQuickItem>
#include <gtest/gtest.h>

#include "ModelStoreTestSupport.h"
#include "app/package/Readiness.h"
#include "app/package/views/PackageStatusModel.h"
#include "support/FakeTranscriber.h"
#include "support/OffscreenView.h"
#include "support/QtPrinters.h"

using namespace quendal;
using namespace quendal::testing;
using State = ModelStore::State;
using Kind = NetworkMonitor::Kind;

namespace {

// One status to draw: the inputs that lead to it and the name it must get. The name is compared
// with the status's case name and also forms the object name looked up in the view, such as
// "package.missing".
struct StatusSetup {
    const char *name;
    State state;
    Kind network;
    bool filesPresent = false;
};

// Tests below pick entries by index (0 missing, 2 downloading, 3 failed, 5 offline, 7 ready), so a
// new entry belongs at the end. Missing and offline share one store state and differ by the
// network alone, as do waitingForWiFi and downloading.
const std::vector<StatusSetup> kStatuses{
    {"missing", State::needsDownload(48'300'000), Kind::cellular},
    {"waitingForWiFi", State::downloading(12'400'000, 48'300'000), Kind::cellular},
    {"downloading", State::downloading(12'400'000, 48'300'000), Kind::wifi},
    {"failed", State::failed(PackageProblem::interrupted(), true), Kind::wifi},
    {"unknown", State::checking(), Kind::wifi},
    {"offline", State::needsDownload(48'300'000), Kind::offline},
    {"preparing", State::compiling(), Kind::wifi},
    {"ready", State::ready(), Kind::wifi, true},
};

class PackageViewsTest : public ModelStoreFixture {
protected:
    void SetUp() override
    {
        ModelStoreFixture::SetUp();
        store = makeStore();
        // The ready row shows this number later, as "Version 3 · ready, works offline".
        store->setInstalledVersion(3);
        readiness = std::make_unique<Readiness>(*store, network, speech, LearnLanguage::de);
    }

    // Brings the shared store and network into one status. Views already on screen follow along,
    // so a test can call this again without showing them anew.
    void apply(const StatusSetup &s)
    {
        network.apply(s.network);
        store->setFilesPresent(s.filesPresent);
        store->setState(s.state);
        // Confirms that the inputs really fold into the status the entry is named after. A failed
        // ASSERT leaves only this helper, so the test body still runs on after it.
        ASSERT_EQ(readiness->packageStatus().caseName(), s.name);
    }

    // The views take the readiness as a plain QObject pointer. The fixture keeps owning it.
    QVariant readinessValue() const { return QVariant::fromValue<QObject *>(readiness.get()); }

    // A status view of one style with 16 points around it, on a window of `height`.
    QQuickItem *showStatus(const QString &style, int height)
    {
        screen.resize(QSize(390, height));
        QQuickItem *view = screen.show("PackageStatusView", {{"readiness", readinessValue()}, {"style", style}});
        // Without a view the placing is skipped and null is returned, which the callers check. The
        // width follows from the window: 390 less 16 on either side is 358.
        if (view) {
            view->setPosition(QPointF(16, 16));
            view->setWidth(358);
        }
        return view;
    }

    // Gives null when no such item exists, which several tests use to show that something was not
    // built.
    QQuickItem *item(const QString &name) const { return screen.item(name); }

    static double brightness(const QImage &frame) { return OffscreenView::brightness(frame); }

    // The ink of the text in an item's box: the pixel furthest from the page's colour (the
    // glyphs' antialiased edges lie between the two).
    static QColor inkOf(const QImage &frame, const QQuickItem *item)
    {
        // Scene coordinates serve directly as pixel positions below, which fits a frame with one
        // pixel per point.
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        // The views placed by the tests start 16 points in, so a pixel this near the corner shows
        // the bare page.
        const QColor page(frame.pixel(1, 1));
        QColor best = page;
        // Starting below zero lets the first pixel inside the frame win even if it equals the
        // page. A box with no pixel in the frame returns the page's colour.
        int furthest = -1;
        for (int y = int(box.top()); y < int(box.bottom()); ++y)
            for (int x = int(box.left()); x < int(box.right()); ++x) {
                // An item may reach past the frame's edge, and those positions have no pixel to
                // read.
                if (!frame.valid(x, y))
                    continue;
                const QColor c(frame.pixel(x, y));
                // Distance is the sum of the three channel differences. On a white page, ink of
                // (200, 50, 50) scores 55 + 205 + 205 = 465, while an edge pixel halfway to white
                // scores about half and loses.
                const int d = std::abs(c.red() - page.red()) + std::abs(c.green() - page.green()) + std::abs(c.blue() - page.blue());
                if (d > furthest)
                    best = c, furthest = d;
            }
        return best;
    }

    // The order of these members matters: they are destroyed from last to first, so the screen and
    // its views go before the readiness they show, and the readiness before the store and
    // transcriber it was built on.
    FakeTranscriber speech;
    std::unique_ptr<ModelStore> store;
    std::unique_ptr<Readiness> readiness;
    OffscreenView screen{QStringLiteral("package")};
};

} // namespace

TEST_F(PackageViewsTest, EveryStatusInEveryStyle)
{
    // Each style comes with its window height, which is also the limit for the clipping check
    // below.
    const std::vector<std::pair<QString, int>> styles{{"row", 220}, {"banner", 300}, {"gate", 260}, {"inline", 160}};
    for (const auto &[style, height] : styles)
        for (const StatusSetup &s : kStatuses) {
            SCOPED_TRACE((style + " " + s.name).toStdString());
            apply(s);
            QQuickItem *view = showStatus(style, height);
            ASSERT_NE(view, nullptr);
            const auto *model = view->property("model").value<PackageStatusModel *>();
            ASSERT_NE(model, nullptr);
            const QString id = QStringLiteral("package.") + s.name;
            // The model decides whether a style draws a status at all; the view's visibility and
            // the item named after the status must both agree with it.
            const bool drawn = model->drawn();
            EXPECT_EQ(view->isVisible(), drawn);
            EXPECT_EQ(item(id) != nullptr, drawn);
            // A ready package in the gate style is exempt from the text and height checks.
            if (drawn && !(style == "gate" && QString(s.name) == "ready")) {
                ASSERT_NE(item("package.text"), nullptr);
                EXPECT_EQ(item("package.text")->property("text").toString(), model->text());
                EXPECT_GT(view->implicitHeight(), 20);
                // The view starts 16 points down, so a row in a 220 point window has 204 points
                // before it would be cut off.
                EXPECT_LT(view->implicitHeight(), height - 16) << "clipped";
            }
            // The action button shows exactly where the status offers one.
            QQuickItem *action = item("package.action");
            // Only statuses the learner can act on count here. Downloading, preparing, unknown and
            // ready expect no button, and the gate style expects none for any status.
            const bool offersAction = style != "gate" && drawn
                                      && (QString(s.name) == "missing" || QString(s.name) == "waitingForWiFi"
                                          || QString(s.name) == "failed" || QString(s.name) == "offline");
            // A button that was never built counts the same as a hidden one.
            EXPECT_EQ(action && action->isVisible(), offersAction);
            const auto [light, dark] = screen.grabBoth(style + "-" + s.name);
            if (drawn) {
                // A gap of 60 shows that the two frames really differ in appearance. Statuses that
                // are not drawn are left out of the comparison.
                EXPECT_GT(brightness(light), brightness(dark) + 60);
            }
        }
}

TEST_F(PackageViewsTest, TheRowsProblemIsInWarningAndReadyOffersCheckNow)
{
    apply(kStatuses[3]); // failed
    ASSERT_NE(showStatus("row", 220), nullptr);
    const auto [light, dark] = screen.grabBoth("row-failed-colour");
    // grabBoth ends in the dark appearance, whose warning colour the text is drawn in.
    const QColor warning = Theme::instance()->colors()->warning();
    // The tolerance of 40 per channel below leaves room for antialiasing, as thin glyphs may hold
    // no pixel of the pure colour.
    const QColor ink = inkOf(dark, item("package.text"));
    EXPECT_NEAR(ink.red(), warning.red(), 40) << ink.name().toStdString() << " vs " << warning.name().toStdString();
    EXPECT_NEAR(ink.green(), warning.green(), 40);
    EXPECT_NEAR(ink.blue(), warning.blue(), 40);

    apply(kStatuses[7]); // ready
    ASSERT_NE(showStatus("row", 220), nullptr);
    QQuickItem *check = item("settings.package.check");
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->isVisible());
    EXPECT_EQ(item("package.text")->property("text").toString(), "Version 3 · ready, works offline");
    // Emits the button's signal directly, with no pointer event, so its handler has run by the
    // time the recorded calls are compared.
    QMetaObject::invokeMethod(check, "clicked");
    EXPECT_EQ(calls, std::vector<std::string>{"runSilentUpdate"});

    // A silent update in progress, here a quarter done, swaps the button for the progress display.
    // The same button item is read again, so this also shows that the row reacts without being
    // rebuilt.
    store->setSilentProgress(ModelStore::SilentProgress{250'000, 1'000'000});
    EXPECT_FALSE(check->isVisible());
    EXPECT_TRUE(item("package.progress")->isVisible());
    screen.grabBoth("row-ready-updating");
}

TEST_F(PackageViewsTest, TheSymbolIsDrawnInTheColourItsStatusNames)
{
    struct Case {
        const char *style;
        int height;
        std::size_t status;
        const char *colour;
    };
    // The third value is an index into kStatuses: 3 is failed, 2 downloading, 5 offline and 7
    // ready. The colour is given by its theme name and looked up once the appearance is set.
    const Case cases[] = {
        {"banner", 300, 3, "warning"}, {"banner", 300, 2, "accent"}, {"inline", 160, 5, "warning"},
        {"row", 220, 7, "success"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.style) + " " + kStatuses[c.status].name);
        apply(kStatuses[c.status]);
        ASSERT_NE(showStatus(c.style, c.height), nullptr);
        ASSERT_NE(item("package.symbol"), nullptr);
        const auto [light, dark] = screen.grabBoth(QString::fromLatin1(c.style) + "-" + kStatuses[c.status].name + "-symbol");
        // grabBoth ends in the dark appearance.
        const QColor expected = Theme::instance()->colors()->named(QString::fromLatin1(c.colour));
        const QColor ink = inkOf(dark, item("package.symbol"));
        EXPECT_NEAR(ink.red(), expected.red(), 40) << ink.name().toStdString() << " vs " << expected.name().toStdString();
        EXPECT_NEAR(ink.green(), expected.green(), 40);
        EXPECT_NEAR(ink.blue(), expected.blue(), 40);
    }
}

TEST_F(PackageViewsTest, TheConsentQuestionOpensOnCellularAndCancelClosesIt)
{
    apply(kStatuses[0]); // missing, on cellular
    ASSERT_NE(showStatus("banner", 844), nullptr);
    QQuickItem *action = item("package.action");
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isVisible());
    EXPECT_EQ(action->property("text").toString(), "Download now");
    QMetaObject::invokeMethod(action, "clicked");
    // The message may not exist until the question opens, so it is looked up afresh on every pass
    // of the wait.
    ASSERT_TRUE(waitUntil([&] { return item("package.consent.message") && item("package.consent.message")->isVisible(); }));
    // The entry's 48'300'000 bytes appear as 48.3 MB, so a megabyte counts as a million bytes.
    EXPECT_EQ(item("package.consent.message")->property("text").toString(),
              "48.3 MB. Over Wi-Fi it uses no mobile data; the download then waits for Wi-Fi.");
    screen.grabBoth("consent");
    QMetaObject::invokeMethod(item("package.consent.cancel"), "clicked");
    // Closing may destroy the message or only hide it; either one counts.
    ASSERT_TRUE(waitUntil([&] { return !item("package.consent.message") || !item("package.consent.message")->isVisible(); }));
    // Cancelling gives no answer to the question, so no download starts and the store stays where
    // it was.
    EXPECT_EQ(store->state(), State::needsDownload(48'300'000));
}

TEST_F(PackageViewsTest, TheNoticeOffersTheCellularChoiceInPlaceAndTheGateOpensByItself)
{
    apply(kStatuses[0]); // missing, on cellular
    // Stands in for the screen behind the gate. Its object name tells whether the gate has created
    // it.
    QQmlComponent gated(&screen.engine);
    gated.setData("import QtQuick\nRectangle { objectName: \"gated\"; color: \"tomato\" }\n", QUrl());
    QQuickItem *gate = screen.show("RequirementGate", {{"readiness", readinessValue()},
                                                        {"area", "lesson"},
                                                        {"content", QVariant::fromValue<QObject *>(&gated)}});
    ASSERT_NE(gate, nullptr);
    // A closed gate shows its notice and must not create the content at all, which the lookup of
    // "gated" confirms further down.
    EXPECT_FALSE(gate->property("opens").toBool());
    ASSERT_NE(item("gate.lesson"), nullptr);
    EXPECT_EQ(item("gate.title")->property("text").toString(), "Lessons need the language package");
    EXPECT_TRUE(item("gate.hint")->isVisible());
    ASSERT_NE(item("package.wifi"), nullptr);
    EXPECT_TRUE(item("package.wifi")->isVisible());
    // Both choices stand side by side in the notice, so the label itself carries the size that the
    // consent question would otherwise give.
    EXPECT_EQ(item("package.action")->property("text").toString(), "Download over cellular (48.3 MB)");
    EXPECT_EQ(item("gated"), nullptr);
    screen.grabBoth("gate-lesson-missing-cellular");

    // The gate stays on screen from here on; only the store and network change beneath it.
    apply(kStatuses[2]); // downloading
    EXPECT_EQ(item("gate.title")->property("text").toString(), "The language package is downloading");
    screen.grabBoth("gate-lesson-downloading");

    apply(kStatuses[7]); // ready: the screen replaces the notice
    EXPECT_TRUE(gate->property("opens").toBool());
    EXPECT_NE(item("gated"), nullptr);
    // The notice may outlive the opening by some turns of the event loop, so its removal is waited
    // for, while the content must be there at once.
    EXPECT_TRUE(waitUntil([&] { return item("gate.lesson") == nullptr; }));
}

TEST_F(PackageViewsTest, TheLevelTestOfALanguageWithoutItsPackageWaitsBehindTheNotice)
{
    // English's grammar cards come with the package: before it, the notice, not "no level test".
    Readiness english(*store, network, speech, LearnLanguage::en);
    // The English readiness shares this store and network, so it sees the download too, although
    // the name check inside apply reads the German one.
    apply(kStatuses[2]); // downloading

    const QVariant settings = QVariant::fromValue<QObject *>(&env.settings());
    QQuickItem *test =
        screen.show("PlacementView", {{"readiness", QVariant::fromValue<QObject *>(&english)}, {"settings", settings}});
    ASSERT_NE(test, nullptr);
    ASSERT_NE(item("gate.placement"), nullptr);
    EXPECT_TRUE(item("gate.placement")->isVisible());
    EXPECT_EQ(item("gate.title")->property("text").toString(), "The language package is downloading");
    // Stage 0 stands for a test that has not been built. Building it before the package arrives
    // would leave it without cards.
    EXPECT_EQ(test->property("model").value<QObject *>()->property("stage").toInt(), 0) << "built before its content";
    EXPECT_FALSE(item("placement.waiting")->isVisible());
    screen.grabBoth("placement-gate-downloading");

    // German's cards are built in: its test opens without the package (here without a content
    // store, so it is built and says that it has no card).
    ASSERT_NE(screen.show("PlacementView", {{"readiness", readinessValue()}, {"settings", settings}}), nullptr);
    EXPECT_EQ(item("gate.placement"), nullptr);
    ASSERT_NE(item("placement.unavailable"), nullptr);
    EXPECT_TRUE(item("placement.unavailable")->isVisible());
}

TEST_F(PackageViewsTest, WithOnlyTheSpeechAssetsMissingTheNoticeOffersTheirInstallation)
{
    // With the package ready, the missing speech assets are the one thing left for the notice to
    // name.
    apply(kStatuses[7]); // ready
    speech.setState(TranscriberState::needsDownload());
    ASSERT_NE(screen.show("NeedsPackageView", {{"readiness", readinessValue()}, {"area", "freeSpeech"}}), nullptr);
    const QString german = LearnLanguage(LearnLanguage::de).displayName();
    EXPECT_EQ(item("gate.title")->property("text").toString(), "This needs " + german + " speech recognition");
    EXPECT_EQ(item("gate.symbol")->property("name").toString(), "waveform");
    EXPECT_TRUE(item("gate.speech")->isVisible());
    QQuickItem *install = item("gate.speech.action");
    ASSERT_NE(install, nullptr);
    EXPECT_TRUE(install->isVisible());
    EXPECT_EQ(install->property("text").toString(), "Download now");
    screen.grabBoth("gate-freeSpeech-speech-missing");
    QMetaObject::invokeMethod(install, "clicked");
    // The fake transcriber finishes its installation within the click, so no wait is needed.
    EXPECT_TRUE(speech.state().is(TranscriberState::Case::ready));
}

TEST_F(PackageViewsTest, TheSetupBlockShowsThePackageRowAndTheSpeechPart)
{
    apply(kStatuses[2]); // downloading
    // The message given here must reach the learner unchanged behind "Download failed: ".
    speech.setState(TranscriberState::failed("Not enough space."));
    QQuickItem *setup = screen.show("SetupView", {{"readiness", readinessValue()}, {"intro", true}});
    ASSERT_NE(setup, nullptr);
    setup->setPosition(QPointF(16, 16));
    setup->setWidth(358);
    EXPECT_TRUE(item("settings.intro")->isVisible());
    EXPECT_TRUE(item("settings.package")->isVisible());
    EXPECT_TRUE(item("settings.speech")->isVisible());
    EXPECT_EQ(item("settings.speech.line")->property("text").toString(), "Download failed: Not enough space.");
    EXPECT_EQ(item("settings.speech.action")->property("text").toString(), "Retry");
    screen.grabBoth("setup-downloading-speech-failed");

    // Where speech recognition is unsupported, another download would not help, so the button
    // goes.
    speech.setState(TranscriberState::unsupported());
    EXPECT_FALSE(item("settings.speech.action")->isVisible());
    screen.grabBoth("setup-speech-unsupported");

    speech.setState(TranscriberState::downloading(0.4));
    EXPECT_TRUE(item("settings.speech.progress")->isVisible());
    screen.grabBoth("setup-speech-downloading");

    // Once the transcriber is ready the whole speech part disappears, not just its progress or
    // button.
    speech.setState(TranscriberState::ready());
    EXPECT_FALSE(item("settings.speech")->isVisible());
}

TEST_F(PackageViewsTest, WithoutAReadinessNothingIsDrawn)
{
    // The readiness property is left unset, as it may be while a screen is being put together.
    // Each view must still be created, and stay hidden.
    for (const char *style : {"row", "banner", "gate", "inline"}) {
        QQuickItem *view = screen.show("PackageStatusView", {{"style", style}});
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(view->isVisible()) << style;
    }
    QQuickItem *notice = screen.show("NeedsPackageView", {{"area", "lesson"}});
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->isVisible());
    QQuickItem *action = screen.show("PackageActionButton", {});
    ASSERT_NE(action, nullptr);
    // The button is judged by its width: at zero it takes no room in a layout around it.
    EXPECT_EQ(action->implicitWidth(), 0);
}
