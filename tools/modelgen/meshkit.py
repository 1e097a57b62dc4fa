"""Flat-shaded triangle soup with per-vertex colours, plus the shape builders the props use.

Colours are kept as sRGB hex / 0..1 tuples while modelling (that is how the palette is written) and
converted to linear only when the glTF buffer is written. Every triangle is counter-clockwise seen
from outside; builders that take a profile orient themselves, so callers never fix winding by hand.
"""

import math
import random

# --- small vector helpers (tuples, no numpy on purpose: stdlib only) ---


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def length(a):
    return math.sqrt(dot(a, a))


def normalize(a):
    n = length(a)
    if n < 1e-12:
        return (0.0, 0.0, 0.0)
    return (a[0] / n, a[1] / n, a[2] / n)


def lerp(a, b, t):
    return a + (b - a) * t


def smoothstep(e0, e1, x):
    if e1 == e0:
        return 0.0 if x < e0 else 1.0
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3.0 - 2.0 * t)


def face_normal(a, b, c):
    return normalize(cross(sub(b, a), sub(c, a)))


# --- colours ---


def hex_rgba(h, alpha=1.0):
    """'#RRGGBB' -> (r, g, b, a) in sRGB 0..1."""
    h = h.lstrip('#')
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0, alpha)


def shade(col, factor):
    """Brighten (>1) or darken (<1) an sRGB colour, keeping alpha."""
    return (min(1.0, col[0] * factor), min(1.0, col[1] * factor), min(1.0, col[2] * factor), col[3])


def mix(c0, c1, t):
    return tuple(lerp(c0[i], c1[i], t) for i in range(4))


def srgb_to_linear(c):
    if c <= 0.04045:
        return c / 12.92
    return ((c + 0.055) / 1.055) ** 2.4


# --- 3x4 affine matrices as row tuples ((m00,m01,m02,tx),(...),(...)) ---

IDENTITY = ((1.0, 0.0, 0.0, 0.0), (0.0, 1.0, 0.0, 0.0), (0.0, 0.0, 1.0, 0.0))


def mat_mul(a, b):
    out = []
    for r in range(3):
        row = []
        for c in range(4):
            v = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c]
            if c == 3:
                v += a[r][3]
            row.append(v)
        out.append(tuple(row))
    return tuple(out)


def mat_translate(x, y, z):
    return ((1.0, 0.0, 0.0, x), (0.0, 1.0, 0.0, y), (0.0, 0.0, 1.0, z))


def mat_scale(x, y, z):
    return ((x, 0.0, 0.0, 0.0), (0.0, y, 0.0, 0.0), (0.0, 0.0, z, 0.0))


