#!/usr/bin/env python3
"""Checks that a built lexicon gives words the phones expected of them.

Usage: check_lexicon.py LEXICON EXPECTED

EXPECTED holds "<lexicon key>: <phone class> <phone class> …" a line, "#" starts a comment; the key
is the word as the lexicon files it (a phrase without its spaces); a key with an apostrophe or a full
stop (we're, a.m) is a spelling key, found among the lexicon's spellings. Prints how many words were as
expected; exits non-zero naming each word the lexicon lacks or gives other phones.
"""
import json
import pathlib
import sys


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    lexicon = json.loads(pathlib.Path(argv[1]).read_text(encoding="utf-8"))
    words, spellings = lexicon["words"], lexicon.get("spellings", {})
    problems, checked = [], 0
    for number, raw in enumerate(pathlib.Path(argv[2]).read_text(encoding="utf-8").splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        key, sep, phones = line.partition(":")
        if not sep or not phones.split():
            problems.append(f"{argv[2]}:{number}: expected '<lexicon key>: <phone class> …'")
            continue
        key, expected = key.strip(), phones.split()
        checked += 1
        table = spellings if any(mark in key for mark in "'.") else words
        if key not in table:
            problems.append(f"{key!r}: not in the lexicon")
        elif table[key] != expected:
            problems.append(f"{key!r}: {' '.join(table[key])}, expected {' '.join(expected)}")
    if problems:
        print("\n".join(problems))
        print(f"{len(problems)} problem(s)")
        return 1
    print(f"{checked} words as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
