/*
 * Computes the field of a radially magnetized ring segment at one point from forward differences
 * of a sampled potential. SegmentSums gathers the potential at the point and at the point shifted
 * by 0.01 in r and in z in one pass; SegmentSum gives it at the azimuth shifted by 0.01. Each
 * first runs with FourCorners and is repeated with FourCornersCareful only when a sum is not
 * finite. SegmentGeometry carries the radii, half height and sample bound into both.
 */
#include "core/fields/field_kernels.h"
#include "core/fields/kernel_common.h"

#include <cmath>

namespace korvex {

using namespace detail;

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
    // Face offsets are z0 -+ half, squared in double.
    const auto face = [](double zeta) { return Face{zeta, zeta * zeta}; };
    const Face up0 = face(z0 - g.half);
    const Face lo0 = face(z0 + g.half);
    const Face up1 = face(z1 - g.half);
    const Face lo1 = face(z1 + g.half);
    s0 = s1 = s2 = 0.0;
    // For example fi_c = 1 gives A = 500, so k runs from -500 to 500: 1001 samples with psi from
    // -0.4995 to 0.5005.
    for (double k = -g.A; k <= g.A; k += 1.0) {
        const double psi = 0.001 * k + 0.0005;
        const double c = std::cos(psi - phi);
        const double s = std::sin(psi - phi);
        // The template flag chooses the careful corner terms at compile time, so the fast pass
        // carries no per-sample test.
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
    // The negated comparison also rejects an A that is NaN; a bound of 2^31 or more yields NaN in
    // all three components.
    if (!(g.A < 2147483648.0)) {
        Hz = Hr = H_fi = kNaNf;
        return;
    }
    double rd = r;
    // Clamping r to 0.1 keeps the H_fi divisor 0.01*rd at 0.001 or more.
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
    // All three sums are redone together in the careful pass, since they share one loop.
    if (!std::isfinite(s0) || !std::isfinite(sr) || !std::isfinite(sz)) {
        SegmentSums<true>(g, rd, rd1, zd, zd1, fid, s0, sr, sz);
    }
    double sp = SegmentSum<false>(g, rd, zd, fid1);
    if (!std::isfinite(sp)) {
        sp = SegmentSum<true>(g, rd, zd, fid1);
    }
    const double u0 = -0.079 * s0;
    // -(U0 - U1)/0.01 is the forward difference (U1 - U0)/0.01 written with the stored factor
    // -0.079.
    Hr = ValueOrNaN(static_cast<float>(-(u0 - -0.079 * sr) / 0.01));
    Hz = ValueOrNaN(static_cast<float>(-(u0 - -0.079 * sz) / 0.01));
    // The azimuthal difference is divided by the arc length 0.01*rd, for example 0.001 at rd =
    // 0.1.
    H_fi = ValueOrNaN(static_cast<float>(-(u0 - -0.079 * sp) / (0.01 * rd)));
}

}  // namespace korvex
