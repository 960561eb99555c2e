#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Measures the phoneme recognizer on speech it never heard in training and prints the figures
of tools/model/README.md:

  nice -n 15 /usr/bin/python3 tools/model/evaluate_phoneme_model.py [--model-dir DIR]

- phone error rate (greedy CTC decoding, edit distance over phone classes) on held-out words
  spoken by held-out voice variants, and on the two halves of that (held-out words with
  training variants, training words with held-out variants), clean and with noise;
- mispronunciation detection: 300 held-out words rendered from espeak's phonemes with one phone
  replaced by a sound of another class; the share whose replaced phone the app's scoring
  judges "flagged" or "uncertain", and the share of phones flagged in the same words rendered
  correctly. Verdicts come from the core's PhonemeScoring through quendal_model_tool;
- phone error rate on held-out sentences (those of the transcription benchmark, spoken by the
  held-out variants) as rendered and cut to the speech, the way the app's capture cuts a take;
- file size and milliseconds per 3 s take on one core.

Every take is rendered deterministically: the same model gives the same figures.
"""
import argparse
import json
import os
import random
import sys
import time
from multiprocessing import Pool

import torch

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import speech_data  # noqa: E402
from phoneme_model import edit_distance, greedy_decode, load_scripted, read_vocabulary  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
MODEL_DIR = os.path.join(HERE, "german")

# Sounds a learner puts in place of each class, by the class they belong to; the first one
# espeak can say is used.
CONFUSIONS = {
    "a": ["o", "e", "ə"], "e": ["i", "a"], "i": ["e", "y"], "o": ["u", "a", "ø"], "u": ["o", "y"],
    "y": ["u", "i"], "ø": ["o", "e"], "ə": ["e", "a"], "ɐ": ["e", "o"], "aɪ": ["a", "e"],
    "aʊ": ["o", "a"], "ɔʏ": ["o", "aɪ"],
    "r": ["l"], "l": ["r", "n"], "ç": ["ʃ", "k"], "x": ["k", "h"], "ʃ": ["s"], "s": ["ʃ", "z"],
    "z": ["s", "ts"], "ts": ["s", "z"], "v": ["f", "b"], "f": ["p", "v"], "h": ["x"], "j": ["l"],
    "b": ["p", "v"], "d": ["t"], "g": ["k"], "p": ["b", "f"], "t": ["d", "k"], "k": ["g", "t"],
    "m": ["n"], "n": ["m", "l"], "ŋ": ["n"], "pf": ["f"],
}
STRESS = "',"


def stable_rng(*parts):
    return random.Random(int(speech_data.stable_share("|".join(map(str, parts)), "eval:") * 2 ** 53))


_rendered = {}


def _render_job(job):
    torch.set_num_threads(1)
    return speech_data.render(*job)


def render_all(jobs, processes=4):
    """espeak-ng's speech of (text, variant, rate, pitch) jobs, several at a time."""
    with Pool(processes) as pool:
        return pool.map(_render_job, jobs, chunksize=8)


def eval_settings(text, variant):
    rng = stable_rng(text, variant)
    return (text, variant, rng.randint(130, 200), rng.randint(30, 70))


def prerender(pairs):
    todo = sorted({(row["text"], variant) for row, variant in pairs} - _rendered.keys())
    for key, wave in zip(todo, render_all([eval_settings(*key) for key in todo])):
        _rendered[key] = wave


def eval_render(text, variant):
    """A fixed rate and pitch per text and variant, no augmentation."""
    if (text, variant) not in _rendered:
        _rendered[(text, variant)] = speech_data.render(*eval_settings(text, variant))
    return _rendered[(text, variant)]


def add_noise(wave, text, snr_db=20.0):
    rng = stable_rng(text, "noise")
    noise = speech_data.colored_noise(wave.numel(), rng, 1.0)
    power = wave.pow(2).mean()
    return wave + noise * torch.sqrt(power / 10 ** (snr_db / 10))


class Recognizer:
    def __init__(self, model_dir):
        self.model = load_scripted(os.path.join(model_dir, "PhonemeRecognizer.pt"))
        self.vocab_path = os.path.join(model_dir, "phoneme_vocab.json")
        self.vocab = read_vocabulary(self.vocab_path)
        self.names = {i: c for c, i in self.vocab.items()}

    def log_probs(self, wave):
        with torch.no_grad():
            return self.model(wave.unsqueeze(0))[0]

    def phones(self, wave):
        return greedy_decode(self.log_probs(wave), self.names)


