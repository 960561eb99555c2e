// A text's direction from its language: a mark of the language's direction before each paragraph,
// so an English line that opens with a Persian word is drawn left to right (the Persian word at
// the left) and a Persian one that opens with a Latin name right to left; an English sentence's
// punctuation after a Persian word stays on the English side.
#include <gtest/gtest.h>

#include "app/ui/TextDirection.h"
#include "support/TextOrder.h"

using namespace quendal;
using namespace quendal::testing;

TEST(TextDirection, EachParagraphReadsInItsLanguagesDirection)
{
    struct Case {
        const char *name;
        QString text;
        bool rightToLeft;
        // Two pieces of the text, the first drawn left of the second once directed.
        QString left;
        QString right;
    };
    const Case cases[] = {
        {"English opening with a Persian word", QStringLiteral("من هستم (I am)"), false, QStringLiteral("من"), QStringLiteral("am")},
        {"English opening with a Persian word, its end a Persian word",
         QStringLiteral("خسته‌اید: after ه."), false, QStringLiteral("خسته"), QStringLiteral("after")},
        {"a colon after a Persian word stays in the English sentence",
         QStringLiteral("With شما (you): -اید. After ه: خسته‌اید."), false, QStringLiteral("ه"), QStringLiteral("خسته")},
        {"a comma between Persian words stays English", QStringLiteral("این, آن and names"), false, QStringLiteral("این"),
         QStringLiteral("آن")},
        {"Persian", QStringLiteral("من دانشجو هستم."), true, QStringLiteral("هستم"), QStringLiteral("من")},
        {"Persian opening with a Latin name", QStringLiteral("Sara دانشجو است."), true, QStringLiteral("است"), QStringLiteral("Sara")},
        {"English without Persian", QStringLiteral("I am a student."), false, QStringLiteral("I"), QStringLiteral("student")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString shown = TextDirection::directed(c.text, c.rightToLeft);
        EXPECT_TRUE(drawnLeftOf(shown, c.left, c.right));
        // Nothing but marks is added.
        EXPECT_EQ(QString(shown).remove(QChar(0x200E)).remove(QChar(0x200F)), c.text);
        EXPECT_TRUE(shown.startsWith(c.rightToLeft ? QChar(0x200F) : QChar(0x200E)));
    }
}

TEST(TextDirection, EveryParagraphGetsItsMarkOnce)
{
    struct Case {
        const char *name;
        QString text;
        QString shown;
    };
    const Case cases[] = {
        {"empty stays empty", QString(), QString()},
        {"two lines", QStringLiteral("من هستم (I am)\nتو هستی (you are)"),
         QStringLiteral("\u200Eمن هستم (I am)\n\u200Eتو هستی (you are)")},
        {"an empty line keeps no mark", QStringLiteral("a\n\nb"), QStringLiteral("\u200Ea\n\n\u200Eb")},
        {"a paragraph separator starts a paragraph", QStringLiteral("a\u2029b"), QStringLiteral("\u200Ea\u2029\u200Eb")},
        {"a line separator does not", QStringLiteral("a\u2028b"), QStringLiteral("\u200Ea\u2028b")},
        {"a text directed already", QStringLiteral("\u200Ea\n\u200Eb"), QStringLiteral("\u200Ea\n\u200Eb")},
        {"ASCII punctuation after a Persian letter", QStringLiteral("ه: x."), QStringLiteral("\u200Eه\u200E: x.")},
        {"Persian punctuation after it stays", QStringLiteral("من، تو"), QStringLiteral("\u200Eمن، تو")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextDirection::directed(c.text, false), c.shown);
    }
    // Each line of a multi-line English translation keeps its Persian opening word at the left.
    const QString lines = TextDirection::directed(QStringLiteral("x\nمن هستم (I am)"), false);
    EXPECT_TRUE(drawnLeftOf(lines.mid(lines.indexOf('\n') + 1), QStringLiteral("من"), QStringLiteral("am")));
}
