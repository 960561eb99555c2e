/*
 * Checks how makeQuestions turns words and grammar cards into the questions of each game. Small
 * builders produce words, cards and topics with known texts; a test puts them into a QuizContent,
 * draws with a seeded generator and examines the questions that come back. Word games read
 * content.words, while the gap and true/false games read content.topics, which holds pointers, so
 * a topic has to outlive the call. Since the draw shuffles, the tests mostly check what must hold
 * in any order, not which question comes first.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/games/QuizQuestions.h"
#include "core/text/UnicodeText.h"

using namespace quendal;

namespace {

// Builds a word that qualifies for the blitz game unless the caller passes an empty optional as
// meaning. The text is copied into the entry, not moved, because shown is built from it
// afterwards: with an article it reads "die Bank", without one just "gehen".
QuizWord word(std::string text, std::string pos, std::optional<Article> article = std::nullopt,
              std::optional<std::string> topic = std::nullopt, std::optional<std::string> meaning = "meaning")
{
    QuizWord w;
    w.entry.word = text;
    w.entry.partOfSpeech = std::move(pos);
    w.entry.article = article;
    w.entry.topic = std::move(topic);
    w.meaning = std::move(meaning);
    w.shown = article ? std::string(rawValue(*article)) + " " + text : text;
    return w;
}

// Articles go round der, die, das by i % 3, so each noun has one and can serve the article game. A
// topic is also appended to the text, as in "Wort0food", which lets a test tell an option's group
// from its text alone.
std::vector<QuizWord> nouns(int count, std::optional<std::string> topic = std::nullopt)
{
    std::vector<QuizWord> words;
    for (int i = 0; i < count; ++i)
        words.push_back(word("Wort" + std::to_string(i) + (topic ? *topic : ""), "n", Article(i % 3), topic,
                             "word " + std::to_string(i)));
    return words;
}

// The answer is an index into the options, so 1 means "bin". The field correct is left alone here,
// and the true/false test relies on that.
GrammarCard card(GrammarCardKind kind, std::string text)
{
    GrammarCard c;
    c.type = kind;
    c.text = std::move(text);
    c.options = std::vector<std::string>{"ist", "bin", "sind"};
    c.answer = 1;
    c.full = "Ich bin da.";
    c.audio = "clip";
    return c;
}

// The running number keeps the card texts apart. The topic comes back by value, and callers keep
// it in a named variable because QuizContent stores just its address.
GrammarTopic topicWith(int choose, int truefalse)
{
    GrammarTopic topic;
    topic.id = "sein";
    topic.level = CEFRLevel::a2;
    topic.title = "The verb sein";
    for (int i = 0; i < choose; ++i)
        topic.cards.push_back(card(GrammarCardKind::choose, "Ich ___ da " + std::to_string(i)));
    for (int i = 0; i < truefalse; ++i)
        topic.cards.push_back(card(GrammarCardKind::truefalse, "Du bist da " + std::to_string(i)));
    return topic;
}

// Folds case and drops repeats, so a result smaller than the input means that two texts read the
// same.
std::set<std::string> lowered(const std::vector<std::string> &texts)
{
    std::set<std::string> out;
    for (const std::string &t : texts)
        out.insert(text::toLower(t));
    return out;
}

} // namespace

TEST(QuizQuestions, EachGameNeedsItsMinimumAndAsksAtMostItsCount)
{
    struct Case {
        Game game;
        int content;
        std::size_t questions;
    };
    // The rows sit on both sides of each limit. Article and blitz need 8 words and stop at 15
    // questions; gap needs 6 cards and stops at 12; true/false needs 6 and stops at 15. Between
    // the limits, each piece of content gives one question.
    const Case cases[] = {
        {Game::article, 7, 0}, {Game::article, 8, 8}, {Game::article, 40, 15}, {Game::blitz, 7, 0},
        {Game::blitz, 8, 8},   {Game::blitz, 40, 15}, {Game::gap, 5, 0},       {Game::gap, 6, 6},
        {Game::gap, 30, 12},   {Game::trueFalse, 5, 0}, {Game::trueFalse, 6, 6}, {Game::trueFalse, 30, 15},
    };
    SeededGenerator random(7);
    for (const Case &c : cases) {
        QuizContent content;
        content.words = nouns(c.content);
        // Both kinds of card are present in equal number, so a game that counted the other kind as
        // well would fail the low rows: 5 of each makes 10 cards, yet gap and true/false must
        // still give nothing.
        const GrammarTopic topic = topicWith(c.content, c.content);
        content.topics = {&topic};
        const auto questions = makeQuestions(c.game, content, random);
        EXPECT_EQ(questions.size(), c.questions) << rawValue(c.game) << " with " << c.content;
        // With exactly as many nouns as the minimum, eight questions can have eight different
        // prompts only if no noun is drawn twice.
        if (c.game == Game::article && c.content == 8) {
            std::set<std::string> prompts;
            for (const GameQuestion &q : questions)
                prompts.insert(q.prompt);
            EXPECT_EQ(prompts.size(), 8u) << "each noun once";
        }
    }
}

TEST(QuizQuestions, ArticleQuestionsCarryTheNounItsMeaningAndItsArticle)
{
    QuizContent content;
    content.words = nouns(8);
    content.words.push_back(word("laufen", "v"));
    content.words.push_back(word("Zeug", "n"));  // a noun without article never qualifies
    SeededGenerator random(3);
    for (const GameQuestion &q : makeQuestions(Game::article, content, random)) {
        const auto w = std::find_if(content.words.begin(), content.words.end(),
                                    [&](const QuizWord &w) { return w.entry.word == q.prompt; });
        // Stops the test before w is dereferenced, should a prompt match none of the words.
        ASSERT_NE(w, content.words.end());
        EXPECT_EQ(q.hint, "der, die or das?");
        EXPECT_EQ(q.options, (std::vector<std::string>{"der", "die", "das"}));
        // The Article values follow the order of the options, so the enum value doubles as the
        // answer index: die is 1 in both.
        EXPECT_EQ(q.answer, static_cast<int>(*w->entry.article));
        EXPECT_EQ(q.subtitle, w->meaning);
        EXPECT_EQ(q.spoken, w->entry.word);
        // The spoken text is the bare noun, and the resolved one puts the right article before it,
        // as in "die Wort1".
        EXPECT_EQ(q.resolvedSpoken, q.options[std::size_t(q.answer)] + " " + w->entry.word);
        EXPECT_TRUE(q.isWord);
        EXPECT_EQ(q.reviewWord, w->entry.word);
        EXPECT_FALSE(q.rightToLeft);
        EXPECT_FALSE(q.audio || q.correctionBase);
    }
}

TEST(QuizQuestions, BlitzOptionsAreFourDifferentTextsWithTheRightOneOnce)
{
    QuizContent content;
    content.rightToLeft = true;
    content.words = nouns(6);
    // A gloss-only word qualifies like a translated one; a word without meaning does not.
    content.words.push_back(word("gehen", "v", std::nullopt, std::nullopt, "to go (gloss)"));
    content.words.push_back(word("Bank", "n", Article::die, std::nullopt, "bench"));
    content.words.push_back(word("Bank", "n", Article::die, std::nullopt, "bank"));
    content.words.push_back(word("BANK", "n", Article::die, std::nullopt, "BANK"));
    content.words.push_back(word("ohne", "p", std::nullopt, std::nullopt, std::nullopt));
    SeededGenerator random(11);
    // One draw may miss a clash between options, so the same content is drawn twenty times; the
    // generator moves on between runs and gives other combinations.
    for (int run = 0; run < 20; ++run) {
        const auto questions = makeQuestions(Game::blitz, content, random);
        // Six nouns, "gehen" and the three spellings of Bank make ten. "ohne" has no meaning to
        // show as a prompt and adds nothing.
        ASSERT_EQ(questions.size(), 10u);
        for (const GameQuestion &q : questions) {
            ASSERT_EQ(q.options.size(), 4u);
            // "die Bank" and "die BANK" differ as strings but not once lowered, so comparing the
            // raw options would miss that pair.
            EXPECT_EQ(lowered(q.options).size(), 4u) << "two options read the same";
            // The range is asserted first because the answer is used as an index just below.
            ASSERT_GE(q.answer, 0);
            ASSERT_LT(q.answer, 4);
            const std::string &right = q.options[std::size_t(q.answer)];
            EXPECT_EQ(std::count(q.options.begin(), q.options.end(), right), 1);
            EXPECT_EQ(q.hint, "Which word is it?");
            EXPECT_TRUE(q.rightToLeft);
            EXPECT_TRUE(q.isWord);
            EXPECT_EQ(q.resolvedSpoken, q.reviewWord);
            EXPECT_NE(q.reviewWord, "ohne");
            if (q.reviewWord == "gehen") {
                EXPECT_EQ(q.prompt, "to go (gloss)");
            }
        }
    }
}

TEST(QuizQuestions, ABlitzWordWithTooFewDifferentOthersGivesNoQuestion)
{
    // Eight words, but all read "die Bank" but one: no question can offer four different texts.
    QuizContent content;
    for (int i = 0; i < 7; ++i)
        content.words.push_back(word("Bank", "n", Article::die, std::nullopt, "meaning " + std::to_string(i)));
    content.words.push_back(word("Tisch", "n", Article::der));
    SeededGenerator random(5);
    // Eight words meet the game's minimum, so the empty result comes from the options: "die Bank"
    // and "der Tisch" are the only two texts there are.
    EXPECT_TRUE(makeQuestions(Game::blitz, content, random).empty());
}

TEST(QuizQuestions, GapQuestionsMarkTheGapAndKeepTheCardsOrderAndAnswer)
{
    GrammarTopic topic = topicWith(0, 0);
    for (int i = 0; i < 6; ++i)
        topic.cards.push_back(card(GrammarCardKind::ending, "Ich ___ da, ____ " + std::to_string(i)));
    // A card without a sound clip still makes a question, as the count of six below shows.
    topic.cards[0].audio = std::nullopt;
    QuizContent content;
    content.topics = {&topic};
    SeededGenerator random(2);
    const auto questions = makeQuestions(Game::gap, content, random);
    ASSERT_EQ(questions.size(), 6u);
    for (const GameQuestion &q : questions) {
        // A run of three underscores becomes two full-width ones and the rest of a longer run
        // stays: "___" turns into two wide marks, "____" into two wide marks and one plain
        // underscore. Both gaps in the text are replaced, not just the first.
        EXPECT_TRUE(q.prompt.starts_with("Ich \uFF3F\uFF3F da, \uFF3F\uFF3F_ ")) << q.prompt;
        EXPECT_EQ(q.hint, "The verb sein");
        EXPECT_EQ(q.options, (std::vector<std::string>{"ist", "bin", "sind"}));
        EXPECT_EQ(q.answer, 1);
        EXPECT_EQ(q.resolvedSpoken, "Ich bin da.");
        EXPECT_EQ(q.audioLevel, "A2");
        // The correction base keeps the card's own underscores, unlike the prompt. The first 11
        // bytes end at the comma, before the second gap and the card's number.
        EXPECT_EQ(q.correctionBase.value().substr(0, 11), "Ich ___ da,");
        EXPECT_FALSE(q.isWord || q.spoken || q.reviewWord || q.showsWrongSentence);
    }
}

TEST(QuizQuestions, GapCardsWithoutTextOptionsOrAnAnswerAmongThemAreLeftOut)
{
    struct Case {
        const char *name;
        // A plain function pointer is enough since the lambdas capture nothing; each changes one
        // thing in a card that is otherwise sound.
        void (*spoil)(GrammarCard &);
        bool kept;
    };
    // A missing answer stands for index 0 and the card is kept, but an index outside the options
    // rules it out: with three options, both 3 and -1 fail. Two options that differ only in case
    // count as one, which is too few to choose from.
    const Case cases[] = {
        {"sound", [](GrammarCard &) {}, true},
        {"no answer (the first)", [](GrammarCard &c) { c.answer = std::nullopt; }, true},
        {"no text", [](GrammarCard &c) { c.text = std::nullopt; }, false},
        {"empty text", [](GrammarCard &c) { c.text = ""; }, false},
        {"no options", [](GrammarCard &c) { c.options = std::nullopt; }, false},
        {"one option", [](GrammarCard &c) { c.options = std::vector<std::string>{"bin"}; }, false},
        {"two options that read the same", [](GrammarCard &c) { c.options = std::vector<std::string>{"bin", "Bin"}; }, false},
        {"answer past the options", [](GrammarCard &c) { c.answer = 3; }, false},
        {"negative answer", [](GrammarCard &c) { c.answer = -1; }, false},
        {"other kind", [](GrammarCard &c) { c.type = GrammarCardKind::order; }, false},
    };
    for (const Case &c : cases) {
        GrammarCard spoilt = card(GrammarCardKind::choose, "Ich ___ da.");
        c.spoil(spoilt);
        EXPECT_EQ(isGapCard(spoilt), c.kept) << c.name;
        // Five sound cards and the spoilt one: six only when it counts.
        GrammarTopic topic = topicWith(5, 0);
        topic.cards.push_back(spoilt);
        QuizContent content;
        content.topics = {&topic};
        SeededGenerator random(1);
        EXPECT_EQ(makeQuestions(Game::gap, content, random).size(), c.kept ? 6u : 0u) << c.name;
    }
}

TEST(QuizQuestions, AGapOptionThatReadsLikeAnotherIsShownOnce)
{
    struct Case {
        std::vector<std::string> options;
        std::int64_t answer;
        std::vector<std::string> shown;
        int shownAnswer;
    };
    // The first of several options that read alike is kept with its spelling, and the answer index
    // is worked out again for the shortened list. In the first row the answer 1 points at the
    // dropped copy of "bin", so it becomes 0, where the kept one stands.
    const Case cases[] = {
        {{"bin", "bin", "sind"}, 1, {"bin", "sind"}, 0}, // the right one repeated before it
        {{"ist", "bin", "ist"}, 1, {"ist", "bin"}, 1},    // a wrong one repeated
        {{"ist", "bin", "Bin"}, 1, {"ist", "bin"}, 1},    // the right one again, in capitals
        {{"ist", "bin", "sind"}, 2, {"ist", "bin", "sind"}, 2},
    };
    for (const Case &c : cases) {
        GrammarTopic topic = topicWith(0, 0);
        // Six identical cards reach the game's minimum and make the order of the draw irrelevant,
        // so looking at questions[0] is enough.
        for (int i = 0; i < 6; ++i) {
            GrammarCard gap = card(GrammarCardKind::choose, "Ich ___ da.");
            gap.options = c.options;
            gap.answer = c.answer;
            topic.cards.push_back(gap);
        }
        QuizContent content;
        content.topics = {&topic};
        SeededGenerator random(3);
        const auto questions = makeQuestions(Game::gap, content, random);
        ASSERT_EQ(questions.size(), 6u);
        EXPECT_EQ(questions[0].options, c.shown) << c.options[0] << c.options[1] << c.options[2];
        EXPECT_EQ(questions[0].answer, c.shownAnswer) << c.options[0] << c.options[1] << c.options[2];
    }
}

TEST(QuizQuestions, TrueFalseJudgesByCorrectAndCorrectsOnlyWrongSentences)
{
    // Card 0 is marked wrong and card 1 right, while the other four leave correct unset. Those
    // must be judged right, hence a single wrong question in the count at the end.
    GrammarTopic topic = topicWith(0, 6);
    topic.cards[0].correct = false;
    topic.cards[0].fix = "Du bist da.";
    topic.cards[0].audioFix = "fixclip";
    topic.cards[1].correct = true;
    QuizContent content;
    content.topics = {&topic};
    SeededGenerator random(9);
    const auto questions = makeQuestions(Game::trueFalse, content, random);
    ASSERT_EQ(questions.size(), 6u);
    int wrong = 0;
    for (const GameQuestion &q : questions) {
        EXPECT_EQ(q.options, (std::vector<std::string>{"Richtig", "Falsch"}));
        EXPECT_EQ(q.spoken, q.prompt);
        // This flag holds for every question of the game, also those whose sentence is right.
        EXPECT_TRUE(q.showsWrongSentence);
        EXPECT_EQ(q.audio, "clip");
        // The answer indexes the two options, so 1 is "Falsch". Only then do the card's fix and
        // its clip become the resolved text and sound, with the faulty sentence as the base for
        // the correction.
        if (q.answer == 1) {
            ++wrong;
            EXPECT_EQ(q.prompt, "Du bist da 0");
            EXPECT_EQ(q.resolvedSpoken, "Du bist da.");
            EXPECT_EQ(q.correctionBase, "Du bist da 0");
            EXPECT_EQ(q.resolvedAudio, "fixclip");
        } else {
            EXPECT_EQ(q.answer, 0);
            EXPECT_FALSE(q.resolvedSpoken || q.correctionBase);
        }
    }
    EXPECT_EQ(wrong, 1);
}

TEST(QuizQuestions, OddOneOutTakesThreeOfOneGroupAndOneOfAnother)
{
    QuizContent content;
    for (auto &w : nouns(4, std::string("food")))
        content.words.push_back(w);
    for (auto &w : nouns(3, std::string("house")))
        content.words.push_back(w);
    // Words that read the same in both groups must never stand beside each other.
    content.words.push_back(word("Tisch", "n", Article::der, std::string("food")));
    content.words.push_back(word("Tisch", "n", Article::der, std::string("house")));
    // Just one of the two topics has a title, so a question built around house must come with an
    // empty prompt.
    content.topicTitles = {{"food", "Essen"}};
    SeededGenerator random(4);
    const auto questions = makeQuestions(Game::oddOne, content, random);
    ASSERT_FALSE(questions.empty());
    EXPECT_LE(questions.size(), 12u);
    for (const GameQuestion &q : questions) {
        ASSERT_EQ(q.options.size(), 4u);
        EXPECT_EQ(lowered(q.options).size(), 4u);
        const std::string &odd = q.options[std::size_t(q.answer)];
        const bool foodIsMain = q.prompt == "Essen";
        EXPECT_TRUE(foodIsMain || q.prompt.empty()) << "no title for house: empty";
        for (std::size_t i = 0; i < 4; ++i) {
            const std::string &o = q.options[i];
            const bool inFood = o.find("food") != std::string::npos;
            // Tisch belongs to both topics, so its text does not tell which group it was drawn
            // from.
            if (o.find("Tisch") != std::string::npos)
                continue;
            // With food as the main group, the three other options must be food and the odd one
            // not; with house as the main group it is the other way round. Comparing the two
            // booleans for inequality covers both cases.
            EXPECT_EQ(inFood, (i == std::size_t(q.answer)) != foodIsMain) << o;
        }
        EXPECT_EQ(q.resolvedSpoken, q.reviewWord);
        // The option may carry an article that the review word lacks, as "der Tisch" does for
        // "Tisch", so this looks for the word inside the option.
        EXPECT_NE(odd.find(q.reviewWord.value()), std::string::npos);
        EXPECT_TRUE(q.isWord);
    }
}

TEST(QuizQuestions, OddOneOutFallsBackToWordClassesAndNeedsTwoGroups)
{
    QuizContent content;
    content.words = nouns(3, std::string("food"));
    content.words.push_back(word("gehen", "v"));
    content.words.push_back(word("sehen", "v"));
    // The angle brackets show that a title went through localize and was not used as it stands.
    content.localize = [](std::string_view key) { return "<" + std::string(key) + ">"; };
    SeededGenerator random(8);
    // All the nouns share one topic, so there is no second topic to draw from, and two verbs are
    // too few for a second word class. The third verb, added next, is what makes questions
    // possible.
    EXPECT_TRUE(makeQuestions(Game::oddOne, content, random).empty()) << "one word class of three";

    content.words.push_back(word("essen", "v"));
    const auto questions = makeQuestions(Game::oddOne, content, random);
    // Six words give the full twelve questions, so here a word may appear in more than one
    // question.
    ASSERT_EQ(questions.size(), 12u);
    for (const GameQuestion &q : questions)
        EXPECT_TRUE(q.prompt == "<Nouns>" || q.prompt == "<Verbs>") << q.prompt;
    EXPECT_EQ(wordClassTitle("a"), "Adjectives");
    // A part of speech without a title of its own, such as "p", gets the general one.
    EXPECT_EQ(wordClassTitle("p"), "Words");
}

TEST(QuizQuestions, TheSameSeedGivesTheSameQuestions)
{
    QuizContent content;
    content.words = nouns(30);
    // Drawing changes a generator's state, so the two calls need one each; a shared generator
    // would give the second call different numbers.
    SeededGenerator a(42), b(42);
    EXPECT_EQ(makeQuestions(Game::blitz, content, a), makeQuestions(Game::blitz, content, b));
}
