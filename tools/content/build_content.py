#!/usr/bin/env python3
"""Assembles a learning language's vocabulary, its translation files and the word bank.

Usage: build_content.py                      German, into resources/ (built into the app)
       build_content.py --lang en OUT_DIR    English, into OUT_DIR (the package's folder "en")
       build_content.py --lang fa OUT_DIR    Persian, into OUT_DIR (the package's folder "fa")
       [--source DIR]                        sources from DIR instead of tools/content/<lang>

Reads   tools/content/<lang>/vocab/NN-<world>.json       (theme worlds and their words)
        tools/content/de/no-plural.json                  (German nouns without a plural and why)
        tools/content/<lang>/translations/<code>/*.json  (word -> [translation, example translation])
        tools/content/<lang>/wordbank-extra.txt          (further word-bank words; optional for English)
        tools/content/<fa|en>/pronunciations.txt         (words espeak-ng says wrong; optional)
        tools/content/<fa|en>/speaking-words.txt         (the sound topics' words, which it may give too)
Writes  German:  resources/vocab_de.json, resources/vocab_<code>.json, resources/wordbank_de.json
        English, Persian: OUT_DIR/vocab.json, OUT_DIR/vocab_<code>.json, OUT_DIR/wordbank.json
        Persian, English also: OUT_DIR/pronunciations.json (those words' espeak-ng phoneme input)

Persian word records also carry their transliteration ("tl", "etl"), written through as they
stand. The word bank's IPA comes from espeak-ng (voice "de", "en-us" or "fa"). Persian does not
write its short vowels and espeak-ng guesses some wrong: pronunciations.txt gives those headwords as
espeak-ng phoneme input ("[[…]]"), which the word bank speaks instead of the letters and which
pronunciations.json hands on to the lexicon tool (its source kind "pronunciations"); this is the
file's only reader. English gives there the reading of the sense the course uses (live, close) and the
weak forms of words said in running speech (a, to); such a word may also be a word of an example. Any fault in the sources stops the build with a list of problems; nothing is
written then.
"""
import argparse
import concurrent.futures
import dataclasses
import json
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]

# Translation languages in display order: code, name in itself, German name.
LANGUAGES = [
    ("de", "Deutsch", "Deutsch"), ("en", "English", "Englisch"), ("tr", "Türkçe", "Türkisch"),
    ("ar", "العربية", "Arabisch"), ("uk", "Українська", "Ukrainisch"), ("ru", "Русский", "Russisch"),
    ("pl", "Polski", "Polnisch"), ("ro", "Română", "Rumänisch"), ("fa", "فارسی", "Persisch"),
    ("ku", "Kurdî (Kurmancî)", "Kurdisch (Kurmandschi)"), ("sq", "Shqip", "Albanisch"),
    ("es", "Español", "Spanisch"), ("it", "Italiano", "Italienisch"),
]
ARTICLES = {"der", "die", "das"}
LEVELS = {"A1", "A2", "B1", "B2", "C1"}
# Word-bank rank bases for extra words by level, so extra words rank after lesson words of
# the same difficulty.
EXTRA_RANK_BASE = {1: 1000, 2: 3000, 3: 6000, 4: 10000, 5: 16000}
# Word-bank difficulty (1 easiest … 5 hardest) of lesson words above A1; the frequent half of A1
# is 1, the rest 2.
WORDBANK_LEVEL = {"A2": 3, "B1": 4, "B2": 4, "C1": 5}


@dataclasses.dataclass(frozen=True)
class Target:
    """What differs between the learning languages: sources, output names, voice, nouns."""
    code: str
    name: str
    source: pathlib.Path
    out: pathlib.Path
    vocab_name: str
    wordbank_name: str
    voice: str
    # German nouns carry an article and a plural (or a recorded reason for none); English ones neither.
    articles: bool
    # The rank up to which an A1 word counts as the frequent half (None: the median A1 rank).
    frequent_a1_rank: int | None
    # Persian words carry their Latin transliteration and their example's ("tl", "etl").
    transliterated: bool = False
    # Headwords that espeak-ng says wrong may be given as its phoneme input (pronunciations.txt).
    pronounced: bool = False
    # Words of the examples, not only headwords, may be given there (English's weak forms).
    pronounced_example_words: bool = False


def target(code, out, source=None):
    if code == "de":
        return Target("de", "German", source or ROOT / "tools/content/de", out or ROOT / "resources",
                      "vocab_de.json", "wordbank_de.json", "de", True, 1500)
    if code == "fa":
        return Target("fa", "Persian", source or ROOT / "tools/content/fa", out, "vocab.json", "wordbank.json",
                      "fa", False, None, transliterated=True, pronounced=True)
    return Target("en", "English", source or ROOT / "tools/content/en", out, "vocab.json", "wordbank.json",
                  "en-us", False, None, pronounced=True, pronounced_example_words=True)


