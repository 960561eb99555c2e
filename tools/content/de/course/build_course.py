#!/usr/bin/env python3
"""Builds a learning language's course files from its plain-text sources.

Usage: build_course.py                      German: this folder into resources/ (built into the app)
       build_course.py --lang en|fa OUT_DIR English or Persian: tools/content/<lang>/course into
                                            OUT_DIR (the package's folder of the language, where
                                            build_content.py wrote)
       [--source DIR]                       course sources from DIR (a test's fixture); then nothing
                                            is written outside OUT_DIR

Sources are plain text, one record field per line; grammar texts carry a translation after " | "
(German course: English; English course: German; Persian course: English, a sentence's half as
"<transliteration> — <translation>", whose transliteration must match the Persian's consonants):
  grammar/*.txt            one grammar topic each (rule card, cards, their translations)
  dialogs-<level>.txt      dialogs of a level
  listening-<level>.txt    listening texts of a level
  reading-<level>.txt      reading texts of a level
  units-<level>.txt        the level's units

Translations of the grammar texts into further native languages are JSON files
  grammar-tr/<code>.json   topic id -> key -> text, with exactly the keys of the " | " halves
                           (Persian course: a sentence's translation alone; the build puts the
                           half's transliteration before it)

Writes grammar-index.json, grammar-<id>.json, grammar-tr-<code>.json (the halves' language among
them: grammar-tr-en.json for German and Persian, grammar-tr-de.json for English), units-<level>.json,
dialog-<id>.json, listening-<id>.json, reading-<id>.json, and course-texts.txt (every text of the
course in the learning language, one per line, for the lexicon and the spelling check) beside the
language's sources: tools/content/<lang>/. German also writes course-files.txt (every course file
name) there, which the check of the built-in course reads. Course files in the output folder that
the sources no longer produce are removed. A topic whose right answers sit mostly at one position
is refused (check_answer_positions). Only the kinds of sources present are built; a unit
block naming an item the sources lack is refused, and so is a direction mark in any source (the
texts are stored in logical order and laid out by the app).
"""
import argparse
import dataclasses
import glob
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "content"))
from check_transliteration import check_pair  # noqa: E402
import unit_coverage  # noqa: E402
RESOURCES = os.path.join(ROOT, "resources")
LEVELS = ["A1", "A2", "B1", "B2", "C1"]
COURSE_PREFIXES = ("grammar-", "units-", "dialog-", "listening-", "reading-")
BLOCK_KINDS = {"lesson", "grammar", "dialog", "listening", "reading", "review"}
LANGUAGE_NAMES = {"de": "German", "en": "English", "fa": "Persian"}
# Common words of the halves' language: a further language's text that equals the half and holds
# one of them was left untranslated.
ENGLISH_WORDS = {"the", "is", "are", "of", "to", "with", "and", "it", "you", "this", "that", "not", "has"}
GERMAN_WORDS = {"der", "die", "das", "den", "dem", "ist", "sind", "und", "nicht", "mit", "zu", "ein", "eine",
                "ich", "du", "er", "sie", "es", "wir", "hat", "auf", "für", "von"}
# Per learning language: the halves' language, its common words, the names a case card offers in
# the order a case card shows them (Persian nouns have no case), and whether the language is written in Persian script: then a
# sentence's half begins with its transliteration and endings join as Persian writes them.
SETTINGS = {
    "de": ("en", ENGLISH_WORDS, ("Nominativ", "Akkusativ", "Dativ", "Genitiv"), False),
    "en": ("de", GERMAN_WORDS, ("subject", "object"), False),
    "fa": ("en", ENGLISH_WORDS, (), True),
}
# Between a transliteration and the translation in a sentence's half.
TL_DASH = " — "
# Right-to-left marks and embeddings: they only break matching, audio names and the spelling check.
DIRECTION_MARKS = re.compile("[\u200e\u200f\u202a-\u202e\u2066-\u2069]")
# What a pronoun card's check and an order card's last piece leave out, Persian's «،» «؟» «؛» too.
SENTENCE_MARKS = str.maketrans({c: " " for c in ".?,،؟؛"})
ZWNJ = "\u200c"
# Persian endings written after a non-joiner: always the plural and comparison, the person and
# possessive endings after a silent final ه (خانه‌ام, but ماهم).
ZWNJ_ALWAYS = ("ها", "تر")
ZWNJ_AFTER_SILENT_H = {"ام", "ات", "اش", "ای", "ایم", "اید", "اند"}


class SourceError(Exception):
    pass


