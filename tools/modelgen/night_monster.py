"""The night monster: big, shaggy and a little scary, but round and grinning, so a child laughs.

Nodes: Root -> Body (-> Head, ArmL, ArmR), LegL, LegR. Body pivots at the hips and carries the
head and arms, so leaning it leans the whole top; the legs pivot at the hips on their own. The
glowing eyes are the Head mesh's second primitive, material `Eyes` (emissive #FFE066): at night,
with the light down to a sixth, they are what a player sees first. Clips:
  Idle   2 s loop: slow heavy breaths, arms swaying, a look left and right
  Run    0.6 s loop: a lumbering run, leaning in, arms pumping, feet on the ground
  Attack 0.8 s once: crouch, pounce forward with both arms swiping down, back up into a
         "boo!" with the arms raised; ends there (first key != last key)
Axes are glTF's: +Y up, facing +Z, its left on +X; origin between the feet on the ground.
"""

import math
import random

import palette as P
from animkit import (ONE, add_clips, arm_towards, blend_pose, bump, ease_in_out, ease_out_cubic, lowest_y, mesh_points,
                     q_axis, q_euler, q_mul, q_slerp)
from gltfbuild import Gltf
from meshkit import (Mesh, arc_points, blob, dot_on, hex_rgba, icosphere_topology, lathe, mat_frame, mat_scale, mix,
                     normalize, shade, sphere_dir, tube)

# --- proportions (metres) ---

HIP_Y = 0.56
LEG_X = 0.3
SOLE_BELOW_HIP = 0.55               # leg space: the foot's flat underside
BODY_C = (0.0, 0.56, 0.0)           # body space (the pivot is at the hips)
BODY_R = (0.68, 0.7, 0.56)
NECK = (0.0, 1.12, 0.06)            # Head pivot, body space
HEAD_C = (0.0, 0.12, 0.12)          # head space
HEAD_R = (0.52, 0.4, 0.44)
SHOULDER = (0.6, 0.96, 0.02)        # ArmL pivot, body space (ArmR mirrored)
ARM_LEN = 0.78
EYE_YAW_DEG = 23.0                  # eyes on the head, from straight ahead...
EYE_PITCH_DEG = 13.0                # ...and up

FUR = hex_rgba("#5E548E")           # a dusky violet: reads as "night" and still friendly in daylight
FUR_DARK = hex_rgba("#4A416F")
BELLY = hex_rgba("#9A8FC4")
BONE = mix(P.PANEL, P.SAND, 0.35)   # horns, claws, fangs
MOUTH = hex_rgba("#2B1E33")
EYE_GLOW = hex_rgba("#FFE066")      # the art direction's night glow
EYE_BASE = shade(EYE_GLOW, 0.3)     # the lit colour under the glow: the glow does the work

RUN_LEG_SWING_DEG = 30.0
RUN_ARM_SWING_DEG = 38.0
RUN_LEAN_DEG = 13.0
ANIMATED = ["Body", "Head", "ArmL", "ArmR", "LegL", "LegR"]


# --- parts ---


def tufts(center, radii, col_a, col_b, seed, skip=None, length_m=0.14, width_m=0.12, droop=0.7, subdiv=1):
    """Shaggy fur: short, wide cones poking out of an ellipsoid at its icosphere vertices, hanging
    down like wet fur (droop), so the outline is soft and shaggy rather than spiky."""
    rng = random.Random(seed)
    verts, _faces = icosphere_topology(subdiv)
    m = Mesh()
    for v in verts:
        if skip is not None and skip(v):
            continue
        p = (center[0] + v[0] * radii[0] * 0.93, center[1] + v[1] * radii[1] * 0.93, center[2] + v[2] * radii[2] * 0.93)
        n = normalize((v[0] / radii[0], v[1] / radii[1], v[2] / radii[2]))
        d = normalize((n[0] + rng.uniform(-0.2, 0.2), n[1] - droop, n[2] + rng.uniform(-0.2, 0.2)))
        size = rng.uniform(0.8, 1.2)
        cone = lathe([(0.0, width_m * size, width_m * size), (length_m * size, 0.0, 0.0)], 5,
                     col_a if rng.random() < 0.6 else col_b, phase_deg=rng.uniform(0.0, 72.0), cap_bottom=False)
        m.extend(cone.transformed(mat_frame(p, d)))
    return m


