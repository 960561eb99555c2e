#!/usr/bin/python3
"""Draws the course's world map and writes its picture and region description.

    /usr/bin/python3 tools/worldmap/make_world_map.py resources

Six regions from the bottom of the picture to the top, one per scenery zone of the sound road:
fields, lake, forest, town, mountains and the night village. One winding road climbs through all
of them; each region's road path is its stretch of that road. The drawing is seeded, so the same
script always makes the same picture (Debian's python3-pil).
"""
import json
import math
import random
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFilter

WIDTH, HEIGHT = 670, 1200  # width / height = 0.558
ASPECT = round(WIDTH / HEIGHT, 4)

# Regions bottom to top: (kind, top y, bottom y) as fractions of the height.
BANDS = [
    ("fields", 0.84, 1.00),
    ("lake", 0.67, 0.84),
    ("forest", 0.50, 0.67),
    ("city", 0.34, 0.50),
    ("mountains", 0.17, 0.34),
    ("night", 0.00, 0.17),
]
GROUND = {
    "fields": ((214, 200, 110), (150, 178, 82)),
    "lake": ((120, 170, 96), (96, 150, 84)),
    "forest": ((54, 110, 58), (40, 88, 48)),
    "city": ((176, 168, 150), (150, 140, 124)),
    "mountains": ((126, 122, 118), (98, 96, 96)),
    "night": ((34, 38, 74), (18, 20, 44)),
}


def px(x, y):
    return (x * WIDTH, y * HEIGHT)


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


# Each region's stretch of road: a short wiggle around the middle of its band, on alternate
# sides, small enough that a square cut of it shows little of the neighbouring regions.
HALF_SPAN = 0.075
WIGGLE = 0.012


def region_centre(index, top, bottom):
    return (0.36 if index % 2 == 0 else 0.64, (top + bottom) / 2)


def region_paths():
    paths = {}
    for index, (kind, top, bottom) in enumerate(BANDS):
        cx, cy = region_centre(index, top, bottom)
        xs = [cx - HALF_SPAN, cx - HALF_SPAN / 3, cx + HALF_SPAN / 3, cx + HALF_SPAN]
        ys = [cy + WIGGLE, cy - WIGGLE, cy + WIGGLE, cy - WIGGLE]
        points = list(zip(xs, ys))
        # The road runs left to right in one region and right to left in the next.
        if index % 2:
            points.reverse()
        paths[kind] = [(round(x, 4), round(y, 4)) for x, y in points]
    return paths


def road_points(paths):
    """The whole road from the bottom edge to the top, through every region's stretch."""
    road = [(0.5, 1.0)]
    for kind, _, _ in BANDS:
        road.extend(paths[kind])
    road.append((0.5, 0.0))
    return road


def draw_ground(draw, rng):
    for kind, top, bottom in BANDS:
        a, b = GROUND[kind]
        y0, y1 = int(top * HEIGHT), int(bottom * HEIGHT)
        for y in range(y0, y1):
            draw.line([(0, y), (WIDTH, y)], fill=mix(a, b, (y - y0) / max(y1 - y0, 1)))


def draw_fields(draw, rng, top, bottom):
    for row in range(9):
        y = (top + (bottom - top) * (row + 0.5) / 9) * HEIGHT
        tone = (200, 176, 80) if row % 2 else (170, 190, 90)
        draw.line([(0, y), (WIDTH, y + 8)], fill=tone, width=6)
    for _ in range(14):
        x, y = px(rng.uniform(0.05, 0.95), rng.uniform(top + 0.02, bottom - 0.02))
        draw.ellipse([x - 7, y - 5, x + 7, y + 5], fill=(230, 196, 60))


def draw_lake(draw, rng, top, bottom):
    cx, cy = px(0.5, (top + bottom) / 2 + 0.035)
    draw.ellipse([cx - 230, cy - 70, cx + 230, cy + 70], fill=(58, 120, 186))
    draw.ellipse([cx - 200, cy - 55, cx + 200, cy + 55], fill=(80, 146, 206))
    for _ in range(10):
        x, y = cx + rng.uniform(-160, 160), cy + rng.uniform(-35, 35)
        draw.line([(x - 12, y), (x + 12, y)], fill=(190, 220, 240), width=2)


def tree(draw, x, y, size, colour):
    draw.rectangle([x - size * 0.12, y, x + size * 0.12, y + size * 0.5], fill=(90, 62, 40))
    draw.polygon([(x, y - size), (x - size * 0.55, y + size * 0.1), (x + size * 0.55, y + size * 0.1)], fill=colour)


