#!/usr/bin/env python3
"""Re-reads the generated models and checks what the game's loader relies on.

    python3 tools/modelgen/validate.py [--dir assets/models] [--fresh] [files...]

Checks: the binary chunk and every view and accessor fit; POSITION min/max match the data;
indices stay in range; each primitive has POSITION, NORMAL, COLOR_0 and indices; flat shading (one
normal per triangle, matching its winding); windings face outwards; node and clip names the game
expects; clips are LINEAR, start at 0, loop cleanly where they loop; sizes are in the expected
range; the ground's heights sidecar matches its mesh; parts sit under the right parents; only the
listed materials glow, in their colours; the photo board's picture is its second primitive with
uv 0..1 the right way up; colour variants keep their base model's nodes, materials and clips;
feet stay on the ground at every key of the grounded clips; one-shots start and end on the poses
they must join; hidden parts stay at scale 0 outside their clips. --fresh also regenerates
everything into a temporary folder and fails if the committed files differ (someone edited the
generator but not the assets, or the other way round). Ends with "N passed, N failed".
"""

import argparse
import filecmp
import json
import math
import os
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep __pycache__ out of the source tree
sys.path.insert(0, os.path.join(HERE, "..", "glbpack"))
import glbpack  # noqa: E402

DEFAULT_DIR = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "models"))

COMPONENT = {5120: ("b", 1), 5121: ("B", 1), 5122: ("h", 2), 5123: ("H", 2), 5125: ("I", 4), 5126: ("f", 4)}
NCOMP = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}
PATH_TYPE = {"translation": "VEC3", "rotation": "VEC4", "scale": "VEC3"}
BOUNDS_TOLERANCE = 1e-5
NORMAL_TOLERANCE = 1e-3
FLAT_MIN_AREA_M2 = 1e-7          # tinier triangles have too noisy a winding normal after rounding

PLAYER_NODES = ["Root", "Body", "Head", "ArmL", "ArmR", "LegL", "LegR", "Camera", "PhotoCard", "PhotoPicture"]
PLAYER_CLIPS = {  # name: (length s, loops)
    "Idle": (2.0, True), "Walk": (0.8, True), "RaiseCamera": (0.4, False), "HoldCamera": (2.0, True),
    "LowerCamera": (0.4, False), "ShowPhoto": (0.6, False),
}

BIRD = {"nodes": ["Root", "Body", "Head", "WingL", "WingR", "Legs"],
        "parents": {"Body": "Root", "Legs": "Root", "Head": "Body", "WingL": "Body", "WingR": "Body"},
        "clips": {"Fly": (0.3, True), "Eat": (0.8, True), "Idle": (1.5, True)},
        "height": (0.2, 0.3), "feet": True, "grounded": ["Idle", "Eat"], "materials": ["Bird"]}
MONSTER = {"nodes": ["Root", "Head", "Hump1", "Hump2", "Tail", "Ripples"],
           "parents": {"Head": "Root", "Hump1": "Root", "Hump2": "Root", "Tail": "Root", "Ripples": "Root"},
           "clips": {"Swim": (1.6, True), "Idle": (2.0, True)}, "size_z": (1.1, 1.35), "height": (0.6, 1.2),
           "materials": ["Monster"]}
CHARACTER_CLIPS = {"Idle": (2.0, True), "Walk": (0.8, True), "Talk": (1.2, False)}
CHARACTER_PARENTS = {"Body": "Root", "Head": "Root", "ArmL": "Root", "ArmR": "Root", "LegL": "Root", "LegR": "Root"}
# A one-shot that starts and ends on Idle's first pose can be switched to and back without a pop.
TALK_CHAIN = [("Talk", "start", "Idle", "start"), ("Talk", "end", "Idle", "start")]


def character(extra_nodes=None, height=(1.5, 1.75), clips=None, chain=None, **more):
    parents = dict(CHARACTER_PARENTS)
    parents.update(extra_nodes or {})
    want = dict(CHARACTER_CLIPS)
    want.update(clips or {})
    out = {"nodes": ["Root"] + list(parents), "parents": parents, "clips": want, "height": height, "feet": True,
           "grounded": list(want), "chain": TALK_CHAIN + (chain or [])}
    out.update(more)
    return out


