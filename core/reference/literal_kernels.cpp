#include "core/reference/literal_kernels.h"

#include <algorithm>
#include <cmath>

namespace korvex::literal {
namespace {

// The midpoint of the 0.001-rad step that begins at 0.001*i.
double SampleAzimuth(double i)
{
    return 0.001 * i + 0.0005;
}

// =============================================== axially magnetized ring
//
// Off the axis, per sample psi with c = cos psi, for an edge (R, zeta):
//   S = sqrt((Q - P*c) + Z), Q = R*R + r*r, P = 2*R*r, Z = zeta*zeta (float)
//   V = (R - r*c) + S
//   Fz = zeta*(R + S)/(V*S)      Fr1 = (r - R*c)/S
//   Fr2 = c*ln(2*|V|)            Fr3 = r*c*((r - R*c) - c*S)/(|V|*S)
// and E(f) = f(R2, zt) - f(R1, zt) - f(R2, zb) + f(R1, zb).
struct AxialRingSample {
    float R1, R2, zt, zb, r;
    double c;

    [[nodiscard]] double S(float R, float zeta) const
    {
        const float Q = R * R + r * r;
        const float P = 2.0f * R * r;
        const float Z = zeta * zeta;
        return std::sqrt((static_cast<double>(Q) - static_cast<double>(P) * c) + static_cast<double>(Z));
    }
    [[nodiscard]] double V(float R, float zeta) const
    {
        return (static_cast<double>(R) - static_cast<double>(r) * c) + S(R, zeta);
    }
    [[nodiscard]] double Fz(float R, float zeta) const
    {
        return static_cast<double>(zeta) * (static_cast<double>(R) + S(R, zeta)) / (V(R, zeta) * S(R, zeta));
    }
    [[nodiscard]] double Fr1(float R, float zeta) const
    {
        return (static_cast<double>(r) - static_cast<double>(R) * c) / S(R, zeta);
    }
    [[nodiscard]] double Fr2(float R, float zeta) const { return c * std::log(2.0 * std::fabs(V(R, zeta))); }
    [[nodiscard]] double Fr3(float R, float zeta) const
    {
        const double rd = r;
        const double Rd = R;
        return rd * c * ((rd - Rd * c) - c * S(R, zeta)) / (std::fabs(V(R, zeta)) * S(R, zeta));
    }

