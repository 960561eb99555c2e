#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/scoring/ArticleChoice.h"

using namespace quendal;
using namespace quendal::PhonemeScoring;

namespace {

// Classes a, ə, i, r, t and the blank at column 0.
struct ArticleCol {
    enum : int { pad = 0, a = 1, schwa = 2, i = 3, r = 4, t = 5, width = 6 };
};

const ClassMap &articleMap()
{
    static const ClassMap m(Vocabulary{{"<pad>", ArticleCol::pad}, {"a", ArticleCol::a}, {"ə", ArticleCol::schwa}, {"i", ArticleCol::i}, {"r", ArticleCol::r}, {"t", ArticleCol::t}}, "de");
    return m;
}

// A frame where one column has probability p and the blank the rest.
std::vector<float> articleFrame(int column, double p)
{
    std::vector<float> row(ArticleCol::width, static_cast<float>(std::log(1e-6)));
    row[column] = static_cast<float>(std::log(p));
    row[ArticleCol::pad] = static_cast<float>(std::log(1.0 - p));
    return row;
}

} // namespace

TEST(ArticleChoice, DecideByMargin)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::map<Article, double> scores;
        double margin;
        std::optional<Article> chosen;
    };
    const Case cases[] = {
        {{{Article::der, -1.0}, {Article::die, -2.5}, {Article::das, -3.0}}, 1.0, Article::der},
        {{{Article::der, -1.0}, {Article::die, -1.9}}, 1.0, std::nullopt}, // leads by 0.9 only
        {{{Article::der, -1.0}, {Article::die, -1.9}}, ArticleChoice::kDefaultMargin, Article::der},
        {{{Article::das, -3.0}, {Article::die, -0.5}}, 1.0, Article::die},
        {{{Article::die, -9.0}}, 1.0, Article::die}, // the only one scored wins whatever its score
        {{}, 1.0, std::nullopt},
        {{{Article::der, -1.0}, {Article::das, -1.0}}, 1.0, std::nullopt},
        {{{Article::der, -1.0}, {Article::die, nan}}, 1.0, Article::der},
        {{{Article::der, nan}}, 1.0, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ArticleChoice::decide(c.scores, c.margin), c.chosen);
    EXPECT_EQ(ArticleChoice::decide({{Article::der, -1.0}, {Article::die, -1.9}}), Article::der);
}

TEST(ArticleChoice, MeanGOPOfTheArticlePhones)
{
    // "die Tür" reduced to i + t: the article's phones first.
    const Logits take{articleFrame(ArticleCol::i, 0.5), articleFrame(ArticleCol::i, 0.5), articleFrame(ArticleCol::t, 0.9), articleFrame(ArticleCol::t, 0.9)};
    const auto gop = ArticleChoice::meanGOP(take, {"i", "t"}, 1, articleMap());
    ASSERT_TRUE(gop.has_value());
    EXPECT_NEAR(*gop, std::log(0.5), 1e-6);

    // More phones asked for than there are: the mean of all of them.
    const auto all = ArticleChoice::meanGOP(take, {"i", "t"}, 3, articleMap());
    EXPECT_NEAR(*all, (std::log(0.5) + std::log(0.9)) / 2, 1e-6);

    // The article fits the take worse than another would.
    const auto der = ArticleChoice::meanGOP(take, {"r", "t"}, 1, articleMap());
    EXPECT_LT(*der, *gop - 1.0);
}

TEST(ArticleChoice, NoMeanWithoutEveryArticlePhone)
{
    const Logits take{articleFrame(ArticleCol::i, 0.5), articleFrame(ArticleCol::t, 0.9)};
    // Two frames for three phones: the article phones get none, so no score even though
    // the noun's phone has one.
    EXPECT_EQ(ArticleChoice::meanGOP(take, {"a", "r", "t"}, 2, articleMap()), std::nullopt);
    // An article phone unknown to the model leaves every phone unscored.
    EXPECT_EQ(ArticleChoice::meanGOP(take, {"ɔʏ", "t"}, 1, articleMap()), std::nullopt);
    EXPECT_EQ(ArticleChoice::meanGOP(take, {"i", "t"}, 0, articleMap()), std::nullopt);
    EXPECT_EQ(ArticleChoice::meanGOP(take, {"i", "t"}, -1, articleMap()), std::nullopt);
    EXPECT_EQ(ArticleChoice::meanGOP(take, {}, 1, articleMap()), std::nullopt);
    EXPECT_EQ(ArticleChoice::meanGOP({}, {"i", "t"}, 1, articleMap()), std::nullopt);
}