@dataclasses.dataclass(frozen=True)
class Course:
    """What differs between the learning languages: sources, output, the halves' language, the
    names a case card offers, the vocabulary that lesson blocks name."""
    code: str
    source: str
    out: str
    half: str
    half_words: frozenset
    cases: tuple
    vocab: str
    # German's course was written before its vocabulary file was in the tree (see read_vocab_topics).
    vocab_optional: bool
    texts: str
    files: str | None
    persian: bool

    @property
    def name(self):
        return LANGUAGE_NAMES[self.code]

    @property
    def half_name(self):
        return LANGUAGE_NAMES[self.half]


def course_of(code, out=None, source=None):
    own = os.path.join(ROOT, "tools", "content", code)
    half, words, cases, persian = SETTINGS[code]
    if code == "de":
        out = out or RESOURCES
        vocab = os.path.join(RESOURCES, "vocab_de.json")
    else:
        vocab = os.path.join(out, "vocab.json")
    beside = out if source else own
    return Course(code, source or os.path.join(own, "course"), out, half, frozenset(words), tuple(cases),
                  vocab, code == "de", os.path.join(beside, "course-texts.txt"),
                  # Only the check of the built-in course reads the file list.
                  os.path.join(beside, "course-files.txt") if code == "de" else None, persian)


def lines_of(path):
    """(line number, key, value) of every field line; comments and blank lines skipped."""
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n").rstrip()
            mark = DIRECTION_MARKS.search(line)
            if mark:
                raise SourceError(f"{shown(path)}:{number}: a direction mark (U+{ord(mark.group()):04X}); "
                                  f"write the text in logical order without it")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            key, sep, value = line.strip().partition(":")
            if not sep:
                raise SourceError(f"{path}:{number}: expected 'key: value'")
            yield number, key.strip(), value.strip()


def bilingual(value, where, lang):
    """'text | translation' -> (text, translation)"""
    text, sep, half = value.partition(" | ")
    text, half = text.strip(), half.strip()
    if not text:
        raise SourceError(f"{where}: empty {lang.name} text")
    if not half:
        raise SourceError(f"{where}: {lang.half_name} translation missing")
    return text, half


class Halves(dict):
    """The halves of one topic by translation key; in Persian also each sentence's transliteration,
    which every further language's translation of that key gets in front."""

    def __init__(self):
        super().__init__()
        self.tl = {}

    def take(self, key, value, where, lang, sentence=False, answer_in_order=False):
        """Records the half of 'text | half' under key and returns the text. A sentence whose
        pieces the learner puts in order keeps its transliteration out of every translation: it
        would show the order."""
        text, half = bilingual(value, where, lang)
        if sentence and lang.persian:
            tl = transliteration(text, half, f"{where}: {key}")
            if answer_in_order:
                half = half.partition(TL_DASH)[2].strip()
            else:
                self.tl[key] = tl
        self[key] = half
        return text


def transliteration(persian, half, where):
    """The transliteration that begins a Persian sentence's English half, checked against the
    Persian's consonants; a gap stays '___' in it, and gaps and braces are left out of the check."""
    tl, sep, english = half.partition(TL_DASH)
    tl = tl.strip()
    if not sep or not tl or not english.strip():
        raise SourceError(f"{where}: the English half of a Persian sentence is '<transliteration>{TL_DASH}<English>'")
    if len(re.findall(r"_{2,}", persian)) != len(re.findall("___", tl)):
        raise SourceError(f"{where}: the transliteration {tl!r} keeps the sentence's gap as '___'")
    problems = check_pair(persian, re.sub(r"_{2,}", "", tl))
    if problems:
        raise SourceError(f"{where}: transliteration {tl!r} of {persian!r}: {'; '.join(problems)}")
    return tl


def options_of(value, where):
    """'a / *b / c' -> (['a', 'b', 'c'], 1)"""
    opts, right = [], []
    for i, o in enumerate(p.strip() for p in value.split(" / ")):
        if o.startswith("*"):
            right.append(i)
            o = o[1:].strip()
        if not o:
            raise SourceError(f"{where}: empty option")
        opts.append(o)
    if len(right) != 1:
        raise SourceError(f"{where}: mark exactly one right option with *")
    if len(set(opts)) != len(opts):
        raise SourceError(f"{where}: duplicate option")
    return opts, right[0]


