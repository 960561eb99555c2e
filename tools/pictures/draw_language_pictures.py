#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the pictures of the learning-language cards, the feature headers and the app icon preview.

Every picture is made here from plain shapes (no photographs, no fonts), so the output depends on
nothing but this file and Debian's python3-pil:

  draw_language_pictures.py OUT_DIR
      lang-de.jpg, lang-en.jpg, lang-fa.jpg, lang-es.jpg, lang-fr.jpg (a scene per language,
      wide enough for a card of the chooser), header-sounds.jpg (the banner of the Sounds topics),
      card-speak.jpg (the banner of Free Speech), road-hero.jpg (the Speak tab's sound-road card)
      and AppIcon-Preview.png.

The pictures are licensed CC BY-SA 4.0 (see resources/README-pictures.md).
"""
import math
import os
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter

W, H = 960, 400  # three times a 320 × 133 point card; cards crop to fill
SUPERSAMPLE = 2


def rgb(hex_text):
    hex_text = hex_text.lstrip("#")
    return tuple(int(hex_text[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


class Canvas:
    """A supersampled RGB image drawn in picture coordinates (0..W, 0..H)."""

    def __init__(self, width=W, height=H):
        self.width, self.height = width, height
        self.image = Image.new("RGB", (width * SUPERSAMPLE, height * SUPERSAMPLE))
        self.draw = ImageDraw.Draw(self.image)

    def s(self, points):
        return [(x * SUPERSAMPLE, y * SUPERSAMPLE) for x, y in points]

    def sky(self, top, bottom, horizon=None):
        horizon = self.height if horizon is None else horizon
        for y in range(self.height * SUPERSAMPLE):
            t = min(1.0, y / (horizon * SUPERSAMPLE))
            self.draw.line([(0, y), (self.width * SUPERSAMPLE, y)], fill=mix(rgb(top), rgb(bottom), t))

    def polygon(self, points, colour):
        self.draw.polygon(self.s(points), fill=rgb(colour))

    def rect(self, x0, y0, x1, y1, colour):
        self.polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], colour)

    def circle(self, cx, cy, r, colour):
        self.draw.ellipse(self.s([(cx - r, cy - r), (cx + r, cy + r)]), fill=rgb(colour))

    def hills(self, base, amplitude, wavelength, phase, colour):
        points = [(0, self.height)]
        for x in range(0, self.width + 8, 8):
            points.append((x, base - amplitude * math.sin(x / wavelength + phase)))
        points.append((self.width, self.height))
        self.polygon(points, colour)

    def glow(self, cx, cy, r, colour, strength=0.5):
        layer = Image.new("RGB", self.image.size, (0, 0, 0))
        ImageDraw.Draw(layer).ellipse(
            [((cx - r) * SUPERSAMPLE, (cy - r) * SUPERSAMPLE), ((cx + r) * SUPERSAMPLE, (cy + r) * SUPERSAMPLE)],
            fill=rgb(colour))
        layer = layer.filter(ImageFilter.GaussianBlur(r * SUPERSAMPLE / 2))
        self.image = Image.blend(self.image, ImageChops.screen(self.image, layer), strength)
        self.draw = ImageDraw.Draw(self.image)

    def result(self):
        return self.image.resize((self.width, self.height), Image.LANCZOS)


def gabled_house(c, x, base, width, height, wall, roof, window="#FFF4C8"):
    c.rect(x, base - height, x + width, base, wall)
    c.polygon([(x - 6, base - height), (x + width / 2, base - height - width * 0.55), (x + width + 6, base - height)], roof)
    # half-timbered beams
    beam = "#5B3A29"
    c.rect(x, base - height, x + width, base - height + 4, beam)
    c.rect(x, base - height / 2 - 2, x + width, base - height / 2 + 2, beam)
    for i in range(2):
        wx = x + width * (0.18 + 0.46 * i)
        c.rect(wx, base - height * 0.85, wx + width * 0.2, base - height * 0.6, window)
        c.rect(wx, base - height * 0.38, wx + width * 0.2, base - height * 0.14, window)


def german(c):
    c.sky("#7FB6E8", "#D9ECF7", 260)
    c.glow(800, 80, 70, "#FFF3C4", 0.6)
    c.hills(250, 22, 120, 0.4, "#6FA35B")
    # church tower behind the houses
    c.rect(470, 120, 520, 300, "#C9B8A0")
    c.polygon([(462, 122), (495, 40), (528, 122)], "#3E5F7A")
    c.circle(495, 150, 11, "#F2E6C9")
    c.rect(490, 190, 500, 214, "#F2E6C9")
    x = 40
    for i, (w, h, wall, roof) in enumerate([
            (110, 120, "#F3E3C3", "#B5452F"), (96, 140, "#EBD2A8", "#8E3B2A"), (118, 110, "#F6EAD2", "#A9462E"),
            (100, 130, "#E9D9B9", "#B5452F"), (112, 118, "#F3E3C3", "#8E3B2A"), (96, 136, "#EBD2A8", "#A9462E"),
            (108, 124, "#F6EAD2", "#B5452F")]):
        gabled_house(c, x, 330, w, h, wall, roof)
        x += w + 28
    c.hills(356, 8, 90, 1.3, "#4E8A45")
    c.rect(0, 372, W, H, "#3F7339")


def english(c):
    c.sky("#F6B37A", "#FBE3C1", 270)
    c.glow(180, 200, 90, "#FFE7B0", 0.7)
    # river
    c.rect(0, 300, W, H, "#5A7FA6")
    for i in range(9):
        c.rect(40 + i * 105, 330 + (i % 3) * 18, 100 + i * 105, 334 + (i % 3) * 18, "#8FB0CF")
    # bridge with arches
    c.rect(0, 262, W, 318, "#6B5B4E")
    for i in range(6):
        cx = 80 + i * 165
        c.draw.ellipse(c.s([(cx - 62, 284), (cx + 62, 372)]), fill=rgb("#5A7FA6"))
    c.rect(0, 318, W, 328, "#5A7FA6")
    # clock tower
    c.rect(640, 70, 700, 262, "#C69C6D")
    c.polygon([(634, 72), (670, 8), (706, 72)], "#5C4B3B")
    c.circle(670, 110, 20, "#FFF6DF")
    c.draw.line(c.s([(670, 110), (670, 96)]), fill=rgb("#3B3029"), width=3 * SUPERSAMPLE)
    c.draw.line(c.s([(670, 110), (680, 114)]), fill=rgb("#3B3029"), width=3 * SUPERSAMPLE)
    c.rect(700, 150, 900, 262, "#B88C60")
    for i in range(8):
        c.rect(712 + i * 24, 168, 724 + i * 24, 200, "#7A5B3E")
        c.rect(712 + i * 24, 214, 724 + i * 24, 246, "#7A5B3E")
    # red bus on the bridge
    c.rect(230, 212, 370, 262, "#C9302C")
    for i in range(5):
        c.rect(240 + i * 26, 220, 260 + i * 26, 234, "#FCE9C8")
        c.rect(240 + i * 26, 240, 260 + i * 26, 252, "#FCE9C8")
    c.circle(258, 264, 9, "#2D2D2D")
    c.circle(342, 264, 9, "#2D2D2D")


def persian(c):
    c.sky("#2B3F73", "#F0A86A", 300)
    c.glow(200, 250, 60, "#FFD08A", 0.5)
    c.circle(760, 70, 4, "#FFFFFF")
    c.circle(820, 40, 3, "#FFFFFF")
    c.circle(120, 50, 3, "#FFFFFF")
    sand = "#D9A86C"
    c.hills(330, 10, 140, 0.2, "#C99A60")
    # mosque-like building with a tiled dome and two towers
    c.draw.ellipse(c.s([(390, 90), (570, 270)]), fill=rgb("#2E8FA3"))
    c.rect(398, 172, 562, 200, "#D8C49C")
    c.rect(330, 200, 630, 330, "#E7D3AE")
    c.polygon([(472, 92), (480, 60), (488, 92)], "#E0B84F")
    for i in range(6):
        c.draw.arc(c.s([(400 + i * 28, 110), (430 + i * 28, 180)]), 200, 340, fill=rgb("#7CC7D3"), width=2 * SUPERSAMPLE)
    # door arch
    c.draw.ellipse(c.s([(445, 230), (515, 300)]), fill=rgb("#2E8FA3"))
    c.rect(445, 265, 515, 330, "#2E8FA3")
    for tx in (300, 640):
        c.rect(tx, 120, tx + 30, 330, "#E2C89B")
        c.rect(tx - 4, 150, tx + 34, 160, "#2E8FA3")
        c.polygon([(tx - 2, 122), (tx + 15, 80), (tx + 32, 122)], "#2E8FA3")
    # tiled band
    for i in range(15):
        c.polygon([(335 + i * 20, 212), (345 + i * 20, 202), (355 + i * 20, 212), (345 + i * 20, 222)], "#3BA7B8")
    c.rect(0, 330, W, H, sand)
    c.hills(372, 6, 70, 2.0, "#C49359")


def spanish(c):
    c.sky("#FF8C42", "#FFD98A", 240)
    c.glow(480, 210, 80, "#FFF0A0", 0.8)
    c.circle(480, 210, 46, "#FFE066")
    c.hills(250, 30, 150, 1.0, "#C97B3A")
    c.hills(290, 24, 100, 2.2, "#B86A2E")
    # white houses on the hillside
    for i, (x, y, w, h) in enumerate([(60, 250, 90, 70), (170, 262, 80, 60), (270, 244, 100, 80), (620, 250, 90, 72),
                                      (730, 260, 96, 64), (840, 246, 80, 80)]):
        c.rect(x, y, x + w, y + h, "#FBF6EE")
        c.polygon([(x - 4, y), (x + w / 2, y - 16), (x + w + 4, y)], "#C0532F")
        c.rect(x + w * 0.2, y + h * 0.35, x + w * 0.38, y + h * 0.65, "#2F6FA3")
        c.rect(x + w * 0.58, y + h * 0.35, x + w * 0.76, y + h * 0.65, "#2F6FA3")
    c.rect(0, 320, W, H, "#8C9A3A")
    for i in range(12):
        c.circle(40 + i * 82, 338 + (i % 2) * 16, 14, "#5E6E24")


def french(c):
    c.sky("#8FC1E8", "#EAF4FB", 300)
    c.glow(180, 90, 60, "#FFFFFF", 0.4)
    c.hills(320, 6, 160, 0.0, "#89B36B")
    # lattice tower
    iron = "#5B5F6B"
    c.polygon([(640, 320), (690, 200), (708, 200), (760, 320), (738, 320), (699, 240), (662, 320)], iron)
    c.polygon([(688, 205), (694, 90), (704, 90), (710, 205)], iron)
    c.rect(680, 196, 718, 206, iron)
    c.rect(670, 262, 730, 270, iron)
    c.polygon([(696, 92), (699, 40), (702, 92)], iron)
    for y in range(100, 200, 14):
        c.draw.line(c.s([(692, y), (706, y + 10)]), fill=rgb("#8D93A3"), width=SUPERSAMPLE)
    # row of houses with slate roofs
    x = 30
    for w, h in [(120, 110), (100, 96), (130, 120), (110, 100), (90, 90)]:
        c.rect(x, 330 - h, x + w, 330, "#F1E6D2")
        c.polygon([(x - 4, 330 - h), (x + 10, 330 - h - 30), (x + w - 10, 330 - h - 30), (x + w + 4, 330 - h)], "#56627A")
        for i in range(3):
            c.rect(x + 12 + i * (w - 24) / 3, 330 - h + 16, x + 12 + i * (w - 24) / 3 + (w - 24) / 3 - 10, 330 - h + 46, "#7DA7C9")
        x += w + 8
    c.rect(0, 330, W, H, "#6C9A53")
    for i in range(14):
        c.circle(20 + i * 70, 352, 18, "#4F7F3E")


def sounds_header(c):
    """Sound waves leaving a speaking mouth, over a soft evening sky."""
    c.sky("#5B3FD9", "#F3B6C8", 400)
    c.glow(760, 110, 110, "#FFE6B8", 0.55)
    # a face in profile: head, open mouth
    c.circle(200, 230, 120, "#F4D2B0")
    c.rect(80, 230, 200, 400, "#F4D2B0")
    c.draw.ellipse(c.s([(270, 220), (330, 280)]), fill=rgb("#8C2F39"))
    c.circle(180, 180, 12, "#3B2A2A")
    # the sound: arcs of growing size, then a bar meter
    for i, colour in enumerate(("#FFFFFF", "#FCE7A8", "#FFD27A", "#FFB457")):
        r = 70 + i * 55
        c.draw.arc(c.s([(300 - r, 250 - r), (300 + r, 250 + r)]), -42, 42, fill=rgb(colour),
                   width=(12 - i * 2) * SUPERSAMPLE)
    bars = [0.25, 0.55, 0.9, 0.6, 0.35, 0.75, 0.45, 0.2]
    for i, b in enumerate(bars):
        x = 600 + i * 38
        h = 220 * b
        c.draw.rounded_rectangle(c.s([(x, 300 - h / 2), (x + 22, 300 + h / 2)]), radius=11 * SUPERSAMPLE,
                                 fill=rgb("#FFFFFF" if i % 2 == 0 else "#FCE7A8"))


def speak_header(c):
    """Two speech bubbles whose words are chips, one of them lit, over a morning sky."""
    c.sky("#3F8CD9", "#BFE3F2", 400)
    c.glow(820, 90, 120, "#FFF1C4", 0.5)
    c.hills(350, 18, 90, 0.6, "#7FB069")
    c.hills(375, 12, 60, 2.0, "#5E9A52")
    # the learner's bubble, its tail to the lower left
    c.draw.rounded_rectangle(c.s([(90, 70), (600, 250)]), radius=44 * SUPERSAMPLE, fill=rgb("#FFFFFF"))
    c.polygon([(150, 245), (120, 320), (230, 245)], "#FFFFFF")
    widths = [(120, 110), (250, 150), (420, 140), (130, 190), (340, 170)]
    for i, (x, w) in enumerate(widths):
        y = 104 if i < 3 else 170
        colour = "#FFB457" if i == 1 else "#DCE7F5"
        c.draw.rounded_rectangle(c.s([(x, y), (x + w, y + 46)]), radius=23 * SUPERSAMPLE, fill=rgb(colour))
    # the sound of the lit word, as bars in a second bubble
    c.draw.rounded_rectangle(c.s([(640, 150), (880, 290)]), radius=36 * SUPERSAMPLE, fill=rgb("#FCE7A8"))
    c.polygon([(830, 285), (870, 340), (790, 285)], "#FCE7A8")
    bars = [0.3, 0.6, 0.95, 0.7, 0.4, 0.8, 0.5, 0.25]
    for i, b in enumerate(bars):
        x = 668 + i * 25
        h = 100 * b
        c.draw.rounded_rectangle(c.s([(x, 220 - h / 2), (x + 14, 220 + h / 2)]), radius=7 * SUPERSAMPLE,
                                 fill=rgb("#FF8A3D" if i % 2 == 0 else "#FFB457"))


def road_hero(c):
    """The sound road: a road winding over green hills to the horizon, two word gates across it
    and a car driving towards them, under a late-morning sky."""
    c.sky("#6FA8E6", "#FCE7C8", 235)
    c.glow(780, 70, 90, "#FFF1C4", 0.6)
    c.hills(225, 16, 140, 1.2, "#9CC3A8")
    c.hills(245, 20, 100, 3.0, "#7FB069")
    c.hills(290, 22, 70, 0.3, "#6FA35B")

    def centre(t):
        return 600 - 200 * t + 90 * math.sin(t * math.pi * 1.3)

    def half_width(t):
        return 8 + 300 * t ** 1.5

    def y_at(t):
        return 228 + 190 * t ** 1.2

    steps = [i / 60 for i in range(61)]
    left = [(centre(t) - half_width(t), y_at(t)) for t in steps]
    right = [(centre(t) + half_width(t), y_at(t)) for t in reversed(steps)]
    c.polygon([(x - 10 * t, y) for (x, y), t in zip(left, steps)] + [(x + 10 * t, y) for (x, y), t in
                                                                      zip(right, reversed(steps))], "#E9DFC9")
    c.polygon(left + right, "#5E5A66")
    # the dashed centre line, its dashes growing as they come near
    for i in range(0, 60, 4):
        t0, t1 = i / 60, (i + 2) / 60
        w0, w1 = 1 + 6 * t0, 1 + 6 * t1
        c.polygon([(centre(t0) - w0, y_at(t0)), (centre(t0) + w0, y_at(t0)),
                   (centre(t1) + w1, y_at(t1)), (centre(t1) - w1, y_at(t1))], "#FFF4C8")
    # word gates across the road: two posts, a beam and a sign plate
    for t in (0.1, 0.55):
        x, y, hw = centre(t), y_at(t), half_width(t) + 14
        post, height = 3 + 10 * t, 30 + 260 * t
        c.rect(x - hw - post, y - height, x - hw + post, y, "#5B3FD9")
        c.rect(x + hw - post, y - height, x + hw + post, y, "#5B3FD9")
        c.rect(x - hw - post, y - height, x + hw + post, y - height + post * 1.6, "#5B3FD9")
        c.draw.rounded_rectangle(c.s([(x - hw * 0.45, y - height - post * 2.6),
                                      (x + hw * 0.45, y - height + post * 0.6)]),
                                 radius=post * SUPERSAMPLE, fill=rgb("#F4C04E"))
    # the car from behind, on the near part of the road
    t = 0.8
    x, y = centre(t) + 40, y_at(t)
    c.draw.rounded_rectangle(c.s([(x - 62, y - 96), (x + 62, y - 48)]), radius=22 * SUPERSAMPLE,
                             fill=rgb("#E0641A"))
    c.draw.rounded_rectangle(c.s([(x - 48, y - 90), (x + 48, y - 60)]), radius=12 * SUPERSAMPLE,
                             fill=rgb("#BFE3F2"))
    c.draw.rounded_rectangle(c.s([(x - 84, y - 66), (x + 84, y - 14)]), radius=18 * SUPERSAMPLE,
                             fill=rgb("#FF8A3D"))
    for side in (-1, 1):
        c.draw.rounded_rectangle(c.s([(x + side * 84 - 12, y - 24), (x + side * 84 + 12, y + 8)]),
                                 radius=6 * SUPERSAMPLE, fill=rgb("#2A2622"))
        c.draw.rounded_rectangle(c.s([(x + side * 62 - 14, y - 54), (x + side * 62 + 14, y - 40)]),
                                 radius=6 * SUPERSAMPLE, fill=rgb("#D93636"))
    c.rect(x - 26, y - 36, x + 26, y - 22, "#FFF4C8")


def app_icon(size=138):
    c = Canvas(size, size)
    c.sky("#4F7DF3", "#2E4FC7", size)
    # a speech bubble with a sound wave inside
    m = size * 0.2
    c.draw.rounded_rectangle(c.s([(m, m), (size - m, size - m * 1.4)]), radius=size * 0.16 * SUPERSAMPLE,
                             fill=rgb("#FFFFFF"))
    c.polygon([(m + size * 0.12, size - m * 1.45), (m + size * 0.1, size - m * 0.7), (m + size * 0.3, size - m * 1.45)],
              "#FFFFFF")
    bars = [0.18, 0.34, 0.5, 0.3, 0.16]
    bw = size * 0.055
    cx = size / 2 - 2 * bw * 1.8
    cy = (m + size - m * 1.4) / 2
    for i, b in enumerate(bars):
        x = cx + i * bw * 1.8
        c.draw.rounded_rectangle(c.s([(x - bw / 2, cy - size * b / 2), (x + bw / 2, cy + size * b / 2)]),
                                 radius=bw / 2 * SUPERSAMPLE, fill=rgb("#3A63E0"))
    return c.result()


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for code, scene in (("de", german), ("en", english), ("fa", persian), ("es", spanish), ("fr", french)):
        c = Canvas()
        scene(c)
        c.result().save(os.path.join(out, f"lang-{code}.jpg"), quality=84, optimize=True, progressive=False)
    c = Canvas()
    sounds_header(c)
    c.result().save(os.path.join(out, "header-sounds.jpg"), quality=84, optimize=True, progressive=False)
    c = Canvas()
    speak_header(c)
    c.result().save(os.path.join(out, "card-speak.jpg"), quality=84, optimize=True, progressive=False)
    c = Canvas()
    road_hero(c)
    c.result().save(os.path.join(out, "road-hero.jpg"), quality=84, optimize=True, progressive=False)
    app_icon().save(os.path.join(out, "AppIcon-Preview.png"), optimize=True)


if __name__ == "__main__":
    main()
