#!/usr/bin/env python3
"""Builds stand-ins for libraries a library needs but whose code it never runs for us.

  make_standins.py --library /usr/lib/.../libtorch_cpu.so --replace 'libopencv_.*' \
      --compiler c++ --out <folder> --depfile <file>

Each library the given one NEEDs whose name matches a --replace pattern gets a stand-in in
<folder>: a small library with the real SONAME that defines exactly the symbols the libraries
left in the process import from the real one (read from the installed files, so a system update
gives new stand-ins). Its functions print one line and abort; its data symbols only have an
address. Symbols that a library staying in the process also defines are left out: the loader
then binds them there. <folder>/standins.txt lists the stand-ins made.
"""
import argparse
import functools
import re
import subprocess
import sys
from pathlib import Path

DEFINED_TYPES = {"FUNC", "IFUNC", "OBJECT", "TLS"}
BINDINGS = {"GLOBAL", "WEAK", "UNIQUE"}


def readelf(*args):
    return subprocess.run(["readelf", "-W", *args], check=True, capture_output=True, text=True).stdout


@functools.cache
def needed(path):
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", readelf("-d", str(path)))


def dynamic_symbols(path):
    """(name, version or None, default version?, type, size, defined?) of each dynamic symbol."""
    symbols = []
    for line in readelf("--dyn-syms", str(path)).splitlines():
        fields = line.split()
        if len(fields) < 8 or not fields[0].endswith(":") or not fields[0][:-1].isdigit():
            continue
        size, kind, bind, ndx, name = fields[2], fields[3], fields[4], fields[6], fields[7]
        if bind not in BINDINGS or ndx == "ABS" or not name:
            continue
        version, default = None, False
        if "@@" in name:
            name, version = name.split("@@", 1)
            default = True
        elif "@" in name:
            name, version = name.split("@", 1)
        symbols.append((name, version, default, kind, int(size, 0), ndx != "UND"))
    return symbols


def resolved_paths(library):
    """Where the loader finds each library in the closure of `library`, by name."""
    out = subprocess.run(["ldd", str(library)], check=True, capture_output=True, text=True).stdout
    paths = dict(re.findall(r"^\s*(\S+) => (/\S+)", out, re.MULTILINE))
    for path in re.findall(r"^\s*(/\S+) \(0x", out, re.MULTILINE):  # the loader itself
        paths.setdefault(Path(path).name, path)
    return paths


def kept_closure(root, replaced, paths):
    """The libraries loaded with `root` once the replaced ones no longer pull in theirs."""
    seen, queue = {root.name: root}, [root]
    while queue:
        for name in needed(queue.pop(0)):
            if name in replaced or name in seen:
                continue
            if name not in paths:
                sys.exit(f"make_standins: {name}, needed by the closure of {root}, was not found")
            seen[name] = Path(paths[name])
            queue.append(seen[name])
    return seen


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def standin_source(soname, symbols):
    lines = [
        f"/* Stand-in for {soname}, written by tools/torch/make_standins.py. */",
        "#include <stdio.h>",
        "#include <stdlib.h>",
        "__attribute__((noreturn, cold)) static void unavailable(const char *symbol)",
        "{",
        f'    fprintf(stderr, "%s (%s) is not available in this build\\n", {c_string(soname)}, symbol);',
        "    abort();",
        "}",
        "#define EXPORTED __attribute__((visibility(\"default\")))",
    ]
    for i, (name, kind, size) in enumerate(sorted(symbols)):
        label = c_string(name)
        if kind in ("FUNC", "IFUNC"):
            lines.append(f"EXPORTED void f{i}(void) __asm__({label});")
            lines.append(f"void f{i}(void) {{ unavailable({label}); }}")
        else:
            tls = "__thread " if kind == "TLS" else ""
            lines.append(f"EXPORTED __attribute__((aligned(16))) {tls}char d{i}[{max(size, 1)}] __asm__({label});")
    return "\n".join(lines) + "\n"


def version_script(by_version):
    """Named version nodes for a library whose symbols carry versions, as the real one's do."""
    nodes = []
    for i, version in enumerate(sorted(by_version)):
        names = "".join(f"    {name};\n" for name in sorted(by_version[version]))
        local = "  local: *;\n" if i == 0 else ""
        nodes.append(f"{version} {{\n  global:\n{names}{local}}};\n")
    return "".join(nodes)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--library", required=True, type=Path)
    parser.add_argument("--replace", action="append", required=True, help="pattern of NEEDED names")
    parser.add_argument("--compiler", required=True)
    parser.add_argument("--out", required=True, type=Path)
    parser.add_argument("--depfile", type=Path)
    args = parser.parse_args()

    root = args.library.resolve()
    paths = resolved_paths(root)
    patterns = [re.compile(p) for p in args.replace]
    replaced = [n for n in needed(root) if any(p.fullmatch(n) for p in patterns)]
    if not replaced:
        sys.exit(f"make_standins: {root} needs no library matching {args.replace}")
    kept = kept_closure(root, set(replaced), paths)

    kept_symbols = {path.name: dynamic_symbols(path) for path in kept.values()}
    defined_by_kept = {s[0] for symbols in kept_symbols.values() for s in symbols if s[5]}

    args.out.mkdir(parents=True, exist_ok=True)
    work = args.out / "sources"
    work.mkdir(exist_ok=True)
    read = [root, *kept.values()]
    for soname in replaced:
        real = Path(paths[soname])
        read.append(real)
        exports = {}
        for name, version, default, kind, size, defined in dynamic_symbols(real):
            if defined and (version is None or default):
                exports[(name, version)] = (kind, size)
        importers = [kept[name] for name in kept if soname in needed(kept[name])]
        wanted = {}
        for importer in importers:
            for name, version, _, _, _, defined in kept_symbols[importer.name]:
                if defined or name in defined_by_kept:
                    continue
                key = (name, version)
                if key not in exports and version is None:
                    key = next((k for k in exports if k[0] == name), key)
                if key in exports:
                    wanted[key] = exports[key]
        versioned = {k for k in wanted if k[1] is not None}
        if versioned and len(versioned) != len(wanted):
            sys.exit(f"make_standins: {soname}: versioned and unversioned symbols mixed")

        source = work / (soname + ".c")
        source.write_text(standin_source(soname, [(k[0], *wanted[k]) for k in wanted]))
        command = [args.compiler, "-x", "c", "-O1", "-fPIC", "-shared", "-fvisibility=hidden",
                   "-Wl,--no-undefined", f"-Wl,-soname,{soname}", "-o", str(args.out / soname), str(source)]
        if versioned:
            by_version = {}
            for name, version in versioned:
                by_version.setdefault(version, []).append(name)
            script = work / (soname + ".map")
            script.write_text(version_script(by_version))
            command.insert(-1, f"-Wl,--version-script={script}")
        subprocess.run(command, check=True)
        print(f"make_standins: {soname}: {len(wanted)} symbols, for {', '.join(i.name for i in importers)}")

    (args.out / "standins.txt").write_text("".join(n + "\n" for n in replaced))
    if args.depfile:
        deps = " ".join(str(p) for p in sorted(set(read)))
        args.depfile.write_text(f"{args.out / 'standins.txt'}: {deps}\n")


if __name__ == "__main__":
    main()
