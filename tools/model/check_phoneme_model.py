#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the committed phoneme recognizer (a ctest test): it loads, meets the app's contract
for several lengths, gives what the silence it counts around a take (two seconds, or as long as
the take) would give computed in full, its vocabulary covers every phone class of the German
lexicon (with --languages, of the English and Persian ones too) as the app's class map reads
it, and its phone error rate on 50 fixed held-out German words, rendered here by espeak-ng with
held-out voice variants, stays at or under --max-per (default: the goal, 10 %), and under each
recording condition of CONDITIONS at or under its limit.

  /usr/bin/python3 tools/model/check_phoneme_model.py [--model-dir DIR] [--languages de,en,fa]

Needs espeak-ng and quendal_model_tool (QUENDAL_MODEL_TOOL, else build/tools/).
"""
import argparse
import json
import os
import sys

import torch

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import speech_data  # noqa: E402
import conditions  # noqa: E402
from evaluate_phoneme_model import (MODEL_DIR, RECORDING_PEAK, Recognizer, cut_to_speech, eval_render,  # noqa: E402
                                    phone_error_rate, stable_rng)
from phoneme_model import EXPORT_EDGE, SAMPLE_RATE, greedy_decode, load_scripted  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK_WORDS = os.path.join(HERE, "check_words.txt")
GOAL_PER = 0.10
# Recording conditions of the evaluation the model must hold up in, with the highest phone error
# rate that passes on the check words.
CONDITIONS = {"telephone line": 0.15, "cheap headset": 0.15}
FRAME_TOLERANCE = 2
# Take lengths (seconds) on which the exported model must match the full computation of the
# silence around a take, and the largest difference of a log-probability that passes: float
# rounding is about 5e-5, too small a computed margin gives 3e-4 and more.
COUNTED_SILENCE_SECONDS = (0.05, 0.3, 1, 3, 10, 20)
COUNTED_SILENCE_TOLERANCE = 2e-4
# Digital silence normalises to exactly 0 with the silence counted; computed in full, to the
# rounding noise of its mean over the deviation's 1e-3 (about 0.005), which moves log-probabilities
# by up to about 0.07.
DIGITAL_SILENCE_TOLERANCE = 0.25


def check_contract(recognizer, failures):
    classes = len(recognizer.vocab)
    if sorted(recognizer.vocab.values()) != list(range(classes)) or recognizer.vocab.get("<pad>") != 0:
        failures.append("phoneme_vocab.json: ids are not 0 … C-1 with the blank \"<pad>\" at 0")
    generator = torch.Generator().manual_seed(5)
    for samples in (16000, 48000, 12345, 400):
        audio = torch.zeros(1, samples) if samples == 16000 else torch.randn(1, samples, generator=generator) * 0.1
        with torch.no_grad():
            out = recognizer.model(audio)
        shape = list(out.shape)
        if len(shape) != 3 or shape[0] != 1 or shape[2] != classes or abs(shape[1] - samples // 320) > FRAME_TOLERANCE:
            failures.append(f"{samples} samples give logProbs {shape}, expected [1, ~{samples // 320}, {classes}]")
            continue
        total = out.exp().sum(dim=2)
        if not torch.isfinite(out).all() or (total - 1).abs().max() > 1e-3:
            failures.append(f"{samples} samples: the output rows are not log-probabilities")


def check_counted_silence(recognizer, speech, failures):
    """The exported module computes only a margin of the silence it adds around a take and counts
    the rest in its statistics: its output must be the full computation's, which the same
    weights give with the whole of it computed."""
    full = load_scripted(recognizer.model_path)
    if not (full._c.hasattr("edge") and full._c.hasattr("silence")):
        failures.append("the model has no \"edge\" and \"silence\" to compute the silence in full with")
        return
    full.silence = 0
    generator = torch.Generator().manual_seed(7)
    speech = speech / speech.abs().max() * RECORDING_PEAK
    worst = {}
    for seconds in COUNTED_SILENCE_SECONDS:
        samples = int(seconds * SAMPLE_RATE)
        # As much silence as the exported module counts for this length, all of it computed.
        full.edge = recognizer.model.edge + recognizer.model.counted_silence(samples)
        if full.edge < max(EXPORT_EDGE, samples - full.hop):
            failures.append(f"{seconds} s: only {full.edge} samples of silence at each end")
        takes = {"speech": speech.repeat(samples // speech.numel() + 1)[:samples],
                 "noise": torch.randn(samples, generator=generator) * 0.05,
                 "digital silence": torch.zeros(samples)}
        for kind, take in takes.items():
            with torch.no_grad():
                got, expected = recognizer.model(take.unsqueeze(0))[0], full(take.unsqueeze(0))[0]
            difference = (got - expected).abs().max().item()
            worst[kind] = max(worst.get(kind, 0.0), difference)
            limit = DIGITAL_SILENCE_TOLERANCE if kind == "digital silence" else COUNTED_SILENCE_TOLERANCE
            if difference > limit:
                failures.append(f"{seconds} s of {kind}: log-probabilities differ from the full computation "
                                f"of the silence by {difference:.2g}")
            if not torch.equal(got.argmax(dim=1), expected.argmax(dim=1)) or \
                    greedy_decode(got, recognizer.names) != greedy_decode(expected, recognizer.names):
                failures.append(f"{seconds} s of {kind}: the best path differs from the full computation's")
    print("largest difference from the full computation of the silence: " +
          ", ".join(f"{kind} {difference:.2g}" for kind, difference in worst.items()))


def check_classes(recognizer, failures, language="de"):
    """Every class of the language's lexicon must be fed by the vocabulary: the app's scoring
    leaves a take unscored when one of its expected classes is unknown to the class map."""
    classes = speech_data.lexicon_classes(language)
    frames = [[0.0 if k == 0 else -30.0 for k in range(len(recognizer.vocab))]] * (2 * len(classes) + 1)
    take = {"phones": classes, "logProbs": frames}
    scores = json.loads(speech_data.run_tool(["score", recognizer.vocab_path, language], json.dumps([take])))[0]
    unknown = [s["phone"] for s in scores if s["gop"] is None]
    if unknown:
        failures.append(f"{language}: the app's class map does not know the lexicon classes {unknown}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--model-dir", default=MODEL_DIR)
    parser.add_argument("--max-per", type=float, default=GOAL_PER, help="highest phone error rate that passes")
    parser.add_argument("--languages", default="de",
                        help="comma-separated languages whose lexicon classes the vocabulary must feed (the check "
                             "words are German)")
    args = parser.parse_args()
    torch.set_num_threads(2)

    failures = []
    recognizer = Recognizer(args.model_dir)
    check_contract(recognizer, failures)
    for language in args.languages.split(","):
        check_classes(recognizer, failures, language)

    with open(CHECK_WORDS, encoding="utf-8") as f:
        words = [w.strip() for w in f if w.strip() and not w.startswith("#")]
    trained = [w for w in words if not speech_data.is_held_out_word(speech_data.word_key(w))]
    if trained:
        failures.append(f"check_words.txt: words heard in training: {trained}")
    rows = speech_data.phone_targets(words)
    if len(rows) != len(words):
        failures.append(f"espeak-ng spells only {len(rows)} of the {len(words)} check words")
    variants = speech_data.HELD_OUT_VARIANTS
    pairs = [(r, variants[i % len(variants)]) for i, r in enumerate(rows)]
    per = phone_error_rate(recognizer, pairs)
    print(f"phone error rate on {len(rows)} held-out words: {per:.1%}")
    if per > args.max_per:
        failures.append(f"phone error rate {per:.1%} is above {args.max_per:.0%}")
    elif per > GOAL_PER:
        print(f"note: above the goal of {GOAL_PER:.0%}")

    pool = [eval_render(r["text"], v) for r, v in reversed(pairs)]
    check_counted_silence(recognizer, torch.cat([cut_to_speech(w) for w in pool]), failures)
    every = conditions.all_conditions(pool)
    for name, limit in CONDITIONS.items():
        def degrade(wave, condition=every[name], name=name):
            return condition(wave / wave.abs().max().clamp(min=1e-8) * RECORDING_PEAK, stable_rng(wave.numel(), name))
        per = phone_error_rate(recognizer, pairs, cut=degrade)
        print(f"phone error rate on the held-out words, {name}: {per:.1%}")
        if per > limit:
            failures.append(f"{name}: phone error rate {per:.1%} is above {limit:.0%}")

    for failure in failures:
        print("FAILED:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
