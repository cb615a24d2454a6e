// The field of one magnet element at one point, per unit magnetization.
//
// Six pure functions, one per element shape: no state, no window, no file;
// safe to call from any number of threads at once. Beside them, column forms
// that evaluate the points of one grid column together (the same bits as the
// points one by one) and share what the points have in common. Lengths
// are millimetres, angles radians; the outputs are dimensionless (multiplied
// by the working point's 4*pi*M in gauss they give the field in oersted).
//
// Precision is part of the contract. Every step below is single precision
// (float) or double precision exactly as written, in the order written, and
// the translation unit is built with -ffp-contract=off and without fast-math:
// the results are reproducible to the bit. The azimuthal integrals use the
// midpoint rule with a fixed step of 0.001 rad; the sample count and every
// stored factor (-0.0796, -0.159, 0.159, -0.079, 0.0796, -1/(4*pi)) are part
// of the results too. Sums are never reordered; speed comes from hoisting
// what does not depend on the point (the cosines and sines of the fixed
// sample azimuths are computed once, with the same calls, and kept in a table)
// and from sharing subexpressions that are bit-identical: within a column,
// the sampled terms of a magnet face that several points see at the same
// offset.
//
// Directions: every component is the physical field of the magnet. Inside a
// magnet the component along the magnetization is opposite to it; outside,
// field lines leave the north face (the face the magnetization points to) and
// spread outward.
//
// Points without a value. Where the formulas have no finite value the kernels
// never return an infinity or a number left over from elsewhere:
//   - where the field, or the sampled sum that stands for it, has a finite
//     limit, the component is that limit (each kernel says from which side);
//   - where it is singular (on an edge of a magnet's face, at a sample that
//     coincides with the point), the component is a quiet NaN, "no value".
// So every component is either finite or NaN. Callers test with std::isnan.
//
// Stopping. The column forms and the trapezoid take a StopSignal, which may
// be absent, and ask it at every sample (the trapezoid every few thousand):
// once it answers true they return at once, every component of the column
// (or point) NaN. Without a stop the results are those above, bit for bit.
#pragma once

#include "core/runtime/stop_signal.h"

#include <cstddef>
#include <span>
#include <vector>