    using Term = double (AxialRingSample::*)(float, float) const;
    [[nodiscard]] double E(Term f) const
    {
        return (((this->*f)(R2, zt) - (this->*f)(R1, zt)) - (this->*f)(R2, zb)) + (this->*f)(R1, zb);
    }
};

// w/sqrt(R*R + w*w), all float.
float AxisQ(float R, float w)
{
    return w / std::sqrt(R * R + w * w);
}

// K of the closed form on the axis, t = h - z, u = h + z. A disc (R1 below
// 0.001) takes the limit of q(R1, w), the sign of w, on its faces, outside
// and inside.
float AxisK(float R1, float R2, float h, float z)
{
    const float t = h - z;
    const float u = h + z;
    if (R1 >= 0.001) {
        return AxisQ(R1, t) - AxisQ(R2, t) + AxisQ(R1, u) - AxisQ(R2, u);
    }
    if (std::fabs(z - h) < 0.001) {  // upper face
        return 1.0f - AxisQ(R2, t) + AxisQ(R1, u) - AxisQ(R2, u);
    }
    if (std::fabs(z + h) < 0.001) {  // lower face
        return 1.0f + AxisQ(R1, t) - AxisQ(R2, t) - AxisQ(R2, u);
    }
    if (std::fabs(z) - h >= 0.001) {  // outside
        return -AxisQ(R2, t) - AxisQ(R2, u);
    }
    return 2.0f - AxisQ(R2, t) - AxisQ(R2, u);  // inside
}

// ======================== radially magnetized ring and segment: the term P
//
// P(R, w) = 0.5*rho*c*ln((S - w)/(S + w)) + w*ln(R - rho*c + S)
//           - rho*s*atan(w*(R - rho*c)/(rho*s*S))
// with S = sqrt(R*R + rho*rho - 2*R*rho*c + ww), R*R and 2*R float; ww is the
// square of the face offset w as the kernel forms it.
double PotentialP(float R, double rho, double c, double s, double w, double ww)
{
    const double RR = R * R;
    const double twoR = 2.0f * R;
    const double S = std::sqrt(((RR + rho * rho) - twoR * rho * c) + ww);
    return 0.5 * rho * c * std::log((S - w) / (S + w)) + w * std::log(R - rho * c + S) -
           rho * s * std::atan(w * (R - rho * c) / (rho * s * S));
}

// U(rho, zeta) of the radially magnetized ring: the half circle, 3142 samples.
double RadialRingU(float R1, float R2, float H, double rho, double zeta)
{
    const double h = H / 2.0f;
    const double minusHalfH = (-H) / 2.0f;
    const double wUpper = zeta - h;
    const double wwUpper = (h - zeta) * (h - zeta);
    const double wLower = zeta + h;
    const double wwLower = (minusHalfH - zeta) * (minusHalfH - zeta);
    double sum = 0.0;
    for (int i = 0; i <= 3141; ++i) {
        const double psi = SampleAzimuth(i);
        const double c = std::cos(psi);
        const double s = std::sin(psi);
        const double upper = PotentialP(R2, rho, c, s, wUpper, wwUpper) - PotentialP(R1, rho, c, s, wUpper, wwUpper);
        const double lower = PotentialP(R2, rho, c, s, wLower, wwLower) - PotentialP(R1, rho, c, s, wLower, wwLower);
        sum += 0.001 * (upper - lower);
    }
    return -0.159 * sum;
}

// g(R, w) = R/sqrt(R*R + w*w) of the closed form on the axis, R*R float.
double AxisG(float R, double w)
{
    return static_cast<double>(R) / std::sqrt(static_cast<double>(R * R) + w * w);
}

// L(w) = ln((R2 + sqrt(R2*R2 + w*w))/(R1 + sqrt(R1*R1 + w*w))), R*R float.
double AxisL(float R1, float R2, double w)
{
    const double outer = static_cast<double>(R2) + std::sqrt(static_cast<double>(R2 * R2) + w * w);
    const double inner = static_cast<double>(R1) + std::sqrt(static_cast<double>(R1 * R1) + w * w);
    return std::log(outer / inner);
}

// U(r, z, fi) of the segment: samples k from -A while k <= A, A = (fi_c/2)*1000.
double SegmentU(float R1, float R2, float H, float fi_c, double r, double z, double fi)
{
    const double A = fi_c / 2.0f * 1000.0f;
    const double zt = z - static_cast<double>(H / 2.0f);
    const double zb = z + static_cast<double>(H / 2.0f);
    double sum = 0.0;
    for (double k = -A; k <= A; k += 1.0) {
        const double psi = SampleAzimuth(k);
        const double c = std::cos(psi - fi);
        const double s = std::sin(psi - fi);
        const double T = PotentialP(R2, r, c, s, zt, zt * zt) - PotentialP(R1, r, c, s, zt, zt * zt) -
                         (PotentialP(R2, r, c, s, zb, zb * zb) - PotentialP(R1, r, c, s, zb, zb * zb));
        sum += 0.001 * T;
    }
    return -0.079 * sum;
}

// ========================================= diametrically magnetized ring
//
// Per sample psi with c = cos psi, s = sin psi, for an edge (R, zeta):
//   Q = (R*R + r*r) - (2*R*r)*c    (R*R + r*r and 2*R*r float)
//   S = sqrt(Q + zeta*zeta)         (zeta*zeta float)
//   Fz = (R*cf)*c/S                 (R*cf float)
//   Fr = R*c*(r - R*c)*zeta/(S*Q)
//   Fphi = (R*R*sf*zeta)*s*s/(S*Q)  (R*R*sf*zeta float)
struct DiametricRingSample {
    float R1, R2, zt, zb, r, cf, sf;
    double c, s;

