#!/bin/sh
# SPDX-License-Identifier: MIT
# make play, make map and make install as a player calls them: NEW=1
# becomes --new, UNDO=N --undo=N, and CAVE, JOURNAL, UNDO, PREFIX and
# DESTDIR reach the programs as their arguments, byte for byte, whatever
# blanks, quotes, backquotes or dollars they hold, none of it ever run as a
# command, by the shell or by make; the game learns that make play started
# it.  The programs are stand-ins that write their arguments in a build
# folder of this test's own, which a stand-in cmake leaves as it is.
# Usage: makefile_test.sh TOP
set -eu
top=$1
if ! command -v make >/dev/null 2>&1; then
  echo "makefile tests skipped: make is not on PATH"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/build" "$scratch/bin" "$scratch/work"
# Newer than the Makefile: the stand-in build folder is not configured again.
touch "$scratch/build/CMakeCache.txt"
printf '#!/bin/sh\nexit 0\n' >"$scratch/bin/dot"
# The stand-in cmake notes each call: DESTDIR, then its arguments, between
# bars.
cat >"$scratch/bin/cmake" <<'STANDIN'
#!/bin/sh
line="[${DESTDIR-}]"
for arg in "$@"; do line="$line|$arg"; done
printf '%s\n' "$line" >>"$CUEVA_TEST_CMAKE"
STANDIN
for program in cueva cueva-map; do
  cat >"$scratch/build/$program" <<'STANDIN'
#!/bin/sh
for arg in "$@"; do printf '%s\n' "$arg"; done >"$CUEVA_TEST_ARGS"
printf '%s\n' "${CUEVA_MAKE_PLAY-(not set)}" >"$CUEVA_TEST_ARGS.make-play"
exit "${CUEVA_TEST_STATUS:-0}"
STANDIN
done
chmod +x "$scratch/bin/cmake" "$scratch/bin/dot" "$scratch/build/cueva" \
  "$scratch/build/cueva-map"
export CUEVA_TEST_ARGS="$scratch/args"
export CUEVA_TEST_CMAKE="$scratch/cmake-calls"
# Nothing of the caller's own reaches make.
unset CAVE JOURNAL NEW UNDO MAKEFLAGS MAKELEVEL || true

failures=0
# make TARGET with the variables given, then the arguments the program got,
# one a line, against the expected ones.
expect() {
  what=$1
  shift
  expected=$1
  shift
  rm -f "$scratch/args" "$scratch/args.make-play"
  if ! (cd "$scratch/work" && PATH="$scratch/bin:$PATH" \
    make -s --no-print-directory -f "$top/Makefile" BUILD="$scratch/build" \
    "$@" >/dev/null); then
    echo "FAIL $what: make failed"
    failures=$((failures + 1))
  elif [ "$(cat "$scratch/args")" != "$expected" ]; then
    echo "FAIL $what: the program got"
    cat "$scratch/args"
    echo "instead of"
    printf '%s\n' "$expected"
    failures=$((failures + 1))
  fi
}

shipped="$top/data/grudat31.dat"
hostile="x.dat'; touch pwned; : '"
expect "make play" "$(printf '%s\n' -- "$shipped")" play
expect "make play NEW=1" "$(printf '%s\n' --new -- "$shipped")" play NEW=1
expect "make play UNDO=1" "$(printf '%s\n' --undo=1 -- "$shipped")" play UNDO=1
expect "make play UNDO, with a quote and a dollar" \
  "$(printf '%s\n' "--undo=2'\$(touch pwned)" --save j -- "$shipped")" \
  play JOURNAL=j UNDO="2'\$(touch pwned)"
expect "make play CAVE JOURNAL, with quotes" \
  "$(printf '%s\n' --save 'mi "partida".journal' -- "$hostile")" \
  play CAVE="$hostile" JOURNAL='mi "partida".journal'
expect "make play CAVE, with dollars and backquotes" \
  "$(printf '%s\n' -- '`touch pwned`$(touch pwned)$(shell touch pwned)$HOME')" \
  play CAVE='`touch pwned`$(touch pwned)$(shell touch pwned)$HOME'
expect "make play CAVE, beginning with a dash" \
  "$(printf '%s\n' --new -- '-x.dat')" play CAVE=-x.dat NEW=yes
expect "make map CAVE, with quotes" "$hostile" map CAVE="$hostile"

# make install configures the build for PREFIX and installs into it,
# within DESTDIR.
odd_prefix="/opt/a b'c"
odd_stage="/st'age \$HOME"
(cd "$scratch/work" && PATH="$scratch/bin:$PATH" make -s -f "$top/Makefile" \
  BUILD="$scratch/build" install PREFIX="$odd_prefix" DESTDIR="$odd_stage" \
  >/dev/null)
for call in "|-DCMAKE_INSTALL_PREFIX=$odd_prefix" \
  "[$odd_stage]|--install|$scratch/build|--prefix|$odd_prefix"; do
  if ! grep -qF -- "$call" "$CUEVA_TEST_CMAKE"; then
    echo "FAIL make install: no call of cmake with $call in"
    cat "$CUEVA_TEST_CMAKE"
    failures=$((failures + 1))
  fi
done

# The game learns that make play started it, and from which default cave,
# so that it tells the player to go on with make play.
expect "make play CAVE" "$(printf '%s\n' -- other.dat)" play CAVE=other.dat
if [ "$(cat "$scratch/args.make-play")" != "$shipped" ]; then
  echo "FAIL make play: the game got CUEVA_MAKE_PLAY=$(cat "$scratch/args.make-play")"
  echo "instead of $shipped"
  failures=$((failures + 1))
fi

# make play ends as the game does.
if (cd "$scratch/work" && CUEVA_TEST_STATUS=3 PATH="$scratch/bin:$PATH" \
  make -s -f "$top/Makefile" BUILD="$scratch/build" play >/dev/null 2>&1); then
  echo "FAIL make play succeeded where the game ended with status 3"
  failures=$((failures + 1))
fi

if [ -n "$(find "$scratch" "$top" -maxdepth 2 -name pwned)" ]; then
  echo "FAIL a value ran as a command: pwned was made"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] &&
  echo "make play, make map and make install pass their values as arguments"
exit "$failures"
