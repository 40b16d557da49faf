#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Writes the translations of a .po file as the rows of a C++ table,
# {"english", "translation"}, one a line, for a build that has no gettext
# catalogues (the web page).  The header, the untranslated and the fuzzy
# entries are left out, as msgfmt leaves them out of a catalogue.
# Usage: po_table.py LANG.po OUT
import sys


def unquote(text):
    """The string of one quoted line of a .po file."""
    body = text.strip()
    if len(body) < 2 or body[0] != '"' or body[-1] != '"':
        raise ValueError("not a quoted string: " + text)
    out, i = [], 1
    escapes = {'n': '\n', 't': '\t', '"': '"', '\\': '\\', 'r': '\r'}
    while i < len(body) - 1:
        c = body[i]
        if c == '\\':
            i += 1
            if body[i] not in escapes:
                raise ValueError("an escape this reader does not know: " + text)
            out.append(escapes[body[i]])
        else:
            out.append(c)
        i += 1
    return ''.join(out)


def entries(lines):
    """(msgid, msgstr, fuzzy) of each entry."""
    entry, field, fuzzy = {}, None, False
    for line in lines + ['']:
        line = line.rstrip('\n')
        if line.startswith('#,') and 'fuzzy' in line:
            fuzzy = True
        elif line.startswith('msgid ') or line.startswith('msgstr '):
            field, rest = line.split(' ', 1)
            entry[field] = unquote(rest)
        elif line.startswith('"') and field:
            entry[field] += unquote(line)
        elif not line.strip():
            if 'msgid' in entry:
                yield entry['msgid'], entry.get('msgstr', ''), fuzzy
            entry, field, fuzzy = {}, None, False


def literal(text):
    """A C++ string literal of the UTF-8 text."""
    out = []
    for byte in text.encode('utf-8'):
        c = chr(byte)
        if c in '"\\':
            out.append('\\' + c)
        elif byte < 0x20 or byte >= 0x80:
            out.append('\\%03o' % byte)
        else:
            out.append(c)
    return '"' + ''.join(out) + '"'


def main():
    source, target = sys.argv[1], sys.argv[2]
    with open(source, encoding='utf-8') as f:
        lines = f.readlines()
    rows = [f'{{{literal(english)}, {literal(translation)}}},\n'
            for english, translation, fuzzy in entries(lines)
            if english and translation and not fuzzy]
    with open(target, 'w', encoding='ascii') as f:
        f.write(f'// Made from {source.split("/")[-1]} by i18n/po_table.py.\n')
        f.writelines(rows)


if __name__ == '__main__':
    main()
