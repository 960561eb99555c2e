// The speaking steps of a lesson over the built-in German vocabulary with Russian, the native
// language with the longest translations: the longest noun, the word with the longest
// translation and the one with the longest example, each on its learn card, its recall (asked
// and judged) and its article step. Drawing them checks every text whole and inside the window
// on the narrowest and the widest phone (see OffscreenView).
#include <gtest/gtest.h>

#include "app/lessons/ArticleStepModel.h"
#include "app/lessons/LearnCardsModel.h"
#include "app/lessons/RecallStepModel.h"
#include "tests/app/lessons/StepRig.h"
#include "tests/support/BuiltInContent.h"
#include "tests/support/OffscreenView.h"

using namespace quendal;
using namespace quendal::testing;
using namespace std::chrono_literals;

namespace {

class LongestWordSteps : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QJsonObject words = vocabularyWords(content.vocabulary);
        longest = {longestNoun(words), longestTranslated(words, content.translations, 0),
                   longestTranslated(words, content.translations, 1)};
        ASSERT_FALSE(longest.contains(QString()));
    }

    StepContent content{builtInResource(QStringLiteral("vocab_de.json")), builtInResource(QStringLiteral("vocab_ru.json")),
                        QStringLiteral("ru")};
    StepRig rig{content};
    QStringList longest;
};

} // namespace

TEST_F(LongestWordSteps, TheLearnCardsShowEveryTextWhole)
{
    for (const QString &word : longest) {
        LearnCardsModel cards({rig.stepServices(), nullptr, nullptr}, {word}, false, rig.countDone());
        cards.appear();
        cards.handleOutcome(flaggedTake());
        OffscreenView screen{"lessons"};
        ASSERT_TRUE(screen.show("LearnCardsView", {{"step", QVariant::fromValue<QObject *>(&cards)}}));
        EXPECT_FALSE(cards.meaning().isEmpty()) << word.toStdString();
        screen.grabBoth("learn-card-longest-ru-" + word.toLower());
    }
}

TEST_F(LongestWordSteps, TheRecallShowsTheLongestMeaningsWholeAskedAndJudged)
{
    for (const QString &word : longest) {
        RecallStepModel step(rig.stepServices(), {word}, rig.countDone());
        OffscreenView screen{"lessons"};
        ASSERT_TRUE(screen.show("RecallStepView",
                                {{"step", QVariant::fromValue<QObject *>(&step)}, {"languageName", "German"}}));
        step.appear();
        rig.advance(700ms);
        settle();
        EXPECT_NE(step.prompt(), "?") << word.toStdString();
        screen.grabBoth("recall-longest-ru-" + word.toLower());
        step.handleOutcome(flaggedTake());
        screen.grabBoth("recall-judged-longest-ru-" + word.toLower());
    }
}

TEST_F(LongestWordSteps, TheArticleStepShowsTheLongestNounWhole)
{
    ArticleStepModel step(rig.stepServices(), {longest.first()}, rig.countDone());
    OffscreenView screen{"lessons"};
    ASSERT_TRUE(screen.show("ArticleStepView", {{"step", QVariant::fromValue<QObject *>(&step)}}));
    step.appear();
    rig.advance(600ms);
    settle();
    screen.grabBoth("article-longest");
    step.pickName("die");
    screen.grabBoth("article-longest-picked");
}
