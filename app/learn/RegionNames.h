/*
 * Turns a zone kind into text in two forms: the name shown to the learner and the raw text that
 * serves as a key.
 */
#pragma once
// The names the learner reads for the world map's regions.
#include <QString>

#include "core/worldmap/ZoneKind.h"

namespace quendal {

inline QString regionName(ZoneKind kind)
{
    switch (kind) {
    case ZoneKind::fields: return QStringLiteral("Fields");
    case ZoneKind::lake: return QStringLiteral("Lake");
    case ZoneKind::forest: return QStringLiteral("Forest");
    case ZoneKind::city: return QStringLiteral("Town");
    case ZoneKind::mountains: return QStringLiteral("Mountains");
    case ZoneKind::night: return QStringLiteral("Night village");
    }
    // Reached only by a value that no case lists; its name is empty.
    return {};
}

inline QString rawText(ZoneKind kind)
{
    const auto raw = rawValue(kind);
    // The size is passed along, so no terminating null is needed.
    return QString::fromLatin1(raw.data(), qsizetype(raw.size()));
}

} // namespace quendal
