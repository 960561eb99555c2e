#!/usr/bin/env python3
"""Builds the German course files of resources/ from the sources in this folder.

Sources are plain text, one record field per line, German and English separated by " | ":
  grammar/*.txt            one grammar topic each (rule card, cards, English translations)
  dialogs-<level>.txt      dialogs of a level
  listening-<level>.txt    listening texts of a level
  reading-<level>.txt      reading texts of a level
  units-<level>.txt        the level's units

Translations of the grammar texts into further native languages are JSON files
  grammar-tr/<code>.json   topic id -> key -> text, with exactly the keys of the English ones

Writes resources/grammar-index.json, grammar-<id>.json, grammar-tr-<code>.json, units-<level>.json,
dialog-<id>.json, listening-<id>.json, reading-<id>.json, and beside this folder course-files.txt
(every course file name) and course-texts.txt (every German text of the course, one per line, for
the lexicon). Course files in resources/ that the sources no longer produce are removed.

Usage: python3 tools/content/de/course/build_course.py
"""
import glob
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", "..", ".."))
RESOURCES = os.path.join(ROOT, "resources")
LEVELS = ["A1", "A2", "B1", "B2", "C1"]
COURSE_PREFIXES = ("grammar-", "units-", "dialog-", "listening-", "reading-")
BLOCK_KINDS = {"lesson", "grammar", "dialog", "listening", "reading", "review"}
CASES = {"Nominativ", "Akkusativ", "Dativ", "Genitiv"}


class SourceError(Exception):
    pass


def lines_of(path):
    """(line number, key, value) of every field line; comments and blank lines skipped."""
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n").rstrip()
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            key, sep, value = line.strip().partition(":")
            if not sep:
                raise SourceError(f"{path}:{number}: expected 'key: value'")
            yield number, key.strip(), value.strip()


def bilingual(value, where, need_en=True):
    de, sep, en = value.partition(" | ")
    de, en = de.strip(), en.strip()
    if not de:
        raise SourceError(f"{where}: empty German text")
    if need_en and not en:
        raise SourceError(f"{where}: English translation missing")
    return de, (en or None)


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

def parse_topic(path):
    topic = {"lines": [], "examples": [], "cards": []}
    tr = {}
    card = None
    for number, key, value in lines_of(path):
        where = f"{os.path.relpath(path, ROOT)}:{number}"
        if key in ("id", "level", "title", "term"):
            topic[key] = value
        elif key == "order":
            topic["order"] = int(value)
        elif key == "rule":
            topic["rule"], tr["rule.title"] = bilingual(value, where)
        elif key == "line":
            de, en = bilingual(value, where)
            tr[f"rule.line.{len(topic['lines'])}"] = en
            topic["lines"].append(de)
        elif key == "ex":
            de, en = bilingual(value, where)
            text, span = marked(de, where)
            tr[f"rule.ex.{len(topic['examples'])}"] = en
            topic["examples"].append((text, span))
        elif key == "card":
            card = {"type": value, "where": where}
            topic["cards"].append(card)
        elif card is not None and key in ("text", "opts", "why", "after", "fix", "sit", "a", "*a", "b", "*b"):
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


def fill_gap(text, gap, filler, where):
    if text.count(gap) != 1 or (gap == "__" and "___" in text):
        raise SourceError(f"{where}: the sentence needs exactly one gap '{gap}'")
    return text.replace(gap, filler)


