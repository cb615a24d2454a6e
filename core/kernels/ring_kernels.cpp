#include "core/kernels/field_kernels.h"
#include "core/kernels/kernel_common.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace korvex {

using namespace detail;

namespace {

// The faces of a column's points, each point's two offsets zt and zb found
// among the distinct |zeta| of the column. A face's terms at -|zeta| are
// those at |zeta| with the sign of the ones that carry zeta as a factor
// flipped: the sign of a product or quotient is exact.
class ColumnFaces {
public:
    // The faces of the points z[j] of a ring of height H: zt = H/2 - z and
    // zb = (-H)/2 - z (single precision).
    ColumnFaces(float H, std::span<const float> z)
    {
        const float h = H / 2.0f;
        const auto top = [&](float zj) { return h - zj; };
        const auto bottom = [&](float zj) { return (-H) / 2.0f - zj; };
        DistinctValues<float> offsets;
        for (const float zj : z) {
            offsets.Add(std::fabs(top(zj)));
            offsets.Add(std::fabs(bottom(zj)));
        }
        offsets.Seal();
        m_offset = offsets.values();
        for (const float w : m_offset) {
            m_zeta.push_back(Double2::All(w));
            m_zeta2.push_back(Double2::All(w * w));
        }
        m_points.reserve(z.size());
        const auto side = [&](float zeta) {
            return Side{offsets.IndexOf(std::fabs(zeta)), Double2::All(std::signbit(zeta) ? -1.0 : 1.0)};
        };
        for (const float zj : z) {
            m_points.push_back({side(top(zj)), side(bottom(zj))});
        }
    }

    struct Side {
        std::uint32_t face;
        Double2 sign;  // +-1 in both lanes
    };
    struct Point {
        Side top, bottom;
    };

    [[nodiscard]] const std::vector<float>& offsets() const { return m_offset; }
    // |zeta| and zeta*zeta (single precision) of each face, in both lanes.
    [[nodiscard]] const std::vector<Double2>& zeta() const { return m_zeta; }
    [[nodiscard]] const std::vector<Double2>& zeta2() const { return m_zeta2; }
    [[nodiscard]] const std::vector<Point>& points() const { return m_points; }

private:
    std::vector<float> m_offset;  // |zeta| of each distinct face
    std::vector<Double2> m_zeta, m_zeta2;
    std::vector<Point> m_points;
};

}  // namespace

// --------------------------------------------------------------- axial ring

namespace {

// The ring at the point's distance r from the axis, lanes (R2, R1).
struct AxialRingAt {
    AxialRingAt(float R1, float R2, float r)
        : rd(r),
          R(Double2::Of(R2, R1)),
          Q(Double2::Of(R2 * R2 + r * r, R1 * R1 + r * r)),
          P(Double2::Of(2.0f * R2 * r, 2.0f * R1 * r)),
          r2(Double2::All(rd))
    {
    }

    double rd;
    Double2 R, Q, P, r2;
};

// One sample's terms of one face.
struct AxialFaceTerms {
    Double2 fz;   // zeta*(R + S)/(V*S)
    Double2 fr1;  // (r - R*c)/S
    Double2 fr2;  // c*ln(2*|V|)
    Double2 fr3;  // (r*c)*((r - R*c) - c*S)/(|V|*S)
};

// One sample c = cos psi: what does not depend on the face.
class AxialSample {
public:
    AxialSample(const AxialRingAt& g, double c)
        : m_g(g),
          m_c(c),
          m_c2(Double2::All(c)),
          m_rc2(Double2::All(g.rd * c)),
          m_d(g.Q - g.P * m_c2),
          m_RminusRc(g.R - m_rc2),
          m_rMinusRc(g.r2 - g.R * m_c2)
    {
    }

    // S of the face whose zeta*zeta (single precision) is zeta2.
    [[nodiscard]] Double2 Root(Double2 zeta2) const { return Sqrt(m_d + zeta2); }

