/*
 * Converts an error area to its case name and back through the enumNames table, and maps it to the
 * log area.
 */
#include "app/foundation/errors/ErrorArea.h"

namespace quendal {

QString rawValue(ErrorArea area)
{
    return QString::fromLatin1(enumText(area));
}

std::optional<ErrorArea> errorAreaFromRaw(const QString &raw)
{
    return enumFromRaw<ErrorArea>(raw.toStdString());
}

Diagnostics::Area logArea(ErrorArea area)
{
    // With no default label here, a compiler can warn when a new area lacks a case; the app area
    // below is left for values outside the enumeration.
    switch (area) {
    case ErrorArea::package: return Diagnostics::Area::package;
    case ErrorArea::video: return Diagnostics::Area::video;
    case ErrorArea::speech: return Diagnostics::Area::speech;
    case ErrorArea::microphone: return Diagnostics::Area::mic;
    case ErrorArea::check: return Diagnostics::Area::check;
    case ErrorArea::voice: return Diagnostics::Area::voice;
    case ErrorArea::race: return Diagnostics::Area::race;
    case ErrorArea::content: return Diagnostics::Area::content;
    case ErrorArea::storage: return Diagnostics::Area::store;
    case ErrorArea::translate: return Diagnostics::Area::ui;
    }
    return Diagnostics::Area::app;
}

} // namespace quendal
