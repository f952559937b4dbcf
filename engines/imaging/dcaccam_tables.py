#!/usr/bin/python3
"""Writes dcaccam_tables.cpp: the imaging engine's constant tables.

The microphone coordinates are the arrays' geometry. The spectral correction of each array (dB per
FFT bin, subtracted from the spectrum) is a shape-preserving cubic (Fritsch-Carlson) through the
arrays' measured rows, so it passes every measured row exactly and never leaves the range of its
neighbouring rows.

Run: /usr/bin/python3 engines/imaging/dcaccam_tables.py > engines/imaging/dcaccam_tables.cpp
"""

MICS_64 = """
-0.01519 0.04969  0.00319 0.04856  0.01519 0.05231  -0.02344 0.03994  -0.00694 0.04181  0.01819 0.04106
0.03056 0.04106  -0.03881 0.03244  -0.02681 0.03281  -0.01294 0.03206  0.00731 0.03694  -0.00056 0.02869
0.01744 0.02756  0.03019 0.03056  0.03994 0.02606  -0.04856 0.01856  -0.03956 0.02044  -0.02569 0.01819
-0.01369 0.02006  0.00694 0.01969  0.02119 0.01556  0.03356 0.01594  0.05044 0.01894  -0.04781 0.00619
-0.03581 0.00956  -0.01706 0.00656  -0.00281 0.01294  0.01744 0.00544  0.03169 0.00339  0.04369 0.00994
-0.04219 -0.00356  -0.02756 0.00019  -0.01069 -0.00244  0.01031 -0.00694  0.02081 -0.00694  0.04031 -0.00506
0.05119 0.00019  -0.05119 -0.01144  -0.03244 -0.01106  -0.02081 -0.01219  -0.00769 -0.01556  0.00881 -0.01931
0.02044 -0.02194  0.03206 -0.01631  0.04519 -0.01594  -0.04219 -0.02006  -0.03244 -0.02531  -0.01969 -0.02419
-0.00319 -0.02719  0.00731 -0.03281  0.02081 -0.03394  0.03431 -0.02756  0.04631 -0.02794  -0.04706 -0.03131
-0.03581 -0.03619  -0.02381 -0.03731  -0.01256 -0.03469  0.00019 -0.04256  0.01556 -0.04444  0.03206 -0.03956
-0.02269 -0.04969  -0.01031 -0.04781  0.00731 -0.05231  0.02569 -0.05006
"""

MICS_136 = """
-0.01 0  -0.00707 0.00707  0 0.01  0.00707 0.00707  0.01 0  0.00707 -0.00707  0 -0.01  -0.00707 -0.00707
-0.01636 0.01188  -0.00316 0.01997  0.01188 0.01636  0.01997 0.00316  0.01636 -0.01188  0.00316 -0.01897
-0.01188 -0.01636  -0.01997 -0.00316  -0.00828 0.02548  0.01516 0.02287  0.02548 0.00828  0.02387 -0.01216
0.01028 -0.01898  -0.01516 -0.02387  -0.02548 -0.00828  -0.02287 0.01816  0.0129 0.03547  0.02855 0.01454
0.03047 -0.0099  0.01454 -0.02855  -0.0099 -0.03047  -0.02855 -0.01454  -0.03347 0.0129  -0.01454 0.02855
0.02956 0.02148  0.03609 -0.00572  0.02148 -0.02956  -0.00572 -0.03609  -0.02956 -0.02148  -0.03609 0.00572
-0.02148 0.02956  0.00572 0.03609  0.04055 0  0.02867 -0.02467  0 -0.04055  -0.02567 -0.02867
-0.04055 0  -0.02867 0.02567  0 0.04055  0.02567 0.02767  0.03575 -0.02598  0.00691 -0.04365
-0.02598 -0.03575  -0.04365 -0.00691  -0.03575 0.02598  -0.00691 0.04365  0.02598 0.03575  0.04365 0.00691
0.0147 -0.04523  -0.02159 -0.04237  -0.04523 -0.0147  -0.04237 0.02159  -0.0147 0.04523  0.02159 0.04237
0.04523 0.0147  0.04237 -0.02159  -0.01867 -0.05747  -0.02837 -0.05335  -0.0372 -0.04762  -0.04491 -0.04043
-0.05124 -0.03202  -0.05603 -0.02264  -0.05911 -0.01256  -0.06039 -0.00211  -0.05984 0.00841  -0.05747 0.01867
-0.05335 0.02837  -0.04762 0.0372  -0.04043 0.04491  -0.03202 0.05124  -0.02264 0.05603  -0.01256 0.05911
-0.00211 0.06039  0.00841 0.05984  0.01867 0.05747  0.02837 0.05335  0.0372 0.04762  0.04491 0.04043
0.05124 0.03202  0.05603 0.02264  0.05911 0.01256  0.06039 0.00211  0.05984 -0.00841  0.05747 -0.01867
0.05335 -0.02837  0.04762 -0.0372  0.04043 -0.04491  0.03202 -0.05124  0.02264 -0.05603  0.01256 -0.05911
0.00211 -0.06039  -0.00841 -0.05984  -0.05744 -0.04173  -0.06381 -0.03112  -0.06825 -0.01957  -0.07061 -0.00742
-0.07083 0.00495  -0.06889 0.01718  -0.06486 0.02888  -0.05886 0.0397  -0.05107 0.04932  -0.04173 0.05744
-0.03112 0.06381  -0.01957 0.06825  -0.00742 0.07061  0.00495 0.07083  0.01718 0.06889  0.02888 0.06486
0.0397 0.05886  0.04932 0.05107  0.05744 0.04173  0.06381 0.03112  0.06825 0.01957  0.07061 0.00742
0.07083 -0.00495  0.06889 -0.01718  0.06486 -0.02888  0.05886 -0.0397  0.05107 -0.04932  0.04173 -0.05744
0.03112 -0.06381  0.01957 -0.06825  0.00742 -0.07061  -0.00495 -0.07083  -0.01718 -0.06889  -0.02888 -0.06486
-0.0397 -0.05886  -0.04932 -0.05107
"""

