#!/usr/bin/python3
"""Independent reference tables for the palettes and the energy cloud colouring.

Run with Debian's interpreter (numpy): /usr/bin/python3 tests/dovran/picture/oracle/palette_oracle.py
It rewrites the tables in tests/dovran/picture/data/, which the picture tests read.

- palette_lines.txt: for every palette with a ramp of its own and every level 0..255, the exact
  value of the line that each 5-bit channel follows (rules or break points).
- stretch_levels.txt: the stretched level of every grey level d for the thresholds 20 and 50,
  worked in IEEE single precision as the cloud does.
- cloud_alpha.txt: the alpha of a cloud pixel for a level and a pellucidity percent.
- uniform_cloud.txt: the ARGB word of a uniform cloud for palettes whose ramps follow exact
  rules (white hot, black hot, red hot).
"""
import os

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")

# Break points (entry index, red, green, blue) of the piecewise-linear ramps.
BREAK_POINTS = {
    2: [(0, 0, 0, 0), (16, 11, 0, 8), (31, 0, 0, 15), (64, 0, 0, 31), (128, 0, 31, 0),
        (192, 31, 0, 0), (224, 31, 31, 16), (255, 31, 31, 31)],
    7: [(0, 0, 0, 0), (85, 31, 0, 0), (170, 31, 31, 0), (255, 31, 31, 31)],
    13: [(0, 0, 0, 0), (7, 0, 0, 6), (21, 1, 0, 13), (37, 5, 0, 15), (93, 23, 0, 18),
         (121, 27, 5, 11), (134, 28, 8, 3), (146, 29, 10, 1), (221, 31, 27, 2),
         (233, 31, 29, 11), (255, 31, 31, 31)],
    14: [(0, 0, 0, 0), (32, 31, 0, 31), (64, 1, 0, 23), (70, 0, 3, 23), (86, 0, 18, 27),
         (101, 0, 31, 31), (125, 0, 18, 8), (133, 0, 15, 2), (136, 0, 13, 0), (140, 2, 15, 0),
         (170, 30, 30, 0), (174, 31, 30, 0), (207, 25, 0, 0), (225, 27, 12, 12),
         (240, 29, 22, 22), (254, 31, 31, 31), (255, 31, 31, 31)],
    15: [(0, 0, 0, 17), (31, 0, 0, 31), (95, 0, 31, 31), (160, 31, 31, 0), (225, 31, 0, 0),
         (255, 16, 0, 0)],
}


def ramp_lines():
    """{palette: array (256, 3) of float channel values on the ramp's lines}."""
    levels = np.arange(256)
    step = levels // 8
    lines = {
        0: np.stack([step, step, step], axis=1).astype(float),
        3: np.stack([31 - step] * 3, axis=1).astype(float),
        4: np.stack([step, 0 * step, 0 * step], axis=1).astype(float),
    }
    for palette, points in BREAK_POINTS.items():
        xs = [p[0] for p in points]
        lines[palette] = np.stack(
            [np.interp(levels, xs, [p[c] for p in points]) for c in (1, 2, 3)], axis=1)
    return lines


def stretched(d, t):
    """The stretched level of grey level d, in float32 as the cloud computes it."""
    if d < t:
        return 0
    f = np.float32
    gain = f(254.0) / f(255 - t)
    offset = f(t - 1) * f(255.0) / f(t - 255)
    v = gain * f(d) + offset
    return int(min(max(v, f(0.0)), f(255.0)))


def alpha(level, pellucidity):
    if level == 0:
        return 0
    opacity = int(pellucidity * 2.55) & 0xFF
    return int(level / 30.0 * opacity) if level < 30 else opacity


def widen(c):
    return (c << 3) | (c >> 2)


def main():
    lines = ramp_lines()
    with open(os.path.join(DATA, "palette_lines.txt"), "w") as out:
        out.write("# palette level red green blue (exact line values, 5-bit units)\n")
        for palette in sorted(lines):
            for level, (r, g, b) in enumerate(lines[palette]):
                out.write(f"{palette} {level} {r:.6f} {g:.6f} {b:.6f}\n")

    with open(os.path.join(DATA, "stretch_levels.txt"), "w") as out:
        out.write("# threshold grey stretched\n")
        for t in (20, 50):
            for d in range(256):
                out.write(f"{t} {d} {stretched(d, t)}\n")

    with open(os.path.join(DATA, "cloud_alpha.txt"), "w") as out:
        out.write("# level pellucidity alpha\n")
        for p in (0, 1, 37, 50, 70, 99, 100):
            for level in range(256):
                out.write(f"{level} {p} {alpha(level, p)}\n")

    with open(os.path.join(DATA, "uniform_cloud.txt"), "w") as out:
        out.write("# palette threshold pellucidity map_level argb_hex\n")
        for palette in (0, 3, 4):
            for t in (20, 50):
                for p in (100, 70):
                    for v in (0, 10, 19, 20, 21, 49, 50, 51, 100, 200, 255):
                        e = stretched(v, t)
                        if e == 0:
                            word = 0
                        else:
                            r, g, b = (widen(int(c)) for c in lines[palette][e])
                            word = alpha(e, p) << 24 | r << 16 | g << 8 | b
                        out.write(f"{palette} {t} {p} {v} {word:08x}\n")


if __name__ == "__main__":
    main()
