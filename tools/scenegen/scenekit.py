"""Small helpers for writing scene files: objects, components, rounded numbers, UI rectangles,
layer masks. Standard library only."""
import json
import os

# Layers: what the physics rays and the cameras tell apart.
LAYER_DEFAULT = 0
LAYER_UI = 5
LAYER_PLAYER = 8        # the player's collider, model and shadow: never in a camera's or a ray's way
LAYER_BLOCKER = 9       # invisible walls that only keep the player out (the pond's dome)
LAYER_EFFECTS = 10      # the completion bursts, seen by the effect camera alone

ALL_LAYERS = 0xFFFFFFFF


def mask(*layers):
    """A layer mask as the scene stores it (a signed 32-bit number)."""
    m = 0
    for layer in layers:
        m |= 1 << layer
    return signed(m)


def all_but(*layers):
    m = ALL_LAYERS
    for layer in layers:
        m &= ~(1 << layer)
    return signed(m)


def signed(m):
    m &= ALL_LAYERS
    return m - (1 << 32) if m >= (1 << 31) else m


def r(v, n=3):
    return round(v, n)


def vec(*xs):
    return [r(x) for x in xs]


def obj(name, pos=None, rot=None, scale=None, **kw):
    o = {"name": name}
    for key in ("id", "tag", "layer", "active", "model"):
        if key in kw:
            o[key] = kw.pop(key)
    if pos is not None:
        o["position"] = vec(*pos)
    if rot is not None:
        o["rotation"] = vec(*rot)
    if scale is not None:
        o["scale"] = vec(*scale) if isinstance(scale, (list, tuple)) else vec(scale, scale, scale)
    if "components" in kw:
        o["components"] = kw.pop("components")
    if "children" in kw:
        o["children"] = kw.pop("children")
    assert not kw, kw
    return o


def comp(type_, enabled=None, **fields):
    c = {"type": type_}
    if enabled is not None:
        c["enabled"] = enabled
    if fields:
        c["fields"] = fields
    return c


def rgba(hex_colour, alpha=1.0):
    """'#RRGGBB' and an alpha as the [r, g, b, a] floats fields take."""
    h = hex_colour.lstrip("#")
    return [r(int(h[i:i + 2], 16) / 255.0) for i in (0, 2, 4)] + [r(alpha)]


# --- UI rectangles (canvas units, from the parent's bottom-left) ---

def full_rect():
    """Stretched over the whole parent."""
    return comp("WidgetRect", anchorMin=[0, 0], anchorMax=[1, 1], offsetMin=[0, 0], offsetMax=[0, 0])


def rect_at(anchor, pos, size, pivot=(0.5, 0.5)):
    """A fixed-size rectangle whose pivot sits `pos` away from an anchor point of the parent."""
    ox = pos[0] - size[0] * pivot[0]
    oy = pos[1] - size[1] * pivot[1]
    return comp("WidgetRect", anchorMin=vec(*anchor), anchorMax=vec(*anchor), pivot=vec(*pivot),
                offsetMin=vec(ox, oy), offsetMax=vec(ox + size[0], oy + size[1]))


def rect_span(anchor_min, anchor_max, offset_min=(0, 0), offset_max=(0, 0)):
    return comp("WidgetRect", anchorMin=vec(*anchor_min), anchorMax=vec(*anchor_max),
                offsetMin=vec(*offset_min), offsetMax=vec(*offset_max))


def write_scene(path, root, scene):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(path, root))
