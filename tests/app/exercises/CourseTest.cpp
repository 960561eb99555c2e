// The built-in A1 course played through: every grammar topic of level A1 round by round (right
// answers on every card), every dialog and listening and reading text of the A1 units, all to
// their final button; and the B1 grammar rounds as shown, whose right answers must not sit at one
// place a learner could learn to tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include <QSignalSpy>

#include "app/exercises/DialogModel.h"
#include "app/exercises/GrammarRoundModel.h"
#include "app/exercises/ListeningModel.h"
#include "app/exercises/ReadingModel.h"
#include "tests/app/exercises/ExerciseRig.h"
#include "tests/app/lessons/StepRig.h"

using namespace quendal;
using namespace quendal::testing;
using namespace std::chrono_literals;

namespace {

// The blocks of one kind among the A1 units, each topic once.
std::vector<std::string> blocks(ContentStore &content, const std::string &kind)
{
    // Keeps the order in which the units name the topics. The result is empty when the level has
    // no units, so the callers check its size first; otherwise their loops would pass without
    // playing anything.
    std::vector<std::string> topics;
    const LevelUnits *units = content.units(CEFRLevel::a1);
    if (!units)
        return topics;
    for (const LearningUnit &unit : units->units)
        for (const auto &block : unit.blocks)
            if (block.kind == kind && block.topic && std::find(topics.begin(), topics.end(), *block.topic) == topics.end())
                topics.push_back(*block.topic);
    return topics;
}

// Answers every card right and leaves the last one.
void answerRight(GrammarRoundModel &round)
{
    while (round.phase() == GrammarRoundModel::Phase::Card) {
        // Takes a copy, because advance() at the end of the pass moves the round to another card
        // while the id and the chunks are still read here.
        const GrammarCard card = *round.round()->current();
        if (card.type == GrammarCardKind::order) {
            // Places the pieces in the order the card stores them. The check for an all-right
            // summary in the test relies on that being the order of the sentence.
            for (std::size_t piece = 0; piece < card.chunks.value_or(std::vector<std::string>{}).size(); ++piece)
                round.placeChunk(int(piece));
        } else if (const auto right = card.rightChoice()) {
            round.pick(int(*right));
        } else {
            // A card that is neither an ordering card nor has a right choice still needs some
            // answer before the round can go on.
            round.pick(0);
        }
        // Stops the helper at a card that took no answer, where the loop might otherwise turn
        // without end. A failed ASSERT returns from this function alone, so the test goes on and
        // then reports the wrong phase for the same topic.
        ASSERT_TRUE(round.answered()) << card.id;
        round.advance();
    }
}

} // namespace

TEST(CourseTest, EveryA1GrammarTopicPlaysToItsSummaryAndIsRecorded)
{
    ExerciseRig rig;
    const std::vector<std::string> topics = blocks(*rig.content, "grammar");
    // A lower bound guards against content that fails to load, since an empty list would let the
    // loop below pass with nothing played.
    ASSERT_GE(topics.size(), 5u);
    for (const std::string &id : topics) {
        const GrammarTopic *topic = rig.content->topic(id);
        ASSERT_TRUE(topic) << id;
        GrammarRoundModel round;
        // The two empty members are the random source and the shuffle of the pieces, which other
        // tests fill in to control the order.
        round.open({rig.services(), {}, {}}, *topic);
        QSignalSpy finished(&round, &GrammarRoundModel::finished);
        round.start();
        EXPECT_EQ(round.phase(), GrammarRoundModel::Phase::Rule) << id;
        // The time is virtual, so the 30 s cost no real waiting. They and the ended voices make
        // sure that nothing from the rule page is still speaking when the cards start.
        rig.advance(30s);
        rig.voicesEnd();
        round.startCards();
        answerRight(round);
        EXPECT_EQ(round.phase(), GrammarRoundModel::Phase::Summary) << id;
        EXPECT_TRUE(round.allRight()) << id;
        round.close();
        EXPECT_EQ(finished.count(), 1) << id;
        // The learning store is shared by all topics of this test, so a count of exactly 1 also
        // depends on blocks() naming each topic once. at() throws if the round was not recorded
        // under this id.
        EXPECT_EQ(rig.learning->grammar().at(id).cleanRounds, 1) << id;
    }
}

