#!/usr/bin/python3
"""Draws the race track scene's art: the sprite atlas "Race" (car parts, disc, ring, chevron, confetti).

    /usr/bin/python3 tools/raceart/draw_race_art.py resources

Writes resources/race/Race.png with its index Race.json. Every shape is white (or white with a
grey rim) so the scene tints it: a car body multiplied by its colour gets a rim 30 % darker, as
the scene's cars have. Drawn at 2 pixels per point, supersampled, with the sound road's canvas and
atlas packing (tools/roadart); sizes in points include each shape's outline and match the frame
model's (core/race/RaceSceneSprites.h).
"""
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "roadart"))
from draw_road_art import PX, Canvas, pack  # noqa: E402

WHITE = (255, 255, 255, 255)
RIM = (178, 178, 178, 255)  # 0.7 of white: the body's rim after tinting is the colour darkened by 0.3


def rounded(w, h, r, rim=None, line=0):
    """A white rounded rectangle of w x h points (plus the rim line around it)."""
    c = Canvas(w + line, h + line)
    box = [c.s(line / 2), c.s(line / 2), c.s(line / 2 + w), c.s(line / 2 + h)]
    if rim:
        c.draw.rounded_rectangle(box, radius=c.s(r), fill=WHITE, outline=rim, width=max(1, int(c.s(line))))
    else:
        c.draw.rounded_rectangle(box, radius=c.s(r), fill=WHITE)
    return c.result(soft=False)


def disc(size):
    c = Canvas(size, size)
    c.ellipse(size / 2, size / 2, size / 2, size / 2, WHITE)
    return c.result(soft=False)


def ring(radius, line):
    size = 2 * radius + line
    c = Canvas(size, size)
    c.ellipse(size / 2, size / 2, radius + line / 2, radius + line / 2, WHITE)
    c.ellipse(size / 2, size / 2, radius - line / 2, radius - line / 2, (255, 255, 255, 0))
    return c.result(soft=False)


def chevron():
    """The open path (-6, -7) -> (2, 0) -> (-6, 7), 2.5 points wide with round caps and joins."""
    line = 2.5
    ox, oy = 6 + line / 2, 7 + line / 2  # the path's origin inside the picture
    c = Canvas(8 + line, 14 + line)
    points = [(ox - 6, oy - 7), (ox + 2, oy), (ox - 6, oy + 7)]
    c.line(points, WHITE, line)
    for x, y in points:
        c.ellipse(x, y, line / 2, line / 2, WHITE)
    return c.result(soft=False)


def main(out_dir):
    race = Path(out_dir) / "race"
    race.mkdir(parents=True, exist_ok=True)
    sprites = {
        "car-body": rounded(26, 12.5, 4.375, RIM, 1),
        "car-windscreen": rounded(5.2, 8.25, 1.5),
        "car-rear": rounded(2.6, 7, 1),
        "disc": disc(64),
        "ring": ring(20.8, 2),
        "chevron": chevron(),
        "confetti": rounded(8, 12, 2),
    }
    page, frames = pack(sprites, width=512)
    page.save(race / "Race.png", optimize=True)
    (race / "Race.json").write_text(json.dumps({"scale": PX, "frames": frames}, indent=1, sort_keys=True) + "\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "resources")
