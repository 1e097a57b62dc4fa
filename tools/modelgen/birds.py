"""The meadow's birds: small, round and cute, one rig in four plumages.

Nodes: Root -> Body (-> Head, WingL, WingR), Legs. Body and Legs pivot at the hip, so the body can
tip forward to peck while the feet stay planted; each wing pivots at its shoulder. Clips:
  Fly  0.3 s loop: wings flap, legs tucked back, the body bobs against the beat
  Eat  0.8 s loop: two pecks at the ground and a look round between them
  Idle 1.5 s loop: breathing, the head turns and cocks, a little tail flick
Axes are glTF's: +Y up, the bird faces +Z, its left wing is on +X, the origin is under the feet.
"""

import math

import palette as P
from animkit import (IDENT_Q, ONE, add_clips, bump, ease_in_out, q_axis, q_euler, q_from_basis, q_mul, v_add,
                     v_scale)
from gltfbuild import Gltf
from meshkit import (Mesh, blob, dot_on, hex_rgba, lathe, mat_chain, mat_rot_x, mat_scale, mat_translate, mix, prism,
                     shade, tube)

# --- proportions (metres, glTF axes) ---

HIP = (0.0, 0.05, 0.0)              # Body and Legs pivot
BODY_C = (0.0, 0.062, -0.004)       # body ellipsoid centre, body space
BODY_R = (0.068, 0.066, 0.082)
NECK = (0.0, 0.128, 0.05)           # Head pivot, body space: low in the head, so it turns in place
HEAD_C = (0.0, 0.02, 0.008)         # head sphere centre, head space
HEAD_R = (0.054, 0.052, 0.052)
BEAK_Y = 0.014                      # head space
BEAK_BASE_Z = 0.05
BEAK_LEN = 0.036
SHOULDER = (0.064, 0.08, 0.02)      # WingL pivot, body space (WingR mirrored)
LEG_X = 0.022
LEG_LEN = 0.05

FLAP_UP_DEG = 62.0
FLAP_DOWN_DEG = -38.0
# Folded, the wing's span points back along the body, its leading edge up, its flat side out.
FOLD_BASIS = ((0.0, 0.0, -1.0), (-1.0, 0.0, 0.0), (0.0, 1.0, 0.0))   # images of the wing's x, y, z
FOLD_TUCK_DEG = 18.0                # tip turned in towards the tail so it hugs the body
FOLD_DROOP_DEG = -6.0               # and a little down
LEGS_TUCKED_DEG = 65.0
PECK_BODY_DEG = 44.0
PECK_HEAD_DEG = 40.0                # with the body's tilt and the neck's reach the beak tip touches the ground
PECK_NECK_REACH = (0.0, -0.006, 0.011)

PLUMAGES = {  # file: (body, belly, wing, cap, beak)
    "bird": (P.WOOD, mix(P.SAND, P.WHITE, 0.45), P.WOOD_DARK, P.WOOD_DARK, P.INK),   # a house sparrow
    "bird_blue": (P.BLUE, P.PANEL, shade(P.BLUE, 0.78), shade(P.BLUE, 0.85), P.MUSTARD),
    "bird_yellow": (P.MUSTARD, mix(P.MUSTARD, P.WHITE, 0.55), shade(P.MUSTARD, 0.8), P.INK, P.CORAL_RED),
    "bird_red": (P.CORAL_RED, P.PANEL, shade(P.CORAL_RED, 0.78), shade(P.CORAL_RED, 0.85), P.MUSTARD),
}
LEG_COLOUR = hex_rgba("#D9894A")    # a warm orange that reads as bird's feet on grass
ANIMATED = ["Body", "Head", "WingL", "WingR", "Legs"]


# --- parts ---


def body_mesh(body, belly, wing):
    m = blob(BODY_C, BODY_R, 1, body, seed=201, jitter=0.03)

    def paint(c, n, _i):
        if n[2] > 0.25 and n[1] < 0.45:
            return belly                      # breast and belly
        if n[1] > 0.7:
            return shade(body, 1.05)
        return body
    m.paint(paint)
    # A fan tail, tipped up, and a little darker.
    m.extend(tube([(0.0, 0.07, -0.06), (0.0, 0.09, -0.11), (0.0, 0.112, -0.14)], [0.02, 0.03, 0.038], 4, wing,
                  phase_deg=45.0, squash=0.28))
    return m


