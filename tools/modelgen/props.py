"""Static props: water, trees, bush, rocks, fence, small decor and the shadow blob.

Each builder returns a Gltf with one named node carrying one named mesh. Sizes are metres, the
origin is where the prop meets the ground, and every random choice uses its own fixed seed.
"""

import math
import random

import palette as P
from gltfbuild import Gltf
from meshkit import (Mesh, add, beam, bevel_box, blade, blob, hex_rgba, lathe, mat_chain, mat_rot_x, mat_rot_y, mat_rot_z,
                     mat_translate, mix, octa, prism, shade)

# Flat surfaces read better with a little per-face brightness noise (low-poly "hand-cut" look).
FACE_JITTER = 0.04
# Faces whose normal points up more than this take the lighter tone of a two-tone prop.
TOP_FACE_NORMAL_Y = 0.35


def single(node_name, mesh, material_name="Prop", blend=False, base_alpha=1.0):
    g = Gltf()
    mat = g.material(material_name, alpha_blend=blend, base_alpha=base_alpha)
    mi = g.mesh(node_name, [(mesh, mat)])
    g.roots.append(g.node(node_name, mesh=mi))
    return g


def jittered(col, rng, amount=FACE_JITTER):
    return shade(col, 1.0 + rng.uniform(-amount, amount))


def two_tone(light, dark, seed, threshold=TOP_FACE_NORMAL_Y):
    rng = random.Random(seed)

    def fn(_c, n, _i):
        return jittered(light if n[1] > threshold else dark, rng)
    return fn


# --- water ---

WATER_RADIUS_M = 6.3
WATER_SEGMENTS = 24
WATER_RIM_INNER_M = 5.3   # the lighter ring is the outer metre, where the shore is shallow
WATER_ALPHA = 0.85


def water():
    m = Mesh()
    for i in range(WATER_SEGMENTS):
        a0 = 2.0 * math.pi * i / WATER_SEGMENTS
        a1 = 2.0 * math.pi * (i + 1) / WATER_SEGMENTS

        def pt(r, a):
            return (r * math.cos(a), 0.0, -r * math.sin(a))
        m.tri((0.0, 0.0, 0.0), pt(WATER_RIM_INNER_M, a0), pt(WATER_RIM_INNER_M, a1), P.WATER)
        m.quad(pt(WATER_RIM_INNER_M, a0), pt(WATER_RADIUS_M, a0), pt(WATER_RADIUS_M, a1),
               pt(WATER_RIM_INNER_M, a1), P.WATER_RIM)
    return single("Water", m, "Water", blend=True, base_alpha=WATER_ALPHA)


# --- trees ---


def trunk(height, r_base, r_top, seed, sides=6):
    rng = random.Random(seed)
    rings = [(-0.1, r_base * 1.15, r_base * 1.15),
             (0.12, r_base, r_base),
             (height * 0.6, lerp_r(r_base, r_top, 0.6), lerp_r(r_base, r_top, 0.6)),
             (height, r_top, r_top)]
    m = lathe(rings, sides, P.WOOD, phase_deg=rng.uniform(0, 60), cap_bottom=False)
    return m.paint(lambda c, n, i: jittered(P.WOOD if n[0] + n[2] > 0 else P.WOOD_DARK, rng))


def lerp_r(a, b, t):
    return a + (b - a) * t


def tree_round():
    m = trunk(2.2, 0.25, 0.15, seed=11)
    # A short branch towards the side blob so the crown does not float.
    m.extend(beam((0.0, 1.55, 0.0), (0.6, 2.15, 0.25), 0.12, 0.12, P.WOOD_DARK))
    leaves = Mesh()
    leaves.extend(blob((0.0, 2.85, 0.0), (1.4, 1.15, 1.3), 1, P.LEAF_DARK, seed=101, jitter=0.12))
    leaves.extend(blob((0.85, 2.3, 0.45), (0.85, 0.72, 0.82), 1, P.LEAF_DARK, seed=102, jitter=0.12))
    leaves.extend(blob((-0.7, 2.45, 0.35), (0.75, 0.65, 0.72), 1, P.LEAF_DARK, seed=105, jitter=0.12))
    leaves.extend(blob((-0.35, 3.55, -0.25), (0.85, 0.72, 0.82), 1, P.LEAF_DARK, seed=103, jitter=0.12))
    leaves.paint(two_tone(P.LEAF_LIGHT, P.LEAF_DARK, seed=104))
    m.extend(leaves)
    return single("TreeRound", m, "TreeRound")


