#!/usr/bin/env bash
# Builds Snapquest and plays it: ./scripts/play.sh [game options]
# With no display to open a window on, it plays the whole game by script headless instead (every
# quest, from the first "Talk!" to the night chase) and says where the screenshots went.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target snapquest
game=./build/release/app/snapquest
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && $# -eq 0 ]]; then
  out=build/release/demo
  echo "snapquest: no display found, so here is the whole game played by script, headless."
  "$game" --headless --script "$PWD/assets/scripts/demo-tour.json" --out "$out" --quiet
  echo "snapquest: screenshots of the tour are in $out/ (open them with any image viewer)."
  echo "To play, run this on a desktop (or: xvfb-run -a env SDL_VIDEODRIVER=x11 $game)."
  exit 0
fi
exec "$game" "$@"
