#!/usr/bin/env bash
# Soak: one load of the meadow under the address and undefined-behaviour sanitizers, rendering
# off: the scripted game, then seeded random play (touches, drags, clicks, slider values).
#   ./scripts/soak.sh [seconds of random play, default 3600]
# Fails on any sanitizer report, crash or error exit, and when the player has left the meadow or
# a position is not finite at the end; prints the resident-memory reports.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-3600}
script=assets/scripts/full-game.json
script_args=(--script "$script")
[ -f "$script" ] || { script="no script"; script_args=(); }
cmake --preset soak >/dev/null
cmake --build --preset soak --target snapquest
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
build/soak/app/snapquest --headless --no-render "${script_args[@]}" --monkey "$seconds" --seed 11 \
    --out "$out" --dump soak-end.json >"$out/log.txt" 2>&1 || status=$?
grep -E "random play|Sanitizer|runtime error" "$out/log.txt" || true
if [ "$status" -ne 0 ] || grep -qE "Sanitizer|runtime error" "$out/log.txt"; then
    echo "soak: FAILED (exit $status); the last lines of the log:" >&2
    tail -40 "$out/log.txt" >&2
    exit 1
fi
# The player must still be on the meadow at the end, and every position finite.
if ! python3 scripts/check-dump.py "$out/soak-end.json"; then
    echo "soak: FAILED: the end state is not sound (see above)" >&2
    exit 1
fi
echo "soak: passed ($seconds s of random play after $script)"
