#!/usr/bin/env python3
"""Draws the window pictures and the window icon of the program into resources/.

    python3 tools/draw_pictures.py [output folder]

Python 3 standard library only. Writes splash.bmp (439 x 248), banner.bmp (498 x 60),
page.bmp (498 x 309), button.bmp (73 x 21), all 24 bits per pixel, and orvane.ico
(32 x 32, 24 bits per pixel). The drawing is deterministic: the same files every run.

The splash must hold no pixel of exactly magenta (red 255, green 0, blue 255): the
launcher cuts that colour out of the window's shape. The writer refuses such a picture.
"""

import math
import os
import struct
import sys

MAGENTA = (255, 0, 255)


# ---- A picture: rows of (red, green, blue) from the top --------------------------------


class Picture:
    def __init__(self, width, height, colour=(255, 255, 255)):
        self.width = width
        self.height = height
        self.pixels = [[colour] * width for _ in range(height)]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = tuple(int(round(c)) for c in colour)

    def get(self, x, y):
        return self.pixels[y][x]

    def fill(self, left, top, right, bottom, colour):
        for y in range(max(top, 0), min(bottom, self.height)):
            for x in range(max(left, 0), min(right, self.width)):
                self.pixels[y][x] = colour

    def blend(self, x, y, colour, alpha):
        if alpha <= 0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        alpha = min(alpha, 1.0)
        old = self.pixels[y][x]
        self.set(x, y, [o + (c - o) * alpha for o, c in zip(old, colour)])


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


# ---- Shapes drawn with coverage from 4 x 4 samples per pixel ---------------------------


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def arc_distance(px, py, cx, cy, rx, ry, start, end):
    """Distance to an elliptical arc from angle start to end (degrees, counter-clockwise
    with y upwards in glyph space)."""
    angle = math.degrees(math.atan2((py - cy) / ry, (px - cx) / rx)) % 360
    lo, hi = start % 360, (start % 360) + ((end - start) % 360 or 360)
    if lo <= angle <= hi or lo <= angle + 360 <= hi:
        scaled = math.hypot((px - cx) / rx, (py - cy) / ry)
        return abs(scaled - 1.0) * min(rx, ry)
    ends = []
    for a in (start, end):
        r = math.radians(a)
        ends.append(math.hypot(px - (cx + rx * math.cos(r)), py - (cy + ry * math.sin(r))))
    return min(ends)


class Stroke:
    """A pen path in glyph units (x right, y up, baseline at 0, x-height 1)."""

    def __init__(self, kind, *args):
        self.kind = kind
        self.args = args

    def distance(self, x, y):
        if self.kind == "line":
            return segment_distance(x, y, *self.args)
        return arc_distance(x, y, *self.args)


def line(ax, ay, bx, by):
    return Stroke("line", ax, ay, bx, by)


def arc(cx, cy, rx, ry, start, end):
    return Stroke("arc", cx, cy, rx, ry, start, end)


# A plain geometric sans: each glyph is its strokes and its advance width.
GLYPHS = {
    "O": ([arc(0.66, 0.7, 0.58, 0.7, 0, 360)], 1.42),
    "r": ([line(0, 0, 0, 1), arc(0.46, 0.52, 0.46, 0.48, 70, 180)], 0.66),
    "v": ([line(0, 1, 0.42, 0), line(0.42, 0, 0.84, 1)], 0.94),
    "a": ([arc(0.44, 0.5, 0.44, 0.5, 0, 360), line(0.88, 0, 0.88, 1)], 1.08),
    "n": ([line(0, 0, 0, 1), arc(0.4, 0.56, 0.4, 0.44, 0, 180), line(0.8, 0, 0.8, 0.56)], 1.0),
    "e": ([arc(0.46, 0.5, 0.46, 0.5, 0, 318), line(0.0, 0.5, 0.92, 0.5)], 1.02),
}