def tree_cone():
    m = trunk(1.1, 0.2, 0.15, seed=21)
    rng = random.Random(22)
    tiers = [  # (rim y, rim radius, apex y, phase)
        (0.75, 1.55, 2.55, 0.0),
        (1.75, 1.2, 3.45, 22.5),
        (2.7, 0.85, 4.6, 11.0),
    ]
    for k, (yb, r, ya, ph) in enumerate(tiers):
        sides = 8
        tier = Mesh()
        rim = []
        for i in range(sides):
            a = math.radians(ph) + 2.0 * math.pi * i / sides
            rr = r * (1.0 + rng.uniform(-0.08, 0.08))
            rim.append((rr * math.cos(a), yb + rng.uniform(-0.06, 0.06), -rr * math.sin(a)))
        apex = (0.0, ya, 0.0)
        under = (0.0, yb + (ya - yb) * 0.28, 0.0)  # a shallow funnel underneath gives the tier an overhang
        side_col = mix(P.LEAF_DARK, P.LEAF_LIGHT, k / 2.0)
        for i in range(sides):
            j = (i + 1) % sides
            tier.tri(rim[i], rim[j], apex, jittered(side_col, rng))
            tier.tri(rim[j], rim[i], under, shade(P.LEAF_DARK, 0.78))
        m.extend(tier)
    return single("TreeCone", m, "TreeCone")


def bush():
    leaves = Mesh()
    leaves.extend(blob((0.0, 0.45, 0.0), (0.62, 0.5, 0.58), 1, P.LEAF_DARK, seed=31, jitter=0.1, flatten_below=-0.8))
    leaves.extend(blob((0.5, 0.33, 0.12), (0.42, 0.36, 0.4), 1, P.LEAF_DARK, seed=32, jitter=0.1, flatten_below=-0.8))
    leaves.extend(blob((-0.46, 0.32, -0.06), (0.44, 0.36, 0.42), 1, P.LEAF_DARK, seed=33, jitter=0.1, flatten_below=-0.8))
    leaves.paint(two_tone(P.LEAF_LIGHT, P.LEAF_DARK, seed=34))
    # A few berries: small coloured dots make the bush readable as a bush, not a green rock.
    rng = random.Random(35)
    for (x, y, z) in ((0.25, 0.72, 0.38), (-0.3, 0.55, 0.4), (0.62, 0.5, 0.38), (-0.1, 0.86, 0.05),
                      (-0.62, 0.45, 0.18), (0.1, 0.5, 0.55)):
        leaves.extend(octa((x, y, z), (0.06, 0.06, 0.06), jittered(P.CORAL_RED, rng)))
    return single("Bush", leaves, "Bush")


# --- rocks ---


def rock_paint(seed, moss_above=None):
    rng = random.Random(seed)

    def fn(c, n, _i):
        if moss_above is not None and c[1] > moss_above and n[1] > 0.45:
            return jittered(mix(P.LEAF_LIGHT, P.GRASS_DARK, 0.5), rng)
        base = P.ROCK
        if n[1] > 0.5:
            base = shade(base, 1.08)
        elif n[1] < -0.2:
            base = shade(base, 0.82)
        return jittered(base, rng, 0.06)
    return fn


def rock_a():
    m = blob((0.0, 0.28, 0.0), (0.58, 0.42, 0.48), 1, P.ROCK, seed=41, jitter=0.18, flatten_below=-0.75)
    m.paint(rock_paint(42))
    return single("RockA", m, "RockA")


def rock_b():
    m = blob((-0.08, 0.36, 0.0), (0.62, 0.47, 0.54), 1, P.ROCK, seed=51, jitter=0.2, flatten_below=-0.8)
    m.extend(blob((0.44, 0.15, 0.3), (0.27, 0.22, 0.25), 1, P.ROCK, seed=52, jitter=0.2, flatten_below=-0.7))
    m.paint(rock_paint(53, moss_above=0.68))
    return single("RockB", m, "RockB")


