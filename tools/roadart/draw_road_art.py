#!/usr/bin/python3
"""Draws the sound road's art: the sprite atlas "Road", the full pictures and the gate geometry.

    /usr/bin/python3 tools/roadart/draw_road_art.py resources

Writes resources/road/ (Road.png with its index Road.json, the sky, distant and middle layers of
each zone, the road and meadow strips, the sign plate) and resources/gates.json (where the posts
and the beam sit in each zone's gate picture, taken from the drawing itself). Flat shapes with
soft shading in the world map's palette (tools/worldmap); every picture is drawn at 2 pixels per
point, supersampled for smooth edges. Seeded: the same script always draws the same pictures
(Debian's python3-pil).
"""
import json
import math
import random
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFilter

PX = 2  # pixels per point
SS = 3  # supersampling factor while drawing

ZONES = ["fields", "lake", "forest", "city", "mountains", "night"]

WOOD = (120, 84, 52)
WOOD_DARK = (84, 58, 38)
LEAF = (96, 150, 84)
LEAF_DARK = (54, 110, 58)
PINE = (40, 96, 62)
ROOF = (170, 70, 50)
WALL = (232, 216, 186)
WATER = (80, 146, 206)
STONE = (150, 144, 138)
STONE_DARK = (110, 104, 100)
LAMP = (255, 206, 90)
WHITE = (250, 248, 240)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def shade(colour, k):
    return tuple(max(0, min(255, int(c * k))) for c in colour[:3])


