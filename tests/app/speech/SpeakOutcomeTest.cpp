// From the assessor's word results to the speaking check's outcome: the article's word dropped,
// the heard article by its sounds, the incomplete rule and the flagged question.
#include <gtest/gtest.h>

#include "app/speech/SpeakOutcome.h"
#include "core/scoring/ArticleChoice.h"
#include "tests/app/speech/FakeSpeechModels.h"

using namespace quendal;
using namespace quendal::testing;
using PhonemeScoring::Verdict;
using Phone = PronunciationAssessor::PhoneResult;

namespace {

std::vector<Phone> phonesWith(int count, int flagged, bool checkable = true)
{
    std::vector<Phone> out;
    for (int i = 0; i < count; ++i)
        out.push_back(Phone{"a", -1.0, i < flagged ? Verdict::flagged : Verdict::fine, std::nullopt, 0, 0, checkable});
    return out;
}

SpeakOutcome outcomeOf(const std::string &frameColumns, const std::string &word, std::optional<Article> article)
{
    const PronunciationAssessor assessor(std::make_shared<ScriptedModel>(frames(frameColumns)), tinyClassMap(),
                                         articleLexicon());
    const auto assessment = assessor.assess(std::vector<float>(16000), SpeakOutcomeRules::assessmentText(word, article));
    return SpeakOutcomeRules::outcome(assessment, word, article, *articleLexicon(), tinyClassMap());
}

} // namespace

TEST(SpeakOutcomeTest, ManyFlaggedPhonesMakeAnIncompleteAttempt)
{
    struct Example {
        int phones, flagged;
        bool incomplete;
    };
    for (const Example e : {Example{10, 1, false}, Example{10, 5, true}, Example{3, 2, true}, Example{1, 1, false},
                            Example{0, 0, false}, Example{5, 2, false}}) {
        EXPECT_EQ(SpeakOutcomeRules::isIncomplete(phonesWith(e.phones, e.flagged)), e.incomplete)
            << e.flagged << " of " << e.phones;
    }
    // A flagged phone that is not checkable counts as incomplete but not as flagged.
    const SpeakOutcome outcome{phonesWith(3, 2, false), std::nullopt, true};
    EXPECT_TRUE(SpeakOutcomeRules::isIncomplete(outcome.phones));
    EXPECT_FALSE(outcome.flagged());
    EXPECT_TRUE((SpeakOutcome{phonesWith(3, 1), std::nullopt, false}.flagged()));
    EXPECT_FALSE(SpeakOutcome{}.flagged());
}

TEST(SpeakOutcomeTest, TheArticleIsSpokenFirstAndItsPhonesAreNotTheWords)
{
    EXPECT_EQ(SpeakOutcomeRules::assessmentText("Katze", Article::die), "die Katze");
    EXPECT_EQ(SpeakOutcomeRules::assessmentText("Katze", std::nullopt), "Katze");

    // t a, then n a s: "die nass".
    const SpeakOutcome withArticle = outcomeOf("0033111055111222000", "nass", Article::die);
    std::vector<std::string> classes;
    for (const auto &p : withArticle.phones)
        classes.push_back(p.phoneClass);
    EXPECT_EQ(classes, (std::vector<std::string>{"n", "a", "s"}));
    EXPECT_FALSE(withArticle.incomplete);
    // The word results a screen judges word by word leave the article out too.
    ASSERT_EQ(withArticle.words.size(), 1u);
    EXPECT_EQ(withArticle.words[0].word, "nass");
    ASSERT_TRUE(withArticle.words[0].phones);
    EXPECT_EQ(*withArticle.words[0].phones, withArticle.phones);

    const SpeakOutcome alone = outcomeOf("0055111222000", "nass", std::nullopt);
    EXPECT_EQ(alone.phones.size(), 3u);
    EXPECT_FALSE(alone.heardArticle);
    EXPECT_EQ(withArticle.wordStarts, (std::vector<std::size_t>{0}));

    // A line of two words: where the second word's phones begin.
    const SpeakOutcome line = outcomeOf("0033111055111222000", "die nass", std::nullopt);
    ASSERT_EQ(line.phones.size(), 5u);
    EXPECT_EQ(line.wordStarts, (std::vector<std::size_t>{0, 2}));
    ASSERT_EQ(line.words.size(), 2u);
    EXPECT_EQ(line.words[0].word, "die");
    EXPECT_EQ(line.words[1].word, "nass");
}

TEST(SpeakOutcomeTest, TheHeardArticleIsTheOneWhoseSoundsFitClearlyBest)
{
    struct Example {
        const char *what;
        std::string frames;
        std::optional<Article> expected, heard;
    };
    const Example examples[] = {
        {"die said, die expected", "0033111055111222000", Article::die, Article::die},
        {"der said, die expected", "0033444055111222000", Article::die, Article::der},
        // Nothing but the word: no article's sounds stand out.
        {"no article said", "0000000055111222000", Article::die, std::nullopt},
    };
    for (const Example &e : examples)
        EXPECT_EQ(outcomeOf(e.frames, "nass", e.expected).heardArticle, e.heard) << e.what;
    // A word the lexicon does not know gives no article.
    EXPECT_FALSE(outcomeOf("0033111055111222000", "Hund", Article::die).heardArticle);
}

TEST(SpeakOutcomeTest, AnArticleMustLeadTheNextByAFullPoint)
{
    using Scores = std::map<Article, double>;
    struct Example {
        Scores scores;
        std::optional<Article> heard;
    };
    const Example examples[] = {
        {{{Article::der, -2.0}, {Article::die, -3.5}, {Article::das, -4.0}}, Article::der},
        {{{Article::der, -2.0}, {Article::die, -2.6}}, std::nullopt},
        {{{Article::der, -2.0}, {Article::die, -2.9}}, std::nullopt},
        {{{Article::das, -3.0}}, Article::das},
        {{}, std::nullopt},
    };
    for (const Example &e : examples)
        EXPECT_EQ(ArticleChoice::decide(e.scores, SpeakOutcomeRules::kArticleMargin), e.heard);
}