# --- fence ---

FENCE_LENGTH_M = 3.0
POST_HALF_WIDTH_M = 0.07
POST_HEIGHT_M = 1.0
RAIL_HEIGHTS_M = (0.42, 0.78)


def post(x, seed):
    rng = random.Random(seed)
    r = POST_HALF_WIDTH_M * math.sqrt(2.0)
    m = lathe([(-0.12, r, r), (POST_HEIGHT_M, r, r), (POST_HEIGHT_M + 0.1, 0.0, 0.0)], 4, P.WOOD,
              phase_deg=45.0, cap_top=False)
    m.paint(lambda c, n, i: jittered(P.WOOD if n[1] < 0.5 else shade(P.WOOD, 1.1), rng))
    return m.transformed(mat_translate(x, 0.0, 0.0))


def fence():
    half = FENCE_LENGTH_M * 0.5
    m = Mesh()
    m.extend(post(-half, 61))
    m.extend(post(half, 62))
    rng = random.Random(63)
    for k, y in enumerate(RAIL_HEIGHTS_M):
        sag = 0.02 if k == 0 else -0.015  # hand-built: the rails are not quite level
        rail = beam((-half - 0.06, y + sag, 0.0), (half + 0.06, y - sag, 0.0), 0.055, 0.11, P.WOOD)
        rail.paint(lambda c, n, i: jittered(shade(P.WOOD, 0.95) if n[1] < 0.5 else shade(P.WOOD, 1.08), rng))
        m.extend(rail)
    return single("Fence", m, "Fence")


def fence_post():
    return single("FencePost", post(0.0, 64), "FencePost")


# --- small decor ---


def grass_tuft():
    rng = random.Random(71)
    m = Mesh()
    count = 9
    for i in range(count):
        a = 2.0 * math.pi * i / count + rng.uniform(-0.3, 0.3)
        r = rng.uniform(0.02, 0.09)
        base = (r * math.cos(a), -0.02, -r * math.sin(a))
        h = rng.uniform(0.22, 0.4)
        lean = rng.uniform(0.06, 0.14)
        tip = (base[0] + lean * math.cos(a), h, base[2] - lean * math.sin(a))
        tip_col = P.GRASS_LIGHT if i % 2 else P.LEAF_LIGHT
        m.extend(blade(base, tip, 0.035, P.GRASS_DARK, tip_col, rng))
    return single("GrassTuft", m, "GrassTuft")


def flower_head(center, col, rng):
    m = Mesh()
    petals = 5
    spin = rng.uniform(0, 72)
    for k in range(petals):
        a = spin + 360.0 * k / petals
        petal = octa((0.045, 0.0, 0.0), (0.044, 0.012, 0.03), col)
        m.extend(petal, mat_chain(mat_translate(*center), mat_rot_y(a), mat_rot_z(12.0)))
    m.extend(octa(add(center, (0.0, 0.012, 0.0)), (0.026, 0.022, 0.026), P.MUSTARD))
    return m


def flowers():
    rng = random.Random(81)
    m = Mesh()
    heads = [((0.0, 0.42, 0.0), P.CORAL_RED), ((0.16, 0.32, 0.1), P.FLOWER_WHITE),
             ((-0.14, 0.36, 0.08), P.MUSTARD), ((0.06, 0.27, -0.15), P.BLUE),
             ((-0.1, 0.25, -0.1), P.FLOWER_PINK)]
    for (top, col) in heads:
        base = (top[0] * 0.3, -0.02, top[2] * 0.3)
        m.extend(beam(base, top, 0.018, 0.018, P.GRASS_DARK))
        head_col = butter_petal() if col is P.MUSTARD else col
        m.extend(flower_head(top, head_col, rng))
    # Leaves at the base so it reads as a plant, not sticks.
    for i in range(4):
        a = 2.0 * math.pi * i / 4 + 0.4
        b = (0.02 * math.cos(a), -0.02, -0.02 * math.sin(a))
        t = (0.16 * math.cos(a), 0.12, -0.16 * math.sin(a))
        m.extend(blade(b, t, 0.03, P.GRASS_DARK, P.LEAF_LIGHT, rng))
    return single("Flowers", m, "Flowers")


