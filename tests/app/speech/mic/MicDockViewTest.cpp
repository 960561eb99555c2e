// The microphone dock on screen: every state drawn in light and dark, the key's real touches in
// both modes (a tap in automatic mode, exactly one press and one release in hold mode, a round
// hit area, a stray finger ending the press), and the chip writing the shared setting.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QJSValue>
#include <QSignalSpy>
#include <QTest>

#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/time/AppTime.h"
#include "app/foundation/devices/Haptics.h"
#include "support/FakeDevices.h"
#include "tests/app/shell/ShellTestSupport.h"
#include "tests/app/speech/mic/MicTestSupport.h"
#include "tests/support/OffscreenView.h"

using namespace quendal;
using namespace quendal::testing;
using quendal::test::nearColour;
using State = SpeakCheckState;

namespace {

// The variant holds the pointer as a plain QObject *, whatever the concrete class, which is how
// the dock's properties take it. Ownership stays with the caller.
QVariant object(QObject *o) { return QVariant::fromValue(o); }

// Members are destroyed in reverse order, so the view goes first, while the check and the haptics
// that its QML uses still exist. The three item pointers stay null until showDock has run.
struct MicDockViewTest : ::testing::Test {
    MicDockViewTest()
    {
        // The clock is installed for the whole process, so this happens before a test shows the
        // dock. From then on a test moves time itself through mic.env.time().
        AppTime::install(mic.env.sharedTime());
        Haptics::shareWithQml(&haptics);
        screen.resize(QSize(390, 170));
    }
    // A destructor's body runs before the members go, so the shared clock is withdrawn while the
    // test environment is still whole, and the next test starts without it.
    ~MicDockViewTest() override { AppTime::install(nullptr); }

    // Shows a dock bound to the fixture's check and returns it, since its signals are what the
    // tests spy on. Each call looks the key, chip and status up again, so the pointers belong to
    // the dock shown last.
    QQuickItem *showDock(const QVariantMap &extra = {})
    {
        QVariantMap properties{{QStringLiteral("check"), object(&mic.check)}};
        // Entries of extra replace those with the same name, so a caller could even pass another
        // check.
        properties.insert(extra);
        QQuickItem *dock = screen.show("MicDock", properties);
        key = screen.item(QStringLiteral("mic.key"));
        chip = screen.item(QStringLiteral("mic.mode"));
        status = screen.item(QStringLiteral("mic.status"));
        return dock;
    }
    // Turns a point in the item's own coordinates into a whole window position, as QTest's mouse
    // functions expect. It is worked out at each call, so it follows the item if the layout moves
    // it.
    QPoint at(QQuickItem *item, QPointF local) const { return item->mapToScene(local).toPoint(); }
    QPoint centre(QQuickItem *item) const { return at(item, QPointF(item->width() / 2, item->height() / 2)); }
    // A point of the key's disc clear of its symbol.
    QColor discPixel(const QImage &frame) const { return test::pixelIn(frame, key, QPointF(46, 18)); }
    // The size the status line is drawn at.
    int shownPixelSize() const { return status->property("fontInfo").value<QJSValue>().property("pixelSize").toInt(); }

    MicTestEnvironment mic;
    // Made before the view: QML's singleton outlives its engine.
    quendal::testing::FakeHaptics haptics;
    OffscreenView screen{QStringLiteral("speech-mic")};
    QQuickItem *key = nullptr;
    QQuickItem *chip = nullptr;
    QQuickItem *status = nullptr;
};

} // namespace

