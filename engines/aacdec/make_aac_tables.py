#!/usr/bin/python3
"""Writes the constant tables of the AAC decoder.

aac_transform_tables.cpp comes from formulas alone: the sine and Kaiser-Bessel-derived windows, the
twiddles of the DCT-IV and its FFT, the TNS reflection coefficients and the |q|^(4/3) tables.

aac_huffman_tables.cpp holds the ISO spectral codebooks 1-11 and the scale-factor codebook. They are
not derivable, so they are read out of the installed libavcodec (Debian package libavcodec59, a
free tool the tests use as their oracle): every table is located by its shape alone (the only byte
runs of the right length that form a complete prefix code), never by an address, and the script
fails unless each codebook is found exactly once (equal sizes told apart by the lengths of two
of their codes). The codes are then turned into two-level lookup
tables for the decoder.

It also checks the hand-typed scale-factor band tables of aac_band_tables.cpp against the ones in
libavcodec, as one more independent reading of the standard.

Run: /usr/bin/python3 engines/aacdec/make_aac_tables.py   (then review and commit the .cpp files)
"""
import glob
import math
import os
import re
import struct

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
Q31 = 2 ** 31


def q31(x):
    return int(max(-Q31, min(Q31 - 1, round(x * Q31))))


def libavcodec():
    paths = sorted(glob.glob('/usr/lib/*/libavcodec.so.*[0-9]'))
    if not paths:
        raise SystemExit('libavcodec not found: apt-get install libavcodec59')
    with open(paths[0], 'rb') as f:
        return f.read()


# --- Huffman codebooks ---------------------------------------------------------------------------

# Code lengths of the first and the middle index of each codebook (ISO/IEC 14496-3 tables
# 4.A.1-4.A.12): they tell apart the codebooks of equal size.
SIGNATURES = {0: (18, 1), 1: (11, 1), 2: (9, 3), 3: (1, 7), 4: (4, 4), 5: (13, 1), 6: (11, 4), 7: (1, 8),
              8: (5, 7), 9: (1, 12), 10: (6, 8), 11: (4, 9)}
SIZES = {0: 121, 1: 81, 2: 81, 3: 81, 4: 81, 5: 81, 6: 81, 7: 64, 8: 64, 9: 169, 10: 169, 11: 289}


def kraft_runs(data, n, maxlen=19):
    b = np.frombuffer(data, dtype=np.uint8).astype(np.int64)
    valid = ((b >= 1) & (b <= maxlen)).astype(np.int64)
    weight = np.where(valid == 1, (1 << maxlen) >> np.clip(b, 1, maxlen), 0)
    cw = np.concatenate([[0], np.cumsum(weight)])
    cv = np.concatenate([[0], np.cumsum(valid)])
    return np.nonzero((cv[n:] - cv[:-n] == n) & (cw[n:] - cw[:-n] == (1 << maxlen)))[0]


def prefix_free(codes, bits):
    top = max(bits)
    spans = sorted((c << (top - l), (c + 1) << (top - l)) for c, l in zip(codes, bits))
    return spans[0][0] == 0 and spans[-1][1] == 1 << top and all(
        spans[i][1] <= spans[i + 1][0] for i in range(len(spans) - 1))


