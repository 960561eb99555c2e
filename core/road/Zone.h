#pragma once
// The road's scenery zones: their light, haze and glow, the roadside props each draws from,
// and which zone a road drives through.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/RecordFields.h"
#include "core/road/RoadLevel.h"

namespace quendal {

// A roadside prop: its texture in the road atlas, its height at layout scale 1, and where its
// light sits (fractions of width from the left and of height from the bottom), if it has one.
struct PropSpec {
    struct Point {
        double x = 0;
        double y = 0;
        bool operator==(const Point &) const = default;
    };
    std::string texture;
    double height = 0;
    std::optional<Point> glow;

    bool operator==(const PropSpec &) const = default;
};

struct Zone {
    // In this order: the order of allCases and of a scene snapshot's region.
    enum class Kind { fields, lake, forest, city, mountains, night };

    Kind kind = Kind::fields;
    std::uint32_t light = 0xFFFFFF; // 0xRRGGBB, multiplied into the tinted sprites
    double lampGlow = 0;            // 0…1
    double clouds = 1;              // cloud opacity 0…1
    std::uint32_t haze = 0xF7E3C0;
    double sunGlow = 0.55;
    std::vector<PropSpec> props; // in a fixed order; repeats make a prop more frequent

    bool operator==(const Zone &) const = default;

    // The zone table, one row per kind in kind order.
    static const std::array<Zone, 6> &table();
    // The row of a kind.
    static const Zone &forKind(Kind kind);
};

template <>
inline constexpr EnumNames<Zone::Kind, 6> enumNames<Zone::Kind>{
    "zone",
    {{{Zone::Kind::fields, "fields"},
      {Zone::Kind::lake, "lake"},
      {Zone::Kind::forest, "forest"},
      {Zone::Kind::city, "city"},
      {Zone::Kind::mountains, "mountains"},
      {Zone::Kind::night, "night"}}}};

inline constexpr std::array<Zone::Kind, 6> kAllZoneKinds = enumCases<Zone::Kind>();

inline std::string_view rawValue(Zone::Kind k) { return enumText(k); }
// Only the six exact names ("Forest" is none).
inline std::optional<Zone::Kind> zoneKindFromRaw(std::string_view raw) { return enumFromRaw<Zone::Kind>(raw); }

// The zone a road drives through: its world when that names a zone, else one picked by a hash
// of its id (so a road keeps its zone on every run; an empty id gives fields).
Zone::Kind roadZone(const RoadLevel &level);

// Two 0xRRGGBB colours blended channel by channel at t (not clamped): red, green, blue in 0…1
// and a zero fourth component.
std::array<float, 4> mixHex(std::uint32_t a, std::uint32_t b, double t);

} // namespace quendal
