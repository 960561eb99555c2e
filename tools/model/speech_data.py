# SPDX-License-Identifier: GPL-3.0-or-later
"""Speech for the phoneme recognizer, synthesized with espeak-ng: the texts and their phone-class
targets, the fixed split into training and held-out words and voice variants, rendering, and the
augmentation applied while training."""
import functools
import hashlib
import json
import math
import os
import random
import re
import subprocess
import sys

import torch
import torchaudio

from phoneme_model import SAMPLE_RATE

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ESPEAK_RATE = 22050


class Language:
    """A learning language of the model: its content's source list and the espeak-ng voices that
    say it, each with the voice the phonemizer loads for its spelling (its variants spell alike)."""

    def __init__(self, code, sources, voices):
        self.code, self.sources, self.voices = code, sources, voices


# The Persian list is the translations the project wrote until a Persian course exists.
LANGUAGES = {
    "de": Language("de", "tools/content/de/lexicon-sources.txt", {"de": "de"}),
    "en": Language("en", "tools/content/en/lexicon-sources.txt", {"en-us": "en-us", "en-gb": "en"}),
    "fa": Language("fa", "tools/content/fa/lexicon-sources.txt", {"fa": "fa"}),
}
SOURCES = LANGUAGES["de"].sources

# espeak-ng's voice variants (Debian 12's espeak-ng-data). Four are never heard in training, in
# any language; "Storm" speaks with an English accent and is left out. There are no mbrola voices
# (Persian's mb-ir1 needs them): Persian is fa with these variants.
TRAIN_VARIANTS = [
    "", "m1", "m2", "m3", "m4", "m5", "m7", "m8", "f1", "f2", "f3", "f5", "croak", "klatt", "klatt2",
    "klatt3", "klatt5", "klatt6", "whisper", "whisperf", "adam", "Alex", "Alicia", "Andrea", "Andy",
    "Annie", "antonio", "aunty", "belinda", "boris", "caleb", "david", "Denis", "Diogo", "ed",
    "edward", "edward2", "Gene", "Gene2", "grandma", "grandpa", "gustave", "Henrique", "Hugo", "iven",
    "iven2", "iven3", "iven4", "Jacky", "john", "kaukovalta", "Lee", "linda", "Marco", "Mario",
    "Michael", "Mike", "max", "michel", "miguel", "norbert", "Nguyen", "pablo", "paul", "pedro",
    "quincy", "rob", "robert", "sandro", "shelby", "steph", "steph2", "steph3", "travis", "victor",
    "zac", "anika", "announcer", "marcelo", "RicishayMax", "AnxiousAndy", "Tweaky", "robosoft",
    "robosoft3", "robosoft5", "UniRobot", "robosoft2", "robosoft4", "robosoft6", "robosoft7", "robosoft8",
    "RicishayMax2", "RicishayMax3", "anikaRobot", "fast",
]
HELD_OUT_VARIANTS = ["m6", "f4", "klatt4", "benjamin"]

HELD_OUT_SHARE = 0.12   # of the single words
RATES = (95, 260)       # words per minute
PITCHES = (5, 95)       # espeak's 0–99 scale


def tool_path():
    return os.environ.get("QUENDAL_MODEL_TOOL", os.path.join(ROOT, "build", "tools", "quendal_model_tool"))


def run_tool(args, text_input=None):
    done = subprocess.run([tool_path()] + args, input=text_input, capture_output=True, text=True, cwd=ROOT)
    if done.returncode != 0:
        raise RuntimeError(f"quendal_model_tool {' '.join(args)}: {done.stderr.strip()}")
    return done.stdout


def word_key(text):
    return text.strip().lower()


# A word's letters: also the zero-width non-joiner and the vowel marks inside Persian words.
WORD = r"[\w\-\u200c\u064b-\u065f\u0670]+"


def words_of(text):
    return re.findall(WORD, text)


def is_single_word(text):
    return re.fullmatch(r"\w" + WORD[:-1] + "*", text.strip()) is not None


def stable_share(key, salt):
    """A number in [0, 1) fixed by the text alone, so the split does not move when content grows."""
    digest = hashlib.sha256((salt + key).encode("utf-8")).digest()
    return int.from_bytes(digest[:8], "big") / 2 ** 64


