"""Writer of the reference files read by tests/engines/ReferenceData.cpp.

A file is a sequence of named arrays: u32 name length, name, u8 type (0 f64, 1 f32, 2 i32, 3 i16),
u32 count, values; little-endian.
"""
import struct

import numpy as np

_TYPES = {np.dtype('<f8'): 0, np.dtype('<f4'): 1, np.dtype('<i4'): 2, np.dtype('<i2'): 3}


class ReferenceWriter:
    def __init__(self):
        self.chunks = []

    def add(self, name, values, dtype='<f8'):
        array = np.ascontiguousarray(np.atleast_1d(np.asarray(values)).astype(dtype).ravel())
        encoded = name.encode('ascii')
        self.chunks.append(struct.pack('<I', len(encoded)) + encoded +
                           struct.pack('<BI', _TYPES[array.dtype], array.size) + array.tobytes())

    def write(self, path):
        with open(path, 'wb') as f:
            f.write(b''.join(self.chunks))


class Lcg:
    """The integer generator of tests/engines/TestSignals.h."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state

    def uniform(self, lo, hi):
        return lo + (self.next() >> 8) % (hi - lo + 1)