def mat_rot_x(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return ((1.0, 0.0, 0.0, 0.0), (0.0, c, -s, 0.0), (0.0, s, c, 0.0))


def mat_rot_y(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return ((c, 0.0, s, 0.0), (0.0, 1.0, 0.0, 0.0), (-s, 0.0, c, 0.0))


def mat_rot_z(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return ((c, -s, 0.0, 0.0), (s, c, 0.0, 0.0), (0.0, 0.0, 1.0, 0.0))


def mat_chain(*ms):
    """mat_chain(A, B, C) applies C first, then B, then A (like writing A*B*C)."""
    out = IDENTITY
    for m in ms:
        out = mat_mul(out, m)
    return out


def mat_apply(m, p):
    return (m[0][0] * p[0] + m[0][1] * p[1] + m[0][2] * p[2] + m[0][3],
            m[1][0] * p[0] + m[1][1] * p[1] + m[1][2] * p[2] + m[1][3],
            m[2][0] * p[0] + m[2][1] * p[1] + m[2][2] * p[2] + m[2][3])


def mat_det3(m):
    return (m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
            - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
            + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]))


# --- the mesh ---

# Triangles thinner than this (m^2) are dropped: they come from apex rings and would give NaN normals.
MIN_TRIANGLE_AREA_M2 = 1e-9


class Mesh:
    """Triangle soup: each triangle is ((p0, p1, p2), (c0, c1, c2), uv or None)."""

    def __init__(self):
        self.tris = []

    def tri(self, a, b, c, col, col_b=None, col_c=None, uv=None):
        if length(cross(sub(b, a), sub(c, a))) * 0.5 < MIN_TRIANGLE_AREA_M2:
            return
        self.tris.append(((a, b, c), (col, col_b or col, col_c or col), uv))

    def quad(self, a, b, c, d, col, uv=None):
        """a, b, c, d counter-clockwise seen from outside."""
        self.tri(a, b, c, col, uv=None if uv is None else (uv[0], uv[1], uv[2]))
        self.tri(a, c, d, col, uv=None if uv is None else (uv[0], uv[2], uv[3]))

    def extend(self, other, m=None):
        if m is None:
            self.tris.extend(other.tris)
            return self
        flip = mat_det3(m) < 0.0
        for (p, c, uv) in other.tris:
            q = [mat_apply(m, v) for v in p]
            if flip:
                self.tris.append(((q[0], q[2], q[1]), (c[0], c[2], c[1]),
                                  None if uv is None else (uv[0], uv[2], uv[1])))
            else:
                self.tris.append((tuple(q), c, uv))
        return self

    def transformed(self, m):
        return Mesh().extend(self, m)

    def paint(self, fn):
        """Recolour every triangle with fn(centroid, normal, index) -> colour."""
        out = []
        for i, (p, _c, uv) in enumerate(self.tris):
            cen = mul(add(add(p[0], p[1]), p[2]), 1.0 / 3.0)
            col = fn(cen, face_normal(*p), i)
            out.append((p, (col, col, col), uv))
        self.tris = out
        return self

    def bounds(self):
        lo = [1e30] * 3
        hi = [-1e30] * 3
        for (p, _c, _uv) in self.tris:
            for v in p:
                for k in range(3):
                    lo[k] = min(lo[k], v[k])
                    hi[k] = max(hi[k], v[k])
        return tuple(lo), tuple(hi)


# --- shape builders ---


def lathe(rings, sides, col, phase_deg=0.0, cap_bottom=True, cap_top=True):
    """A ring-by-ring solid around +Y.

    rings: list of (y, rx, rz) or (y, rx, rz, cx, cz) from bottom to top. A ring with zero radius is an
    apex. The outline of each ring is an ellipse sampled at `sides` points starting at phase_deg.
    """
    m = Mesh()
    pts = []
    for ring in rings:
        y, rx, rz = ring[0], ring[1], ring[2]
        cx = ring[3] if len(ring) > 3 else 0.0
        cz = ring[4] if len(ring) > 4 else 0.0
        row = []
        for i in range(sides):
            a = math.radians(phase_deg) + 2.0 * math.pi * i / sides
            # Angle runs from +X towards -Z so that bottom-to-top quads come out counter-clockwise.
            row.append((cx + rx * math.cos(a), y, cz - rz * math.sin(a)))
        pts.append(row)
    for k in range(len(pts) - 1):
        lo, hi = pts[k], pts[k + 1]
        for i in range(sides):
            j = (i + 1) % sides
            m.quad(lo[i], lo[j], hi[j], hi[i], col)
    if cap_bottom:
        row = pts[0]
        c = (sum(p[0] for p in row) / sides, row[0][1], sum(p[2] for p in row) / sides)
        for i in range(sides):
            m.tri(c, row[(i + 1) % sides], row[i], col)
    if cap_top:
        row = pts[-1]
        c = (sum(p[0] for p in row) / sides, row[0][1], sum(p[2] for p in row) / sides)
        for i in range(sides):
            m.tri(c, row[i], row[(i + 1) % sides], col)
    return m


def bevel_box(lo, hi, bevel, col):
    """A box whose top and bottom edges are chamfered by `bevel` (an octagon-free soft block)."""
    x0, y0, z0 = lo
    x1, y1, z1 = hi
    cx, cz = (x0 + x1) * 0.5, (z0 + z1) * 0.5
    hx, hz = (x1 - x0) * 0.5, (z1 - z0) * 0.5
    b = min(bevel, hx * 0.9, hz * 0.9, (y1 - y0) * 0.45)
    s2 = math.sqrt(2.0)
    # A 4-sided lathe at 45 degrees is a rectangle whose half-extent is r / sqrt(2).
    rings = [(y0, (hx - b) * s2, (hz - b) * s2, cx, cz),
             (y0 + b, hx * s2, hz * s2, cx, cz),
             (y1 - b, hx * s2, hz * s2, cx, cz),
             (y1, (hx - b) * s2, (hz - b) * s2, cx, cz)]
    return lathe(rings, 4, col, phase_deg=45.0)


def _ico_base():
    t = (1.0 + math.sqrt(5.0)) / 2.0
    verts = [(-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0),
             (0, -1, t), (0, 1, t), (0, -1, -t), (0, 1, -t),
             (t, 0, -1), (t, 0, 1), (-t, 0, -1), (-t, 0, 1)]
    verts = [normalize(v) for v in verts]
    faces = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11),
             (1, 5, 9), (5, 11, 4), (11, 10, 2), (10, 7, 6), (7, 1, 8),
             (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8), (3, 8, 9),
             (4, 9, 5), (2, 4, 11), (6, 2, 10), (8, 6, 7), (9, 8, 1)]
    return verts, faces