    // The terms of the face at zeta, with its root S.
    [[nodiscard]] AxialFaceTerms Terms(Double2 S, Double2 zeta) const
    {
        const Double2 V = m_RminusRc + S;
        const Double2 absV = Abs(V);
        const Double2 l = Double2::All(2.0) * absV;
        return {zeta * (m_g.R + S) / (V * S), m_rMinusRc / S,
                Double2::Of(m_c * std::log(l.lo()), m_c * std::log(l.hi())),
                m_rc2 * (m_rMinusRc - m_c2 * S) / (absV * S)};
    }

private:
    const AxialRingAt& m_g;
    double m_c;
    Double2 m_c2, m_rc2;
    Double2 m_d;         // Q - P*c
    Double2 m_RminusRc;  // R - r*c
    Double2 m_rMinusRc;  // r - R*c
};

// One sample of a point's sums from the terms of its top and bottom face;
// fzTop and fzBottom are the faces' fz at the point's own zeta.
inline void AddAxialSample(Double2 fzTop, Double2 fzBottom, const AxialFaceTerms& top, const AxialFaceTerms& bottom,
                           double& sz, double& sr)
{
    const double ez = FourEdges(fzTop, fzBottom);
    const double er1 = FourEdges(top.fr1, bottom.fr1);
    const double er2 = FourEdges(top.fr2, bottom.fr2);
    const double er3 = FourEdges(top.fr3, bottom.fr3);
    sz += 0.001 * ez;
    sr += 0.001 * ((er1 + er2) + er3);
}

inline void AxialRingComponents(double sz, double sr, float& Hz, float& Hr)
{
    // The stored factor gives the field of a ring magnetized along -z; the
    // axial component is negated to the direction of +z.
    Hz = ValueOrNaN(-static_cast<float>(-0.0796 * sz));
    Hr = ValueOrNaN(static_cast<float>(-0.0796 * sr));
}

// The azimuthal sums of one point off the axis.
void AxialRingOffAxis(float R1, float R2, float H, float r, float z, float& Hz, float& Hr)
{
    const float zt = H / 2.0f - z;
    const float zb = (-H) / 2.0f - z;
    const AxialRingAt g(R1, R2, r);
    const Double2 Zt = Double2::All(zt * zt);
    const Double2 Zb = Double2::All(zb * zb);
    const Double2 zetaT = Double2::All(zt);
    const Double2 zetaB = Double2::All(zb);
    const SampleAzimuths& az = Azimuths();
    double sz = 0.0;
    double sr = 0.0;
    for (int i = 0; i < kFullCircleSamples; ++i) {
        const AxialSample x(g, az.cos[i]);
        const Double2 St = x.Root(Zt);
        const Double2 Sb = x.Root(Zb);
        const AxialFaceTerms top = x.Terms(St, zetaT);
        const AxialFaceTerms bottom = x.Terms(Sb, zetaB);
        AddAxialSample(top.fz, bottom.fz, top, bottom, sz, sr);
    }
    AxialRingComponents(sz, sr, Hz, Hr);
}

// The azimuthal sums of the points (r, z[j]) of a column off the axis, each
// distinct face computed once per sample.
void AxialRingColumnOffAxis(float R1, float R2, float H, float r, std::span<const float> z, std::span<float> Hz,
                            std::span<float> Hr, const StopSignal* stop)
{
    const std::size_t n = z.size();
    const ColumnFaces faces(H, z);
    const std::size_t m = faces.offsets().size();
    const AxialRingAt g(R1, R2, r);
    const SampleAzimuths& az = Azimuths();
    std::vector<Double2> roots(m);
    std::vector<AxialFaceTerms> terms(m);
    std::vector<double> sz(n, 0.0);
    std::vector<double> sr(n, 0.0);
    for (int i = 0; i < kFullCircleSamples; ++i) {
        if (StopAsked(stop)) {
            Abandon({Hz, Hr});
            return;
        }
        const AxialSample x(g, az.cos[i]);
        // The roots of every face first: the terms then do not wait for them.
        for (std::size_t f = 0; f < m; ++f) {
            roots[f] = x.Root(faces.zeta2()[f]);
        }
        for (std::size_t f = 0; f < m; ++f) {
            terms[f] = x.Terms(roots[f], faces.zeta()[f]);
        }
        for (std::size_t j = 0; j < n; ++j) {
            const ColumnFaces::Point& p = faces.points()[j];
            const AxialFaceTerms& top = terms[p.top.face];
            const AxialFaceTerms& bottom = terms[p.bottom.face];
            AddAxialSample(p.top.sign * top.fz, p.bottom.sign * bottom.fz, top, bottom, sz[j], sr[j]);
        }
    }
    for (std::size_t j = 0; j < n; ++j) {
        AxialRingComponents(sz[j], sr[j], Hz[j], Hr[j]);
    }
}

// The closed forms on the axis.
void AxialRingOnAxis(float R1, float R2, float H, float z, float& Hz, float& Hr)
{
    const float h = H / 2.0f;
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

}  // namespace

void ComputeAxialRingColumn(float R1, float R2, float H, float r, std::span<const float> z, std::span<float> Hz,
                            std::span<float> Hr, const StopSignal* stop)
{
    if (r >= 0.001) {
        AxialRingColumnOffAxis(R1, R2, H, r, z, Hz, Hr, stop);
        return;
    }
    for (std::size_t j = 0; j < z.size(); ++j) {
        AxialRingOnAxis(R1, R2, H, z[j], Hz[j], Hr[j]);
    }
}

void ComputeAxialRingField(float R1, float R2, float H, float r, float z, float& Hz, float& Hr)
{
    if (r >= 0.001) {
        AxialRingOffAxis(R1, R2, H, r, z, Hz, Hr);
    } else {
        AxialRingOnAxis(R1, R2, H, z, Hz, Hr);
    }
}

// -------------------------------------------------------------- radial ring

namespace {

// The closed form on the axis.
void RadialRingOnAxis(float R1, float R2, float H, float z, float& Hz, float& Hr)
{
    const double h = H / 2.0f;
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

}  // namespace

void ComputeRadialRingColumn(float R1, float R2, float H, float r, std::span<const float> z, std::span<float> Hz,
                             std::span<float> Hr, const StopSignal* stop)
{
    if (!(r >= 0.001)) {
        for (std::size_t j = 0; j < z.size(); ++j) {
            RadialRingOnAxis(R1, R2, H, z[j], Hz[j], Hr[j]);
        }
        return;
    }
    // U at (r, z), (r + 0.1, z) and (r, z + 0.1); the faces w = z - h and
    // w = z + h, whose squares are those of (h - z) and ((-H)/2 - z).
    const double rho0 = r;
    ForwardDifferenceSums u(R1, R2, H / 2.0f, rho0, rho0 + 0.1, z, 0.1);
    const SampleAzimuths& az = Azimuths();
    for (int i = 0; i < kHalfCircleSamples; ++i) {
        if (StopAsked(stop)) {
            Abandon({Hz, Hr});
            return;
        }
        u.Add(az.cos[i], az.sin[i]);
    }
    for (std::size_t j = 0; j < z.size(); ++j) {
        const double u0 = -0.159 * u.AtPoint()[j];
        Hr[j] = ValueOrNaN(static_cast<float>((-0.159 * u.Outward()[j] - u0) / 0.1));
        Hz[j] = ValueOrNaN(static_cast<float>((-0.159 * u.Upward()[j] - u0) / 0.1));
    }
}

void ComputeRadialRingField(float R1, float R2, float H, float r, float z, float& Hz, float& Hr)
{
    ComputeRadialRingColumn(R1, R2, H, r, {&z, 1}, {&Hz, 1}, {&Hr, 1});
}

// ---------------------------------------------------------- diametric ring

namespace {

// The ring at the point's distance r and azimuth fi, lanes (R2, R1).
struct DiametricRingAt {
    DiametricRingAt(float R1_, float R2_, float r, float fi)
        : R1(R1_),
          R2(R2_),
          cf(std::cos(fi)),
          sf(std::sin(fi)),
          R(Double2::Of(R2, R1)),
          A(Double2::Of(R2 * R2 + r * r, R1 * R1 + r * r)),
          B(Double2::Of(2.0f * R2 * r, 2.0f * R1 * r)),
          rd(Double2::All(r)),
          Rcf(Double2::Of(R2 * cf, R1 * cf))
    {
    }

