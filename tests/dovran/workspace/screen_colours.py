#!/usr/bin/python3
"""Expected colours on screenshots of the analysis window (numpy; run with Debian's interpreter).

  screen_colours.py bar SHOT X TOP BOTTOM CODE
      The colour bar: the longest run of rows of column X between TOP and BOTTOM that differ from
      the page background shows the colour-code image CODE top to bottom. Each screen row may take any colour
      between those of the code rows at its height (two rows either way for the resampling), 3 more
      per channel for rounding.
  screen_colours.py opacity ZERO PART FULL REGION ALPHA
      The cloud at opacity alpha/255: every pixel of REGION ("WxH+X+Y") on PART lies that share of the
      way from ZERO (the cloud at opacity 0) to FULL (at 100), within 4 per channel; the cloud must
      cover 500 pixels or more.
  screen_colours.py ramp ZERO FULL REGION CODE
      Where the cloud covers the picture fully (the cloud pixels of FULL more than 3 pixels away from
      the cloud's edge), the colours are those of the palette's colour-code image, within 12.

Prints what it found; exits 1 when the check fails.
"""
import subprocess
import sys

import numpy as np

BACKGROUND = (0x1A, 0x1F, 0x26)


def pixels(path, region=None):
    """The image (or its region "WxH+X+Y") as an (h, w, 3) int array."""
    args = ["convert", path]
    if region:
        args += ["-crop", region, "+repage"]
    size = subprocess.run(args + ["-format", "%w %h", "info:"], check=True, capture_output=True, text=True)
    width, height = (int(v) for v in size.stdout.split())
    raw = subprocess.run(args + ["-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    return np.frombuffer(raw, dtype=np.uint8).reshape(height, width, 3).astype(int)


def check_bar(shot, x, top, bottom, code_path):
    column = pixels(shot, f"1x{bottom - top + 1}+{x}+{top}")[:, 0, :]
    # The longest run of rows off the background (the value labels above and below are shorter).
    first, last, start = 0, -1, None
    for row, on in enumerate(list(np.any(column != BACKGROUND, axis=1)) + [False]):
        if on and start is None:
            start = row
        elif not on and start is not None:
            if row - 1 - start > last - first:
                first, last = start, row - 1
            start = None
    if last - first < 100:
        print(f"no colour bar in column {x} between rows {top} and {bottom}")
        return False
    code = pixels(code_path)
    code = code[:, code.shape[1] // 2, :]
    bad = []
    for row in range(first, last + 1):
        at = (row - first) * (len(code) - 1) / (last - first)
        near = code[max(0, int(at) - 2):min(len(code), int(at) + 4)]
        low, high = near.min(axis=0) - 3, near.max(axis=0) + 3
        if np.any(column[row] < low) or np.any(column[row] > high):
            bad.append((top + row, tuple(column[row]), tuple(code[int(round(at))])))
    print(f"colour bar rows {top + first}..{top + last}: {len(bad)} rows off the colour-code image")
    for row, shown, expected in bad[:5]:
        print(f"  row {row}: shown {shown}, expected about {expected}")
    return not bad


def cloud_mask(zero, full):
    return np.any(np.abs(full - zero) > 30, axis=2)


def check_opacity(zero_path, part_path, full_path, region, alpha):
    zero, part, full = (pixels(p, region) for p in (zero_path, part_path, full_path))
    covered = int(cloud_mask(zero, full).sum())
    expected = zero + (full - zero) * alpha / 255.0
    off = np.abs(part - expected).max(axis=2)
    worst = np.unravel_index(np.argmax(off), off.shape)
    print(f"cloud over {covered} pixels; opacity {alpha}/255 off by at most {off.max():.1f} "
          f"(at {worst[1]},{worst[0]} of the region)")
    return covered >= 500 and off.max() <= 4


def check_ramp(zero_path, full_path, region, code_path):
    zero, full = pixels(zero_path, region), pixels(full_path, region)
    mask = cloud_mask(zero, full)
    core = mask.copy()
    for dy in range(-3, 4):
        for dx in range(-3, 4):
            core &= np.roll(np.roll(mask, dy, axis=0), dx, axis=1)
    code = pixels(code_path)
    colours = np.unique(code.reshape(-1, 3), axis=0)
    shown = full[core]
    if shown.size == 0:
        print("no fully covered cloud pixels")
        return False
    distance = np.abs(shown[:, None, :] - colours[None, :, :]).max(axis=2).min(axis=1)
    print(f"{len(shown)} fully covered cloud pixels; farthest from the palette by {distance.max()}")
    return distance.max() <= 12


def main(argv):
    kind = argv[1]
    if kind == "bar":
        ok = check_bar(argv[2], int(argv[3]), int(argv[4]), int(argv[5]), argv[6])
    elif kind == "opacity":
        ok = check_opacity(argv[2], argv[3], argv[4], argv[5], int(argv[6]))
    elif kind == "ramp":
        ok = check_ramp(argv[2], argv[3], argv[4], argv[5])
    else:
        raise SystemExit(f"unknown check {kind}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
