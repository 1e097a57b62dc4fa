"""The meadow's people: the girl, the bird-watcher, the fisher, the elder and two walkers.

Built like the photographer (player.py): the same chibi proportions, big head with the same face,
stubby limbs, no fingers, rigid parts posed by clips. What differs is the outfit: clothes, hair,
hats and the one thing each of them carries.

Nodes: Root -> Body (-> Binoculars for the bird-watcher), Head, ArmL, ArmR (-> Rod, Stick or
PeaceSign), LegL, LegR. Limbs pivot at their joints, the origin is at the feet. Clips (every clip
keys translation, rotation and scale of every animated node, as the player's do):
  Idle 2 s loop, Walk 0.8 s loop (soles kept on the ground),
  Talk 1.2 s once: a gesture of their own (wave, point at the sky, "this big!", a raised finger);
       starts and ends on Idle's first pose, so it can go straight back to Idle
  girl only: Pose 0.5 s once, from Idle's first pose into a cheerful photo pose (arm up with a
       peace sign, a kicked-back foot, head tilted) and holds; PoseHold 1.2 s loop, the held pose
       breathing, starting on Pose's last frame; PeaceSign (two stubby fingers on her right hand)
       is at scale 0 except in these two clips.
Axes are glTF's: +Y up, facing +Z, their left hand on +X.
"""

import math

import palette as P
import player as PL
from animkit import (IDENT_Q, ONE, add_clips, arm_towards, bump, ease_in_out, ease_out_back, q_axis, q_euler, q_mul,
                     q_rot, q_slerp, trs_apply, v_add, v_scale, v_sub, v_unit)
from gltfbuild import Gltf
from meshkit import (Mesh, beam, bevel_box, blob, flat_ring, hex_rgba, lathe, mat_chain, mat_frame, mat_rot_x, mat_rot_y,
                     mat_translate, octa, shade, tube)

# Proportions are the photographer's, so the whole cast stands together.
HIP_Y, LEG_X, NECK_Y = PL.HIP_Y, PL.LEG_X, PL.NECK_Y
SHOULDER_X, SHOULDER_Y, ARM_REACH_M = PL.SHOULDER_X, PL.SHOULDER_Y, PL.ARM_REACH_M
HAND = (0.0, -ARM_REACH_M, 0.0)            # the hand's centre in arm space

WALK_LEG_SWING_DEG = 26.0
WALK_ARM_SWING_DEG = 24.0
ARM_SPREAD_DEG = 7.0
IDLE_BREATH_SCALE = 0.022

# Derived tones for the cast (chosen to sit with the day palette).
SKIN_DEEP = hex_rgba("#C68E6A")
HAIR_BLACK = hex_rgba("#3A302C")
HAIR_AUBURN = hex_rgba("#8A4B32")
HAIR_WHITE = hex_rgba("#F4F1EA")
KHAKI = hex_rgba("#CDB98C")
GREY_TROUSERS = hex_rgba("#7F8288")
BOOT_GREEN = hex_rgba("#3F7A5A")
DENIM = P.TROUSERS
METAL_DARK = P.CAMERA_BODY


# Every character: colours and which pieces they wear. Missing keys take the defaults below.
CAST = {
    "girl": dict(skin=P.SKIN, shirt=P.MUSTARD, dress=True, legs="bare", shoe=P.CORAL_RED, sock=P.WHITE,
                 hair=P.HAIR, hair_style="pigtails", ribbon=P.CORAL_RED, sleeve="puff", gesture="wave",
                 collar=P.WHITE),
    "birdwatcher": dict(skin=P.SKIN, shirt=KHAKI, vest=P.LEAF_DARK, trousers=P.WOOD_DARK, shoe=P.SHOE,
                        hair=HAIR_BLACK, hair_style="short", hat="sun", hat_col=P.SAND, band=P.LEAF_DARK,
                        gesture="point_up", carry="binoculars"),
    "fisher": dict(skin=SKIN_DEEP, shirt=P.BLUE, trousers=KHAKI, legs="boots", shoe=BOOT_GREEN, hair=HAIR_BLACK,
                   hair_style="short", hat="bucket", hat_col=P.MUSTARD, gesture="wide", carry="rod"),
    "elder": dict(skin=P.SKIN, shirt=P.CORAL_RED, trousers=GREY_TROUSERS, shoe=P.SHOE, hair=HAIR_WHITE,
                  hair_style="elder", beard=True, buttons=P.MUSTARD, collar=P.PANEL, gesture="finger",
                  carry="stick", hunch_deg=9.0, stride=0.65),
    "walker_a": dict(skin=P.SKIN, shirt=P.LEAF_LIGHT, trousers=DENIM, shoe=P.SHOE, hair=P.HAIR, hair_style="short",
                     hat="cap", hat_col=P.WOOD_DARK, scarf=P.CORAL_RED, gesture="wave"),
    "walker_b": dict(skin=SKIN_DEEP, shirt=P.FLOWER_PINK, coat=True, trousers=P.INK, shoe=P.SHOE, hair=HAIR_AUBURN,
                     hair_style="bun", bag=P.SAND, gesture="wave"),
}
DEFAULTS = dict(dress=False, coat=False, legs="trousers", trousers=DENIM, sock=P.WHITE, ribbon=None, sleeve="short",
                vest=None, hat=None, hat_col=None, band=None, beard=False, buttons=None, collar=None, scarf=None,
                bag=None, carry=None, hunch_deg=0.0, stride=1.0)