namespace korvex {

// Axially magnetized ring R1 <= rho <= R2, -H/2 <= z <= H/2, magnetized along
// +z (R1 = 0: a solid disc). Requires 0 <= R1 < R2, H > 0, r >= 0.
//
// h = H/2, zt = h - z, zb = (-H)/2 - z (float). Edges (R, zeta) in the order
// (R2, zt), (R1, zt), (R2, zb), (R1, zb); E(f) = ((f1 - f2) - f3) + f4.
// Off the axis (r >= 0.001), for psi_i = 0.001*i + 0.0005, i = 0..6282, c = cos psi:
//   S = sqrt((Q - P*c) + Z), Q = R*R + r*r, P = 2*R*r, Z = zeta*zeta (float, widened)
//   V = (R - r*c) + S
//   Fz = zeta*(R + S) / (V*S)          Fr1 = (r - R*c) / S
//   Fr2 = c*ln(2*|V|)                  Fr3 = (r*c)*((r - R*c) - c*S) / (|V|*S)
//   Sz += 0.001*E(Fz);  Sr += 0.001*((E(Fr1) + E(Fr2)) + E(Fr3))     (double)
//   Hz = -float(-0.0796*Sz), Hr = float(-0.0796*Sr)
// On the axis (r < 0.001), with t = h - z, u = h + z, q(R, w) = w/sqrt(R*R + w*w)
// (float), K = q(R1,t) - q(R2,t) + q(R1,u) - q(R2,u) for a ring (R1 >= 0.001);
// for a disc K = 1 - q(R2,t) + q(R1,u) - q(R2,u) when |z - h| < 0.001,
// 1 + q(R1,t) - q(R2,t) - q(R2,u) when |z + h| < 0.001, -q(R2,t) - q(R2,u)
// when |z| - h >= 0.001, else 2 - q(R2,t) - q(R2,u) (on a face plane the value
// just inside the disc). Hz = -float(-0.0796*(-6.283185307179586*K)), Hr = -0.
void ComputeAxialRingField(float R1, float R2, float H, float r, float z, float& Hz, float& Hr);

// ComputeAxialRingField at the points (r, z[j]) of one column of a grid, into
// Hz[j] and Hr[j]: for every j exactly the bits of the point on its own.
// Points whose faces lie at the same single-precision distance |zeta| share
// that face's sampled terms, so a column costs less than its points one at a
// time. z, Hz and Hr have the same length.
void ComputeAxialRingColumn(float R1, float R2, float H, float r, std::span<const float> z, std::span<float> Hz,
                            std::span<float> Hr, const StopSignal* stop = nullptr);

// Radially magnetized ring (magnetization pointing outward). Requires
// 0 < R1 < R2, H > 0, r >= 0.
//
// Potential U(rho, zeta) (double), h = H/2 (float), for psi_i = 0.001*i + 0.0005,
// i = 0..3141, c = cos psi, s = sin psi, faces w = zeta - h (ww = (h - zeta)^2)
// and w = zeta + h (ww = ((-H)/2 - zeta)^2):
//   S = sqrt(((R*R + rho*rho) - (2*R)*rho*c) + ww)      (R*R, 2*R float)
//   P(R, w) = ((0.5*rho)*c)*ln((S - w)/(S + w)) + w*ln((R - rho*c) + S)
//             - (rho*s)*atan(w*(R - rho*c) / ((rho*s)*S))
//   Sum += 0.001*((P(R2, upper) - P(R1, upper)) - (P(R2, lower) - P(R1, lower)))
//   U = -0.159*Sum
// Off the axis (r >= 0.001) by forward differences of 0.1:
//   Hr = float((U(r + 0.1, z) - U(r, z))/0.1), Hz = float((U(r, z + 0.1) - U(r, z))/0.1)
// On the axis Hr = +0 and, with a = z - h, b = z + h (double), g(R, w) =
// R/sqrt(R*R + w*w), L(w) = ln((R2 + sqrt(R2*R2 + w*w))/(R1 + sqrt(R1*R1 + w*w))),
// Hz = float(0.5*(g(R2,a) - g(R2,b) - g(R1,a) + g(R1,b) + L(b) - L(a))).
void ComputeRadialRingField(float R1, float R2, float H, float r, float z, float& Hz, float& Hr);

// ComputeRadialRingField at the points (r, z[j]) of one column, in the manner
// of ComputeAxialRingColumn: points whose faces (z -+ H/2 in double, of the
// point and of the point shifted by 0.1) coincide share their sampled terms.
void ComputeRadialRingColumn(float R1, float R2, float H, float r, std::span<const float> z, std::span<float> Hz,
                             std::span<float> Hr, const StopSignal* stop = nullptr);

// Diametrically magnetized ring, magnetized along the azimuth fi = 0.
// Requires 0 < R1 < R2, H > 0, r >= 0.
//
// cf = cos fi, sf = sin fi (float); h, zt, zb and E as for the axial ring.
// For psi_i = 0.001*i + 0.0005, i = 0..3141, c = cos psi, s = sin psi:
//   Q = (R*R + r*r) - (2*R*r)*c        (both products and the sum float)
//   S = sqrt(Q + zeta*zeta)            (zeta*zeta float)
//   Fz = (R*cf)*c / S                  (R*cf float)
//   Fr = ((R*c)*(r - R*c))*zeta / (S*Q)
//   Fphi = (((R*R)*sf)*zeta)*s*s / (S*Q)   (((R*R)*sf)*zeta float)
//   Sz, Sr, Sphi += 0.001*E(...)
//   Hz = float(0.159*Sz), Hr = float((0.159*cf)*Sr), H_fi = float(0.159*Sphi)
void ComputeDiametricRingField(float R1, float R2, float H, float r, float z, float fi, float& Hz, float& Hr,
                               float& H_fi);

// ComputeDiametricRingField at the points (r, z[j]) of one column, in the
// manner of ComputeAxialRingColumn.
void ComputeDiametricRingColumn(float R1, float R2, float H, float r, std::span<const float> z, float fi,
                                std::span<float> Hz, std::span<float> Hr, std::span<float> H_fi,
                                const StopSignal* stop = nullptr);

// Plate -B/2 <= x <= B/2, -A/2 <= y <= A/2, -H/2 <= z <= H/2 magnetized along
// +z. Requires A > 0, B > 0, H > 0.
//
// Returns false and writes nothing when the point lies within 0.01 of a
// corner in all three directions (|v -+ half| <= 0.01, float, compared in
// double). Hz is written only when |z - H/2| > 0.01 and |z + H/2| > 0.01;
// otherwise it keeps its value.
// Offsets X+- = +-B/2 - x, Y+- = +-A/2 - y, Z+- = +-H/2 - z, R = sqrt((X*X +
// Y*Y) + Z*Z), every corner term float, the eight terms summed in double in
// the fixed corner order (upper corners first):
//   Hz = float(k * sum sigma*atan(Y*X/(Z*R)))       Hz order ++ +- -- -+
//   Hx = -float(k * sum sigma*ln|Y + R|)             Hx, Hy order ++ +- -+ --
//   Hy = -float(k * sum sigma*ln|X + R|)             k = -0.07957747154594767
// On the line of an edge (X = Z = 0 at a corner for Hx, Y = Z = 0 for Hy) a
// logarithm's argument vanishes. Beyond the plate's end, on the extension of
// the edge, the two vanishing terms cancel and the component is its limit
// there, continuous from every side. On the edge itself the in-plane field
// across the edge diverges logarithmically: that component is NaN. Where
// Y + R vanishes in single precision only, the term is evaluated as
// ln((X*X + Z*Z)/(R - Y)), its exact equivalent.
bool ComputePlateField(float A, float B, float H, float x, float y, float z, float& Hx, float& Hy, float& Hz);

// Radially magnetized segment R1 <= rho <= R2, -H/2 <= z <= H/2, azimuths
// -fi_c/2 <= psi <= fi_c/2; the point (r, z, fi) in cylindrical coordinates.
//
// r, z, fi widened; r < 0.1 is taken as 0.1. Potential U(r, z, fi) (double):
// A = (fi_c/2)*1000 (float); a double counter k from -A in steps of 1.0 while
// k <= A; psi = 0.001*k + 0.0005, c = cos(psi - fi), s = sin(psi - fi);
// zt = z - H/2, zb = z + H/2;
//   S = sqrt(((R*R + r*r) - (2*R)*r*c) + zeta*zeta)      (R*R, 2*R float)
//   P(R, zeta) = ((0.5*r)*c)*ln((S - zeta)/(S + zeta)) + zeta*ln((R - r*c) + S)
//                - (r*s)*atan(zeta*(R - r*c) / ((r*s)*S))
//   Sum += 0.001*((P(R2,zt) - P(R1,zt)) - (P(R2,zb) - P(R1,zb))),  U = -0.079*Sum
// Forward differences of 0.01:
//   Hr = float(-(U0 - U(r + 0.01, z, fi))/0.01)
//   Hz = float(-(U0 - U(r, z + 0.01, fi))/0.01)
//   H_fi = float(-(U0 - U(r, z, fi + 0.01))/(0.01*r))
// Where the formula has no finite value (a sample azimuth equal to the
// point's, s = 0; the point on a face plane, zeta = 0; the point on a cylinder
// R, where the single-precision R*R can leave S*S - zeta*zeta negative), the
// terms concerned are taken in exact-arithmetic equivalents: (r*s)*atan(..)
// and zeta*ln(..) tend to 0, S*S - zeta*zeta = (R - r*c)^2 + (r*s)^2. The
// result is the limit, the same from every side; terms the formula gives a
// finite value keep it. Where the point lies on the line along z through a
// sample at radius R within the magnet's height (the sampled potential
// diverges there), or on an edge at a sample, the components are NaN. fi_c so
// wide that (fi_c/2)*1000 reaches 2^31 has no value (NaN): its sample count is
// beyond counting.
void ComputeSegmentField(float R1, float R2, float H, float fi_c, float r, float z, float fi, float& Hz, float& Hr,
                         float& H_fi);

// The segment at one azimuth fi for a whole grid. The cosines and sines of
// the samples relative to fi and fi + 0.01 are the same at every point: they
// are computed once, with the very expressions of the per-point form, and
// kept (up to kTabulatedSamples samples; a wider segment computes them once
// per column). Column gives, for every j, exactly what
// ComputeSegmentField(R1, R2, H, fi_c, r, z[j], fi, Hz[j], Hr[j], H_fi[j])
// gives; points whose face offsets coincide share the sampled terms of that
// face. z, Hz, Hr and H_fi have the same length. Safe to use from any number
// of threads at once.
class SegmentAtAzimuth {
public:
    static constexpr std::size_t kTabulatedSamples = std::size_t{1} << 16;

