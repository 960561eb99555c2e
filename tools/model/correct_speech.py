#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Says every English and Persian headword, example sentence, course line and sound-topic word
correctly and measures how many of its sounds the app flags: each text is spoken by espeak-ng
with a voice variant the phoneme model never heard in training, run through the package's model
and judged by the app's scoring with the package's lexicon, as the pronunciation check judges a
learner. A correct take should have no flagged sound.

  nice -n 15 /usr/bin/python3 tools/model/correct_speech.py [--package build/package]
      [--model-dir DIR] [--languages en,fa] [--sample N] [--processes 4] [--report docs/correct-speech.md]
      [--max-flagged en=PERCENT,fa=PERCENT]

Without --sample every text is said once (the full run, some 20 minutes on four cores); with
--sample N a fixed sample of N texts per language, spread over the sources, is (the ctest check).
Prints per language and source the share of sounds flagged and the worst texts; --report writes
the same as Markdown; --max-flagged fails (exit 1) when a language's share of flagged sounds is
above its limit.

Needs espeak-ng, the built package (lexicon and content of each language beside its model) and
quendal_model_tool (QUENDAL_MODEL_TOOL, else build/tools/).
"""
import argparse
import json
import os
import sys
from multiprocessing import Pool

os.environ.setdefault("OMP_WAIT_POLICY", "PASSIVE")
import torch  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import speech_data  # noqa: E402
from evaluate_phoneme_model import LEAD_IN, RECORDING_PEAK, Recognizer, eval_settings, stable_rng  # noqa: E402

# The accent each lexicon writes: General American for English.
VOICES = {"en": "en-us", "fa": "fa"}
SOURCES = ("headwords", "examples", "course lines", "topic words")
# The app gives the model at least this much audio (PronunciationAssessor::kMinSamples).
MIN_SAMPLES = 9600
WORST = 30
CHUNK = 24


class Item:
    """One text to say, with the sources it comes from, and what it is said from (the text, or
    espeak-ng phoneme input for a Persian headword espeak-ng reads wrong)."""

    def __init__(self, text, spoken):
        self.text, self.spoken, self.sources = text, spoken, set()


def package_file(package, language, name):
    path = os.path.join(package, language, name)
    if not os.path.exists(path):
        raise SystemExit(f"{path} is missing: build the package first (cmake --build --preset default)")
    return path


def gather(package, language):
    """The language's texts by source, deduplicated: {text: Item}."""
    with open(package_file(package, language, "vocab.json"), encoding="utf-8") as f:
        vocab = json.load(f)["words"]
    spoken = {}
    if language == "fa" and os.path.exists(os.path.join(package, language, "pronunciations.json")):
        with open(os.path.join(package, language, "pronunciations.json"), encoding="utf-8") as f:
            spoken = json.load(f)
    with open(package_file(package, language, "course-texts.txt"), encoding="utf-8") as f:
        course = [line.strip() for line in f]
    topics = [w.strip() for w in speech_data.run_tool(["topics", language]).splitlines()]
    by_source = {
        "headwords": list(vocab),
        "examples": [r["e"] for r in vocab.values() if isinstance(r, dict) and isinstance(r.get("e"), str)],
        "course lines": course,
        "topic words": topics,
    }
    items = {}
    for source, texts in by_source.items():
        for text in texts:
            text = " ".join(text.split())
            if not text:
                continue
            item = items.setdefault(text, Item(text, spoken.get(text, text)))
            item.sources.add(source)
    return items


def sample(items, count, language):
    """A fixed sample of `count` texts, as even over the sources as they allow, chosen by a hash
    of the text (the same texts while they exist)."""
    order = sorted(items.values(), key=lambda i: speech_data.stable_share(i.text, f"correct-speech:{language}:"))
    chosen, per_source = [], {s: [i for i in order if s in i.sources] for s in SOURCES}
    while len(chosen) < min(count, len(order)):
        added = False
        for source in SOURCES:
            while per_source[source] and per_source[source][0] in chosen:
                per_source[source].pop(0)
            if per_source[source] and len(chosen) < count:
                chosen.append(per_source[source].pop(0))
                added = True
        if not added:
            break
    return chosen


def readings(package, language, items):
    """Each text's tokens with their phones, as the pronunciation check looks them up."""
    out = speech_data.run_tool(["expect", package_file(package, language, "lexicon.json")],
                               "".join(i.text + "\n" for i in items))
    rows = [json.loads(line) for line in out.splitlines() if line]
    return {r["text"]: r["words"] for r in rows}


