#!/usr/bin/python3
"""Reference of the sound-event path of the leak-model operators, written once into
sound_event_reference.csv (the feature code lives with the engine's torch references).

The test's model: FBANK at 192 kHz (window 3840, hop 1920, 40 mel filters from 100 Hz), no feature
normalisation, one AFFINE layer whose first output weighs filter b by (b + 1) / 64 and adds 2500,
scores averaged over the block's frames. The block: 192,000 float samples from refdata.Lcg(seed),
uniform in -16000..16000 over 32768, of which the first `copied` bytes reach the engine and the
rest is zero. Each row: seed, copied bytes, the raw score (float64), the rate calibrated by the
table {(2400, 1.25), (2500, 0.9), (20000, 0.8)} and the integer leak rate (raw truncated).

Run: /usr/bin/python3 tests/dovran/picture/leakmodel/make_sound_event_reference.py
"""
import math
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', 'engines'))
from make_sed_reference import features, samples  # noqa: E402

BLOCK = 192000
WEIGHTS = (np.arange(40) + 1) / 64.0
BIAS = 2500.0
TABLE = [(2400, 1.25), (2500, float(np.float32(0.9))), (20000, float(np.float32(0.8)))]


def calibrated(raw):
    lower = 0.0
    for bound, ratio in TABLE:
        if lower <= raw < bound:
            return ratio * raw
        lower = float(bound)
    return TABLE[-1][1] * raw


def main():
    rows = ['seed,copied,raw,calibrated,integer']
    for seed, copied in ((71, BLOCK * 4), (71, BLOCK * 2), (72, BLOCK * 4), (73, 4096)):
        x = samples(BLOCK, 16000, seed, True).astype(np.float32).astype(np.float64)
        x[copied // 4:] = 0.0
        f = features('FBANK', 192000, 3840, 1920, 100, 0, 40, x)
        raw = float((f @ WEIGHTS).mean() + BIAS)
        rows.append('%d,%d,%r,%r,%d' % (seed, copied, raw, calibrated(raw), math.trunc(raw)))
    with open(os.path.join(HERE, 'sound_event_reference.csv'), 'w') as out:
        out.write('\n'.join(rows) + '\n')


if __name__ == '__main__':
    main()