def icosphere_topology(subdiv):
    """Unit icosphere as shared vertices + faces, so callers can jitter vertices without cracks."""
    verts, faces = _ico_base()
    for _ in range(subdiv):
        cache = {}
        new_faces = []

        def midpoint(i, j):
            key = (min(i, j), max(i, j))
            if key not in cache:
                cache[key] = len(verts)
                verts.append(normalize(mul(add(verts[i], verts[j]), 0.5)))
            return cache[key]

        for (a, b, c) in faces:
            ab, bc, ca = midpoint(a, b), midpoint(b, c), midpoint(c, a)
            new_faces += [(a, ab, ca), (b, bc, ab), (c, ca, bc), (ab, bc, ca)]
        faces = new_faces
    return list(verts), faces


def blob(center, radii, subdiv, col, seed=0, jitter=0.0, flatten_below=None):
    """A jittered, scaled icosphere: leaves, rocks, heads.

    jitter is the relative radial noise per vertex (same seed, same shape). flatten_below clamps the
    local y (before scaling, -1..1) so a rock can sit flat on the ground.
    """
    rng = random.Random(seed)
    verts, faces = icosphere_topology(subdiv)
    out = []
    for v in verts:
        r = 1.0 + (rng.uniform(-jitter, jitter) if jitter > 0.0 else 0.0)
        p = mul(v, r)
        if flatten_below is not None and p[1] < flatten_below:
            p = (p[0], flatten_below, p[2])
        out.append((center[0] + p[0] * radii[0], center[1] + p[1] * radii[1], center[2] + p[2] * radii[2]))
    m = Mesh()
    for (a, b, c) in faces:
        m.tri(out[a], out[b], out[c], col)
    return outward(m, center)


def octa(center, radii, col):
    """A stretched octahedron: the cheapest closed blob (8 faces), for petals and berries."""
    cx, cy, cz = center
    rx, ry, rz = radii
    px, nx = (cx + rx, cy, cz), (cx - rx, cy, cz)
    py, ny = (cx, cy + ry, cz), (cx, cy - ry, cz)
    pz, nz = (cx, cy, cz + rz), (cx, cy, cz - rz)
    m = Mesh()
    for (a, b) in ((px, pz), (pz, nx), (nx, nz), (nz, px)):
        m.tri(a, py, b, col)   # upper half, counter-clockwise seen from outside
        m.tri(b, ny, a, col)
    return outward(m, center)


def beam(a, b, width, height, col, up_hint=(0.0, 1.0, 0.0)):
    """A rectangular beam from point a to point b (rails, straps, stems)."""
    d = normalize(sub(b, a))
    side = normalize(cross(d, up_hint))
    if length(side) < 1e-6:
        side = normalize(cross(d, (1.0, 0.0, 0.0)))
    up = cross(side, d)
    hw, hh = width * 0.5, height * 0.5
    corners = []
    for (s, u) in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
        corners.append(add(mul(side, s * hw), mul(up, u * hh)))
    m = Mesh()
    pa = [add(a, c) for c in corners]
    pb = [add(b, c) for c in corners]
    for i in range(4):
        j = (i + 1) % 4
        m.quad(pa[i], pa[j], pb[j], pb[i], col)
    m.quad(pa[3], pa[2], pa[1], pa[0], col)
    m.quad(pb[0], pb[1], pb[2], pb[3], col)
    return outward(m, mul(add(a, b), 0.5))


def outward(m, center):
    """Flip any triangle that faces the solid's centre (used by builders with derived frames)."""
    out = []
    for (p, c, uv) in m.tris:
        cen = mul(add(add(p[0], p[1]), p[2]), 1.0 / 3.0)
        if dot(face_normal(*p), sub(cen, center)) < 0.0:
            out.append(((p[0], p[2], p[1]), (c[0], c[2], c[1]), None if uv is None else (uv[0], uv[2], uv[1])))
        else:
            out.append((p, c, uv))
    m.tris = out
    return m