    [[nodiscard]] double Q(float R) const
    {
        return static_cast<double>(R * R + r * r) - static_cast<double>(2.0f * R * r) * c;
    }
    [[nodiscard]] double S(float R, float zeta) const { return std::sqrt(Q(R) + static_cast<double>(zeta * zeta)); }
    [[nodiscard]] double Fz(float R, float zeta) const { return static_cast<double>(R * cf) * c / S(R, zeta); }
    [[nodiscard]] double Fr(float R, float zeta) const
    {
        const double Rd = R;
        return Rd * c * (static_cast<double>(r) - Rd * c) * static_cast<double>(zeta) / (S(R, zeta) * Q(R));
    }
    [[nodiscard]] double Fphi(float R, float zeta) const
    {
        return static_cast<double>(R * R * sf * zeta) * s * s / (S(R, zeta) * Q(R));
    }

    using Term = double (DiametricRingSample::*)(float, float) const;
    [[nodiscard]] double E(Term f) const
    {
        return (((this->*f)(R2, zt) - (this->*f)(R1, zt)) - (this->*f)(R2, zb)) + (this->*f)(R1, zb);
    }
};

// ================================================================== plate

// The offsets of the two faces across one axis from the point's coordinate:
// plus = extent/2 - v, minus = (-extent)/2 - v.
struct FaceOffsets {
    float plus, minus;
};

FaceOffsets OffsetsOf(float extent, float v)
{
    return {extent / 2.0f - v, (-extent) / 2.0f - v};
}

// One corner (X, Y, Z) of the plate as seen from the point, with its sign.
struct PlateCorner {
    float X, Y, Z;
    double sigma;

    [[nodiscard]] float R() const { return std::sqrt((X * X + Y * Y) + Z * Z); }
};

// Sum of sigma*term over the eight corners in their order, in double.
template <class Term>
double CornerSum(const PlateCorner (&corners)[8], Term term)
{
    double sum = corners[0].sigma * static_cast<double>(term(corners[0]));
    for (int i = 1; i < 8; ++i) {
        sum += corners[i].sigma * static_cast<double>(term(corners[i]));
    }
    return sum;
}

// Within 0.01 of one of the planes v = +half, v = -half.
bool NearFacePair(float v, float half)
{
    return std::fabs(v - half) <= 0.01 || std::fabs(v + half) <= 0.01;
}

// ============================================================== trapezoid

// sum of 0.01*term(t) over t = 0.01*i, the counter i from from*100 (float,
// truncated) while float(i) <= to*100. For X1, whose counter runs while
// i <= 0, the bound 0 gives the same samples.
template <class Term>
double LineSum(float from, float to, Term term)
{
    double sum = 0.0;
    for (int i = static_cast<int>(from * 100.0f); static_cast<float>(i) <= to * 100.0f; ++i) {
        const double t = 0.01 * i;
        sum += 0.01 * term(t);
    }
    return sum;
}

struct TrapezoidFaceSums {
    double Sx, Sy, Sz;
};

// The three sums of the face at Zf.
class TrapezoidFace {
public:
    TrapezoidFace(float a, float b, float c, float F, float x, float y, float z, float Zf)
        : m_a(a),
          m_b(b),
          m_b2(b / 2.0f),
          m_c2(c / 2.0f),
          m_h(F - a),
          m_bmc(b - c),
          m_cmb(c - b),
          m_h2(2.0f * m_h),
          m_x(x),
          m_y(y),
          m_zeta(Zf - z),
          m_zeta2(m_zeta * m_zeta)
    {
    }