def body_mesh():
    m = blob(BODY_C, BODY_R, 2, FUR, seed=401, jitter=0.04)
    m.paint(lambda c, n, i: shade(FUR, 1.06) if n[1] > 0.6 else FUR)
    # A soft pale belly, a separate mound so its edge is a clear shape.
    m.extend(blob((0.0, 0.5, 0.3), (0.46, 0.5, 0.3), 1, BELLY, seed=402, jitter=0.03))
    m.extend(tufts(BODY_C, BODY_R, FUR, FUR_DARK, 403, subdiv=2, length_m=0.15, width_m=0.11,
                   skip=lambda v: (v[2] > 0.3 and v[1] < 0.6 and abs(v[0]) < 0.7) or v[1] > 0.8 or v[1] < -0.75))
    return m


def head_mesh():
    m = blob(HEAD_C, HEAD_R, 2, FUR, seed=411, jitter=0.03)
    m.extend(tufts(HEAD_C, HEAD_R, FUR, FUR_DARK, 412, skip=lambda v: v[2] > 0.1 or v[1] < -0.3,
                   length_m=0.14, width_m=0.1, droop=0.35))
    # The big grin: a dark mouth across the lower face, two stubby fangs, a pink tongue.
    m.extend(dot_on(HEAD_C, HEAD_R, 0.0, -20.0, (0.56, 0.2), 0.014, MOUTH, sides=12))
    m.extend(dot_on(HEAD_C, HEAD_R, 0.0, -28.0, (0.2, 0.07), 0.024, P.FLOWER_PINK, sides=8))
    for sx in (1.0, -1.0):
        for (yaw, size) in ((15.0, 1.0), (35.0, 0.75)):
            root = on_surface(HEAD_C, HEAD_R, sx * yaw, -12.0, 1.0)
            fang = lathe([(0.0, 0.038 * size, 0.028 * size), (0.1 * size, 0.0, 0.0)], 4, BONE)
            m.extend(fang.transformed(mat_frame(root, (0.0, -1.0, 0.3))))
        # Heavy fuzzy brows slanting down to the middle: the "scary" half of the face.
        brow = [on_surface(HEAD_C, HEAD_R, sx * (5.0 + 12.0 * k), 27.0 + 6.0 * k, 1.0) for k in range(4)]
        m.extend(tube(brow, [0.05, 0.06, 0.055, 0.035], 6, FUR_DARK))
        # Slit pupils sit on the glowing eyes (in the fur's material, so they stay dark).
        m.extend(dot_on(HEAD_C, HEAD_R, sx * EYE_YAW_DEG, EYE_PITCH_DEG, (0.045, 0.14), 0.034, MOUTH, sides=6))
        # Pointed ears and curved horns.
        ear_root = on_surface(HEAD_C, HEAD_R, sx * 80.0, 22.0, 0.88)
        ear = lathe([(0.0, 0.12, 0.06), (0.3, 0.0, 0.0)], 5, FUR_DARK)
        m.extend(ear.transformed(mat_frame(ear_root, (sx * 1.0, 0.6, -0.3))))
        horn_root = on_surface(HEAD_C, HEAD_R, sx * 38.0, 55.0, 0.88)
        arc = arc_points((0.0, 0.0, 0.0), 0.21, 200.0, 95.0, 6)
        pts = [(horn_root[0] + sx * (p[2] + 0.21) * 0.5, horn_root[1] + p[1] + 0.06, horn_root[2] + (p[2] + 0.21) * 0.3)
               for p in arc]
        m.extend(tube(pts, [0.085, 0.078, 0.068, 0.055, 0.04, 0.024, 0.0], 6, BONE))
    return m


def eyes_mesh():
    m = Mesh()
    for sx in (1.0, -1.0):
        m.extend(dot_on(HEAD_C, HEAD_R, sx * EYE_YAW_DEG, EYE_PITCH_DEG, (0.21, 0.22), 0.022, EYE_BASE, sides=10))
    return m


def on_surface(center, radii, yaw, pitch, k):
    d = sphere_dir(yaw, pitch)
    return (center[0] + d[0] * radii[0] * k, center[1] + d[1] * radii[1] * k, center[2] + d[2] * radii[2] * k)


def arm_mesh():
    m = tube([(0.0, 0.05, 0.0), (0.0, -0.3, 0.02), (0.0, -ARM_LEN + 0.08, 0.04)], [0.17, 0.15, 0.13], 7, FUR)
    m.extend(blob((0.0, 0.0, 0.0), (0.17, 0.17, 0.17), 1, FUR, seed=421))
    m.extend(tufts((0.0, -0.3, 0.02), (0.15, 0.3, 0.15), FUR, FUR_DARK, 422, skip=lambda v: abs(v[1]) > 0.8,
                   length_m=0.11, width_m=0.07, droop=0.6))
    m.extend(blob((0.0, -ARM_LEN, 0.05), (0.17, 0.15, 0.18), 1, FUR_DARK, seed=423, jitter=0.05))
    for k in (-1.0, 0.0, 1.0):
        root = (k * 0.09, -ARM_LEN - 0.06, 0.13)
        claw = lathe([(0.0, 0.035, 0.03), (0.09, 0.0, 0.0)], 4, BONE)
        m.extend(claw.transformed(mat_frame(root, (k * 0.2, -0.7, 0.75))))
    return m


