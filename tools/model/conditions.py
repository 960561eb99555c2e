# SPDX-License-Identifier: GPL-3.0-or-later
"""The recording conditions the evaluation measures under. They are made apart from training's
augmentation (speech_data.augment): other filters (biquads, not spectral masks), another codec
(A-law, a coarser transform codec), other rooms (early reflections and a two-band tail), other
everyday noise (running water, a fan, clinking), and babble of the held-out voices only. Each
condition is seeded by the take, so the same model gives the same figures."""
import math

import torch
import torchaudio.functional as F

from phoneme_model import SAMPLE_RATE
from speech_data import convolve

Q = 0.707


def _power(wave):
    return wave.pow(2).mean().clamp(min=1e-12)


def _mix(wave, noise, snr_db):
    """Noise scaled to `snr_db` under the take's speech (its samples above 1 % of its peak)."""
    speech = wave[wave.abs() > 0.01 * wave.abs().max()]
    power = _power(speech if speech.numel() else wave)
    return wave + noise / noise.std().clamp(min=1e-8) * torch.sqrt(power / 10 ** (snr_db / 10))


def _generator(rng):
    return torch.Generator().manual_seed(rng.randrange(2 ** 31))


def telephone(wave, rng):
    """A phone line: 300–3400 Hz, 8 kHz, 8-bit A-law."""
    x = wave
    for _ in range(2):
        x = F.highpass_biquad(x, SAMPLE_RATE, 300.0, Q)
        x = F.lowpass_biquad(x, SAMPLE_RATE, 3400.0, Q)
    narrow = F.resample(x, SAMPLE_RATE, 8000)
    scale = narrow.abs().max().clamp(min=1e-4) * 2.0
    y = (narrow / scale).clamp(-1, 1)
    a = 87.6
    small = y.abs() < 1 / a
    code = torch.where(small, a * y.abs() / (1 + math.log(a)), (1 + torch.log((a * y.abs()).clamp(min=1))) / (1 + math.log(a)))
    code = torch.round(code * 127) / 127
    back = torch.where(code < 1 / (1 + math.log(a)), code * (1 + math.log(a)) / a,
                       torch.exp(code * (1 + math.log(a)) - 1) / a)
    return F.resample(torch.sign(y) * back * scale, 8000, SAMPLE_RATE)[: wave.numel()]


def cheap_microphone(wave, rng):
    """A cheap headset: no bass, a hard presence peak, a dip in the low mids, dull above 4.5 kHz,
    its own hiss 28 dB under the speech."""
    x = F.highpass_biquad(wave, SAMPLE_RATE, 220.0, Q)
    x = F.equalizer_biquad(x, SAMPLE_RATE, 2600.0, 8.0, 1.2)
    x = F.equalizer_biquad(x, SAMPLE_RATE, 900.0, -5.0, 1.0)
    x = F.lowpass_biquad(F.lowpass_biquad(x, SAMPLE_RATE, 4500.0, Q), SAMPLE_RATE, 4500.0, Q)
    return _mix(x, torch.randn(x.numel(), generator=_generator(rng)), 28.0)


def low_bitrate_codec(wave, rng):
    """A coarse transform codec: 40 ms frames, only what is within 24 dB of each frame's
    strongest part, magnitudes in 2 dB steps, nothing above 5.5 kHz."""
    window = torch.hann_window(640)
    spec = torch.stft(wave, 640, 320, window=window, return_complex=True)
    mag = spec.abs().clamp(min=1e-9)
    keep = mag > mag.amax(dim=0, keepdim=True) * 10 ** (-24 / 20)
    keep[int(5500 / (SAMPLE_RATE / 640)):] = False
    quantised = 10 ** (torch.round(20 * torch.log10(mag) / 2) * 2 / 20)
    return torch.istft(spec / mag * quantised * keep, 640, 320, window=window, length=wave.numel())


def room(rt60):
    """A room with a reverberation time of `rt60`, the speaker a few metres away: a few early
    reflections, then a tail that dies faster above 1 kHz than below."""
    def apply(wave, rng):
        g = _generator(rng)
        n = int(rt60 * SAMPLE_RATE)
        t = torch.arange(n, dtype=torch.float32) / SAMPLE_RATE
        noise = torch.randn(n, generator=g)
        spectrum = torch.fft.rfft(noise)
        hz = torch.fft.rfftfreq(n, 1.0 / SAMPLE_RATE)
        low = torch.fft.irfft(spectrum * (hz < 1000), n)
        high = torch.fft.irfft(spectrum * (hz >= 1000), n)
        ir = low * torch.exp(-6.9 * t / rt60) + high * torch.exp(-6.9 * t / (0.6 * rt60))
        ir[: int(0.004 * SAMPLE_RATE)] = 0
        ir = ir / ir.norm()
        direct = torch.zeros(n)
        direct[0] = 0.8 - 0.4 * rt60  # less of the direct sound the larger the room
        for _ in range(8):
            direct[rng.randrange(int(0.003 * SAMPLE_RATE), int(0.04 * SAMPLE_RATE))] += rng.uniform(-0.3, 0.3)
        ir = ir + direct
        wet = convolve(wave, ir)
        return wet * (wave.norm() / wet.norm().clamp(min=1e-8))
    return apply


