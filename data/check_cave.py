#!/usr/bin/env python3
"""Checks a cave data file against what the engine needs of it.

    python3 data/check_cave.py [data/grudat31.dat]

It reads the file the way the loader does (fixed columns, sections, the fill
counter) and reports every problem it finds; the exit status is 1 when there
is one.  It is a development aid for cave authors, not a test of the program.
"""

import sys
from collections import defaultdict, deque
from pathlib import Path

TEXT_WIDTH = 72          # what an 80-column console shows well
MAX_TEXT_LINES = 998     # line 999 filled brings the "DEMASI. LINEAS" pause
MAX_TRAVEL = 998
MAX_WORDS = 999

# Numbers the engine gives a role.
LIT = set(range(1, 11))
FORCED = {16, 20, 21, 22, 23, 24, 25, 26, 31, 32, 79}
ROUTE = [36, 28, 19, 30, 62, 60, 41, 27, 17, 15, 19, 28, 36]
COMPUTED = {
    300: [5, 6], 301: [23, 9], 302: [9, 8], 303: [20, 15], 304: [22, 14],
    305: [], 306: [27, 31], 307: [28, 32], 308: [29, 32], 309: [30, 32],
    310: [8, 9], 311: [65, 68], 312: [65, 70, 39], 313: [66, 72, 71],
}
IPLT = {1: 3, 2: 3, 3: 8, 4: 10, 5: 11, 6: 14, 7: 13, 8: 9, 9: 15, 10: 18,
        11: 19, 12: 17, 13: 27, 14: 28, 15: 29, 16: 30, 19: 3, 20: 3}
STATE1_OBJECTS = {2, 3, 8, 11, 12, 19, 20}   # the handlers set only these
WEAPON = 21
ENGINE_LOCATIONS = (set(range(1, 34)) | set(ROUTE) | FORCED | {33} |
                    {x for v in COMPUTED.values() for x in v})
JSPKT = [0, 24, 29, 0, 31, 0, 31, 38, 38, 42, 42, 43, 46, 77, 71, 73, 75]
ENGINE_MESSAGES = sorted(
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21,
     22, 23, 25, 26, 27, 28, 30, 32, 33, 34, 35, 36, 37, 39, 40, 44, 45,
     47, 48, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 65, 70, 72,
     74, 76, 78, 80} | {m for m in JSPKT if m})
SPECIAL_MOTIONS = {8: "back", 57: "look", 67: "57/58 reply", 21: "after attack",
                   49: "barrier word at 1, 4, 7", 50: "barrier word at 10-14"}


class Problems:
    def __init__(self):
        self.items = []

    def __call__(self, text):
        self.items.append(text)


def read_int(field, where, bad):
    s = field.strip()
    if s == "":
        return 0
    try:
        return int(s)
    except ValueError:
        bad("%s: field %r is not an integer" % (where, field))
        return 0