TEST(CourseTest, AB1GrammarRoundShowsItsRightAnswersAtMixedPlaces)
{
    ExerciseRig rig;
    // A fixed seed makes the places the same on every run. The one generator is captured by
    // reference and runs on from topic to topic, so a topic added or moved in the index also
    // changes the draws of those after it.
    std::mt19937_64 generator{147};
    int topics = 0;
    for (const GrammarIndexEntry &entry : rig.content->grammarIndex()) {
        if (entry.level != CEFRLevel::b1)
            continue;
        ++topics;
        const GrammarTopic *topic = rig.content->topic(entry.id);
        ASSERT_TRUE(topic) << entry.id;
        GrammarRoundModel round;
        round.open({rig.services(), [&generator] { return generator(); }, {}}, *topic);
        round.start();
        rig.advance(30s);
        rig.voicesEnd();
        round.startCards();
        // The place of the right option among the options shown, per card whose options the
        // author placed (case cards offer the cases in their fixed order).
        std::map<int, int> places;
        int asked = 0;
        // Nothing in this loop checks that a card was answered, so the bound on the number of
        // cards makes sure that it ends.
        while (round.phase() == GrammarRoundModel::Phase::Card && asked < GrammarRound::standardCount) {
            const GrammarCard card = *round.round()->current();
            const auto right = card.rightChoice();
            // True or false cards are left out of the count along with the case cards, but both
            // are still answered below so that the round moves on.
            if (right && card.type != GrammarCardKind::case_ && card.type != GrammarCardKind::truefalse) {
                const QList<QVariantMap> &shown = round.options()->rows();
                ASSERT_LT(int(*right), shown.size()) << card.id;
                // The index of the right choice refers to the card's own choices. It stands for a
                // place on the screen only if the row shown there holds the same text, so this
                // must hold before the place is counted.
                EXPECT_EQ(shown[qsizetype(*right)].value("text").toString().toStdString(), card.choices()[*right])
                    << card.id;
                ++places[int(*right)];
            }
            if (card.type == GrammarCardKind::order) {
                for (std::size_t piece = 0; piece < card.chunks.value_or(std::vector<std::string>{}).size(); ++piece)
                    round.placeChunk(int(piece));
            } else {
                round.pick(int(right.value_or(0)));
            }
            round.advance();
            ++asked;
        }
        // For example, places 0, 1 and 2 holding 3, 2 and 2 right answers give 7 cards and a most
        // of 3. The limit below is then 7 / 2 + 1 = 4 in whole numbers, so the topic passes; 5, 1
        // and 1 would fail.
        int shownCards = 0, most = 0;
        for (const auto &[place, count] : places) {
            shownCards += count;
            most = std::max(most, count);
        }
        // With fewer than four counted cards the spread over the places would say little.
        ASSERT_GE(shownCards, 4) << entry.id;
        EXPECT_GE(places.size(), 2u) << entry.id << ": every right answer at one place";
        // Tapping the same place every time wins little more than half of these cards.
        EXPECT_LE(most, shownCards / 2 + 1) << entry.id;
    }
    // Guards the level filter above: if it skipped every entry, the loop would have checked
    // nothing.
    EXPECT_GE(topics, 8);
}

TEST(CourseTest, EveryA1DialogPlaysThroughInSilentModeAndSpoken)
{
    ExerciseRig rig;
    const std::vector<std::string> dialogs = blocks(*rig.content, "dialog");
    ASSERT_FALSE(dialogs.empty());
    // Both modes run over the same rig and the same dialogs. In silent mode the microphone is not
    // shown for any line, so every line takes the spoken branch below.
    for (const bool silent : {true, false}) {
        for (const std::string &id : dialogs) {
            const Dialog *content = rig.content->dialog(id);
            ASSERT_TRUE(content) << id;
            DialogModel dialog;
            dialog.setSilent(silent);
            dialog.open(rig.services(), *content);
            QSignalSpy finished(&dialog, &DialogModel::finished);
            dialog.appear();
            for (std::size_t line = 0; line < content->lines.size(); ++line) {
                rig.advance(300ms);
                // A learner's line gets a finished clean take handed in directly, so no sound has
                // to be fed or assessed. Any other line is played, and its voice is ended by the
                // rig.
                if (dialog.dockShown())
                    dialog.handleOutcome(cleanTake(), dialog.index());
                else
                    rig.spokenThen(0ms);
                // advance() also moves on from a line that is not armed, as a skip does. Without
                // this check a dialog whose lines were never played or judged would still reach
                // its end.
                ASSERT_TRUE(dialog.armed()) << id << " line " << line;
                dialog.advance();
            }
            EXPECT_TRUE(dialog.done()) << id;
            dialog.close();
            EXPECT_EQ(finished.count(), 1) << id;
            dialog.disappear();
        }
    }
}

TEST(CourseTest, EveryA1ListeningAndReadingTextPlaysThrough)
{
    ExerciseRig rig;
    const std::vector<std::string> listenings = blocks(*rig.content, "listening");
    const std::vector<std::string> readings = blocks(*rig.content, "reading");
    ASSERT_FALSE(listenings.empty());
    ASSERT_FALSE(readings.empty());
    for (const std::string &id : listenings) {
        const ListeningText *text = rig.content->listening(id);
        ASSERT_TRUE(text) << id;
        ListeningModel listening;
        listening.open(rig.services(), *text);
        listening.playAll();
        for (std::size_t i = 0; i < text->sentences.size(); ++i) {
            // The first sentence starts 300 ms after the play call and the later ones need the
            // longer gap of 350 ms, so the time has to pass before the voice is ended.
            rig.advance(i == 0 ? 300ms : 350ms);
            rig.spokenThen(0ms);
        }
        EXPECT_TRUE(listening.questionsArmed()) << id;
        listening.toQuestions();
        for (const ListeningText::Question &question : text->questions) {
            listening.pick(int(question.rightChoice().value_or(0)));
            listening.next();
        }
        EXPECT_TRUE(listening.complete()) << id;
        // Holds just when each pick above hit the right choice, so it also checks the answers
        // stored with the text.
        EXPECT_TRUE(listening.allRight()) << id;
    }
    for (const std::string &id : readings) {
        const ReadingText *text = rig.content->reading(id);
        ASSERT_TRUE(text) << id;
        ReadingModel reading;
        reading.open(rig.services(), *text);
        reading.toggleReadAlong();
        // Reading along starts without a lead-in, so there is no wait before the first sentence.
        // The 300 ms after each one carry the model on to the next, and after the last it must
        // stop by itself.
        for (std::size_t i = 0; i < text->sentences.size(); ++i)
            rig.spokenThen(300ms);
        EXPECT_FALSE(reading.reading()) << id;
        reading.toQuestions();
        for (const ListeningText::Question &question : text->questions) {
            reading.pick(int(question.rightChoice().value_or(0)));
            reading.next();
        }
        EXPECT_TRUE(reading.complete()) << id;
        EXPECT_TRUE(reading.allRight()) << id;
    }
}
