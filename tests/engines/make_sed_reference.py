#!/usr/bin/python3
"""Float64 references for the sound-event engine. Writes data/sed_reference.bin.

- Features (FBANK, LFBANK, FFT) computed with numpy from their definition: frames of W samples
  every H, DC removed, pre-emphasised (0.97, from the last sample down, the first against itself),
  Hamming-windowed, zero-padded to the next power of two N, power spectrum, triangular filters
  evenly spaced on the mel scale 1127 ln(1 + f / 700) (FBANK) or in Hz (LFBANK) over the bins
  0 .. N/2 - 1, log of the energies floored at 2^-23; FFT: log of the N/2 + 1 powers.
- Layers (AFFINE with and without bias, RELU, leaky RELU, softmax, log-softmax) with torch on
  float64 tensors; the frame-wise kinds on a 1 x 7 x 8 input: swish, GLU, layer norm and tanh with
  torch, and with numpy from their definitions the group norm (PNORM), the folded normalisations
  (BN1D, BN2D, MVN), SCALE, DROPOUT (the identity at inference), the concatenated rectifier and the
  positional encodings.
- Time-context kinds on whole padded blocks: TDNN and CONV1D (dilations, strides, groups) through
  torch's conv1d with the weights rearranged, FSMN with numpy from its taps.
- Recurrent kinds on the same input: torch's nn.LSTM and nn.GRU (bidirectional too) with exported
  weights, the LSTM cell through nn.LSTMCell frame by frame from given state rows, SGRU with numpy from its
  definition.
- Multi-head attention (2 heads of 4) on x = y = the time input widened to 8: torch's
  nn.MultiheadAttention with and without the last key masked, and the relative-position mode (position
  biases u and v, the relative shift) from its definition, whose plain mode is checked against torch.
- DECONV2D on every frame through torch's conv_transpose1d over the positions of a frame; CRF Viterbi
  decoding from its definition (the higher tag wins ties).
- The spectral kinds from their definitions: CLPROJ (magnitude of the complex projection of bins 1 .. K),
  MASK_SPEC (complex product with the mask, an even and an odd half width), CONV_ISTFT (overlap-add of
  the synthesised frames, scaled).
- End to end: an FBANK model with normalised features, AFFINE 40->16, RELU, AFFINE 16->4, softmax,
  scores averaged over the block's frames.
- The phase-resolved partial-discharge map of one second at 192 kHz holding a 50 Hz train of pulses:
  FFT band-pass of Hamming frames with weighted overlap-add, cycle peaks and means, the pulses
  between the floor and the ceiling, phase alignment on 18 bins and the 360 x 128 map, in float64.
  The train is chosen so that no pulse lies near a phase or amplitude boundary, which makes the map
  exact in single precision too.

Inputs and weights come from the integer generator shared with the tests (refdata.Lcg), scaled by
powers of two so that float32 holds them exactly.

Run: /usr/bin/python3 tests/engines/make_sed_reference.py
"""
import os

import numpy as np
import torch
import torch.nn.functional as F

from refdata import Lcg, ReferenceWriter

# name, kind, rate, window, hop, low, high, bins, samples, float samples, amplitude, seed
FEATURES = [
    ('fbank16', 'FBANK', 16000, 400, 160, 20, 0, 40, 16000, False, 8000, 31),
    ('lfbank48', 'LFBANK', 48000, 1024, 512, 100, 20000, 32, 12000, True, 12000, 32),
    ('fft8', 'FFT', 8000, 256, 128, 0, 0, 0, 2048, False, 20000, 33),
    ('fbank192', 'FBANK', 192000, 3840, 1920, 100, 0, 64, 192000, True, 16000, 34),
]

FLOOR = 2.0 ** -23


def samples(count, amplitude, seed, as_float):
    lcg = Lcg(seed)
    values = np.array([lcg.uniform(-amplitude, amplitude) for _ in range(count)], dtype=np.float64)
    return values / 32768.0 if as_float else values


