#pragma once
// Screens name their pictograms by platform symbol names ("mic.fill", "chevron.right"); this table draws
// each with a glyph of the Material Icons font.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

class QQmlEngine;
class QJSEngine;

namespace quendal {

struct SymbolGlyph {
    std::string_view symbol;       // the name screens use
    std::string_view materialName; // the icon's name in the font, for readers of the table
    char32_t codePoint = 0;
};

// Every symbol the screens name, sorted by `symbol`.
std::span<const SymbolGlyph> symbolTable();
// The entry for `symbol`, or none.
std::optional<SymbolGlyph> findSymbol(std::string_view symbol);
// The empty square drawn for a name the table does not know.
inline constexpr char32_t kPlaceholderGlyph = 0xE835;

class Symbols : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)

public:
    static Symbols *instance();
    static Symbols *create(QQmlEngine *, QJSEngine *);

    // The family name of the icon font (valid once ShellFonts::install() ran).
    QString fontFamily() const;

    // The glyph text for `symbol`: empty for an empty name (no symbol), the placeholder for an unknown
    // one, which is logged once per name.
    Q_INVOKABLE QString glyph(const QString &symbol) const;

private:
    Symbols() = default;
};

} // namespace quendal
