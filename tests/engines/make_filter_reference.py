#!/usr/bin/python3
"""scipy's designs and streamed outputs for the sound filter. Writes data/filter_reference.bin.

For each case: the direct-form coefficients from scipy.signal.butter / bessel (norm='delay': the
reverse Bessel polynomial, unit delay), or for the fixed-Q type the bilinear transform of each
second-order analog section with the cut-off pre-warped; and the output of scipy.signal.lfilter
run frame by frame with its state carried across frames, converted as the engine converts
(16 bits: saturate, truncate toward zero; 32 bits: divide by 32768, saturate to +-1).

The inputs come from the integer generator shared with the tests (refdata.Lcg).

Run: /usr/bin/python3 tests/engines/make_filter_reference.py
"""
import math
import os

import numpy as np
from scipy import signal

from refdata import Lcg, ReferenceWriter

FIXED_Q = {2: [0.5], 4: [0.70710678, 0.70710678], 6: [0.5, 1, 1], 8: [0.54, 1.34, 0.54, 1.34]}

# rate, frame length, bits, pass (1 high, 2 low), type (1 Butterworth, 5 Bessel, 6 fixed Q), order,
# cut-off, frames, input amplitude, seed
CASES = [
    (192000, 1920, 16, 1, 1, 8, 2000, 4, 12000, 11),   # the workstation's stream
    (192000, 768, 16, 2, 1, 5, 30000, 3, 9000, 12),
    (48000, 480, 16, 1, 5, 4, 500, 3, 15000, 13),
    (48000, 192, 16, 2, 5, 8, 3000, 4, 20000, 14),
    (16000, 160, 16, 1, 1, 1, 100, 4, 30000, 15),
    (8000, 64, 16, 2, 1, 3, 1200, 5, 25000, 16),
    (96000, 960, 16, 1, 6, 8, 1500, 3, 12000, 17),
    (32000, 320, 16, 2, 6, 4, 4000, 3, 16000, 18),
    (144000, 1440, 32, 1, 1, 6, 5000, 3, 20000, 19),
    (48000, 480, 32, 2, 6, 2, 2000, 3, 30000, 20),
]


def design(rate, pass_, type_, order, cutoff):
    btype = 'highpass' if pass_ == 1 else 'lowpass'
    if type_ == 1:
        return [signal.butter(order, cutoff, btype, fs=rate)]
    if type_ == 5:
        return [signal.bessel(order, cutoff, btype, norm='delay', fs=rate)]
    warped = 2 * rate * math.tan(math.pi * cutoff / rate)
    sections = []
    for q in FIXED_Q[order]:
        num = [1.0, 0.0, 0.0] if pass_ == 1 else [0.0, 0.0, warped * warped]
        den = [1.0, warped / q, warped * warped]
        sections.append(signal.bilinear(num, den, fs=rate))
    return sections


def convert(y, bits):
    if bits == 16:
        return np.trunc(np.clip(y, -32768, 32767)).astype('<i2')
    return np.where(y > 32768, 1.0, np.where(y < -32768, -1.0, y / 32768.0)).astype('<f4')


def main():
    writer = ReferenceWriter()
    for index, (rate, frame, bits, pass_, type_, order, cutoff, frames, amplitude, seed) in enumerate(CASES):
        key = 'case%d/' % index
        writer.add(key + 'config', [rate, frame, bits, pass_, type_, order, cutoff, frames, amplitude, seed], '<i4')
        sections = design(rate, pass_, type_, order, cutoff)
        for s, (b, a) in enumerate(sections):
            writer.add(key + 'b%d' % s, b, '<f8')
            writer.add(key + 'a%d' % s, a, '<f8')
        lcg = Lcg(seed)
        count = frame * frames
        samples = np.array([lcg.uniform(-amplitude, amplitude) for _ in range(count)], dtype=np.float64)
        if bits == 32:
            samples = (samples / 32768.0).astype(np.float32).astype(np.float64) * 32768.0
        states = [np.zeros(max(len(a), len(b)) - 1) for b, a in sections]
        out = []
        for f in range(frames):
            y = samples[f * frame:(f + 1) * frame]
            for s, (b, a) in enumerate(sections):
                y, states[s] = signal.lfilter(b, a, y, zi=states[s])
            out.append(y)
        writer.add(key + 'output', convert(np.concatenate(out), bits), '<i2' if bits == 16 else '<f4')
    writer.write(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'data', 'filter_reference.bin'))


if __name__ == '__main__':
    main()
