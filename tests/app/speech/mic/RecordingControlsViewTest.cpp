// The recording controls and displays on screen: the record button's real touches and looks, the
// playback bar, the speed picker, the quality banner, the level meter and the waveform, each
// drawn in light and dark.
#include <gtest/gtest.h>

#include <QJSValue>
#include <QQmlComponent>
#include <QSignalSpy>
#include <QTest>

#include "app/audio/AudioPlayer.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/time/AppTime.h"
#include "app/speech/mic/MicColors.h"
#include "app/speech/mic/WaveformCanvas.h"
#include "tests/app/shell/ShellTestSupport.h"
#include "tests/app/speech/mic/MicTestSupport.h"
#include "tests/support/FakeAudioOutput.h"
#include "tests/support/LayoutChecks.h"
#include "tests/support/OffscreenView.h"

using namespace quendal;
using namespace quendal::testing;
using quendal::test::nearColour;

namespace {

// Each test shows one control in a window sized for it, so the fixed pixel positions below hold
// only for that size. The view is declared after the environment and so is destroyed before it.
struct RecordingControlsViewTest : ::testing::Test {
    // Controls take their time from this shared clock, so it is in place before a test shows one.
    // The destructor withdraws it before the members are destroyed.
    RecordingControlsViewTest() { AppTime::install(mic.env.sharedTime()); }
    ~RecordingControlsViewTest() override { AppTime::install(nullptr); }

    QPoint at(QQuickItem *item, QPointF local) const { return item->mapToScene(local).toPoint(); }
    QPoint centre(QQuickItem *item) const { return at(item, QPointF(item->width() / 2, item->height() / 2)); }
    // The position is read at the moment of the click, so the item must already be laid out in the
    // window.
    void click(QQuickItem *item) { QTest::mouseClick(&screen.window, Qt::LeftButton, {}, centre(item)); }

    MicTestEnvironment mic;
    OffscreenView screen{QStringLiteral("speech-recording")};
};

// These two give a fixed appearance's colours whichever one the theme is showing, so they can be
// held against the light and dark frames of a grab.
ThemePalette *lightPalette() { return Theme::instance()->lightColors(); }
ThemePalette *darkPalette() { return Theme::instance()->darkColors(); }

} // namespace

TEST_F(RecordingControlsViewTest, RecordButtonHoldsAndTurnsRed)
{
    screen.resize(QSize(160, 160));
    QQuickItem *button = screen.show("RecordButton", {});
    ASSERT_NE(button, nullptr);
    QSignalSpy press(button, SIGNAL(press()));
    QSignalSpy release(button, SIGNAL(release()));
    // The button fills the window here: its centre is the window's.
    const QPoint middle(80, 80);
    QTest::mousePress(&screen.window, Qt::LeftButton, {}, middle);
    // The button is still held, so this must not count again; the totals below stay at one press
    // and one release.
    QTest::mousePress(&screen.window, Qt::LeftButton, {}, middle); // a second start: nothing
    QTest::mouseRelease(&screen.window, Qt::LeftButton, {}, middle);
    EXPECT_EQ(press.count(), 1);
    EXPECT_EQ(release.count(), 1);

    QTest::mousePress(&screen.window, Qt::LeftButton, {}, middle);
    QTest::mouseMove(&screen.window, middle + QPoint(0, 50));
    EXPECT_EQ(release.count(), 1) << "50 points is within the limit";
    // 65 points down from the middle is y = 145, still inside the 160-point window, so it is the
    // distance that ends the press and not the window's edge.
    QTest::mouseMove(&screen.window, middle + QPoint(0, 65));
    EXPECT_EQ(release.count(), 2) << "beyond 60 points the press ends";
    // The press is already over, so the lift adds no release.
    QTest::mouseRelease(&screen.window, Qt::LeftButton, {}, middle + QPoint(0, 65));
    EXPECT_EQ(release.count(), 2);

    const auto [idleLight, idleDark] = screen.grabBoth(QStringLiteral("record-idle"));
    // The point (80, 58) is on the disc, 22 points above its centre. Two finished touches have
    // left the button in its resting colour.
    EXPECT_TRUE(nearColour(idleLight.pixelColor(80, 58), lightPalette()->accent(), 6));
    EXPECT_TRUE(nearColour(idleDark.pixelColor(80, 58), darkPalette()->accent(), 6));
    // The red look follows this property, which is set from outside; the touches themselves only
    // send signals.
    button->setProperty("isRecording", true);
    // Colour and halo animate.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // Both mixes have to arrive at 1 first, as a frame taken midway would show a colour
        // between the accent and red.
        return button->property("haloMix").toReal() == 1 && button->property("discMix").toReal() == 1;
    }));
    const auto [recLight, recDark] = screen.grabBoth(QStringLiteral("record-recording"));
    EXPECT_TRUE(nearColour(recLight.pixelColor(80, 58), miccolor::systemRed.resolve(ColorScheme::light), 6));
    EXPECT_TRUE(nearColour(recDark.pixelColor(80, 58), miccolor::systemRed.resolve(ColorScheme::dark), 6));
}