// Each state is checked in two ways: the disc by a pixel of the drawn frame, the status line by
// its live colour property. Only listening changes the disc's tone, so the status tone is what
// sets the refused microphone and the missing model apart from assessing.
TEST_F(MicDockViewTest, DrawsEachStateInBothAppearances)
{
    QQuickItem *dock = showDock({{QStringLiteral("note"), QStringLiteral("Say the word after the beep")}});
    ASSERT_NE(dock, nullptr);
    ASSERT_NE(key, nullptr);
    struct Look {
        State state;
        const char *name;
        const char *discTone;
        const char *statusTone;
    };
    const Look looks[] = {
        {State::idle, "dock-idle", "accentFill", "inkSecondary"},
        {State::listening, "dock-listening", "danger", "danger"},
        {State::assessing, "dock-assessing", "accentFill", "accent"},
        {State::micDenied, "dock-mic-denied", "accentFill", "warning"},
        {State::noModel, "dock-no-model", "accentFill", "warning"},
    };
    mic.check.setLevel(0.6);
    for (const Look &look : looks) {
        mic.check.setState(look.state);
        const auto [light, dark] = screen.grabBoth(QString::fromLatin1(look.name));
        // A margin of 60, not just a difference, shows that the two frames really were drawn in
        // different appearances.
        EXPECT_GT(OffscreenView::brightness(light), OffscreenView::brightness(dark) + 60) << look.name;
        for (const auto &[frame, palette] : {std::pair{light, Theme::instance()->lightColors()},
                                            std::pair{dark, Theme::instance()->darkColors()}}) {
            EXPECT_TRUE(nearColour(discPixel(frame), palette->property(look.discTone).value<QColor>(), 6)) << look.name;
            // The property holds one colour at a time, the one for the theme's present appearance.
            // It is therefore compared with colors() in both passes, not with the palette that
            // belongs to the frame.
            EXPECT_EQ(status->property("color").value<QColor>(), Theme::instance()->colors()->property(look.statusTone).value<QColor>())
                << look.name;
        }
    }
    // Hold mode at rest has a hint of its own, "Hold the microphone while you speak", which the
    // chip's test reads. The note given to showDock has to win over it.
    mic.speech.setAutoListen(false);
    mic.check.setState(State::idle);
    screen.grabBoth(QStringLiteral("dock-hold-note"));
    EXPECT_EQ(status->property("text").toString(), QStringLiteral("Say the word after the beep"));
}

TEST_F(MicDockViewTest, WithoutTheMicOnlyTheSurfaceAndHairlineRemain)
{
    showDock({{QStringLiteral("showsMic"), false}});
    // The three controls are still found by name without the microphone; they are hidden, not
    // absent, so visibility is what gets checked.
    EXPECT_FALSE(key->isVisible());
    EXPECT_FALSE(chip->isVisible());
    EXPECT_FALSE(status->isVisible());
    EXPECT_TRUE(screen.item(QStringLiteral("mic.hairline"))->isVisible());
    const auto [light, dark] = screen.grabBoth(QStringLiteral("dock-no-mic"));
    EXPECT_TRUE(nearColour(light.pixelColor(200, 40), Theme::instance()->lightColors()->card()));
    EXPECT_TRUE(nearColour(dark.pixelColor(200, 40), Theme::instance()->darkColors()->card()));
}

TEST_F(MicDockViewTest, TheLevelRingSpansTheKeyAtFullLevelWhileListening)
{
    showDock();
    QQuickItem *ring = screen.item(QStringLiteral("mic.ring"));
    ASSERT_NE(ring, nullptr);
    mic.check.setState(State::listening);
    mic.check.setLevel(1);
    // The ring's growth animates.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ring->width() == 92; })) << ring->width();
    // The voice has not been marked as heard, so the ring keeps its fainter opacity of 0.45 even
    // at full level.
    EXPECT_DOUBLE_EQ(ring->opacity(), 0.45);
    const auto [light, dark] = screen.grabBoth(QStringLiteral("dock-listening-loud"));
    // Two points below the key's top edge only a fully grown ring is drawn. At level 0 its
    // diameter is 70, which in a 92-point key would start (92 - 70) / 2 = 11 points down and leave
    // the bare card here.
    const QColor edge = test::pixelIn(light, key, QPointF(46, 2));
    const auto *colours = Theme::instance()->lightColors();
    EXPECT_TRUE(nearColour(edge, test::blend(colours->danger(), 0.45, colours->card()), 12))
        << edge.name().toStdString();
    mic.check.setState(State::idle);
    EXPECT_DOUBLE_EQ(ring->opacity(), 0) << "invisible outside listening whatever the level";
}

