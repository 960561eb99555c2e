// The Words list and a word's page when the learning language is Persian: the word starts at the
// row's right with its box dots at the left, and the word's example runs from the right edge of
// its box, while the English meaning keeps its own side.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

#include "support/NextFrame.h"
#include "support/OffscreenView.h"
#include "support/ReadingSide.h"
#include "tests/app/words/WordsEnvironmentRig.h"
#include "tests/app/words/WordsTestSupport.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// Three Persian words as the learning vocabulary, with English meanings and one example; a mixed
// example (a Latin name inside) must still read from the right.
constexpr char kPersianVocabulary[] = R"({
  "languages": [],
  "worlds": [],
  "words": {
    "کتاب": {"s": "n", "c": "A1", "r": 1, "e": "این کتاب مال Sara است."},
    "خانه": {"s": "n", "c": "A1", "r": 2},
    "رفتن": {"s": "v", "c": "A1", "r": 3}
  }
})";
constexpr char kEnglishMeanings[] = R"({
  "کتاب": ["book", "This book is Sara's."],
  "خانه": ["house"],
  "رفتن": ["to go"]
})";

} // namespace

TEST(RightToLeftWordsScreens, PersianWordsReadFromTheRightInTheListAndOnTheirPage)
{
    WordsRig rig({kPersianVocabulary, kEnglishMeanings, QStringLiteral("en")});
    ASSERT_TRUE(rig.loaded);
    rig.review("کتاب", 2, -1);
    rig.review("خانه", 1, -1);
    WordsEnvironmentRig environment(rig.env, *rig.vocabulary, *rig.learning, *rig.wordList, *rig.recordings);
    OffscreenView screen{"rtl"};
    screen.setLearnLanguage(LearnLanguage::fa);
    ASSERT_NE(screen.show("WordsView", environment.tab()), nullptr);
    ASSERT_TRUE(waitForFrame(screen.window));

    // The rows: the word against the right, its box dots and "due" to its left.
    for (const QString &word : {QStringLiteral("کتاب"), QStringLiteral("خانه")}) {
        SCOPED_TRACE(word.toStdString());
        QQuickItem *row = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (row = screen.item(QStringLiteral("words.row.") + word)) != nullptr; }, 2000));
        ASSERT_TRUE(waitForFrame(screen.window));
        QQuickItem *shown = findVisualItem(row, QStringLiteral("wordRow.word"));
        ASSERT_NE(shown, nullptr);
        const QRectF rowBox = sceneBox(row);
        const QRectF wordBox = sceneBox(shown);
        EXPECT_GT(wordBox.left(), rowBox.center().x());
        EXPECT_LT(rowBox.right() - wordBox.right(), 24);
        const std::optional<InkSpan> ink = inkSpan(screen.window.grabWindow(), wordBox);
        ASSERT_TRUE(ink.has_value());
        EXPECT_GT(ink->left, rowBox.center().x());
        QQuickItem *trailing = findVisualItem(row, QStringLiteral("wordRow.due"));
        ASSERT_NE(trailing, nullptr);
        EXPECT_LT(sceneBox(trailing).right(), rowBox.center().x());
        // The English meaning lines up under the word.
        const std::optional<InkSpan> meaning = inkSpan(screen.window.grabWindow(), sceneBox(findVisualItem(row, QStringLiteral("wordRow.meaning"))));
        ASSERT_TRUE(meaning.has_value());
        EXPECT_GT(meaning->left, rowBox.center().x());
    }
    screen.grabBoth(QStringLiteral("words-list-fa"));

    screen.tap(QStringLiteral("words.row.کتاب"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("wordDetail.exampleText") != nullptr; }, 2000));
    ASSERT_TRUE(waitUntilStill(screen.window, screen.item("wordDetail.meaning"))); // the page slides in
    QQuickItem *example = screen.item("wordDetail.exampleText");
    EXPECT_EQ(example->property("effectiveHorizontalAlignment").toInt(), Qt::AlignRight);
    const auto [light, dark] = screen.grabBoth(QStringLiteral("word-detail-fa"));
    EXPECT_TRUE(inkAtRight(light, example));
    // The English translation of the example keeps to the left.
    EXPECT_EQ(screen.item("wordDetail.exampleTranslation")->property("effectiveHorizontalAlignment").toInt(), Qt::AlignLeft);
}
