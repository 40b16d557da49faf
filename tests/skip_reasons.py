#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints why each skipped test was skipped, from CTest's JUnit report.

CTest shows a skipped test's name but not its output; the output holds the
reason (a missing tool and its Debian package).  Usage: skip_reasons.py XML
"""
import re
import sys
import xml.etree.ElementTree as ElementTree

# The lines GoogleTest prints around a test, which say nothing of the cause.
BOILERPLATE = ("[", "Running main()", "Note: Google Test filter")
# A script's own "browser tests skipped: " before its reason.
SAID_SKIPPED = re.compile(r"^[\w ]*skipped: ")


def reasons(output):
    for line in output.splitlines():
        line = line.strip()
        if not line or line.startswith(BOILERPLATE) or line.endswith(": Skipped"):
            continue
        yield SAID_SKIPPED.sub("", line)


def main(path):
    try:
        suite = ElementTree.parse(path).getroot()
    except (OSError, ElementTree.ParseError):
        return 0  # no report: CTest has said what went wrong
    for case in suite.iter("testcase"):
        if case.find("skipped") is None:
            continue
        output = case.findtext("system-out") or ""
        why = "; ".join(reasons(output)) or "no reason given"
        print(f"{case.get('name')} skipped: {why}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
