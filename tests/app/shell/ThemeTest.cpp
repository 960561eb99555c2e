/*
 * Checks the theme from single colours up to a live window. The palette tests build light and dark
 * palettes directly and compare them with known values. The switching tests go through the
 * settings object and the application's palette, which together decide which of the two palettes
 * the theme hands out. The last test draws a QML window and reads its pixels, to show that a
 * change reaches bindings already in place.
 */
#include <QGuiApplication>
#include <QMetaProperty>
#include <QPalette>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include "app/foundation/settings/AppSettings.h"
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "app/ui/ShellSettings.h"
#include "app/ui/Theme.h"
#include "app/ui/ThemeColor.h"
#include "ShellTestSupport.h"
#include "support/QmlSettings.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;

namespace {

// Splits 0xRRGGBB into its channels: 0xF6F2EA gives 246, 242 and 234. The colour is opaque,
// because QColor's alpha defaults to 255.
QColor rgb(std::uint32_t v)
{
    return QColor(int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF));
}

// The theme over the interface's settings in a store of its own, shared with QML as the app
// shares them; restores the desktop palette after each case.
class ThemeSwitching : public ::testing::Test {
protected:
    // The application palette is shared by the whole process, so a dark one left behind would
    // change the tests that run later.
    void SetUp() override { savedPalette = QGuiApplication::palette(); }
    void TearDown() override { QGuiApplication::setPalette(savedPalette); }
    // Plays the desktop's part by changing the window colour alone, between a dark grey (0x20) and
    // a near white (0xEF). The other roles keep their values, so the theme has to tell dark from
    // light by that one colour.
    static void setDesktopDark(bool dark)
    {
        QPalette palette = QGuiApplication::palette();
        palette.setColor(QPalette::Window, dark ? QColor(0x20, 0x20, 0x20) : QColor(0xEF, 0xEF, 0xEF));
        QGuiApplication::setPalette(palette);
    }
    QPalette savedPalette;
    // The order of these members matters: qml is built from env's settings, and shell and theme
    // point into qml. Members are destroyed in reverse, so the store outlives what uses it.
    quendal::testing::TempAppEnvironment env;
    quendal::testing::QmlSettings qml{env.settings()};
    ShellSettings &shell = qml.shell;
    Theme *const theme = &qml.theme;
};

TEST(ThemeColor, TakesRedFromTheHighByteAndTreatsUnspecifiedAsLight)
{
    const ThemeColor c = dynamicColor(0x12A4F0, 0xFE0103);
    // 0x12A4F0 has three different channels, so swapping red and blue would show.
    EXPECT_EQ(c.resolve(ColorScheme::light), QColor(0x12, 0xA4, 0xF0));
    EXPECT_EQ(c.resolve(ColorScheme::unspecified), QColor(0x12, 0xA4, 0xF0));
    EXPECT_EQ(c.resolve(ColorScheme::dark), QColor(0xFE, 0x01, 0x03));
    EXPECT_EQ(c.resolve(ColorScheme::dark).alpha(), 255);
}

TEST(ThemePalette, EveryColourIsOpaqueInBothAppearances)
{
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        ThemePalette palette(scheme);
        const QMetaObject *meta = palette.metaObject();
        int colours = 0;
        // Starting at propertyOffset() leaves out what is inherited from QObject, such as
        // objectName.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty p = meta->property(i);
            // The palette has properties that are not colours, such as its dark flag; they are not
            // counted.
            if (p.metaType() != QMetaType::fromType<QColor>())
                continue;
            ++colours;
            const QColor c = p.read(&palette).value<QColor>();
            EXPECT_TRUE(c.isValid()) << p.name();
            EXPECT_EQ(c.alpha(), 255) << p.name();
        }
        // The exact count keeps the loop from passing over nothing, and makes a colour added to
        // the palette or dropped from it show up here.
        EXPECT_EQ(colours, 18); // fifteen palette colours and three road colours
    }
}

