#!/usr/bin/env python3
"""Writes Snapquest's meadow scene (assets/scenes/meadow.json) from a few layout rules.

Standard library only; deterministic (fixed seeds, rounded floats). Players' machines have no
Python, so the generated scene is committed; regenerate after changing this file:

    python3 tools/scenegen/meadow.py
"""
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import photokit  # noqa: E402
import birdskit  # noqa: E402
import lightkit  # noqa: E402
import feelkit  # noqa: E402
import monsterskit  # noqa: E402
import questkit  # noqa: E402
import walkerskit  # noqa: E402
import screenfit  # noqa: E402
from scenekit import LAYER_BLOCKER, LAYER_UI, comp, obj, r, write_scene  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
HEIGHTS = os.path.join(ROOT, "assets", "models", "ground.heights.json")
OUT = os.path.join(ROOT, "assets", "scenes", "meadow.json")

# The player walks at this speed (m/s of real time) and a drag of about a fifth of the screen
# height starts walking (the threshold is screenHeight / sensitivityMove).
MOVE_SPEED = 3.2
SENSITIVITY_MOVE = 5.0

# What there is to photograph near the start (game x, z; yaw in degrees). The board faces the
# start from the right of the girl, who stands ahead; a big rock beside her hides her from the
# left; the pond monster surfaces in the pond to the right.
BOARD_SPOT = (3.3, 8.4, 201.0)
GIRL_SPOT = (0.9, 11.5, 184.0)
HIDING_ROCK_SPOT = (-1.7, 10.1, 35.0)
HIDING_ROCK_SCALE = 1.6
MONSTER_SPOT = (12.2, 10.4, 228.0)
MONSTER_SCALE = 1.4

with open(HEIGHTS) as f:
    H = json.load(f)


def height(x, z):
    """Ground height at a game (x, z), the same triangles as the ground mesh."""
    cs, (ox, oz), cols = H["cellSize"], H["origin"], H["cols"]
    fx, fz = (x - ox) / cs, (z - oz) / cs
    col = min(max(int(math.floor(fx)), 0), cols - 2)
    row = min(max(int(math.floor(fz)), 0), H["rows"] - 2)
    u, v = fx - col, fz - row
    h = H["heights"]

    def at(cx, rz):
        return h[(row + rz) * cols + col + cx]

    if u >= v:
        return at(0, 0) + u * (at(1, 0) - at(0, 0)) + v * (at(1, 1) - at(1, 0))
    return at(0, 0) + v * (at(0, 1) - at(0, 0)) + u * (at(1, 1) - at(0, 1))


def on_ground(x, z, lift=0.0):
    return (x, height(x, z) + lift, z)


def pond_distance(x, z):
    cx, cz = H["pond"]["center"]
    return math.hypot(x - cx, z - cz)


def path_distance(x, z):
    pts = H["path"]
    best = 1e9
    for (ax, az), (bx, bz) in zip(pts, pts[1:]):
        dx, dz = bx - ax, bz - az
        t = max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / (dx * dx + dz * dz)))
        best = min(best, math.hypot(x - (ax + t * dx), z - (az + t * dz)))
    return best


def free_spot(rng, taken, radius, rmin=9.0, rmax=36.0, keep_clear=3.0):
    """A random spot on the meadow, away from the start, the pond, the path and other props."""
    for _ in range(400):
        a = rng.uniform(0, 2 * math.pi)
        d = rng.uniform(rmin, rmax)
        x, z = math.cos(a) * d, math.sin(a) * d
        if pond_distance(x, z) < H["pond"]["radius"] + 2.5:
            continue
        if path_distance(x, z) < H["pathHalfWidth"] + keep_clear * 0.5:
            continue
        if any(math.hypot(x - tx, z - tz) < radius + tr for tx, tz, tr in taken):
            continue
        taken.append((x, z, radius))
        return x, z
    raise RuntimeError("no free spot left")


# Tree colliders (metres at scale 1): the round tree's trunk; the pine's lowest branches at head
# height (tools/modelgen/props.py: its lowest tier is 1.55 m wide at 0.75 m, closing at 2.55 m).
TREE_TRUNK_RADIUS = 0.35
PINE_BRANCH_RADIUS = 0.9