# file: required node names, required clips, (min size, max size) per axis of the rest-pose bounds
EXPECT = {
    "player.glb": {"nodes": PLAYER_NODES, "clips": PLAYER_CLIPS, "height": (1.5, 1.7), "feet": True},
    "ground.glb": {"nodes": ["Ground"], "meshes": ["Ground"], "size_x": (79.9, 80.1), "size_z": (79.9, 80.1),
                    "height": (0.5, 4.0), "up": True},
    "water.glb": {"materials": ["Water"], "size_x": (12.5, 12.7), "up": True, "blend": ["Water"]},
    "tree_round.glb": {"height": (3.0, 5.0), "feet": True},
    "tree_cone.glb": {"height": (3.0, 5.0), "feet": True},
    "bush.glb": {"height": (0.5, 1.5), "feet": True},
    "rock_a.glb": {"size_x": (0.6, 1.5), "height": (0.3, 1.5)},
    "rock_b.glb": {"size_x": (0.6, 1.5), "height": (0.3, 1.5)},
    "fence.glb": {"size_x": (3.0, 3.3), "height": (0.9, 1.3)},
    "fence_post.glb": {"height": (0.9, 1.3)},
    "grass_tuft.glb": {"height": (0.15, 0.6)},
    "flowers.glb": {"height": (0.2, 0.7)},
    "stump.glb": {"height": (0.3, 0.8)},
    "shadow_blob.glb": {"size_x": (0.99, 1.01), "up": True, "blend": ["ShadowBlob"], "flat_y": 0.01},
    "bird.glb": BIRD,
    "bird_blue.glb": dict(BIRD, same_as="bird.glb"),
    "bird_yellow.glb": dict(BIRD, same_as="bird.glb"),
    "bird_red.glb": dict(BIRD, same_as="bird.glb"),
    "monster.glb": MONSTER,
    "monster_pink.glb": dict(MONSTER, same_as="monster.glb"),
    "night_monster.glb": {
        "nodes": ["Root", "Body", "Head", "ArmL", "ArmR", "LegL", "LegR"],
        "parents": {"Body": "Root", "LegL": "Root", "LegR": "Root", "Head": "Body", "ArmL": "Body", "ArmR": "Body"},
        "clips": {"Idle": (2.0, True), "Run": (0.6, True), "Attack": (0.8, False)},
        "height": (2.0, 2.4), "feet": True, "grounded": ["Idle", "Run"],
        "materials": ["NightMonster", "Eyes"], "emissive": {"Eyes": "#FFE066"}, "glow_part": ("Eyes", "Head")},
    "girl.glb": character({"PeaceSign": "ArmR"}, clips={"Pose": (0.5, False), "PoseHold": (1.2, True)},
                           chain=[("Pose", "start", "Idle", "start"), ("Pose", "end", "PoseHold", "start")],
                           hidden={"PeaceSign": ["Pose", "PoseHold"]}),
    "birdwatcher.glb": character({"Binoculars": "Body"}, height=(1.5, 1.8)),
    "fisher.glb": character({"Rod": "ArmR"}, height=(1.5, 2.0)),
    "elder.glb": character({"Stick": "ArmR"}),
    "walker_a.glb": character(height=(1.5, 1.8)),
    "walker_b.glb": character(),
    "feeding_spot.glb": {"nodes": ["FeedingSpot"], "height": (1.2, 1.8), "feet": True},
    "food.glb": {"nodes": ["Food"], "size_x": (0.13, 0.18), "size_z": (0.12, 0.18), "height": (0.02, 0.06)},
    "photo_board.glb": {"nodes": ["PhotoBoard"], "height": (1.5, 2.0), "feet": True, "picture": "PhotoBoard",
                         "materials": ["PhotoBoard", "Picture"]},
    "lamp_post.glb": {"nodes": ["LampPost"], "height": (2.3, 2.9), "feet": True, "materials": ["LampPost", "Glow"],
                       "emissive": {"Glow": None}},
    "sign.glb": {"nodes": ["Sign"], "height": (1.0, 1.3), "feet": True},
}
UV_MATERIALS = ("PhotoMaterial", "Picture")     # the only parts a picture is drawn on
GROUND_TOLERANCE_M = 0.02           # feet may sink or float this much in a grounded clip
KEY_TOLERANCE = 1e-5


class Report:
    def __init__(self, name):
        self.name = name
        self.errors = []

    def err(self, msg):
        self.errors.append(msg)


def read_accessor(doc, data, idx, rep, what):
    acc = doc["accessors"][idx]
    view = doc["bufferViews"][acc["bufferView"]]
    fmt, size = COMPONENT[acc["componentType"]]
    n = NCOMP[acc["type"]]
    stride = view.get("byteStride", size * n)
    start = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
    need = acc.get("byteOffset", 0) + (acc["count"] - 1) * stride + size * n
    if need > view["byteLength"]:
        rep.err("%s: accessor %d overruns its buffer view (%d > %d bytes)" % (what, idx, need, view["byteLength"]))
        return []
    if start % size:
        rep.err("%s: accessor %d is not aligned to its component size" % (what, idx))
    out = []
    for i in range(acc["count"]):
        vals = struct.unpack_from("<%d%s" % (n, fmt), data, start + i * stride)
        out.append(vals if n > 1 else vals[0])
    return out


def check_buffers(doc, data, rep):
    if len(doc.get("buffers", [])) != 1:
        rep.err("expected exactly one buffer, found %d" % len(doc.get("buffers", [])))
        return b""
    buf = doc["buffers"][0]
    if "uri" in buf:
        rep.err("the buffer must be the file's own binary chunk, not a uri")
        return b""
    if len(data) != buf["byteLength"]:
        rep.err("buffer byteLength %d but the binary chunk holds %d bytes" % (buf["byteLength"], len(data)))
    for i, v in enumerate(doc.get("bufferViews", [])):
        if v.get("byteOffset", 0) + v["byteLength"] > len(data):
            rep.err("bufferView %d runs past the end of the buffer" % i)
        if v.get("byteOffset", 0) % 4:
            rep.err("bufferView %d is not 4-byte aligned" % i)
    for i, a in enumerate(doc.get("accessors", [])):
        if a.get("bufferView") is None or a["bufferView"] >= len(doc.get("bufferViews", [])):
            rep.err("accessor %d has no valid bufferView" % i)
        if a.get("componentType") not in COMPONENT or a.get("type") not in NCOMP or a.get("count", 0) < 1:
            rep.err("accessor %d has a bad componentType, type or count" % i)
    return data


