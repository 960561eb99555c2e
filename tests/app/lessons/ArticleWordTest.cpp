// The word with its article: what the label shows for nouns, hidden articles, words without an
// article, transliterated words and unknown words, and how it draws in both appearances.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include "app/lessons/ArticleWordModel.h"
#include "app/ui/Theme.h"
#include "tests/support/OffscreenView.h"
#include "tests/support/TempAppEnvironment.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// A German vocabulary with one word that carries a transliteration, as a learning language in
// another script would give it.
constexpr char kVocabulary[] = R"({
  "languages": [],
  "worlds": [],
  "words": {
    "Lampe": {"a": "die", "s": "n", "r": 800},
    "Tisch": {"a": "der", "s": "n", "r": 500},
    "essen": {"s": "v", "r": 40},
    "Schach": {"a": "das", "s": "n", "r": 900, "tl": "shakh"}
  }
})";

// Leaves each test with a vocabulary that has finished loading. The file is written before the
// store is made, because the store starts loading when it is constructed, and the wait runs the
// event loop until isLoading() is false. The checks are EXPECT ones because gtest's ASSERT macros
// cannot be used in a constructor, so a failed setup is reported and the test body still runs.
struct VocabularyRig {
    VocabularyRig()
    {
        const QString dir = env.redirectResources();
        EXPECT_TRUE(TempAppEnvironment::writeFileAt(dir + "/vocab_de.json", kVocabulary));
        store = std::make_unique<VocabularyStore>(env.settings(), LearnLanguage::de, VocabularyStore::Setup{QStringList{}, {}});
        EXPECT_TRUE(QTest::qWaitFor([this] { return !store->isLoading(); }, 5000));
        EXPECT_TRUE(store->hasVocabulary());
    }

    // Declared before the store, so it is destroyed after it: the store was built on this
    // environment's settings.
    TempAppEnvironment env;
    std::unique_ptr<VocabularyStore> store;
};

} // namespace

TEST(ArticleWordTest, ShowsTheArticleOrAQuestionMarkTheSpellingAndTheTransliteration)
{
    VocabularyRig rig;
    struct Example {
        const char *word;
        bool hide;
        const char *article, *articleText, *display, *transliteration;
    };
    // Hiding changes only what is shown: with Lampe hidden, article() stays "die" while
    // articleText() becomes "?". A word without an article gets no question mark either, so essen
    // gives "" in both rows. A lower-case "lampe" still finds its entry and takes the vocabulary's
    // spelling, while Quatsch, which has no entry, is shown just as it was given.
    const Example examples[] = {
        {"Lampe", false, "die", "die", "Lampe", ""},
        {"Lampe", true, "die", "?", "Lampe", ""},
        {"lampe", false, "die", "die", "Lampe", ""}, // a review key, lower case
        {"essen", false, "", "", "essen", ""},
        {"essen", true, "", "", "essen", ""},
        {"Schach", false, "das", "das", "Schach", "shakh"},
        {"Quatsch", false, "", "", "Quatsch", ""},
    };
    for (const Example &e : examples) {
        // A new model for each row, so no word or hide flag carries over from the row before.
        ArticleWordModel model;
        model.setVocabulary(rig.store.get());
        model.setWord(e.word);
        model.setHideArticle(e.hide);
        EXPECT_EQ(model.article(), e.article) << e.word << e.hide;
        EXPECT_EQ(model.articleText(), e.articleText) << e.word << e.hide;
        EXPECT_EQ(model.displayWord(), e.display) << e.word;
        EXPECT_EQ(model.transliteration(), e.transliteration) << e.word;
    }
}

TEST(ArticleWordTest, FillsInWhenTheVocabularyArrives)
{
    TempAppEnvironment env;
    const QString dir = env.redirectResources();
    ASSERT_TRUE(TempAppEnvironment::writeFileAt(dir + "/vocab_de.json", kVocabulary));
    // Built here and not through VocabularyRig, which would wait for the load: the model has to be
    // given its word while the store is still empty.
    VocabularyStore store(env.settings(), LearnLanguage::de, VocabularyStore::Setup{QStringList{}, {}});
    ArticleWordModel model;
    model.setVocabulary(&store);
    model.setWord("Tisch");
    const QString before = model.articleText();
    // Attached after setVocabulary and setWord, so that only signals sent from here on are
    // counted, which are those the load brings about.
    QSignalSpy changed(&model, &ArticleWordModel::contentChanged);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store.isLoading(); }, 5000));
    EXPECT_EQ(before, "") << "nothing known before the load";
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(model.articleText(), "der");
}

TEST(ArticleWordTest, DrawsTheArticleInItsColourAndTheHiddenOneInTertiaryInk)
{
    VocabularyRig rig;
    // Declared after the rig and so destroyed before it, which keeps the store alive for as long
    // as the view that points to it.
    OffscreenView screen{"lessons", QSize(390, 200)};
    struct Example {
        const char *name;
        const char *word;
        bool hide;
    };
    // The word essen is drawn with hiding switched on, the harder case: the label must stay away
    // instead of showing a question mark.
    for (const Example &e : {Example{"article-word-die", "Lampe", false}, Example{"article-word-hidden", "Lampe", true},
                             Example{"article-word-none", "essen", true},
                             Example{"article-word-transliterated", "Schach", false}}) {
        QQuickItem *view = screen.show("ArticleWord", {{"vocabulary", QVariant::fromValue<QObject *>(rig.store.get())},
                                                       {"word", e.word},
                                                       {"hideArticle", e.hide}});
        ASSERT_TRUE(view) << e.name;
        QQuickItem *article = screen.item("articleWord.article");
        QQuickItem *word = screen.item("articleWord.word");
        QQuickItem *transliteration = screen.item("articleWord.transliteration");
        ASSERT_TRUE(article && word && transliteration) << e.name;
        const auto [light, dark] = screen.grabBoth(e.name);
        // The margin of 50 shows that the two grabs really differ in appearance; two pictures of
        // the same appearance would fail here.
        EXPECT_GT(OffscreenView::brightness(light), OffscreenView::brightness(dark) + 50) << e.name;

        ThemePalette *colors = Theme::instance()->colors();
        EXPECT_EQ(word->property("text").toString(), QString::fromUtf8(e.word));
        EXPECT_EQ(transliteration->isVisible(), QString(e.word) == "Schach") << e.name;
        // Without an article there is no colour, text or position to compare, so the rest of the
        // loop is skipped.
        if (QString(e.word) == "essen") {
            EXPECT_FALSE(article->isVisible()) << "no article, also when hidden";
            continue;
        }
        ASSERT_TRUE(article->isVisible()) << e.name;
        // The question mark must not take the article's colour, since that would give away the
        // answer it hides.
        const QColor expected = e.hide ? colors->inkTertiary()
                                       : colors->articleColor(QString::fromUtf8(e.word) == "Lampe" ? "die" : "das");
        EXPECT_EQ(article->property("color").value<QColor>(), expected) << e.name;
        EXPECT_EQ(article->property("text").toString(), e.hide ? "?" : (QString(e.word) == "Lampe" ? "die" : "das"));
        // The word follows its article on the same line.
        EXPECT_GT(word->x(), article->x() + article->width());
        EXPECT_EQ(word->y(), article->y());
    }
}
