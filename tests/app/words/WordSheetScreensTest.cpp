/*
 * Shows the own-word and import sheets in an offscreen window and checks what a learner sees and
 * what a click changes. Each test opens a C++ model over a rig's stores, hands it to the QML sheet
 * as its `model` property, then finds items by name and clicks them. Results are read back from
 * the items, the model, the sheet's `closed(bool)` signal and the stores. Rig, model and screen
 * are declared in that order, so the window goes before the model it shows, and the model before
 * the stores it uses.
 */
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QSignalSpy>

#include "support/LayoutChecks.h"
#include "support/OffscreenView.h"
#include "tests/app/words/WordSheetRig.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

QVariantMap withModel(QObject *model) { return {{"model", QVariant::fromValue(model)}}; }

// `at` is in the item's own coordinates and has to fall inside it; the smaller {10, 10} serves the
// save and cancel buttons.
void click(OffscreenView &screen, QQuickItem *item, QPointF at = {20, 20})
{
    // A failed ASSERT leaves only this helper: the test is marked as failed but carries on after
    // the call.
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(&screen.window, Qt::LeftButton, {}, item->mapToScene(at).toPoint());
}

} // namespace

TEST(WordSheetScreens, NewWordSheetWithTheDictionaryNote)
{
    WordSheetRig rig;
    ASSERT_TRUE(rig.loaded);
    OwnWordModel model;
    model.open(rig.ownSetup());
    // Typed in lower case, yet the note below shows the dictionary's "der Tisch", so the lookup
    // ignores case.
    model.setText("tisch");

    OffscreenView screen{"words"};
    QQuickItem *sheet = screen.show("OwnWordSheet", withModel(&model));
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(screen.item("addword.note")->isVisible());
    EXPECT_EQ(screen.item("addword.note.text")->property("text").toString(), "In our dictionary: der Tisch");
    EXPECT_TRUE(screen.item("addword.reviewSection")->isVisible());
    EXPECT_FALSE(screen.item("addword.suggest")->isVisible()) << "the fake answers in virtual time";
    // Filled in from the Turkish file, since the rig's default native language is "tr"; the fake
    // translator would have given "tr:" and the text.
    EXPECT_EQ(screen.item("addword.translation.input")->property("text").toString(), "masa");
    const auto [light, dark] = screen.grabBoth("own-word-new");
    // The margin makes sure the two appearances really differ, not just by a few pixels.
    EXPECT_GT(OffscreenView::brightness(light), OffscreenView::brightness(dark) + 40);

    // With the service available the button shows; a failure shows its text.
    rig.settle();
    // Set before `suggest()`, because the fake decides on success when it is asked. The second
    // `settle()` then delivers the failure.
    rig.translator->fails = true;
    model.suggest();
    rig.settle();
    EXPECT_TRUE(screen.item("addword.suggest")->isVisible());
    EXPECT_TRUE(screen.item("addword.translateFailed")->isVisible());
    screen.grabBoth("own-word-suggest-failed");

    // Add stores the word and closes the sheet.
    QSignalSpy closed(sheet, SIGNAL(closed(bool)));
    click(screen, screen.item("addword.save"), {10, 10});
    // An ASSERT, since reading the first signal below needs one to exist.
    ASSERT_EQ(closed.count(), 1);
    EXPECT_TRUE(closed.at(0).at(0).toBool());
    // `stored()` ignores case, so this proves that the word was saved, not how it was spelled.
    EXPECT_TRUE(rig.stored("Tisch"));
}

TEST(WordSheetScreens, EditSheetKeepsTheTextFixed)
{
    WordSheetRig rig;
    ASSERT_TRUE(rig.loaded);
    rig.wordList->add("Spaten", std::string("own"));
    OwnWordModel model;
    // Set before `open()`: with an existing text the sheet edits that word, so its field is
    // read-only and the review section is hidden.
    model.setProperty("existingText", "Spaten");
    model.open(rig.ownSetup());

    OffscreenView screen{"words"};
    QQuickItem *sheet = screen.show("OwnWordSheet", withModel(&model));
    ASSERT_NE(sheet, nullptr);
    QQuickItem *text = screen.item("addword.text.input");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->property("readOnly").toBool());
    EXPECT_FALSE(screen.item("addword.reviewSection")->isVisible());
    // "Spaten" reaches the vocabulary as an own word, but the note still counts it as missing from
    // the dictionary.
    EXPECT_EQ(screen.item("addword.note.text")->property("text").toString(),
              "Not in our dictionary. Check the spelling, then enter article and translation yourself.");
    screen.grabBoth("own-word-edit");

    QSignalSpy closed(sheet, SIGNAL(closed(bool)));
    click(screen, screen.item("addword.bar.cancel"), {10, 10});
    ASSERT_EQ(closed.count(), 1);
    // The signal's argument tells the outcome: false after cancel, true after a save.
    EXPECT_FALSE(closed.at(0).at(0).toBool());
}