def butter_petal():
    # Yellow petals around a yellow centre would merge; these take a paler butter tone.
    return mix(P.MUSTARD, P.WHITE, 0.45)


def root_wedge(angle_deg, reach, rng):
    """A root: a tapering three-sided prism, flat side down, running from the bark into the ground."""
    a = math.radians(angle_deg)
    length = reach - 0.2
    prism3 = lathe([(0.0, 0.15, 0.15), (length, 0.04, 0.04)], 3, jittered(P.WOOD_DARK, rng), phase_deg=270.0)
    place = mat_chain(mat_translate(math.cos(a) * 0.2, 0.17, -math.sin(a) * 0.2),
                      mat_rot_y(angle_deg - 90.0), mat_rot_x(-30.0), mat_rot_x(-90.0))
    return prism3.transformed(place)


def stump():
    rng = random.Random(91)
    sides = 9
    rings = []
    for (y, r) in ((-0.08, 0.44), (0.06, 0.37), (0.32, 0.33), (0.42, 0.32)):
        rings.append((y, r, r))
    m = lathe(rings, sides, P.WOOD, phase_deg=10.0, cap_bottom=False, cap_top=False)
    m.paint(lambda c, n, i: jittered(P.WOOD if (n[0] + n[2]) > -0.3 else P.WOOD_DARK, rng))
    # Cut face: a light ring of sapwood around a slightly darker heart, a little sunken.
    top = Mesh()
    r_out, r_in = 0.32, 0.24
    for i in range(sides):
        a0 = math.radians(10.0) + 2.0 * math.pi * i / sides
        a1 = math.radians(10.0) + 2.0 * math.pi * (i + 1) / sides

        def pt(r, a, y):
            return (r * math.cos(a), y, -r * math.sin(a))
        top.quad(pt(r_in, a0, 0.41), pt(r_out, a0, 0.42), pt(r_out, a1, 0.42), pt(r_in, a1, 0.41), P.WOOD_CUT)
        top.tri((0.0, 0.405, 0.0), pt(r_in, a0, 0.41), pt(r_in, a1, 0.41), shade(P.WOOD_CUT, 0.9))
    m.extend(top)
    # Roots: wedges flaring from the bark into the ground.
    for k in range(4):
        a = 30.0 + 90.0 * k + rng.uniform(-15, 15)
        m.extend(root_wedge(a, rng.uniform(0.5, 0.6), rng))
    # A small mushroom at the foot: a cosy detail that sells the scale.
    foot = mat_translate(0.36, 0.0, 0.3)
    m.extend(lathe([(0.0, 0.025, 0.025), (0.08, 0.022, 0.022)], 6, P.PANEL).transformed(foot))
    m.extend(lathe([(0.07, 0.07, 0.07), (0.1, 0.06, 0.06), (0.12, 0.0, 0.0)], 7, P.CORAL_RED).transformed(foot))
    return single("Stump", m, "Stump")


# --- shadow blob ---

SHADOW_RADIUS_M = 0.5
SHADOW_HEIGHT_M = 0.01          # just above the ground to avoid z-fighting
SHADOW_SEGMENTS = 16
# (radius fraction, alpha): 0.35 in the middle, a soft shoulder, nothing at the rim.
SHADOW_PROFILE = ((0.0, 0.35), (0.45, 0.3), (0.75, 0.14), (1.0, 0.0))