def draw_text(picture, text, left, baseline, x_height, weight, colour):
    """Draws text with its baseline at `baseline` pixels; returns the right edge."""
    pen = left
    spacing = 0.26
    for ch in text:
        strokes, advance = GLYPHS[ch]
        half = weight / 2
        x0 = int(pen - weight) - 1
        x1 = int(pen + advance * x_height + weight) + 2
        y0 = int(baseline - 1.45 * x_height - weight) - 1
        y1 = int(baseline + weight) + 2
        for py in range(y0, y1):
            for px in range(x0, x1):
                covered = 0
                for sy in range(4):
                    for sx in range(4):
                        gx = (px + (sx + 0.5) / 4 - pen) / x_height
                        gy = (baseline - (py + (sy + 0.5) / 4)) / x_height
                        if min(s.distance(gx, gy) for s in strokes) * x_height <= half:
                            covered += 1
                picture.blend(px, py, colour, covered / 16)
        pen += (advance + spacing) * x_height
    return pen


def fill_shape(picture, left, top, right, bottom, inside, colour):
    """Blends colour where inside(x, y) holds, sampled 4 x 4 per pixel."""
    for py in range(top, bottom):
        for px in range(left, right):
            covered = sum(
                1
                for sy in range(4)
                for sx in range(4)
                if inside(px + (sx + 0.5) / 4, py + (sy + 0.5) / 4)
            )
            picture.blend(px, py, colour, covered / 16)


def draw_emblem(picture, cx, cy, size, body, rim):
    """The product's emblem: a stack of three discs, a database drum seen from the side."""
    rx = size * 0.42
    ry = size * 0.12
    gap = size * 0.27
    top = cy - gap
    left, right = int(cx - rx) - 1, int(cx + rx) + 2
    upper, lower = int(top - ry) - 1, int(cy + gap + ry) + 2

    def in_ellipse(x, y, ey):
        return ((x - cx) / rx) ** 2 + ((y - ey) / ry) ** 2 <= 1.0

    def in_drum(x, y):
        return abs(x - cx) <= rx and top <= y <= cy + gap or in_ellipse(x, y, cy + gap)

    fill_shape(picture, left, upper, right, lower, in_drum, body)
    for level in (top, top + gap, top + 2 * gap):
        # The seam below each disc: a lighter curve; the lid on top is lighter still.
        def seam(x, y, ey=level):
            inner = ((x - cx) / rx) ** 2 + ((y - ey) / ry) ** 2
            return 1.0 <= inner <= 1.35 and y > ey and abs(x - cx) <= rx

        if level != top:
            fill_shape(picture, left, upper, right, lower, seam, rim)
    fill_shape(picture, left, upper, right, lower, lambda x, y: in_ellipse(x, y, top), rim)


# ---- The pictures ----------------------------------------------------------------------

DEEP = (18, 52, 104)
NIGHT = (9, 30, 66)
SKY = (126, 178, 232)
PALE = (214, 230, 247)
RULE = (172, 168, 153)


def splash():
    p = Picture(439, 248)
    for y in range(p.height):
        for x in range(p.width):
            t = (0.65 * y / p.height) + (0.35 * x / p.width)
            p.set(x, y, mix(DEEP, NIGHT, t))
    # A broad, faint sweep across the lower right.
    fill_shape(
        p, 150, 120, 439, 248,
        lambda x, y: 230 ** 2 <= (x - 470) ** 2 + (y - 420) ** 2 <= 300 ** 2,
        (24, 63, 122),
    )
    draw_emblem(p, 96, 104, 92, (58, 118, 196), PALE)
    right = draw_text(p, "Orvane", 164, 124, 34, 6.2, (255, 255, 255))
    for x in range(164, int(right) - 8):
        p.set(x, 142, mix(SKY, NIGHT, (x - 164) / max(1, right - 172)))
    # A one-pixel frame: the splash has no border of its own.
    for x in range(p.width):
        p.set(x, 0, NIGHT)
        p.set(x, p.height - 1, NIGHT)
    for y in range(p.height):
        p.set(0, y, NIGHT)
        p.set(p.width - 1, y, NIGHT)
    return p


