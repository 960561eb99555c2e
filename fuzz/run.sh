#!/usr/bin/env bash
# Runs every fuzz target (or the named ones) over its seed corpus, as many at once as there are processors:
#   bash fuzz/run.sh <build folder> <seconds per target> [max runs] [target …]
# New inputs a run finds go to <build folder>/fuzz/work/<target>, never into the committed
# seeds; crashes, leaks and timeouts to <build folder>/fuzz/findings/, logs to .../logs/.
# Fails when any target fails.
set -uo pipefail
build=$(realpath "$1")
seconds=$2
runs=${3:--1}
shift $(( $# >= 3 ? 3 : 2 ))
source_dir=$(cd "$(dirname "$0")" && pwd)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for folder in "$source_dir"/corpus/*/; do targets+=("$(basename "$folder")"); done
fi
mkdir -p "$build/fuzz/work" "$build/fuzz/findings" "$build/fuzz/logs"

run_one() {
  local name=$1
  mkdir -p "$build/fuzz/work/$name"
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -runs="$runs" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz/findings/$name-" \
    "$build/fuzz/work/$name" "$source_dir/corpus/$name" >"$build/fuzz/logs/$name.log" 2>&1
  local status=$?
  local done_line
  done_line=$(grep -E '^Done [0-9]+ runs' "$build/fuzz/logs/$name.log" | tail -1)
  if [ $status -eq 0 ]; then
    echo "fuzz_$name: ok, ${done_line:-no summary}"
  else
    echo "fuzz_$name: FAILED (exit $status), see $build/fuzz/logs/$name.log"
  fi
  return $status
}
export -f run_one
export build seconds runs source_dir

printf '%s\n' "${targets[@]}" | xargs -P "$(nproc)" -I{} bash -c 'run_one {}'
