/*
 * Evaluates a magnet's B(H) curve from a material record and a fixed steel curve, and finds where
 * a load line M = s*H crosses the magnet's curve. A magnet curve runs straight from (0, Br) to
 * (H4, M4), along a circular arc through (H4, M4), (H3, M3) and (H2, M2), then straight from (H2,
 * M2) to (Hc, Mc). CircleThroughThreePoints builds the arc for evaluation, while ArcH rebuilds it
 * from the record's integer terms to intersect it with the load line. FindWorkingPoint wraps
 * FindOperatingPoint, turning a non-positive or non-finite slope, or a non-finite result, into NaN
 * with found false.
 */
#include "core/materials/curves.h"

#include <cmath>
#include <limits>

namespace korvex {

double PointDistance(double x1, double y1, double x2, double y2)
{
    const double dx = x1 - x2;
    const double dy = y1 - y2;
    return std::sqrt(dx * dx + dy * dy);
}

// The determinant of the points' squared norms against the b coordinates; times m it gives the
// centre's x, and with a and b swapped and negated its y.
double CircleCentreSum(double a1, double a2, double a3, double b1, double b2, double b3)
{
    const double s1 = a1 * a1 + b1 * b1;
    const double s2 = a2 * a2 + b2 * b2;
    const double s3 = a3 * a3 + b3 * b3;
    return (s1 * b2 + s2 * b3 + s3 * b1) - (s1 * b3 + s2 * b1 + s3 * b2);
}

void CircleThroughThreePoints(Circle& circle, double x1, double y1, double x2, double y2, double x3, double y3)
{
    const double d12 = PointDistance(x1, y1, x2, y2);
    const double d13 = PointDistance(x1, y1, x3, y3);
    const double d32 = PointDistance(x3, y3, x2, y2);
    // The denominator is twice the triangle's signed area, so radius = d12*d13*d32/(4*area).
    // Example: (0,0), (2,0), (0,2) give m = 0.125, radius = 2*2*2.828*0.125 = 1.414 and centre (1,
    // 1).
    const double m = 0.5 / (x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2));
    circle.radius = d12 * d13 * d32 * std::fabs(m);
    circle.xc = m * CircleCentreSum(x1, x2, x3, y1, y2, y3);
    circle.yc = -m * CircleCentreSum(y1, y2, y3, x1, x2, x3);
}

void ConvertCurveToB(MaterialRecord& record)
{
    record.M2 = record.M2 - record.H2;
    record.M3 = record.M3 - record.H3;
    record.M4 = record.M4 - record.H4;
    // Both forms set Mc to -Hc; only the magnetization form also subtracts each point's H from its
    // M.
    record.Mc = -record.Hc;
}

MaterialRecord InductionCurveOf(MaterialRecord record, CurveForm form)
{
    if (form == CurveForm::Magnetization) {
        ConvertCurveToB(record);
    } else {
        record.Mc = -record.Hc;
    }
    return record;
}

namespace {

// Upper half of `circle` at H: radicand in double rounded to float, float
// square root, root plus centre ordinate in double rounded to float.
float UpperArc(const Circle& circle, float H)
{
    const double dx = static_cast<double>(H) - circle.xc;
    // An H outside the circle's horizontal span makes the radicand negative and the float root
    // NaN.
    const auto radicand = static_cast<float>(circle.radius * circle.radius - dx * dx);
    const float root = std::sqrt(radicand);
    return static_cast<float>(static_cast<double>(root) + circle.yc);
}

}  // namespace

float MagnetCurveB(const MaterialRecord& rec, float H)
{
    // The tests run in order, so an H at or below H4 takes the first straight piece before the H2
    // test is reached.
    if (H <= static_cast<float>(rec.H4)) {
        const std::int32_t drop = rec.Br - rec.M4;
        return static_cast<float>(rec.Br) - H * static_cast<float>(drop) / static_cast<float>(rec.H4);
    }
    if (H >= static_cast<float>(rec.H2)) {
        const std::int32_t dm = rec.Mc - rec.M2;
        const std::int32_t dh = rec.Hc - rec.H2;
        return static_cast<float>(rec.M2) +
               (H - static_cast<float>(rec.H2)) * static_cast<float>(dm) / static_cast<float>(dh);
    }
    Circle circle;
    CircleThroughThreePoints(circle, rec.H4, rec.M4, rec.H3, rec.M3, rec.H2, rec.M2);
    return UpperArc(circle, H);
}

float SteelCurveB(float H)
{
    if (H <= 6.25f) {
        return H * 13500.0f / 6.25f;
    }
    // Example: H = 81.25 gives 15400 + 50*100/100 = 15450.
    if (31.25f <= H && H < 131.25f) {
        return 15400.0f + (H - 31.25f) * (15500.0f - 15400.0f) / (131.25f - 31.25f);
    }
    if (H >= 131.25f) {
        return 15500.0f + (H - 131.25f) * (15600.0f - 15500.0f) / (231.25f - 131.25f);
    }
    Circle circle;
    CircleThroughThreePoints(circle, 6.25f, 13500.0f, 12.5f, 14500.0f, 31.25f, 15400.0f);
    return UpperArc(circle, H);
}

