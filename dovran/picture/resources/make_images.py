#!/usr/bin/python3
"""Writes the picture library's resource images into this folder.

Run with Debian's interpreter (numpy): /usr/bin/python3 dovran/picture/resources/make_images.py

- ColorMode/Images/ColorCode/<name>.png: one colour-code image per palette, level 255 in the top
  row and level 0 in the bottom row; 20 x 600 for the palettes with a ramp of their own (drawn
  from the same ramp lines the tests check against), 24 x 418 for the others.
- Images/AudioImage/scatterPoint.png: the 5 x 5 point symbol of the scatter charts.
- Images/TalvoraLogo_white.png: the white logo of the saved pictures, 220 x 40 on transparent
  (drawn by ImageMagick's convert with a DejaVu font).

Images/AudioImage/maxEnergy.svg, the maximum marker, is written by hand.
"""
import os
import struct
import subprocess
import sys
import zlib

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tests", "dovran", "picture", "oracle"))
from palette_oracle import ramp_lines  # noqa: E402

NAMES = ["bairen", "binhuo", "caihong", "heiren", "hongren", "lvren", "ronghe1", "ronghe2",
         "secai1", "secai2", "shenhese", "shenlan", "tiehong1", "tiehong2", "yu", "bluered"]

# The palettes that the cloud never uses: (level, red, green, blue) in 8-bit channels.
SHOWN_ONLY = {
    1: [(0, 0, 0, 80), (64, 0, 128, 255), (128, 255, 255, 255), (192, 255, 160, 0), (255, 200, 0, 0)],
    5: [(0, 0, 0, 0), (200, 64, 255, 64), (255, 200, 255, 200)],
    6: [(0, 0, 0, 0), (96, 128, 0, 128), (176, 255, 96, 0), (255, 255, 255, 160)],
    8: [(0, 0, 0, 128), (64, 0, 160, 255), (128, 0, 255, 0), (192, 255, 255, 0), (255, 255, 0, 0)],
    9: [(0, 64, 0, 128), (85, 0, 128, 255), (170, 255, 255, 0), (255, 255, 255, 255)],
    10: [(0, 20, 10, 0), (128, 120, 60, 20), (255, 255, 220, 160)],
    11: [(0, 0, 0, 40), (128, 0, 80, 200), (255, 200, 240, 255)],
    12: [(0, 0, 0, 0), (64, 80, 0, 120), (128, 200, 30, 60), (192, 255, 140, 0), (255, 255, 255, 200)],
}


def write_png(path, rgba):
    """rgba: uint8 array (height, width, 4)."""
    height, width, _ = rgba.shape
    raw = b"".join(b"\x00" + rgba[y].tobytes() for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                  + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def colour_bar(colours, width, height):
    """colours: (256, 3) floats 0..255 by level; the top row shows level 255."""
    rows = np.arange(height)
    levels = np.rint(255.0 * (height - 1 - rows) / (height - 1)).astype(int)
    bar = np.zeros((height, width, 4), dtype=np.uint8)
    bar[:, :, :3] = np.rint(colours[levels])[:, None, :]
    bar[:, :, 3] = 255
    return bar


def main():
    lines = ramp_lines()
    levels = np.arange(256)
    for palette, name in enumerate(NAMES):
        if palette in lines:
            image = colour_bar(lines[palette] * 255.0 / 31.0, 20, 600)
        else:
            points = SHOWN_ONLY[palette]
            xs = [p[0] for p in points]
            colours = np.stack([np.interp(levels, xs, [p[c] for p in points]) for c in (1, 2, 3)], axis=1)
            image = colour_bar(colours, 24, 418)
        write_png(os.path.join(HERE, "ColorMode", "Images", "ColorCode", name + ".png"), image)

    dot = np.zeros((5, 5, 4), dtype=np.uint8)
    dot[:, :, :3] = (0x07, 0x8D, 0xF5)
    dot[:, :, 3] = 255
    for y, x in ((0, 0), (0, 4), (4, 0), (4, 4)):
        dot[y, x, 3] = 0
    write_png(os.path.join(HERE, "Images", "AudioImage", "scatterPoint.png"), dot)

    subprocess.run(["convert", "-size", "220x40", "xc:none", "-font", "DejaVu-Sans-Bold", "-pointsize", "27",
                    "-fill", "white", "-gravity", "center", "-annotate", "+0+0", "TALVORA", "-strip",
                    "PNG32:" + os.path.join(HERE, "Images", "TalvoraLogo_white.png")], check=True)


if __name__ == "__main__":
    main()
