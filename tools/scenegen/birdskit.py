#!/usr/bin/env python3
"""A flock of birds with its zone, landing grid and feeding spot, ready to drop into a scene.

    import birdskit
    objects += birdskit.flock((x, z), height)          # height(x, z): the ground's height

What `flock` makes (ids start with `prefix`, "bird" unless given):
- `<prefix>Zone`: the zone (BirdZone) with its trigger volume, a sphere on the blocker layer so
  that no photo ray or camera meets it. Walking in sends the flock up; walking out calls the birds
  back one at a time.
  - `Grid` (`<prefix>Grid`): the landing grid (GridZone), GRID_CELLS x GRID_CELLS cells.
  - `Flock` (`<prefix>Flock`): the birds' parent. The grid's cells are local positions in its
    space, starting at its origin towards +x and +z, so it sits at the grid's corner, tilted to
    the ground's best-fit plane (the cells lie flat in its space, the meadow does not).
    - `Bird<i>` (`<prefix><i>`): FLOCK_SIZE birds in the four plumages, each with its Bird,
      Animator (assets/anim/bird.anim.json), TargetObject of kind bird aimed at its body, a
      collider for the photo ray and a small dark disc under it (the renderer whose visibility
      switches the photo check on and off).
- `<prefix>FeedingSpot`: the bird table (PosPutFood) beside the zone, outside its volume, with a
  trigger tagged "PosPutFood" for the player's "Food!" button, and food piles on the ground in
  front of it that stay hidden until the food is put out.

Run it to rewrite the birds' end-to-end test scene (tests/world/birds/assets/scenes/bird_field.json):

    python3 tools/scenegen/birdskit.py
"""
import math
import random
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from photokit import OBSTRUCTION_LAYERS  # noqa: E402
from scenekit import LAYER_BLOCKER, comp, obj, r, rgba, write_scene  # noqa: E402

BIRD_KIND = 1                    # TypeObjectTarget.bird
BIRD_MODELS = ["bird", "bird_blue", "bird_yellow", "bird_red"]
FLOCK_SIZE = 8                   # two of each plumage
GRID_CELLS = 4                   # per side: 16 cells, room for the flock to land apart
CELL_SPACING = 1.4               # metres: birds half a metre long peck side by side, not on top
ZONE_RADIUS = 5.5                # metres from the centre: the flock flees about 3 m before the player reaches it
HEIGHT_FLY = 9.0                 # metres above its cell a fleeing bird hovers: out of the photo, still in sight
PATH_RANDOM_RANGE = 5            # metres a flight swings out sideways: a wide arc over a 4 m grid
FLIGHT_SECONDS = 3.0

# The model files are sparrow-sized (0.24 m); the game's birds are drawn a little over twice that
# to read on a phone from outside the zone. The bird's own object carries the shadow disc (one
# metre across at scale 1), so it is scaled to the shadow and the model inside it makes up the rest.
BIRD_MODEL_SCALE = 2.2
SHADOW_ACROSS = 0.45             # metres
SHADOW_LIFT = 0.04               # metres the disc floats over the ground (no flicker on slopes)
SHADOW_COLOUR = "#5F8F55"        # grass in the bird's shade
BODY_HEIGHT = 0.25               # metres: the middle of the body, where the photo ray aims
BODY_RADIUS = 0.2                # metres: the photo ray's collider round the body
BIRD_SCATTER_SEED = 6100
MAX_GROUND_MISFIT = 0.08         # metres a cell may sit off the ground before the spot is refused

FEEDER_DISTANCE = 7.5            # metres from the zone's centre: outside the volume, so food goes out calmly
FEEDER_TRIGGER_RADIUS = 1.8      # metres: the player in reach of the table
FOOD_SCALE = 1.8                 # the 0.15 m piles made easy to see
# Food piles on the ground in the table's space (x right, z towards the flock), with a yaw each.
FOOD_SPOTS = [(-0.55, 0.75, 20.0), (0.1, 1.05, 140.0), (0.6, 0.7, 260.0), (-0.2, 1.6, 75.0), (0.45, 1.9, 310.0)]


