# SPDX-License-Identifier: GPL-3.0-or-later
"""Words said wrong on purpose: one phone replaced by a sound of another class, or one of the
errors a language's learners commonly make. Training renders such words (training words only) so
the model hears the sound that was said rather than the word it knows; the evaluation renders
them (held-out words only) to measure how often the app's scoring catches the change.

A row is one text as phone_targets gives it: "classes", "tokens" and espeak's "names", one each
per phone, and its "voice". A change keeps the three lists in step: the token of a changed phone
is the sound said, which a model of several languages is trained on."""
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
# English and Persian sounds German has not, and Persian's own vowel pair.
LANGUAGE_CONFUSIONS = {
    "de": {},
    "en": {"θ": ["s", "t"], "ð": ["d", "z"], "w": ["v"], "æ": ["e", "a"], "eɪ": ["e", "i"], "oʊ": ["o", "u"],
           "tʃ": ["ʃ", "ts"], "dʒ": ["tʃ", "j"], "ʒ": ["ʃ", "z"]},
    "fa": {"a": ["ɑ", "e"], "ɑ": ["a", "o"], "q": ["g", "k"], "x": ["k", "h"], "ʔ": ["h"], "tʃ": ["ʃ"],
           "dʒ": ["ʒ", "j"], "ʒ": ["ʃ", "z"]},
}

# Final p, t, k said voiced: the voiced sound, which is also the letter spelled, espeak's name and
# the class.
FINAL_VOICED = {"p": "b", "t": "d", "k": "g"}
# A final voiced sound said voiceless, as German speakers of English do.
FINAL_DEVOICED = {"b": "p", "d": "t", "g": "k", "z": "s", "v": "f"}
# German espeak devoices these at the end of a word and before a voiceless sound, even in phoneme
# input (a final t said as d came out as t, with d as its target); the ";" after one keeps it voiced.
DEVOICED = {"b", "d", "g", "v"}
VOICELESS = {"p", "t", "k", "f", "s", "ʃ", "ç", "x", "ts", "pf", "h"}


def _final_voiced(row, k):
    """A final b, d or g said voiced: German says it as p, t, k."""
    c = row["classes"]
    return k == len(c) - 1 and c[k] in FINAL_VOICED and row["text"].lower().endswith(FINAL_VOICED[c[k]])


def _is(cls):
    return lambda r, k: r["classes"][k] == cls


# Per language, name: (does it apply at position k of the row, espeak name said instead (None:
# dropped), the class said instead (None: dropped), its token). German: English w is a short u
# glide, which a German model learns as u (it has no w): the v the word asks for is then heard
# missing; a model that knows English learns it as w.
ERRORS = {
    "de": {
        "schwa → ɛ": (lambda r, k: k == len(r["classes"]) - 1 and r["classes"][k] == "ə", "E", "e", "e"),
        "pf → f": (_is("pf"), "f", "f", "f"),
        "final b/d/g voiced": (_final_voiced, None, None, None),
        "dropped h": (_is("h"), None, None, None),
        "ç → ʃ": (_is("ç"), "S", "ʃ", "ʃ"),
        "voiced s → s": (_is("z"), "s", "s", "s"),
        "German w as English w": (lambda r, k: r["classes"][k] == "v" and "w" in r["text"].lower(), "w", "u", "w"),
    },
    # Vowel length is no error the classes tell (i covers iː and ɪ), so it is not measured.
    "en": {
        "θ → s": (_is("θ"), "s", "s", "s"),
        "θ → t": (_is("θ"), "t", "t", "t"),
        "ð → d": (_is("ð"), "d", "d", "d"),
        "ð → z": (_is("ð"), "z", "z", "z"),
        "w → v": (_is("w"), "v", "v", "v"),
        "final devoicing": (lambda r, k: k == len(r["classes"]) - 1 and r["classes"][k] in FINAL_DEVOICED,
                            None, None, None),
        "æ → e": (_is("æ"), "E", "e", "e"),
    },
    # q and ɣ are one class (q): saying one for the other is no error; learners say their own g.
    "fa": {
        "q/ɣ → g": (_is("q"), "g", "g", "g"),
        "dropped ʔ": (_is("ʔ"), None, None, None),
        "ɑ → a": (_is("ɑ"), "a", "a", "a"),
        "x → k": (_is("x"), "k", "k", "k"),
    },
}
ERROR_TYPES = ERRORS["de"]