class Canvas:
    """A supersampled RGBA drawing of w x h points; coordinates in points, y down."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.image = Image.new("RGBA", (int(w * PX * SS), int(h * PX * SS)), (0, 0, 0, 0))
        self.draw = ImageDraw.Draw(self.image)

    def s(self, v):
        return v * PX * SS

    def pts(self, points):
        return [(self.s(x), self.s(y)) for x, y in points]

    def ellipse(self, cx, cy, rx, ry, fill):
        self.draw.ellipse([self.s(cx - rx), self.s(cy - ry), self.s(cx + rx), self.s(cy + ry)], fill=fill)

    def rect(self, x0, y0, x1, y1, fill, r=0):
        box = [self.s(x0), self.s(y0), self.s(x1), self.s(y1)]
        if r:
            self.draw.rounded_rectangle(box, radius=self.s(r), fill=fill)
        else:
            self.draw.rectangle(box, fill=fill)

    def poly(self, points, fill):
        self.draw.polygon(self.pts(points), fill=fill)

    def line(self, points, fill, width):
        self.draw.line(self.pts(points), fill=fill, width=max(1, int(self.s(width))), joint="curve")

    def result(self, soft=True):
        """Downsampled, with soft top-to-bottom shading over everything drawn."""
        image = self.image
        if soft:
            image = soft_shading(image)
        return image.resize((int(self.w * PX), int(self.h * PX)), Image.LANCZOS)


def soft_shading(image):
    """Lighter at the top, darker at the bottom: flat shapes get a little volume."""
    w, h = image.size
    ramp = Image.linear_gradient("L").resize((w, h))  # black at the top, white at the bottom
    dark = Image.new("RGB", (w, h), (0, 0, 0))
    rgb = image.convert("RGB")
    shaded = Image.composite(dark, rgb, ramp.point(lambda v: int(v * 0.22)))
    light = Image.new("RGB", (w, h), (255, 255, 255))
    shaded = Image.composite(light, shaded, ramp.point(lambda v: int((255 - v) * 0.08)))
    out = shaded.convert("RGBA")
    out.putalpha(image.getchannel("A"))
    return out


def radial(size, inner, outer, power=1.6):
    """A white disc whose alpha falls from `inner` at the centre to `outer` at the edge."""
    n = int(size * PX)
    image = Image.new("RGBA", (n, n), (255, 255, 255, 0))
    px = image.load()
    c = (n - 1) / 2
    for y in range(n):
        for x in range(n):
            d = min(1.0, math.hypot(x - c, y - c) / c)
            a = inner + (outer - inner) * (d ** (1 / power))
            px[x, y] = (255, 255, 255, max(0, min(255, int(a * (1 - d ** 8)))))
    return image


# --- sky things ---------------------------------------------------------------------------

def cloud(seed):
    rng = random.Random(seed)
    w, h = rng.choice([(150, 62), (120, 52), (180, 70), (100, 44), (140, 58)])
    c = Canvas(w, h)
    base = h * 0.78
    c.ellipse(w * 0.5, base - 4, w * 0.36, h * 0.16, (240, 244, 250, 255))
    for _ in range(5):
        cx = rng.uniform(0.22, 0.78) * w
        r = rng.uniform(0.22, 0.36) * h * 1.3
        c.ellipse(cx, base - r * 0.6, r, r * 0.85, (255, 255, 255, 255))
    c.ellipse(w * 0.5, base - 1, w * 0.3, h * 0.06, (228, 234, 246, 255))
    return c.result()


def bird(frame):
    c = Canvas(28, 16)
    body = (60, 52, 70, 255)
    c.ellipse(14, 9, 4, 2.4, body)
    if frame == 1:  # wings up
        c.poly([(13, 8), (4, 1), (7, 7)], body)
        c.poly([(15, 8), (24, 1), (21, 7)], body)
    else:  # wings down
        c.poly([(13, 9), (3, 13), (8, 9)], body)
        c.poly([(15, 9), (25, 13), (20, 9)], body)
    return c.result(soft=False)


# --- car and drivers ------------------------------------------------------------------------

CAR_W, CAR_H = 109, 74


def car():
    c = Canvas(CAR_W, CAR_H)
    body = (224, 86, 64, 255)
    dark = (168, 58, 46, 255)
    # cabin with the window (x 0.28…0.63, y 0.13…0.46 of the picture)
    c.rect(0.22 * CAR_W, 0.08 * CAR_H, 0.70 * CAR_W, 0.56 * CAR_H, body, r=9)
    c.rect(0.28 * CAR_W, 0.13 * CAR_H, 0.63 * CAR_W, 0.46 * CAR_H, (196, 226, 240, 255), r=5)
    c.poly([(0.55 * CAR_W, 0.13 * CAR_H), (0.63 * CAR_W, 0.13 * CAR_H), (0.45 * CAR_W, 0.46 * CAR_H),
            (0.37 * CAR_W, 0.46 * CAR_H)], (226, 242, 250, 160))
    # body
    c.rect(0.02 * CAR_W, 0.44 * CAR_H, 0.98 * CAR_W, 0.86 * CAR_H, body, r=12)
    c.rect(0.02 * CAR_W, 0.70 * CAR_H, 0.98 * CAR_W, 0.86 * CAR_H, dark, r=8)
    c.rect(0.06 * CAR_W, 0.58 * CAR_H, 0.94 * CAR_W, 0.62 * CAR_H, (250, 214, 200, 255), r=1)
    # wheel arches (the wheels are separate sprites)
    for x, y in ((0.1896, 0.8378), (0.7263, 0.8468)):
        c.ellipse(x * CAR_W, y * CAR_H, 0.19 * CAR_H, 0.19 * CAR_H, (60, 40, 38, 255))
    # headlight and rear light
    c.ellipse(0.955 * CAR_W, 0.6 * CAR_H, 3.2, 3.8, (255, 240, 190, 255))
    c.rect(0.015 * CAR_W, 0.52 * CAR_H, 0.045 * CAR_W, 0.64 * CAR_H, (255, 120, 90, 255), r=1.5)
    c.rect(0.44 * CAR_W, 0.64 * CAR_H, 0.52 * CAR_W, 0.67 * CAR_H, (120, 40, 34, 255), r=1)
    return c.result()


def wheel():
    d = 0.2703 * CAR_H
    c = Canvas(d, d)
    r = d / 2
    c.ellipse(r, r, r, r, (44, 40, 46, 255))
    c.ellipse(r, r, r * 0.58, r * 0.58, (196, 196, 204, 255))
    for k in range(5):
        a = k * 2 * math.pi / 5
        c.line([(r, r), (r + math.cos(a) * r * 0.55, r + math.sin(a) * r * 0.55)], (120, 120, 132, 255), 1.1)
    c.ellipse(r, r, r * 0.16, r * 0.16, (90, 90, 100, 255))
    return c.result(soft=False)


DRIVERS = [
    # skin, hair, shirt, hair style
    ((240, 200, 170), (92, 58, 36), (70, 120, 200), "short"),
    ((198, 146, 110), (30, 26, 28), (230, 170, 60), "bun"),
    ((150, 104, 74), (44, 36, 34), (90, 170, 120), "cap"),
]


def driver(index):
    skin, hair, shirt, style = DRIVERS[index]
    w, h = 30, 40
    c = Canvas(w, h)
    c.rect(3, 27, 27, 44, shirt + (255,), r=9)
    c.rect(12, 21, 18, 29, shade(skin, 0.9) + (255,))
    c.ellipse(15, 16, 8, 9, skin + (255,))
    if style == "short":
        c.ellipse(15, 10, 8.5, 5.5, hair + (255,))
    elif style == "bun":
        c.ellipse(15, 10, 8.5, 5, hair + (255,))
        c.ellipse(15, 3.5, 4, 3.5, hair + (255,))
    else:
        c.rect(6.5, 5, 23.5, 11, (200, 60, 60, 255), r=4)
        c.rect(18, 9, 28, 11.5, (170, 44, 44, 255), r=1.2)
    c.ellipse(18, 16, 1.1, 1.3, (40, 30, 30, 255))
    c.ellipse(12.5, 16, 1.1, 1.3, (40, 30, 30, 255))
    c.line([(13, 21), (15.5, 22), (18, 21)], (150, 80, 70, 255), 0.8)
    return c.result()


# --- effects --------------------------------------------------------------------------------

def ring():
    n = 96
    c = Canvas(n, n)
    c.ellipse(n / 2, n / 2, n / 2 - 1, n / 2 - 1, (255, 255, 255, 255))
    c.ellipse(n / 2, n / 2, n / 2 - 7, n / 2 - 7, (0, 0, 0, 0))
    return c.result(soft=False).filter(ImageFilter.GaussianBlur(2))


def spark():
    c = Canvas(24, 24)
    c.poly([(12, 0), (14, 10), (24, 12), (14, 14), (12, 24), (10, 14), (0, 12), (10, 10)], (255, 255, 255, 255))
    return c.result(soft=False).filter(ImageFilter.GaussianBlur(0.6))


def confetti():
    c = Canvas(10, 16)
    c.rect(0.5, 0.5, 9.5, 15.5, (255, 255, 255, 255), r=1.5)
    return c.result(soft=False)


def light_pool():
    image = radial(64, 255, 0, power=1.2)
    return image.resize((int(64 * PX), int(24 * PX)), Image.LANCZOS)


# --- gates ----------------------------------------------------------------------------------

GATE_W, GATE_H = 150, 205
POST_L, POST_R, BEAM = 0.22, 0.86, 0.30

GATE_STYLE = {
    "fields": dict(post=WOOD, beam=(150, 106, 64), top="roof", roof=(190, 150, 70), deco=(230, 196, 60)),
    "lake": dict(post=(96, 120, 150), beam=(120, 150, 180), top="arch", roof=(80, 146, 206), deco=(230, 240, 250)),
    "forest": dict(post=WOOD_DARK, beam=WOOD, top="roof", roof=LEAF_DARK, deco=(120, 170, 90)),
    "city": dict(post=(190, 170, 150), beam=(214, 196, 170), top="arch", roof=ROOF, deco=(240, 220, 160)),
    "mountains": dict(post=STONE_DARK, beam=STONE, top="peak", roof=(230, 234, 240), deco=(120, 150, 190)),
    "night": dict(post=(64, 60, 96), beam=(84, 80, 120), top="arch", roof=(44, 40, 70), deco=LAMP),
}


def gate_picture(style, geometry):
    """A gate frame: two posts, a cross beam and a crown in the zone's style."""
    left, right, beam = geometry
    c = Canvas(GATE_W, GATE_H)
    pw = 9
    lx, rx = left * GATE_W, right * GATE_W
    by = beam * GATE_H
    post = style["post"] + (255,)
    for x in (lx, rx):
        c.rect(x - pw / 2, by - 14, x + pw / 2, GATE_H - 1, post, r=2)
        c.rect(x - pw / 2 - 3, GATE_H - 9, x + pw / 2 + 3, GATE_H, shade(style["post"], 0.75) + (255,), r=2)
    c.rect(lx - 12, by - 8, rx + 12, by + 5, style["beam"] + (255,), r=3)
    c.rect(lx - 12, by + 2, rx + 12, by + 5, shade(style["beam"], 0.75) + (255,))
    roof = style["roof"] + (255,)
    mid = (lx + rx) / 2
    if style["top"] == "roof":
        c.poly([(lx - 20, by - 6), (mid, by - 48), (rx + 20, by - 6)], roof)
        c.poly([(lx - 12, by - 10), (mid, by - 40), (rx + 12, by - 10)], shade(style["roof"], 1.15) + (255,))
    elif style["top"] == "peak":
        c.poly([(lx - 10, by - 6), (lx + 20, by - 40), (mid, by - 24), (rx - 18, by - 52), (rx + 12, by - 6)],
               STONE + (255,))
        c.poly([(rx - 28, by - 38), (rx - 18, by - 52), (rx - 8, by - 38)], roof)
        c.poly([(lx + 12, by - 30), (lx + 20, by - 40), (lx + 28, by - 30)], roof)
    else:
        c.draw.arc([c.s(lx - 4), c.s(by - 58), c.s(rx + 4), c.s(by + 44)], 180, 360, fill=roof, width=int(c.s(8)))
    for x in (lx, rx):
        c.ellipse(x, by - 12, 5, 5, style["deco"] + (255,))
    return c.result()


def finish_picture():
    left, right, beam = 0.227, 0.862, 0.34
    c = Canvas(GATE_W, GATE_H)
    lx, rx, by = left * GATE_W, right * GATE_W, beam * GATE_H
    for x in (lx, rx):
        c.rect(x - 5, by - 30, x + 5, GATE_H - 1, (236, 236, 240, 255), r=2)
        for y in range(int(by - 30), GATE_H, 16):
            c.rect(x - 5, y, x + 5, y + 8, (220, 70, 60, 255))
    # chequered banner
    cells, rows = 12, 3
    bw = (rx - lx + 20) / cells
    for i in range(cells):
        for j in range(rows):
            colour = (30, 30, 36, 255) if (i + j) % 2 else (250, 250, 250, 255)
            c.rect(lx - 10 + i * bw, by - 34 + j * 9, lx - 10 + (i + 1) * bw, by - 34 + (j + 1) * 9, colour)
    for x, colour in ((lx, (255, 200, 60)), (rx, (90, 200, 120))):
        c.poly([(x, by - 60), (x + 22, by - 52), (x, by - 44)], colour + (255,))
        c.rect(x - 1, by - 62, x + 1, by - 30, (90, 90, 96, 255))
    return c.result()