def load(path, bad):
    raw = path.read_bytes()
    if not raw.endswith(b"\n"):
        bad("the file does not end with a line end")
    lines = raw.decode("latin-1").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    db = dict(msg={}, long={}, short={}, obj={}, words=[], travel=defaultdict(list),
              travel_order=[], fill=0, text_lines=0, travel_entries=0)
    i = 0
    fill = 1
    travel_done = False
    sections_seen = []

    def next_line():
        nonlocal i
        if i >= len(lines):
            bad("the file ends before the section-0 record")
            raise EOFError
        line = lines[i]
        i += 1
        if "\r" in line:
            bad("line %d: carriage return" % i)
        return line

    try:
        while True:
            line = next_line()
            section = read_int(line[:7], "line %d" % i, bad)
            sections_seen.append(section)
            if section == 0:
                break
            if section == 3:
                if travel_done:
                    bad("line %d: a second travel section" % i)
                travel_done = True
                fill = 1
                last_loc = None
                while True:
                    line = next_line()
                    f = [read_int(line[k:k + 7], "line %d" % i, bad)
                         for k in range(0, 84, 7)]
                    loc, dest, motions = f[0], f[1], f[2:]
                    if loc == -1:
                        break
                    if not 1 <= loc <= 299:
                        bad("line %d: travel location %d outside 1-299" % (i, loc))
                        continue
                    if loc in db["travel"] and last_loc != loc:
                        bad("line %d: travel records of location %d not "
                            "consecutive" % (i, loc))
                    ms = []
                    for m in motions:
                        if m == 0:
                            break
                        ms.append(m)
                    if not ms:
                        bad("line %d: travel record without motions" % i)
                    if not 1 <= dest <= 313:
                        bad("line %d: destination %d outside 1-313" % (i, dest))
                    for m in ms:
                        if not 1 <= m <= 1023:
                            bad("line %d: motion %d outside 1-1023" % (i, m))
                        db["travel"][loc].append((dest, m))
                        fill += 1
                        db["travel_entries"] += 1
                    if loc not in db["travel_order"]:
                        db["travel_order"].append(loc)
                    last_loc = loc
                db["after_travel_fill"] = fill
                continue
            if section == 4:
                while True:
                    line = next_line()
                    code = read_int(line[:7], "line %d" % i, bad)
                    if code == -1:
                        break
                    word = (line[7:12] + "     ")[:5]
                    if len(line) > 12:
                        bad("line %d: characters after the word are ignored" % i)
                    db["words"].append((code, word, i))
                continue
            # A text section.
            table = {1: "long", 5: "obj", 6: "msg"}.get(section, "short")
            if travel_done:
                bad("line %d: text section after the travel section; check "
                    "that its lines do not overlap earlier ones" % i)
            last_entry = None
            while True:
                line = next_line()
                entry = read_int(line[:7], "line %d" % i, bad)
                if entry == -1:
                    break
                text = line[7:107].rstrip(" ")
                if text == "":
                    bad("line %d: blank text line (the loader stops silently)" % i)
                    continue
                if len(text) > TEXT_WIDTH:
                    bad("line %d: text of %d columns (more than %d)"
                        % (i, len(text), TEXT_WIDTH))
                if len(line) > 107:
                    bad("line %d: text beyond column 107 is lost" % i)
                if any(ord(c) > 126 or (ord(c) < 32) for c in text):
                    bad("line %d: a character that is not plain ASCII" % i)
                if any("a" <= c <= "z" for c in text):
                    bad("line %d: lower-case letters" % i)
                if table == "msg":
                    ok = 1 <= entry <= 100
                elif table == "obj":
                    ok = 1 <= entry <= 300 and entry != 200
                else:
                    ok = 1 <= entry <= 300
                if not ok:
                    bad("line %d: entry %d outside its table" % (i, entry))
                    continue
                keys = [entry]
                if table == "obj":
                    if entry <= 199:
                        keys = [entry]
                    else:
                        keys = [entry - 200, entry - 100]
                store = db[table]
                first_key = keys[0] if table != "obj" or entry <= 199 else entry - 100
                if first_key in store:
                    if last_entry != entry:
                        bad("line %d: entry %d repeated out of order" % (i, entry))
                    store[first_key].append(text)
                    if table == "obj" and entry > 200:
                        pass
                else:
                    for k in keys:
                        store[k] = [text]
                    if table == "obj" and entry > 200:
                        store[entry - 200] = store[entry - 100]
                last_entry = entry
                fill += 1
                db["text_lines"] += 1
    except EOFError:
        pass
    if i < len(lines):
        bad("%d lines after the section-0 record are never read" % (len(lines) - i))
    db["sections"] = sections_seen
    return db


