#!/usr/bin/env bash
# Builds Snapquest and plays it: ./scripts/play.sh [game options]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target snapquest
exec ./build/release/app/snapquest "$@"