def leg_mesh():
    m = lathe([(-0.4, 0.17, 0.17), (-0.15, 0.2, 0.2), (0.05, 0.2, 0.2)], 8, FUR, phase_deg=22.5)
    m.extend(tufts((0.0, -0.2, 0.0), (0.2, 0.22, 0.2), FUR, FUR_DARK, 431, skip=lambda v: abs(v[1]) > 0.7,
                   length_m=0.1, width_m=0.07, droop=0.6))
    foot = blob((0.0, -0.46, 0.07), (0.2, 0.1, 0.27), 1, FUR_DARK, seed=432, flatten_below=-0.9)
    m.extend(foot)
    for k in (-1.0, 0.0, 1.0):
        root = (k * 0.1, -0.5, 0.3)
        claw = lathe([(0.0, 0.04, 0.03), (0.08, 0.0, 0.0)], 4, BONE)
        m.extend(claw.transformed(mat_frame(root, (k * 0.25, 0.05, 1.0))))
    return m


# --- poses ---


LEG_POINTS = mesh_points(leg_mesh())


def hip_height(swing_l, swing_r):
    """Hip height that keeps the lower of two rigid legs swung by these angles just on the ground."""
    low = min(lowest_y(LEG_POINTS, q_axis((1, 0, 0), swing_l)), lowest_y(LEG_POINTS, q_axis((1, 0, 0), swing_r)))
    return -low


REST_HIP = hip_height(0.0, 0.0)


def mirror_q(q):
    return (q[0], -q[1], -q[2], q[3])


def pose(body_dy=0.0, body_dz=0.0, body_r=(0.0, 0.0, 0.0, 1.0), body_s=ONE, head_r=(0.0, 0.0, 0.0, 1.0),
         arm_l=(0.0, 0.0, 0.0, 1.0), arm_r=None, leg_swing=(0.0, 0.0), feet_dy=0.0):
    """arm_l / arm_r are rotations in body space; arm_r defaults to the mirror of arm_l."""
    hips = hip_height(*leg_swing) if leg_swing != (0.0, 0.0) else REST_HIP
    arm_r = mirror_q(arm_l) if arm_r is None else arm_r
    root_hip = (0.0, hips + body_dy, body_dz)
    return {
        "Body": (root_hip, body_r, body_s),
        "Head": (NECK, head_r, ONE),
        "ArmL": (SHOULDER, arm_l, ONE),
        "ArmR": ((-SHOULDER[0], SHOULDER[1], SHOULDER[2]), arm_r, ONE),
        "LegL": ((LEG_X, hips + feet_dy, body_dz), q_axis((1, 0, 0), leg_swing[0]), ONE),
        "LegR": ((-LEG_X, hips + feet_dy, body_dz), q_axis((1, 0, 0), leg_swing[1]), ONE),
    }


# Left-arm directions (body space) of the attack's three beats; the right arm mirrors them.
ATTACK_WIND = arm_towards((0.35, 0.85, -0.35))     # wound up over the shoulder
ATTACK_SWIPE = arm_towards((0.12, -0.3, 0.95))     # swiped down in front
ATTACK_BOO = arm_towards((0.7, 0.6, 0.4))          # flung up and out: "boo!"


def idle_pose(t, length=2.0):
    ph = 2.0 * math.pi * t / length
    breath = 0.5 - 0.5 * math.cos(ph)
    sway = math.sin(ph)
    head = q_euler(x_deg=-3.0 * breath, y_deg=16.0 * math.sin(ph), z_deg=5.0 * math.sin(ph))
    arm = q_mul(q_axis((0, 0, 1), 14.0 + 5.0 * breath), q_axis((1, 0, 0), -4.0 * sway))
    arm_r = mirror_q(q_mul(q_axis((0, 0, 1), 14.0 + 5.0 * breath), q_axis((1, 0, 0), 4.0 * sway)))
    return pose(body_dy=0.015 * breath, body_s=(1.0 + 0.03 * breath, 1.0 + 0.02 * breath, 1.0 + 0.03 * breath),
                head_r=head, arm_l=arm, arm_r=arm_r)


