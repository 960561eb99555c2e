#!/usr/bin/env python3
"""Checks the English lexicon's headwords against the CMU pronouncing dictionary.

Usage: check_cmudict.py LEXICON VOCAB_DIR DIFFERENCES [--dict CMUDICT]

Every headword of the vocabulary (VOCAB_DIR/*.json) must have the phones of one of the dictionary's
readings after the English phone classes (a phrase: its words' readings one after the other), or be
listed in DIFFERENCES as "<headword>: <reason>" ("#" starts a comment). The dictionary is Debian's
(pocketsphinx-en-us, tools/setup.sh). Its readings are not marked for stress, so AH stands for the
strong ʌ (class ɐ) and the reduced ə alike; ER is ɐ, or ɐ and r where espeak-ng writes an r after it;
an r may be the r-coloured ɚ (class ɐ) espeak-ng says after a vowel ("fire"); an American t or d
between vowels may be the flap, which the classes file under r. A headword the lexicon lists under
its spelling key ("a.m.") is checked with that reading. Prints how many
headwords agree; exits non-zero naming each headword that differs without a listed reason, has no
entry, or is listed but agrees (or is no headword) now.
"""
import argparse
import functools
import json
import pathlib
import re
import sys

DICTIONARY = pathlib.Path("/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict")

# ARPAbet → the phone-class sequences it may stand for.
CLASSES = {
    "AA": [["a"]], "AE": [["æ"]], "AH": [["ɐ"], ["ə"]], "AO": [["o"]], "AW": [["aʊ"]], "AY": [["aɪ"]],
    "EH": [["e"]], "ER": [["ɐ"], ["ɐ", "r"]], "EY": [["eɪ"]], "IH": [["i"]], "IY": [["i"]], "OW": [["oʊ"]],
    "OY": [["ɔʏ"]], "UH": [["u"]], "UW": [["u"]],
    "B": [["b"]], "CH": [["tʃ"]], "D": [["d"], ["r"]], "DH": [["ð"]], "F": [["f"]], "G": [["g"]],
    "HH": [["h"]], "JH": [["dʒ"]], "K": [["k"]], "L": [["l"]], "M": [["m"]], "N": [["n"]], "NG": [["ŋ"]],
    "P": [["p"]], "R": [["r"], ["ɐ"]], "S": [["s"]], "SH": [["ʃ"]], "T": [["t"], ["r"]], "TH": [["θ"]],
    "V": [["v"]], "W": [["w"]], "Y": [["j"]], "Z": [["z"]], "ZH": [["ʒ"]],
}


def lexicon_key(word):
    return "".join(ch for ch in word.lower() if ch.isalpha())


def spelling_key(word):
    """The lexicon's spelling key: the key with the apostrophes and full stops between letters."""
    pieces = re.split(r"([.'’])", word)
    out, mark = "", ""
    for piece in pieces:
        if piece in (".", "'", "’"):
            mark = "'" if piece == "’" else piece
        elif lexicon_key(piece):
            out += (mark if out else "") + lexicon_key(piece)
            mark = ""
    return out


def read_dictionary(path):
    readings = {}
    for line in path.read_text(encoding="utf-8", errors="replace").splitlines():
        fields = line.split()
        if len(fields) < 2:
            continue
        word = re.sub(r"\(\d+\)$", "", fields[0])
        readings.setdefault(word, []).append(fields[1:])
    return readings


def matches(phones, arpabet):
    """True when the classes `phones` are one reading of the ARPAbet sequence."""
    phones, arpabet = tuple(phones), tuple(arpabet)

    @functools.lru_cache(maxsize=None)
    def match(i, j):
        if j == len(arpabet):
            return i == len(phones)
        for option in CLASSES.get(arpabet[j], []):
            # The flap (t or d read as r) only between two vowels.
            if option == ["r"] and arpabet[j] in ("T", "D") and not (0 < j < len(arpabet) - 1):
                continue
            if list(phones[i:i + len(option)]) == option and match(i + len(option), j + 1):
                return True
        return False
    return match(0, 0)


def words_of(headword):
    """The dictionary spellings of a headword's words: lower case, the full stop of "Ms." off."""
    return [w.strip(".,!?") for w in headword.lower().split()]


def readings_of(headword, dictionary):
    """Every reading of the headword (a phrase: its words' readings joined); None when a word
    has no entry."""
    out = [[]]
    for word in words_of(headword):
        found = dictionary.get(word) or (dictionary.get(word.replace("-", "")) if "-" in word else None)
        if found is None and "-" in word:
            parts = [dictionary.get(part) for part in word.split("-")]
            if all(parts):
                found = [sum(choice, []) for choice in _product(parts)]
        if found is None:
            return None
        out = [head + reading for head in out for reading in found]
        if len(out) > 256:
            out = out[:256]
    return out


def _product(lists):
    result = [[]]
    for options in lists:
        result = [head + [option] for head in result for option in options]
    return result


def read_differences(path):
    listed, problems = {}, []
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        word, sep, reason = line.partition(":")
        if not sep or not reason.strip():
            problems.append(f"{path.name}:{number}: expected '<headword>: <reason>'")
        else:
            listed[word.strip()] = reason.strip()
    return listed, problems


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument("lexicon", type=pathlib.Path)
    parser.add_argument("vocab", type=pathlib.Path)
    parser.add_argument("differences", type=pathlib.Path)
    parser.add_argument("--dict", type=pathlib.Path, default=DICTIONARY)
    args = parser.parse_args(argv[1:])
    if not args.dict.exists():
        print(f"{args.dict}: missing (Debian's pocketsphinx-en-us, tools/setup.sh installs it)", file=sys.stderr)
        return 2
    dictionary = read_dictionary(args.dict)
    lexicon = json.loads(args.lexicon.read_text(encoding="utf-8"))
    words, spellings = lexicon["words"], lexicon.get("spellings", {})
    headwords = [w for path in sorted(args.vocab.glob("*.json"))
                 for w in json.loads(path.read_text(encoding="utf-8"))["words"]]
    listed, problems = read_differences(args.differences)
    agreeing = 0
    for headword in headwords:
        phones = spellings.get(spelling_key(headword), words.get(lexicon_key(headword)))
        readings = readings_of(headword, dictionary)
        if phones is None:
            problems.append(f"{headword!r}: not in the lexicon")
        elif readings is not None and any(matches(phones, r) for r in readings):
            agreeing += 1
            if headword in listed:
                problems.append(f"{args.differences.name}: {headword!r} agrees with the dictionary now")
        elif headword not in listed:
            shown = " | ".join(" ".join(r) for r in readings[:4]) if readings else "no entry"
            problems.append(f"{headword!r}: {' '.join(phones)}; the dictionary: {shown}")
    for word in sorted(set(listed) - set(headwords)):
        problems.append(f"{args.differences.name}: {word!r} is no headword")
    print(f"{agreeing} of {len(headwords)} headwords agree with the dictionary; "
          f"{len(set(listed) & set(headwords))} listed differences")
    if problems:
        print("\n".join(problems))
        print(f"{len(problems)} problem(s)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
