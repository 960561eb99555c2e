#pragma once
// The gate geometries by gate texture name, from the content file "gates" ({name: {"left",
// "right", "beam"}}, all three required).
#include <map>
#include <optional>
#include <string>

#include <QByteArray>

#include "core/road/GateGeometry.h"

namespace quendal {

// The table of the learning language at first use, for the life of the process; empty when the
// file is missing, unreadable or invalid. UI thread.
const std::map<std::string, GateGeometry> &gateGeometryTable();
// The table in `data`; nothing when it is not a valid table (one bad entry spoils it all).
std::optional<std::map<std::string, GateGeometry>> decodeGateGeometry(const QByteArray &data);

} // namespace quendal