TEST_F(RecordingControlsViewTest, PlaybackBarPlaysAndLoops)
{
    auto output = std::make_shared<FakeAudioOutput>();
    AudioPlayer player(output, mic.env.time());
    // 32000 silent samples at 16000 a second make a take of 2 seconds, long enough to be playing
    // still when the next click comes, as time moves only when the test moves it.
    player.setFile(AudioFile::fromSamples(std::vector<float>(32000, 0.0f), 16000));
    screen.resize(QSize(390, 52));
    QQmlEngine &engine = screen.engine;
    // The counter must exist before the handler runs, since adding to an undeclared name throws in
    // JavaScript. It sits on the engine's global object so that C++ can read it back.
    engine.globalObject().setProperty(QStringLiteral("referenceTaps"), 0);
    // A JavaScript value belongs to the engine that made it, so the function comes from the same
    // engine that shows the bar.
    const QJSValue onReference = engine.evaluate(QStringLiteral("(function() { referenceTaps += 1 })"));
    QQuickItem *bar = screen.show("PlaybackBar", {{QStringLiteral("player"), QVariant::fromValue<QObject *>(&player)},
                                                  {QStringLiteral("referenceHandler"), QVariant::fromValue(onReference)}});
    ASSERT_NE(bar, nullptr);
    QQuickItem *play = screen.item(QStringLiteral("playback.play"));
    QQuickItem *reference = screen.item(QStringLiteral("playback.reference"));
    QQuickItem *repeat = screen.item(QStringLiteral("playback.repeat"));
    ASSERT_TRUE(reference->isVisible());
    EXPECT_DOUBLE_EQ(play->width(), reference->width()) << "the two share the width";
    EXPECT_LT(repeat->width(), play->width());
    screen.grabBoth(QStringLiteral("playback-stopped"));

    click(play);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(play->property("text").toString(), QStringLiteral("Stop"));
    screen.grabBoth(QStringLiteral("playback-playing"));

    click(repeat);
    // Switching to a loop stops the player and starts it again within the click. The bar looks at
    // the player on the next pass of the event loop, which this runs.
    mic.env.time().runDue();
    EXPECT_TRUE(player.loop());
    // While looping the button offers "Me" and not "Stop", although the player is playing.
    EXPECT_EQ(play->property("text").toString(), QStringLiteral("Me"));
    screen.grabBoth(QStringLiteral("playback-looping"));
    // The toggle is tinted while looping.
    EXPECT_EQ(screen.item(QStringLiteral("playback.repeatSymbol"))->property("color").value<QColor>(),
              Theme::instance()->colors()->accent());
    click(reference);
    EXPECT_EQ(engine.globalObject().property(QStringLiteral("referenceTaps")).toInt(), 1);
    // The player is stopped behind the bar's back. The toggle goes off only once the bar has
    // looked again, hence the pass of the loop before the check.
    player.stop();
    mic.env.time().runDue();
    EXPECT_FALSE(bar->property("model").value<QObject *>()->property("looping").toBool());
}

