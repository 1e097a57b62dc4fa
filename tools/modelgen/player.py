"""The photographer: a chibi character with a camera, built from rigid parts and posed by clips.

Index
  proportions and joints ........ constants below
  parts ......................... torso(), head(), arm(), leg(), camera(), photo card
  posing ........................ Pose, the arm solver, the pose functions per activity
  clips ......................... CLIPS table, sampled into LINEAR keys
  build() ....................... the glTF

Axes are glTF's: +Y up, the character faces +Z, its left hand is on +X. Every clip writes the
translation, rotation and scale of every animated node, so switching clips without a cross-fade
never leaves a part where the previous clip put it.
"""

import math

import palette as P
from animkit import (IDENT_Q, clip_channels, ease_in_out, ease_out_cubic, q_axis, q_from_basis, q_mul, q_rot,
                     trs_apply, v_add, v_cross, v_dot, v_len, v_lerp, v_scale, v_sub, v_unit)
from gltfbuild import Gltf
from meshkit import (Mesh, beam, bevel_box, blob, lathe, mat_chain, mat_rot_x, mat_rot_y, mat_translate,
                     shade, smoothstep)

# --- proportions (metres) ---

HEIGHT_M = 1.6
HIP_Y = 0.44                    # leg pivot; legs are stubby, about a quarter of the height
LEG_X = 0.1
SOLE_Y = -HIP_Y                 # leg space: the sole's underside, on the ground at rest...
SOLE_Z = (-0.09, 0.142)         # ...from heel to toe
NECK_Y = 0.97                   # head pivot; the head is the top third (0.97 .. 1.6)
SHOULDER_X = 0.245
SHOULDER_Y = 0.895
ARM_REACH_M = 0.33              # shoulder pivot to the centre of the hand (stubby arms)
ARM_MAX_STRETCH = 1.15          # arms may stretch this much to reach; more would look rubbery

# Camera positions in Body space (the Body pivot is at the hips).
CAM_CHEST = (0.0, 0.3, 0.245)           # resting on the chest, on its strap
CAM_EYE = (0.0, 0.755, 0.335)           # viewfinder in front of the eyes
CAM_CHEST_PITCH_DEG = 10.0              # tilted down a little when hanging
CAM_GRIP = ((0.11, -0.045, 0.0), (-0.11, -0.045, 0.0))   # where the hands hold it (L, R), camera space
SHRUG_RAISED = (-0.03, 0.035, 0.07)     # shoulders come in, forward and up when the camera is at the eye

# The printed photo, in Root space, tilted so the picture faces the character's eyes.
PHOTO_POS = (0.0, 0.96, 0.37)
PHOTO_TILT_DEG = 35.0
# Showing the photo: the character turns round to the camera that follows her and holds the print
# up, bigger than life and tilted back towards that camera (it hangs above and behind, about 20
# degrees up), so the player sees the picture instead of the character's back.
SHOW_TURN_DEG = 180.0
SHOW_POS = (0.0, 0.8, 0.38)
SHOW_TILT_DEG = -18.0
SHOW_CARD_SCALE = 1.7
LOOK_AT_VIEWER_DEG = 2.0
PHOTO_GRIP = ((0.135, -0.045, 0.0), (-0.135, -0.045, 0.0))   # card space (L, R)
CARD_HALF = (0.13, 0.155, 0.004)
PICTURE_HALF = 0.11             # the picture is square, like the cropped photo
PICTURE_OFFSET_Y = 0.028        # polaroid-style: a wider margin under the picture

WALK_LEG_SWING_DEG = 26.0
WALK_ARM_SWING_DEG = 24.0
WALK_ARM_SPREAD_DEG = 7.0
WALK_TWIST_DEG = 4.0
IDLE_BREATH_SCALE = 0.022       # Body y-scale at the top of a breath
LOOK_DOWN_AT_PHOTO_DEG = 14.0
LOOK_THROUGH_VIEWFINDER_DEG = 4.0


