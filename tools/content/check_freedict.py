#!/usr/bin/env python3
"""Cross-checks the word translations against Debian's FreeDict dictionaries.

Usage: check_freedict.py VOCAB_DIR TRANSLATIONS_DIR [--source deu|eng] [--pivot CODE] [--dicts DIR]
                         [--floor SHARE] [--floor-for CODE=SHARE ...] [--show N]

For every language whose folder TRANSLATIONS_DIR/<code> exists and for which DIR (default
/usr/share/dictd) holds freedict-<source>-<iso3>.index and .dict.dz (source: the learning
language, German by default), each headword that the dictionary
lists and whose translation has at least one single-word sense counts as checked; it agrees when
one of those single words stands among the dictionary's senses for the headword (case folded,
whole words). Prints, per language, the headwords checked, the share that agrees and the
dictionary's coverage of the vocabulary, and beside the share the stricter first-sense share: the
headwords whose translation's first single-word sense alone stands among the dictionary's senses (a
second word added beside the translation does not count there); with --show, N disagreeing
headwords to read by hand. The check points at disagreements worth reading: a translation is
changed only where it is wrong, never by adding the dictionary's word to it.
With --pivot (a learning language without dictionaries, Persian: --source eng --pivot en), the
dictionary is looked up under the single words of the headword's translation into the pivot
language instead of the headword: each such word the dictionary lists makes the headword listed,
and it agrees when one of its own translation's single words stands among the senses of any of
them. The pivot language itself is not checked.
Exits non-zero when a language's share is under its floor (--floor-for, else --floor; default 0:
report only) or a folder that has a dictionary cannot be read.
"""
import argparse
import gzip
import json
import os
import re
import sys

# The dictionaries' three-letter codes (the app names them the same way).
ISO3 = {"de": "deu", "en": "eng", "ar": "ara", "tr": "tur", "ku": "kur", "it": "ita", "pl": "pol",
        "ru": "rus", "es": "spa", "fr": "fra", "pt": "por", "nl": "nld", "sv": "swe"}
B64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
# Senses are split at these; a sense that is one word after dropping brackets is a single word.
SENSE_SPLIT = re.compile(r"[,;/]|\s+-\s+")
BRACKETS = re.compile(r"\([^)]*\)|\[[^]]*\]")
WORD = re.compile(r"[^\W\d_]+(?:['’-][^\W\d_]+)*")
# Arabic vowel signs and shadda split a word into pieces; the dictionary writes them, translations
# mostly do not.
ARABIC_MARKS = re.compile("[\u0610-\u061a\u064b-\u065f\u0670]")


def plain(text):
    return ARABIC_MARKS.sub("", text)


def without_article(word):
    """An Arabic noun also without its article: the dictionary gives الاسم for اسم."""
    return {word, word[2:]} if word.startswith("ال") and len(word) > 3 else {word}


def number(text):
    value = 0
    for ch in text:
        value = value * 64 + B64.index(ch)
    return value


class Dictionary:
    def __init__(self, index_path, dict_path):
        self.entries = {}
        with open(index_path, encoding="utf-8") as f:
            for line in f:
                parts = line.rstrip("\n").split("\t")
                if len(parts) >= 3 and not parts[0].startswith("00database"):
                    self.entries.setdefault(parts[0].casefold(), []).append((number(parts[1]), number(parts[2])))
        with gzip.open(dict_path) as f:
            self.data = f.read()

    def words(self, headword):
        """Every word of every sense the dictionary gives for the headword (its first line skipped)."""
        found = set()
        for offset, length in self.entries.get(headword.casefold(), []):
            text = self.data[offset:offset + length].decode("utf-8", "replace")
            body = text.split("\n", 1)[1] if "\n" in text else ""
            for w in WORD.findall(plain(body)):
                found.update(without_article(w.casefold()))
        return found

    def has(self, headword):
        return headword.casefold() in self.entries


PARTICLES = {"to", "il", "la", "lo", "el", "le", "un", "una"}
# German translations of English nouns carry their article ("das Haus").
PARTICLES_FOR = {"de": PARTICLES | {"der", "die", "das"}}


