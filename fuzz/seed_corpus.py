#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target (fuzz/corpus/<target>/) from the project's own
resources and test data. Large files are cut down to a few records, so that the fuzzer's runs
stay fast; run from the repository root after a format changes."""
import json
import pathlib
import shutil

ROOT = pathlib.Path(__file__).resolve().parent.parent
CORPUS = ROOT / "fuzz" / "corpus"


def load(path):
    return json.loads((ROOT / path).read_text(encoding="utf-8"))


def compact(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"))


def first(mapping, count):
    return dict(list(mapping.items())[:count])


def vocabulary(path, words):
    doc = load(path)
    world = dict(doc["worlds"][0])
    topic = dict(world["topics"][0])
    topic["lessons"] = topic["lessons"][:2]
    world["topics"] = [topic]
    return compact({"languages": doc["languages"][:2], "worlds": [world], "words": first(doc["words"], words)})


def wordbank():
    doc = load("resources/wordbank_de.json")
    return compact({"source": doc["source"], "areas": doc["areas"], "words": doc["words"][:12]})


def lexicon():
    doc = load("resources/lexicon_de.json")
    return compact({"source": doc["source"], "words": first(doc["words"], 20)})


WORD_IMPORT = [
    "der | Tisch | Tische | table | Der Tisch ist neu. | The table is new.\n"
    "die | Lampe | Lampen | lamp | Die Lampe ist hell. | The lamp is bright.\n"
    " | gehen | | to go | Ich gehe nach Hause. | I am going home.\n",
    "| Artikel | Wort | Plural | Übersetzung |\n|---|---|---|---|\n| das | Haus | Häuser | house |\n"
    "| **die** | `Katze` | Katzen | cat |\n",
    "1. der Apfel\tdie Äpfel\tapple\n2) die Birne\tdie Birnen\tpear\n",
    "- das Brot; die Brote; bread\n• der Käse; –; cheese\n```\nder Code\n```\n",
    "„Haus“\nHAUS\nWort | Plural\n",
]

# Learner files and package records as the app writes them (the package is a build output, so
# its records are written out here, cut down from the German package).
REVIEW = '{"box":2,"due":100,"introduced":50,"lastReviewed":90.5,"correct":1,"wrong":0,"lastPronunciationOK":true}'
LEARNING = [
    '{"words":{"haus":' + REVIEW + '},"lessons":{"family-1":{"stars":3,"completed":789.25}},"days":["2026-01-01"],'
    '"grammar":{"artikel":{"rounds":2,"cleanRounds":1,"seen":["a1","a2"],"last":12.5}},"units":{"A1-1":40.0},'
    '"games":{"blitz-A1":17}}',
    '{"words":{},"lessons":{},"days":[],"grammar":null,"units":null,"games":null,"extra":1}',
]
ATTEMPT = '{"date":10.5,"flagged":["ʁ"],"uncertain":0,"total":3,"meanGop":-1.25,"source":"road"}'
WORD_PROGRESS = ['{"rot":{"word":"Rot","attempts":[' + ATTEMPT + ',' + ATTEMPT.replace('-1.25', 'null') + ']}}']
WORDS = [
    '[{"addedAt":789.25,"article":"das","id":"A1B2C3D4-0000-4000-8000-00000000ABCD","source":"own","text":"Haus",'
    '"translationSource":"ai","plural":"Häuser","translation":"house","example":"Das Haus ist groß.",'
    '"exampleTranslation":"The house is big."},'
    '{"id":"11111111-1111-1111-1111-111111111111","text":"Tür","addedAt":2,"article":null}]',
]
CUSTOM_ROADS = [
    '[{"id":"11111111-1111-1111-1111-111111111111","name":"A","words":["x","Haus"],"created":790000000.75},'
    '{"id":"22222222-2222-2222-2222-222222222222","name":"B","words":[],"focusTopic":"r-sounds","created":2}]',
]
RECORDINGS = [
    '[{"id":"A1B2C3D4-0000-4000-8000-00000000ABCD","text":"Haus","date":1,"duration":0.25,'
    '"fileName":"A1B2C3D4-0000-4000-8000-00000000ABCD.wav","quality":"ok","verdict":"fine","words":[]},'
    '{"id":"11111111-1111-1111-1111-111111111111","text":"","date":2.5,"duration":3,'
    '"fileName":"11111111-1111-1111-1111-111111111111.wav","quality":"quiet",'
    '"words":[{"word":"Guten","start":0.1,"end":0.4},{"word":"Tag","start":0.45,"end":0.8}]}]',
]
MANIFEST = [
    '{"version":2,"files":[{"path":"phoneme_vocab.json","url":"https://example.org/de/phoneme_vocab.json",'
    '"sha256":"85abf690613b25eab8bab90aa8effc13f749abea52d7c11395bbf7b50c050221","bytes":409},'
    '{"path":"videos/willkommen-de.mp4","url":"https://example.org/de/videos/willkommen-de.mp4",'
    '"sha256":"1425591226924f4c0886f8fc6bb9b2c88cdca99075e70507cf206ea99228dd62","bytes":63501,"optional":true,'
    '"video":"willkommen","lang":"de"},{"path":"sentences-A1.json","url":"file:///tmp/package/sentences-A1.json",'
    '"sha256":"8748690d24dd9006a2e5fa51429a3c7cbca71c16ff89151b8d43101455d7fcfb","bytes":59523,"level":"A1",'
    '"learn":"de"},{"path":"x.bin","url":"http://127.0.0.1:8080/x.bin","sha256":"00","bytes":0,"learn":"all"}]}',
]
DOWNLOADS = [
    '[{"description":"references.bin\\n249313cc4f3bd05ada797c9a7f0ee491284e198069551bc3c337b449e1be0721\\n/tmp/Models",'
    '"url":"https://example.org/de/references.bin","bytes":503702,"validator":"\\"abc\\"","received":4096,"active":true},'
    '{"description":"a\\nb","url":"","bytes":1}]',
]
REFERENCES = [
    '{"clips":{"abend":{"word":"Abend","offset":0,"bytes":14438,"author":"eSpeak NG (de)","license":"GPL-3.0-or-later",'
    '"url":"https://github.com/espeak-ng/espeak-ng","phones":[{"c":"a","s":0.025,"e":0.2049},{"c":"b","s":0.2049,'
    '"e":0.2659},{"c":"ə","s":0.2659,"e":0.2949}],"stress":0},"ab":{"word":"ab","offset":14438,"bytes":19559,'
    '"author":"x","license":"y","url":"z","phones":null}},"other":1}',
]
VOICES = [
    '{"clips":{"abend":{"w":"Abend","o":0,"b":3003,"a":"eSpeak NG (de+m3)","l":"GPL-3.0-or-later",'
    '"u":"https://github.com/espeak-ng/espeak-ng"},"abfahrt":{"w":"Abfahrt","o":6717,"b":3653,"a":"eSpeak NG (de+f2)",'
    '"l":"GPL-3.0-or-later","u":"https://github.com/espeak-ng/espeak-ng"}}}',
]
SENTENCES = [
    '{"clips":{"1ef68f1a920a764bb7e2":{"o":0,"b":6413,"d":1.2746,"v":"nerba"},'
    '"328a78e24b5f0f5c5535":{"o":13311,"b":9418,"d":1.961,"v":"vulmo"}}}',
]


def builtin_patterns():
    doc = first(load("resources/builtin-patterns.json"), 10)
    doc["haus"] = {"phones": [{"c": "h", "s": 0.0, "e": 0.1}, {"c": "aʊ", "s": 0.1, "e": 0.3}], "stress": 0,
                   "classes": ["h", "aʊ", "s"]}
    doc["leer"] = {"phones": None, "classes": []}
    return compact(doc)


def texts(values):
    return [(lambda value=value: value) for value in values]


# Installed dictionaries: index lines as FreeDict sorts them, entries as dictd serves them, and
# a dictzip file (raw deflate chunks flushed every 32 bytes, their sizes in the "RA" field, then
# the stream's end).
DICTIONARY_INDEX = (
    "\tGHAt\tB0\n 00databaseinfo\tc\t5S\nhaus\tvYRe\tEY\nhaus\tBT/Op\tIP\nhausarzt\tBT/ZH\tNc\n"
    "haus…\tFbM5\tx\nhäuser\tDFBoZ\tCR\ntisch\tC1MdG\tIn\nzäh\tEc1Wk\t+\n"
)
DICTIONARY_ENTRIES = [
    "Tisch /tˈɪʃ/ <masc, n, sg>\ntable <n>\n      \"auf dem Tisch\"  - on the table\n see: {Tische}, {Ecktisch}\n\n",
    "Haus /hˈaʊs/ <neut, n, sg>\n [adm.] establishment <n>, institution <n>\n   Synonyms: {Einrichtung}\n\n",
    "Haus /haʊ̯s/ <n, neut>\n1. casa 2.\nzu einem bestimmten Zweck erbautes Gebäude\n 3.\n",
    "schön /ʃˈøːn/ <adj>\n         Note: weather\nfair <adj>\n   Synonym: {heiter}\n",
]


def dictzip(text, chunk_length=32):
    import struct
    import zlib
    data = text.encode("utf-8")
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    chunks = [packer.compress(data[at:at + chunk_length]) + packer.flush(zlib.Z_FULL_FLUSH)
              for at in range(0, len(data), chunk_length)]
    table = struct.pack("<HHH", 1, chunk_length, len(chunks)) + b"".join(struct.pack("<H", len(c)) for c in chunks)
    extra = b"RA" + struct.pack("<H", len(table)) + table
    header = b"\x1f\x8b\x08\x0c" + b"\0\0\0\0\x02\x03" + struct.pack("<H", len(extra)) + extra + b"seed.dict\0"
    return header + b"".join(chunks) + packer.flush(zlib.Z_FINISH) + struct.pack("<II", zlib.crc32(data), len(data))


RACE_DEFINITION = ('{"id":"0F6E7A4C-2B1D-4C8E-9A55-3D2E1F0A9B8C","level":"A1","mode":"mixed","contentVersion":"3",'
                   '"focus":"mixed","stations":[{"number":1,"kind":"speak","word":"Hund","prompt":"der Hund",'
                   '"meaning":"dog","options":[],"answer":0,"resolution":"der Hund","level":"A1"},'
                   '{"number":2,"kind":"gap","prompt":"Ich \uff3f\uff3f Anna.","options":["bin","ist"],"answer":0,'
                   '"resolution":"Ich bin Anna.","resolutionAudio":"s.m4a","correctionBase":"Ich ___ Anna.",'
                   '"why":"sein","level":"A1"},{"number":3,"kind":"trueFalse","prompt":"Er bist hier.",'
                   '"options":["Richtig","Falsch"],"answer":1,"audio":"a.m4a","resolution":"Er ist hier.",'
                   '"correctionBase":"Er bist hier.","level":"A2"}]}')
RACE_PLAYER = ('{"id":"p1","name":"Anna","color":"red","lane":0,"online":true,"progress":2,"mistakes":1,"crosses":0,'
               '"finish":31.5,"finished":true,"country":"AT","number":1,"league":"gold","bot":false,"place":1}')
# The first byte picks the decoder (see race_messages.cpp): even a message, odd a definition.
RACE_MESSAGES = [
    "\x00" + '{"t":"room","code":"AB12","you":"p1","host":"p1","public":false,"state":"lobby","players":[' + RACE_PLAYER
    + '],"level":"A1","mode":"mixed","count":10,"definition":' + RACE_DEFINITION + ',"startedAt":1767225600123,"now":1767225601999}',
    "\x00" + '{"t":"race","definition":{},"players":[]}',
    "\x00" + '{"t":"points","delta":12,"total":240,"league":"silver","place":2,"level":"A1"}',
    "\x00" + '{"t":"stats","points":{"A1":240,"EN-A2":7}}',
    "\x00" + '{"t":"advance","id":"p2","progress":3,"finished":false,"time":12.25,"mistakes":1,"crosses":0}',
    "\x00" + '{"t":"room","players":[{"id":"p1"}]}',
    "\x00" + '{"code":"X"}',
    "\x01" + RACE_DEFINITION,
]


# Hyphenation pattern files: the format's options, and Debian's German file cut down to its head,
# a few patterns and its second level (ISO-8859-1 bytes).
HYPHEN_PATTERNS = [
    "ISO8859-1\nLEFTHYPHENMIN 2\nRIGHTHYPHENMIN 3\nCOMPOUNDLEFTHYPHENMIN 2\nCOMPOUNDRIGHTHYPHENMIN 2\n% comment\n\n"
    ".ab3a4s\nab1c\nNOHYPHEN -,'\n1-1\n1'1\nNEXTLEVEL\n.a1be\nb1c\n",
    "UTF-8\r\n.schif1fahrt/ff=f,5,2\r\nl\u00b71l/l=l\r\n\u00fc1\r\nc1c/cc=c,1,2\n" + "x" * 120 + "\na1b",
]


def german_patterns():
    path = pathlib.Path("/usr/share/hyphen/hyph_de_DE.dic")
    if not path.exists():
        return b"ISO8859-1\n"
    lines = path.read_bytes().split(b"\n")
    second = lines.index(b"NEXTLEVEL")
    return b"\n".join(lines[:45] + lines[second - 5:second + 30]) + b"\n"


TARGETS = {
    "content_grammar_topic": ["tests/data/foundation/content/grammar-artikel.json",
                              "tests/data/content/grammar-akkusativ.json", "resources/grammar-artikel.json"],
    "content_grammar_index": ["tests/data/foundation/content/grammar-index.json",
                              "tests/data/content/grammar-index.json", "resources/grammar-index.json"],
    "content_units": ["tests/data/foundation/content/units-A1.json", "tests/data/content/units-A1.json",
                      "resources/units-A1.json"],
    "content_dialog": ["tests/data/foundation/content/dialog-cafe.json", "tests/data/content/dialog-baeckerei.json",
                       "resources/dialog-cafe.json"],
    "content_listening": ["tests/data/foundation/content/listening-bahnhof.json",
                          "tests/data/content/listening-bahnhof.json", "resources/listening-im-zug.json"],
    "content_reading": ["tests/data/foundation/content/reading-wohnung.json", "tests/data/content/reading-wohnung.json",
                        "resources/reading-einladung.json"],
    "content_grammar_translations": ["tests/data/foundation/content/grammar-tr-tr.json",
                                     lambda: compact(first(load("resources/grammar-tr-en.json"), 2))],
    "vocabulary": ["tests/data/foundation/vocabulary/vocab_de.json", lambda: vocabulary("resources/vocab_de.json", 15)],
    "vocabulary_translations": ["tests/data/foundation/vocabulary/vocab_tr.json",
                                "tests/data/foundation/vocabulary/vocab_ar.json",
                                lambda: compact(first(load("resources/vocab_en.json"), 15))],
    "wordbank": [wordbank],
    "lexicon": ["tests/data/lexicon/lexicon_small.json", "tests/data/lexicon/lexicon_bad_phone.json", lexicon,
                '{"source": "x", "words": {"were": ["w", "ɐ"]}, "spellings": {"we\'re": ["w", "i", "r"]}}'],
    "word_import": texts(WORD_IMPORT),
    "learning": texts(LEARNING),
    "word_progress": texts(WORD_PROGRESS),
    "words": texts(WORDS),
    "custom_roads": texts(CUSTOM_ROADS),
    "recordings": texts(RECORDINGS),
    "package_manifest": texts(MANIFEST),
    "download_tasks": texts(DOWNLOADS),
    "references": texts(REFERENCES),
    "voices": texts(VOICES),
    "sentences": texts(SENTENCES),
    "builtin_patterns": [builtin_patterns],
    "phoneme_vocabulary": ["tests/data/model/phoneme_vocab.json"],
    "race_messages": RACE_MESSAGES,
    "hyphen_patterns": ["tests/data/visuals/hyph_utf8_test.dic", "tests/data/visuals/hyph_replacement_test.dic",
                        *HYPHEN_PATTERNS, german_patterns],
    "dictionary": [DICTIONARY_INDEX, *DICTIONARY_ENTRIES, lambda: dictzip("".join(DICTIONARY_ENTRIES))],
    # The first byte picks the shape (see strict_json.cpp).
    "strict_json": ["\x00[1,-2,9223372036854775807,3.0]", "\x01[0,255,256]", '\x02{"a":1,"b":-2147483648}',
                    "\x03[18446744073709551615,0]", '\x04{"x":1.5e300,"y":-0.0}', "\x05[0,8.1e8,-1e9]",
                    '\x06{"k":["a","\\u00e9"]}', '\x07{"f":3.4e38,"g":1e-46}'],
}


def write_target(target, sources):
    folder = CORPUS / target
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    for number, source in enumerate(sources, 1):
        if callable(source):
            source = source()
        if isinstance(source, bytes):
            (folder / f"seed-{number}").write_bytes(source)
        elif source.startswith(("tests/", "resources/")):
            shutil.copyfile(ROOT / source, folder / f"{number}-{pathlib.Path(source).name}")
        else:
            (folder / f"seed-{number}").write_text(source, encoding="utf-8")


def main():
    for target, sources in TARGETS.items():
        write_target(target, sources)


if __name__ == "__main__":
    main()
