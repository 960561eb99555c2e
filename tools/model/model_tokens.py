# SPDX-License-Identifier: GPL-3.0-or-later
"""The tokens of a phoneme model of one or several learning languages. Each token is the name of
a phone class, and the app's class map reads the model for one language at a time, reducing every
token to that language's class (core's phone classes, through quendal_model_tool). One language:
its classes are the tokens. Several: a sound whose class is finer in one of them keeps the finer
name, so every language's class map still finds its class in it. Persian tells ɑ from a and ʔ
from t; the shared classes put ɑ in a and ʔ in t, and English tells æ from a, which Persian puts
in a. The tokens ɑ, ʔ and æ are then each a column of their own: English reads the ɑ column as
its a and the ʔ column as its t, Persian reads æ as its a, and a take is trained on the sound it
says, whichever language says it."""
import speech_data


class TokenNames:
    """Recognizer token (espeak's sound as the phonemizer writes it, or a class name) → the
    model's token for it, for the model's languages."""

    def __init__(self, languages):
        self.languages = list(languages)
        self._names = {}

    def _classes(self, tokens):
        return {language: speech_data.token_classes(tokens, language) for language in self.languages}

    def add(self, tokens):
        """Names the tokens not named yet (one call of the tool per language)."""
        todo = sorted({t for t in tokens if t not in self._names})
        if not todo:
            return
        classes = self._classes(todo)
        candidates = sorted({classes[language][t] for t in todo for language in self.languages})
        candidate_classes = self._classes(candidates)
        for t in todo:
            wanted = [classes[language][t] for language in self.languages]
            fits = [c for c in dict.fromkeys(wanted)
                    if all(candidate_classes[language][c] == w for language, w in zip(self.languages, wanted))]
            # No class name fits every language: the first language's class (a sound the others lack).
            self._names[t] = fits[0] if fits else wanted[0]

    def __call__(self, tokens):
        self.add(tokens)
        return [self._names[t] for t in tokens]


def vocabulary_tokens(names, lexicon_classes):
    """Every class each language's lexicon spells with, named for the model: the app leaves a word
    unscored when its class map misses one of the word's classes. `lexicon_classes` maps a
    language to its classes."""
    return sorted({t for classes in lexicon_classes.values() for t in names(classes)})