# --- parts ---

SHIRT = P.CORAL_RED
BACKPACK = P.MUSTARD
STRAP = shade(P.MUSTARD, 0.72)


def torso():
    m = lathe([(-0.07, 0.2, 0.16), (0.06, 0.215, 0.17), (0.3, 0.222, 0.172), (0.45, 0.19, 0.152), (0.53, 0.11, 0.095)],
              8, SHIRT, phase_deg=22.5)
    m.paint(lambda c, n, i: P.TROUSERS if c[1] < 0.03 else (shade(SHIRT, 1.04) if n[1] > 0.5 else SHIRT))
    # Neck, mostly hidden by the big head.
    m.extend(lathe([(0.46, 0.07, 0.065), (0.6, 0.065, 0.06)], 6, P.SKIN, cap_bottom=False))
    # Backpack with a flap and a pocket, on the back (-Z).
    m.extend(bevel_box((-0.165, 0.1, -0.3), (0.165, 0.47, -0.11), 0.04, BACKPACK))
    m.extend(bevel_box((-0.17, 0.34, -0.315), (0.17, 0.49, -0.12), 0.035, shade(BACKPACK, 0.9)))
    m.extend(bevel_box((-0.1, 0.13, -0.335), (0.1, 0.27, -0.2), 0.03, shade(BACKPACK, 0.94)))
    # Straps over the shoulders, ending on the upper chest.
    for sx in (1.0, -1.0):
        a = (sx * 0.12, 0.47, -0.15)
        b = (sx * 0.135, 0.535, -0.02)
        c = (sx * 0.14, 0.45, 0.145)
        m.extend(beam(a, b, 0.055, 0.02, STRAP))
        m.extend(beam(b, c, 0.055, 0.02, STRAP))
    # Camera strap round the neck, down to where the camera rests on the chest.
    for sx in (1.0, -1.0):
        top = (sx * 0.07, 0.51, 0.085)
        end = (sx * 0.085, 0.355, 0.24)
        m.extend(beam(top, end, 0.022, 0.012, P.CAMERA_BODY, up_hint=(0.0, 0.0, 1.0)))
    return m


HEAD_SIDES = 10
HEAD_PHASE_DEG = 18.0           # puts a vertex straight ahead, so each eye sits on its own flat facet
HEAD_PROFILE = [(0.03, 0.14), (0.09, 0.24), (0.17, 0.285), (0.33, 0.29), (0.45, 0.26), (0.53, 0.185), (0.58, 0.07)]
HEAD_DEPTH = 0.94               # a little shallower front-to-back than wide
HAIR_GROW = 1.06


EYE_Y = 0.245                   # head space


def head_ring_point(ring, angle_deg):
    y, r = HEAD_PROFILE[ring]
    a = math.radians(angle_deg)
    return (r * math.cos(a), y, -r * HEAD_DEPTH * math.sin(a))


def facet_frame(sx, ring_lo, ring_hi):
    """Matrix whose origin is the centre of a front facet of the head (x along it, z out of it)."""
    a0, a1 = (270.0, 306.0) if sx > 0 else (234.0, 270.0)
    A = head_ring_point(ring_lo, a0)
    B = head_ring_point(ring_lo, a1)
    D = head_ring_point(ring_hi, a0)
    C = head_ring_point(ring_hi, a1)
    n = v_unit(v_cross(v_sub(B, A), v_sub(D, A)))
    up = (0.0, 1.0, 0.0)
    y = v_unit(v_sub(up, v_scale(n, v_dot(up, n))))
    x = v_cross(y, n)
    o = v_scale(v_add(v_add(A, B), v_add(C, D)), 0.25)
    # Re-centre vertically on the 0.25 line so callers can place features by head-space height.
    o = v_add(o, v_scale(y, (0.25 - o[1]) / y[1]))
    return ((x[0], y[0], n[0], o[0]), (x[1], y[1], n[1], o[1]), (x[2], y[2], n[2], o[2]))


