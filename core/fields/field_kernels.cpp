#include "core/fields/field_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvex {
namespace {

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

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr float kNaNf = std::numeric_limits<float>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The midpoint samples psi_i = 0.001*i + 0.0005 of the rings: 6283 over the
// full circle (axially magnetized ring), the first 3142 of them over the half
// circle (radially and diametrically magnetized rings). Computed once with the
// very expression and calls of the per-sample form, so every entry carries
// the same bits.
constexpr int kFullCircleSamples = 6283;
constexpr int kHalfCircleSamples = 3142;

struct SampleAzimuths {
    double cos[kFullCircleSamples];
    double sin[kHalfCircleSamples];

    SampleAzimuths()
    {
        for (int i = 0; i < kFullCircleSamples; ++i) {
            const double psi = 0.001 * i + 0.0005;
            cos[i] = std::cos(psi);
            if (i < kHalfCircleSamples) {
                sin[i] = std::sin(psi);
            }
        }
    }
};

const SampleAzimuths& Azimuths()
{
    static const SampleAzimuths table;
    return table;
}

// The one rule for a component without a finite value.
float ValueOrNaN(float v)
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

// The same term for the points where the formula has no finite value. A
// term the formula gives a finite value keeps it. A term it does not is taken
// in exact-arithmetic equivalents that stay finite:
//   - d2 = S*S - w*w = (R - rho*c)^2 + (rho*s)^2, without the cancellation of
//     R*R + rho*rho - (2*R)*rho*c, whose single-precision R*R can leave it
//     negative close to the cylinder R;
//   - ln((S - w)/(S + w)) = ln(d2/(S + w)^2) for w > 0, ln((S - w)^2/d2) for
//     w < 0, 0 for w = 0. Where d2 = 0 the point lies on the line along z
//     through the sample at radius R: the term is +-ln(d2) plus a finite rest;
//     the rest is returned and the sign counted in `singular`. The logarithms
//     of the two faces cancel when the point lies beyond the magnet's height;
//     within it the sampled potential diverges;
//   - w*ln((R - rho*c) + S) tends to 0 with w; for R - rho*c < 0 the sum is
//     ((rho*s)^2 + w*w)/(S - (R - rho*c));
//   - (rho*s)*atan(..) is bounded by |rho*s|*pi/2 and tends to 0 with s.
struct CarefulTerm {
    double value;
    int singular;  // coefficient of (0.5*rho*c)*ln(d2) left out of value
};

CarefulTerm PotentialTermCareful(double w, double ww, double d2, double RminusRhoC, double halfRhoC, double rhoS)
{
    {
        const double S = std::sqrt(d2 + ww);
        const double value =
            PotentialTerm(w, (S - w) / (S + w), RminusRhoC + S, (w * RminusRhoC) / (rhoS * S), halfRhoC, rhoS);
        if (std::isfinite(value)) {
            return {value, 0};
        }
    }
    const double dd = RminusRhoC * RminusRhoC + rhoS * rhoS;
    const double S = std::sqrt(dd + ww);
    int singular = 0;
    double logRatio = 0.0;
    if (dd > 0.0) {
        if (w > 0.0) {
            logRatio = std::log(dd / (S + w) / (S + w));
        } else if (w < 0.0) {
            logRatio = std::log((S - w) * (S - w) / dd);
        }
    } else if (w > 0.0) {
        logRatio = -2.0 * std::log(2.0 * w);
        singular = 1;
    } else if (w < 0.0) {
        logRatio = 2.0 * std::log(-2.0 * w);
        singular = -1;
    } else {
        logRatio = kNaN;  // on an edge of the magnet, at the sample
    }
    double t2 = 0.0;
    if (w != 0.0) {
        t2 = RminusRhoC >= 0.0 ? w * std::log(RminusRhoC + S) : w * std::log((rhoS * rhoS + ww) / (S - RminusRhoC));
    }
    const double t3 = rhoS != 0.0 ? rhoS * std::atan((w * RminusRhoC) / (rhoS * S)) : 0.0;
    return {(halfRhoC * logRatio + t2) - t3, singular};
}

// What one radius contributes to a potential at one radial distance rho:
// (R*R + rho*rho) and (2*R)*rho are fixed for the point, the rest per sample.
struct RadiusAtPoint {
    double R;
    double RRplusRho2;  // R*R (float) + rho*rho
    double twoRRho;     // (2*R) (float) * rho
};

RadiusAtPoint MakeRadius(float R, double rho)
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
                          double halfRho, double c, double s)
{
    const double rhoC = rho * c;
    const double rhoS = rho * s;
    const double halfRhoC = halfRho * c;
    const auto term = [&](const RadiusAtPoint& R, const Face& f) {
        return PotentialTermCareful(f.w, f.ww, R.RRplusRho2 - R.twoRRho * c, R.R - rhoC, halfRhoC, rhoS);
    };
    const CarefulTerm outUp = term(out, up);
    const CarefulTerm inUp = term(in, up);
    const CarefulTerm outLo = term(out, lo);
    const CarefulTerm inLo = term(in, lo);
    // A line's logarithm appears in the two faces' terms of its own radius.
    if (outUp.singular != outLo.singular || inUp.singular != inLo.singular) {
        return kNaN;
    }
    return (outUp.value - inUp.value) - (outLo.value - inLo.value);
}

}  // namespace