_recognizer = None


def _start_worker(model_dir):
    global _recognizer
    torch.set_num_threads(1)
    _recognizer = Recognizer(model_dir)


def _variant(text, language):
    variants = speech_data.HELD_OUT_VARIANTS
    return variants[int(speech_data.stable_share(text, f"correct-speech-voice:{language}:") * len(variants))]


def _take(text, spoken, variant, voice):
    """The rendering as the app records it: a lead-in of silence, the speech at a sensible level,
    padded to the shortest take the app gives the model."""
    wave = speech_data.render(*eval_settings(spoken, variant, voice))
    lead = stable_rng(text, variant, "lead-in").uniform(*LEAD_IN)
    wave = torch.cat([torch.zeros(int(lead * speech_data.SAMPLE_RATE)),
                      wave / wave.abs().max().clamp(min=1e-8) * RECORDING_PEAK])
    if wave.numel() < MIN_SAMPLES:
        wave = torch.cat([wave, torch.zeros(MIN_SAMPLES - wave.numel())])
    return wave


def _judge_chunk(job):
    """Says, runs and scores one chunk of (text, spoken, expected phones) of a language."""
    language, rows = job
    voice = VOICES[language]
    takes, heard = [], []
    for text, spoken, phones in rows:
        variant = _variant(text, language)
        log_probs = _recognizer.log_probs(_take(text, spoken, variant, voice))
        classes = _recognizer.classes(language)
        heard.append((variant, [classes[_recognizer.names[k]] for k in _best_path(log_probs)]))
        takes.append({"phones": phones, "logProbs": log_probs.tolist()})
    scores = json.loads(speech_data.run_tool(["score", _recognizer.vocab_path, language], json.dumps(takes)))
    return [(text, variant, said, s) for (text, _, _), (variant, said), s in zip(rows, heard, scores)]


def _best_path(log_probs):
    best = log_probs.argmax(dim=1).tolist()
    return [k for i, k in enumerate(best) if k != 0 and (i == 0 or best[i - 1] != k)]


def judge(model_dir, language, items, words_of, processes):
    """Per text: its variant, what the model heard, and the verdict of every expected phone."""
    rows = []
    for item in items:
        phones = [p for w in words_of[item.text] if w["phones"] for p in w["phones"]]
        if phones:
            rows.append((item.text, item.spoken, phones))
    chunks = [(language, rows[k:k + CHUNK]) for k in range(0, len(rows), CHUNK)]
    with Pool(processes, initializer=_start_worker, initargs=(model_dir,)) as pool:
        done = [r for chunk in pool.imap(_judge_chunk, chunks) for r in chunk]
    return {text: {"variant": variant, "heard": said, "scores": scores} for text, variant, said, scores in done}


def reading_text(words):
    """The lexicon's reading of a text, word by word ("–" for a word it lacks)."""
    return " · ".join(" ".join(w["phones"]) if w["phones"] else f"({w['token']}: –)" for w in words)


def flags_of(words, scores):
    """(word, expected, heard) of every flagged sound, in order."""
    out, k = [], 0
    for w in words:
        for _ in w["phones"] or []:
            s = scores[k]
            if s["verdict"] == "flagged":
                out.append((w["token"], s["phone"], s["competitor"] or "?"))
            k += 1
    return out


def figures(items, words_of, judged):
    """Per source and over all: texts, judged texts, sounds, flagged and uncertain sounds, texts
    with a flag, tokens without a reading."""
    table = {}
    for source in SOURCES + ("all",):
        row = dict(texts=0, judged=0, sounds=0, flagged=0, uncertain=0, flagged_texts=0, tokens=0, unread=0)
        for item in items:
            if source != "all" and source not in item.sources:
                continue
            row["texts"] += 1
            words = words_of[item.text]
            row["tokens"] += len(words)
            row["unread"] += sum(1 for w in words if not w["phones"])
            result = judged.get(item.text)
            if not result:
                continue
            verdicts = [s["verdict"] for s in result["scores"]]
            row["judged"] += 1
            row["sounds"] += len(verdicts)
            row["flagged"] += verdicts.count("flagged")
            row["uncertain"] += verdicts.count("uncertain")
            row["flagged_texts"] += "flagged" in verdicts
        table[source] = row
    return table


def share(part, whole):
    return "–" if not whole else f"{100 * part / whole:.1f} %"


