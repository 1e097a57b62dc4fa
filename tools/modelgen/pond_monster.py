"""The pond monster: a round, smiling sea-serpent head and two humps and a tail above the water.

Nodes: Root -> Head, Hump1, Hump2, Tail, Ripples. The origin is on the water surface (place the
model at the pond's water level); everything below y = 0 is under water. Each part pivots where
it leaves the water, so a clip can bob and tip the parts in a travelling wave; `Ripples` (flat
foam rings where the parts meet the water) never moves. Clips:
  Swim 1.6 s loop: a wave runs from the head to the tail, the tail wags, the head sways
  Idle 2 s loop: treading water in place, looking about (played while it faces the camera)
Axes are glTF's: +Y up, the head faces +Z, the origin is the middle of the body on the water.
"""

import math

import palette as P
from animkit import ONE, add_clips, q_axis, q_euler, q_mul, v_add
from gltfbuild import Gltf
from meshkit import (Mesh, arc_points, beam, blob, dot_on, flat_ring, lathe, mat_chain, mat_frame, mat_rot_x,
                     mat_rot_z, mat_translate, mix, prism, shade, sphere_dir, tube)

# --- layout (metres): where each part leaves the water, along the body (+Z is the head) ---

PIVOTS = {
    "Head": (0.0, 0.0, 0.26),
    "Hump1": (0.0, 0.0, -0.04),
    "Hump2": (0.0, 0.0, -0.3),
    "Tail": (0.0, 0.0, -0.47),
}
WAVE_ORDER = ["Head", "Hump1", "Hump2", "Tail"]
HEAD_C = (0.0, 0.4, 0.07)           # head space
HEAD_R = (0.2, 0.18, 0.2)
MUZZLE_C = (0.0, 0.34, 0.22)
MUZZLE_R = (0.15, 0.105, 0.1)
SWIM_BOB_M = 0.035
SWIM_PITCH_DEG = 7.0
WAVE_LAG_RAD = 1.1                  # phase step from one part to the next: the wave runs tailwards
IDLE_BOB_M = 0.014

COLOURS = {  # file: (skin, spots, belly/muzzle, horns, frills)
    "monster": (P.LEAF_LIGHT, P.LEAF_DARK, mix(P.MUSTARD, P.WHITE, 0.55), P.MUSTARD, P.CORAL_RED),
    "monster_pink": (P.FLOWER_PINK, shade(P.FLOWER_PINK, 0.8), mix(P.MUSTARD, P.WHITE, 0.6), P.MUSTARD, P.BLUE),
}
FOAM = mix(P.WATER_RIM, P.WHITE, 0.55)     # foam rings: lighter than the pond rim so they read on it
ANIMATED = ["Head", "Hump1", "Hump2", "Tail"]


# --- parts ---


def spine_fin(base, height, length_m, col):
    """A little rounded triangular fin standing on the back, its blade in the YZ plane."""
    outline = [(0.0, length_m * 0.5), (height * 0.55, length_m * 0.15), (height, -length_m * 0.35), (0.0, -length_m * 0.5)]
    # prism extrudes along Y; build the blade flat (x = height, z = length) then stand it up.
    fin = prism(outline, -0.012, 0.012, col)
    return fin.transformed(mat_chain(mat_translate(*base), mat_rot_z(90.0)))


def spotted(skin, spots, belly, spots_above=0.55):
    """Paint: a pale underside, darker spots on the top, skin elsewhere (spots from the face index)."""
    def fn(c, n, i):
        if n[1] < -0.35:
            return belly
        if n[1] > spots_above and (i * 7) % 5 == 0:
            return spots
        return skin
    return fn


