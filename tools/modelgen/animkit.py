"""Rigid-part animation helpers shared by every animated model: quaternions, vectors, eases, and
the sampler that turns a pose function into LINEAR glTF channels.

Quaternions are (x, y, z, w). A pose function maps a time in seconds to {node name: (translation,
rotation, scale)} for every animated node, so each clip keys every node's full TRS and switching
clips without a cross-fade never keeps a part where another clip left it.
"""

import math

from meshkit import smoothstep

IDENT_Q = (0.0, 0.0, 0.0, 1.0)
ONE = (1.0, 1.0, 1.0)


# --- quaternions ---


def q_axis(axis, deg):
    h = math.radians(deg) * 0.5
    s = math.sin(h)
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(h))


def q_mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz)


def q_rot(q, v):
    x, y, z, w = q
    u = (x, y, z)
    t = (2 * (u[1] * v[2] - u[2] * v[1]), 2 * (u[2] * v[0] - u[0] * v[2]), 2 * (u[0] * v[1] - u[1] * v[0]))
    return (v[0] + w * t[0] + (u[1] * t[2] - u[2] * t[1]),
            v[1] + w * t[1] + (u[2] * t[0] - u[0] * t[2]),
            v[2] + w * t[2] + (u[0] * t[1] - u[1] * t[0]))


def q_norm(q):
    n = math.sqrt(sum(c * c for c in q))
    return tuple(c / n for c in q)


def q_from_basis(x, y, z):
    """Quaternion of the rotation whose matrix columns are the unit vectors x, y, z."""
    m00, m11, m22 = x[0], y[1], z[2]
    tr = m00 + m11 + m22
    if tr > 0:
        s = math.sqrt(tr + 1.0) * 2
        q = ((y[2] - z[1]) / s, (z[0] - x[2]) / s, (x[1] - y[0]) / s, 0.25 * s)
    elif m00 > m11 and m00 > m22:
        s = math.sqrt(1.0 + m00 - m11 - m22) * 2
        q = (0.25 * s, (y[0] + x[1]) / s, (z[0] + x[2]) / s, (y[2] - z[1]) / s)
    elif m11 > m22:
        s = math.sqrt(1.0 + m11 - m00 - m22) * 2
        q = ((y[0] + x[1]) / s, 0.25 * s, (z[1] + y[2]) / s, (z[0] - x[2]) / s)
    else:
        s = math.sqrt(1.0 + m22 - m00 - m11) * 2
        q = ((z[0] + x[2]) / s, (z[1] + y[2]) / s, 0.25 * s, (x[1] - y[0]) / s)
    return q_norm(q)


def q_euler(x_deg=0.0, y_deg=0.0, z_deg=0.0):
    """Yaw (Y) applied last, then pitch (X), then roll (Z): the order a creature turns its head."""
    return q_mul(q_axis((0, 1, 0), y_deg), q_mul(q_axis((1, 0, 0), x_deg), q_axis((0, 0, 1), z_deg)))


def q_slerp(a, b, t):
    d = sum(a[i] * b[i] for i in range(4))
    if d < 0.0:
        b = tuple(-c for c in b)
        d = -d
    if d > 0.9995:
        return q_norm(tuple(a[i] + (b[i] - a[i]) * t for i in range(4)))
    th = math.acos(d)
    s0 = math.sin((1.0 - t) * th) / math.sin(th)
    s1 = math.sin(t * th) / math.sin(th)
    return q_norm(tuple(a[i] * s0 + b[i] * s1 for i in range(4)))


# --- vectors ---


def v_add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def v_sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def v_scale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def v_mulv(a, b):
    return (a[0] * b[0], a[1] * b[1], a[2] * b[2])


def v_dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def v_cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def v_len(a):
    return math.sqrt(v_dot(a, a))


def v_unit(a):
    n = v_len(a)
    return (a[0] / n, a[1] / n, a[2] / n)


def v_lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


def trs_apply(t, r, s, p):
    return v_add(t, q_rot(r, v_mulv(s, p)))