def shadow_blob():
    m = Mesh()
    y = SHADOW_HEIGHT_M

    def pt(r, i):
        a = 2.0 * math.pi * i / SHADOW_SEGMENTS
        return (r * SHADOW_RADIUS_M * math.cos(a), y, -r * SHADOW_RADIUS_M * math.sin(a))

    def col(alpha):
        return (P.SHADOW[0], P.SHADOW[1], P.SHADOW[2], alpha)

    for i in range(SHADOW_SEGMENTS):
        j = i + 1
        (r0, a0), (r1, a1) = SHADOW_PROFILE[0], SHADOW_PROFILE[1]
        m.tri(pt(r0, i), pt(r1, i), pt(r1, j), col(a0), col(a1), col(a1))
        for k in range(1, len(SHADOW_PROFILE) - 1):
            (ra, aa), (rb, ab) = SHADOW_PROFILE[k], SHADOW_PROFILE[k + 1]
            m.tri(pt(ra, i), pt(rb, i), pt(rb, j), col(aa), col(ab), col(ab))
            m.tri(pt(ra, i), pt(rb, j), pt(ra, j), col(aa), col(ab), col(aa))
    return single("ShadowBlob", m, "ShadowBlob", blend=True)


# --- quest and village props ---


def multi(node_name, parts):
    """One node, one mesh with a primitive per (Mesh, material name, material options) in order:
    for props whose renderer needs a second material (a picture to fill, a pane that glows)."""
    g = Gltf()
    prims = []
    for (mesh, mat_name, opts) in parts:
        prims.append((mesh, g.material(mat_name, **opts)))
    g.roots.append(g.node(node_name, mesh=g.mesh(node_name, prims)))
    return g


def plank(lo, hi, col, rng, bevel=0.01):
    """A board with the hand-cut look: top faces a little lighter, every face jittered."""
    m = bevel_box(lo, hi, bevel, col)
    return m.paint(lambda c, n, i: jittered(shade(col, 1.08) if n[1] > TOP_FACE_NORMAL_Y else col, rng))


def square_post(x, z, height, half, col, rng, cap=True):
    r = half * math.sqrt(2.0)
    rings = [(-0.1, r, r, x, z), (height, r, r, x, z)]
    if cap:
        rings.append((height + half * 0.9, r * 0.35, r * 0.35, x, z))
    m = lathe(rings, 4, col, phase_deg=45.0)
    return m.paint(lambda c, n, i: jittered(col if n[1] < 0.5 else shade(col, 1.1), rng))


FEEDER_TRAY_Y = 1.0


def feeding_spot():
    """A little bird table: a post, a tray of seed with a rim, a gabled roof on four corner posts,
    and a sack of seed leaning on the foot."""
    rng = random.Random(111)
    m = Mesh()
    m.extend(square_post(0.0, 0.0, FEEDER_TRAY_Y, 0.045, P.WOOD, rng, cap=False))
    for (dx, dz) in ((1, 0), (-1, 0), (0, 1), (0, -1)):     # foot braces
        m.extend(beam((dx * 0.26, -0.03, dz * 0.26), (dx * 0.03, 0.28, dz * 0.03), 0.045, 0.045, P.WOOD_DARK))
    for (dx, dz) in ((1, 0), (-1, 0)):                     # tray brackets
        m.extend(beam((dx * 0.03, FEEDER_TRAY_Y - 0.2, 0.0), (dx * 0.2, FEEDER_TRAY_Y - 0.02, 0.0), 0.035, 0.035, P.WOOD_DARK))
    y = FEEDER_TRAY_Y
    hx, hz = 0.34, 0.26
    m.extend(plank((-hx, y - 0.03, -hz), (hx, y + 0.02, hz), P.WOOD, rng))
    for (lo, hi) in (((-hx, y, hz - 0.03), (hx, y + 0.06, hz)), ((-hx, y, -hz), (hx, y + 0.06, -hz + 0.03)),
                     ((-hx, y, -hz), (-hx + 0.03, y + 0.06, hz)), ((hx - 0.03, y, -hz), (hx, y + 0.06, hz))):
        m.extend(plank(lo, hi, P.WOOD_DARK, rng, bevel=0.006))
    # Seed heaped in the tray.
    m.extend(lathe([(y + 0.015, 0.26, 0.18), (y + 0.035, 0.2, 0.13), (y + 0.05, 0.0, 0.0)], 8, P.WOOD_CUT, phase_deg=22.5))
    m.extend(seed_scatter(random.Random(112), (0.0, y + 0.03, 0.0), 0.22, 0.15, 18))
    # Roof: four corner posts, two sloping boards and a ridge.
    for (sx, sz) in ((1, 1), (1, -1), (-1, 1), (-1, -1)):
        m.extend(beam((sx * (hx - 0.04), y + 0.02, sz * (hz - 0.04)), (sx * (hx - 0.04), y + 0.36, sz * (hz - 0.04)),
                      0.03, 0.03, P.WOOD_DARK))
    roof_col = P.CORAL_RED
    ridge_y = y + 0.52
    for sz in (1.0, -1.0):
        board = bevel_box((-hx - 0.06, -0.015, 0.0), (hx + 0.06, 0.015, 0.37), 0.008, roof_col)
        board.paint(lambda c, n, i: jittered(shade(roof_col, 1.06) if n[1] > 0.3 else shade(roof_col, 0.85), rng))
        tilt = math.degrees(math.atan2(0.2, hz + 0.05))
        if sz > 0:
            place = mat_chain(mat_translate(0.0, ridge_y, 0.0), mat_rot_x(tilt))
        else:
            place = mat_chain(mat_translate(0.0, ridge_y, 0.0), mat_rot_y(180.0), mat_rot_x(tilt))
        m.extend(board.transformed(place))
    m.extend(beam((-hx - 0.08, ridge_y + 0.01, 0.0), (hx + 0.08, ridge_y + 0.01, 0.0), 0.05, 0.05, P.WOOD_DARK))
    # A seed sack at the foot, tied at the neck.
    sack = blob((0.3, 0.17, 0.22), (0.16, 0.18, 0.14), 1, P.SAND, seed=113, jitter=0.06, flatten_below=-0.85)
    sack.paint(two_tone(shade(P.SAND, 1.04), shade(P.SAND, 0.92), seed=114))
    m.extend(sack)
    m.extend(lathe([(0.3, 0.06, 0.05, 0.3, 0.22), (0.36, 0.05, 0.045, 0.3, 0.22)], 6, P.WOOD_DARK))
    m.extend(lathe([(0.36, 0.075, 0.065, 0.3, 0.22), (0.42, 0.09, 0.08, 0.3, 0.22)], 6, shade(P.SAND, 0.95)))
    return single("FeedingSpot", m, "FeedingSpot")