    SegmentAtAzimuth(float R1, float R2, float H, float fi_c, float fi);

    // One point's four potential sums: U at (r, z), (r + 0.01, z) and
    // (r, z + 0.01) at the azimuth fi, and U at (r, z) at fi + 0.01.
    struct PointSums {
        double s0, sr, sz, sp;
    };

    void Column(float r, std::span<const float> z, std::span<float> Hz, std::span<float> Hr, std::span<float> H_fi,
                const StopSignal* stop = nullptr) const;

private:
    // Visits the samples in order while `stop` does not ask to stop; false
    // when it did.
    template <class Visit>
    bool ForEachSample(const Visit& visit, const StopSignal* stop) const;
    bool CarefulSums(double rd, float z, PointSums& sums, const StopSignal* stop) const;

    float m_R1, m_R2;
    double m_half;          // H/2
    double m_A;             // sample bound (fi_c/2)*1000
    bool m_countable;       // A < 2^31
    double m_phi0, m_phi1;  // fi, fi + 0.01
    // cos and sin of psi - fi and of psi - (fi + 0.01) for every sample psi;
    // empty when there are more than kTabulatedSamples.
    std::vector<double> m_cos0, m_sin0, m_cos1, m_sin1;
};

// Trapezoidal magnet: rectangle -b/2 <= x <= b/2, -a <= y <= 0 with a tapered
// part 0 <= y <= h = F - a narrowing to c at y = h, thickness H, magnetized
// along +z.
//
// b/2, c/2, H/2, h, b - c, c - b, 2*h, zeta = Zf - z and zeta^2 per face float.
// Q(X, Y) = 1/sqrt(((X - x)^2 + (Y - y)^2) + zeta^2), squares of float operands
// float, squares involving a sample t, w(t) or h double; w(t) = b/2 - t*(b -
// c)/(2h), yL(t) = h*(2t + b)/(b - c), yR(t) = h*(2t - b)/(c - b).
// Line sums per face, integer counter from bound*100 (float, truncated) while
// float(counter) <= end*100 (X1: while counter <= 0), t = 0.01*counter,
// sum += 0.01*term:
//   X1 [-a, 0]: Q(b/2,t) - Q(-b/2,t)    X2, X3 [0, h]: Q(w,t), Q(-w,t)
//   Y1 [-b/2, b/2]: Q(t,0) - Q(t,-a)    Y2 [-b/2, -c/2]: Q(t,yL) - Q(t,0)
//   Y3 [c/2, b/2]: Q(t,yR) - Q(t,0)     Y4 [-c/2, c/2]: Q(t,h) - Q(t,0)
//   Sx = (X1 + X2) - X3, Sy = ((Y1 + Y2) + Y3) + Y4
// Arc tangents per face: A(X, Y) = atan(num/den), num = (Y - y)*(X - x),
// den = zeta*sqrt(((X - x)^2 + (Y - y)^2) + zeta^2) (float; quotient, atan
// double); k = -(b - c)/(2h); B_s(Y) = atan((zeta^2*k - (k*y + b/2 - s*x)*(Y -
// y)) / (zeta*sqrt((k*Y + b/2 - s*x)^2 + (Y - y)^2 + zeta^2))) (double);
//   Sz = -A(b/2,0) + A(b/2,-a) + A(-b/2,0) - A(-b/2,-a) + B+(h) + B-(h) - B+(0) - B-(0)
// Hx = float(0.0796*(Sx top - Sx bottom)), Hz likewise with Sz, Hy with Sy.
//
// On a face plane (zeta = 0) the arc tangents take their limit from inside the
// magnet (z approaching the face from the other face's side): outside the
// outline that limit is the same from both sides, inside it is the value just
// inside. A line-sum sample that coincides with the point is infinite; where
// such samples cancel (on the junction y = 0 inside the outline) the sum is
// the limit of the others, otherwise the point lies on an edge and Hx or Hy is
// NaN. F = a (h = 0) is the limit h -> 0+: the tapered part shrinks to its
// base, its single sample w(0) = b/2 and its end terms vanish. c = b: the
// tapered edges' end samples at x = -+b/2 take the value 0 they have for every
// c != b. Dimensions whose counters reach 2^31 (about 2*10^7 mm) have no
// value (NaN): see TrapezoidCountable.
void ComputeTrapezoidField(float a, float b, float c, float H, float F, float x, float y, float z, float& Hx, float& Hy,
                           float& Hz);
void ComputeTrapezoidField(float a, float b, float c, float H, float F, float x, float y, float z, float& Hx, float& Hy,
                           float& Hz, const StopSignal* stop);

// Whether the trapezoid's line-sum counters reach every bound they run to:
// each of -a, F - a, b/2 and c/2 times 100 in single precision, as the
// kernel forms them, lies within +-2^31 exclusive, so that the counters start
// and stop inside a 32-bit integer. Sizes of about 2*10^7 mm and more do not,
// and have no value anywhere; the element dialog refuses them before a run.
bool TrapezoidCountable(float a, float b, float c, float F);

}  // namespace korvex
