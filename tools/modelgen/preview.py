#!/usr/bin/env python3
"""Software preview of a generated model: orthographic 3/4 view from the model's front-left.

    python3 tools/modelgen/preview.py assets/models/player.glb [--clip Walk --time 0.2]
        [--view front-left|front|back|side|top] [--size 512] [--out file.png] [--night]
        [--clip Walk --frames 5 | --views front-left,side,back]

Writes /tmp/modelgen/<name>[_<clip>_<time>].png unless --out is given. Lighting follows the art
direction: one warm sun from 50 degrees up plus a sky/ground hemisphere ambient, computed in linear
space and written as sRGB; emissive materials add their glow after the light, and --night drops
the light to a sixth under the night sky, to check what glows. Back faces are culled by their
winding (not by the stored normal), so a triangle wound the wrong way shows up as a hole.
--frames N draws a strip of N moments spread over a clip on one fixed framing (the motion shows);
--views draws the same pose from several sides.
"""

import argparse
import math
import os
import struct
import sys
import zlib

sys.dont_write_bytecode = True  # keep __pycache__ out of the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "glbpack"))
import glbpack  # noqa: E402

SUPERSAMPLE = 2                 # render at 2x and box-filter down: cheap anti-aliasing
SUN_ELEVATION_DEG = 50.0        # ART.md: warm sun about 50 degrees above the horizon
SUN_AZIMUTH_DEG = 35.0          # from the viewer's left-front so both visible sides differ
SUN_COLOR = "#FFF1D6"
SKY_AMBIENT = "#CFE8F2"
GROUND_AMBIENT = "#8A9A6B"
SUN_INTENSITY = 0.85
AMBIENT_INTENSITY = 0.55
SKY_TOP = "#7EC8E3"
SKY_HORIZON = "#F6E7C8"
NIGHT_SKY_TOP = "#1B2440"       # ART.md night sky
NIGHT_SKY_HORIZON = "#2A3558"
NIGHT_LIGHT_FACTOR = 1.0 / 6.0  # ART.md: at night the light drops to about a sixth
FIT_MARGIN = 0.08               # fraction of the image kept empty around the model

COMPONENT = {5126: ("f", 4), 5123: ("H", 2), 5125: ("I", 4), 5121: ("B", 1)}
NCOMP = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}


def hex_lin(h):
    h = h.lstrip("#")
    return tuple(srgb_lin(int(h[i:i + 2], 16) / 255.0) for i in (0, 2, 4))