def phone_error_rate(recognizer, pairs, noisy=False, cut=None):
    """pairs: (row, variant); the share of reference phones lost to substitutions, deletions
    and insertions. `cut`, if given, changes each rendering first."""
    errors = total = 0
    prerender(pairs)
    for row, variant in pairs:
        wave = eval_render(row["text"], variant)
        if cut:
            wave = cut(wave)
        if noisy:
            wave = add_noise(wave, row["text"] + variant)
        errors += edit_distance(recognizer.phones(wave), row["classes"])
        total += len(row["classes"])
    return errors / max(total, 1)


def cut_to_speech(wave, level=0.01):
    loud = (wave.abs() > level).nonzero()
    return wave[loud[0]: loud[-1] + 1] if len(loud) else wave


def sentence_error_rates(recognizer, count):
    """(as rendered, cut to the speech) over the first `count` benchmark sentences."""
    with open(os.path.join(speech_data.ROOT, "bench", "speech", "transcription-sentences.txt"), encoding="utf-8") as f:
        texts = [line.strip() for line in f if line.strip()][:count]
    variants = speech_data.HELD_OUT_VARIANTS
    pairs = [(r, variants[i % len(variants)]) for i, r in enumerate(speech_data.phone_targets(texts))]
    return phone_error_rate(recognizer, pairs), phone_error_rate(recognizer, pairs, cut=cut_to_speech)


def ordered(rows, salt):
    return sorted(rows, key=lambda r: speech_data.stable_share(r["text"], salt))


def espeak_forms(rows):
    """The most common espeak name (without stress) of each class."""
    counts = {}
    for r in rows:
        for c, name in zip(r["classes"], r["names"] or []):
            bare = name.lstrip(STRESS)
            counts.setdefault(c, {}).setdefault(bare, 0)
            counts[c][bare] += 1
    return {c: max(forms, key=lambda f: (forms[f], f)) for c, forms in counts.items()}


def mispronunciations(rows, forms, count):
    """Up to `count` held-out words, each with one phone replaced: (row, position, phoneme input
    of the right word, phoneme input of the changed word, variant)."""
    out = []
    for r in ordered(rows, "mispronounce"):
        names = r["names"]
        if not names or len(r["classes"]) < 3:
            continue
        rng = stable_rng(r["text"], "position")
        positions = [k for k, c in enumerate(r["classes"]) if any(x in forms for x in CONFUSIONS.get(c, []))]
        if not positions:
            continue
        k = rng.choice(positions)
        replacement = next(x for x in CONFUSIONS[r["classes"][k]] if x in forms)
        stress = names[k][: len(names[k]) - len(names[k].lstrip(STRESS))]
        changed = list(names)
        changed[k] = stress + forms[replacement]
        variant = speech_data.HELD_OUT_VARIANTS[len(out) % len(speech_data.HELD_OUT_VARIANTS)]
        out.append((r, k, "[[" + "".join(names) + "]]", "[[" + "".join(changed) + "]]", variant))
        if len(out) == count:
            break
    return out


def score_takes(recognizer, takes):
    """The app's verdicts: takes are (wave, expected classes); returns per take the list of
    {"phone", "verdict", ...} the core's scoring gives."""
    items = [{"phones": phones, "logProbs": recognizer.log_probs(wave).tolist()} for wave, phones in takes]
    out = speech_data.run_tool(["score", recognizer.vocab_path], json.dumps(items))
    return json.loads(out)


def detection(recognizer, rows, forms, count=300):
    cases = mispronunciations(rows, forms, count)
    good = render_all([(text, v, 160, 50) for _, _, text, _, v in cases])
    bad = render_all([(text, v, 160, 50) for _, _, _, text, v in cases])
    right = score_takes(recognizer, [(wave, r["classes"]) for wave, (r, *_) in zip(good, cases)])
    wrong = score_takes(recognizer, [(wave, r["classes"]) for wave, (r, *_) in zip(bad, cases)])
    detected = sum(scores[k]["verdict"] != "fine" for (_, k, _, _, _), scores in zip(cases, wrong))
    phones = [s for scores in right for s in scores]
    flagged = sum(s["verdict"] == "flagged" for s in phones)
    uncertain = sum(s["verdict"] == "uncertain" for s in phones)
    return {"words": len(cases), "detected": detected / max(len(cases), 1),
            "falseFlagged": flagged / max(len(phones), 1), "uncertainCorrect": uncertain / max(len(phones), 1)}


