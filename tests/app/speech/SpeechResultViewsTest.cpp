// The voice ribbon's model (touches to frames, slots), and the result view, the sound row, the
// ribbon and its key drawn offscreen for a take with fine, uncertain and flagged sounds, in the
// light and the dark appearance (frames under build/tests/output/speech/).
#include <gtest/gtest.h>

#include <QImage>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

#include "ResultViewSupport.h"
#include "app/ui/ShellFonts.h"
#include "app/speech/views/AssessmentResultModel.h"
#include "app/speech/views/SoundRowModel.h"
#include "app/speech/views/SpeechColors.h"
#include "app/speech/views/VoiceRibbonCanvas.h"
#include "app/speech/views/VoiceRibbonModel.h"
#include "core/visuals/RibbonGeometry.h"
#include "support/ColourChecks.h"
#include "support/NextFrame.h"
#include "support/OffscreenView.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using namespace quendal::testing;
using quendal::test::nearColour;

namespace {

// t a n ə: 8, 13, 7 and 12 frames, loudest in the middle of the vowel.
std::vector<RibbonFrame> ribbonFrames(double stretch)
{
    // The counts are template frames at normal speed, 40 in all. Each sound is stretched and
    // rounded on its own, halves going up, so 1.5 gives 12 + 20 + 11 + 18 = 61 frames, 1.1 gives 9
    // + 14 + 8 + 13 = 44, and 0.5 gives 4 + 7 + 4 + 6 = 21. The tests below count on these totals.
    const std::pair<const char *, int> sounds[] = {{"t", 8}, {"a", 13}, {"n", 7}, {"ə", 12}};
    std::vector<RibbonFrame> frames;
    for (const auto &[cls, count] : sounds)
        for (int i = 0; i < int(std::lround(count * stretch)); ++i)
            frames.push_back({0.25 + 0.7 * std::sin(3.14159 * (i + 0.5) / (count * stretch)), std::string(cls)});
    // The first and last frames keep their loudness but lose their sound class, so every ribbon
    // also has frames that belong to no sound. The frame count stays the same.
    frames.front().phoneClass.reset();
    frames.back().phoneClass.reset();
    return frames;
}

// The label ranges are half open and must follow the frame counts of the unstretched ribbon: 0 to
// 8, 8 to 21, 21 to 28, 28 to 40. The last label shows the letter "e" while its sound class is
// "ə".
RibbonTemplate tanteTemplate()
{
    RibbonTemplate t;
    t.word = "tante";
    t.frames = ribbonFrames(1.0);
    t.labels = {{"t", "t", 0, 8}, {"a", "a", 8, 21}, {"n", "n", 21, 28}, {"e", "ə", 28, 40}};
    return t;
}

// Gives the point in scene coordinates, rounded to whole pixels, as the simulated clicks on the
// window need it. The item must already be laid out, or the click lands where it used to be.
QPoint centreOf(const QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// Googletest builds a new fixture for each test, so the models start unset every time and nothing
// a test sets carries over to the next.
class SpeechResultViews : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the fonts are there before a view measures
    // its texts.
    static void SetUpTestSuite() { ShellFonts::install(); }

    // Members are built from top to bottom and destroyed in reverse, so the environment is in
    // place before the models and the screen, and goes last.
    TempAppEnvironment env;
    // The models outlive the views that show them.
    AssessmentResultModel result{LearnLanguage::de};
    SoundRowModel row;
    VoiceRibbonModel ribbon;
    VoiceRibbonModel empty;
    OffscreenView screen{QStringLiteral("speech")};
};

} // namespace