def language_of(row):
    return row.get("language", "de")


def _most_common(counts):
    return max(counts, key=lambda f: (counts[f], f))


def espeak_forms(rows):
    """The most common espeak name (without stress) of each class, with the token it is most
    often written as."""
    counts = {}
    for r in rows:
        for c, name, token in zip(r["classes"], r["names"] or [], r.get("tokens") or r["classes"]):
            forms = counts.setdefault(c, {}).setdefault(name.lstrip(STRESS), {})
            bare = token.lstrip("ˈˌ")
            forms[bare] = forms.get(bare, 0) + 1
    out = {}
    for c, forms in counts.items():
        name = _most_common({f: sum(tokens.values()) for f, tokens in forms.items()})
        out[c] = (name, _most_common(forms[name]))
    return out


def usable(row):
    return bool(row["names"]) and len(row["classes"]) >= 3


def phonemes(names):
    return "[[" + "".join(names) + "]]"


def _changed(row, k, name, cls, token):
    """(espeak names, classes, tokens) of the row with position k said as `name` (None: dropped)."""
    names, classes = list(row["names"]), list(row["classes"])
    tokens = list(row.get("tokens") or row["classes"])
    if name is None:
        del names[k], classes[k], tokens[k]
    else:
        stress = names[k][: len(names[k]) - len(names[k].lstrip(STRESS))]
        if language_of(row) == "de" and name in DEVOICED and (k == len(classes) - 1 or classes[k + 1] in VOICELESS):
            name += ";"
        names[k] = stress + name
        classes[k] = cls
        tokens[k] = token
    return names, classes, tokens


def error_type_change(row, error, rng):
    """(position, names, classes, tokens) of the row said with the given learner error of its
    language, or None when the word has no place for it."""
    applies, name, cls, token = ERRORS[language_of(row)][error]
    positions = [k for k in range(len(row["classes"])) if applies(row, k)]
    if not positions:
        return None
    k = rng.choice(positions)
    if error == "final b/d/g voiced":
        name = cls = token = FINAL_VOICED[row["classes"][k]]
    if error == "final devoicing":
        name = cls = token = FINAL_DEVOICED[row["classes"][k]]
    return (k,) + _changed(row, k, name, cls, token)


def learner_error_changes(row, rng):
    """The row said with each learner error it has room for, one change per error."""
    changes = (error_type_change(row, error, rng) for error in ERRORS[language_of(row)])
    return [change for change in changes if change is not None]


def confusions(language):
    return {**CONFUSIONS, **LANGUAGE_CONFUSIONS[language]}


def replacement_change(row, forms, rng):
    """(position, names, classes, tokens) of the row with one phone replaced by a sound of
    another class, or None."""
    table = confusions(language_of(row))
    positions = [k for k, c in enumerate(row["classes"]) if any(x in forms for x in table.get(c, []))]
    if not positions:
        return None
    k = rng.choice(positions)
    replacement = next(x for x in table[row["classes"][k]] if x in forms)
    name, token = forms[replacement]
    return (k,) + _changed(row, k, name, replacement, token)


def any_change(row, forms, rng, error_share):
    """A learner error where the word has room for one (with probability `error_share`), else a
    replaced phone. Training draws from this."""
    if rng.random() < error_share:
        errors = list(ERRORS[language_of(row)])
        rng.shuffle(errors)
        for error in errors:
            change = error_type_change(row, error, rng)
            if change is not None:
                return change
    return replacement_change(row, forms, rng)
