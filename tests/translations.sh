#!/bin/sh
# SPDX-License-Identifier: MIT
# The translations cover the sources: po/cueva.pot is the template that
# po/make-pot makes of them now, every language's .po has every text of it
# translated (nothing untranslated or fuzzy), and msgfmt --check accepts
# each; and the page's table of a .po holds what it should.  Exit 77
# (skipped) without gettext's tools.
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

# The page's table keeps what msgfmt keeps of a .po: not the header, an
# untranslated text or a fuzzy one; the escapes read, the UTF-8 written as
# octal escapes of its bytes.
if command -v python3 >/dev/null 2>&1; then
  cat >"$scratch/fixture.po" <<'END'
msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"

msgid "kept"
msgstr "guardada"

#, fuzzy
msgid "fuzzy"
msgstr "dudosa"

msgid "untranslated"
msgstr ""

msgid ""
"two \"lines\"\n"
"with a \\ and a\ttab\n"
msgstr ""
"dos \"líneas\"\n"
"con una \\ y un\ttabulador\n"
END
  cat >"$scratch/expected.inc" <<'END'
// Made from fixture.po by i18n/po_table.py.
{"kept", "guardada"},
{"two \"lines\"\012with a \\ and a\011tab\012", "dos \"l\303\255neas\"\012con una \\ y un\011tabulador\012"},
END
  python3 "$top/i18n/po_table.py" "$scratch/fixture.po" "$scratch/table.inc"
  if ! cmp -s "$scratch/table.inc" "$scratch/expected.inc"; then
    echo "i18n/po_table.py wrote another table of the fixture:"
    diff -u "$scratch/expected.inc" "$scratch/table.inc" || true
    status=1
  fi
fi
exit $status
