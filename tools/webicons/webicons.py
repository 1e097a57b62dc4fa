#!/usr/bin/env python3
"""Makes the browser build's home-screen icons (web/icon-192.png, web/icon-512.png) from a
screenshot of the game: a square around Lily at the start of play.

    snapquest --headless --size 1350x2400 --frames 30 --screenshot big.png --out /tmp/icon
    tools/webicons/webicons.py /tmp/icon/big.png web/

Standard library only; reads the game's own 8-bit screenshots."""
import struct
import sys
import zlib

CROP = (560, 560, 512)  # left, top, side in pixels of the 1350x2400 screenshot


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "expects 8-bit RGB or RGBA"
            bpp = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, stride = zlib.decompress(idat), width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    if bpp == 3:
        rows = [bytearray(b for i in range(width) for b in (r[3 * i], r[3 * i + 1], r[3 * i + 2], 255)) for r in rows]
    return width, height, rows


def write_png(path, side, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y]) for y in range(side))
    chunk = lambda k, b: struct.pack(">I", len(b)) + k + b + struct.pack(">I", zlib.crc32(k + b) & 0xffffffff)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def resample(rows, left, top, side, out):
    """Box filter from a side x side square to out x out, opaque."""
    k = side / out
    result = []
    for oy in range(out):
        y0, y1 = int(top + oy * k), max(int(top + oy * k) + 1, int(top + (oy + 1) * k))
        line = bytearray()
        for ox in range(out):
            x0, x1 = int(left + ox * k), max(int(left + ox * k) + 1, int(left + (ox + 1) * k))
            acc, n = [0, 0, 0], 0
            for y in range(y0, y1):
                r = rows[y]
                for x in range(x0, x1):
                    acc[0] += r[4 * x]; acc[1] += r[4 * x + 1]; acc[2] += r[4 * x + 2]; n += 1
            line += bytes((acc[0] // n, acc[1] // n, acc[2] // n, 255))
        result.append(line)
    return result


def main():
    src, dest = sys.argv[1], sys.argv[2].rstrip("/")
    _, _, rows = read_png(src)
    left, top, side = CROP
    for out in (192, 512):
        write_png(f"{dest}/icon-{out}.png", out, resample(rows, left, top, side, out))


if __name__ == "__main__":
    main()
