#pragma once
// The six scenery zones of the sound road, which also name the regions of the world map. The
// order is the road's own (a zone's index is its place here).
#include <array>
#include <optional>
#include <string_view>

#include "core/json/RecordFields.h"

namespace quendal {

enum class ZoneKind { fields, lake, forest, city, mountains, night };

template <>
inline constexpr EnumNames<ZoneKind, 6> enumNames<ZoneKind>{"zone",
                                                           {{{ZoneKind::fields, "fields"},
                                                             {ZoneKind::lake, "lake"},
                                                             {ZoneKind::forest, "forest"},
                                                             {ZoneKind::city, "city"},
                                                             {ZoneKind::mountains, "mountains"},
                                                             {ZoneKind::night, "night"}}}};

inline constexpr std::array<ZoneKind, 6> kAllZoneKinds = enumCases<ZoneKind>();

inline std::string_view rawValue(ZoneKind kind) { return enumText(kind); }
// Only the six exact texts.
inline std::optional<ZoneKind> zoneKindFromRaw(std::string_view raw) { return enumFromRaw<ZoneKind>(raw); }

} // namespace quendal
