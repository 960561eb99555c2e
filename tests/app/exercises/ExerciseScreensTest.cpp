// The exercise screens drawn offscreen in both appearances, each in a state that shows the most:
// the rule card, an answered card with its correction, an ordering card, the summary, the topic
// list, a dialog with a flagged line, a listening text at its questions and its finish, and a
// reading text read along and finished.
#include <gtest/gtest.h>

#include <QQuickItem>

#include "app/exercises/DialogModel.h"
#include "app/exercises/GrammarListModel.h"
#include "app/exercises/GrammarRoundModel.h"
#include "app/exercises/ListeningModel.h"
#include "app/exercises/ReadingModel.h"
#include "app/foundation/settings/AppSettings.h"
#include "tests/app/exercises/ExerciseRig.h"
#include "tests/app/exercises/GrammarFixtures.h"
#include "tests/app/exercises/TextFixtures.h"
#include "tests/app/lessons/StepRig.h"
#include "tests/support/OffscreenView.h"

using namespace quendal;
using namespace quendal::testing;
using namespace std::chrono_literals;

namespace {

// The parameter type turns the model into a plain QObject pointer before it is wrapped, so one
// helper serves the grammar, dialog, listening and reading views. The map does not own the model;
// it has to outlive the screen.
QVariantMap exerciseOf(QObject *model) { return {{"exercise", QVariant::fromValue(model)}}; }

void expectReadable(OffscreenView &screen, const QString &name)
{
    // Grabs the same state in both appearances. The light picture must be more than 50 brighter
    // than the dark one, so a view that ignores the appearance, or comes out equally blank in
    // both, fails.
    const auto [light, dark] = screen.grabBoth(name);
    EXPECT_GT(OffscreenView::brightness(light), OffscreenView::brightness(dark) + 50) << name.toStdString();
}

} // namespace

TEST(ExerciseScreensTest, TheGrammarRoundShowsItsRuleCardsAndSummary)
{
    ExerciseRig rig;
    const GrammarTopic *topic = rig.content->topic("artikel");
    ASSERT_TRUE(topic);
    GrammarRoundModel round;
    round.open({rig.services(), {}, {}}, *topic);
    // Declared after the model, so it is destroyed first and its view never holds a model that is
    // gone. The other tests keep the same order.
    OffscreenView screen{"exercises"};
    ASSERT_TRUE(screen.show("GrammarRoundView", exerciseOf(&round)));
    EXPECT_TRUE(screen.shows("grammar.start"));
    EXPECT_TRUE(screen.shows("grammar.example.0"));
    expectReadable(screen, "grammar-rule");

    round.startCards();
    const GrammarCard card = *round.round()->current();
    // Answers the first card wrong on purpose, so that the picture includes a correction. If the
    // right choice is 0 it picks 1, and otherwise 0; an ordering card starts with its second
    // piece.
    if (card.type == GrammarCardKind::order)
        round.placeChunk(1);
    else
        round.pick(int(card.rightChoice().value_or(0)) == 0 ? 1 : 0);
    // The view follows the model through the event loop, so a new item may appear a moment after
    // the call that caused it. Waiting here keeps the check from depending on that moment.
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.shows("grammar.sentence"); }));
    EXPECT_TRUE(screen.shows("grammar.counter"));
    expectReadable(screen, "grammar-card");

    // The first pass meets the card that was already answered above, and advance() then leaves it.
    // The cards after it are answered right up to the summary.
    while (round.phase() == GrammarRoundModel::Phase::Card) {
        const GrammarCard next = *round.round()->current();
        if (next.type == GrammarCardKind::order)
            for (std::size_t piece = 0; piece < next.chunks.value_or(std::vector<std::string>{}).size(); ++piece)
                round.placeChunk(int(piece));
        else
            round.pick(int(next.rightChoice().value_or(0)));
        round.advance();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.shows("grammar.done"); }));
    expectReadable(screen, "grammar-summary");
}

TEST(ExerciseScreensTest, AWrongChoiceShowsTheCorrectionAndAnOrderingCardItsPieces)
{
    ExerciseRig rig;
    // The record is in place before the round is opened. The test then picks an answer at once,
    // without the startCards() call that the rule page needs in the test above.
    rig.learning->recordGrammarRound("akkusativ", {}, false, rig.env.time().now());
    GrammarRoundModel round;
    round.open({rig.services(), {}, {}}, topicOf({choiceCard("k0", {"den", "der", "die", "das"}, 0)}));
    // Declared ahead of the screen although it is opened later, because the same screen shows it
    // in the second half and must be destroyed before it.
    GrammarRoundModel order;
    OffscreenView screen{"exercises"};
    ASSERT_TRUE(screen.show("GrammarRoundView", exerciseOf(&round)));
    // The right choice is "den" at 0, so picking "die" at 2 is wrong and brings up the resolution.
    round.pick(2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.shows("grammar.resolution"); }));
    EXPECT_TRUE(screen.shows("correction.right"));
    EXPECT_FALSE(screen.shows("correction.wrong")) << "a gap sentence shows only the right row";
    EXPECT_TRUE(screen.shows("grammar.why"));
    // Once a card is answered its options are disabled, including the right one that was not
    // picked.
    EXPECT_FALSE(screen.item("grammar.answer.0")->isEnabled());
    expectReadable(screen, "grammar-wrong-choice");

    // Reversing the pieces gives an order that differs from the sentence and is the same on every
    // run, so the picture does not depend on chance.
    order.open({rig.services(), {}, [](std::vector<int> &pieces) { std::reverse(pieces.begin(), pieces.end()); }},
               topicOf({orderCard("o", {"Ich", "stehe", "um", "sieben", "auf"})}));
    ASSERT_TRUE(screen.show("GrammarRoundView", exerciseOf(&order)));
    order.placeChunk(0);
    order.placeChunk(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.shows("grammar.placed"); }));
    EXPECT_TRUE(screen.shows("grammar.chunk.4"));
    EXPECT_FALSE(screen.item("grammar.chunk.0")) << "a placed piece is no longer offered";
    expectReadable(screen, "grammar-order");
}