def hair_line(angle_deg):
    """Head-space height above which the hair shell is kept, by angle from straight ahead."""
    if angle_deg < 35.0:
        return 0.37                                  # fringe just above the eyebrows
    if angle_deg < 100.0:
        return 0.37 + (0.22 - 0.37) * (angle_deg - 35.0) / 65.0   # down over the ears
    return 0.22 + (0.08 - 0.22) * (angle_deg - 100.0) / 80.0      # and down the back


def fringe_lock(angle_deg, width, drop):
    """A flat triangular lock hanging from the hair line, hugging the forehead."""
    y0 = 0.37 + 0.03
    a = math.radians(angle_deg)
    r = 0.29 * HAIR_GROW * 1.005

    def on_head(da, y, grow):
        aa = a + da
        return (math.sin(aa) * r * grow, y, math.cos(aa) * r * HEAD_DEPTH * grow)
    half = width / (2.0 * r)
    left, right = on_head(-half, y0, 1.0), on_head(half, y0, 1.0)
    tip = on_head(0.0, y0 - drop - 0.03, 0.985)
    back = on_head(0.0, y0 + 0.01, 0.93)       # a little depth so it is a solid, not a card
    m = Mesh()
    m.tri(left, tip, right, P.HAIR)
    m.tri(left, back, tip, shade(P.HAIR, 0.9))
    m.tri(right, tip, back, shade(P.HAIR, 0.9))
    m.tri(left, right, back, P.HAIR)
    return m


def head():
    rings = [(y, r, r * HEAD_DEPTH) for (y, r) in HEAD_PROFILE]
    m = lathe(rings, HEAD_SIDES, P.SKIN, phase_deg=HEAD_PHASE_DEG)
    # Hair: the same shell grown a little, keeping the faces above a fringe line that is high at the
    # front and drops down the back of the head.
    hair_rings = [(0.02 + y * HAIR_GROW, r * HAIR_GROW, r * HAIR_GROW * HEAD_DEPTH) for (y, r) in HEAD_PROFILE[1:]]
    shell = lathe(hair_rings, HEAD_SIDES, P.HAIR, phase_deg=HEAD_PHASE_DEG, cap_bottom=False)
    hair = Mesh()
    for tri in shell.tris:
        p = tri[0]
        cy = sum(v[1] for v in p) / 3.0
        cz = sum(v[2] for v in p) / 3.0
        cx = sum(v[0] for v in p) / 3.0
        if cy > hair_line(math.degrees(math.atan2(abs(cx), cz))):
            hair.tris.append(tri)
    hair.paint(lambda c, n, i: shade(P.HAIR, 1.12) if n[1] > 0.6 else P.HAIR)
    m.extend(hair)
    # Three locks of fringe over the forehead break the bowl-cut edge.
    for (ang, width, drop) in ((-24.0, 0.06, 0.06), (4.0, 0.07, 0.075), (30.0, 0.055, 0.05)):
        m.extend(fringe_lock(ang, width, drop))
    # A little tuft on top.
    m.extend(lathe([(0.0, 0.05, 0.03), (0.09, 0.0, 0.0)], 4, P.HAIR).transformed(
        mat_chain(mat_translate(0.03, 0.6, 0.02), mat_rot_x(-25.0), mat_rot_y(30.0))))
    m.extend(face_features())
    return m


