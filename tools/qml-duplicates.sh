#!/usr/bin/env bash
# Shows blocks that QML files of the app share: the duplicates tool reads no .qml, so the files
# are copied under a name it reads (.js, whose syntax QML's is close to) into a temporary
# folder, paths kept. Arguments go to the tool (default: blocks of ten lines or more, 40 rows).
#   tools/qml-duplicates.sh [--min-lines N] [--most N] …
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
if ! command -v duplicates >/dev/null; then
  echo "qml-duplicates.sh: the duplicates tool is not on PATH" >&2
  exit 2
fi

copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
while IFS= read -r -d '' file; do
  relative=${file#"$root"/}
  mkdir -p "$copy/$(dirname "$relative")"
  cp "$file" "$copy/${relative%.qml}.qml.js"
done < <(find "$root/app" -name '*.qml' -print0)

if [[ $# -eq 0 ]]; then
  set -- --min-lines 10 --most 40
fi
(cd "$copy" && duplicates --repo "$copy" "$@") | sed -e "s#$copy/##g" -e "s#\.qml\.js#.qml#g"
