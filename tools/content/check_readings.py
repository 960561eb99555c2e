#!/usr/bin/env python3
"""Lists the Persian lexicon's readings that its transliteration does not bear out, to be read.

Usage: check_readings.py LEXICON VOCAB_DIR [--accepted FILE]

Every headword's lexicon phones are set beside the phone classes its transliteration ("tl") spells
(â as ɑ, ch as tʃ, kh as x, gh as q, ' as ʔ, ey as e j, ow as o, y as j, a doubled consonant twice;
the ezafe and silent final h as written; ' after a vowel and before a consonant, and a catch at
the word's start, as the lexicon says them: a longer vowel, and a glottal onset either way). The differences a speaker hears are listed by kind: two
vowels with no glide between them (دریا said da-ri-â, not dar-yâ), a doubled consonant said once
(تکه), a glottal stop the transliteration does not have (or lacks), و between the words of a pair
said va where the transliteration says o (آب و هوا), and any other difference. A checker points at
what to read: a difference that is right (a vowel the transliteration writes in its formal form) is
listed in FILE, "<headword>  # why", and no longer shown; a listed headword that reads as its
transliteration says is shown. Exits non-zero when anything is shown.
"""
import json
import pathlib
import re
import sys
import unicodedata

VOWELS = {"a", "ɑ", "e", "i", "o", "u"}
TL_SOUNDS = [("ch", "tʃ"), ("kh", "x"), ("zh", "ʒ"), ("sh", "ʃ"), ("gh", "q"), ("ey", "e j"), ("ow", "o"),
             ("â", "ɑ"), ("j", "dʒ"), ("y", "j"), ("'", "ʔ")]
TL_TOKEN = re.compile("|".join(re.escape(k) for k, _ in TL_SOUNDS) + r"|[a-z]")
SOUND = dict(TL_SOUNDS)


def lexicon_key(word):
    """The lexicon's key: lower case, letters and their marks only, composed."""
    kept = [c for c in word.lower() if c.isalpha() or unicodedata.category(c).startswith("M")]
    return unicodedata.normalize("NFC", "".join(kept))


def tl_phones(latin):
    phones = []
    for token in TL_TOKEN.findall(latin.lower()):  # a hyphen parts digraphs (ruz-hâ, not ruʒâ)
        phones += SOUND.get(token, token).split()
    return phones


def as_said(phones):
    """The catch after a vowel before a consonant is a longer vowel; one at the start is optional."""
    out = [p for i, p in enumerate(phones)
           if not (p == "ʔ" and 0 < i < len(phones) - 1 and phones[i - 1] in VOWELS and phones[i + 1] not in VOWELS)]
    return out[1:] if out[:1] == ["ʔ"] else out


def kinds(said, spelled, persian):
    found = []
    if any(a in VOWELS and b in VOWELS for a, b in zip(said, said[1:])):
        found.append("two vowels without a glide")
    doubled = {a for a, b in zip(spelled, spelled[1:]) if a == b and a not in VOWELS}
    if any(said.count(c) < spelled.count(c) for c in doubled):
        found.append("a doubled consonant said once")
    if said.count("ʔ") != spelled.count("ʔ"):
        found.append("a glottal stop the transliteration " + ("lacks" if said.count("ʔ") > spelled.count("ʔ") else "has"))
    if " و " in f" {persian} " and "o" in spelled and said.count("v") > spelled.count("v"):
        found.append("و said va where the pair says o")
    return found or ["other"]


def main(argv):
    args = argv[1:]
    accepted = set()
    if len(args) == 4 and args[2] == "--accepted":
        for raw in pathlib.Path(args[3]).read_text(encoding="utf-8").splitlines():
            if raw.split("#", 1)[0].strip():
                accepted.add(raw.split("#", 1)[0].strip())
        args = args[:2]
    if len(args) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    words = json.loads(pathlib.Path(args[0]).read_text(encoding="utf-8"))["words"]
    shown, by_kind, needed = [], {}, set()
    for path in sorted(pathlib.Path(args[1]).glob("*.json")):
        for word, record in json.loads(path.read_text(encoding="utf-8"))["words"].items():
            said, spelled = words.get(lexicon_key(word)), tl_phones(record.get("tl", ""))
            if said is None or as_said(said) == as_said(spelled):
                continue
            if word in accepted:
                needed.add(word)
                continue
            for kind in kinds(said, spelled, word):
                by_kind[kind] = by_kind.get(kind, 0) + 1
            shown.append(f"{word} ({record.get('tl')}): {' '.join(said)} | {' '.join(spelled)}: "
                         + ", ".join(kinds(said, spelled, word)))
    shown += [f"accepted: {word!r} reads as its transliteration says or is gone" for word in sorted(accepted - needed)]
    for line in shown:
        print(line)
    kinds_seen = ", ".join(f"{k} {n}" for k, n in sorted(by_kind.items()))
    print(f"{len(shown)} problem(s)" + (f"; readings to read: {kinds_seen}" if kinds_seen else ""))
    return 1 if shown else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
