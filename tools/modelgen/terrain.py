"""The meadow: height function, colour bands and the heights sidecar.

Everything here is in GAME coordinates (left-handed, X right, Z forward, Y up), because that is what
the scene author places objects in. The game's loader mirrors glTF X, so the mesh is written with
x_gltf = -x_game; after loading, the pond sits at game (12, 10) as the scene expects.

Height = rolling hills (a few long sine waves, faded in away from the centre so the start is flat)
blended to a level shelf around the pond, minus a smooth basin for the pond itself.
"""

import math
import random

import palette as P
from gltfbuild import Gltf
from meshkit import Mesh, face_normal, mix, shade, smoothstep

EXTENT_M = 80.0                 # the meadow is 80 x 80 m, centred at the origin
CELLS = 48                      # grid cells per side (about 1.7 m each): low-poly but smooth hills
CELL_M = EXTENT_M / CELLS
ORIGIN_M = -EXTENT_M * 0.5      # x and z of the first grid vertex

HILL_MAX_M = 2.5                # tallest hill top
FLAT_RADIUS_M = 6.0             # the start area stays at height 0 out to here
HILL_FULL_RADIUS_M = 30.0       # hills reach full height from here outwards
HILL_SEED = 7

POND_CENTER = (12.0, 10.0)      # game x, z
POND_RADIUS_M = 6.0
POND_DEPTH_M = 1.1              # basin floor below the surrounding shelf
POND_FLOOR_RADIUS_M = 3.5       # flat floor out to here, then the bank rises
POND_BANK_RADIUS_M = 7.2        # the bank meets the shelf here
POND_SHELF_RADIUS_M = 8.0       # level ground around the pond out to here...
POND_BLEND_RADIUS_M = 12.5      # ...blending back into the hills by here
WATER_DISC_RADIUS_M = 6.3       # water.glb's radius: its rim must stay hidden under the bank
WATER_RIM_CLEARANCE_M = 0.08    # how far below the bank the water's edge must be, at least
BEACH_RADIUS_M = 6.9            # a sandy ring around the pond, about a metre wide above the water

# The path: a Catmull-Rom curve through these points (game x, z), from behind the start to the shore.
PATH_POINTS = [(-2.5, -7.0), (-0.6, -2.5), (0.0, 0.0), (1.2, 3.6), (3.6, 5.4), (6.2, 5.6), (8.3, 7.2)]
PATH_HALF_WIDTH_M = 1.1
PATH_SAMPLES_PER_SPAN = 12

PATCH_CELL_M = 9.0              # grass light/dark patches are about this big
PATCH_SEED = 13
FACE_JITTER = 0.035             # per-triangle brightness noise for the hand-cut look
JITTER_SEED = 17
LEVEL_FACE_NORMAL_Y = 0.9995    # faces this level (under 1.8 degrees of slope)...
LEVEL_FACE_JITTER_SHARE = 0.15  # ...keep this share of the jitter


def _hill_waves():
    rng = random.Random(HILL_SEED)
    waves = []
    for (wavelength, amp) in ((34.0, 1.0), (23.0, 0.7), (15.0, 0.45), (11.0, 0.25)):
        a = rng.uniform(0.0, 2.0 * math.pi)
        k = 2.0 * math.pi / wavelength
        waves.append((k * math.cos(a), k * math.sin(a), rng.uniform(0.0, 2.0 * math.pi), amp))
    return waves


WAVES = _hill_waves()
WAVE_SUM = sum(w[3] for w in WAVES)


def hills(x, z):
    s = sum(a * math.sin(kx * x + kz * z + ph) for (kx, kz, ph, a) in WAVES) / WAVE_SUM
    f = 0.5 + 0.5 * s                      # 0..1
    ramp = smoothstep(FLAT_RADIUS_M, HILL_FULL_RADIUS_M, math.hypot(x, z))
    return HILL_MAX_M * ramp * f


POND_SHELF_M = hills(*POND_CENTER)


def height(x, z):
    """Continuous height in metres at game (x, z)."""
    h = hills(x, z)
    d = math.hypot(x - POND_CENTER[0], z - POND_CENTER[1])
    w = 1.0 - smoothstep(POND_SHELF_RADIUS_M, POND_BLEND_RADIUS_M, d)
    h = h + (POND_SHELF_M - h) * w
    h -= POND_DEPTH_M * (1.0 - smoothstep(POND_FLOOR_RADIUS_M, POND_BANK_RADIUS_M, d))
    return h


