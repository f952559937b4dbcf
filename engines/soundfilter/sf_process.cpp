#include "engines/soundfilter/sf_process.h"

#include "engines/common/vector_clones.h"

namespace sf {
namespace {

template <int N>
KELDRA_CLONE_INLINE void feedForward(const SfDirect &d, const double *x, double *v, int length)
{
    for (int k = 0; k < length; ++k) {
        double sum = d.b[0] * x[k];
        for (int l = 1; l <= N; ++l)
            sum += d.b[l] * x[k - l];
        v[k] = sum;
    }
}

// The recursion keeps the plain form's terms (so its rounding, which the poles near z = 1
// amplify, stays as small), but sums the older feedback terms pairwise and subtracts the newest
// one last: each output waits on one product and one subtraction. recent(m) is the output m
// samples back.
template <int N, typename Recent>
KELDRA_CLONE_INLINE double nextOutput(const double *a, Recent recent, double v)
{
    if (N == 1)
        return v - a[1] * recent(1);
    // Starting from the first pair rather than from 0 saves an addition per output.
    double older = N == 2 ? a[2] * recent(2) : a[N] * recent(N) + a[N - 1] * recent(N - 1);
    int m = N == 2 ? 1 : N - 2;
    for (; m >= 3; m -= 2)
        older += a[m] * recent(m) + a[m - 1] * recent(m - 1);
    if (m == 2)
        older += a[2] * recent(2);
    return (v - older) - a[1] * recent(1);
}

// The feed-forward part runs over the whole frame first (it waits on nothing and vectorises);
// then the recent outputs stay in a ring of registers, eight outputs per pass, so that every ring
// position is known when compiling. What is left of the frame reads them back from memory.
template <int N>
KELDRA_CLONE_INLINE void directFast(const SfDirect &d, const double *x, double *y, int length)
{
    constexpr int kRing = 8;
    static_assert(N <= kRing && N <= kHistory, "the ring and the history hold every feedback term");
    feedForward<N>(d, x, y, length);
    double a[N + 1];
    double ring[kRing];
    for (int m = 1; m <= N; ++m)
        a[m] = d.a[m];
    for (int m = 1; m <= kRing; ++m)
        ring[kRing - m] = y[-m];
    int k = 0;
    for (; k + kRing <= length; k += kRing)
        for (int u = 0; u < kRing; ++u) {
            ring[u] = nextOutput<N>(a, [&](int m) { return ring[(u - m + kRing) % kRing]; }, y[k + u]);
            y[k + u] = ring[u];
        }
    for (; k < length; ++k)
        y[k] = nextOutput<N>(a, [&](int m) { return y[k - m]; }, y[k]);
}

struct SectionRegisters {
    double b0, b1, b2, a1, a2;
    double x1, x2, y1, y2;
};

template <int C>
KELDRA_CLONE_INLINE void sectionsFast(SfSection *sections, const double *in, double *out, int length)
{
    SectionRegisters r[C];
    for (int s = 0; s < C; ++s) {
        const SfSection &sec = sections[s];
        r[s] = {sec.b0, sec.b1, sec.b2, sec.a1, sec.a2, sec.xHist[0], sec.xHist[1], sec.yHist[0], sec.yHist[1]};
    }
    for (int k = 0; k < length; ++k) {
        double v = in[k];
        for (int s = 0; s < C; ++s) {
            SectionRegisters &q = r[s];
            const double y = ((q.b0 * v + q.b1 * q.x1 + q.b2 * q.x2) - q.a2 * q.y2) - q.a1 * q.y1;
            q.x2 = q.x1;
            q.x1 = v;
            q.y2 = q.y1;
            q.y1 = y;
            v = y;
        }
        out[k] = v;
    }
    for (int s = 0; s < C; ++s) {
        SfSection &sec = sections[s];
        sec.xHist[0] = r[s].x1;
        sec.xHist[1] = r[s].x2;
        sec.yHist[0] = r[s].y1;
        sec.yHist[1] = r[s].y2;
    }
}

} // namespace

KELDRA_VECTOR_CLONES
void runDirectFast(const SfDirect &d, const double *x, double *y, int length)
{
    switch (d.order) {
    case 1: directFast<1>(d, x, y, length); break;
    case 2: directFast<2>(d, x, y, length); break;
    case 3: directFast<3>(d, x, y, length); break;
    case 4: directFast<4>(d, x, y, length); break;
    case 5: directFast<5>(d, x, y, length); break;
    case 6: directFast<6>(d, x, y, length); break;
    case 7: directFast<7>(d, x, y, length); break;
    default: directFast<8>(d, x, y, length); break;
    }
}

void runDirectPlain(const SfDirect &d, const double *x, double *y, int length)
{
    for (int k = 0; k < length; ++k) {
        double acc = 0.0;
        for (int l = 0; l <= d.order; ++l)
            acc += d.b[l] * x[k - l];
        for (int m = 1; m <= d.order; ++m)
            acc -= d.a[m] * y[k - m];
        y[k] = acc;
    }
}

KELDRA_VECTOR_CLONES
void runSectionsFast(SfSection *sections, int count, const double *in, double *out, int length)
{
    switch (count) {
    case 1: sectionsFast<1>(sections, in, out, length); break;
    case 2: sectionsFast<2>(sections, in, out, length); break;
    case 3: sectionsFast<3>(sections, in, out, length); break;
    default: sectionsFast<4>(sections, in, out, length); break;
    }
}

void runSectionsPlain(SfSection *sections, int count, const double *in, double *out, int length)
{
    for (int s = 0; s < count; ++s) {
        SfSection &sec = sections[s];
        const double *src = s == 0 ? in : out;
        for (int k = 0; k < length; ++k) {
            const double v = src[k];
            const double y = sec.b0 * v + sec.b1 * sec.xHist[0] + sec.b2 * sec.xHist[1] - sec.a1 * sec.yHist[0] -
                             sec.a2 * sec.yHist[1];
            sec.xHist[1] = sec.xHist[0];
            sec.xHist[0] = v;
            sec.yHist[1] = sec.yHist[0];
            sec.yHist[0] = y;
            out[k] = y;
        }
    }
}

} // namespace sf
