#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Measures the phoneme recognizer on speech it never heard in training and prints the figures
of tools/model/README.md:

  nice -n 15 /usr/bin/python3 tools/model/evaluate_phoneme_model.py [--model-dir DIR] [--languages de,en,fa]

Each language is measured on its own words and voices, with the tokens read as the app's class
map reads them for that language, and gets its own tables.

Under each recording condition of conditions.py (clean, phone line, codec, babble, kitchen
noise, rooms, hum, clipping, a far speaker), on held-out words and sentences spoken by the
held-out voice variants:
- phone error rate (greedy CTC decoding, edit distance over phone classes);
- false flags: phones the app's scoring judges "flagged" in held-out words said right;
- catch rate: held-out words with one phone replaced by a sound of another class, and words
  said with each common learner error (mispronunciations.py), whose changed phone the scoring
  judges "flagged" or "uncertain";
- how often the app's recording-quality gate refuses the takes, and the figures over the takes
  it lets through. Verdicts and the gate are the core's, through quendal_model_tool.
On clean speech also the phone error rates of the held-out words with training variants, of
training words with held-out variants, of the sentences cut to the speech; file size and
milliseconds per 3 s take on one core.

Every take is rendered and degraded deterministically: the same model gives the same figures.
"""
import argparse
import json
import struct
import os
import random
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor
from multiprocessing import Pool

# Threads that sleep while they wait: spinning ones make every step many times slower when the
# machine is also building (read by OpenMP when torch loads).
os.environ.setdefault("OMP_WAIT_POLICY", "PASSIVE")
import torch  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import conditions  # noqa: E402
import mispronunciations  # noqa: E402
import speech_data  # noqa: E402
from phoneme_model import edit_distance, greedy_decode, load_scripted, read_vocabulary  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
MODEL_DIR = os.path.join(HERE, "german")

# Recordings are scaled to this peak before a condition applies: a take spoken at a sensible
# distance, with headroom for the noise the condition adds.
RECORDING_PEAK = 0.3
# A learner starts speaking a moment after the recording starts: every take gets this much
# silence before it (seconds, drawn per take), the condition's noise over it. espeak's own
# speech starts within 15 ms.
LEAD_IN = (0.2, 0.8)
# The last 40 benchmark sentences are the babble's (--sentences stays under 160).
BABBLE_SENTENCES = 160


def stable_rng(*parts):
    return random.Random(int(speech_data.stable_share("|".join(map(str, parts)), "eval:") * 2 ** 53))


_rendered = {}


def _render_job(job):
    torch.set_num_threads(1)
    return speech_data.render(*job).numpy()  # a tensor would hold a file descriptor each


def render_all(jobs, processes=4):
    """espeak-ng's speech of (text, variant, rate, pitch, voice) jobs, several at a time."""
    with Pool(processes) as pool:
        return [torch.from_numpy(w) for w in pool.map(_render_job, jobs, chunksize=8)]


def speaker_key(variant, voice):
    """What seeds a take's settings: German takes by their variant, as before other languages."""
    return variant if voice == "de" else f"{voice}+{variant}"


def take_key(job):
    return job[0], speaker_key(job[1], job[4])


def eval_settings(text, variant, voice="de"):
    rng = stable_rng(text, speaker_key(variant, voice))
    return (text, variant, rng.randint(130, 200), rng.randint(30, 70), voice)


def prerender(pairs):
    todo = sorted({(row["text"], variant, row["voice"]) for row, variant in pairs} - _rendered.keys())
    for key, wave in zip(todo, render_all([eval_settings(*key) for key in todo])):
        _rendered[key] = wave


def eval_render(text, variant, voice="de"):
    """A fixed rate and pitch per text and speaker, no augmentation."""
    if (text, variant, voice) not in _rendered:
        _rendered[(text, variant, voice)] = speech_data.render(*eval_settings(text, variant, voice))
    return _rendered[(text, variant, voice)]


def held_out_speakers(language):
    """(voice, variant): the held-out variants, in turn with each of the language's voices."""
    voices = list(speech_data.LANGUAGES[language].voices)
    return [(voices[i % len(voices)], v) for i, v in enumerate(speech_data.HELD_OUT_VARIANTS)]