    [[nodiscard]] TrapezoidFaceSums Sums() const
    {
        const double Sx = LineX1() + LineX2() - LineX3();
        const double Sy = LineY1() + LineY2() + LineY3() + LineY4();
        return {Sx, Sy, ArcTangents()};
    }

private:
    // 1/sqrt((X - x)^2 + (Y - y)^2 + zeta^2) from the two squares, each formed
    // as its caller's precision rule says.
    [[nodiscard]] double Q(double dxSquared, double dySquared) const
    {
        return 1.0 / std::sqrt((dxSquared + dySquared) + static_cast<double>(m_zeta2));
    }
    [[nodiscard]] double Dx2(double X) const { return (X - m_x) * (X - m_x); }
    [[nodiscard]] double Dy2(double Y) const { return (Y - m_y) * (Y - m_y); }
    [[nodiscard]] double w(double t) const
    {
        return static_cast<double>(m_b2) - t * static_cast<double>(m_bmc) / static_cast<double>(m_h2);
    }
    [[nodiscard]] double yL(double t) const
    {
        return static_cast<double>(m_h) * (2.0 * t + static_cast<double>(m_b)) / static_cast<double>(m_bmc);
    }
    [[nodiscard]] double yR(double t) const
    {
        return static_cast<double>(m_h) * (2.0 * t - static_cast<double>(m_b)) / static_cast<double>(m_cmb);
    }
    // The float squares y^2 and (a + y)^2 of the sums over x.
    [[nodiscard]] float AtY0() const { return m_y * m_y; }
    [[nodiscard]] float AtYMinusA() const { return (m_a + m_y) * (m_a + m_y); }

    [[nodiscard]] double LineX1() const
    {
        const float right = (m_b2 - m_x) * (m_b2 - m_x);
        const float left = (-m_b2 - m_x) * (-m_b2 - m_x);
        return LineSum(-m_a, 0.0f, [&](double t) { return Q(right, Dy2(t)) - Q(left, Dy2(t)); });
    }
    [[nodiscard]] double LineX2() const
    {
        return LineSum(0.0f, m_h, [&](double t) { return Q(Dx2(w(t)), Dy2(t)); });
    }
    [[nodiscard]] double LineX3() const
    {
        return LineSum(0.0f, m_h, [&](double t) { return Q(Dx2(-w(t)), Dy2(t)); });
    }
    [[nodiscard]] double LineY1() const
    {
        return LineSum(-m_b2, m_b2, [&](double t) { return Q(Dx2(t), AtY0()) - Q(Dx2(t), AtYMinusA()); });
    }
    [[nodiscard]] double LineY2() const
    {
        return LineSum(-m_b2, -m_c2, [&](double t) { return Q(Dx2(t), Dy2(yL(t))) - Q(Dx2(t), AtY0()); });
    }
    [[nodiscard]] double LineY3() const
    {
        return LineSum(m_c2, m_b2, [&](double t) { return Q(Dx2(t), Dy2(yR(t))) - Q(Dx2(t), AtY0()); });
    }
    [[nodiscard]] double LineY4() const
    {
        return LineSum(-m_c2, m_c2, [&](double t) { return Q(Dx2(t), Dy2(m_h)) - Q(Dx2(t), AtY0()); });
    }

    // A(X, Y) at a corner of the rectangular part: float up to the quotient.
    [[nodiscard]] double A(float X, float Y) const
    {
        const float numerator = (Y - m_y) * (X - m_x);
        const float root = std::sqrt((X - m_x) * (X - m_x) + (Y - m_y) * (Y - m_y) + m_zeta2);
        const float denominator = m_zeta * root;
        return std::atan(static_cast<double>(numerator) / static_cast<double>(denominator));
    }
    // B_sigma(Y) at an end of a tapered edge, all double.
    [[nodiscard]] double B(double sigma, double Y) const
    {
        const double k = -(static_cast<double>(m_bmc) / static_cast<double>(m_h2));
        const double b2 = m_b2;
        const double x = m_x;
        const double y = m_y;
        const double zeta2 = m_zeta2;
        const double atPoint = k * y + b2 - sigma * x;
        const double atEnd = k * Y + b2 - sigma * x;
        const double numerator = zeta2 * k - atPoint * (Y - y);
        const double denominator = static_cast<double>(m_zeta) * std::sqrt(atEnd * atEnd + (Y - y) * (Y - y) + zeta2);
        return std::atan(numerator / denominator);
    }
    [[nodiscard]] double ArcTangents() const
    {
        const double h = m_h;
        return -A(m_b2, 0.0f) + A(m_b2, -m_a) + A(-m_b2, 0.0f) - A(-m_b2, -m_a) + B(1.0, h) + B(-1.0, h) - B(1.0, 0.0) -
               B(-1.0, 0.0);
    }