def _fit_plane(center, height, half):
    """Least-squares plane h = a*dx + b*dz + c over the cells around the centre; the worst misfit."""
    cx, cz = center
    offsets = [-half + CELL_SPACING * k for k in range(GRID_CELLS)]
    pts = [(dx, dz, height(cx + dx, cz + dz)) for dx in offsets for dz in offsets]
    sxx = sum(p[0] * p[0] for p in pts)
    szz = sum(p[1] * p[1] for p in pts)
    a = sum(p[0] * p[2] for p in pts) / sxx if sxx else 0.0
    b = sum(p[1] * p[2] for p in pts) / szz if szz else 0.0
    c = sum(p[2] for p in pts) / len(pts)
    misfit = max(abs(p[2] - (a * p[0] + b * p[1] + c)) for p in pts)
    return a, b, c, misfit


def _tilt(a, b):
    """Euler angles [pitch, 0, roll] (roll first, then pitch) that stand local up on the plane's normal."""
    length = math.sqrt(1.0 + a * a + b * b)
    roll = math.asin(a / length)
    pitch = math.asin(-b / (length * math.cos(roll)))
    return [math.degrees(pitch), 0.0, math.degrees(roll)]


def _bird(prefix, i, cell, scatter=0.0):
    """Bird i on `cell`; with `scatter` (metres) its body (model, aim and collider) sits a seeded
    step of up to that much off the cell's centre, inside the cell, so a landed flock does not
    stand in files. The bird's own object, which the zone places and flies, stays on the cell."""
    bid = f"{prefix}{i}"
    s = SHADOW_ACROSS
    model = BIRD_MODELS[i % len(BIRD_MODELS)]
    rng = random.Random(BIRD_SCATTER_SEED + i)
    dx, dz = (rng.uniform(-scatter, scatter) / s, rng.uniform(-scatter, scatter) / s) if scatter else (0, 0)
    return obj(f"Bird{i}", cell, (0, (i * 137) % 360, 0), s, id=bid, components=[
        comp("SphereCollider", center=[r(dx), r(BODY_HEIGHT / s), r(dz)], radius=r(BODY_RADIUS / s)),
        comp("MeshRenderer", shape="disc", shapeColor=rgba(SHADOW_COLOUR), shadowFallback=True),
        comp("Animator", controller="anim/bird.anim.json"),
        comp("TargetObject", _posTarget=bid + "Aim", obstructionLayer=OBSTRUCTION_LAYERS, _typeOfThisObject=BIRD_KIND),
        comp("Bird", _targetObject=bid, _animator=bid, pathRandomRange=PATH_RANDOM_RANGE,
             durationDown=FLIGHT_SECONDS, durationUp=FLIGHT_SECONDS),
    ], children=[
        obj("Model", (dx, -SHADOW_LIFT / s, dz), (0, 0, 0), BIRD_MODEL_SCALE / s, model=f"models/{model}.glb"),
        obj("Aim", (dx, BODY_HEIGHT / s, dz), id=bid + "Aim"),
    ])


def _feeding_spot(prefix, center, height, offset):
    cx, cz = center
    fx, fz = cx + offset[0], cz + offset[1]
    fy = height(fx, fz)
    yaw = math.atan2(cx - fx, cz - fz)  # the table's front (+z) faces the flock
    food = []
    for k, (lx, lz, food_yaw) in enumerate(FOOD_SPOTS):
        # Local to world: a positive yaw turns +z towards +x.
        wx = fx + lx * math.cos(yaw) + lz * math.sin(yaw)
        wz = fz - lx * math.sin(yaw) + lz * math.cos(yaw)
        food.append(obj(f"Food{k}", (lx, height(wx, wz) - fy + 0.005, lz), (0, food_yaw, 0), FOOD_SCALE,
                        id=f"{prefix}Food{k}", active=False, model="models/food.glb"))
    return obj("FeedingSpot", (fx, fy, fz), (0, math.degrees(yaw), 0), id=f"{prefix}FeedingSpot", tag="PosPutFood",
               layer=LAYER_BLOCKER, components=[
                   comp("SphereCollider", isTrigger=True, center=[0, 1, 0], radius=FEEDER_TRIGGER_RADIUS),
                   comp("PosPutFood", _birdZone=f"{prefix}Zone", _list=[f"{prefix}Food{k}" for k in range(len(food))]),
               ], children=[
                   obj("Table", model="models/feeding_spot.glb",
                       components=[comp("CapsuleCollider", center=[0, 0.75, 0], radius=0.3, height=1.5)]),
                   obj("Shadow", (0, 0.02, 0), (0, 0, 0), (1.1, 1, 1.1), model="models/shadow_blob.glb"),
               ] + food)