// Drives the model directly, without a view: the host's callbacks first, then the slot count, then
// the change signal.
TEST(VoiceRibbonModel, TouchesBecomeTapsAndScrubsForTheHost)
{
    VoiceRibbonModel ribbon; // no template: 50 slots across 70 points, one point per frame
    std::vector<int> taps;
    std::vector<std::optional<int>> scrubs;
    ribbon.press(20, 40);
    ribbon.release(20, 40, 70, 170); // nobody listens: nothing
    ribbon.setOnTapFrame([&](int f) { taps.push_back(f); });
    ribbon.setOnScrub([&](std::optional<int> f) { scrubs.push_back(f); });

    // This touch wanders about 3 points, which still counts as a tap. The tap reports the frame
    // under the press, not under the release: with frames starting 8 points in, 20.5 gives 12,
    // while 23 would have given 15.
    ribbon.press(20.5, 40);
    ribbon.move(23, 42, 70, 170);
    ribbon.release(23, 42, 70, 170);
    ribbon.press(20, 40);
    // Six points from the press is far enough to scrub. The two moves report 26 - 8 = 18 and 40 -
    // 8 = 32; the release then reports no frame, and no tap is added.
    ribbon.move(26, 40, 70, 170);
    ribbon.move(40, 40, 70, 170);
    ribbon.release(40, 40, 70, 170);
    EXPECT_EQ(taps, (std::vector<int>{12}));
    EXPECT_EQ(scrubs, (std::vector<std::optional<int>>{18, 32, std::nullopt}));

    // While live the template's length sets the slots; afterwards the longer ribbon does.
    auto t = tanteTemplate();
    ribbon.setTemplate(t);
    ribbon.setLive(true);
    // The template has 40 frames, so a live ribbon gets 20 slots to spare. The 61 user frames set
    // next do not widen it until live is switched off.
    EXPECT_EQ(ribbon.frameSlots(), 60);
    ribbon.setUserFrames(ribbonFrames(1.5));
    EXPECT_EQ(ribbon.frameSlots(), 60);
    ribbon.setLive(false);
    EXPECT_EQ(ribbon.frameSlots(), 61);
    ribbon.setUserFrames(ribbonFrames(0.5));
    // The take is now 21 frames long, shorter than the template, so the template's 40 frames
    // decide.
    EXPECT_EQ(ribbon.frameSlots(), 40);

    // The spy starts only here, so the changes above are not counted. The three setters that
    // follow repeat values the model already holds.
    QSignalSpy changed(&ribbon, &VoiceRibbonModel::changed);
    ribbon.setTemplate(t);
    ribbon.setSelectedMarker(std::nullopt);
    ribbon.setLive(false);
    EXPECT_EQ(changed.count(), 0); // equal values notify nobody
    ribbon.setSelectedMarker(0);
    ribbon.setPlayheadFrame(3);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(ribbon.property("selectedMarker"), QVariant(0));
    // An optional without a value reaches QML as an invalid QVariant, which tells "no frame" apart
    // from frame 0.
    EXPECT_FALSE(ribbon.property("scrubFrame").isValid());
}

// Frames without a sound, consonants and central vowels each get their own grey; the other vowels
// take the colour of their tone.
TEST(VoiceRibbonCanvas, RunsAreColouredByTheirVowelsTone)
{
    struct Case {
        std::optional<std::string> phoneClass;
        ThemeColor colour;
    };
    const Case cases[] = {
        {std::nullopt, speechcolor::gray4},
        {"t", speechcolor::gray3},
        {"ʁ", speechcolor::gray3},
        {"a", speechcolor::tone(SoundVisual::Tone::open)},
        {"y", speechcolor::tone(SoundVisual::Tone::front)},
        {"ə", speechcolor::gray2}, // a central vowel
    };
    for (const auto &c : cases)
        EXPECT_EQ(VoiceRibbonCanvas::runColor(c.phoneClass), c.colour) << c.phoneClass.value_or("none");
    // These two lines pin actual colour values, since the table above compares theme colours only
    // with each other.
    EXPECT_EQ(speechcolor::tone(SoundVisual::Tone::front).resolve(ColorScheme::dark), QColor(41, 120, 245));
    EXPECT_EQ(speechcolor::tone(SoundVisual::Tone::midBack).resolve(ColorScheme::light), QColor(237, 102, 51));
}

