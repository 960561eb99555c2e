#!/usr/bin/python3
"""A how-to video of the package for one sound contrast: a cut through the head from the side
(lips, tongue, palate) that moves from one sound's position to the other's while espeak-ng says
the sound and a word with it, with the sound, the word and where tongue and lips go written
beside it. H.264 and AAC in MP4, drawn with Debian's python3-pil, written without timestamps or
encoder tags so that the same tools give the same bytes.

    make_sound_video.py <espeak-ng> <ffmpeg> <font file> <video id> <output.mp4>
"""
import math
import os
import subprocess
import sys
import tempfile
import wave

from PIL import Image, ImageDraw, ImageFont

WIDTH, HEIGHT, FPS = 640, 360, 24
RATE = 22050  # espeak-ng's own rate
MOVE = 0.45  # seconds the profile takes to reach the next sound's position
GAP = 0.3  # between the sound and its word
REST = 0.6  # after the word

# Where tongue and lips are for a sound: the tongue's highest point from back (0) to front (1)
# and its height (0 low … 1 touching the palate), the lips from spread (0) to rounded (1), and
# where the air is narrowed into a hiss (None for a vowel).
POSES = {
    "rest": dict(front=0.5, high=0.35, round=0.3, hiss=None),
    "u": dict(front=0.12, high=0.85, round=1.0, hiss=None),
    "ü": dict(front=0.85, high=0.88, round=1.0, hiss=None),
    "i": dict(front=0.88, high=0.92, round=0.0, hiss=None),
    "ich": dict(front=0.74, high=0.97, round=0.25, hiss="front"),
    "ach": dict(front=0.02, high=0.95, round=0.45, hiss="back"),
}

# The steps of each video: the sound shown, what espeak-ng says for it (phoneme input in [[…]]),
# the word, and the hint under it.
VIDEOS = {
    "laut-ue": {
        "title": "u · ü · i",
        "steps": [
            ("u", "[[u:]]", "Mutter", "Zunge hinten · Lippen rund"),
            ("ü", "[[y:]]", "Mütter", "Zunge vorn · Lippen rund"),
            ("i", "[[i:]]", "Kiste", "Zunge vorn · Lippen breit"),
            ("ü", "[[y:]]", "Küste", "Zunge vorn · Lippen rund"),
        ],
    },
    "laut-ich": {
        "title": "ich · ach",
        "steps": [
            ("ich", "ich", "nicht", "Zunge vorn am harten Gaumen"),
            ("ach", "ach", "Nacht", "Zunge hinten am Gaumensegel"),
            ("ich", "ich", "Bücher", "Zunge vorn am harten Gaumen"),
            ("ach", "ach", "Buch", "Zunge hinten am Gaumensegel"),
        ],
    },
}

# The world map's palette.
BACKGROUND = (29, 53, 87)
PANEL = (241, 250, 238)
ACCENT = (230, 57, 70)
SOFT = (168, 218, 220)
SKIN = (238, 196, 164)
SKIN_SHADE = (214, 165, 132)
CAVITY = (96, 40, 52)
TONGUE = (222, 98, 112)
TONGUE_EDGE = (176, 62, 80)
PALATE = (250, 228, 222)
TEETH = (252, 252, 246)
LIPS = (200, 92, 96)

# The profile faces right; the mouth's back wall is at x 200, the front teeth at x 372.
PALATE_LINE = [(372, 196), (364, 178), (342, 160), (310, 150), (276, 150), (248, 160), (232, 176), (226, 196)]
TONGUE_TIP = (362, 232)
TONGUE_ROOT = (212, 318)


def speak(espeak, text, path):
    subprocess.run([espeak, "-v", "de", "-s", "140", "-w", path, text], check=True)
    with wave.open(path, "rb") as w:
        if w.getframerate() != RATE or w.getnchannels() != 1 or w.getsampwidth() != 2:
            raise SystemExit(f"espeak-ng gave an unexpected format for {text!r}")
        return w.readframes(w.getnframes())


def silence(seconds):
    return b"\0\0" * int(round(seconds * RATE))


def ease(t):
    t = min(1.0, max(0.0, t))
    return t * t * (3 - 2 * t)