def barrier():
    c = Canvas(120, 12)
    c.rect(0, 1, 120, 11, (250, 250, 246, 255), r=5)
    for i in range(8):
        x = 14 + i * 14
        c.poly([(x, 1), (x + 7, 1), (x + 1, 11), (x - 6, 11)], (214, 60, 52, 255))
    c.ellipse(13, 6, 4, 4, (90, 90, 96, 255))
    return c.result()


def barrier_post():
    c = Canvas(14, 42)
    c.rect(4, 2, 10, 41, (96, 96, 106, 255), r=2)
    c.rect(1, 36, 13, 42, (70, 70, 80, 255), r=2)
    c.ellipse(7, 4, 4, 4, (214, 60, 52, 255))
    return c.result()


# --- props ----------------------------------------------------------------------------------

def tree(h, leaf, trunk=WOOD):
    w = h * 0.72
    c = Canvas(w, h)
    c.rect(w * 0.45, h * 0.55, w * 0.55, h, trunk + (255,), r=2)
    for cx, cy, r, k in ((0.5, 0.36, 0.36, 1.0), (0.3, 0.46, 0.24, 0.92), (0.7, 0.46, 0.24, 0.92),
                         (0.5, 0.22, 0.24, 1.08)):
        c.ellipse(w * cx, h * cy, w * r, w * r * 0.95, shade(leaf, k) + (255,))
    return c.result()


def pine(h, colour):
    w = h * 0.5
    c = Canvas(w, h)
    c.rect(w * 0.44, h * 0.8, w * 0.56, h, WOOD_DARK + (255,))
    for i, (top, bottom, half) in enumerate(((0.0, 0.36, 0.3), (0.18, 0.6, 0.4), (0.38, 0.85, 0.5))):
        c.poly([(w * 0.5, h * top), (w * (0.5 - half), h * bottom), (w * (0.5 + half), h * bottom)],
               shade(colour, 1.1 - 0.08 * i) + (255,))
    return c.result()


def bush(h, colour, berries=None):
    w = h * 1.5
    c = Canvas(w, h)
    for cx, cy, r in ((0.3, 0.62, 0.26), (0.7, 0.62, 0.26), (0.5, 0.45, 0.32)):
        c.ellipse(w * cx, h * cy, w * r, h * r * 1.5, colour + (255,))
    c.rect(w * 0.08, h * 0.8, w * 0.92, h, colour + (255,), r=h * 0.15)
    if berries:
        rng = random.Random(h)
        for _ in range(7):
            c.ellipse(rng.uniform(0.2, 0.8) * w, rng.uniform(0.3, 0.8) * h, 2, 2, berries + (255,))
    return c.result()


def stems(c, rng, count, spread, tops, sway, colour, width):
    """Stalks from the ground up, leaning a little; returns where each one ends."""
    ends = []
    for _ in range(count):
        x = rng.uniform(*spread) * c.w
        end = (x + rng.uniform(-sway, sway), rng.uniform(*tops) * c.h)
        c.line([(x, c.h), end], colour + (255,), width)
        ends.append(end)
    return ends


def flowers(h):
    w = h * 1.6
    c = Canvas(w, h)
    rng = random.Random(7)
    stems(c, rng, 14, (0.06, 0.94), (0.25, 0.6), 2, LEAF_DARK, 1.2)
    for _ in range(14):
        x, y = rng.uniform(0.08, 0.92) * w, rng.uniform(0.22, 0.6) * h
        colour = rng.choice([(236, 90, 110), (250, 210, 70), (250, 250, 250), (150, 110, 220)])
        for k in range(5):
            a = k * 2 * math.pi / 5
            c.ellipse(x + math.cos(a) * 2.2, y + math.sin(a) * 2.2, 1.9, 1.9, colour + (255,))
        c.ellipse(x, y, 1.3, 1.3, (250, 200, 60, 255))
    c.ellipse(w / 2, h, w * 0.5, h * 0.18, LEAF + (255,))
    return c.result()


def fence(h):
    w = h * 2.2
    c = Canvas(w, h)
    for i in range(4):
        x = w * (0.1 + 0.27 * i)
        c.poly([(x - 3, h), (x - 3, h * 0.12), (x, 0), (x + 3, h * 0.12), (x + 3, h)], (210, 180, 130, 255))
    for y in (0.3, 0.62):
        c.rect(0, h * y, w, h * y + 4, (180, 146, 96, 255), r=1)
    return c.result()


def haybale(h):
    w = h * 1.4
    c = Canvas(w, h)
    c.rect(0, h * 0.12, w, h, (226, 190, 92, 255), r=h * 0.3)
    c.ellipse(w * 0.78, h * 0.56, h * 0.34, h * 0.42, (240, 210, 120, 255))
    for r in (0.26, 0.16, 0.07):
        c.draw.ellipse([c.s(w * 0.78 - h * r), c.s(h * 0.56 - h * r * 1.2), c.s(w * 0.78 + h * r), c.s(h * 0.56 + h * r * 1.2)],
                       outline=(200, 160, 70, 255), width=int(c.s(1)))
    return c.result()


def scarecrow(h):
    w = h * 0.7
    c = Canvas(w, h)
    c.rect(w * 0.47, h * 0.2, w * 0.53, h, WOOD + (255,))
    c.rect(w * 0.1, h * 0.32, w * 0.9, h * 0.37, WOOD + (255,))
    c.poly([(w * 0.28, h * 0.3), (w * 0.72, h * 0.3), (w * 0.78, h * 0.66), (w * 0.22, h * 0.66)], (90, 130, 190, 255))
    c.ellipse(w * 0.5, h * 0.2, w * 0.14, w * 0.14, (240, 220, 170, 255))
    c.poly([(w * 0.25, h * 0.14), (w * 0.75, h * 0.14), (w * 0.5, h * 0.02)], (200, 150, 60, 255))
    for x in (0.12, 0.88):
        c.poly([(w * x, h * 0.32), (w * x - 4, h * 0.42), (w * x + 4, h * 0.42)], (236, 200, 90, 255))
    return c.result()


def sunflowers(h):
    w = h * 0.9
    c = Canvas(w, h)
    for x, top in ((0.25, 0.2), (0.55, 0.05), (0.8, 0.28)):
        c.line([(w * x, h), (w * x, h * top)], LEAF_DARK + (255,), 2)
        c.ellipse(w * x - 5, h * (top + 0.3), 6, 3, LEAF + (255,))
        for k in range(12):
            a = k * math.pi / 6
            c.ellipse(w * x + math.cos(a) * 7, h * top + math.sin(a) * 7, 3.6, 3.6, (250, 200, 40, 255))
        c.ellipse(w * x, h * top, 5.5, 5.5, (110, 70, 30, 255))
    return c.result()


def haycart(h):
    w = h * 1.7
    c = Canvas(w, h)
    c.ellipse(w * 0.5, h * 0.42, w * 0.42, h * 0.34, (226, 190, 92, 255))
    c.rect(w * 0.06, h * 0.55, w * 0.94, h * 0.7, WOOD + (255,), r=2)
    c.rect(w * 0.88, h * 0.6, w, h * 0.64, WOOD_DARK + (255,))
    for x in (0.24, 0.76):
        c.ellipse(w * x, h * 0.8, h * 0.18, h * 0.18, WOOD_DARK + (255,))
        c.ellipse(w * x, h * 0.8, h * 0.07, h * 0.07, (200, 170, 120, 255))
    return c.result()