def srgb_lin(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def lin_srgb(c):
    c = max(0.0, min(1.0, c))
    return c * 12.92 if c <= 0.0031308 else 1.055 * c ** (1.0 / 2.4) - 0.055


# --- glTF reading ---


def load(path):
    doc, data = glbpack.read(path)
    return doc, [data]


def read_accessor(doc, buffers, index):
    acc = doc["accessors"][index]
    view = doc["bufferViews"][acc["bufferView"]]
    fmt, size = COMPONENT[acc["componentType"]]
    n = NCOMP[acc["type"]]
    stride = view.get("byteStride", size * n)
    base = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
    data = buffers[view["buffer"]]
    out = []
    for i in range(acc["count"]):
        vals = struct.unpack_from("<%d%s" % (n, fmt), data, base + i * stride)
        out.append(vals if n > 1 else vals[0])
    return out


# --- transforms ---


def quat_mat(q):
    x, y, z, w = q
    return [[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
            [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
            [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)]]


def trs_mat(t, r, s):
    m = quat_mat(r)
    return [[m[i][0] * s[0], m[i][1] * s[1], m[i][2] * s[2], t[i]] for i in range(3)]


def mat_mul(a, b):
    out = []
    for i in range(3):
        row = []
        for j in range(4):
            v = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j]
            if j == 3:
                v += a[i][3]
            row.append(v)
        out.append(row)
    return out


def apply(m, p):
    return (m[0][0] * p[0] + m[0][1] * p[1] + m[0][2] * p[2] + m[0][3],
            m[1][0] * p[0] + m[1][1] * p[1] + m[1][2] * p[2] + m[1][3],
            m[2][0] * p[0] + m[2][1] * p[1] + m[2][2] * p[2] + m[2][3])


def apply_dir(m, n):
    return (m[0][0] * n[0] + m[0][1] * n[1] + m[0][2] * n[2],
            m[1][0] * n[0] + m[1][1] * n[1] + m[1][2] * n[2],
            m[2][0] * n[0] + m[2][1] * n[1] + m[2][2] * n[2])


def slerp(a, b, t):
    d = sum(a[i] * b[i] for i in range(4))
    if d < 0.0:
        b = tuple(-x for x in b)
        d = -d
    if d > 0.9995:
        q = tuple(a[i] + (b[i] - a[i]) * t for i in range(4))
    else:
        th = math.acos(d)
        s0 = math.sin((1 - t) * th) / math.sin(th)
        s1 = math.sin(t * th) / math.sin(th)
        q = tuple(a[i] * s0 + b[i] * s1 for i in range(4))
    n = math.sqrt(sum(x * x for x in q))
    return tuple(x / n for x in q)


def sample(times, values, t, path):
    if t <= times[0]:
        return values[0]
    if t >= times[-1]:
        return values[-1]
    for i in range(len(times) - 1):
        if times[i] <= t <= times[i + 1]:
            u = (t - times[i]) / (times[i + 1] - times[i])
            if path == "rotation":
                return slerp(values[i], values[i + 1], u)
            return tuple(values[i][k] + (values[i + 1][k] - values[i][k]) * u for k in range(len(values[i])))
    return values[-1]


def pose_overrides(doc, buffers, clip, t):
    over = {}
    if clip is None:
        return over
    anims = [a for a in doc.get("animations", []) if a["name"] == clip]
    if not anims:
        sys.exit("no clip named %s" % clip)
    anim = anims[0]
    for ch in anim["channels"]:
        smp = anim["samplers"][ch["sampler"]]
        times = read_accessor(doc, buffers, smp["input"])
        values = read_accessor(doc, buffers, smp["output"])
        tgt = ch["target"]
        over[(tgt["node"], tgt["path"])] = sample(times, values, t, tgt["path"])
    return over


def collect_triangles(doc, buffers, clip=None, t=0.0):
    """World-space triangles: ((p0, p1, p2), n, (c0, c1, c2), blend, base_color, emissive)."""
    over = pose_overrides(doc, buffers, clip, t)
    tris = []

    def visit(ni, parent):
        node = doc["nodes"][ni]
        tr = over.get((ni, "translation"), node.get("translation", [0, 0, 0]))
        ro = over.get((ni, "rotation"), node.get("rotation", [0, 0, 0, 1]))
        sc = over.get((ni, "scale"), node.get("scale", [1, 1, 1]))
        m = mat_mul(parent, trs_mat(tr, ro, sc))
        if "mesh" in node:
            for prim in doc["meshes"][node["mesh"]]["primitives"]:
                mat = doc["materials"][prim["material"]]
                base = mat.get("pbrMetallicRoughness", {}).get("baseColorFactor", [1, 1, 1, 1])
                blend = mat.get("alphaMode") == "BLEND"
                glow = tuple(mat.get("emissiveFactor", [0.0, 0.0, 0.0]))
                pos = read_accessor(doc, buffers, prim["attributes"]["POSITION"])
                nrm = read_accessor(doc, buffers, prim["attributes"]["NORMAL"])
                col = read_accessor(doc, buffers, prim["attributes"]["COLOR_0"])
                if "TEXCOORD_0" in prim["attributes"]:
                    # The picture quad gets a test pattern so its orientation can be checked.
                    uv = read_accessor(doc, buffers, prim["attributes"]["TEXCOORD_0"])
                    col = [(u, 0.35, 1.0 - v, 1.0) for (u, v) in uv]
                idx = read_accessor(doc, buffers, prim["indices"])
                for k in range(0, len(idx), 3):
                    a, b, c = idx[k], idx[k + 1], idx[k + 2]
                    p = [apply(m, pos[a]), apply(m, pos[b]), apply(m, pos[c])]
                    n = apply_dir(m, nrm[a])  # fine for preview: scales are near-uniform
                    nl = math.sqrt(sum(x * x for x in n)) or 1.0
                    n = tuple(x / nl for x in n)
                    tris.append((p, n, (col[a], col[b], col[c]), blend, base, glow))
        for ch in node.get("children", []):
            visit(ch, m)

    ident = [[1, 0, 0, 0], [0, 1, 0, 0], [0, 0, 1, 0]]
    scene = doc["scenes"][doc.get("scene", 0)]
    for ni in scene["nodes"]:
        visit(ni, ident)
    return tris


# --- rasteriser ---

VIEWS = {  # direction from the model towards the camera (glTF axes: +Z front, +X the model's left)
    "front-left": (0.62, 0.48, 0.62),
    "front": (0.0, 0.25, 1.0),
    "back": (0.0, 0.35, -1.0),
    "side": (1.0, 0.2, 0.0),
    "top": (0.0, 1.0, 0.05),
    "high": (0.45, 0.85, 0.45),
    "over-shoulder": (-0.3, 0.75, -0.6),
}


def norm(v):
    n = math.sqrt(sum(x * x for x in v))
    return tuple(x / n for x in v)


def render(tris, size, view, center=None, span=None, night=False):
    to_cam = norm(VIEWS[view])
    fwd = tuple(-x for x in to_cam)
    up0 = (0.0, 1.0, 0.0) if abs(to_cam[1]) < 0.99 else (0.0, 0.0, -1.0)
    right = norm((fwd[1] * up0[2] - fwd[2] * up0[1], fwd[2] * up0[0] - fwd[0] * up0[2], fwd[0] * up0[1] - fwd[1] * up0[0]))
    up = (right[1] * fwd[2] - right[2] * fwd[1], right[2] * fwd[0] - right[0] * fwd[2], right[0] * fwd[1] - right[1] * fwd[0])

    def proj(p):
        return (sum(p[i] * right[i] for i in range(3)), sum(p[i] * up[i] for i in range(3)), sum(p[i] * fwd[i] for i in range(3)))

    W = H = size * SUPERSAMPLE
    pts = [[proj(p) for p in tri[0]] for tri in tris]
    xs = [q[0] for ps in pts for q in ps]
    ys = [q[1] for ps in pts for q in ps]
    if span is None:
        span = max(max(xs) - min(xs), max(ys) - min(ys)) or 1.0
    scale = W * (1.0 - 2 * FIT_MARGIN) / span
    if center is None:
        cx, cy = (max(xs) + min(xs)) * 0.5, (max(ys) + min(ys)) * 0.5
    else:
        cx, cy = proj(center)[0], proj(center)[1]

    def to_px(q):
        return ((q[0] - cx) * scale + W * 0.5, H * 0.5 - (q[1] - cy) * scale, q[2])

    top, hor = (hex_lin(NIGHT_SKY_TOP), hex_lin(NIGHT_SKY_HORIZON)) if night else (hex_lin(SKY_TOP), hex_lin(SKY_HORIZON))
    light_factor = NIGHT_LIGHT_FACTOR if night else 1.0
    color = []
    for y in range(H):
        t = y / (H - 1)
        row = tuple(top[k] + (hor[k] - top[k]) * t for k in range(3))
        color.append([row] * W)
    color = [list(r) for r in color]
    depth = [[1e30] * W for _ in range(H)]

    el, az = math.radians(SUN_ELEVATION_DEG), math.radians(SUN_AZIMUTH_DEG)
    # Sun from the viewer's front-left: rotate the camera direction by the azimuth about Y.
    cam_az = math.atan2(to_cam[0], to_cam[2]) if view != "top" else 0.0
    sun = norm((math.sin(cam_az + az) * math.cos(el), math.sin(el), math.cos(cam_az + az) * math.cos(el)))
    sun_c, sky_c, gnd_c = hex_lin(SUN_COLOR), hex_lin(SKY_AMBIENT), hex_lin(GROUND_AMBIENT)

    def lit(n):
        d = max(0.0, sum(n[i] * sun[i] for i in range(3)))
        h = 0.5 + 0.5 * n[1]
        return tuple(light_factor * (SUN_INTENSITY * sun_c[k] * d + AMBIENT_INTENSITY * (gnd_c[k] + (sky_c[k] - gnd_c[k]) * h))
                     for k in range(3))

    order = list(range(len(tris)))
    opaque = [i for i in order if not tris[i][3]]
    blended = [i for i in order if tris[i][3]]
    blended.sort(key=lambda i: -sum(q[2] for q in pts[i]))  # far to near
    culled = 0
    for i in opaque + blended:
        p, n, cols, blend, base, glow = tris[i]
        a, b, c = (to_px(q) for q in pts[i])
        area = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])
        # Screen y grows downwards, so a counter-clockwise (front) face has negative area here.
        if area >= 0.0:
            culled += 1
            continue
        light = lit(n)
        x0 = max(0, int(math.floor(min(a[0], b[0], c[0]))))
        x1 = min(W - 1, int(math.ceil(max(a[0], b[0], c[0]))))
        y0 = max(0, int(math.floor(min(a[1], b[1], c[1]))))
        y1 = min(H - 1, int(math.ceil(max(a[1], b[1], c[1]))))
        inv = 1.0 / area
        for y in range(y0, y1 + 1):
            py = y + 0.5
            drow, crow = depth[y], color[y]
            for x in range(x0, x1 + 1):
                px = x + 0.5
                w0 = ((b[0] - px) * (c[1] - py) - (b[1] - py) * (c[0] - px)) * inv
                w1 = ((c[0] - px) * (a[1] - py) - (c[1] - py) * (a[0] - px)) * inv
                w2 = 1.0 - w0 - w1
                if w0 < 0 or w1 < 0 or w2 < 0:
                    continue
                z = w0 * a[2] + w1 * b[2] + w2 * c[2]
                if z >= drow[x]:
                    continue
                vc = [w0 * cols[0][k] + w1 * cols[1][k] + w2 * cols[2][k] for k in range(4)]
                rgb = tuple(vc[k] * base[k] * light[k] + glow[k] for k in range(3))
                if blend:
                    al = vc[3] * base[3]
                    old = crow[x]
                    crow[x] = tuple(old[k] * (1 - al) + rgb[k] * al for k in range(3))
                else:
                    crow[x] = rgb
                    drow[x] = z
    return color, culled


