#!/usr/bin/env python3
"""Draws the 32 x 32 light bulb of the tip of the day's panel and writes it as tip.ico (32-bit colour with alpha
and mask) into this folder. Run it again after changing the drawing; the .ico file is committed.

    make-tip-icon.py [--preview out.png]

The bulb is drawn as shapes sampled 4 x 4 times per pixel, so its edges are smooth on the panel's grey bar.
"""
import math
import os
import struct
import sys
import zlib

SIZE = 32
SAMPLES = 4
HERE = os.path.dirname(os.path.abspath(__file__))

GLASS_LIGHT = (255, 244, 170)
GLASS_DARK = (246, 196, 60)
GLASS_EDGE = (150, 100, 20)
GLOW = (255, 255, 235)
BASE_LIGHT = (214, 218, 226)
BASE_DARK = (128, 134, 146)
BASE_EDGE = (70, 74, 84)
FILAMENT = (190, 110, 20)
RAY = (255, 250, 210)


def inside_glass(x, y):
    """The bulb: a circle on top narrowing into a neck."""
    cx, cy, r = 16.0, 12.5, 9.5
    if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
        return True
    # The neck: between y 17 and 23, narrowing from the circle's flanks to the base's width.
    if 17.0 <= y <= 23.0:
        t = (y - 17.0) / 6.0
        half = 7.6 * (1 - t) + 4.6 * t
        return abs(x - cx) <= half
    return False


def inside_base(x, y):
    """The screw base under the neck, rounded at the bottom."""
    if 22.5 <= y <= 28.0:
        return abs(x - 16.0) <= 4.6
    if 28.0 < y <= 30.0:
        return abs(x - 16.0) <= 4.6 - (y - 28.0) * 1.2
    return False


def edge_distance(test, x, y):
    """Near the edge of a shape: some sample within 1 pixel lies outside."""
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1), (0.7, 0.7), (-0.7, 0.7), (0.7, -0.7), (-0.7, -0.7)):
        if not test(x + dx, y + dy):
            return True
    return False


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def colour_at(x, y):
    """The colour and coverage of one sample point."""
    if inside_base(x, y):
        if edge_distance(inside_base, x, y):
            return BASE_EDGE
        # Thread lines across the base.
        if int(y * 2) % 4 == 1:
            return BASE_DARK
        return mix(BASE_LIGHT, BASE_DARK, abs(x - 14.5) / 6.0)
    if inside_glass(x, y):
        if edge_distance(inside_glass, x, y):
            return GLASS_EDGE
        # The filament: a small zigzag in the middle.
        fy = 15.0 + 1.2 * math.sin((x - 12.0) * 1.6)
        if 12.0 <= x <= 20.0 and abs(y - fy) < 0.55:
            return FILAMENT
        for sx in (12.0, 20.0):
            if abs(x - sx) < 0.5 and 15.0 <= y <= 21.0:
                return FILAMENT
        # Light from the upper left.
        d = math.hypot(x - 12.5, y - 8.5) / 13.0
        colour = mix(GLASS_LIGHT, GLASS_DARK, min(1.0, d))
        if math.hypot(x - 12.0, y - 8.0) < 2.6:
            colour = mix(GLOW, colour, math.hypot(x - 12.0, y - 8.0) / 2.6)
        return colour
    # Short rays around the top of the bulb.
    for angle in (-150, -120, -90, -60, -30):
        a = math.radians(angle)
        ux, uy = math.cos(a), math.sin(a)
        px, py = x - 16.0, y - 12.5
        along = px * ux + py * uy
        across = abs(-px * uy + py * ux)
        if 11.2 <= along <= 14.8 and across <= 0.7:
            return RAY
    return None


def draw():
    pixels = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            total = [0.0, 0.0, 0.0]
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES)
                    if c is not None:
                        hits += 1
                        for i in range(3):
                            total[i] += c[i]
            if hits == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(int(round(t / hits)) for t in total) +
                           (int(round(255 * hits / (SAMPLES * SAMPLES))),))
        pixels.append(row)
    return pixels


def ico_bytes(px):
    rows, mask_rows = [], []
    stride = ((SIZE + 31) // 32) * 4
    for y in reversed(range(SIZE)):
        row = b""
        mask = bytearray(stride)
        for x in range(SIZE):
            r, g, b, a = px[y][x]
            row += bytes((b, g, r, a))
            if a == 0:
                mask[x // 8] |= 0x80 >> (x % 8)
        rows.append(row)
        mask_rows.append(bytes(mask))
    pixels = b"".join(rows) + b"".join(mask_rows)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(pixels), 0, 0, 0, 0)
    image = header + pixels
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 22)
    return directory + image


def preview(px, path, scale=8):
    """The icon enlarged over the panel's grey, and at its real size beside it."""
    width, height = SIZE * scale + SIZE + 12, SIZE * scale + 8
    grey = (153, 153, 153)
    img = [[grey] * width for _ in range(height)]
    for y in range(SIZE * scale):
        for x in range(SIZE * scale):
            r, g, b, a = px[y // scale][x // scale]
            img[4 + y][4 + x] = tuple(int((c * a + d * (255 - a)) / 255) for c, d in zip((r, g, b), grey))
    for y in range(SIZE):
        for x in range(SIZE):
            r, g, b, a = px[y][x]
            img[4 + y][SIZE * scale + 8 + x] = tuple(int((c * a + d * (255 - a)) / 255)
                                                     for c, d in zip((r, g, b), grey))
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in img)
    chunk = lambda kind, data: (struct.pack(">I", len(data)) + kind + data +
                                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    px = draw()
    with open(os.path.join(HERE, "tip.ico"), "wb") as f:
        f.write(ico_bytes(px))
    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        preview(px, sys.argv[2])
    print("tip.ico written")


if __name__ == "__main__":
    main()