def face_features(smile=True, blush=True):
    """Two tall oval eyes with a glint, pink cheeks and a small smile, laid flat on the head's two
    front facets (a vertex of the head points straight ahead, so each eye has a facet of its own)."""
    m = Mesh()
    for sx in (1.0, -1.0):
        f = facet_frame(sx, 2, 3)
        eye = lathe([(-0.004, 0.021, 0.036), (0.006, 0.019, 0.034)], 8, P.INK).transformed(mat_rot_x(90.0))
        m.extend(eye, mat_chain(f, mat_translate(0.0, EYE_Y - 0.25, 0.0)))
        glint = lathe([(0.0, 0.007, 0.007), (0.008, 0.006, 0.006)], 6, P.WHITE).transformed(mat_rot_x(90.0))
        m.extend(glint, mat_chain(f, mat_translate(0.006, EYE_Y - 0.25 + 0.013, 0.004)))
        if blush:
            cheek = lathe([(-0.002, 0.026, 0.016), (0.003, 0.024, 0.014)], 8, P.BLUSH).transformed(mat_rot_x(90.0))
            m.extend(cheek, mat_chain(f, mat_translate(sx * 0.035, EYE_Y - 0.25 - 0.058, 0.0)))
        if smile:
            # Half a smile per facet, meeting at the ridge.
            a = (-sx * 0.086, EYE_Y - 0.25 - 0.062, 0.002)
            b = (-sx * 0.06, EYE_Y - 0.25 - 0.054, 0.002)
            m.extend(beam(a, b, 0.012, 0.006, P.INK, up_hint=(0.0, 0.0, 1.0)), f)
    return m


def arm():
    m = blob((0.0, 0.0, 0.0), (0.085, 0.085, 0.085), 1, SHIRT)
    m.extend(lathe([(-0.17, 0.07, 0.07), (-0.02, 0.08, 0.08)], 8, SHIRT, cap_top=False))
    m.extend(lathe([(-0.3, 0.05, 0.05), (-0.15, 0.056, 0.056)], 7, P.SKIN, cap_top=False))
    m.extend(blob((0.0, -ARM_REACH_M, 0.0), (0.064, 0.07, 0.064), 1, P.SKIN))
    return m


def leg():
    m = lathe([(-0.36, 0.075, 0.075), (-0.1, 0.085, 0.085), (0.03, 0.09, 0.09)], 8, P.TROUSERS, phase_deg=22.5)
    m.extend(bevel_box((-0.072, -0.425, -0.085), (0.072, -0.33, 0.135), 0.03, P.SHOE))
    m.extend(bevel_box((-0.076, SOLE_Y, SOLE_Z[0]), (0.076, -0.405, SOLE_Z[1]), 0.012, P.PANEL))
    return m


def camera():
    m = bevel_box((-0.1, -0.06, -0.04), (0.1, 0.06, 0.04), 0.016, P.CAMERA_BODY)
    m.extend(bevel_box((-0.034, 0.035, -0.03), (0.034, 0.086, 0.026), 0.012, P.CAMERA_TRIM))
    # Shutter button on the right-hand top, where the index finger would be.
    m.extend(lathe([(0.05, 0.015, 0.015), (0.074, 0.015, 0.015)], 6, P.CORAL_RED).transformed(
        mat_translate(-0.066, 0.0, 0.0)))
    lens = lathe([(0.034, 0.052, 0.052), (0.08, 0.052, 0.052), (0.087, 0.043, 0.043)], 10, P.CAMERA_TRIM)
    lens.paint(lambda c, n, i: P.LENS_GLASS if n[1] > 0.9 else (P.CAMERA_TRIM if n[1] < 0.5 else shade(P.CAMERA_TRIM, 1.15)))
    m.extend(lens.transformed(mat_rot_x(90.0)))
    # A white highlight dot on the glass sells "lens" at a glance.
    m.extend(lathe([(0.0, 0.009, 0.009), (0.004, 0.008, 0.008)], 6, P.WHITE).transformed(
        mat_chain(mat_translate(0.016, 0.016, 0.085), mat_rot_x(90.0))))
    return m


def photo_card():
    hx, hy, hz = CARD_HALF
    return bevel_box((-hx, -hy, -hz), (hx, hy, hz), 0.002, P.WHITE)