def outfit(name):
    o = dict(DEFAULTS)
    o.update(CAST[name])
    return o


# --- parts ---


def torso(o):
    shirt = o["shirt"]
    m = lathe([(-0.07, 0.2, 0.16), (0.06, 0.215, 0.17), (0.3, 0.222, 0.172), (0.45, 0.19, 0.152), (0.53, 0.11, 0.095)],
              8, shirt, phase_deg=22.5)
    low = shirt if (o["dress"] or o["coat"]) else o["trousers"]
    m.paint(lambda c, n, i: low if c[1] < 0.03 else (shade(shirt, 1.04) if n[1] > 0.5 else shirt))
    m.extend(lathe([(0.46, 0.07, 0.065), (0.6, 0.065, 0.06)], 6, o["skin"], cap_bottom=False))
    if o["dress"]:
        # A skirt flaring out over the hips, with a band of the shirt colour one step darker.
        skirt = lathe([(-0.2, 0.27, 0.235), (-0.12, 0.26, 0.225), (0.02, 0.215, 0.175), (0.08, 0.205, 0.165)], 8,
                      o["shirt"], phase_deg=22.5)
        skirt.paint(lambda c, n, i: shade(o["shirt"], 0.86) if c[1] < -0.15 else o["shirt"])
        m.extend(skirt)
    if o["coat"]:
        coat = lathe([(-0.26, 0.255, 0.225), (-0.05, 0.228, 0.19), (0.1, 0.22, 0.175)], 8, o["shirt"], phase_deg=22.5)
        m.extend(coat)
        for y in (0.12, 0.24, 0.36):      # big toggles down the front
            m.extend(octa((0.0, y, 0.178), (0.022, 0.022, 0.014), P.PANEL))
        m.extend(beam((0.0, -0.24, 0.215), (0.0, 0.44, 0.168), 0.012, 0.006, shade(o["shirt"], 0.8),
                      up_hint=(0.0, 0.0, 1.0)))
    if o["collar"] is not None:
        for sx in (1.0, -1.0):
            m.extend(beam((sx * 0.02, 0.5, 0.1), (sx * 0.1, 0.47, 0.12), 0.07, 0.018, o["collar"], up_hint=(0.0, 0.0, 1.0)))
    if o["buttons"] is not None:
        for y in (0.1, 0.2, 0.3, 0.4):
            m.extend(octa((0.0, y, 0.176), (0.018, 0.018, 0.012), o["buttons"]))
        m.extend(beam((0.0, -0.06, 0.168), (0.0, 0.46, 0.157), 0.012, 0.006, shade(o["shirt"], 0.82),
                      up_hint=(0.0, 0.0, 1.0)))
    if o["vest"] is not None:
        # A sleeveless vest: a shell over the chest and back, with four pockets.
        vest = lathe([(0.0, 0.224, 0.176), (0.3, 0.231, 0.18), (0.45, 0.198, 0.158)], 8, o["vest"], phase_deg=22.5,
                     cap_bottom=False, cap_top=False)
        m.extend(vest)
        for (x, y) in ((0.09, 0.12), (-0.09, 0.12), (0.1, 0.3), (-0.1, 0.3)):
            m.extend(bevel_box((x - 0.05, y - 0.05, 0.165), (x + 0.05, y + 0.04, 0.2), 0.01, shade(o["vest"], 0.88)))
    if o["scarf"] is not None:
        m.extend(lathe([(0.43, 0.13, 0.115), (0.5, 0.125, 0.11), (0.55, 0.1, 0.09)], 8, o["scarf"]))
        m.extend(beam((0.06, 0.46, 0.14), (0.08, 0.26, 0.19), 0.075, 0.025, o["scarf"]))
        m.extend(beam((0.08, 0.26, 0.19), (0.085, 0.22, 0.195), 0.08, 0.028, shade(o["scarf"], 0.85)))
    if o["bag"] is not None:
        # A tote bag on the left shoulder, hanging at the hip.
        m.extend(beam((0.13, 0.5, -0.04), (0.25, 0.08, 0.06), 0.03, 0.012, shade(o["bag"], 0.75)))
        m.extend(bevel_box((0.22, -0.12, -0.08), (0.3, 0.12, 0.15), 0.025, o["bag"]))
    if o["carry"] == "binoculars":
        for sx in (1.0, -1.0):
            m.extend(beam((sx * 0.07, 0.51, 0.085), (sx * 0.07, 0.33, 0.22), 0.02, 0.012, METAL_DARK,
                          up_hint=(0.0, 0.0, 1.0)))
    return m