def v_sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def v_cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def v_dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def check_primitive(doc, data, mi, pi, prim, rep, expect):
    what = "mesh %s primitive %d" % (doc["meshes"][mi].get("name", mi), pi)
    attrs = prim.get("attributes", {})
    for a in ("POSITION", "NORMAL", "COLOR_0"):
        if a not in attrs:
            rep.err("%s lacks %s" % (what, a))
            return None
    if "indices" not in prim:
        rep.err("%s has no indices" % what)
        return None
    if prim.get("mode", 4) != 4:
        rep.err("%s is not a triangle list" % what)
    if "material" not in prim:
        rep.err("%s has no material" % what)
    acc = doc["accessors"]
    pa, na, ca = acc[attrs["POSITION"]], acc[attrs["NORMAL"]], acc[attrs["COLOR_0"]]
    for (a, name, typ) in ((pa, "POSITION", "VEC3"), (na, "NORMAL", "VEC3"), (ca, "COLOR_0", "VEC4")):
        if a["type"] != typ or a["componentType"] != 5126:
            rep.err("%s: %s must be float %s" % (what, name, typ))
            return None
    if not (pa["count"] == na["count"] == ca["count"]):
        rep.err("%s: attribute counts differ" % what)
        return None
    for extra in attrs:
        if extra not in ("POSITION", "NORMAL", "COLOR_0", "TEXCOORD_0"):
            rep.err("%s has an unexpected attribute %s" % (what, extra))
    mat_name = doc["materials"][prim["material"]].get("name", "") if "material" in prim else ""
    if "TEXCOORD_0" in attrs and mat_name not in UV_MATERIALS:
        rep.err("%s has texture coordinates but only a picture (%s) should" % (what, ", ".join(UV_MATERIALS)))
    pos = read_accessor(doc, data, attrs["POSITION"], rep, what)
    nrm = read_accessor(doc, data, attrs["NORMAL"], rep, what)
    col = read_accessor(doc, data, attrs["COLOR_0"], rep, what)
    ia = acc[prim["indices"]]
    if ia["componentType"] not in (5123, 5125) or ia["type"] != "SCALAR":
        rep.err("%s: indices must be uint16 or uint32 scalars" % what)
        return None
    idx = read_accessor(doc, data, prim["indices"], rep, what)
    if not pos or not idx:
        return None
    if "min" not in pa or "max" not in pa:
        rep.err("%s: POSITION has no min/max" % what)
    else:
        lo = [min(p[k] for p in pos) for k in range(3)]
        hi = [max(p[k] for p in pos) for k in range(3)]
        if any(abs(lo[k] - pa["min"][k]) > BOUNDS_TOLERANCE or abs(hi[k] - pa["max"][k]) > BOUNDS_TOLERANCE for k in range(3)):
            rep.err("%s: POSITION min/max %s/%s but the data spans %s/%s" % (what, pa["min"], pa["max"], lo, hi))
    if len(idx) % 3:
        rep.err("%s: index count %d is not a multiple of 3" % (what, len(idx)))
    if max(idx) >= len(pos):
        rep.err("%s: index %d out of range (%d vertices)" % (what, max(idx), len(pos)))
        return None
    if any(not (-1e-6 <= c <= 1.0 + 1e-6) for cc in col for c in cc):
        rep.err("%s: COLOR_0 outside 0..1" % what)
    for k in range(0, len(idx) - 2, 3):
        a, b, c = idx[k], idx[k + 1], idx[k + 2]
        n = nrm[a]
        if abs(math.sqrt(v_dot(n, n)) - 1.0) > NORMAL_TOLERANCE:
            rep.err("%s: normal of vertex %d is not unit length" % (what, a))
            break
        if nrm[b] != n or nrm[c] != n:
            rep.err("%s: triangle %d is not flat-shaded (its vertices have different normals)" % (what, k // 3))
            break
        g = v_cross(v_sub(pos[b], pos[a]), v_sub(pos[c], pos[a]))
        area2 = math.sqrt(v_dot(g, g))
        if area2 * 0.5 > FLAT_MIN_AREA_M2 and v_dot(g, n) / area2 < 0.99:
            rep.err("%s: triangle %d's normal disagrees with its counter-clockwise winding" % (what, k // 3))
            break
        if expect.get("up") and n[1] < 0.0:
            rep.err("%s: triangle %d faces down on a surface that must face up" % (what, k // 3))
            break
    volume = sum(v_dot(pos[idx[k]], v_cross(pos[idx[k + 1]], pos[idx[k + 2]])) for k in range(0, len(idx) - 2, 3)) / 6.0
    if not expect.get("up") and "TEXCOORD_0" not in attrs and volume <= 0.0:
        rep.err("%s: encloses a negative volume, so its triangles face inwards" % what)
    return pos


def quat_mat(q):
    x, y, z, w = q
    return [[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
            [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
            [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)]]


def node_matrix(node):
    t = node.get("translation", [0, 0, 0])
    r = quat_mat(node.get("rotation", [0, 0, 0, 1]))
    s = node.get("scale", [1, 1, 1])
    return [[r[i][0] * s[0], r[i][1] * s[1], r[i][2] * s[2], t[i]] for i in range(3)]


def mat_mul(a, b):
    return [[a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j] + (a[i][3] if j == 3 else 0.0)
             for j in range(4)] for i in range(3)]


def check_nodes(doc, rep, expect):
    nodes = doc.get("nodes", [])
    names = [n.get("name") for n in nodes]
    if any(not n for n in names):
        rep.err("every node needs a name")
    if len(set(names)) != len(names):
        rep.err("node names are not unique: %s" % names)
    for need in expect.get("nodes", []):
        if need not in names:
            rep.err("missing node %s" % need)
    parent = {}
    for i, n in enumerate(nodes):
        for c in n.get("children", []):
            if c in parent:
                rep.err("node %s has two parents" % names[c])
            parent[c] = i
    roots = doc["scenes"][doc.get("scene", 0)]["nodes"]
    for r in roots:
        if r in parent:
            rep.err("scene root %s also has a parent" % names[r])
    seen = set()

    def walk(i, depth):
        if i in seen or depth > 64:
            rep.err("node hierarchy has a cycle at %s" % names[i])
            return
        seen.add(i)
        for c in nodes[i].get("children", []):
            walk(c, depth + 1)
    for r in roots:
        walk(r, 0)
    for i in range(len(nodes)):
        if i not in seen:
            rep.err("node %s is not reachable from the scene" % names[i])
    for need in expect.get("meshes", []):
        if need not in [m.get("name") for m in doc.get("meshes", [])]:
            rep.err("missing mesh %s" % need)
    return names, parent


def check_player_layout(doc, names, parent, rep):
    idx = {n: i for i, n in enumerate(names)}

    def parent_name(n):
        return names[parent[idx[n]]] if idx.get(n) in parent else None
    for n in ("Body", "Head", "ArmL", "ArmR", "LegL", "LegR"):
        if n in idx and parent_name(n) != "Root":
            rep.err("%s must be a child of Root" % n)
    if "Camera" in idx and parent_name("Camera") not in ("Body", "ArmL", "ArmR"):
        rep.err("Camera must be a child of Body or an arm")
    if "PhotoPicture" in idx and parent_name("PhotoPicture") != "PhotoCard":
        rep.err("PhotoPicture must be a child of PhotoCard")
    if "PhotoCard" in idx and doc["nodes"][idx["PhotoCard"]].get("scale") != [0.0, 0.0, 0.0]:
        rep.err("PhotoCard must rest at scale 0 (hidden until a photo is shown)")
    if "PhotoPicture" in idx:
        node = doc["nodes"][idx["PhotoPicture"]]
        prims = doc["meshes"][node["mesh"]]["primitives"] if "mesh" in node else []
        if len(prims) != 1 or doc["materials"][prims[0]["material"]].get("name") != "PhotoMaterial":
            rep.err("PhotoPicture must have one primitive with the material PhotoMaterial")
        elif "TEXCOORD_0" not in prims[0]["attributes"]:
            rep.err("PhotoPicture needs TEXCOORD_0 to show the photo")


def check_animations(doc, data, names, rep, expect):
    clips = {a.get("name"): a for a in doc.get("animations", [])}
    for name, (length, loops) in expect.get("clips", {}).items():
        if name not in clips:
            rep.err("missing clip %s" % name)
    for name, anim in clips.items():
        want = expect.get("clips", {}).get(name)
        ends = set()
        animated = set()
        for ci, ch in enumerate(anim["channels"]):
            what = "clip %s channel %d" % (name, ci)
            tgt = ch["target"]
            if tgt.get("node") is None or tgt["node"] >= len(names):
                rep.err("%s targets no node" % what)
                continue
            path = tgt["path"]
            if path not in PATH_TYPE:
                rep.err("%s animates %s (only translation, rotation, scale)" % (what, path))
                continue
            what = "clip %s %s.%s" % (name, names[tgt["node"]], path)
            animated.add((tgt["node"], path))
            smp = anim["samplers"][ch["sampler"]]
            if smp.get("interpolation", "LINEAR") != "LINEAR":
                rep.err("%s is not LINEAR" % what)
            ia = doc["accessors"][smp["input"]]
            oa = doc["accessors"][smp["output"]]
            if "min" not in ia or "max" not in ia:
                rep.err("%s: key times have no min/max" % what)
            if oa["type"] != PATH_TYPE[path]:
                rep.err("%s: output type %s" % (what, oa["type"]))
                continue
            times = read_accessor(doc, data, smp["input"], rep, what)
            vals = read_accessor(doc, data, smp["output"], rep, what)
            if len(times) != len(vals):
                rep.err("%s: %d key times but %d values" % (what, len(times), len(vals)))
                continue
            if "min" in ia and (abs(ia["min"][0] - min(times)) > 1e-6 or abs(ia["max"][0] - max(times)) > 1e-6):
                rep.err("%s: key time min/max do not match the data" % what)
            if abs(times[0]) > 1e-6:
                rep.err("%s: first key at %g, not 0" % (what, times[0]))
            if any(b <= a for a, b in zip(times, times[1:])):
                rep.err("%s: key times are not strictly increasing" % what)
            ends.add(round(times[-1], 4))
            if path == "rotation":
                for q in vals:
                    if abs(math.sqrt(sum(c * c for c in q)) - 1.0) > NORMAL_TOLERANCE:
                        rep.err("%s: a rotation key is not a unit quaternion" % what)
                        break
                if any(sum(a * b for a, b in zip(p, q)) < 0.0 for p, q in zip(vals, vals[1:])):
                    rep.err("%s: consecutive rotation keys flip hemisphere (would spin the long way)" % what)
            if want and want[1] and vals[0] != vals[-1]:
                rep.err("%s: loops, but its first and last keys differ" % what)
            if names[tgt["node"]] == "PhotoCard" and path == "scale":
                if name == "ShowPhoto":
                    last = vals[-1]
                    if vals[0] != (0.0, 0.0, 0.0) or last[0] < 1.0 or not (last[0] == last[1] == last[2]):
                        rep.err("ShowPhoto must grow PhotoCard from scale 0 to a uniform scale of 1 or more")
                elif name in PLAYER_CLIPS and any(v != (0.0, 0.0, 0.0) for v in vals):
                    rep.err("%s: PhotoCard must stay at scale 0" % what)
        if len(ends) > 1:
            rep.err("clip %s: channels end at different times %s" % (name, sorted(ends)))
        if want and ends and abs(max(ends) - want[0]) > 1e-4:
            rep.err("clip %s lasts %g s, expected %g s" % (name, max(ends), want[0]))
        if expect.get("clips"):
            all_sets = {(n, p) for a in clips.values() for ch in a["channels"]
                        for (n, p) in [(ch["target"]["node"], ch["target"]["path"])]}
            missing = all_sets - animated
            if missing:
                rep.err("clip %s leaves %d animated channels unset (switching to it would keep stale poses)"
                        % (name, len(missing)))


def world_bounds(doc, positions_by_mesh, overrides=None):
    """Bounds of every mesh in the scene, posed by overrides {(node, path): value} where given."""
    lo, hi = [1e30] * 3, [-1e30] * 3
    overrides = overrides or {}

    def visit(i, m):
        node = dict(doc["nodes"][i])
        for path in ("translation", "rotation", "scale"):
            if (i, path) in overrides:
                node[path] = list(overrides[(i, path)])
        mm = mat_mul(m, node_matrix(node))
        if "mesh" in node:
            for p in positions_by_mesh.get(node["mesh"], []):
                w = [mm[r][0] * p[0] + mm[r][1] * p[1] + mm[r][2] * p[2] + mm[r][3] for r in range(3)]
                for k in range(3):
                    lo[k], hi[k] = min(lo[k], w[k]), max(hi[k], w[k])
        for c in node.get("children", []):
            visit(c, mm)
    for r in doc["scenes"][doc.get("scene", 0)]["nodes"]:
        visit(r, [[1, 0, 0, 0], [0, 1, 0, 0], [0, 0, 1, 0]])
    return lo, hi


def check_sizes(lo, hi, rep, expect):
    size = [hi[k] - lo[k] for k in range(3)]
    for key, axis in (("size_x", 0), ("height", 1), ("size_z", 2)):
        if key in expect:
            a, b = expect[key]
            if not (a <= size[axis] <= b):
                rep.err("%s is %.3f m, expected %g..%g" % (key.replace("size_", "size along "), size[axis], a, b))
    if expect.get("feet") and abs(lo[1]) > 0.15:
        rep.err("the origin should be at the feet / ground (lowest point %.3f m)" % lo[1])
    if "flat_y" in expect and (abs(lo[1] - expect["flat_y"]) > 1e-4 or abs(hi[1] - expect["flat_y"]) > 1e-4):
        rep.err("should lie flat at y = %g" % expect["flat_y"])


def check_ground_sidecar(path, positions, rep):
    side_path = os.path.join(os.path.dirname(path), "ground.heights.json")
    if not os.path.exists(side_path):
        rep.err("ground.heights.json is missing")
        return
    with open(side_path, encoding="ascii") as f:
        side = json.load(f)
    cols, rows, cell = side["cols"], side["rows"], side["cellSize"]
    ox, oz = side["origin"]
    hs = side["heights"]
    if len(hs) != cols * rows:
        rep.err("ground.heights.json has %d heights for a %dx%d grid" % (len(hs), cols, rows))
        return
    mesh = {}
    for p in positions:
        # The mesh stores x mirrored (x_gltf = -x_game).
        mesh[(round(-p[0], 3), round(p[2], 3))] = p[1]
    bad = 0
    for r in range(rows):
        for c in range(cols):
            key = (round(ox + c * cell, 3), round(oz + r * cell, 3))
            if key not in mesh or abs(mesh[key] - hs[r * cols + c]) > 1e-4:
                bad += 1
    if bad:
        rep.err("ground.heights.json disagrees with ground.glb at %d grid points" % bad)
    centre = hs[(rows // 2) * cols + cols // 2]
    if abs(centre) > 0.05:
        rep.err("the ground at the start (0, 0) is at %.3f m, expected about 0" % centre)
    wl = side.get("pond", {}).get("waterLevel")
    if wl is None:
        rep.err("ground.heights.json has no pond water level")


def check_parents(names, parent, rep, expect):
    idx = {n: i for i, n in enumerate(names)}
    for child, want in expect.get("parents", {}).items():
        if child not in idx:
            continue
        got = names[parent[idx[child]]] if idx[child] in parent else None
        if got != want:
            rep.err("%s must be a child of %s (it is under %s)" % (child, want, got))


def srgb_to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def check_emissive(doc, rep, expect):
    want = expect.get("emissive", {})
    for m in doc.get("materials", []):
        name = m.get("name")
        got = m.get("emissiveFactor", [0.0, 0.0, 0.0])
        if name not in want:
            if any(c != 0.0 for c in got):
                rep.err("material %s glows (emissiveFactor %s) but only %s should" % (name, got, sorted(want) or "none"))
            continue
        hexcol = want[name]
        if hexcol is None:
            if not any(c > 0.0 for c in got):
                rep.err("material %s must glow (it has no emissiveFactor)" % name)
            continue
        h = hexcol.lstrip("#")
        lin = [srgb_to_linear(int(h[k:k + 2], 16) / 255.0) for k in (0, 2, 4)]
        if any(abs(a - b) > 1e-4 for a, b in zip(got, lin)):
            rep.err("material %s must glow %s (linear %s), has %s" % (name, hexcol, [round(v, 5) for v in lin], got))


def check_glow_part(doc, names, rep, expect):
    """The glowing material is its own primitive, in the named node's mesh, after the main one."""
    if "glow_part" not in expect:
        return
    mat_name, node_name = expect["glow_part"]
    mats = [m.get("name") for m in doc.get("materials", [])]
    users = [(mi, pi) for mi, mesh in enumerate(doc.get("meshes", [])) for pi, prim in enumerate(mesh["primitives"])
             if mats[prim["material"]] == mat_name]
    if node_name not in names or "mesh" not in doc["nodes"][names.index(node_name)]:
        rep.err("%s has no mesh for the %s primitive" % (node_name, mat_name))
        return
    mesh = doc["nodes"][names.index(node_name)]["mesh"]
    if len(users) != 1 or users[0][0] != mesh or users[0][1] == 0:
        rep.err("material %s must be one primitive of %s's mesh, after its main primitive (found %s)"
                % (mat_name, node_name, users))


def check_picture(doc, data, rep, expect):
    """The board: one mesh, wood primitive first and the picture second, uv 0..1 over a front quad
    with (0, 0) at the image's top-left as seen from the front (+Z; the viewer's right is +X)."""
    mesh_name = expect.get("picture")
    if not mesh_name:
        return
    meshes = [m for m in doc.get("meshes", []) if m.get("name") == mesh_name]
    if len(meshes) != 1:
        rep.err("missing mesh %s" % mesh_name)
        return
    prims = meshes[0]["primitives"]
    mats = [doc["materials"][p["material"]].get("name") for p in prims]
    if len(prims) != 2 or mats[1] != "Picture" or mats[0] == "Picture":
        rep.err("%s must have two primitives, its wood first and Picture second (has %s)" % (mesh_name, mats))
        return
    attrs = prims[1]["attributes"]
    if "TEXCOORD_0" not in attrs:
        rep.err("the Picture primitive needs TEXCOORD_0")
        return
    what = "Picture"
    uv = read_accessor(doc, data, attrs["TEXCOORD_0"], rep, what)
    pos = read_accessor(doc, data, attrs["POSITION"], rep, what)
    nrm = read_accessor(doc, data, attrs["NORMAL"], rep, what)
    if [min(u for u, _ in uv), min(v for _, v in uv), max(u for u, _ in uv), max(v for _, v in uv)] != [0.0, 0.0, 1.0, 1.0]:
        rep.err("the Picture's uv must span 0..1 in both directions")
    if any(n[2] < 0.999 for n in nrm):
        rep.err("the Picture must face the front (+Z)")
    xs, ys = [p[0] for p in pos], [p[1] for p in pos]
    for (p, t) in zip(pos, uv):
        want_x = min(xs) if t[0] == 0.0 else max(xs)
        want_y = max(ys) if t[1] == 0.0 else min(ys)
        if abs(p[0] - want_x) > 1e-5 or abs(p[1] - want_y) > 1e-5:
            rep.err("the Picture's uv (0, 0) must be its top-left corner seen from the front")
            break


def read_clips(doc, data, rep):
    """{clip: {(node, path): (times, values)}}"""
    out = {}
    for anim in doc.get("animations", []):
        chans = {}
        for ch in anim["channels"]:
            smp = anim["samplers"][ch["sampler"]]
            key = (ch["target"]["node"], ch["target"]["path"])
            chans[key] = (read_accessor(doc, data, smp["input"], rep, anim["name"]),
                          read_accessor(doc, data, smp["output"], rep, anim["name"]))
        out[anim.get("name")] = chans
    return out


def sample_channel(times, values, t, path):
    if t <= times[0]:
        return values[0]
    if t >= times[-1]:
        return values[-1]
    for i in range(len(times) - 1):
        if times[i] <= t <= times[i + 1]:
            u = (t - times[i]) / (times[i + 1] - times[i])
            v = [a + (b - a) * u for a, b in zip(values[i], values[i + 1])]
            if path == "rotation":      # nlerp is close enough for a bounds check between keys
                n = math.sqrt(sum(c * c for c in v))
                v = [c / n for c in v]
            return tuple(v)
    return values[-1]


def check_grounded(doc, clips, positions_by_mesh, rep, expect):
    """At every key of each grounded clip the lowest point stays on the ground (no sinking, no floating)."""
    for name in expect.get("grounded", []):
        chans = clips.get(name)
        if not chans:
            continue
        times = sorted({round(t, 6) for (ts, _v) in chans.values() for t in ts})
        worst = 0.0
        worst_t = 0.0
        for t in times:
            over = {key: sample_channel(ts, vs, t, key[1]) for key, (ts, vs) in chans.items()}
            lo, _hi = world_bounds(doc, positions_by_mesh, over)
            if abs(lo[1]) > abs(worst):
                worst, worst_t = lo[1], t
        if abs(worst) > GROUND_TOLERANCE_M:
            rep.err("clip %s: the lowest point is at %.3f m at %.2f s (feet must stay on the ground)" % (name, worst, worst_t))


def same_key(a, b, path):
    if path == "rotation" and sum(x * y for x, y in zip(a, b)) < 0.0:
        b = tuple(-c for c in b)
    return all(abs(x - y) <= KEY_TOLERANCE for x, y in zip(a, b))


def check_chains(clips, names, rep, expect):
    """(clip A, start|end, clip B, start|end): A's pose there equals B's, on every channel of either."""
    for (a, a_at, b, b_at) in expect.get("chain", []):
        if a not in clips or b not in clips:
            continue
        for key in set(clips[a]) | set(clips[b]):
            if key not in clips[a] or key not in clips[b]:
                continue        # check_animations reports clips that leave channels unset
            va = clips[a][key][1][0 if a_at == "start" else -1]
            vb = clips[b][key][1][0 if b_at == "start" else -1]
            if not same_key(va, vb, key[1]):
                rep.err("clip %s's %s must be clip %s's %s pose (%s.%s differs)" % (a, a_at, b, b_at, names[key[0]], key[1]))
                break


def check_hidden(doc, clips, names, rep, expect):
    """Nodes that rest at scale 0 and appear only in the listed clips."""
    for node_name, shown_in in expect.get("hidden", {}).items():
        if node_name not in names:
            continue
        i = names.index(node_name)
        if doc["nodes"][i].get("scale") != [0.0, 0.0, 0.0]:
            rep.err("%s must rest at scale 0" % node_name)
        for clip, chans in clips.items():
            vals = chans.get((i, "scale"), (None, []))[1]
            if clip in shown_in:
                if not any(v != (0.0, 0.0, 0.0) for v in vals):
                    rep.err("clip %s never shows %s" % (clip, node_name))
            elif any(v != (0.0, 0.0, 0.0) for v in vals):
                rep.err("clip %s: %s must stay at scale 0" % (clip, node_name))


def layout_signature(doc):
    """Node names with their parents, materials, and clips with their lengths: what variants share."""
    names = [n.get("name") for n in doc.get("nodes", [])]
    parent = {}
    for i, n in enumerate(doc.get("nodes", [])):
        for c in n.get("children", []):
            parent[names[c]] = names[i]
    clips = {}
    for a in doc.get("animations", []):
        ends = [doc["accessors"][s["input"]]["max"][0] for s in a["samplers"]]
        clips[a.get("name")] = round(max(ends), 4) if ends else 0.0
    return {"nodes": sorted(names), "parents": parent, "clips": clips,
            "materials": [m.get("name") for m in doc.get("materials", [])]}


def check_same_as(path, doc, rep, expect):
    base = expect.get("same_as")
    if not base:
        return
    try:
        other, _ = glbpack.read(os.path.join(os.path.dirname(path), base))
    except (OSError, ValueError, glbpack.GlbError) as e:
        rep.err("cannot read %s to compare with: %s" % (base, e))
        return
    mine, theirs = layout_signature(doc), layout_signature(other)
    for key in ("nodes", "parents", "clips", "materials"):
        if mine[key] != theirs[key]:
            rep.err("a colour variant of %s must keep its %s (%s vs %s)" % (base, key, mine[key], theirs[key]))


def check_file(path):
    name = os.path.basename(path)
    rep = Report(name)
    expect = EXPECT.get(name, {})
    try:
        doc, blob = glbpack.read(path)
    except (OSError, ValueError, glbpack.GlbError) as e:
        rep.err("cannot read: %s" % e)
        return rep
    if doc.get("asset", {}).get("version") != "2.0":
        rep.err("asset.version must be 2.0")
    for key in ("textures", "images", "samplers", "skins"):
        if doc.get(key):
            rep.err("has %s, but the models are vertex-coloured rigid parts" % key)
    data = check_buffers(doc, blob, rep)
    if rep.errors:
        return rep
    mats = doc.get("materials", [])
    if any(not m.get("name") for m in mats):
        rep.err("every material needs a name")
    for need in expect.get("materials", []):
        if need not in [m.get("name") for m in mats]:
            rep.err("missing material %s" % need)
    for m in mats:
        base = m.get("pbrMetallicRoughness", {}).get("baseColorFactor", [1, 1, 1, 1])
        if base[:3] != [1.0, 1.0, 1.0]:
            rep.err("material %s tints the vertex colours (baseColorFactor rgb must be white)" % m.get("name"))
        if m.get("name") in expect.get("blend", []) and m.get("alphaMode") != "BLEND":
            rep.err("material %s must blend" % m.get("name"))
        if m.get("name") == "Water" and abs(base[3] - 0.85) > 1e-6:
            rep.err("Water must have baseColorFactor alpha 0.85")
    positions_by_mesh = {}
    for mi, mesh in enumerate(doc.get("meshes", [])):
        if not mesh.get("name"):
            rep.err("mesh %d has no name" % mi)
        allp = []
        for pi, prim in enumerate(mesh.get("primitives", [])):
            pos = check_primitive(doc, data, mi, pi, prim, rep, expect)
            if pos:
                allp += pos
        positions_by_mesh[mi] = allp
    names, parent = check_nodes(doc, rep, expect)
    if name == "player.glb":
        check_player_layout(doc, names, parent, rep)
    check_parents(names, parent, rep, expect)
    check_emissive(doc, rep, expect)
    check_glow_part(doc, names, rep, expect)
    check_picture(doc, data, rep, expect)
    check_same_as(path, doc, rep, expect)
    check_animations(doc, data, names, rep, expect)
    if name == "player.glb":
        # PhotoCard rests at scale 0; measure the character without it.
        hidden = {doc["nodes"][i]["mesh"] for i, n in enumerate(names) if n in ("PhotoCard", "PhotoPicture")}
        positions_by_mesh = {k: v for k, v in positions_by_mesh.items() if k not in hidden}
    for node_name in expect.get("hidden", {}):
        # Hidden parts (scale 0 at rest) are measured out of the rest-pose size.
        if node_name in names and "mesh" in doc["nodes"][names.index(node_name)]:
            positions_by_mesh = dict(positions_by_mesh)
            positions_by_mesh.pop(doc["nodes"][names.index(node_name)]["mesh"], None)
    if not rep.errors:
        lo, hi = world_bounds(doc, positions_by_mesh)
        check_sizes(lo, hi, rep, expect)
        clips = read_clips(doc, data, rep)
        check_grounded(doc, clips, positions_by_mesh, rep, expect)
        check_chains(clips, names, rep, expect)
        check_hidden(doc, clips, names, rep, expect)
    if name == "ground.glb":
        check_ground_sidecar(path, positions_by_mesh.get(0, []), rep)
    return rep


def check_fresh(folder):
    """Regenerate into a temporary folder and compare byte for byte."""
    errors = []
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([sys.executable, os.path.join(HERE, "modelgen.py"), "--out", tmp], check=True,
                       stdout=subprocess.DEVNULL)
        for f in sorted(os.listdir(tmp)):
            committed = os.path.join(folder, f)
            if not os.path.exists(committed):
                errors.append("%s is generated but missing from %s" % (f, folder))
            elif not filecmp.cmp(os.path.join(tmp, f), committed, shallow=False):
                errors.append("%s differs from a fresh run of modelgen.py: regenerate and commit" % f)
    return errors


def main():
    ap = argparse.ArgumentParser(description="Check the generated glTF models.")
    ap.add_argument("files", nargs="*")
    ap.add_argument("--dir", default=DEFAULT_DIR)
    ap.add_argument("--fresh", action="store_true", help="also regenerate and compare byte for byte")
    args = ap.parse_args()
    files = args.files or [os.path.join(args.dir, f) for f in sorted(EXPECT)]
    passed = failed = 0
    for path in files:
        rep = check_file(path)
        if rep.errors:
            failed += 1
            print("FAIL %s" % rep.name)
            for e in rep.errors[:20]:
                print("  - " + e)
        else:
            passed += 1
            print("ok   %s" % rep.name)
    if args.fresh:
        errs = check_fresh(args.dir)
        if errs:
            failed += 1
            print("FAIL fresh regeneration")
            for e in errs:
                print("  - " + e)
        else:
            passed += 1
            print("ok   fresh regeneration matches the committed files")
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