def photo_picture():
    """Square picture on both faces of the card, UVs per glTF ((0,0) = image top-left as seen)."""
    s = PICTURE_HALF
    z = CARD_HALF[2] + 0.0015
    m = Mesh()
    # Front (+Z): the viewer's right is +X.
    m.quad((-s, -s, z), (s, -s, z), (s, s, z), (-s, s, z), P.WHITE, uv=((0, 1), (1, 1), (1, 0), (0, 0)))
    # Back (-Z), facing the character: the viewer's right is -X.
    m.quad((s, -s, -z), (-s, -s, -z), (-s, s, -z), (s, s, -z), P.WHITE, uv=((0, 1), (1, 1), (1, 0), (0, 0)))
    return m


# --- posing ---

ANIMATED = ["Root", "Body", "Head", "ArmL", "ArmR", "LegL", "LegR", "Camera", "PhotoCard"]
REST = {
    "Root": ((0.0, 0.0, 0.0), IDENT_Q, (1.0, 1.0, 1.0)),
    "Body": ((0.0, HIP_Y, 0.0), IDENT_Q, (1.0, 1.0, 1.0)),
    "Head": ((0.0, NECK_Y, 0.0), IDENT_Q, (1.0, 1.0, 1.0)),
    "ArmL": ((SHOULDER_X, SHOULDER_Y, 0.0), IDENT_Q, (1.0, 1.0, 1.0)),
    "ArmR": ((-SHOULDER_X, SHOULDER_Y, 0.0), IDENT_Q, (1.0, 1.0, 1.0)),
    "LegL": ((LEG_X, HIP_Y, 0.0), IDENT_Q, (1.0, 1.0, 1.0)),
    "LegR": ((-LEG_X, HIP_Y, 0.0), IDENT_Q, (1.0, 1.0, 1.0)),
    "Camera": (CAM_CHEST, q_axis((1, 0, 0), CAM_CHEST_PITCH_DEG), (1.0, 1.0, 1.0)),
    "PhotoCard": (PHOTO_POS, q_axis((1, 0, 0), PHOTO_TILT_DEG), (0.0, 0.0, 0.0)),
}


def aim_arm(shoulder, target, slide=(0.0, -1.0, 0.0)):
    """Rotation (and y-stretch) that puts the hand centre on target, seen from the shoulder pivot.

    A target closer than the reach is slid along `slide` until the straight arm fits; a farther one
    is reached by stretching up to ARM_MAX_STRETCH.
    """
    d = v_sub(target, shoulder)
    dist = v_len(d)
    stretch = 1.0
    if dist < ARM_REACH_M:
        dv = v_dot(d, slide)
        s = -dv + math.sqrt(max(0.0, dv * dv - dist * dist + ARM_REACH_M * ARM_REACH_M))
        d = v_add(d, v_scale(slide, s))
    else:
        stretch = min(dist / ARM_REACH_M, ARM_MAX_STRETCH)
    y_axis = v_unit(v_scale(d, -1.0))            # the arm's +Y points from the hand to the shoulder
    ref = (0.0, 0.3, 1.0)
    z_axis = v_sub(ref, v_scale(y_axis, v_dot(ref, y_axis)))
    z_axis = v_unit(z_axis)
    x_axis = v_cross(y_axis, z_axis)
    return q_from_basis(x_axis, y_axis, z_axis), stretch