def blade(base, tip, width, col_base, col_tip, rng):
    """A thin three-sided grass blade (visible from every side, unlike a single quad)."""
    m = Mesh()
    a0 = rng.uniform(0.0, 2.0 * math.pi)
    ring = []
    for k in range(3):
        a = a0 + 2.0 * math.pi * k / 3.0
        ring.append((base[0] + math.cos(a) * width, base[1], base[2] - math.sin(a) * width))
    for k in range(3):
        m.tri(ring[k], ring[(k + 1) % 3], tip, col_base, col_base, col_tip)
    return _outward_tip(m, base, tip)


def _outward_tip(m, base, tip):
    axis = normalize(sub(tip, base))
    out = []
    for (p, c, uv) in m.tris:
        cen = mul(add(add(p[0], p[1]), p[2]), 1.0 / 3.0)
        rel = sub(cen, base)
        radial = sub(rel, mul(axis, dot(rel, axis)))
        if dot(face_normal(*p), radial) < 0.0:
            out.append(((p[0], p[2], p[1]), (c[0], c[2], c[1]), uv))
        else:
            out.append((p, c, uv))
    m.tris = out
    return m


def tube(points, radii, sides, col, phase_deg=0.0, cap_start=True, cap_end=True, squash=1.0):
    """A solid swept along a polyline: rings of `radii` around each of `points` (necks, tails, arches).

    Ring frames are parallel-transported along the path so the tube never twists; a zero radius is
    an apex. squash scales each ring across its second frame axis (an oval section). Every face is
    turned to face away from the path, so the caller never orders anything by hand.
    """
    n = len(points)
    tangents = []
    for i in range(n):
        a = points[max(0, i - 1)]
        b = points[min(n - 1, i + 1)]
        tangents.append(normalize(sub(b, a)))
    ref = (0.0, 1.0, 0.0) if abs(tangents[0][1]) < 0.9 else (1.0, 0.0, 0.0)
    side = normalize(cross(tangents[0], ref))
    rings = []
    for i in range(n):
        t = tangents[i]
        side = normalize(sub(side, mul(t, dot(side, t))))
        other = cross(t, side)
        row = []
        for k in range(sides):
            a = math.radians(phase_deg) + 2.0 * math.pi * k / sides
            off = add(mul(side, math.cos(a) * radii[i]), mul(other, math.sin(a) * radii[i] * squash))
            row.append(add(points[i], off))
        rings.append(row)
    m = Mesh()

    def facing(tri_pts, away_from):
        cen = mul(add(add(tri_pts[0], tri_pts[1]), tri_pts[2]), 1.0 / 3.0)
        return dot(face_normal(*tri_pts), sub(cen, away_from)) >= 0.0

    for i in range(n - 1):
        mid = mul(add(points[i], points[i + 1]), 0.5)
        for k in range(sides):
            j = (k + 1) % sides
            for tri_pts in ((rings[i][k], rings[i][j], rings[i + 1][j]), (rings[i][k], rings[i + 1][j], rings[i + 1][k])):
                if length(cross(sub(tri_pts[1], tri_pts[0]), sub(tri_pts[2], tri_pts[0]))) * 0.5 < MIN_TRIANGLE_AREA_M2:
                    continue
                if not facing(tri_pts, mid):
                    tri_pts = (tri_pts[0], tri_pts[2], tri_pts[1])
                m.tri(tri_pts[0], tri_pts[1], tri_pts[2], col)
    for (cap, idx, out_dir) in ((cap_start, 0, mul(tangents[0], -1.0)), (cap_end, n - 1, tangents[-1])):
        if not cap or radii[idx] <= 0.0:
            continue
        c = points[idx]
        row = rings[idx]
        for k in range(sides):
            tri_pts = (c, row[k], row[(k + 1) % sides])
            if dot(face_normal(*tri_pts), out_dir) < 0.0:
                tri_pts = (c, row[(k + 1) % sides], row[k])
            m.tri(tri_pts[0], tri_pts[1], tri_pts[2], col)
    return m