def find_codebooks(data):
    found = {}
    for cb, n in SIZES.items():
        width = 4 if cb == 0 else 2
        words = np.frombuffer(data[:len(data) // 4 * 4], dtype=np.uint32 if width == 4 else np.uint16)
        matches = []
        for start in kraft_runs(data, n):
            bits = list(data[start:start + n])
            if (bits[0], bits[n // 2]) != SIGNATURES[cb]:
                continue
            limit = np.array([1 << l for l in bits], dtype=np.int64)
            # The codes lie near their lengths in the library's read-only data.
            lo = max(0, (start - 65536) // width)
            hi = min(len(words) - n, (start + 65536) // width)
            for w in range(lo, hi):
                if words[w] >= limit[0]:
                    continue
                run = words[w:w + n].astype(np.int64)
                if np.all(run < limit) and prefix_free([int(x) for x in run], bits):
                    matches.append(([int(x) for x in run], bits))
        unique = {tuple(map(tuple, m)) for m in matches}
        if len(unique) != 1:
            raise SystemExit('codebook %d: %d candidates' % (cb, len(unique)))
        found[cb] = matches[0]
    return found


def unpack(cb, index):
    """Packed quantised values of a codebook index, 4 bits each for quads, 5 bits each for pairs."""
    if cb <= 4:
        w, x, y, z = index // 27, index // 9 % 3, index // 3 % 3, index % 3
        return w << 12 | x << 8 | y << 4 | z
    mod = {5: 9, 6: 9, 7: 8, 8: 8, 9: 13, 10: 13, 11: 17}[cb]
    return (index // mod) << 5 | index % mod


PRIMARY = 9


def lookup(codes, bits, symbols):
    """Two-level table: PRIMARY bits first; longer codes through a subtable per prefix."""
    table = [None] * (1 << PRIMARY)
    groups = {}
    for c, l, s in zip(codes, bits, symbols):
        if l <= PRIMARY:
            shift = PRIMARY - l
            for r in range(1 << shift):
                table[(c << shift) | r] = s | l << 16
        else:
            groups.setdefault(c >> (l - PRIMARY), []).append((c, l, s))
    for prefix in sorted(groups):
        members = groups[prefix]
        sub = max(l for _, l, _ in members) - PRIMARY
        base = len(table)
        table += [None] * (1 << sub)
        for c, l, s in members:
            rest = c & ((1 << (l - PRIMARY)) - 1)
            shift = sub - (l - PRIMARY)
            for r in range(1 << shift):
                table[base + ((rest << shift) | r)] = s | l << 16
        table[prefix] = 0x80000000 | sub << 16 | base
    assert all(e is not None for e in table)
    return table


def huffman_source(books):
    out = ['// Generated by make_aac_tables.py from the ISO/IEC 14496-3 codebooks; do not edit.',
           '#include "engines/aacdec/aac_tables.h"', '', 'namespace aacdec {', '']
    names = []
    for cb in range(12):
        codes, bits = books[cb]
        symbols = list(range(len(codes))) if cb == 0 else [unpack(cb, i) for i in range(len(codes))]
        table = lookup(codes, bits, symbols)
        name = 'kScaleFactorLookup' if cb == 0 else 'kSpectrumLookup%d' % cb
        names.append(name)
        out.append('static const uint32_t %s[%d] = {' % (name, len(table)))
        for i in range(0, len(table), 8):
            out.append('    ' + ', '.join('0x%08x' % e for e in table[i:i + 8]) + ',')
        out.append('};')
        out.append('')
        ctype = 'uint32_t'
        cname = 'kScaleFactorCodes' if cb == 0 else 'kSpectrumCodes%d' % cb
        out.append('static const %s %s[%d] = {' % (ctype, cname, len(codes)))
        for i in range(0, len(codes), 12):
            out.append('    ' + ', '.join('0x%x' % c for c in codes[i:i + 12]) + ',')
        out.append('};')
        bname = 'kScaleFactorBits' if cb == 0 else 'kSpectrumBits%d' % cb
        out.append('static const uint8_t %s[%d] = {' % (bname, len(bits)))
        for i in range(0, len(bits), 24):
            out.append('    ' + ', '.join(str(b) for b in bits[i:i + 24]) + ',')
        out.append('};')
        out.append('')
    out.append('const uint32_t *const kHuffmanLookup[12] = {%s};' % ', '.join(names))
    out.append('const HuffmanCodebook kScaleFactorCodebook = {kScaleFactorCodes, kScaleFactorBits, 121};')
    out.append('const HuffmanCodebook kSpectrumCodebooks[12] = {')
    out.append('    {nullptr, nullptr, 0},')
    for cb in range(1, 12):
        out.append('    {kSpectrumCodes%d, kSpectrumBits%d, %d},' % (cb, cb, SIZES[cb]))
    out.append('};')
    out.append('')
    out.append('} // namespace aacdec')
    return '\n'.join(out) + '\n'


# --- Formula tables ------------------------------------------------------------------------------

def kbd(n, alpha):
    """Rising half (n values) of the Kaiser-Bessel-derived window of length 2n."""
    kaiser = np.i0(np.pi * alpha * np.sqrt(1.0 - (2.0 * np.arange(n + 1) / n - 1.0) ** 2))
    cumulative = np.cumsum(kaiser)
    return np.sqrt(cumulative[:n] / cumulative[n])


def sine(n):
    return np.sin(np.pi / (2 * n) * (np.arange(n) + 0.5))


def int_array(name, ctype, values, per_line=8):
    lines = ['const %s %s[%d] = {' % (ctype, name, len(values))]
    for i in range(0, len(values), per_line):
        lines.append('    ' + ', '.join(str(v) for v in values[i:i + per_line]) + ',')
    lines.append('};')
    return lines


def transform_source():
    from scipy.signal.windows import kaiser_bessel_derived
    for n, alpha in ((1024, 4), (128, 6)):
        reference = kaiser_bessel_derived(2 * n, beta=np.pi * alpha)[:n]
        assert np.max(np.abs(reference - kbd(n, alpha))) < 1e-12
    out = ['// Generated by make_aac_tables.py from formulas; do not edit.',
           '#include "engines/aacdec/aac_tables.h"', '', 'namespace aacdec {', '']
    out += ['// Rising halves of the windows in Q31: w[n] for n below half the block length.']
    out += int_array('kSineLong', 'int32_t', [q31(v) for v in sine(1024)])
    out += int_array('kKbdLong', 'int32_t', [q31(v) for v in kbd(1024, 4)])
    out += int_array('kSineShort', 'int32_t', [q31(v) for v in sine(128)])
    out += int_array('kKbdShort', 'int32_t', [q31(v) for v in kbd(128, 6)])
    out.append('')
    for m in (1024, 128):
        f = m // 2
        pre = np.exp(-1j * np.pi * (np.arange(f) + 0.25) / m)
        post = np.exp(-1j * np.pi * np.arange(f) / m)
        out.append('// DCT-IV of %d points: pre-twiddles exp(-i pi (n + 1/4) / %d), post-twiddles exp(-i pi k / %d),' % (m, m, m))
        out.append('// as cos, sin pairs in Q31.')
        out += int_array('kPreTwiddle%d' % m, 'int32_t', [q31(v) for z in pre for v in (z.real, z.imag)])
        out += int_array('kPostTwiddle%d' % m, 'int32_t', [q31(v) for z in post for v in (z.real, z.imag)])
        out.append('')
    fft = np.exp(-2j * np.pi * np.arange(512) / 512)
    out.append('// exp(-2 pi i k / 512) as cos, sin pairs in Q31; smaller FFTs step through it.')
    out += int_array('kFftTwiddle512', 'int32_t', [q31(v) for z in fft for v in (z.real, z.imag)])
    out.append('')
    out.append('// TNS reflection coefficients -sin(index / iqfac) in Q31, indexed by index + 4 (3-bit')
    out.append('// resolution) or index + 8 (4-bit).')
    for res in (3, 4):
        values = []
        for index in range(-(1 << (res - 1)), 1 << (res - 1)):
            iqfac = ((1 << (res - 1)) - 0.5 if index >= 0 else (1 << (res - 1)) + 0.5) / (np.pi / 2)
            values.append(q31(-math.sin(index / iqfac)))
        out += int_array('kTnsCoefficients%d' % res, 'int32_t', values)
    out.append('')
    out.append('// x^(4/3) * 2^(k/4): Q28 for x below 4, Q25 from 4 to 15.')
    rows = []
    for k in range(4):
        rows.append([int(round(x ** (4 / 3) * 2 ** (k / 4) * (2 ** 28 if x < 4 else 2 ** 25))) for x in range(16)])
    out.append('const int32_t kPow43Pow14[4][16] = {')
    for row in rows:
        out.append('    {' + ', '.join(str(v) for v in row) + '},')
    out.append('};')
    out.append('// x^(4/3) in Q23 for x = 16..63.')
    out += int_array('kPow43', 'int32_t', [int(round(x ** (4 / 3) * 2 ** 23)) for x in range(16, 64)])
    out.append('')
    out.append('} // namespace aacdec')
    return '\n'.join(out) + '\n'


# --- Check of the hand-typed band tables ---------------------------------------------------------

def check_band_tables(data):
    with open(os.path.join(HERE, 'aac_band_tables.cpp')) as f:
        text = f.read()
    for name, body in re.findall(r'const uint16_t (kSwb\w+)\[\d+\] = \{([^}]*)\}', text):
        values = [int(v) for v in re.findall(r'\d+', body)]
        if data.find(struct.pack('<%dH' % len(values), *values)) < 0:
            raise SystemExit('%s differs from libavcodec' % name)
        print('checked', name)


def main():
    data = libavcodec()
    check_band_tables(data)
    with open(os.path.join(HERE, 'aac_huffman_tables.cpp'), 'w') as f:
        f.write(huffman_source(find_codebooks(data)))
    with open(os.path.join(HERE, 'aac_transform_tables.cpp'), 'w') as f:
        f.write(transform_source())


if __name__ == '__main__':
    main()