class Recognizer:
    def __init__(self, model_dir):
        self.model_path = os.path.join(model_dir, "PhonemeRecognizer.pt")
        self.model = load_scripted(self.model_path)
        self.vocab_path = os.path.join(model_dir, "phoneme_vocab.json")
        self.vocab = read_vocabulary(self.vocab_path)
        self.names = {i: c for c, i in self.vocab.items()}
        self._classes = {}

    def log_probs(self, wave):
        with torch.no_grad():
            return self.model(wave.unsqueeze(0))[0]

    def phones(self, wave, language="de"):
        """The best path's tokens as `language`'s classes."""
        classes = self.classes(language)
        return [classes[t] for t in greedy_decode(self.log_probs(wave), self.names)]

    def classes(self, language):
        if language not in self._classes:
            self._classes[language] = speech_data.token_classes(sorted(self.vocab), language)
        return self._classes[language]


def phone_error_rate(recognizer, pairs, cut=None):
    """pairs: (row, variant); the share of reference phones lost to substitutions, deletions
    and insertions. `cut`, if given, changes each rendering first."""
    errors = total = 0
    prerender(pairs)
    for row, variant in pairs:
        wave = eval_render(row["text"], variant, row["voice"])
        if cut:
            wave = cut(wave)
        errors += edit_distance(recognizer.phones(wave, row["language"]), row["classes"])
        total += len(row["classes"])
    return errors / max(total, 1)


def cut_to_speech(wave, level=0.01):
    loud = (wave.abs() > level).nonzero()
    return wave[loud[0]: loud[-1] + 1] if len(loud) else wave


def benchmark_sentences(first, count, language="de"):
    """(row, variant) of held-out sentences: German's from the benchmark's list, the other
    languages' from their content's sentences with a held-out word."""
    if language == "de":
        with open(os.path.join(speech_data.ROOT, "bench", "speech", "transcription-sentences.txt"),
                  encoding="utf-8") as f:
            texts = [line.strip() for line in f if line.strip()][first: first + count]
        variants = speech_data.HELD_OUT_VARIANTS
        return [(r, variants[i % len(variants)]) for i, r in enumerate(speech_data.phone_targets(texts))]
    by_voice = rows_by_voice(speech_data.held_out_sentences(language))
    out = []
    first_voice = next(iter(speech_data.LANGUAGES[language].voices))
    for i, r in enumerate(ordered(by_voice[first_voice].values(), "sentence")[first: first + count]):
        voice, variant = held_out_speakers(language)[i % len(speech_data.HELD_OUT_VARIANTS)]
        if r["text"] in by_voice[voice]:
            out.append((by_voice[voice][r["text"]], variant))
    return out


def rows_by_voice(rows):
    out = {}
    for r in rows:
        out.setdefault(r["voice"], {})[r["text"]] = r
    return out


def spoken_by_turns(rows, speakers):
    """The rows with a held-out speaker each, in turn: (row of the speaker's voice, variant);
    texts its voice lacks are passed over."""
    by_voice = rows_by_voice(rows)
    out = []
    for r in rows:
        if r["voice"] != speakers[0][0]:
            continue
        voice, variant = speakers[len(out) % len(speakers)]
        if r["text"] in by_voice[voice]:
            out.append((by_voice[voice][r["text"]], variant))
    return out


def ordered(rows, salt):
    return sorted(rows, key=lambda r: speech_data.stable_share(r["text"], salt))