def mix(a, b, t):
    out = {k: a[k] + (b[k] - a[k]) * t for k in ("front", "high", "round")}
    out["hiss"] = b["hiss"] if t > 0.6 else a["hiss"]
    return out


def palate_y(x):
    """The palate's height above the tongue at x (the roof the tongue rises towards)."""
    pts = sorted(PALATE_LINE)
    if x <= pts[0][0]:
        return pts[0][1]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        if x0 <= x <= x1:
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    return pts[-1][1]


def tongue_outline(pose):
    """The tongue: a hump on a line from root to tip, its top kept just under the palate."""
    peak_x = 236 + pose["front"] * 112
    rest_at = lambda x: TONGUE_ROOT[1] + (TONGUE_TIP[1] - TONGUE_ROOT[1]) * (x - TONGUE_ROOT[0]) / (TONGUE_TIP[0] - TONGUE_ROOT[0])
    lowest_top = rest_at(peak_x) - 18
    highest_top = palate_y(peak_x) + 5
    top_y = lowest_top + (highest_top - lowest_top) * pose["high"]
    lift = rest_at(peak_x) - top_y
    top = []
    for i in range(41):
        x = TONGUE_ROOT[0] + (TONGUE_TIP[0] - TONGUE_ROOT[0]) * i / 40
        y = rest_at(x) - lift * math.exp(-((x - peak_x) / 58) ** 2)
        if x > 222:
            y = max(y, palate_y(x) + 5)
        top.append((x, y))
    floor = [(TONGUE_TIP[0] - 6, 262), (300, 292), (240, 330), (TONGUE_ROOT[0], 330)]
    return top + floor, (peak_x, top_y)


def draw_head(d, pose):
    r = pose["round"]
    # Head and neck.
    d.polygon([(40, 360), (30, 200), (60, 80), (150, 20), (280, 6), (360, 30), (392, 80), (402, 112),
               (436, 150), (414, 166), (408, 180), (400, 262), (404, 300), (380, 316), (300, 322),
               (270, 360)], fill=SKIN)
    d.polygon([(40, 360), (30, 200), (60, 80), (110, 40), (90, 200), (120, 360)], fill=SKIN_SHADE)
    # Mouth and throat, opened by the cut.
    d.polygon([(372, 196), (372, 250), (356, 270), (300, 300), (240, 336), (214, 360), (190, 360),
               (200, 220), (226, 196)] + PALATE_LINE[::-1][1:], fill=CAVITY)
    d.polygon([(160, 130), (250, 130), (232, 150), (226, 196), (200, 220), (190, 360), (150, 360)], fill=SKIN)
    # Palate: hard in front, soft behind with the uvula.
    d.line(PALATE_LINE, fill=PALATE, width=9, joint="curve")
    d.ellipse((222, 186, 236, 206), fill=PALATE)
    # Teeth.
    d.polygon([(366, 186), (378, 186), (376, 206), (370, 206)], fill=TEETH)
    d.polygon([(364, 240), (374, 240), (372, 258), (366, 258)], fill=TEETH)
    # Lips: pushed forward and closer together when rounded, drawn back when spread.
    forward = 4 + 32 * r
    gap = 12 - 6 * r
    d.ellipse((372 + forward - 26, 188, 372 + forward + 6, 222 - gap / 2), fill=LIPS)
    d.ellipse((370 + forward - 26, 224 + gap / 2, 370 + forward + 4, 258), fill=LIPS)
    # Tongue.
    outline, peak = tongue_outline(pose)
    d.polygon(outline, fill=TONGUE)
    d.line(outline[:41], fill=TONGUE_EDGE, width=3, joint="curve")
    return peak


def draw_hiss(d, where, phase):
    """Short strokes where the air rubs through the narrow gap."""
    x, y = (330, 158) if where == "front" else (240, 172)
    for k in range(3):
        off = ((phase * 3 + k) % 3) * 10
        d.line([(x - 16 + off, y + 8 + 5 * k), (x + off, y + 5 * k)], fill=PANEL, width=3)