def banner():
    p = Picture(498, 60)
    for x in range(p.width):
        p.set(x, p.height - 2, RULE)
    draw_emblem(p, 468, 29, 60, (46, 100, 176), PALE)
    return p


def page():
    p = Picture(498, 309)
    for y in range(p.height):
        for x in range(164):
            p.set(x, y, mix((24, 70, 140), NIGHT, y / p.height))
    draw_emblem(p, 82, 88, 84, (58, 118, 196), PALE)
    draw_text(p, "Orvane", 29, 284, 14, 2.6, (255, 255, 255))
    return p


def button():
    p = Picture(73, 21, (212, 208, 200))
    grey = (128, 128, 128)
    for x in range(73):
        p.set(x, 0, (255, 255, 255))
        p.set(x, 20, (64, 64, 64))
        p.set(x, 19, grey)
    for y in range(21):
        p.set(0, y, (255, 255, 255))
        p.set(72, y, (64, 64, 64))
        p.set(71, y, grey)
    p.set(72, 0, (64, 64, 64))
    p.set(0, 20, (64, 64, 64))
    return p


def icon():
    """The 32 x 32 icon and its mask (True where the icon is transparent)."""
    p = Picture(32, 32, (0, 0, 0))
    mask = [[True] * 32 for _ in range(32)]

    def rounded(x, y):
        dx = max(abs(x - 16) - 11, 0)
        dy = max(abs(y - 16) - 11, 0)
        return dx * dx + dy * dy <= 25

    for y in range(32):
        for x in range(32):
            if rounded(x + 0.5, y + 0.5):
                mask[y][x] = False
                p.set(x, y, mix((36, 92, 170), NIGHT, y / 32))
    draw_emblem(p, 16, 16, 24, (90, 150, 220), PALE)
    return p, mask


# ---- Files -----------------------------------------------------------------------------


def dib_rows(picture):
    """The 24-bit rows bottom-up, blue, green, red, padded to 4 bytes."""
    stride = (picture.width * 3 + 3) // 4 * 4
    out = bytearray()
    for y in reversed(range(picture.height)):
        row = bytearray()
        for r, g, b in picture.pixels[y]:
            row += bytes((b, g, r))
        out += row + bytes(stride - len(row))
    return bytes(out)


def info_header(width, height, size_image):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, size_image, 2835, 2835, 0, 0)


def bmp(picture):
    pixels = dib_rows(picture)
    offset = 14 + 40
    return (
        struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
        + info_header(picture.width, picture.height, len(pixels))
        + pixels
    )


def ico(picture, mask):
    xor = dib_rows(picture)
    mask_stride = (picture.width + 31) // 32 * 4
    and_bits = bytearray()
    for y in reversed(range(picture.height)):
        row = bytearray(mask_stride)
        for x in range(picture.width):
            if mask[y][x]:
                row[x // 8] |= 0x80 >> (x % 8)
        and_bits += row
    image = info_header(picture.width, picture.height * 2, len(xor) + len(and_bits))
    image += xor + bytes(and_bits)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", picture.width, picture.height, 0, 0, 1, 24, len(image), 22)
    return directory + entry + image


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources")
    os.makedirs(out, exist_ok=True)
    pictures = {
        "splash.bmp": splash(),
        "banner.bmp": banner(),
        "page.bmp": page(),
        "button.bmp": button(),
    }
    magenta = [(x, y) for y, row in enumerate(pictures["splash.bmp"].pixels)
               for x, c in enumerate(row) if c == MAGENTA]
    if magenta:
        sys.exit("the splash holds magenta pixels, first at %s" % (magenta[0],))
    for name, picture in pictures.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(bmp(picture))
    with open(os.path.join(out, "orvane.ico"), "wb") as f:
        f.write(ico(*icon()))


if __name__ == "__main__":
    main()
