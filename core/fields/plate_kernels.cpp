#include "core/fields/field_kernels.h"
#include "core/fields/kernel_common.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace korvex {

using namespace detail;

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