def hair_keep(style, angle_deg, y):
    """Whether a face of the hair shell at this angle from straight ahead and head-space height stays."""
    if style == "elder":
        return False                    # a bald, shiny crown; the white tufts are blobs (see hair())
    if style == "pigtails":
        line = 0.37 if angle_deg < 35.0 else (0.37 + (0.16 - 0.37) * (angle_deg - 35.0) / 65.0 if angle_deg < 100.0
                                             else 0.16 + (0.04 - 0.16) * (angle_deg - 100.0) / 80.0)
        return y > line
    return y > PL.hair_line(angle_deg)


def hair(o):
    style, col = o["hair_style"], o["hair"]
    rings = [(0.02 + y * PL.HAIR_GROW, r * PL.HAIR_GROW, r * PL.HAIR_GROW * PL.HEAD_DEPTH) for (y, r) in PL.HEAD_PROFILE[1:]]
    shell = lathe(rings, PL.HEAD_SIDES, col, phase_deg=PL.HEAD_PHASE_DEG, cap_bottom=False)
    m = Mesh()
    for tri in shell.tris:
        p = tri[0]
        cx, cy, cz = (sum(v[k] for v in p) / 3.0 for k in range(3))
        if hair_keep(style, math.degrees(math.atan2(abs(cx), cz)), cy):
            m.tris.append(tri)
    m.paint(lambda c, n, i: shade(col, 1.12) if n[1] > 0.6 else col)
    if style != "elder" and o["hat"] is None:
        for (ang, width, drop) in ((-24.0, 0.06, 0.06), (4.0, 0.07, 0.075), (30.0, 0.055, 0.05)):
            lock = PL.fringe_lock(ang, width, drop)
            m.extend(lock.paint(lambda c, n, i: col if n[1] >= -0.2 else shade(col, 0.9)))
    if style == "pigtails":
        for sx in (1.0, -1.0):
            m.extend(blob((sx * 0.35, 0.27, -0.04), (0.09, 0.13, 0.09), 1, col, seed=501))
            m.extend(blob((sx * 0.38, 0.14, -0.05), (0.065, 0.085, 0.065), 1, shade(col, 0.95), seed=502))
            m.extend(lathe([(0.0, 0.05, 0.05), (0.04, 0.05, 0.05)], 6, o["ribbon"]).transformed(
                mat_chain(mat_translate(sx * 0.335, 0.37, -0.04), mat_rot_x(-5.0))))
            for k in (1.0, -1.0):     # a little bow: two flat diamonds either side of the knot
                m.extend(octa((sx * 0.335, 0.415, -0.04 + k * 0.045), (0.016, 0.032, 0.04), o["ribbon"]))
    if style == "bun":
        m.extend(blob((0.0, 0.6, -0.12), (0.11, 0.1, 0.1), 1, col, seed=503))
        m.extend(lathe([(0.0, 0.07, 0.07), (0.03, 0.068, 0.068)], 8, shade(col, 0.8)).transformed(
            mat_chain(mat_translate(0.0, 0.55, -0.1), mat_rot_x(-35.0))))
    if style == "elder":
        # Fluffy white tufts over the ears and round the back, white eyebrows, and a soft beard
        # under a moustache (the mouth hides in it).
        for k, (yaw, y, r) in enumerate(((75.0, 0.27, 0.085), (105.0, 0.3, 0.09), (140.0, 0.3, 0.09), (180.0, 0.28, 0.095))):
            for sx in ((1.0, -1.0) if yaw < 180.0 else (1.0,)):
                a = math.radians(yaw)
                c = (sx * math.sin(a) * 0.285, y, math.cos(a) * 0.285 * PL.HEAD_DEPTH)
                m.extend(blob(c, (r, r * 1.1, r), 1, col, seed=520 + k, jitter=0.08))
        for sx in (1.0, -1.0):
            f = PL.facet_frame(sx, 2, 3)
            m.extend(beam((-0.022, 0.036, 0.006), (0.026, 0.046, 0.006), 0.02, 0.012, col, up_hint=(0.0, 0.0, 1.0)), f)
        m.extend(blob((0.0, 0.075, 0.17), (0.2, 0.115, 0.12), 1, col, seed=504, jitter=0.06))
        m.extend(blob((0.0, -0.01, 0.19), (0.11, 0.08, 0.08), 1, shade(col, 0.96), seed=505, jitter=0.06))
        for sx in (1.0, -1.0):
            m.extend(blob((sx * 0.05, 0.178, 0.262), (0.058, 0.024, 0.03), 0, col))
    return m


