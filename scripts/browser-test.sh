#!/usr/bin/env bash
# Builds the browser version and plays it in Debian's headless chromium: ./scripts/browser-test.sh
# (after the desktop build: its dumps and screenshots are what the page must match).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${SQ_PRESET:-ci}
native=build/$preset/app/snapquest
[[ -x $native ]] || { echo "browser-test.sh: build the desktop game first ($native is missing)" >&2; exit 1; }
./scripts/web.sh --build-only
# Debian's npm conflicts with a Node.js that did not come from Debian: use the npm that is there.
extra=(chromium)
command -v npm >/dev/null 2>&1 || extra+=(npm)
./scripts/install-deps.sh "${extra[@]}"
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node tests/web/browser-test.mjs --page build/web/app --native "$native" --out build/web-test
