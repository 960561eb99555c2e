# SPDX-License-Identifier: GPL-3.0-or-later
"""Words said wrong on purpose: one phone replaced by a sound of another class, or one of the
errors German learners commonly make. Training renders such words (training words only) so the
model hears the sound that was said rather than the word it knows; the evaluation renders them
(held-out words only) to measure how often the app's scoring catches the change."""
STRESS = "',"

# Sounds a learner puts in place of each class, by the class they belong to; the first one
# espeak can say is used.
CONFUSIONS = {
    "a": ["o", "e", "ə"], "e": ["i", "a"], "i": ["e", "y"], "o": ["u", "a", "ø"], "u": ["o", "y"],
    "y": ["u", "i"], "ø": ["o", "e"], "ə": ["e", "a"], "ɐ": ["e", "o"], "aɪ": ["a", "e"],
    "aʊ": ["o", "a"], "ɔʏ": ["o", "aɪ"],
    "r": ["l"], "l": ["r", "n"], "ç": ["ʃ", "k"], "x": ["k", "h"], "ʃ": ["s"], "s": ["ʃ", "z"],
    "z": ["s", "ts"], "ts": ["s", "z"], "v": ["f", "b"], "f": ["p", "v"], "h": ["x"], "j": ["l"],
    "b": ["p", "v"], "d": ["t"], "g": ["k"], "p": ["b", "f"], "t": ["d", "k"], "k": ["g", "t"],
    "m": ["n"], "n": ["m", "l"], "ŋ": ["n"], "pf": ["f"],
}

# Final p, t, k said voiced: the voiced sound, which is also the letter spelled, espeak's name and
# the class.
FINAL_VOICED = {"p": "b", "t": "d", "k": "g"}
# espeak devoices these at the end of a word and before a voiceless sound, even in phoneme input
# (a final t said as d came out as t, with d as its target); the ";" after one keeps it voiced.
DEVOICED = {"b", "d", "g", "v"}
VOICELESS = {"p", "t", "k", "f", "s", "ʃ", "ç", "x", "ts", "pf", "h"}


def _final_voiced(row, k):
    """A final b, d or g said voiced: German says it as p, t, k."""
    c = row["classes"]
    return k == len(c) - 1 and c[k] in FINAL_VOICED and row["text"].lower().endswith(FINAL_VOICED[c[k]])


# name: (does it apply at position k of the row, espeak name said instead (None: dropped),
# the class said instead (None: dropped)). English w is a short u glide, so the model learns it as
# u: the v the word asks for is then heard missing.
ERROR_TYPES = {
    "schwa → ɛ": (lambda r, k: k == len(r["classes"]) - 1 and r["classes"][k] == "ə", "E", "e"),
    "pf → f": (lambda r, k: r["classes"][k] == "pf", "f", "f"),
    "final b/d/g voiced": (_final_voiced, None, None),
    "dropped h": (lambda r, k: r["classes"][k] == "h", None, None),
    "ç → ʃ": (lambda r, k: r["classes"][k] == "ç", "S", "ʃ"),
    "voiced s → s": (lambda r, k: r["classes"][k] == "z", "s", "s"),
    "German w as English w": (lambda r, k: r["classes"][k] == "v" and "w" in r["text"].lower(), "w", "u"),
}


def espeak_forms(rows):
    """The most common espeak name (without stress) of each class."""
    counts = {}
    for r in rows:
        for c, name in zip(r["classes"], r["names"] or []):
            bare = name.lstrip(STRESS)
            counts.setdefault(c, {}).setdefault(bare, 0)
            counts[c][bare] += 1
    return {c: max(forms, key=lambda f: (forms[f], f)) for c, forms in counts.items()}


def usable(row):
    return bool(row["names"]) and len(row["classes"]) >= 3


def phonemes(names):
    return "[[" + "".join(names) + "]]"


def _changed(row, k, name, cls):
    """(espeak names, classes) of the row with position k said as `name` (None: dropped)."""
    names, classes = list(row["names"]), list(row["classes"])
    if name is None:
        del names[k], classes[k]
    else:
        stress = names[k][: len(names[k]) - len(names[k].lstrip(STRESS))]
        if name in DEVOICED and (k == len(classes) - 1 or classes[k + 1] in VOICELESS):
            name += ";"
        names[k] = stress + name
        classes[k] = cls
    return names, classes


def error_type_change(row, error, rng):
    """(position, names, classes) of the row said with the given learner error, or None when the
    word has no place for it."""
    applies, name, cls = ERROR_TYPES[error]
    positions = [k for k in range(len(row["classes"])) if applies(row, k)]
    if not positions:
        return None
    k = rng.choice(positions)
    if error == "final b/d/g voiced":
        name = cls = FINAL_VOICED[row["classes"][k]]
    names, classes = _changed(row, k, name, cls)
    return k, names, classes


def learner_error_changes(row, rng):
    """The row said with each learner error it has room for, one change per error."""
    changes = (error_type_change(row, error, rng) for error in ERROR_TYPES)
    return [change for change in changes if change is not None]


def replacement_change(row, forms, rng):
    """(position, names, classes) of the row with one phone replaced by a sound of another class,
    or None."""
    positions = [k for k, c in enumerate(row["classes"]) if any(x in forms for x in CONFUSIONS.get(c, []))]
    if not positions:
        return None
    k = rng.choice(positions)
    replacement = next(x for x in CONFUSIONS[row["classes"][k]] if x in forms)
    names, classes = _changed(row, k, forms[replacement], replacement)
    return k, names, classes


def any_change(row, forms, rng, error_share):
    """A learner error where the word has room for one (with probability `error_share`), else a
    replaced phone. Training draws from this."""
    if rng.random() < error_share:
        errors = list(ERROR_TYPES)
        rng.shuffle(errors)
        for error in errors:
            change = error_type_change(row, error, rng)
            if change is not None:
                return change
    return replacement_change(row, forms, rng)