def hat(o):
    kind, col = o["hat"], o["hat_col"]
    m = Mesh()
    if kind == "sun":
        # A bird-watcher's sun hat: round crown, wide brim, a band.
        m.extend(lathe([(0.44, 0.27, 0.255), (0.56, 0.255, 0.24), (0.66, 0.2, 0.19), (0.69, 0.12, 0.11)], 10, col,
                       phase_deg=18.0))
        m.extend(flat_ring((0.0, 0.0, 0.0), 0.2, 0.43, 0.43, 0.455, 14, shade(col, 0.95)))
        m.extend(lathe([(0.45, 0.276, 0.261), (0.51, 0.266, 0.251)], 10, o["band"], phase_deg=18.0))
    elif kind == "bucket":
        # Sits high on the head so the brim clears the eyes.
        m.extend(lathe([(0.46, 0.3, 0.285), (0.64, 0.26, 0.245), (0.69, 0.2, 0.19)], 10, col, phase_deg=18.0))
        brim = lathe([(0.4, 0.4, 0.38), (0.42, 0.4, 0.38), (0.47, 0.3, 0.285), (0.49, 0.29, 0.275)], 10,
                      shade(col, 0.92), phase_deg=18.0)
        m.extend(brim)
        m.extend(lathe([(0.48, 0.302, 0.287), (0.53, 0.296, 0.281)], 10, shade(col, 0.78), phase_deg=18.0))
    elif kind == "cap":
        m.extend(blob((0.0, 0.5, -0.01), (0.3, 0.13, 0.29), 1, col, seed=511, flatten_below=-0.4))
        m.extend(bevel_box((-0.17, 0.44, 0.2), (0.17, 0.47, 0.36), 0.012, shade(col, 0.85)))
        m.extend(octa((0.0, 0.63, 0.0), (0.03, 0.02, 0.03), shade(col, 0.85)))
    return m


def head(o):
    rings = [(y, r, r * PL.HEAD_DEPTH) for (y, r) in PL.HEAD_PROFILE]
    m = lathe(rings, PL.HEAD_SIDES, o["skin"], phase_deg=PL.HEAD_PHASE_DEG)
    m.extend(hair(o))
    if o["hat"] is not None:
        m.extend(hat(o))
    m.extend(PL.face_features(smile=not o["beard"], blush=True))
    # Ears peek out under the hats.
    if o["hat"] is not None:
        for sx in (1.0, -1.0):
            m.extend(blob((sx * 0.285, 0.25, -0.01), (0.035, 0.05, 0.03), 0, shade(o["skin"], 0.95)))
    return m


def arm(o):
    sleeve = o["shirt"]
    m = blob((0.0, 0.0, 0.0), (0.085, 0.085, 0.085), 1, sleeve)
    if o["sleeve"] == "puff":
        m.extend(blob((0.0, -0.05, 0.0), (0.095, 0.09, 0.095), 1, sleeve))
        m.extend(lathe([(-0.3, 0.05, 0.05), (-0.08, 0.058, 0.058)], 7, o["skin"], cap_top=False))
    elif o["coat"] or o["carry"] in ("rod", "stick") or o["vest"] is not None:
        # Long sleeves to the wrist, a cuff of the shirt one step darker.
        m.extend(lathe([(-0.27, 0.064, 0.064), (-0.02, 0.08, 0.08)], 8, sleeve, cap_top=False))
        m.extend(lathe([(-0.28, 0.068, 0.068), (-0.24, 0.068, 0.068)], 8, shade(sleeve, 0.85)))
    else:
        m.extend(lathe([(-0.17, 0.07, 0.07), (-0.02, 0.08, 0.08)], 8, sleeve, cap_top=False))
        m.extend(lathe([(-0.3, 0.05, 0.05), (-0.15, 0.056, 0.056)], 7, o["skin"], cap_top=False))
    m.extend(blob(HAND, (0.064, 0.07, 0.064), 1, o["skin"]))
    return m