TEST_F(SpeechResultViews, ResultViewOfATakeWithEveryVerdict)
{
    // Four sounds in these words are not fine: the "ə" of the first word, the "ʁ" of the second,
    // and the "y" and "ɐ" of the third. The view is expected to show four hints, numbered 0 to 3.
    const WordResults words{
        word("Guten", std::vector<Phone>{phone("ɡ"), phone("u"), phone("t"), phone("ə", Verdict::uncertain), phone("n")}),
        word("Morgen,", std::vector<Phone>{phone("m"), phone("ɔ"), phone("ʁ", Verdict::flagged, "x"), phone("ɡ"),
                                            phone("ə"), phone("n")}),
        word("Tür", std::vector<Phone>{phone("t"), phone("y", Verdict::flagged, "u"), grey("ɐ", Verdict::uncertain)}),
    };
    result.setResults(words);
    // The middle word is selected so that the later tap on the third can show that a tap alone
    // does not move the highlight.
    result.setSelected(words[1].id);
    // The model is passed as a plain QObject pointer, so the view works on the fixture's own
    // object and later setter calls show up in it. The assertion ends the test here, because the
    // items looked up below would not exist.
    ASSERT_NE(screen.show("AssessmentResultView", {{"result", QVariant::fromValue<QObject *>(&result)}}), nullptr);

    EXPECT_TRUE(screen.item("result.caption")->isVisible());
    ASSERT_NE(screen.item("result.hint.3"), nullptr);
    EXPECT_EQ(screen.item("result.hint.4"), nullptr);
    // A hint card keeps its natural width up to the width offered.
    EXPECT_LE(screen.item("result.hint.0")->width(), 390.0);
    screen.resize(QSize(1400, 844));
    // The positioners lay out on the next frame: the cards then keep their own widths.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return screen.item("result.hint.0")->width() != screen.item("result.hint.3")->width(); }));
    // In a window 1400 points wide, a card under 1000 has kept its own width rather than filled
    // the row.
    EXPECT_LT(screen.item("result.hint.0")->width(), 1000.0);
    // Back to the narrow size before the pictures are taken and the chip is clicked.
    screen.resize(QSize(390, 844));

    // The margin of 60 shows that the appearance really switched between the two grabs.
    const auto [light, dark] = screen.grabBoth("result-view");
    EXPECT_GT(OffscreenView::brightness(light), OffscreenView::brightness(dark) + 60);
    // The headline's symbol is drawn in the flagged orange of each appearance.
    const QQuickItem *symbol = screen.item("result.headline.symbol");
    const QPointF centre = symbol->mapToScene(QPointF(symbol->width() / 2, symbol->height() / 2));
    // Searches 13 by 13 pixels around the centre, because the exact centre of a symbol need not be
    // painted in its main colour. Scene coordinates serve as image pixels, so the grab must have
    // one pixel per point.
    const auto hasColour = [&](const QImage &frame, QColor colour) {
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx)
                if (nearColour(frame.pixelColor(int(centre.x()) + dx, int(centre.y()) + dy), colour, 4))
                    return true;
        return false;
    };
    EXPECT_TRUE(hasColour(light, palette::warning.resolve(ColorScheme::light)));
    EXPECT_TRUE(hasColour(dark, palette::warning.resolve(ColorScheme::dark)));

    // A tap on a chip reaches the host once; the highlight stays until the host moves it.
    std::vector<std::string> tapped;
    result.setOnTapWord([&](const Word &w) { tapped.push_back(w.word); });
    QTest::mouseClick(&screen.window, Qt::LeftButton, {}, centreOf(screen.item("result.chip.Tür")));
    EXPECT_EQ(tapped, (std::vector<std::string>{"Tür"}));
    EXPECT_TRUE(result.chips()->get(1).value("selected").toBool());

    // Goes from three words to one with an uncertain sound, then to one whose sounds are all fine.
    // Only the last state is checked: a single word needs no chips to choose from, and the caption
    // is gone.
    result.setResults({words[0]});
    result.setResults({word("Tat", std::vector<Phone>{phone("t"), phone("a"), phone("t")})});
    EXPECT_FALSE(screen.item("result.chips")->isVisible());
    EXPECT_FALSE(screen.item("result.caption")->isVisible());
    screen.grabBoth("result-view-fine");
}

