#include "app/ui/ShellFonts.h"

#include <QDebug>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

namespace quendal::ShellFonts {

namespace {

const QString kIconFamily = QStringLiteral("Material Icons");
// The gap mark of the grammar and game cards, U+FF3F FULLWIDTH LOW LINE, which no text font of the
// system draws: one glyph cut out of a font that has it (tools/fonts/make-gap-font.sh).
const QString kGapFontFile = QStringLiteral(":/resources/fonts/GapLine.ttf");
const QString kGapFamily = QStringLiteral("Droid Sans Fallback");
// Where the distribution's icon-font package puts it.
const char *const kIconFontFiles[] = {
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf",
    "/usr/local/share/fonts/MaterialIcons-Regular.ttf",
};

QString g_iconFamily = kIconFamily;
bool g_installed = false;
bool g_iconFound = false;

} // namespace

QStringList textFamilies()
{
    return {QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans Arabic"),
            QStringLiteral("Noto Naskh Arabic"), kGapFamily};
}

bool install()
{
    if (g_installed)
        return g_iconFound;
    g_installed = true;

    // The system's fonts are listed first: a font added before them loses its family to the
    // desktop's own copy of the same font, here a WOFF2 file that costs tens of milliseconds to
    // unpack at the first symbol drawn.
    QFontDatabase::hasFamily(kIconFamily);
    for (const char *path : kIconFontFiles) {
        if (!QFile::exists(QString::fromUtf8(path)))
            continue;
        const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(path));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (id >= 0 && !families.isEmpty()) {
            g_iconFamily = families.first();
            g_iconFound = true;
            break;
        }
    }
    // The desktop may know the font already even where the file lies elsewhere.
    if (!g_iconFound && QFontDatabase::hasFamily(kIconFamily))
        g_iconFound = true;
    if (!g_iconFound)
        qWarning().noquote() << "fonts: icon font not found; symbols draw as boxes";
    if (QFontDatabase::addApplicationFont(kGapFontFile) < 0)
        qWarning().noquote() << "fonts: gap font not loaded; gaps draw as boxes";

    QFont font = QGuiApplication::font();
    font.setFamilies(textFamilies());
    QGuiApplication::setFont(font);
    return g_iconFound;
}

QString iconFamily()
{
    return g_iconFamily;
}

} // namespace quendal::ShellFonts
