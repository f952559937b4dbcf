/*
 * Checks stream formats and filter settings and turns valid settings into digital coefficients.
 * Redesign is the entry that works on a state: it validates the stored combination, then takes one
 * of two paths. Butterworth and Bessel filters become a single direct-form polynomial pair,
 * expanded from an analog prototype; fixed-Q filters become a cascade of second-order sections in
 * closed form. Both paths map the cut-off through the same tangent, so the range check on the
 * cut-off must come before either.
 */
#include "engines/soundfilter/sf_design.h"

#include <cmath>
#include <cstring>

namespace sf {
namespace {

constexpr double kPi = 3.14159265358979323846;

// All rates are multiples of 1000, which keeps the samples-per-millisecond division in
// frameLengthAllowed exact.
constexpr uint32_t kRates[] = {8000, 16000, 32000, 48000, 96000, 144000, 192000};
// Allowed frame durations in milliseconds.
constexpr uint32_t kFrameMilliseconds[] = {4, 8, 10, 16, 20, 24, 30, 32, 40};

// Analog low-pass prototypes P(p) = a0 + a1 p + ... + a(n-1) p^(n-1) + p^n, rows for orders 2..8.
// Butterworth: the normalised Butterworth polynomials. Bessel: the reverse Bessel polynomials, not
// rescaled, so their response at the cut-off is not -3 dB.
constexpr double kButterworth[kMaxOrder - 1][kMaxOrder] = {
    {1, 1.4142136},
    {1, 2, 2},
    {1, 2.6131259, 3.4142136, 2.6131259},
    {1, 3.236068, 5.236068, 5.236068, 3.236068},
    {1, 3.8637033, 7.4641016, 9.1416202, 7.4641016, 3.8637033},
    {1, 4.4939592, 10.0978347, 14.5917939, 14.5917939, 10.0978347, 4.4939592},
    {1, 5.1258309, 13.1370712, 21.846151, 25.6883559, 21.846151, 13.1370712, 5.1258309},
};
// Each row starts with the constant term, and the leading coefficient 1 is left out; designDirect
// adds it. The constant term also scales the numerator, so the pass-band gain is 1 although these
// rows do not start with 1.
constexpr double kBessel[kMaxOrder - 1][kMaxOrder] = {
    {3, 3},
    {15, 15, 6},
    {105, 105, 45, 10},
    {945, 945, 420, 105, 15},
    {10395, 10395, 4725, 1260, 210, 21},
    {135135, 135135, 62370, 17325, 3150, 378, 28},
    {2027025, 2027025, 945945, 270270, 51975, 6930, 630, 36},
};

// Quality factors of the fixed-Q sections, by order / 2.
constexpr double kSectionQ[kMaxSections][kMaxSections] = {
    {0.5},
    {0.70710678, 0.70710678},
    {0.5, 1, 1},
    {0.54, 1.34, 0.54, 1.34},
};

// Coefficients in z^-1 of (1 + z^-1)^plus (1 - z^-1)^minus, times `scale`, added into `poly`.
void addBinomialProduct(int plus, int minus, double scale, double *poly)
{
    // Starts as the polynomial 1 and is multiplied by one factor per pass. The sum of plus and
    // minus must not exceed kMaxOrder, or the products run past the array.
    double term[kMaxOrder + 1] = {1};
    int degree = 0;
    for (int i = 0; i < plus + minus; ++i) {
        const double sign = i < plus ? 1.0 : -1.0;
        // Runs downward so that term[j - 1] still holds the value from before this factor. With
        // plus 1 and minus 1 the row goes from {1} to {1, 1} to {1, 0, -1}.
        for (int j = degree + 1; j > 0; --j)
            term[j] += sign * term[j - 1];
        ++degree;
    }
    for (int j = 0; j <= degree; ++j)
        poly[j] += scale * term[j];
}

} // namespace

bool rateSupported(uint32_t rate)
{
    for (uint32_t r : kRates)
        if (r == rate)
            return true;
    return false;
}

bool frameLengthAllowed(uint32_t rate, uint32_t frameLength)
{
    for (uint32_t ms : kFrameMilliseconds)
        if (rate / 1000 * ms == frameLength)
            return true;
    return false;
}

int32_t checkFormat(const TLV_SF_PARAM &format)
{
    if (format.channels != 1)
        return TLV_ERR_CHANNELS;
    if (format.bits != 16 && format.bits != 32)
        return TLV_ERR_BITS;
    if (!rateSupported(format.sample_rate))
        return TLV_ERR_RATE;
    // Comes after the rate check because the allowed lengths are derived from a supported rate.
    if (!frameLengthAllowed(format.sample_rate, format.frame_length))
        return TLV_ERR_LENGTH;
    return TLV_OK;
}

bool passValid(int32_t pass)
{
    return pass == TLV_SF_PASS_HIGH || pass == TLV_SF_PASS_LOW;
}

bool typeValid(int32_t type)
{
    return type == TLV_SF_TYPE_BUTTERWORTH || type == TLV_SF_TYPE_BESSEL || type == TLV_SF_TYPE_FIXED_Q;
}

bool orderValid(int32_t order, uint32_t type)
{
    if (order < 1 || order > kMaxOrder)
        return false;
    return type != TLV_SF_TYPE_FIXED_Q || order % 2 == 0;
}

bool cutoffValid(int32_t cutoff, uint32_t rate)
{
    // Stays strictly between 0 and half the rate, 1 to 3999 at 8000 Hz. At 0 the tangent in the
    // designs would be 0, and at half the rate it has its pole.
    return cutoff >= 1 && static_cast<int64_t>(cutoff) <= static_cast<int64_t>(rate / 2) - 1;
}

void designDirect(uint32_t rate, uint32_t pass, uint32_t type, uint32_t order, uint32_t cutoff, SfDirect &out,
                  double prototype[kMaxOrder])
{
    const int n = static_cast<int>(order);
    const double k = std::tan(kPi * cutoff / rate);
    double a[kMaxOrder + 1] = {};
    if (n == 1) {
        // The tables begin at order 2; order 1 uses 1 + p for both types.
        a[0] = 1;
    } else {
        const auto &row = type == TLV_SF_TYPE_BESSEL ? kBessel[n - 2] : kButterworth[n - 2];
        for (int i = 0; i < n; ++i)
            a[i] = row[i];
    }
    a[n] = 1;

    double num[kMaxOrder + 1] = {};
    double den[kMaxOrder + 1] = {};
    // High-pass puts K(1 + z^-1)/(1 - z^-1) in place of p, low-pass (1 - z^-1)/(K(1 + z^-1)).
    // Multiplying out the fractions leaves one binomial product per prototype term. First-order
    // low-pass at 8000 Hz with cut-off 2000 has K = 1: num is {1, 1}, den is {2, 0}, so b becomes
    // {0.5, 0.5} and a {1, 0}.
    if (pass == TLV_SF_PASS_HIGH) {
        addBinomialProduct(0, n, a[0], num);
        for (int i = 0; i <= n; ++i)
            addBinomialProduct(i, n - i, a[i] * std::pow(k, i), den);
    } else {
        addBinomialProduct(n, 0, a[0] * std::pow(k, n), num);
        for (int i = 0; i <= n; ++i)
            addBinomialProduct(n - i, i, a[i] * std::pow(k, n - i), den);
    }
    std::memset(&out, 0, sizeof(out));
    out.order = n;
    for (int j = 0; j <= n; ++j) {
        // Dividing by den[0] makes a[0] equal 1, which the recursion relies on as it never divides
        // by it. den[0] is a sum of positive terms, so it cannot be 0 for a valid cut-off.
        out.a[j] = den[j] / den[0];
        out.b[j] = num[j] / den[0];
    }
    for (int i = 0; i < kMaxOrder; ++i)
        prototype[i] = i < n ? a[i] : 0.0;
}

int designSections(uint32_t rate, uint32_t pass, uint32_t order, uint32_t cutoff, SfSection out[kMaxSections])
{
    if (order % 2 != 0 || order < 2 || order > kMaxOrder)
        return 0;
    const int count = static_cast<int>(order / 2);
    const double k = std::tan(kPi * cutoff / rate);
    const double k2 = k * k;
    for (int s = 0; s < count; ++s) {
        SfSection &section = out[s];
        // Row count - 1 holds exactly `count` nonzero factors; the zeros that fill up the row are
        // never used as divisors.
        const double q = kSectionQ[count - 1][s];
        // Common denominator of the section. With K = 1 and Q = 0.5 it is 4, so a low-pass section
        // gets b = {0.25, 0.5, 0.25} and both feedback coefficients 0.
        const double e = k / q + k2 + 1;
        section.q = q;
        section.a1 = 2 * (k2 - 1) / e;
        section.a2 = (k2 - k / q + 1) / e;
        if (pass == TLV_SF_PASS_HIGH) {
            section.b0 = 1 / e;
            section.b1 = -2 / e;
            section.b2 = 1 / e;
        } else {
            section.b0 = k2 / e;
            section.b1 = 2 * k2 / e;
            section.b2 = k2 / e;
        }
    }
    return count;
}

int32_t redesign(SfState &state)
{
    if (!rateSupported(state.sampleRate))
        return TLV_ERR_RATE;
    // Type and order are checked as a pair here, since typeValid alone cannot see that a stored
    // odd order does not suit fixed-Q.
    if (!passValid(static_cast<int32_t>(state.pass)) || !typeValid(static_cast<int32_t>(state.type)) ||
        !orderValid(static_cast<int32_t>(state.order), state.type) ||
        !cutoffValid(static_cast<int32_t>(state.cutoff), state.sampleRate))
        return TLV_ERR_CONFIG;
    if (state.type == TLV_SF_TYPE_FIXED_Q) {
        // Section histories survive a redesign; only the coefficients change.
        SfSection designed[kMaxSections] = {};
        state.sectionCount = designSections(state.sampleRate, state.pass, state.order, state.cutoff, designed);
        for (int s = 0; s < state.sectionCount; ++s) {
            SfSection &section = state.sections[s];
            section.q = designed[s].q;
            section.a1 = designed[s].a1;
            section.a2 = designed[s].a2;
            section.b0 = designed[s].b0;
            section.b1 = designed[s].b1;
            section.b2 = designed[s].b2;
        }
    } else {
        // Clears and rewrites only the coefficients; the past samples of the direct form lie in
        // the state's x and y rows, so the stream continues through the change.
        designDirect(state.sampleRate, state.pass, state.type, state.order, state.cutoff, state.direct,
                     state.prototype);
    }
    return TLV_OK;
}

} // namespace sf
