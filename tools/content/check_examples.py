#!/usr/bin/env python3
"""Checks that every example sentence shows its headword.

Usage: check_examples.py [--lang de|en|fa] VOCAB_DIR FORMS_FILE

German (the default): an example shows its headword when each of the headword's words (sich and
articles aside) appears in it as a form: the stem without its ending (Tisch in Tische, frag in
fragte), with its vowel changed (sprech in spricht, Vater in Väter), a separable verb split or in
its participle (steht … auf, aufgewacht).

English: each of the headword's words (articles and "to" aside) stands in the example as a whole
word, as it is or with a regular ending: -s, -es, -ies, -ves (knife, knives), -ed, -ied, -ing,
-er, -est, with a silent e dropped (making) or a final consonant doubled (stopped, bigger).

Persian: each of the headword's words stands in the example as a whole word (the non-joiner and
the hamze above left aside), as it is or with regular endings in their order: the plural -ها or
-ان (-یان after a vowel), the comparative -تر or the superlative and ordinal -ترین, -ین, -مین
(آخرین, پنجمین), the ezafe or indefinite -ی (-ای, -یی), and a possessive or "to be" ending
(-م, -ت, -ش, -مان, -تان, -شان, -ام, -ست …). A verb's
infinitive (the last word of a compound verb) shows as its past stem (the infinitive without -ن)
with می-, نمی-, ن- or ب- before it and a person ending or the participle's -ه after it; its
present forms (می‌روم for رفتن) are listed.

Forms that no rule finds (bin for sein, went for go, children for child) are listed in
FORMS_FILE as "headword: form", and that form must then stand in the example. Exits non-zero
on any example without its headword and on a listed form that its example lacks.
"""
import argparse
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


# Words of an English headword that its example need not show ("the bus stop", "to go").
ENGLISH_NOT_SHOWN = {"the", "a", "an", "to", "sb", "sth", "someone", "something", "one's"}
VOWELS = "aeiou"


def english_forms(word):
    """The regular inflected forms of one lower-case English word, the word itself included."""
    forms = {word}
    endings = ("s", "es", "ed", "ing", "er", "est")
    forms.update(word + ending for ending in endings)
    if word.endswith("e"):
        forms.update(word[:-1] + ending for ending in ("ed", "ing", "er", "est"))
    if len(word) > 2 and word.endswith("y") and word[-2] not in VOWELS:
        forms.update(word[:-1] + ending for ending in ("ies", "ied", "ier", "iest"))
    if word.endswith("ie"):
        forms.add(word[:-2] + "ying")  # lie, lying
    if word.endswith("fe"):
        forms.add(word[:-2] + "ves")
    elif word.endswith("f"):
        forms.add(word[:-1] + "ves")
    # One vowel before one final consonant doubles it: stop, stopped; big, bigger.
    if (len(word) >= 3 and word[-1] not in VOWELS + "wxy" and word[-2] in VOWELS
            and word[-3] not in VOWELS):
        forms.update(word + word[-1] + ending for ending in ("ed", "ing", "er", "est"))
    return forms


def english_example_shows(headword, example):
    tokens = {t.lower() for t in LETTERS.findall(example)}
    words = [w.lower() for w in LETTERS.findall(headword)]
    shown = [w for w in words if w not in ENGLISH_NOT_SHOWN] or words
    return all(english_forms(w) & tokens for w in shown)


# Left out when Persian words are compared: the non-joiner, the hamze above a silent h (خانهٔ),
# tanvin (مثلاً), the kasra that marks an ezafe (نامِ خانوادگی) and the damma of و said o (آب وُ هوا).
PERSIAN_MARKS = re.compile("[\u200c\u0654\u064b\u0650\u064f]")
PERSIAN_ENDINGS = re.compile("(ها|یان|ان)?(ترین|تر|مین|ین)?(ی|ای|یی)?(م|ت|ش|مان|تان|شان|ام|ات|اش|یم|ید|ند|ایم|اید|اند|ست|است)?")
PERSIAN_VERB_PREFIXES = ("", "می", "نمی", "ن", "ب")
PERSIAN_VERB_ENDINGS = re.compile("(م|ی|یم|ید|ند|ن|ه(ام|ای|ایم|اید|اند|است)?)?")


def persian_tokens(text):
    return LETTERS.findall(PERSIAN_MARKS.sub("", text))


def persian_word_shown(word, tokens):
    return any(t.startswith(word) and PERSIAN_ENDINGS.fullmatch(t[len(word):]) for t in tokens)


def persian_verb_shown(infinitive, tokens):
    stem = infinitive[:-1]
    stems = {stem, "یا" + stem[1:]} if stem.startswith("آ") else {stem}  # آمد, نیامد
    for token in tokens:
        for prefix in PERSIAN_VERB_PREFIXES:
            for form in stems:
                start = prefix + (form if prefix else stem)
                if token.startswith(start) and PERSIAN_VERB_ENDINGS.fullmatch(token[len(start):]):
                    return True
    return False


def persian_example_shows(headword, example, verb=False):
    tokens = persian_tokens(example)
    words = persian_tokens(headword)
    if verb and words and words[-1].endswith("ن"):
        return (all(persian_word_shown(w, tokens) for w in words[:-1])
                and persian_verb_shown(words[-1], tokens))
    return all(persian_word_shown(w, tokens) for w in words)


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
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--lang", choices=("de", "en", "fa"), default="de")
    parser.add_argument("vocab_dir", type=pathlib.Path)
    parser.add_argument("forms_file", type=pathlib.Path)
    args = parser.parse_args(argv[1:])
    shows_headword = english_example_shows if args.lang == "en" else example_shows
    # English sentences begin with a capital, so a listed form is found in any case.
    flags = re.IGNORECASE if args.lang == "en" else 0
    problems = []
    forms = read_forms(args.forms_file, problems)
    examples, verbs = {}, set()
    for path in sorted(args.vocab_dir.glob("*.json")):
        for word, record in json.loads(path.read_text(encoding="utf-8"))["words"].items():
            examples[word] = record["e"]
            if record.get("s") == "v":
                verbs.add(word)
    if args.lang == "fa":
        def shows_headword(word, example):
            return persian_example_shows(word, example, word in verbs)
    for word, example in examples.items():
        if word in forms:
            if not re.search(r"\b" + re.escape(forms[word]) + r"\b", example, flags):
                problems.append(f"{word!r}: its listed form {forms[word]!r} is not in {example!r}")
        elif not shows_headword(word, example):
            problems.append(f"{word!r}: no form of it in {example!r} (list an irregular form in {args.forms_file.name})")
    for word in forms:
        if word not in examples:
            problems.append(f"{args.forms_file.name}: {word!r} is no headword")
    print(f"{len(examples)} examples, {len(forms)} with a listed form, {len(problems)} problem(s)")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
