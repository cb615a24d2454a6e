// What the field kernels share: the lane pair Double2, the sample azimuths of
// the rings, the rule for a component without a finite value, and the
// potential term that the radially magnetized ring and the segment sum over
// their samples. Internal to the kernels (ring_kernels.cpp,
// segment_kernel.cpp, plate_kernels.cpp); compiled like them with
// -ffp-contract=off and without fast-math.
#pragma once

#include "core/runtime/stop_signal.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <vector>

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

// A column given up at a stop: no component has a value.
inline void Abandon(std::initializer_list<std::span<float>> components)
{
    for (const std::span<float> c : components) {
        std::fill(c.begin(), c.end(), kNaNf);
    }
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

// One sample of a potential at distance rho, both radii side by side (lanes
// R2, R1): the parts that do not depend on the face.
class PotentialSample {
public:
    PotentialSample(const RadiusAtPoint& in, const RadiusAtPoint& out, double rho, double halfRho, double c, double s)
        : m_rhoS(rho * s),
          m_halfRhoC(halfRho * c),
          m_rhoS2(Double2::All(m_rhoS)),
          m_d(Double2::Of(out.RRplusRho2, in.RRplusRho2) - Double2::Of(out.twoRRho, in.twoRRho) * Double2::All(c)),
          m_a(Double2::Of(out.R, in.R) - Double2::All(rho * c))
    {
    }

    // The arguments of the logarithms and the arc tangent of one face:
    // (S - w)/(S + w), (R - rho*c) + S and w*(R - rho*c)/((rho*s)*S).
    struct Arguments {
        Double2 ratio, sum, arg;
    };

    [[nodiscard]] Arguments FaceArguments(const Face& f) const
    {
        const Double2 w = Double2::All(f.w);
        const Double2 S = Sqrt(m_d + Double2::All(f.ww));
        return {(S - w) / (S + w), m_a + S, (w * m_a) / (m_rhoS2 * S)};
    }

    // P(R2, face) - P(R1, face) from the face's arguments.
    [[nodiscard]] double FaceDifference(double w, const Arguments& x) const
    {
        const double pOut = PotentialTerm(w, x.ratio.lo(), x.sum.lo(), x.arg.lo(), m_halfRhoC, m_rhoS);
        const double pIn = PotentialTerm(w, x.ratio.hi(), x.sum.hi(), x.arg.hi(), m_halfRhoC, m_rhoS);
        return pOut - pIn;
    }

private:
    double m_rhoS;      // rho*s
    double m_halfRhoC;  // (0.5*rho)*c
    Double2 m_rhoS2;
    Double2 m_d;  // (R*R + rho*rho) - ((2*R)*rho)*c
    Double2 m_a;  // R - rho*c
};

// The distinct values among those of a column's points, told apart by their
// bits (+0 and -0 are two): points whose values have the same bits share what
// is computed from them. Add every value, then Seal, then ask for places.
template <class T>
class DistinctValues {
public:
    void Add(T v) { m_values.push_back(v); }

    void Seal()
    {
        std::sort(m_values.begin(), m_values.end(), [](T a, T b) { return Bits(a) < Bits(b); });
        m_values.erase(std::unique(m_values.begin(), m_values.end(), [](T a, T b) { return Bits(a) == Bits(b); }),
                       m_values.end());
    }

    // The place of v, which must have been added, in the sealed list.
    [[nodiscard]] std::uint32_t IndexOf(T v) const
    {
        const auto it =
            std::lower_bound(m_values.begin(), m_values.end(), v, [](T a, T b) { return Bits(a) < Bits(b); });
        return static_cast<std::uint32_t>(it - m_values.begin());
    }

    [[nodiscard]] const std::vector<T>& values() const { return m_values; }

private:
    static auto Bits(T v)
    {
        if constexpr (sizeof(T) == 4) {
            return std::bit_cast<std::uint32_t>(v);
        } else {
            return std::bit_cast<std::uint64_t>(v);
        }
    }

    std::vector<T> m_values;
};

// One face of a potential from its offset alone: every face's square is its
// offset's square (the offsets (h - zeta) and (zeta - h) square to the same
// bits).
inline Face FaceAt(double w)
{
    return {w, w * w};
}

// The sampled face terms of a column of points at one distance rho: the
// distinct faces of its points, and per sample P(R2, face) - P(R1, face) of
// each, computed once for all the points that share the face.
class PotentialFaces {
public:
    PotentialFaces(float R1, float R2, double rho, const DistinctValues<double>& offsets)
        : m_in(MakeRadius(R1, rho)), m_out(MakeRadius(R2, rho)), m_rho(rho), m_halfRho(0.5 * rho)
    {
        m_faces.reserve(offsets.values().size());
        for (const double w : offsets.values()) {
            m_faces.push_back(FaceAt(w));
        }
        m_arguments.resize(m_faces.size());
        m_difference.resize(m_faces.size());
    }

    // Square roots and quotients of every face first, the calls after them:
    // the calls then do not wait for the roots.
    void Sample(double c, double s)
    {
        const PotentialSample p(m_in, m_out, m_rho, m_halfRho, c, s);
        for (std::size_t f = 0; f < m_faces.size(); ++f) {
            m_arguments[f] = p.FaceArguments(m_faces[f]);
        }
        for (std::size_t f = 0; f < m_faces.size(); ++f) {
            m_difference[f] = p.FaceDifference(m_faces[f].w, m_arguments[f]);
        }
    }

    // This sample's P(R2, face) - P(R1, face) of a face by its place.
    [[nodiscard]] double Difference(std::uint32_t face) const { return m_difference[face]; }

private:
    RadiusAtPoint m_in, m_out;
    double m_rho, m_halfRho;
    std::vector<Face> m_faces;
    std::vector<PotentialSample::Arguments> m_arguments;
    std::vector<double> m_difference;
};

// One potential sum per point of a column: sum += 0.001*(D(upper) - D(lower))
// per sample, in the order of the samples, with D of the point's faces.
class PotentialSums {
public:
    explicit PotentialSums(std::size_t points)
    {
        m_upper.reserve(points);
        m_lower.reserve(points);
        m_sum.assign(points, 0.0);
    }

    void AddPoint(std::uint32_t upper, std::uint32_t lower)
    {
        m_upper.push_back(upper);
        m_lower.push_back(lower);
    }

    // One sample, from the faces' differences of this sample.
    void Accumulate(const PotentialFaces& faces)
    {
        for (std::size_t j = 0; j < m_sum.size(); ++j) {
            m_sum[j] += 0.001 * (faces.Difference(m_upper[j]) - faces.Difference(m_lower[j]));
        }
    }

    [[nodiscard]] double operator[](std::size_t j) const { return m_sum[j]; }

private:
    std::vector<std::uint32_t> m_upper, m_lower;
    std::vector<double> m_sum;
};

// The sampled potential of a ring or segment at the points (rho0, z[j]) of a
// column and the two points of its forward differences, (rho1, z[j]) and
// (rho0, z[j] + dz): three sums per point. A point's faces are z - half and
// z + half (double); the faces the points share are computed once per
// sample, at each distance.
class ForwardDifferenceSums {
public:
    ForwardDifferenceSums(float R1, float R2, double half, double rho0, double rho1, std::span<const float> z,
                          double dz)
        : m_u0(z.size()), m_ur(z.size()), m_uz(z.size())
    {
        DistinctValues<double> all;
        for (const float zj : z) {
            const double z0 = zj;
            const double z1 = z0 + dz;
            for (const double w : {z0 - half, z0 + half}) {
                m_near.Add(w);
                all.Add(w);
            }
            all.Add(z1 - half);
            all.Add(z1 + half);
        }
        m_near.Seal();
        all.Seal();
        m_atPoint.emplace(R1, R2, rho0, all);
        m_outward.emplace(R1, R2, rho1, m_near);
        for (const float zj : z) {
            const double z0 = zj;
            const double z1 = z0 + dz;
            m_u0.AddPoint(all.IndexOf(z0 - half), all.IndexOf(z0 + half));
            m_uz.AddPoint(all.IndexOf(z1 - half), all.IndexOf(z1 + half));
            m_ur.AddPoint(m_near.IndexOf(z0 - half), m_near.IndexOf(z0 + half));
        }
    }

    // One sample, c = cos psi, s = sin psi.
    void Add(double c, double s)
    {
        m_atPoint->Sample(c, s);
        m_outward->Sample(c, s);
        m_u0.Accumulate(*m_atPoint);
        m_uz.Accumulate(*m_atPoint);
        m_ur.Accumulate(*m_outward);
    }

    [[nodiscard]] const PotentialSums& AtPoint() const { return m_u0; }  // (rho0, z)
    [[nodiscard]] const PotentialSums& Outward() const { return m_ur; }  // (rho1, z)
    [[nodiscard]] const PotentialSums& Upward() const { return m_uz; }   // (rho0, z + dz)
    // The distinct faces z -+ half of the points themselves.
    [[nodiscard]] const DistinctValues<double>& PointFaces() const { return m_near; }

private:
    DistinctValues<double> m_near;
    std::optional<PotentialFaces> m_atPoint, m_outward;
    PotentialSums m_u0, m_ur, m_uz;
};

// The four terms (R2, upper) - (R1, upper) - ((R2, lower) - (R1, lower)) of
// one sample of a potential at distance rho where PotentialSample's form is
// not finite: the terms' limits, and NaN where the logarithms of a vanishing
// distance do not cancel.
double FourCornersCareful(const RadiusAtPoint& in, const RadiusAtPoint& out, const Face& up, const Face& lo, double rho,
                          double halfRho, double c, double s);

}  // namespace korvex::detail