def grid_heights():
    """(CELLS+1)^2 heights, row-major (row = z index, column = x index), rounded to 0.1 mm."""
    rows = []
    for r in range(CELLS + 1):
        z = ORIGIN_M + r * CELL_M
        rows.append([round(height(ORIGIN_M + c * CELL_M, z), 4) for c in range(CELLS + 1)])
    return rows


def mesh_height(rows, x, z):
    """Height of the triangulated mesh at game (x, z): what a player actually stands on."""
    fx = min(max((x - ORIGIN_M) / CELL_M, 0.0), CELLS - 1e-9)
    fz = min(max((z - ORIGIN_M) / CELL_M, 0.0), CELLS - 1e-9)
    c, r = int(fx), int(fz)
    u, v = fx - c, fz - r
    h00, h10 = rows[r][c], rows[r][c + 1]
    h01, h11 = rows[r + 1][c], rows[r + 1][c + 1]
    if u >= v:
        return h00 + u * (h10 - h00) + v * (h11 - h10)
    return h00 + v * (h01 - h00) + u * (h11 - h01)


def water_level(rows):
    """Highest level that keeps the water disc's whole rim under the bank by the clearance."""
    lowest = 1e9
    steps = 24 * 16
    for i in range(steps):
        # Walk the disc's polygon outline (chords between its 24 rim vertices), not the circle.
        seg = i // 16
        t = (i % 16) / 16.0
        a0 = 2.0 * math.pi * seg / 24
        a1 = 2.0 * math.pi * (seg + 1) / 24
        x = (1 - t) * math.cos(a0) + t * math.cos(a1)
        z = (1 - t) * math.sin(a0) + t * math.sin(a1)
        lowest = min(lowest, mesh_height(rows, POND_CENTER[0] + WATER_DISC_RADIUS_M * x,
                                         POND_CENTER[1] + WATER_DISC_RADIUS_M * z))
    return round(lowest - WATER_RIM_CLEARANCE_M, 3)


def _catmull_rom(points, samples):
    out = []
    pts = [points[0]] + points + [points[-1]]
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        for s in range(samples):
            t = s / samples
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * ((2 * p1[k]) + (-p0[k] + p2[k]) * t + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2
                                    + (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3) for k in range(2)))
    out.append(points[-1])
    return out


PATH = _catmull_rom(PATH_POINTS, PATH_SAMPLES_PER_SPAN)


def path_distance(x, z):
    best = 1e9
    for (a, b) in zip(PATH, PATH[1:]):
        dx, dz = b[0] - a[0], b[1] - a[1]
        L2 = dx * dx + dz * dz
        t = 0.0 if L2 == 0 else max(0.0, min(1.0, ((x - a[0]) * dx + (z - a[1]) * dz) / L2))
        best = min(best, math.hypot(x - (a[0] + t * dx), z - (a[1] + t * dz)))
    return best


def _patch_noise():
    rng = random.Random(PATCH_SEED)
    n = int(EXTENT_M / PATCH_CELL_M) + 3
    lattice = [[rng.random() for _ in range(n)] for _ in range(n)]

    def noise(x, z):
        fx = (x - ORIGIN_M) / PATCH_CELL_M
        fz = (z - ORIGIN_M) / PATCH_CELL_M
        i, j = int(math.floor(fx)), int(math.floor(fz))
        u, v = smoothstep(0, 1, fx - i), smoothstep(0, 1, fz - j)
        a = lattice[j][i] + (lattice[j][i + 1] - lattice[j][i]) * u
        b = lattice[j + 1][i] + (lattice[j + 1][i + 1] - lattice[j + 1][i]) * u
        return a + (b - a) * v
    return noise


PATCHES = _patch_noise()


