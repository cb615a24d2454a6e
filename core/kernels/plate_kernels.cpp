#include "core/kernels/field_kernels.h"
#include "core/kernels/kernel_common.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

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

// The bounds the line sums' counters run between, in counter units (0.01 mm),
// formed in single precision: -a, F - a, b/2 and c/2 times 100.
struct CounterBounds {
    float a100, h100, b100, c100;

    [[nodiscard]] bool InCounterRange() const
    {
        return Countable(a100) && Countable(h100) && Countable(b100) && Countable(c100);
    }
};

CounterBounds CounterBoundsOf(float a, float b, float c, float F)
{
    return {-a * 100.0f, (F - a) * 100.0f, (b / 2.0f) * 100.0f, (c / 2.0f) * 100.0f};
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

// Whether the walk gives up at counter i: a stop is asked every 4096
// counts, a small part of a point of ordinary sizes.
inline bool StopAtCount(const StopSignal* stop, std::int64_t i)
{
    return (i & 4095) == 0 && StopAsked(stop);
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

// One sample t of the Y sums over x: which of Y1 to Y4 take it, and the
// squared in-plane distances (X - x)^2 + (Y - y)^2 of their terms.
struct YSample {
    bool in[4];
    double d0;      // to (t, 0): Y1's first term, subtracted in Y2, Y3 and Y4
    double d1;      // to (t, -a): Y1's second term
    double end[4];  // to (t, yL), (t, yR), (t, h): the first term of Y2, Y3, Y4 (end[1] to end[3])
};

// The samples of the line sums, each sum's in the order the sum takes them:
// sums.X1(d+, d-) and sums.X23(d+, d-) with the squared distances of the
// terms added and subtracted, then sums.Y(sample) over the union of the Y
// ranges in increasing t (a sample's distance to (t, 0) serves Y1 and the
// one of Y2, Y3, Y4 that takes it). False when `stop` asked to stop first.
template <class Sums>
bool WalkLineSums(const TrapezoidShape& g, float x, float y, Sums& sums, const StopSignal* stop)
{
    const double xd = x;
    const double yd = y;
    const double hd = g.h;
    // X1: Q(b/2, t) - Q(-b/2, t), t from -a to 0.
    const double dxa = (g.b2 - x) * (g.b2 - x);
    const double dxb = (-g.b2 - x) * (-g.b2 - x);
    for (std::int64_t i = g.x1.first; i <= g.x1.last; ++i) {
        if (StopAtCount(stop, i)) {
            return false;
        }
        const double t = 0.01 * static_cast<double>(i);
        const double dy = (t - yd) * (t - yd);
        sums.X1(dxa + dy, dxb + dy);
    }
    // X2 and X3: Q(w(t), t) and Q(-w(t), t), t from 0 to h.
    const double b2d = g.b2;
    const double bmcd = g.bmc;
    const double h2d = g.h2;
    for (std::int64_t i = g.x23.first; i <= g.x23.last; ++i) {
        if (StopAtCount(stop, i)) {
            return false;
        }
        const double t = 0.01 * static_cast<double>(i);
        const double w = b2d - Ratio(g.degenerate, t * bmcd, h2d);
        const double dy = (t - yd) * (t - yd);
        sums.X23((w - xd) * (w - xd) + dy, (-w - xd) * (-w - xd) + dy);
    }
    // Y1 to Y4 over x.
    const double y2 = y * y;
    const double ay2 = (g.a + y) * (g.a + y);
    const double bd = g.b;
    const double cmbd = g.cmb;
    const CounterRange* ranges[4] = {&g.y1, &g.y2, &g.y3, &g.y4};
    std::int64_t lo = std::numeric_limits<std::int64_t>::max();
    std::int64_t hi = std::numeric_limits<std::int64_t>::min();
    for (const CounterRange* r : ranges) {
        if (r->last >= r->first) {
            lo = std::min(lo, r->first);
            hi = std::max(hi, r->last);
        }
    }
    for (std::int64_t i = lo; i <= hi; ++i) {
        if (StopAtCount(stop, i)) {
            return false;
        }
        YSample s{};
        for (int k = 0; k < 4; ++k) {
            s.in[k] = Contains(*ranges[k], i);
        }
        if (!(s.in[0] || s.in[1] || s.in[2] || s.in[3])) {
            continue;
        }
        const double t = 0.01 * static_cast<double>(i);
        const double dx = (t - xd) * (t - xd);
        s.d0 = dx + y2;
        s.d1 = dx + ay2;
        const double yL = s.in[1] ? Ratio(g.degenerate, hd * (2.0 * t + bd), bmcd) : 0.0;
        const double yR = s.in[2] ? Ratio(g.degenerate, hd * (2.0 * t - bd), cmbd) : 0.0;
        s.end[1] = dx + (yL - yd) * (yL - yd);
        s.end[2] = dx + (yR - yd) * (yR - yd);
        s.end[3] = dx + (hd - yd) * (hd - yd);
        sums.Y(s);
    }
    return true;
}

// The line sums of both faces side by side, top face in the low lane,
// bottom face in the high lane: Q = 1/sqrt(d + zeta^2) with the face's
// zeta^2, sum += 0.01*term, every sum on its own.
class BothFacesSums {
public:
    BothFacesSums(float z2t, float z2b) : m_zeta2(FacePair::Of(z2t, z2b)) {}

    void X1(double plus, double minus) { m_X1 = m_X1 + m_step * (Q(plus) - Q(minus)); }

    void X23(double plus, double minus)
    {
        m_X2 = m_X2 + m_step * Q(plus);
        m_X3 = m_X3 + m_step * Q(minus);
    }

    void Y(const YSample& s)
    {
        const FacePair q0 = Q(s.d0);
        if (s.in[0]) {
            m_Y[0] = m_Y[0] + m_step * (q0 - Q(s.d1));
        }
        for (int k = 1; k < 4; ++k) {
            if (s.in[k]) {
                m_Y[k] = m_Y[k] + m_step * (Q(s.end[k]) - q0);
            }
        }
    }

    void Result(LineSums& top, LineSums& bottom) const
    {
        const FacePair Sx = (m_X1 + m_X2) - m_X3;
        const FacePair Sy = ((m_Y[0] + m_Y[1]) + m_Y[2]) + m_Y[3];
        top = {Sx.lo(), Sy.lo()};
        bottom = {Sx.hi(), Sy.hi()};
    }

private:
    [[nodiscard]] FacePair Q(double d) const { return FacePair::All(1.0) / Sqrt(FacePair::All(d) + m_zeta2); }

    FacePair m_zeta2;
    FacePair m_step = FacePair::All(0.01);
    FacePair m_X1 = FacePair::All(0.0);
    FacePair m_X2 = FacePair::All(0.0);
    FacePair m_X3 = FacePair::All(0.0);
    FacePair m_Y[4] = {FacePair::All(0.0), FacePair::All(0.0), FacePair::All(0.0), FacePair::All(0.0)};
};

// The line sums of one face lying in the point's plane (zeta = 0) where a
// sample coincides with the point: such samples are infinite. They are left
// out and counted with the sign they carry in Sx or Sy; a component whose
// infinite samples cancel is the limit of the rest, one whose samples do not
// cancel (the point on an edge) is NaN. Sx takes its terms in the order of
// the walk; Sy takes Y1's terms, then Y2's, Y3's and Y4's.
class FacePlaneSums {
public:
    void X1(double plus, double minus)
    {
        m_sx.Add(Q(plus), 1);
        m_sx.Add(Q(minus), -1);
    }

    void X23(double plus, double minus) { X1(plus, minus); }

    void Y(const YSample& s)
    {
        if (s.in[0]) {
            m_y[0].push_back({Q(s.d0), 1});
            m_y[0].push_back({Q(s.d1), -1});
        }
        for (int k = 1; k < 4; ++k) {
            if (s.in[k]) {
                m_y[k].push_back({Q(s.end[k]), 1});
                m_y[k].push_back({Q(s.d0), -1});
            }
        }
    }

    [[nodiscard]] LineSums Result() const
    {
        Sum sy;
        for (const std::vector<Term>& range : m_y) {
            for (const Term& term : range) {
                sy.Add(term.q, term.sign);
            }
        }
        return {m_sx.net == 0 ? m_sx.value : kNaN, sy.net == 0 ? sy.value : kNaN};
    }

private:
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
    struct Term {
        double q;
        int sign;
    };

    static double Q(double d) { return 1.0 / std::sqrt(d); }

    Sum m_sx;
    std::vector<Term> m_y[4];
};

// The line sums of both faces; a face in the point's plane whose sums are
// not finite takes them without its infinite samples. False when `stop`
// asked to stop first.
bool TrapezoidLineSums(const TrapezoidShape& g, float x, float y, float zetaTop, float zetaBottom, LineSums& top,
                       LineSums& bottom, const StopSignal* stop)
{
    BothFacesSums both(zetaTop * zetaTop, zetaBottom * zetaBottom);
    if (!WalkLineSums(g, x, y, both, stop)) {
        return false;
    }
    both.Result(top, bottom);
    for (const auto& [zeta, sums] : {std::pair{zetaTop, &top}, std::pair{zetaBottom, &bottom}}) {
        if (zeta == 0.0f && !(std::isfinite(sums->Sx) && std::isfinite(sums->Sy))) {
            FacePlaneSums inPlane;
            if (!WalkLineSums(g, x, y, inPlane, stop)) {
                return false;
            }
            *sums = inPlane.Result();
        }
    }
    return true;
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
                           float& Hz, const StopSignal* stop)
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

    const CounterBounds bounds = CounterBoundsOf(a, b, c, F);
    if (!bounds.InCounterRange()) {
        Hx = Hy = Hz = kNaNf;
        return;
    }
    const float a100 = bounds.a100;
    const float h100 = bounds.h100;
    const float b100 = bounds.b100;
    const float c100 = bounds.c100;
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
    if (!TrapezoidLineSums(g, x, y, zetaTop, zetaBottom, top, bottom, stop)) {
        Hx = Hy = Hz = kNaNf;
        return;
    }
    const double SzTop = TrapezoidArcTangents(g, x, y, zetaTop, sideTop);
    const double SzBottom = TrapezoidArcTangents(g, x, y, zetaBottom, sideBottom);
    Hx = ValueOrNaN(static_cast<float>(0.0796 * (top.Sx - bottom.Sx)));
    Hz = ValueOrNaN(static_cast<float>(0.0796 * (SzTop - SzBottom)));
    Hy = ValueOrNaN(static_cast<float>(0.0796 * (top.Sy - bottom.Sy)));
}

bool TrapezoidCountable(float a, float b, float c, float F)
{
    return CounterBoundsOf(a, b, c, F).InCounterRange();
}

void ComputeTrapezoidField(float a, float b, float c, float H, float F, float x, float y, float z, float& Hx, float& Hy,
                           float& Hz)
{
    ComputeTrapezoidField(a, b, c, H, F, x, y, z, Hx, Hy, Hz, nullptr);
}

}  // namespace korvex
