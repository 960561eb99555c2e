// The spelling page and its practice drawn offscreen over the test rig, light and dark, at the
// phone widths: the typed word's chips, the alphabet playing with its cell lit and centred, the
// practice ready, and its result panel perfect and with a wrong code word. The page pushes the
// practice onto its navigation and the Speak tab's card opens the page.
#include <gtest/gtest.h>

#include <cmath>

#include <QDir>
#include <QQuickItem>

#include "app/freespeech/SpellingPageModel.h"
#include "app/freespeech/SpellingPracticeModel.h"
#include "app/words/WordsStores.h"
#include "support/OffscreenView.h"
#include "tests/app/freespeech/FreeSpeechRig.h"
#include "tests/app/words/WordsEnvironmentRig.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// Clicks the middle of the named item, given in scene coordinates as the window's mouse events
// need, then lets queued work run. A missing item ends only this helper: the ASSERT returns from
// tap(), and the calling test goes on with the failure recorded.
void tap(OffscreenView &screen, const char *name)
{
    QQuickItem *item = screen.item(QString::fromLatin1(name));
    ASSERT_NE(item, nullptr) << name;
    QTest::mouseClick(&screen.window, Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    settle();
}

} // namespace

TEST(SpellingView, TheWordTheTableAndTheAlphabetPlaying)
{
    FreeSpeechRig rig;
    OffscreenView screen{QStringLiteral("spelling")};
    QQuickItem *view = screen.show("SpellingView", {{"env", QVariant::fromValue<QObject *>(&rig.environment)}});
    ASSERT_NE(view, nullptr);
    auto *page = view->property("model").value<SpellingPageModel *>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(screen.item("spell.play")->property("text").toString(), "Play the whole alphabet");
    screen.grabBoth("page");

    // Text in the field changes what the play button does: it now offers to spell the word, where
    // the empty field offered the whole alphabet. That is why the text is emptied again before the
    // alphabet is played further down.
    page->setText(QStringLiteral("Schmidt"));
    settle();
    EXPECT_TRUE(screen.shows("spell.chips"));
    EXPECT_TRUE(screen.shows("spell.chip.4"));
    EXPECT_EQ(screen.item("spell.play")->property("text").toString(), "Spell it out");
    screen.grabBoth("word");

    tap(screen, "spell.table");
    EXPECT_TRUE(screen.shows("spell.tableMenu"));
    screen.grabAppearances("table-menu");
    tap(screen, "spell.table.nato");
    EXPECT_EQ(page->kindValue(), SpellingPageModel::Table::Nato);
    EXPECT_FALSE(screen.shows("spell.tableMenu"));

    // The whole alphabet: a cell deep down the grid is lit and scrolled to the middle.
    page->setText({});
    tap(screen, "spell.play");
    EXPECT_EQ(page->playing(), SpellingPageModel::Playing::Alphabet);
    // Each round moves the row on by one letter, from A at position 0: twenty rounds end at
    // position 20, which is U. Within a round the order counts: the voice's end is only queued, so
    // settle() must deliver it before the virtual clock passes the settling time and the pause.
    for (int i = 0; i < 20; ++i) {
        rig.devices.voice->finishAll();
        settle();
        rig.env.time().advance(SpellingSequencer::kSettle + SpellingSequencer::kPause);
    }
    EXPECT_EQ(page->scrollTarget(), 20);
    QQuickItem *cell = screen.item("spell.cell.U");
    ASSERT_NE(cell, nullptr);
    // Distance between the middle of the cell and the middle of the window, the same above and
    // below. The wait below wants it under half the window less one cell height: with a window of
    // 800 and a cell of 60 that is 340, so the whole cell is in sight with half a cell to spare.
    // The wait runs in real time, not on the rig's virtual clock.
    const auto offCentre = [&] {
        return std::abs(cell->mapToScene(QPointF(0, cell->height() / 2)).y() - screen.window.height() / 2.0);
    };
    // Near the end of the page the scroll stops at its bottom: the cell is in sight, not centred.
    EXPECT_TRUE(QTest::qWaitFor([&] { return offCentre() < screen.window.height() / 2.0 - cell->height(); }, 3000))
        << "the lit cell is out of sight by " << offCentre();
    EXPECT_EQ(screen.item("spell.play")->property("text").toString(), "Stop");
    screen.grabAppearances("alphabet-playing");
    page->togglePlaying();
    EXPECT_EQ(page->playing(), SpellingPageModel::Playing::Nothing);
}

