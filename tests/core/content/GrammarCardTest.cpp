/*
 * Tests the values a grammar card derives from its optional fields, which depend on its kind:
 * prompt, solution, clips, choices and right answer. A table pairs cards with the results expected
 * of them, and one loop calls the accessors on each card. Most cards leave fields out or set ones
 * their kind ignores, to pin down the fallbacks. The texts that name the kinds are checked
 * separately in both directions.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/content/GrammarCard.h"

using namespace quendal;
using Kind = GrammarCardKind;
using Texts = std::vector<std::string>;

namespace {

// A text that is missing is expected as an empty string, a clip that is missing as an empty
// optional.
struct Expected {
    // The situation if there is one, otherwise the text.
    std::string promptText;
    // The situation's clip if there is one, otherwise the general clip. It is chosen apart from
    // the text, so card 18 shows its text "T" but plays the clip "s".
    std::optional<std::string> promptAudio;
    // Case and order cards repeat the text, ending and choose cards give "full", and pronoun cards
    // give "after". A truefalse card gives its text, or "fix" when the sentence is marked wrong,
    // and a compare card gives "a" or "b".
    std::string solutionText;
    std::optional<std::string> solutionAudio;
    // The options, except that truefalse has a fixed pair, compare offers "a" and "b" even when
    // one is missing, and order offers none although options are set.
    Texts choices;
    // The stored answer without a range check, or 0 when absent. Truefalse ignores the answer and
    // gives 1 only when "correct" is false.
    std::int64_t correctIndex;
    // The correct index if it lies within the choices, otherwise empty. An index of 0 with no
    // choices is therefore empty as well.
    std::optional<std::size_t> rightChoice;
};

struct Case {
    const char *name;
    GrammarCard card;
    Expected expected;
};

const std::nullopt_t none = std::nullopt;

} // namespace

TEST(GrammarCard, KindTextsAreExact)
{
    // Listed in the order of kAllGrammarCardKinds, since the loop pairs them by index.
    const char *texts[] = {"case", "ending", "pronoun", "choose", "order", "truefalse", "compare"};
    for (std::size_t i = 0; i < kAllGrammarCardKinds.size(); ++i) {
        EXPECT_EQ(rawValue(kAllGrammarCardKinds[i]), texts[i]);
        EXPECT_EQ(grammarCardKindFromRaw(texts[i]), kAllGrammarCardKinds[i]);
    }
    for (const char *bad : {"Case", "TrueFalse", "true_false", " order", ""})
        EXPECT_FALSE(grammarCardKindFromRaw(bad)) << bad;
}

TEST(GrammarCard, DerivedValuesByKind)
{
    // Card 15 shows how the values can part: answer 2 is not 0, so the solution is "B", yet with
    // two choices index 2 points at none of them and there is no right choice. Designated
    // initializers must follow the order in which GrammarCard declares its fields.
    const Case cases[] = {
        {"case reads text and audio",
         {.id = "1", .type = Kind::case_, .why = "w", .text = "Ich sehe den Mann.", .options = Texts{"Nom", "Akk", "Dat"},
          .answer = 1, .full = "ignored", .audio = "c"},
         {"Ich sehe den Mann.", "c", "Ich sehe den Mann.", "c", {"Nom", "Akk", "Dat"}, 1, 1}},
        {"ending solution is full, never text",
         {.id = "2", .type = Kind::ending, .why = "w", .text = "ein__ Bruder", .options = Texts{"-e", "-en"}, .answer = 1,
          .audio = "e"},
         {"ein__ Bruder", "e", "", "e", {"-e", "-en"}, 1, 1}},
        {"pronoun solution is after",
         {.id = "3", .type = Kind::pronoun, .why = "w", .text = "Er wirft den Ball.", .options = Texts{"er", "ihn"},
          .answer = 1, .after = "Er wirft ihn.", .audio = "p", .audioAfter = "pa"},
         {"Er wirft den Ball.", "p", "Er wirft ihn.", "pa", {"er", "ihn"}, 1, 1}},
        {"choose without options or answer has no right choice",
         {.id = "4", .type = Kind::choose, .why = "w", .full = "Wir brauchen den Tisch."},
         {"", none, "Wir brauchen den Tisch.", none, {}, 0, none}},
        {"choose answer past its options",
         {.id = "5", .type = Kind::choose, .why = "w", .options = Texts{"der", "den"}, .answer = 2},
         {"", none, "", none, {"der", "den"}, 2, none}},
        {"negative answer",
         {.id = "6", .type = Kind::case_, .why = "w", .options = Texts{"a"}, .answer = -1},
         {"", none, "", none, {"a"}, -1, none}},
        {"order offers no choices",
         {.id = "7", .type = Kind::order, .why = "w", .text = "Heute kaufe ich.", .options = Texts{"x"},
          .chunks = Texts{"Heute", "kaufe", "ich."}, .audio = "o"},
         {"Heute kaufe ich.", "o", "Heute kaufe ich.", "o", {}, 0, none}},
        {"truefalse without correct counts as a correct sentence",
         {.id = "8", .type = Kind::truefalse, .why = "w", .text = "T", .fix = "F", .audio = "t", .audioFix = "f"},
         {"T", "t", "T", "t", {"Richtig", "Falsch"}, 0, 0}},
        {"truefalse correct ignores fix",
         {.id = "9", .type = Kind::truefalse, .why = "w", .text = "T", .correct = true, .fix = "F", .audio = "t",
          .audioFix = "f"},
         {"T", "t", "T", "t", {"Richtig", "Falsch"}, 0, 0}},
        {"truefalse wrong sentence without fix",
         {.id = "10", .type = Kind::truefalse, .why = "w", .text = "T", .correct = false, .audio = "t"},
         {"T", "t", "", none, {"Richtig", "Falsch"}, 1, 1}},
        {"truefalse wrong sentence with fix clip only",
         {.id = "11", .type = Kind::truefalse, .why = "w", .text = "T", .correct = false, .audioFix = "f"},
         {"T", none, "", "f", {"Richtig", "Falsch"}, 1, 1}},
        {"truefalse ignores answer",
         {.id = "12", .type = Kind::truefalse, .why = "w", .answer = 7, .correct = false, .fix = "F"},
         {"", none, "F", none, {"Richtig", "Falsch"}, 1, 1}},
        {"compare without answer picks a",
         {.id = "13", .type = Kind::compare, .why = "w", .situation = "S", .a = "A", .b = "B", .audioSituation = "s",
          .audioA = "a", .audioB = "b"},
         {"S", "s", "A", "a", {"A", "B"}, 0, 0}},
        {"compare answer 1 picks b",
         {.id = "14", .type = Kind::compare, .why = "w", .answer = 1, .situation = "S", .a = "A", .b = "B", .audioA = "a",
          .audioB = "b"},
         {"S", none, "B", "b", {"A", "B"}, 1, 1}},
        {"compare answer 2 picks b but no choice is right",
         {.id = "15", .type = Kind::compare, .why = "w", .answer = 2, .a = "A", .b = "B", .audioA = "a", .audioB = "b"},
         {"", none, "B", "b", {"A", "B"}, 2, none}},
        {"compare without a keeps two choices",
         {.id = "16", .type = Kind::compare, .why = "w", .b = "B"},
         {"", none, "", none, {"", "B"}, 0, 0}},
        {"situation wins over text for the prompt",
         {.id = "17", .type = Kind::case_, .why = "w", .text = "T", .situation = "S", .audio = "t"},
         {"S", "t", "T", "t", {}, 0, none}},
        {"situation clip wins over audio",
         {.id = "18", .type = Kind::choose, .why = "w", .text = "T", .audio = "t", .audioSituation = "s"},
         {"T", "s", "", "t", {}, 0, none}},
        {"no prompt at all",
         {.id = "19", .type = Kind::pronoun, .why = "w"},
         {"", none, "", none, {}, 0, none}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto &e = c.expected;
        EXPECT_EQ(c.card.promptText(), e.promptText);
        EXPECT_EQ(c.card.promptAudio(), e.promptAudio);
        EXPECT_EQ(c.card.solutionText(), e.solutionText);
        EXPECT_EQ(c.card.solutionAudio(), e.solutionAudio);
        EXPECT_EQ(c.card.choices(), e.choices);
        EXPECT_EQ(c.card.correctIndex(), e.correctIndex);
        EXPECT_EQ(c.card.rightChoice(), e.rightChoice);
        // Whatever the table says, a right choice must be usable as an index into the choices.
        if (const auto right = c.card.rightChoice()) {
            EXPECT_LT(*right, c.card.choices().size());
        }
    }
}