def leg(o):
    kind = o["legs"]
    if kind == "bare":
        m = lathe([(-0.33, 0.06, 0.06), (-0.1, 0.068, 0.068), (0.03, 0.075, 0.075)], 8, o["skin"], phase_deg=22.5)
        m.extend(lathe([(-0.36, 0.068, 0.068), (-0.26, 0.066, 0.066)], 8, o["sock"], phase_deg=22.5))
    else:
        m = lathe([(-0.36, 0.075, 0.075), (-0.1, 0.085, 0.085), (0.03, 0.09, 0.09)], 8, o["trousers"], phase_deg=22.5)
        if kind == "boots":
            m.extend(lathe([(-0.37, 0.088, 0.088), (-0.18, 0.092, 0.092), (-0.16, 0.1, 0.1)], 8, o["shoe"], phase_deg=22.5))
    m.extend(bevel_box((-0.072, -0.425, -0.085), (0.072, -0.33, 0.135), 0.03, o["shoe"]))
    m.extend(bevel_box((-0.076, PL.SOLE_Y, PL.SOLE_Z[0]), (0.076, -0.405, PL.SOLE_Z[1]), 0.012,
                       shade(o["shoe"], 0.7) if kind == "boots" else P.PANEL))
    return m


def binoculars():
    m = Mesh()
    for sx in (1.0, -1.0):
        barrel = lathe([(-0.07, 0.034, 0.034), (0.05, 0.032, 0.032), (0.07, 0.04, 0.04)], 8, METAL_DARK)
        barrel.paint(lambda c, n, i: P.LENS_GLASS if n[1] > 0.9 else (P.CAMERA_TRIM if c[1] > 0.045 else METAL_DARK))
        m.extend(barrel.transformed(mat_chain(mat_translate(sx * 0.04, 0.0, 0.0), mat_rot_x(90.0))))
    m.extend(bevel_box((-0.03, -0.015, -0.03), (0.03, 0.015, 0.03), 0.008, P.CAMERA_TRIM))
    return m


def fishing_rod():
    """In hand space (origin at the hand's centre): a rod pointing forward and up, line and float."""
    direction = v_unit((0.0, 0.62, 0.78))
    butt = v_scale(direction, -0.14)
    tip = v_scale(direction, 1.25)
    m = tube([butt, v_scale(direction, 0.05), tip], [0.02, 0.016, 0.007], 6, P.WOOD)
    m.extend(tube([v_scale(direction, -0.06), v_scale(direction, 0.06)], [0.026, 0.026], 6, P.CORAL_RED))   # grip
    reel = lathe([(-0.02, 0.035, 0.035), (0.02, 0.035, 0.035)], 8, P.CAMERA_TRIM).transformed(
        mat_chain(mat_translate(0.0, 0.08, 0.02), mat_rot_y(90.0), mat_rot_x(90.0)))
    m.extend(reel)
    bob_at = v_add(tip, (0.0, -0.45, 0.0))
    m.extend(beam(tip, v_add(bob_at, (0.0, 0.03, 0.0)), 0.005, 0.005, P.PANEL))
    bob = lathe([(-0.035, 0.0, 0.0), (0.0, 0.03, 0.03), (0.035, 0.0, 0.0)], 6, P.CORAL_RED)
    bob.paint(lambda c, n, i: P.WHITE if c[1] > 0.0 else P.CORAL_RED)
    m.extend(bob.transformed(mat_translate(*bob_at)))
    return m


def walking_stick(down_dir, length):
    """In hand space: a stick from the hand down along down_dir, a round crook above the hand."""
    ferrule = 0.03                       # the dark rubber tip, ending exactly at `length`
    tip = v_scale(down_dir, length - ferrule)
    top = v_scale(down_dir, -0.08)
    m = tube([top, v_scale(down_dir, length * 0.5), tip], [0.024, 0.022, 0.019], 6, P.WOOD)
    m.extend(blob(top, (0.04, 0.04, 0.04), 1, P.WOOD_DARK))
    m.extend(lathe([(0.0, 0.028, 0.028), (ferrule, 0.026, 0.026)], 6, P.WOOD_DARK).transformed(mat_frame(tip, down_dir)))
    return m


