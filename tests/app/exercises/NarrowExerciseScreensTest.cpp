// The exercise screens on the narrowest phone (360 points): the pieces of an ordering card side
// by side without overlapping, and the sounds of a long dialog line wrapping inside the window,
// every text whole.
#include <gtest/gtest.h>

#include <QQuickItem>

#include "app/exercises/DialogModel.h"
#include "app/exercises/GrammarRoundModel.h"
#include "tests/app/exercises/ExerciseRig.h"
#include "tests/app/exercises/GrammarFixtures.h"
#include "tests/app/lessons/StepRig.h"
#include "tests/support/LayoutChecks.h"
#include "tests/support/NextFrame.h"
#include "tests/support/OffscreenView.h"

using namespace quendal;
using namespace quendal::testing;

// Checks the layout twice, once with all five pieces on offer and once with two of them placed,
// since placing changes both rows.
TEST(NarrowExerciseScreensTest, OrderingPiecesNeverOverlap)
{
    ExerciseRig rig;
    GrammarRoundModel order;
    // Four pieces are a single word and one has seven, so the row mixes short pieces with one that
    // is hard to fit on a narrow screen.
    order.open({rig.services(), {}, {}},
               topicOf({orderCard("o", {"Was", "das", "Hier", "ist", "ein sehr langes Satzstück mit vielen Wörtern"})}));
    OffscreenView screen{"exercises", QSize(360, 720)};
    ASSERT_TRUE(screen.show("GrammarRoundView", {{"exercise", QVariant::fromValue<QObject *>(&order)}}));
    // The round opens on the rule card; the ordering card with its pieces comes up after
    // startCards.
    order.startCards();
    ASSERT_TRUE(waitForFrame(screen.window));
    QQuickItem *offered = screen.item("grammar.offered");
    ASSERT_TRUE(offered);
    EXPECT_EQ(overlappingChildren(offered), QStringList{});
    // x is relative to the parent, so it compares directly with the parent's width. The half point
    // absorbs rounding: in a row 300 wide, a right edge at 300.5 still passes.
    for (QQuickItem *piece : offered->childItems())
        EXPECT_LE(piece->x() + piece->width(), offered->width() + 0.5) << piece->objectName().toStdString();
    EXPECT_EQ(textFaults(screen.window), QStringList{});
    screen.grabBoth("grammar-order-360");

    // Indexes do not move up when a piece leaves: 4 still names the fifth piece although one of
    // the five is already placed.
    order.placeChunk(0);
    order.placeChunk(4);
    // Items get their new positions while a frame is prepared, so geometry read before this wait
    // could still be the old one.
    ASSERT_TRUE(waitForFrame(screen.window));
    ASSERT_TRUE(screen.item("grammar.placedPieces"));
    EXPECT_EQ(overlappingChildren(screen.item("grammar.placedPieces")), QStringList{});
    EXPECT_EQ(overlappingChildren(offered), QStringList{});
    EXPECT_EQ(textFaults(screen.window), QStringList{});
    screen.grabBoth("grammar-order-placed-360");
}

TEST(NarrowExerciseScreensTest, TheSoundsOfALongLineWrapInsideTheWindow)
{
    ExerciseRig rig;
    const Dialog *content = rig.content->dialog("kennenlernen");
    ASSERT_TRUE(content);
    DialogModel dialog;
    dialog.open(rig.services(), *content);
    OffscreenView screen{"exercises", QSize(360, 720)};
    ASSERT_TRUE(screen.show("DialogView", {{"exercise", QVariant::fromValue<QObject *>(&dialog)}}));
    rig.playUntilTheLearnersLine(dialog);
    ASSERT_TRUE(dialog.dockShown());
    // Twelve words of two syllables each, one of them flagged.
    SpeakOutcome take;
    for (int word = 0; word < 12; ++word) {
        // Each entry is the index in phones where a word begins: 0, 6, 12 and so on up to 66, with
        // 72 sounds in all. It has to be taken before the word's sounds are appended.
        take.wordStarts.push_back(take.phones.size());
        for (const char *phone : {"m", "a", "n", "t", "ə", "l"})
            take.phones.push_back({phone, 0.0, PhonemeScoring::Verdict::fine, std::nullopt, 0, 0, true});
    }
    // Index 7 is the second sound of the second word (6 + 1). It keeps the expected "a", so the
    // words stay the same and one cell differs.
    take.phones[7] = {"a", 0.0, PhonemeScoring::Verdict::flagged, std::string("ɔ"), 0, 0, true};
    // Hands the made-up result straight to the model for the line it stands on, so no recording or
    // scoring is needed.
    dialog.handleOutcome(take, dialog.index());
    ASSERT_TRUE(waitForFrame(screen.window));
    ASSERT_TRUE(screen.item("dialog.result"));
    ASSERT_TRUE(screen.item("soundRow.cells"));
    // A single row would be about one cell high, so a height above two cells shows that the cells
    // wrapped.
    EXPECT_GT(screen.item("soundRow.cells")->height(), 2 * screen.item("soundRow.cell.0")->height())
        << "the cells take several rows";
    EXPECT_EQ(textFaults(screen.window), QStringList{});
    screen.grabBoth("dialog-long-line-360");
}
