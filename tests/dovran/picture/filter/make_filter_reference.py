#!/usr/bin/python3
"""Writes the sound-filter references: two recordings of channel 0 (tones above and a hum below
the 2 kHz corner, with noise) as 16-bit little-endian samples, and what scipy makes of each
with the workstation's filter: Butterworth high-pass of order 8 at 2000 Hz for 192 kHz, run
over the recording padded with zeros to whole 1920-sample frames, cut back to its length, as
float32. The engine truncates toward zero, so it must lie within one step of these values.

Run: /usr/bin/python3 tests/dovran/picture/filter/make_filter_reference.py
"""
from pathlib import Path

import numpy as np
from scipy import signal

RATE = 192000
FRAME = 1920
SEED = 4711


def recording(count, rng):
    t = np.arange(count) / RATE
    x = (2500 * np.sin(2 * np.pi * 500 * t) + 3000 * np.cos(2 * np.pi * 10000 * t)
         + 2000 * np.sin(2 * np.pi * 2000 * t + 0.3) + 1500 * np.cos(2 * np.pi * 31000 * t)
         + rng.normal(0, 300, count))
    return np.clip(np.round(x), -32768, 32767).astype("<i2")


def main():
    here = Path(__file__).parent
    sos = signal.butter(8, 2000, btype="highpass", fs=RATE, output="sos")
    rng = np.random.default_rng(SEED)
    for name, count in (("frames_8192", 8192), ("frames_3840", 3840)):
        x = recording(count, rng)
        padded = np.zeros(-(-count // FRAME) * FRAME)
        padded[:count] = x
        y = signal.sosfilt(sos, padded)[:count]
        x.tofile(here / f"{name}_input.s16")
        y.astype("<f4").tofile(here / f"{name}_scipy.f32")


if __name__ == "__main__":
    main()