def head_mesh(body, belly, cap, beak):
    m = blob(HEAD_C, HEAD_R, 1, body, seed=202, jitter=0.02)

    def paint(c, n, _i):
        if n[1] > 0.55:
            return cap
        if n[2] > 0.5 and n[1] < -0.1:
            return belly                      # a pale chin
        return body
    m.paint(paint)
    beak_m = lathe([(0.0, 0.017, 0.013), (BEAK_LEN, 0.0, 0.0)], 4, beak, phase_deg=45.0).transformed(
        mat_chain(mat_translate(0.0, BEAK_Y, BEAK_BASE_Z), mat_rot_x(90.0)))
    m.extend(beak_m)
    for sx in (1.0, -1.0):
        m.extend(dot_on(HEAD_C, HEAD_R, sx * 42.0, 14.0, (0.021, 0.024), 0.004, P.INK))
        m.extend(dot_on(HEAD_C, HEAD_R, sx * 39.0, 21.0, (0.007, 0.007), 0.0065, P.WHITE, sides=5))
        m.extend(dot_on(HEAD_C, HEAD_R, sx * 58.0, -12.0, (0.018, 0.012), 0.003, P.BLUSH))
    return m


def wing_mesh(wing):
    """The left wing, spread along +X: a quad of two triangles with a little thickness."""
    outline = [(0.0, 0.03), (0.065, 0.028), (0.118, -0.014), (0.062, -0.054), (0.0, -0.042)]
    m = prism(outline, -0.004, 0.004, wing)
    m.paint(lambda c, n, i: shade(wing, 1.08) if n[1] > 0.5 else (shade(wing, 0.85) if n[1] < -0.5 else wing))
    # Pale wing bar: a second, thinner slab along the trailing edge.
    bar = [(0.02, -0.036), (0.075, -0.046), (0.105, -0.02), (0.05, -0.024)]
    for (y0, y1) in ((0.0035, 0.0055), (-0.0055, -0.0035)):     # both faces: seen folded and in flight
        m.extend(prism(bar, y0, y1, mix(wing, P.WHITE, 0.45)))
    return m


def legs_mesh():
    m = Mesh()
    for sx in (1.0, -1.0):
        top = (sx * LEG_X, 0.012, 0.0)
        foot = (sx * LEG_X, -HIP[1] + 0.006, 0.006)
        m.extend(tube([top, foot], [0.0065, 0.0055], 4, LEG_COLOUR, phase_deg=45.0))
        # Three stubby toes forward and one back, flat on the ground.
        for (yaw, reach) in ((-28.0, 0.03), (0.0, 0.034), (28.0, 0.03), (180.0, 0.018)):
            a = math.radians(yaw)
            tip = (foot[0] + math.sin(a) * reach, -HIP[1] + 0.004, foot[2] + math.cos(a) * reach)
            m.extend(tube([(foot[0], -HIP[1] + 0.005, foot[2]), tip], [0.005, 0.003], 4, LEG_COLOUR,
                          phase_deg=45.0, squash=0.8))
    return m


# --- poses ---


def q_mirror(q):
    """The same rotation seen in the mirror x -> -x (for the right-hand wing)."""
    return (q[0], -q[1], -q[2], q[3])


def wing_pair(q_left):
    return q_left, q_mirror(q_left)


def folded(ruffle=0.0):
    """The left wing folded; ruffle (degrees) lifts it off the body a little."""
    base = q_from_basis(*FOLD_BASIS)
    return q_mul(q_axis((0, 0, 1), ruffle), q_mul(q_axis((1, 0, 0), FOLD_DROOP_DEG),
                                                  q_mul(q_axis((0, 1, 0), FOLD_TUCK_DEG), base)))


def pose(body_r=IDENT_Q, body_dy=0.0, body_s=ONE, head_r=IDENT_Q, wing_l=None, legs_r=IDENT_Q, neck=(0.0, 0.0, 0.0)):
    wl = folded() if wing_l is None else wing_l
    wl, wr = wing_pair(wl)
    sx = (-SHOULDER[0], SHOULDER[1], SHOULDER[2])
    return {
        "Body": (v_add(HIP, (0.0, body_dy, 0.0)), body_r, body_s),
        "Head": (v_add(NECK, neck), head_r, ONE),
        "WingL": (SHOULDER, wl, ONE),
        "WingR": (sx, wr, ONE),
        "Legs": (HIP, legs_r, ONE),
    }


