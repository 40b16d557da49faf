#!/bin/sh
# SPDX-License-Identifier: MIT
# The translations cover the sources: po/cueva.pot is the template that
# po/make-pot makes of them now, every language's .po has every text of it
# translated (nothing untranslated or fuzzy), and msgfmt --check accepts
# each.  Exit 77 (skipped) without gettext's tools.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
for tool in xgettext msgcmp msgfmt; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "translations skipped: $tool is not on PATH (sudo apt-get install gettext)"
    exit 77
  fi
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$top/po/make-pot" "$scratch/cueva.pot"
if ! cmp -s "$scratch/cueva.pot" "$top/po/cueva.pot"; then
  echo "po/cueva.pot is not what the sources mark now: run po/make-pot"
  diff -u "$top/po/cueva.pot" "$scratch/cueva.pot" || true
  exit 1
fi
status=0
for po in "$top"/po/*.po; do
  msgcmp "$po" "$scratch/cueva.pot" 2>"$scratch/msgcmp" ||
    { cat "$scratch/msgcmp"; status=1; }
  msgfmt --check --statistics -o "$scratch/out.mo" "$po" 2>"$scratch/msgfmt" ||
    { cat "$scratch/msgfmt"; status=1; }
  if grep -Eq 'untranslated|fuzzy' "$scratch/msgfmt"; then
    cat "$scratch/msgfmt"
    status=1
  fi
done
exit $status
