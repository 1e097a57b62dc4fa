#!/usr/bin/env bash
# Builds the browser version and plays it in Debian's headless chromium: ./scripts/browser-test.sh
# (after the desktop build: its dumps and screenshots are what the page must match).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${SQ_PRESET:-ci}
native=build/$preset/app/snapquest
[[ -x $native ]] || { echo "browser-test.sh: build the desktop game first ($native is missing)" >&2; exit 1; }
./scripts/web.sh --build-only
# Debian's chromium, driven over the DevTools protocol through Debian's node-ws (no npm needed).
./scripts/install-deps.sh chromium node-ws
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
node tests/web/browser-test.mjs --page build/web/app --native "$native" --out build/web-test
