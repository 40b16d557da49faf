#!/bin/sh
# SPDX-License-Identifier: MIT
# The shipped cave solved as CI solves it: winnable with its ending (cima)
# as the goal, within 15 seconds on two threads, and the script it writes
# played by cueva-replay to the ending, where its last line ends the game.
# Arguments: cueva-solve, cueva-replay, the cave's source.
solve=$1
replay=$2
cave=$3
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
"$solve" --goal=cima --threads=2 --max-seconds=15 --script="$dir/win.txt" \
  "$cave" >"$dir/report"
status=$?
cat "$dir/report"
# 1 for dead ends found, 2 for the bounds; never a refusal (also 2, but
# with no report).
if [ "$status" -gt 2 ] || ! grep -q '^winnable: yes' "$dir/report"; then
  echo "solve_shipped: the shipped cave was not found winnable (status $status)"
  exit 1
fi
"$replay" "$cave" "$dir/win.txt" >"$dir/transcript" 2>"$dir/replay-err"
status=$?
if [ "$status" -ne 0 ] || [ -s "$dir/replay-err" ]; then
  cat "$dir/replay-err"
  echo "solve_shipped: the script did not play through (status $status)"
  exit 1
fi
if [ "$(tail -n 2 "$dir/transcript")" != "$(printf 'fin\nSTOP')" ]; then
  tail -n 20 "$dir/transcript"
  echo "solve_shipped: the script does not end the game at its ending"
  exit 1
fi
echo "solve_shipped: winnable, and its script of $(wc -l <"$dir/win.txt") lines plays to the ending"