def props():
    rng = random.Random(20261222)
    # The start, the photo corner and the actors' places stay clear.
    taken = [(0.0, 0.0, 6.0)] + PHOTO_SPOTS + monsterskit.KEEP_CLEAR + questkit.KEEP_CLEAR + FLOCK_CLEAR
    out = []
    # Trees: pines and round trees, denser towards the edge so the meadow feels enclosed. A round
    # tree's crown is high above the head, so its collider is the trunk; a pine's branches reach
    # down to the knees, so its collider is as wide as they are at head height: nobody (nor the
    # camera behind the player) stands inside them.
    for i in range(34):
        kind = "tree_cone" if i % 3 else "tree_round"
        x, z = free_spot(rng, taken, 2.2, rmin=14.0 if i < 24 else 9.0, rmax=37.0)
        s = rng.uniform(0.85, 1.25)
        reach = PINE_BRANCH_RADIUS if kind == "tree_cone" else TREE_TRUNK_RADIUS
        out.append(obj(f"Tree{i:02d}", on_ground(x, z, -0.05), (0, rng.uniform(0, 360), 0), s,
                       model=f"models/{kind}.glb",
                       components=[comp("CapsuleCollider", center=[0, 1.5, 0], radius=r(reach * s), height=3.0)]))
    for i in range(12):
        x, z = free_spot(rng, taken, 1.2)
        s = rng.uniform(0.8, 1.3)
        out.append(obj(f"Bush{i:02d}", on_ground(x, z, -0.05), (0, rng.uniform(0, 360), 0), s,
                       model="models/bush.glb",
                       components=[comp("SphereCollider", center=[0, 0.4, 0], radius=r(0.6 * s))]))
    for i in range(10):
        kind = "rock_a" if i % 2 else "rock_b"
        x, z = free_spot(rng, taken, 1.2, rmin=7.0)
        s = rng.uniform(0.8, 1.4)
        out.append(obj(f"Rock{i:02d}", on_ground(x, z, -0.1), (0, rng.uniform(0, 360), 0), s,
                       model=f"models/{kind}.glb",
                       components=[comp("SphereCollider", center=[0, 0.3, 0], radius=r(0.55 * s))]))
    for i in range(3):
        x, z = free_spot(rng, taken, 0.8, rmin=6.0)
        out.append(obj(f"Stump{i}", on_ground(x, z), (0, rng.uniform(0, 360), 0), 1.0,
                       model="models/stump.glb",
                       components=[comp("CapsuleCollider", center=[0, 0.3, 0], radius=0.35, height=0.9)]))
    # Small decor: no colliders, the player walks through grass and flowers.
    for i in range(70):
        kind = "flowers" if i % 3 == 0 else "grass_tuft"
        x, z = free_spot(rng, taken, 0.4, rmin=2.5, rmax=38.0, keep_clear=1.0)
        out.append(obj(f"Decor{i:02d}", on_ground(x, z), (0, rng.uniform(0, 360), 0), rng.uniform(0.8, 1.3),
                       model=f"models/{kind}.glb"))
    return out