def build_card(topic_id, i, card, tr):
    kind = card["type"]
    where = card["where"]
    n = i + 1
    audio = f"g_{topic_id}_{n}"
    out = {"id": f"{topic_id}-{n}", "type": kind}
    why_de, tr[f"c{i}.why"] = bilingual(need(card, "why")[0], where)
    out["why"] = why_de

    def sentence(key="text"):
        de, en = bilingual(need(card, key)[0], where)
        tr[f"c{i}.s"] = en
        return de

    if kind == "case":
        text, span = marked(sentence(), where)
        opts, right = options_of(need(card, "opts")[0], where)
        if not span or not set(opts) <= CASES:
            raise SourceError(f"{where}: a case card marks a span and offers case names")
        out.update(text=text, span=span, options=opts, answer=right, audio=audio)
    elif kind in ("ending", "choose"):
        text = sentence()
        opts, right = options_of(need(card, "opts")[0], where)
        if kind == "ending":
            if not all(o.startswith("-") for o in opts):
                raise SourceError(f"{where}: endings are written '-en'; '-' is no ending")
            full = fill_gap(text, "__", opts[right][1:], where)
        else:
            full = fill_gap(text, "___", opts[right], where)
        out.update(text=text, options=opts, answer=right, full=full, audio=audio)
    elif kind == "pronoun":
        text, span = marked(sentence(), where)
        opts, right = options_of(need(card, "opts")[0], where)
        after, tr[f"c{i}.after"] = bilingual(need(card, "after")[0], where)
        if not span:
            raise SourceError(f"{where}: a pronoun card marks the replaced part")
        if opts[right] not in after.replace(".", " ").replace("?", " ").replace(",", " ").split() and \
                opts[right].capitalize() not in after.split():
            raise SourceError(f"{where}: the sentence after the replacement lacks the pronoun")
        out.update(text=text, span=span, options=opts, answer=right, after=after, audioAfter=audio + "_after")
    elif kind == "order":
        chunked = sentence()
        chunks = [c.strip() for c in chunked.split(" / ")]
        if len(chunks) < 3:
            raise SourceError(f"{where}: an order card needs at least three pieces")
        text = " ".join(chunks)
        chunks[-1] = chunks[-1].rstrip(".?!")
        out.update(chunks=chunks, text=text, audio=audio)
    elif kind == "truefalse":
        text = sentence()
        out.update(text=text, correct="fix" not in card, audio=audio)
        if "fix" in card:
            fix, tr[f"c{i}.fix"] = bilingual(card["fix"][0], where)
            if fix == text:
                raise SourceError(f"{where}: the fix equals the wrong sentence")
            out.update(fix=fix, audioFix=audio + "_fix")
    elif kind == "compare":
        situation = sentence("sit")
        marks = [k for k in ("*a", "*b") if k in card]
        if len(marks) != 1:
            raise SourceError(f"{where}: mark exactly one of a and b with *")
        a, tr[f"c{i}.a"] = bilingual(card.get("a", card.get("*a", ("", where)))[0], where)
        b, tr[f"c{i}.b"] = bilingual(card.get("b", card.get("*b", ("", where)))[0], where)
        out.update(situation=situation, a=a, b=b, answer=0 if marks[0] == "*a" else 1,
                   audioSituation=audio + "_sit", audioA=audio + "_a", audioB=audio + "_b")
    else:
        raise SourceError(f"{where}: unknown card kind '{kind}'")
    return out


def build_grammar(sources):
    topics, translations = [], {}
    for path in sources:
        raw, tr = parse_topic(path)
        tid = raw["id"]
        if os.path.basename(path) != f"{raw['order']:02d}-{tid}.txt":
            raise SourceError(f"{path}: name the file '<order>-<id>.txt'")
        cards = [build_card(tid, i, c, tr) for i, c in enumerate(raw["cards"])]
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
    ids = [t["id"] for t in topics]
    if len(set(ids)) != len(ids):
        raise SourceError("two grammar topics share an id")
    topics.sort(key=lambda t: t["order"])
    return topics, translations


# Scripts of the native languages whose letters are not Latin; German words that an explanation
# quotes stay Latin, so a text only needs some letters of its own script.
ENGLISH_WORDS = {"the", "is", "are", "of", "to", "with", "and", "it", "you", "this", "that", "not", "has"}
SCRIPTS = {"ar": ("\u0600", "\u06ff"), "fa": ("\u0600", "\u06ff"), "uk": ("\u0400", "\u04ff"),
           "ru": ("\u0400", "\u04ff")}


def load_grammar_translations(folder, english):
    """Further languages' grammar translations, checked key by key against the English ones."""
    out = []
    for path in sorted(glob.glob(os.path.join(folder, "*.json"))):
        code = os.path.splitext(os.path.basename(path))[0]
        where = os.path.relpath(path, ROOT)
        if not re.fullmatch(r"[a-z]{2}", code) or code in ("de", "en"):
            raise SourceError(f"{where}: name the file after a native-language code other than de and en")
        with open(path, encoding="utf-8") as f:
            try:
                doc = json.load(f)
            except ValueError as e:
                raise SourceError(f"{where}: not valid JSON: {e}")
        if not isinstance(doc, dict) or sorted(doc) != sorted(english):
            raise SourceError(f"{where}: the topics differ from the English translations'")
        low, high = SCRIPTS.get(code, ("a", "z"))
        for tid, texts in english.items():
            mine = doc[tid]
            if not isinstance(mine, dict) or sorted(mine) != sorted(texts):
                raise SourceError(f"{where}: {tid}: the keys differ from the English translations'")
            for key, text in mine.items():
                if not isinstance(text, str) or not text.strip():
                    raise SourceError(f"{where}: {tid}.{key} is empty")
                # German-only texts ("du → -st: du wohnst.") stay the same in every language.
                if text == texts[key]:
                    if ENGLISH_WORDS & set(re.findall(r"[a-z]+", text.lower())):
                        raise SourceError(f"{where}: {tid}.{key} is the English text")
                elif not any(low <= ch.lower() <= high for ch in text):
                    raise SourceError(f"{where}: {tid}.{key} has no letter of the language's script")
        out.append((f"grammar-tr-{code}.json", {tid: {k: doc[tid][k] for k in english[tid]} for tid in english}))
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

