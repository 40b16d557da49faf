#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The browser tests as CTest runs them: plays PAGE_DIR, the page that make
# web built, in headless Chromium; it builds nothing.  Without the page,
# node, chromium or the pinned Playwright (npm ci in tests/web), or where
# the loopback network or the browser cannot be used, it says why and exits
# 77, which CTest counts as skipped; with CUEVA_WEB_REQUIRED set (as CI sets
# it) that fails instead.
# Usage: run.sh PAGE_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
page=$1

# Says why the tests cannot run, and ends.
cannot() {
  if [ -n "${CUEVA_WEB_REQUIRED:-}" ]; then
    echo "browser tests cannot run: $1"
    exit 1
  fi
  echo "browser tests skipped: $1"
  exit 77
}

missing=()
if [ ! -f "$page/index.html" ] || [ ! -f "$page/cueva.wasm" ]; then
  if command -v emcc >/dev/null 2>&1; then
    missing+=("page in $page (make web builds it)")
  else
    missing+=("page in $page (make web builds it with emcc: Debian package emscripten)")
  fi
fi
command -v node >/dev/null 2>&1 || missing+=("node")
if [ -z "${CUEVA_CHROMIUM:-}" ] && ! command -v chromium >/dev/null 2>&1 &&
   ! command -v chromium-browser >/dev/null 2>&1; then
  missing+=("chromium")
fi
[ -d "$here/node_modules/playwright-core" ] ||
  missing+=("playwright-core (npm ci in tests/web)")
if [ ${#missing[@]} -gt 0 ]; then
  cannot "no $(IFS=,; echo "${missing[*]}" | sed 's/,/, no /g')"
fi
cd "$here"
why=$(node probe.mjs) || cannot "$why"

CUEVA_WEB_PAGE="$page" exec node --test