def marked(text, where):
    """'Ich sehe {den Hund}.' -> ('Ich sehe den Hund.', 'den Hund'); no braces -> empty span."""
    m = re.fullmatch(r"([^{}]*)\{([^{}]+)\}([^{}]*)", text)
    if m:
        plain = m.group(1) + m.group(2) + m.group(3)
        span = m.group(2)
        if plain.find(span) != len(m.group(1)):
            raise SourceError(f"{where}: the span occurs earlier in the sentence than marked")
        return plain, span
    if "{" in text or "}" in text:
        raise SourceError(f"{where}: malformed span braces")
    return text, ""


# ---------------------------------------------------------------- grammar

def parse_topic(path, lang):
    topic = {"lines": [], "examples": [], "cards": []}
    tr = Halves()
    card = None
    for number, key, value in lines_of(path):
        where = f"{os.path.relpath(path, ROOT)}:{number}"
        if key in ("id", "level", "title", "term"):
            topic[key] = value
        elif key == "order":
            topic["order"] = int(value)
        elif key == "rule":
            topic["rule"] = tr.take("rule.title", value, where, lang)
        elif key == "line":
            topic["lines"].append(tr.take(f"rule.line.{len(topic['lines'])}", value, where, lang))
        elif key == "ex":
            example = tr.take(f"rule.ex.{len(topic['examples'])}", value, where, lang, sentence=True)
            topic["examples"].append(marked(example, where))
        elif key == "card":
            card = {"type": value, "where": where}
            topic["cards"].append(card)
        elif card is not None and key in ("text", "opts", "fixed", "why", "after", "fix", "sit", "a", "*a", "b", "*b"):
            if key in card or key.lstrip("*") in card:
                raise SourceError(f"{where}: '{key}' given twice for one card")
            card[key] = (value, where)
        else:
            raise SourceError(f"{where}: unexpected key '{key}'")
    for k in ("id", "level", "title", "term", "order", "rule"):
        if k not in topic:
            raise SourceError(f"{path}: '{k}' missing")
    if topic["level"] not in LEVELS:
        raise SourceError(f"{path}: unknown level {topic['level']}")
    return topic, tr


def need(card, key):
    if key not in card:
        raise SourceError(f"{card['where']}: {card['type']} card needs '{key}'")
    return card[key]


def persian_ending(text, tl, ending, where):
    """The ending as Persian joins it to the stem before the gap '__': a silent final ه is one the
    transliteration before its gap does not end with h (khâne___, but mâh___)."""
    stem = text.partition("__")[0]
    if stem.endswith(ZWNJ):
        raise SourceError(f"{where}: write the stem before '__' without a non-joiner")
    silent_h = stem.endswith("ه") and not tl.partition("___")[0].rstrip().lower().endswith("h")
    if ending.startswith(ZWNJ_ALWAYS) or (silent_h and ending in ZWNJ_AFTER_SILENT_H):
        return ZWNJ + ending
    return ending


def fill_gap(text, gap, filler, where):
    if text.count(gap) != 1 or (gap == "__" and "___" in text):
        raise SourceError(f"{where}: the sentence needs exactly one gap '{gap}'")
    return text.replace(gap, filler)


