#!/bin/sh
# SPDX-License-Identifier: MIT
# The manual pages named as arguments, linted by mandoc: any message fails.
# Without mandoc it says so and exits 77, which CTest counts as skipped.
if ! command -v mandoc >/dev/null 2>&1; then
  echo "manual pages skipped: mandoc is not on PATH (Debian package mandoc)"
  exit 77
fi
status=0
for page in "$@"; do
  report=$(mandoc -Tlint "$page" 2>&1) || status=1
  if [ -n "$report" ]; then
    printf '%s\n' "$report"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "$# pages clean under mandoc -Tlint"
exit "$status"
