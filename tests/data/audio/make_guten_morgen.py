#!/usr/bin/env python3
"""Renders the German fixture word and stores it as 16 kHz mono 16-bit PCM.

    espeak-ng -v de -w /tmp/guten_morgen_22k.wav "Guten Morgen"
    python3 make_guten_morgen.py /tmp/guten_morgen_22k.wav guten_morgen_16k.wav
"""
import math
import struct
import sys
import wave

TARGET_RATE = 16000
HALF_TAPS = 24  # windowed-sinc kernel half-width, in input samples


def resample(samples, rate_in, rate_out):
    ratio = rate_out / rate_in
    cutoff = 0.45 * min(1.0, ratio)  # cycles per input sample, below the new Nyquist
    out = []
    count = int(len(samples) * ratio)
    for i in range(count):
        centre = i / ratio
        first = int(math.floor(centre)) - HALF_TAPS + 1
        acc = 0.0
        norm = 0.0
        for k in range(first, first + 2 * HALF_TAPS):
            x = centre - k
            window = 0.5 + 0.5 * math.cos(math.pi * x / HALF_TAPS) if abs(x) < HALF_TAPS else 0.0
            sinc = 2 * cutoff if x == 0 else math.sin(2 * math.pi * cutoff * x) / (math.pi * x)
            weight = window * sinc
            norm += weight
            if 0 <= k < len(samples):
                acc += weight * samples[k]
        out.append(acc / norm)
    return out


def main(source, target):
    with wave.open(source, "rb") as w:
        assert w.getnchannels() == 1 and w.getsampwidth() == 2
        rate = w.getframerate()
        raw = w.readframes(w.getnframes())
    samples = [v / 32768.0 for (v,) in struct.iter_unpack("<h", raw)]
    out = resample(samples, rate, TARGET_RATE)
    pcm = b"".join(struct.pack("<h", max(-32768, min(32767, round(v * 32768.0)))) for v in out)
    with wave.open(target, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(TARGET_RATE)
        w.writeframes(pcm)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