def build_card(topic_id, i, card, tr, lang):
    kind = card["type"]
    where = card["where"]
    n = i + 1
    audio = f"g_{topic_id}_{n}"
    out = {"id": f"{topic_id}-{n}", "type": kind}
    out["why"] = tr.take(f"c{i}.why", need(card, "why")[0], where, lang)

    def sentence(key="text"):
        # A compare card's situation is no sentence to say: it has no transliteration.
        return tr.take(f"c{i}.s", need(card, key)[0], where, lang, sentence=key == "text",
                       answer_in_order=kind == "order")

    if kind == "case":
        text, span = marked(sentence(), where)
        opts, right = options_of(need(card, "opts")[0], where)
        if not span or not set(opts) <= set(lang.cases):
            raise SourceError(f"{where}: a case card marks a span and offers case names")
        if opts != sorted(opts, key=lang.cases.index):
            raise SourceError(f"{where}: a case card offers the cases in the order {', '.join(lang.cases)}")
        out.update(text=text, span=span, options=opts, answer=right, audio=audio)
    elif kind in ("ending", "choose"):
        text = sentence()
        opts, right = options_of(need(card, "opts")[0], where)
        if kind == "ending":
            if not all(o.startswith("-") for o in opts):
                raise SourceError(f"{where}: endings are written '-en'; '-' is no ending")
            ending = opts[right][1:]
            if lang.persian:
                ending = persian_ending(text, tr.tl[f"c{i}.s"], ending, where)
            full = fill_gap(text, "__", ending, where)
        else:
            full = fill_gap(text, "___", opts[right], where)
        out.update(text=text, options=opts, answer=right, full=full, audio=audio)
    elif kind == "pronoun":
        text, span = marked(sentence(), where)
        opts, right = options_of(need(card, "opts")[0], where)
        after = tr.take(f"c{i}.after", need(card, "after")[0], where, lang, sentence=True)
        if not span:
            raise SourceError(f"{where}: a pronoun card marks the replaced part")
        if opts[right] not in after.translate(SENTENCE_MARKS).split() and \
                opts[right].capitalize() not in after.split():
            raise SourceError(f"{where}: the sentence after the replacement lacks the pronoun")
        out.update(text=text, span=span, options=opts, answer=right, after=after, audioAfter=audio + "_after")
    elif kind == "order":
        chunked = sentence()
        chunks = [c.strip() for c in chunked.split(" / ")]
        if len(chunks) < 3:
            raise SourceError(f"{where}: an order card needs at least three pieces")
        text = " ".join(chunks)
        chunks[-1] = chunks[-1].rstrip(".?!؟")
        out.update(chunks=chunks, text=text, audio=audio)
    elif kind == "truefalse":
        text = sentence()
        out.update(text=text, correct="fix" not in card, audio=audio)
        if "fix" in card:
            fix = tr.take(f"c{i}.fix", card["fix"][0], where, lang, sentence=True)
            if fix == text:
                raise SourceError(f"{where}: the fix equals the wrong sentence")
            out.update(fix=fix, audioFix=audio + "_fix")
    elif kind == "compare":
        situation = sentence("sit")
        marks = [k for k in ("*a", "*b") if k in card]
        if len(marks) != 1:
            raise SourceError(f"{where}: mark exactly one of a and b with *")
        a = tr.take(f"c{i}.a", card.get("a", card.get("*a", ("", where)))[0], where, lang, sentence=True)
        b = tr.take(f"c{i}.b", card.get("b", card.get("*b", ("", where)))[0], where, lang, sentence=True)
        out.update(situation=situation, a=a, b=b, answer=0 if marks[0] == "*a" else 1,
                   audioSituation=audio + "_sit", audioA=audio + "_a", audioB=audio + "_b")
    else:
        raise SourceError(f"{where}: unknown card kind '{kind}'")
    if "fixed" in card:
        if card["fixed"][0] != "order" or kind not in ("ending", "choose", "pronoun"):
            raise SourceError(f"{where}: 'fixed: order' keeps the options of an ending, choose or pronoun card "
                              f"in their natural order")
    return out


def answer_positions(raw_cards, cards):
    """The right option's position on each card whose options the author placed: a case card
    offers the cases in their fixed order, and a card marked 'fixed: order' keeps a natural order
    (der / die / das, ich / du / er); neither counts."""
    return [c["answer"] for raw, c in zip(raw_cards, cards)
            if c["type"] in ("ending", "choose", "pronoun", "compare") and "fixed" not in raw]


def check_answer_positions(path, positions):
    """Options are shown in file order, so a learner who always taps the same place must not pass
    a topic: of its n choice cards, no position may hold the right answer more than n // 2 + 1
    times (a few cards cannot spread evenly)."""
    n = len(positions)
    for place in sorted(set(positions)):
        if positions.count(place) > n // 2 + 1:
            raise SourceError(f"{shown(path)}: the right answer is option {place + 1} on {positions.count(place)} "
                              f"of {n} choice cards (at most {n // 2 + 1}); spread it over the positions")


def build_grammar(sources, lang):
    """The topics, their halves by topic id and key, and (Persian) their sentences' transliterations."""
    topics, translations, transliterations = [], {}, {}
    for path in sources:
        raw, tr = parse_topic(path, lang)
        tid = raw["id"]
        if os.path.basename(path) != f"{raw['order']:02d}-{tid}.txt":
            raise SourceError(f"{path}: name the file '<order>-<id>.txt'")
        cards = [build_card(tid, i, c, tr, lang) for i, c in enumerate(raw["cards"])]
        check_answer_positions(path, answer_positions(raw["cards"], cards))
        topic = {
            "id": tid, "level": raw["level"], "title": raw["title"], "term": raw["term"], "order": raw["order"],
            "rule": {
                "title": raw["rule"],
                "lines": raw["lines"],
                "examples": [{"text": t, "span": s, "audio": f"g_{tid}_ex{k + 1}"}
                             for k, (t, s) in enumerate(raw["examples"])],
            },
            "cards": cards,
        }
        topics.append(topic)
        translations[tid] = {k: v for k, v in tr.items() if v}
        transliterations[tid] = tr.tl
    ids = [t["id"] for t in topics]
    if len(set(ids)) != len(ids):
        raise SourceError("two grammar topics share an id")
    topics.sort(key=lambda t: t["order"])
    return topics, translations, transliterations


