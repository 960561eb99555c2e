/*
 * Loads QML galleries of error cards into a real window, then checks geometry, pixels of the
 * grabbed frame and the effect of mouse clicks. The fixture puts settings, fakes and an error
 * centre in place before any QML is created, so a card's buttons end in objects the test can read
 * back. Expected colours are computed from the current theme palette and compared within a
 * tolerance. Positions are written in item coordinates and scaled by the window's device pixel
 * ratio before the frame is read.
 */
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include "ErrorCardTestSupport.h"
#include "support/ColourChecks.h"
#include "app/foundation/errors/ErrorCardModel.h"
#include "app/foundation/errors/ErrorCenter.h"
#include "app/ui/ShellFonts.h"
#include "app/ui/ShellSettings.h"
#include "app/ui/Theme.h"
#include "support/QmlSettings.h"
#include "support/TempAppEnvironment.h"
#include "support/VisualTree.h"
#include "QuendalPaths.h"

using namespace quendal;
using Kind = AppErrorKind;
using quendal::testing::CardContainer;
using quendal::testing::CardFakes;
using quendal::testing::TempAppEnvironment;
using quendal::testing::QmlSettings;
using quendal::test::nearColour;

namespace {

// Source-over mixing per channel, with alpha from 0 to 1; the result is opaque and any alpha in
// the two inputs is ignored. With alpha 0.13, a channel of 200 over 100 gives 26 + 87 = 113.
QColor blend(const QColor &over, double alpha, const QColor &under)
{
    auto mix = [alpha](int o, int u) { return qRound(o * alpha + u * (1.0 - alpha)); };
    return QColor(mix(over.red(), under.red()), mix(over.green(), under.green()), mix(over.blue(), under.blue()));
}

// An item's rectangle in the window, in frame pixels.
QRect frameRect(const QQuickItem *item, qreal dpr)
{
    const QRectF scene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    // toAlignedRect grows outward to whole pixels, so partly covered edges count as inside: a span
    // from 10.25 to 15.25 becomes pixels 10 to 15.
    return QRectF(scene.topLeft() * dpr, scene.size() * dpr).toAlignedRect();
}

// `local` is in the item's own coordinates. Truncating picks the pixel that contains the point: at
// a ratio of 2, scene point (10.5, 3) reads pixel (21, 6).
QColor pixelAt(const QImage &frame, const QQuickItem *item, QPointF local, qreal dpr)
{
    const QPointF p = item->mapToScene(local) * dpr;
    return frame.pixelColor(int(p.x()), int(p.y()));
}

// How many pixels inside the item are drawn in `color`.
int pixelsNear(const QImage &frame, const QQuickItem *item, const QColor &color, qreal dpr, int tolerance = 24)
{
    // Clipping to the frame keeps the loops on valid pixels. An item wholly outside gives an empty
    // rectangle, whose bottom lies above its top, so the count is 0.
    const QRect r = frameRect(item, dpr).intersected(frame.rect());
    int count = 0;
    // QRect's bottom() and right() are the last pixels inside, hence <= in both loops.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            count += nearColour(frame.pixelColor(x, y), color, tolerance) ? 1 : 0;
    return count;
}

// GoogleTest builds a new fixture for each test, so errors, recorded downloads and loaded windows
// do not carry over from one test to the next.
class ErrorCardView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fonts, appearance and services are all set here because load() creates the cards at
        // once, and they must find everything in place.
        ShellFonts::install();
        qml.shell.setAppearance(Appearance::light);
        // QML-made cards reach the services through their centre's container.
        auto container = std::make_shared<CardContainer>(env.settings());
        // The services share the store pointer with `fakes`, so a download started by a card shows
        // up in fakes.store->downloads. withStore() leaves readiness unset.
        container->card = fakes.withStore();
        center.attach(container);
        // An action that does nothing still counts as a retry for the race area; the race card is
        // expected to offer its Reconnect button.
        center.setRetry(ErrorArea::race, [] {});
        engine.addImportPath(QStringLiteral("qrc:/"));
    }
    // Returns nullptr when the file does not load, its root is not a window, or the window is not
    // exposed in time. Root objects add up in the engine, so a second load in the same test would
    // also give nullptr.
    QQuickWindow *load(const char *file, const QVariantMap &properties)
    {
        // Initial properties apply only to objects created afterwards, so they must be set before
        // load().
        engine.setInitialProperties(properties);
        engine.load(QUrl::fromLocalFile(QString::fromUtf8(QUENDAL_SOURCE_DIR) + QStringLiteral("/tests/app/foundation/errors/") + file));
        if (engine.rootObjects().size() != 1)
            return nullptr;
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        return window && QTest::qWaitForWindowExposed(window) ? window : nullptr;
    }
    // Searched in the item tree: a repeater's items are not QObject children of the card.
    static QQuickItem *find(QQuickItem *root, const QString &name) { return quendal::testing::findVisualItem(root, name); }
    // A miss is recorded as a nonfatal failure and gives nullptr, since the fatal ASSERT macros
    // cannot be used in a function that returns a value. Pass `inside` to search one card, because
    // several cards hold buttons with the same object name.
    QQuickItem *item(QQuickWindow *window, const QString &name, QQuickItem *inside = nullptr)
    {
        QQuickItem *found = find(inside ? inside : window->contentItem(), name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // The frame, also written under the test output folder for a person to look at.
    static QImage grab(QQuickWindow *window, const QString &name)
    {
        const QImage frame = window->grabWindow();
        const QString out = QString::fromUtf8(QUENDAL_TEST_OUTPUT_DIR) + QStringLiteral("/foundation/") + name + QStringLiteral(".png");
        // QImage::save does not create folders, so the path has to exist first.
        QDir().mkpath(QFileInfo(out).path());
        EXPECT_TRUE(frame.save(out));
        return frame;
    }
    // In window coordinates, not frame pixels, because QTest::mouseClick takes logical positions.
    static QPoint centre(const QQuickItem *i) { return i->mapToScene(QPointF(i->width() / 2, i->height() / 2)).toPoint(); }

    // Members are destroyed in reverse order. The engine comes last so that its windows and cards
    // go first, while the centre, fakes and settings they use still exist; `qml` needs `env` built
    // before it.
    TempAppEnvironment env;
    QmlSettings qml{env.settings()};
    ErrorCenter center;
    CardFakes fakes;
    QQmlApplicationEngine engine;
};

} // namespace

