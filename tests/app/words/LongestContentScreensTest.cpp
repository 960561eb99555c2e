// The Words screens over the built-in German vocabulary in the native languages with the longest
// translations (Romanian words, Spanish and Ukrainian examples), and in Persian, which reads right
// to left: the words with the longest German spelling, translation and example listed and opened.
// Drawing them checks every text whole and inside the window on the narrowest and the widest phone
// (see OffscreenView).
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

#include "support/BuiltInContent.h"
#include "support/NextFrame.h"
#include "support/OffscreenView.h"
#include "tests/app/words/WordsEnvironmentRig.h"
#include "tests/app/words/WordsTestSupport.h"

using namespace quendal;
using namespace quendal::testing;

TEST(LongestContentScreens, TheLongestWordsListAndOpenWhole)
{
    for (const QString &code : {QStringLiteral("ro"), QStringLiteral("es"), QStringLiteral("uk"), QStringLiteral("fa")}) {
        SCOPED_TRACE(code.toStdString());
        const QByteArray vocabulary = builtInResource(QStringLiteral("vocab_de.json"));
        const QByteArray translations = builtInResource(QStringLiteral("vocab_") + code + QStringLiteral(".json"));
        const QJsonObject entries = vocabularyWords(vocabulary);
        const QStringList words{longestTranslated(entries, translations, 0), longestTranslated(entries, translations, 1),
                                longestNoun(entries)};
        ASSERT_FALSE(words.contains(QString()));

        WordsRig rig({vocabulary, translations, code});
        ASSERT_TRUE(rig.loaded);
        for (const QString &word : words)
            rig.review(word.toLower().toStdString(), 2, -1);
        // Made before the screen: it outlives the view.
        WordsEnvironmentRig environment(rig.env, *rig.vocabulary, *rig.learning, *rig.wordList, *rig.recordings);
        OffscreenView screen{"words"};
        ASSERT_NE(screen.show("WordsView", environment.tab()), nullptr);
        ASSERT_TRUE(waitForFrame(screen.window));
        screen.grabBoth(QStringLiteral("words-longest-") + code);

        for (const QString &word : words) {
            const QString row = QStringLiteral("words.row.") + word.toLower();
            QQuickItem *item = nullptr;
            ASSERT_TRUE(QTest::qWaitFor([&] { return (item = screen.item(row)) != nullptr; }, 2000)) << row.toStdString();
            QTest::mouseClick(&screen.window, Qt::LeftButton, {},
                              item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
            ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("wordDetail.meaning") != nullptr; }, 2000)) << row.toStdString();
            ASSERT_TRUE(waitUntilStill(screen.window, screen.item("wordDetail.meaning"))); // the page slides in
            // Persian runs from the right edge, every other translation from the left.
            QQuickItem *example = screen.item("wordDetail.exampleTranslation");
            ASSERT_NE(example, nullptr);
            EXPECT_EQ(example->property("effectiveHorizontalAlignment").toInt(),
                      code == QStringLiteral("fa") ? Qt::AlignRight : Qt::AlignLeft)
                << word.toStdString();
            screen.grabBoth(QStringLiteral("word-detail-longest-") + code + QStringLiteral("-") + word.toLower());
            QQuickItem *back = screen.item("wordsStack.back");
            ASSERT_NE(back, nullptr);
            QTest::mouseClick(&screen.window, Qt::LeftButton, {},
                              back->mapToScene(QPointF(back->width() / 2, back->height() / 2)).toPoint());
            ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("wordDetail.meaning") == nullptr; }, 2000));
        }
    }
}
