#include "core/kernels/field_kernels.h"
#include "core/kernels/kernel_common.h"

#include <cmath>

namespace korvex {

using namespace detail;

SegmentAtAzimuth::SegmentAtAzimuth(float R1, float R2, float H, float fi_c, float fi)
    : m_R1(R1),
      m_R2(R2),
      m_half(H / 2.0f),
      m_A(fi_c / 2.0f * 1000.0f),
      m_countable(m_A < 2147483648.0),
      m_phi0(fi),
      m_phi1(m_phi0 + 0.01)
{
    // The counter runs from -A in steps of 1.0, exactly: -A + n <= A for
    // n = 0 to floor(2A).
    if (!m_countable || m_A < 0.0 || std::floor(2.0 * m_A) + 1.0 > static_cast<double>(kTabulatedSamples)) {
        return;
    }
    const auto count = static_cast<std::size_t>(std::floor(2.0 * m_A)) + 1;
    m_cos0.resize(count);
    m_sin0.resize(count);
    m_cos1.resize(count);
    m_sin1.resize(count);
    std::size_t i = 0;
    for (double k = -m_A; k <= m_A && i < count; k += 1.0, ++i) {
        const double psi = 0.001 * k + 0.0005;
        m_cos0[i] = std::cos(psi - m_phi0);
        m_sin0[i] = std::sin(psi - m_phi0);
        m_cos1[i] = std::cos(psi - m_phi1);
        m_sin1[i] = std::sin(psi - m_phi1);
    }
}

// visit(c0, s0, c1, s1) for every sample in order: the cosine and sine of
// psi - fi, then of psi - (fi + 0.01).
template <class Visit>
bool SegmentAtAzimuth::ForEachSample(const Visit& visit, const StopSignal* stop) const
{
    if (!m_cos0.empty()) {
        for (std::size_t i = 0; i < m_cos0.size(); ++i) {
            if (StopAsked(stop)) {
                return false;
            }
            visit(m_cos0[i], m_sin0[i], m_cos1[i], m_sin1[i]);
        }
        return true;
    }
    for (double k = -m_A; k <= m_A; k += 1.0) {
        if (StopAsked(stop)) {
            return false;
        }
        const double psi = 0.001 * k + 0.0005;
        visit(std::cos(psi - m_phi0), std::sin(psi - m_phi0), std::cos(psi - m_phi1), std::sin(psi - m_phi1));
    }
    return true;
}

namespace {

// The sums of one point where the fast form is not finite, term by term in
// the exact-arithmetic equivalents of FourCornersCareful.
class CarefulPoint {
public:
    CarefulPoint(float R1, float R2, double half, double rho0, double rho1, double z0, double z1)
        : m_in0(MakeRadius(R1, rho0)),
          m_out0(MakeRadius(R2, rho0)),
          m_in1(MakeRadius(R1, rho1)),
          m_out1(MakeRadius(R2, rho1)),
          m_rho0(rho0),
          m_rho1(rho1),
          m_up0(FaceAt(z0 - half)),
          m_lo0(FaceAt(z0 + half)),
          m_up1(FaceAt(z1 - half)),
          m_lo1(FaceAt(z1 + half))
    {
    }

    // The three sums at fi, from the cosine and sine of psi - fi.
    void AddAtAzimuth(double c, double s, SegmentAtAzimuth::PointSums& sums) const
    {
        sums.s0 += 0.001 * FourCornersCareful(m_in0, m_out0, m_up0, m_lo0, m_rho0, 0.5 * m_rho0, c, s);
        sums.sr += 0.001 * FourCornersCareful(m_in1, m_out1, m_up0, m_lo0, m_rho1, 0.5 * m_rho1, c, s);
        sums.sz += 0.001 * FourCornersCareful(m_in0, m_out0, m_up1, m_lo1, m_rho0, 0.5 * m_rho0, c, s);
    }

    // The sum at fi + 0.01, from the cosine and sine of psi - (fi + 0.01).
    void AddAtShiftedAzimuth(double c, double s, SegmentAtAzimuth::PointSums& sums) const
    {
        sums.sp += 0.001 * FourCornersCareful(m_in0, m_out0, m_up0, m_lo0, m_rho0, 0.5 * m_rho0, c, s);
    }

private:
    RadiusAtPoint m_in0, m_out0, m_in1, m_out1;
    double m_rho0, m_rho1;
    Face m_up0, m_lo0, m_up1, m_lo1;
};

bool Finite(double a, double b, double c)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c);
}

}  // namespace

