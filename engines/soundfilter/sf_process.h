#ifndef KELDRA_ENGINES_SF_PROCESS_H
#define KELDRA_ENGINES_SF_PROCESS_H

#include "engines/soundfilter/sf_state.h"

namespace sf {

// Direct form I of order d.order over `length` samples:
// y[k] = sum_{l=0..n} b[l] x[k-l] - sum_{m=1..n} a[m] y[k-m].
// x and y point at the frame's first sample; x[-n..-1] and y[-n..-1] hold the history. x and y
// must not overlap.
// The fast form computes the feed-forward part for the whole frame first, then runs the
// recursion with the same terms summed in another order (the newest feedback term last), so each
// output waits on one product and one subtraction. It agrees with the plain form to rounding.
void runDirectFast(const SfDirect &d, const double *x, double *y, int length);
void runDirectPlain(const SfDirect &d, const double *x, double *y, int length);

// The cascade of `count` second-order sections: the frame passes through each section in order,
// each with its own histories, which hold the section's last two inputs and outputs afterwards.
// The fast form runs every section on one sample before the next sample and subtracts each
// section's newest feedback term last; the plain form runs one section over the whole frame
// before the next, summing in the written order. They agree to rounding. `in` and `out` may be
// the same buffer.
void runSectionsFast(SfSection *sections, int count, const double *in, double *out, int length);
void runSectionsPlain(SfSection *sections, int count, const double *in, double *out, int length);

} // namespace sf

#endif