def flock(center, height, prefix="bird", feeder_offset=(0.0, -FEEDER_DISTANCE), scatter=0.0):
    """The zone with its grid and birds, and the feeding spot `feeder_offset` (x, z metres) from
    the zone's centre; `height(x, z)` is the ground's height; `scatter` see `_bird`."""
    cx, cz = center
    half = CELL_SPACING * (GRID_CELLS - 1) / 2.0
    a, b, c, misfit = _fit_plane(center, height, half)
    if misfit > MAX_GROUND_MISFIT:
        raise ValueError(f"the ground at {center} is too uneven for a flat landing grid "
                         f"({misfit:.2f} m off its best plane); pick a flatter spot")
    zy = height(cx, cz)
    corner = (-half, c - half * (a + b) + SHADOW_LIFT - zy, -half)
    cells = [(CELL_SPACING * i, 0.0, CELL_SPACING * j) for i in range(GRID_CELLS) for j in range(GRID_CELLS)]
    birds = [_bird(prefix, i, cells[i % len(cells)], scatter) for i in range(FLOCK_SIZE)]
    zone = obj("BirdZone", (cx, zy, cz), id=f"{prefix}Zone", layer=LAYER_BLOCKER, components=[
        comp("SphereCollider", isTrigger=True, center=[0, 1, 0], radius=ZONE_RADIUS),
        comp("BirdZone", _birds=[f"{prefix}{i}" for i in range(FLOCK_SIZE)], _gridZone=f"{prefix}Grid",
             _heightFly=HEIGHT_FLY, _timeBackWithFood=1.0, _timeBackNotFood=5.0),
    ], children=[
        obj("Grid", id=f"{prefix}Grid",
            components=[comp("GridZone", gridSizeX=GRID_CELLS, gridSizeY=GRID_CELLS, spacing=CELL_SPACING)]),
        obj("Flock", corner, _tilt(a, b), id=f"{prefix}Flock", children=birds),
    ])
    return [zone, _feeding_spot(prefix, center, height, feeder_offset)]


# --- the end-to-end test scene ---

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
TEST_SCENE = os.path.join(ROOT, "tests", "world", "birds", "assets", "scenes", "bird_field.json")
TEST_CENTER = (6.0, -4.0)
TEST_PLAYER_START = (6.0, -20.0)


def test_ground(x, z):
    """A tilted plane; tests/world/birds/BirdFieldTest.cpp uses the same numbers."""
    return 0.2 + 0.06 * x - 0.04 * z


def test_scene():
    px, pz = TEST_PLAYER_START
    return {
        "format": 1,
        "objects": [
            obj("Main Camera", (px, 3.0, pz - 4.0), (10, 0, 0), id="mainCamera", tag="MainCamera",
                components=[comp("Camera", fieldOfView=55, nearClipPlane=0.2, farClipPlane=160)]),
            obj("Player", (px, test_ground(px, pz), pz), id="player", tag="Player", layer=8,
                components=[comp("SphereCollider", center=[0, 0.8, 0], radius=0.4)]),
        ] + flock(TEST_CENTER, test_ground),
    }


def main():
    write_scene(TEST_SCENE, ROOT, test_scene())


if __name__ == "__main__":
    main()
