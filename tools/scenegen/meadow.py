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

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
HEIGHTS = os.path.join(ROOT, "assets", "models", "ground.heights.json")
OUT = os.path.join(ROOT, "assets", "scenes", "meadow.json")

# Layers: what the physics and the cameras tell apart.
LAYER_DEFAULT = 0
LAYER_PLAYER = 8
LAYER_UI = 5

# The player walks at this speed (m/s of real time) and a drag of about a fifth of the screen
# height starts walking (the threshold is screenHeight / sensitivityMove).
MOVE_SPEED = 3.2
SENSITIVITY_MOVE = 5.0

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


def r(v, n=3):
    return round(v, n)


def vec(*xs):
    return [r(x) for x in xs]


def obj(name, pos=None, rot=None, scale=None, **kw):
    o = {"name": name}
    for key in ("id", "tag", "layer", "active", "model"):
        if key in kw:
            o[key] = kw.pop(key)
    if pos is not None:
        o["position"] = vec(*pos)
    if rot is not None:
        o["rotation"] = vec(*rot)
    if scale is not None:
        o["scale"] = vec(*scale) if isinstance(scale, (list, tuple)) else vec(scale, scale, scale)
    if "components" in kw:
        o["components"] = kw.pop("components")
    if "children" in kw:
        o["children"] = kw.pop("children")
    assert not kw, kw
    return o


def comp(type_, enabled=None, **fields):
    c = {"type": type_}
    if enabled is not None:
        c["enabled"] = enabled
    if fields:
        c["fields"] = fields
    return c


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


def props():
    rng = random.Random(20261222)
    taken = [(0.0, 0.0, 6.0)]  # the start
    out = []
    # Trees: pines and round trees, denser towards the edge so the meadow feels enclosed.
    for i in range(34):
        kind = "tree_cone" if i % 3 else "tree_round"
        x, z = free_spot(rng, taken, 2.2, rmin=14.0 if i < 24 else 9.0, rmax=37.0)
        s = rng.uniform(0.85, 1.25)
        out.append(obj(f"Tree{i:02d}", on_ground(x, z, -0.05), (0, rng.uniform(0, 360), 0), s,
                       model=f"models/{kind}.gltf",
                       components=[comp("CapsuleCollider", center=[0, 1.5, 0], radius=r(0.35 * s), height=3.0)]))
    for i in range(12):
        x, z = free_spot(rng, taken, 1.2)
        s = rng.uniform(0.8, 1.3)
        out.append(obj(f"Bush{i:02d}", on_ground(x, z, -0.05), (0, rng.uniform(0, 360), 0), s,
                       model="models/bush.gltf",
                       components=[comp("SphereCollider", center=[0, 0.4, 0], radius=r(0.6 * s))]))
    for i in range(10):
        kind = "rock_a" if i % 2 else "rock_b"
        x, z = free_spot(rng, taken, 1.2, rmin=7.0)
        s = rng.uniform(0.8, 1.4)
        out.append(obj(f"Rock{i:02d}", on_ground(x, z, -0.1), (0, rng.uniform(0, 360), 0), s,
                       model=f"models/{kind}.gltf",
                       components=[comp("SphereCollider", center=[0, 0.3, 0], radius=r(0.55 * s))]))
    for i in range(3):
        x, z = free_spot(rng, taken, 0.8, rmin=6.0)
        out.append(obj(f"Stump{i}", on_ground(x, z), (0, rng.uniform(0, 360), 0), 1.0,
                       model="models/stump.gltf",
                       components=[comp("CapsuleCollider", center=[0, 0.3, 0], radius=0.35, height=0.9)]))
    # Small decor: no colliders, the player walks through grass and flowers.
    for i in range(70):
        kind = "flowers" if i % 3 == 0 else "grass_tuft"
        x, z = free_spot(rng, taken, 0.4, rmin=2.5, rmax=38.0, keep_clear=1.0)
        out.append(obj(f"Decor{i:02d}", on_ground(x, z), (0, rng.uniform(0, 360), 0), rng.uniform(0.8, 1.3),
                       model=f"models/{kind}.gltf"))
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
        out.append(obj(f"Fence{i:02d}", on_ground(x, z, -0.05), (0, r(yaw), 0), 1.0, model="models/fence.gltf",
                       components=[comp("BoxCollider", center=[0, 0.6, 0], size=[3.0, 1.2, 0.25])]))
    return out


def world():
    pond = H["pond"]
    cx, cz = pond["center"]
    return [
        obj("Environment", id="environment", components=[comp("Environment")]),
        obj("Ground", id="ground", model="models/ground.gltf",
            components=[comp("MeshCollider", mesh="models/ground.gltf#Ground")]),
        obj("Pond", (cx, pond["waterLevel"], cz), model="models/water.gltf",
            # Keeps the player on the bank: a low dome over the water.
            components=[comp("SphereCollider", center=[0, -4.6, 0], radius=r(pond["radius"] + 4.4))]),
    ] + fence() + props()


def player():
    return obj("Player", on_ground(0.0, 0.0, 0.02), (0, 0, 0), id="player", tag="Player", layer=LAYER_PLAYER,
               components=[
                   comp("CharacterController", radius=0.3, height=1.6, center=[0, 0.82, 0], stepOffset=0.3),
                   comp("RigidBody", isKinematic=True),
                   comp("PlayerMove", _characterController="player", _camera="mainCamera",
                        _moveSpeed=MOVE_SPEED, sensitivityMove=SENSITIVITY_MOVE),
                   comp("PlayerController", _playerManager="player", _touchManager="touchArea"),
                   comp("PlayerManager", _playerController="player", _playerMove="player", _rigidbody="player"),
                   comp("PlayerWalkAnimation", _animator="playerModel"),
               ],
               children=[
                   obj("Model", (0, 0, 0), id="playerModel", model="models/player.gltf",
                       components=[comp("Animator", controller="anim/player.anim.json")]),
                   obj("Shadow", (0, 0.02, 0), (0, 0, 0), (1.3, 1, 1.3), model="models/shadow_blob.gltf"),
                   # Hangs behind and above the player and turns with it.
                   obj("Main Camera", (0, 2.7, -4.6), (14, 0, 0), id="mainCamera", tag="MainCamera",
                       components=[comp("Camera", fieldOfView=55, nearClipPlane=0.2, farClipPlane=160,
                                        clearFlags=0)]),
               ])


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
               ])


def scene():
    return {
        "format": 1,
        "objects": [
            obj("GameManager", id="gameManager", components=[comp("GameManager")]),
        ] + world() + [player(), rig(), ui()],
    }


def main():
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(OUT, ROOT))


if __name__ == "__main__":
    main()
