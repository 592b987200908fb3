#!/usr/bin/env python3
"""Draws the splash picture of Intro2: a 522 x 392 bitmap of 8 bits per pixel with a full
256-entry colour table (uncompressed BMP). Run from the repository root:
    python3 tools/splash/make_splash.py support/intro2/splash.bmp
"""
import struct
import sys

W, H = 522, 392

# Colour table: 0-127 background (navy to steel blue), 128-191 steel greys, 192-223 orange,
# 224-255 greys to white for the lettering.
palette = []
for i in range(128):
    t = i / 127
    palette.append((int(12 + 58 * t), int(20 + 90 * t), int(48 + 130 * t)))
for i in range(64):
    v = int(70 + 170 * i / 63)
    palette.append((v, v, min(255, v + 12)))
for i in range(32):
    t = i / 31
    palette.append((int(150 + 105 * t), int(60 + 110 * t), int(10 + 40 * t)))
for i in range(32):
    v = int(120 + 135 * i / 31)
    palette.append((v, v, v))
assert len(palette) == 256

pixels = [[int(127 * (1 - y / (H - 1))) for _ in range(W)] for y in range(H)]


def rect(x0, y0, x1, y1, color):
    for y in range(max(0, y0), min(H, y1)):
        row = pixels[y]
        for x in range(max(0, x0), min(W, x1)):
            row[x] = color(x, y) if callable(color) else color


# The floor: orange lines closing in toward the horizon.
for k in range(1, 9):
    y = 300 + k * k
    rect(0, y, W, y + 1 + k // 3, 192 + min(31, 3 * k))

# An I-beam in section, lit from the left.
def steel(x0, x1):
    return lambda x, y: 128 + int(63 * (x - x0) / max(1, x1 - x0 - 1))

bx, by, bw, bh = 60, 70, 150, 210
tf, tw = 28, 22
rect(bx, by, bx + bw, by + tf, steel(bx, bx + bw))
rect(bx, by + bh - tf, bx + bw, by + bh, steel(bx, bx + bw))
wx = bx + (bw - tw) // 2
rect(wx, by + tf, wx + tw, by + bh - tf, steel(wx, wx + tw))

# "PLANX" in a 5 x 7 block font.
FONT = {
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "X": ["10001", "01010", "00100", "00100", "00100", "01010", "10001"],
}


def text(s, x0, y0, scale, color):
    for n, ch in enumerate(s):
        for r, line in enumerate(FONT[ch]):
            for c, bit in enumerate(line):
                if bit == "1":
                    x = x0 + (n * 6 + c) * scale
                    y = y0 + r * scale
                    rect(x, y, x + scale, y + scale, color)


text("PLANX", 244, 124, 9, 226)   # shadow
text("PLANX", 240, 120, 9, 255)
rect(240, 196, 500, 202, 208)     # an orange rule under the name

stride = (W + 3) // 4 * 4
image = bytearray()
for y in range(H - 1, -1, -1):   # bottom-up rows
    row = bytes(pixels[y]) + bytes(stride - W)
    image += row
table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
offset = 14 + 40 + len(table)
header = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 8, 0, len(image), 2835, 2835, 256, 256)
with open(sys.argv[1] if len(sys.argv) > 1 else "support/intro2/splash.bmp", "wb") as f:
    f.write(header + info + table + image)
