#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole-process comparison: the game from its start to the answer of its
# first pause and its end, beside two trivial programs that read one line and
# exit (C++ with iostream, C with stdio), all run in turn on fresh
# pseudo-terminals in the same run.  Reports median and mean wall time, peak
# memory (maximum resident set) and the ratios to the trivial programs.
#
#   bench/process.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
rounds=${2:-500}

game=$build/cueva
cpp=$build/trivial_cpp
c=$build/trivial_c
for p in "$game" "$cpp" "$c" "$build/ptyrun"; do
  [ -x "$p" ] || { echo "missing $p: build with 'make build' first" >&2; exit 2; }
done

echo "machine: $(uname -srm), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "rounds: $rounds, alternating; the answer typed is 'x', so the game stops at its start pause"
echo
# The game reads its cave from the working directory: run everything in data/.
"$build/ptyrun" "$rounds" x "$top/data" -- "$game" -- "$cpp" -- "$c" | awk -F'\t' '
  { name[NR] = $1; median[NR] = $2; mean[NR] = $3; rss[NR] = $4 }
  END {
    printf "%-14s %12s %12s %14s\n", "program", "median (us)", "mean (us)", "max RSS (KiB)"
    label[1] = "cueva"; label[2] = "trivial C++"; label[3] = "trivial C"
    for (i = 1; i <= 3; i++)
      printf "%-14s %12.1f %12.1f %14d\n", label[i], median[i], mean[i], rss[i]
    printf "\n"
    printf "time, cueva / trivial C++:  %.2f (target: at most 1.00)\n", median[1] / median[2]
    printf "time, cueva / trivial C:    %.2f (target: at most 1.50)\n", median[1] / median[3]
    printf "memory, cueva / trivial C++: %.2f (target: at most 1.00)\n", rss[1] / rss[2]
    printf "memory, cueva / trivial C:   %.2f\n", rss[1] / rss[3]
  }'

if command -v hyperfine >/dev/null 2>&1; then
  echo
  echo "hyperfine (each under ptyrun, one run per invocation):"
  cd "$top/data"
  hyperfine -N --warmup 20 --runs "$rounds" \
    "$build/ptyrun 1 x . -- $game" \
    "$build/ptyrun 1 x . -- $cpp" \
    "$build/ptyrun 1 x . -- $c"
fi