# Scripts of the native languages whose letters are not Latin; words of the learning language that
# an explanation quotes stay Latin, so a text only needs some letters of its own script.
SCRIPTS = {"ar": ("\u0600", "\u06ff"), "fa": ("\u0600", "\u06ff"), "uk": ("\u0400", "\u04ff"),
           "ru": ("\u0400", "\u04ff")}


def differences(mine, wanted):
    """'; missing: a, b; extra: c' for two key sets, or '' when mine is no object."""
    if not isinstance(mine, dict):
        return ""
    missing, extra = [k for k in wanted if k not in mine], [k for k in mine if k not in wanted]
    return "".join(f"; {what}: {', '.join(keys)}" for what, keys in (("missing", missing), ("extra", extra)) if keys)


def load_grammar_translations(folder, halves, transliterations, lang):
    """Further languages' grammar translations, checked key by key against the " | " halves; a
    Persian sentence's translation is given alone and gets the half's transliteration in front."""
    out = []
    for path in sorted(glob.glob(os.path.join(folder, "*.json"))):
        code = os.path.splitext(os.path.basename(path))[0]
        where = os.path.relpath(path, ROOT)
        if not re.fullmatch(r"[a-z]{2}", code) or code in (lang.code, lang.half):
            raise SourceError(f"{where}: name the file after a native-language code other than "
                              f"{' and '.join(sorted((lang.code, lang.half)))}")
        with open(path, encoding="utf-8") as f:
            try:
                doc = json.load(f)
            except ValueError as e:
                raise SourceError(f"{where}: not valid JSON: {e}")
        if not isinstance(doc, dict) or sorted(doc) != sorted(halves):
            raise SourceError(f"{where}: the topics differ from the {lang.half_name} translations'"
                              f"{differences(doc, halves)}")
        low, high = SCRIPTS.get(code, ("a", "z"))
        written = {}
        for tid, texts in halves.items():
            mine = doc[tid]
            tls = transliterations[tid]
            if not isinstance(mine, dict) or sorted(mine) != sorted(texts):
                raise SourceError(f"{where}: {tid}: the keys differ from the {lang.half_name} translations'"
                                  f"{differences(mine, texts)}")
            for key, text in mine.items():
                if not isinstance(text, str) or not text.strip():
                    raise SourceError(f"{where}: {tid}.{key} is empty")
                mark = DIRECTION_MARKS.search(text)
                if mark:
                    raise SourceError(f"{where}: {tid}.{key}: a direction mark (U+{ord(mark.group()):04X}); "
                                      f"write the text in logical order without it")
                half = texts[key]
                if key in tls:
                    if TL_DASH in text:
                        raise SourceError(f"{where}: {tid}.{key} holds '{TL_DASH.strip()}': give the translation "
                                          f"alone, the build puts the transliteration in front")
                    half = half.partition(TL_DASH)[2].strip()
                # Texts only in the learning language ("du → -st: du wohnst.") stay the same in every language.
                if text == half:
                    if lang.half_words & set(re.findall(r"[a-zäöüß]+", text.lower())):
                        raise SourceError(f"{where}: {tid}.{key} is the {lang.half_name} text")
                elif not any(low <= ch.lower() <= high for ch in text):
                    raise SourceError(f"{where}: {tid}.{key} has no letter of the language's script")
            written[tid] = {k: f"{tls[k]}{TL_DASH}{mine[k]}" if k in tls else mine[k] for k in texts}
        out.append((f"grammar-tr-{code}.json", written))
    return out


# ---------------------------------------------------------------- dialogs and texts

def split_records(path, head):
    """Groups the field lines of a file into records, each starting with '<head>: <id>'."""
    records, current = [], None
    for number, key, value in lines_of(path):
        where = f"{os.path.relpath(path, ROOT)}:{number}"
        if key == head:
            current = {"id": value, "fields": [], "where": where}
            records.append(current)
        elif current is None:
            raise SourceError(f"{where}: a record starts with '{head}:'")
        else:
            current["fields"].append((key, value, where))
    return records


