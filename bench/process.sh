#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole-process comparison: the game from its start to the answer of its
# first pause and its end, beside two trivial programs that read one line and
# exit (C++ with iostream, C with stdio), all run in turn on fresh
# pseudo-terminals in the same run.  The game runs as the build linked it,
# and linked each way it may be (startup_static: all of it statically;
# startup_dynamic: against the shared C and C++ libraries, as a plain cmake
# build links it; startup_static_runtime: the same with the C++ runtime,
# -static-libstdc++ -static-libgcc, linked in).  Reports median and mean wall
# time, peak memory (maximum resident set) and the ratios to the trivial
# programs; then the same under hyperfine, where it is installed.
#
#   bench/process.sh [BUILD_DIR] [ROUNDS]   (a build with -DCUEVA_BENCH=ON)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build-bench}" && pwd)
rounds=${2:-500}

names=(cueva "trivial C++" "trivial C" "static" "dynamic" "static runtime"
  "trivial C static")
built=("$build/cueva" "$build/trivial_cpp" "$build/trivial_c"
  "$build/startup_static" "$build/startup_dynamic" "$build/startup_static_runtime"
  "$build/trivial_c_static")
for p in "${built[@]}" "$build/ptyrun"; do
  [ -x "$p" ] || {
    echo "missing $p: build with -DCUEVA_BENCH=ON first (make bench)" >&2
    exit 2
  }
done
# Every program is timed from a copy written in one piece, as an install
# writes it.  The linker writes its output piece by piece, and the page cache
# then holds it in small pieces that cost the start of the process tens of
# microseconds more to map than the same bytes copied.
copies=$(mktemp -d)
trap 'rm -rf "$copies"' EXIT
programs=()
for p in "${built[@]}"; do
  cp "$p" "$copies/"
  programs+=("$copies/$(basename "$p")")
done

echo "machine: $(uname -srm), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "rounds: $rounds, alternating; the answer typed is 'x', so the game stops at its start pause"
echo "cueva is the build's own ($(file -b "$build/cueva" | grep -q 'statically linked' && echo static || echo dynamic)); static, dynamic and static runtime are the game linked each way"
echo
runs=()
for p in "${programs[@]}"; do runs+=(-- "$p"); done
# The game reads its cave from the working directory: run everything in data/.
"$build/ptyrun" "$rounds" x "$top/data" "${runs[@]}" |
  awk -F'\t' -v labels="$(IFS=:; echo "${names[*]}")" '
  BEGIN { split(labels, label, ":") }
  { median[NR] = $2; mean[NR] = $3; rss[NR] = $4 }
  END {
    printf "%-16s %12s %12s %14s %10s\n", "program", "median (us)", "mean (us)",
           "max RSS (KiB)", "/ trivial C"
    for (i = 1; i <= NR; i++)
      printf "%-16s %12.1f %12.1f %14d %10.2f\n", label[i], median[i], mean[i],
             rss[i], median[i] / median[3]
    printf "\n"
    printf "time, cueva / trivial C++:  %.2f (target: at most 1.00)\n", median[1] / median[2]
    printf "time, cueva / trivial C:    %.2f (target: at most 1.50)\n", median[1] / median[3]
    printf "memory, cueva / trivial C++: %.2f (target: at most 1.00)\n", rss[1] / rss[2]
    printf "memory, cueva / trivial C:   %.2f\n", rss[1] / rss[3]
    printf "time, static / trivial C:   %.2f (target: at most 0.90; the trivial C program linked statically: %.2f)\n", median[4] / median[3], median[7] / median[3]
    printf "time, dynamic / trivial C:  %.2f (target: at most 1.10)\n", median[5] / median[3]
  }'

if command -v hyperfine >/dev/null 2>&1; then
  echo
  echo "hyperfine (each under ptyrun, one run per invocation):"
  cd "$top/data"
  commands=()
  for p in "${programs[@]}"; do commands+=("$build/ptyrun 1 x . -- $p"); done
  hyperfine -N --warmup 20 --runs "$rounds" "${commands[@]}"
fi
