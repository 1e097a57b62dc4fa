#!/usr/bin/env python3
"""Writes the interface pictures the scenes use (assets/pictures/*.png).

Standard library only, deterministic. Shapes are drawn from distance fields with a one-pixel
soft edge, so they stay smooth when the interface scales them. Most of the interface is drawn
from shapes at run time (rounded cards, rings, icon glyphs); pictures are only made where a
component swaps whole pictures, as the target icon does between its seen and locked looks.

    python3 tools/scenegen/pictures.py
"""
import math
import os
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "pictures")

WHITE = (255, 255, 255)
LOCK_GREEN = (0x5C, 0xD0, 0x8A)  # the art direction's "locked" green
SHADOW = (0x1E, 0x24, 0x1C)      # a dark green-black: reads as shade on grass and sky alike

ICON_SIZE = 256          # pixels; the icon is drawn at about 220 canvas units (110 px on 540 wide)
BRACKET_ARM = 0.21       # length of a bracket's arm, share of the icon's side
BRACKET_WIDTH = 0.068    # stroke width, share of the side
SHADOW_SOFTNESS = 7.0    # pixels of blur on the shadow's edge
SHADOW_OPACITY = 0.42
LOCK_INSET = 0.055       # locked brackets close in on the subject by this share of the side
LOCK_WIDTH = 0.074       # and get bolder
LOCK_OUTLINE = 3.0       # pixels of white round the green, so it reads on green grass
DOT_RADIUS = 0.045       # the locked look's centre dot, share of the side


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def brackets(size, inset, arm):
    """Eight segments: an L at each corner, inset from the picture's edge (pixels)."""
    lo, hi = inset, size - inset
    a = arm * size
    segs = []
    for cx, sx in ((lo, 1), (hi, -1)):
        for cy, sy in ((lo, 1), (hi, -1)):
            segs.append((cx, cy, cx + sx * a, cy))
            segs.append((cx, cy, cx, cy + sy * a))
    return segs


def coverage(d, half_width, soft=1.0):
    """Share of a pixel inside a stroke of this half width at distance d (soft edge, pixels)."""
    return max(0.0, min(1.0, (half_width - d) / soft + 0.5))


def over(dst, src_rgb, src_a):
    """Straight-alpha 'source over destination'."""
    dr, dg, db, da = dst
    out_a = src_a + da * (1.0 - src_a)
    if out_a <= 0.0:
        return (src_rgb[0], src_rgb[1], src_rgb[2], 0.0)
    mix = [(s * src_a + d * da * (1.0 - src_a)) / out_a for s, d in zip(src_rgb, (dr, dg, db))]
    return (mix[0], mix[1], mix[2], out_a)


def target_icon(colour, inset_share, width_share, dot, outline=0.0):
    size = ICON_SIZE
    half_w = width_share * size * 0.5
    inset = half_w + 10.0 + inset_share * size   # room for the shadow at the edge
    segs = brackets(size, inset, BRACKET_ARM)
    centre = size * 0.5
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            px, py = x + 0.5, y + 0.5
            d = min(segment_distance(px, py, *s) for s in segs)
            # The shadow sits a little low, as light comes from above.
            ds = min(segment_distance(px, py - 3.0, *s) for s in segs)
            pixel = (SHADOW[0], SHADOW[1], SHADOW[2], 0.0)
            pixel = over(pixel, SHADOW, SHADOW_OPACITY * coverage(ds, half_w + 2.0, SHADOW_SOFTNESS))
            if outline > 0.0:
                pixel = over(pixel, WHITE, coverage(d, half_w + outline))
            pixel = over(pixel, colour, coverage(d, half_w))
            if dot:
                dd = math.hypot(px - centre, py - centre)
                r = DOT_RADIUS * size
                pixel = over(pixel, SHADOW, SHADOW_OPACITY * coverage(math.hypot(px - centre, py - 3.0 - centre),
                                                                      r + 2.0, SHADOW_SOFTNESS))
                pixel = over(pixel, WHITE, coverage(dd, r + 3.0))
                pixel = over(pixel, colour, coverage(dd, r))
            row.append(pixel)
        rows.append(row)
    return rows


def write_png(path, rows):
    height, width = len(rows), len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)  # filter: none
        for r, g, b, a in row:
            raw.extend((int(round(r)), int(round(g)), int(round(b)), int(round(a * 255.0))))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)
    print("wrote", os.path.relpath(path, ROOT))


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "target_seen.png"), target_icon(WHITE, 0.0, BRACKET_WIDTH, dot=False))
    write_png(os.path.join(OUT, "target_locked.png"), target_icon(LOCK_GREEN, LOCK_INSET, LOCK_WIDTH, dot=True, outline=LOCK_OUTLINE))


if __name__ == "__main__":
    main()