def well(h):
    w = h * 0.9
    c = Canvas(w, h)
    c.rect(w * 0.15, h * 0.6, w * 0.85, h, STONE + (255,), r=4)
    for y in (0.7, 0.82):
        c.line([(w * 0.15, h * y), (w * 0.85, h * y)], STONE_DARK + (255,), 1)
    for x in (0.2, 0.8):
        c.rect(w * x - 2, h * 0.18, w * x + 2, h * 0.62, WOOD + (255,))
    c.poly([(w * 0.05, h * 0.22), (w * 0.5, 0), (w * 0.95, h * 0.22)], ROOF + (255,))
    c.line([(w * 0.5, h * 0.22), (w * 0.5, h * 0.46)], (90, 80, 70, 255), 1)
    c.rect(w * 0.44, h * 0.46, w * 0.56, h * 0.56, WOOD_DARK + (255,), r=1)
    return c.result()


def reeds(h):
    w = h * 0.8
    c = Canvas(w, h)
    rng = random.Random(3)
    for x, top in stems(c, rng, 9, (0.1, 0.9), (0.05, 0.35), 4, (120, 150, 70), 1.6):
        if rng.random() < 0.6:
            c.rect(x - 1.8, top + 4, x + 1.8, top + 14, (130, 84, 50, 255), r=1.8)
    return c.result()


def rock(h):
    w = h * 1.5
    c = Canvas(w, h)
    c.poly([(0, h), (w * 0.12, h * 0.4), (w * 0.4, h * 0.05), (w * 0.75, h * 0.2), (w, h * 0.7), (w, h)], STONE + (255,))
    c.poly([(w * 0.4, h * 0.05), (w * 0.75, h * 0.2), (w * 0.6, h * 0.5)], (176, 170, 164, 255))
    return c.result()


def house(h, wall, roof, storeys, lit=False):
    w = h * 0.78
    c = Canvas(w, h)
    top = h * 0.36
    c.rect(w * 0.08, top, w * 0.92, h, wall + (255,))
    c.poly([(0, top + 2), (w * 0.5, 0), (w, top + 2)], roof + (255,))
    c.rect(w * 0.68, h * 0.06, w * 0.8, h * 0.24, shade(wall, 0.7) + (255,))
    glass = LAMP if lit else (150, 190, 220)
    rows = storeys
    for r in range(rows):
        y = top + 6 + r * (h - top - 30) / max(rows, 1)
        for x in (0.2, 0.62):
            c.rect(w * x, y, w * x + w * 0.18, y + h * 0.1, glass + (255,), r=1)
    c.rect(w * 0.42, h - h * 0.2, w * 0.58, h, WOOD + (255,), r=2)
    return c.result()


def lamp(h):
    w = h * 0.26
    c = Canvas(w, h)
    c.rect(w * 0.45, h * 0.15, w * 0.55, h, (60, 64, 76, 255))
    c.rect(w * 0.3, h * 0.94, w * 0.7, h, (60, 64, 76, 255), r=2)
    c.poly([(w * 0.2, h * 0.12), (w * 0.8, h * 0.12), (w * 0.7, h * 0.22), (w * 0.3, h * 0.22)], (60, 64, 76, 255))
    c.ellipse(w * 0.49, h * 0.18 + 0.02 * h, w * 0.2, h * 0.035, LAMP + (255,))
    c.poly([(w * 0.3, h * 0.12), (w * 0.5, h * 0.05), (w * 0.7, h * 0.12)], (60, 64, 76, 255))
    return c.result()


def stall(h):
    w = h * 1.2
    c = Canvas(w, h)
    c.rect(w * 0.08, h * 0.55, w * 0.92, h, WOOD + (255,), r=2)
    for i in range(6):
        colour = (230, 80, 70, 255) if i % 2 == 0 else (250, 246, 236, 255)
        c.poly([(w * (0.02 + i * 0.16), h * 0.1), (w * (0.18 + i * 0.16), h * 0.1), (w * (0.18 + i * 0.16), h * 0.3),
                (w * (0.02 + i * 0.16), h * 0.3)], colour)
    for x in (0.1, 0.9):
        c.rect(w * x - 1.5, h * 0.3, w * x + 1.5, h * 0.55, WOOD_DARK + (255,))
    for i, colour in enumerate([(240, 160, 40), (220, 60, 50), (120, 180, 70), (240, 200, 60)]):
        c.ellipse(w * (0.24 + i * 0.17), h * 0.52, 4, 4, colour + (255,))
    return c.result()


def fountain(h):
    w = h * 1.3
    c = Canvas(w, h)
    c.ellipse(w * 0.5, h * 0.35, w * 0.05, h * 0.3, (170, 210, 240, 200))
    c.rect(w * 0.45, h * 0.3, w * 0.55, h * 0.75, STONE + (255,))
    c.ellipse(w * 0.5, h * 0.32, w * 0.2, h * 0.05, STONE + (255,))
    c.rect(w * 0.05, h * 0.7, w * 0.95, h, STONE + (255,), r=4)
    c.rect(w * 0.08, h * 0.7, w * 0.92, h * 0.77, WATER + (255,), r=2)
    for x in (0.3, 0.7):
        c.line([(w * 0.5, h * 0.08), (w * x, h * 0.5)], (200, 230, 250, 220), 1.2)
    return c.result()


def cafe(h):
    w = h * 1.5
    c = Canvas(w, h)
    c.ellipse(w * 0.3, h * 0.2, w * 0.26, h * 0.1, (60, 150, 130, 255))
    c.rect(w * 0.29, h * 0.2, w * 0.31, h * 0.8, (90, 90, 96, 255))
    c.ellipse(w * 0.3, h * 0.62, w * 0.16, h * 0.04, (240, 240, 236, 255))
    c.rect(w * 0.29, h * 0.62, w * 0.31, h, (90, 90, 96, 255))
    for x in (0.62, 0.86):
        c.rect(w * x, h * 0.5, w * x + 3, h, (90, 90, 96, 255))
        c.rect(w * x - 4, h * 0.72, w * x + 8, h * 0.76, (90, 90, 96, 255))
    c.ellipse(w * 0.27, h * 0.58, 2.5, 2, (250, 250, 250, 255))
    return c.result()


def flowercart(h):
    w = h * 1.5
    c = Canvas(w, h)
    rng = random.Random(11)
    for _ in range(18):
        colour = rng.choice([(236, 90, 110), (250, 210, 70), (250, 250, 250), (150, 110, 220), (240, 140, 60)])
        c.ellipse(rng.uniform(0.15, 0.85) * w, rng.uniform(0.15, 0.45) * h, 4, 4, colour + (255,))
    c.rect(w * 0.1, h * 0.42, w * 0.9, h * 0.72, (60, 130, 150, 255), r=3)
    c.rect(w * 0.86, h * 0.45, w, h * 0.5, WOOD_DARK + (255,))
    c.ellipse(w * 0.32, h * 0.8, h * 0.18, h * 0.18, WOOD_DARK + (255,))
    c.ellipse(w * 0.32, h * 0.8, h * 0.07, h * 0.07, (200, 170, 120, 255))
    return c.result()