def person(value, where):
    name, sep, gender = value.partition(" / ")
    if not sep or not name.strip() or not gender.strip():
        raise SourceError(f"{where}: a person is 'Name / gender'")
    return {"name": name.strip(), "gender": gender.strip()}


def single(record, key):
    found = [v for k, v, _ in record["fields"] if k == key]
    if len(found) != 1:
        raise SourceError(f"{record['where']}: needs exactly one '{key}'")
    return found[0]


def build_dialogs(path, level):
    out = []
    for rec in split_records(path, "dialog"):
        did = rec["id"]
        lines = []
        for key, value, where in rec["fields"]:
            if key in ("A", "B"):
                text, sep, hint = value.partition(" >> ")
                line = {"index": len(lines), "role": key, "text": text.strip()}
                if sep:
                    if key != "B":
                        raise SourceError(f"{where}: only the learner's lines carry hints")
                    line["hint"] = hint.strip()
                line["audio"] = f"d_{did}_{len(lines)}"
                lines.append(line)
            elif key not in ("title", "scene", "a", "b"):
                raise SourceError(f"{where}: unexpected key '{key}'")
        if not any(l["role"] == "B" for l in lines) or not any(l["role"] == "A" for l in lines):
            raise SourceError(f"{rec['where']}: a dialog needs lines of both persons")
        out.append({
            "id": did, "level": level, "title": single(rec, "title"), "scene": single(rec, "scene"),
            "a": person(single(rec, "a"), rec["where"]), "b": person(single(rec, "b"), rec["where"]),
            "lines": lines,
        })
    return out


def questions_of(rec, prefix):
    questions, pending = [], None
    for key, value, where in rec["fields"]:
        if key == "q":
            if pending:
                raise SourceError(f"{where}: the question before has no options")
            pending = value
        elif key == "o":
            if pending is None:
                raise SourceError(f"{where}: options without a question")
            opts, right = options_of(value, where)
            questions.append({"q": pending, "options": opts, "answer": right,
                              "audio": f"{prefix}_q{len(questions)}"})
            pending = None
    if pending:
        raise SourceError(f"{rec['where']}: the last question has no options")
    if not questions:
        raise SourceError(f"{rec['where']}: no questions")
    return questions


def sentences_of(rec, prefix):
    sentences = [v for k, v, _ in rec["fields"] if k == "s"]
    if not sentences:
        raise SourceError(f"{rec['where']}: no sentences")
    return [{"index": i, "text": s, "audio": f"{prefix}_{i}"} for i, s in enumerate(sentences)]


def check_keys(rec, allowed):
    for key, _, where in rec["fields"]:
        if key not in allowed:
            raise SourceError(f"{where}: unexpected key '{key}'")


def build_listening(path, level):
    out = []
    for rec in split_records(path, "listening"):
        check_keys(rec, {"title", "scene", "speaker", "s", "q", "o"})
        lid = rec["id"]
        out.append({
            "id": lid, "level": level, "title": single(rec, "title"), "scene": single(rec, "scene"),
            "speaker": person(single(rec, "speaker"), rec["where"]),
            "sentences": sentences_of(rec, f"l_{lid}"),
            "questions": questions_of(rec, f"l_{lid}"),
        })
    return out


def build_reading(path, level):
    out = []
    for rec in split_records(path, "reading"):
        check_keys(rec, {"title", "kind", "s", "q", "o", "g"})
        rid = rec["id"]
        glossary = []
        for key, value, where in rec["fields"]:
            if key == "g":
                word, sep, meaning = value.partition(" = ")
                if not sep or not word.strip() or not meaning.strip():
                    raise SourceError(f"{where}: a gloss is 'word = meaning'")
                glossary.append({"word": word.strip(), "meaning": meaning.strip()})
        sentences = sentences_of(rec, f"r_{rid}")
        body = " ".join(s["text"] for s in sentences)
        for g in glossary:
            if g["word"] not in body:
                raise SourceError(f"{rec['where']}: glossary word '{g['word']}' is not in the text")
        out.append({
            "id": rid, "level": level, "title": single(rec, "title"), "kind": single(rec, "kind"),
            "sentences": sentences, "questions": questions_of(rec, f"r_{rid}"), "glossary": glossary,
        })
    return out