def main():
    path = Path(sys.argv[1]) if len(sys.argv) > 1 else \
        Path(__file__).resolve().parent / "grudat31.dat"
    bad = Problems()
    db = load(path, bad)
    notes = []

    # Limits.
    if db["text_lines"] > MAX_TEXT_LINES:
        bad("%d text lines (at most %d load cleanly)" % (db["text_lines"], MAX_TEXT_LINES))
    if db["travel_entries"] > MAX_TRAVEL:
        bad("%d travel entries (at most %d)" % (db["travel_entries"], MAX_TRAVEL))
    if len(db["words"]) > MAX_WORDS:
        bad("%d words (at most %d)" % (len(db["words"]), MAX_WORDS))
    if db["sections"][-2:-1] != [3]:
        notes.append("the travel section is not the last section before 0")

    # Vocabulary.
    seen = {}
    motion_words = defaultdict(list)
    verbs = defaultdict(list)
    objwords = defaultdict(list)
    msgwords = {}
    for code, word, line in db["words"]:
        if word != word.upper() or word.strip() == "":
            bad("line %d: word %r is not upper case" % (line, word))
        if word in seen:
            bad("line %d: word %r shares its five letters with line %d"
                % (line, word, seen[word]))
            continue
        seen[word] = line
        kind, num = divmod(code, 1000)
        if code < 0 or kind > 3:
            bad("line %d: word %r has code %d" % (line, word, code))
        elif kind == 0:
            if num == 1:
                bad("line %d: motion word %r has motion 1" % (line, word))
            motion_words[num].append(word.strip())
        elif kind == 1:
            if not 1 <= num <= 100:
                bad("line %d: object word %r number %d" % (line, word, num))
            objwords[num].append(word.strip())
        elif kind == 2:
            if not 1 <= num <= 16:
                bad("line %d: verb word %r number %d" % (line, word, num))
            verbs[num].append(word.strip())
        else:
            msgwords[word.strip()] = num
            if num not in db["msg"]:
                bad("line %d: message word %r speaks undefined message %d"
                    % (line, word, num))
            if num in ENGINE_MESSAGES:
                notes.append("message word %r speaks engine message %d"
                             % (word.strip(), num))
    for v in range(1, 17):
        if not verbs[v]:
            bad("verb %d has no word" % v)
    for o in list(IPLT) + [WEAPON]:
        if o != 8 and not objwords[o]:
            bad("object %d has no word" % o)
    for w in ["ENTER", "WEST ", "STREA", "WATER"]:
        if w not in seen:
            bad("the word %r that the engine tests is missing" % w.strip())

    # Messages.
    for m in ENGINE_MESSAGES:
        if m not in db["msg"]:
            bad("message %d, which the engine speaks, is not defined" % m)
    for m in db["msg"]:
        if m not in ENGINE_MESSAGES and m not in msgwords.values():
            notes.append("message %d is defined but nothing speaks it" % m)

    # Objects.
    for o in list(IPLT) + [WEAPON]:
        if o not in db["obj"]:
            bad("object %d has no text in state 0" % o)
        if o in STATE1_OBJECTS and (o + 100) not in db["obj"]:
            bad("object %d can reach state 1 but has no text there" % o)

    # Travel: graph, forced locations, reachability.
    trav = db["travel"]
    command_motions = set(motion_words) | {21}

    def motions_typed_at(loc):
        ms = set(command_motions)
        if loc in (1, 4, 7):
            ms.add(49)
        if 10 <= loc <= 14:
            ms.add(50)
        return ms - {8, 57, 67}

    def resolve(dest):
        if dest in COMPUTED:
            return COMPUTED[dest]
        return [dest]

    for loc, entries in trav.items():
        seen_motions = set()
        for idx, (dest, m) in enumerate(entries):
            if m == 1 and loc not in FORCED:
                bad("location %d: motion 1 at a location that is not forced" % loc)
            if m in seen_motions or 1 in seen_motions:
                bad("location %d: entry for motion %d is never reached" % (loc, m))
            seen_motions.add(m)
            for d in resolve(dest):
                if d not in db["long"]:
                    bad("location %d leads to %d, which has no long description"
                        % (loc, d))
            if m in (8, 57, 67):
                bad("location %d: an entry for motion %d is never read" % (loc, m))

    # Which motions can arrive at each location (propagated along forced chains).
    arrive = defaultdict(set)
    queue = deque()

    def add_arrival(dest, motions):
        for d in resolve(dest):
            new = set(motions) - arrive[d]
            if new:
                arrive[d] |= new
                queue.append(d)

    for loc, entries in trav.items():
        if loc in FORCED:
            continue
        typed = motions_typed_at(loc)
        for dest, m in entries:
            if m in typed:
                add_arrival(dest, {m})
    while queue:
        f = queue.popleft()
        if f not in FORCED:
            continue
        for m in set(arrive[f]):
            match = next((d for d, em in trav.get(f, []) if em in (1, m)), None)
            if match is None:
                bad("forced location %d has no entry for arriving motion %d" % (f, m))
            else:
                add_arrival(match, {m})
    for f in FORCED:
        if f not in trav:
            bad("forced location %d has no travel entries" % f)
        if not arrive[f]:
            bad("forced location %d: nothing brings the player there" % f)

    # Reachability from location 1 (a new game after 305 starts at 1 again).
    reach = {1}
    queue = deque([1])
    while queue:
        loc = queue.popleft()
        for dest, m in trav.get(loc, []):
            if loc not in FORCED and m not in motions_typed_at(loc):
                continue
            for d in resolve(dest):
                if d not in reach:
                    reach.add(d)
                    queue.append(d)
    for r in ROUTE:
        if r not in reach:
            bad("route location %d is not reachable" % r)
    for loc in sorted(set(db["long"]) | set(db["short"]) | set(trav)):
        if loc not in reach:
            bad("location %d is defined but not reachable from 1" % loc)
    for loc in sorted(ENGINE_LOCATIONS):
        if loc not in db["long"]:
            bad("location %d, which the engine names, has no long description" % loc)
    for loc in sorted(reach):
        if loc not in db["long"]:
            bad("reachable location %d has no long description" % loc)
        if loc not in trav:
            bad("reachable location %d has no travel entries" % loc)
        if loc not in FORCED and loc not in db["short"]:
            notes.append("location %d has no short description" % loc)
        if loc not in FORCED and not any(m == 21 for _, m in trav.get(loc, [])):
            notes.append("location %d: the search after an attack (motion 21) "
                         "fails there" % loc)
    for loc in (1, 4, 7):
        if not any(m == 49 for _, m in trav.get(loc, [])):
            bad("location %d: no entry for motion 49 (the barrier's word)" % loc)
    for loc in range(10, 15):
        if not any(m == 50 for _, m in trav.get(loc, [])):
            bad("location %d: no entry for motion 50 (the barrier's word)" % loc)
    # Forced chains must end.
    for f in FORCED:
        for m in arrive[f]:
            cur, steps = f, 0
            while cur in FORCED and steps < 50:
                d = next((d for d, em in trav.get(cur, []) if em in (1, m)), None)
                if d is None:
                    break
                nxt = resolve(d)
                if not nxt:
                    break   # 305: the end of the game
                cur = nxt[0]
                steps += 1
            if steps >= 50:
                bad("forced chain from %d with motion %d does not end" % (f, m))
    for n in range(1, 80):
        if n not in db["long"]:
            notes.append("location number %d is not used" % n)

    print("%s: %d text lines, %d travel entries, %d words, %d locations "
          "(%d reachable), %d messages" % (
              path.name, db["text_lines"], db["travel_entries"],
              len(db["words"]), len(db["long"]), len(reach), len(db["msg"])))
    for n in notes:
        print("note: " + n)
    for b in bad.items:
        print("PROBLEM: " + b)
    print("%d problems" % len(bad.items))
    return 1 if bad.items else 0


if __name__ == "__main__":
    sys.exit(main())