def head_mesh(skin, spots, belly, horns, frills):
    # The neck leans forward out of the water and bends up under the head: a swan's S, but stubby.
    m = tube([(0.0, -0.22, -0.14), (0.0, 0.0, -0.07), (0.0, 0.16, 0.0), (0.0, 0.3, 0.04)],
             [0.14, 0.14, 0.13, 0.12], 8, skin, phase_deg=22.5)
    m.paint(lambda c, n, i: belly if n[2] > 0.75 and c[1] > 0.05 else skin)          # a pale throat
    head = blob(HEAD_C, HEAD_R, 1, skin, seed=301, jitter=0.03)
    head.paint(spotted(skin, spots, belly, 0.72))
    m.extend(head)
    m.extend(blob(MUZZLE_C, MUZZLE_R, 1, belly, seed=302, jitter=0.02))
    for sx in (1.0, -1.0):
        # Big eyes with a glint, set high on the head; rosy cheeks just behind the muzzle.
        m.extend(dot_on(HEAD_C, HEAD_R, sx * 27.0, 17.0, (0.085, 0.095), 0.008, P.WHITE, sides=10))
        m.extend(dot_on(HEAD_C, HEAD_R, sx * 25.0, 16.0, (0.058, 0.066), 0.013, P.INK, sides=10))
        m.extend(dot_on(HEAD_C, HEAD_R, sx * 21.0, 22.0, (0.02, 0.02), 0.018, P.WHITE, sides=6))
        m.extend(dot_on(HEAD_C, HEAD_R, sx * 50.0, -12.0, (0.055, 0.035), 0.006, P.BLUSH))
        # Nostrils on top of the muzzle.
        m.extend(dot_on(MUZZLE_C, MUZZLE_R, sx * 22.0, 48.0, (0.018, 0.012), 0.005, shade(belly, 0.7), sides=6))
        # Two stubby horns.
        d = sphere_dir(sx * 30.0, 62.0)
        root = (HEAD_C[0] + d[0] * HEAD_R[0] * 0.95, HEAD_C[1] + d[1] * HEAD_R[1] * 0.95, HEAD_C[2] + d[2] * HEAD_R[2] * 0.95)
        horn = lathe([(0.0, 0.032, 0.032), (0.05, 0.024, 0.024), (0.085, 0.0, 0.0)], 6, horns)
        m.extend(horn.transformed(mat_frame(root, (sx * 0.35, 1.0, -0.25))))
        # Three soft fronds behind each cheek, fanned back and up like an axolotl's.
        for k, (rise, reach) in enumerate(((40.0, 0.1), (12.0, 0.12), (-16.0, 0.09))):
            root = (sx * HEAD_R[0] * 0.86, HEAD_C[1] + 0.02 - 0.025 * k, HEAD_C[2] - 0.07)
            tip = (root[0] + sx * reach * 0.55, root[1] + reach * math.sin(math.radians(rise)),
                   root[2] - reach * 0.8)
            m.extend(tube([root, tip], [0.022, 0.0], 5, frills))
    # A wide, happy smile across the muzzle: three short dark bars bending up at the ends.
    sy, sz = MUZZLE_C[1] - 0.03, MUZZLE_C[2] + MUZZLE_R[2] * 0.93
    pts = [(-0.085, sy + 0.022, sz - 0.035), (-0.045, sy, sz - 0.004), (0.045, sy, sz - 0.004), (0.085, sy + 0.022, sz - 0.035)]
    for a, b in zip(pts, pts[1:]):
        m.extend(beam(a, b, 0.014, 0.012, P.INK, up_hint=(0.0, 0.0, 1.0)))
    # A crest down the back of the head and neck.
    for k, (y, z, h) in enumerate(((0.5, -0.13, 0.07), (0.36, -0.15, 0.06), (0.22, -0.16, 0.05))):
        m.extend(spine_fin((0.0, y, z), h, 0.08, frills))
    return m


def hump_mesh(radius, thickness, skin, spots, belly, frills, fins):
    """An arch out of the water: a tube along a semicircle whose ends go under the surface."""
    center = (0.0, -radius * 0.4, 0.0)
    pts = arc_points(center, radius, -25.0, 205.0, 10)
    m = tube(pts, [thickness] * len(pts), 8, skin, phase_deg=22.5, squash=0.9)
    m.paint(spotted(skin, spots, belly))
    top = center[1] + radius + thickness * 0.9
    for k in range(fins):
        z = (k - (fins - 1) * 0.5) * thickness * 0.9
        m.extend(spine_fin((0.0, top - 0.01 - abs(z) * 0.3, z), 0.055, 0.07, frills))
    return m


def tail_mesh(skin, spots, belly, frills):
    pts = [(0.0, -0.14, 0.1), (0.0, 0.0, 0.02), (0.0, 0.1, -0.06), (0.0, 0.16, -0.13)]
    m = tube(pts, [0.085, 0.07, 0.05, 0.03], 8, skin, phase_deg=22.5, cap_end=True)
    m.paint(spotted(skin, spots, belly))
    # A heart-ish fluke at the tip, standing up like a little flag.
    fluke = prism([(0.0, 0.0), (0.07, -0.05), (0.11, -0.02), (0.1, 0.04), (0.05, 0.06)], -0.013, 0.013, frills)
    for sx in (1.0, -1.0):
        m.extend(fluke.transformed(mat_chain(mat_translate(0.0, 0.16, -0.13), mat_rot_z(90.0 - sx * 35.0), mat_rot_x(30.0))))
    return m