def score_takes(recognizer, takes, language="de", processes=3):
    """The app's verdicts: takes are (wave, expected classes); returns per take the list of
    {"phone", "verdict", ...} the core's scoring gives for `language`. Several scoring processes
    at a time."""
    items = [{"phones": phones, "logProbs": recognizer.log_probs(wave).tolist()} for wave, phones in takes]
    size = max(1, -(-len(items) // processes))
    chunks = [items[k: k + size] for k in range(0, len(items), size)]
    with ThreadPoolExecutor(processes) as pool:
        outs = pool.map(lambda chunk: speech_data.run_tool(["score", recognizer.vocab_path, language],
                                                           json.dumps(chunk)), chunks)
        return [scores for out in outs for scores in json.loads(out)]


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


def held_out_extra_words(train_rows):
    """The words of error_words.txt (German) that no training text contains."""
    trained = {speech_data.word_key(w) for r in train_rows for w in speech_data.words_of(r["text"])}
    with open(os.path.join(HERE, "error_words.txt"), encoding="utf-8") as f:
        words = [w for line in f if not line.startswith("#") for w in line.split()]
    return speech_data.phone_targets([w for w in words if speech_data.word_key(w) not in trained])


class Take:
    """One rendering to judge: `kind` is "word" or "sentence" (phone error rate), "right"
    (false flags), or "replaced" or a learner error's name (caught at `position`)."""

    def __init__(self, kind, job, classes, position=None):
        self.kind, self.job, self.classes, self.position = kind, job, classes, position


def candidates(rows, salt, language):
    """The words in a fixed order, each as the held-out speakers would say it, the speaker whose
    turn it is first: lists of (row of the speaker's voice or None, variant). A word that one of
    the language's voices has no room for (British English has no æ) goes to the next speaker.
    Call the second function returned when a word is used: the turn moves on."""
    by_voice = rows_by_voice(rows)
    speakers = held_out_speakers(language)
    turn = [0]

    def next_turn():
        turn[0] += 1

    def each():
        for r in ordered([r for r in rows if r["voice"] == speakers[0][0]], salt):
            turns = speakers[turn[0] % len(speakers):] + speakers[: turn[0] % len(speakers)]
            yield [(by_voice[voice].get(r["text"]), variant) for voice, variant in turns]
    return each(), next_turn


def first_change(options, change_of):
    """The first (row, variant, change) of the options whose row has room for the change."""
    for r, variant in options:
        if r is None or not mispronunciations.usable(r):
            continue
        change = change_of(r)
        if change is not None:
            return r, variant, change
    return None


def detection_takes(rows, forms, count, salt, language="de"):
    """Up to `count` words said right and, for each, the same word with one phone replaced."""
    out = []
    each, next_turn = candidates(rows, salt, language)
    for options in each:
        found = first_change(options, lambda r: mispronunciations.replacement_change(
            r, forms[r["voice"]], stable_rng(r["text"], "position")))
        if found is None:
            continue
        r, variant, (k, names) = found[0], found[1], found[2][:2]
        out.append(Take("right", (mispronunciations.phonemes(r["names"]), variant, 160, 50, r["voice"]), r["classes"]))
        out.append(Take("replaced", (mispronunciations.phonemes(names), variant, 160, 50, r["voice"]), r["classes"], k))
        next_turn()
        if len(out) == 2 * count:
            break
    return out


def error_takes(rows, count, language="de"):
    """Up to `count` words said with each common learner error of the language."""
    out = []
    for error in mispronunciations.ERRORS[language]:
        made = 0
        each, next_turn = candidates(rows, "error:" + error, language)
        for options in each:
            found = first_change(options, lambda r: mispronunciations.error_type_change(
                r, error, stable_rng(r["text"], error)))
            if found is None:
                continue
            r, variant, (k, names) = found[0], found[1], found[2][:2]
            out.append(Take(error, (mispronunciations.phonemes(names), variant, 160, 50, r["voice"]), r["classes"], k))
            next_turn()
            made += 1
            if made == count:
                break
    return out


def gate_verdicts(waves):
    """The app's recording-quality verdict and measurement of each take."""
    data = b"".join(struct.pack("<I", w.numel()) + w.to(torch.float32).numpy().tobytes() for w in waves)
    done = subprocess.run([speech_data.tool_path(), "quality"], input=data, capture_output=True, cwd=speech_data.ROOT)
    if done.returncode != 0:
        raise RuntimeError(f"quendal_model_tool quality: {done.stderr.decode().strip()}")
    return [json.loads(line) for line in done.stdout.decode().splitlines() if line]


def judge(recognizer, takes, waves, language="de"):
    """Per take: {"errors", "phones"} for phone error rates, {"flagged", "uncertain", "phones"}
    for words said right, {"caught"} for words said wrong."""
    results = [None] * len(takes)
    scored = [i for i, t in enumerate(takes) if t.kind not in ("word", "sentence")]
    verdicts = score_takes(recognizer, [(waves[i], takes[i].classes) for i in scored], language)
    for i, scores in zip(scored, verdicts):
        t = takes[i]
        if t.kind == "right":
            results[i] = {"flagged": sum(s["verdict"] == "flagged" for s in scores),
                          "uncertain": sum(s["verdict"] == "uncertain" for s in scores), "phones": len(scores)}
        else:
            results[i] = {"caught": scores[t.position]["verdict"] != "fine"}
    for i, t in enumerate(takes):
        if t.kind in ("word", "sentence"):
            results[i] = {"errors": edit_distance(recognizer.phones(waves[i], language), t.classes),
                          "phones": len(t.classes)}
    return results


def summarise(takes, results, accepted, language="de"):
    """The figures over the takes whose `accepted` is true."""
    def pick(kind):
        return [r for t, r, ok in zip(takes, results, accepted) if ok and t.kind == kind]

    def rate(rows, top, bottom):
        n = sum(r[bottom] for r in rows) if bottom else len(rows)
        return (sum(r[top] for r in rows) / n) if n else None

    out = {"perWords": rate(pick("word"), "errors", "phones"), "perSentences": rate(pick("sentence"), "errors", "phones"),
           "falseFlagged": rate(pick("right"), "flagged", "phones"),
           "uncertainCorrect": rate(pick("right"), "uncertain", "phones"),
           "caught": rate(pick("replaced"), "caught", None)}
    for error in mispronunciations.ERRORS[language]:
        out[error] = rate(pick(error), "caught", None)
    return out


def recorded(take, wave):
    """The rendering as the app records it: scaled to RECORDING_PEAK, after a lead-in of silence."""
    lead = stable_rng(*take_key(take.job), "lead-in").uniform(*LEAD_IN)
    return torch.cat([torch.zeros(int(lead * speech_data.SAMPLE_RATE)),
                      wave / wave.abs().max().clamp(min=1e-8) * RECORDING_PEAK])


def under_conditions(recognizer, takes, clean_waves, babble_pool, names, language="de"):
    """Per condition: the gate's refusals and the figures over all takes and over those the
    gate lets through."""
    table = {}
    every = conditions.all_conditions(babble_pool)
    for name in names:
        condition = every[name]
        started = time.time()
        waves = [condition(recorded(t, w), stable_rng(*take_key(t.job), name)) for t, w in zip(takes, clean_waves)]
        gate = gate_verdicts(waves)
        results = judge(recognizer, takes, waves, language)
        accepted = [g["verdict"] == "ok" for g in gate]
        refusals = {}
        for g in gate:
            if g["verdict"] != "ok":
                refusals[g["verdict"]] = refusals.get(g["verdict"], 0) + 1
        table[name] = {"refused": 1 - sum(accepted) / len(accepted), "refusals": refusals,
                       "all": summarise(takes, results, [True] * len(takes), language),
                       "accepted": summarise(takes, results, accepted, language),
                       "takes": [dict(g, kind=t.kind, variant=t.job[1], voice=t.job[4], **r)
                                 for g, t, r in zip(gate, takes, results)]}
        print(f"  {language}, {name}: {time.time() - started:.0f} s, gate refuses {table[name]['refused']:.0%}",
              file=sys.stderr,
              flush=True)
    return table


def percent(value):
    return "–" if value is None else f"{value:.1%}"


def print_tables(table, counts, language="de"):
    print("\n| condition | PER words | PER sentences | false flags | caught | gate refuses | "
          "PER words / false flags / caught, takes the gate lets through |")
    print("|---|---|---|---|---|---|---|")
    for name, row in table.items():
        a, k = row["all"], row["accepted"]
        why = ", ".join(f"{v} {n}" for v, n in sorted(row["refusals"].items()))
        print(f"| {name} | {percent(a['perWords'])} | {percent(a['perSentences'])} | {percent(a['falseFlagged'])} | "
              f"{percent(a['caught'])} | {percent(row['refused'])}{' (' + why + ')' if why else ''} | "
              f"{percent(k['perWords'])} / {percent(k['falseFlagged'])} / {percent(k['caught'])} |")
    errors = list(mispronunciations.ERRORS[language])
    print("\n| condition | " + " | ".join(f"{e} ({counts[e]})" for e in errors) + " |")
    print("|---|" + "---|" * len(errors))
    for name, row in table.items():
        print(f"| {name} | " + " | ".join(percent(row["all"][e]) for e in errors) + " |")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--model-dir", default=MODEL_DIR)
    parser.add_argument("--words", type=int, default=100, help="held-out words for the phone error rates")
    parser.add_argument("--sentences", type=int, default=40, help="held-out sentences for the phone error rates")
    parser.add_argument("--detect", type=int, default=150, help="held-out words said right and with a replaced phone")
    parser.add_argument("--per-error", type=int, default=30, help="held-out words said with each learner error")
    parser.add_argument("--conditions", default=None, help="comma-separated condition names (default: all)")
    parser.add_argument("--voices", default=None,
                        help="comma-separated held-out variants whose takes are measured (default: all); the gate's "
                             "thresholds are chosen on some and checked on the others")
    parser.add_argument("--threads", type=int, default=1, help="more threads are slower on a busy machine")
    parser.add_argument("--languages", default="de", help="comma-separated learning languages to measure")
    parser.add_argument("--json", default=None, help="also write every figure and gate measurement here")
    args = parser.parse_args()
    torch.set_num_threads(args.threads)

    recognizer = Recognizer(args.model_dir)
    names = args.conditions.split(",") if args.conditions else list(conditions.all_conditions([]))
    results = {language: evaluate_language(recognizer, language, names, args)
               for language in args.languages.split(",")}
    figures = {}
    if "clean" in names:
        model_path = os.path.join(args.model_dir, "PhonemeRecognizer.pt")
        figures["sizeMB"] = os.path.getsize(model_path) / 1e6
        timing = speed(model_path)
        figures["msPer3sLoaded"], figures["msPer3sPrepared"] = timing["loaded"], timing["prepared"]
    if args.json:
        with open(args.json, "w", encoding="utf-8") as f:
            json.dump({"figures": figures, "languages": results}, f, ensure_ascii=False, indent=1)
    print(json.dumps({"figures": figures} | {language: r["figures"] for language, r in results.items()}, indent=1))
    for language, r in results.items():
        print(f"\n### {language}")
        print_tables(r["conditions"], r["counts"], language)
        if "clean" in names:
            f = r["figures"]
            print(f"\n| phone error rate, held-out words × training variants ({args.words}) | "
                  f"{f['perHeldOutWords']:.1%} |")
            print(f"| phone error rate, training words × held-out variants ({args.words}) | "
                  f"{f['perHeldOutVariants']:.1%} |")
            print(f"| phone error rate, {f['sentences']} held-out sentences cut to the speech | "
                  f"{f['perSentencesCut']:.1%} |")
    if "clean" in names:
        print(f"\n| model file | {figures['sizeMB']:.1f} MB |")
        print(f"| 3 s take on one core, as loaded / as prepared by the app | {figures['msPer3sLoaded']:.0f} ms / "
              f"{figures['msPer3sPrepared']:.0f} ms |")


def evaluate_language(recognizer, language, names, args):
    """The tables and clean figures of one language: its held-out words, sentences and speakers."""
    train_rows, held_rows = speech_data.content_texts(language)
    held_words = [r for r in held_rows if speech_data.is_single_word(r["text"])]
    voices = speech_data.LANGUAGES[language].voices
    forms = {voice: mispronunciations.espeak_forms([r for r in train_rows + held_rows if r["voice"] == voice])
             for voice in voices}
    speakers = held_out_speakers(language)
    words = spoken_by_turns(ordered(held_words, "per"), speakers)[: args.words]
    takes = [Take("word", eval_settings(r["text"], v, r["voice"]), r["classes"]) for r, v in words]
    sentences = benchmark_sentences(0, args.sentences, language)
    takes += [Take("sentence", eval_settings(r["text"], v, r["voice"]), r["classes"]) for r, v in sentences]
    takes += detection_takes(held_words, forms, args.detect, "mispronounce", language)
    extra = held_out_extra_words(train_rows) if language == "de" else []
    takes += error_takes(held_words + extra, args.per_error, language)
    if args.voices:
        takes = [t for t in takes if t.job[1] in args.voices.split(",")]
    counts = {e: sum(t.kind == e for t in takes) for e in mispronunciations.ERRORS[language]}
    babble_jobs = [eval_settings(r["text"], v, r["voice"])
                   for r, v in benchmark_sentences(BABBLE_SENTENCES, 24, language)]
    started = time.time()
    rendered = render_all([t.job for t in takes] + babble_jobs)
    clean_waves, babble_pool = rendered[: len(takes)], rendered[len(takes):]
    print(f"{language}: rendered {len(rendered)} takes in {time.time() - started:.0f} s", file=sys.stderr, flush=True)

    table = under_conditions(recognizer, takes, clean_waves, babble_pool, names, language)
    figures = {}
    if "clean" in names:
        first_voice = next(iter(voices))
        seen = [r for r in train_rows if speech_data.is_single_word(r["text"])]
        held = [r for r in ordered(held_words, "per") if r["voice"] == first_voice][: args.words]
        figures["perHeldOutWords"] = phone_error_rate(
            recognizer, [(r, stable_rng(r["text"]).choice(speech_data.TRAIN_VARIANTS)) for r in held])
        figures["perHeldOutVariants"] = phone_error_rate(
            recognizer, spoken_by_turns(ordered(seen, "per"), speakers)[: args.words])
        figures["perSentencesCut"] = phone_error_rate(recognizer, sentences, cut=cut_to_speech)
        figures["sentences"] = len(sentences)
    return {"figures": figures, "conditions": table, "counts": counts}


if __name__ == "__main__":
    main()
