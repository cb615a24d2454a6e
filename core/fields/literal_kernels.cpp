/*
 * Computes each magnet's field at one point in single-precision inputs and double sums. The rings
 * sample azimuths psi = 0.001*i + 0.0005 and add 0.001 times a four-edge combination of terms: two
 * radii times two faces. The radially magnetized ring and the segment build a potential from
 * RingTerm and take forward differences of it. The plate uses a closed form over its eight
 * corners. The trapezoid adds 0.01-step sums along its outline, plus an arctangent closed form for
 * Hz.
 */
#include "core/fields/literal_kernels.h"

#include <cmath>

namespace korvex::literal {

void ComputeAxialRingField(float R1, float R2, float H, float r, float z, float& Hz, float& Hr)
{
    // zt and zb are the offsets from the point to the top and bottom faces, computed in float.
    const float h = H / 2.0f;
    const float zt = h - z;
    const float zb = (-H) / 2.0f - z;
    // Points at least 0.001 from the axis are integrated numerically; nearer points take the
    // closed form below.
    if (r >= 0.001) {
        double sz = 0.0;
        double sr = 0.0;
        // 6283 samples of width 0.001 cover about 2*pi, the full circle.
        for (int i = 0; i < 6283; ++i) {
            const double psi = 0.001 * i + 0.0005;
            const double c = std::cos(psi);
            const auto S = [&](float R, float zeta) {
                // Q, P and Z are rounded to float before being combined in double, so the fast
                // kernel must round at the same places to match bit for bit.
                const float Q = R * R + r * r;
                const float P = 2.0f * R * r;
                const float Z = zeta * zeta;
                return std::sqrt((static_cast<double>(Q) - static_cast<double>(P) * c) + static_cast<double>(Z));
            };
            const auto V = [&](float R, float zeta) {
                return (static_cast<double>(R) - static_cast<double>(r) * c) + S(R, zeta);
            };
            const auto Fz = [&](float R, float zeta) {
                return static_cast<double>(zeta) * (static_cast<double>(R) + S(R, zeta)) / (V(R, zeta) * S(R, zeta));
            };
            const auto Fr1 = [&](float R, float zeta) {
                return (static_cast<double>(r) - static_cast<double>(R) * c) / S(R, zeta);
            };
            const auto Fr2 = [&](float R, float zeta) { return c * std::log(2.0 * std::fabs(V(R, zeta))); };
            const auto Fr3 = [&](float R, float zeta) {
                const double rd = r;
                const double Rd = R;
                return rd * c * ((rd - Rd * c) - c * S(R, zeta)) / (std::fabs(V(R, zeta)) * S(R, zeta));
            };
            // The order of operations is fixed as ((top R2 - top R1) - bottom R2) + bottom R1, the
            // same grouping as FourEdges.
            const auto E = [&](auto F) { return ((F(R2, zt) - F(R1, zt)) - F(R2, zb)) + F(R1, zb); };
            sz += 0.001 * E(Fz);
            sr += 0.001 * ((E(Fr1) + E(Fr2)) + E(Fr3));
        }
        // The outer negation is the sign flip described in the header, so Hz is 0.0796*sz.
        Hz = -static_cast<float>(-0.0796 * sz);
        Hr = static_cast<float>(-0.0796 * sr);
        return;
    }
    // t and u are the distances from the point up to the top face and down to the bottom face.
    const float t = h - z;
    const float u = h + z;
    // q(R, w) is w / sqrt(R*R + w*w); with R = 0 it reduces to the sign of w, which is undefined
    // at w = 0.
    const auto q = [](float R, float w) { return w / std::sqrt(R * R + w * w); };
    float K;
    // For a hollow ring all four terms are computed; the branches below handle an inner radius
    // under 0.001, where q(R1, w) is replaced by its sign.
    if (R1 >= 0.001) {
        K = q(R1, t) - q(R2, t) + q(R1, u) - q(R2, u);
    } else if (std::fabs(z - h) < 0.001) {
        // On the top face q(R1, t) is taken as 1.
        K = 1.0f - q(R2, t) + q(R1, u) - q(R2, u);
    } else if (std::fabs(z + h) < 0.001) {
        // On the bottom face q(R1, u) is taken as 1.
        K = 1.0f + q(R1, t) - q(R2, t) - q(R2, u);
    } else if (std::fabs(z) - h >= 0.001) {
        // Outside the slab, t and u have opposite signs, so their two signs cancel and the R1
        // terms vanish.
        K = -q(R2, t) - q(R2, u);
    } else {
        // Inside the slab both signs are +1; for example, at z = 0, t = u = h and the R1 terms add
        // 2.
        K = 2.0f - q(R2, t) - q(R2, u);
    }
    // Hr is zero on the axis; sr is kept so that both components go through the same scaling
    // expression as the off-axis path.
    const double sz = -6.283185307179586 * K;
    const double sr = 0.0;
    Hz = -static_cast<float>(-0.0796 * sz);
    Hr = static_cast<float>(-0.0796 * sr);
}

namespace {

// The radial ring's and the segment's term at one radius and one face offset.
double RingTerm(double R, double rho, double w, double ww, double c, double s, float RR, float R2x)
{
    const double S = std::sqrt(((static_cast<double>(RR) + rho * rho) - static_cast<double>(R2x) * rho * c) + ww);
    return 0.5 * rho * c * std::log((S - w) / (S + w)) + w * std::log(R - rho * c + S) -
           rho * s * std::atan(w * (R - rho * c) / (rho * s * S));
}

}  // namespace

void ComputeRadialRingField(float R1, float R2, float H, float r, float z, float& Hz, float& Hr)
{
    const double h = H / 2.0f;
    const auto U = [&](double rho, double zeta) {
        double sum = 0.0;
        // The 3142 samples of width 0.001 span about pi, the half circle.
        for (int i = 0; i < 3142; ++i) {
            const double psi = 0.001 * i + 0.0005;
            const double c = std::cos(psi);
            const double s = std::sin(psi);
            const auto P = [&](float R, bool upper) {
                // m is the negative of w, so its square is w*w; on the lower face the half-height
                // comes from the float (-H)/2 rather than from h.
                const double w = upper ? zeta - h : zeta + h;
                const double m = upper ? h - zeta : static_cast<double>((-H) / 2.0f) - zeta;
                return RingTerm(R, rho, w, m * m, c, s, R * R, 2.0f * R);
            };
            sum += 0.001 * ((P(R2, true) - P(R1, true)) - (P(R2, false) - P(R1, false)));
        }
        return -0.159 * sum;
    };
    // Off the axis, each component is a forward difference with step 0.1: three evaluations of U,
    // with u0 shared.
    if (r >= 0.001) {
        const double rd = r;
        const double zd = z;
        const double u0 = U(rd, zd);
        Hr = static_cast<float>((U(rd + 0.1, zd) - u0) / 0.1);
        Hz = static_cast<float>((U(rd, zd + 0.1) - u0) / 0.1);
        return;
    }
    // On the axis Hr is set to zero, and Hz comes from the closed form X, where a and b are the
    // point's offsets from the two face planes.
    Hr = 0.0f;
    const double a = z - h;
    const double b = z + h;
    const double R1d = R1;
    const double R2d = R2;
    const auto g = [](float R, double w) {
        return static_cast<double>(R) / std::sqrt(static_cast<double>(R * R) + w * w);
    };
    const auto L = [&](double w) {
        return std::log((R2d + std::sqrt(static_cast<double>(R2 * R2) + w * w)) /
                        (R1d + std::sqrt(static_cast<double>(R1 * R1) + w * w)));
    };
    const double X = g(R2, a) - g(R2, b) - g(R1, a) + g(R1, b) + L(b) - L(a);
    Hz = static_cast<float>(0.5 * X);
}

void ComputeDiametricRingField(float R1, float R2, float H, float r, float z, float fi, float& Hz, float& Hr,
                               float& H_fi)
{
    // cf and sf are float cosine and sine of the point azimuth; cf enters Fz per sample, but Hr is
    // multiplied by it only after the sum.
    const float cf = std::cos(fi);
    const float sf = std::sin(fi);
    const float h = H / 2.0f;
    const float zt = h - z;
    const float zb = (-H) / 2.0f - z;
    double sz = 0.0;
    double sr = 0.0;
    double sp = 0.0;
    // There is no axis branch here, so every point, including r = 0, goes through the half-circle
    // sum.
    for (int i = 0; i < 3142; ++i) {
        const double psi = 0.001 * i + 0.0005;
        const double c = std::cos(psi);
        const double s = std::sin(psi);
        // Q(R) is R*R + r*r - 2*R*r*c, with both products rounded to float first; Fr and Fp divide
        // by it as well as by S.
        const auto Q = [&](float R) {
            return static_cast<double>(R * R + r * r) - static_cast<double>(2.0f * R * r) * c;
        };
        const auto S = [&](float R, float zeta) { return std::sqrt(Q(R) + static_cast<double>(zeta * zeta)); };
        const auto Fz = [&](float R, float zeta) { return static_cast<double>(R * cf) * c / S(R, zeta); };
        const auto Fr = [&](float R, float zeta) {
            const double Rd = R;
            return Rd * c * (static_cast<double>(r) - Rd * c) * static_cast<double>(zeta) / (S(R, zeta) * Q(R));
        };
        const auto Fp = [&](float R, float zeta) {
            return static_cast<double>(R * R * sf * zeta) * s * s / (S(R, zeta) * Q(R));
        };
        const auto E = [&](auto F) { return ((F(R2, zt) - F(R1, zt)) - F(R2, zb)) + F(R1, zb); };
        sz += 0.001 * E(Fz);
        sr += 0.001 * E(Fr);
        sp += 0.001 * E(Fp);
    }
    Hz = static_cast<float>(0.159 * sz);
    Hr = static_cast<float>(0.159 * static_cast<double>(cf) * sr);
    H_fi = static_cast<float>(0.159 * sp);
}

bool ComputePlateField(float A, float B, float H, float x, float y, float z, float& Hx, float& Hy, float& Hz)
{
    // near is true within 0.01 of either face plane of one axis.
    const auto near = [](float v, float half) { return std::fabs(v - half) <= 0.01 || std::fabs(v + half) <= 0.01; };
    const bool nearZ = near(z, H / 2.0f);
    // A point near both face planes of all three axes is refused with false, and none of the
    // outputs is written.
    if (nearZ && near(x, B / 2.0f) && near(y, A / 2.0f)) {
        return false;
    }
    // Corner offsets from the point to the faces, in float.
    const float Xp = B / 2.0f - x;
    const float Xm = (-B) / 2.0f - x;
    const float Yp = A / 2.0f - y;
    const float Ym = (-A) / 2.0f - y;
    const float Zp = H / 2.0f - z;
    const float Zm = (-H) / 2.0f - z;
    const auto R = [](float X, float Y, float Z) { return std::sqrt((X * X + Y * Y) + Z * Z); };
    // tz divides by Z times the corner distance.
    const auto tz = [&](float X, float Y, float Z) -> double { return std::atan(Y * X / (Z * R(X, Y, Z))); };
    const auto tx = [&](float X, float Y, float Z) -> double { return std::log(std::fabs(Y + R(X, Y, Z))); };
    const auto ty = [&](float X, float Y, float Z) -> double { return std::log(std::fabs(X + R(X, Y, Z))); };
    const double k = -0.07957747154594767;
    // Within 0.01 of a z face plane, Hz is skipped and keeps whatever value the caller had in it.
    if (!nearZ) {
        // The eight corners enter with alternating signs, each face product sign taking ±.
        const double s = tz(Xp, Yp, Zp) - tz(Xp, Ym, Zp) + tz(Xm, Ym, Zp) - tz(Xm, Yp, Zp) - tz(Xp, Yp, Zm) +
                         tz(Xp, Ym, Zm) - tz(Xm, Ym, Zm) + tz(Xm, Yp, Zm);
        Hz = static_cast<float>(k * s);
    }
    const double sx = tx(Xp, Yp, Zp) - tx(Xp, Ym, Zp) - tx(Xm, Yp, Zp) + tx(Xm, Ym, Zp) - tx(Xp, Yp, Zm) +
                      tx(Xp, Ym, Zm) + tx(Xm, Yp, Zm) - tx(Xm, Ym, Zm);
    const double sy = ty(Xp, Yp, Zp) - ty(Xp, Ym, Zp) - ty(Xm, Yp, Zp) + ty(Xm, Ym, Zp) - ty(Xp, Yp, Zm) +
                      ty(Xp, Ym, Zm) + ty(Xm, Yp, Zm) - ty(Xm, Ym, Zm);
    // Hx and Hy are negated as described in the header.
    Hx = -static_cast<float>(k * sx);
    Hy = -static_cast<float>(k * sy);
    return true;
}

void ComputeSegmentField(float R1, float R2, float H, float fi_c, float r, float z, float fi, float& Hz, float& Hr,
                         float& H_fi)
{
    double rd = r;
    // Points closer than 0.1 to the axis are evaluated at rho = 0.1, so the H_fi divisor 0.01*rd
    // is never below 0.001.
    if (rd < 0.1) {
        rd = 0.1;
    }
    const double zd = z;
    const double fid = fi;
    const double half = H / 2.0f;
    // A is the half-angle counted in 0.001 samples: fi_c = 1.0 gives A = 500, and k runs from -500
    // to 500, 1001 samples.
    const double A = fi_c / 2.0f * 1000.0f;
    const auto U = [&](double rho, double zeta, double phi) {
        const double zt = zeta - half;
        const double zb = zeta + half;
        double sum = 0.0;
        for (double k = -A; k <= A; k += 1.0) {
            const double psi = 0.001 * k + 0.0005;
            // Angles are taken relative to the point azimuth phi, so a change in fi shifts every
            // sample.
            const double c = std::cos(psi - phi);
            const double s = std::sin(psi - phi);
            // Unlike the radial ring, ww is the square of w itself.
            const auto P = [&](float R, double w) { return RingTerm(R, rho, w, w * w, c, s, R * R, 2.0f * R); };
            sum += 0.001 * ((P(R2, zt) - P(R1, zt)) - (P(R2, zb) - P(R1, zb)));
        }
        return -0.079 * sum;
    };
    const double u0 = U(rd, zd, fid);
    // Forward differences with step 0.01: -(u0 - U1)/0.01 equals (U1 - u0)/0.01, and the azimuthal
    // step is divided by the arc length 0.01*rd.
    Hr = static_cast<float>(-(u0 - U(rd + 0.01, zd, fid)) / 0.01);
    Hz = static_cast<float>(-(u0 - U(rd, zd + 0.01, fid)) / 0.01);
    H_fi = static_cast<float>(-(u0 - U(rd, zd, fid + 0.01)) / (0.01 * rd));
}

void ComputeTrapezoidField(float a, float b, float c, float H, float F, float x, float y, float z, float& Hx, float& Hy,
                           float& Hz)
{
    const float b2 = b / 2.0f;
    const float c2 = c / 2.0f;
    // h is the height of the tapered part; w(t) below is its half-width at height t, going from
    // b/2 at t = 0 to c/2 at t = h.
    const float h = F - a;
    const float bmc = b - c;
    const float cmb = c - b;
    const float h2 = 2.0f * h;
    const double xd = x;
    const double yd = y;
    const double hd = h;
    // k is the slope -(b - c)/(2h) of the slanted sides, as used in Bt.
    const double k = -(static_cast<double>(bmc) / static_cast<double>(h2));

    struct Face {
        double Sx, Sy, Sz;
    };
    const auto face = [&](float Zf) {
        const float zeta = Zf - z;
        const float z2 = zeta * zeta;
        // Q is the inverse distance from the point to an outline sample on this face plane.
        const auto Q = [&](double dx2, double dy2) { return 1.0 / std::sqrt((dx2 + dy2) + static_cast<double>(z2)); };
        const auto w = [&](double t) {
            return static_cast<double>(b2) - t * static_cast<double>(bmc) / static_cast<double>(h2);
        };
        const auto sq = [](double v) { return v * v; };

        double X1 = 0.0;
        // Vertical sides x = ±b/2, from y = -a to 0; the cast truncates -a*100 toward zero.
        for (int i = static_cast<int>(-a * 100.0f); i <= 0; ++i) {
            const double t = 0.01 * i;
            X1 += 0.01 * (Q((b2 - x) * (b2 - x), sq(t - yd)) - Q((-b2 - x) * (-b2 - x), sq(t - yd)));
        }
        double X2 = 0.0;
        // The float comparison includes i = h*100 when it is whole: h = 0.5 gives 51 samples, i =
        // 0 to 50.
        for (int i = 0; static_cast<float>(i) <= h * 100.0f; ++i) {
            const double t = 0.01 * i;
            X2 += 0.01 * Q(sq(w(t) - xd), sq(t - yd));
        }
        double X3 = 0.0;
        for (int i = 0; static_cast<float>(i) <= h * 100.0f; ++i) {
            const double t = 0.01 * i;
            X3 += 0.01 * Q(sq(-w(t) - xd), sq(t - yd));
        }
        double Y1 = 0.0;
        // Edges y = 0 and y = -a; y*y and (a + y)^2 are the squared y distances to them.
        for (int i = static_cast<int>(-b2 * 100.0f); static_cast<float>(i) <= b2 * 100.0f; ++i) {
            const double t = 0.01 * i;
            Y1 += 0.01 * (Q(sq(t - xd), y * y) - Q(sq(t - xd), (a + y) * (a + y)));
        }
        double Y2 = 0.0;
        for (int i = static_cast<int>(-b2 * 100.0f); static_cast<float>(i) <= -c2 * 100.0f; ++i) {
            const double t = 0.01 * i;
            // yL runs from 0 at t = -b/2 to h at t = -c/2, along the left slanted side expressed
            // as a function of x.
            const double yL = hd * (2.0 * t + b) / bmc;
            Y2 += 0.01 * (Q(sq(t - xd), sq(yL - yd)) - Q(sq(t - xd), y * y));
        }
        double Y3 = 0.0;
        for (int i = static_cast<int>(c2 * 100.0f); static_cast<float>(i) <= b2 * 100.0f; ++i) {
            const double t = 0.01 * i;
            // yR runs from 0 at t = b/2 to h at t = c/2, along the right slanted side.
            const double yR = hd * (2.0 * t - b) / cmb;
            Y3 += 0.01 * (Q(sq(t - xd), sq(yR - yd)) - Q(sq(t - xd), y * y));
        }
        double Y4 = 0.0;
        for (int i = static_cast<int>(-c2 * 100.0f); static_cast<float>(i) <= c2 * 100.0f; ++i) {
            const double t = 0.01 * i;
            Y4 += 0.01 * (Q(sq(t - xd), sq(hd - yd)) - Q(sq(t - xd), y * y));
        }

        // At is the corner term of the straight part, and Bt the corner term of a slanted side
        // with sigma = ±1 for its direction.
        const auto At = [&](float X, float Y) {
            const float num = (Y - y) * (X - x);
            const float den = zeta * std::sqrt((X - x) * (X - x) + (Y - y) * (Y - y) + z2);
            return std::atan(static_cast<double>(num) / static_cast<double>(den));
        };
        const auto Bt = [&](double sigma, double Y) {
            const double L = k * yd + b2 - sigma * xd;
            const double Lp = k * Y + b2 - sigma * xd;
            const double num = static_cast<double>(z2) * k - L * (Y - yd);
            const double den = static_cast<double>(zeta) * std::sqrt(Lp * Lp + (Y - yd) * (Y - yd) + z2);
            return std::atan(num / den);
        };
        const double Sz = -At(b2, 0.0f) + At(b2, -a) + At(-b2, 0.0f) - At(-b2, -a) + Bt(1.0, hd) + Bt(-1.0, hd) -
                          Bt(1.0, 0.0) - Bt(-1.0, 0.0);
        // The slanted sides enter X with opposite signs: X2 is added and X3 subtracted.
        return Face{X1 + X2 - X3, Y1 + Y2 + Y3 + Y4, Sz};
    };
    const Face top = face(H / 2.0f);
    const Face bottom = face(-(H / 2.0f));
    // Each component is 0.0796 times the difference between the top-face and bottom-face sums.
    Hx = static_cast<float>(0.0796 * (top.Sx - bottom.Sx));
    Hz = static_cast<float>(0.0796 * (top.Sz - bottom.Sz));
    Hy = static_cast<float>(0.0796 * (top.Sy - bottom.Sy));
}

}  // namespace korvex::literal
