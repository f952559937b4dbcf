#include "engines/leakrate/lrq_features.h"

#include "engines/fft/real_fft.h"

#include <cmath>

namespace lrq {
namespace {

// Forward transform of context.fftData (n values, already loaded), unpacked into the full
// spectrum of n complex values in single precision: X[k] = sum_j x[j] e^(-2 pi i j k / n).
void fullSpectrum(Context &context, int n, float *spectrum)
{
    double *a = context.fftData;
    real_fft_f64(static_cast<uint32_t>(n), 1, a, context.fftBitrev, context.fftTable);
    const int half = n / 2;
    spectrum[0] = static_cast<float>(a[0]);
    spectrum[1] = 0.0f;
    spectrum[2 * half] = static_cast<float>(a[1]);
    spectrum[2 * half + 1] = 0.0f;
    for (int k = 1; k < half; ++k) {
        const float re = static_cast<float>(a[2 * k]);
        const float im = static_cast<float>(a[2 * k + 1]);
        spectrum[2 * k] = re;
        spectrum[2 * k + 1] = -im;
        spectrum[2 * (n - k)] = re;
        spectrum[2 * (n - k) + 1] = im;
    }
}

float magnitudeOf(const float *bin)
{
    const double re = bin[0];
    const double im = bin[1];
    return static_cast<float>(std::sqrt(im * im + re * re));
}

// Bin j of n is outside the band [g, h]. The mirrored bounds count from the sample rate, not from
// n: for every sample count in use that keeps only the positive-frequency bins g .. h, and the
// doubled real part of the inverse transform then stands for both spectral sides.
bool outsideBand(int64_t j, int64_t g, int64_t h)
{
    return j < g || (h < j && j < TLV_LRQ_SAMPLE_RATE - h) || j > TLV_LRQ_SAMPLE_RATE - g;
}

// t = 2 Re(inverse DFT of M): the real part of M's forward spectrum, scaled by 2 / n.
void bandLimitedSignal(Context &context, int n)
{
    const float *x = context.floats;
    float *spectrum = context.spectrum;
    float *magnitude = context.magnitude;
    for (int j = 0; j < n; ++j)
        context.fftData[j] = x[j];
    fullSpectrum(context, n, spectrum);
    // n x edge x 1000 / 192000, in 64 bits: the same truncated quotient as n x edge / 192.
    const int64_t g = int64_t{n} * context.params.band_low_khz / 192;
    const int64_t h = int64_t{n} * context.params.band_high_khz / 192;
    for (int j = 0; j < n; ++j) {
        float *bin = spectrum + 2 * j;
        if (outsideBand(j, g, h)) {
            bin[0] = 0.0f;
            bin[1] = 0.0f;
        }
        magnitude[j] = magnitudeOf(bin);
    }
    for (int j = 0; j < n; ++j)
        context.fftData[j] = magnitude[j];
    fullSpectrum(context, n, spectrum);
    const float size = static_cast<float>(n);
    for (int j = 0; j < n; ++j)
        context.signal[j] = 2.0f * (spectrum[2 * j] / size);
}

void plainSignal(Context &context, int n)
{
    const float *x = context.floats;
    for (int j = 0; j < n; ++j) {
        context.fftData[j] = x[j];
        context.signal[j] = x[j];
    }
    fullSpectrum(context, n, context.spectrum);
    for (int j = 0; j < n; ++j)
        context.magnitude[j] = magnitudeOf(context.spectrum + 2 * j);
}

void fillFrequencyAxis(float *f, int n)
{
    const float step = static_cast<float>(TLV_LRQ_SAMPLE_RATE) / static_cast<float>(n);
    const int half = n / 2;
    for (int i = 0; i < half; ++i)
        f[i] = static_cast<float>(i) * step;
    f[half] = -(static_cast<float>(half) * step);
}

} // namespace

FrameFeatures measureFrame(Context &context, int n)
{
    if (context.tablePoints != n) {
        context.fftBitrev[0] = 0;
        context.fftBitrev[1] = 0;
        context.tablePoints = n;
    }
    if (context.params.band_limit == 1)
        bandLimitedSignal(context, n);
    else
        plainSignal(context, n);

    FrameFeatures features{};
    double energy = 0.0;
    for (int j = 0; j < n; ++j) {
        const double t = context.signal[j];
        energy += t * t;
    }
    features.rms = std::sqrt(std::fabs(energy) / n);

    fillFrequencyAxis(context.frequency, n);
    const int half = n / 2;
    double sum = 0.0, squares = 0.0, weighted = 0.0;
    int nonZero = 0;
    for (int j = 0; j < half; ++j) {
        const double m = context.magnitude[j];
        sum += m;
        squares += m * m;
        weighted += static_cast<double>(context.frequency[j]) * m * m;
        nonZero += m != 0.0;
    }
    if (nonZero > 0) {
        features.centroidHz = weighted / squares;
        features.meanMagnitude = sum / (static_cast<double>(half) * nonZero);
    }
    return features;
}

} // namespace lrq
