#!/usr/bin/python3
"""numpy oracle of the leak-rate engine: the formulas of one frame, written from the model blob format
and the estimation steps without looking at the engine's code.

Usage: /usr/bin/python3 leakrate_oracle.py <scenario file>

A scenario is a text file of steps, one a line:
  load <blob file>                                 a model blob, stored in the slot of its leak type
  key <key> <value>                                0 band limit, 1 reserved, 2 low edge kHz, 3 high edge kHz
  gains <g0> <g1> <g2> <g3> <g4>                   level gains of the five rate levels
  frame <pcm file> <first sample> <n> <leak type> <distance> <pressure>
For every frame one line goes to standard output:
  status average average_gain rate rate_gain average_level rate_level distance_index pressure_index
  effective_distance rms corrected_rms mean_magnitude corrected_mean_magnitude centroid scaled_output
  factor history_full history_slot moving_sum
"""
import struct
import sys

import numpy as np

F32 = np.float32
RATE = 192000
HISTORY = 100
MAX_NUDGES = 10000
OK, ERR_NETWORK, ERR_NO_MODEL = 0, -10, -21


def slot_of(leak_type):
    return leak_type if leak_type in (1, 2) else 0


class Model:
    def __init__(self, blob):
        i32 = lambda off: struct.unpack_from('<i', blob, off)[0]
        f32s = lambda off, count: np.frombuffer(blob, dtype='<f4', count=count, offset=off).astype(F32)
        self.leak_type = i32(0)
        self.d_count, self.p_count = i32(8), i32(12)
        self.d_edges, self.p_edges = f32s(16, 6), f32s(40, 8)
        self.factors = f32s(72, 35)
        self.maxima = f32s(212, 4)
        self.scale, self.p_max = f32s(228, 1)[0], f32s(232, 1)[0]
        self.c, self.b = f32s(236, 4), f32s(252, 2)
        net = 260
        layers, weights = i32(net), i32(net + 4)
        self.layers = []
        w_at = net + 512 + 128 * layers
        b_at = w_at + (8 * weights + 127) // 128 * 128
        for l in range(layers):
            rows, inputs = i32(net + 384 + 128 * l), i32(net + 384 + 128 * l + 4)
            size = i32(net + 384 + 128 * layers + 4 * l)
            w = np.frombuffer(blob, dtype='<f8', count=rows * inputs, offset=w_at).reshape(rows, inputs)
            bias = np.frombuffer(blob, dtype='<f8', count=size, offset=b_at)
            self.layers.append((rows, inputs, size, w, bias))
            w_at += 8 * rows * inputs
            b_at += 8 * size

    def network(self, u):
        k = self.layers[0][1]
        x = np.zeros(30)
        x[:k] = u[:k]
        y = np.zeros(30)
        for index, (rows, inputs, size, w, bias) in enumerate(self.layers):
            last = index == len(self.layers) - 1
            if last:
                x = np.zeros(30)
                if index > 0:
                    x[:k] = y[:k]
            y = np.zeros(30)
            if rows > 0 and inputs > 0:
                y[:rows] = w @ x[:inputs]
            y[:size] += bias
            if not last:
                y[:size] = 1.0 / (np.exp(-y[:size]) + 1.0)
                x = y.copy()
        return y[0]


def full_spectrum(values):
    """The spectrum of a real frame in double precision, kept in single precision."""
    spectrum = np.fft.fft(np.asarray(values, dtype=np.float64))
    return spectrum.real.astype(F32), spectrum.imag.astype(F32)


def magnitudes(re, im):
    re64, im64 = re.astype(np.float64), im.astype(np.float64)
    return np.sqrt(im64 * im64 + re64 * re64).astype(F32)


def features(x, band_limit, low, high):
    n = len(x)
    re, im = full_spectrum(x)
    if band_limit == 1:
        g, h = n * low * 1000 // RATE, n * high * 1000 // RATE
        j = np.arange(n)
        outside = (j < g) | ((h < j) & (j < RATE - h)) | (j > RATE - g)
        re[outside] = 0
        im[outside] = 0
        m = magnitudes(re, im)
        inverse_re, _ = full_spectrum(m)
        t = (F32(2) * (inverse_re / F32(n))).astype(F32)
    else:
        m = magnitudes(re, im)
        t = x.astype(F32)
    t64 = t.astype(np.float64)
    rms = np.sqrt(abs(np.sum(t64 * t64)) / n)
    half = n // 2
    f = (np.arange(half).astype(F32) * F32(RATE / n)).astype(np.float64)
    mh = m[:half].astype(np.float64)
    s, q, z_sum, z = np.sum(mh), np.sum(mh * mh), np.sum(f * mh * mh), int(np.count_nonzero(mh))
    if z > 0:
        return rms, s / (half * z), z_sum / q
    return rms, 0.0, 0.0