    // ((R*R)*sf)*zeta of both radii, in single precision.
    [[nodiscard]] Double2 G(float zeta) const { return Double2::Of(R2 * R2 * sf * zeta, R1 * R1 * sf * zeta); }

    float R1, R2;
    float cf, sf;  // cos fi, sin fi (single precision)
    Double2 R, A, B, rd, Rcf;
};

// One sample's terms of one face.
struct DiametricFaceTerms {
    Double2 fz;    // (R*cf)*c/S
    Double2 fr;    // ((R*c)*(r - R*c))*zeta/(S*Q)
    Double2 fphi;  // (((R*R)*sf)*zeta)*s*s/(S*Q)
};

// One sample c = cos psi, s = sin psi: what does not depend on the face.
class DiametricSample {
public:
    DiametricSample(const DiametricRingAt& g, double c, double s)
        : m_c(Double2::All(c)), m_s(Double2::All(s)), m_Q(g.A - g.B * m_c), m_zc(g.Rcf * m_c)
    {
        const Double2 Rc = g.R * m_c;
        m_m = Rc * (g.rd - Rc);
    }

    // S of the face whose zeta*zeta (single precision) is zeta2.
    [[nodiscard]] Double2 Root(Double2 zeta2) const { return Sqrt(m_Q + zeta2); }

