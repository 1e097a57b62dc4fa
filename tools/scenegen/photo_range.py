#!/usr/bin/env python3
"""Writes the photo range (tests/e2e/assets/scenes/photo_range.json): the shipped photographer and
camera interface on flat ground in front of a few coloured boxes at known places, for the
end-to-end photo tests.

    python3 tools/scenegen/photo_range.py

The player stands at the origin facing +Z; the photo camera is at (0, EYE_HEIGHT, EYE_FORWARD).
- RedTarget (kind girl): a 1.2 m box straight ahead at eye height, in the middle of the photo.
- BlueTarget (kind monster): in view and inside the lock zone, but a wall hides it from the main
  camera's visibility ray.
- LowTarget (kind bird): low in front of the player, so that the ray to it from the main camera
  behind the player passes through the player's own collider.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import photokit  # noqa: E402
from scenekit import LAYER_UI, comp, full_rect, obj, rgba, write_scene  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "tests", "e2e", "assets", "scenes", "photo_range.json")

# The meadow's feel for touches: a drag of a fifth of the screen height walks.
MOVE_SPEED = 3.2
SENSITIVITY_MOVE = 5.0

KIND = {"girl": 0, "bird": 1, "monster": 2}
RED = "#E6261F"
BLUE = "#2F5BD9"
YELLOW = "#F2C12E"


def box_target(name, id_, kind, pos, size, colour):
    """A coloured box that can be photographed; it is its own tracked point."""
    return obj(name, pos, (0, 0, 0), size, id=id_, components=[
        comp("BoxCollider", size=[1, 1, 1]),
        comp("MeshRenderer", shape="box", shapeColor=rgba(colour)),
        comp("TargetObject", obstructionLayer=photokit.OBSTRUCTION_LAYERS, _typeOfThisObject=KIND[kind]),
    ])


def walking_canvas():
    return obj("Canvas", id="canvas", layer=LAYER_UI, components=[full_rect(), comp("Canvas"), comp("GraphicRaycaster")],
               children=[obj("TouchArea", id="touchArea", layer=LAYER_UI, components=[
                   full_rect(), comp("Image", color=[1, 1, 1, 0]), comp("TouchManager")])])


def scene():
    return {
        "format": 1,
        "templates": [photokit.icon_template()],
        "objects": [
            obj("GameManager", id="gameManager", components=[comp("GameManager")]),
            obj("Environment", id="environment", components=[comp("Environment", fog=False)]),
            obj("Sun", (0, 20, 0), (50, -35, 0), id="sun", components=[comp("Light", color="#FFF1D6", intensity=0.65)]),
            obj("Ground", (0, -0.5, 0), id="ground", components=[comp("BoxCollider", size=[200, 1, 200])], children=[
                obj("Grass", (0, 0, 0), (0, 0, 0), (200, 1, 200),
                    components=[comp("MeshRenderer", shape="box", shapeColor=rgba("#9CCB86"))]),
            ]),
            box_target("RedTarget", "redTarget", "girl", (0, photokit.EYE_HEIGHT, 8.0), 1.2, RED),
            box_target("BlueTarget", "blueTarget", "monster", (1.6, photokit.EYE_HEIGHT, 14.0), 1.2, BLUE),
            obj("Wall", (1.2, 1.5, 10.0), (0, 0, 0), (2.2, 3.0, 0.3), id="wall", components=[
                comp("BoxCollider", size=[1, 1, 1]),
                comp("MeshRenderer", shape="box", shapeColor=rgba("#A7A9AC")),
            ]),
            box_target("LowTarget", "lowTarget", "bird", (0, 0.25, 2.8), 0.5, YELLOW),
            photokit.photo_board((-3.2, 0, 6.0), 150.0),
            walking_canvas(),
            # Before the player: see photokit.camera_canvas.
            photokit.camera_canvas(),
            photokit.player((0, 0.02, 0), MOVE_SPEED, SENSITIVITY_MOVE),
            photokit.target_registry(),
            photokit.sound_manager(),
            photokit.completion_effects(),
        ],
    }


def main():
    write_scene(OUT, ROOT, scene())


if __name__ == "__main__":
    main()
