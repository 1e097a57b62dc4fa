"""The day palette from the art direction, plus the few in-between tones the props need.

Every colour is sRGB as written in the art notes; gltfbuild converts to linear on output.
"""

from meshkit import hex_rgba

GRASS_LIGHT = hex_rgba("#9CCB86")
GRASS_DARK = hex_rgba("#6FA86A")
SAND = hex_rgba("#E3C79A")
WATER = hex_rgba("#5DADC9")
WATER_RIM = hex_rgba("#9ED9E6")
LEAF_DARK = hex_rgba("#4F9D69")
LEAF_LIGHT = hex_rgba("#77B769")
WOOD = hex_rgba("#A9744F")
ROCK = hex_rgba("#A7A9AC")
CORAL_RED = hex_rgba("#E86F5A")
MUSTARD = hex_rgba("#F2B84B")
BLUE = hex_rgba("#5B8FD9")
SKIN = hex_rgba("#F1C7A5")
PANEL = hex_rgba("#FFF8EC")
INK = hex_rgba("#3B3A36")

# Derived tones (not in the table, chosen to sit with it):
WOOD_DARK = hex_rgba("#8A5A3B")      # bark, shaded wood
WOOD_CUT = hex_rgba("#E8C894")       # freshly cut stump top, a warm sand
SAND_WET = hex_rgba("#C9AE82")       # pond floor under the water
HAIR = hex_rgba("#5A3E2E")           # warm dark brown
TROUSERS = hex_rgba("#4A6FA8")       # the character blue, one step darker
SHOE = hex_rgba("#4A3A33")
CAMERA_BODY = hex_rgba("#34333A")
CAMERA_TRIM = hex_rgba("#5A5963")
LENS_GLASS = hex_rgba("#6FB7E0")
BLUSH = hex_rgba("#F29C8E")
WHITE = hex_rgba("#FFFFFF")
SHADOW = hex_rgba("#1E2A1C")         # a green-black, so the blob reads as shade on grass
FLOWER_WHITE = hex_rgba("#FFF8EC")
FLOWER_PINK = hex_rgba("#F59AB5")