def quadruped(h, body, spots=None, horns=False, antlers=False, ratio=1.45):
    w = h * ratio
    c = Canvas(w, h)
    legs = shade(body, 0.8) + (255,)
    for x in (0.2, 0.32, 0.62, 0.74):
        c.rect(w * x, h * 0.55, w * x + w * 0.06, h, legs, r=1)
    c.ellipse(w * 0.47, h * 0.48, w * 0.36, h * 0.22, body + (255,))
    c.poly([(w * 0.74, h * 0.44), (w * 0.84, h * 0.18), (w * 0.9, h * 0.22), (w * 0.86, h * 0.5)], body + (255,))
    c.ellipse(w * 0.88, h * 0.2, w * 0.08, h * 0.1, body + (255,))
    c.ellipse(w * 0.9, h * 0.19, 1.2, 1.2, (30, 30, 30, 255))
    c.line([(w * 0.12, h * 0.42), (w * 0.06, h * 0.6)], body + (255,), 1.5)
    if spots:
        rng = random.Random(5)
        for _ in range(4):
            c.ellipse(rng.uniform(0.25, 0.65) * w, rng.uniform(0.38, 0.56) * h, w * 0.06, h * 0.06, spots + (255,))
    if horns:
        c.line([(w * 0.86, h * 0.12), (w * 0.8, h * 0.02)], (200, 190, 170, 255), 1.5)
        c.line([(w * 0.9, h * 0.12), (w * 0.94, h * 0.02)], (200, 190, 170, 255), 1.5)
    if antlers:
        for dx in (-0.02, 0.03):
            c.line([(w * (0.87 + dx), h * 0.12), (w * (0.85 + dx), 0), (w * (0.8 + dx), h * 0.02)], (150, 110, 70, 255), 1.4)
    return c.result()


def rowboat(h):
    w = h * 2.6
    c = Canvas(w, h)
    c.poly([(0, h * 0.35), (w, h * 0.35), (w * 0.86, h), (w * 0.12, h)], (200, 90, 60, 255))
    c.rect(0, h * 0.3, w, h * 0.42, (240, 230, 210, 255), r=2)
    c.line([(w * 0.3, h * 0.3), (w * 0.6, 0)], WOOD + (255,), 1.6)
    return c.result()


def ducks(h):
    w = h * 1.8
    c = Canvas(w, h)
    for x, k in ((0.28, 1.0), (0.72, 0.8)):
        y = h * (1 - 0.35 * k)
        c.ellipse(w * x, y, w * 0.2 * k, h * 0.22 * k, (250, 250, 244, 255))
        c.ellipse(w * x + w * 0.14 * k, y - h * 0.3 * k, h * 0.16 * k, h * 0.16 * k, (250, 250, 244, 255))
        c.poly([(w * x + w * 0.2 * k, y - h * 0.32 * k), (w * x + w * 0.3 * k, y - h * 0.28 * k),
                (w * x + w * 0.2 * k, y - h * 0.24 * k)], (246, 160, 40, 255))
    return c.result()


def bench(h):
    w = h * 1.8
    c = Canvas(w, h)
    for y in (0.2, 0.38):
        c.rect(w * 0.05, h * y, w * 0.95, h * y + 5, WOOD + (255,), r=1.5)
    c.rect(w * 0.02, h * 0.56, w * 0.98, h * 0.64, WOOD + (255,), r=1.5)
    for x in (0.12, 0.84):
        c.rect(w * x, h * 0.2, w * x + 3, h, (70, 70, 80, 255))
    return c.result()


def boathouse(h):
    w = h * 1.1
    c = Canvas(w, h)
    c.rect(w * 0.1, h * 0.38, w * 0.9, h * 0.86, (150, 110, 80, 255))
    for i in range(7):
        x = w * (0.12 + i * 0.11)
        c.line([(x, h * 0.38), (x, h * 0.86)], (120, 86, 60, 255), 0.8)
    c.poly([(0, h * 0.4), (w * 0.5, h * 0.06), (w, h * 0.4)], (90, 110, 140, 255))
    c.rect(w * 0.32, h * 0.56, w * 0.68, h * 0.86, (50, 60, 80, 255))
    c.rect(0, h * 0.86, w, h * 0.92, WOOD + (255,))
    for x in (0.05, 0.3, 0.7, 0.95):
        c.rect(w * x - 1.5, h * 0.86, w * x + 1.5, h, WOOD_DARK + (255,))
    return c.result()


def mushrooms(h):
    w = h * 1.4
    c = Canvas(w, h)
    for x, k in ((0.3, 1.0), (0.68, 0.75)):
        c.rect(w * x - 3 * k, h * (1 - 0.5 * k), w * x + 3 * k, h, (246, 236, 220, 255), r=2)
        c.ellipse(w * x, h * (1 - 0.55 * k), w * 0.22 * k, h * 0.28 * k, (210, 50, 40, 255))
        c.rect(w * x - w * 0.23 * k, h * (1 - 0.55 * k), w * x + w * 0.23 * k, h * (1 - 0.45 * k), (0, 0, 0, 0))
        for dx in (-0.08, 0.06):
            c.ellipse(w * (x + dx * k), h * (1 - 0.68 * k), 1.6, 1.6, (255, 255, 255, 255))
    return c.result()


def log(h):
    w = h * 2.4
    c = Canvas(w, h)
    c.rect(w * 0.06, h * 0.15, w * 0.94, h, (130, 90, 58, 255), r=h * 0.4)
    c.ellipse(w * 0.9, h * 0.57, h * 0.28, h * 0.42, (200, 164, 120, 255))
    c.ellipse(w * 0.9, h * 0.57, h * 0.14, h * 0.21, (170, 130, 90, 255))
    c.ellipse(w * 0.35, h * 0.2, 5, 3, LEAF + (255,))
    return c.result()


def stump(h):
    w = h * 1.1
    c = Canvas(w, h)
    c.poly([(w * 0.1, h), (w * 0.2, h * 0.2), (w * 0.8, h * 0.2), (w * 0.9, h)], (130, 90, 58, 255))
    c.ellipse(w * 0.5, h * 0.2, w * 0.3, h * 0.12, (210, 176, 130, 255))
    c.ellipse(w * 0.5, h * 0.2, w * 0.15, h * 0.06, (180, 140, 100, 255))
    return c.result()


def alpinehut(h):
    w = h * 1.1
    c = Canvas(w, h)
    c.rect(w * 0.1, h * 0.6, w * 0.9, h, STONE + (255,))
    c.rect(w * 0.1, h * 0.35, w * 0.9, h * 0.62, (150, 100, 60, 255))
    c.poly([(-0.02 * w, h * 0.4), (w * 0.5, h * 0.04), (w * 1.02, h * 0.4)], (110, 70, 46, 255))
    c.poly([(w * 0.08, h * 0.36), (w * 0.5, h * 0.08), (w * 0.92, h * 0.36)], (250, 250, 252, 255))
    for x in (0.22, 0.62):
        c.rect(w * x, h * 0.42, w * x + w * 0.16, h * 0.55, (150, 190, 220, 255))
        c.ellipse(w * x + w * 0.08, h * 0.58, w * 0.09, 2.5, (220, 60, 80, 255))
    c.rect(w * 0.44, h * 0.74, w * 0.56, h, WOOD_DARK + (255,))
    return c.result()


def edelweiss(h):
    w = h * 1.2
    c = Canvas(w, h)
    for x, y in ((0.3, 0.35), (0.7, 0.5)):
        c.line([(w * x, h), (w * x, h * y)], (110, 140, 100, 255), 1.4)
        for k in range(6):
            a = k * math.pi / 3
            c.ellipse(w * x + math.cos(a) * 5, h * y + math.sin(a) * 5, 3.6, 2.4, (246, 246, 240, 255))
        c.ellipse(w * x, h * y, 2.4, 2.4, (230, 200, 80, 255))
    return c.result()


