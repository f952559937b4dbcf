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
  screen_colours.py range ZERO OLD NEW REGION CODE
      The cloud at opacity 100 before (OLD) and after (NEW) the display range's lower limit went
      down: the new cloud covers the old one and a tenth more, and every fully covered pixel of the
      old cloud sits as high on the palette's ramp as before or higher, on average at least 2 % of
      the ramp higher (the same level is nearer the top of a longer range).
  screen_colours.py handle SHOT ROW
      Prints the middle of a slider's handle on ROW ("Wx1+X+Y"): the first run of near-white pixels
      (every channel 240 or more), as a column of the row; fails when there is none.
  screen_colours.py label SHOT LOWER UPPER
      Two value labels of one widget, drawn alike (regions "WxH+X+Y"): from the second glyph of
      LOWER on they are equal pixel for pixel (at one vertical shift), and before it they differ.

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
    core = core_of(mask)
    code = pixels(code_path)
    colours = np.unique(code.reshape(-1, 3), axis=0)
    shown = full[core]
    if shown.size == 0:
        print("no fully covered cloud pixels")
        return False
    distance = np.abs(shown[:, None, :] - colours[None, :, :]).max(axis=2).min(axis=1)
    print(f"{len(shown)} fully covered cloud pixels; farthest from the palette by {distance.max()}")
    return distance.max() <= 12


def core_of(mask, reach=3):
    """The pixels of the mask whose every neighbour within reach is in it too."""
    core = mask.copy()
    for dy in range(-reach, reach + 1):
        for dx in range(-reach, reach + 1):
            core &= np.roll(np.roll(mask, dy, axis=0), dx, axis=1)
    return core


def ramp_rows(shown, code_path):
    """For each shown colour, the mean of the colour-code rows nearest to it, as a share of the
    code image's height (0 its top, the highest level)."""
    code = pixels(code_path)
    code = code[:, code.shape[1] // 2, :]
    distance = np.abs(shown[:, None, :] - code[None, :, :]).max(axis=2)
    nearest = distance == distance.min(axis=1, keepdims=True)
    rows = np.arange(len(code))[None, :]
    return (nearest * rows).sum(axis=1) / nearest.sum(axis=1) / (len(code) - 1)


def check_range(zero_path, old_path, new_path, region, code_path):
    zero, old, new = (pixels(p, region) for p in (zero_path, old_path, new_path))
    old_mask, new_mask = cloud_mask(zero, old), cloud_mask(zero, new)
    lost = int((old_mask & ~new_mask).sum())
    print(f"cloud over {old_mask.sum()} pixels before, {new_mask.sum()} after; {lost} of the old ones left")
    core = core_of(old_mask) & core_of(new_mask)
    if not core.any():
        print("no fully covered cloud pixels")
        return False
    rise = ramp_rows(old[core], code_path) - ramp_rows(new[core], code_path)
    print(f"{core.sum()} fully covered pixels: ramp position risen by {rise.mean():.3f} on average, "
          f"lowest change {rise.min():.3f}")
    return lost == 0 and new_mask.sum() > 1.1 * old_mask.sum() and rise.min() >= -0.01 and rise.mean() >= 0.02


def second_glyph(label):
    """The first column of the second glyph: the first column with ink after a column without."""
    ink = np.any(label != label[0, 0], axis=2).any(axis=0)
    first = int(np.argmax(ink))
    gap = first + int(np.argmax(~ink[first:]))
    return gap + int(np.argmax(ink[gap:]))


def check_label(shot, lower_region, upper_region):
    lower, upper = pixels(shot, lower_region), pixels(shot, upper_region)
    end = second_glyph(lower)
    for shift in range(-4, 5):
        moved = np.roll(upper, shift, axis=0)
        if np.array_equal(lower[4:-4, end:], moved[4:-4, end:]):
            differs = not np.array_equal(lower[4:-4, :end], moved[4:-4, :end])
            print(f"equal from column {end} on at a shift of {shift} rows; first glyphs "
                  f"{'differ' if differs else 'are equal'}")
            return differs
    print(f"the labels differ from column {end} on")
    return False


def find_handle(shot, row):
    white = np.all(pixels(shot, row)[0] >= 240, axis=1)
    if not white.any():
        print(f"no slider handle on {row}", file=sys.stderr)
        return False
    first = int(np.argmax(white))
    last = first + int(np.argmax(~np.append(white[first:], False))) - 1
    print((first + last) // 2)
    return True


def main(argv):
    kind = argv[1]
    if kind == "bar":
        ok = check_bar(argv[2], int(argv[3]), int(argv[4]), int(argv[5]), argv[6])
    elif kind == "opacity":
        ok = check_opacity(argv[2], argv[3], argv[4], argv[5], int(argv[6]))
    elif kind == "ramp":
        ok = check_ramp(argv[2], argv[3], argv[4], argv[5])
    elif kind == "range":
        ok = check_range(argv[2], argv[3], argv[4], argv[5], argv[6])
    elif kind == "handle":
        ok = find_handle(argv[2], argv[3])
    elif kind == "label":
        ok = check_label(argv[2], argv[3], argv[4])
    else:
        raise SystemExit(f"unknown check {kind}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
