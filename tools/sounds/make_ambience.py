#!/usr/bin/python3
"""The sound road's ambience loops, one per scenery zone: amb-<zone>.wav, 22,050 Hz mono 16 bit.

Each loop is made so that its end runs into its start without a click: noise is filtered around
the loop (the filters run over it twice and keep the second turn), slow swells make whole cycles
per loop, and every event that runs past the end goes on at the start. A fixed seed per zone
gives the same bytes on every run; Python's standard library only.

    /usr/bin/python3 tools/sounds/make_ambience.py resources
"""
import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 22050
SECONDS = 4.0
N = int(RATE * SECONDS)
# Quiet under the road's speech: the loops' loudness and their ceiling, in dBFS.
TARGET_RMS_DB = -30.0
PEAK_DB = -12.0


def noise(rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(N)]


def lowpass(x, hz):
    """One pole, run around the loop (second turn kept, so its start follows on from its end)."""
    a = math.exp(-2.0 * math.pi * hz / RATE)
    y = [0.0] * len(x)
    state = 0.0
    for turn in range(2):
        for i, v in enumerate(x):
            state = (1.0 - a) * v + a * state
            if turn:
                y[i] = state
    return y


def highpass(x, hz):
    low = lowpass(x, hz)
    return [v - l for v, l in zip(x, low)]


def bandpass(x, low_hz, high_hz):
    return lowpass(highpass(x, low_hz), high_hz)


def swell(cycles, depth, phase=0.0):
    """A slow gain 1 ± depth with a whole number of cycles per loop."""
    return [1.0 + depth * math.sin(2.0 * math.pi * (cycles * i / N) + phase) for i in range(N)]


def times(x, gains):
    return [v * g for v, g in zip(x, gains)]


def add_event(out, start, samples):
    """Adds an event at `start`, wrapping what runs past the end to the start."""
    for k, v in enumerate(samples):
        out[(start + k) % N] += v


def chirp(f0, f1, seconds, gain):
    """A bird's note: a sine sweeping f0 → f1 under a smooth rise and fall."""
    n = int(seconds * RATE)
    phase = 0.0
    out = []
    for k in range(n):
        t = k / n
        phase += 2.0 * math.pi * (f0 + (f1 - f0) * t) / RATE
        out.append(gain * math.sin(math.pi * t) ** 2 * math.sin(phase))
    return out


def warble(f, spread, rate_hz, seconds, gain):
    """A trilled note: frequency wobbling around f."""
    n = int(seconds * RATE)
    phase = 0.0
    out = []
    for k in range(n):
        t = k / n
        phase += 2.0 * math.pi * (f + spread * math.sin(2.0 * math.pi * rate_hz * k / RATE)) / RATE
        out.append(gain * math.sin(math.pi * t) ** 2 * math.sin(phase))
    return out


def drop(f, seconds, gain):
    """A water drop: a short rising tone that dies away fast."""
    n = int(seconds * RATE)
    phase = 0.0
    out = []
    for k in range(n):
        t = k / n
        phase += 2.0 * math.pi * f * (1.0 + 0.8 * t) / RATE
        out.append(gain * math.exp(-6.0 * t) * min(1.0, k / 40.0) * math.sin(phase))
    return out


def fields(rng):
    wind = times(lowpass(lowpass(noise(rng), 500), 900), swell(1, 0.35))
    for start, f0 in ((0.3, 3600), (0.55, 3900), (1.9, 4200), (2.15, 3800), (3.4, 4000)):
        add_event(wind, int(start * RATE), chirp(f0, f0 * 1.25, 0.09, 0.5))
    return wind


def lake(rng):
    water = times(bandpass(noise(rng), 150, 700), swell(3, 0.6))
    water = [v + 0.3 * s for v, s in zip(water, highpass(lowpass(noise(rng), 2500), 900))]
    for start, f in ((0.7, 900), (2.2, 1200), (3.6, 1050)):
        add_event(water, int(start * RATE), drop(f, 0.12, 0.7))
    return water


def forest(rng):
    leaves = times(bandpass(noise(rng), 1500, 4000), swell(2, 0.5, 1.0))
    hum = lowpass(noise(rng), 200)
    out = [0.6 * a + 2.0 * b for a, b in zip(leaves, hum)]
    for start, f in ((0.4, 2600), (1.6, 3100), (2.8, 2800), (3.7, 3300)):
        add_event(out, int(start * RATE), warble(f, 250, 28, 0.22, 0.25))
    return out


def city(rng):
    rumble = lowpass(lowpass(noise(rng), 120), 200)
    rumble = [4.0 * v for v in rumble]
    # Cars passing at a distance: band noise swelling up and away.
    hiss = bandpass(noise(rng), 400, 1800)
    passes = [0.0] * N
    for centre, width in ((1.0, 0.8), (3.0, 1.1)):
        for i in range(N):
            d = (i / RATE - centre + SECONDS / 2) % SECONDS - SECONDS / 2
            passes[i] += math.exp(-(d / (width / 2)) ** 2)
    return [r + 0.8 * h * p for r, h, p in zip(rumble, hiss, passes)]


def mountains(rng):
    gusts = swell(1, 0.5, 2.0)
    gusts = [g * s for g, s in zip(gusts, swell(3, 0.25))]
    wind = times(bandpass(noise(rng), 300, 1200), gusts)
    # A high whistle over the ridge, following the gusts.
    whistle = times(bandpass(bandpass(noise(rng), 1400, 1700), 1400, 1700), gusts)
    return [w + 1.5 * s for w, s in zip(wind, whistle)]


def night(rng):
    air = lowpass(noise(rng), 300)
    out = [1.5 * v for v in air]
    # Crickets: trains of short 4.4 kHz pulses, two insects out of step.
    for first, pulses, every in ((0.1, 5, 0.045), (0.9, 4, 0.05), (1.7, 5, 0.045), (2.5, 4, 0.05), (3.3, 5, 0.045)):
        for p in range(pulses):
            add_event(out, int((first + p * every) * RATE), warble(4400, 40, 60, 0.022, 0.12))
    for first in (0.5, 2.1, 3.7):
        for p in range(3):
            add_event(out, int((first + p * 0.06) * RATE), warble(5200, 30, 50, 0.025, 0.06))
    return out


ZONES = {"fields": fields, "lake": lake, "forest": forest, "city": city, "mountains": mountains, "night": night}


def level(x):
    """Brought to the target loudness without the mean, held under the ceiling."""
    mean = sum(x) / len(x)
    x = [v - mean for v in x]
    rms = math.sqrt(sum(v * v for v in x) / len(x))
    gain = 10 ** (TARGET_RMS_DB / 20) / rms
    peak = max(abs(v) for v in x) * gain
    ceiling = 10 ** (PEAK_DB / 20)
    if peak > ceiling:
        gain *= ceiling / peak
    return [v * gain for v in x]


def write(path, x):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, round(v * 32767)))) for v in x)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_ambience.py <resources folder>")
    folder = Path(sys.argv[1])
    for seed, (zone, make) in enumerate(ZONES.items(), start=1):
        write(folder / f"amb-{zone}.wav", level(make(random.Random(seed))))


if __name__ == "__main__":
    main()