SEED_COLOURS = (P.MUSTARD, P.WOOD, P.WOOD_CUT, P.WOOD_DARK, P.PANEL)


def seed_scatter(rng, center, rx, rz, count):
    m = Mesh()
    for i in range(count):
        a = rng.uniform(0.0, 2.0 * math.pi)
        r = math.sqrt(rng.uniform(0.0, 1.0))
        x = center[0] + math.cos(a) * r * rx
        z = center[2] - math.sin(a) * r * rz
        y = center[1] + (1.0 - r) * 0.015
        seed = octa((0.0, 0.0, 0.0), (0.012, 0.006, 0.007), SEED_COLOURS[i % len(SEED_COLOURS)])
        m.extend(seed, mat_chain(mat_translate(x, y, z), mat_rot_y(rng.uniform(0.0, 180.0)), mat_rot_z(rng.uniform(-20, 20))))
    return m


FOOD_RADIUS_M = 0.075


def food():
    """A little pile of seed and crumbs, 0.15 m across: what the player puts out for the birds."""
    rng = random.Random(121)
    m = lathe([(-0.005, FOOD_RADIUS_M, FOOD_RADIUS_M * 0.9), (0.008, FOOD_RADIUS_M * 0.8, FOOD_RADIUS_M * 0.72),
               (0.022, FOOD_RADIUS_M * 0.42, FOOD_RADIUS_M * 0.38), (0.03, 0.0, 0.0)], 9, P.WOOD_CUT, phase_deg=10.0)
    m.paint(lambda c, n, i: jittered(P.WOOD_CUT, rng, 0.06))
    m.extend(seed_scatter(rng, (0.0, 0.012, 0.0), FOOD_RADIUS_M * 0.85, FOOD_RADIUS_M * 0.8, 26))
    # A few crumbs rolled away from the heap.
    for (x, z) in ((0.07, 0.02), (-0.06, -0.05), (0.02, -0.07)):
        m.extend(octa((x, 0.005, z), (0.009, 0.006, 0.008), P.PANEL))
    return single("Food", m, "Food")