TEST_F(SpeechResultViews, SoundRowsInThreeSizes)
{
    TableSyllables syllables({{"Morgen", {"Mor", "gen"}}, {"Türen", {"Tü", "ren"}}});
    row.setSyllableSource(&syllables);
    row.setWord("Türen");
    row.setPhones({phone("t"), phone("y", Verdict::flagged, "u"), phone("ʁ", Verdict::uncertain), grey("ə"),
                   phone("n")});
    // The range is half open: 2 to 5 covers the last three of the five sounds, which are those of
    // the syllable "ren".
    row.setHighlight(IndexRange{2, 5});
    ASSERT_NE(screen.show("SoundRowView", {{"row", QVariant::fromValue<QObject *>(&row)}}), nullptr);
    screen.resize(QSize(390, 120));
    EXPECT_TRUE(screen.item("soundRow.note")->isVisible());
    EXPECT_TRUE(screen.item("soundRow.heard")->isVisible());
    const auto [light, dark] = screen.grabBoth("sound-row");
    EXPECT_GT(OffscreenView::brightness(light), OffscreenView::brightness(dark) + 60);

    std::vector<int> taps;
    row.setOnTap([&](int i) { taps.push_back(i); });
    // The cells get their places when a frame is drawn, so the click position may be worked out
    // only after this wait.
    ASSERT_TRUE(waitForFrame(screen.window));
    QTest::mouseClick(&screen.window, Qt::LeftButton, {}, centreOf(screen.item("soundRow.cell.1")));

    row.setWord("");
    row.setHighlight(IndexRange{1, 2});
    ASSERT_TRUE(waitForFrame(screen.window));
    const QQuickItem *firstCell = screen.item("soundRow.cell.0");
    // The second letter group of the first cell ("ü").
    QTest::mouseClick(&screen.window, Qt::LeftButton, {},
                      firstCell->mapToScene(QPointF(firstCell->width() * 0.7, 15)).toPoint());
    // Taps report indices into the list of sounds. The click on the second cell gives 2, the "ʁ"
    // that begins its syllable; the click on "ü" gives 1, the "y".
    EXPECT_EQ(taps, (std::vector<int>{2, 1}));
    screen.grabBoth("sound-row-letters");
    row.setLarge(true);
    screen.grabBoth("sound-row-large");
    EXPECT_FALSE(screen.item("soundRow.note")->isVisible());
    // Large is switched off first so that the last picture and check show the compact size alone.
    row.setLarge(false);
    row.setCompact(true);
    screen.grabBoth("sound-row-compact");
    EXPECT_FALSE(screen.item("soundRow.heard")->isVisible());
}

