#!/usr/bin/env python3
"""Writes every Snapquest model into assets/models/ (see README.md in this folder).

    python3 tools/modelgen/modelgen.py [--out DIR] [--only NAME ...]

Deterministic: the same sources give byte-identical files, so regenerating and finding no git
diff means nothing changed.
"""

import argparse
import json
import os
import sys

sys.dont_write_bytecode = True  # keep __pycache__ out of the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import birds  # noqa: E402
import characters  # noqa: E402
import night_monster  # noqa: E402
import player  # noqa: E402
import pond_monster  # noqa: E402
import props  # noqa: E402
import terrain  # noqa: E402

DEFAULT_OUT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "models"))


def write_ground(out):
    g, sidecar, wl, rows = terrain.build()
    g.write(os.path.join(out, "ground.glb"))
    with open(os.path.join(out, "ground.heights.json"), "w", encoding="ascii", newline="\n") as f:
        json.dump(sidecar, f, indent=1, separators=(",", ": "))
        f.write("\n")
    report = terrain.pond_report(rows, wl)
    print("ground.glb, ground.heights.json: pond water level y = %.3f m at game (x, z) = (%g, %g); "
          "shelf %.3f, floor %.3f, %d%% of the pond is wet"
          % (wl, terrain.POND_CENTER[0], terrain.POND_CENTER[1], report["shelf"], report["floor"],
             round(report["wetFraction"] * 100)))


def main():
    ap = argparse.ArgumentParser(description="Generate Snapquest's glTF models.")
    ap.add_argument("--out", default=DEFAULT_OUT)
    ap.add_argument("--only", nargs="*", help="model names (file names without .glb)")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    builders = {"player": player.build, "ground": None}
    builders.update(props.ALL)
    builders.update(birds.ALL)
    builders.update(pond_monster.ALL)
    builders.update(night_monster.ALL)
    builders.update(characters.ALL)
    names = args.only or list(builders)
    for name in names:
        if name not in builders:
            sys.exit("unknown model %s; known: %s" % (name, ", ".join(builders)))
        if name == "ground":
            write_ground(args.out)
            continue
        builders[name]().write(os.path.join(args.out, name + ".glb"))
        print(name + ".glb")


if __name__ == "__main__":
    main()