def power_frames(x, window, hop):
    n = 1
    while n < window:
        n *= 2
    frames = (len(x) - window) // hop + 1
    hamming = 0.54 - 0.46 * np.cos(2 * np.pi * np.arange(window) / (window - 1))
    out = []
    for i in range(frames):
        f = x[i * hop:i * hop + window].copy()
        f -= f.mean()
        f[1:] = f[1:] - 0.97 * f[:-1]
        f[0] -= 0.97 * f[0]
        f *= hamming
        spectrum = np.fft.rfft(np.concatenate([f, np.zeros(n - window)]))
        out.append(np.abs(spectrum) ** 2)
    return np.array(out), n


def filterbank(mel, bins, rate, n, low, high):
    warp = (lambda f: 1127.0 * np.log(1.0 + f / 700.0)) if mel else (lambda f: f)
    if high <= 0:
        high += rate / 2
    lo, hi = warp(low), warp(high)
    step = (hi - lo) / (bins + 1)
    bank = np.zeros((bins, n // 2 + 1))
    for i in range(bins):
        left, centre, right = lo + i * step, lo + (i + 1) * step, lo + (i + 2) * step
        for k in range(n // 2):
            m = warp(k * rate / n)
            if left < m < right:
                bank[i, k] = (m - left) / (centre - left) if m <= centre else (right - m) / (right - centre)
    assert (bank.sum(axis=1) > 0).all(), 'every filter covers a bin in these cases'
    return bank


def features(kind, rate, window, hop, low, high, bins, x):
    power, n = power_frames(x, window, hop)
    if kind == 'FFT':
        return np.log(power)
    bank = filterbank(kind == 'FBANK', bins, rate, n, low, high)
    return np.log(np.maximum(power @ bank.T, FLOOR))


def weights(lcg, shape):
    return torch.tensor([lcg.uniform(-1000, 1000) / 1024.0 for _ in range(int(np.prod(shape)))],
                        dtype=torch.float64).reshape(shape)


PRPD_RATE, PRPD_WINDOW, PRPD_HOP, PRPD_MAINS = 192000, 4096, 1920, 50
# (offset in the cycle, height) of the positive pulse pairs; a negative pair sets the cycle peak.
PRPD_PULSES = [(400, 4000), (1000, 8000), (1600, 12000), (2200, 16000), (3500, 6000)]
PRPD_PEAK = (3000, -20000)


def prpd_train():
    x = np.zeros(PRPD_RATE)
    cycle = PRPD_RATE // PRPD_MAINS
    for start in range(0, PRPD_RATE, cycle):
        for offset, height in PRPD_PULSES + [PRPD_PEAK]:
            x[start + offset] = x[start + offset + 1] = height
    return x


def prpd_map(x, low=0.0, high=PRPD_RATE / 2):
    fs, w, h, f = PRPD_RATE, PRPD_WINDOW, PRPD_HOP, PRPD_MAINS
    d = (fs - w) % h
    length = 2 * w - d - h + fs
    frames = (length - w) // h + 1
    kl, kh = int(low / (fs / w)), int(high / (fs / w))
    buf = np.zeros(length)
    buf[w - h:w - h + fs] = x
    window = 0.54 - 0.46 * np.cos(2 * np.pi * np.arange(w) / (w - 1))
    out = np.zeros(length)
    for j in range(frames):
        spectrum = np.fft.rfft(buf[j * h:j * h + w] * window)
        spectrum[:kl] = 0
        spectrum[kh:] = 0
        out[j * h:j * h + w] += np.fft.irfft(spectrum, w) * window
    y = out[w - h:w - h + fs]
    g = fs // f
    cycles = np.abs(y[:f * g]).reshape(f, g)
    peaks, means = cycles.max(axis=1), cycles.mean(axis=1)
    ordinary = peaks / peaks.mean() < 2.5
    ceiling, floor = peaks[ordinary].mean(), 1.5 * means[ordinary].mean()
    pulses = []
    i = 1
    while i < fs - 1:
        last = i
        while last + 1 < fs and y[last + 1] == y[i]:
            last += 1
        if last + 1 < fs and y[i] > y[i - 1] and y[i] > y[last + 1] and floor <= y[i] < ceiling:
            at = (i + last) // 2
            pulses.append([at % g, (y[i] - floor) / (ceiling - floor), at])
        i = last + 1
    width = g // 18
    sums = np.zeros(18)
    for position, value, _ in pulses:
        if value >= 0.1 and position // width < 18:
            sums[position // width] += value
    shift = width * (4 - int(np.argmax(sums)))
    cells = set()
    for pulse in pulses:
        position = pulse[0] + shift
        position = position + g if position < 0 else position - g if position >= g else position
        phase = min(int(position / (g / 360)), 359)
        amplitude = min(int(pulse[1] * 128), 127)
        # Margins that single precision cannot cross: the neighbouring sample in the same degree,
        # the amplitude away from a level boundary.
        assert int(position / (g / 360)) == int((position + 1) / (g / 360)), pulse
        assert 0.05 < (pulse[1] * 128) % 1 < 0.95, pulse
        cells.add(phase * 128 + amplitude)
    return sorted(cells)


def frame_wise(out):
    lcg = Lcg(43)
    x = weights(lcg, (1, 7, 8)) * 4
    var, mean = weights(lcg, (8,)), weights(lcg, (8,))
    weight, bias = weights(lcg, (8,)), weights(lcg, (8,))
    pe = weights(lcg, (10, 8))
    eps, alpha, slope, xscale = (float(np.float32(v)) for v in (1e-5, 0.75, 0.2, 1.5))
    for name, value in (('input', x), ('var', var), ('mean', mean), ('weight', weight), ('bias', bias), ('pe', pe)):
        out.add('frame/' + name, value)
    out.add('frame/swish', F.silu(x))
    out.add('frame/glu', F.glu(x, dim=-1))
    energy = (x.reshape(1, 7, 2, 4) ** 2).sum(dim=-1)
    out.add('frame/pnorm', torch.sqrt(8.0 / (4.0 * energy.sum(dim=-1, keepdim=True)) * energy))
    out.add('frame/bn1d', x * var + mean)
    out.add('frame/bn2d', x * var[:4].repeat(2) + mean[:4].repeat(2))
    out.add('frame/mvn', (x + var) * mean)
    out.add('frame/layernorm', F.layer_norm(x, (8,), weight, bias, eps))
    out.add('frame/scale', alpha * x)
    out.add('frame/tanh', torch.tanh(x))
    out.add('frame/dropout', x)
    pairs = x.reshape(1, 7, 4, 2)
    doubled = torch.cat([pairs, -pairs], dim=-1).reshape(1, 7, 16)
    out.add('frame/crelu', F.relu(doubled))
    out.add('frame/crelu_leaky', F.leaky_relu(doubled, slope))
    out.add('frame/posenc', xscale * x + pe[:7])
    out.add('frame/relposenc', xscale * x)
    out.add('frame/relposenc_p', pe[3:])


def conv1d(x, w, bias, kernel, groups, dilation, stride, left, right):
    # x (1, T, Cin); w (Cout, K x Cin / G) with K groups of Cin / G columns per row.
    cout = w.shape[0]
    kernel_weight = w.reshape(cout, kernel, -1).permute(0, 2, 1)
    padded = F.pad(x.permute(0, 2, 1), (left, right))
    y = F.conv1d(padded, kernel_weight, bias, stride=stride, dilation=dilation, groups=groups)
    return y.permute(0, 2, 1)


# name, Cin, Cout, K, dilation, stride, left, right, groups, bias
CONVS = [
    ('same', 4, 3, 3, 1, 1, 1, 1, 1, True),
    ('strided', 4, 6, 3, 2, 2, 2, 1, 2, False),
    ('depthwise', 4, 4, 3, 1, 1, 1, 1, 4, True),
]


# bias, Cin, Cout, Kt, Kf, Dt, Df, St, Sf, Pt, Pf, G
CONV2DS = {
    'conv2d_same': (1, 2, 3, 3, 3, 1, 1, 1, 1, 1, 1, 1),
    'conv2d_strided': (0, 2, 4, 2, 3, 1, 2, 2, 1, 1, 2, 2),
}


def conv2d(x, w, bias, config):
    # x (1, T, F x Cin) with element f Cin + c; w ((Cin / G) Kf Kt x Cout), row (j Kf + k) Cin / G + c.
    _, cin, cout, kt, kf, dt, df, st, sf, pt, pf, groups = config
    t = x.shape[1]
    image = x[0].reshape(t, -1, cin).permute(2, 0, 1)[None]
    kernel = w.reshape(kt, kf, cin // groups, cout).permute(3, 2, 0, 1)
    y = F.conv2d(F.pad(image, (pf, pf, pt, pt)), kernel, bias, stride=(st, sf), dilation=(dt, df), groups=groups)
    return y[0].permute(1, 2, 0).reshape(1, y.shape[2], -1)


def time_context(out):
    lcg = Lcg(47)
    x = weights(lcg, (1, 8, 4)) * 4
    out.add('time/input', x)
    # TDNN offsets -2, 0, 2, stride 1, the history starting with copies of frame 0.
    w, b = weights(lcg, (3, 12)), weights(lcg, (3,))
    out.add('time/tdnn_weight', w)
    out.add('time/tdnn_bias', b)
    padded = torch.cat([x[:, :1], x[:, :1], x, torch.zeros(1, 2, 4, dtype=torch.float64)], dim=1)
    out.add('time/tdnn', conv1d(padded, w, b, 3, 1, 2, 1, 0, 0))
    # TDNN offsets -1, 0, 1, stride 2, zero history, no bias.
    w2 = weights(lcg, (3, 12))
    out.add('time/tdnn2_weight', w2)
    out.add('time/tdnn2', conv1d(x, w2, None, 3, 1, 1, 2, 1, 1))
    # FSMN N1 = 2, N2 = 1, steps 1: taps at t - 1, t, t + 1.
    f = weights(lcg, (3, 4))
    out.add('time/fsmn_filter', f)
    xp = F.pad(x, (0, 0, 1, 1))
    out.add('time/fsmn', f[0] * xp[:, 0:8] + f[1] * xp[:, 1:9] + f[2] * xp[:, 2:10])
    # FSMN N1 = 3, N2 = 2, S1 = 2, S2 = 1: taps at t - 4, t - 2, t, t + 1, t + 2.
    g = weights(lcg, (5, 4))
    out.add('time/fsmn2_filter', g)
    xq = F.pad(x, (0, 0, 4, 2))
    out.add('time/fsmn2', sum(g[j] * xq[:, o:o + 8] for j, o in enumerate([0, 2, 4, 5, 6])))
    for name, config in CONV2DS.items():
        has_bias, cin, cout, kt, kf, dt, df, st, sf, pt, pf, groups = config
        w = weights(lcg, (cin // groups * kf * kt, cout))
        b = weights(lcg, (cout,)) if has_bias else None
        out.add('time/%s_weight' % name, w)
        if has_bias:
            out.add('time/%s_bias' % name, b)
        out.add('time/' + name, conv2d(x, w, b, config))
    for name, cin, cout, kernel, dilation, stride, left, right, groups, has_bias in CONVS:
        w = weights(lcg, (cout, kernel * cin // groups))
        b = weights(lcg, (cout,)) if has_bias else None
        out.add('time/conv_%s_weight' % name, w)
        if has_bias:
            out.add('time/conv_%s_bias' % name, b)
        out.add('time/conv_%s' % name, conv1d(x, w, b, kernel, groups, dilation, stride, left, right))


def recurrent(out):
    lcg = Lcg(53)
    x = weights(Lcg(47), (1, 8, 4)) * 4  # time/input
    lstm = torch.nn.LSTM(4, 5, batch_first=True).double()
    gru = torch.nn.GRU(4, 3, batch_first=True, bidirectional=True).double()
    with torch.no_grad():
        for module in (lstm, gru):
            for name, tensor in module.named_parameters():
                tensor.copy_(weights(lcg, tuple(tensor.shape)))
                out.add('rnn/%s_%s' % (type(module).__name__.lower(), name), tensor)
        out.add('rnn/lstm', lstm(x)[0])
        out.add('rnn/gru', gru(x)[0])
        unidirectional = torch.nn.GRU(4, 3, batch_first=True).double()
        for name, tensor in unidirectional.named_parameters():
            tensor.copy_(dict(gru.named_parameters())[name])
        out.add('rnn/gru_forward', unidirectional(x)[0])
    cell = torch.nn.LSTMCell(4, 5).double()
    hw, cw = weights(lcg, (5, 4)), weights(lcg, (5, 4))
    out.add('rnn/cell_hidden_weight', hw)
    out.add('rnn/cell_state_weight', cw)
    with torch.no_grad():
        for name in ('weight_ih', 'weight_hh', 'bias_ih', 'bias_hh'):
            getattr(cell, name).copy_(dict(lstm.named_parameters())[name + '_l0'])
        h, c = cell(x[0], (x[0] @ hw.T, x[0] @ cw.T))
    out.add('rnn/cell', h)
    out.add('rnn/cell_state', c)
    w, b = weights(lcg, (12, 4)), weights(lcg, (12,))
    out.add('rnn/sgru_weight', w)
    out.add('rnn/sgru_bias', b)
    h = torch.zeros(4, dtype=torch.float64)
    rows = []
    for t in range(8):
        g = w @ (x[0, t] + h) + b
        r, z = torch.sigmoid(g[:4]), torch.sigmoid(g[4:8])
        n = torch.tanh(r * g[8:])
        h = z * h + (1 - z) * n
        rows.append(h)
    out.add('rnn/sgru', torch.stack(rows))


def attention_reference(x, p, heads, width, relative, mask):
    q = x @ p['wq'].T + p['bq']
    k = x @ p['wk'].T + p['bk']
    v = x @ p['wv'].T + p['bv']
    pos = x @ p['wp'].T + p['bp']
    t = x.shape[0]
    context = torch.zeros_like(q)
    for h in range(heads):
        cols = slice(h * width, (h + 1) * width)
        if relative:
            ac = (q[:, cols] + p['u'][h]) @ k[:, cols].T
            bd = (q[:, cols] + p['v'][h]) @ pos[:, cols].T
            padded = torch.cat([torch.zeros(t, 1, dtype=torch.float64), bd], dim=1)
            scores = ac + padded.reshape(t + 1, t)[1:]
        else:
            scores = q[:, cols] @ k[:, cols].T
        scores = scores * float(np.float32(1.0 / np.sqrt(width)))
        if mask:
            scores[:, -1] = -1.1754943e38
        context[:, cols] = torch.softmax(scores, dim=-1) @ v[:, cols]
    return context @ p['wo'].T + p['bo']


def attention(out):
    lcg = Lcg(59)
    x = torch.cat([weights(Lcg(47), (1, 8, 4))[0] * 4] * 2, dim=1)  # the time input, widened to 8
    p = {}
    for name, shape in (('wq', (8, 8)), ('wk', (8, 8)), ('wv', (8, 8)), ('wo', (8, 8)), ('bq', (8,)), ('bk', (8,)),
                        ('bv', (8,)), ('bo', (8,)), ('wp', (8, 8)), ('bp', (8,)), ('u', (2, 4)), ('v', (2, 4))):
        p[name] = weights(lcg, shape)
        out.add('attn/' + name, p[name])
    out.add('attn/input', x)
    mha = torch.nn.MultiheadAttention(8, 2, batch_first=True).double()
    with torch.no_grad():
        mha.in_proj_weight.copy_(torch.cat([p['wq'], p['wk'], p['wv']]))
        mha.in_proj_bias.copy_(torch.cat([p['bq'], p['bk'], p['bv']]))
        mha.out_proj.weight.copy_(p['wo'])
        mha.out_proj.bias.copy_(p['bo'])
        plain = mha(x[None], x[None], x[None])[0][0]
        mask = torch.zeros(8, 8, dtype=torch.float64)
        mask[:, -1] = -1.1754943e38
        masked = mha(x[None], x[None], x[None], attn_mask=mask)[0][0]
    assert torch.allclose(plain, attention_reference(x, p, 2, 4, False, False), atol=1e-12)
    out.add('attn/plain', plain)
    out.add('attn/masked', masked)
    out.add('attn/relative', attention_reference(x, p, 2, 4, True, False))


def viterbi(emissions, transitions, constraints):
    n = transitions.shape[0]
    alpha = emissions[0] + constraints[n, :n]
    back = []
    for e in emissions[1:]:
        s = alpha[:, None] + (transitions + constraints[:n, :n]) + e[None, :]
        # The higher previous tag wins ties: argmax over the reversed rows.
        choice = n - 1 - np.argmax(s[::-1], axis=0)
        back.append(choice)
        alpha = s[choice, np.arange(n)]
    tag = n - 1 - int(np.argmax(alpha[::-1]))
    path = [tag]
    for choice in reversed(back):
        tag = int(choice[tag])
        path.append(tag)
    return path[::-1]


def decoding(out):
    lcg = Lcg(61)
    x = weights(Lcg(47), (1, 8, 4)) * 4  # time/input
    w, b = weights(lcg, (2, 9)), weights(lcg, (3,))  # Cin 2 x (Cout 3 x K 3)
    out.add('dec/deconv_weight', w)
    out.add('dec/deconv_bias', b)
    frames = x[0].reshape(8, 2, 2).permute(0, 2, 1)  # 8 frames of 2 positions x 2 channels
    y = F.conv_transpose1d(frames, w.reshape(2, 3, 3), b, stride=2)  # (8, Cout 3, 5 positions)
    out.add('dec/deconv', y.permute(0, 2, 1).reshape(1, 8, 15))
    transitions, constraints = weights(lcg, (4, 4)) * 4, weights(lcg, (6, 6)) * 4
    out.add('dec/crf_transitions', transitions)
    out.add('dec/crf_constraints', constraints)
    # CONV1D_TRANSP (Cin 4, Cout 3, K 3, S 2, P 1, end padding) over the time input, from its definition
    # (checked against torch's conv_transpose1d with the taps reversed), with output padding 0 and 1.
    wt, bt = weights(lcg, (3, 12)), weights(lcg, (3,))
    out.add('time/transp_weight', wt)
    out.add('time/transp_bias', bt)
    for name, extra in (('transp', 0), ('transp_pad', 1)):
        u = [torch.zeros(4, dtype=torch.float64)] * 1
        for t in range(8):
            u += ([torch.zeros(4, dtype=torch.float64)] if t > 0 else []) + [x[0, t]]
        u += [torch.zeros(4, dtype=torch.float64)] * (1 + extra)
        u = torch.stack(u)
        y = torch.stack([bt + sum(wt[:, k * 4:(k + 1) * 4] @ u[t + k] for k in range(3)) for t in range(len(u) - 2)])
        kernel = wt.reshape(3, 3, 4).permute(2, 0, 1).flip(2)
        check = F.conv_transpose1d(x.permute(0, 2, 1), kernel, bt, stride=2, padding=1, output_padding=extra)
        assert torch.allclose(y, check[0].T, atol=1e-12), name
        out.add('time/' + name, y[None])
    out.add('dec/crf', viterbi(x[0].numpy(), transitions.numpy(), constraints.numpy()), '<i4')


def spectral(out):
    lcg = Lcg(67)
    x = torch.cat([weights(Lcg(47), (1, 8, 4))[0] * 4] * 2, dim=1)  # attn/input
    wr, wi = weights(lcg, (2, 3)), weights(lcg, (2, 3))
    out.add('spec/clproj_real', wr)
    out.add('spec/clproj_imag', wi)
    xr, xi = x[:, 1:4], x[:, 5:8]
    out.add('spec/clproj', torch.sqrt((xr @ wr.T - xi @ wi.T) ** 2 + (xr @ wi.T + xi @ wr.T) ** 2))
    ws, bs = weights(lcg, (6, 8)), weights(lcg, (6,))
    s = x @ ws.T + bs
    out.add('spec/spectrum_weight', ws)
    out.add('spec/spectrum_bias', bs)
    for name, width, real, imag in (('mask_even', 4, 1, 4), ('mask_odd', 6, 0, 3)):
        wm = weights(lcg, (width, 8))
        m = x @ wm.T
        out.add('spec/%s_weight' % name, wm)
        p = width // 2
        a, b = m[:, :p], m[:, p:2 * p]
        sr, si = s[:, real:real + p], s[:, imag:imag + p]
        y = torch.zeros(8, 6, dtype=torch.float64)
        y[:, real:real + p] = sr * a - si * b
        y[:, imag:imag + p] = sr * b + si * a
        out.add('spec/' + name, y)
    w, scale = weights(lcg, (4, 4)), weights(lcg, (2,))
    out.add('time/istft_weight', w)
    out.add('time/istft_scale', scale)
    frames = weights(Lcg(47), (1, 8, 4))[0] * 4 @ w.T
    out.add('time/istft', torch.cat([(frames[i, 2:] + frames[i + 1, :2]) * scale for i in range(7)]))


def main():
    out = ReferenceWriter()
    for name, kind, rate, window, hop, low, high, bins, count, as_float, amplitude, seed in FEATURES:
        f = features(kind, rate, window, hop, low, high, bins, samples(count, amplitude, seed, as_float))
        out.add('feat/%s' % name, f)
        out.add('feat/%s/shape' % name, f.shape, '<i4')

    lcg = Lcg(41)
    x = weights(lcg, (1, 7, 5)) * 4
    w = weights(lcg, (4, 5))
    b = weights(lcg, (4,))
    out.add('layer/input', x)
    out.add('layer/weight', w)
    out.add('layer/bias', b)
    out.add('layer/affine', F.linear(x, w, b))
    out.add('layer/affine_nobias', F.linear(x, w))
    out.add('layer/relu', F.relu(x))
    out.add('layer/leaky', F.leaky_relu(x, float(np.float32(0.1))))
    out.add('layer/softmax', F.softmax(x, dim=-1))
    out.add('layer/log_softmax', F.log_softmax(x, dim=-1))

    frame_wise(out)
    time_context(out)
    recurrent(out)
    attention(out)
    decoding(out)
    spectral(out)

    lcg = Lcg(51)
    w1, b1 = weights(lcg, (16, 40)) / 4, weights(lcg, (16,))
    w2, b2 = weights(lcg, (4, 16)), weights(lcg, (4,))
    f = features('FBANK', 16000, 400, 160, 20, 0, 40, samples(16000, 8000, 52, False))
    shift, scale = float(np.float32(4.268)), float(np.float32(0.109433144))
    h = torch.tensor((f + shift) * scale, dtype=torch.float64)
    scores = F.softmax(F.linear(F.relu(F.linear(h, w1, b1)), w2, b2), dim=-1).mean(dim=0)
    out.add('e2e/w1', w1)
    out.add('e2e/b1', b1)
    out.add('e2e/w2', w2)
    out.add('e2e/b2', b2)
    out.add('e2e/scores', scores)
    out.add('prpd/cells', prpd_map(prpd_train()), '<i4')
    out.write(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'data', 'sed_reference.bin'))


if __name__ == '__main__':
    main()