def peace_sign():
    """Two stubby fingers in a V out of the end of the hand (hand space, pointing along -Y)."""
    m = Mesh()
    for sx in (1.0, -1.0):
        d = v_unit((sx * 0.5, -1.0, 0.05))
        m.extend(tube([v_scale(d, 0.03), v_scale(d, 0.13)], [0.025, 0.022], 6, P.SKIN))
        m.extend(blob(v_scale(d, 0.13), (0.022, 0.022, 0.022), 0, P.SKIN))
    return m


# --- posing ---


class Pose:
    """Body frame, head (relative to the body), arm rotations (body space), leg swings, extras."""

    def __init__(self, o):
        self.o = o
        self.hunch = q_axis((1, 0, 0), o["hunch_deg"])
        self.body_t = (0.0, HIP_Y, 0.0)
        self.body_r = self.hunch
        self.body_s = ONE
        # The head looks ahead again however the body is hunched.
        self.head_r = q_axis((1, 0, 0), -o["hunch_deg"] * 0.8)
        self.arm = [hang(1.0), hang(-1.0)]
        self.leg_swing = (0.0, 0.0)
        self.leg_dy = 0.0
        self.peace = 0.0

    def body_point(self, p):
        return trs_apply(self.body_t, self.body_r, self.body_s, p)

    def channels(self):
        out = {"Body": (self.body_t, self.body_r, self.body_s)}
        out["Head"] = (self.body_point((0.0, NECK_Y - HIP_Y, 0.0)), q_mul(self.body_r, self.head_r), ONE)
        for k, (name, sx) in enumerate((("ArmL", 1.0), ("ArmR", -1.0))):
            shoulder = self.body_point((sx * SHOULDER_X, SHOULDER_Y - HIP_Y, 0.0))
            out[name] = (shoulder, q_mul(self.body_r, self.arm[k]), ONE)
        for k, (name, sx) in enumerate((("LegL", 1.0), ("LegR", -1.0))):
            out[name] = ((sx * LEG_X, HIP_Y + self.leg_dy, 0.0), q_axis((1, 0, 0), self.leg_swing[k]), ONE)
        out["PeaceSign"] = (HAND, IDENT_Q, (self.peace,) * 3)
        return out


def hang(sx, swing_deg=0.0, spread_deg=ARM_SPREAD_DEG):
    """An arm hanging at the side, swung forward (negative) or back (positive) about the shoulder."""
    return q_mul(q_axis((0, 0, 1), sx * spread_deg), q_axis((1, 0, 0), swing_deg))


def mirror_dir(d):
    return (-d[0], d[1], d[2])


def breathe(p, b):
    s = IDLE_BREATH_SCALE * b
    p.body_s = (1.0 + 0.3 * s, 1.0 + s, 1.0 + 0.3 * s)


def carry_arm(o):
    """The rest rotation of an arm that holds something (rod or stick), or None."""
    if o["carry"] == "rod":
        return hang(-1.0, swing_deg=-28.0, spread_deg=10.0)
    if o["carry"] == "stick":
        return hang(-1.0, swing_deg=-14.0, spread_deg=12.0)
    return None


def idle_pose(o, t, length=2.0):
    p = Pose(o)
    ph = 2.0 * math.pi * t / length
    breathe(p, 0.5 - 0.5 * math.cos(ph))
    p.head_r = q_mul(p.head_r, q_mul(q_axis((0, 1, 0), 3.0 * math.sin(ph)), q_axis((0, 0, 1), 1.8 * math.sin(ph))))
    sway = 2.0 * math.sin(ph)
    p.arm = [hang(1.0, sway), hang(-1.0, -sway)]
    if carry_arm(o) is not None:
        p.arm[1] = carry_arm(o)
    return p


def walk_pose(o, t, length=0.8):
    p = Pose(o)
    ph = 2.0 * math.pi * t / length
    s = math.sin(ph)
    leg = WALK_LEG_SWING_DEG * o["stride"] * s
    p.leg_swing = (leg, -leg)
    dy = -PL.lowest_sole(leg) - HIP_Y
    p.leg_dy = dy
    p.body_t = (0.0, HIP_Y + dy, 0.0)
    p.body_r = q_mul(q_axis((0, 1, 0), -4.0 * s), p.hunch)
    p.head_r = q_mul(q_axis((0, 1, 0), 3.2 * s), p.head_r)
    arm = WALK_ARM_SWING_DEG * o["stride"] * s
    p.arm = [hang(1.0, -arm), hang(-1.0, arm)]
    if o["carry"] == "rod":
        p.arm[1] = q_mul(carry_arm(o), q_axis((1, 0, 0), 5.0 * s))       # the rod bobs, it does not swing
    elif o["carry"] == "stick":
        # The stick goes forward with the right foot and is planted as the body passes it.
        p.arm[1] = q_mul(carry_arm(o), q_axis((1, 0, 0), -8.0 * max(0.0, s)))
    return p