    // The terms of the face at zeta, with its root S and its G.
    [[nodiscard]] DiametricFaceTerms Terms(Double2 S, Double2 zeta, Double2 G) const
    {
        const Double2 SQ = S * m_Q;
        return {m_zc / S, m_m * zeta / SQ, G * m_s * m_s / SQ};
    }

private:
    Double2 m_c, m_s;
    Double2 m_Q;   // (R*R + r*r) - (2*R*r)*c
    Double2 m_zc;  // (R*cf)*c
    Double2 m_m;   // (R*c)*(r - R*c)
};

// One sample of a point's sums from the terms of its top and bottom face,
// whose fr and fphi take the sign of the point's zeta (+-1 in both lanes).
inline void AddDiametricSample(const DiametricFaceTerms& top, Double2 signTop, const DiametricFaceTerms& bottom,
                               Double2 signBottom, double& sz, double& sr, double& sp)
{
    const double ez = FourEdges(top.fz, bottom.fz);
    const double er = FourEdges(signTop * top.fr, signBottom * bottom.fr);
    const double ep = FourEdges(signTop * top.fphi, signBottom * bottom.fphi);
    sz += 0.001 * ez;
    sr += 0.001 * er;
    sp += 0.001 * ep;
}

inline void DiametricRingComponents(const DiametricRingAt& g, double sz, double sr, double sp, float& Hz, float& Hr,
                                    float& H_fi)
{
    Hz = ValueOrNaN(static_cast<float>(0.159 * sz));
    Hr = ValueOrNaN(static_cast<float>(0.159 * static_cast<double>(g.cf) * sr));
    H_fi = ValueOrNaN(static_cast<float>(0.159 * sp));
}

}  // namespace

void ComputeDiametricRingColumn(float R1, float R2, float H, float r, std::span<const float> z, float fi,
                                std::span<float> Hz, std::span<float> Hr, std::span<float> H_fi, const StopSignal* stop)
{
    const std::size_t n = z.size();
    const DiametricRingAt g(R1, R2, r, fi);
    const ColumnFaces faces(H, z);
    const std::size_t m = faces.offsets().size();
    std::vector<Double2> G(m);
    for (std::size_t f = 0; f < m; ++f) {
        G[f] = g.G(faces.offsets()[f]);
    }
    const SampleAzimuths& az = Azimuths();
    std::vector<DiametricFaceTerms> terms(m);
    std::vector<double> sz(n, 0.0);
    std::vector<double> sr(n, 0.0);
    std::vector<double> sp(n, 0.0);
    for (int i = 0; i < kHalfCircleSamples; ++i) {
        if (StopAsked(stop)) {
            Abandon({Hz, Hr, H_fi});
            return;
        }
        const DiametricSample x(g, az.cos[i], az.sin[i]);
        for (std::size_t f = 0; f < m; ++f) {
            terms[f] = x.Terms(x.Root(faces.zeta2()[f]), faces.zeta()[f], G[f]);
        }
        for (std::size_t j = 0; j < n; ++j) {
            const ColumnFaces::Point& p = faces.points()[j];
            AddDiametricSample(terms[p.top.face], p.top.sign, terms[p.bottom.face], p.bottom.sign, sz[j], sr[j], sp[j]);
        }
    }
    for (std::size_t j = 0; j < n; ++j) {
        DiametricRingComponents(g, sz[j], sr[j], sp[j], Hz[j], Hr[j], H_fi[j]);
    }
}

void ComputeDiametricRingField(float R1, float R2, float H, float r, float z, float fi, float& Hz, float& Hr,
                               float& H_fi)
{
    const DiametricRingAt g(R1, R2, r, fi);
    const float zt = H / 2.0f - z;
    const float zb = (-H) / 2.0f - z;
    const Double2 Zt = Double2::All(zt * zt);
    const Double2 Zb = Double2::All(zb * zb);
    const Double2 zetaT = Double2::All(zt);
    const Double2 zetaB = Double2::All(zb);
    const Double2 Gt = g.G(zt);
    const Double2 Gb = g.G(zb);
    const Double2 one = Double2::All(1.0);
    const SampleAzimuths& az = Azimuths();
    double sz = 0.0;
    double sr = 0.0;
    double sp = 0.0;
    for (int i = 0; i < kHalfCircleSamples; ++i) {
        const DiametricSample x(g, az.cos[i], az.sin[i]);
        const DiametricFaceTerms top = x.Terms(x.Root(Zt), zetaT, Gt);
        const DiametricFaceTerms bottom = x.Terms(x.Root(Zb), zetaB, Gb);
        AddDiametricSample(top, one, bottom, one, sz, sr, sp);
    }
    DiametricRingComponents(g, sz, sr, sp, Hz, Hr, H_fi);
}

}  // namespace korvex