def prism(outline, y0, y1, col):
    """A flat slab: the convex-or-star outline (x, z points, counter-clockwise from above) extruded
    from y0 to y1. Used for wings, fins, arrow boards and leaves that need some thickness."""
    m = Mesh()
    cx = sum(p[0] for p in outline) / len(outline)
    cz = sum(p[1] for p in outline) / len(outline)
    lo = [(p[0], y0, p[1]) for p in outline]
    hi = [(p[0], y1, p[1]) for p in outline]
    n = len(outline)
    for i in range(n):
        j = (i + 1) % n
        m.quad(lo[i], lo[j], hi[j], hi[i], col)
    # Fans from the centre: the outline must be star-shaped around its average point.
    for i in range(n):
        j = (i + 1) % n
        m.tri((cx, y1, cz), hi[j], hi[i], col)
        m.tri((cx, y0, cz), lo[i], lo[j], col)
    return outward(m, (cx, (y0 + y1) * 0.5, cz))


def mat_frame(origin, y_dir, x_hint=(1.0, 0.0, 0.0)):
    """Matrix whose +Y is y_dir and whose origin is `origin`: puts a feature built along +Y (an eye
    disc, a claw, a horn) onto a surface with y_dir as its normal."""
    y = normalize(y_dir)
    x = sub(x_hint, mul(y, dot(x_hint, y)))
    if length(x) < 1e-6:
        x = sub((0.0, 0.0, 1.0), mul(y, y[2]))
    x = normalize(x)
    z = cross(x, y)
    return ((x[0], y[0], z[0], origin[0]), (x[1], y[1], z[1], origin[1]), (x[2], y[2], z[2], origin[2]))


def sphere_dir(yaw_deg, pitch_deg):
    """Unit direction from a head's centre: yaw from straight ahead (+Z) towards +X, pitch up."""
    y, p = math.radians(yaw_deg), math.radians(pitch_deg)
    return (math.sin(y) * math.cos(p), math.sin(p), math.cos(y) * math.cos(p))


def dot_on(center, radii, yaw_deg, pitch_deg, size, depth, col, sides=8, lift=0.0):
    """A flat oval dot (eye, cheek, spot) sitting on an ellipsoid's surface at the given direction.

    size is (width, height) of the oval; depth how far it stands out of the surface. The surface
    point is found on the ellipsoid, the dot's normal is the ellipsoid's normal there.
    """
    d = sphere_dir(yaw_deg, pitch_deg)
    p = (center[0] + d[0] * radii[0], center[1] + d[1] * radii[1], center[2] + d[2] * radii[2])
    n = normalize((d[0] / radii[0], d[1] / radii[1], d[2] / radii[2]))
    disc = lathe([(-depth, size[0] * 0.5, size[1] * 0.5), (depth, size[0] * 0.46, size[1] * 0.46)], sides, col)
    # lathe's ring is in X/Z; the dot's "up" (its height) should follow the surface's up.
    up_on_surface = sub((0.0, 1.0, 0.0), mul(n, n[1]))
    frame = mat_frame(add(p, mul(n, lift)), n, x_hint=cross(up_on_surface, n) if length(up_on_surface) > 1e-6 else (1.0, 0.0, 0.0))
    return disc.transformed(frame)


def flat_ring(center, r_in, r_out, y0, y1, segments, col, squash_z=1.0):
    """A flat washer (ripple rings, rims): a closed annulus from y0 to y1 round centre's x, z."""
    cx, cz = center[0], center[2]
    m = Mesh()

    def pt(r, i, y):
        a = 2.0 * math.pi * i / segments
        return (cx + r * math.cos(a), y, cz - r * squash_z * math.sin(a))
    for i in range(segments):
        j = i + 1
        m.quad(pt(r_in, i, y1), pt(r_out, i, y1), pt(r_out, j, y1), pt(r_in, j, y1), col)     # top
        m.quad(pt(r_in, j, y0), pt(r_out, j, y0), pt(r_out, i, y0), pt(r_in, i, y0), col)     # bottom
        m.quad(pt(r_out, i, y0), pt(r_out, j, y0), pt(r_out, j, y1), pt(r_out, i, y1), col)   # outer wall
        m.quad(pt(r_in, j, y0), pt(r_in, i, y0), pt(r_in, i, y1), pt(r_in, j, y1), col)       # inner wall
    return m


def arc_points(center, radius, a0_deg, a1_deg, steps):
    """Points along a circular arc in the YZ plane (angle 0 = +Z, 90 = +Y): arches and curls."""
    out = []
    for i in range(steps + 1):
        a = math.radians(a0_deg + (a1_deg - a0_deg) * i / steps)
        out.append((center[0], center[1] + radius * math.sin(a), center[2] + radius * math.cos(a)))
    return out