def owl(h):
    w = h * 0.8
    c = Canvas(w, h)
    c.rect(0, h * 0.82, w, h * 0.9, WOOD_DARK + (255,), r=2)
    c.ellipse(w * 0.5, h * 0.52, w * 0.34, h * 0.34, (150, 116, 84, 255))
    c.ellipse(w * 0.5, h * 0.62, w * 0.2, h * 0.2, (210, 180, 140, 255))
    c.poly([(w * 0.2, h * 0.3), (w * 0.26, h * 0.12), (w * 0.38, h * 0.24)], (150, 116, 84, 255))
    c.poly([(w * 0.8, h * 0.3), (w * 0.74, h * 0.12), (w * 0.62, h * 0.24)], (150, 116, 84, 255))
    for x in (0.36, 0.64):
        c.ellipse(w * x, h * 0.38, w * 0.12, w * 0.12, (255, 220, 110, 255))
        c.ellipse(w * x, h * 0.38, w * 0.05, w * 0.05, (30, 26, 30, 255))
    c.poly([(w * 0.46, h * 0.46), (w * 0.54, h * 0.46), (w * 0.5, h * 0.54)], (230, 160, 60, 255))
    return c.result()


def campfire(h):
    w = h * 1.4
    c = Canvas(w, h)
    c.poly([(w * 0.5, 0), (w * 0.72, h * 0.6), (w * 0.5, h * 0.8), (w * 0.28, h * 0.6)], (250, 140, 40, 255))
    c.poly([(w * 0.5, h * 0.25), (w * 0.62, h * 0.62), (w * 0.5, h * 0.76), (w * 0.38, h * 0.62)], (255, 220, 90, 255))
    c.line([(w * 0.1, h * 0.95), (w * 0.9, h * 0.72)], WOOD + (255,), 4)
    c.line([(w * 0.1, h * 0.72), (w * 0.9, h * 0.95)], WOOD_DARK + (255,), 4)
    return c.result(soft=False)


def catfence(h):
    w = h * 2.0
    c = Canvas(w, h)
    for i in range(5):
        x = w * (0.08 + 0.21 * i)
        c.rect(x - 3, h * 0.45, x + 3, h, (90, 80, 110, 255))
    c.rect(0, h * 0.55, w, h * 0.62, (90, 80, 110, 255))
    c.rect(0, h * 0.8, w, h * 0.86, (90, 80, 110, 255))
    cx = w * 0.55
    body = (30, 28, 40, 255)
    c.ellipse(cx, h * 0.38, w * 0.07, h * 0.16, body)
    c.ellipse(cx, h * 0.17, w * 0.05, h * 0.1, body)
    c.poly([(cx - w * 0.045, h * 0.12), (cx - w * 0.03, 0), (cx - w * 0.01, h * 0.1)], body)
    c.poly([(cx + w * 0.045, h * 0.12), (cx + w * 0.03, 0), (cx + w * 0.01, h * 0.1)], body)
    c.line([(cx + w * 0.06, h * 0.48), (cx + w * 0.14, h * 0.2)], body, 1.6)
    for dx in (-0.02, 0.02):
        c.ellipse(cx + w * dx, h * 0.16, 1.2, 1.2, (240, 230, 120, 255))
    return c.result(soft=False)


def lanterns(h):
    w = h * 0.9
    c = Canvas(w, h)
    c.rect(w * 0.08, h * 0.05, w * 0.12, h, (60, 56, 80, 255))
    c.rect(w * 0.88, h * 0.05, w * 0.92, h, (60, 56, 80, 255))
    points = [(w * 0.1, h * 0.1 + h * 0.12 * math.sin(math.pi * t / 10)) for t in range(11)]
    points = [(w * (0.1 + 0.8 * t / 10), h * 0.1 + h * 0.16 * math.sin(math.pi * t / 10)) for t in range(11)]
    c.line(points, (50, 46, 60, 255), 0.8)
    for t, colour in zip((2, 4, 6, 8), [(250, 130, 80), (255, 210, 90), (250, 130, 80), (255, 210, 90)]):
        x, y = points[t]
        c.rect(x - 4, y + 1, x + 4, y + 12, colour + (255,), r=3)
    return c.result(soft=False)


PROPS = {
    "fence-1": lambda h: fence(h),
    "haybale-1": lambda h: haybale(h),
    "tree-1": lambda h: tree(h, LEAF),
    "tree-2": lambda h: tree(h, (120, 168, 92)),
    "flowers-1": lambda h: flowers(h),
    "bush-1": lambda h: bush(h, LEAF_DARK),
    "bush-2": lambda h: bush(h, LEAF, berries=(214, 60, 80)),
    "fields-scarecrow": scarecrow,
    "fields-sunflowers": sunflowers,
    "fields-haycart": haycart,
    "fields-well": well,
    "reeds-1": reeds,
    "rock-1": rock,
    "lake-boathouse": boathouse,
    "lake-rowboat": rowboat,
    "lake-ducks": ducks,
    "lake-bench": bench,
    "pine-1": lambda h: pine(h, PINE),
    "pine-2": lambda h: pine(h, (56, 116, 72)),
    "forest-mushrooms": mushrooms,
    "forest-log": log,
    "forest-deer": lambda h: quadruped(h, (176, 120, 76), spots=(236, 214, 180), antlers=True, ratio=1.2),
    "forest-stump": stump,
    "house-1": lambda h: house(h, WALL, ROOF, 3),
    "house-2": lambda h: house(h, (214, 150, 120), (120, 70, 60), 2),
    "lamp-1": lamp,
    "city-stall": stall,
    "city-fountain": fountain,
    "city-cafe": cafe,
    "city-flowercart": flowercart,
    "mountains-cow": lambda h: quadruped(h, (250, 246, 240), spots=(70, 56, 50), horns=True),
    "mountains-alpinehut": alpinehut,
    "mountains-edelweiss": edelweiss,
    "mountains-goat": lambda h: quadruped(h, (214, 206, 196), horns=True, ratio=1.3),
    "night-owl": owl,
    "night-campfire": campfire,
    "night-catfence": catfence,
    "night-lanterns": lanterns,
}
# Heights in points as the zone table gives them (the scene scales them).
PROP_HEIGHTS = {
    "fence-1": 40, "haybale-1": 42, "tree-1": 150, "tree-2": 165, "flowers-1": 34, "bush-1": 50, "bush-2": 46,
    "fields-scarecrow": 92, "fields-sunflowers": 78, "fields-haycart": 66, "fields-well": 70, "reeds-1": 56,
    "rock-1": 40, "lake-boathouse": 104, "lake-rowboat": 32, "lake-ducks": 28, "lake-bench": 46, "pine-1": 172,
    "pine-2": 156, "forest-mushrooms": 32, "forest-log": 34, "forest-deer": 66, "forest-stump": 44,
    "house-1": 158, "house-2": 118, "lamp-1": 150, "city-stall": 76, "city-fountain": 66, "city-cafe": 58,
    "city-flowercart": 52, "mountains-cow": 60, "mountains-alpinehut": 92, "mountains-edelweiss": 38,
    "mountains-goat": 48, "night-owl": 52, "night-campfire": 38, "night-catfence": 46, "night-lanterns": 104,
}


# --- full pictures --------------------------------------------------------------------------