def texts_of(files):
    """Every German text of the course, in file order."""
    seen, out = set(), []

    def add(t):
        if t and t not in seen:
            seen.add(t)
            out.append(t)

    for name, doc in files:
        if name.startswith("grammar-tr-") or name.startswith("units-"):
            continue
        if name == "grammar-index.json":
            for e in doc:
                add(e["title"]), add(e["term"])
        elif name.startswith("grammar-"):
            add(doc["title"]), add(doc["term"]), add(doc["rule"]["title"])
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


def main():
    files = []
    topics, translations = build_grammar(sorted(glob.glob(os.path.join(HERE, "grammar", "*.txt"))))
    files.append(("grammar-index.json", [
        {"id": t["id"], "level": t["level"], "title": t["title"], "term": t["term"], "order": t["order"],
         "cards": len(t["cards"])} for t in topics]))
    files += [(f"grammar-{t['id']}.json", t) for t in topics]
    files.append(("grammar-tr-en.json", translations))
    files += load_grammar_translations(os.path.join(HERE, "grammar-tr"), translations)

    known = {"grammar": {t["id"] for t in topics}, "dialog": set(), "listening": set(), "reading": set(),
             "lesson": None}
    for level in LEVELS:
        for kind, build in (("dialog", build_dialogs), ("listening", build_listening), ("reading", build_reading)):
            path = os.path.join(HERE, f"{'dialogs' if kind == 'dialog' else kind}-{level}.txt")
            if not os.path.exists(path):
                continue
            for doc in build(path, level):
                if doc["id"] in known[kind]:
                    raise SourceError(f"{path}: {kind} id '{doc['id']}' used twice")
                known[kind].add(doc["id"])
                files.append((f"{kind}-{doc['id']}.json", doc))
    known["lesson"] = read_vocab_topics()
    unit_ids = set()
    for level in LEVELS:
        path = os.path.join(HERE, f"units-{level}.txt")
        if os.path.exists(path):
            doc = build_units(path, level, known)
            for u in doc["units"]:
                if u["id"] in unit_ids:
                    raise SourceError(f"{path}: unit id '{u['id']}' used twice")
                unit_ids.add(u["id"])
            files.append((f"units-{level}.json", doc))

    os.makedirs(RESOURCES, exist_ok=True)
    names = {name for name, _ in files}
    for old in os.listdir(RESOURCES):
        if old.startswith(COURSE_PREFIXES) and old.endswith(".json") and old not in names:
            os.remove(os.path.join(RESOURCES, old))
    for name, doc in files:
        with open(os.path.join(RESOURCES, name), "w", encoding="utf-8") as f:
            json.dump(doc, f, ensure_ascii=False, indent=1)
            f.write("\n")
    out_dir = os.path.dirname(HERE)
    with open(os.path.join(out_dir, "course-files.txt"), "w", encoding="utf-8") as f:
        f.write("".join(f"{name}\n" for name in sorted(names)))
    with open(os.path.join(out_dir, "course-texts.txt"), "w", encoding="utf-8") as f:
        f.write("".join(f"{t}\n" for t in texts_of(files)))
    print(f"{len(files)} course files written to {os.path.relpath(RESOURCES, ROOT)}/")


class AnyTopic:
    """Stands in for the vocabulary's topics while the vocabulary file is not in the tree."""

    def __contains__(self, item):
        return True


def read_vocab_topics():
    """Topic ids of the German vocabulary that have at least one lesson."""
    path = os.path.join(RESOURCES, "vocab_de.json")
    if not os.path.exists(path):
        plan = os.environ.get("QUENDAL_VOCAB_PLAN")
        if plan and os.path.exists(plan):
            with open(plan, encoding="utf-8") as f:
                return plan_topics(json.load(f))
        print("note: resources/vocab_de.json is absent; lesson topics are not checked", file=sys.stderr)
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
        main()
    except (SourceError, ValueError) as e:
        print(f"error: {e}", file=sys.stderr)
        sys.exit(1)