void SegmentAtAzimuth::Column(float r, std::span<const float> z, std::span<float> Hz, std::span<float> Hr,
                              std::span<float> H_fi, const StopSignal* stop) const
{
    const std::size_t n = z.size();
    if (!m_countable) {
        for (std::size_t j = 0; j < n; ++j) {
            Hz[j] = Hr[j] = H_fi[j] = kNaNf;
        }
        return;
    }
    double rd = r;
    if (rd < 0.1) {
        rd = 0.1;
    }
    const double rd1 = rd + 0.01;
    // U at (r, z), (r + 0.01, z), (r, z + 0.01) at the azimuth fi, and U at
    // (r, z) at fi + 0.01, whose faces are those of the points.
    ForwardDifferenceSums near(m_R1, m_R2, m_half, rd, rd1, z, 0.01);
    PotentialFaces turned(m_R1, m_R2, rd, near.PointFaces());
    PotentialSums sp(n);
    for (const float zj : z) {
        const double z0 = zj;
        sp.AddPoint(near.PointFaces().IndexOf(z0 - m_half), near.PointFaces().IndexOf(z0 + m_half));
    }
    const bool complete = ForEachSample(
        [&](double c0, double s0, double c1, double s1) {
            near.Add(c0, s0);
            turned.Sample(c1, s1);
            sp.Accumulate(turned);
        },
        stop);
    if (!complete) {
        Abandon({Hz, Hr, H_fi});
        return;
    }
    for (std::size_t j = 0; j < n; ++j) {
        PointSums sums{near.AtPoint()[j], near.Outward()[j], near.Upward()[j], sp[j]};
        if ((!Finite(sums.s0, sums.sr, sums.sz) || !std::isfinite(sums.sp)) && !CarefulSums(rd, z[j], sums, stop)) {
            Abandon({Hz, Hr, H_fi});
            return;
        }
        const double u0 = -0.079 * sums.s0;
        Hr[j] = ValueOrNaN(static_cast<float>(-(u0 - -0.079 * sums.sr) / 0.01));
        Hz[j] = ValueOrNaN(static_cast<float>(-(u0 - -0.079 * sums.sz) / 0.01));
        H_fi[j] = ValueOrNaN(static_cast<float>(-(u0 - -0.079 * sums.sp) / (0.01 * rd)));
    }
}

// The sums of the point (rd, z) that are not finite, again, in the terms'
// exact-arithmetic equivalents: the three at fi when one of them is not
// finite, the one at fi + 0.01 when it is not. False, and the sums as they
// were, when `stop` asked to stop.
bool SegmentAtAzimuth::CarefulSums(double rd, float z, PointSums& sums, const StopSignal* stop) const
{
    const double z0 = z;
    const CarefulPoint careful(m_R1, m_R2, m_half, rd, rd + 0.01, z0, z0 + 0.01);
    const bool near = !Finite(sums.s0, sums.sr, sums.sz);
    const bool turned = !std::isfinite(sums.sp);
    PointSums again{0.0, 0.0, 0.0, 0.0};
    const bool complete = ForEachSample(
        [&](double c0, double s0, double c1, double s1) {
            if (near) {
                careful.AddAtAzimuth(c0, s0, again);
            }
            if (turned) {
                careful.AddAtShiftedAzimuth(c1, s1, again);
            }
        },
        stop);
    if (!complete) {
        return false;
    }
    if (near) {
        sums.s0 = again.s0;
        sums.sr = again.sr;
        sums.sz = again.sz;
    }
    if (turned) {
        sums.sp = again.sp;
    }
    return true;
}

void ComputeSegmentField(float R1, float R2, float H, float fi_c, float r, float z, float fi, float& Hz, float& Hr,
                         float& H_fi)
{
    SegmentAtAzimuth(R1, R2, H, fi_c, fi).Column(r, {&z, 1}, {&Hz, 1}, {&Hr, 1}, {&H_fi, 1});
}

}  // namespace korvex