def level_of(v):
    if not v >= 5000:
        return 0
    for level, edge in ((1, 10000), (2, 20000), (3, 50000)):
        if v < edge:
            return level
    return 4


class Engine:
    def __init__(self):
        self.models = {}
        self.band_limit, self.low, self.high = 0, 0, 0
        self.gains = [0.0] * 5
        self.selected = None
        self.d_index = self.p_index = 0
        self.factor = 0.0
        self.clear()

    def clear(self):
        self.history = [0.0] * HISTORY
        self.slot, self.full, self.sum = 0, False, 0.0

    def frame(self, x, leak_type, d, p):
        model = self.models.get(slot_of(leak_type))
        if self.selected != leak_type:
            self.selected = None
            if model is None:
                return [ERR_NO_MODEL]
            self.selected, self.net = leak_type, model
            self.clear()
        rms, mean, centroid = features(x, self.band_limit, self.low, self.high)
        d32, p32 = F32(d), F32(p)
        far = (leak_type == 0 and float(d32) > 5.1) or (leak_type in (1, 2) and float(d32) > 2.1)
        if far:
            c, b = model.c, model.b
            a = (np.log(float(F32(d32 + c[1]))) + float(c[0]) + float(F32(p32 * c[2]))) * rms
            bb = (np.log(float(F32(d32 + b[0]))) + float(c[3]) + float(F32(p32 * b[1]))) * mean
            eff = F32(0.5)
        else:
            a, bb, eff = rms, mean, d32
        norm = lambda v, m: v / float(m) if v <= float(m) else 1.0
        u = [norm(a, model.maxima[1]), norm(bb, model.maxima[2]), norm(float(eff), model.maxima[0]),
             norm(centroid, model.maxima[3]), norm(float(p32), model.p_max)]
        o = self.net.network(u)
        rounds = 0
        while o <= 0:
            if rounds == MAX_NUDGES:
                return [ERR_NETWORK]
            u[0] += 0.001
            u[1] += 0.001
            o = self.net.network(u)
            rounds += 1
        r = float(model.scale) * o
        if r < 0:
            rate = 0.0
        else:
            for i in range(model.d_count):
                if model.d_edges[i] <= eff <= model.d_edges[i + 1]:
                    self.d_index = i
                    break
            for j in range(model.p_count):
                if model.p_edges[j] <= p32 <= model.p_edges[j + 1]:
                    self.p_index = j
                    break
            self.factor = float(model.factors[self.d_index * 7 + self.p_index])
            rate = self.factor * r
        gained = lambda v: v * float(self.gains[level_of(v)]) if v >= 0 else 0.0
        if self.slot == HISTORY:
            self.full, self.slot = True, 0
        if self.full:
            self.sum = self.sum + rate - self.history[self.slot]
            average = self.sum / HISTORY
        else:
            self.sum += rate
            average = self.sum / (self.slot + 1)
        self.history[self.slot] = rate
        taken = self.slot
        self.slot += 1
        return [OK, average, gained(average), rate, gained(rate), level_of(average), level_of(rate), self.d_index,
                self.p_index, float(eff), rms, a, mean, bb, centroid, r, self.factor, int(self.full), taken, self.sum]


def main():
    engine = Engine()
    recordings = {}
    with open(sys.argv[1]) as steps:
        for line in steps:
            words = line.split()
            if not words:
                continue
            if words[0] == 'load':
                with open(words[1], 'rb') as f:
                    model = Model(f.read())
                engine.models[slot_of(model.leak_type)] = model
            elif words[0] == 'key':
                key, value = int(words[1]), int(words[2])
                if key == 0:
                    engine.band_limit = value
                elif key == 2:
                    engine.low = value
                elif key == 3:
                    engine.high = value
            elif words[0] == 'gains':
                engine.gains = [F32(float(g)) for g in words[1:6]]
            elif words[0] == 'frame':
                if words[1] not in recordings:
                    recordings[words[1]] = np.fromfile(words[1], dtype='<i2')
                first, n = int(words[2]), int(words[3])
                x = recordings[words[1]][first:first + n].astype(F32)
                result = engine.frame(x, int(words[4]), float(words[5]), float(words[6]))
                print(' '.join(repr(float(v)) for v in result))


if __name__ == '__main__':
    main()
