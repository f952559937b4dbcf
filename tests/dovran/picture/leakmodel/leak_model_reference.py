#!/usr/bin/python3
"""numpy reference of the workstation's leak-model operators, on the engine oracles.

Usage: /usr/bin/python3 leak_model_reference.py slices <blob> <pcm> <band limit> <low kHz> <high kHz>
           <picture leak type> <distance> <pressure> <ratio>...
       /usr/bin/python3 leak_model_reference.py calibrate <raw> <bound>:<ratio>...

slices: the older path. The first 23 x 4096 16-bit samples of the recording, slice by slice, through
the numpy leak-rate oracle with the picture's leak type, distance and pressure as the workstation
passes them (clamped, rounded to one decimal) and the calibration ratios as level gains; prints the
single-precision averages of the per-frame rate and gained rate of the processed slices, the level
of the last one, and the integer leak rate (the average truncated toward zero). Exit 2 when no
slice is processed.
calibrate: the calibrated rate of one raw rate, from the first [previous bound, bound) range that
holds it, else the last ratio; the ratios are single precision.
"""
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'engines'))
import leakrate_oracle as oracle  # noqa: E402

F32 = np.float32
SLICES, SLICE = 23, 4096


def half_away(v):
    return math.floor(v + 0.5) if v >= 0 else -math.floor(-v + 0.5)


def processing_distance(d):
    d = F32(d)
    if d < F32(0.3):
        return F32(0.3)
    if d > F32(150):
        return F32(150)
    return F32(F32(half_away(float(F32(d * F32(10))))) / F32(10))


def processing_pressure(p):
    if p < 5:
        return F32(5)
    if p > 2000:
        return F32(2000)
    return F32(half_away(p * 10.0) / 10.0)


def engine_leak_type(picture_type):
    return {0: 1, 1: 2}.get(picture_type, 0)


def slices(args):
    blob, pcm, band_limit, low, high, leak_type, distance, pressure = args[:8]
    ratios = [float(F32(float(r))) for r in args[8:]]
    engine = oracle.Engine()
    with open(blob, 'rb') as f:
        model = oracle.Model(f.read())
    engine.models[oracle.slot_of(model.leak_type)] = model
    engine.band_limit, engine.low, engine.high = int(band_limit), int(low), int(high)
    engine.gains = [F32(ratios[i]) if i < len(ratios) else F32(1.0) for i in range(5)]
    x = np.fromfile(pcm, dtype='<i2')
    kind = engine_leak_type(int(leak_type))
    d, p = processing_distance(float(distance)), processing_pressure(float(pressure))
    rate_sum, gained_sum, count, level = F32(0), F32(0), 0, 0
    for k in range(SLICES):
        result = engine.frame(x[k * SLICE:(k + 1) * SLICE].astype(F32), kind, float(d), float(p))
        if result[0] != oracle.OK:
            continue
        rate_sum = F32(rate_sum + F32(result[3]))
        gained_sum = F32(gained_sum + F32(result[4]))
        level = result[6]
        count += 1
    if count == 0:
        sys.exit(2)
    rate, gained = F32(rate_sum / F32(count)), F32(gained_sum / F32(count))
    print(repr(float(rate)), repr(float(gained)), level, int(float(rate)))


def calibrate(args):
    raw = float(args[0])
    table = [(int(b), float(F32(float(r)))) for b, r in (entry.split(':') for entry in args[1:])]
    lower = 0.0
    for bound, ratio in table:
        if lower <= raw < bound:
            print(repr(ratio * raw))
            return
        lower = float(bound)
    print(repr(table[-1][1] * raw))


if __name__ == '__main__':
    {'slices': slices, 'calibrate': calibrate}[sys.argv[1]](sys.argv[2:])
