#!/usr/bin/env python3
"""Spell-checks the course's texts with Debian's hunspell dictionaries.

Usage: check_spelling.py --dict de_DE --accepted FILE [--vocab DIR ...] [--text FILE ...] [--lang fa]

--vocab DIR   every headword and example of the world files DIR/*.json
--text FILE   every line of a text file (e.g. course-texts.txt)

A word hunspell does not know fails the check unless the accepted file lists it (or, for a
possessive such as "Olena's", its owner). That file holds one word per line, each under a
"## <reason>" heading that says why it is right although hunspell lacks it (a name, a new word,
a wrong option that a grammar card shows on purpose). Words of a gap ("ein__", "___") and endings
("-en") are no words and are skipped. Exits non-zero on any unknown word, on a listed word the
texts no longer use, or on a word listed without a reason; prints each unknown word with a text
it came from.

Persian (--lang fa): words split at the zero-width non-joiner as at spaces (Debian's list has few
joined forms), so an ending written after one ("ها", "ام") is a word of its own. Every text must
also keep the script's rules, each a fault of its own: Persian ی and ک (not Arabic ي, ك), no vowel
marks but tanvin and the hamze above (مثلاً, خانهٔ), no Arabic-Indic digits, and a non-joiner only
between two letters, never two in a row.
"""
import argparse
import json
import pathlib
import re
import subprocess
import sys

# Words: letters with inner hyphens or apostrophes (T-Shirt, geht's); digits and signs split them.
WORD = re.compile(r"[^\W\d_]+(?:['’-][^\W\d_]+)*")
POSSESSIVE = re.compile(r"['’]s$")

ZWNJ = "\u200c"
# Persian's rules of script: (what breaks it, what the fault says).
PERSIAN_SCRIPT = [
    (re.compile("[\u064a\u0643]"), "Arabic ي or ك (Persian writes ی, ک)"),
    # Harakat and the other Arabic marks; tanvin (U+064B) and the hamze above (U+0654) are written,
    # and the course's two reading marks are left out before this rule (COURSE_MARKS).
    (re.compile("[\u0610-\u061a\u064c-\u0653\u0655-\u065f\u0670]"), "a vowel mark"),
    (re.compile("[\u0660-\u0669]"), "Arabic-Indic digits (Persian writes ۰-۹)"),
    (re.compile(ZWNJ + ZWNJ), "two non-joiners in a row"),
    (re.compile(f"(?<![^\\W\\d_]){ZWNJ}|{ZWNJ}(?![^\\W\\d_])"), "a non-joiner not between two letters"),
]


# The marks the course writes where the letters do not tell what is said: a kasra at a word's end
# for the ezafe (نامِ خانوادگی) and a damma on و said o (آب وُ هوا). Anywhere else a mark is a fault.
COURSE_MARKS = re.compile("\u0650(?=[\\s.,!?،؛؟:»)]|$)|(?<!\\S)(و)\u064f(?!\\S)")


def script_problems(text):
    plain = COURSE_MARKS.sub(lambda m: m.group(1) or "", text)
    return [f"{fault} in {text!r}" for rule, fault in PERSIAN_SCRIPT if rule.search(plain)]


def words_of(text):
    """The words of a text, without gaps and endings."""
    for token in text.split():
        if "_" in token or token.startswith("-"):
            continue
        yield from WORD.findall(token)


def read_accepted(path, problems):
    accepted, reason = {}, None
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("# "):
            continue
        if line.startswith("## "):
            reason = line[3:].strip()
            continue
        if reason is None:
            problems.append(f"{path.name}:{number}: {line!r} stands under no '## <reason>' heading")
            continue
        accepted[line] = reason
    return accepted


def collect(args):
    """word -> first text it appears in; and every text."""
    texts = []
    for folder in args.vocab or []:
        for path in sorted(pathlib.Path(folder).glob("*.json")):
            for word, record in json.loads(path.read_text(encoding="utf-8"))["words"].items():
                texts += [word, record.get("e", "")]
    for path in args.text or []:
        texts += pathlib.Path(path).read_text(encoding="utf-8").splitlines()
    origin = {}
    for text in texts:
        for word in words_of(text):
            origin.setdefault(word, text)
    return origin, texts


def unknown_words(dictionary, words):
    out = subprocess.run(["hunspell", "-d", dictionary, "-l"], input="\n".join(words) + "\n",
                         capture_output=True, text=True, check=True).stdout
    return sorted(set(out.split()))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--dict", required=True)
    parser.add_argument("--accepted", required=True, type=pathlib.Path)
    parser.add_argument("--vocab", action="append")
    parser.add_argument("--text", action="append")
    parser.add_argument("--lang", choices=("de", "en", "fa"), default="de")
    args = parser.parse_args(argv[1:])
    problems = []
    accepted = read_accepted(args.accepted, problems)
    origin, texts = collect(args)
    if args.lang == "fa":
        for text in dict.fromkeys(texts):
            problems += script_problems(text)
    unknown = unknown_words(args.dict, list(origin))
    used = set(origin)
    for word in unknown:
        # An accepted name also covers its possessive ("Olena" for "Olena's").
        owner = POSSESSIVE.sub("", word)
        if word not in accepted and owner not in accepted:
            problems.append(f"unknown to hunspell {args.dict}: {word!r} in {origin.get(word, '?')!r}")
        used.add(owner)
    for word in accepted:
        if word not in used:
            problems.append(f"{args.accepted.name}: {word!r} is no longer used by any text")
    print(f"{len(origin)} distinct words, {len(unknown)} unknown to hunspell, "
          f"{len(accepted)} accepted with a reason")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
