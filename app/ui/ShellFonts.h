#pragma once
// The fonts every view relies on: the icon font and a default text font that covers German, IPA letters,
// Persian and the cards' gap mark without relying on the desktop's font choice.
#include <QString>
#include <QStringList>

namespace quendal::ShellFonts {

// Loads the icon font and sets the application's default text families. Call once after the
// application object exists (later calls do nothing); false when the icon font could not be found.
bool install();

// The icon font's family name ("Material Icons" unless the font file says otherwise).
QString iconFamily();

// The text families in fallback order: Latin, then IPA, then Persian script, then the gap mark.
QStringList textFamilies();

} // namespace quendal::ShellFonts
