// The level test as plain data: which cards it asks, when it stops, what it finds and the
// score line, answered by scripts of right and wrong picks.
#include <gtest/gtest.h>

#include "app/learn/welcome/PlacementQuiz.h"

using namespace quendal;

namespace {

// Builds a choose card with one gap. The answer is a zero-based index kept unchecked, so a test
// can also pass one out of range or none at all.
GrammarCard choose(std::vector<std::string> options, std::optional<std::int64_t> answer)
{
    GrammarCard card;
    card.type = GrammarCardKind::choose;
    card.text = "Ich ___ hier.";
    card.options = std::move(options);
    card.answer = answer;
    return card;
}

// Sets no options: the two choices of a truefalse card come from choices(). An empty `correct`
// stays unset, which differs from false.
GrammarCard trueFalse(std::optional<bool> correct)
{
    GrammarCard card;
    card.type = GrammarCardKind::truefalse;
    card.text = "Ich bin hier.";
    card.correct = correct;
    return card;
}

// `count` answerable cards at every level, the right option always 1.
std::map<CEFRLevel, std::vector<GrammarCard>> fullContent(std::size_t count = 8)
{
    std::map<CEFRLevel, std::vector<GrammarCard>> cards;
    // Eight cards are more than the quiz keeps of a level (6 up to B1, 3 at B2 and C1), so the cut
    // is exercised too.
    for (const CEFRLevel level : kAllLevels)
        cards[level] = std::vector<GrammarCard>(count, choose({"a", "b", "c"}, 1));
    return cards;
}

// Leaves the cards in the order given, so that items can be checked by position.
const PlacementQuiz::Shuffle kKeepOrder = [](std::vector<GrammarCard> &) {};

// Answers item after item: 'r' right, 'w' wrong; stops early when the test ends. Returns how
// many items were answered.
int answer(PlacementQuiz &quiz, const std::string &script)
{
    int answered = 0;
    for (const char c : script) {
        // Must come before current() is dereferenced. An empty quiz is never finished and has no
        // current item, so it must not be passed in with a script.
        if (quiz.finished())
            break;
        const std::size_t key = PlacementQuiz::key(quiz.current()->card);
        // A wrong pick is the option after the right one, wrapping round: key 1 of three gives 2,
        // key 1 of two gives 0. This needs at least two choices.
        EXPECT_TRUE(quiz.pick(c == 'r' ? key : (key + 1) % quiz.current()->card.choices().size()));
        quiz.advance();
        ++answered;
    }
    return answered;
}

} // namespace

// A level is passed with 4 of 6 or 2 of 3 right. The run ends as soon as that is out of reach, at
// the third wrong answer of six or the second of three, and the result is the highest level
// passed, or A1 if none is.
TEST(PlacementQuiz, AdaptiveRunsStopWhereTheLearnerFails)
{
    struct Case {
        const char *name;
        std::string script;
        int answered;
        CEFRLevel result;
        std::string line;
    };
    // Adjacent literals join into one script, split here by level. The first case answers 6 + 6 +
    // 6 items, passes B1 with 4 right, then fails B2 on two wrong: 20 answered, result B1.
    const std::vector<Case> cases{
        {"B1 passed, B2 failed at once", "rrrrrr" "rrrrrr" "rrrrww" "ww", 20, CEFRLevel::b1,
         "A1: 6 / 6 \u00B7 A2: 6 / 6 \u00B7 B1: 4 / 6 \u00B7 B2: 0 / 2"},
        {"three wrong among the first four", "wrww", 4, CEFRLevel::a1, "A1: 1 / 4"},
        {"everything right", std::string(24, 'r'), 24, CEFRLevel::c1,
         "A1: 6 / 6 \u00B7 A2: 6 / 6 \u00B7 B1: 6 / 6 \u00B7 B2: 3 / 3 \u00B7 C1: 3 / 3"},
        {"B1 stopped by three wrong", "rrwrwr" "rrrrrr" "www", 15, CEFRLevel::a2,
         "A1: 4 / 6 \u00B7 A2: 6 / 6 \u00B7 B1: 0 / 3"},
        {"B2 passed with one wrong, C1 failed", std::string(18, 'r') + "rwr" + "ww", 23, CEFRLevel::b2,
         "A1: 6 / 6 \u00B7 A2: 6 / 6 \u00B7 B1: 6 / 6 \u00B7 B2: 2 / 3 \u00B7 C1: 0 / 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PlacementQuiz quiz(fullContent(), kKeepOrder);
        ASSERT_EQ(quiz.items().size(), 24u);
        EXPECT_EQ(answer(quiz, c.script), c.answered);
        // Fatal, so that result() is dereferenced only for a finished test.
        ASSERT_TRUE(quiz.finished());
        EXPECT_EQ(*quiz.result(), c.result);
        EXPECT_EQ(quiz.scoreLine(), c.line);
    }
}

TEST(PlacementQuiz, OnlyAnswerableCardsOfTheThreeKindsAreAsked)
{
    GrammarCard order;
    order.type = GrammarCardKind::order;
    order.chunks = std::vector<std::string>{"a", "b", "c"};
    GrammarCard noOptions = choose({}, 0);
    // Makes the options absent; the empty list passed to choose would still be a list.
    noOptions.options.reset();
    std::map<CEFRLevel, std::vector<GrammarCard>> cards;
    // With two options the valid keys are 0 and 1, so 2 and -1 drop out. The choose card without
    // an answer and both truefalse cards remain.
    cards[CEFRLevel::a1] = {order, noOptions, choose({"a", "b"}, 2), choose({"a", "b"}, -1), choose({"a", "b"}, std::nullopt),
                            trueFalse(std::nullopt), trueFalse(false)};
    PlacementQuiz quiz(cards, kKeepOrder);
    ASSERT_EQ(quiz.items().size(), 3u) << "the order card, the card without options and the keys out of range are left out";
    // No answer: option 0; truefalse without `correct`: "Richtig"; with false: "Falsch".
    EXPECT_EQ(PlacementQuiz::key(quiz.items()[0].card), 0u);
    EXPECT_EQ(PlacementQuiz::key(quiz.items()[1].card), 0u);
    EXPECT_EQ(quiz.items()[1].card.choices(), (std::vector<std::string>{"Richtig", "Falsch"}));
    EXPECT_EQ(PlacementQuiz::key(quiz.items()[2].card), 1u);

    // A level with fewer items than its pass mark cannot be passed.
    EXPECT_EQ(answer(quiz, "rrr"), 3);
    // All three answers are right, yet 3 is below the 4 needed; A1 is still the result because it
    // is the lowest level.
    EXPECT_EQ(*quiz.result(), CEFRLevel::a1);
    EXPECT_FALSE(quiz.passed(CEFRLevel::a1));

    std::map<CEFRLevel, std::vector<GrammarCard>> none;
    none[CEFRLevel::a1] = {order, noOptions};
    const PlacementQuiz empty(none, kKeepOrder);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.current(), nullptr);
    // A quiz without items does not count as finished, so empty() has to be asked separately.
    EXPECT_FALSE(empty.finished());
}