TEST(ThemePalette, ResolvesEachNameForItsAppearance)
{
    // A sample across the table, including the pair that differs only in dark.
    struct Case {
        const char *name;
        std::uint32_t light, dark;
    };
    const Case cases[] = {
        {"background", 0xF6F2EA, 0x121110}, {"ink", 0x1E1A16, 0xF4F0E9},    {"accent", 0x5B3FD9, 0x9A84FF},
        {"accentFill", 0x5B3FD9, 0x6E54F0}, {"goldInk", 0x9A5800, 0xF2C14E}, {"danger", 0xD93636, 0xFF5A5A},
    };
    ThemePalette light(ColorScheme::light);
    ThemePalette dark(ColorScheme::dark);
    for (const Case &c : cases) {
        // The same value is read as a property, the way QML does, and below through named(), so
        // the two ways in cannot drift apart.
        EXPECT_EQ(light.property(c.name).value<QColor>(), rgb(c.light)) << c.name;
        EXPECT_EQ(dark.property(c.name).value<QColor>(), rgb(c.dark)) << c.name;
        EXPECT_EQ(dark.named(QString::fromLatin1(c.name)), rgb(c.dark)) << c.name;
    }
    // Only colours are named: a flag or an unknown name reads as ink.
    EXPECT_EQ(light.named(QStringLiteral("dark")), light.ink());
    EXPECT_EQ(light.named(QStringLiteral("orange")), light.ink());
}

// die's red is never danger's; das's green is success's own in dark and 7 steps of blue from it
// in light, so its label is told from a "correct" mark only by where it stands.
TEST(ThemePalette, ArticleColoursDieNeverDangerDasSuccessOnlyInDark)
{
    ThemePalette light(ColorScheme::light);
    ThemePalette dark(ColorScheme::dark);
    struct Case {
        const char *article;
        std::uint32_t light, dark;
    };
    for (const Case &c : {Case{"der", 0x2563D8, 0x6EA1FF}, Case{"die", 0xCC3333, 0xFF6B6B}, Case{"das", 0x1F8F4E, 0x4CC983}}) {
        EXPECT_EQ(light.articleColor(QString::fromLatin1(c.article)), rgb(c.light)) << c.article;
        EXPECT_EQ(dark.articleColor(QString::fromLatin1(c.article)), rgb(c.dark)) << c.article;
    }
    // The expected values above would not show a clash by themselves; these lines compare the
    // article colours with the palette's own danger and success.
    EXPECT_NE(light.articleColor(QStringLiteral("die")), light.danger());
    EXPECT_NE(dark.articleColor(QStringLiteral("die")), dark.danger());
    EXPECT_NE(light.articleColor(QStringLiteral("das")), light.success());
    EXPECT_EQ(dark.articleColor(QStringLiteral("das")), dark.success());
    // Not an article: readable ink rather than a colour that claims a gender.
    EXPECT_EQ(light.articleColor(QStringLiteral("den")), light.ink());
    EXPECT_EQ(light.articleColor(QString()), light.ink());
}

TEST(ThemePalette, RoadColours)
{
    ThemePalette light(ColorScheme::light);
    ThemePalette dark(ColorScheme::dark);
    EXPECT_EQ(light.roadBackground(), dark.roadBackground());
    // The tolerance is finer than 8-bit colour: 0.09 rounded to 23/255 is 0.0902, already off by
    // about 0.0002. The colour therefore has to keep its fractional value.
    EXPECT_NEAR(light.roadBackground().redF(), 0.09, 1e-4);
    EXPECT_NEAR(light.roadBackground().greenF(), 0.08, 1e-4);
    EXPECT_NEAR(light.roadBackground().blueF(), 0.08, 1e-4);
    // The road keeps one background in both appearances, and it is not simply the dark theme's.
    EXPECT_NE(light.roadBackground(), dark.background());
    EXPECT_EQ(light.roadGold(), rgb(0xE3A21A));
    EXPECT_EQ(dark.roadGold(), rgb(0xF4C04E));
    EXPECT_EQ(light.roadGold(), light.gold());
    EXPECT_EQ(dark.roadSuccess(), dark.success());
    EXPECT_EQ(light.roadSuccess(), light.success());
}

TEST_F(ThemeSwitching, FollowsTheSettingAndTheDesktopPalette)
{
    struct Case {
        Appearance appearance;
        bool desktopDark;
        bool expectDark;
    };
    // The first two rows follow the desktop. In the last two the desktop says the opposite of the
    // chosen appearance, so a theme that still listened to it would fail.
    const Case cases[] = {
        {Appearance::system, false, false},
        {Appearance::system, true, true},
        {Appearance::light, true, false},
        {Appearance::dark, false, true},
    };
    for (const Case &c : cases) {
        setDesktopDark(c.desktopDark);
        shell.setAppearance(c.appearance);
        EXPECT_EQ(theme->isDark(), c.expectDark) << rawValue(c.appearance).toStdString() << " " << c.desktopDark;
        // The theme hands out one of its two standing palettes, so comparing the objects is
        // enough.
        EXPECT_EQ(theme->colors(), c.expectDark ? theme->darkColors() : theme->lightColors());
    }
}

