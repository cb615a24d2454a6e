// The six field kernels written once more, straight from their formulas, as
// the reference the fast kernels of field_kernels.h are held against.
//
// Independent on purpose: nothing here is shared with the fast kernels, so
// a fault in one of the two forms shows as a difference. Every term is a
// function of its own named as in the formulas, recomputed wherever it
// appears (the cosine of every sample azimuth, every square root, every
// quotient); sums run in their defining order, and every float and double
// step is the one the kernel's contract fixes. Points where a term is not
// finite get no special treatment: the infinity or NaN passes into the
// result, where the fast kernels give a limit or NaN instead.
//
// Not part of the program: the tests compare the two forms bit for bit, and
// the benchmarks measure how much faster the fast ones are. The components
// point the way the program's do: the stored factors give the axially
// magnetized ring's Hz and the plate's Hx and Hy for the opposite
// magnetization, so these three are negated after rounding, as in the fast
// kernels.
#pragma once

namespace korvex::literal {

// Cylindrical coordinates: outputs axial, radial[, azimuthal].
void ComputeAxialRingField(float R1, float R2, float H, float r, float z, float& Hz, float& Hr);
void ComputeRadialRingField(float R1, float R2, float H, float r, float z, float& Hz, float& Hr);
void ComputeDiametricRingField(float R1, float R2, float H, float r, float z, float fi, float& Hz, float& Hr,
                               float& H_fi);
void ComputeSegmentField(float R1, float R2, float H, float fi_c, float r, float z, float fi, float& Hz, float& Hr,
                         float& H_fi);

// Cartesian coordinates: outputs X, Y, Z. The plate writes nothing and
// returns false when it refuses the point, and leaves Hz unwritten within
// 0.01 of a face plane.
bool ComputePlateField(float A, float B, float H, float x, float y, float z, float& Hx, float& Hy, float& Hz);
void ComputeTrapezoidField(float a, float b, float c, float H, float F, float x, float y, float z, float& Hx, float& Hy,
                           float& Hz);

}  // namespace korvex::literal
