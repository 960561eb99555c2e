// The built-in A1 course played through: every grammar topic of level A1 round by round (right
// answers on every card), every dialog and listening and reading text of the A1 units, all to
// their final button.
#include <gtest/gtest.h>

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
        const GrammarCard card = *round.round()->current();
        if (card.type == GrammarCardKind::order) {
            for (std::size_t piece = 0; piece < card.chunks.value_or(std::vector<std::string>{}).size(); ++piece)
                round.placeChunk(int(piece));
        } else if (const auto right = card.rightChoice()) {
            round.pick(int(*right));
        } else {
            round.pick(0);
        }
        ASSERT_TRUE(round.answered()) << card.id;
        round.advance();
    }
}

} // namespace

TEST(CourseTest, EveryA1GrammarTopicPlaysToItsSummaryAndIsRecorded)
{
    ExerciseRig rig;
    const std::vector<std::string> topics = blocks(*rig.content, "grammar");
    ASSERT_GE(topics.size(), 5u);
    for (const std::string &id : topics) {
        const GrammarTopic *topic = rig.content->topic(id);
        ASSERT_TRUE(topic) << id;
        GrammarRoundModel round;
        round.open({rig.services(), {}, {}}, *topic);
        QSignalSpy finished(&round, &GrammarRoundModel::finished);
        round.start();
        EXPECT_EQ(round.phase(), GrammarRoundModel::Phase::Rule) << id;
        rig.advance(30s);
        rig.voicesEnd();
        round.startCards();
        answerRight(round);
        EXPECT_EQ(round.phase(), GrammarRoundModel::Phase::Summary) << id;
        EXPECT_TRUE(round.allRight()) << id;
        round.close();
        EXPECT_EQ(finished.count(), 1) << id;
        EXPECT_EQ(rig.learning->grammar().at(id).cleanRounds, 1) << id;
    }
}

TEST(CourseTest, EveryA1DialogPlaysThroughInSilentModeAndSpoken)
{
    ExerciseRig rig;
    const std::vector<std::string> dialogs = blocks(*rig.content, "dialog");
    ASSERT_FALSE(dialogs.empty());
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
                if (dialog.dockShown())
                    dialog.handleOutcome(cleanTake(), dialog.index());
                else
                    rig.spokenThen(0ms);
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
        EXPECT_TRUE(listening.allRight()) << id;
    }
    for (const std::string &id : readings) {
        const ReadingText *text = rig.content->reading(id);
        ASSERT_TRUE(text) << id;
        ReadingModel reading;
        reading.open(rig.services(), *text);
        reading.toggleReadAlong();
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