TEST(SpellingView, ThePracticeFromReadyToItsResults)
{
    FreeSpeechRig rig;
    // One code word for each letter of "Mia", in order. The result comes from this prepared
    // answer, so it has to be set before the take is finished.
    rig.recognizer->answer = {{"Martha", 0.5, 0.9}, {"Ida", 1.0, 1.3}, {"Anton", 1.4, 1.9}};
    OffscreenView screen{QStringLiteral("spelling")};
    QQuickItem *view = screen.show("SpellingPracticeView", {{"env", QVariant::fromValue<QObject *>(&rig.environment)},
                                                            {"kind", int(SpellingPageModel::Table::GermanLegacy)},
                                                            {"word", QStringLiteral("Mia")}});
    ASSERT_NE(view, nullptr);
    auto *practice = view->property("model").value<SpellingPracticeModel *>();
    ASSERT_NE(practice, nullptr);
    // The take goes to the rig's own folder; this must be set before the first recording starts.
    practice->setTakeFile(QDir(rig.env.stores().folder).filePath(QStringLiteral("spelling.wav")));
    EXPECT_EQ(screen.item("spellPractice.target")->property("text").toString(), "Mia");
    EXPECT_EQ(screen.item("spellPractice.status")->property("text").toString(), "Hold to spell");
    EXPECT_TRUE(screen.item("spellPractice.hint")->property("text").toString().contains("“Martha, Ida, Anton”"));
    screen.grabBoth("practice-ready");

    // One whole take: record, deliver the sound, finish, wait for the check. It runs twice on the
    // same practice, and only the recognizer's answer differs. A timeout in the wait returns from
    // this lambda alone, so the expectations after the call still run and fail too.
    const auto spell = [&] {
        practice->startRecording();
        settle();
        rig.devices.mic->setAudio(FakeAudioInput::floatFormat(16000, 1), spokenTake(1.6));
        rig.devices.mic->deliverAll(1600);
        settle();
        practice->finishRecording();
        // Looked at before events run again: after a wait the check could already be over and its
        // panel gone.
        EXPECT_TRUE(screen.shows("spellPractice.checking"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return practice->take()->stage() != SpeakingStage::checking; }, 10000));
        settle();
    };
    spell();
    EXPECT_TRUE(screen.shows("spellPractice.result"));
    EXPECT_EQ(screen.item("spellResult.headline")->property("text").toString(), "All letters correct");
    EXPECT_EQ(screen.item("spellResult.heard")->property("text").toString(), "Heard: Martha, Ida, Anton");
    EXPECT_FALSE(screen.shows("spellResult.extra"));
    screen.grabBoth("practice-perfect");

    // M and A match, "Otto" stands where "Ida" belongs, and "Zeppelin" is left over after the
    // third letter. The headline counts the word's letters, not the words heard, hence 2 of 3 and
    // not of 4. Marks count from 0, so mark 1 is the I.
    rig.recognizer->answer = {{"Martha", 0.5, 0.9}, {"Otto", 1.0, 1.3}, {"Anton", 1.4, 1.9}, {"Zeppelin", 2, 2.4}};
    spell();
    EXPECT_EQ(screen.item("spellResult.headline")->property("text").toString(), "2 of 3 letters correct");
    QQuickItem *mark = screen.item("spellResult.mark.1");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->property("status").toString(), "wrong");
    EXPECT_TRUE(screen.shows("spellResult.extra"));
    screen.grabBoth("practice-wrong");
}

// The Speak tab's card opens the page with the stores' environment; the practice link pushes the
// practice with the page's table and word, and back from it the page is silent and unchanged.
TEST(SpellingView, TheSpeakTabsCardOpensItAndItPushesThePractice)
{
    FreeSpeechRig rig;
    WordsEnvironmentRig words(rig.env);
    // The card opens the page with what the stores hold, so the free speech environment goes in
    // before the tab is shown.
    words.environment->stores()->setFreeSpeech(&rig.environment);
    OffscreenView screen{QStringLiteral("spelling")};
    QQuickItem *tab = screen.show("SpeakTabView", words.tab());
    ASSERT_NE(tab, nullptr);
    QQuickItem *card = screen.item("speak.spelling");
    ASSERT_NE(card, nullptr);
    // Emits the card's signal by name, so unlike with tap() the card need not lie inside the
    // window.
    QMetaObject::invokeMethod(card, "clicked");
    settle();
    auto *stack = tab->property("stack").value<QQuickItem *>();
    // Reads the stack afresh at each call, because the top page changes with every push and every
    // step back.
    const auto topPage = [&] { return stack->property("topPage").value<QQuickItem *>(); };
    QQuickItem *pageView = topPage();
    ASSERT_NE(pageView, nullptr);
    EXPECT_EQ(pageView->objectName(), "spelling");
    EXPECT_EQ(screen.item("speak.stack.title")->property("text").toString(), "Spelling");
    auto *page = pageView->property("model").value<SpellingPageModel *>();
    // Table and word are set before the practice opens, since it takes both from the page.
    page->setKindValue(SpellingPageModel::Table::GermanDIN2022);
    page->setText(QStringLiteral("Bach"));

    page->openPractice();
    settle();
    QQuickItem *practiceView = topPage();
    ASSERT_NE(practiceView, nullptr);
    EXPECT_EQ(practiceView->objectName(), "spellPractice");
    auto *practice = practiceView->property("model").value<SpellingPracticeModel *>();
    ASSERT_NE(practice, nullptr);
    EXPECT_EQ(practice->target(), "Bach");
    // One city for each letter of "Bach": C and H are spelled separately, not as one sound. The
    // hint's example spells M, I, A instead, so it differs from this solution while using the same
    // table.
    EXPECT_EQ(practice->solution(), "Berlin, Aachen, Chemnitz, Hamburg");
    EXPECT_TRUE(screen.item("spellPractice.hint")->property("text").toString().contains("“München, Ingelheim, Aachen”"))
        << "the page's table gives the example";
    EXPECT_EQ(screen.item("speak.stack.title")->property("text").toString(), "Spell it yourself");

    tap(screen, "speak.stack.back");
    // The same item as before the push, not a new one of the same kind: the page stayed on the
    // stack below the practice, and its word and table with it.
    EXPECT_EQ(topPage(), pageView);
    EXPECT_FALSE(page->practiceOpen());
    EXPECT_EQ(page->text(), "Bach");
    EXPECT_EQ(page->kindValue(), SpellingPageModel::Table::GermanDIN2022);
}
