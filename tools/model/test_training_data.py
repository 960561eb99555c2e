#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Unit tests of the phoneme model's data for German, English and Persian (a ctest test): the
held-out split per language, the learner errors of each language on a few words, Persian texts
from the translations, and a token set that feeds every class of the three lexicons.

  QUENDAL_MODEL_TOOL=build/tools/quendal_model_tool /usr/bin/python3 tools/model/test_training_data.py

Needs espeak-ng and quendal_model_tool (QUENDAL_MODEL_TOOL, else build/tools/)."""
import os
import random
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mispronunciations  # noqa: E402
import speech_data  # noqa: E402
from model_tokens import TokenNames, vocabulary_tokens  # noqa: E402
import torch  # noqa: E402
from phoneme_model import load_scripted  # noqa: E402
from train_phoneme_model import voice_takes  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
LANGUAGES = ["de", "en", "fa"]


def row(text, voice, language):
    rows = speech_data.phone_targets([text], voice, language)
    assert len(rows) == 1, f"espeak-ng does not spell {text!r} in {voice}"
    return rows[0]


def spoken_classes(phonemes, voice, language):
    """The classes of what espeak-ng says for phoneme input "[[…]]"."""
    done = subprocess.run(["espeak-ng", "-v", voice, "-q", "--ipa", "--sep=_", phonemes], capture_output=True,
                          text=True, check=True)
    tokens = [t for t in done.stdout.strip().split("_") if t and not t.isdigit()]
    classes = speech_data.token_classes(tokens, language)
    return [classes[t] for t in tokens]


class HeldOutWords(unittest.TestCase):
    KEYS = [f"wort{k}" for k in range(4000)]

    def test_each_language_holds_out_its_share_by_its_own_hash(self):
        held = {language: {k for k in self.KEYS if speech_data.is_held_out_word(k, language)}
                for language in LANGUAGES}
        for language, keys in held.items():
            with self.subTest(language=language):
                self.assertAlmostEqual(len(keys) / len(self.KEYS), speech_data.HELD_OUT_SHARE, delta=0.015)
        # Independent splits: a word held out in one language is mostly trained in another.
        self.assertLess(len(held["en"] & held["fa"]), len(held["en"]) * 0.3)
        self.assertLess(len(held["de"] & held["en"]), len(held["de"]) * 0.3)

    def test_german_split_is_the_committed_models(self):
        # The ctest check's words were held out of the committed German model's training.
        with open(os.path.join(HERE, "check_words.txt"), encoding="utf-8") as f:
            words = [w.strip() for w in f if w.strip() and not w.startswith("#")]
        self.assertTrue(words)
        self.assertEqual([w for w in words if not speech_data.is_held_out_word(speech_data.word_key(w))], [])

    def test_a_sentence_with_a_held_out_word_is_never_trained(self):
        for language in ("en", "fa"):
            train, held = speech_data.content_texts(language)
            with self.subTest(language=language):
                self.assertTrue(held)
                self.assertTrue(all(speech_data.is_held_out_word(speech_data.word_key(r["text"]), language)
                                    for r in held))
                for r in train:
                    words = speech_data.words_of(r["text"])
                    held_out = [w for w in words if speech_data.is_held_out_word(speech_data.word_key(w), language)]
                    self.assertEqual(held_out, [], r["text"])

    def test_persian_words_keep_their_joiners_and_marks(self):
        for word in ("می‌کنم", "هفتهٔ", "کتاب"):
            self.assertTrue(speech_data.is_single_word(word), word)
        self.assertEqual(speech_data.words_of("خانم اشمیت معلم ماست."), ["خانم", "اشمیت", "معلم", "ماست"])


class PersianTexts(unittest.TestCase):
    CASES = [
        ("خانم؛ زن؛ همسر", ["خانم", "زن", "همسر"]),
        ("سلام (خودمانی)", ["سلام"]),
        ("عصر بخیر، شب بخیر (سلام)", ["عصر بخیر", "شب بخیر"]),
        ("سلام تام! از دیدنت خوشحالم.", ["سلام تام! از دیدنت خوشحالم."]),
        ("می‌توانم یک سؤال بپرسم؟", ["می‌توانم یک سؤال بپرسم؟"]),
    ]

    def test_translations_become_words_and_sentences_without_notes(self):
        for text, expected in self.CASES:
            with self.subTest(text=text):
                self.assertEqual(speech_data.persian_texts(text), expected)


class LearnerErrors(unittest.TestCase):
    """(language, voice, word, error, classes said, espeak name said at the changed phone or None)."""
    CASES = [
        ("en", "en-us", "think", "θ → s", ["s", "i", "ŋ", "k"], "s"),
        ("en", "en-us", "think", "θ → t", ["t", "i", "ŋ", "k"], "t"),
        ("en", "en-us", "this", "ð → d", ["d", "i", "s"], "d"),
        ("en", "en-us", "this", "ð → z", ["z", "i", "s"], "z"),
        ("en", "en-us", "window", "w → v", ["v", "i", "n", "d", "oʊ"], "v"),
        ("en", "en-us", "bad", "final devoicing", ["b", "æ", "t"], "t"),
        ("en", "en-us", "bad", "æ → e", ["b", "e", "d"], "E"),
        ("fa", "fa", "قرآن", "q/ɣ → g", ["g", "o", "r", "ʔ", "ɑ", "n"], "g"),
        ("fa", "fa", "قرآن", "dropped ʔ", ["q", "o", "r", "ɑ", "n"], None),
        ("fa", "fa", "قرآن", "ɑ → a", ["q", "o", "r", "ʔ", "a", "n"], "a"),
        ("fa", "fa", "خوب", "x → k", ["k", "u", "b"], "k"),
        ("de", "de", "Milch", "ç → ʃ", ["m", "i", "l", "ʃ"], "S"),
        ("de", "de", "Hose", "dropped h", ["o", "z", "ə"], None),
    ]

    def test_each_error_rewrites_the_phone_it_names(self):
        for language, voice, word, error, said, name in self.CASES:
            with self.subTest(word=word, error=error):
                r = row(word, voice, language)
                change = mispronunciations.error_type_change(r, error, random.Random(1))
                self.assertIsNotNone(change)
                k, names, classes, tokens = change
                self.assertEqual(classes, said)
                self.assertEqual(len(names), len(classes))
                self.assertEqual(len(tokens), len(classes))
                if name is None:
                    self.assertEqual(names, r["names"][:k] + r["names"][k + 1:])
                else:
                    self.assertEqual(names[k].lstrip(mispronunciations.STRESS), name)

    def test_an_error_without_room_in_the_word_gives_none(self):
        for language, voice, word, error in [("en", "en-us", "this", "θ → s"), ("fa", "fa", "خوب", "dropped ʔ"),
                                             ("en", "en-us", "think", "final devoicing")]:
            with self.subTest(word=word, error=error):
                change = mispronunciations.error_type_change(row(word, voice, language), error, random.Random(1))
                self.assertIsNone(change)

    def test_a_word_said_wrong_says_what_its_targets_say(self):
        # espeak says the changed names as the changed classes: the model is taught what it hears.
        for language, voice, word, error, said, name in self.CASES:
            with self.subTest(word=word, error=error):
                _, names, classes, _ = mispronunciations.error_type_change(row(word, voice, language), error,
                                                                           random.Random(1))
                self.assertEqual(spoken_classes(mispronunciations.phonemes(names), voice, language), classes)

    def test_british_voice_spells_with_english_classes(self):
        r = row("hot", "en-gb", "en")
        self.assertEqual(r["classes"], ["h", "a", "t"])


class TokenSet(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.names = TokenNames(LANGUAGES)
        cls.lexicons = {language: speech_data.lexicon_classes(language) for language in LANGUAGES}
        cls.tokens = vocabulary_tokens(cls.names, cls.lexicons)

    def test_every_class_of_each_lexicon_has_a_column(self):
        for language, classes in self.lexicons.items():
            read = speech_data.token_classes(self.tokens, language)
            with self.subTest(language=language):
                self.assertEqual(sorted(set(classes) - set(read.values())), [])

    def test_sounds_finer_in_one_language_keep_their_own_token(self):
        sounds = ["ɑː", "a", "æ", "ʔ", "t", "ɣ", "q"]
        named = dict(zip(sounds, self.names(sounds)))
        self.assertEqual(named, {"ɑː": "ɑ", "a": "a", "æ": "æ", "ʔ": "ʔ", "t": "t", "ɣ": "ɣ", "q": "q"})
        self.assertEqual(speech_data.token_classes(["ɑ", "ʔ", "æ"], "en"), {"ɑ": "a", "ʔ": "t", "æ": "æ"})
        self.assertEqual(speech_data.token_classes(["ɑ", "ʔ", "æ"], "fa"), {"ɑ": "ɑ", "ʔ": "ʔ", "æ": "a"})

    def test_german_alone_keeps_its_classes_as_tokens(self):
        german = TokenNames(["de"])
        self.assertEqual(german(["ɑː", "ʔ", "ç", "ts"]), ["a", "t", "ç", "ts"])
        self.assertEqual(vocabulary_tokens(german, {"de": self.lexicons["de"]}), self.lexicons["de"])


class VoiceTakes(unittest.TestCase):
    def test_takes_spread_over_a_languages_voices(self):
        for takes, expected in [(5, [3, 2]), (3, [2, 1]), (2, [1, 1]), (1, [1, 0])]:
            with self.subTest(takes=takes):
                got = [voice_takes({"voice": voice}, takes, "en") for voice in ("en-us", "en-gb")]
                self.assertEqual(got, expected)
        self.assertEqual(voice_takes({"voice": "de"}, 5, "de"), 5)


class StoppedTraining(unittest.TestCase):
    """A training stopped after a pass or within one, run again, goes on from its kept state and
    ends with the weights of a run straight through: the model's training spans several sittings."""

    def train(self, work, name, *extra):
        # A tiny network on a few texts: the same schedule, batches and draws as a real run. The
        # rendered speech is shared; each run keeps its state and model apart.
        out = os.path.join(work, name)
        done = subprocess.run([sys.executable, os.path.join(HERE, "train_phoneme_model.py"), "--limit", "3",
                               "--epochs", "2", "--finish", "none", "--width", "8", "--dilations", "1",
                               "--batch-seconds", "4", "--threads", "1", "--render-workers", "2", "--work", work,
                               "--state-dir", out, "--out", out, *extra], check=True, capture_output=True, text=True)
        model = os.path.join(out, "PhonemeRecognizer.pt")
        return load_scripted(model).state_dict() if os.path.exists(model) else None, done.stdout

    def test_a_stopped_run_ends_as_one_run_through(self):
        with tempfile.TemporaryDirectory() as work:
            whole, _ = self.train(work, "straight")
            for name, stop, said in [("between", ["--stop-after", "1"], "after pass 1 and 0 batches"),
                                     # Kept at batch 2, stopped after batch 3: batch 3 runs again.
                                     ("within", ["--keep-every", "2", "--stop-at-step", "3"],
                                      "after pass 0 and 2 batches")]:
                with self.subTest(name):
                    self.train(work, name, *stop)
                    resumed, log = self.train(work, name)
                    self.assertIn(said, log)
                    for key in whole:
                        self.assertTrue(torch.equal(resumed[key], whole[key]), key)


if __name__ == "__main__":
    unittest.main()