def downsample(color, size):
    out = []
    s = SUPERSAMPLE
    for y in range(size):
        row = bytearray()
        for x in range(size):
            acc = [0.0, 0.0, 0.0]
            for dy in range(s):
                src = color[y * s + dy]
                for dx in range(s):
                    px = src[x * s + dx]
                    acc[0] += lin_srgb(px[0])
                    acc[1] += lin_srgb(px[1])
                    acc[2] += lin_srgb(px[2])
            row += bytes(int(v / (s * s) * 255.0 + 0.5) for v in acc)
        out.append(bytes(row))
    return out


def write_png(path, rows, w, h):
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def view_basis(view):
    to_cam = norm(VIEWS[view])
    fwd = tuple(-x for x in to_cam)
    up0 = (0.0, 1.0, 0.0) if abs(to_cam[1]) < 0.99 else (0.0, 0.0, -1.0)
    right = norm((fwd[1] * up0[2] - fwd[2] * up0[1], fwd[2] * up0[0] - fwd[0] * up0[2], fwd[0] * up0[1] - fwd[1] * up0[0]))
    up = (right[1] * fwd[2] - right[2] * fwd[1], right[2] * fwd[0] - right[0] * fwd[2], right[0] * fwd[1] - right[1] * fwd[0])
    return right, up, fwd