def face_colour(x, z, y, wl, rng, up=0.0):
    d_pond = math.hypot(x - POND_CENTER[0], z - POND_CENTER[1])
    if d_pond < BEACH_RADIUS_M:
        col = P.SAND_WET if y < wl - 0.05 else P.SAND
    elif path_distance(x, z) < PATH_HALF_WIDTH_M:
        col = P.SAND
    else:
        n = PATCHES(x, z)
        col = P.GRASS_LIGHT if n > 0.5 else P.GRASS_DARK
        if abs(n - 0.5) < 0.04:
            col = mix(P.GRASS_LIGHT, P.GRASS_DARK, 0.5)  # a one-triangle seam softens the patch edge
    # Level ground (the start, the path, the pond's shelf) keeps only a trace of the jitter: the
    # grid's long straight lines run away from the camera there, and two faces of clearly
    # different brightness along one of them read as a seam across the picture.
    jitter = rng.uniform(-FACE_JITTER, FACE_JITTER)
    if up > LEVEL_FACE_NORMAL_Y:
        jitter *= LEVEL_FACE_JITTER_SHARE
    return shade(col, 1.0 + jitter)


def build():
    """Returns (Gltf, sidecar dict, water level)."""
    rows = grid_heights()
    wl = water_level(rows)
    rng = random.Random(JITTER_SEED)
    m = Mesh()

    def vert(c, r):
        # game x -> glTF x is mirrored; see the module note.
        return (-(ORIGIN_M + c * CELL_M), rows[r][c], ORIGIN_M + r * CELL_M)

    for r in range(CELLS):
        for c in range(CELLS):
            # Each cell is split along the diagonal from (c, r) to (c+1, r+1) in game coordinates.
            for tri in (((c, r), (c + 1, r), (c + 1, r + 1)), ((c, r), (c + 1, r + 1), (c, r + 1))):
                p = [vert(*v) for v in tri]
                if face_normal(*p)[1] < 0.0:
                    p = [p[0], p[2], p[1]]
                gx = -(p[0][0] + p[1][0] + p[2][0]) / 3.0
                gy = (p[0][1] + p[1][1] + p[2][1]) / 3.0
                gz = (p[0][2] + p[1][2] + p[2][2]) / 3.0
                m.tri(p[0], p[1], p[2], face_colour(gx, gz, gy, wl, rng, face_normal(*p)[1]))

    g = Gltf()
    mat = g.material("Ground")
    mi = g.mesh("Ground", [(m, mat)])
    g.roots.append(g.node("Ground", mesh=mi))

    sidecar = {
        "coordinates": "game: left-handed, X right, Y up, Z forward (ground.glb stores x mirrored: x_gltf = -x_game)",
        "cells": CELLS,
        "cols": CELLS + 1,
        "rows": CELLS + 1,
        "cellSize": round(CELL_M, 6),
        "origin": [ORIGIN_M, ORIGIN_M],
        "extent": [EXTENT_M, EXTENT_M],
        "layout": "heights[row * cols + col] is the height at x = origin[0] + col * cellSize, z = origin[1] + row * cellSize",
        "triangulation": ("each cell is split along the diagonal from (col, row) to (col+1, row+1); with u, v the "
                          "fractions across the cell in x and z: if u >= v, h = h00 + u*(h10-h00) + v*(h11-h10), "
                          "else h = h00 + v*(h01-h00) + u*(h11-h01), where hXZ = heights[(row+Z)*cols + col+X]"),
        "pond": {"center": list(POND_CENTER), "radius": POND_RADIUS_M, "waterLevel": wl,
                 "waterModel": "water.glb", "waterModelRadius": WATER_DISC_RADIUS_M},
        "path": [list(p) for p in PATH_POINTS],
        "pathHalfWidth": PATH_HALF_WIDTH_M,
        "heights": [h for row in rows for h in row],
    }
    return g, sidecar, wl, rows


def pond_report(rows, wl):
    """Sanity numbers for the pond: how much of it is wet, and the rim clearance."""
    wet, total = 0, 0
    for i in range(60):
        for j in range(60):
            x = POND_CENTER[0] + (i / 59.0 * 2 - 1) * POND_RADIUS_M
            z = POND_CENTER[1] + (j / 59.0 * 2 - 1) * POND_RADIUS_M
            if math.hypot(x - POND_CENTER[0], z - POND_CENTER[1]) <= POND_RADIUS_M:
                total += 1
                wet += mesh_height(rows, x, z) < wl
    floor = mesh_height(rows, *POND_CENTER)
    return {"wetFraction": round(wet / total, 3), "shelf": round(POND_SHELF_M, 3), "floor": round(floor, 3),
            "depthAtCentre": round(wl - floor, 3)}
