#!/usr/bin/env python3
"""Fails when a feature of the app reaches into another feature.

The features are the screens' folders under app/ (FEATURES below); the layers under them
(audio, foundation, package, scene, speech with its speaking turn, ui) include no feature at
all, and the shell, which assembles the app, may include any. A feature includes the layers and
its own files, never another feature's: whatever two features share belongs in a layer.

Includes that cross today are listed in known-crossings.txt, one "file -> header" a line. The
list only shrinks: a crossing not on it fails, and so does a line whose crossing has gone.

    tools/structure/check_includes.py [source root]
"""
import pathlib
import re
import sys

FEATURES = {"exercises", "freespeech", "learn", "lessons", "play", "practice", "race", "road", "words"}
LAYERS = {"audio", "foundation", "package", "scene", "speech", "ui"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"(app/([^/"]+)/[^"]+)"', re.M)


def crossings(root):
    found = set()
    for path in sorted((root / "app").rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        relative = path.relative_to(root).as_posix()
        owner = relative.split("/")[1]
        if owner not in FEATURES and owner not in LAYERS:
            continue
        for match in INCLUDE.finditer(path.read_text(encoding="utf-8")):
            header, area = match.group(1), match.group(2)
            if area in FEATURES and area != owner:
                found.add(f"{relative} -> {header}")
    return found


def known(listing):
    lines = set()
    for line in listing.read_text(encoding="utf-8").splitlines():
        line = line.strip()
        if line and not line.startswith("#"):
            lines.add(line)
    return lines


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
    listing = pathlib.Path(__file__).resolve().with_name("known-crossings.txt")
    found = crossings(root)
    allowed = known(listing)
    failed = False
    for line in sorted(found - allowed):
        owner = line.split("/")[1]
        where = "a layer" if owner in LAYERS else "the feature " + owner
        print(f"{line}: {where} includes another feature's file; move what they share into a layer", file=sys.stderr)
        failed = True
    for line in sorted(allowed - found):
        print(f"{line}: this crossing has gone; take it off {listing.name}", file=sys.stderr)
        failed = True
    if not failed:
        print(f"{len(found)} known crossings between features, none new")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
