/*
 * Checks values that content records derive from their decoded fields: whether a dialog line
 * belongs to the learner, the joined transcript of a listening text, and the right choice of a
 * question. Only the transcript test reads a fixture.
 */
#include <gtest/gtest.h>

#include "core/content/Dialog.h"
#include "core/content/ListeningText.h"
#include "tests/core/content/ContentFixtures.h"

using namespace quendal;

TEST(Dialog, OnlyAnExactCapitalBIsTheLearner)
{
    struct Case {
        const char *role;
        bool learner;
    };
    const Case cases[] = {{"B", true}, {"A", false}, {"b", false}, {"", false}, {" B", false}, {"B ", false}, {"BB", false}};
    for (const auto &c : cases)
        EXPECT_EQ((Dialog::Line{0, c.role, "Hallo"}).isLearner(), c.learner) << '"' << c.role << '"';
}

TEST(ListeningText, TranscriptJoinsSentencesWithOneSpace)
{
    auto text = json::decodeDocument<ListeningText>(fixtures::readContentFixture("listening-bahnhof.json"), "l");
    // The double spaces are expected: one space is put between sentences, and runs of spaces that
    // result from the stored texts are not collapsed.
    EXPECT_EQ(text.transcript(), "Achtung an Gleis 4.  Der Zug nach Köln  hat zehn Minuten Verspätung.");
    text.sentences.resize(1);
    EXPECT_EQ(text.transcript(), "Achtung an Gleis 4.");
    text.sentences.clear();
    EXPECT_EQ(text.transcript(), "");
}

TEST(ListeningText, AnswerOutsideTheOptionsHasNoRightChoice)
{
    struct Case {
        std::int64_t answer;
        std::size_t options;
        std::optional<std::size_t> right;
    };
    // With 3 options the valid answers are 0 to 2, so 3 already has no right choice. Negative,
    // very large and optionless cases must give an empty result too, never an index.
    const Case cases[] = {{0, 3, 0}, {2, 3, 2}, {3, 3, std::nullopt}, {5, 3, std::nullopt},
                          {-1, 3, std::nullopt}, {0, 0, std::nullopt}, {INT64_MAX, 2, std::nullopt}};
    for (const auto &c : cases) {
        const ListeningText::Question q{"Q", std::vector<std::string>(c.options, "x"), c.answer};
        EXPECT_EQ(q.rightChoice(), c.right) << c.answer << " of " << c.options;
    }
}