def lerp(a, b, t):
    return a + (b - a) * t


# --- eases ---


def ease_in_out(u):
    return smoothstep(0.0, 1.0, u)


def ease_out_cubic(u):
    u = max(0.0, min(1.0, u))
    return 1.0 - (1.0 - u) ** 3


def ease_out_back(u, overshoot=1.7):
    """Overshoots a little and settles: a pose snapping into place with some bounce."""
    u = max(0.0, min(1.0, u)) - 1.0
    return 1.0 + u * u * ((overshoot + 1.0) * u + overshoot)


def bump(u, a, b):
    """0 outside a..b, a smooth hill of height 1 in the middle."""
    if u <= a or u >= b:
        return 0.0
    return math.sin(math.pi * (u - a) / (b - a)) ** 2


def lerp_trs(a, b, t):
    return (v_lerp(a[0], b[0], t), q_slerp(a[1], b[1], t), v_lerp(a[2], b[2], t))


def blend_pose(a, b, t):
    """Every node of pose a moved by t (0..1) towards pose b."""
    return {name: lerp_trs(a[name], b[name], t) for name in a}


# --- sampling ---


def _same_hemisphere(prev, q):
    if prev is not None and sum(a * b for a, b in zip(prev, q)) < 0.0:
        return tuple(-c for c in q)
    return q


def clip_channels(node_index, animated, length, segments, loops, pose_fn):
    """LINEAR channels for every node in `animated`, sampled at segments + 1 evenly spaced keys.

    pose_fn(t) -> {name: (translation, rotation, scale)}. A loop's last key is its first, exactly.
    """
    times = [length * i / segments for i in range(segments + 1)]
    samples = [pose_fn(t) for t in times]
    if loops:
        samples[-1] = samples[0]        # exact, so the loop has no seam
    channels = []
    for name in animated:
        tr = [s[name][0] for s in samples]
        ro = []
        prev = None
        for s in samples:
            q = _same_hemisphere(prev, s[name][1])
            ro.append(q)
            prev = q
        if loops and ro[-1] != ro[0]:
            ro[-1] = ro[0]
        sc = [s[name][2] for s in samples]
        channels.append((node_index[name], "translation", times, tr))
        channels.append((node_index[name], "rotation", times, ro))
        channels.append((node_index[name], "scale", times, sc))
    return channels


def add_clips(g, node_index, animated, clips):
    """clips: list of (name, length s, keys, loops, pose_fn)."""
    for (name, length, segments, loops, fn) in clips:
        g.animation(name, clip_channels(node_index, animated, length, segments, loops, fn))


def lowest_y(points, q, scale=ONE):
    """Lowest y of the points after scaling and rotating them by q about the origin (a leg's pivot):
    how far a hip must sit above the ground for a rigid leg swung by q to just touch it."""
    return min(q_rot(q, v_mulv(scale, p))[1] for p in points)


def mesh_points(mesh):
    """Every vertex of a meshkit Mesh once (for lowest_y)."""
    seen = {}
    for (p, _c, _uv) in mesh.tris:
        for v in p:
            seen[v] = True
    return list(seen)


def q_between(u, v):
    """The shortest rotation taking direction u onto direction v (both need not be unit)."""
    a, b = v_unit(u), v_unit(v)
    d = v_dot(a, b)
    if d < -0.999999:
        axis = v_cross(a, (1.0, 0.0, 0.0))
        if v_len(axis) < 1e-6:
            axis = v_cross(a, (0.0, 1.0, 0.0))
        return q_axis(v_unit(axis), 180.0)
    c = v_cross(a, b)
    return q_norm((c[0], c[1], c[2], 1.0 + d))


def arm_towards(direction, twist_deg=0.0):
    """Rotation of a limb that hangs along -Y so that it points along `direction` (twisted about itself)."""
    return q_mul(q_between((0.0, -1.0, 0.0), direction), q_axis((0, 1, 0), twist_deg))