// No mode is set, so this relies on a fresh settings file meaning automatic listening.
TEST_F(MicDockViewTest, AutomaticModeTapsListenExceptWhileAssessing)
{
    QQuickItem *dock = showDock();
    // The signals are declared by the QML item and have no C++ member to point to, so the spies
    // take them by their text signature.
    QSignalSpy listen(dock, SIGNAL(listen()));
    QSignalSpy press(dock, SIGNAL(press()));
    QTest::mouseClick(&screen.window, Qt::LeftButton, {}, centre(key));
    EXPECT_EQ(listen.count(), 1);
    EXPECT_EQ(press.count(), 0);
    mic.check.setState(State::assessing);
    QTest::mouseClick(&screen.window, Qt::LeftButton, {}, centre(key));
    EXPECT_EQ(listen.count(), 1);
}

TEST_F(MicDockViewTest, HoldModeGivesExactlyOnePressAndOneRelease)
{
    mic.speech.setAutoListen(false);
    QQuickItem *dock = showDock();
    QSignalSpy listen(dock, SIGNAL(listen()));
    QSignalSpy press(dock, SIGNAL(press()));
    QSignalSpy release(dock, SIGNAL(release()));

    // A press far shorter than the minimum duration.
    QTest::mousePress(&screen.window, Qt::LeftButton, {}, centre(key));
    // The virtual clock does not move between press and release, so for the gesture this touch
    // lasts no time at all.
    QTest::mouseRelease(&screen.window, Qt::LeftButton, {}, centre(key));
    EXPECT_EQ(press.count(), 1);
    EXPECT_EQ(release.count(), 1);

    // A long hold releases when the finger lifts; the check assessing does not block it.
    mic.check.setState(State::assessing);
    QTest::mousePress(&screen.window, Qt::LeftButton, {}, centre(key));
    EXPECT_TRUE(key->property("pressing").toBool());
    // Two seconds take the touch well past the minimum duration. The count of 1 below is still the
    // first touch's release, so time alone ends nothing.
    mic.env.time().advance(std::chrono::milliseconds(2000));
    EXPECT_EQ(release.count(), 1);
    QTest::mouseRelease(&screen.window, Qt::LeftButton, {}, centre(key));
    EXPECT_EQ(press.count(), 2);
    EXPECT_EQ(release.count(), 2);

    // The corner of the key's square is outside its circle.
    QTest::mouseClick(&screen.window, Qt::LeftButton, {}, at(key, QPointF(4, 4)));
    // With the centre at (46, 46), the point (4, 4) is about 59 points away, outside the 46-point
    // radius, so the click counts neither as a press nor as a release.
    EXPECT_EQ(press.count(), 2);

    // A finger that strays more than 80 points ends the press there, once.
    QTest::mousePress(&screen.window, Qt::LeftButton, {}, centre(key));
    // At 70 points the finger has already left the disc but is within the limit of 80, so the
    // press goes on: the round area decides only where a touch may start.
    QTest::mouseMove(&screen.window, centre(key) - QPoint(70, 0));
    EXPECT_EQ(release.count(), 2);
    QTest::mouseMove(&screen.window, centre(key) - QPoint(90, 0));
    EXPECT_EQ(release.count(), 3);
    // The press ended during the move, so this lift must not add a second release.
    QTest::mouseRelease(&screen.window, Qt::LeftButton, {}, centre(key) - QPoint(90, 0));
    EXPECT_EQ(press.count(), 3);
    EXPECT_EQ(release.count(), 3);
    // The spy has watched all the touches above: in hold mode the key speaks only through press
    // and release.
    EXPECT_EQ(listen.count(), 0);
}

