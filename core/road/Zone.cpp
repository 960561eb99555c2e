/*
 * Holds the scenery table and chooses a road's row in it. A road's world decides when it names a
 * zone; otherwise a hash of the road's id picks the kind, and forKind turns a kind into its row.
 * The table is constant and shared by reference, so the choice depends on the level alone. mixHex
 * stands apart and blends two packed colours.
 */
#include "core/road/Zone.h"

#include <cstddef>

namespace quendal {

namespace {

PropSpec prop(const char *texture, double height) { return {texture, height, std::nullopt}; }
PropSpec lit(const char *texture, double height, double x, double y) { return {texture, height, PropSpec::Point{x, y}}; }

} // namespace

const std::array<Zone, 6> &Zone::table()
{
    // Built once, on the first call, so references to its rows stay valid until the program ends.
    // The rows are filled by position: light, lampGlow, clouds, haze, sunGlow, props. Swapping two
    // neighbouring numbers of one type would still compile.
    static const std::array<Zone, 6> zones{{
        {Kind::fields, 0xFFFFFF, 0.0, 1.0, 0xF7E3C0, 0.55,
         {prop("fence-1", 40), prop("fence-1", 40), prop("haybale-1", 42), prop("tree-1", 150),
          prop("flowers-1", 34), prop("bush-2", 46), prop("fields-scarecrow", 92), prop("fields-sunflowers", 78),
          prop("fields-haycart", 66), prop("fields-well", 70)}},
        {Kind::lake, 0xF8FAFF, 0.1, 1.0, 0xF4D6B8, 0.7,
         {prop("reeds-1", 56), prop("reeds-1", 56), prop("tree-2", 165), prop("bush-2", 46), prop("rock-1", 40),
          prop("flowers-1", 34), prop("lake-boathouse", 104), prop("lake-rowboat", 32), prop("lake-ducks", 28),
          prop("lake-bench", 46)}},
        {Kind::forest, 0xF6EAF2, 0.35, 1.0, 0xF2B79A, 0.85,
         {prop("pine-1", 172), prop("pine-1", 172), prop("pine-2", 156), prop("tree-1", 150), prop("bush-1", 50),
          prop("forest-mushrooms", 32), prop("forest-log", 34), prop("forest-deer", 66), prop("forest-stump", 44)}},
        {Kind::city, 0xF8E6EE, 0.85, 0.8, 0xF0A88E, 0.8,
         {prop("house-1", 158), prop("house-2", 118), lit("lamp-1", 150, 0.49, 0.82), lit("lamp-1", 150, 0.49, 0.82),
          prop("tree-2", 165), prop("city-stall", 76), prop("city-fountain", 66), prop("city-cafe", 58),
          prop("city-flowercart", 52)}},
        {Kind::mountains, 0xFAFCFF, 0.0, 1.0, 0xE9DCD6, 0.5,
         {prop("pine-2", 156), prop("pine-1", 172), prop("rock-1", 40), prop("bush-1", 50), prop("mountains-cow", 60),
          prop("mountains-alpinehut", 92), prop("mountains-edelweiss", 38), prop("mountains-goat", 48)}},
        {Kind::night, 0x8486BE, 1.0, 0.2, 0x2A2D63, 0.0,
         {prop("pine-1", 172), prop("tree-1", 150), lit("lamp-1", 150, 0.49, 0.82), prop("house-2", 118),
          prop("pine-2", 156), prop("night-owl", 52), lit("night-campfire", 38, 0.5, 0.3), prop("night-catfence", 46),
          lit("night-lanterns", 104, 0.5, 0.7)}},
    }};
    return zones;
}

const Zone &Zone::forKind(Kind kind)
{
    for (const Zone &zone : table())
        if (zone.kind == kind)
            return zone;
    return table().front();
}

Zone::Kind roadZone(const RoadLevel &level)
{
    // A world that is set but names no zone falls through to the hash, just like a missing one.
    if (level.world)
        if (const auto kind = zoneKindFromRaw(*level.world))
            return *kind;
    // Over the id's Unicode scalars: h = (h · 31 + s) mod 2³¹.
    std::uint32_t h = 0;
    const std::string &id = level.id;
    for (std::size_t i = 0; i < id.size();) {
        const auto lead = static_cast<unsigned char>(id[i]);
        // The lead byte gives the length of the UTF-8 sequence, and the mask below keeps its
        // payload bits. For "ä" (C3 A4) the length is 2, and 3 shifted by 6 plus 0x24 gives 228.
        // The inner loop also stops at the end of the string, so a cut-off sequence does not read
        // past it.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        std::uint32_t scalar = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t k = 1; k < length && i + k < id.size(); ++k)
            scalar = (scalar << 6) | (static_cast<unsigned char>(id[i + k]) & 0x3F);
        // The product may wrap at 2³², which leaves the low 31 bits correct. For "ab", 97 · 31 +
        // 98 = 3105, and 3105 mod 6 = 3 picks the fourth kind. Changing this step, or the order or
        // number of kinds, moves existing roads to other zones.
        h = (h * 31u + scalar) & 0x7FFFFFFFu;
        i += length;
    }
    return kAllZoneKinds[h % kAllZoneKinds.size()];
}

std::array<float, 4> mixHex(std::uint32_t a, std::uint32_t b, double t)
{
    const auto channel = [](std::uint32_t c, int shift) { return static_cast<float>((c >> shift) & 0xFF) / 255.0f; };
    const auto tf = static_cast<float>(t);
    std::array<float, 4> out{};
    for (int i = 0; i < 3; ++i) {
        // Shifts of 16, 8 and 0 take red, green and blue in turn; the fourth component keeps its
        // zero.
        const int shift = 16 - 8 * i;
        const float from = channel(a, shift);
        out[static_cast<std::size_t>(i)] = from + (channel(b, shift) - from) * tf;
    }
    return out;
}

} // namespace quendal