def speed(model_path):
    """Milliseconds for a 3 s take on one thread, best of 20, as loaded and as the app prepares it."""
    torch.set_num_threads(1)
    model = load_scripted(model_path)
    prepared = torch.jit.optimize_for_inference(torch.jit.freeze(model))
    audio = torch.randn(1, 48000) * 0.05
    out = {}
    with torch.no_grad():
        for name, m in (("loaded", model), ("prepared", prepared)):
            for _ in range(3):
                m(audio)
            best = float("inf")
            for _ in range(20):
                start = time.perf_counter()
                m(audio)
                best = min(best, time.perf_counter() - start)
            out[name] = best * 1000
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--model-dir", default=MODEL_DIR)
    parser.add_argument("--words", type=int, default=400, help="held-out words for the phone error rates")
    parser.add_argument("--sentences", type=int, default=100, help="held-out sentences for the sentence figures")
    parser.add_argument("--threads", type=int, default=4)
    args = parser.parse_args()
    torch.set_num_threads(args.threads)

    recognizer = Recognizer(args.model_dir)
    train_rows, held_rows = speech_data.content_texts()
    train_words = [r for r in train_rows if speech_data.is_single_word(r["text"])]
    variants = speech_data.HELD_OUT_VARIANTS
    held = ordered(held_rows, "per")[: args.words]
    seen = ordered(train_words, "per")[: args.words]
    both = [(r, variants[i % len(variants)]) for i, r in enumerate(held)]
    words_only = [(r, stable_rng(r["text"]).choice(speech_data.TRAIN_VARIANTS)) for r in held]
    variants_only = [(r, variants[i % len(variants)]) for i, r in enumerate(seen)]

    figures = {
        "perHeldOutWordsAndVariants": phone_error_rate(recognizer, both),
        "perHeldOutWordsAndVariantsNoisy20dB": phone_error_rate(recognizer, both, noisy=True),
        "perHeldOutWords": phone_error_rate(recognizer, words_only),
        "perHeldOutVariants": phone_error_rate(recognizer, variants_only),
    }
    figures.update(detection(recognizer, held_rows, espeak_forms(train_rows + held_rows)))
    figures["perSentences"], figures["perSentencesCut"] = sentence_error_rates(recognizer, args.sentences)
    model_path = os.path.join(args.model_dir, "PhonemeRecognizer.pt")
    figures["sizeMB"] = os.path.getsize(model_path) / 1e6
    timing = speed(model_path)
    figures["msPer3sLoaded"], figures["msPer3sPrepared"] = timing["loaded"], timing["prepared"]
    print(json.dumps(figures, indent=1))
    print()
    print("| figure | value | goal |\n|---|---|---|")
    print(f"| phone error rate, held-out words × held-out variants ({len(both)} takes) | "
          f"{figures['perHeldOutWordsAndVariants']:.1%} | ≤ 10 % |")
    print(f"| the same with pink noise at 20 dB SNR | {figures['perHeldOutWordsAndVariantsNoisy20dB']:.1%} | |")
    print(f"| phone error rate, held-out words × training variants | {figures['perHeldOutWords']:.1%} | ≤ 10 % |")
    print(f"| phone error rate, training words × held-out variants | {figures['perHeldOutVariants']:.1%} | ≤ 10 % |")
    print(f"| replaced phone flagged or uncertain ({figures['words']} held-out words) | {figures['detected']:.1%} | ≥ 80 % |")
    print(f"| phones flagged in correct renderings | {figures['falseFlagged']:.1%} | ≤ 5 % |")
    print(f"| phones uncertain in correct renderings | {figures['uncertainCorrect']:.1%} | |")
    print(f"| phone error rate, {args.sentences} held-out sentences as rendered | {figures['perSentences']:.1%} | |")
    print(f"| the same cut to the speech | {figures['perSentencesCut']:.1%} | |")
    print(f"| model file | {figures['sizeMB']:.1f} MB | ≤ 15 MB |")
    print(f"| 3 s take on one core, as loaded / as prepared by the app | {figures['msPer3sLoaded']:.0f} ms / "
          f"{figures['msPer3sPrepared']:.0f} ms | ≤ 50 ms |")


if __name__ == "__main__":
    main()