TEST_F(MicDockViewTest, TheChipWritesTheSettingAndIsOffWhileAssessing)
{
    QQuickItem *dock = showDock();
    QSignalSpy modeChange(dock, SIGNAL(modeChange()));
    // The count is taken before the click and compared by difference, so ticks from showing the
    // dock would not matter.
    const int ticks = haptics.selectionChanges;
    QTest::mouseClick(&screen.window, Qt::LeftButton, {}, centre(chip));
    // Compared as a variant on purpose: a key that was never written gives an invalid variant,
    // which toBool() would also turn into false.
    EXPECT_EQ(mic.env.settings().value(QStringLiteral("roadAutoListen")), QVariant(false));
    EXPECT_EQ(modeChange.count(), 1);
    EXPECT_EQ(haptics.selectionChanges, ticks + 1);
    EXPECT_EQ(status->property("text").toString(), QStringLiteral("Hold the microphone while you speak"));
    screen.grabBoth(QStringLiteral("dock-hold"));

    mic.check.setState(State::assessing);
    QTest::mouseClick(&screen.window, Qt::LeftButton, {}, centre(chip));
    EXPECT_EQ(modeChange.count(), 1);
    // The first click stored false, so a second toggle would have stored true. The unchanged value
    // shows that the click was ignored, not merely left unannounced.
    EXPECT_EQ(mic.env.settings().value(QStringLiteral("roadAutoListen")), QVariant(false));
}

TEST_F(MicDockViewTest, AScreenReaderGetsOneButtonWithOneAction)
{
    // Qt keeps this switch for the whole process, so the test turns it off again at its end.
    QAccessible::setActive(true);
    mic.speech.setAutoListen(false);
    QQuickItem *dock = showDock();
    QSignalSpy listen(dock, SIGNAL(listen()));
    QSignalSpy press(dock, SIGNAL(press()));
    QSignalSpy release(dock, SIGNAL(release()));
    // QAccessible keeps the interface, so it is not deleted here. The same one serves the whole
    // test, because its texts are read afresh at each call and follow state and mode.
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(key);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->actionInterface(), nullptr);
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Hold to record"));
    EXPECT_EQ(button->text(QAccessible::Description), QStringLiteral("Start recording"));
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(press.count(), 1);

    mic.check.setState(State::listening);
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Recording. Release to stop."));
    EXPECT_EQ(button->text(QAccessible::Description), QStringLiteral("Stop"));
    // A screen reader's action has no lift of its own, so in hold mode the same action starts or
    // stops according to the state: press when idle, release while listening.
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(release.count(), 1);

    // The state is still listening, so the new name and signal below come from the mode alone.
    mic.speech.setAutoListen(true);
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Stop listening"));
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(listen.count(), 1);
    EXPECT_EQ(press.count(), 1);

    QAccessibleInterface *mode = QAccessible::queryAccessibleInterface(chip);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->text(QAccessible::Name), QStringLiteral("Microphone: automatic"));
    EXPECT_EQ(mode->text(QAccessible::Description),
              QStringLiteral("Switches between automatic listening and holding the microphone"));
    QAccessible::setActive(false);
}

TEST_F(MicDockViewTest, ALongNoteShrinksBeforeItIsCutShort)
{
    showDock({{QStringLiteral("note"), QStringLiteral("Say the whole word slowly and clearly, wait for the beep before you "
                                                      "start, and keep the phone close to your mouth while you speak")}});
    screen.grabBoth(QStringLiteral("dock-long-note"));
    EXPECT_LE(status->property("lineCount").toInt(), 3);
    const int shown = shownPixelSize();
    EXPECT_LT(shown, 15) << "smaller than the subheadline size";
    // 85 % of 15 is 12.75, and the whole pixel size next to it is 13.
    EXPECT_GE(shown, 13) << "never below 85 %";
    // This note is too long even at the smallest size: the line shrinks first and is cut only
    // after that.
    EXPECT_TRUE(status->property("truncated").toBool());

    // A short text keeps its full size.
    showDock();
    // The second showDock has pointed status at the new dock's line, so this does not read the
    // shrunken one.
    EXPECT_EQ(shownPixelSize(), 15);
}
