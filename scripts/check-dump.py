#!/usr/bin/env python3
"""Checks a state dump at the end of a soak run: every object's position is a number (a dump
writes a non-finite one as null), and the player still stands on the meadow.

    scripts/check-dump.py DUMP.json [--ground assets/models/ground.heights.json]

Exit 0 when the dump passes, 1 with the reasons when it does not, 2 when it cannot be read."""
import json
import math
import sys

# Below the lowest ground by more than this, or above the highest by more, the player has left the
# meadow (it fell through or was thrown off).
BELOW_GROUND_M = 5.0
ABOVE_GROUND_M = 30.0


def finite(v):
    return isinstance(v, list) and len(v) == 3 and all(
        isinstance(c, (int, float)) and not isinstance(c, bool) and math.isfinite(c) for c in v)


def main(argv):
    args = argv[1:]
    ground_path = "assets/models/ground.heights.json"
    if "--ground" in args:
        i = args.index("--ground")
        if i + 1 >= len(args):
            print("check-dump: --ground needs a file", file=sys.stderr)
            return 2
        ground_path = args[i + 1]
        del args[i:i + 2]
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        with open(args[0], encoding="utf-8") as f:
            dump = json.load(f)
        with open(ground_path, encoding="utf-8") as f:
            ground = json.load(f)
        x0, z0 = ground["origin"]
        width, depth = ground["extent"]
        low, high = min(ground["heights"]), max(ground["heights"])
        objects = dump["objects"]
    except (OSError, ValueError, KeyError, TypeError) as e:
        print(f"check-dump: can't read {args[0]} or {ground_path}: {e}", file=sys.stderr)
        return 2

    problems = []
    players = 0
    for o in objects:
        path = o.get("path", "?")
        for key in ("position", "rotation", "localScale"):
            if not finite(o.get(key)):
                problems.append(f"{path}: {key} is not finite ({o.get(key)})")
        if o.get("tag") == "Player" and o.get("activeInHierarchy", True):
            players += 1
            p = o.get("position")
            if finite(p):
                x, y, z = p
                if not (x0 <= x <= x0 + width and z0 <= z <= z0 + depth):
                    problems.append(f"{path}: left the meadow at x = {x:.6g}, z = {z:.6g} "
                                    f"(the meadow spans x {x0:g}..{x0 + width:g}, z {z0:g}..{z0 + depth:g})")
                if not (low - BELOW_GROUND_M <= y <= high + ABOVE_GROUND_M):
                    problems.append(f"{path}: left the meadow at height y = {y:.6g} "
                                    f"(the ground lies at {low:g}..{high:g})")
    if players == 0:
        problems.append("no active object tagged Player in the dump")
    for p in problems:
        print(f"check-dump: {args[0]}: {p}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