BOARD_HALF_W = 0.55
BOARD_BOTTOM_Y = 0.75
BOARD_TOP_Y = 1.55
PICTURE_HALF_M = 0.3            # the photo is square
BOARD_FRONT_Z = 0.03


def photo_board():
    """A wooden notice board on two posts with a square picture in a frame; the picture is the mesh's
    second primitive (material `Picture`, uv (0, 0) at the image's top-left as seen from the front)."""
    rng = random.Random(131)
    wood = Mesh()
    for x in (-BOARD_HALF_W - 0.04, BOARD_HALF_W + 0.04):
        wood.extend(square_post(x, 0.0, BOARD_TOP_Y + 0.12, 0.05, P.WOOD, rng))
    wood.extend(plank((-BOARD_HALF_W, BOARD_BOTTOM_Y, -BOARD_FRONT_Z), (BOARD_HALF_W, BOARD_TOP_Y, BOARD_FRONT_Z),
                      P.WOOD, rng))
    # Frame round the picture, standing out of the board.
    cy = (BOARD_BOTTOM_Y + BOARD_TOP_Y) * 0.5
    s, w, d = PICTURE_HALF_M, 0.045, 0.02
    z0, z1 = BOARD_FRONT_Z - 0.005, BOARD_FRONT_Z + d
    for (lo, hi) in (((-s - w, cy + s, z0), (s + w, cy + s + w, z1)), ((-s - w, cy - s - w, z0), (s + w, cy - s, z1)),
                     ((-s - w, cy - s, z0), (-s, cy + s, z1)), ((s, cy - s, z0), (s + w, cy + s, z1))):
        wood.extend(plank(lo, hi, P.WOOD_DARK, rng, bevel=0.006))
    # A little roof over the board, and a potted-flower touch on each post top.
    roof = bevel_box((-BOARD_HALF_W - 0.16, -0.02, -0.14), (BOARD_HALF_W + 0.16, 0.02, 0.14), 0.01, P.CORAL_RED)
    roof.paint(lambda c, n, i: jittered(shade(P.CORAL_RED, 1.05) if n[1] > 0.3 else shade(P.CORAL_RED, 0.85), rng))
    wood.extend(roof.transformed(mat_chain(mat_translate(0.0, BOARD_TOP_Y + 0.2, 0.02), mat_rot_x(-12.0))))
    for (x, col) in ((-0.32, P.FLOWER_PINK), (0.34, P.MUSTARD), (0.0, P.FLOWER_WHITE)):
        wood.extend(flower_head((x, BOARD_BOTTOM_Y + 0.06, BOARD_FRONT_Z + 0.02), col, rng))
    picture = Mesh()
    z = BOARD_FRONT_Z + 0.002
    picture.quad((-s, cy - s, z), (s, cy - s, z), (s, cy + s, z), (-s, cy + s, z), P.WHITE,
                 uv=((0, 1), (1, 1), (1, 0), (0, 0)))
    return multi("PhotoBoard", [(wood, "PhotoBoard", {}), (picture, "Picture", {})])


LAMP_HEIGHT_M = 2.1                 # top of the post, where the lantern sits
LANTERN_HALF_M = 0.14
LANTERN_TALL_M = 0.36
LAMP_GLOW = hex_rgba("#FFD98A")     # a warm candle glow, a little deeper than the night monster's eyes
LAMP_METAL = P.CAMERA_BODY


