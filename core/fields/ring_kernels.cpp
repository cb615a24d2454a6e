/*
 * Evaluates the field of three ring shapes at one point as azimuthal midpoint sums over the shared
 * cosine and sine table from Azimuths(). The axial and diametric kernels hold the outer and inner
 * radius in the two lanes of a Double2 and fold the four face edges with FourEdges. The radial
 * kernel instead differentiates a sampled potential, summing it at three points in one loop
 * through FourCorners. Near the axis the axial and radial kernels switch to closed forms, and each
 * computed component passes through ValueOrNaN before it is stored.
 */
#include "core/fields/field_kernels.h"
#include "core/fields/kernel_common.h"

#include <cmath>

namespace korvex {

using namespace detail;

// --------------------------------------------------------------- axial ring

void ComputeAxialRingField(float R1, float R2, float H, float r, float z, float& Hz, float& Hr)
{
    const float h = H / 2.0f;
    const float zt = h - z;
    const float zb = (-H) / 2.0f - z;
    // The float r is compared with the double 0.001; below it the sampled sum gives way to the
    // closed on-axis form further down.
    if (r >= 0.001) {
        const SampleAzimuths& az = Azimuths();
        const double rd = r;
        // Lanes: (outer radius R2, inner radius R1).
        const Double2 R = Double2::Of(R2, R1);
        // Products and sums are formed in float and only then widened, as the header's precision
        // contract requires.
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
            // FourEdges folds the lanes as ((f1 - f2) - f3) + f4 over the edges (R2, top), (R1,
            // top), (R2, bottom), (R1, bottom).
            const double ez = FourEdges(zetaT * (R + St) / (Vt * St), zetaB * (R + Sb) / (Vb * Sb));
            const double er1 = FourEdges(rMinusRc / St, rMinusRc / Sb);
            const Double2 lt = two * absVt;
            const Double2 lb = two * absVb;
            // The logarithm term is written out with a separate log per lane, kept in the same
            // edge order and grouping as FourEdges.
            const double er2 =
                ((c * std::log(lt.lo()) - c * std::log(lt.hi())) - c * std::log(lb.lo())) + c * std::log(lb.hi());
            const double er3 =
                FourEdges(rc2 * (rMinusRc - c2 * St) / (absVt * St), rc2 * (rMinusRc - c2 * Sb) / (absVb * Sb));
            // The step 0.001 multiplies each sample before it is added, so the sums keep a fixed
            // order and round identically.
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
    // A radius of at least 0.001 counts as a ring. For a disc, q(0, w) is the sign of w, for
    // example 1 - 1 = 0 below the disc, but q(0, 0) is 0/0 on a face plane, so each branch writes
    // that term's value directly.
    if (R1 >= 0.001) {
        K = q(R1, t) - q(R2, t) + q(R1, u) - q(R2, u);
    } else if (std::fabs(z - h) < 0.001) {
        K = 1.0f - q(R2, t) + q(R1, u) - q(R2, u);
    } else if (std::fabs(z + h) < 0.001) {
        K = 1.0f + q(R1, t) - q(R2, t) - q(R2, u);
    } else if (std::fabs(z) - h >= 0.001) {
        // Above or below the disc the two disc terms cancel (t and u have opposite signs); inside,
        // both are +1, which gives the 2 of the last branch.
        K = -q(R2, t) - q(R2, u);
    } else {
        K = 2.0f - q(R2, t) - q(R2, u);
    }
    // The integrand does not depend on azimuth on the axis, so the full circle contributes 2*pi
    // times K.
    const double sz = -6.283185307179586 * K;
    Hz = ValueOrNaN(-static_cast<float>(-0.0796 * sz));
    // By symmetry there is no radial component; the product of a negative factor and +0 stores -0.
    Hr = static_cast<float>(-0.0796 * 0.0);
}

// -------------------------------------------------------------- radial ring

void ComputeRadialRingField(float R1, float R2, float H, float r, float z, float& Hz, float& Hr)
{
    const double h = H / 2.0f;
    // Off the axis both components come from forward differences of the potential with step 0.1.
    if (r >= 0.001) {
        const SampleAzimuths& az = Azimuths();
        // (-H)/2 is evaluated in float and then widened, so the lower face's squared offset
        // matches the header's formula.
        const double minusHalfH = (-H) / 2.0f;
        const double rho0 = r;
        const double rho1 = rho0 + 0.1;
        const double zeta0 = z;
        const double zeta1 = zeta0 + 0.1;
        // Each shifted radius needs its own radius terms, so rho and rho + 0.1 each get an inner
        // and an outer one.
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
        // Each sample feeds all three potentials, so the cosine and sine are read once for all of
        // them.
        for (int i = 0; i < kHalfCircleSamples; ++i) {
            const double c = az.cos[i];
            const double s = az.sin[i];
            s0 += 0.001 * FourCorners(in0, out0, up0, lo0, rho0, halfRho0, c, s);
            sr += 0.001 * FourCorners(in1, out1, up0, lo0, rho1, halfRho1, c, s);
            sz += 0.001 * FourCorners(in0, out0, up1, lo1, rho0, halfRho0, c, s);
        }
        const double u0 = -0.159 * s0;
        // Hr = (U(r + 0.1) - U(r))/0.1; for example a rise of 0.02 over the step gives Hr = 0.2.
        Hr = ValueOrNaN(static_cast<float>((-0.159 * sr - u0) / 0.1));
        Hz = ValueOrNaN(static_cast<float>((-0.159 * sz - u0) / 0.1));
        return;
    }
    // On the axis the radial component vanishes by symmetry and is stored as +0.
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
    // The closed form's sum of g and L terms is halved to give Hz.
    Hz = ValueOrNaN(static_cast<float>(0.5 * X));
}

// ---------------------------------------------------------- diametric ring

void ComputeDiametricRingField(float R1, float R2, float H, float r, float z, float fi, float& Hz, float& Hr,
                               float& H_fi)
{
    // There is no separate axis branch: the same sampled sum is used at every r.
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
    // R*cf is rounded in float before it is widened, per the header's contract.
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
    // cf is widened into the double scale factor; Hz needs no cf here because zc already carries
    // it.
    Hr = ValueOrNaN(static_cast<float>(0.159 * static_cast<double>(cf) * sr));
    H_fi = ValueOrNaN(static_cast<float>(0.159 * sp));
}

}  // namespace korvex
