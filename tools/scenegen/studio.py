#!/usr/bin/env python3
"""Studio scenes for the quests' example pictures: each subject alone on a patch of meadow in
front of a fixed camera, in day light (the night monster at night). The game itself renders them
headless (tools/scenegen/quest_pictures.sh), so the pictures look exactly like the game.

    python3 tools/scenegen/studio.py OUT_DIR     # writes OUT_DIR/studio_<name>.json

Standard library only; deterministic."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenekit import comp, obj, write_scene  # noqa: E402

DAY = dict(light="#FFF1D6", intensity=0.65)
# Night as night-fall leaves the meadow: a dim blue light, a deep blue sky and fog.
NIGHT = dict(light="#9FB4FF", intensity=0.22, ambientSky=[0.16, 0.2, 0.36, 1], ambientGround=[0.08, 0.1, 0.16, 1],
             ambientIntensity=0.5, fogColor=[0.09, 0.12, 0.25, 1], skyTop=[0.03, 0.05, 0.14, 1],
             skyHorizon=[0.12, 0.16, 0.32, 1])


def environment(look):
    fields = {k: v for k, v in look.items() if k not in ("light", "intensity")}
    return [
        obj("Environment", components=[comp("Environment", fogStart=14, fogEnd=40, **fields)]),
        obj("Sun", (0, 20, 0), (50, -35, 0), components=[comp("Light", color=look["light"],
                                                               intensity=look["intensity"])]),
    ]


def ground():
    # A flat lawn disc under the subject, with a tuft or two for scale.
    return [
        obj("Lawn", (0, -0.05, 0), None, (30, 0.1, 30), components=[
            comp("MeshRenderer", shape="disc", shapeColor=[0.56, 0.77, 0.42, 1])]),
        obj("Tuft", (-0.9, 0, 0.6), None, 1.2, model="models/grass_tuft.glb"),
        obj("Tuft2", (1.1, 0, 1.4), None, 1.0, model="models/grass_tuft.glb"),
    ]


def camera(pos, pitch, fov):
    return obj("Main Camera", pos, (pitch, 0, 0), tag="MainCamera",
               components=[comp("Camera", fieldOfView=fov, nearClipPlane=0.1, farClipPlane=80)])


SUBJECTS = {
    # name: (objects, camera position, pitch, field of view, look)
    "girl": ([obj("Girl", (0, 0, 3.6), (0, 180, 0), model="models/girl.glb")], (0, 1.0, 0), 4, 34, DAY),
    "birds": ([obj("Bird1", (-0.42, 0, 2.5), (0, 150, 0), 1.3, model="models/bird.glb"),
               obj("Bird2", (0.05, 0, 2.9), (0, 215, 0), 1.3, model="models/bird_blue.glb"),
               obj("Bird3", (0.4, 0, 2.3), (0, 250, 0), 1.3, model="models/bird_yellow.glb")],
              (0, 0.55, 0), 10, 30, DAY),
    "monster": ([obj("Water", (0, 0.02, 4.0), None, 0.5, model="models/water.glb"),
                 obj("Monster", (0, 0.0, 4.0), (0, 200, 0), 1.4, model="models/monster.glb")],
                (0, 1.1, 0), 8, 34, DAY),
    "night_monster": ([obj("NightMonster", (0, 0, 4.2), (0, 180, 0), model="models/night_monster.glb")],
                      (0, 1.3, 0), 4, 40, NIGHT),
}


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, (things, pos, pitch, fov, look) in SUBJECTS.items():
        scene = {"format": 1, "objects": environment(look) + ground() + things + [camera(pos, pitch, fov)]}
        write_scene(os.path.join(out, "studio_%s.json" % name), os.path.dirname(out), scene)


if __name__ == "__main__":
    main()
