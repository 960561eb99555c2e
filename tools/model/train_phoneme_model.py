#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Trains a phoneme recognizer on espeak-ng speech and writes PhonemeRecognizer.pt and
phoneme_vocab.json. One command, fixed seed:

  nice -n 15 /usr/bin/python3 tools/model/train_phoneme_model.py                   # German, tools/model/german/
  nice -n 15 /usr/bin/python3 tools/model/train_phoneme_model.py --languages de,en,fa   # tools/model/shared/

It trains from scratch over the whole schedule, then goes on from that model over a short second
schedule at a lower peak (`--finish`), run as this script would run it with `--start-from`.

Needs the built quendal_model_tool (build/tools/, or QUENDAL_MODEL_TOOL) for the texts and
their phone classes. Rendered speech is cached in tools/model/work/ (not committed); the
model goes to tools/model/german/ (German alone) or tools/model/shared/ unless --out says
otherwise. After a change to how the module computes (not to its weights), `--reexport` writes
the model in --out again from its own weights.
"""
import argparse
import contextlib
import hashlib
import math
import os
import random
import subprocess
import sys
import time
from multiprocessing import Pool

# Threads that sleep while they wait: spinning ones make every step many times slower when the
# machine is also building (read by OpenMP when torch loads).
os.environ.setdefault("OMP_WAIT_POLICY", "PASSIVE")
import torch  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mispronunciations  # noqa: E402
import speech_data  # noqa: E402
from model_tokens import TokenNames, vocabulary_tokens  # noqa: E402
from phoneme_model import (PhonemeRecognizer, exported_edges, frames_for, greedy_decode, edit_distance,  # noqa: E402
                           load_scripted, make_vocabulary, read_vocabulary, write_vocabulary)

HERE = os.path.dirname(os.path.abspath(__file__))
SEED = 20261212
# The committed model's network and schedule.
WIDTH = 192
DILATIONS = (1, 2, 4, 2, 1, 2, 4, 2)
EPOCHS = 10
# Passes and peak learning rate of the second schedule that ends the committed model's training.
FINISH = (4, 1e-3)
# Names the rendered speech in the cache: a change of voices or prosody renders anew (3: pf with its burst).
DATA_VERSION = 3
# The same for the words said wrong (3: final b/d/g rendered voiced; 4: English w, learnt as u;
# 5: a replaced phone espeak would devoice kept voiced; 6: pf with its burst, each learner error
# once more per word).
SAID_WRONG_VERSION = 6
# Share of the words said wrong that get a common learner error rather than any replaced phone.
ERROR_SHARE = 0.6


def render_job(job):
    torch.set_num_threads(1)
    text, variant, rate, pitch, seed, voice = job
    rng = random.Random(seed)
    wave = speech_data.speed_perturb(speech_data.render(text, variant, rate, pitch, voice), rng)
    # As an array: a tensor would come back through a file descriptor of its own, and tens of
    # thousands of them exceed the open-file limit.
    return (wave.clamp(-1, 1) * 32767).to(torch.int16).numpy()


def voice_takes(row, takes, language):
    """A text's takes spread over its language's voices (each voice has a row of the text): the
    first voice gets the odd one."""
    voices = list(speech_data.LANGUAGES[language].voices)
    n, k = len(voices), voices.index(row["voice"])
    return (takes - k + n - 1) // n


def training_jobs(rows, word_takes, sentence_takes, rng, targets_of, language="de"):
    jobs, targets = [], []
    for r in rows:
        takes = voice_takes(r, word_takes if speech_data.is_single_word(r["text"]) else sentence_takes, language)
        for _ in range(takes):
            jobs.append((r["text"], rng.choice(speech_data.TRAIN_VARIANTS), rng.randint(*speech_data.RATES),
                         rng.randint(*speech_data.PITCHES), rng.randrange(2 ** 31), r["voice"]))
            targets.append(targets_of(r))
    return jobs, targets


def said_wrong_jobs(rows, forms, takes, rng, targets_of, language="de"):
    """Training words rendered from their phonemes, each `takes` times as spelled and `takes`
    times said wrong (a replaced phone or a common learner error), then once with each learner
    error it has room for: the model learns to hear the sound that was said, not the one the word
    usually has. The drawn errors alone left the rarer ones, pf above all, with a handful of takes."""
    jobs, targets = [], []
    for r in rows:
        if not speech_data.is_single_word(r["text"]) or not mispronunciations.usable(r):
            continue
        said = []
        for _ in range(voice_takes(r, takes, language)):
            change = mispronunciations.any_change(r, forms[r["voice"]], rng, ERROR_SHARE)
            said += [(r["names"], r["classes"], r.get("tokens"))] + ([change[1:]] if change else [])
        said += [change[1:] for change in mispronunciations.learner_error_changes(r, rng)]
        for names, classes, tokens in said:
            jobs.append((mispronunciations.phonemes(names), rng.choice(speech_data.TRAIN_VARIANTS),
                         rng.randint(*speech_data.RATES), rng.randint(*speech_data.PITCHES), rng.randrange(2 ** 31),
                         r["voice"]))
            targets.append(targets_of({"classes": classes, "tokens": tokens}))
    return jobs, targets


def rendered(path, jobs, targets, workers):
    if os.path.exists(path):
        return torch.load(path)
    print(f"rendering {len(jobs)} takes", flush=True)
    start = time.time()
    with Pool(workers) as pool:
        waves = [torch.from_numpy(w) for w in pool.map(render_job, jobs, chunksize=32)]
    print(f"rendered in {time.time() - start:.0f} s, {sum(w.numel() for w in waves) / 16000 / 3600:.1f} h of speech",
          flush=True)
    data = {"waves": waves, "targets": targets, "texts": [j[0] for j in jobs]}
    os.makedirs(os.path.dirname(path), exist_ok=True)
    torch.save(data, path + ".tmp")
    os.replace(path + ".tmp", path)
    return data


def language_takes(text):
    """"en=3:2:1,fa=4:2:2": per language, takes of each word, of each sentence, and said right and
    wrong per word (--word-takes, --sentence-takes, --said-wrong-takes for the others)."""
    out = {}
    for item in filter(None, text.split(",")):
        language, takes = item.split("=")
        out[language] = tuple(int(t) for t in takes.split(":"))
    return out


def build_data(args, rng):
    """The content's words and sentences, then the words said right and wrong from phonemes, of
    each language, and the TokenNames that named their targets."""
    names = TokenNames(args.languages)
    if args.languages == ["de"]:
        # German alone, as the committed German model was made: its classes are its tokens.
        return build_language_data(args, "de", rng, random.Random(SEED + 2), lambda r: r["classes"], ""), names
    parts = []
    for language in args.languages:
        part = build_language_data(args, language, random.Random(f"{SEED}:{language}"),
                                   random.Random(f"{SEED}:{language}:said-wrong"),
                                   lambda r: names(r["tokens"]), f"{'-'.join(args.languages)}-{language}-")
        parts.append(part)
    return {key: [x for part in parts for x in part[key]] for key in parts[0]}, names


def build_language_data(args, language, rng, said_wrong_rng, targets_of, prefix):
    word_takes, sentence_takes, said_wrong_takes = args.takes.get(
        language, (args.word_takes, args.sentence_takes, args.said_wrong_takes))
    train_rows, held_rows = speech_data.content_texts(language)
    if args.limit:
        train_rows = train_rows[:: max(1, len(train_rows) // args.limit)][: args.limit]
    jobs, targets = training_jobs(train_rows, word_takes, sentence_takes, rng, targets_of, language)
    data = rendered(os.path.join(args.work, f"{prefix}speech-{DATA_VERSION}-{word_takes}-{sentence_takes}"
                                            f"{limited(args)}.pt"), jobs, targets, args.render_workers)
    if said_wrong_takes:
        # The forms of the evaluation's replacements: espeak's names over all content, per voice.
        forms = {voice: mispronunciations.espeak_forms([r for r in train_rows + held_rows if r["voice"] == voice])
                 for voice in speech_data.LANGUAGES[language].voices}
        jobs, targets = said_wrong_jobs(train_rows, forms, said_wrong_takes, said_wrong_rng, targets_of, language)
        extra = rendered(os.path.join(args.work, f"{prefix}said-wrong-{SAID_WRONG_VERSION}-{said_wrong_takes}"
                                                 f"{limited(args)}.pt"), jobs, targets, args.render_workers)
        data = {key: data[key] + extra[key] for key in data}
    return data


def limited(args):
    return f"-limit{args.limit}" if args.limit else ""


def batches(lengths, seconds, rng):
    """Takes of similar length together (little padding), about `seconds` of audio a batch."""
    order = sorted(range(len(lengths)), key=lambda i: (lengths[i], rng.random()))
    out, current, longest = [], [], 0
    for i in order:
        longest = max(longest, lengths[i])
        if current and longest * (len(current) + 1) > seconds * 16000:
            out.append(current)
            current, longest = [], lengths[i]
        current.append(i)
    if current:
        out.append(current)
    rng.shuffle(out)
    return out


class AugmentedBatches(torch.utils.data.Dataset):
    """One epoch's batches, augmented in worker processes while the model trains. Each batch
    has its own seed, so the result does not depend on which worker made it."""

    def __init__(self, plan, data, vocab, noise, seed, first=0):
        self.plan, self.data, self.vocab, self.noise, self.seed, self.first = plan, data, vocab, noise, seed, first

    def __len__(self):
        return len(self.plan) - self.first

    def __getitem__(self, i):
        # Batch k of the pass keeps its seed when a pass goes on from its middle.
        k = self.first + i
        torch.set_num_threads(1)
        return make_batch(self.plan[k], self.data, self.vocab, random.Random(self.seed * 100003 + k), self.noise)


def make_batch(indices, data, ids, rng, noise):
    waves = [speech_data.augment(data["waves"][i].to(torch.float32) / 32768.0, rng, data["waves"], noise)
             for i in indices]
    n = max(w.numel() for w in waves)
    audio = torch.zeros(len(waves), n)
    for k, w in enumerate(waves):
        audio[k, : w.numel()] = w
    input_lengths = torch.tensor([frames_for(w.numel()) for w in waves])
    labels = [[ids[c] for c in data["targets"][i]] for i in indices]
    target_lengths = torch.tensor([len(t) for t in labels])
    flat = torch.tensor([x for t in labels for x in t])
    return audio, input_lengths, flat, target_lengths


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--languages", type=lambda s: s.split(","), default=["de"],
                        help="the learning languages the model hears, e.g. de,en,fa (default: German alone)")
    parser.add_argument("--out", default=None, help="default: german/ for German alone, else shared/")
    parser.add_argument("--work", default=os.path.join(HERE, "work"))
    parser.add_argument("--epochs", type=int, default=EPOCHS, help="passes over the takes the schedule spans")
    parser.add_argument("--stop-after", type=int, default=None, help="end after this many passes")
    parser.add_argument("--width", type=int, default=WIDTH, help="channels of the convolutions")
    parser.add_argument("--dilations", type=lambda s: tuple(int(d) for d in s.split(",")), default=DILATIONS,
                        help="one residual convolution per dilation, e.g. 1,2,4,2,1")
    parser.add_argument("--word-takes", type=int, default=5)
    parser.add_argument("--sentence-takes", type=int, default=3)
    parser.add_argument("--said-wrong-takes", type=int, default=2,
                        help="per training word, phoneme renderings said right and said wrong (0: none)")
    parser.add_argument("--takes", type=language_takes, default={},
                        help="per language WORD:SENTENCE:SAID-WRONG takes instead of the three above, "
                             "e.g. de=4:2:2,fa=3:2:1")
    parser.add_argument("--limit", type=int, default=0,
                        help="train on this many texts per language only, spread over the content (a smoke run)")
    parser.add_argument("--batch-seconds", type=float, default=48.0)
    parser.add_argument("--lr", type=float, default=3e-3)
    parser.add_argument("--finish", type=finish_option, default=FINISH,
                        help="passes:peak of the second schedule after training from scratch (none: no second "
                             "schedule)")
    parser.add_argument("--start-from", default=None,
                        help="a model directory (PhonemeRecognizer.pt, phoneme_vocab.json) to go on training from")
    parser.add_argument("--threads", type=int, default=4)
    parser.add_argument("--render-workers", type=int, default=6)
    parser.add_argument("--workers", type=int, default=1, help="processes that augment batches")
    parser.add_argument("--keep-every", type=int, default=200,
                        help="keep the training state every this many batches too, not only after each pass (0: only then)")
    parser.add_argument("--stop-at-step", type=int, default=None, help="end after this many batches in all (a test's)")
    parser.add_argument("--state-dir", default=None,
                        help="where the state after each pass is kept, and a run with the same options and data "
                             "goes on from it (default: the work directory)")
    parser.add_argument("--reexport", action="store_true",
                        help="no training: export the model in --out again from its own weights, as this module's "
                             "code now exports it (same network options as it was trained with)")
    args = parser.parse_args()
    if args.out is None:
        args.out = os.path.join(HERE, "german" if args.languages == ["de"] else "shared")
    if args.reexport:
        reexport(args)
        return

    torch.manual_seed(SEED)
    data_rng, rng = random.Random(SEED), random.Random(SEED + 1)
    torch.set_num_threads(args.threads)
    torch.set_num_interop_threads(1)
    started = time.time()

    data, token_names = build_data(args, data_rng)
    # Every class the lexicons spell with, even one the training texts lack.
    vocab = make_vocabulary([c for t in data["targets"] for c in t] + vocabulary_tokens(
        token_names, {language: speech_data.lexicon_classes(language) for language in args.languages}))
    names = {i: c for c, i in vocab.items()}
    model = PhonemeRecognizer(len(vocab), width=args.width, dilations=args.dilations)
    if args.start_from:
        start_from(model, vocab, args.start_from)
    params = sum(p.numel() for p in model.parameters())
    print(f"{len(vocab)} tokens, {params / 1e6:.2f}M parameters", flush=True)

    noise = speech_data.NoiseBank(SEED)
    lengths = [w.numel() for w in data["waves"]]
    steps_per_epoch = len(batches(lengths, args.batch_seconds, random.Random(0)))
    total = steps_per_epoch * args.epochs
    optimizer = torch.optim.AdamW(model.parameters(), lr=args.lr, weight_decay=1e-2)
    schedule = torch.optim.lr_scheduler.OneCycleLR(optimizer, max_lr=args.lr, total_steps=total, pct_start=0.08)
    ctc = torch.nn.CTCLoss(blank=0, zero_infinity=True)
    step = 0
    state = TrainingState(args, vocab, lengths)
    first, done_batches, torch_rng = state.resume(model, optimizer, schedule, rng)
    if first or done_batches:
        step = first * steps_per_epoch + done_batches
        print(f"going on after pass {first} and {done_batches} batches of the next from {state.path}", flush=True)
    for epoch in range(first, args.epochs):
        model.train()
        epoch_loss, count = 0.0, 0
        # The draws as the pass began: a state kept in the middle of it draws the same plan again.
        pass_rng = rng.getstate()
        plan = AugmentedBatches(batches(lengths, args.batch_seconds, rng), data, vocab, noise, rng.randrange(2 ** 31),
                                done_batches)
        loader = torch.utils.data.DataLoader(plan, batch_size=None, shuffle=False, num_workers=args.workers,
                                             prefetch_factor=4)
        batches_of_pass = iter(loader)
        if torch_rng is not None:
            # The model's own draws go on as they were kept; the loader's draw at the start of
            # the pass (its workers' seeds, which shape nothing) came before them.
            torch.set_rng_state(torch_rng)
            torch_rng = None
        for audio, input_lengths, flat, target_lengths in batches_of_pass:
            log_probs = model(audio)
            loss = ctc(log_probs.transpose(0, 1), flat, input_lengths, target_lengths)
            optimizer.zero_grad()
            loss.backward()
            torch.nn.utils.clip_grad_norm_(model.parameters(), 5.0)
            optimizer.step()
            schedule.step()
            step += 1
            epoch_loss += loss.item()
            count += 1
            if step % 50 == 0:
                print(f"  step {step}/{total} loss {epoch_loss / count:.3f} ({(time.time() - started) / 60:.1f} min)",
                      flush=True)
            batch = step - epoch * steps_per_epoch
            if args.keep_every and batch % args.keep_every == 0 and batch < steps_per_epoch:
                state.save(epoch, model, optimizer, schedule, pass_rng, batch)
            if args.stop_at_step is not None and step >= args.stop_at_step:
                print(f"stopped at step {step}", flush=True)
                return
        done_batches = 0
        per = quick_per(model, data, names, noise)
        print(f"epoch {epoch + 1}: loss {epoch_loss / max(count, 1):.3f}, PER on 200 training takes {per:.1%}, "
              f"{(time.time() - started) / 60:.1f} min", flush=True)
        # Each pass's model goes to the work directory: --out only ever holds a finished run's.
        export(model, vocab, os.path.join(args.work, "after-pass", str(epoch + 1)))
        state.save(epoch + 1, model, optimizer, schedule, rng.getstate())
        if args.stop_after is not None and epoch + 1 >= args.stop_after:
            export(model, vocab, args.out)
            print(f"stopped after {epoch + 1} passes: {args.out}")
            return
    export(model, vocab, args.out)
    print(f"done in {(time.time() - started) / 60:.1f} min: {args.out}")
    if args.finish and not args.start_from:
        finish(args)


class TrainingState:
    """The whole training state after a pass, and every few batches within one (weights,
    optimizer, schedule, the draws still to come), so that a stopped run goes on from the last
    state kept and ends with the model a run through would have made. It belongs to one run: the options that shape the training and
    the takes it trains on name the file, and a run of other options or data starts afresh."""

    def __init__(self, args, vocab, lengths):
        key = repr((args.languages, sorted(args.takes.items()), args.word_takes, args.sentence_takes,
                    args.said_wrong_takes, args.limit, args.epochs, args.lr, args.width, tuple(args.dilations),
                    args.batch_seconds, args.start_from and os.path.abspath(args.start_from), sorted(vocab.items()),
                    len(lengths), sum(lengths), SEED))
        digest = hashlib.sha256(key.encode()).hexdigest()[:16]
        self.path = os.path.join(args.state_dir or args.work, f"training-state-{digest}.pt")

    def resume(self, model, optimizer, schedule, rng):
        """The passes done and the batches done of the next, with everything restored (the draws
        as that pass began), and the model's random state to set once that pass's loader is made
        (None: it is set); (0, 0, None) when there is no state of this run."""
        if not os.path.exists(self.path):
            return 0, 0, None
        saved = torch.load(self.path)
        model.load_state_dict(saved["model"])
        optimizer.load_state_dict(saved["optimizer"])
        schedule.load_state_dict(saved["schedule"])
        rng.setstate(saved["rng"])
        # A state kept after a pass only (before states were kept within one) has no batches.
        if not saved.get("batches"):
            torch.set_rng_state(saved["torch_rng"])
            return saved["passes"], 0, None
        return saved["passes"], saved["batches"], saved["torch_rng"]

    def save(self, passes, model, optimizer, schedule, rng_state, batches=0):
        """`rng_state` is the generator's state after `passes` passes, or as the pass began when
        `batches` of it are done."""
        os.makedirs(os.path.dirname(self.path), exist_ok=True)
        torch.save({"passes": passes, "batches": batches, "model": model.state_dict(),
                    "optimizer": optimizer.state_dict(),
                    "schedule": schedule.state_dict(), "rng": rng_state, "torch_rng": torch.get_rng_state()},
                   self.path + ".tmp")
        os.replace(self.path + ".tmp", self.path)


def finish_option(text):
    if text == "none":
        return None
    passes, peak = text.split(":")
    return int(passes), float(peak)


def finish(args):
    """The second schedule, from the model just written, in a process of its own: the same run as
    this script started by hand with `--start-from`, seeds included."""
    passes, peak = args.finish
    print(f"second schedule: {passes} passes at a peak of {peak:g}", flush=True)
    subprocess.run([sys.executable, os.path.abspath(__file__), "--start-from", args.out, "--out", args.out,
                    "--languages", ",".join(args.languages), "--limit", str(args.limit),
                    "--takes", ",".join(f"{k}={':'.join(map(str, v))}" for k, v in args.takes.items()),
                    "--epochs", str(passes), "--lr", repr(peak), "--finish", "none", "--work", args.work,
                    "--width", str(args.width), "--dilations", ",".join(str(d) for d in args.dilations),
                    "--word-takes", str(args.word_takes), "--sentence-takes", str(args.sentence_takes),
                    "--said-wrong-takes", str(args.said_wrong_takes), "--batch-seconds", repr(args.batch_seconds),
                    "--threads", str(args.threads), "--render-workers", str(args.render_workers),
                    "--workers", str(args.workers)] + (["--state-dir", args.state_dir] if args.state_dir else []),
                   check=True)


def start_from(model, vocab, directory):
    """The weights of an exported model of the same network and vocabulary."""
    if read_vocabulary(os.path.join(directory, "phoneme_vocab.json")) != vocab:
        raise SystemExit(f"{directory}: its vocabulary is not this training's")
    model.load_state_dict(load_scripted(os.path.join(directory, "PhonemeRecognizer.pt")).state_dict())


def reexport(args):
    vocab = read_vocabulary(os.path.join(args.out, "phoneme_vocab.json"))
    model = PhonemeRecognizer(len(vocab), width=args.width, dilations=args.dilations)
    start_from(model, vocab, args.out)
    export(model, vocab, args.out)
    edge, silence = exported_edges(model)
    print(f"exported again to {args.out}: {edge} samples of silence computed and {silence} counted at each end")


@contextlib.contextmanager
def as_exported(model):
    """The model in evaluation mode with the silence it adds once exported (a margin computed, the
    rest of the two seconds counted); training goes on with its own."""
    model.eval()
    saved = model.edge, model.silence
    model.edge, model.silence = exported_edges(model)
    try:
        yield model
    finally:
        model.edge, model.silence = saved


def quick_per(model, data, names, noise):
    """A rough progress figure: greedy-decode errors on 200 augmented training takes (all of a smaller run), as the
    exported model would make them."""
    errors = total = 0
    pick = random.Random(1)
    with torch.no_grad(), as_exported(model):
        for i in pick.sample(range(len(data["waves"])), min(200, len(data["waves"]))):
            wave = speech_data.augment(data["waves"][i].to(torch.float32) / 32768.0, random.Random(i), data["waves"],
                                       noise)
            got = greedy_decode(model(wave.unsqueeze(0))[0], names)
            errors += edit_distance(got, data["targets"][i])
            total += len(data["targets"][i])
    return errors / max(total, 1)


def export(model, vocab, out):
    os.makedirs(out, exist_ok=True)
    with as_exported(model):
        scripted = torch.jit.script(model)
    path = os.path.join(out, "PhonemeRecognizer.pt")
    torch.jit.save(scripted, path + ".tmp")
    os.replace(path + ".tmp", path)
    write_vocabulary(vocab, os.path.join(out, "phoneme_vocab.json"))


if __name__ == "__main__":
    main()