// --------------------------------------------------------------- axial ring

void ComputeAxialRingField(float R1, float R2, float H, float r, float z, float& Hz, float& Hr)
{
    const float h = H / 2.0f;
    const float zt = h - z;
    const float zb = (-H) / 2.0f - z;
    if (r >= 0.001) {
        const SampleAzimuths& az = Azimuths();
        const double rd = r;
        // Lanes: (outer radius R2, inner radius R1).
        const Double2 R = Double2::Of(R2, R1);
        const Double2 Q = Double2::Of(R2 * R2 + r * r, R1 * R1 + r * r);
        const Double2 P = Double2::Of(2.0f * R2 * r, 2.0f * R1 * r);
        const Double2 Zt = Double2::All(zt * zt);
        const Double2 Zb = Double2::All(zb * zb);
        const Double2 zetaT = Double2::All(zt);
        const Double2 zetaB = Double2::All(zb);
        const Double2 r2 = Double2::All(rd);
        const Double2 two = Double2::All(2.0);
        double sz = 0.0;
        double sr = 0.0;
        for (int i = 0; i < kFullCircleSamples; ++i) {
            const double c = az.cos[i];
            const Double2 c2 = Double2::All(c);
            const double rc = rd * c;
            const Double2 rc2 = Double2::All(rc);
            const Double2 d = Q - P * c2;
            const Double2 RminusRc = R - rc2;      // R - r*c
            const Double2 rMinusRc = r2 - R * c2;  // r - R*c
            const Double2 St = Sqrt(d + Zt);
            const Double2 Sb = Sqrt(d + Zb);
            const Double2 Vt = RminusRc + St;
            const Double2 Vb = RminusRc + Sb;
            const Double2 absVt = Abs(Vt);
            const Double2 absVb = Abs(Vb);
            const double ez = FourEdges(zetaT * (R + St) / (Vt * St), zetaB * (R + Sb) / (Vb * Sb));
            const double er1 = FourEdges(rMinusRc / St, rMinusRc / Sb);
            const Double2 lt = two * absVt;
            const Double2 lb = two * absVb;
            const double er2 =
                ((c * std::log(lt.lo()) - c * std::log(lt.hi())) - c * std::log(lb.lo())) + c * std::log(lb.hi());
            const double er3 =
                FourEdges(rc2 * (rMinusRc - c2 * St) / (absVt * St), rc2 * (rMinusRc - c2 * Sb) / (absVb * Sb));
            sz += 0.001 * ez;
            sr += 0.001 * ((er1 + er2) + er3);
        }
        // The stored factor gives the field of a ring magnetized along -z;
        // the axial component is negated to the direction of +z.
        Hz = ValueOrNaN(-static_cast<float>(-0.0796 * sz));
        Hr = ValueOrNaN(static_cast<float>(-0.0796 * sr));
        return;
    }
    const float t = h - z;
    const float u = h + z;
    const auto q = [](float R, float w) { return w / std::sqrt(R * R + w * w); };
    float K;
    if (R1 >= 0.001) {
        K = q(R1, t) - q(R2, t) + q(R1, u) - q(R2, u);
    } else if (std::fabs(z - h) < 0.001) {
        K = 1.0f - q(R2, t) + q(R1, u) - q(R2, u);
    } else if (std::fabs(z + h) < 0.001) {
        K = 1.0f + q(R1, t) - q(R2, t) - q(R2, u);
    } else if (std::fabs(z) - h >= 0.001) {
        K = -q(R2, t) - q(R2, u);
    } else {
        K = 2.0f - q(R2, t) - q(R2, u);
    }
    const double sz = -6.283185307179586 * K;
    Hz = ValueOrNaN(-static_cast<float>(-0.0796 * sz));
    Hr = static_cast<float>(-0.0796 * 0.0);
}

// -------------------------------------------------------------- radial ring