SKY = {
    "fields": ((118, 176, 236), (214, 234, 246)),
    "lake": ((104, 160, 226), (226, 236, 246)),
    "forest": ((130, 150, 210), (246, 214, 196)),
    "city": ((150, 140, 210), (250, 200, 170)),
    "mountains": ((86, 146, 220), (224, 236, 250)),
    "night": ((16, 18, 46), (58, 54, 110)),
}
FAR = {
    "fields": (150, 184, 150), "lake": (140, 176, 190), "forest": (120, 150, 150),
    "city": (170, 150, 170), "mountains": (150, 160, 190), "night": (52, 52, 96),
}
MID = {
    "fields": (132, 172, 86), "lake": (100, 156, 96), "forest": (58, 112, 70),
    "city": (150, 130, 120), "mountains": (110, 140, 110), "night": (36, 40, 76),
}


def sky(zone):
    w, h = 400, 460
    top, bottom = SKY[zone]
    image = Image.new("RGB", (w * PX, h * PX))
    d = ImageDraw.Draw(image)
    for y in range(h * PX):
        d.line([(0, y), (w * PX, y)], fill=mix(top, bottom, (y / (h * PX)) ** 1.3))
    rng = random.Random(zone)
    if zone == "night":
        for _ in range(220):
            x, y = rng.uniform(0, w * PX), rng.uniform(0, h * PX * 0.8)
            r = rng.uniform(0.6, 1.8)
            d.ellipse([x - r, y - r, x + r, y + r], fill=mix((250, 246, 220), top, rng.uniform(0, 0.5)))
        d.ellipse([w * PX * 0.76, 60, w * PX * 0.76 + 70, 130], fill=(248, 236, 180))
        d.ellipse([w * PX * 0.76 + 18, 52, w * PX * 0.76 + 88, 122], fill=mix(top, bottom, 0.15))
    else:
        veil = Image.new("L", image.size, 0)
        vd = ImageDraw.Draw(veil)
        for _ in range(6):
            x, y = rng.uniform(0, w * PX), rng.uniform(0.2, 0.7) * h * PX
            vd.ellipse([x - 260, y - 16, x + 260, y + 16], fill=60)
        veil = veil.filter(ImageFilter.GaussianBlur(18))
        image = Image.composite(Image.new("RGB", image.size, (255, 255, 255)), image, veil)
    return image


def tiled_layer(zone, kind):
    """A horizontally seamless strip of silhouettes, transparent above them."""
    w, h = (520, 150) if kind == "far" else (520, 190)
    c = Canvas(w, h)
    rng = random.Random(zone + kind)
    base = FAR[zone] if kind == "far" else MID[zone]
    back = mix(base, (255, 255, 255), 0.18) if zone != "night" else mix(base, (90, 90, 150), 0.3)

    def wrap(draw_one):
        for dx in (-w, 0, w):
            draw_one(dx)

    if zone == "mountains" and kind == "far":
        for i in range(7):
            x = i * w / 7 + rng.uniform(-10, 10)
            peak = rng.uniform(10, 50)
            half = rng.uniform(60, 90)
            wrap(lambda dx: c.poly([(x + dx - half, h), (x + dx, peak), (x + dx + half, h)], back + (255,)))
            wrap(lambda dx: c.poly([(x + dx - half * 0.3, peak + (h - peak) * 0.3), (x + dx, peak),
                                    (x + dx + half * 0.3, peak + (h - peak) * 0.3)], (246, 248, 252, 255)))
    elif zone == "city" and kind in ("far", "mid"):
        count = 16 if kind == "far" else 11
        for i in range(count):
            x = i * w / count
            bw = w / count * rng.uniform(0.8, 1.1)
            top = rng.uniform(0.15, 0.6) * h
            colour = mix(base if kind == "mid" else back, (255, 230, 210), rng.uniform(0, 0.25))
            wrap(lambda dx: c.rect(x + dx, top, x + dx + bw, h, colour + (255,)))
            if kind == "mid":
                wrap(lambda dx: c.poly([(x + dx - 2, top), (x + dx + bw / 2, top - 18), (x + dx + bw + 2, top)],
                                       ROOF + (255,)))
                for wy in range(int(top + 10), h - 20, 18):
                    for wx in (0.25, 0.6):
                        wrap(lambda dx: c.rect(x + dx + bw * wx, wy, x + dx + bw * wx + 5, wy + 7,
                                               (250, 236, 170, 255)))
            else:
                wrap(lambda dx: c.rect(x + dx + bw * 0.4, top - 10, x + dx + bw * 0.5, top, colour + (255,)))
    else:
        # rolling hills with trees on them
        phase = rng.uniform(0, math.tau)

        def hill_y(x):
            return (h * (0.45 if kind == "far" else 0.5) + h * 0.12 * math.sin(x / w * math.tau * 2 + phase)
                    + h * 0.06 * math.sin(x / w * math.tau * 5))

        hill = [(x, hill_y(x)) for x in range(0, w + 1, 4)]
        colour = back if kind == "far" else base
        c.poly(hill + [(w, h), (0, h)], colour + (255,))
        trees = 26 if kind == "far" else 16
        for i in range(trees):
            x = rng.uniform(0, w)
            y = hill_y(x) + 6  # rooted a little below the ridge
            size = rng.uniform(10, 18) if kind == "far" else rng.uniform(18, 34)
            size = min(size, (y - 2) / 2)  # whole, not cut by the picture's top edge
            tone = shade(colour, rng.uniform(0.82, 0.95))
            if zone in ("forest", "night", "mountains") or rng.random() < 0.3:
                wrap(lambda dx: c.poly([(x + dx, y - size * 2), (x + dx - size * 0.6, y + 2), (x + dx + size * 0.6, y + 2)],
                                       tone + (255,)))
            else:
                wrap(lambda dx: c.rect(x + dx - size * 0.08, y - size * 0.6, x + dx + size * 0.08, y + 2,
                                       shade(tone, 0.7) + (255,)))
                wrap(lambda dx: c.ellipse(x + dx, y - size * 0.9, size * 0.6, size * 0.6, tone + (255,)))
        if zone == "lake" and kind == "mid":
            c.rect(0, h * 0.72, w, h, WATER + (255,))
            for _ in range(18):
                x, y = rng.uniform(0, w), rng.uniform(0.75, 0.95) * h
                wrap(lambda dx: c.line([(x + dx - 10, y), (x + dx + 10, y)], (190, 220, 240, 255), 1))
        if zone == "night" and kind == "mid":
            for _ in range(10):
                x = rng.uniform(0, w)
                y = hill_y(x) + 4
                wrap(lambda dx: c.rect(x + dx, y - 14, x + dx + 18, y + 8, (52, 50, 84, 255)))
                wrap(lambda dx: c.rect(x + dx + 6, y - 8, x + dx + 11, y - 3, LAMP + (255,)))
    if kind == "mid":
        c.rect(0, h * 0.8, w, h, base + (255,))
    return c.result()