# Talk gestures: each returns (left arm, right arm, head offset) at strength e (0..1) and time u.

def gesture(o, u, e):
    kind = o["gesture"]
    rest = idle_pose(o, 0.0)
    arm_l, arm_r = rest.arm
    nod = q_axis((1, 0, 0), 7.0 * math.sin(2.0 * math.pi * 2.0 * u) * e)
    if kind == "wave":
        # The right hand up beside the head, waving from side to side.
        wave = 22.0 * math.sin(2.0 * math.pi * 2.5 * u)
        up = arm_towards(mirror_dir((0.55, 0.8, 0.2)))
        arm_r = q_slerp(arm_r, q_mul(q_axis((0, 0, 1), wave), up), e)
        head = q_mul(q_axis((0, 0, 1), 8.0 * e), nod)
    elif kind == "point_up":
        # "Look, up there!": the right arm points at the sky, the head follows it.
        arm_r = q_slerp(arm_r, arm_towards(mirror_dir((0.25, 0.92, 0.3))), e)
        arm_l = q_slerp(arm_l, hang(1.0, -10.0, 16.0), e)
        head = q_mul(q_euler(x_deg=-16.0 * e, y_deg=-12.0 * e), nod)
    elif kind == "wide":
        # "It was this big!": both arms thrown wide, a little bounce; the rod goes with the right.
        spread = 1.0 + 0.08 * math.sin(2.0 * math.pi * 3.0 * u)
        arm_l = q_slerp(arm_l, arm_towards((0.95 * spread, 0.05, 0.3)), e)
        arm_r = q_slerp(arm_r, q_mul(carry_arm(o), q_axis((1, 0, 0), -22.0 * spread)), e)   # and the rod goes up
        head = q_mul(q_axis((0, 0, 1), -6.0 * e), nod)
    else:
        # "finger": the free hand raised in front, as if making a point; a wise nod.
        bob = 6.0 * math.sin(2.0 * math.pi * 2.0 * u)
        arm_l = q_slerp(arm_l, q_mul(arm_towards((0.2, 0.55, 0.8)), q_axis((1, 0, 0), bob)), e)
        head = q_mul(q_axis((0, 0, 1), 5.0 * e), nod)
    return arm_l, arm_r, head


def talk_pose(o, t, length=1.2):
    u = t / length
    # Into the gesture over the first fifth, out over the last quarter: starts and ends on Idle's first pose.
    e = ease_in_out(min(1.0, u / 0.2)) * (1.0 - ease_in_out(max(0.0, (u - 0.75) / 0.25)))
    p = idle_pose(o, 0.0)
    arm_l, arm_r, head = gesture(o, u, e)
    p.arm = [arm_l, arm_r]
    p.head_r = q_mul(head, p.head_r)
    # A small lift onto the toes while talking, back down at the end.
    lift = 0.012 * bump(u, 0.1, 0.9)
    p.body_t = v_add(p.body_t, (0.0, lift, 0.0))
    return p


PEACE_ARM_DIR = (0.1, 0.7, 0.7)        # body space, from the right shoulder to the hand by her cheek


def photo_pose(o, held_breath=0.0):
    """The girl's cheerful photo pose, fully struck."""
    p = Pose(o)
    p.body_r = q_euler(x_deg=-3.0, y_deg=-10.0, z_deg=-5.0)
    p.head_r = q_euler(x_deg=4.0, y_deg=8.0, z_deg=13.0 - 2.0 * held_breath)
    p.arm = [arm_towards((0.72, -0.55, -0.35)),                              # left hand out at the hip
             arm_towards(PEACE_ARM_DIR)]                                    # right hand up by the cheek: peace!
    p.leg_swing = (34.0, -4.0)                                               # left foot kicked back
    breathe(p, held_breath)
    p.peace = 1.0
    return p


