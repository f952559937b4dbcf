#!/usr/bin/python3
"""numpy float32 oracle of the temperature-rule geometry: the pixels of polygons (even-odd rule, ray
toward smaller x) and ellipses, written from the formulas, not from the library's code.

Input lines on standard input:
  polygon x0 y0 x1 y1 ...      pixel vertices
  ellipse cx cy a b
Output: one line per input, the inside pixels as "x,y" separated by spaces, row by row.
"""
import sys

import numpy as np

F = np.float32


def polygon(vertices):
    xs = [v[0] for v in vertices]
    ys = [v[1] for v in vertices]
    inside = []
    for py in range(min(ys), max(ys) + 1):
        for px in range(min(xs), max(xs) + 1):
            odd = False
            n = len(vertices)
            for i in range(n):
                j = i - 1 if i > 0 else n - 1
                xi, yi, xj, yj = F(xs[i]), F(ys[i]), F(xs[j]), F(ys[j])
                fx, fy = F(px), F(py)
                if ((yi < fy <= yj) or (yj < fy <= yi)) and (fx >= xi or fx >= xj):
                    if fx > xi + (fy - yi) * (xj - xi) / (yj - yi):
                        odd = not odd
            if odd:
                inside.append((px, py))
    return inside


def ellipse(cx, cy, a, b):
    inside = []
    for py in range(cy - b, cy + b + 1):
        for px in range(cx - a, cx + a + 1):
            dx, dy = F(px - cx), F(py - cy)
            total = dx * dx / (F(a) * F(a)) + dy * dy / (F(b) * F(b))
            if float(total) <= 1.00001:
                inside.append((px, py))
    return inside


def main():
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        numbers = [int(w) for w in words[1:]]
        if words[0] == 'polygon':
            pixels = polygon(list(zip(numbers[0::2], numbers[1::2])))
        else:
            pixels = ellipse(*numbers)
        print(' '.join('%d,%d' % p for p in pixels))


if __name__ == '__main__':
    with np.errstate(all='ignore'):
        main()