def lamp_post():
    """A cosy lantern on a wooden post with a stone foot; the glass is a second primitive, material
    `Glow`, which glows (emissive) so it reads at night."""
    rng = random.Random(141)
    m = Mesh()
    m.extend(blob((0.0, 0.08, 0.0), (0.24, 0.16, 0.24), 1, P.ROCK, seed=142, jitter=0.1, flatten_below=-0.6)
             .paint(rock_paint(143)))
    r = 0.065 * math.sqrt(2.0)
    post_m = lathe([(0.0, r * 1.3, r * 1.3), (0.2, r * 1.1, r * 1.1), (0.3, r, r), (LAMP_HEIGHT_M, r, r)], 4, P.WOOD,
                   phase_deg=45.0)
    m.extend(post_m.paint(lambda c, n, i: jittered(P.WOOD if n[1] < 0.5 else shade(P.WOOD, 1.1), rng)))
    y0 = LAMP_HEIGHT_M
    h, t = LANTERN_HALF_M, LANTERN_TALL_M
    m.extend(bevel_box((-h - 0.03, y0, -h - 0.03), (h + 0.03, y0 + 0.05, h + 0.03), 0.012, LAMP_METAL))
    for (sx, sz) in ((1, 1), (1, -1), (-1, 1), (-1, -1)):
        m.extend(beam((sx * h, y0 + 0.04, sz * h), (sx * h, y0 + t, sz * h), 0.028, 0.028, LAMP_METAL))
    m.extend(bevel_box((-h - 0.02, y0 + t, -h - 0.02), (h + 0.02, y0 + t + 0.035, h + 0.02), 0.01, LAMP_METAL))
    m.extend(lathe([(y0 + t + 0.03, (h + 0.07) * math.sqrt(2.0), (h + 0.07) * math.sqrt(2.0)),
                    (y0 + t + 0.16, 0.03, 0.03)], 4, shade(LAMP_METAL, 1.2), phase_deg=45.0))
    m.extend(lathe([(y0 + t + 0.15, 0.035, 0.035), (y0 + t + 0.2, 0.03, 0.03)], 6, LAMP_METAL))
    m.extend(beam((0.0, y0 + t + 0.2, 0.0), (0.0, y0 + t + 0.27, 0.0), 0.022, 0.022, LAMP_METAL))
    glass = bevel_box((-h + 0.01, y0 + 0.05, -h + 0.01), (h - 0.01, y0 + t, h - 0.01), 0.02, shade(LAMP_GLOW, 0.45))
    return multi("LampPost", [(m, "LampPost", {}), (glass, "Glow", {"emissive": LAMP_GLOW})])


SIGN_BOARD_Y = 0.82


def sign():
    """A small wooden arrow sign on a post, pointing to +X (the reader's right, seen from the front)."""
    rng = random.Random(151)
    m = square_post(0.0, 0.0, 1.05, 0.045, P.WOOD, rng)
    y0, y1 = SIGN_BOARD_Y - 0.09, SIGN_BOARD_Y + 0.09
    outline = [(-0.22, y0), (0.22, y0), (0.22, y0 - 0.05), (0.38, SIGN_BOARD_Y), (0.22, y1 + 0.05), (0.22, y1), (-0.22, y1)]
    # prism() extrudes along y; build the arrow lying flat (x, z = its x, y), then stand it up facing +Z.
    board = prism([(x, -y) for (x, y) in outline], -0.025, 0.025, P.WOOD)
    board.paint(lambda c, n, i: jittered(shade(P.WOOD, 1.1) if abs(n[1]) > 0.9 else P.WOOD_DARK, rng))
    m.extend(board.transformed(mat_chain(mat_translate(0.0, 0.0, 0.07), mat_rot_x(90.0))))
    # A painted stripe along the arrow on both faces.
    stripe = [(-0.16, SIGN_BOARD_Y - 0.022), (0.2, SIGN_BOARD_Y - 0.022), (0.27, SIGN_BOARD_Y), (0.2, SIGN_BOARD_Y + 0.022),
              (-0.16, SIGN_BOARD_Y + 0.022)]
    for (a, b) in ((0.025, 0.031), (-0.031, -0.025)):
        m.extend(prism([(x, -y) for (x, y) in stripe], a, b, P.PANEL).transformed(
            mat_chain(mat_translate(0.0, 0.0, 0.07), mat_rot_x(90.0))))
    return single("Sign", m, "Sign")


ALL = {
    "water": water,
    "tree_round": tree_round,
    "tree_cone": tree_cone,
    "bush": bush,
    "rock_a": rock_a,
    "rock_b": rock_b,
    "fence": fence,
    "fence_post": fence_post,
    "grass_tuft": grass_tuft,
    "flowers": flowers,
    "stump": stump,
    "shadow_blob": shadow_blob,
    "feeding_spot": feeding_spot,
    "food": food,
    "photo_board": photo_board,
    "lamp_post": lamp_post,
    "sign": sign,
}