def common_fit(panels):
    """Centre (world point on the view plane) and span that fit every panel's triangles at once,
    so a strip of frames shows the motion instead of re-centring each frame."""
    lo, hi = [1e30] * 2, [-1e30] * 2
    for (tris, view) in panels:
        right, up, _fwd = view_basis(view)
        for tri in tris:
            for p in tri[0]:
                x, y = sum(p[i] * right[i] for i in range(3)), sum(p[i] * up[i] for i in range(3))
                lo = [min(lo[0], x), min(lo[1], y)]
                hi = [max(hi[0], x), max(hi[1], y)]
    right, up, _fwd = view_basis(panels[0][1])
    cx, cy = (lo[0] + hi[0]) * 0.5, (lo[1] + hi[1]) * 0.5
    center = tuple(right[i] * cx + up[i] * cy for i in range(3))
    return center, max(hi[0] - lo[0], hi[1] - lo[1]) or 1.0


def clip_length(doc, buffers, clip):
    for a in doc.get("animations", []):
        if a["name"] == clip:
            return max(max(read_accessor(doc, buffers, s["input"])) for s in a["samplers"])
    sys.exit("no clip named %s" % clip)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("model")
    ap.add_argument("--clip")
    ap.add_argument("--time", type=float, default=0.0)
    ap.add_argument("--view", default="front-left", choices=sorted(VIEWS))
    ap.add_argument("--size", type=int, default=512)
    ap.add_argument("--out")
    ap.add_argument("--place", action="append", default=[], metavar="FILE@X,Y,Z",
                    help="also draw another model translated by X,Y,Z (glTF axes), e.g. water on the ground")
    ap.add_argument("--center", help="X,Y,Z (glTF axes) to centre the view on instead of fitting the model")
    ap.add_argument("--span", type=float, help="metres across the image instead of fitting the model")
    ap.add_argument("--night", action="store_true", help="night sky and a sixth of the light: checks what glows")
    ap.add_argument("--frames", type=int, default=1,
                    help="a strip of N frames evenly spread over the clip (needs --clip), or N views with --views")
    ap.add_argument("--views", help="comma-separated views side by side, e.g. front-left,side,back")
    args = ap.parse_args()
    doc, buffers = load(args.model)
    if args.views or args.frames > 1:
        strip(args, doc, buffers)
        return
    tris = collect_triangles(doc, buffers, args.clip, args.time)
    for item in args.place:
        path, _, at = item.partition("@")
        off = tuple(float(v) for v in at.split(",")) if at else (0.0, 0.0, 0.0)
        pdoc, pbuf = load(path)
        for (p, n, cols, blend, base, glow) in collect_triangles(pdoc, pbuf):
            tris.append(([tuple(q[k] + off[k] for k in range(3)) for q in p], n, cols, blend, base, glow))
    center = tuple(float(v) for v in args.center.split(",")) if args.center else None
    color, culled = render(tris, args.size, args.view, center, args.span, args.night)
    rows = downsample(color, args.size)
    name = os.path.splitext(os.path.basename(args.model))[0]
    if args.clip:
        name += "_%s_%.2f" % (args.clip, args.time)
    if args.view != "front-left":
        name += "_" + args.view
    if args.night:
        name += "_night"
    out = args.out or os.path.join("/tmp/modelgen", name + ".png")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    write_png(out, rows, args.size, args.size)
    print("%s: %d triangles (%d back-facing), wrote %s" % (name, len(tris), culled, out))


def strip(args, doc, buffers):
    if args.views:
        views = args.views.split(",")
        panels = [(collect_triangles(doc, buffers, args.clip, args.time), v) for v in views]
        fit = None
    else:
        if not args.clip:
            sys.exit("--frames needs --clip")
        length = clip_length(doc, buffers, args.clip)
        times = [length * i / (args.frames - 1) for i in range(args.frames)]
        panels = [(collect_triangles(doc, buffers, args.clip, t), args.view) for t in times]
        fit = common_fit(panels)
    rows = None
    for (tris, view) in panels:
        center, span = fit if fit else (None, None)
        color, _culled = render(tris, args.size, view, center, span, args.night)
        part = downsample(color, args.size)
        rows = part if rows is None else [a + b for a, b in zip(rows, part)]
    name = os.path.splitext(os.path.basename(args.model))[0]
    name += ("_" + args.clip) if args.clip else ""
    name += "_strip" + ("_night" if args.night else "")
    out = args.out or os.path.join("/tmp/modelgen", name + ".png")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    write_png(out, rows, args.size * len(panels), args.size)
    print("wrote %s (%d panels)" % (out, len(panels)))


if __name__ == "__main__":
    main()