TEST_F(RecordingControlsViewTest, PlaybackBarLabelsAreWholeOnTheNarrowestPhone)
{
    auto output = std::make_shared<FakeAudioOutput>();
    AudioPlayer player(output, mic.env.time());
    // The practice screen's 16-point margins on a 360-point phone.
    screen.resize(QSize(328, 52));
    // The handler does nothing, but passing one makes the reference button appear, so the labels
    // are measured with all the buttons competing for the width.
    const QJSValue onReference = screen.engine.evaluate(QStringLiteral("(function() {})"));
    screen.show("PlaybackBar", {{QStringLiteral("player"), QVariant::fromValue<QObject *>(&player)},
                                {QStringLiteral("referenceHandler"), QVariant::fromValue(onReference)}});
    ASSERT_TRUE(screen.item(QStringLiteral("playback.reference"))->isVisible());
    screen.grabBoth(QStringLiteral("playback-328"));
    EXPECT_EQ(textFaults(screen.window), QStringList{}); // "Referen…" before
}

TEST_F(RecordingControlsViewTest, PlaybackBarWithoutReferenceLeavesItOut)
{
    auto output = std::make_shared<FakeAudioOutput>();
    AudioPlayer player(output, mic.env.time());
    screen.resize(QSize(390, 52));
    screen.show("PlaybackBar", {{QStringLiteral("player"), QVariant::fromValue<QObject *>(&player)}});
    // Without a handler the button still exists and can be found by name; it is only hidden.
    EXPECT_FALSE(screen.item(QStringLiteral("playback.reference"))->isVisible());
    screen.grabBoth(QStringLiteral("playback-no-reference"));
}

TEST_F(RecordingControlsViewTest, SpeedPickerStoresTheTappedSpeed)
{
    screen.resize(QSize(358, 36));
    QQuickItem *picker = screen.show("SpeedPicker", {});
    ASSERT_NE(picker, nullptr);
    const auto [light, dark] = screen.grabBoth(QStringLiteral("speed-normal"));
    // The selected first segment lies on the card colour, the others on the fill.
    EXPECT_TRUE(nearColour(test::pixelIn(light, screen.item(QStringLiteral("speed.0")), QPointF(8, 16)),
                           lightPalette()->card()));
    // The point (8, 16) is near the segment's left edge, where its background shows beside the
    // label.
    EXPECT_TRUE(nearColour(test::pixelIn(light, screen.item(QStringLiteral("speed.2")), QPointF(8, 16)),
                           lightPalette()->secondaryFill()));
    click(screen.item(QStringLiteral("speed.1")));
    // 0.75 is exact in binary, so comparing with == is sound here. The value is read from the
    // test's own settings file, not from the picker.
    EXPECT_EQ(mic.env.settings().value(QStringLiteral("playbackRate")).toDouble(), 0.75);
    screen.grabBoth(QStringLiteral("speed-slower"));
}

