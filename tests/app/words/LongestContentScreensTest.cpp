// The Words screens over the built-in German vocabulary with Russian, the native language with
// the longest translations: the words with the longest German spelling, translation and example
// listed and opened. Drawing them checks every text whole and inside the window on the narrowest
// and the widest phone (see OffscreenView).
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

#include "support/OffscreenView.h"
#include "tests/app/words/WordsTestSupport.h"
#include "QuendalPaths.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

QByteArray builtIn(const QString &name)
{
    QFile file(QStringLiteral(QUENDAL_SOURCE_DIR "/resources/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// The entry of the translations whose field `at` (0 translation, 1 example) is longest.
QString longestBy(const QJsonObject &translations, int at)
{
    QString best;
    qsizetype length = -1;
    for (auto it = translations.begin(); it != translations.end(); ++it) {
        const QJsonArray fields = it.value().toArray();
        if (fields.size() > at && fields.at(at).toString().size() > length) {
            length = fields.at(at).toString().size();
            best = it.key();
        }
    }
    return best;
}

QString longestWord(const QJsonObject &words)
{
    QString best;
    for (auto it = words.begin(); it != words.end(); ++it)
        if (it.key().size() > best.size())
            best = it.key();
    return best;
}

} // namespace

TEST(LongestContentScreens, TheLongestWordsListAndOpenWhole)
{
    const QByteArray vocabulary = builtIn(QStringLiteral("vocab_de.json"));
    const QByteArray translations = builtIn(QStringLiteral("vocab_ru.json"));
    const QJsonObject translated = QJsonDocument::fromJson(translations).object();
    const QStringList words{longestBy(translated, 0), longestBy(translated, 1),
                            longestWord(QJsonDocument::fromJson(vocabulary).object().value("words").toObject())};
    ASSERT_FALSE(words.contains(QString()));

    WordsRig rig({vocabulary, translations, QStringLiteral("ru")});
    ASSERT_TRUE(rig.loaded);
    for (const QString &word : words)
        rig.review(word.toLower().toStdString(), 2, -1);
    OffscreenView screen{"words"};
    ASSERT_NE(screen.show("WordsView", {{"stores", QVariant::fromValue<QObject *>(&rig.stores)}}), nullptr);
    QTest::qWait(50);
    screen.grabBoth("words-longest-ru");

    for (const QString &word : words) {
        const QString row = QStringLiteral("words.row.") + word.toLower();
        QQuickItem *item = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (item = screen.item(row)) != nullptr; }, 2000)) << row.toStdString();
        QTest::mouseClick(&screen.window, Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("wordDetail.meaning") != nullptr; }, 2000)) << row.toStdString();
        QTest::qWait(300); // the page slides in
        screen.grabBoth(QStringLiteral("word-detail-longest-ru-") + word.toLower());
        QQuickItem *back = screen.item("wordsStack.back");
        ASSERT_NE(back, nullptr);
        QTest::mouseClick(&screen.window, Qt::LeftButton, {},
                          back->mapToScene(QPointF(back->width() / 2, back->height() / 2)).toPoint());
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("wordDetail.meaning") == nullptr; }, 2000));
    }
}
