#!/usr/bin/env python3
"""Checks the Latin transliteration of Persian headwords ("tl") and examples ("etl").

Usage: check_transliteration.py VOCAB_DIR [--homographs FILE]

Every word record must carry both, written in the course's scheme only: the vowels â a e o i u
(ey and ow as diphthongs), the consonants b p t s j ch h kh d z r zh sh gh f k g l m n v y, ' for
ع and hamze, a hyphen for the ezafe (-e, -ye), the plural -hâ and the prefix mi-; lower case, a
capital only at the start of a name. Its consonants must then match the Persian's letter by
letter: the Persian letters give the consonants they may stand for (ث س ص as s, ق غ as gh, و as
v or a vowel, ی as y or a vowel, a final ه as h or the silent e, ع and hamze as ' or nothing,
tanvin as n, the Arabic article's l before a letter it takes on as nothing), a doubled consonant
counts once, and the ezafe the Persian does not write is left
aside. One scheme throughout: a Persian word is transliterated the same way in every headword and
example (rowshan, never roshan beside it), unless FILE lists it as a homograph with its readings
("<word>: <reading> <reading> …  # why", like ببر: babr bebar). Exits non-zero on any problem and
prints each with both texts.
"""
import json
import pathlib
import re
import sys

# The scheme's letters; c only in ch, w only in the diphthong ow.
SCHEME = set("aâbcdefghijklmnoprstuvwyz")
BAD_C_OR_W = re.compile(r"c(?!h)|(?<!o)w")
CAPITAL_INSIDE = re.compile(r"(?<=[^\W\d_])[^\W\d_]*?[A-ZÂ]")
OTHER_SIGNS = set(" '-.,!?:;«»\"()0123456789۰۱۲۳۴۵۶۷۸۹")
DIGRAPHS = {"ch": "C", "kh": "X", "zh": "Z", "sh": "S", "gh": "G"}
TL_CONSONANTS = re.compile("|".join(DIGRAPHS) + r"|[bpdtsjhzrfkglmnvy']")
EZAFE = re.compile(r"-y?e\b")
PERSIAN_PUNCTUATION = re.compile(r"[،؟!.«»:؛,()]")
LATIN_PUNCTUATION = re.compile(r"[,?!.«»:;()\"]")

# What each Persian letter may stand for in the skeleton ("" = a vowel or nothing heard).
LETTER = {
    "ب": "b", "پ": "p", "ت": "t", "ط": "t", "ث": "s", "س": "s", "ص": "s", "ج": "j", "چ": "C",
    "ح": "h", "خ": "X", "د": "d", "ذ": "z", "ز": "z", "ض": "z", "ظ": "z", "ر": "r", "ژ": "Z",
    "ش": "S", "غ": "G", "ق": "G", "ف": "f", "ک": "k", "گ": "g", "ل": "l", "م": "m", "ن": "n",
    "\u064b": "n",  # tanvin: مثلاً, masalan
    "ك": "k",  # Arabic kaf and yeh read as Persian's; the spelling check names them
}
OPTIONAL = {"و": "v", "ی": "y", "ي": "y", "ع": "'", "ء": "'", "أ": "'", "ؤ": "'", "ئ": "'", "آ": "'", "ا": "'"}
ZWNJ = "\u200c"
# The letters that the Arabic article's l takes on (فارغ‌التحصیل, fâreghottahsil).
SUN_LETTERS = set("تثدذرزسشصضطظلن")


def is_assimilated_article(persian, i):
    starts_part = i < 2 or not persian[i - 2].isalpha()
    return persian[i] == "ل" and i >= 1 and persian[i - 1] == "ا" and starts_part and \
        i + 1 < len(persian) and persian[i + 1] in SUN_LETTERS