def draw_forest(draw, rng, top, bottom):
    for _ in range(70):
        x, y = px(rng.uniform(0.02, 0.98), rng.uniform(top + 0.02, bottom - 0.01))
        tree(draw, x, y, rng.uniform(18, 30), mix((30, 90, 40), (70, 130, 60), rng.random()))


def draw_city(draw, rng, top, bottom):
    for _ in range(26):
        x, y = px(rng.uniform(0.03, 0.92), rng.uniform(top + 0.02, bottom - 0.04))
        w, h = rng.uniform(26, 46), rng.uniform(24, 44)
        wall = mix((226, 210, 180), (200, 120, 90), rng.random())
        draw.rectangle([x, y, x + w, y + h], fill=wall)
        draw.polygon([(x - 3, y), (x + w / 2, y - h * 0.5), (x + w + 3, y)], fill=(170, 70, 50))
        for wx in range(int(x + 6), int(x + w - 6), 12):
            draw.rectangle([wx, y + 8, wx + 5, y + 14], fill=(250, 236, 160))


def draw_mountains(draw, rng, top, bottom):
    for _ in range(9):
        x = rng.uniform(0.0, 1.0) * WIDTH
        base = (bottom - rng.uniform(0.0, 0.05)) * HEIGHT
        peak = (top + rng.uniform(0.01, 0.06)) * HEIGHT
        half = rng.uniform(90, 150)
        draw.polygon([(x - half, base), (x, peak), (x + half, base)], fill=mix((110, 104, 100), (150, 144, 138), rng.random()))
        snow = peak + (base - peak) * 0.25
        draw.polygon([(x - half * 0.25, snow), (x, peak), (x + half * 0.25, snow)], fill=(244, 244, 248))


def draw_night(draw, rng, top, bottom):
    for _ in range(60):
        x, y = px(rng.uniform(0, 1), rng.uniform(top, bottom - 0.06))
        r = rng.uniform(0.8, 2.0)
        draw.ellipse([x - r, y - r, x + r, y + r], fill=(250, 246, 220))
    mx, my = px(0.82, top + 0.035)
    draw.ellipse([mx - 22, my - 22, mx + 22, my + 22], fill=(248, 236, 180))
    for _ in range(12):
        x, y = px(rng.uniform(0.05, 0.9), rng.uniform(top + 0.08, bottom - 0.03))
        draw.rectangle([x, y, x + 30, y + 24], fill=(60, 56, 90))
        draw.polygon([(x - 3, y), (x + 15, y - 14), (x + 33, y)], fill=(44, 40, 70))
        draw.rectangle([x + 10, y + 8, x + 18, y + 15], fill=(255, 206, 90))


PAINTERS = {
    "fields": draw_fields,
    "lake": draw_lake,
    "forest": draw_forest,
    "city": draw_city,
    "mountains": draw_mountains,
    "night": draw_night,
}


def main(out_dir):
    rng = random.Random(20261212)
    image = Image.new("RGB", (WIDTH, HEIGHT))
    draw = ImageDraw.Draw(image)
    draw_ground(draw, rng)
    for kind, top, bottom in BANDS:
        PAINTERS[kind](draw, rng, top, bottom)
    # Soft seams between the regions.
    image = image.filter(ImageFilter.SMOOTH)
    draw = ImageDraw.Draw(image)
    paths = region_paths()
    road = road_points(paths)
    pixels = [px(x, y) for x, y in road]
    draw.line(pixels, fill=(92, 78, 64), width=22, joint="curve")
    draw.line(pixels, fill=(200, 184, 150), width=16, joint="curve")
    for i in range(len(pixels) - 1):
        (ax, ay), (bx, by) = pixels[i], pixels[i + 1]
        length = math.hypot(bx - ax, by - ay)
        for s in range(0, int(length), 22):
            t0, t1 = s / length, min((s + 10) / length, 1)
            draw.line([(ax + (bx - ax) * t0, ay + (by - ay) * t0), (ax + (bx - ax) * t1, ay + (by - ay) * t1)],
                      fill=(250, 244, 226), width=2)
    out = Path(out_dir)
    image.save(out / "world-map.jpg", "JPEG", quality=82, optimize=True, progressive=True)

    regions = {}
    for kind, _, _ in BANDS:
        path = paths[kind]
        regions[kind] = {"path": [list(p) for p in path], "pin": list(path[len(path) // 2])}
    description = {"aspect": ASPECT, "regions": regions}
    (out / "world-map.json").write_text(json.dumps(description, indent=2) + "\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "resources")