TEST(ExerciseScreensTest, TheTopicListShowsLevelsAndProgress)
{
    ExerciseRig rig;
    // Recorded before the list is opened, so the topic's row has some progress to draw.
    rig.learning->recordGrammarRound("artikel", {}, true, rig.env.time().now());
    GrammarListModel list;
    list.open(rig.content.get(), rig.learning.get());
    OffscreenView screen{"exercises"};
    // The type is spelled out so that both values are stored as plain QObject pointers and not
    // under their own classes. The environment is made on this first call and belongs to the rig,
    // which outlives the screen.
    ASSERT_TRUE(screen.show("GrammarListView", {{"env", QVariant::fromValue<QObject *>(&rig.environment())},
                                                {"list", QVariant::fromValue<QObject *>(&list)}}));
    EXPECT_TRUE(screen.shows("grammar.topic.artikel"));
    expectReadable(screen, "grammar-list");
}

TEST(ExerciseScreensTest, TheDialogShowsItsLinesAndAFlaggedTake)
{
    ExerciseRig rig;
    const Dialog *content = rig.content->dialog("kennenlernen");
    ASSERT_TRUE(content);
    DialogModel dialog;
    dialog.open(rig.services(), *content);
    OffscreenView screen{"exercises"};
    ASSERT_TRUE(screen.show("DialogView", exerciseOf(&dialog)));
    rig.playUntilTheLearnersLine(dialog);
    // The helper above also stops when the dialog is done, so this makes sure that it really ended
    // at a line of the learner's.
    ASSERT_TRUE(dialog.dockShown());
    // Uses the model's own index, since the built-in dialog decides which line is the learner's
    // first.
    dialog.handleOutcome(flaggedTake(), dialog.index());
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.shows("dialog.header"); }));
    EXPECT_TRUE(screen.shows("dialog.result"));
    EXPECT_TRUE(screen.shows("dialog.next"));
    EXPECT_TRUE(screen.shows("mic.key"));
    expectReadable(screen, "dialog-flagged");

    // No time passes and no voice ends in this loop. It works because advance() also moves on from
    // lines that are not armed.
    while (!dialog.done())
        dialog.advance();
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.shows("dialog.done"); }));
    expectReadable(screen, "dialog-done");
}

TEST(ExerciseScreensTest, TheListeningTextShowsItsBarsQuestionsAndFinish)
{
    ExerciseRig rig;
    ListeningModel listening;
    listening.open(rig.services(), listeningText());
    OffscreenView screen{"exercises"};
    ASSERT_TRUE(screen.show("ListeningView", exerciseOf(&listening)));
    rig.advance(300ms);
    rig.clipEnds();
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.shows("listening.bars"); }));
    expectReadable(screen, "listening-bars");

    listening.toQuestions();
    // The question is picked but not left yet, so the picture shows it with its answer given.
    listening.pick(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.shows("listening.answer.0"); }));
    expectReadable(screen, "listening-question");

    // Leaves the first question; two more picks, each followed by next(), bring the text to its
    // finish.
    listening.next();
    listening.pick(1);
    listening.next();
    listening.pick(0);
    listening.next();
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.shows("listening.done"); }));
    EXPECT_TRUE(screen.shows("listening.sentence.0"));
    expectReadable(screen, "listening-done");
}

TEST(ExerciseScreensTest, TheReadingTextShowsItsHighlightGlossaryAndFinish)
{
    ExerciseRig rig;
    ReadingModel reading;
    reading.open(rig.services(), readingText());
    OffscreenView screen{"exercises"};
    ASSERT_TRUE(screen.show("ReadingView", exerciseOf(&reading)));
    // Starts the second sentence and does not end it, so it is still the current one when the
    // picture is taken.
    reading.playSentence(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.shows("reading.sentence.1"); }));
    EXPECT_TRUE(screen.shows("reading.glossary"));
    expectReadable(screen, "reading-text");

    reading.toQuestions();
    // The glossary belongs to the text and must be gone as soon as the questions open.
    EXPECT_FALSE(screen.shows("reading.glossary"));
    // Picks the first option of all three questions. The finish needs them answered; whether the
    // picks are right is not checked here.
    for (int i = 0; i < 3; ++i) {
        reading.pick(0);
        reading.next();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.shows("reading.done"); }));
    expectReadable(screen, "reading-done");
}