void ComputeRadialRingField(float R1, float R2, float H, float r, float z, float& Hz, float& Hr)
{
    const double h = H / 2.0f;
    if (r >= 0.001) {
        const SampleAzimuths& az = Azimuths();
        const double minusHalfH = (-H) / 2.0f;
        const double rho0 = r;
        const double rho1 = rho0 + 0.1;
        const double zeta0 = z;
        const double zeta1 = zeta0 + 0.1;
        const RadiusAtPoint in0 = MakeRadius(R1, rho0);
        const RadiusAtPoint out0 = MakeRadius(R2, rho0);
        const RadiusAtPoint in1 = MakeRadius(R1, rho1);
        const RadiusAtPoint out1 = MakeRadius(R2, rho1);
        const double halfRho0 = 0.5 * rho0;
        const double halfRho1 = 0.5 * rho1;
        const auto upper = [&](double zeta) { return Face{zeta - h, (h - zeta) * (h - zeta)}; };
        const auto lower = [&](double zeta) { return Face{zeta + h, (minusHalfH - zeta) * (minusHalfH - zeta)}; };
        const Face up0 = upper(zeta0);
        const Face lo0 = lower(zeta0);
        const Face up1 = upper(zeta1);
        const Face lo1 = lower(zeta1);
        double s0 = 0.0;  // U(r, z)
        double sr = 0.0;  // U(r + 0.1, z)
        double sz = 0.0;  // U(r, z + 0.1)
        for (int i = 0; i < kHalfCircleSamples; ++i) {
            const double c = az.cos[i];
            const double s = az.sin[i];
            s0 += 0.001 * FourCorners(in0, out0, up0, lo0, rho0, halfRho0, c, s);
            sr += 0.001 * FourCorners(in1, out1, up0, lo0, rho1, halfRho1, c, s);
            sz += 0.001 * FourCorners(in0, out0, up1, lo1, rho0, halfRho0, c, s);
        }
        const double u0 = -0.159 * s0;
        Hr = ValueOrNaN(static_cast<float>((-0.159 * sr - u0) / 0.1));
        Hz = ValueOrNaN(static_cast<float>((-0.159 * sz - u0) / 0.1));
        return;
    }
    Hr = 0.0f;
    const double a = z - h;
    const double b = z + h;
    const double R1d = R1;
    const double R2d = R2;
    const double R1R1 = R1 * R1;
    const double R2R2 = R2 * R2;
    const auto g = [](double R, double RR, double w) { return R / std::sqrt(RR + w * w); };
    const auto L = [&](double w) {
        return std::log((R2d + std::sqrt(R2R2 + w * w)) / (R1d + std::sqrt(R1R1 + w * w)));
    };
    const double X = g(R2d, R2R2, a) - g(R2d, R2R2, b) - g(R1d, R1R1, a) + g(R1d, R1R1, b) + L(b) - L(a);
    Hz = ValueOrNaN(static_cast<float>(0.5 * X));
}

// ---------------------------------------------------------- diametric ring

void ComputeDiametricRingField(float R1, float R2, float H, float r, float z, float fi, float& Hz, float& Hr,
                               float& H_fi)
{
    const SampleAzimuths& az = Azimuths();
    const float cf = std::cos(fi);
    const float sf = std::sin(fi);
    const float h = H / 2.0f;
    const float zt = h - z;
    const float zb = (-H) / 2.0f - z;
    // Lanes: (outer radius R2, inner radius R1).
    const Double2 R = Double2::Of(R2, R1);
    const Double2 A = Double2::Of(R2 * R2 + r * r, R1 * R1 + r * r);
    const Double2 B = Double2::Of(2.0f * R2 * r, 2.0f * R1 * r);
    const Double2 Zt = Double2::All(zt * zt);
    const Double2 Zb = Double2::All(zb * zb);
    const Double2 zetaT = Double2::All(zt);
    const Double2 zetaB = Double2::All(zb);
    const Double2 rd = Double2::All(r);
    const Double2 Rcf = Double2::Of(R2 * cf, R1 * cf);
    // ((R*R)*sf)*zeta in single precision, for each edge.
    const Double2 Gt = Double2::Of(R2 * R2 * sf * zt, R1 * R1 * sf * zt);
    const Double2 Gb = Double2::Of(R2 * R2 * sf * zb, R1 * R1 * sf * zb);
    double sz = 0.0;
    double sr = 0.0;
    double sp = 0.0;
    for (int i = 0; i < kHalfCircleSamples; ++i) {
        const Double2 c = Double2::All(az.cos[i]);
        const Double2 s = Double2::All(az.sin[i]);
        const Double2 Q = A - B * c;
        const Double2 St = Sqrt(Q + Zt);
        const Double2 Sb = Sqrt(Q + Zb);
        const Double2 zc = Rcf * c;
        const Double2 Rc = R * c;
        const Double2 m = Rc * (rd - Rc);
        const Double2 SQt = St * Q;
        const Double2 SQb = Sb * Q;
        const double ez = FourEdges(zc / St, zc / Sb);
        const double er = FourEdges(m * zetaT / SQt, m * zetaB / SQb);
        const double ep = FourEdges(Gt * s * s / SQt, Gb * s * s / SQb);
        sz += 0.001 * ez;
        sr += 0.001 * er;
        sp += 0.001 * ep;
    }
    Hz = ValueOrNaN(static_cast<float>(0.159 * sz));
    Hr = ValueOrNaN(static_cast<float>(0.159 * static_cast<double>(cf) * sr));
    H_fi = ValueOrNaN(static_cast<float>(0.159 * sp));
}