TEST_F(RecordingControlsViewTest, QualityBannerShowsTheVerdictAndWarnings)
{
    screen.resize(QSize(358, 120));
    // An accepted take can still carry warnings: here both ends are abrupt, and the warning
    // appears beside the success colour.
    screen.show("QualityBanner", {{QStringLiteral("quality"), QStringLiteral("ok")},
                                  {QStringLiteral("measurement"),
                                   QVariantMap{{QStringLiteral("startsAbruptly"), true}, {QStringLiteral("endsAbruptly"), true}}}});
    QQuickItem *icon = screen.item(QStringLiteral("quality.icon"));
    EXPECT_EQ(icon->property("color").value<QColor>(), Theme::instance()->colors()->success());
    EXPECT_TRUE(screen.item(QStringLiteral("quality.warning"))->isVisible());
    screen.grabBoth(QStringLiteral("quality-ok-warnings"));

    screen.show("QualityBanner", {{QStringLiteral("quality"), QStringLiteral("tooQuiet")},
                                  {QStringLiteral("measurement"), QVariantMap{{QStringLiteral("startsAbruptly"), true}}}});
    // The take starts abruptly here as well, but with a failed verdict the warning is left out. It
    // is not created at all, so the lookup gives null instead of a hidden item.
    EXPECT_EQ(screen.item(QStringLiteral("quality.warning")), nullptr);
    EXPECT_EQ(screen.item(QStringLiteral("quality.message"))->property("text").toString(),
              QStringLiteral("Too quiet. Please move closer to the microphone."));
    const auto [light, dark] = screen.grabBoth(QStringLiteral("quality-too-quiet"));
    // The check below reads the icon's live colour and expects the dark one, so it relies on the
    // grab leaving the theme in its dark appearance.
    Q_UNUSED(light)
    EXPECT_EQ(screen.item(QStringLiteral("quality.icon"))->property("color").value<QColor>(), darkPalette()->warning());
}

TEST_F(RecordingControlsViewTest, LevelMeterFillsHalfAtMinusThirty)
{
    screen.resize(QSize(300, 10));
    QQuickItem *meter = screen.show("LevelMeter", {{QStringLiteral("levelDBFS"), -30.0}, {QStringLiteral("peakDBFS"), -12.0}});
    ASSERT_NE(meter, nullptr);
    // The bar's width is animated, so the test waits for its final value. Half of 300 points at
    // -30 fits a scale from -60 to 0: (-30 + 60) / 60 × 300 = 150.
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.item(QStringLiteral("level.bar"))->width() == 150; }));
    const auto [light, dark] = screen.grabBoth(QStringLiteral("level-half"));
    EXPECT_TRUE(nearColour(light.pixelColor(75, 5), miccolor::systemGreen.resolve(ColorScheme::light)));
    EXPECT_TRUE(nearColour(dark.pixelColor(75, 5), miccolor::systemGreen.resolve(ColorScheme::dark)));
    // x = 75 is the middle of the filled half and x = 225 the middle of the empty one. In a check
    // that colours differ, the wider tolerance of 30 asks for more: even a roughly similar green
    // would fail.
    EXPECT_FALSE(nearColour(light.pixelColor(225, 5), miccolor::systemGreen.resolve(ColorScheme::light), 30));

    meter->setProperty("peakDBFS", -0.5);
    // A level above 0 must stop at the full width: on the same scale 3 would give 315 points, more
    // than the meter has.
    meter->setProperty("levelDBFS", 3.0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.item(QStringLiteral("level.bar"))->width() == 300; }));
    const auto [redLight, redDark] = screen.grabBoth(QStringLiteral("level-clipping"));
    EXPECT_TRUE(nearColour(redLight.pixelColor(225, 5), miccolor::systemRed.resolve(ColorScheme::light)));
    Q_UNUSED(redDark)
}