class Pose:
    """A full pose: body frame, camera in body space, hands either on a target or swinging."""

    def __init__(self):
        self.body_t = REST["Body"][0]
        self.body_r = IDENT_Q
        self.body_s = (1.0, 1.0, 1.0)
        self.head_r = IDENT_Q                   # relative to the body
        self.shrug = (0.0, 0.0, 0.0)            # shoulder offset in body space
        self.cam_t = CAM_CHEST
        self.cam_r = q_axis((1, 0, 0), CAM_CHEST_PITCH_DEG)
        self.hand_targets = None                # (left, right) in root space, or None to swing
        self.arm_swing = (0.0, 0.0)             # degrees about X when swinging (L, R)
        self.leg_swing = (0.0, 0.0)
        self.leg_dy = 0.0
        self.card_t = PHOTO_POS
        self.card_r = q_axis((1, 0, 0), PHOTO_TILT_DEG)
        self.card_s = 0.0
        self.turn_deg = 0.0                     # the whole figure about Y (Root)

    def body_point(self, p_body):
        return trs_apply(self.body_t, self.body_r, self.body_s, p_body)

    def camera_point(self, p_cam):
        return self.body_point(v_add(self.cam_t, q_rot(self.cam_r, p_cam)))

    def card_point(self, p_card):
        return v_add(self.card_t, q_rot(self.card_r, v_scale(p_card, max(self.card_s, 1e-3))))

    def channels(self):
        out = {}
        out["Root"] = ((0.0, 0.0, 0.0), q_axis((0, 1, 0), self.turn_deg), (1.0, 1.0, 1.0))
        out["Body"] = (self.body_t, self.body_r, self.body_s)
        neck = self.body_point((0.0, NECK_Y - HIP_Y, 0.0))
        out["Head"] = (neck, q_mul(self.body_r, self.head_r), (1.0, 1.0, 1.0))
        for k, (name, sx) in enumerate((("ArmL", 1.0), ("ArmR", -1.0))):
            shoulder = self.body_point(v_add((sx * SHOULDER_X, SHOULDER_Y - HIP_Y, 0.0),
                                             (sx * self.shrug[0], self.shrug[1], self.shrug[2])))
            if self.hand_targets is not None:
                r, stretch = aim_arm(shoulder, self.hand_targets[k])
                out[name] = (shoulder, r, (1.0, stretch, 1.0))
            else:
                spread = q_axis((0, 0, 1), sx * WALK_ARM_SPREAD_DEG)
                r = q_mul(self.body_r, q_mul(spread, q_axis((1, 0, 0), self.arm_swing[k])))
                out[name] = (shoulder, r, (1.0, 1.0, 1.0))
        for k, (name, sx) in enumerate((("LegL", 1.0), ("LegR", -1.0))):
            out[name] = ((sx * LEG_X, HIP_Y + self.leg_dy, 0.0), q_axis((1, 0, 0), self.leg_swing[k]), (1.0, 1.0, 1.0))
        out["Camera"] = (self.cam_t, self.cam_r, (1.0, 1.0, 1.0))
        out["PhotoCard"] = (self.card_t, self.card_r, (self.card_s,) * 3)
        return out


def hands_on_camera(pose):
    return (pose.camera_point(CAM_GRIP[0]), pose.camera_point(CAM_GRIP[1]))


def hands_on_card(pose):
    return (pose.card_point(PHOTO_GRIP[0]), pose.card_point(PHOTO_GRIP[1]))


def breathe(pose, b):
    pose.body_s = (1.0 + 0.3 * IDLE_BREATH_SCALE * b, 1.0 + IDLE_BREATH_SCALE * b, 1.0 + 0.3 * IDLE_BREATH_SCALE * b)


def idle_pose(t, length=2.0):
    p = Pose()
    ph = 2.0 * math.pi * t / length
    breathe(p, 0.5 - 0.5 * math.cos(ph))
    p.head_r = q_mul(q_axis((0, 1, 0), 2.5 * math.sin(ph)), q_axis((0, 0, 1), 1.5 * math.sin(ph)))
    p.hand_targets = hands_on_camera(p)
    return p


def lowest_sole(swing_deg):
    """Leg-space height of the lowest sole corner of both legs when they swing by +-swing_deg."""
    low = 0.0
    for th in (math.radians(swing_deg), -math.radians(swing_deg)):
        for z in SOLE_Z:
            low = min(low, SOLE_Y * math.cos(th) - z * math.sin(th))
    return low