// -------------------------------------------------------------------- plate

namespace {

// ln|Y + R| of one corner (for Hy the roles of X and Y swap). `other` is
// X*X + Z*Z. When Y + R vanishes in single precision (Y <= 0, R = |Y|), the
// exact equivalent ln(other/(R - Y)) is used; when that vanishes too the
// point lies on the edge line itself and the term is singular: it is then
// returned without its ln(other) part and counted.
struct EdgeLog {
    double value;
    int singular;
};

EdgeLog PlateLog(float Y, float R, float other)
{
    const float arg = std::fabs(Y + R);
    if (arg != 0.0f) {
        return {std::log(arg), 0};
    }
    const float exact = other / (R - Y);
    if (exact > 0.0f) {
        return {std::log(exact), 0};
    }
    return {-std::log(R - Y), 1};
}

}  // namespace

bool ComputePlateField(float A, float B, float H, float x, float y, float z, float& Hx, float& Hy, float& Hz)
{
    const auto near = [](float v, float half) { return std::fabs(v - half) <= 0.01 || std::fabs(v + half) <= 0.01; };
    const bool nearZ = near(z, H / 2.0f);
    if (nearZ && near(x, B / 2.0f) && near(y, A / 2.0f)) {
        return false;
    }
    const float Xp = B / 2.0f - x;
    const float Xm = (-B) / 2.0f - x;
    const float Yp = A / 2.0f - y;
    const float Ym = (-A) / 2.0f - y;
    const float Zp = H / 2.0f - z;
    const float Zm = (-H) / 2.0f - z;

    struct Corner {
        float X, Y, Z, R;
    };
    const auto corner = [](float X, float Y, float Z) { return Corner{X, Y, Z, std::sqrt((X * X + Y * Y) + Z * Z)}; };
    const Corner ppp = corner(Xp, Yp, Zp);
    const Corner pmp = corner(Xp, Ym, Zp);
    const Corner mpp = corner(Xm, Yp, Zp);
    const Corner mmp = corner(Xm, Ym, Zp);
    const Corner ppm = corner(Xp, Yp, Zm);
    const Corner pmm = corner(Xp, Ym, Zm);
    const Corner mpm = corner(Xm, Yp, Zm);
    const Corner mmm = corner(Xm, Ym, Zm);
    const double k = -0.07957747154594767;

    if (!nearZ) {
        const auto tz = [](const Corner& q) -> double { return std::atan(q.Y * q.X / (q.Z * q.R)); };
        const double s = tz(ppp) - tz(pmp) + tz(mmp) - tz(mpp) - tz(ppm) + tz(pmm) - tz(mmm) + tz(mpm);
        Hz = ValueOrNaN(static_cast<float>(k * s));
    }

    // The X and Y components share the corner order ++ +- -+ -- (upper, then lower).
    const auto component = [&](auto term) {
        const EdgeLog t[8] = {term(ppp), term(pmp), term(mpp), term(mmp), term(ppm), term(pmm), term(mpm), term(mmm)};
        const double s =
            t[0].value - t[1].value - t[2].value + t[3].value - t[4].value + t[5].value + t[6].value - t[7].value;
        const int net = t[0].singular - t[1].singular - t[2].singular + t[3].singular - t[4].singular + t[5].singular +
                        t[6].singular - t[7].singular;
        // The stored factor gives the in-plane field of a plate magnetized
        // along -z; negated to the direction of +z.
        return net == 0 ? ValueOrNaN(-static_cast<float>(k * s)) : kNaNf;
    };
    Hx = component([](const Corner& q) { return PlateLog(q.Y, q.R, q.X * q.X + q.Z * q.Z); });
    Hy = component([](const Corner& q) { return PlateLog(q.X, q.R, q.Y * q.Y + q.Z * q.Z); });
    return true;
}

// ------------------------------------------------------------------ segment

