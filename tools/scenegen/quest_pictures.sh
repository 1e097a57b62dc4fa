#!/usr/bin/env bash
# Renders the quests' example pictures with the game itself, headless, from the studio scenes
# (tools/scenegen/studio.py), into assets/pictures/quest_<name>.png. Needs a built game:
#   tools/scenegen/quest_pictures.sh [path to snapquest, default build/release/app/snapquest]
set -euo pipefail
cd "$(dirname "$0")/../.."
game=${1:-build/release/app/snapquest}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$(dirname "$game")/assets" "$work/assets"
python3 tools/scenegen/studio.py "$work/assets/scenes"
for scene in "$work"/assets/scenes/studio_*.json; do
    name=$(basename "$scene" .json); name=${name#studio_}
    SDL_AUDIODRIVER=dummy "$game" --headless --size 384x384 --assets "$work/assets" --scene "scenes/studio_$name.json" \
        --frames 4 --screenshot "quest_$name.png" --out "$work" --quiet
    cp "$work/quest_$name.png" "assets/pictures/quest_$name.png"
    echo "wrote assets/pictures/quest_$name.png"
done