    float m_a, m_b, m_b2, m_c2, m_h, m_bmc, m_cmb, m_h2;
    float m_x, m_y, m_zeta, m_zeta2;
};

}  // namespace

void ComputeAxialRingField(float R1, float R2, float H, float r, float z, float& Hz, float& Hr)
{
    const float h = H / 2.0f;
    if (r < 0.001) {
        const double sigmaZ = -6.283185307179586 * AxisK(R1, R2, h, z);
        const double sigmaR = 0.0;
        Hz = -static_cast<float>(-0.0796 * sigmaZ);
        Hr = static_cast<float>(-0.0796 * sigmaR);
        return;
    }
    AxialRingSample sample{R1, R2, h - z, (-H) / 2.0f - z, r, 0.0};
    double sigmaZ = 0.0;
    double sigmaR = 0.0;
    for (int i = 0; i <= 6282; ++i) {
        sample.c = std::cos(SampleAzimuth(i));
        sigmaZ += 0.001 * sample.E(&AxialRingSample::Fz);
        sigmaR += 0.001 * ((sample.E(&AxialRingSample::Fr1) + sample.E(&AxialRingSample::Fr2)) +
                           sample.E(&AxialRingSample::Fr3));
    }
    Hz = -static_cast<float>(-0.0796 * sigmaZ);
    Hr = static_cast<float>(-0.0796 * sigmaR);
}

void ComputeRadialRingField(float R1, float R2, float H, float r, float z, float& Hz, float& Hr)
{
    if (r < 0.001) {
        const double h = H / 2.0f;
        const double a = static_cast<double>(z) - h;
        const double b = static_cast<double>(z) + h;
        const double X =
            AxisG(R2, a) - AxisG(R2, b) - AxisG(R1, a) + AxisG(R1, b) + AxisL(R1, R2, b) - AxisL(R1, R2, a);
        Hr = 0.0f;
        Hz = static_cast<float>(0.5 * X);
        return;
    }
    const double rd = r;
    const double zd = z;
    const double U0 = RadialRingU(R1, R2, H, rd, zd);
    Hr = static_cast<float>((RadialRingU(R1, R2, H, rd + 0.1, zd) - U0) / 0.1);
    Hz = static_cast<float>((RadialRingU(R1, R2, H, rd, zd + 0.1) - U0) / 0.1);
}

void ComputeDiametricRingField(float R1, float R2, float H, float r, float z, float fi, float& Hz, float& Hr,
                               float& H_fi)
{
    const float h = H / 2.0f;
    DiametricRingSample sample{R1, R2, h - z, (-H) / 2.0f - z, r, std::cos(fi), std::sin(fi), 0.0, 0.0};
    double sigmaZ = 0.0;
    double sigmaR = 0.0;
    double sigmaPhi = 0.0;
    for (int i = 0; i <= 3141; ++i) {
        const double psi = SampleAzimuth(i);
        sample.c = std::cos(psi);
        sample.s = std::sin(psi);
        sigmaZ += 0.001 * sample.E(&DiametricRingSample::Fz);
        sigmaR += 0.001 * sample.E(&DiametricRingSample::Fr);
        sigmaPhi += 0.001 * sample.E(&DiametricRingSample::Fphi);
    }
    Hz = static_cast<float>(0.159 * sigmaZ);
    Hr = static_cast<float>(0.159 * static_cast<double>(sample.cf) * sigmaR);
    H_fi = static_cast<float>(0.159 * sigmaPhi);
}

bool ComputePlateField(float A, float B, float H, float x, float y, float z, float& Hx, float& Hy, float& Hz)
{
    const bool nearZFaces = NearFacePair(z, H / 2.0f);
    if (nearZFaces && NearFacePair(x, B / 2.0f) && NearFacePair(y, A / 2.0f)) {
        return false;
    }
    const FaceOffsets X = OffsetsOf(B, x);
    const FaceOffsets Y = OffsetsOf(A, y);
    const FaceOffsets Z = OffsetsOf(H, z);
    // The corner taking the plus (+1) or the minus (-1) offset of each axis;
    // its sign is the product of the three choices.
    const auto corner = [&](int sx, int sy, int sz) {
        return PlateCorner{sx > 0 ? X.plus : X.minus, sy > 0 ? Y.plus : Y.minus, sz > 0 ? Z.plus : Z.minus,
                           static_cast<double>(sx * sy * sz)};
    };
    const double k = -0.07957747154594767;  // -1/(4*pi)

    if (!nearZFaces) {
        const PlateCorner zOrder[8] = {corner(+1, +1, +1), corner(+1, -1, +1), corner(-1, -1, +1), corner(-1, +1, +1),
                                       corner(+1, +1, -1), corner(+1, -1, -1), corner(-1, -1, -1), corner(-1, +1, -1)};
        const auto term = [](const PlateCorner& q) { return std::atan(q.Y * q.X / (q.Z * q.R())); };
        Hz = static_cast<float>(k * CornerSum(zOrder, term));
    }
    const PlateCorner xyOrder[8] = {corner(+1, +1, +1), corner(+1, -1, +1), corner(-1, +1, +1), corner(-1, -1, +1),
                                    corner(+1, +1, -1), corner(+1, -1, -1), corner(-1, +1, -1), corner(-1, -1, -1)};
    const auto termX = [](const PlateCorner& q) { return std::log(std::fabs(q.Y + q.R())); };
    const auto termY = [](const PlateCorner& q) { return std::log(std::fabs(q.X + q.R())); };
    Hx = -static_cast<float>(k * CornerSum(xyOrder, termX));
    Hy = -static_cast<float>(k * CornerSum(xyOrder, termY));
    return true;
}

void ComputeSegmentField(float R1, float R2, float H, float fi_c, float r, float z, float fi, float& Hz, float& Hr,
                         float& H_fi)
{
    const double rd = std::max(static_cast<double>(r), 0.1);  // r below 0.1 is taken as 0.1
    const double zd = z;
    const double fid = fi;
    const double U0 = SegmentU(R1, R2, H, fi_c, rd, zd, fid);
    Hr = static_cast<float>(-(U0 - SegmentU(R1, R2, H, fi_c, rd + 0.01, zd, fid)) / 0.01);
    Hz = static_cast<float>(-(U0 - SegmentU(R1, R2, H, fi_c, rd, zd + 0.01, fid)) / 0.01);
    H_fi = static_cast<float>(-(U0 - SegmentU(R1, R2, H, fi_c, rd, zd, fid + 0.01)) / (0.01 * rd));
}

void ComputeTrapezoidField(float a, float b, float c, float H, float F, float x, float y, float z, float& Hx, float& Hy,
                           float& Hz)
{
    const TrapezoidFaceSums top = TrapezoidFace(a, b, c, F, x, y, z, H / 2.0f).Sums();
    const TrapezoidFaceSums bottom = TrapezoidFace(a, b, c, F, x, y, z, (-H) / 2.0f).Sums();
    Hx = static_cast<float>(0.0796 * (top.Sx - bottom.Sx));
    Hz = static_cast<float>(0.0796 * (top.Sz - bottom.Sz));
    Hy = static_cast<float>(0.0796 * (top.Sy - bottom.Sy));
}

}  // namespace korvex::literal
