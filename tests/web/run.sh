#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The browser tests as CTest runs them: builds the page (make web) and plays
# it in headless Chromium.  Without emcc, node, chromium or the pinned
# Playwright (npm ci in tests/web), it says what is missing and exits 77,
# which CTest counts as skipped; with CUEVA_WEB_REQUIRED set (as CI sets it)
# a missing tool fails instead.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
top="$(cd "$here/../.." && pwd)"

missing=()
command -v emcc >/dev/null 2>&1 || missing+=("emcc (Debian package emscripten)")
command -v node >/dev/null 2>&1 || missing+=("node")
if [ -z "${CUEVA_CHROMIUM:-}" ] && ! command -v chromium >/dev/null 2>&1 &&
   ! command -v chromium-browser >/dev/null 2>&1; then
  missing+=("chromium")
fi
[ -d "$here/node_modules/playwright-core" ] ||
  missing+=("playwright-core (npm ci in tests/web)")
if [ ${#missing[@]} -gt 0 ]; then
  what="no $(IFS=,; echo "${missing[*]}" | sed 's/,/, no /g')"
  if [ -n "${CUEVA_WEB_REQUIRED:-}" ]; then
    echo "browser tests cannot run: $what"
    exit 1
  fi
  echo "browser tests skipped: $what"
  exit 77
fi

make -C "$top" --no-print-directory web >/dev/null
cd "$here"
exec node --test