namespace {

struct SegmentGeometry {
    float R1, R2;
    double half;  // H/2
    double A;     // sample bound (fi_c/2)*1000
};

// The sums of U at (rho0, z0), (rho1, z0) and (rho0, z1), all at the azimuth
// phi, in one pass over the samples: they share cos and sin of psi - phi.
template <bool kCareful>
void SegmentSums(const SegmentGeometry& g, double rho0, double rho1, double z0, double z1, double phi, double& s0,
                 double& s1, double& s2)
{
    const RadiusAtPoint in0 = MakeRadius(g.R1, rho0);
    const RadiusAtPoint out0 = MakeRadius(g.R2, rho0);
    const RadiusAtPoint in1 = MakeRadius(g.R1, rho1);
    const RadiusAtPoint out1 = MakeRadius(g.R2, rho1);
    const double halfRho0 = 0.5 * rho0;
    const double halfRho1 = 0.5 * rho1;
    const auto face = [](double zeta) { return Face{zeta, zeta * zeta}; };
    const Face up0 = face(z0 - g.half);
    const Face lo0 = face(z0 + g.half);
    const Face up1 = face(z1 - g.half);
    const Face lo1 = face(z1 + g.half);
    s0 = s1 = s2 = 0.0;
    for (double k = -g.A; k <= g.A; k += 1.0) {
        const double psi = 0.001 * k + 0.0005;
        const double c = std::cos(psi - phi);
        const double s = std::sin(psi - phi);
        if constexpr (kCareful) {
            s0 += 0.001 * FourCornersCareful(in0, out0, up0, lo0, rho0, halfRho0, c, s);
            s1 += 0.001 * FourCornersCareful(in1, out1, up0, lo0, rho1, halfRho1, c, s);
            s2 += 0.001 * FourCornersCareful(in0, out0, up1, lo1, rho0, halfRho0, c, s);
        } else {
            s0 += 0.001 * FourCorners(in0, out0, up0, lo0, rho0, halfRho0, c, s);
            s1 += 0.001 * FourCorners(in1, out1, up0, lo0, rho1, halfRho1, c, s);
            s2 += 0.001 * FourCorners(in0, out0, up1, lo1, rho0, halfRho0, c, s);
        }
    }
}

template <bool kCareful>
double SegmentSum(const SegmentGeometry& g, double rho, double z0, double phi)
{
    const RadiusAtPoint in = MakeRadius(g.R1, rho);
    const RadiusAtPoint out = MakeRadius(g.R2, rho);
    const double halfRho = 0.5 * rho;
    const Face up{z0 - g.half, (z0 - g.half) * (z0 - g.half)};
    const Face lo{z0 + g.half, (z0 + g.half) * (z0 + g.half)};
    double sum = 0.0;
    for (double k = -g.A; k <= g.A; k += 1.0) {
        const double psi = 0.001 * k + 0.0005;
        const double c = std::cos(psi - phi);
        const double s = std::sin(psi - phi);
        if constexpr (kCareful) {
            sum += 0.001 * FourCornersCareful(in, out, up, lo, rho, halfRho, c, s);
        } else {
            sum += 0.001 * FourCorners(in, out, up, lo, rho, halfRho, c, s);
        }
    }
    return sum;
}

}  // namespace

void ComputeSegmentField(float R1, float R2, float H, float fi_c, float r, float z, float fi, float& Hz, float& Hr,
                         float& H_fi)
{
    const SegmentGeometry g{R1, R2, H / 2.0f, fi_c / 2.0f * 1000.0f};
    if (!(g.A < 2147483648.0)) {
        Hz = Hr = H_fi = kNaNf;
        return;
    }
    double rd = r;
    if (rd < 0.1) {
        rd = 0.1;
    }
    const double zd = z;
    const double fid = fi;
    const double rd1 = rd + 0.01;
    const double zd1 = zd + 0.01;
    const double fid1 = fid + 0.01;

    double s0, sr, sz;
    SegmentSums<false>(g, rd, rd1, zd, zd1, fid, s0, sr, sz);
    if (!std::isfinite(s0) || !std::isfinite(sr) || !std::isfinite(sz)) {
        SegmentSums<true>(g, rd, rd1, zd, zd1, fid, s0, sr, sz);
    }
    double sp = SegmentSum<false>(g, rd, zd, fid1);
    if (!std::isfinite(sp)) {
        sp = SegmentSum<true>(g, rd, zd, fid1);
    }
    const double u0 = -0.079 * s0;
    Hr = ValueOrNaN(static_cast<float>(-(u0 - -0.079 * sr) / 0.01));
    Hz = ValueOrNaN(static_cast<float>(-(u0 - -0.079 * sz) / 0.01));
    H_fi = ValueOrNaN(static_cast<float>(-(u0 - -0.079 * sp) / (0.01 * rd)));
}

// ---------------------------------------------------------------- trapezoid