def fly_pose(t, length=0.3):
    ph = 2.0 * math.pi * t / length
    # Cosine so the loop starts at the top of the beat; the downstroke is the quick, strong half.
    beat = 0.5 + 0.5 * math.cos(ph + 0.35 * math.sin(ph))
    flap = FLAP_DOWN_DEG + (FLAP_UP_DEG - FLAP_DOWN_DEG) * beat
    wing = q_mul(q_axis((0, 1, 0), 8.0 * beat), q_axis((0, 0, 1), flap))
    return pose(body_r=q_axis((1, 0, 0), -8.0), body_dy=0.012 + 0.008 * (1.0 - beat) - 0.004,
                head_r=q_axis((1, 0, 0), 6.0), wing_l=wing, legs_r=q_axis((1, 0, 0), LEGS_TUCKED_DEG))


def eat_pose(t, length=0.8):
    u = t / length
    # Two pecks (down fast, up a touch slower), a glance to the side in between.
    peck = bump(u, 0.04, 0.3) + bump(u, 0.52, 0.78)
    glance = bump(u, 0.3, 0.52)
    body = q_axis((1, 0, 0), PECK_BODY_DEG * peck)
    head = q_mul(q_axis((0, 1, 0), 22.0 * glance), q_axis((1, 0, 0), PECK_HEAD_DEG * peck - 6.0 * glance))
    tail_flick = 4.0 * bump(u, 0.8, 1.0)
    return pose(body_r=q_mul(body, q_axis((1, 0, 0), -tail_flick)), head_r=head,
                wing_l=folded(1.5 * glance), neck=v_scale(PECK_NECK_REACH, peck))


def idle_pose(t, length=1.5):
    u = t / length
    breath = 0.5 - 0.5 * math.cos(2.0 * math.pi * 2.0 * u)
    look = ease_in_out(min(1.0, u / 0.18)) - ease_in_out(max(0.0, (u - 0.42) / 0.18))
    look_back = ease_in_out(max(0.0, min(1.0, (u - 0.55) / 0.15))) - ease_in_out(max(0.0, (u - 0.85) / 0.15))
    yaw = 34.0 * look - 28.0 * look_back
    roll = 14.0 * look * bump(u, 0.1, 0.45) - 10.0 * look_back
    head = q_euler(x_deg=-4.0 * breath, y_deg=yaw, z_deg=roll)
    tail = q_axis((1, 0, 0), -5.0 * bump(u, 0.45, 0.58))
    return pose(body_r=tail, body_s=(1.0 + 0.025 * breath, 1.0 + 0.035 * breath, 1.0 + 0.02 * breath),
                head_r=head, wing_l=folded(2.0 * breath))


CLIPS = [
    ("Fly", 0.3, 12, True, lambda t: fly_pose(t, 0.3)),
    ("Eat", 0.8, 24, True, lambda t: eat_pose(t, 0.8)),
    ("Idle", 1.5, 30, True, lambda t: idle_pose(t, 1.5)),
]


def build(name="bird"):
    body, belly, wing, cap, beak = PLUMAGES[name]
    g = Gltf()
    mat = g.material("Bird")
    rest = idle_pose(0.0)
    idx = {}
    idx["Head"] = g.node("Head", mesh=g.mesh("Head", [(head_mesh(body, belly, cap, beak), mat)]),
                         translation=rest["Head"][0], rotation=rest["Head"][1])
    wing_l = wing_mesh(wing)
    idx["WingL"] = g.node("WingL", mesh=g.mesh("WingL", [(wing_l, mat)]), translation=rest["WingL"][0],
                          rotation=rest["WingL"][1])
    idx["WingR"] = g.node("WingR", mesh=g.mesh("WingR", [(wing_l.transformed(mat_scale(-1.0, 1.0, 1.0)), mat)]),
                          translation=rest["WingR"][0], rotation=rest["WingR"][1])
    idx["Body"] = g.node("Body", mesh=g.mesh("Body", [(body_mesh(body, belly, wing), mat)]),
                         translation=rest["Body"][0], rotation=rest["Body"][1], scale=rest["Body"][2],
                         children=[idx["Head"], idx["WingL"], idx["WingR"]])
    idx["Legs"] = g.node("Legs", mesh=g.mesh("Legs", [(legs_mesh(), mat)]), translation=rest["Legs"][0])
    g.roots.append(g.node("Root", children=[idx["Body"], idx["Legs"]]))
    add_clips(g, idx, ANIMATED, CLIPS)
    return g


ALL = {name: (lambda n=name: build(n)) for name in PLUMAGES}
