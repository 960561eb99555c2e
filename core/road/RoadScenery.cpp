/*
 * Adds the scenery's sprites to the shared frame on each draw, using the strip textures that
 * applyZone picked beforehand. Depth comes from z, running from -1000 for the sky to -817 for the
 * foreground props. Layout lengths run down from the top edge while sprite y runs up, so places
 * are written as h minus a length. Looks and places come from noise keyed by an item or slot
 * number and so repeat from frame to frame. Between draws only the texture names, the motes and
 * the last drawn strips are kept.
 */
#include "core/road/RoadScenery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "core/road/RoadFrameContext.h"

namespace quendal {

namespace {

constexpr int kClouds = 5, kBirds = 4, kRays = 5, kFarTiles = 6, kMidTiles = 5, kStripTiles = 10;

std::string zoneName(const Zone &z) { return std::string(rawValue(z.kind)); }

double birdWeight(Zone::Kind k)
{
    return k == Zone::Kind::fields || k == Zone::Kind::lake || k == Zone::Kind::forest ? 1 : 0;
}

// Width over height of a texture, taken as 1 × 1 when it is missing.
double aspect(ArtSize size)
{
    if (size.width <= 0 || size.height <= 0)
        return 1;
    return size.width / std::max(size.height, 1.0);
}

// Maps a noise value to an index: 0.7 with n = 4 gives floor(2.8) = 2. The modulo turns a value of
// exactly 1 into index 0 instead of n. n must not be zero.
int pick(double noiseValue, std::size_t n) { return int(std::size_t(std::floor(noiseValue * double(n))) % n); }

} // namespace

RoadScenery::RoadScenery(RoadSceneArt &art, SceneFrame &frame, SceneRandom &random)
    : RoadFramePass(art, frame, random)
{
    // Drifting motes (fireflies at night); where, how big and what colour is set every frame.
    ParticleConfig f;
    f.texture = {int(RoadTextureKind::atlas), "glow"};
    const ArtSize glow = art.atlasSize("glow");
    f.textureWidth = glow.width;
    f.textureHeight = glow.height;
    f.birthRate = 2.2;
    f.lifetime = {7, 3};
    f.angle = {0, 2 * M_PI};
    f.speed = {7, 6};
    f.accelerationY = 1.5;
    f.alpha = {0.55, 0.35};
    f.alphaSpeed = -0.07;
    f.scale = {0.07, 0.05};
    f.blend = SceneBlend::additive;
    f.colourBlend = 1;
    m_floaters = ParticleEmitter(f);
}

void RoadScenery::applyZone(Zone::Kind kind)
{
    using K = Zone::Kind;
    static const std::map<K, std::pair<const char *, const char *>> strips{
        {K::fields, {"road-dirt", "meadow"}},       {K::lake, {"road-dirt", "meadow-lake"}},
        {K::forest, {"road-dirt", "meadow-forest"}}, {K::city, {"road-cobble", "meadow-city"}},
        {K::mountains, {"road", "meadow-mountains"}}, {K::night, {"road", "meadow-forest"}}};
    // at() throws for a kind without a row, so a new zone kind needs an entry in this table.
    const auto &[road, meadow] = strips.at(kind);
    m_roadTexture = road;
    m_meadowTexture = meadow;
    // The city's own meadow is used only for the upper strip; its lower strip takes the plain
    // meadow.
    m_meadowLowTexture = kind == K::city ? "meadow" : meadow;
}

void RoadScenery::draw(const Ctx &c, double dtc)
{
    updateSky(c);
    updateBackdrop(c, dtc);
    updateGround(c);
    updateProps(c);
}

void RoadScenery::updateSky(const Ctx &c)
{
    const double w = c.w(), h = c.h(), t = c.t, s = c.sc();
    const SideLayout &L = c.L;
    const double E = c.skyBand();

    const std::string skyName = "sky-" + zoneName(c.zone) + ".jpg";
    const ArtSize sky = m_art.imageSize(skyName);
    double sw = w + 4;
    double sh = sky.width < 1 ? sky.height * (w + 4) : sky.height * (w + 4) / sky.width;
    // The picture is first fitted to the width. If it then ends short of the road, it is fitted to
    // the height instead and overhangs at the sides. With w = 396 a 1000 × 500 picture gives 400 ×
    // 200; a roadTop of 296 needs 300, so it becomes 600 × 300.
    if (sh < L.roadTop + 4) {
        sh = L.roadTop + 4;
        sw = (L.roadTop + 4) * sky.width / std::max(sky.height, 1.0);
    }
    SceneSprite &skyA = add(Group::sky, 0, RoadTextureKind::image, skyName, -1000);
    skyA.x = w / 2;
    skyA.y = h - L.roadTop;
    skyA.width = sw;
    skyA.height = sh;
    skyA.anchorY = 0;

    const auto [r, g, b] = c.light;
    const SceneRgb sun{std::min(1.f, 1.02f * r + 0.04f), std::min(1.f, 0.98f * g + 0.04f), 0.82f * b};
    const double sunX = 0.74 * w;
    // The sun sits 32% of the way down the far layer. The terms repeat fy and fh from
    // updateBackdrop, so a change to that layer's place has to be made here too.
    const double sunY = h - (L.roadTop - 34 * s - 0.8 * E + 0.32 * 0.8 * E);
    if (c.zone.sunGlow >= 0.02) {
        SceneSprite &glow = add(Group::sunGlow, 0, RoadTextureKind::atlas, "glow", -998.5);
        glow.x = sunX;
        glow.y = sunY;
        glow.width = glow.height = 1.25 * w;
        glow.colour = sun;
        glow.colourBlend = 1;
        glow.blend = SceneBlend::additive;
        glow.alpha = float(c.zone.sunGlow * (0.62 + 0.06 * std::sin(0.6 * t)));
        for (int i = 0; i < kRays; ++i) {
            SceneSprite &ray = add(Group::rays, std::uint32_t(i), RoadTextureKind::rays, "rays", -998.4);
            ray.x = sunX;
            ray.y = sunY;
            ray.width = w * (0.2 + 0.08 * noise(i, 81));
            ray.height = 0.95 * w;
            ray.anchorY = 0;
            // The five rays fan out almost evenly around upright, at -0.95, -0.48, -0.01, 0.46 and
            // 0.93 radians, and each sways by 0.06 in its own phase.
            ray.rotation = 0.47 * i - 0.95 + 0.06 * std::sin(0.11 * t + 1.3 * i);
            ray.colour = sun;
            ray.colourBlend = 1;
            ray.blend = SceneBlend::additive;
            ray.alpha = float(c.zone.sunGlow * (0.03 + 0.02 * std::sin(0.37 * t + 1.9 * i)));
        }
    }

    // The height in which clouds and birds are spread, at least 40 points even when the road lies
    // high.
    const double band = std::max(L.top + 40, L.roadTop - 0.75 * E) - L.top;
    if (c.zone.clouds >= 0.05) {
        static const std::array<const char *, kClouds> names{"cloud-1", "cloud-4", "cloud-2", "cloud-3", "cloud-5"};
        for (int i = 0; i < kClouds; ++i) {
            const ArtSize tex = m_art.atlasSize(names[std::size_t(i)]);
            const double cw = s * (70 + 70 * noise(i, 4));
            const double ch = tex.width > 0 && tex.height > 0 ? cw * tex.height / std::max(tex.width, 1.0) : cw / 2;
            const double span = cw + w + 40;
            // Clouds drift left with time and a little with the drive; a position below zero adds
            // nothing. fmod keeps the sign of its first argument, so x can fall far below zero,
            // and the step below brings it back on the right. With w = 400 and cw = 100 the span
            // is 540: an x of -150 becomes 390.
            double x = std::fmod(cw / 2 + w - (t * (5 + 4 * noise(i, 1)) + 14 * std::max(c.P, 0.0) + noise(i, 2) * span),
                                 span);
            if (x < -cw / 2)
                x += span;
            SceneSprite &cloud = add(Group::clouds, std::uint32_t(i), RoadTextureKind::atlas, names[std::size_t(i)], -998);
            cloud.x = x;
            cloud.y = h - (L.top + band * (0.12 + 0.42 * noise(i, 3)));
            cloud.width = cw;
            cloud.height = ch;
            cloud.alpha = float(c.zone.clouds * (0.72 + 0.22 * noise(i, 6)));
        }
    }

    const double weight = birdWeight(c.zone.kind);
    if (weight >= 0.05) {
        for (int i = 0; i < kBirds; ++i) {
            double x = std::fmod(w + 60 - (t * (20 + 8 * noise(i, 21)) + noise(i, 22) * (w + 120)), w + 120);
            if (x < 0)
                x += w + 120;
            // The two wing pictures change eight times a second. Adding i puts neighbouring birds
            // in opposite pictures: at t = 1 bird 0 gets 8, an even number, and bird 1 gets 9.
            const long long k = static_cast<long long>(8 * t + i);
            SceneSprite &bird =
                add(Group::birds, std::uint32_t(i), RoadTextureKind::atlas, k % 2 == 0 ? "bird-1" : "bird-2", -997);
            // x wraps within 0 to w + 120, so taking off 60 lets a bird enter and leave 60 points
            // outside the scene.
            bird.x = x - 60;
            bird.y = h - (L.top + band * (0.3 + 0.4 * noise(i, 23)) + 4 * std::sin(1.3 * t + i));
            bird.width = 14 * s;
            bird.height = 7 * s;
            bird.alpha = float(0.8 * weight);
            bird.colour = hexRgb(0x3D2E4C);
            bird.colourBlend = 0.6f;
        }
    }
}

void RoadScenery::updateBackdrop(const Ctx &c, double dtc)
{
    const double w = c.w(), h = c.h(), s = c.sc();
    const SideLayout &L = c.L;
    const double E = c.skyBand(), O = c.scroll();
    const auto layer = [&](Group group, const std::string &name, int count, double top, double height, double speed,
                           double z) {
        const ArtSize tex = m_art.imageSize(name);
        double tileW = tex.height > 0 ? height * tex.width / tex.height : w;
        // Without a usable picture size a tile is as wide as the scene, which also keeps the
        // divisor of fmod below from being zero.
        if (tileW <= 0)
            tileW = w;
        // Only the remainder of the scroll matters because the tiles repeat: 0.22 × 1000 = 220
        // with tiles 300 wide puts the first tile at -220. The count has to suffice for the width:
        // six such tiles reach at least 1500 points.
        const double shift = std::fmod(speed * O, tileW);
        for (int i = 0; i < count; ++i) {
            const double x = tileW * i - shift;
            if (x > w)
                continue;
            SceneSprite &tile = add(group, std::uint32_t(i), RoadTextureKind::image, name, z);
            tile.x = x;
            tile.y = h - top - height;
            // One extra point overlaps the next tile, so no gap shows at the seam.
            tile.width = tileW + 1;
            tile.height = height;
            tile.anchorX = tile.anchorY = 0;
        }
    };
    const double fh = 0.8 * E;
    const double fy = L.roadTop - 34 * s - 0.8 * E;
    layer(Group::farTiles, "far-" + zoneName(c.zone), kFarTiles, fy, fh, 0.07, -960);
    // The far layer ends 34·s above the road's top edge and the middle layer 48·s below it, so the
    // middle layer covers the gap and runs on behind the road. Their speeds of 0.07 and 0.22
    // against the road's 1 make them look distant.
    layer(Group::midTiles, "mid-" + zoneName(c.zone), kMidTiles, L.roadTop + 48 * s - E, E, 0.22, -950);

    const auto haze = [&](Group group, double height, double y, float alpha, double z) {
        SceneSprite &sprite = add(group, 0, RoadTextureKind::haze, "haze", z);
        sprite.x = 0;
        sprite.y = y;
        sprite.width = w;
        sprite.height = height;
        sprite.anchorX = sprite.anchorY = 0;
        sprite.colour = c.haze;
        sprite.colourBlend = 1;
        sprite.alpha = alpha;
    };
    // Each haze has a z just above its own layer: -958 lies over the far tiles but under the
    // middle ones at -950.
    haze(Group::hazeFar, 0.6 * fh, h - (fy + 0.95 * fh), 0.55f, -958);
    haze(Group::hazeMid, 0.42 * E, h - (L.roadTop + 14 * s), 0.28f, -948);

    m_floaters.x = w / 2;
    m_floaters.y = h - (L.roadTop - 0.32 * E);
    m_floaters.config.rangeX = 1.2 * w;
    m_floaters.config.rangeY = 0.7 * E;
    const bool night = c.zone.kind == Zone::Kind::night;
    m_floaters.config.colour = night ? hexRgb(0xD9FF73) : hexRgb(0xFFEDBF);
    m_floaters.config.scale.value = (night ? 0.11 : 0.07) * s;
    // The motes move on in a preview too; only their sprites are left out there.
    m_floaters.advance(dtc, m_random);
    if (!c.s.preview)
        m_floaters.appendSprites(m_frame.sprites, Group::floaters, -925);
}

void RoadScenery::placeStrip(const Ctx &c, int strip, Group group, const std::string &texture, double top,
                                double height, double speed, double z)
{
    // `strip` selects the saved copy and must be 0, 1 or 2, a different one for each strip. After
    // a zone change the copy still shows the earlier zone's strip until the new picture has a
    // size.
    std::vector<SceneSprite> &last = m_lastStrips[strip];
    const ArtSize tex = m_art.imageSize(texture);
    if (tex.width <= 0 || tex.height <= 0) {
        // Without its picture the strip stays where it was.
        m_frame.sprites.insert(m_frame.sprites.end(), last.begin(), last.end());
        return;
    }
    const std::size_t first = m_frame.sprites.size();
    const double tileW = height * tex.width / tex.height;
    const double shift = std::fmod(speed * c.scroll(), tileW);
    // Night darkens the tiles and leans them towards blue. At F = 1, G is 0.55, so road and upper
    // meadow get 0.55, 0.55, 0.67 and the lower meadow 0.429, 0.429, 0.529. At F = 0 the first two
    // keep their own colours, while the lower meadow stays tinted at 0.78.
    const double F = c.night, G = 1 - 0.45 * F, H = 0.1 * F;
    for (int i = 0; i < kStripTiles; ++i) {
        const double x = tileW * i - shift;
        if (x > c.w())
            continue;
        SceneSprite &tile = add(group, std::uint32_t(i), RoadTextureKind::image, texture, z);
        tile.x = x;
        tile.y = c.h() - top - height;
        tile.width = tileW + 1;
        tile.height = height;
        tile.anchorX = tile.anchorY = 0;
        if (group == Group::meadowLowTiles) {
            tile.colour = {float(0.78 * G), float(0.78 * G), float(std::min(H + 0.78 * G, 1.0))};
            tile.colourBlend = 1;
        } else {
            tile.colour = {float(G), float(G), float(std::min(0.12 * F + G, 1.0))};
            tile.colourBlend = F > 0.01 ? 1 : 0;
        }
    }
    // The sprites added since `first` become the copy to fall back on, so nothing else may be
    // added to the frame in between.
    last.assign(m_frame.sprites.begin() + std::ptrdiff_t(first), m_frame.sprites.end());
}

void RoadScenery::updateGround(const Ctx &c)
{
    const double w = c.w(), h = c.h(), s = c.sc();
    const SideLayout &L = c.L;
    placeStrip(c, 0, Group::roadTiles, m_roadTexture, L.roadTop, L.roadHeight, 1, -900);
    const double mh = 120 * s;
    // The meadow overlaps the road's lower part by 36% of its own height, 43.2 points at s = 1.
    // The strips' speeds rise from 1 to 1.12 and 1.3, the nearest being the fastest.
    const double my = L.roadTop + L.roadHeight - 0.36 * mh;
    placeStrip(c, 1, Group::meadowTiles, m_meadowTexture, my, mh, 1.12, -820);
    const double lh = 136 * s;
    const double ly = my + 30 * s;
    placeStrip(c, 2, Group::meadowLowTiles, m_meadowLowTexture, ly, lh, 1.3, -818);

    const double F = c.night, G = 1 - 0.45 * F, H = 0.1 * F;
    const double gy = my + 0.6 * mh;
    SceneSprite &grass = add(Group::grassFill, 0, RoadTextureKind::atlas, "", -820.5);
    grass.width = w;
    // Fills from 4 points above the road's lower edge to 60% down the meadow strip, 32.8 points at
    // s = 1. Its z keeps it behind the meadow and in front of the soil.
    grass.height = std::max(gy - (L.roadTop + L.roadHeight - 4), 0.0);
    grass.x = 0;
    grass.y = h - gy;
    grass.anchorX = grass.anchorY = 0;
    grass.colour = {float(0.57 * G), float(0.55 * G), float(std::min(H + 0.28 * G, 1.0))};
    grass.colourBlend = 1;

    SceneSprite &soil = add(Group::soil, 0, RoadTextureKind::atlas, "", -821);
    soil.width = w;
    // Covers what is left under the lower meadow, with 2 points of overlap. When that strip
    // already reaches past the bottom edge, the height is held at zero.
    soil.height = std::max(h - (ly + lh - 2), 0.0);
    soil.anchorX = soil.anchorY = 0;
    soil.colour = hexRgb(0x2B211C);
    soil.colourBlend = 1;

    updateForeProps(c, ly + 0.62 * lh);
}

void RoadScenery::updateForeProps(const Ctx &c, double baseY)
{
    const SideLayout &L = c.L;
    if (L.foreground <= 24 || c.s.preview)
        return;
    using K = Zone::Kind;
    static const std::vector<std::string> lake{"reeds-1", "flowers-1", "bush-1"};
    static const std::vector<std::string> mountains{"rock-1", "flowers-1", "bush-2"};
    static const std::vector<std::string> others{"flowers-1", "bush-1", "bush-2", "flowers-1"};
    const std::vector<std::string> &list = c.zone.kind == K::lake ? lake : c.zone.kind == K::mountains ? mountains : others;
    const SceneRgb light{0.82f * c.light[0], 0.82f * c.light[1], 0.82f * c.light[2]};

    const double f = 1.25 * std::max(c.P, 0.0);
    // Slots stand 0.23 gate distances apart, and the loop visits those from 80 points left of the
    // scene to 80 points right of it. With w = 400, carX = 88, unit = 336 and f = 0 these are
    // slots -3 to 5.
    for (long long i = static_cast<long long>(std::floor((f - (L.carX + 80) / L.unit) / 0.23));
         0.23 * double(i) < f + (c.w() - L.carX + 80) / L.unit; ++i) {
        if (noise(i, 91) >= 0.55)
            continue;
        const std::string &name = list[std::size_t(pick(noise(i, 92), list.size()))];
        const double height = c.sc() * (name == "flowers-1" ? 46 : 58) * (0.85 + 0.3 * noise(i, 93));
        // A negative slot wraps to a large id, -1 to 4294967295, so visible slots still have
        // distinct ids.
        SceneSprite &prop = add(Group::foreProps, std::uint32_t(i), RoadTextureKind::atlas, name, -817);
        prop.height = height;
        prop.width = height * aspect(m_art.atlasSize(name));
        // Noise moves a prop by at most a quarter of the slot spacing either way, so neighbours
        // keep their order.
        prop.x = L.carX + L.unit * (0.23 * double(i) + (noise(i, 94) - 0.5) * 0.23 * 0.5 - f);
        prop.y = c.h() - baseY;
        prop.anchorY = 0.04;
        prop.mirrored = noise(i, 95) >= 0.5;
        prop.light = light;
    }
}

const PropSpec *roadPropAt(const Zone &zone, long long slot, bool preview)
{
    const double b = 0.2 * double(slot);
    // Gates count as standing at half positions. Slot 2 is at 0.4, only 0.1 from 0.5, and stays
    // empty, while slot 1 at 0.2 is 0.3 away and may hold a prop. Of every five slots two are
    // cleared this way.
    if (!preview && std::abs(b - (std::round(b - 0.5) + 0.5)) < 0.24)
        return nullptr; // too close to a gate
    // The check for an empty list has to come before pick, which would otherwise take a remainder
    // by zero.
    if (noise(slot, 41) >= 0.7 || zone.props.empty())
        return nullptr;
    const std::size_t n = zone.props.size();
    int k = pick(noise(slot, 42), n);
    const int before = pick(noise(slot - 1, 42), n);
    // A pick that matches the hash pick of slot - 1 moves on one row and wraps at the end: 2 out
    // of three rows becomes 0.
    if (k == before || zone.props[std::size_t(k)] == zone.props[std::size_t(before)])
        k = int((std::size_t(k) + 1) % n);
    return &zone.props[std::size_t(k)];
}

void RoadScenery::updateProps(const Ctx &c)
{
    const SideLayout &L = c.L;
    const double s = c.sc(), e = std::max(c.P, 0.0);
    // The margin of 120·s on both sides lets props slide in and out instead of popping up at the
    // edges.
    for (long long i = static_cast<long long>(std::floor((e - (120 * s + L.carX) / L.unit) / 0.2));
         0.2 * double(i) < e + (120 * s + c.w() - L.carX) / L.unit; ++i) {
        const PropSpec *spec = roadPropAt(c.zone, i, c.s.preview);
        if (!spec)
            continue;
        const double H = s * spec->height * (0.86 + 0.24 * noise(i, 51));
        // Noise spreads the props over depths from -930 to -929, so overlapping ones keep a fixed
        // order in front of the middle haze and behind the road.
        const double z = -930 + noise(i, 55);
        SceneSprite &prop = add(Group::props, std::uint32_t(i), RoadTextureKind::atlas, spec->texture, z);
        prop.height = H;
        prop.width = H * aspect(m_art.atlasSize(spec->texture));
        prop.x = L.carX + L.unit * (0.2 * double(i) + (noise(i, 53) - 0.5) * 0.2 * 0.6 - e);
        prop.y = c.h() - (L.roadTop + 0.2 * L.roadHeight + 4 * s * noise(i, 52));
        prop.anchorY = 0.02;
        prop.mirrored = !(noise(i, 54) < 0.5 || spec->glow); // props with lights are never mirrored
        prop.light = c.light;
        if (spec->glow && c.zone.lampGlow >= 0.05) {
            // Copied before the next add, which may move the stored sprites and leave `prop`
            // referring to nothing.
            const double px = prop.x, py = prop.y, pw = prop.width;
            SceneSprite &glow = add(Group::propGlows, std::uint32_t(i), RoadTextureKind::atlas, "glow", z + 0.2);
            glow.width = glow.height = 0.5 * H;
            // The lamp's place is a fraction of the prop's size, with x = 0.5 in the middle: 0.75
            // on a prop 40 wide lands 10 points right of centre. This sum does not allow for
            // mirroring.
            glow.x = px + (spec->glow->x - 0.5) * pw;
            glow.y = py + H * spec->glow->y;
            glow.alpha = float(0.15 + 0.7 * c.zone.lampGlow);
            glow.colour = hexRgb(0xFFD18C);
            glow.colourBlend = 1;
            glow.blend = SceneBlend::additive;
        }
    }
}

} // namespace quendal
