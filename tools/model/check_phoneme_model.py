#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the committed phoneme recognizer (a ctest test): it loads, meets the app's contract
for several lengths, its vocabulary covers every phone class of the German lexicon as the app's
class map reads it, and its phone error rate on 50 fixed held-out words, rendered here by
espeak-ng with held-out voice variants, stays at or under --max-per (default: the goal, 10 %),
and under each recording condition of CONDITIONS at or under its limit.

  /usr/bin/python3 tools/model/check_phoneme_model.py [--model-dir DIR]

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
from evaluate_phoneme_model import MODEL_DIR, RECORDING_PEAK, Recognizer, eval_render, phone_error_rate, stable_rng  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK_WORDS = os.path.join(HERE, "check_words.txt")
GOAL_PER = 0.10
# Recording conditions of the evaluation the model must hold up in, with the highest phone error
# rate that passes on the check words.
CONDITIONS = {"telephone line": 0.15, "cheap headset": 0.15}
FRAME_TOLERANCE = 2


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


def check_classes(recognizer, failures):
    """Every class of the lexicon must be fed by the vocabulary: the app's scoring leaves a take
    unscored when one of its expected classes is unknown to the class map."""
    classes = speech_data.lexicon_classes()
    frames = [[0.0 if k == 0 else -30.0 for k in range(len(recognizer.vocab))]] * (2 * len(classes) + 1)
    take = {"phones": classes, "logProbs": frames}
    scores = json.loads(speech_data.run_tool(["score", recognizer.vocab_path], json.dumps([take])))[0]
    unknown = [s["phone"] for s in scores if s["gop"] is None]
    if unknown:
        failures.append(f"the app's class map does not know the lexicon classes {unknown}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--model-dir", default=MODEL_DIR)
    parser.add_argument("--max-per", type=float, default=GOAL_PER, help="highest phone error rate that passes")
    args = parser.parse_args()
    torch.set_num_threads(2)

    failures = []
    recognizer = Recognizer(args.model_dir)
    check_contract(recognizer, failures)
    check_classes(recognizer, failures)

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
