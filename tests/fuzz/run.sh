#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every fuzz target for a bounded time on a scratch copy of its seed
# corpus, and fails on the first finding.  Usage: run.sh BUILD_DIR SECONDS
set -euo pipefail
build=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Besides the seeds kept here, the shipped cave seeds the loader, and the
# walkthrough's input the game.  The loader's two ways of reading records
# start from the loader's seeds as well as their own.
mkdir -p "$scratch/loader" "$scratch/loader_paths" "$scratch/engine" "$scratch/record" \
  "$scratch/journal" "$scratch/cave"
cp "$top/data/grudat31.dat" "$scratch/loader/shipped-cave"
cp "$top/data/grudat31.dat" "$top"/tests/fuzz/corpus/loader/* "$scratch/loader_paths/"
# The author tools read the shipped cave and its source.
cp "$top/data/grudat31.dat" "$scratch/cave/shipped-cave"
cp "$top/data/cueva.cave" "$scratch/cave/shipped-source"
for f in "$top"/tests/walkthrough/input.txt "$top"/data/walkthrough-draft.txt; do
  [ -f "$f" ] && cp "$f" "$scratch/engine/$(basename "$f")"
done

status=0
for target in record loader loader_paths engine journal cave; do
  mkdir -p "$scratch/findings-$target"
  echo "fuzz_$target: ${seconds}s"
  if ! "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$scratch/findings-$target/" \
      "$scratch/$target" $([ -d "$here/corpus/$target" ] && echo "$here/corpus/$target") \
      >"$scratch/$target.log" 2>&1; then
    tail -n 60 "$scratch/$target.log"
    for f in "$scratch/findings-$target"/*; do
      [ -e "$f" ] && { echo "finding: $f"; od -c "$f" | head -n 20; }
    done
    status=1
  else
    grep -E '^(Done|stat::number_of_executed_units)' "$scratch/$target.log" || true
  fi
done
exit $status