def skeleton_pattern(persian):
    """A regular expression that the transliteration's consonants must match in full."""
    parts = []
    for i, ch in enumerate(persian):
        if ch == "ه":
            # h, or the silent e at a word's end (خانه, khâne; خانه‌ها, khâne-hâ).
            at_end = i + 1 == len(persian) or not persian[i + 1].isalpha()
            parts.append("h*" if at_end else "h+")
        elif is_assimilated_article(persian, i):
            parts.append("l*")
        elif ch in LETTER:
            parts.append(re.escape(LETTER[ch]) + "+")
        elif ch in OPTIONAL:
            parts.append(re.escape(OPTIONAL[ch]) + "*")
    return "".join(parts)


def tl_skeleton(latin):
    text = EZAFE.sub("", latin.lower().replace("’", "'"))
    return "".join(DIGRAPHS.get(c, c) for c in TL_CONSONANTS.findall(text))


def scheme_problems(latin):
    problems = []
    letters = {c.lower() for c in latin if c.isalpha()}
    strange = sorted(letters - SCHEME) + sorted({c for c in latin if not c.isalpha() and c not in OTHER_SIGNS})
    if strange:
        problems.append(f"letters outside the scheme: {' '.join(strange)}")
    if BAD_C_OR_W.search(latin.lower()):
        problems.append("c outside ch or w outside ow")
    if CAPITAL_INSIDE.search(latin):
        problems.append("a capital inside a word")
    return problems


def check_pair(persian, latin):
    problems = scheme_problems(latin)
    if not problems and not re.fullmatch(skeleton_pattern(persian), tl_skeleton(latin)):
        problems.append(f"its consonants {tl_skeleton(latin)!r} do not match the Persian's")
    return problems


def word_readings(persian, latin):
    """Each Persian word with its reading (lower case, without the ezafe), when the two texts
    have as many words; else nothing, as the words cannot be paired."""
    words = PERSIAN_PUNCTUATION.sub(" ", persian).split()
    readings = [EZAFE.sub("", word).lower() for word in LATIN_PUNCTUATION.sub(" ", latin).split()]
    return list(zip(words, readings)) if len(words) == len(readings) else []


def read_homographs(path):
    homographs = {}
    for raw in pathlib.Path(path).read_text(encoding="utf-8").splitlines():
        line = raw.split("#", 1)[0].strip()
        if line:
            word, _, readings = line.partition(":")
            homographs[word.strip()] = set(readings.split())
    return homographs


def mixed_readings(readings, homographs):
    """Words read more than one way that are not homographs with exactly those readings."""
    problems = []
    for word, seen in sorted(readings.items()):
        listed = homographs.get(word)
        if len(seen) > 1 and not (listed and set(seen) <= listed):
            where = ", ".join(f"{reading} ({' / '.join(sorted(heads)[:2])})" for reading, heads in sorted(seen.items()))
            problems.append(f"{word!r} is transliterated two ways: {where}")
    for word, listed in sorted(homographs.items()):
        if len(readings.get(word, {})) < 2:
            problems.append(f"homographs: {word!r} is no longer read two ways")
    return problems


def main(argv):
    args = argv[1:]
    homographs = {}
    if len(args) == 3 and args[1] == "--homographs":
        homographs = read_homographs(args.pop())
        args.pop()
    if len(args) != 1:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    problems, count = [], 0
    readings = {}
    for path in sorted(pathlib.Path(args[0]).glob("*.json")):
        for word, record in json.loads(path.read_text(encoding="utf-8"))["words"].items():
            count += 1
            for field, persian in (("tl", word), ("etl", record.get("e", ""))):
                latin = record.get(field)
                if not isinstance(latin, str) or not latin.strip():
                    problems.append(f"{word!r}: no {field!r}")
                    continue
                problems += [f"{word!r}: {field} {latin!r} of {persian!r}: {p}" for p in check_pair(persian, latin)]
                for persian_word, reading in word_readings(persian, latin):
                    readings.setdefault(persian_word, {}).setdefault(reading, set()).add(word)
    problems += mixed_readings(readings, homographs)
    print(f"{count} words and examples, {len(problems)} problem(s)")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
