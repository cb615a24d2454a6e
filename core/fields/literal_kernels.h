// The six field kernels in their straightforward form: every formula written
// out as it is defined, everything recomputed per sample (the cosine of every
// sample azimuth, every square and quotient), no shared subexpressions, no
// special treatment of points where a term is not finite.
//
// Not part of the program: the tests hold the fast kernels of field_kernels.h
// against these bit for bit, and the benchmarks measure how much faster the
// fast ones are. The two component signs that the fast kernels give the
// physical direction (Hz of the axially magnetized ring, Hx and Hy of the
// plate) are negated here as well, so the two forms are comparable.
#pragma once

namespace korvex::literal {

void ComputeAxialRingField(float R1, float R2, float H, float r, float z, float& Hz, float& Hr);
void ComputeRadialRingField(float R1, float R2, float H, float r, float z, float& Hz, float& Hr);
void ComputeDiametricRingField(float R1, float R2, float H, float r, float z, float fi, float& Hz, float& Hr,
                               float& H_fi);
// Hz is left unwritten within 0.01 of a face plane, nothing is written when
// the point is refused.
bool ComputePlateField(float A, float B, float H, float x, float y, float z, float& Hx, float& Hy, float& Hz);
void ComputeSegmentField(float R1, float R2, float H, float fi_c, float r, float z, float fi, float& Hz, float& Hr,
                         float& H_fi);
void ComputeTrapezoidField(float a, float b, float c, float H, float F, float x, float y, float z, float& Hx, float& Hy,
                           float& Hz);

}  // namespace korvex::literal
