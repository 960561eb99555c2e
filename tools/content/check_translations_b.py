#!/usr/bin/env python3
"""Checks the word translation files against the vocabulary files.

usage: check_translations_b.py VOCAB_DIR TRANSLATIONS_DIR

Every translations/<code>/NN-<world>.json must load as a JSON object whose keys are exactly the word keys
of vocab/NN-<world>.json, each mapped to two non-empty strings. Letters are checked per language so that
a Russian letter in a Ukrainian text (or the other way round) or a stray Latin word in Cyrillic is caught.
"""
import json
import os
import re
import sys

LETTERS = {
    # letters that must not appear in a language's texts
    'uk': re.compile(r'[ыэъёЫЭЪЁa-zA-Z]'),
    'ru': re.compile(r'[іїєґІЇЄҐa-zA-Z]'),
    'pl': re.compile(r'[\u0400-\u04FF]'),
}
# level names such as "A2" are written in Latin letters in every language
LEVEL = re.compile(r'\b[ABC][12]\b')


def check_file(vocab_path, tr_path, code):
    problems = []
    words = json.load(open(vocab_path, encoding='utf-8'))['words']
    try:
        tr = json.load(open(tr_path, encoding='utf-8'))
    except (OSError, ValueError) as e:
        return [f'{tr_path}: unreadable: {e}']
    if not isinstance(tr, dict):
        return [f'{tr_path}: top level is not an object']
    for w in sorted(set(words) - set(tr)):
        problems.append(f'{tr_path}: missing word {w!r}')
    for w in sorted(set(tr) - set(words)):
        problems.append(f'{tr_path}: word not in vocabulary {w!r}')
    bad = LETTERS.get(code)
    for w, v in tr.items():
        if not (isinstance(v, list) and len(v) == 2 and all(isinstance(s, str) and s.strip() for s in v)):
            problems.append(f'{tr_path}: {w!r}: expected two non-empty strings, got {v!r}')
            continue
        if bad:
            for s in v:
                m = bad.search(LEVEL.sub('', s))
                if m:
                    problems.append(f'{tr_path}: {w!r}: unexpected letter {m.group()!r} in {s!r}')
    return problems


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    vocab_dir, tr_dir = sys.argv[1:]
    worlds = sorted(f for f in os.listdir(vocab_dir) if f.endswith('.json'))
    problems = []
    complete = {}
    for code in sorted(os.listdir(tr_dir)):
        if not os.path.isdir(os.path.join(tr_dir, code)):
            continue
        for f in sorted(os.listdir(os.path.join(tr_dir, code))):
            if f not in worlds:
                problems.append(f'{code}/{f}: no such vocabulary file')
        for world in worlds:
            path = os.path.join(tr_dir, code, world)
            if not os.path.exists(path):
                continue
            p = check_file(os.path.join(vocab_dir, world), path, code)
            problems += p
            if not p:
                complete.setdefault(code, []).append(world)
    for p in problems:
        print(p)
    for code in sorted(complete):
        print(f'{code}: {len(complete[code])}/{len(worlds)} worlds complete')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
