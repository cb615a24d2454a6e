// What the field kernels share: the lane pair Double2, the sample azimuths of
// the rings, the rule for a component without a finite value, and the
// potential term that the radially magnetized ring and the segment sum over
// their samples. Internal to the kernels (ring_kernels.cpp,
// segment_kernel.cpp, plate_kernels.cpp); compiled like them with
// -ffp-contract=off and without fast-math.
#pragma once

#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvex::detail {

// Two doubles that go through the same exactly rounded operations (+ - * /
// sqrt, absolute value) lane by lane: each lane carries the bits the scalar
// operation would give. Used for pairs of independent terms, never to combine
// the terms of one sum in another order.
#if defined(__SSE2__)
struct Double2 {
    __m128d v;

    static Double2 Of(double lo, double hi) { return {_mm_set_pd(hi, lo)}; }
    static Double2 All(double x) { return {_mm_set1_pd(x)}; }
    [[nodiscard]] double lo() const { return _mm_cvtsd_f64(v); }
    [[nodiscard]] double hi() const { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }
    friend Double2 operator+(Double2 a, Double2 b) { return {_mm_add_pd(a.v, b.v)}; }
    friend Double2 operator-(Double2 a, Double2 b) { return {_mm_sub_pd(a.v, b.v)}; }
    friend Double2 operator*(Double2 a, Double2 b) { return {_mm_mul_pd(a.v, b.v)}; }
    friend Double2 operator/(Double2 a, Double2 b) { return {_mm_div_pd(a.v, b.v)}; }
    friend Double2 Sqrt(Double2 a) { return {_mm_sqrt_pd(a.v)}; }
    friend Double2 Abs(Double2 a) { return {_mm_andnot_pd(_mm_set1_pd(-0.0), a.v)}; }
};
#else
struct Double2 {
    double l, h;

    static Double2 Of(double lo, double hi) { return {lo, hi}; }
    static Double2 All(double x) { return {x, x}; }
    [[nodiscard]] double lo() const { return l; }
    [[nodiscard]] double hi() const { return h; }
    friend Double2 operator+(Double2 a, Double2 b) { return {a.l + b.l, a.h + b.h}; }
    friend Double2 operator-(Double2 a, Double2 b) { return {a.l - b.l, a.h - b.h}; }
    friend Double2 operator*(Double2 a, Double2 b) { return {a.l * b.l, a.h * b.h}; }
    friend Double2 operator/(Double2 a, Double2 b) { return {a.l / b.l, a.h / b.h}; }
    friend Double2 Sqrt(Double2 a) { return {std::sqrt(a.l), std::sqrt(a.h)}; }
    friend Double2 Abs(Double2 a) { return {std::fabs(a.l), std::fabs(a.h)}; }
};
#endif

// E(f) = ((f(R2, upper) - f(R1, upper)) - f(R2, lower)) + f(R1, lower) of the
// rings, with each pair holding (outer radius, inner radius) of one face.
inline double FourEdges(Double2 upper, Double2 lower)
{
    return ((upper.lo() - upper.hi()) - lower.lo()) + lower.hi();
}

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr float kNaNf = std::numeric_limits<float>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

// The midpoint samples psi_i = 0.001*i + 0.0005 of the rings: 6283 over the
// full circle (axially magnetized ring), the first 3142 of them over the half
// circle (radially and diametrically magnetized rings). Computed once with the
// very expression and calls of the per-sample form, so every entry carries
// the same bits.
inline constexpr int kFullCircleSamples = 6283;
inline constexpr int kHalfCircleSamples = 3142;

struct SampleAzimuths {
    double cos[kFullCircleSamples];
    double sin[kHalfCircleSamples];

    SampleAzimuths();
};

// The one table, built on first use.
const SampleAzimuths& Azimuths();

// The one rule for a component without a finite value.
inline float ValueOrNaN(float v)
{
    return std::isfinite(v) ? v : kNaNf;
}

// ((0.5*rho)*c)*ln((S - w)/(S + w)) + w*ln((R - rho*c) + S) - (rho*s)*atan(w*(R - rho*c)/((rho*s)*S))
// from its parts: ratio = (S - w)/(S + w), sum = (R - rho*c) + S, arg =
// w*(R - rho*c)/((rho*s)*S), halfRhoC = (0.5*rho)*c, rhoS = rho*s.
inline double PotentialTerm(double w, double ratio, double sum, double arg, double halfRhoC, double rhoS)
{
    return (halfRhoC * std::log(ratio) + w * std::log(sum)) - rhoS * std::atan(arg);
}

// What one radius contributes to a potential at one radial distance rho:
// (R*R + rho*rho) and (2*R)*rho are fixed for the point, the rest per sample.
struct RadiusAtPoint {
    double R;
    double RRplusRho2;  // R*R (float) + rho*rho
    double twoRRho;     // (2*R) (float) * rho
};

inline RadiusAtPoint MakeRadius(float R, double rho)
{
    return {R, static_cast<double>(R * R) + rho * rho, static_cast<double>(2.0f * R) * rho};
}

// One face of a potential: offset w and the square ww that enters S.
struct Face {
    double w;
    double ww;
};

// The four terms (R2, upper) - (R1, upper) - ((R2, lower) - (R1, lower)) of
// one sample of a potential at distance rho; the two radii side by side.
inline double FourCorners(const RadiusAtPoint& in, const RadiusAtPoint& out, const Face& up, const Face& lo, double rho,
                          double halfRho, double c, double s)
{
    const double rhoC = rho * c;
    const double rhoS = rho * s;
    const double halfRhoC = halfRho * c;
    const Double2 c2 = Double2::All(c);
    const Double2 rhoS2 = Double2::All(rhoS);
    const Double2 d = Double2::Of(out.RRplusRho2, in.RRplusRho2) - Double2::Of(out.twoRRho, in.twoRRho) * c2;
    const Double2 a = Double2::Of(out.R, in.R) - Double2::All(rhoC);
    const auto pair = [&](const Face& f, double& pOut, double& pIn) {
        const Double2 w = Double2::All(f.w);
        const Double2 S = Sqrt(d + Double2::All(f.ww));
        const Double2 ratio = (S - w) / (S + w);
        const Double2 sum = a + S;
        const Double2 arg = (w * a) / (rhoS2 * S);
        pOut = PotentialTerm(f.w, ratio.lo(), sum.lo(), arg.lo(), halfRhoC, rhoS);
        pIn = PotentialTerm(f.w, ratio.hi(), sum.hi(), arg.hi(), halfRhoC, rhoS);
    };
    double pOutUp, pInUp, pOutLo, pInLo;
    pair(up, pOutUp, pInUp);
    pair(lo, pOutLo, pInLo);
    return (pOutUp - pInUp) - (pOutLo - pInLo);
}

// FourCorners where it is not finite: the terms' limits, and NaN where the
// logarithms of a vanishing distance do not cancel.
double FourCornersCareful(const RadiusAtPoint& in, const RadiusAtPoint& out, const Face& up, const Face& lo, double rho,
                          double halfRho, double c, double s);

}  // namespace korvex::detail