namespace {

// Indices a counter of the line sums runs through: from `first` while the
// index converted to float is at most the bound. Empty when last < first.
struct CounterRange {
    std::int64_t first;
    std::int64_t last;
};

constexpr float kCounterLimit = 2147483648.0f;  // 2^31

bool Countable(float v)
{
    return std::fabs(v) < kCounterLimit;
}

CounterRange Counter(float start, float bound)
{
    const auto first = static_cast<std::int64_t>(start);  // truncation toward zero
    auto last = static_cast<std::int64_t>(std::floor(bound));
    while (static_cast<float>(last + 1) <= bound) {
        ++last;
    }
    while (last >= first && static_cast<float>(last) > bound) {
        --last;
    }
    return {first, std::max(last, first - 1)};
}

bool Contains(const CounterRange& r, std::int64_t i)
{
    return r.first <= i && i <= r.last;
}

// The two faces of the magnet are evaluated side by side, top face in the
// low lane, bottom face in the high lane: every line-sum term is the same
// expression with the face's zeta^2, and each face keeps its own sums.
using FacePair = Double2;

struct TrapezoidShape {
    float a, b, b2, c2, h, bmc, cmb, h2;
    double k;         // -(b - c)/(2h)
    bool degenerate;  // h = 0 or b = c: a quotient of w, yL, yR may be 0/0
    CounterRange x1, x23, y1, y2, y3, y4;
};

// num/den, where a zero numerator gives 0 also for a zero denominator: the
// value the quotient has for every h != 0 (w) and every c != b (yL, yR).
inline double Ratio(bool degenerate, double num, double den)
{
    if (degenerate && num == 0.0) {
        return 0.0;
    }
    return num / den;
}

struct LineSums {
    double Sx, Sy;
};

// The line sums of both faces, each sum in its own order.
void TrapezoidLineSums(const TrapezoidShape& g, float x, float y, float z2t, float z2b, LineSums& top, LineSums& bottom)
{
    const double xd = x;
    const double yd = y;
    const double hd = g.h;
    const FacePair zeta2 = FacePair::Of(z2t, z2b);
    const FacePair one = FacePair::All(1.0);
    const FacePair step = FacePair::All(0.01);
    const auto Q = [&](double d) { return one / Sqrt(FacePair::All(d) + zeta2); };

    // X1: Q(b/2, t) - Q(-b/2, t), t from -a to 0.
    const double dxa = (g.b2 - x) * (g.b2 - x);
    const double dxb = (-g.b2 - x) * (-g.b2 - x);
    FacePair X1 = FacePair::All(0.0);
    for (std::int64_t i = g.x1.first; i <= g.x1.last; ++i) {
        const double t = 0.01 * static_cast<double>(i);
        const double dy = (t - yd) * (t - yd);
        X1 = X1 + step * (Q(dxa + dy) - Q(dxb + dy));
    }
    // X2 and X3: Q(w(t), t) and Q(-w(t), t), t from 0 to h.
    FacePair X2 = FacePair::All(0.0);
    FacePair X3 = FacePair::All(0.0);
    const double b2d = g.b2;
    const double bmcd = g.bmc;
    const double h2d = g.h2;
    for (std::int64_t i = g.x23.first; i <= g.x23.last; ++i) {
        const double t = 0.01 * static_cast<double>(i);
        const double w = b2d - Ratio(g.degenerate, t * bmcd, h2d);
        const double dy = (t - yd) * (t - yd);
        X2 = X2 + step * Q((w - xd) * (w - xd) + dy);
        X3 = X3 + step * Q((-w - xd) * (-w - xd) + dy);
    }
    // Y1 to Y4 over x. Q(t, 0) is the same value in Y1 and in the one of
    // Y2, Y3, Y4 that takes the same sample: it is computed once.
    const double y2 = y * y;
    const double ay2 = (g.a + y) * (g.a + y);
    const double bd = g.b;
    const double cmbd = g.cmb;
    FacePair Y1 = FacePair::All(0.0);
    FacePair Y2 = FacePair::All(0.0);
    FacePair Y3 = FacePair::All(0.0);
    FacePair Y4 = FacePair::All(0.0);
    std::int64_t lo = std::numeric_limits<std::int64_t>::max();
    std::int64_t hi = std::numeric_limits<std::int64_t>::min();
    for (const CounterRange* r : {&g.y1, &g.y2, &g.y3, &g.y4}) {
        if (r->last >= r->first) {
            lo = std::min(lo, r->first);
            hi = std::max(hi, r->last);
        }
    }
    for (std::int64_t i = lo; i <= hi; ++i) {
        const bool in1 = Contains(g.y1, i);
        const bool in2 = Contains(g.y2, i);
        const bool in3 = Contains(g.y3, i);
        const bool in4 = Contains(g.y4, i);
        if (!(in1 || in2 || in3 || in4)) {
            continue;
        }
        const double t = 0.01 * static_cast<double>(i);
        const double dx = (t - xd) * (t - xd);
        const FacePair q0 = Q(dx + y2);
        if (in1) {
            Y1 = Y1 + step * (q0 - Q(dx + ay2));
        }
        if (in2) {
            const double yL = Ratio(g.degenerate, hd * (2.0 * t + bd), bmcd);
            Y2 = Y2 + step * (Q(dx + (yL - yd) * (yL - yd)) - q0);
        }
        if (in3) {
            const double yR = Ratio(g.degenerate, hd * (2.0 * t - bd), cmbd);
            Y3 = Y3 + step * (Q(dx + (yR - yd) * (yR - yd)) - q0);
        }
        if (in4) {
            Y4 = Y4 + step * (Q(dx + (hd - yd) * (hd - yd)) - q0);
        }
    }
    const FacePair Sx = (X1 + X2) - X3;
    const FacePair Sy = ((Y1 + Y2) + Y3) + Y4;
    top = {Sx.lo(), Sy.lo()};
    bottom = {Sx.hi(), Sy.hi()};
}

// The line sums of one face lying in the point's plane (zeta = 0) where a
// sample coincides with the point: such samples are infinite. They are left
// out and counted with the sign they carry in Sx or Sy; a component whose
// infinite samples cancel is the limit of the rest, one whose samples do not
// cancel (the point on an edge) is NaN.
LineSums TrapezoidLineSumsInPlane(const TrapezoidShape& g, float x, float y)
{
    const double xd = x;
    const double yd = y;
    const double hd = g.h;
    struct Sum {
        double value = 0.0;
        int net = 0;
        void Add(double q, int sign)
        {
            if (std::isinf(q)) {
                net += sign;
            } else {
                value += 0.01 * (sign * q);
            }
        }
    };
    const auto Q = [](double d) { return 1.0 / std::sqrt(d); };
    Sum sx;
    Sum sy;
    const double dxa = (g.b2 - x) * (g.b2 - x);
    const double dxb = (-g.b2 - x) * (-g.b2 - x);
    for (std::int64_t i = g.x1.first; i <= g.x1.last; ++i) {
        const double t = 0.01 * static_cast<double>(i);
        const double dy = (t - yd) * (t - yd);
        sx.Add(Q(dxa + dy), 1);
        sx.Add(Q(dxb + dy), -1);
    }
    for (std::int64_t i = g.x23.first; i <= g.x23.last; ++i) {
        const double t = 0.01 * static_cast<double>(i);
        const double w = static_cast<double>(g.b2) - Ratio(g.degenerate, t * g.bmc, g.h2);
        const double dy = (t - yd) * (t - yd);
        sx.Add(Q((w - xd) * (w - xd) + dy), 1);
        sx.Add(Q((-w - xd) * (-w - xd) + dy), -1);
    }
    const double y2 = y * y;
    const double ay2 = (g.a + y) * (g.a + y);
    const double bd = g.b;
    const auto over = [&](const CounterRange& r, auto term) {
        for (std::int64_t i = r.first; i <= r.last; ++i) {
            const double t = 0.01 * static_cast<double>(i);
            term(t, (t - xd) * (t - xd));
        }
    };
    over(g.y1, [&](double, double dx) {
        sy.Add(Q(dx + y2), 1);
        sy.Add(Q(dx + ay2), -1);
    });
    over(g.y2, [&](double t, double dx) {
        const double yL = Ratio(g.degenerate, hd * (2.0 * t + bd), g.bmc);
        sy.Add(Q(dx + (yL - yd) * (yL - yd)), 1);
        sy.Add(Q(dx + y2), -1);
    });
    over(g.y3, [&](double t, double dx) {
        const double yR = Ratio(g.degenerate, hd * (2.0 * t - bd), g.cmb);
        sy.Add(Q(dx + (yR - yd) * (yR - yd)), 1);
        sy.Add(Q(dx + y2), -1);
    });
    over(g.y4, [&](double, double dx) {
        sy.Add(Q(dx + (hd - yd) * (hd - yd)), 1);
        sy.Add(Q(dx + y2), -1);
    });
    return {sx.net == 0 ? sx.value : kNaN, sy.net == 0 ? sy.value : kNaN};
}

// atan(num/den) of a rectangle corner; den = zeta*root vanishes only on the
// face plane, where the limit from the side `side` (+1: zeta -> 0+) is taken.
double CornerAtan(float num, float den, double side)
{
    if (den != 0.0f) {
        return std::atan(static_cast<double>(num) / static_cast<double>(den));
    }
    if (num == 0.0f) {
        return 0.0;
    }
    return std::atan(std::copysign(kInf, static_cast<double>(num)) * side);
}

// atan of a tapered edge's end term, num = zeta^2*k - L*(Y - y), den =
// zeta*root; on the face plane (den = 0) the limit from the side `side`.
double EdgeEndAtan(double num, double den, double root, double k, double side)
{
    if (den != 0.0) {
        return std::atan(num / den);
    }
    if (num != 0.0) {
        return std::atan(std::copysign(kInf, num) * side);
    }
    if (root != 0.0) {
        return 0.0;
    }
    return std::atan(k * side);
}

double TrapezoidArcTangents(const TrapezoidShape& g, float x, float y, float zeta, double side)
{
    const float z2 = zeta * zeta;
    const auto At = [&](float X, float Y) {
        const float num = (Y - y) * (X - x);
        const float den = zeta * std::sqrt((X - x) * (X - x) + (Y - y) * (Y - y) + z2);
        return CornerAtan(num, den, side);
    };
    double Sz = -At(g.b2, 0.0f) + At(g.b2, -g.a) + At(-g.b2, 0.0f) - At(-g.b2, -g.a);
    if (g.h2 == 0.0f) {
        // F = a: the tapered edges have no length, their end terms cancel.
        return Sz;
    }
    const double xd = x;
    const double yd = y;
    const double zetad = zeta;
    const double z2d = z2;
    const double b2d = g.b2;
    const auto Bt = [&](double sigma, double Y) {
        const double L = g.k * yd + b2d - sigma * xd;
        const double Lp = g.k * Y + b2d - sigma * xd;
        const double num = z2d * g.k - L * (Y - yd);
        const double root = std::sqrt(Lp * Lp + (Y - yd) * (Y - yd) + z2d);
        return EdgeEndAtan(num, zetad * root, root, g.k, side);
    };
    const double hd = g.h;
    Sz += Bt(1.0, hd);
    Sz += Bt(-1.0, hd);
    Sz -= Bt(1.0, 0.0);
    Sz -= Bt(-1.0, 0.0);
    return Sz;
}

}  // namespace