def walk_pose(t, length=0.8):
    p = Pose()
    ph = 2.0 * math.pi * t / length
    s = math.sin(ph)
    leg = WALK_LEG_SWING_DEG * s
    p.leg_swing = (leg, -leg)
    # Rigid legs pivot at the hip: lower the hips until the lowest sole corner (heel or toe) touches.
    dy = -lowest_sole(leg) - HIP_Y
    p.leg_dy = dy
    p.body_t = (0.0, HIP_Y + dy, 0.0)
    p.body_r = q_axis((0, 1, 0), -WALK_TWIST_DEG * s)
    p.head_r = q_axis((0, 1, 0), WALK_TWIST_DEG * 0.8 * s)   # the head keeps looking ahead
    arm = WALK_ARM_SWING_DEG * s
    p.arm_swing = (-arm, arm)
    p.cam_r = q_mul(q_axis((0, 0, 1), 5.0 * s), q_axis((1, 0, 0), CAM_CHEST_PITCH_DEG + 4.0 * math.sin(2.0 * ph)))
    return p


def raise_pose(u):
    """u: 0 = idle with the camera on the chest, 1 = camera at the eye."""
    p = Pose()
    e = ease_in_out(u)
    p.cam_t = v_add(v_lerp(CAM_CHEST, CAM_EYE, e), (0.0, 0.0, 0.06 * math.sin(math.pi * e)))
    p.cam_r = q_axis((1, 0, 0), CAM_CHEST_PITCH_DEG * (1.0 - e))
    p.shrug = v_scale(SHRUG_RAISED, e)
    p.head_r = q_axis((1, 0, 0), LOOK_THROUGH_VIEWFINDER_DEG * e)
    p.hand_targets = hands_on_camera(p)
    return p


def hold_pose(t, length=2.0):
    p = raise_pose(1.0)
    ph = 2.0 * math.pi * t / length
    breathe(p, 0.3 * (0.5 - 0.5 * math.cos(ph)))
    p.cam_t = v_add(CAM_EYE, (0.008 * math.sin(ph), 0.004 * math.sin(2.0 * ph), 0.0))
    p.cam_r = q_mul(q_axis((0, 1, 0), 1.5 * math.sin(ph)), q_axis((0, 0, 1), 1.0 * math.sin(2.0 * ph)))
    p.body_r = q_axis((0, 1, 0), 1.0 * math.sin(ph))
    p.hand_targets = hands_on_camera(p)
    return p


def photo_pose(u, card_scale=None):
    """u: 0 = holding the camera at the eye, 1 = turned round, holding the printed photo up to
    the following camera."""
    p = Pose()
    e = ease_out_cubic(u)
    cam = raise_pose(1.0)
    p.cam_t = v_lerp(CAM_EYE, CAM_CHEST, e)
    p.cam_r = q_axis((1, 0, 0), CAM_CHEST_PITCH_DEG * e)
    p.shrug = v_scale(SHRUG_RAISED, 1.0 - e)
    p.head_r = q_axis((1, 0, 0), LOOK_THROUGH_VIEWFINDER_DEG + (LOOK_AT_VIEWER_DEG - LOOK_THROUGH_VIEWFINDER_DEG) * e)
    p.turn_deg = SHOW_TURN_DEG * ease_in_out(smoothstep(0.0, 0.85, u))
    # The card comes out of the camera and grows into the hands.
    eye_cam = cam.camera_point((0.0, 0.0, 0.05))
    p.card_t = v_lerp(eye_cam, SHOW_POS, e)
    p.card_r = q_axis((1, 0, 0), SHOW_TILT_DEG)
    grow = ease_out_cubic(smoothstep(0.1, 1.0, u)) if card_scale is None else card_scale
    p.card_s = SHOW_CARD_SCALE * grow
    held = Pose()
    held.card_t, held.card_r, held.card_s = SHOW_POS, p.card_r, SHOW_CARD_SCALE
    start, end = hands_on_camera(cam), hands_on_card(held)
    p.hand_targets = (v_lerp(start[0], end[0], e), v_lerp(start[1], end[1], e))
    return p


