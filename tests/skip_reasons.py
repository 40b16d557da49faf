#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints why each skipped test was skipped, from CTest's JUnit report.

CTest shows a skipped test's name but not its output; the output holds the
reason (a missing tool and its Debian package).  A GoogleTest binary that
passes may hold tests of its own that were skipped (a case the user the
tests run as cannot make), which CTest does not show at all: their reasons
come from the binary's own report, REPORTS/NAME.xml for the CTest test
NAME (its --gtest_output).

Usage: skip_reasons.py XML [REPORTS]   (REPORTS: test-reports beside XML)
"""
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

# The lines GoogleTest prints around a test, which say nothing of the cause.
BOILERPLATE = ("[", "Running main()", "Note: Google Test filter")
# A script's own "browser tests skipped: " before its reason.
SAID_SKIPPED = re.compile(r"^[\w ]*skipped: ")
# Where GoogleTest's skip was called, before its message.
SKIPPED_AT = re.compile(r"^\S+:\d+$")


def reasons(output):
    for line in output.splitlines():
        line = line.strip()
        if not line or line.startswith(BOILERPLATE) or line.endswith(": Skipped"):
            continue
        yield SAID_SKIPPED.sub("", line)


def parse(path):
    try:
        return ElementTree.parse(path).getroot()
    except (OSError, ElementTree.ParseError):
        return None


def skipped_within(report):
    """The skipped tests of a GoogleTest report, each with its message."""
    for case in report.iter("testcase"):
        skipped = case.find("skipped")
        if skipped is None:
            continue
        lines = [line.strip() for line in skipped.get("message", "").splitlines()]
        lines = [line for line in lines if line and not SKIPPED_AT.match(line)]
        name = f"{case.get('classname')}.{case.get('name')}"
        yield name, "; ".join(lines) or "no reason given"


def main(path, reports):
    suite = parse(path)
    if suite is None:
        return 0  # no report: CTest has said what went wrong
    for case in suite.iter("testcase"):
        name = case.get("name")
        if case.find("skipped") is not None:
            output = case.findtext("system-out") or ""
            why = "; ".join(reasons(output)) or "no reason given"
            print(f"{name} skipped: {why}")
        else:
            report = parse(os.path.join(reports, f"{name}.xml"))
            for test, why in skipped_within(report) if report is not None else ():
                print(f"{test} skipped (in {name}): {why}")
    return 0


if __name__ == "__main__":
    xml = sys.argv[1]
    here = os.path.dirname(os.path.abspath(xml))
    sys.exit(main(xml, sys.argv[2] if len(sys.argv) > 2 else
                  os.path.join(here, "test-reports")))
