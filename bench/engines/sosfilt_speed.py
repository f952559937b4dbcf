#!/usr/bin/python3
"""Throughput of scipy's sosfilt on the data of BM_SoundFilter (EnginesBench.cpp): 1000 frames
of 1920 samples at 192 kHz, the workstation's Butterworth high-pass of order 8 at 2000 Hz, and
the benchmark's other two filters. Run on the same machine as the benchmark:

    /usr/bin/python3 bench/engines/sosfilt_speed.py
"""
import math
import time

import numpy as np
from scipy import signal

FRAMES, FRAME, RATE = 1000, 1920, 192000


def samples():
    # The generator of BM_SoundFilter: 16-bit values from an LCG, divided by 4.
    state, out = 1, np.empty(FRAMES * FRAME)
    for i in range(out.size):
        state = (state * 1664525 + 1013904223) & 0xFFFFFFFF
        out[i] = int(((state >> 16) - 32768) / 4)
    return out


def fixed_q_sections(order, cutoff):
    q_factors = {8: [0.54, 1.34, 0.54, 1.34]}[order]
    warped = 2 * RATE * math.tan(math.pi * cutoff / RATE)
    return np.vstack([np.concatenate(signal.bilinear([1.0, 0.0, 0.0], [1.0, warped / q, warped * warped], fs=RATE))
                      for q in q_factors])


def measure(name, sos, x, repeats=5):
    signal.sosfilt(sos, x)
    best = math.inf
    for _ in range(repeats):
        start = time.perf_counter()
        signal.sosfilt(sos, x)
        best = min(best, time.perf_counter() - start)
    print('%-28s %7.1f M samples/s' % (name, x.size / best / 1e6))


def main():
    x = samples()
    measure('butterworth order 8', signal.butter(8, 2000, 'highpass', fs=RATE, output='sos'), x)
    measure('bessel order 4', signal.bessel(4, 2000, 'highpass', norm='delay', fs=RATE, output='sos'), x)
    measure('fixed Q order 8', fixed_q_sections(8, 2000), x)


if __name__ == '__main__':
    main()