def fence():
    """A fence along the meadow's west side, sections end to end with box colliders."""
    out = []
    start = (-14.0, -16.0)
    end = (-14.0, 14.0)
    length = math.hypot(end[0] - start[0], end[1] - start[1])
    sections = int(length // 3.0)
    yaw = math.degrees(math.atan2(end[0] - start[0], end[1] - start[1])) - 90.0
    for i in range(sections):
        t = (i + 0.5) / sections
        x = start[0] + (end[0] - start[0]) * t
        z = start[1] + (end[1] - start[1]) * t
        out.append(obj(f"Fence{i:02d}", on_ground(x, z, -0.05), (0, r(yaw), 0), 1.0, model="models/fence.glb",
                       components=[comp("BoxCollider", center=[0, 0.6, 0], size=[3.0, 1.2, 0.25])]))
    return out


# The water's edge lies 5.6 to 5.9 m from the pond's centre; an unseen low wall stands so far
# in that the player (a capsule of 0.3 m) stops with its feet at the edge. It is higher than the
# player and lower than the camera that hangs behind the player, so the camera passes over it.
POND_WALL_RADIUS = 5.45   # its outer face, from the pond's centre
POND_WALL_SECTIONS = 32
POND_WALL_DEPTH = 0.4
POND_WALL_BELOW = 1.6     # metres below the water (the basin is 1.1 m deep)...
POND_WALL_ABOVE = 2.0     # ...and above it (the camera hangs 2.7 m above the player's feet)


def pond_wall():
    """The wall along the shore: boxes end to end round the water, on a layer that only the
    player meets (rays looking for a target in the pond pass through it), placed in the pond's
    own space (its origin at the water's centre and level)."""
    out = []
    mid = POND_WALL_RADIUS - POND_WALL_DEPTH / 2
    chord = 2 * POND_WALL_RADIUS * math.sin(math.pi / POND_WALL_SECTIONS)
    for i in range(POND_WALL_SECTIONS):
        a = 2 * math.pi * (i + 0.5) / POND_WALL_SECTIONS
        yaw = math.degrees(math.atan2(math.cos(a), math.sin(a)))
        out.append(obj(f"Shore{i:02d}", (mid * math.cos(a), 0, mid * math.sin(a)), (0, r(yaw), 0),
                       layer=LAYER_BLOCKER,
                       components=[comp("BoxCollider", center=[0, r((POND_WALL_ABOVE - POND_WALL_BELOW) / 2), 0],
                                        size=[r(chord + 0.1), r(POND_WALL_ABOVE + POND_WALL_BELOW), POND_WALL_DEPTH])]))
    return out

# The meadow's rim: nobody walks off the ground (it ends 40 m out from the middle). Beyond the
# trees and the fog an unseen wall runs round at this radius, well inside the ground's edge so
# that the camera behind the player still looks over ground. It is solid for the camera too (on
# the world's layer): with the player's back to it the camera comes in, never into the wall.
RIM_RADIUS = 35.0
RIM_SECTIONS = 48
RIM_DEPTH = 1.0          # metres, across the wall
RIM_BELOW = 3.0          # the wall reaches this far below the ground and...
RIM_ABOVE = 9.0          # ...this far above it: nobody climbs or steps over it


def rim():
    """The unseen wall round the meadow: boxes end to end on a circle, overlapping a little."""
    out = []
    chord = 2 * RIM_RADIUS * math.sin(math.pi / RIM_SECTIONS)
    for i in range(RIM_SECTIONS):
        a = 2 * math.pi * (i + 0.5) / RIM_SECTIONS
        x, z = RIM_RADIUS * math.cos(a), RIM_RADIUS * math.sin(a)
        # Facing out from the middle: the box's depth runs across the wall, its width along it.
        yaw = math.degrees(math.atan2(math.cos(a), math.sin(a)))
        ground = height(x, z)
        out.append(obj(f"Rim{i:02d}", (x, ground, z), (0, r(yaw), 0),
                       components=[comp("BoxCollider", center=[0, r((RIM_ABOVE - RIM_BELOW) / 2), 0],
                                        size=[r(chord + RIM_DEPTH), r(RIM_ABOVE + RIM_BELOW), RIM_DEPTH])]))
    return out


# The flock's zone and the feeding spot beside it (x, z; the spot's offset from the zone).
FLOCK_CENTER = (-8.0, 12.0)
FEEDER_OFFSET = (4.5, -6.0)
BIRD_SCATTER = 0.18   # metres a landed bird's body sits off its cell's centre, at most (inside its blob)
FLOCK_CLEAR = [(FLOCK_CENTER[0], FLOCK_CENTER[1], 5.5),
               (FLOCK_CENTER[0] + FEEDER_OFFSET[0], FLOCK_CENTER[1] + FEEDER_OFFSET[1], 2.0)]

# Everyone who may come between the following camera and the player: they fade out when nearer
# to the lens than the player.
CHARACTERS = questkit.character_ids() + ["stroller", "patroller", "nightMonster"]

# Room kept free round each of them (x, z, radius in metres) when the props are scattered.
PHOTO_SPOTS = [
    (BOARD_SPOT[0], BOARD_SPOT[1], 1.8),
    (GIRL_SPOT[0], GIRL_SPOT[1], 2.0),
    (HIDING_ROCK_SPOT[0], HIDING_ROCK_SPOT[1], 2.0),
]


def world():
    pond = H["pond"]
    cx, cz = pond["center"]
    return [
        obj("Environment", id="environment", components=[comp("Environment", **monsterskit.environment_daylight(), **lightkit.moonlight())]),
        obj("Ground", id="ground", model="models/ground.glb",
            components=[comp("MeshCollider", mesh="models/ground.glb#Ground")]),
        obj("Pond", (cx, pond["waterLevel"], cz), model="models/water.glb", children=[
            # Keeps the player out of the water and lets everyone up to its edge.
            obj("Bank", children=pond_wall()),
        ]),
    ] + fence() + rim() + props() + lightkit.lanterns(on_ground) + monsterskit.pond_monsters(pond) + [
        feelkit.night_monster(on_ground),
        monsterskit.night_fall(duration=questkit.night_fade_seconds())] + \
        birdskit.flock(FLOCK_CENTER, height, feeder_offset=FEEDER_OFFSET, scatter=BIRD_SCATTER) + \
        questkit.world(on_ground) + \
        walkerskit.walkers(on_ground)


def photo_corner():
    """The board with the latest photo by the start, and the big rock that can hide the girl (who
    gives a quest, tools/scenegen/questkit.py) from the left."""
    bx, bz, byaw = BOARD_SPOT
    rx, rz, ryaw = HIDING_ROCK_SPOT
    s = HIDING_ROCK_SCALE
    return [
        photokit.photo_board(on_ground(bx, bz, -0.05), byaw),
        obj("HidingRock", on_ground(rx, rz, -0.1), (0, ryaw, 0), s, model="models/rock_b.glb",
            components=[comp("SphereCollider", center=[0, 0.42, 0], radius=0.72)]),
    ]


def rig():
    # Follows the player without turning; it carries the sun so light and player stay together.
    return obj("FollowRig", on_ground(0.0, 0.0), id="followRig",
               components=[comp("CameraLookAtPlayer", target="player", offset=[0, 0, 0])],
               children=[obj("Sun", (0, 20, 0), (50, -35, 0), id="sun",
                             components=[comp("Light", color="#FFF1D6", intensity=0.65)])])


def ui():
    full = {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]}
    return obj("Canvas", id="canvas", layer=LAYER_UI,
               components=[comp("WidgetRect", **full), comp("Canvas"), comp("GraphicRaycaster"),
                           comp("CanvasManager")],
               children=[
                   obj("TouchArea", id="touchArea", layer=LAYER_UI,
                       components=[comp("WidgetRect", **full), comp("Image", color=[1, 1, 1, 0]),
                                   comp("TouchManager")]),
                   obj("DebugText", id="debugText", layer=LAYER_UI,
                       components=[comp("WidgetRect", anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1],
                                        offsetMin=[40, -200], offsetMax=[-40, -40]),
                                   comp("Text", text="", fontSize=30, alignment=0, color="#3B3A36"),
                                   comp("DebugText", m_Text="debugText")]),
               ] + questkit.ui())


def scene():
    return {
        "format": 1,
        "templates": [photokit.icon_template(), walkerskit.arrow_template()],
        "objects": [
            obj("GameManager", id="gameManager", components=[comp("GameManager")]),
        ] + world() + photo_corner() + [
            ui(),
            # Before the player: see photokit.camera_canvas.
            photokit.camera_canvas(walking_extras=[walkerskit.context_button(photokit.click_sound())] +
                                   feelkit.walking_extras()),
            walkerskit.arrow_canvas(),
            feelkit.story_canvas(),
            # The interaction first: the hub's reference to it names the player's first component.
            photokit.player(on_ground(0.0, 0.0, 0.02), MOVE_SPEED, SENSITIVITY_MOVE,
                            first_components=walkerskit.player_interaction(), characters=CHARACTERS),
            rig(),
            photokit.target_registry(),
            photokit.sound_manager(),
            photokit.completion_effects(),
        ],
    }


def main():
    s = screenfit.fit(feelkit.dress(scene()))
    lightkit.check_clear(s["objects"])
    write_scene(OUT, ROOT, s)


if __name__ == "__main__":
    main()