TEST(PlacementQuiz, OnlyTheFirstPickOfAnItemCounts)
{
    PlacementQuiz quiz(fullContent(), kKeepOrder);
    EXPECT_TRUE(quiz.pick(1));
    // Option 0 would be wrong here, but the refused pick changes neither count nor the stored
    // choice.
    EXPECT_FALSE(quiz.pick(0));
    EXPECT_EQ(quiz.right(CEFRLevel::a1), 1);
    EXPECT_EQ(quiz.wrong(CEFRLevel::a1), 0);
    EXPECT_EQ(quiz.picked(), 1u);
    EXPECT_FALSE(quiz.advance());
    EXPECT_EQ(quiz.index(), 1u);
    // Moving on clears the pick, which opens the next item for its own first answer.
    EXPECT_FALSE(quiz.picked());
}

TEST(PlacementQuiz, AHigherLevelCanPassAfterALevelWithoutCards)
{
    auto cards = fullContent();
    // Takes out A2's six items, 24 - 6 = 18. The gap neither ends the run nor caps the result, and
    // the score line skips the level.
    cards.erase(CEFRLevel::a2);
    PlacementQuiz quiz(cards, kKeepOrder);
    EXPECT_EQ(quiz.items().size(), 18u);
    answer(quiz, std::string(18, 'r'));
    EXPECT_EQ(*quiz.result(), CEFRLevel::c1);
    EXPECT_EQ(quiz.scoreLine(), "A1: 6 / 6 \u00B7 B1: 6 / 6 \u00B7 B2: 3 / 3 \u00B7 C1: 3 / 3");
}

TEST(PlacementQuiz, EachLevelsCardsAreShuffledBeforeTheyAreCut)
{
    std::map<CEFRLevel, std::vector<GrammarCard>> cards;
    for (int i = 0; i < 8; ++i) {
        cards[CEFRLevel::b2].push_back(choose({"a", "b"}, 0));
        // The cards are otherwise equal; the ids show which ones were kept.
        cards[CEFRLevel::b2].back().id = "c" + std::to_string(i);
    }
    // Reversing c0 to c7 and then keeping three gives c7, c6, c5. Cutting first would leave c2,
    // c1, c0.
    const PlacementQuiz quiz(cards, [](std::vector<GrammarCard> &level) { std::reverse(level.begin(), level.end()); });
    ASSERT_EQ(quiz.items().size(), 3u);
    EXPECT_EQ(quiz.items()[0].card.id, "c7");
    EXPECT_EQ(quiz.items()[2].card.id, "c5");
}