def continue_pose(u):
    """Photo put away (shrinks first), camera back at the eye."""
    p = photo_pose(1.0 - ease_in_out(u), card_scale=1.0 - smoothstep(0.0, 0.5, u))
    return p


def lower_from_photo_pose(u):
    """Photo put away while turning back, camera left on the chest: ends in the idle pose."""
    e = ease_in_out(u)
    p = Pose()
    photo = photo_pose(1.0)
    p.head_r = q_axis((1, 0, 0), LOOK_AT_VIEWER_DEG * (1.0 - e))
    p.turn_deg = SHOW_TURN_DEG * (1.0 - e)
    p.card_t = SHOW_POS
    p.card_r = photo.card_r
    p.card_s = SHOW_CARD_SCALE * (1.0 - smoothstep(0.0, 0.45, u))
    start = hands_on_card(photo)
    end = hands_on_camera(p)
    p.hand_targets = (v_lerp(start[0], end[0], e), v_lerp(start[1], end[1], e))
    return p


# name: (length s, keys, loops, pose(t) -> Pose)
CLIPS = [
    ("Idle", 2.0, 16, True, lambda t: idle_pose(t, 2.0)),
    ("Walk", 0.8, 16, True, lambda t: walk_pose(t, 0.8)),
    ("RaiseCamera", 0.4, 8, False, lambda t: raise_pose(t / 0.4)),
    ("HoldCamera", 2.0, 16, True, lambda t: hold_pose(t, 2.0)),
    ("LowerCamera", 0.4, 8, False, lambda t: raise_pose(1.0 - t / 0.4)),
    ("ShowPhoto", 0.6, 12, False, lambda t: photo_pose(t / 0.6)),
    ("ContinuePhoto", 0.4, 8, False, lambda t: continue_pose(t / 0.4)),
    ("LowerWithPhoto", 0.5, 10, False, lambda t: lower_from_photo_pose(t / 0.5)),
]


def build():
    g = Gltf()
    mat = g.material("Player")
    photo_mat = g.material("PhotoMaterial")
    idx = {}
    idx["Camera"] = g.node("Camera", mesh=g.mesh("Camera", [(camera(), mat)]),
                           translation=REST["Camera"][0], rotation=REST["Camera"][1])
    idx["Body"] = g.node("Body", mesh=g.mesh("Body", [(torso(), mat)]), translation=REST["Body"][0],
                         children=[idx["Camera"]])
    idx["Head"] = g.node("Head", mesh=g.mesh("Head", [(head(), mat)]), translation=REST["Head"][0])
    arm_mesh = g.mesh("Arm", [(arm(), mat)])
    leg_mesh = g.mesh("Leg", [(leg(), mat)])
    rest_pose = idle_pose(0.0).channels()
    for name in ("ArmL", "ArmR"):
        t, r, s = rest_pose[name]
        idx[name] = g.node(name, mesh=arm_mesh, translation=t, rotation=r, scale=s)
    for name in ("LegL", "LegR"):
        idx[name] = g.node(name, mesh=leg_mesh, translation=REST[name][0])
    picture = g.node("PhotoPicture", mesh=g.mesh("PhotoPicture", [(photo_picture(), photo_mat)]),
                     translation=(0.0, PICTURE_OFFSET_Y, 0.0))
    idx["PhotoCard"] = g.node("PhotoCard", mesh=g.mesh("PhotoCard", [(photo_card(), mat)]),
                              translation=REST["PhotoCard"][0], rotation=REST["PhotoCard"][1],
                              scale=REST["PhotoCard"][2], children=[picture])
    root = g.node("Root", children=[idx["Body"], idx["Head"], idx["ArmL"], idx["ArmR"], idx["LegL"], idx["LegR"],
                                    idx["PhotoCard"]])
    idx["Root"] = root
    g.roots.append(root)
    for (name, length, segments, loops, fn) in CLIPS:
        g.animation(name, clip_channels(idx, ANIMATED, length, segments, loops, lambda t, f=fn: f(t).channels()))
    return g