// The errors are handed to the gallery as properties and never reported to the centre, so each
// card is tested without the centre's choice of what to show.
TEST_F(ErrorCardView, DrawsThreeKindsInThePaletteOfEachAppearance)
{
    QQuickWindow *window = load("ErrorCardGallery.qml", {
        {"center", QVariant::fromValue<QObject *>(&center)},
        {"storageError", QVariant::fromValue(AppError(ErrorArea::storage, Kind::storeUnreadable("words")))},
        {"packageError", QVariant::fromValue(AppError(ErrorArea::package, Kind::packageMissing()))},
        {"raceError", QVariant::fromValue(AppError(ErrorArea::race, Kind::raceConnectionLost(), std::nullopt, true))},
        {"checkError", QVariant::fromValue(AppError(ErrorArea::check, Kind::checkFailed()))},
    });
    ASSERT_NE(window, nullptr);
    const qreal dpr = window->devicePixelRatio();
    QQuickItem *storage = item(window, "error.storage");
    QQuickItem *package = item(window, "error.package");
    QQuickItem *race = item(window, "error.race");
    QQuickItem *check = item(window, "error.check");
    ASSERT_TRUE(storage && package && race && check);

    // What each card shows.
    QQuickItem *report = item(window, "error.action.report", storage);
    QQuickItem *download = item(window, "error.action.downloadPackage", package);
    QQuickItem *reconnect = item(window, "error.action.retry", race);
    QQuickItem *close = item(window, "error.dismiss", storage);
    ASSERT_TRUE(report && download && reconnect && close);
    EXPECT_TRUE(report->isVisible() && download->isVisible() && reconnect->isVisible() && close->isVisible());
    EXPECT_EQ(reconnect->property("text").toString(), "Reconnect");
    EXPECT_EQ(report->property("text").toString(), "Report a problem");
    EXPECT_FALSE(item(window, "error.hint", race)->isVisible()); // quiet
    EXPECT_TRUE(item(window, "error.hint", storage)->isVisible());
    // Uses find() and not item(), because item() would record the expected absence as a failure.
    EXPECT_EQ(find(race, "error.action.report"), nullptr); // compact
    EXPECT_FALSE(item(window, "error.dismiss", package)->isVisible());
    EXPECT_LT(race->height(), package->height());

    // The close button's 44-point frame reaches the card's top and trailing edges.
    const QRectF closeRect = close->mapRectToScene(QRectF(0, 0, close->width(), close->height()));
    const QRectF storageRect = storage->mapRectToScene(QRectF(0, 0, storage->width(), storage->height()));
    EXPECT_EQ(closeRect.size(), QSizeF(44, 44));
    EXPECT_DOUBLE_EQ(closeRect.top(), storageRect.top());
    EXPECT_DOUBLE_EQ(closeRect.right(), storageRect.right());

    // Three buttons do not fit in one row of the check card: one column, leading edges aligned.
    QQuickItem *retry = item(window, "error.action.retry", check);
    QQuickItem *checkReport = item(window, "error.action.report", check);
    QQuickItem *skip = item(window, "error.action.skip", check);
    ASSERT_TRUE(retry && checkReport && skip);
    // Equal x with growing y is what proves a column; in a row the x positions would differ.
    EXPECT_EQ(retry->mapToScene({0, 0}).x(), skip->mapToScene({0, 0}).x());
    EXPECT_LT(retry->mapToScene({0, 0}).y(), checkReport->mapToScene({0, 0}).y());
    EXPECT_LT(checkReport->mapToScene({0, 0}).y(), skip->mapToScene({0, 0}).y());

    struct Look {
        const char *name;
        Appearance appearance;
        QImage frame;
    };
    // Both frames are kept in the array so they can be compared after the loop.
    Look looks[] = {{"error-cards-light", Appearance::light, {}}, {"error-cards-dark", Appearance::dark, {}}};
    for (Look &look : looks) {
        SCOPED_TRACE(look.name);
        // The window is not loaded again: the cards already on screen have to take on the new
        // colours.
        qml.shell.setAppearance(look.appearance);
        look.frame = grab(window, QString::fromLatin1(look.name));
        const QImage &f = look.frame;
        // Fetched after the switch, so the expected colours belong to the appearance just set.
        const ThemePalette *p = qml.theme.colors();
        // For example, an accent channel of 255 over a card channel of 20 gives 33.15 + 17.4,
        // rounded to 51.
        const QColor surface = blend(p->warning(), 0.13, p->card());

        for (QQuickItem *card : {storage, package, race, check}) {
            SCOPED_TRACE(card->objectName().toStdString());
            // The card: its colour under the accent at 13 %, outlined with the accent at 35 %.
            EXPECT_TRUE(nearColour(pixelAt(f, card, {card->width() / 2, card->height() - 4}, dpr), surface, 2));
            // Half a unit above the bottom edge lies on the outline: for a card 100 high at the
            // top of the window, row 99 at a ratio of 1. The outline is mixed over the tinted
            // surface, not over the plain card colour, and gets a wider tolerance than the flat
            // fill.
            EXPECT_TRUE(nearColour(pixelAt(f, card, {card->width() / 2, card->height() - 0.5}, dpr),
                                   blend(p->warning(), 0.35, surface), 12));
            // The symbol in the accent colour, the title in the primary text colour.
            QQuickItem *title = item(window, "error.title", card);
            // Text edges are smoothed, so no single point is sure to carry the full colour;
            // counting near matches over the whole title avoids depending on glyph shapes.
            EXPECT_GT(pixelsNear(f, title, p->ink(), dpr), 20);
            EXPECT_GT(pixelsNear(f, card, p->warning(), dpr), 20);
        }
        EXPECT_GT(pixelsNear(f, item(window, "error.hint", storage), p->inkSecondary(), dpr), 20);
        // The first action primary, every other one (the report too) secondary.
        EXPECT_TRUE(nearColour(pixelAt(f, download, {6, download->height() / 2}, dpr), p->accentFill(), 2));
        // Six units in from the left at half height samples the button's fill beside its label.
        EXPECT_TRUE(nearColour(pixelAt(f, reconnect, {6, reconnect->height() / 2}, dpr), p->accentFill(), 2));
        EXPECT_TRUE(nearColour(pixelAt(f, report, {6, report->height() / 2}, dpr), p->secondaryFill(), 2));
        EXPECT_TRUE(nearColour(pixelAt(f, skip, {6, skip->height() / 2}, dpr), p->secondaryFill(), 2));
        EXPECT_TRUE(nearColour(pixelAt(f, close, {22, 10}, dpr), p->secondaryFill(), 2)); // the circle, above the cross
        // Point (3, 40) is about 26 from the centre (22, 22), beyond any circle that fits in the
        // 44-unit frame, so the card's surface must show there.
        EXPECT_TRUE(nearColour(pixelAt(f, close, {3, 40}, dpr), surface, 2)); // the frame's corner is not drawn
    }
    // The loop compares each frame with its own palette and would also pass if both palettes were
    // equal; this catches that.
    EXPECT_NE(looks[0].frame, looks[1].frame);

    // Taps: the corner of the close frame, the download, the screen's retry and skip, the report.
    QTest::mouseClick(window, Qt::LeftButton, {}, close->mapToScene({41, 3}).toPoint());
    // The tap at (41, 3) is about 27 from the button's centre, outside the drawn circle, so the
    // whole square frame has to take taps.
    EXPECT_EQ(window->property("dismissed").toInt(), 1);
    QTest::mouseClick(window, Qt::LeftButton, {}, centre(download));
    EXPECT_EQ(fakes.store->downloads.size(), 1u);
    QTest::mouseClick(window, Qt::LeftButton, {}, centre(retry));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre(skip));
    EXPECT_EQ(window->property("retried").toInt(), 1);
    // Skip reaches the screen by its action name, while retry is counted separately in `retried`.
    EXPECT_EQ(window->property("handled").toStringList(), QStringList({"skip"}));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre(report));
    ASSERT_EQ(fakes.opener->opened.size(), 1);
    // The folder is opened, not the report file itself.
    EXPECT_EQ(fakes.opener->opened[0], QUrl::fromLocalFile(env.path("Reports")));
    const QStringList reports = QDir(env.path("Reports")).entryList(QDir::Files);
    ASSERT_EQ(reports.size(), 1);
    // The report names the area and the kind of the card whose button was clicked, here storage,
    // although four cards are on screen.
    EXPECT_TRUE(env.readFile("Reports/" + reports[0]).contains("reason: storage storeUnreadable"));
}