def is_held_out_word(key, language="de"):
    """12 % of each language's single words, by a hash of the word (German's as before the
    other languages came)."""
    salt = "held-out:" if language == "de" else f"held-out:{language}:"
    return stable_share(key, salt) < HELD_OUT_SHARE


def phone_targets(texts, voice="de", language="de"):
    """Phone classes, recognizer tokens (and espeak names, where they map one to one) of each text
    as espeak-ng's `voice` says it, reduced for `language` by the core. Texts espeak cannot spell,
    or spells with a sound of no class of the language, are left out. Each row names its voice
    and language."""
    phonemizer = LANGUAGES[language].voices.get(voice, voice)
    args = ["phones"] if (voice, language) == ("de", "de") else ["phones", phonemizer, language]
    out = run_tool(args, "\n".join(t.replace("\n", " ") for t in texts) + "\n")
    rows = [json.loads(line) for line in out.splitlines() if line]
    return [dict(r, voice=voice, language=language) for r in rows if "error" not in r and r["classes"]]


def token_classes(tokens, language):
    """The phone class of each recognizer token for `language`, as the app's class map reads it."""
    out = run_tool(["classes", language], "".join(t + "\n" for t in tokens))
    return dict(zip(tokens, out.splitlines()))


# Persian translations carry notes in brackets and give a word's alternatives after "،" or "؛".
NOTE = re.compile(r"\([^)]*\)")
ALTERNATIVES = re.compile(r"[،؛;,/]")


def persian_texts(text):
    """A translation's texts: a sentence (it ends with its stop) as it stands, a word's
    translation as its alternatives; notes in brackets left out."""
    text = re.sub(r"\s+", " ", NOTE.sub(" ", text)).strip()
    if re.search(r"[.!?؟]$", text):
        return [text]
    return [part.strip() for part in ALTERNATIVES.split(text) if part.strip()]


# The English and Persian lists read the vocabulary, word bank and pronunciations that
# build_content.py assembles.
def built_content(language):
    return os.path.join("build", "content", language)


def source_texts(language):
    built = [os.path.join(ROOT, built_content(language), name) for name in ("vocab.json", "pronunciations.json")]
    if language != "de" and not all(os.path.exists(path) for path in built):
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "content", "build_content.py"), "--lang", language,
                        os.path.join(ROOT, built_content(language))], check=True, cwd=ROOT, stdout=subprocess.DEVNULL)
    texts = [t.strip() for t in run_tool(["texts", LANGUAGES[language].sources]).splitlines() if t.strip()]
    if language == "fa":
        texts = [part for t in texts for part in persian_texts(t)]
    return sorted(set(texts))


def content_texts(language="de"):
    """Every distinct word and sentence of the language's content, with its targets in each of
    its voices, split into (training rows, held-out word rows); a text in several voices has a
    row for each. Sentences with a held-out word are not trained on."""
    texts = source_texts(language)
    train, held = [], []
    for voice in LANGUAGES[language].voices:
        seen_words = set()
        for r in phone_targets(texts, voice, language):
            text = r["text"]
            if is_single_word(text):
                key = word_key(text)
                if key in seen_words:
                    continue
                seen_words.add(key)
                (held if is_held_out_word(key, language) else train).append(r)
            elif not any(is_held_out_word(word_key(w), language) for w in words_of(text)):
                train.append(r)
    return train, held


def held_out_sentences(language):
    """The content's sentences with a held-out word, which training never hears, per voice."""
    texts = [t for t in source_texts(language) if not is_single_word(t)
             and any(is_held_out_word(word_key(w), language) for w in words_of(t))]
    return [r for voice in LANGUAGES[language].voices for r in phone_targets(texts, voice, language)]


def lexicon_classes(language="de"):
    """The classes the language's lexicon spells with: German's committed lexicon; for English and
    Persian, espeak's spelling of their content, as their lexicon is built."""
    if language == "de":
        with open(os.path.join(ROOT, "resources", "lexicon_de.json"), encoding="utf-8") as f:
            words = json.load(f)["words"]
        return sorted({c for phones in words.values() for c in phones})
    voice = next(iter(LANGUAGES[language].voices))
    return sorted({c for r in phone_targets(source_texts(language), voice, language) for c in r["classes"]})


