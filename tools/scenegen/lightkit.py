"""The meadow's lights beyond the sun: moonlight for the night (the Environment's moon key and
rim), and lanterns on posts along the path and towards the night monster's corner, each with a
warm point light that comes on as night falls (their glass glows by day and night alike).

meadow.py calls `moonlight()` for the Environment's fields and `lanterns(on_ground)` for the
lantern objects. Places are fixed, not scattered: they are chosen clear of the scattered props,
and checked against them by `check_clear` when the scene is written.
"""
import math

from scenekit import comp, obj, r

# Moonlight: a cool key from the sun's side (added to what is left of the sun at night) and a
# cool rim that outlines characters against the dark, both at full strength at night.
MOON_COLOUR = [0.66, 0.75, 1.0, 1.0]
MOON_INTENSITY = 0.42
RIM_COLOUR = [0.6, 0.72, 1.0, 1.0]
RIM_INTENSITY = 0.55

# Lanterns (game x, z): beside the path at the start and towards the pond, on the way to the
# night monster, and one by its corner, so the chase runs from one warm pool of light to the next.
LANTERN_SPOTS = [(-4.6, 2.6), (5.2, 3.9), (-2.6, -5.0), (-5.2, 18.6), (-12.3, 22.4)]
LAMP_GLASS_Y = 2.28           # metres: the middle of the lantern's glass (tools/modelgen/props.py)
LAMP_COLOUR = "#FFC46B"       # candle warm
LAMP_INTENSITY = 1.25
LAMP_RANGE = 7.0              # metres: a pool of light round the post
LAMP_COLLIDER = (0.16, 2.4)   # radius, height: the player walks round the post
CLEARANCE = 1.2               # metres kept from any other prop's position


def moonlight():
    """The Environment fields of the moonlit night."""
    return dict(moonColor=MOON_COLOUR, moonIntensity=MOON_INTENSITY, rimColor=RIM_COLOUR, rimIntensity=RIM_INTENSITY)


def lanterns(on_ground):
    out = []
    for i, (x, z) in enumerate(LANTERN_SPOTS):
        out.append(obj(f"Lantern{i}", on_ground(x, z, -0.03), (0, r(37.0 * i), 0), 1.0, model="models/lamp_post.glb",
                       components=[comp("CapsuleCollider", center=[0, LAMP_COLLIDER[1] / 2, 0], radius=LAMP_COLLIDER[0],
                                        height=LAMP_COLLIDER[1])],
                       children=[obj("Light", (0, LAMP_GLASS_Y, 0), (0, 0, 0), components=[
                           comp("PointLight", color=LAMP_COLOUR, intensity=LAMP_INTENSITY, range=LAMP_RANGE,
                                nightOnly=True)])]))
    return out


def check_clear(objects):
    """Raises when a lantern stands within CLEARANCE of another top-level object."""
    placed = [(o["name"], o.get("position")) for o in objects if o.get("position")]
    for name, p in placed:
        if not name.startswith("Lantern"):
            continue
        for other, q in placed:
            if other == name or other.startswith("Lantern") or other in ("FollowRig", "Player", "Ground", "Environment"):
                continue
            if math.hypot(p[0] - q[0], p[2] - q[2]) < CLEARANCE:
                raise RuntimeError(f"{name} stands {math.hypot(p[0] - q[0], p[2] - q[2]):.2f} m from {other}")
