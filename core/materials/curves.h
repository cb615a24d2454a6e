// Curve models of the calculation core and the operating point on a load line.
//
// A material's curve (4*pi*M form, or induction form after ConvertCurveToB) is
// three pieces: the segment (0, Br)-(H4, M4), the arc of the circle through
// (H4, M4), (H3, M3), (H2, M2), and the segment (H2, M2)-(Hc, Mc).
//
// Precision is part of the contract: every function below performs exactly the
// float, double and 32-bit integer steps documented beside it, in the order
// written, and the translation unit is built with -ffp-contract=off. Changing a
// float to a double or reordering a sum changes results that are checked bit
// for bit.
#pragma once

#include "core/materials/material_record.h"

#include <cstdint>

namespace korvex {

struct Circle {
    double xc = 0.0;  // centre abscissa
    double yc = 0.0;  // centre ordinate
    double radius = 0.0;
};

// sqrt((x1 - x2)^2 + (y1 - y2)^2) in double.
double PointDistance(double x1, double y1, double x2, double y2);

// s1*(b2 - b3) + s2*(b3 - b1) + s3*(b1 - b2) with si = ai^2 + bi^2, evaluated
// as (s1*b2 + s2*b3 + s3*b1) - (s1*b3 + s2*b1 + s3*b2), double.
double CircleCentreSum(double a1, double a2, double a3, double b1, double b2, double b3);

// The circle through three points, all in double. Collinear points give a
// division by zero; no catalogue record has them.
void CircleThroughThreePoints(Circle& circle, double x1, double y1, double x2, double y2, double x3, double y3);

// 4*pi*M form -> induction form, in place, 32-bit integers:
// M2 -= H2, M3 -= H3, M4 -= H4, Mc = -Hc. Apply at most once to a copy.
void ConvertCurveToB(MaterialRecord& record);

// The form a record's curve is in. The record itself does not say; whoever
// hands one over says which it is.
enum class CurveForm : std::uint8_t {
    Magnetization,  // 4*pi*M(H), as the catalogue gives it
    Induction,      // B(H), after ConvertCurveToB
};

// The induction form of `record`, a record in `form` of which only the eight
// curve values are read: a 4*pi*M record goes through ConvertCurveToB; an
// induction record gets Mc = -Hc, as ConvertCurveToB left it.
MaterialRecord InductionCurveOf(MaterialRecord record, CurveForm form);

// Ordinate of the curve of `record` at H (float). The arc is always the upper
// half of its circle.
float MagnetCurveB(const MaterialRecord& record, float H);

// The soft-steel magnetization curve B(H) through (6.25, 13500), (12.5, 14500),
// (31.25, 15400), (131.25, 15500), (231.25, 15600); a line through the origin
// below 6.25 Oe and continued without limit beyond the last point. Between
// 6.25 and 31.25 Oe it is the upper half of the circle through the first three
// points, which jumps above 6.25 Oe because the first point lies on the lower
// half: that is the curve the radial-gap results were calibrated with.
float SteelCurveB(float H);

// The working point: the crossing of the load line M = s*H (s > 0) with the
// 4*pi*M curve of `record` (Mc is not read; the last segment ends at (Hc, 0)).
// The piece is chosen with the truncating integer quotients M4/H4 and M2/H2.
//
// Where those quotients select the arc although the load line passes beside
// its circle (negative discriminant; e.g. "25БА150" for 1 < s < 1.736), the
// working point is the crossing of the load line with the straight segment it
// actually meets: the last segment when that crossing lies in [H2, Hc], the
// first segment otherwise. So every catalogue grade has a finite working point
// on its curve for every s > 0. A slope that is not a number has no working
// point: found is false and H, M are NaN.
struct OperatingPoint {
    float H = 0.0f;  // Oe
    float M = 0.0f;  // 4*pi*M, Gs
    bool found = false;
};
OperatingPoint FindOperatingPoint(const MaterialRecord& record, float s);

// The working point of a calculation: FindOperatingPoint when the load
// line's slope is positive and finite and the point found is finite, else
// none (found false, H and M NaN). A slope that is not positive puts the
// crossing of the curve's continued lines in the wrong quadrant: an element
// whose centre component N is 0 or below about 6e-8 has the slope
// tan(atan(1/N)) = tan(1.5707964) = -2.29e7 in single precision, an assembly
// whose load-line angle rounds to 90 degrees tan(1.5707964) + 1. Slopes
// that the curve model meets by its own choice of piece (КС37 at s = 2 on
// its first segment's line continued) keep their points.
OperatingPoint FindWorkingPoint(const MaterialRecord& record, float s);

// H and 4*pi*M of FindOperatingPoint.
float OperatingPointH(const MaterialRecord& record, float s);
float OperatingPointM(const MaterialRecord& record, float s);

}  // namespace korvex