def voice_name(variant, voice="de"):
    return voice if not variant else voice + "+" + variant


# espeak says a pf at the start of a word (its pF) as a pause and then f, without the burst a speaker gives it: "Pfeil"
# and "Feil" were the same wave, so a learner's pf said as f could be neither taught nor measured. Inside a word it
# says p and f, burst and all; words starting with pf are given to it so.
INITIAL_PF = re.compile(r"\bpf\w*", re.IGNORECASE)


def _phonemes_with_burst(phonemes):
    return phonemes.replace("pF", "pf")


# A word is said many times over; espeak spells it once per process.
@functools.lru_cache(maxsize=None)
def _spelled_with_burst(word):
    done = subprocess.run(["espeak-ng", "-v", "de", "-q", "-x", word], capture_output=True, text=True, check=True)
    return "[[" + _phonemes_with_burst(done.stdout.strip()) + "]]"


def with_pf_burst(text):
    """`text` (plain, or phoneme names in "[[…]]") with every word-initial pf said with its burst."""
    if text.startswith("[["):
        return _phonemes_with_burst(text)
    return INITIAL_PF.sub(lambda match: _spelled_with_burst(match.group(0)), text)


def render(text, variant, rate, pitch, voice="de"):
    """espeak-ng's speech of `text` (plain text, or phoneme names in "[[…]]") in `voice` with
    `variant`, as 16 kHz float32."""
    spoken = with_pf_burst(text) if voice == "de" else text
    done = subprocess.run(["espeak-ng", "-v", voice_name(variant, voice), "-s", str(rate), "-p", str(pitch), "--stdout"],
                          input=spoken.encode("utf-8"), capture_output=True, check=True)
    data = done.stdout
    # espeak writes a 44-byte header whose sizes are left open when writing to a pipe.
    pcm = torch.frombuffer(bytearray(data[44:len(data) - (len(data) - 44) % 2]), dtype=torch.int16)
    wave = pcm.to(torch.float32) / 32768.0
    return torchaudio.functional.resample(wave, ESPEAK_RATE, SAMPLE_RATE)


# Speed perturbation: (orig, new) frequency pairs for resampling, i.e. speed factors 0.9 … 1.1.
SPEEDS = [(9, 10), (19, 20), (1, 1), (1, 1), (21, 20), (11, 10)]


def speed_perturb(wave, rng):
    orig, new = rng.choice(SPEEDS)
    if orig == new:
        return wave
    return torchaudio.functional.resample(wave, orig, new)


def colored_noise(n, rng, exponent):
    """Noise with a power spectrum of 1/f^exponent (0 white, 1 pink, 2 brown), unit deviation."""
    size = 1 << max(n - 1, 1).bit_length()  # FFTs of other lengths can be many times slower
    g = torch.Generator().manual_seed(rng.randrange(2 ** 31))
    spectrum = torch.fft.rfft(torch.randn(size, generator=g))
    f = torch.arange(spectrum.numel(), dtype=torch.float32).clamp(min=1.0)
    noise = torch.fft.irfft(spectrum / f ** (exponent / 2), n=size)[:n]
    return noise / (noise.std() + 1e-8)


def hum(n, rng):
    t = torch.arange(n, dtype=torch.float32) / SAMPLE_RATE
    base = rng.choice([50.0, 60.0])
    out = sum(math.pow(0.6, k) * torch.sin(2 * math.pi * base * (k + 1) * t + rng.random() * 6.28) for k in range(5))
    return out / (out.std() + 1e-8)