def worst(items, words_of, judged, count=WORST):
    rows = []
    for item in items:
        result = judged.get(item.text)
        if not result:
            continue
        flags = flags_of(words_of[item.text], result["scores"])
        if flags:
            rows.append((len(flags) / len(result["scores"]), len(flags), item, flags, result))
    rows.sort(key=lambda r: (-r[1], -r[0], r[2].text))
    return rows[:count]


def commonest_confusions(items, words_of, judged, count=15):
    counts = {}
    for item in items:
        result = judged.get(item.text)
        if result:
            for _, expected, heard in flags_of(words_of[item.text], result["scores"]):
                counts[(expected, heard)] = counts.get((expected, heard), 0) + 1
    return sorted(counts.items(), key=lambda kv: (-kv[1], kv[0]))[:count]


def markdown(language, items, words_of, judged):
    table = figures(items, words_of, judged)
    lines = [f"## {dict(en='English', fa='Persian')[language]} ({VOICES[language]}, variants "
             f"{', '.join(speech_data.HELD_OUT_VARIANTS)})", "",
             "| source | texts | judged | sounds | flagged | uncertain | texts with a flag | words without a reading |",
             "|---|---|---|---|---|---|---|---|"]
    for source, row in table.items():
        lines.append(f"| {source} | {row['texts']} | {row['judged']} | {row['sounds']} | "
                     f"{row['flagged']} ({share(row['flagged'], row['sounds'])}) | "
                     f"{share(row['uncertain'], row['sounds'])} | {share(row['flagged_texts'], row['judged'])} | "
                     f"{row['unread']} of {row['tokens']} |")
    lines += ["", "Commonest flags (expected → heard): " + ", ".join(
        f"{e} → {h} {n}" for (e, h), n in commonest_confusions(items, words_of, judged)), ""]
    lines += [f"The {WORST} texts with the most flagged sounds:", "",
              "| text | sources | voice | lexicon reading | heard | flagged |", "|---|---|---|---|---|---|"]
    for _, _, item, flags, result in worst(items, words_of, judged):
        cell = lambda s: s.replace("|", "\\|")  # noqa: E731
        lines.append(f"| {cell(item.text)} | {', '.join(s for s in SOURCES if s in item.sources)} | "
                     f"{result['variant']} | {cell(reading_text(words_of[item.text]))} | "
                     f"{' '.join(result['heard'])} | "
                     f"{', '.join(f'{w}: {e} → {h}' for w, e, h in flags)} |")
    return "\n".join(lines) + "\n", table


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--package", default=os.path.join(speech_data.ROOT, "build", "package"))
    parser.add_argument("--model-dir", help="the phoneme model's folder (default: the package's)")
    parser.add_argument("--languages", default="en,fa")
    parser.add_argument("--sample", type=int, help="texts per language (default: every text)")
    parser.add_argument("--processes", type=int, default=4)
    parser.add_argument("--report", help="write the figures as Markdown to this file")
    parser.add_argument("--max-flagged", default="", help="per language the highest share of flagged sounds "
                        "that passes, in percent: en=2.5,fa=3")
    args = parser.parse_args()
    limits = {k: float(v) for k, v in (p.split("=") for p in args.max_flagged.split(",") if p)}
    package = os.path.abspath(args.package)
    model_dir = os.path.abspath(args.model_dir or package)

    sections, failures = [], []
    for language in args.languages.split(","):
        everything = gather(package, language)
        items = sample(everything, args.sample, language) if args.sample else sorted(everything.values(),
                                                                                      key=lambda i: i.text)
        words_of = readings(package, language, items)
        judged = judge(model_dir, language, items, words_of, args.processes)
        section, table = markdown(language, items, words_of, judged)
        sections.append(section)
        print(section, flush=True)
        row = table["all"]
        flagged = 100 * row["flagged"] / max(1, row["sounds"])
        if language in limits and flagged > limits[language]:
            failures.append(f"{language}: {flagged:.2f} % of the sounds of correct speech flagged, "
                            f"above the limit of {limits[language]} %")
    if args.report:
        scope = f"a fixed sample of {args.sample} texts per language" if args.sample else "every text"
        with open(args.report, "w", encoding="utf-8") as f:
            f.write("# Correct speech judged by the pronunciation check\n\n"
                    "Written by `tools/model/correct_speech.py` (" + scope + "): each text said correctly by "
                    "espeak-ng with a voice variant the phoneme model never heard in training, run through the "
                    "package's model and judged by the app's scoring with the package's lexicon. Every flagged "
                    "sound is a false flag.\n\n" + "\n".join(sections))
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