TEST_F(RecordingControlsViewTest, WaveformDrawsOneBarPerWindowMarksTheSpanAndMapsTaps)
{
    screen.resize(QSize(900, 72));
    // 1000 samples over 900 points do not divide evenly into bars: at 3 points a bar there are 300
    // windows of about 3.3 samples each.
    QList<float> take(1000);
    for (qsizetype i = 0; i < take.size(); ++i)
        take[i] = 0.5f * float(std::sin(double(i) / 40.0));
    // The duration is given separately and need not match the number of samples. The highlight
    // starts and ends at 1.0 s, so it has no length, yet it must still be drawn; its place is 1.0
    // / 2.0 × 900 = 450.
    QQuickItem *view = screen.show("WaveformView", {{QStringLiteral("samples"), QVariant::fromValue(take)},
                                                   {QStringLiteral("duration"), 2.0},
                                                   {QStringLiteral("highlight"), QVariantList{1.0, 1.0}}});
    ASSERT_NE(view, nullptr);
    auto *canvas = qobject_cast<WaveformCanvas *>(screen.item(QStringLiteral("waveform.canvas")));
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->bars().size(), 300u);
    const auto [light, dark] = screen.grabBoth(QStringLiteral("waveform"));
    Q_UNUSED(dark)
    // A bar at x = 3i + 1 is accent; the gap between two bars is not.
    const QColor accent = lightPalette()->accent();
    // The sine starts at zero, so the first bar is very short. Halfway down the 72-point view is
    // where even such a bar can be seen.
    EXPECT_TRUE(nearColour(light.pixelColor(1, 36), accent, 40));
    EXPECT_FALSE(nearColour(light.pixelColor(3, 70), accent, 40));
    // The 2-point mark of 1.0–1.0 s sits in the middle, behind the bars, the full height of the view.
    for (const QPoint p : {QPoint(450, 6), QPoint(451, 66)})
        EXPECT_TRUE(nearColour(light.pixelColor(p), test::blend(accent, 0.18, lightPalette()->background()), 6))
            << light.pixelColor(p).name().toStdString();
    // Four points left of the mark's centre the background is plain, so the mark has not spread
    // beyond its narrow width.
    EXPECT_TRUE(nearColour(light.pixelColor(446, 6), lightPalette()->background()));

    QSignalSpy tapped(view, SIGNAL(tapped(double)));
    QTest::mouseClick(&screen.window, Qt::LeftButton, {}, QPoint(899, 36));
    // The next line reads the first recorded signal, so the test has to stop here if there is
    // none.
    ASSERT_EQ(tapped.count(), 1);
    // A tap at x becomes x / width × duration, here 899 / 900 of 2 seconds, about 1.998.
    EXPECT_NEAR(tapped.first().first().toDouble(), 2.0 * 899 / 900, 1e-9);
    view->setProperty("duration", 0.0);
    QTest::mouseClick(&screen.window, Qt::LeftButton, {}, QPoint(450, 36));
    EXPECT_EQ(tapped.count(), 1) << "a take without length ignores taps";
    screen.grabBoth(QStringLiteral("waveform-no-duration"));
}

TEST_F(RecordingControlsViewTest, AWaveformTakesSamplesFromQml)
{
    screen.resize(QSize(300, 72));
    QQmlComponent component(&screen.engine);
    // The samples arrive as a JavaScript array and not as the QList<float> of the test above, so
    // this covers the conversion. Three samples at 16000 a second last 3 / 16000 seconds.
    component.setData("import Quendal\nWaveformView { samples: [0.1, -0.5, 0.25]; duration: 3 / 16000 }\n", QUrl());
    // The caller owns what create() returns. Declared after the component and inside the test, the
    // view is gone before the engine. On an error in the QML it is null, and the component holds
    // the reason.
    std::unique_ptr<QObject> view(component.create());
    ASSERT_NE(view, nullptr) << component.errorString().toStdString();
    auto *canvas = view->findChild<WaveformCanvas *>(QStringLiteral("waveform.canvas"));
    ASSERT_NE(canvas, nullptr);
    // This view is never put into a window, so the canvas is given its width by hand.
    canvas->setWidth(300);
    const std::vector<float> bars = canvas->bars();
    // 300 points have room for 100 bars, but there are never more bars than samples.
    ASSERT_EQ(bars.size(), 3u);
    // The middle sample is -0.5: its bar is positive, so the size counts and not the sign, and it
    // is scaled instead of staying at 0.5.
    EXPECT_FLOAT_EQ(bars[1], 0.8f);
}