# Measured rows: bin, 64-microphone value, 136-microphone value (dB).
CORRECTION_ROWS = [
    (0, 4.07, 7.78), (1, 17.31, 12.13), (2, 9.87, 4.22), (85, -37.08, -35.64), (427, -40.37, -40.56),
    (853, -37.47, -36.62), (1280, -31.0, -36.96), (2048, -35.39, -30.58), (3000, -16.39, -16.37),
    (4000, -13.1, -13.15), (4095, -13.14, -13.13),
]
BINS = 4096


def pairs(text):
    values = [float(v) for v in text.split()]
    return list(zip(values[0::2], values[1::2]))


def shape_preserving_cubic(xs, ys, count):
    """Fritsch-Carlson monotone cubic Hermite interpolation at 0..count-1."""
    n = len(xs)
    h = [xs[i + 1] - xs[i] for i in range(n - 1)]
    delta = [(ys[i + 1] - ys[i]) / h[i] for i in range(n - 1)]
    slope = [0.0] * n
    for i in range(1, n - 1):
        if delta[i - 1] * delta[i] > 0:
            w1 = 2 * h[i] + h[i - 1]
            w2 = h[i] + 2 * h[i - 1]
            slope[i] = (w1 + w2) / (w1 / delta[i - 1] + w2 / delta[i])
    for end, inner, d, hh in ((0, 1, delta[0], h[0]), (n - 1, n - 2, delta[-1], h[-1])):
        # One-sided three-point end slope, kept inside the monotone region.
        other = delta[1] if end == 0 else delta[-2]
        hother = h[1] if end == 0 else h[-2]
        s = ((2 * hh + hother) * d - hh * other) / (hh + hother)
        if s * d <= 0:
            s = 0.0
        elif d * other < 0 and abs(s) > abs(3 * d):
            s = 3 * d
        slope[end] = s
    out = []
    seg = 0
    for x in range(count):
        while seg < n - 2 and x > xs[seg + 1]:
            seg += 1
        t = (x - xs[seg]) / h[seg]
        h00 = (1 + 2 * t) * (1 - t) ** 2
        h10 = t * (1 - t) ** 2
        h01 = t * t * (3 - 2 * t)
        h11 = t * t * (t - 1)
        out.append(h00 * ys[seg] + h10 * h[seg] * slope[seg] + h01 * ys[seg + 1] + h11 * h[seg] * slope[seg + 1])
    return out


def emit_float_table(name, values, per_line=8):
    lines = ["const float %s[%d] = {" % (name, len(values))]
    for i in range(0, len(values), per_line):
        lines.append("    " + ", ".join("%.4ff" % v if v != 0 else "0.0f" for v in values[i:i + per_line]) + ",")
    lines.append("};")
    return "\n".join(lines)


def emit_mics(name, mics):
    lines = ["const MicPosition %s[%d] = {" % (name, len(mics))]
    for i in range(0, len(mics), 4):
        lines.append("    " + " ".join("{%.5ff, %.5ff}," % m for m in mics[i:i + 4]))
    lines.append("};")
    return "\n".join(lines)


def main():
    mics64 = pairs(MICS_64)
    mics136 = pairs(MICS_136)
    assert len(mics64) == 64 and len(mics136) == 136
    xs = [r[0] for r in CORRECTION_ROWS]
    corr64 = shape_preserving_cubic(xs, [r[1] for r in CORRECTION_ROWS], BINS)
    corr136 = shape_preserving_cubic(xs, [r[2] for r in CORRECTION_ROWS], BINS)
    for table in (corr64, corr136):
        assert -40.6 <= min(table) and max(table) <= 17.31
    print("// Generated by dcaccam_tables.py; edit the script, not this file.")
    print('#include "engines/imaging/dcaccam_tables.h"')
    print()
    print("namespace dcaccam {")
    print()
    print(emit_mics("kMics64", mics64))
    print()
    print(emit_mics("kMics136", mics136))
    print()
    print(emit_float_table("kCorrection64", corr64))
    print()
    print(emit_float_table("kCorrection136", corr136))
    print()
    print("} // namespace dcaccam")


if __name__ == "__main__":
    main()