void ComputeTrapezoidField(float a, float b, float c, float H, float F, float x, float y, float z, float& Hx, float& Hy,
                           float& Hz)
{
    TrapezoidShape g{};
    g.a = a;
    g.b = b;
    g.b2 = b / 2.0f;
    g.c2 = c / 2.0f;
    g.h = F - a;
    g.bmc = b - c;
    g.cmb = c - b;
    g.h2 = 2.0f * g.h;
    g.k = -(static_cast<double>(g.bmc) / static_cast<double>(g.h2));
    g.degenerate = g.h2 == 0.0f || g.bmc == 0.0f;

    const float a100 = -a * 100.0f;
    const float h100 = g.h * 100.0f;
    const float b100 = g.b2 * 100.0f;
    const float c100 = g.c2 * 100.0f;
    if (!(Countable(a100) && Countable(h100) && Countable(b100) && Countable(c100))) {
        Hx = Hy = Hz = kNaNf;
        return;
    }
    g.x1 = {static_cast<std::int64_t>(a100), 0};
    if (g.x1.last < g.x1.first) {
        g.x1.last = g.x1.first - 1;
    }
    g.x23 = Counter(0.0f, h100);
    g.y1 = Counter(-b100, b100);
    g.y2 = Counter(-b100, -c100);
    g.y3 = Counter(c100, b100);
    g.y4 = Counter(-c100, c100);

    const float halfH = H / 2.0f;
    const float zetaTop = halfH - z;
    const float zetaBottom = -halfH - z;
    // The side of the faces the magnet lies on: approaching the top face from
    // below makes its zeta tend to 0 from above when H > 0. A magnet of no
    // thickness has no inside; both faces then take the same side and cancel.
    const double sideTop = H >= 0.0f ? 1.0 : -1.0;
    const double sideBottom = H > 0.0f ? -1.0 : 1.0;

    LineSums top;
    LineSums bottom;
    TrapezoidLineSums(g, x, y, zetaTop * zetaTop, zetaBottom * zetaBottom, top, bottom);
    if (zetaTop == 0.0f && !(std::isfinite(top.Sx) && std::isfinite(top.Sy))) {
        top = TrapezoidLineSumsInPlane(g, x, y);
    }
    if (zetaBottom == 0.0f && !(std::isfinite(bottom.Sx) && std::isfinite(bottom.Sy))) {
        bottom = TrapezoidLineSumsInPlane(g, x, y);
    }
    const double SzTop = TrapezoidArcTangents(g, x, y, zetaTop, sideTop);
    const double SzBottom = TrapezoidArcTangents(g, x, y, zetaBottom, sideBottom);
    Hx = ValueOrNaN(static_cast<float>(0.0796 * (top.Sx - bottom.Sx)));
    Hz = ValueOrNaN(static_cast<float>(0.0796 * (SzTop - SzBottom)));
    Hy = ValueOrNaN(static_cast<float>(0.0796 * (top.Sy - bottom.Sy)));
}

}  // namespace korvex
