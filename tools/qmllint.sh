#!/usr/bin/env bash
# Lints every QML file of the app with Qt's qmllint against the built QML module ("import
# Quendal" resolves to <build>/qml) and prints the findings counted by kind, then the total.
# Every kind is reported, the binding compiler's too. By default it exits 0 whatever it finds;
# with --check (CI) it lists the findings of the kinds that must not occur (missing properties,
# unresolved types, and unqualified access in files bound to their components) and exits 1 when
# there is any. It exits 2 when it cannot run.
# Qt 6.4 cannot make a bound component from a Loader or a list's header, footer or section
# delegate: files that declare such components stay unbound, and their outer ids read from inside
# a component count as unqualified. Those findings are counted, not failed.
#   tools/qmllint.sh [--check] [BUILD_DIR]      (default: build; the quendal_app target must be built)
set -euo pipefail

check=0
if [[ ${1:-} == --check ]]; then
  check=1
  shift
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
qmllint=${QMLLINT:-/usr/lib/qt6/bin/qmllint}

if [[ ! -x $qmllint ]]; then
  echo "qmllint.sh: no qmllint at $qmllint (Debian: qt6-declarative-dev-tools, see tools/setup.sh)" >&2
  exit 2
fi
if [[ ! -f $build/qml/Quendal/qmldir ]]; then
  echo "qmllint.sh: no built QML module under $build/qml: build the quendal_app target first" >&2
  exit 2
fi

mapfile -t files < <(find "$root/app" -name '*.qml' | sort)
report=$(mktemp)
trap 'rm -f "$report"' EXIT

# qmllint exits non-zero when it warns; the count below is the answer.
"$qmllint" -I "$build/qml" --compiler warning --json "$report" "${files[@]}" >/dev/null 2>&1 || true

python3 - "$report" "$root" "${#files[@]}" "$check" <<'PY'
import collections, json, re, sys

report, root, listed, check = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4] == "1"
# The kinds CI allows none of: each means a name QML looks up at run time, unchecked.
forbidden = {"unqualified", "missing property", "unresolved type"}


def bound(path):
    with open(path, encoding="utf-8") as f:
        return any(line.startswith("pragma ComponentBehavior: Bound") for line in f)
# Qt 6.4 names no category in its findings: they are told apart by their text.
kinds = [
    ("unqualified", r"^Unqualified access"),
    ("compiler", r"^Could not compile|compil"),
    ("deferred property id", r"Cannot defer property assignment"),
    ("missing property", r"Property \".*\" not found|is not a property|Could not find property|no property|unknown grouped property"),
    ("unresolved type", r"not found|is not resolved|unknown type|cannot be resolved|is not derived from QObject|Cannot resolve property type"),
    ("type mismatch", r"Cannot assign"),
    ("import", r"import|qmldir|qmltypes"),
    ("required", r"[Rr]equired property"),
    ("signal", r"signal|handler"),
    ("deprecated", r"deprecated"),
    ("alias", r"alias"),
]
with open(report, encoding="utf-8") as f:
    data = json.load(f)
counts = collections.Counter()
files_with = set()
failures = []
for entry in data.get("files", []):
    for w in entry.get("warnings", []):
        message = w.get("message", "")
        kind = next((name for name, pattern in kinds if re.search(pattern, message)), "other")
        counts[kind] += 1
        files_with.add(entry.get("filename", ""))
        if kind in forbidden and (kind != "unqualified" or bound(entry.get("filename", ""))):
            where = entry.get("filename", "").removeprefix(root + "/")
            failures.append(f"{where}:{w.get('line', '?')}: {kind}: {message.splitlines()[0]}")
if check:
    for line in failures:
        print(line)
for kind, n in counts.most_common():
    print(f"{n:6d}  {kind}")
print(f"{sum(counts.values()):6d}  total, in {len(files_with)} of {listed} QML files")
if check and failures:
    print(f"qmllint.sh: {len(failures)} findings of kinds that must not occur", file=sys.stderr)
    sys.exit(1)
PY