TEST_F(SpeechResultViews, VoiceRibbonWithTemplateLearnerAndMarkers)
{
    ribbon.setTemplate(tanteTemplate());
    // Stretched by 1.1 the take has 44 frames, more than the template's 40, so it sets the slot
    // count. The marker ranges below follow its rounded sound lengths: 9, 14, 8 and 13 frames.
    const auto user = ribbonFrames(1.1);
    ribbon.setUserFrames(user);
    ribbon.setMarkers({{0, 9, Verdict::fine, 0}, {9, 23, Verdict::flagged, 1}, {23, 31, Verdict::uncertain, 2},
                       {31, 44, Verdict::fine, 3}});
    ribbon.setSelectedMarker(1);
    ribbon.setPlayheadFrame(30);
    ASSERT_NE(screen.show("VoiceRibbonView", {{"ribbon", QVariant::fromValue<QObject *>(&ribbon)}}), nullptr);
    screen.resize(QSize(390, 170));
    const auto [light, dark] = screen.grabBoth("voice-ribbon");

    // The learner's band over the middle of its vowel is the open tone's colour, in both appearances.
    const RibbonGeometry::Grid grid(390, 170, ribbon.frameSlots());
    // Frame 16 is the middle of the vowel's range, 9 to 23, and well away from the playhead at 30,
    // whose line would cover the band's colour.
    const QPoint inVowel(int(grid.x(16)), int(grid.centreY()));
    // Resolved for the light appearance only, yet compared with both pictures: this tone is the
    // same in light and dark.
    const QColor open = speechcolor::tone(SoundVisual::Tone::open).resolve(ColorScheme::light);
    EXPECT_TRUE(nearColour(light.pixelColor(inVowel), open, 4)) << light.pixelColor(inVowel).name().toStdString();
    EXPECT_TRUE(nearColour(dark.pixelColor(inVowel), open, 4)) << dark.pixelColor(inVowel).name().toStdString();
    // The selected marker has its disc, the others none: the surface shows beside theirs.
    const auto markerDisc = [&](const QImage &frame, int frameIndex, int endFrame) {
        // Looks 9 points to the side of the marker's centre and 13 above the lower edge, beside
        // the marker's text but still within a disc if there is one.
        return frame.pixelColor(int(grid.soundCentre(frameIndex, endFrame)) + 9, 170 - 13);
    };
    EXPECT_FALSE(nearColour(markerDisc(light, 9, 23), palette::card.resolve(ColorScheme::light), 4));
    EXPECT_TRUE(nearColour(markerDisc(light, 31, 44), palette::card.resolve(ColorScheme::light), 4));

    // A tap reports its frame; a drag scrubs and ends with no frame.
    std::vector<int> taps;
    std::vector<std::optional<int>> scrubs;
    ribbon.setOnTapFrame([&](int f) { taps.push_back(f); });
    ribbon.setOnScrub([&](std::optional<int> f) { scrubs.push_back(f); });
    // Aiming at the middle of a slot keeps the cut to whole pixels from slipping into the frame
    // before.
    QTest::mouseClick(&screen.window, Qt::LeftButton, {}, QPoint(int(grid.x(20.5)), 80));
    QTest::mousePress(&screen.window, Qt::LeftButton, {}, QPoint(int(grid.x(10.5)), 80));
    // Three points are too few to start a scrub, so the first frame reported is 30, from the next
    // move.
    QTest::mouseMove(&screen.window, QPoint(int(grid.x(10.5)) + 3, 80));
    QTest::mouseMove(&screen.window, QPoint(int(grid.x(30.5)), 80));
    QTest::mouseRelease(&screen.window, Qt::LeftButton, {}, QPoint(int(grid.x(30.5)), 80));
    EXPECT_EQ(taps, (std::vector<int>{20}));
    EXPECT_EQ(scrubs, (std::vector<std::optional<int>>{30, std::nullopt}));

    // While recording: the growing end, more room, and a scrub line.
    ribbon.setMarkers({});
    ribbon.setSelectedMarker(std::nullopt);
    ribbon.setPlayheadFrame(std::nullopt);
    // The first 25 of the 44 frames stand for a take still being recorded; the scrub frame 12 lies
    // within them.
    ribbon.setUserFrames(std::vector<RibbonFrame>(user.begin(), user.begin() + 25));
    ribbon.setLive(true);
    ribbon.setScrubFrame(12);
    screen.grabBoth("voice-ribbon-live");

    // Nothing but the surface over 50 slots.
    ASSERT_NE(screen.show("VoiceRibbonView", {{"ribbon", QVariant::fromValue<QObject *>(&empty)}}), nullptr);
    screen.resize(QSize(390, 170));
    // The point checked below, 195 by 85, is the middle of the view, where a ribbon's band would
    // run if there were frames.
    const auto [emptyLight, emptyDark] = screen.grabBoth("voice-ribbon-empty");
    EXPECT_TRUE(nearColour(emptyLight.pixelColor(195, 85), palette::card.resolve(ColorScheme::light), 4));
    EXPECT_TRUE(nearColour(emptyDark.pixelColor(195, 85), palette::card.resolve(ColorScheme::dark), 4));

    // The key needs no model, so it is shown without properties, first at the ribbon's width and
    // then at about half of it.
    ASSERT_NE(screen.show("RibbonKey"), nullptr);
    screen.resize(QSize(390, 30));
    screen.grabBoth("ribbon-key");
    screen.resize(QSize(200, 30)); // too narrow: the texts shrink
    EXPECT_LT(screen.item("ribbonKey.row")->implicitWidth(), 390);
    screen.grabBoth("ribbon-key-narrow");
}