def draw_lips_front(d, pose):
    """The lips seen from the front, in a small round inset."""
    cx, cy = 580, 60
    d.ellipse((cx - 42, cy - 42, cx + 42, cy + 42), fill=SKIN)
    r = pose["round"]
    w, h = 58 - 36 * r, 8 + 16 * r
    d.ellipse((cx - w / 2 - 7, cy - h / 2 - 7, cx + w / 2 + 7, cy + h / 2 + 7), fill=LIPS)
    d.ellipse((cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2), fill=CAVITY)


def frame(fonts, pose, step, title, t, alpha):
    img = Image.new("RGB", (WIDTH, HEIGHT), BACKGROUND)
    d = ImageDraw.Draw(img)
    draw_head(d, pose)
    if pose["hiss"]:
        draw_hiss(d, pose["hiss"], int(t * 12))
    draw_lips_front(d, pose)
    big, word, small = fonts
    if step is None:
        d.text((520, 180), title, font=word, fill=PANEL, anchor="mm")
    else:
        sound, _, text, hint = step
        colour = tuple(int(BACKGROUND[i] + (c - BACKGROUND[i]) * alpha) for i, c in enumerate(PANEL))
        accent = tuple(int(BACKGROUND[i] + (c - BACKGROUND[i]) * alpha) for i, c in enumerate(ACCENT))
        d.text((520, 160), sound, font=big, fill=accent, anchor="mm")
        d.text((520, 232), text, font=word, fill=colour, anchor="mm")
        lines = hint.split(" · ") if " · " in hint else [hint[: hint.find(" am ")], hint[hint.find(" am ") + 1:]]
        for i, line in enumerate(lines):
            d.text((520, 282 + 24 * i), line, font=small, fill=SOFT, anchor="mm")
    return img.tobytes()


def main():
    if len(sys.argv) != 6:
        sys.exit("usage: make_sound_video.py <espeak-ng> <ffmpeg> <font file> <video id> <output.mp4>")
    espeak, ffmpeg, font, video_id, output = sys.argv[1:]
    video = VIDEOS[video_id]
    fonts = (ImageFont.truetype(font, 84), ImageFont.truetype(font, 40), ImageFont.truetype(font, 18))

    with tempfile.TemporaryDirectory() as work:
        # The narration, and when each step starts in it.
        audio = silence(0.6)
        starts = []
        for i, (_, sound, word, _) in enumerate(video["steps"]):
            starts.append(len(audio) / 2 / RATE)
            audio += silence(MOVE)
            audio += speak(espeak, sound, os.path.join(work, f"s{i}.wav"))
            audio += silence(GAP)
            audio += speak(espeak, word, os.path.join(work, f"w{i}.wav"))
            audio += silence(REST)
        audio += silence(0.4)
        duration = len(audio) / 2 / RATE
        narration = os.path.join(work, "narration.wav")
        with wave.open(narration, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(audio)

        frames = int(math.ceil(duration * FPS))
        encoder = subprocess.Popen(
            [ffmpeg, "-hide_banner", "-loglevel", "error", "-y",
             "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", f"{WIDTH}x{HEIGHT}", "-r", str(FPS), "-i", "-",
             "-i", narration, "-map", "0:v", "-map", "1:a", "-t", f"{frames / FPS:.3f}",
             "-c:v", "libx264", "-preset", "medium", "-crf", "30", "-pix_fmt", "yuv420p", "-x264-params", "threads=1",
             "-c:a", "aac", "-b:a", "48k", "-ac", "1",
             "-map_metadata", "-1", "-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact",
             "-movflags", "+faststart", os.path.join(work, "video.mp4")],
            stdin=subprocess.PIPE)
        steps = video["steps"]
        for n in range(frames):
            t = n / FPS
            current = max([i for i, s in enumerate(starts) if s <= t], default=-1)
            if current < 0:
                pose, step, alpha = POSES["rest"], None, 1.0
            else:
                before = POSES["rest"] if current == 0 else POSES[steps[current - 1][0]]
                moved = ease((t - starts[current]) / MOVE)
                pose = mix(before, POSES[steps[current][0]], moved)
                step, alpha = steps[current], moved
            encoder.stdin.write(frame(fonts, pose, step, video["title"], t, alpha))
        encoder.stdin.close()
        if encoder.wait() != 0:
            sys.exit("ffmpeg failed")
        os.replace(os.path.join(work, "video.mp4"), output)


if __name__ == "__main__":
    main()