class Problems(list):
    def check(self, ok, message):
        if not ok:
            self.append(message)


def load_json_unique(path, problems):
    """Loads JSON and reports keys that an object repeats (a plain load keeps only the last)."""
    def pairs(items):
        seen = {}
        for key, value in items:
            if key in seen:
                problems.append(f"{path.name}: key {key!r} appears twice")
            seen[key] = value
        return seen
    return json.loads(path.read_text(encoding="utf-8"), object_pairs_hook=pairs)


def load_worlds(lang, problems):
    files = sorted(p for p in (lang.source / "vocab").glob("*.json"))
    if not files:
        problems.append(f"{lang.source / 'vocab'}: no world files")
    worlds, words, origin = [], {}, {}
    for path in files:
        data = load_json_unique(path, problems)
        world = data["world"]
        worlds.append(world)
        for word, record in data["words"].items():
            if word in words:
                problems.append(f"{path.name}: headword {word!r} also in {origin[word]}")
            words[word] = record
            origin[word] = path.name
    return worlds, words


def check_vocabulary(lang, worlds, words, no_plural, problems):
    in_lesson = {}
    for world in worlds:
        for topic in world["topics"]:
            problems.check(re.fullmatch(r"[a-z0-9]+(-[a-z0-9]+)*", topic["id"]) is not None,
                           f"topic id {topic['id']!r} is not lower-case ASCII with hyphens")
            for number, lesson in enumerate(topic["lessons"], 1):
                lesson_id = f"{topic['id']}-{number}"
                problems.check(6 <= len(lesson) <= 10, f"{lesson_id} has {len(lesson)} words")
                for word in lesson:
                    problems.check(word in words, f"{lesson_id}: {word!r} is not a headword")
                    problems.check(word not in in_lesson,
                                   f"{lesson_id}: {word!r} is also in {in_lesson.get(word)}")
                    in_lesson[word] = lesson_id
    ranks = {}
    for word, r in words.items():
        problems.check(word == word.strip() and word != "", f"headword {word!r} has stray spaces")
        problems.check(word in in_lesson, f"{word!r} is in no lesson")
        for key in ("s", "c", "t", "e", "g", "r") + (("tl", "etl") if lang.transliterated else ()):
            problems.check(key in r, f"{word!r} lacks {key!r}")
        problems.check(r.get("c") in LEVELS, f"{word!r} has level {r.get('c')!r}")
        problems.check(isinstance(r.get("r"), int), f"{word!r} has a rank that is no integer")
        if r.get("r") in ranks:
            problems.append(f"{word!r} shares rank {r['r']} with {ranks[r['r']]!r}")
        ranks[r.get("r")] = word
        if not lang.articles:
            problems.check("a" not in r and "p" not in r, f"{word!r} has an article or plural field")
        elif r.get("s") == "n":
            problems.check(r.get("a") in ARTICLES, f"noun {word!r} has article {r.get('a')!r}")
            has_plural = bool(r.get("p"))
            problems.check(has_plural != (word in no_plural),
                           f"noun {word!r} needs either a plural or a recorded reason for none")
        else:
            problems.check("a" not in r and "p" not in r, f"{word!r} is no noun but has article or plural")
    for word in no_plural:
        problems.check(word in words and words[word].get("s") == "n",
                       f"no-plural.json names {word!r}, which is no noun of the vocabulary")


def load_translations(lang, words, problems):
    base = lang.source / "translations"
    result = {}
    for code, _, _ in LANGUAGES:
        folder = base / code
        files = sorted(folder.glob("*.json")) if folder.is_dir() else []
        if code == lang.code or not files:
            continue
        merged = {}
        for path in files:
            for word, value in load_json_unique(path, problems).items():
                where = f"translations/{code}/{path.name}"
                problems.check(word in words, f"{where}: {word!r} is not a headword")
                problems.check(isinstance(value, list) and all(isinstance(v, str) for v in value)
                               and len(value) >= 1, f"{where}: {word!r} is not a list of texts")
                problems.check(word not in merged, f"{where}: {word!r} translated twice")
                merged[word] = value
        missing = [w for w in words if w not in merged]
        if missing:
            print(f"note: {code} lacks {len(missing)} of {len(words)} words, e.g. {missing[:3]}")
        result[code] = {w: merged[w] for w in words if w in merged}
    return result