TEST(WordSheetScreens, ImportSheetShowsPastedTextPlainAndReviewsTheWords)
{
    WordSheetRig rig;
    ASSERT_TRUE(rig.loaded);
    WordImportModel model;
    model.open(rig.env.settings(), rig.importSetup());
    model.setRequest("Garten");
    // Three words in different shapes: two full lines with article, word, plural and translation,
    // and one with markup, an empty column and an example.
    model.setPasted("die | Tisch | Tische | masa\n"
                    "<b>Spaten</b> | | <i>kürek</i> | Der <u>Spaten</u> ist neu.\n"
                    "das | Beet | Beete | tarh");

    OffscreenView screen{"words"};
    // Tall enough for the rows and buttons clicked below, as clicks go to scene positions and
    // nothing here scrolls.
    screen.resize(QSize(390, 1900));
    QQuickItem *sheet = screen.show("WordImportSheet", withModel(&model));
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(screen.item("import.review")->isVisible());
    EXPECT_TRUE(screen.item("import.save")->isEnabled());
    EXPECT_TRUE(screen.item("import.chatgpt")->property("highlighted").toBool());
    EXPECT_TRUE(screen.item("import.claude")->isEnabled());

    // Markup in the answer stays text, in the editor and in the review.
    QQuickItem *row = screen.item("import.item.<b>spaten</b>");
    // The row's name is the lower-cased word with its tags kept, so finding it already shows that
    // the markup was not stripped.
    ASSERT_NE(row, nullptr);
    QQuickItem *word = row->findChild<QQuickItem *>("import.row.word");
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->property("text").toString(), "<b>Spaten</b>");
    EXPECT_EQ(word->property("textFormat").toInt(), 0) << "Text.PlainText";
    EXPECT_EQ(row->findChild<QQuickItem *>("import.row.example")->property("textFormat").toInt(), 0);
    EXPECT_EQ(screen.item("import.text.input")->property("textFormat").toInt(), 0);
    const auto [light, dark] = screen.grabBoth("import-review");
    EXPECT_GT(OffscreenView::brightness(light), OffscreenView::brightness(dark) + 40);

    // A tap on a row leaves its word out.
    click(screen, screen.item("import.item.beet"));
    // Three words were pasted, and leaving out "Beet" keeps two.
    EXPECT_EQ(model.keptCount(), 2);
    EXPECT_FALSE(screen.item("import.item.beet")->property("kept").toBool());

    // A chat button copies and opens.
    click(screen, screen.item("import.gemini"));
    EXPECT_EQ(rig.clipboard->copied.size(), 1);
    EXPECT_TRUE(screen.item("import.gemini")->property("highlighted").toBool());
    screen.grabBoth("import-after-chat");

    QSignalSpy closed(sheet, SIGNAL(closed(bool)));
    click(screen, screen.item("import.save"), {10, 10});
    ASSERT_EQ(closed.count(), 1);
    EXPECT_TRUE(closed.at(0).at(0).toBool());
    // The list started empty, so these are "Tisch" and "Spaten"; the word left out was not saved.
    EXPECT_EQ(rig.wordList->count(), 2);
}

TEST(WordSheetScreens, ImportSheetCopyLabelIsWholeOnTheNarrowestPhone)
{
    WordSheetRig rig;
    WordImportModel model;
    model.open(rig.env.settings(), rig.importSetup());
    model.setRequest("Garten");
    OffscreenView screen{"words", QSize(360, 1400)};
    ASSERT_TRUE(screen.show("WordImportSheet", withModel(&model)));
    click(screen, screen.item("import.copy"));
    // The label under test shows only after copying, so a click that missed would make the check
    // below meaningless.
    ASSERT_TRUE(model.copied());
    // The changed label is laid out with the next frame; measuring earlier could see the old one.
    ASSERT_TRUE(waitForFrame(screen.window));
    screen.grabBoth("import-copied-360");
    EXPECT_EQ(textFaults(screen.window), QStringList{}); // "Copied – paste it into any AI c…" before
}

TEST(WordSheetScreens, ImportSheetBeforeARequest)
{
    WordSheetRig rig;
    WordImportModel model;
    model.open(rig.env.settings(), rig.importSetup());
    // Not empty, but only a code fence and a table rule: the sheet has to say that it found no
    // words instead of showing an empty review.
    model.setPasted("```\n|---|\n```");

    OffscreenView screen{"words"};
    QQuickItem *sheet = screen.show("WordImportSheet", withModel(&model));
    ASSERT_NE(sheet, nullptr);
    // No request was set, so there is no prompt to copy, show or take to a chat.
    EXPECT_FALSE(screen.item("import.claude")->isEnabled());
    EXPECT_FALSE(screen.item("import.copy")->isEnabled());
    EXPECT_FALSE(screen.item("import.showPrompt")->isVisible());
    EXPECT_FALSE(screen.item("import.save")->isEnabled());
    EXPECT_TRUE(screen.item("import.noWords")->isVisible());
    EXPECT_FALSE(screen.item("import.review")->isVisible());
    screen.grabBoth("import-empty");
}