def strip(kind):
    """Seamless ground strips, 256 x 64 points."""
    w, h = 256, 64
    c = Canvas(w, h)
    rng = random.Random(kind)

    def wrap(draw_one):
        for dx in (-w, 0, w):
            draw_one(dx)

    if kind.startswith("road"):
        colour = {"road": (112, 108, 112), "road-dirt": (196, 164, 118), "road-cobble": (150, 134, 124)}[kind]
        c.rect(0, 0, w, h, colour + (255,))
        c.rect(0, 0, w, 4, shade(colour, 0.8) + (255,))
        if kind == "road":
            for x in range(0, w, 32):
                c.rect(x + 4, h * 0.5 - 1.5, x + 20, h * 0.5 + 1.5, (236, 230, 210, 255))
            for _ in range(120):
                x, y = rng.uniform(0, w), rng.uniform(4, h)
                wrap(lambda dx: c.ellipse(x + dx, y, 0.8, 0.8, shade(colour, rng.uniform(0.85, 1.15)) + (255,)))
        elif kind == "road-dirt":
            for _ in range(70):
                x, y = rng.uniform(0, w), rng.uniform(6, h - 2)
                r = rng.uniform(0.8, 2.2)
                wrap(lambda dx: c.ellipse(x + dx, y, r * 1.4, r, shade(colour, rng.uniform(0.8, 1.1)) + (255,)))
            for y in (h * 0.38, h * 0.78):
                c.rect(0, y, w, y + 3, shade(colour, 0.9) + (255,))
        else:
            rows = 6
            for j in range(rows):
                y0 = 4 + j * (h - 4) / rows
                off = 8 if j % 2 else 0
                for i in range(-1, 17):
                    x0 = i * 16 + off
                    tone = shade(colour, rng.uniform(0.88, 1.12))
                    c.rect(x0 + 0.8, y0 + 0.8, x0 + 15.2, y0 + (h - 4) / rows - 0.8, tone + (255,), r=3)
    else:
        colour = {"meadow": (150, 178, 82), "meadow-lake": (110, 160, 88), "meadow-forest": (76, 128, 66),
                  "meadow-city": (132, 160, 96), "meadow-mountains": (126, 160, 96)}[kind]
        c.rect(0, 0, w, h, colour + (255,))
        for _ in range(260):
            x, y = rng.uniform(0, w), rng.uniform(0, h)
            tone = shade(colour, rng.uniform(0.78, 1.18))
            wrap(lambda dx: c.line([(x + dx, y + 3), (x + dx + rng.uniform(-1.5, 1.5), y - 3)], tone + (255,), 0.9))
        dots = {"meadow": (250, 220, 80), "meadow-lake": (250, 250, 250), "meadow-forest": (200, 60, 60),
                "meadow-city": (240, 140, 160), "meadow-mountains": (240, 240, 250)}[kind]
        for _ in range(18):
            x, y = rng.uniform(0, w), rng.uniform(6, h - 4)
            wrap(lambda dx: c.ellipse(x + dx, y, 1.3, 1.3, dots + (255,)))
    return c.result(soft=False).convert("RGB")


def sign_plate():
    """The wooden plate behind the gate signs, drawn for 77 points of height."""
    w, h = 165, 77
    c = Canvas(w, h)
    c.rect(0, 2, w, h, (110, 74, 46, 255), r=19)
    c.rect(3, 0, w - 3, h - 5, (206, 156, 100, 255), r=17)
    for y in (18, 34, 50):
        c.line([(20, y), (w - 20, y + 1.5)], (188, 138, 86, 255), 1.2)
    c.rect(7, 3, w - 7, 10, (226, 184, 130, 255), r=4)
    for x in (14, w - 14):
        c.ellipse(x, h / 2 - 2, 2.6, 2.6, (120, 84, 56, 255))
    return c.result(soft=False)


# --- atlas ----------------------------------------------------------------------------------

def pack(sprites, width=2048):
    """Shelf packing, tallest first, 2 pixels of gap; returns (page, frames)."""
    order = sorted(sprites.items(), key=lambda kv: (-kv[1].size[1], kv[0]))
    x = y = shelf = 0
    frames = {}
    for name, image in order:
        w, h = image.size
        if x + w > width:
            x, y, shelf = 0, y + shelf + 2, 0
        frames[name] = [x, y, w, h]
        x += w + 2
        shelf = max(shelf, h)
    page = Image.new("RGBA", (width, y + shelf), (0, 0, 0, 0))
    for name, image in sprites.items():
        fx, fy, _, _ = frames[name]
        page.paste(image, (fx, fy))
    return page, frames


def post_geometry(image):
    """Where the drawn posts stand and the beam ends below: (left, right, beam) fractions, from the pixels."""
    w, h = image.size
    alpha = image.getchannel("A")
    row = int(h * 0.8)
    xs = [x for x in range(w) if alpha.getpixel((x, row)) > 128]
    runs, start = [], None
    for x in range(w + 1):
        inside = x in xs
        if inside and start is None:
            start = x
        if not inside and start is not None:
            runs.append((start, x - 1))
            start = None
    (a0, a1), (b0, b1) = runs[0], runs[-1]
    left = round((a0 + a1 + 1) / 2 / w, 3)
    right = round((b0 + b1 + 1) / 2 / w, 3)
    column = int((a0 + b1) / 2)
    ys = [y for y in range(h) if alpha.getpixel((column, y)) > 128 and y < h * 0.6]
    # the beam's underside, where the sign hangs: the lowest opaque pixel above the sign's room
    beam = round((max(ys) + 1) / h, 3)
    return left, right, beam


def main(out_dir):
    out = Path(out_dir)
    road = out / "road"
    road.mkdir(parents=True, exist_ok=True)
    sprites = {}
    for i in range(1, 6):
        sprites[f"cloud-{i}"] = cloud(i)
    sprites["bird-1"] = bird(1)
    sprites["bird-2"] = bird(2)
    sprites["glow"] = radial(64, 255, 0, power=1.0)
    sprites["ring"] = ring()
    sprites["light-pool"] = light_pool()
    sprites["car"] = car()
    sprites["car-wheel-rear"] = wheel()
    sprites["car-wheel-front"] = wheel()
    for i in range(3):
        sprites[f"driver-{i + 1}"] = driver(i)
    sprites["particle-dust"] = radial(16, 230, 0, power=1.0)
    sprites["particle-spark"] = spark()
    sprites["particle-confetti"] = confetti()
    sprites["barrier"] = barrier()
    sprites["barrier-post"] = barrier_post()
    sprites["finish"] = finish_picture()
    sprites["gate-frame"] = gate_picture(GATE_STYLE["fields"] | {"top": "none"}, (0.227, 0.862, 0.34))
    geometry = {}
    for zone in ZONES:
        image = gate_picture(GATE_STYLE[zone], (POST_L, POST_R, BEAM))
        sprites[f"gate-{zone}"] = image
        left, right, beam = post_geometry(image)
        geometry[f"gate-{zone}"] = {"left": left, "right": right, "beam": beam}
    for name, draw in PROPS.items():
        sprites[name] = draw(PROP_HEIGHTS[name])
    page, frames = pack(sprites)
    page.save(road / "Road.png", optimize=True)
    (road / "Road.json").write_text(json.dumps({"scale": PX, "frames": frames}, indent=1, sort_keys=True) + "\n")
    (out / "gates.json").write_text(json.dumps(geometry, indent=2, sort_keys=True) + "\n")

    for zone in ZONES:
        sky(zone).save(road / f"sky-{zone}.jpg", "JPEG", quality=86, optimize=True)
        tiled_layer(zone, "far").save(road / f"far-{zone}.png", optimize=True)
        tiled_layer(zone, "mid").save(road / f"mid-{zone}.png", optimize=True)
    for kind in ("road", "road-dirt", "road-cobble", "meadow", "meadow-lake", "meadow-forest", "meadow-city",
                 "meadow-mountains"):
        strip(kind).save(road / f"{kind}.png", optimize=True)
    sign_plate().save(road / "sign.png", optimize=True)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "resources")