def build_units(path, level, known):
    units = []
    for rec in split_records(path, "unit"):
        uid, sep, title = rec["id"].partition(" | ")
        if not sep:
            raise SourceError(f"{rec['where']}: a unit starts 'unit: <id> | <title>'")
        blocks = []
        for key, value, where in rec["fields"]:
            if key != "-":
                raise SourceError(f"{where}: a block line is '-: <kind> <id>'")
            kind, _, item = value.partition(" ")
            item = item.strip()
            if kind not in BLOCK_KINDS:
                raise SourceError(f"{where}: unknown block kind '{kind}'")
            if kind == "review":
                if item:
                    raise SourceError(f"{where}: a review block names nothing")
                blocks.append({"kind": kind})
                continue
            if not item:
                raise SourceError(f"{where}: a {kind} block names its item")
            if item not in known[kind]:
                raise SourceError(f"{where}: no {kind} '{item}' of this course")
            blocks.append({"kind": kind, "topic": item})
        unit = {"id": uid.strip(), "title": title.strip(), "blocks": blocks}
        for kind in ("dialog", "listening"):
            first = next((b["topic"] for b in blocks if b["kind"] == kind), None)
            if first:
                unit[kind] = first
        units.append(unit)
    return {"level": level, "units": units}


# ---------------------------------------------------------------- output

def texts_of(files, lang):
    """Every text of the course in the learning language, in file order."""
    seen, out = set(), []
    # A Persian topic's term is English, the halves' language.
    term = (lambda t: "") if lang.persian else (lambda t: t)

    def add(t):
        if t and t not in seen:
            seen.add(t)
            out.append(t)

    for name, doc in files:
        if name.startswith("grammar-tr-") or name.startswith("units-"):
            continue
        if name == "grammar-index.json":
            for e in doc:
                add(e["title"]), add(term(e["term"]))
        elif name.startswith("grammar-"):
            add(doc["title"]), add(term(doc["term"])), add(doc["rule"]["title"])
            for line in doc["rule"]["lines"]:
                add(line)
            for ex in doc["rule"]["examples"]:
                add(ex["text"])
            for c in doc["cards"]:
                for k in ("why", "text", "full", "after", "fix", "situation", "a", "b"):
                    add(c.get(k, ""))
                for o in c.get("options", []):
                    add(o)
                for o in c.get("chunks", []):
                    add(o)
        else:
            add(doc["title"])
            for k in ("scene", "kind"):
                add(doc.get(k, ""))
            for p in ("a", "b", "speaker"):
                if p in doc:
                    add(doc[p]["name"])
            for s in doc.get("lines", []) + doc.get("sentences", []):
                add(s["text"]), add(s.get("hint", ""))
            for q in doc.get("questions", []):
                add(q["q"])
                for o in q["options"]:
                    add(o)
            for g in doc.get("glossary", []):
                add(g["word"]), add(g["meaning"])
    return out


def shown(path):
    """A path as messages show it: from the repository's root when inside it."""
    inside = os.path.relpath(path, ROOT)
    return path if inside.startswith("..") else inside


def parse_arguments(argv):
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument("--lang", choices=sorted(LANGUAGE_NAMES), default="de")
    parser.add_argument("--source", help="course source folder instead of tools/content/<lang>/course "
                                          "(a test's fixture)")
    parser.add_argument("out", nargs="?", help="output folder (German: resources/; English: required, "
                                               "the folder build_content.py --lang en wrote)")
    args = parser.parse_args(argv[1:])
    if args.lang != "de" and args.out is None:
        parser.error(f"--lang {args.lang} needs an output folder (the package's language folder)")
    return course_of(args.lang, args.out and os.path.abspath(args.out),
                     args.source and os.path.abspath(args.source))