TEST_F(ThemeSwitching, DesktopChangesOnlyMatterWhenFollowingTheSystem)
{
    setDesktopDark(false);
    shell.setAppearance(Appearance::light);
    // The spy starts after the setup, so the signals of the first two calls are not counted.
    QSignalSpy changed(theme, &Theme::colorsChanged);
    setDesktopDark(true);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(theme->isDark());

    // The desktop is already dark at this point, so the switch from light to system changes the
    // colours at once and accounts for one signal. The next desktop change makes it two.
    shell.setAppearance(Appearance::system);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(theme->isDark());
    setDesktopDark(false);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(theme->isDark());
}

TEST_F(ThemeSwitching, TheSettingIsStoredAndReadBack)
{
    ShellSettings *settings = &shell;
    settings->setAppearance(Appearance::dark);
    EXPECT_EQ(env.settings().value(QStringLiteral("appearance")).toString(), QStringLiteral("dark"));

    // This write goes past the settings object, straight into the store; reload() then makes the
    // object take up the stored value.
    env.settings().setValue(QStringLiteral("appearance"), QStringLiteral("light"));
    settings->reload();
    EXPECT_EQ(settings->appearance(), Appearance::light);

    // A value this version does not know falls back to following the system.
    env.settings().setValue(QStringLiteral("appearance"), QStringLiteral("sepia"));
    settings->reload();
    EXPECT_EQ(settings->appearance(), Appearance::system);
}

TEST(ShellSettings, AutoAdvanceIsOnUntilTurnedOff)
{
    quendal::testing::TempAppEnvironment env;
    ShellSettings shell(env.settings(), nullptr);
    ShellSettings *settings = &shell;
    // The key has to be absent for the default to be what is read.
    env.settings().remove(QStringLiteral("autoAdvance"));
    settings->reload();
    EXPECT_TRUE(settings->autoAdvance());

    QSignalSpy changed(settings, &ShellSettings::autoAdvanceChanged);
    settings->setAutoAdvance(false);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(env.settings().value(QStringLiteral("autoAdvance")).toBool());
    // Reading the store again shows that the value was kept there and not only in the object.
    settings->reload();
    EXPECT_FALSE(settings->autoAdvance());
    settings->setAutoAdvance(true);
}

TEST_F(ThemeSwitching, AnOpenViewRepaintsWithoutBeingRebuilt)
{
    // The desktop and the setting are both fixed before the window exists, so its first frame is
    // known to be light.
    setDesktopDark(false);
    shell.setAppearance(Appearance::system);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    // The window's colour is bound to the current palette, while the rectangle over its right half
    // is bound to the dark palette directly. The built counter goes up each time the root object
    // is completed.
    component.setData(R"(
        import QtQuick
        import QtQuick.Window
        import Quendal
        Window {
            width: 120; height: 60; visible: true
            color: Theme.colors.background
            property int built: 0
            Component.onCompleted: built++
            Rectangle { objectName: "forcedDark"; x: 60; width: 60; height: 60; color: Theme.darkColors.card }
        })",
                      QUrl());
    // Declared after the engine and the component, so the window is destroyed before either of
    // them.
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    // The window has to be on screen before its frames are grabbed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QQuickItem *forced = test::findItem(window, QStringLiteral("forcedDark"));
    ASSERT_NE(forced, nullptr);

    QImage frame = window->grabWindow();
    // x = 10 lies in the left half, where the window's own colour shows; x = 90 lies inside the
    // rectangle, which spans 60 to 120.
    EXPECT_EQ(frame.pixelColor(10, 30), rgb(0xF6F2EA));
    EXPECT_EQ(frame.pixelColor(90, 30), rgb(0x1E1C1A)); // forced to dark inside a light system

    setDesktopDark(true); // the desktop turns dark while the view is shown
    frame = window->grabWindow();
    EXPECT_EQ(frame.pixelColor(10, 30), rgb(0x121110));
    EXPECT_EQ(frame.pixelColor(90, 30), rgb(0x1E1C1A));
    // The same item at the same address, and a count still at 1: the bindings were evaluated again
    // and no object was made anew.
    EXPECT_EQ(test::findItem(window, QStringLiteral("forcedDark")), forced);
    EXPECT_EQ(root->property("built").toInt(), 1);
}

} // namespace
