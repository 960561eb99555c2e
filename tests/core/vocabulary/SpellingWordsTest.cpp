#include <gtest/gtest.h>

#include "core/vocabulary/SpellingWords.h"

using namespace quendal;

// Spelling lists list a word that may stand in lower case only so ("bremse", a verb form), and
// German capitalises any word at a sentence's start: "Bremse" is correct by "bremse", but a
// noun listed with its capital is wrong in lower case.
TEST(SpellingWords, KnowsListedWordsAndTheirCapitalisedForms)
{
    const SpellingWords words = SpellingWords::fromText("Tisch\r\nbremse\n\n  Übung \nüben\ngehen\nzu\nFuß\n");
    EXPECT_EQ(words.size(), 7u);
    const struct {
        const char *text;
        bool known;
    } cases[] = {
        {"Tisch", true},         {"tisch", false},   {"Bremse", true},         {"bremse", true},
        {"Übung", true},         {"übung", false},   {"Üben", true},           {"zu Fuß gehen", true},
        {"zu  Fuß\tgehen", true}, {"zu Fus gehen", false}, {"Tische", false}, {"", false},
        {"   ", false},          {"TISCH", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(words.knows(c.text), c.known) << '"' << c.text << '"';
    EXPECT_FALSE(SpellingWords().knows("Tisch"));
}
