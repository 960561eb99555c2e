/*
 * Checks the table of symbol names against the icon font, and the text fonts against the scripts
 * the app shows. The table's order is checked first, since lookups by name are expected to rely on
 * it, and then each code point is looked for in the installed font. The tests that need fonts
 * install them themselves. The placeholder glyph ties the parts together: it stands in for an
 * unknown name, so it must be in the font too.
 */
#include <QFont>
#include <QGuiApplication>
#include <QRawFont>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/ui/ShellFonts.h"
#include "app/ui/Symbols.h"
#include "tests/support/QmlWarnings.h"

using namespace quendal;
using namespace quendal::testing;

TEST(SymbolTable, IsSortedWithoutDuplicatesSoLookupFindsEveryEntry)
{
    const auto table = symbolTable();
    ASSERT_FALSE(table.empty());
    // Strictly less, so a repeated name fails here as well as a misplaced one.
    for (size_t i = 1; i < table.size(); ++i)
        EXPECT_LT(table[i - 1].symbol, table[i].symbol) << std::string(table[i].symbol);
    for (const SymbolGlyph &g : table) {
        const auto found = findSymbol(g.symbol);
        ASSERT_TRUE(found) << std::string(g.symbol);
        EXPECT_EQ(found->codePoint, g.codePoint);
    }
    // The joined literals make "mic.fil", one letter short of a real name: a prefix must not count
    // as a match.
    EXPECT_FALSE(findSymbol("mic"  ".fil"));
    EXPECT_FALSE(findSymbol(""));
}

TEST(SymbolTable, EveryGlyphExistsInTheIconFont)
{
    ASSERT_TRUE(ShellFonts::install()) << "the icon font package is not installed";
    QFont iconFont(ShellFonts::iconFamily());
    iconFont.setPixelSize(24);
    const QRawFont raw = QRawFont::fromFont(iconFont);
    ASSERT_TRUE(raw.isValid());
    EXPECT_EQ(raw.familyName(), ShellFonts::iconFamily());
    for (const SymbolGlyph &g : symbolTable())
        EXPECT_TRUE(raw.supportsCharacter(g.codePoint)) << std::string(g.symbol) << " → " << std::string(g.materialName);
    EXPECT_TRUE(raw.supportsCharacter(kPlaceholderGlyph));
}

TEST(Symbols, AnUnknownNameShowsThePlaceholderAndIsLoggedOnce)
{
    Symbols *symbols = Symbols::instance();
    const QString placeholder = QString::fromUcs4(&kPlaceholderGlyph, 1);
    ExpectedMessages warnings{QStringLiteral("symbols: ")};

    EXPECT_NE(symbols->glyph(QStringLiteral("mic.fill")), placeholder);
    EXPECT_EQ(symbols->glyph(QStringLiteral("no.such.symbol")), placeholder);
    EXPECT_EQ(symbols->glyph(QStringLiteral("no.such.symbol")), placeholder);
    EXPECT_EQ(symbols->glyph(QStringLiteral("another.unknown")), placeholder);
    EXPECT_EQ(symbols->glyph(QString()), QString()); // no symbol asked for: nothing, and no complaint

    const QStringList seen = warnings.seen();
    // Three lookups used two different unknown names, so two messages are expected, in the order
    // of first use.
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("no.such.symbol")));
    EXPECT_TRUE(seen[1].contains(QStringLiteral("another.unknown")));
}

TEST(ShellFonts, GermanIpaAndPersianTextHaveNoMissingGlyphs)
{
    ShellFonts::install();
    const QString samples[] = {
        QStringLiteral("Straße, Bär, Öl, Übung, ÄÖÜß"),
        QStringLiteral("[ˈʃtʁaːsə] ʁ ə ç ɐ ʏ ɔ ŋ ʔ aː"),
        QStringLiteral("فارسی می‌خوانم، گچ پژوهش"),
    };
    for (const QString &text : samples) {
        QTextLayout layout(text, QGuiApplication::font());
        layout.beginLayout();
        QTextLine line = layout.createLine();
        ASSERT_TRUE(line.isValid());
        // Only one line is laid out, so it must be wide enough for the whole sample; wrapped text
        // would go unchecked.
        line.setLineWidth(10000);
        layout.endLayout();
        int glyphs = 0;
        for (const QGlyphRun &run : layout.glyphRuns()) {
            for (quint32 index : run.glyphIndexes()) {
                ++glyphs;
                // Index 0 is a font's missing glyph. The run names the font that was really used,
                // which may be a fallback.
                EXPECT_NE(index, 0u) << text.toStdString() << " in " << run.rawFont().familyName().toStdString();
            }
        }
        EXPECT_GT(glyphs, 0) << text.toStdString();
    }
}
