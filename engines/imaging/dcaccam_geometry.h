#ifndef KELDRA_ENGINES_DCACCAM_GEOMETRY_H
#define KELDRA_ENGINES_DCACCAM_GEOMETRY_H

#include "engines/imaging/dcaccam_state.h"
#include "engines/common/vector_clones.h"
#include "engines/imaging/dcaccam_tables.h"

namespace dcaccam {

const MicPosition *micsFor(int channels);
const float *correctionFor(int channels);

// Tone of the single-source rendering for a dynamic range in dB: 0 (10 kHz) from 10 dB,
// 1 (20 kHz) from 5 dB, else 2 (30 kHz).
int toneFor(float dynamicRange);

// Steering phase of every pixel for one microphone: scale x (dirX[p] x_m + dirY[p] y_m).
void steeringPhases(const float *dirX, const float *dirY, MicPosition mic, float scale, float *phase);

// Indices into the 8192-entry cos/sin tables of phases in radians: each wrapped to [0, 2 pi), then
// scaled and truncated. A phase that rounds up to a full turn lands on entry 0, its equal; a
// phase that is not finite lands inside the table too.
void tableIndices(const float *phase, int32_t *index, int n);

// Steering weights of one microphone through the cos/sin tables (the state's phase and index
// arrays are scratch).
void tableSteering(DcaccamState &state, const float *dirX, const float *dirY, MicPosition mic, float scale,
                   float *cosRow, float *sinRow);

// The sine analysis window, the cos/sin tables of 2 pi i / 8192 and the FFT's tables, which depend
// on nothing but the block length: computed once for the process (thread-safe), then copied.
void copyConstantTables(DcaccamState &state);
// Pixel angles of the fixed-lens model, directions of both models and the fixed-lens tone table,
// for the state's array and calibration.
void buildSteeringGeometry(DcaccamState &state);
// Marks the state as holding no steering geometry of either array (their arrays may hold anything).
void forgetSteeringGeometry(DcaccamState &state);
// The steering geometry of the state's array type and calibration, built unless the state holds
// it already in that array type's geometry (the same key bit for bit gives the same geometry, so keeping it changes no output).
void ensureSteeringGeometry(DcaccamState &state);
// Clean beam 10^(-0.15 d^2) by row distance and column offset d from its centre.
void buildCleanBeam(DcaccamState &state);

} // namespace dcaccam

#endif
