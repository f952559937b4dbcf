#!/usr/bin/python3
"""numpy's rfft of integer-valued blocks for every power-of-two size from 2 to 8192, in the
packed layout of engines/fft/real_fft.h, rounded to single precision and in full double precision.
Writes data/fft_reference.bin.

Run: /usr/bin/python3 tests/engines/make_fft_reference.py
"""
import os

import numpy as np

from refdata import Lcg, ReferenceWriter

SEED = 8128


def block(n, lcg):
    return np.array([lcg.uniform(-1000, 1000) for _ in range(n)], dtype=np.float64)


def main():
    writer = ReferenceWriter()
    lcg = Lcg(SEED)
    n = 2
    while n <= 8192:
        x = block(n, lcg)
        spectrum = np.fft.rfft(x)
        packed = np.zeros(n)
        packed[0] = spectrum[0].real
        packed[1] = spectrum[n // 2].real
        packed[2::2] = spectrum[1:n // 2].real
        # The packed layout carries sum x cos and sum x sin: the negated imaginary part.
        packed[3::2] = -spectrum[1:n // 2].imag
        writer.add('n%d/packed' % n, packed, '<f4')
        writer.add('n%d/packed64' % n, packed, '<f8')
        n *= 2
    writer.add('seed', [SEED], '<i4')
    writer.write(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'data', 'fft_reference.bin'))


if __name__ == '__main__':
    main()