def babble(snr_db, pool):
    """Four other people talking at once (held-out voices, other sentences)."""
    def apply(wave, rng):
        n = wave.numel()
        out = torch.zeros(n)
        for _ in range(4):
            other = pool[rng.randrange(len(pool))]
            other = other.repeat(n // other.numel() + 1)
            start = rng.randrange(other.numel() - n + 1)
            voice = other[start: start + n]
            out += voice / voice.std().clamp(min=1e-8)
        return _mix(wave, out, snr_db)
    return apply


def kitchen(snr_db):
    """A kitchen: an extractor fan, running water, and dishes clinking."""
    def apply(wave, rng):
        g = _generator(rng)
        n = wave.numel()
        fan = F.bandpass_biquad(torch.randn(n, generator=g), SAMPLE_RATE, 220.0, 0.8)
        water = F.bandpass_biquad(torch.randn(n, generator=g), SAMPLE_RATE, 3000.0, 0.5)
        t = torch.arange(n, dtype=torch.float32) / SAMPLE_RATE
        water = water * (1 + 0.5 * torch.sin(2 * math.pi * 3.3 * t + rng.random() * 6.28))
        clinks = torch.zeros(n)
        for _ in range(max(1, n // SAMPLE_RATE * 2)):
            at = rng.randrange(n)
            length = min(int(0.25 * SAMPLE_RATE), n - at)
            tt = t[:length]
            clinks[at: at + length] += torch.sin(2 * math.pi * rng.uniform(2000, 5000) * tt) * torch.exp(-tt / 0.04) * 4
        noise = fan / fan.std() + 0.7 * water / water.std() + clinks
        return _mix(wave, noise, snr_db)
    return apply


def mains_hum(snr_db):
    """A 50 Hz hum with odd harmonics (an earthing fault, an old charger)."""
    def apply(wave, rng):
        t = torch.arange(wave.numel(), dtype=torch.float32) / SAMPLE_RATE
        phase = rng.random() * 6.28
        noise = sum(w * torch.sin(2 * math.pi * 50 * k * t + phase * k) for k, w in ((1, 1.0), (3, 0.5), (5, 0.3), (7, 0.2)))
        return _mix(wave, noise, snr_db)
    return apply


def hum_clipped(snr_db, over_db):
    """Mains hum `snr_db` under the speech, the take then spoken `over_db` too loud: its peaks clip."""
    def apply(wave, rng):
        return clipped(over_db)(mains_hum(snr_db)(wave, rng), rng)
    return apply


def fan(snr_db):
    """A laptop fan or a fridge beside the phone: steady broadband rush, strongest in the low
    mids, with the whine of its blades and the 100 Hz drone of its motor."""
    def apply(wave, rng):
        g = _generator(rng)
        n = wave.numel()
        t = torch.arange(n, dtype=torch.float32) / SAMPLE_RATE
        rush = F.lowpass_biquad(F.highpass_biquad(torch.randn(n, generator=g), SAMPLE_RATE, 120.0, Q), SAMPLE_RATE,
                                1500.0, Q)
        rush = rush / rush.std() + 0.3 * torch.randn(n, generator=g)
        whine = 0.15 * torch.sin(2 * math.pi * rng.uniform(900, 2500) * t + rng.random() * 6.28)
        drone = 0.3 * torch.sin(2 * math.pi * 100 * t + rng.random() * 6.28)
        return _mix(wave, rush + whine + drone, snr_db)
    return apply


def clipped(over_db):
    """Spoken `over_db` louder than the converter takes: hard clipping at full scale."""
    def apply(wave, rng):
        return (wave / wave.abs().max().clamp(min=1e-8) * 10 ** (over_db / 20)).clamp(-1.0, 1.0)
    return apply


def far_and_moving(wave, rng):
    """Far from the phone and moving: 20 dB quieter, swinging from −8 to +4 dB over the take."""
    db = torch.linspace(-8.0, 4.0, wave.numel()) - 20.0
    return wave / wave.abs().max().clamp(min=1e-8) * 0.5 * 10 ** (db / 20)


def clean(wave, rng):
    return wave


def all_conditions(babble_pool):
    """Name → function(wave, rng) → wave, in the order of the README's table."""
    return {
        "clean": clean,
        "telephone line": telephone,
        "cheap headset": cheap_microphone,
        "low-bitrate codec": low_bitrate_codec,
        "babble 20 dB": babble(20.0, babble_pool),
        "babble 10 dB": babble(10.0, babble_pool),
        "babble 5 dB": babble(5.0, babble_pool),
        "babble 0 dB": babble(0.0, babble_pool),
        "kitchen 10 dB": kitchen(10.0),
        "kitchen 0 dB": kitchen(0.0),
        "room RT60 0.5 s": room(0.5),
        "room RT60 0.8 s": room(0.8),
        "room RT60 1.0 s": room(1.0),
        "mains hum 10 dB": mains_hum(10.0),
        "mains hum 15 dB, clipped 2 dB": hum_clipped(15.0, 2.0),
        "fan 15 dB": fan(15.0),
        "fan 10 dB": fan(10.0),
        "fan 5 dB": fan(5.0),
        "clipped 6 dB": clipped(6.0),
        "clipped 14 dB": clipped(14.0),
        "far and moving": far_and_moving,
    }