namespace {

// Crossing of M = s*H with the line through (0, Br) and (H4, M4).
float FirstSegmentH(const MaterialRecord& rec, float s)
{
    // From M = Br + H*(M4 - Br)/H4 set equal to s*H: H = H4*Br/(s*H4 - M4 + Br).
    const std::int32_t num = rec.H4 * rec.Br;
    return static_cast<float>(num) /
           ((s * static_cast<float>(rec.H4) - static_cast<float>(rec.M4)) + static_cast<float>(rec.Br));
}

// Crossing of M = s*H with the line through (H2, M2) and (Hc, 0).
float LastSegmentH(const MaterialRecord& rec, float s)
{
    // From M = M2*(Hc - H)/(Hc - H2) set equal to s*H: H = Hc*M2/(s*(Hc - H2) + M2).
    const std::int32_t num = rec.Hc * rec.M2;
    return static_cast<float>(num) /
           ((static_cast<float>(rec.M2) - s * static_cast<float>(rec.H2)) + s * static_cast<float>(rec.Hc));
}

// Larger crossing of M = s*H with the circle through the three middle points,
// the circle formed from integer terms of the record. Returns false when the
// line misses the circle.
bool ArcH(const MaterialRecord& rec, float s, float& H)
{
    const std::int32_t H2 = rec.H2, M2 = rec.M2, H3 = rec.H3, M3 = rec.M3, H4 = rec.H4, M4 = rec.M4;
    const std::int32_t den = 2 * ((H4 - H3) * (M3 - M2) - (M4 - M3) * (H3 - H2));
    const std::int32_t A1 = H3 * H3 - H4 * H4 + M3 * M3 - M4 * M4;
    const std::int32_t A2 = M3 * M3 - M2 * M2 + H3 * H3 - H2 * H2;
    const std::int32_t A3 = H2 * H2 - H3 * H3 + M2 * M2 - M3 * M3;
    const std::int32_t A4 = M4 * M4 - M3 * M3 + H4 * H4 - H3 * H3;
    const std::int32_t Q = M4 * M4 + H4 * H4;

    const auto f = [](std::int32_t v) { return static_cast<float>(v); };
    const float xc = -(f(A1) * f(M3 - M2) + f(A2) * f(M4 - M3)) / f(den);
    const float yc = -(f(A3) * f(H4 - H3) + f(A4) * f(H3 - H2)) / f(den);
    // The bracket expands to (H4 - xc)^2 + (M4 - yc)^2, so R is the centre's distance to (H4, M4).
    const float R = std::sqrt((yc * yc + xc * xc) + (f(Q) - 2.0f * yc * f(M4) - 2.0f * xc * f(H4)));

    // Putting M = s*H into (H - xc)^2 + (M - yc)^2 = R^2 gives a*H^2 + b*H + c = 0 with these
    // coefficients.
    const float a = 1.0f + s * s;
    const float b = -(2.0f * xc + (2.0f * s) * yc);
    const float c = -((R * R - xc * xc) - yc * yc);
    const float disc = b * b - 4.0f * a * c;
    if (!(disc >= 0.0f)) {
        return false;
    }
    // With a >= 1, the plus sign gives the larger root.
    H = (-b + std::sqrt(disc)) / (2.0f * a);
    return true;
}

}  // namespace

OperatingPoint FindOperatingPoint(const MaterialRecord& rec, float s)
{
    const auto q4 = static_cast<float>(rec.M4 / rec.H4);
    const auto q2 = static_cast<float>(rec.M2 / rec.H2);

    // Each test that holds overrides the one before; the last segment wins
    // where both straight pieces qualify (q4 <= s <= q2).
    float H = 0.0f;
    if (q2 >= s) {
        H = LastSegmentH(rec, s);
    } else if (s >= q4) {
        H = FirstSegmentH(rec, s);
    } else if (q4 > s && s > q2) {
        if (!ArcH(rec, s, H)) {
            H = LastSegmentH(rec, s);
            // A last-segment crossing outside [H2, Hc] falls back to the first segment.
            if (!(H >= static_cast<float>(rec.H2) && H <= static_cast<float>(rec.Hc))) {
                H = FirstSegmentH(rec, s);
            }
        }
    } else {
        // Reached only when a comparison involves NaN, since otherwise one of the three tests
        // holds.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return OperatingPoint{nan, nan, false};
    }
    return OperatingPoint{H, H * s, true};
}

OperatingPoint FindWorkingPoint(const MaterialRecord& record, float s)
{
    // Rejects zero, negative, NaN and infinite slopes before searching.
    if (s > 0.0f && std::isfinite(s)) {
        const OperatingPoint point = FindOperatingPoint(record, s);
        if (point.found && std::isfinite(point.H) && std::isfinite(point.M)) {
            return point;
        }
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return OperatingPoint{nan, nan, false};
}

float OperatingPointH(const MaterialRecord& record, float s)
{
    // Unlike FindWorkingPoint, neither the slope nor the result is checked.
    return FindOperatingPoint(record, s).H;
}

float OperatingPointM(const MaterialRecord& record, float s)
{
    return FindOperatingPoint(record, s).M;
}

}  // namespace korvex