def run_pose(t, length=0.6):
    ph = 2.0 * math.pi * t / length
    s = math.sin(ph)
    legs = (RUN_LEG_SWING_DEG * s, -RUN_LEG_SWING_DEG * s)
    bounce = 0.06 * abs(math.cos(ph))            # up in the middle of each stride
    lean = q_mul(q_axis((1, 0, 0), RUN_LEAN_DEG), q_axis((0, 1, 0), -6.0 * s))
    arm_l = q_mul(q_axis((0, 0, 1), 18.0), q_axis((1, 0, 0), -RUN_ARM_SWING_DEG * s - 10.0))
    arm_r = mirror_q(q_mul(q_axis((0, 0, 1), 18.0), q_axis((1, 0, 0), RUN_ARM_SWING_DEG * s - 10.0)))
    head = q_euler(x_deg=-RUN_LEAN_DEG * 0.8, y_deg=5.0 * s)
    return pose(body_dy=bounce, body_r=lean, head_r=head, arm_l=arm_l, arm_r=arm_r, leg_swing=legs)


def attack_pose(t, length=0.8):
    u = t / length
    crouch = ease_in_out(min(1.0, u / 0.22)) * (1.0 - ease_in_out(max(0.0, min(1.0, (u - 0.22) / 0.12))))
    leap = bump(u, 0.22, 0.55)                   # in the air
    reach = ease_out_cubic(max(0.0, min(1.0, (u - 0.22) / 0.2)))
    back = ease_in_out(max(0.0, min(1.0, (u - 0.55) / 0.3)))   # from the swipe up into the "boo!"
    dz = 0.35 * reach * (1.0 - 0.55 * back)
    dy = -0.14 * crouch + 0.16 * leap
    lean = -6.0 * crouch + 26.0 * reach * (1.0 - back) + 6.0 * back
    # Arms: wound up overhead in the crouch, swiped down and forward in the pounce, then flung up
    # and out for the "boo!".
    start = run_pose(0.0)["ArmL"][1]
    arm = q_slerp(start, ATTACK_WIND, ease_in_out(min(1.0, u / 0.2)))
    arm = q_slerp(arm, ATTACK_SWIPE, ease_out_cubic(max(0.0, min(1.0, (u - 0.28) / 0.17))))
    arm = q_slerp(arm, ATTACK_BOO, back)
    head = q_euler(x_deg=-8.0 * reach * (1.0 - back) - 10.0 * back, z_deg=6.0 * back)
    start_pose = run_pose(0.0)
    p = pose(body_dy=dy, body_dz=dz, body_r=q_axis((1, 0, 0), lean), head_r=head, arm_l=arm,
             feet_dy=0.16 * leap)
    # Blend in from the run's first frame over the first tenth, so the switch from running is soft.
    w = ease_in_out(min(1.0, u / 0.1))
    return blend_pose(start_pose, p, w)


CLIPS = [
    ("Idle", 2.0, 24, True, lambda t: idle_pose(t, 2.0)),
    ("Run", 0.6, 16, True, lambda t: run_pose(t, 0.6)),
    ("Attack", 0.8, 24, False, lambda t: attack_pose(t, 0.8)),
]


def build():
    g = Gltf()
    mat = g.material("NightMonster")
    eyes = g.material("Eyes", emissive=EYE_GLOW)
    rest = idle_pose(0.0)
    idx = {}
    idx["Head"] = g.node("Head", mesh=g.mesh("Head", [(head_mesh(), mat), (eyes_mesh(), eyes)]),
                         translation=rest["Head"][0], rotation=rest["Head"][1])
    arm = arm_mesh()
    idx["ArmL"] = g.node("ArmL", mesh=g.mesh("ArmL", [(arm, mat)]), translation=rest["ArmL"][0], rotation=rest["ArmL"][1])
    idx["ArmR"] = g.node("ArmR", mesh=g.mesh("ArmR", [(arm.transformed(mat_scale(-1.0, 1.0, 1.0)), mat)]),
                         translation=rest["ArmR"][0], rotation=rest["ArmR"][1])
    idx["Body"] = g.node("Body", mesh=g.mesh("Body", [(body_mesh(), mat)]), translation=rest["Body"][0],
                         scale=rest["Body"][2], children=[idx["Head"], idx["ArmL"], idx["ArmR"]])
    leg = g.mesh("Leg", [(leg_mesh(), mat)])
    for name in ("LegL", "LegR"):
        idx[name] = g.node(name, mesh=leg, translation=rest[name][0])
    g.roots.append(g.node("Root", children=[idx["Body"], idx["LegL"], idx["LegR"]]))
    add_clips(g, idx, ANIMATED, CLIPS)
    return g


ALL = {"night_monster": build}
