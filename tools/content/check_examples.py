#!/usr/bin/env python3
"""Checks that every German example sentence shows its headword.

Usage: check_examples.py VOCAB_DIR FORMS_FILE

An example shows its headword when each of the headword's words (sich and articles aside)
appears in it as a form: the stem without its ending (Tisch in Tische, frag in fragte), with its
vowel changed (sprech in spricht, Vater in Väter), a separable verb split or in its participle
(steht … auf, aufgewacht). Forms that no rule finds (bin for sein, mag for mögen) are listed
in FORMS_FILE as "headword: form", and that form must then stand in the example. Exits non-zero
on any example without its headword and on a listed form that its example lacks.
"""
import json
import pathlib
import re
import sys

# Folded like the words they are compared with (zurück as zuruck).
SEPARABLE = sorted(("ab an auf aus bei ein fest fern her hin heraus herein hinaus los mit nach statt teil "
                    "vor vorbei weg weiter zu zuruck zusammen um durch wieder kennen spazieren kaputt").split(),
                   key=len, reverse=True)
NOT_SHOWN = {"sich", "der", "die", "das", "ein", "eine", "etwas", "jemanden", "jemandem"}
ENDINGS = ("ern", "eln", "en", "er", "es", "e", "n", "st", "t")
LETTERS = re.compile(r"[^\W\d_]+")


def fold(text):
    return text.lower().replace("ä", "a").replace("ö", "o").replace("ü", "u").replace("ß", "ss")


def stem(word):
    for ending in ENDINGS:
        if word.endswith(ending) and len(word) - len(ending) >= 3:
            return word[:-len(ending)]
    return word


def consonants(word):
    return re.sub(r"[aeiouy]", "", word)


def shows(word, tokens):
    """Whether a form of one folded word stands among the folded tokens."""
    base = stem(word)
    if any(base in token for token in tokens):
        return True
    skeleton = consonants(base)
    if len(skeleton) >= 3 and any(skeleton in consonants(token) for token in tokens):
        return True
    for prefix in SEPARABLE:
        rest = word[len(prefix):]
        if word.startswith(prefix) and len(rest) > 2:
            if prefix in tokens and shows(rest, tokens):
                return True
            participles = [t[len(prefix) + 2:] for t in tokens if t.startswith(prefix + "ge")]
            if participles and shows(rest, participles):
                return True
    return False


def example_shows(headword, example):
    tokens = [fold(t) for t in LETTERS.findall(example)]
    words = [fold(w) for w in LETTERS.findall(headword) if fold(w) not in NOT_SHOWN]
    return all(shows(w, tokens) for w in words)


def read_forms(path, problems):
    forms = {}
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        headword, _, form = line.partition(":")
        if not form.strip():
            problems.append(f"{path.name}:{number}: expected 'headword: form'")
            continue
        forms[headword.strip()] = form.strip()
    return forms


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    problems = []
    forms = read_forms(pathlib.Path(argv[2]), problems)
    examples = {}
    for path in sorted(pathlib.Path(argv[1]).glob("*.json")):
        for word, record in json.loads(path.read_text(encoding="utf-8"))["words"].items():
            examples[word] = record["e"]
    for word, example in examples.items():
        if word in forms:
            if not re.search(r"\b" + re.escape(forms[word]) + r"\b", example):
                problems.append(f"{word!r}: its listed form {forms[word]!r} is not in {example!r}")
        elif not example_shows(word, example):
            problems.append(f"{word!r}: no form of it in {example!r} (list an irregular form in {pathlib.Path(argv[2]).name})")
    for word in forms:
        if word not in examples:
            problems.append(f"{pathlib.Path(argv[2]).name}: {word!r} is no headword")
    print(f"{len(examples)} examples, {len(forms)} with a listed form, {len(problems)} problem(s)")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