def dump_compact(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def write_map(path, mapping):
    """One entry per line: small diffs when a word changes."""
    lines = [f"  {dump_compact(k)}: {dump_compact(v)}" for k, v in mapping.items()]
    path.write_text("{\n" + ",\n".join(lines) + "\n}\n", encoding="utf-8")


def write_vocabulary(lang, worlds, words, languages):
    records = [f"    {dump_compact({'code': c, 'native': n, 'de': d})}" for c, n, d in languages]
    lines = ["{", '  "languages": [' + ("\n" + ",\n".join(records) + "\n  ]," if records else "],")]
    lines.append('  "worlds": [')
    lines.append(",\n".join(f"    {dump_compact(w)}" for w in worlds))
    lines.append("  ],")
    lines.append('  "words": {')
    lines.append(",\n".join(f"    {dump_compact(k)}: {dump_compact(v)}" for k, v in words.items()))
    lines.append("  }")
    lines.append("}")
    (lang.out / lang.vocab_name).write_text("\n".join(lines) + "\n", encoding="utf-8")


def read_extra_words(lang, areas, problems):
    """wordbank-extra.txt: '## <area>' starts a section; each line is '<word> <level 1-5>'."""
    extra, area = [], None
    path = lang.source / "wordbank-extra.txt"
    if lang.code != "de" and not path.exists():
        return extra
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("# "):
            continue
        if line.startswith("## "):
            area = line[3:].strip()
            problems.check(area in areas, f"wordbank-extra.txt:{number}: unknown area {area!r}")
            continue
        parts = line.split()
        if len(parts) != 2 or not parts[1].isdigit() or not 1 <= int(parts[1]) <= 5 or area is None:
            problems.append(f"wordbank-extra.txt:{number}: expected '<word> <level 1-5>' in a section")
            continue
        extra.append((parts[0], int(parts[1]), area))
    return extra


def espeak_ipa(voice, word):
    out = subprocess.run(["espeak-ng", "-q", "--ipa", "-v", voice, word], check=True,
                         capture_output=True, text=True).stdout
    # Drop espeak's language-switch marks such as "(en)" and join the lines.
    return re.sub(r"\([a-z]{2,3}\)", "", " ".join(out.split())).strip()


# "<headword> [[<espeak-ng phoneme names>]]"; stress marks and spaces between words are allowed.
# The kasra that marks an unwritten ezafe at a Persian word's end (نامِ خانوادگی).
EZAFE_MARK = "\u0650"
PRONUNCIATION = re.compile(r"(\S.*?)\s+(\[\[[^\[\]]+\]\])")
# What espeak-ng's own spelling of phoneme input keeps of the names: no stress, no separators.
NOT_A_NAME = re.compile(r"[',_\s]")


def espeak_names(voice, phonemes):
    """espeak-ng's names of what it says for phoneme input, without stress marks: the names it
    knows, up to the first one it does not (it stops there)."""
    out = subprocess.run(["espeak-ng", "-q", "-x", "--sep=_", "-v", voice, phonemes], check=True,
                         capture_output=True, text=True).stdout
    return NOT_A_NAME.sub("", out)


def read_pronunciations(lang, words, problems):
    """pronunciations.txt: headword, word of a headword or sound-topic word -> its espeak-ng
    phoneme input "[[…]]"; where the language allows, a word of an example too. A word that is none
    of these, a word given twice and names espeak-ng does not know are problems. A sound topic's
    word is said as its topic means it (مه as mah beside ماه), which its letters may not tell; a
    phrase's words are looked up one by one."""
    path = lang.source / "pronunciations.txt"
    if not lang.pronounced or not path.exists():
        return {}
    topic_words = lang.source / "speaking-words.txt"
    known = set(words) | {part.rstrip(EZAFE_MARK) for word in words for part in word.split()}
    if topic_words.exists():
        known |= {line.strip() for line in topic_words.read_text(encoding="utf-8").splitlines()}
    if lang.pronounced_example_words:
        known |= {token.strip(".,!?;:\"“”").lower() for r in words.values() for token in r.get("e", "").split()}
    given = {}
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        where = f"pronunciations.txt:{number}"
        match = PRONUNCIATION.fullmatch(line)
        if match is None:
            problems.append(f"{where}: expected '<headword> [[<espeak-ng phoneme names>]]'")
            continue
        word, phonemes = match.groups()
        if word not in known:
            problems.append(f"{where}: {word!r} is no headword, word of one or sound topic's word")
        elif word in given:
            problems.append(f"{where}: {word!r} is given twice")
        else:
            given[word] = phonemes
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        said = dict(zip(given, pool.map(lambda p: espeak_names(lang.voice, p), given.values())))
    for word, phonemes in given.items():
        problems.check(said[word] == NOT_A_NAME.sub("", phonemes[2:-2]),
                       f"pronunciations.txt: {word!r}: espeak-ng does not know the names of {phonemes} "
                       f"(it reads only {said[word]!r})")
    return given


def frequent_a1_rank(lang, words):
    if lang.frequent_a1_rank is not None:
        return lang.frequent_a1_rank
    ranks = sorted(r["r"] for r in words.values() if r["c"] == "A1")
    return ranks[(len(ranks) - 1) // 2] if ranks else 0


def build_wordbank(lang, worlds, words, pronunciations, problems):
    areas = [w["id"] for w in worlds]
    topic_area = {t["id"]: areas.index(w["id"]) for w in worlds for t in w["topics"]}
    rows, seen, used_ranks = [], set(), set()
    frequent = frequent_a1_rank(lang, words)
    for word, r in words.items():
        if " " in word or word.lower() in seen:
            continue  # phrases are practised as their words; case twins share one row
        level = (1 if r["r"] <= frequent else 2) if r["c"] == "A1" else WORDBANK_LEVEL[r["c"]]
        rows.append([word, level, [topic_area[r["t"]]], r["r"]])
        seen.add(word.lower())
        used_ranks.add(r["r"])
    counters = dict(EXTRA_RANK_BASE)
    for word, level, area in read_extra_words(lang, areas, problems):
        if word.lower() in seen:
            problems.append(f"wordbank-extra.txt: {word!r} is already in the word bank")
            continue
        seen.add(word.lower())
        rank = counters[level]
        while rank in used_ranks:
            rank += 1
        counters[level] = rank + 1
        used_ranks.add(rank)
        rows.append([word, level, [areas.index(area)], rank])
    if problems:
        return None
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        ipas = list(pool.map(lambda word: espeak_ipa(lang.voice, pronunciations.get(word, word)),
                             [row[0] for row in rows]))
    rows = [row + [0, ipa] for row, ipa in zip(rows, ipas)]
    rows.sort(key=lambda row: row[3])
    return {"source": f"Quendal {lang.name} word bank: the lesson vocabulary and further common words; "
                      f"IPA by espeak-ng (voice {lang.voice})",
            "areas": areas, "words": rows}


def parse_arguments(argv):
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument("--lang", choices=("de", "en", "fa"), default="de")
    parser.add_argument("--source", type=pathlib.Path,
                        help="source folder instead of tools/content/<lang> (a test's fixture)")
    parser.add_argument("out", nargs="?", type=pathlib.Path,
                        help="output folder (German: resources/; English and Persian: required)")
    args = parser.parse_args(argv[1:])
    if args.lang != "de" and args.out is None:
        parser.error(f"--lang {args.lang} needs an output folder (the package's language folder)")
    return target(args.lang, args.out, args.source)


def main(argv):
    lang = parse_arguments(argv)
    problems = Problems()
    worlds, words = load_worlds(lang, problems)
    no_plural = load_json_unique(lang.source / "no-plural.json", problems) if lang.articles else {}
    check_vocabulary(lang, worlds, words, no_plural, problems)
    translations = load_translations(lang, words, problems)
    pronunciations = read_pronunciations(lang, words, problems)
    wordbank = None if problems else build_wordbank(lang, worlds, words, pronunciations, problems)
    if problems:
        print("\n".join(problems), file=sys.stderr)
        print(f"{len(problems)} problem(s); nothing written", file=sys.stderr)
        return 1
    lang.out.mkdir(parents=True, exist_ok=True)
    languages = [entry for entry in LANGUAGES if entry[0] in translations]
    for code, mapping in translations.items():
        write_map(lang.out / f"vocab_{code}.json", mapping)
    compact_worlds = [{"id": w["id"], "de": w["de"], "en": w["en"], "topics": w["topics"]} for w in worlds]
    write_vocabulary(lang, compact_worlds, words, languages)
    lines = ["{", f'  "source": {dump_compact(wordbank["source"])},',
             f'  "areas": {dump_compact(wordbank["areas"])},', '  "words": [']
    lines.append(",\n".join(f"    {dump_compact(row)}" for row in wordbank["words"]))
    lines += ["  ]", "}"]
    (lang.out / lang.wordbank_name).write_text("\n".join(lines) + "\n", encoding="utf-8")
    if lang.pronounced:
        write_map(lang.out / "pronunciations.json", pronunciations)
    lessons = sum(len(t["lessons"]) for w in worlds for t in w["topics"])
    given = f"; pronunciations: {len(pronunciations)}" if lang.pronounced else ""
    print(f"{lang.vocab_name}: {len(worlds)} worlds, {lessons} lessons, {len(words)} words; "
          f"translations: {', '.join(translations) or 'none'}; word bank: {len(wordbank['words'])} words{given}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
