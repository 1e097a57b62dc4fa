#!/usr/bin/env bash
# Builds Snapquest and runs every test: ./scripts/test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
preset=${SQ_PRESET:-ci}
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset" -j "$(nproc)"
# The browser build, played in headless chromium against the desktop's runs.
SQ_PRESET=$preset ./scripts/browser-test.sh
# Every loader of outside input fuzzed for 30 s under the sanitizers.
./scripts/fuzz.sh 30
# Two minutes of the whole game and then random play under the sanitizers, rendering off.
./scripts/soak.sh 1800