def ripples_mesh():
    m = Mesh()
    y0, y1 = -0.004, 0.012
    # (centre x, z, inner radius, width, z squash): the neck, both feet of each arch, the tail.
    rings = [(PIVOTS["Head"][2] - 0.08, 0.15, 0.045, 1.0)]
    for name, radius, thick in (("Hump1", 0.2, 0.1), ("Hump2", 0.15, 0.085)):
        for end in (-25.0, 205.0):
            z = PIVOTS[name][2] + radius * math.cos(math.radians(end)) * 0.92
            rings.append((z, thick + 0.02, 0.035, 0.9))
    rings.append((PIVOTS["Tail"][2] + 0.03, 0.09, 0.03, 1.0))
    for (z, r_in, width, sq) in rings:
        m.extend(flat_ring((0.0, 0.0, z), r_in, r_in + width, y0, y1, 14, FOAM, squash_z=sq))
    return m


# --- poses ---


def swim_pose(t, length=1.6):
    ph = 2.0 * math.pi * t / length
    out = {}
    for k, name in enumerate(WAVE_ORDER):
        a = ph - k * WAVE_LAG_RAD
        dy = SWIM_BOB_M * math.sin(a)
        pitch = SWIM_PITCH_DEG * math.cos(a)        # the slope of the wave: nose down on the way down
        yaw = 0.0
        if name == "Tail":
            yaw = 16.0 * math.sin(a + 0.6)
        if name == "Head":
            yaw = 3.5 * math.sin(ph)
            pitch = 0.6 * pitch
        out[name] = (v_add(PIVOTS[name], (0.0, dy, 0.0)), q_euler(x_deg=pitch, y_deg=yaw), ONE)
    return out


def idle_pose(t, length=2.0):
    ph = 2.0 * math.pi * t / length
    out = {}
    for k, name in enumerate(WAVE_ORDER):
        a = ph - k * 0.5
        out[name] = (v_add(PIVOTS[name], (0.0, IDLE_BOB_M * math.sin(a), 0.0)), q_axis((1, 0, 0), 2.0 * math.cos(a)), ONE)
    # Looking about: a slow glance to one side and a happy head tilt the other way.
    head_t = out["Head"][0]
    out["Head"] = (head_t, q_euler(x_deg=-3.0 + 3.0 * math.sin(ph), y_deg=14.0 * math.sin(ph), z_deg=-7.0 * math.sin(ph)), ONE)
    out["Tail"] = (out["Tail"][0], q_mul(q_axis((0, 1, 0), 10.0 * math.sin(ph + 1.0)), out["Tail"][1]), ONE)
    return out


CLIPS = [
    ("Swim", 1.6, 32, True, lambda t: swim_pose(t, 1.6)),
    ("Idle", 2.0, 32, True, lambda t: idle_pose(t, 2.0)),
]


def build(name="monster"):
    skin, spots, belly, horns, frills = COLOURS[name]
    g = Gltf()
    mat = g.material("Monster")
    rest = swim_pose(0.0)
    meshes = {
        "Head": head_mesh(skin, spots, belly, horns, frills),
        "Hump1": hump_mesh(0.2, 0.1, skin, spots, belly, frills, 3),
        "Hump2": hump_mesh(0.15, 0.085, skin, spots, belly, frills, 2),
        "Tail": tail_mesh(skin, spots, belly, frills),
    }
    idx = {}
    for part in ANIMATED:
        idx[part] = g.node(part, mesh=g.mesh(part, [(meshes[part], mat)]), translation=rest[part][0],
                           rotation=rest[part][1])
    ripples = g.node("Ripples", mesh=g.mesh("Ripples", [(ripples_mesh(), mat)]))
    g.roots.append(g.node("Root", children=[idx[p] for p in ANIMATED] + [ripples]))
    add_clips(g, idx, ANIMATED, CLIPS)
    return g


ALL = {name: (lambda n=name: build(n)) for name in COLOURS}
