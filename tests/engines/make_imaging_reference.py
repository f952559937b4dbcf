#!/usr/bin/python3
"""A numpy reference of the acoustic imaging steps: per-channel levels, spectrum, band steering,
window sums, hold rule, band power, summed map, single-source rendering or deconvolution, byte map
and scalars, for PreProcess and for Process with a display range. Single-precision steps are
done in float32 where the engine works in single precision; the transforms come from numpy's
rfft. Writes data/imaging_reference.bin with each case's inputs and expected outputs.

The blocks are built from integer recipes that the C++ test repeats: tones taken from a table of
rounded cosines, delayed by whole samples per microphone, plus noise from the shared integer
generator. The microphone coordinates and spectral corrections are read from the engine's table
source, its data.

Run: /usr/bin/python3 tests/engines/make_imaging_reference.py
"""
import math
import os
import re

import numpy as np

from refdata import Lcg, ReferenceWriter

HERE = os.path.dirname(os.path.abspath(__file__))
f32 = np.float32
PI = f32(3.1415925)
HALF_PI = f32(1.5707963)
TWO_PI = f32(6.283185)
INV_TWO_PI = f32(0.1591549)
N_POINTS = 8192
PIXELS = 1280
BANDS = 15


def engine_tables():
    text = open(os.path.join(HERE, '..', '..', 'engines', 'imaging', 'dcaccam_tables.cpp')).read()

    def floats(name):
        body = text.split(name)[1].split('};')[0].split('{', 1)[1]
        return np.array([float(v) for v in re.findall(r'-?\d+\.\d+', body)], dtype=np.float32)

    mics = {64: floats('kMics64[64]').reshape(64, 2), 136: floats('kMics136[136]').reshape(136, 2)}
    correction = {64: floats('kCorrection64[4096]'), 136: floats('kCorrection136[4096]')}
    return mics, correction


MICS, CORRECTION = engine_tables()
COS_TABLE = np.cos(np.arange(N_POINTS, dtype=np.float32) * TWO_PI * f32(1.0 / 8192)).astype(np.float32)
SIN_TABLE = np.sin(np.arange(N_POINTS, dtype=np.float32) * TWO_PI * f32(1.0 / 8192)).astype(np.float32)
FLOAT_WORDS = {0, 1, 8, 9, 12}


def table_index(phase):
    wrapped = (phase - np.trunc(phase * INV_TWO_PI) * TWO_PI).astype(np.float32)
    wrapped = np.where(wrapped < 0, wrapped + TWO_PI, wrapped).astype(np.float32)
    return np.trunc(wrapped * INV_TWO_PI * f32(N_POINTS)).astype(np.int64) & (N_POINTS - 1)


def pixel_positions(words):
    rows, cols = np.divmod(np.arange(PIXELS), 40)
    py = np.trunc(rows.astype(np.float32) * (f32(words[7]) * f32(0.03125))).astype(np.float32)
    px = np.trunc(cols.astype(np.float32) * (f32(words[6]) / f32(40))).astype(np.float32)
    return px, py


def slowness(x, y, z, rotation, channels):
    r = np.sqrt(x * x + y * y + z * z).astype(np.float32)
    psi = (np.arctan2(y, x) + rotation * PI / f32(180)).astype(np.float32)
    if channels == 64:
        psi = (psi + HALF_PI).astype(np.float32)
    s = np.cos(np.arcsin(z / r)).astype(np.float32)
    return (-np.cos(psi) * s / f32(343)).astype(np.float32), (-np.sin(psi) * s / f32(343)).astype(np.float32)