def clatter(n, rng):
    """Everyday noise: dishes, steps, doors — short bursts of coloured noise that die away."""
    out = torch.zeros(n)
    g = torch.Generator().manual_seed(rng.randrange(2 ** 31))
    for _ in range(max(n // (SAMPLE_RATE // 3), 1)):
        length = int(rng.uniform(0.02, 0.3) * SAMPLE_RATE)
        start = rng.randrange(max(n - length, 1))
        t = torch.arange(length, dtype=torch.float32) / SAMPLE_RATE
        burst = torch.randn(length, generator=g) * torch.exp(-t / rng.uniform(0.01, 0.08)) * rng.uniform(0.2, 1.0)
        if rng.random() < 0.5:
            burst = torch.diff(burst, prepend=burst[:1])  # brighter: clinks rather than thuds
        out[start: start + length] += burst[: n - start]
    return out / (out.std() + 1e-8)


class NoiseBank:
    """A minute of each kind of steady noise, made once; takes get random stretches of it."""

    SECONDS = 60

    def __init__(self, seed):
        rng = random.Random(seed)
        n = self.SECONDS * SAMPLE_RATE
        self.kinds = [colored_noise(n, rng, 0.0), colored_noise(n, rng, 1.0), colored_noise(n, rng, 2.0),
                      hum(n, rng) + 0.3 * colored_noise(n, rng, 1.0), clatter(n, rng) + 0.3 * colored_noise(n, rng, 1.5)]
        self.weights = [0.2, 0.25, 0.15, 0.2, 0.2]

    def stretch(self, n, rng):
        noise = rng.choices(self.kinds, self.weights)[0]
        start = rng.randrange(max(noise.numel() - n, 1))
        out = noise[start: start + n]
        return out if out.numel() == n else out.repeat(n // out.numel() + 1)[:n]


def convolve(wave, ir):
    n = wave.numel() + ir.numel() - 1
    size = 1 << (n - 1).bit_length()
    return torch.fft.irfft(torch.fft.rfft(wave, size) * torch.fft.rfft(ir, size), size)[: wave.numel()]


def reverberate(wave, rng):
    """A room: an exponentially decaying noise impulse response, RT60 0.1–1.1 s, the direct path
    from close to the microphone to across the room."""
    rt60 = rng.uniform(0.1, 1.1)
    length = int(rt60 * SAMPLE_RATE)
    g = torch.Generator().manual_seed(rng.randrange(2 ** 31))
    t = torch.arange(length, dtype=torch.float32) / SAMPLE_RATE
    ir = torch.randn(length, generator=g) * torch.exp(-6.9 * t / rt60)
    ir[0] = 1.0 / rng.uniform(0.15, 1.0)  # direct path
    ir = ir / ir.norm()
    wet = convolve(wave, ir)
    return wet * (wave.norm() / (wet.norm() + 1e-8))


def spectral_gain(wave, gain_of_hz):
    """The wave filtered by a zero-phase gain given per frequency (Hz tensor → gain tensor)."""
    size = 1 << max(wave.numel() - 1, 1).bit_length()
    spectrum = torch.fft.rfft(wave, size)
    hz = torch.fft.rfftfreq(size, 1.0 / SAMPLE_RATE)
    return torch.fft.irfft(spectrum * gain_of_hz(hz), size)[: wave.numel()]


def microphone(wave, rng):
    """A poor microphone or line: a band limit (phone line, cheap headset, laptop) and an uneven
    response of a few broad peaks and dips."""
    low = rng.uniform(80, 450)
    high = rng.choice([rng.uniform(2800, 4200), rng.uniform(4000, 7500)])
    order = rng.choice([2, 4, 8])
    peaks = [(rng.uniform(300, 6000), rng.uniform(-9, 9), rng.uniform(0.2, 1.0)) for _ in range(rng.randint(0, 3))]

    def gain(hz):
        g = 1 / torch.sqrt(1 + (low / hz.clamp(min=1.0)) ** order) / torch.sqrt(1 + (hz / high) ** order)
        for centre, db, octaves in peaks:
            g = g * 10 ** (db / 20 * torch.exp(-(torch.log2(hz.clamp(min=1.0) / centre) / octaves) ** 2))
        return g

    return spectral_gain(wave, gain)


def codec(wave, rng):
    """A low-quality line or codec: 8 kHz mu-law, fewer bits, or a transform codec that keeps only
    the strong parts of the spectrum."""
    kind = rng.random()
    if kind < 0.4:
        narrow = torchaudio.functional.resample(wave, SAMPLE_RATE, 8000)
        mu = 255.0
        scale = narrow.abs().max().clamp(min=1e-4) * rng.uniform(1.0, 4.0)  # line level below full scale
        x = (narrow / scale).clamp(-1, 1)
        y = torch.sign(x) * torch.log1p(mu * x.abs()) / math.log1p(mu)
        y = torch.round(y * 127) / 127
        x = torch.sign(y) * ((1 + mu) ** y.abs() - 1) / mu
        return torchaudio.functional.resample(x * scale, 8000, SAMPLE_RATE)[: wave.numel()]
    if kind < 0.7:
        step = wave.abs().max().clamp(min=1e-4) / 2 ** rng.randint(4, 8)
        return torch.round(wave / step) * step
    spec = torch.stft(wave, 256, 128, window=torch.hann_window(256), return_complex=True)
    mag = spec.abs()
    keep = mag > mag.amax(dim=0, keepdim=True) * 10 ** (-rng.uniform(15, 40) / 20)
    keep[int(rng.uniform(0.45, 1.0) * keep.size(0)):] = False  # the codec's band limit
    return torch.istft(spec * keep, 256, 128, window=torch.hann_window(256), length=wave.numel())


def babble(n, rng, pool):
    """One to six other voices talking at once, from the training takes."""
    out = torch.zeros(n)
    for _ in range(rng.choice([1, 2, 3, 4, 6])):
        other = pool[rng.randrange(len(pool))].to(torch.float32) / 32768.0
        other = other.repeat(n // max(other.numel(), 1) + 1)
        start = rng.randrange(max(other.numel() - n, 1))
        voice = other[start: start + n]
        out += voice / (voice.std() + 1e-8)
    return out / (out.std() + 1e-8)


def level_changes(wave, rng):
    """The speaker moves or the phone's gain control works: a slow swing of up to ±10 dB."""
    n = wave.numel()
    points = torch.tensor([rng.uniform(-10, 10) for _ in range(4)])
    db = torch.nn.functional.interpolate(points.view(1, 1, -1), size=n, mode="linear", align_corners=True).view(-1)
    return wave * 10 ** (db / 20)


def augment(wave, rng, babble_pool, noise_bank):
    """Training-time changes of one take, in the order the sound meets them: up to a second of
    silence around it, a room (RT60 up to 1.1 s), noise at −3…30 dB SNR (white, pink, brown, hum,
    clatter, or one to six other voices), a poor microphone, level changes, a random gain,
    clipping, and a low-quality codec."""
    # Takes cut close to the speech and takes with a second of room either side: the per-take
    # normalisation sees both, so neither shifts what the model hears.
    lead, tail = (int(rng.uniform(0, 0.25 if rng.random() < 0.5 else 1.0) * SAMPLE_RATE) for _ in range(2))
    wave = torch.cat([torch.zeros(lead), wave, torch.zeros(tail)])
    if rng.random() < 0.4:
        wave = reverberate(wave, rng)
    if rng.random() < 0.85:
        n = wave.numel()
        noise = babble(n, rng, babble_pool) if rng.random() < 0.3 else noise_bank.stretch(n, rng)
        snr = rng.uniform(-3.0, 30.0) if rng.random() < 0.7 else rng.uniform(10.0, 30.0)
        speech_power = wave.pow(2).sum() / max(n - lead - tail, 1)
        wave = wave + noise * torch.sqrt(speech_power / 10 ** (snr / 10))
    if rng.random() < 0.35:
        wave = microphone(wave, rng)
    if rng.random() < 0.2:
        wave = level_changes(wave, rng)
    gain = 10 ** (rng.uniform(-24.0, 6.0) / 20)
    wave = wave * gain / (wave.abs().max() + 1e-8) * 0.5
    if rng.random() < 0.12:
        # Clipped at the converter, by 3–15 dB; some phones soften it.
        drive = 10 ** (rng.uniform(3.0, 15.0) / 20) / (wave.abs().max() + 1e-8)
        wave = torch.tanh(wave * drive) if rng.random() < 0.3 else (wave * drive).clamp(-1.0, 1.0)
        wave = wave * 10 ** (rng.uniform(-12.0, 0.0) / 20)
    if rng.random() < 0.2:
        wave = codec(wave, rng)
    return wave.clamp(-1.0, 1.0)