TEST_F(ErrorCardView, BannerShowsTheFirstAreaAndMovesTheScreenDown)
{
    QQuickWindow *window = load("ErrorBannerGallery.qml", {{"center", QVariant::fromValue<QObject *>(&center)}});
    ASSERT_NE(window, nullptr);
    QQuickItem *banner = item(window, "banner");
    QQuickItem *content = item(window, "screen.content");
    ASSERT_TRUE(banner && content);
    auto *card = banner->property("card").value<QQuickItem *>();
    ASSERT_NE(card, nullptr);
    // With nothing open the card item already exists but is hidden, and the screen starts at the
    // very top.
    EXPECT_FALSE(card->isVisible());
    EXPECT_EQ(content->mapToScene({0, 0}).y(), 0);

    // The check error is reported first, yet the package error is shown: the banner follows the
    // centre's order of areas, not the order of reports.
    center.report(AppError(ErrorArea::check, Kind::checkFailed()));
    center.report(AppError(ErrorArea::package, Kind::packageMissing()));
    EXPECT_EQ(card->objectName(), "error.package");
    // Settled: the card 8 below the top and 16 in from the sides, the screen 6 below it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return card->opacity() == 1 && content->mapToScene({0, 0}).y() > 8 + card->height(); }));
    EXPECT_EQ(card->mapToScene({0, 0}), QPointF(16, 8));
    // 16 on each side: a window 400 wide gives a card 368 wide.
    EXPECT_EQ(card->width(), window->width() - 32);
    // A card 100 high puts the screen's content at 8 + 100 + 6 = 114.
    EXPECT_EQ(content->mapToScene({0, 0}).y(), 8 + card->height() + 6);
    grab(window, "error-banner");

    // Closing the package error shows the check error; clearing that takes the banner away.
    QQuickItem *close = item(window, "error.dismiss", card);
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(window, Qt::LeftButton, {}, centre(close));
    EXPECT_FALSE(center.openError(ErrorArea::package).has_value());
    // The same card item now shows the next error and takes its name, so the `card` pointer stays
    // valid while a lookup by the old name would fail.
    EXPECT_EQ(card->objectName(), "error.check");
    center.clear(ErrorArea::check);
    // Waits for both conditions, since the card's hiding and the content's return to the top need
    // not be finished when clear() returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !card->isVisible() && content->mapToScene({0, 0}).y() == 0; }));
}