def pose_in(o, t, length=0.5):
    u = t / length
    start = idle_pose(o, 0.0).channels()
    end = photo_pose(o).channels()
    if u >= 1.0:
        return end                      # exact, so PoseHold starts where Pose ends
    # Snaps into the pose with a little bounce past it (slerp extrapolates for e > 1).
    e = ease_out_back(u, 1.4)
    out = {}
    for name in start:
        a, b = start[name], end[name]
        out[name] = (v_add(a[0], v_scale(v_sub(b[0], a[0]), e)), q_slerp(a[1], b[1], e),
                     tuple(a[2][k] + (b[2][k] - a[2][k]) * min(1.0, e) for k in range(3)))
    s = ease_out_back(max(0.0, min(1.0, (u - 0.45) / 0.55)), 2.2)   # the fingers pop out last
    out["PeaceSign"] = (HAND, IDENT_Q, (s, s, s))
    return out


def pose_hold(o, t, length=1.2):
    b = 0.5 - 0.5 * math.cos(2.0 * math.pi * t / length)
    return photo_pose(o, b).channels()


def clips_for(name, o):
    clips = [
        ("Idle", 2.0, 16, True, lambda t: idle_pose(o, t, 2.0).channels()),
        ("Walk", 0.8, 16, True, lambda t: walk_pose(o, t, 0.8).channels()),
        ("Talk", 1.2, 24, False, lambda t: talk_pose(o, t, 1.2).channels()),
    ]
    if name == "girl":
        clips.append(("Pose", 0.5, 10, False, lambda t: pose_in(o, t, 0.5)))
        clips.append(("PoseHold", 1.2, 12, True, lambda t: pose_hold(o, t, 1.2)))
    return clips


def stick_geometry(o):
    """Direction (hand space) and length that make the stick stand straight down to the ground at rest."""
    p = idle_pose(o, 0.0)
    ch = p.channels()
    shoulder, arm_r, _s = ch["ArmR"]
    hand_world = v_add(shoulder, q_rot(arm_r, HAND))
    want = v_unit((0.0, -1.0, 0.12))                         # leaning forward a touch, planted ahead
    length = hand_world[1] / -want[1]
    inv = (-arm_r[0], -arm_r[1], -arm_r[2], arm_r[3])
    return v_unit(q_rot(inv, want)), length


def build(name):
    o = outfit(name)
    g = Gltf()
    mat = g.material(name.replace("_", " ").title().replace(" ", ""))
    rest = idle_pose(o, 0.0).channels()
    idx = {}
    body_children = []
    if o["carry"] == "binoculars":
        body_children.append(g.node("Binoculars", mesh=g.mesh("Binoculars", [(binoculars(), mat)]),
                                    translation=(0.0, 0.3, 0.245), rotation=q_axis((1, 0, 0), 12.0)))
    idx["Body"] = g.node("Body", mesh=g.mesh("Body", [(torso(o), mat)]), translation=rest["Body"][0],
                         rotation=rest["Body"][1], scale=rest["Body"][2], children=body_children)
    idx["Head"] = g.node("Head", mesh=g.mesh("Head", [(head(o), mat)]), translation=rest["Head"][0],
                         rotation=rest["Head"][1])
    arm_mesh = g.mesh("Arm", [(arm(o), mat)])
    idx["ArmL"] = g.node("ArmL", mesh=arm_mesh, translation=rest["ArmL"][0], rotation=rest["ArmL"][1])
    hand_children = []
    if o["carry"] == "rod":
        hand_children.append(g.node("Rod", mesh=g.mesh("Rod", [(fishing_rod(), mat)]), translation=HAND))
    if o["carry"] == "stick":
        d, length = stick_geometry(o)
        hand_children.append(g.node("Stick", mesh=g.mesh("Stick", [(walking_stick(d, length), mat)]), translation=HAND))
    animated = ["Body", "Head", "ArmL", "ArmR", "LegL", "LegR"]
    if name == "girl":
        idx["PeaceSign"] = g.node("PeaceSign", mesh=g.mesh("PeaceSign", [(peace_sign(), mat)]), translation=HAND,
                                  scale=(0.0, 0.0, 0.0))
        hand_children.append(idx["PeaceSign"])
        animated.append("PeaceSign")
    idx["ArmR"] = g.node("ArmR", mesh=arm_mesh, translation=rest["ArmR"][0], rotation=rest["ArmR"][1],
                         children=hand_children)
    leg_mesh = g.mesh("Leg", [(leg(o), mat)])
    for n in ("LegL", "LegR"):
        idx[n] = g.node(n, mesh=leg_mesh, translation=rest[n][0])
    g.roots.append(g.node("Root", children=[idx[n] for n in ("Body", "Head", "ArmL", "ArmR", "LegL", "LegR")]))
    add_clips(g, idx, animated, clips_for(name, o))
    return g


ALL = {name: (lambda n=name: build(n)) for name in CAST}