def main(argv):
    lang = parse_arguments(argv)
    here = lang.source
    files = []
    topics, translations, transliterations = build_grammar(sorted(glob.glob(os.path.join(here, "grammar", "*.txt"))), lang)
    files.append(("grammar-index.json", [
        {"id": t["id"], "level": t["level"], "title": t["title"], "term": t["term"], "order": t["order"],
         "cards": len(t["cards"])} for t in topics]))
    files += [(f"grammar-{t['id']}.json", t) for t in topics]
    files.append((f"grammar-tr-{lang.half}.json", translations))
    files += load_grammar_translations(os.path.join(here, "grammar-tr"), translations, transliterations, lang)

    known = {"grammar": {t["id"] for t in topics}, "dialog": set(), "listening": set(), "reading": set(),
             "lesson": None}
    for level in LEVELS:
        for kind, build in (("dialog", build_dialogs), ("listening", build_listening), ("reading", build_reading)):
            path = os.path.join(here, f"{'dialogs' if kind == 'dialog' else kind}-{level}.txt")
            if not os.path.exists(path):
                continue
            for doc in build(path, level):
                if doc["id"] in known[kind]:
                    raise SourceError(f"{path}: {kind} id '{doc['id']}' used twice")
                known[kind].add(doc["id"])
                files.append((f"{kind}-{doc['id']}.json", doc))
    unit_ids = set()
    level_units = {}
    for level in LEVELS:
        path = os.path.join(here, f"units-{level}.txt")
        if os.path.exists(path):
            if known["lesson"] is None:
                known["lesson"] = read_vocab_topics(lang)
            doc = build_units(path, level, known)
            for u in doc["units"]:
                if u["id"] in unit_ids:
                    raise SourceError(f"{path}: unit id '{u['id']}' used twice")
                unit_ids.add(u["id"])
            files.append((f"units-{level}.json", doc))
            level_units[level] = doc
    taught = unit_word_shares(lang, level_units)

    os.makedirs(lang.out, exist_ok=True)
    names = {name for name, _ in files}
    for old in os.listdir(lang.out):
        if old.startswith(COURSE_PREFIXES) and old.endswith(".json") and old not in names:
            os.remove(os.path.join(lang.out, old))
    for name, doc in files:
        with open(os.path.join(lang.out, name), "w", encoding="utf-8") as f:
            json.dump(doc, f, ensure_ascii=False, indent=1)
            f.write("\n")
    if lang.files:
        with open(lang.files, "w", encoding="utf-8") as f:
            f.write("".join(f"{name}\n" for name in sorted(names)))
    with open(lang.texts, "w", encoding="utf-8") as f:
        f.write("".join(f"{t}\n" for t in texts_of(files, lang)))
    codes = [name[len("grammar-tr-"):-len(".json")] for name, _ in files if name.startswith("grammar-tr-")]
    if taught:
        print("units teach " + ", ".join(f"{level} {n} of {total} words ({n / total:.0%})"
                                         for level, (n, total) in taught.items()))
    print(f"{len(files)} course files written to {shown(lang.out)}/; grammar translations: {', '.join(codes)}")


# The level path should be a way through its level: its lesson blocks reach at least this share of
# the level's words (German, whose levels run to C1).
LEAST_UNIT_SHARE = 0.5


def unit_word_shares(lang, level_units):
    """Per level, the words its units teach and the level's words; refuses a level under the least share."""
    if lang.code != "de" or not level_units or not os.path.exists(lang.vocab):
        return {}
    with open(lang.vocab, encoding="utf-8") as f:
        vocab = json.load(f)
    taught = unit_coverage.coverage(vocab, level_units)
    for level, (n, total) in taught.items():
        if total and n < LEAST_UNIT_SHARE * total:
            raise SourceError(f"units-{level}.txt: the units teach {n} of the level's {total} words, "
                              f"under {LEAST_UNIT_SHARE:.0%}: add lesson blocks")
    return taught


class AnyTopic:
    """Stands in for the vocabulary's topics while the vocabulary file is not in the tree."""

    def __contains__(self, item):
        return True


def read_vocab_topics(lang):
    """Topic ids of the vocabulary that have at least one lesson."""
    path = lang.vocab
    if not os.path.exists(path):
        if not lang.vocab_optional:
            raise SourceError(f"{shown(path)} is missing: build the vocabulary into the same folder first "
                              f"(tools/content/build_content.py --lang {lang.code} OUT)")
        plan = os.environ.get("QUENDAL_VOCAB_PLAN")
        if plan and os.path.exists(plan):
            with open(plan, encoding="utf-8") as f:
                return plan_topics(json.load(f))
        print(f"note: {shown(path)} is absent; lesson topics are not checked", file=sys.stderr)
        return AnyTopic()
    with open(path, encoding="utf-8") as f:
        vocab = json.load(f)
    return {t["id"] for w in vocab["worlds"] for t in w["topics"] if t["lessons"]}


def plan_topics(plan):
    """Topic ids of a vocabulary plan: any object with an 'id' inside a 'topics' array."""
    found = set()

    def walk(node):
        if isinstance(node, dict):
            for key, value in node.items():
                if key == "topics" and isinstance(value, list):
                    found.update(t["id"] for t in value if isinstance(t, dict) and "id" in t)
                walk(value)
        elif isinstance(node, list):
            for v in node:
                walk(v)

    walk(plan)
    return found


if __name__ == "__main__":
    try:
        main(sys.argv)
    except (SourceError, ValueError) as e:
        print(f"error: {e}", file=sys.stderr)
        sys.exit(1)