def single_words(translation, code=None):
    out = []
    particles = PARTICLES_FOR.get(code, PARTICLES)
    for sense in SENSE_SPLIT.split(BRACKETS.sub(" ", plain(translation))):
        words = WORD.findall(sense)
        # "to go" and "la casa" are one word with a particle the dictionary may leave out.
        if len(words) == 2 and words[0].casefold() in particles:
            words = words[1:]
        if len(words) == 1:
            out.append(words[0].casefold())
    return out


def load_words(vocab_dir):
    words = []
    for name in sorted(os.listdir(vocab_dir)):
        if name.endswith(".json"):
            with open(os.path.join(vocab_dir, name), encoding="utf-8") as f:
                words.extend(json.load(f)["words"])
    return words


def load_translations(folder):
    translations = {}
    for name in sorted(os.listdir(folder)):
        if name.endswith(".json"):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                translations.update(json.load(f))
    return translations


def check_language(code, headwords, folder, dictionary, pivot=None):
    """pivot: headword -> the words to look up instead of it (its translation's single words)."""
    translations = load_translations(folder)
    listed = checked = agreed = first = 0
    disagreeing = []
    for word in headwords:
        keys = pivot.get(word, []) if pivot is not None else [word]
        keys = [k for k in keys if dictionary.has(k)]
        if not keys or word not in translations:
            continue
        listed += 1
        mine = single_words(translations[word][0], code)
        if not mine:
            continue
        checked += 1
        senses = set().union(*(dictionary.words(k) for k in keys))
        if mine[0] in senses:
            first += 1
        if any(w in senses for w in mine):
            agreed += 1
        else:
            disagreeing.append((word, translations[word][0], sorted(senses)[:12]))
    return listed, checked, agreed, first, disagreeing


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument("vocab_dir")
    parser.add_argument("translations_dir")
    parser.add_argument("--source", default="deu", help="the learning language's three-letter code")
    parser.add_argument("--pivot", help="the translation language whose words are looked up instead of the headwords")
    parser.add_argument("--dicts", default="/usr/share/dictd")
    parser.add_argument("--floor", type=float, default=0.0)
    parser.add_argument("--floor-for", action="append", default=[], metavar="CODE=SHARE")
    parser.add_argument("--show", type=int, default=0)
    args = parser.parse_args(argv[1:])
    floors = {}
    for item in args.floor_for:
        code, _, share = item.partition("=")
        floors[code] = float(share)
    headwords = load_words(args.vocab_dir)
    pivot = None
    if args.pivot:
        pivot_translations = load_translations(os.path.join(args.translations_dir, args.pivot))
        pivot = {word: single_words(value[0], args.pivot) for word, value in pivot_translations.items()}
    failed = False
    print(f"{'lang':5} {'listed':>7} {'checked':>8} {'agree':>7}  share   first   coverage")
    for code in sorted(os.listdir(args.translations_dir)):
        folder = os.path.join(args.translations_dir, code)
        iso = ISO3.get(code)
        base = os.path.join(args.dicts, f"freedict-{args.source}-{iso}") if iso else None
        if not os.path.isdir(folder) or not base or not os.path.exists(base + ".index") or code == args.pivot:
            continue
        try:
            dictionary = Dictionary(base + ".index", base + ".dict.dz")
            listed, checked, agreed, first, disagreeing = check_language(code, headwords, folder, dictionary, pivot)
        except (OSError, ValueError, KeyError) as e:
            print(f"{code}: cannot be checked: {e}")
            failed = True
            continue
        share = agreed / checked if checked else 0.0
        first_share = first / checked if checked else 0.0
        print(f"{code:5} {listed:7} {checked:8} {agreed:7}  {share:6.1%}  {first_share:6.1%}  {listed / len(headwords):6.1%}")
        for word, mine, senses in disagreeing[:args.show]:
            print(f"    {word}: {mine!r}; dictionary: {', '.join(senses)}")
        floor = floors.get(code, args.floor)
        if checked and share < floor:
            print(f"    {code}: {share:.1%} agree, under the floor of {floor:.0%}")
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
