#include "core/elements/element_types.h"
#include "core/kernels/field_kernels.h"

#include <algorithm>
#include <array>

namespace korvex {
namespace {

using P = ElementParams;
using Check = ElementCheck;
using Found = std::optional<ElementCheck>;

// The widest segment, a full turn to four decimals, in single precision.
constexpr float kFullTurn = 6.2832f;

// ---- The grid axes.

constexpr GridAxisFields kRadius{&P::r_beg, &P::r_end, &P::step_r};
constexpr GridAxisFields kHeight{&P::z_beg, &P::z_end, &P::step_z};
constexpr GridAxisFields kX1{&P::X1_beg, &P::X1_end, &P::step_X1};
constexpr GridAxisFields kY1{&P::Y1_beg, &P::Y1_end, &P::step_Y1};

// The step of an axis: above 0 and within the range, which also refuses an
// empty range.
bool StepFits(const P& p, GridAxisFields axis)
{
    return !(p.*axis.step <= 0.0f || p.*axis.step > p.*axis.end - p.*axis.beg);
}

// The radius axis: beg < end, beg >= 0, then the step.
Found CheckRadiusAxis(const P& p)
{
    if (p.r_beg >= p.r_end) {
        return Check::FirstAxisEmpty;
    }
    if (p.r_beg < 0.0f) {
        return Check::FirstAxisNegative;
    }
    return StepFits(p, kRadius) ? std::nullopt : Found(Check::FirstAxisStep);
}

// The second axis: beg < end, then the step.
Found CheckSecondAxis(const P& p, GridAxisFields axis)
{
    if (p.*axis.beg >= p.*axis.end) {
        return Check::SecondAxisEmpty;
    }
    return StepFits(p, axis) ? std::nullopt : Found(Check::SecondAxisStep);
}

// ---- The dimension tests of each type.

Found NoType(const P& /*params*/)
{
    return Check::MagnetSizeNotPositive;
}

// The rings: the diameters, the grid, then the height. A radially or
// diametrically magnetized ring needs a bore; the axially magnetized one
// without is a solid cylinder.
Found CheckRing(const P& p, bool boreRequired)
{
    if (p.d >= p.D) {
        return Check::InnerNotBelowOuter;
    }
    if (p.d < 0.0f) {
        return Check::InnerNegative;
    }
    if (boreRequired && p.d == 0.0f) {
        return Check::NoBore;
    }
    if (const Found f = CheckRadiusAxis(p)) {
        return f;
    }
    if (const Found f = CheckSecondAxis(p, kHeight)) {
        return f;
    }
    return p.H <= 0.0f ? Found(Check::HeightNotPositive) : std::nullopt;
}

Found CheckAxialRing(const P& p)
{
    return CheckRing(p, false);
}

Found CheckRingWithBore(const P& p)
{
    return CheckRing(p, true);
}

// The sizes first. The X1 axis is not tested for beg >= end: its step test
// refuses an empty range all the same.
Found CheckPlate(const P& p)
{
    if (p.A <= 0.0f || p.B <= 0.0f) {
        return Check::MagnetSizeNotPositive;
    }
    if (p.H <= 0.0f) {
        return Check::HeightNotPositive;
    }
    if (!StepFits(p, kX1)) {
        return Check::FirstAxisStep;
    }
    return CheckSecondAxis(p, kY1);
}

// A segment wider than a full ring has no meaning, and its kernel's cost
// grows with fi_c; 6.2832 lets a full ring typed to four decimals pass. The
// order of R1 and R2 is not tested.
Found CheckSegment(const P& p)
{
    if (p.d <= 0.0f || p.D <= 0.0f) {
        return Check::MagnetSizeNotPositive;
    }
    if (p.H <= 0.0f) {
        return Check::HeightNotPositive;
    }
    if (p.fi_c <= 0.0f || p.fi_c > kFullTurn) {
        return Check::AngleOutsideTurn;
    }
    if (const Found f = CheckRadiusAxis(p)) {
        return f;
    }
    return CheckSecondAxis(p, kHeight);
}

// Sizes that make no magnet first, then sizes too large for the line sums'
// counters (the kernel's own test, so the limit is exact); a top wider than
// the base leaves the sums over the slanted edges empty.
Found CheckTrapezoid(const P& p)
{
    if (p.a <= 0.0f || p.b <= 0.0f || p.c < 0.0f) {
        return Check::MagnetSizeNotPositive;
    }
    if (p.H <= 0.0f) {
        return Check::HeightNotPositive;
    }
    if (p.F < p.a) {
        return Check::TotalHeightBelowRectangle;
    }
    if (!TrapezoidCountable(p.a, p.b, p.c, p.F)) {
        return Check::SizeBeyondSampleCounter;
    }
    if (p.c > p.b) {
        return Check::TopWiderThanBase;
    }
    if (p.X1_beg >= p.X1_end) {
        return Check::FirstAxisEmpty;
    }
    if (!StepFits(p, kX1)) {
        return Check::FirstAxisStep;
    }
    return CheckSecondAxis(p, kY1);
}

// ---- The inputs of each type, in the order the dialog asks for them.

constexpr ElementInput kRingInputs[] = {
    {"d", &P::d},           {"D", &P::D},         {"H", &P::H},         {"r_beg", &P::r_beg},   {"r_end", &P::r_end},
    {"step_r", &P::step_r}, {"z_beg", &P::z_beg}, {"z_end", &P::z_end}, {"step_z", &P::step_z},
};
constexpr ElementInput kDiametricRingInputs[] = {
    {"d", &P::d},           {"D", &P::D},         {"H", &P::H},         {"r_beg", &P::r_beg},   {"r_end", &P::r_end},
    {"step_r", &P::step_r}, {"z_beg", &P::z_beg}, {"z_end", &P::z_end}, {"step_z", &P::step_z}, {"fi_a", &P::fi_a},
};
constexpr ElementInput kPlateInputs[] = {
    {"A", &P::A},           {"B", &P::B},           {"H", &P::H},
    {"X1_beg", &P::X1_beg}, {"X1_end", &P::X1_end}, {"step_X1", &P::step_X1},
    {"Y1_beg", &P::Y1_beg}, {"Y1_end", &P::Y1_end}, {"step_Y1", &P::step_Y1},
    {"Z1", &P::Z1},
};
// The segment keeps its radii R1 and R2 in d and D.
constexpr ElementInput kSegmentInputs[] = {
    {"R1", &P::d},        {"R2", &P::D},          {"H", &P::H},           {"fi_c", &P::fi_c},
    {"r_beg", &P::r_beg}, {"r_end", &P::r_end},   {"step_r", &P::step_r}, {"z_beg", &P::z_beg},
    {"z_end", &P::z_end}, {"step_z", &P::step_z}, {"fi_a", &P::fi_a},
};
constexpr ElementInput kTrapezoidInputs[] = {
    {"a", &P::a},
    {"b", &P::b},
    {"c", &P::c},
    {"H", &P::H},
    {"F", &P::F},
    {"X1_beg", &P::X1_beg},
    {"X1_end", &P::X1_end},
    {"step_X1", &P::step_X1},
    {"Y1_beg", &P::Y1_beg},
    {"Y1_end", &P::Y1_end},
    {"step_Y1", &P::step_Y1},
    {"Z1", &P::Z1},
};

using T = ElementType;
using G = ElementGrid;

// One entry per type, in the chooser's order.
const std::array<ElementTypeDescription, kElementTypeCount> kElementTypeTable{{
    {T::AxialRing, kRingInputs, G::Cylindrical, 2, CheckAxialRing},
    {T::RadialRing, kRingInputs, G::Cylindrical, 2, CheckRingWithBore},
    {T::DiametricRing, kDiametricRingInputs, G::Cylindrical, 3, CheckRingWithBore},
    {T::Plate, kPlateInputs, G::Cartesian, 3, CheckPlate},
    {T::Segment, kSegmentInputs, G::Cylindrical, 3, CheckSegment},
    {T::Trapezoid, kTrapezoidInputs, G::Cartesian, 3, CheckTrapezoid},
}};

const ElementTypeDescription kNoType{T::None, {}, G::Cylindrical, 0, NoType};

}  // namespace

ElementType ElementTypeOfCode(int code)
{
    return code >= 1 && code <= kElementTypeCount ? kElementTypeTable[static_cast<std::size_t>(code - 1)].type
                                                  : ElementType::None;
}

GridAxisFields FirstAxisOf(ElementGrid grid)
{
    return grid == ElementGrid::Cartesian ? kX1 : kRadius;
}

GridAxisFields SecondAxisOf(ElementGrid grid)
{
    return grid == ElementGrid::Cartesian ? kY1 : kHeight;
}

const ElementTypeDescription& Describe(ElementType type)
{
    const auto* found = std::find_if(kElementTypeTable.begin(), kElementTypeTable.end(),
                                     [type](const ElementTypeDescription& d) { return d.type == type; });
    return found != kElementTypeTable.end() ? *found : kNoType;
}

std::optional<ElementCheck> CheckElementDimensions(ElementType type, const ElementParams& params)
{
    return Describe(type).check(params);
}

void AssignInputValues(ElementType type, std::span<const float> values, ElementParams& params)
{
    const std::span<const ElementInput> inputs = Describe(type).inputs;
    for (std::size_t i = 0; i < inputs.size() && i < values.size(); ++i) {
        params.*inputs[i].field = values[i];
    }
}

}  // namespace korvex
