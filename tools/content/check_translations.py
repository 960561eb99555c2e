#!/usr/bin/env python3
"""Check translation files against the vocabulary world files.

Usage: check_translations.py VOCAB_DIR TRANSLATIONS_DIR [CODE ...]

For every world file NN-<world>.json in VOCAB_DIR and every language code
(default: every sub-directory of TRANSLATIONS_DIR), the file
TRANSLATIONS_DIR/<code>/NN-<world>.json must be a JSON object with exactly
the world's word keys, each mapped to [word translation, example translation],
both non-empty strings written in the language's script. Exits non-zero on
any problem.
"""
import json
import os
import re
import sys

# Codes such as level names (A2, B1) stay in Latin letters in any script.
LATIN_CODE = re.compile(r"\b[A-Z]{1,4}[0-9]*\b")


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


# Letters that betray the wrong alphabet: Russian-only letters in Ukrainian and the reverse.
FOREIGN_LETTERS = {
    "uk": re.compile(r"[ыэъёЫЭЪЁ]"),
    "ru": re.compile(r"[іїєґІЇЄҐ]"),
}
NON_LATIN = ("ar", "fa", "uk", "ru")
# Persian writes the ezafe after a silent h one way in every file: a non-joiner and ی (خانه‌ی),
# not the hamze above (خانهٔ) nor the joined letter ۀ.
HAMZE_EZAFE = re.compile("\u0647\u0654|\u06c0")


def script_problems(code, key, text):
    """Flags text typed in the wrong script, e.g. Arabic punctuation in Turkish."""
    arabic = any("\u0600" <= ch <= "\u06ff" for ch in text)
    cyrillic = any("\u0400" <= ch <= "\u04ff" for ch in text)
    latin = any(ch.isascii() and ch.isalpha() for ch in LATIN_CODE.sub("", text))
    problems = []
    if code in NON_LATIN and latin:
        problems.append(f"{key!r}: Latin letters in {text!r}")
    if code not in ("ar", "fa") and arabic:
        problems.append(f"{key!r}: Arabic-script characters in {text!r}")
    if code not in ("uk", "ru") and cyrillic:
        problems.append(f"{key!r}: Cyrillic letters in {text!r}")
    if code == "fa" and HAMZE_EZAFE.search(text):
        problems.append(f"{key!r}: the ezafe after a silent h with the hamze, not a non-joiner and ی, in {text!r}")
    foreign = FOREIGN_LETTERS.get(code)
    if foreign and foreign.search(text):
        problems.append(f"{key!r}: letters of another alphabet in {text!r}")
    return problems


def check_file(words, path, code):
    problems = []
    if not os.path.exists(path):
        return ["missing"]
    try:
        data = load(path)
    except (ValueError, UnicodeDecodeError) as e:
        return [f"not valid JSON: {e}"]
    if not isinstance(data, dict):
        return ["top level is not an object"]
    expected = set(words)
    missing = [k for k in words if k not in data]
    extra = [k for k in data if k not in expected]
    if missing:
        problems.append(f"missing keys: {missing}")
    if extra:
        problems.append(f"keys not in the world file: {extra}")
    for key, value in data.items():
        if (not isinstance(value, list) or len(value) != 2
                or not all(isinstance(s, str) and s.strip() for s in value)):
            problems.append(f"{key!r}: value must be two non-empty strings")
            continue
        for text in value:
            problems.extend(script_problems(code, key, text))
    return problems


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    vocab_dir, tr_dir, codes = argv[1], argv[2], argv[3:]
    if not codes:
        codes = sorted(d for d in os.listdir(tr_dir)
                       if os.path.isdir(os.path.join(tr_dir, d)))
    worlds = sorted(f for f in os.listdir(vocab_dir) if f.endswith(".json"))
    failed = False
    for world in worlds:
        words = list(load(os.path.join(vocab_dir, world))["words"])
        for code in codes:
            problems = check_file(words, os.path.join(tr_dir, code, world), code)
            status = "ok" if not problems else "FAIL"
            print(f"{code}/{world}: {status} ({len(words)} words)")
            for p in problems:
                print(f"    {p}")
            failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
