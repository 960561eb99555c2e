/*
 * Loads a gallery page that holds the shared controls and checks their colours, sizes and
 * behaviour in a real window. Time comes from a virtual clock and haptics from a fake, so a test
 * moves the countdown by advancing the clock and counts the impacts afterwards. Colour checks grab
 * a frame and compare single points with the current palette, mixed with the page background where
 * a control is translucent. Behaviour checks send mouse events to an item's centre and read
 * counters that the page keeps as window properties.
 */
#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "app/foundation/devices/Haptics.h"
#include "support/FakeDevices.h"
#include "support/QmlSettings.h"
#include "support/TempAppEnvironment.h"
#include "support/VirtualSeconds.h"
#include "app/ui/ShellSettings.h"
#include "app/ui/Symbols.h"
#include "app/ui/Theme.h"
#include "app/foundation/time/AppTime.h"
#include "ShellTestSupport.h"
#include "QuendalPaths.h"

using namespace quendal;
using quendal::test::blend;
using quendal::test::nearColour;

namespace {

// The gallery page of every shared control, on virtual time, starting in the light appearance.
class ControlGallery : public ::testing::Test {
protected:
    // The clock, the appearance and the haptics are put in place before the page loads, so its
    // items start out with them.
    void SetUp() override
    {
        AppTime::install(clock.time);
        qml.shell.setAppearance(Appearance::light);
        Haptics::shareWithQml(&haptics);
        engine.addImportPath(QStringLiteral("qrc:/"));
        engine.load(QUrl::fromLocalFile(QString::fromUtf8(QUENDAL_SOURCE_DIR) + QStringLiteral("/tests/app/shell/ControlGallery.qml")));
        // load() returns nothing; a page that fails to load shows itself only as a missing root
        // object.
        ASSERT_EQ(engine.rootObjects().size(), 1);
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    // Withdraws the virtual clock before it is destroyed with the fixture.
    void TearDown() override
    {
        AppTime::install(nullptr);
    }

    // A missing item is reported by name and returned as null. The failure does not stop the test,
    // so a caller that uses the result needs a name the page really has.
    QQuickItem *item(const char *name)
    {
        QQuickItem *found = test::findItem(window, QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The frame, also written under the test output folder for a person to look at.
    QImage grab(const QString &name)
    {
        const QImage frame = window->grabWindow();
        const QString out = QString::fromUtf8(QUENDAL_TEST_OUTPUT_DIR) + QStringLiteral("/shell/") + name + QStringLiteral(".png");
        // Saving does not create folders, so the path is made first.
        QDir().mkpath(QFileInfo(out).path());
        EXPECT_TRUE(frame.save(out));
        return frame;
    }
    // `local` is in the item's own units; the device pixel ratio is passed along because a grabbed
    // frame is measured in device pixels.
    QColor pixel(const QImage &frame, const char *name, QPointF local)
    {
        return test::pixelIn(frame, item(name), local, window->devicePixelRatio());
    }
    // A point just inside the leading edge, halfway down, clear of the rounded corners and the label.
    static QPointF leadingEdge(QQuickItem *i) { return QPointF(6, i->height() / 2); }
    // Maps to scene coordinates, which are the window coordinates that the mouse events take.
    QPoint centre(const char *name)
    {
        QQuickItem *i = item(name);
        return i->mapToScene(QPointF(i->width() / 2, i->height() / 2)).toPoint();
    }

    // Declared first and so destroyed last, after the engine and the items that ran on it.
    test::VirtualSeconds clock;
    // Declared before the engine: QML's singletons outlive it.
    quendal::testing::FakeHaptics haptics;
    quendal::testing::TempAppEnvironment env;
    quendal::testing::QmlSettings qml{env.settings()};
    QQmlApplicationEngine engine;
    // Borrowed: the engine owns the root objects it loaded.
    QQuickWindow *window = nullptr;
};

TEST_F(ControlGallery, DrawsEveryControlInThePaletteOfEachAppearance)
{
    clock.advance(0.9); // the armed auto-advance button is half full
    struct Look {
        const char *name;
        const char *appearance;
        QImage frame;
    };
    // Both frames are kept until after the loop, where they are compared with each other.
    Look looks[] = {{"gallery-light", "light", {}}, {"gallery-dark", "dark", {}}};
    for (Look &look : looks) {
        // Switches the page while it is open. The clock stands still between the two passes, so
        // the countdown is at the same point in both frames.
        qml.shell.setAppearance(appearanceFromRaw(QString::fromLatin1(look.appearance)));
        look.frame = grab(QString::fromLatin1(look.name));
        const QImage &f = look.frame;
        // Fetched after the switch, so that the expected colours belong to the appearance just
        // set.
        const ThemePalette *p = qml.theme.colors();
        SCOPED_TRACE(look.appearance);

        const QColor background = p->background();
        // A bare patch near the bottom left corner. It must match exactly, since the blends below
        // build on this colour.
        EXPECT_EQ(f.pixelColor(2, f.height() - 2), background);
        EXPECT_TRUE(nearColour(pixel(f, "gallery.primary", leadingEdge(item("gallery.primary"))), p->accentFill()));
        // An opacity of 0.4 leaves 40 % of the fill and 60 % of what lies behind: a channel of 200
        // over 250 shows as 80 + 150 = 230.
        EXPECT_TRUE(nearColour(pixel(f, "gallery.primaryDisabled", leadingEdge(item("gallery.primaryDisabled"))),
                               blend(p->accentFill(), 0.4, background)));
        EXPECT_TRUE(nearColour(pixel(f, "gallery.secondary", leadingEdge(item("gallery.secondary"))),
                               p->secondaryFill()));
        // 22 is halfway down the 44-high button.
        EXPECT_TRUE(nearColour(pixel(f, "gallery.icon44", QPointF(6, 22)), p->secondaryFill()));
        // A button of a symbol alone draws the symbol on its fill (inside its rounded corners).
        QQuickItem *symbolOnly = item("gallery.symbolOnly");
        // Counts the points that are clearly not the fill colour. The margin of 12 keeps the
        // corners out, and the tolerance of 40 keeps faint differences from passing as a symbol.
        int drawn = 0;
        for (int y = 12; y < int(symbolOnly->height()) - 12; ++y)
            for (int x = 12; x < int(symbolOnly->width()) - 12; ++x)
                drawn += nearColour(pixel(f, "gallery.symbolOnly", QPointF(x, y)), p->secondaryFill(), 40) ? 0 : 1;
        EXPECT_GT(drawn, 12) << "an empty button";
        EXPECT_TRUE(nearColour(pixel(f, "gallery.chip", QPointF(4, item("gallery.chip")->height() / 2)),
                               p->accentSoft()));
        EXPECT_TRUE(nearColour(pixel(f, "gallery.stat", leadingEdge(item("gallery.stat"))), p->secondaryFill()));

        // Answer options: idle on the card colour, judged ones tinted at 22 %, dimmed at 40 % as a whole.
        EXPECT_TRUE(nearColour(pixel(f, "gallery.answerIdle", leadingEdge(item("gallery.answerIdle"))), p->card()));
        EXPECT_TRUE(nearColour(pixel(f, "gallery.answerRight", leadingEdge(item("gallery.answerRight"))),
                               blend(p->success(), 0.22, background)));
        // 1.5 is the middle of the outline, while the leading-edge point at 6 lies past it, on the
        // tint.
        EXPECT_TRUE(nearColour(pixel(f, "gallery.answerRight", QPointF(1.5, 26)), p->success())); // 3-point outline
        EXPECT_TRUE(nearColour(pixel(f, "gallery.answerWrong", leadingEdge(item("gallery.answerWrong"))),
                               blend(p->danger(), 0.22, background)));
        EXPECT_TRUE(nearColour(pixel(f, "gallery.answerDimmed", leadingEdge(item("gallery.answerDimmed"))),
                               blend(p->card(), 0.4, background)));
        EXPECT_TRUE(nearColour(pixel(f, "gallery.verdictRight", leadingEdge(item("gallery.verdictRight"))),
                               blend(p->success(), 0.12, background)));
        EXPECT_TRUE(nearColour(pixel(f, "gallery.verdictWrong", leadingEdge(item("gallery.verdictWrong"))),
                               blend(p->danger(), 0.12, background)));

        // The card: a surface of `card`; a soft shadow under it only in light.
        QQuickItem *card = item("gallery.card");
        EXPECT_TRUE(nearColour(pixel(f, "gallery.card", QPointF(8, card->height() - 8)), p->card()));
        // Three units below the lower edge, where only a shadow could change the page colour. Dark
        // allows a difference of 1; light asks for a truly darker point.
        const QColor underCard = pixel(f, "gallery.card", QPointF(card->width() / 2, card->height() + 3));
        if (p->isDark())
            EXPECT_TRUE(nearColour(underCard, background, 1));
        else
            EXPECT_LT(underCard.lightness(), background.lightness());

        // Progress: the fill of 0.5 ends halfway; the track shows beyond it.
        QQuickItem *half = item("gallery.progressHalf");
        // The bar is 300 wide, so its fill ends at 150: 100 lies on the fill and 300 - 30 = 270 on
        // the track.
        EXPECT_TRUE(nearColour(pixel(f, "gallery.progressHalf", QPointF(100, 4)), p->success()));
        EXPECT_TRUE(nearColour(pixel(f, "gallery.progressHalf", QPointF(half->width() - 30, 4)), p->secondaryFill()));

        // The countdown: full fill behind the progress, the fill at 45 % ahead of it.
        QQuickItem *advance = item("gallery.autoAdvance");
        // With the fill at half, 10 % of the width lies behind its edge and 90 % ahead of it. The
        // idle button has no countdown, so it shows the full colour at 90 % too.
        EXPECT_TRUE(nearColour(pixel(f, "gallery.autoAdvance", QPointF(advance->width() * 0.1, 8)), p->accentFill()));
        EXPECT_TRUE(nearColour(pixel(f, "gallery.autoAdvance", QPointF(advance->width() * 0.9, 8)),
                               blend(p->accentFill(), 0.45, background)));
        EXPECT_TRUE(nearColour(pixel(f, "gallery.autoAdvanceIdle", QPointF(advance->width() * 0.9, 8)),
                               p->accentFill()));

        // The same fixed colour is expected in both passes, so this background must not follow the
        // appearance.
        EXPECT_TRUE(nearColour(pixel(f, "gallery.roadBackground", QPointF(20, 12)), QColor(23, 20, 20)));
    }
    // Guards against a switch that leaves the picture as it was.
    EXPECT_NE(looks[0].frame, looks[1].frame);
}

TEST_F(ControlGallery, SizesFollowTheStyles)
{
    EXPECT_GE(item("gallery.primary")->height(), 52);
    EXPECT_GE(item("gallery.primaryCompact")->height(), 44);
    EXPECT_LT(item("gallery.primaryCompact")->height(), item("gallery.primary")->height());
    EXPECT_EQ(item("gallery.icon32")->width(), 32);
    EXPECT_EQ(item("gallery.icon44")->width(), 44);
    EXPECT_EQ(item("gallery.icon44")->height(), 44);
    // The dimming is an opacity on the whole item, which is why the colour test blends these two
    // with the background.
    EXPECT_DOUBLE_EQ(item("gallery.primaryDisabled")->opacity(), 0.4);
    EXPECT_DOUBLE_EQ(item("gallery.answerDimmed")->opacity(), 0.4);
    EXPECT_DOUBLE_EQ(item("gallery.answerRight")->opacity(), 1.0);
    for (const char *name : {"gallery.answerIdle", "gallery.answerRight"})
        EXPECT_GE(item(name)->height(), 52) << name;

    // A stat tile's value and label use its whole width (it is padded above and below only), so a long
    // label shrinks or truncates no sooner than the tile's edges require.
    QQuickItem *tile = item("gallery.stat");
    int texts = 0;
    for (QQuickItem *child : tile->findChildren<QQuickItem *>()) {
        // The comparison is exact: a Text that declares properties of its own in QML has another
        // class name and would be skipped.
        if (qstrcmp(child->metaObject()->className(), "QQuickText") != 0)
            continue;
        ++texts;
        EXPECT_DOUBLE_EQ(child->width(), tile->width()) << child->property("text").toString().toStdString();
    }
    // Makes sure that the loop really met the value and the label; without it, a tile with no
    // match would pass.
    EXPECT_EQ(texts, 2);

    // A long chip grows instead of truncating.
    QQuickItem *chip = item("gallery.chipLong");
    EXPECT_EQ(chip->width(), chip->implicitWidth());
    // The lower bound shows that the chip's text is long enough for the width check to mean
    // something.
    EXPECT_GT(chip->width(), 250);

    // The fill and the spoken value part ways at the ends: 1 % of 300 is 3 but fills 8, and 130 %
    // fills only 300 while it is still read as 130%.
    struct Bar {
        const char *name;
        double fill;
        const char *spoken;
    };
    for (const Bar &b : {Bar{"gallery.progressZero", 0, "0%"}, Bar{"gallery.progressDot", 8, "1%"},
                         Bar{"gallery.progressHalf", 150, "50%"}, Bar{"gallery.progressOver", 300, "130%"}}) {
        QQuickItem *bar = item(b.name);
        EXPECT_DOUBLE_EQ(bar->property("fillWidth").toDouble(), b.fill) << b.name;
        EXPECT_EQ(bar->height(), 8);
        // The tests run in the C locale, which writes percentages as English does.
        EXPECT_EQ(bar->property("accessibleValue").toString(), QString::fromLatin1(b.spoken)) << b.name;
    }
}

// 0.9 seconds bring the progress to 0.5, so a whole countdown takes about 1.8 seconds; the later
// steps are chosen around that figure.
TEST_F(ControlGallery, AutoAdvanceCountsDownInVirtualTimeAndPausesWhileHeld)
{
    QQuickItem *button = item("gallery.autoAdvance");
    QQuickItem *fill = item("autoAdvance.progress");
    clock.advance(0.9);
    EXPECT_NEAR(button->property("progress").toDouble(), 0.5, 0.02);
    // The drawn bar is checked as well as the number, with the same 2 % of leeway.
    EXPECT_NEAR(fill->width(), button->width() * 0.5, button->width() * 0.02);

    // Held: the pause symbol shows and the fill stands still.
    QTest::mousePress(window, Qt::LeftButton, {}, centre("gallery.autoAdvance"));
    EXPECT_TRUE(button->property("paused").toBool());
    // Had this second counted, the progress would have reached 1.9 / 1.8 and the button would have
    // fired.
    clock.advance(1.0);
    EXPECT_NEAR(button->property("progress").toDouble(), 0.5, 0.02);
    grab(QStringLiteral("auto-advance-held"));
    QTest::mouseRelease(window, Qt::LeftButton, {}, centre("gallery.autoAdvance"));
    // Letting go after a hold only resumes the countdown; it is not taken as a tap.
    EXPECT_EQ(window->property("advanced").toInt(), 0);

    // 0.9 before the hold and 0.95 after it make 1.85 seconds, just past the end.
    clock.advance(0.95);
    EXPECT_EQ(window->property("advanced").toInt(), 1);
    // Longer than another whole countdown, to show that it does not start over after firing.
    clock.advance(3);
    EXPECT_EQ(window->property("advanced").toInt(), 1);

    // Not armed: every tap fires.
    QTest::mouseClick(window, Qt::LeftButton, {}, centre("gallery.autoAdvanceIdle"));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre("gallery.autoAdvanceIdle"));
    EXPECT_EQ(window->property("idleTaps").toInt(), 2);
}

TEST_F(ControlGallery, AutoAdvanceSettingTurnsTheCountdownOffInOpenViews)
{
    QQuickItem *button = item("gallery.autoAdvance");
    // Switched off before any time has passed, so nothing is half counted when it comes back on.
    qml.shell.setAutoAdvance(false);
    clock.advance(3);
    EXPECT_FALSE(button->property("running").toBool());
    EXPECT_EQ(window->property("advanced").toInt(), 0);
    qml.shell.setAutoAdvance(true);
    EXPECT_TRUE(button->property("running").toBool());
    // A little more than one whole countdown from the moment of switching on. The 3 seconds spent
    // switched off add nothing, so the count is 1.
    clock.advance(1.9);
    EXPECT_EQ(window->property("advanced").toInt(), 1);
}

TEST_F(ControlGallery, PressFeedbackPlaysOncePerPressAtTouchDown)
{
    // Counted from here, so impacts from loading the page do not matter.
    const int before = haptics.lightImpacts;
    QTest::mousePress(window, Qt::LeftButton, {}, centre("gallery.press"));
    EXPECT_EQ(haptics.lightImpacts, before + 1);
    QTest::mouseRelease(window, Qt::LeftButton, {}, centre("gallery.press"));
    EXPECT_EQ(haptics.lightImpacts, before + 1);
    // A click is a press and a release, and only the press adds an impact: 1 from before plus 1
    // makes 2.
    QTest::mouseClick(window, Qt::LeftButton, {}, centre("gallery.press"));
    EXPECT_EQ(haptics.lightImpacts, before + 2);
}

TEST_F(ControlGallery, SettingsButtonAsksForTheSheetOnATap)
{
    // The item is known here only as a QQuickItem, which has no such signal in C++, so the signal
    // is named by string.
    QSignalSpy clicked(item("gallery.settings"), SIGNAL(clicked()));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre("gallery.settings"));
    EXPECT_EQ(clicked.count(), 1);
}

} // namespace
