// The six element types, each described once (kElementTypeTable in
// element_types.cpp): its inputs by name in the order the element dialog
// asks for them, the axes of its grid, how many tables it fills, and its
// dimension tests over the named ElementParams fields, returning which test
// failed. The dialog turns a failed test into its message and an input into
// a box with its label; nothing here knows a window.
//
// Sizes in mm, angles in radians; every comparison and difference of the
// tests is single precision.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace korvex {

// The element types in the order of the element chooser; each value is the
// type's number, 0 while none is chosen.
enum class ElementType : std::int32_t {
    None = 0,
    AxialRing = 1,      // axially magnetized ring (d = 0: a solid cylinder)
    RadialRing = 2,     // radially magnetized ring
    DiametricRing = 3,  // diametrically magnetized ring
    Plate = 4,          // plate magnetized along Z
    Segment = 5,        // radially magnetized segment of a ring
    Trapezoid = 6,      // trapezoidal magnet
};

inline constexpr int kElementTypeCount = 6;

// The type of chooser number `code` (1 to 6); None for any other number.
ElementType ElementTypeOfCode(int code);

// Which dimension test refused the entered values.
enum class ElementCheck : std::uint8_t {
    // A size that makes no magnet.
    MagnetSizeNotPositive,      // A, B (plate), R1, R2 (segment), a, b (trapezoid) <= 0; c (trapezoid) < 0
    HeightNotPositive,          // H <= 0
    AngleOutsideTurn,           // fi_c <= 0 or fi_c above a full turn, 6.2832
    TotalHeightBelowRectangle,  // F < a
    // A size whose samples every 0.01 mm a 32-bit counter cannot count: the
    // trapezoid's a, F - a, b/2 or c/2 of about 2*10^7 mm or more
    // (TrapezoidCountable); the kernel would give no value anywhere.
    SizeBeyondSampleCounter,
    // Sizes that do not fit together.
    InnerNotBelowOuter,  // d >= D
    InnerNegative,       // d < 0
    NoBore,              // d = 0 for a ring magnetized radially or diametrically
    TopWiderThanBase,    // c > b
    // A grid axis without two values: the first axis (r or X1), the second
    // (z or Y1). "Step" is step <= 0 or step > end - beg, which also refuses
    // an empty range.
    FirstAxisEmpty,     // beg >= end
    FirstAxisNegative,  // r_beg < 0: radii start at the axis
    FirstAxisStep,
    SecondAxisEmpty,
    SecondAxisStep,
};

// The parameters of one element calculation: 24 floats in this order,
// millimetres and radians, named as the element dialog's labels name them.
// A dialog fills the fields of its element type; the others stay 0. The
// segment (type 5) keeps its radii R1 and R2 in d and D.
struct ElementParams {
    float d = 0.0f;
    float D = 0.0f;
    float H = 0.0f;
    float r_beg = 0.0f;
    float r_end = 0.0f;
    float step_r = 0.0f;
    float z_beg = 0.0f;
    float z_end = 0.0f;
    float step_z = 0.0f;
    float fi_a = 0.0f;
    float A = 0.0f;
    float B = 0.0f;
    float X1_beg = 0.0f;
    float X1_end = 0.0f;
    float step_X1 = 0.0f;
    float Y1_beg = 0.0f;
    float Y1_end = 0.0f;
    float step_Y1 = 0.0f;
    float Z1 = 0.0f;
    float fi_c = 0.0f;
    float F = 0.0f;
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
};
static_assert(sizeof(ElementParams) == 24 * sizeof(float));

using ElementField = float ElementParams::*;

// One input of a type: its name as the dialog's label names it ("R1" is the
// segment's d) and the field it goes to.
struct ElementInput {
    const char* name;
    ElementField field;
};

// The grid of a type: r by z about the magnet's axis ("Z \ R") or X1 by Y1
// in a plane z = Z1 ("Y \ X").
enum class ElementGrid : std::uint8_t { Cylindrical, Cartesian };

// The three fields of one grid axis.
struct GridAxisFields {
    ElementField beg;
    ElementField end;
    ElementField step;
};
GridAxisFields FirstAxisOf(ElementGrid grid);   // r or X1
GridAxisFields SecondAxisOf(ElementGrid grid);  // z or Y1

struct ElementTypeDescription {
    ElementType type = ElementType::None;
    std::span<const ElementInput> inputs;  // in the order they are asked for
    ElementGrid grid = ElementGrid::Cylindrical;
    // 2: Hr and Hz; 3: Hr, Hz and H_fi, or Hx, Hy and Hz (result files and
    // tables, in this order).
    int tableCount = 0;
    // The dimension tests in their order: the first that fails.
    std::optional<ElementCheck> (*check)(const ElementParams& params) = nullptr;
};

// The description of `type`; for None (or any value that is no type) one
// without inputs or tables, whose test refuses everything.
const ElementTypeDescription& Describe(ElementType type);

// The type's dimension tests over the fields `params` holds.
std::optional<ElementCheck> CheckElementDimensions(ElementType type, const ElementParams& params);

// Copies values[i] onto the field of input i, for each of the type's inputs;
// every other field keeps its value. `values` holds at least as many values
// as the type has inputs.
void AssignInputValues(ElementType type, std::span<const float> values, ElementParams& params);

}  // namespace korvex