def camera_directions(words, channels):
    px, py = pixel_positions(words)
    pitch, focal = f32(words[9]), f32(words[8])
    dx = (f32(words[6] // 2) - px).astype(np.float32)
    dy = (f32(words[7] // 2) - py).astype(np.float32)
    phi = np.arctan2(dy, dx).astype(np.float32)
    theta = np.arctan(np.sqrt(dx * dx + dy * dy) * (pitch / f32(1000)) / focal).astype(np.float32)
    sin_t, cos_t = np.cos(HALF_PI - theta), np.sin(HALF_PI - theta)
    shift_x, shift_y = f32(words[10]) * pitch * f32(1e-6), f32(words[11]) * pitch * f32(1e-6)
    x = (f32(3) * sin_t * np.cos(phi) + shift_x).astype(np.float32)
    y = (f32(3) * sin_t * np.sin(phi) + shift_y).astype(np.float32)
    z = (f32(3) * cos_t).astype(np.float32)
    return slowness(x, y, z, f32(words[12]), channels)


def tone_weights(words, channels):
    px, py = pixel_positions(words)
    azimuth = np.arctan2(f32(972) - py, f32(1344) - px).astype(np.float32)
    ex, ey = px - f32(1344), py - f32(972)
    polar = (HALF_PI - np.arctan(np.sqrt(ex * ex + ey * ey) * f32(0.002) / f32(6.4))).astype(np.float32)
    pitch = f32(words[9])
    shift_x, shift_y = f32(words[10]) * pitch * f32(1e-6), f32(words[11]) * pitch * f32(1e-6)
    x = (f32(3) * np.cos(polar) * np.cos(azimuth) + shift_x).astype(np.float32)
    y = (f32(3) * np.cos(polar) * np.sin(azimuth) + shift_y).astype(np.float32)
    z = (f32(3) * np.sin(polar)).astype(np.float32)
    dx2, dy2 = slowness(x, y, z, f32(words[12]), channels)
    d = f32(words[0])
    tone = 30000 if d < 5 else 20000 if d < 10 else 10000
    mics = MICS[channels]
    phase = (f32(tone) * TWO_PI * (np.outer(dx2, mics[:, 0]) + np.outer(dy2, mics[:, 1]))).astype(np.float32)
    index = table_index(phase)
    return COS_TABLE[index] + 1j * SIN_TABLE[index]


def band_weights(dx, dy, channels, band_bin):
    mics = MICS[channels]
    scale = f32(band_bin) * TWO_PI * f32(23.4375)
    phase = (scale * (np.outer(dx, mics[:, 0]) + np.outer(dy, mics[:, 1]))).astype(np.float32)
    if channels == 64:
        index = table_index(phase)
        return COS_TABLE[index] + 1j * SIN_TABLE[index]
    return np.cos(phase) + 1j * np.sin(phase)


def block_pcm(channels, sources, noise_seed, noise_amplitude):
    """The integer recipe of ImagingReferenceTest.cpp."""
    pcm = np.zeros((N_POINTS, channels), dtype=np.int64)
    i = np.arange(N_POINTS)
    for band_bin, amplitude, delays in sources:
        table = np.array([math.floor(amplitude * math.cos(2 * math.pi * j / N_POINTS) + 0.5) for j in range(N_POINTS)])
        for m in range(channels):
            pcm[:, m] += table[(band_bin * (i - delays[m])) % N_POINTS]
    lcg = Lcg(noise_seed)
    noise = np.array([lcg.uniform(-noise_amplitude, noise_amplitude) for _ in range(N_POINTS * channels)])
    pcm += noise.reshape(N_POINTS, channels)
    return np.clip(pcm, -32768, 32767)


def tables(table_scale):
    """Tables A and B, band-major; with power-of-two scales every value and every sum the engine
    forms from them is exact, so equal values stay equal on both sides."""
    p = np.arange(PIXELS)
    b = np.arange(BANDS)[:, None]
    a = (table_scale[0] * ((p * 37 + b * 11) % 1280 + 1)).astype(np.float32)
    leaving = (table_scale[1] * ((p + 3 * b) % 5)).astype(np.float32)
    return a, leaving


def find_peak(values):
    best = 0
    for p in range(1, PIXELS):
        if values[p] > values[best]:
            best = p
    return best


def range_key(v):
    v = f32(v)
    whole = np.trunc(v)
    return float(whole), math.trunc(float(f32(v - whole)) * 1e6)


def reference_map(case):
    channels, build, words = case['channels'], case['build'], case['words']
    n = channels
    pcm = block_pcm(channels, case['sources'], case['noise_seed'], case['noise_amplitude'])
    frames = pcm.T.astype(np.float32)

    # Frame counter and levels.
    window_length = words[14]
    frame_count = words[16] + 1
    if frame_count > 60000000:
        frame_count = 2 * window_length + 1
    levels = 10 * np.log10(np.maximum(1.0, np.sum(frames.astype(np.float64) ** 2, axis=1) / N_POINTS))

    # Window, transform, scaled bins and spectrum.
    window = np.sin(np.pi * np.arange(N_POINTS) / N_POINTS).astype(np.float32)
    spectra = np.fft.rfft((frames * window).astype(np.float64), axis=1)
    spectra[:, 1:4096] *= 2.0 ** -12
    power = np.sum(np.abs(spectra[:, 1:4096]) ** 2, axis=0)
    gain = 18.0618 if n == 64 else 21.335388
    spectrum = np.zeros(4096)
    spectrum[1:] = 10 * np.log10(power + 1e-6) - gain - CORRECTION[n][1:].astype(np.float64) - words[1]
    spectrum = np.maximum(spectrum, 0.0)

    single_key, post_key = case['single_source'], case['post_proc']
    switches_changed = single_key != words[13] or post_key != words[15]
    bands = min(words[19], 15) if case['process'] else words[19]
    bins = [min(max(b, 85), 4096) for b in words[20:35]]

    # Window sums, hold rule, band power.
    a, leaving = tables(case['table_scale'])
    window_sum = a.astype(np.float64)
    leaving = leaving.astype(np.float64)
    first, end = words[2], words[3]
    level = np.sum(spectrum[first:end]) / (end - first + 1)
    s0, s1, s2, s3 = case['hold']
    hold = math.trunc(s2) != 23 if level - s0 > 6 else (math.trunc(s1) >= 1 and frame_count - math.trunc(s1) <= 4)
    if build < 241119:
        hold = False
    elif build == 241119:
        hold = math.trunc(s0) != 0
    elif math.trunc(s3) == 0:
        hold = False
    dx, dy = camera_directions(words, channels)
    steering = [band_weights(dx, dy, channels, bins[b]) for b in range(bands)]
    if hold:
        window_sum = window_sum + leaving
    else:
        for b in range(bands):
            x = spectra[:, bins[b]]
            window_sum[b] += np.abs(steering[b] @ x) ** 2 - np.sum(np.abs(x) ** 2)
    band_power = np.zeros((BANDS, PIXELS))
    for b in range(bands):
        if window_length < frame_count:
            band_power[b] = (window_sum[b] - leaving[b]) / window_length
        else:
            band_power[b] = window_sum[b] / (frame_count - 1 if n == 136 else frame_count)
    summed = np.sum(band_power[:bands], axis=0)
    peak = find_peak(summed)
    top_sum = summed[peak]

    # Result map.
    single = (single_key == 1) if case['process'] else (words[13] == 1)
    summed_instead = (post_key == 0) if case['process'] else (words[15] == 0)
    d = words[0]
    if single:
        tones = tone_weights(words, channels)
        reference = np.conj(tones[peak])
        result = np.abs(tones @ reference) ** 2 / n ** 2 * top_sum
        if d <= 1:
            result = np.zeros(PIXELS)
            result[peak] = top_sum
        if summed_instead:
            result = summed.copy()
    else:
        rows, cols = np.divmod(np.arange(PIXELS), 40)
        result = np.zeros(PIXELS)
        for b in range(bands):
            residual = band_power[b].copy()
            for _ in range(3):
                g = find_peak(residual)
                if not residual[g] > 0:
                    break
                q = 0.95 * residual[g]
                result += q * 10.0 ** (-0.15 * ((rows - rows[g]) ** 2 + (cols - cols[g]) ** 2))
                reference = np.conj(steering[b][g]) / n
                residual -= q * np.abs(steering[b] @ reference) ** 2
            result += np.where(residual > 0, residual, 0.0)
        top = result[find_peak(result)]
        result *= top_sum / top if top > 0 else 1.0
    result /= n ** 2
    e_pixel = find_peak(result)
    e = result[e_pixel]

    # Byte map.
    linear = (single_key if case['process'] else words[13]) == 1

    def byte(x):
        v = x * 255 if linear else 255 * math.log10(9 * x + 1)
        return 0 if not v > 0 else 255 if v >= 255 else math.trunc(v)

    byte_map = np.zeros(PIXELS, dtype=np.int64)
    if case['process']:
        upper_power = float(f32(10) ** f32((f32(case['range'][0]) - f32(6)) * f32(0.1)))
        lower_power = float(f32(10) ** f32((f32(case['range'][1]) - f32(6)) * f32(0.1)))
        lo, hi = range_key(lower_power), range_key(upper_power)
        if upper_power > lower_power:
            for p in range(PIXELS):
                k = range_key(result[p])
                if not (k < lo or k > hi):
                    byte_map[p] = byte((result[p] - lower_power) / (upper_power - lower_power))
        lower = lower_power
    else:
        lower = e / 10 ** (d / 10)
        for p in range(PIXELS):
            if result[p] > lower:
                byte_map[p] = byte((result[p] - lower) / (e - lower))
    if bands == 0 or not e > 0:
        scalars = [0, 0, 0, 0, 0, 0]
        byte_map[:] = 0
    else:
        maximum = 10 * math.log10(e) + 6
        minimum = 10 * math.log10(lower) + 6 if lower > 0 else maximum - d
        centre = 10 * math.log10(result[660]) + 6 if result[660] > 0 else -100
        scalars = [centre, maximum, minimum, e_pixel // 40 + 1, e_pixel % 40 + 1, 1]
    assert not switches_changed or case['process']
    checksum = float(np.sum(pcm.astype(np.float64) * ((np.arange(pcm.size) % 251) + 1).reshape(pcm.shape)))
    return levels, spectrum, byte_map, scalars, checksum


def integer_delays(words, channels, cells):
    """Whole-sample arrival delays of plane waves from the directions of the given cells."""
    dx, dy = camera_directions(words, channels)
    mics = MICS[channels]
    return [np.rint((dx[c] * mics[:, 0] + dy[c] * mics[:, 1]) * 192000).astype(np.int64) for c in cells]


def words_for(values):
    words = [0] * 35
    for index, value in values.items():
        words[index] = value
    return words


def base_words(bands, bins):
    words = words_for({0: 15.0, 1: 2.0, 2: 427, 3: 1280, 6: 640, 7: 512, 8: 4.0, 9: 17.0, 10: 40, 11: -24,
                       12: 3.0, 13: 0, 14: 4, 15: 1, 16: 10, 17: 1, 18: bands, 19: bands})
    words[20:20 + len(bins)] = bins
    return words


def make_cases():
    cases = []
    # PreProcess, 136 microphones, two sources deconvolved over three bands.
    words = base_words(3, [427, 640, 853])
    delays = integer_delays(words, 136, [205, 1011])
    cases.append(dict(name='deconvolved136', channels=136, build=250211, words=words, process=False,
                      single_source=0, post_proc=1, table_scale=(2.0 ** 20, 2.0 ** 18), hold=(0, 0, 0, 0),
                      sources=[(427, 5000, delays[0]), (853, 3500, delays[1])], noise_seed=101, noise_amplitude=300))
    # PreProcess, 64 microphones, an old build with pixel-major tables, single-source rendering
    # at 20 kHz inside the window.
    words = base_words(2, [640, 853])
    words[0], words[13], words[14], words[16], words[17] = 8.0, 1, 6, 2, 0
    delays = integer_delays(words, 64, [733])
    cases.append(dict(name='single64', channels=64, build=241204, words=words, process=False, single_source=1,
                      post_proc=1, table_scale=(2.0 ** 16, 2.0 ** 14), hold=(0, 0, 0, 0),
                      sources=[(640, 6000, delays[0]), (853, 6000, delays[0])], noise_seed=202, noise_amplitude=500))
    # Process, 136 microphones, the workstation's recalculation of a held block: post-processing 0
    # on a single-source camera, a display range 12 dB deep.
    words = base_words(2, [500, 900])
    words[13], words[14], words[16], words[17] = 1, 8, 19, 3
    cases.append(dict(name='workstation136', channels=136, build=250211, words=words, process=True,
                      single_source=1, post_proc=0, table_scale=(2.0 ** 25, 2.0 ** 20), hold=(200.0, 18.0, 0.0, 1.0),
                      limits=None, range=None,
                      sources=[(500, 4000, np.zeros(136, dtype=np.int64))], noise_seed=303, noise_amplitude=200))
    # Process, 64 microphones, deconvolved with a logarithmic byte scale in a display range.
    words = base_words(3, [427, 700, 1000])
    delays = integer_delays(words, 64, [90, 1190])
    cases.append(dict(name='deconvolved64', channels=64, build=250211, words=words, process=True,
                      single_source=0, post_proc=1, table_scale=(2.0 ** 18, 2.0 ** 16), hold=(0, 0, 0, 0),
                      limits=None, range=None,
                      sources=[(427, 7000, delays[0]), (1000, 5000, delays[1])], noise_seed=404, noise_amplitude=400))
    return cases


def main():
    writer = ReferenceWriter()
    for index, case in enumerate(make_cases()):
        if case['process']:
            # Limits and range as the workstation sets them from the map's own maximum: limits
            # {maximum + 0.00001, maximum - 20}, range {maximum + 0.00001, maximum - 12}.
            maximum = float(f32(reference_map(dict(case, range=(0.0, 0.0)))[3][1]))
            case['limits'] = (float(f32(maximum + 0.00001)), float(f32(maximum - 20)))
            case['range'] = (case['limits'][0], float(f32(maximum - 12)))
        levels, spectrum, byte_map, scalars, checksum = reference_map(case)
        key = 'case%d/' % index
        words = case['words']
        writer.add(key + 'setup', [case['channels'], case['build'], int(case['process']), case['single_source'],
                                   case['post_proc'], case['noise_seed'], case['noise_amplitude'],
                                   len(case['sources'])], '<i4')
        writer.add(key + 'words', [float(w) for w in words], '<f8')
        writer.add(key + 'tables', case['table_scale'], '<f8')
        writer.add(key + 'hold', case['hold'], '<f8')
        if case['process']:
            writer.add(key + 'limits', case['limits'], '<f8')
            writer.add(key + 'range', case['range'], '<f8')
        for s, (band_bin, amplitude, delays) in enumerate(case['sources']):
            writer.add(key + 'source%d' % s, [band_bin, amplitude], '<i4')
            writer.add(key + 'delays%d' % s, delays, '<i4')
        writer.add(key + 'checksum', [checksum], '<f8')
        writer.add(key + 'levels', levels, '<f8')
        writer.add(key + 'spectrum', spectrum, '<f4')
        writer.add(key + 'map', byte_map, '<i2')
        writer.add(key + 'scalars', scalars, '<f8')
        print(case['name'], 'scalars', [round(float(v), 4) for v in scalars], 'bytes > 0:', int(np.sum(byte_map > 0)))
    writer.write(os.path.join(HERE, 'data', 'imaging_reference.bin'))


if __name__ == '__main__':
    main()
