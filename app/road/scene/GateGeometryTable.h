#pragma once
// The gate geometries by gate texture name, from the content file "gates" ({name: {"left",
// "right", "beam"}}, all three required).
#include <map>
#include <optional>
#include <string>

#include <QByteArray>

#include "app/foundation/settings/LearnLanguage.h"
#include "core/road/GateGeometry.h"

namespace quendal {

// The table of `language`, read now; empty when its file is missing, unreadable or invalid.
std::map<std::string, GateGeometry> gateGeometryTable(LearnLanguage language);
// The table in `data`; nothing when it is not a valid table (one bad entry spoils it all).
std::optional<std::map<std::string, GateGeometry>> decodeGateGeometry(const QByteArray &data);

} // namespace quendal
