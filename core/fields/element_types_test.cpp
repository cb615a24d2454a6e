/*
 * Tests for the element-type catalogue and its dimension checks. ElementTypeOfCode turns a chooser
 * code into a type. Describe gives that type's input names, grid kind and table count.
 * AssignInputValues copies a list of values onto the type's fields of ElementParams, and
 * CheckElementDimensions returns the first refusal or nullopt. The parameterized cases each fix
 * one expected outcome, so cases with several bad inputs pin down the order of the checks. The
 * trapezoid counter cases test each size at its largest accepted float and at one float more, and
 * a separate test shows that ComputeTrapezoidField agrees with those limits.
 */
#include "core/fields/element_types.h"
#include "core/fields/field_kernels.h"
#include "core/fields/stop_signal.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace korvex {
namespace {

// ------------------------------------------------------------ the types

TEST(ElementTypes, ChooserNumbersAreTheTypesInOrder)
{
    // Zero, 7 and a negative code fall outside the chooser and all map to None rather than to any
    // real type.
    EXPECT_EQ(ElementTypeOfCode(0), ElementType::None);
    EXPECT_EQ(ElementTypeOfCode(7), ElementType::None);
    EXPECT_EQ(ElementTypeOfCode(-1), ElementType::None);
    // Each accepted code is the enum's own integer value, and Describe returns the entry of that
    // same type, so the description table is indexed in type order.
    for (int code = 1; code <= kElementTypeCount; ++code) {
        const ElementType type = ElementTypeOfCode(code);
        EXPECT_EQ(static_cast<int>(type), code);
        EXPECT_EQ(Describe(type).type, type) << "type " << code;
    }
}

// One expected row of the catalogue: the chooser code, the input names in their order, the grid
// kind and the number of tables.
struct DescriptionCase {
    int code;
    std::vector<std::string> inputs;
    ElementGrid grid;
    int tables;
};

// GoogleTest prints a failing parameter with this, so a failure names only the type code, not the
// whole row.
void PrintTo(const DescriptionCase& c, std::ostream* os)
{
    *os << "type " << c.code;
}

class ElementDescription : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(ElementDescription, NamesItsInputsGridAndTables)
{
    const DescriptionCase& c = GetParam();
    const ElementTypeDescription& d = Describe(ElementTypeOfCode(c.code));
    // The names are collected in Describe's order, so a right set of names in a wrong order still
    // fails.
    std::vector<std::string> names;
    for (const ElementInput& input : d.inputs) {
        names.emplace_back(input.name);
    }
    EXPECT_EQ(names, c.inputs);
    EXPECT_EQ(d.grid, c.grid);
    EXPECT_EQ(d.tableCount, c.tables);
}

// Types 1 and 2 share these nine inputs; type 3 appends fi_a. The segment uses R1 and R2 in place
// of d and D.
const std::vector<std::string> kRingNames{"d", "D", "H", "r_beg", "r_end", "step_r", "z_beg", "z_end", "step_z"};

// Types 1 and 2 have two tables and types 3 to 6 have three. Types 4 and 6 use the Cartesian grid,
// and all the others use the cylindrical one.
INSTANTIATE_TEST_SUITE_P(
    AllTypes, ElementDescription,
    ::testing::Values(
        DescriptionCase{1, kRingNames, ElementGrid::Cylindrical, 2},
        DescriptionCase{2, kRingNames, ElementGrid::Cylindrical, 2},
        DescriptionCase{3,
                        {"d", "D", "H", "r_beg", "r_end", "step_r", "z_beg", "z_end", "step_z", "fi_a"},
                        ElementGrid::Cylindrical,
                        3},
        DescriptionCase{4,
                        {"A", "B", "H", "X1_beg", "X1_end", "step_X1", "Y1_beg", "Y1_end", "step_Y1", "Z1"},
                        ElementGrid::Cartesian,
                        3},
        DescriptionCase{5,
                        {"R1", "R2", "H", "fi_c", "r_beg", "r_end", "step_r", "z_beg", "z_end", "step_z", "fi_a"},
                        ElementGrid::Cylindrical,
                        3},
        DescriptionCase{6,
                        {"a", "b", "c", "H", "F", "X1_beg", "X1_end", "step_X1", "Y1_beg", "Y1_end", "step_Y1", "Z1"},
                        ElementGrid::Cartesian,
                        3}));

// FirstAxisOf and SecondAxisOf return member pointers into ElementParams. The cylindrical grid
// runs r, then z; the Cartesian grid runs X1, then Y1.
TEST(ElementTypes, GridAxesAreTheirFields)
{
    EXPECT_EQ(FirstAxisOf(ElementGrid::Cylindrical).beg, &ElementParams::r_beg);
    EXPECT_EQ(FirstAxisOf(ElementGrid::Cylindrical).step, &ElementParams::step_r);
    EXPECT_EQ(SecondAxisOf(ElementGrid::Cylindrical).end, &ElementParams::z_end);
    EXPECT_EQ(FirstAxisOf(ElementGrid::Cartesian).end, &ElementParams::X1_end);
    EXPECT_EQ(SecondAxisOf(ElementGrid::Cartesian).beg, &ElementParams::Y1_beg);
    EXPECT_EQ(SecondAxisOf(ElementGrid::Cartesian).step, &ElementParams::step_Y1);
}

// None and the out-of-range value 7 both describe as None, with no inputs and no tables. The
// dimension check refuses them with MagnetSizeNotPositive, so an unknown type can never pass to a
// calculation.
TEST(ElementTypes, NoTypeIsRefused)
{
    for (const ElementType type : {ElementType::None, static_cast<ElementType>(7)}) {
        EXPECT_EQ(Describe(type).type, ElementType::None);
        EXPECT_TRUE(Describe(type).inputs.empty());
        EXPECT_EQ(Describe(type).tableCount, 0);
        EXPECT_EQ(CheckElementDimensions(type, ElementParams{}), ElementCheck::MagnetSizeNotPositive);
    }
}

// ------------------------------------------------------------ dimension tests

struct DimensionCase {
    // A label for the failure message; `values` fill the type's inputs in Describe's order.
    const char* what;
    int type;
    std::vector<float> values;          // in the order of the type's inputs
    std::optional<ElementCheck> check;  // nullopt: calculated
};

void PrintTo(const DimensionCase& c, std::ostream* os)
{
    *os << "type " << c.type << ": " << c.what;
}

class DimensionTests : public ::testing::TestWithParam<DimensionCase> {};

// Only one check is expected per case, so when several inputs are bad the case fixes which check
// the code applies first.
TEST_P(DimensionTests, GiveTheFirstFailingTest)
{
    const DimensionCase& c = GetParam();
    // Fields beyond the type's own hold what an earlier calculation left there.
    std::array<float, 24> earlier{};
    // The 24 floats are filled with -1 and bit_cast into ElementParams, which needs ElementParams
    // to be exactly 24 floats of trivially copyable data. A check that read a field outside the
    // type's inputs would then see -1 there.
    earlier.fill(-1.0f);
    auto params = std::bit_cast<ElementParams>(earlier);
    const ElementType type = ElementTypeOfCode(c.type);
    AssignInputValues(type, c.values, params);
    const std::optional<ElementCheck> check = CheckElementDimensions(type, params);
    // The message shows the refusal's integer value, or "accepted" when the check gave nullopt.
    EXPECT_EQ(check, c.check) << (check ? std::to_string(static_cast<int>(*check)) : std::string("accepted"));
}

using C = ElementCheck;
// The float just above 2, that is 2 + 2^-22. With r_beg = 0 and r_end = 2 it makes the step exceed
// the range by one unit in the last place.
constexpr float kNextAbove2 = 0x1.000002p+1f;

//                      d  D   H  r_beg r_end step_r z_beg z_end step_z
const std::vector<float> kRing{4, 10, 4, 0, 7, 3.5f, 0, 2.5f, 2.5f};

// Returns a changed copy, so nested calls change several slots of one base list without touching
// the shared constants.
std::vector<float> With(std::vector<float> v, std::size_t slot, float value)
{
    v[slot] = value;
    return v;
}

// An axial ring accepts d = 0 as a solid cylinder, while the radial and diametric rings refuse it
// with NoBore. A step equal to the whole range is accepted. A negative z_beg is accepted, but a
// negative r_beg is refused even ahead of H = 0. fi_a is never checked.
INSTANTIATE_TEST_SUITE_P(
    Rings, DimensionTests,
    ::testing::Values(
        DimensionCase{"valid", 1, kRing, std::nullopt},
        DimensionCase{"d = 0 is a solid cylinder", 1, With(kRing, 0, 0.0f), std::nullopt},
        DimensionCase{"d = 0", 2, With(kRing, 0, 0.0f), C::NoBore},
        DimensionCase{"d = 0", 3, With(kRing, 0, 0.0f), C::NoBore},
        DimensionCase{"d = D", 1, With(kRing, 0, 10.0f), C::InnerNotBelowOuter},
        DimensionCase{"d < 0", 1, With(kRing, 0, -1.0f), C::InnerNegative},
        DimensionCase{"H = 0", 1, With(kRing, 2, 0.0f), C::HeightNotPositive},
        DimensionCase{"d = D and H = 0: the balance first", 2, With(With(kRing, 0, 10.0f), 2, 0.0f),
                      C::InnerNotBelowOuter},
        DimensionCase{"H = 0 and r_beg < 0: the balance first", 1, With(With(kRing, 2, 0.0f), 3, -1.0f),
                      C::FirstAxisNegative},
        DimensionCase{"r_beg = r_end", 1, With(kRing, 3, 7.0f), C::FirstAxisEmpty},
        DimensionCase{"step_r = r_end - r_beg", 1, With(kRing, 5, 7.0f), std::nullopt},
        DimensionCase{"step_r above r_end - r_beg", 1, With(With(kRing, 4, 2.0f), 5, kNextAbove2), C::FirstAxisStep},
        // 0.3 - 0.1 is 0.20000002 in single precision, above 0.2; in double
        // it is below 0.2 and the step would be refused.
        DimensionCase{"step_r = 0.2 over 0.1 to 0.3", 3, With(With(With(kRing, 3, 0.1f), 4, 0.3f), 5, 0.2f),
                      std::nullopt},
        DimensionCase{"step_r = 0", 3, With(kRing, 5, 0.0f), C::FirstAxisStep},
        DimensionCase{"z_beg < 0 is allowed", 1, With(kRing, 6, -2.5f), std::nullopt},
        DimensionCase{"z_beg = z_end", 1, With(kRing, 6, 2.5f), C::SecondAxisEmpty},
        DimensionCase{"step_z < 0", 2, With(kRing, 8, -1.0f), C::SecondAxisStep},
        DimensionCase{"step_z above z_end - z_beg", 2, With(kRing, 8, 3.0f), C::SecondAxisStep},
        DimensionCase{"fi_a is not tested", 3, {4, 10, 4, 0, 7, 3.5f, 0, 2.5f, 2.5f, -100.0f}, std::nullopt}));

//                       A   B   H  X1_beg X1_end step_X1 Y1_beg Y1_end step_Y1 Z1
const std::vector<float> kPlate{10, 20, 2, -5, 15, 10, 0, 3, 3, 1.5f};

// Unlike the ring and trapezoid cases, an empty first axis (X1_end = X1_beg = -5) is refused as
// FirstAxisStep, not FirstAxisEmpty. An empty second axis is still SecondAxisEmpty. Negative
// X1_beg and Z1 are accepted.
INSTANTIATE_TEST_SUITE_P(
    Plate, DimensionTests,
    ::testing::Values(DimensionCase{"valid", 4, kPlate, std::nullopt},
                      DimensionCase{"A = 0 and X1 reversed: the sizes first", 4, With(With(kPlate, 0, 0.0f), 4, -10.0f),
                                    C::MagnetSizeNotPositive},
                      DimensionCase{"B < 0", 4, With(kPlate, 1, -1.0f), C::MagnetSizeNotPositive},
                      DimensionCase{"H = 0", 4, With(kPlate, 2, 0.0f), C::HeightNotPositive},
                      DimensionCase{"X1_beg = X1_end", 4, With(kPlate, 4, -5.0f), C::FirstAxisStep},
                      DimensionCase{"step_X1 = 0", 4, With(kPlate, 5, 0.0f), C::FirstAxisStep},
                      DimensionCase{"Y1_beg = Y1_end", 4, With(kPlate, 6, 3.0f), C::SecondAxisEmpty},
                      DimensionCase{"step_Y1 above the range", 4, With(kPlate, 8, 4.0f), C::SecondAxisStep},
                      DimensionCase{"X1_beg < 0 and Z1 < 0 are allowed", 4, With(kPlate, 9, -7.0f), std::nullopt}));

//                         R1  R2  H  fi_c r_beg r_end step_r z_beg z_end step_z fi_a
const std::vector<float> kSegment{10, 20, 5, 1, 5, 25, 10, 0, 3, 3, 0.2f};
//                           a  b  c  H  F  X1_beg X1_end step_X1 Y1_beg Y1_end step_Y1 Z1
const std::vector<float> kTrapezoid{5, 10, 6, 4, 8, -2, 2, 2, 0, 3, 3, 3};

// For the segment, fi_c must lie above 0 and at most 6.2832. An angle outside that range is
// refused ahead of a negative r_beg. For the trapezoid, H = 0 is refused ahead of c > b, c > b
// ahead of an empty X1 axis, and c = 0, c = b and F = a are all accepted.
INSTANTIATE_TEST_SUITE_P(
    SegmentAndTrapezoid, DimensionTests,
    ::testing::Values(DimensionCase{"valid", 5, kSegment, std::nullopt},
                      DimensionCase{"R1 above R2 is not tested", 5, With(kSegment, 0, 30.0f), std::nullopt},
                      DimensionCase{"R1 = 0 and r_beg < 0: the sizes first", 5, With(With(kSegment, 0, 0.0f), 4, -1.0f),
                                    C::MagnetSizeNotPositive},
                      DimensionCase{"H = 0", 5, With(kSegment, 2, 0.0f), C::HeightNotPositive},
                      DimensionCase{"r_beg < 0", 5, With(kSegment, 4, -1.0f), C::FirstAxisNegative},
                      DimensionCase{"step_z above the range", 5, With(kSegment, 9, 4.0f), C::SecondAxisStep},
                      // fi_c from above 0 to a full turn typed to four decimals.
                      DimensionCase{"fi_c = 0", 5, With(kSegment, 3, 0.0f), C::AngleOutsideTurn},
                      DimensionCase{"fi_c < 0", 5, With(kSegment, 3, -1.0f), C::AngleOutsideTurn},
                      DimensionCase{"fi_c a full turn to four decimals", 5, With(kSegment, 3, 6.2832f), std::nullopt},
                      DimensionCase{"fi_c just above 6.2832", 5, With(kSegment, 3, std::nextafter(6.2832f, 7.0f)),
                                    C::AngleOutsideTurn},
                      DimensionCase{"fi_c = 50000", 5, With(kSegment, 3, 50000.0f), C::AngleOutsideTurn},
                      DimensionCase{"fi_c too wide and r_beg < 0: the sizes first", 5,
                                    With(With(kSegment, 3, 7.0f), 4, -1.0f), C::AngleOutsideTurn},
                      DimensionCase{"valid", 6, kTrapezoid, std::nullopt},
                      DimensionCase{"every size 0", 6, {0, 0, 0, 0, 0, -2, 2, 2, 0, 3, 3, 3}, C::MagnetSizeNotPositive},
                      DimensionCase{"a = 0", 6, With(kTrapezoid, 0, 0.0f), C::MagnetSizeNotPositive},
                      DimensionCase{"b < 0", 6, With(kTrapezoid, 1, -10.0f), C::MagnetSizeNotPositive},
                      DimensionCase{"c < 0", 6, With(kTrapezoid, 2, -1.0f), C::MagnetSizeNotPositive},
                      DimensionCase{"c = 0 is a triangle on a rectangle", 6, With(kTrapezoid, 2, 0.0f), std::nullopt},
                      DimensionCase{"H = 0", 6, With(kTrapezoid, 3, 0.0f), C::HeightNotPositive},
                      DimensionCase{"F below a", 6, With(kTrapezoid, 4, 4.0f), C::TotalHeightBelowRectangle},
                      DimensionCase{"F = a is a rectangle", 6, With(kTrapezoid, 4, 5.0f), std::nullopt},
                      DimensionCase{"c = b is a rectangle", 6, With(kTrapezoid, 2, 10.0f), std::nullopt},
                      DimensionCase{"c above b", 6, With(kTrapezoid, 2, 10.5f), C::TopWiderThanBase},
                      DimensionCase{"c above b and H = 0: the sizes first", 6,
                                    With(With(kTrapezoid, 2, 10.5f), 3, 0.0f), C::HeightNotPositive},
                      DimensionCase{"c above b and X1 reversed: c first", 6, With(With(kTrapezoid, 2, 10.5f), 6, -5.0f),
                                    C::TopWiderThanBase},
                      DimensionCase{"X1_beg = X1_end", 6, With(kTrapezoid, 6, -2.0f), C::FirstAxisEmpty},
                      DimensionCase{"step_Y1 = 0", 6, With(kTrapezoid, 10, 0.0f), C::SecondAxisStep}));

// ------------------------------------------------------------ the trapezoid's counters

// The trapezoid's line sums count their samples every 0.01 mm from a bound
// times 100 in single precision; past 2^31 counts the kernel has no value
// anywhere, so such a size is refused with the other sizes. Each case holds
// the largest accepted value of one bound alone (the others ordinary); one
// float more is refused. Times 100 in single precision: a = 21474834 gives
// 2147483392 and 21474836 gives 2^31; F - a = 21474833 from F = 21474838,
// b/2 = 21474834.
struct CounterLimitCase {
    // Labels the bound under test; the slots in `bumped` are raised together, one float each.
    const char* what;
    std::vector<float> largest;       // the largest accepted sizes
    std::vector<std::size_t> bumped;  // the slots that one float more refuses
};

// For "a", F is raised with a so F - a stays 0 and only a's counter is pushed. For "c/2", b is
// already at its own limit, so raising c past b tests the counter ahead of TopWiderThanBase.
const CounterLimitCase kCounterLimits[] = {
    {"a (F = a)", With(With(kTrapezoid, 0, 21474834.0f), 4, 21474834.0f), {0, 4}},
    {"F - a", With(kTrapezoid, 4, 21474838.0f), {4}},
    {"b/2", With(kTrapezoid, 1, 42949668.0f), {1}},
    // c above b among sizes too large to count: the counters first.
    {"c/2 (c = b)", With(With(kTrapezoid, 1, 42949668.0f), 2, 42949668.0f), {2}},
};

// std::nextafter toward infinity gives the next representable float, the smallest step that
// changes the value.
std::vector<float> OneFloatMore(const CounterLimitCase& c)
{
    std::vector<float> v = c.largest;
    for (const std::size_t slot : c.bumped) {
        v[slot] = std::nextafter(v[slot], std::numeric_limits<float>::infinity());
    }
    return v;
}

// Each limit gives two cases: accepted at its largest value, and SizeBeyondSampleCounter at one
// float more. The fixed cases after them show that H = 0 and F below a are refused ahead of the
// counters, and the counters ahead of c above b.
std::vector<DimensionCase> CounterLimitCases()
{
    std::vector<DimensionCase> cases;
    for (const CounterLimitCase& c : kCounterLimits) {
        cases.push_back({c.what, 6, c.largest, std::nullopt});
        cases.push_back({c.what, 6, OneFloatMore(c), C::SizeBeyondSampleCounter});
    }
    constexpr float kLargest = std::numeric_limits<float>::max();
    cases.push_back({"a = F = 10^30", 6, With(With(kTrapezoid, 0, 1e30f), 4, 1e30f), C::SizeBeyondSampleCounter});
    cases.push_back({"every size the largest float", 6,
                     With(With(With(With(kTrapezoid, 0, kLargest), 1, kLargest), 2, kLargest), 4, kLargest),
                     C::SizeBeyondSampleCounter});
    cases.push_back({"a too large and H = 0: the sizes first", 6,
                     With(With(With(kTrapezoid, 0, 1e30f), 4, 1e30f), 3, 0.0f), C::HeightNotPositive});
    cases.push_back(
        {"a too large and F below it: the sizes first", 6, With(kTrapezoid, 0, 1e30f), C::TotalHeightBelowRectangle});
    cases.push_back(
        {"c too large, c above b: the counters first", 6, With(kTrapezoid, 2, 1e30f), C::SizeBeyondSampleCounter});
    return cases;
}

// ValuesIn takes the vector built once, when the suite is instantiated.
INSTANTIATE_TEST_SUITE_P(TrapezoidCounters, DimensionTests, ::testing::ValuesIn(CounterLimitCases()));

// The check is the kernel's own: one float more has no value anywhere, and
// every conversion of the largest accepted bounds to a counter (all made
// before the first sample; the counters are 64-bit from there on) stays
// within an integer, which the sanitizer build (float-cast-overflow) checks.
// Its walk, some 4*10^9 samples a point, is stopped at its first ask.
class StopAtOnce final : public StopSignal {
public:
    // Returns true on every call, so the kernel stops at its first check instead of sampling.
    [[nodiscard]] bool Requested() const override { return true; }
};

// The largest accepted sizes must be countable and still reach the kernel's stop. One float more
// must be refused by the kernel itself before any sampling, so the second call needs no stop to
// finish.
TEST(TrapezoidCounters, TheKernelCountsWhatTheCheckAccepts)
{
    const StopAtOnce stop;
    for (const CounterLimitCase& c : kCounterLimits) {
        // Value-initialized, so only the trapezoid's own fields take the case's values.
        ElementParams p{};
        AssignInputValues(ElementType::Trapezoid, c.largest, p);
        EXPECT_TRUE(TrapezoidCountable(p.a, p.b, p.c, p.F)) << c.what;
        float Hx = 0.0f;
        float Hy = 0.0f;
        float Hz = 0.0f;
        // The point (1, 2, 3) is arbitrary. Because the stop is requested at once, the kernel
        // gives up and all three components must come back NaN.
        ComputeTrapezoidField(p.a, p.b, p.c, p.H, p.F, 1.0f, 2.0f, 3.0f, Hx, Hy, Hz, &stop);
        EXPECT_TRUE(std::isnan(Hx) && std::isnan(Hy) && std::isnan(Hz)) << c.what << ": given up at the stop";

        AssignInputValues(ElementType::Trapezoid, OneFloatMore(c), p);
        EXPECT_FALSE(TrapezoidCountable(p.a, p.b, p.c, p.F)) << c.what;
        ComputeTrapezoidField(p.a, p.b, p.c, p.H, p.F, 1.0f, 2.0f, 3.0f, Hx, Hy, Hz);
        EXPECT_TRUE(std::isnan(Hx) && std::isnan(Hy) && std::isnan(Hz)) << c.what << ": no value without a stop";
    }
}

// ------------------------------------------------------------ input mapping

std::array<float, 24> Fields(const ElementParams& p)
{
    // Comparing the 24 raw floats checks every field at once, including the ones AssignInputValues
    // must leave alone.
    return std::bit_cast<std::array<float, 24>>(p);
}

TEST(AssignInputValues, CopiesTheInputsOntoTheTypesOwnFieldsOnly)
{
    // The i-th input holds i + 1, so each expected field shows which input position landed there.
    std::array<float, 12> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = static_cast<float>(i + 1);
    }
    std::array<float, 24> sentinel{};
    // -7 marks each field the type does not own; any stray write would change one of these.
    sentinel.fill(-7.0f);
    const auto untouched = std::bit_cast<ElementParams>(sentinel);
    struct Expected {
        ElementType type;
        void (*set)(ElementParams&);
    };
    const Expected cases[] = {
        {ElementType::AxialRing,
         [](ElementParams& p) {
             p.d = 1, p.D = 2, p.H = 3, p.r_beg = 4, p.r_end = 5, p.step_r = 6, p.z_beg = 7, p.z_end = 8, p.step_z = 9;
         }},
        {ElementType::RadialRing,
         [](ElementParams& p) {
             p.d = 1, p.D = 2, p.H = 3, p.r_beg = 4, p.r_end = 5, p.step_r = 6, p.z_beg = 7, p.z_end = 8, p.step_z = 9;
         }},
        {ElementType::DiametricRing,
         [](ElementParams& p) {
             p.d = 1, p.D = 2, p.H = 3, p.r_beg = 4, p.r_end = 5, p.step_r = 6, p.z_beg = 7, p.z_end = 8, p.step_z = 9;
             p.fi_a = 10;
         }},
        {ElementType::Plate,
         [](ElementParams& p) {
             p.A = 1, p.B = 2, p.H = 3, p.X1_beg = 4, p.X1_end = 5, p.step_X1 = 6, p.Y1_beg = 7, p.Y1_end = 8;
             p.step_Y1 = 9, p.Z1 = 10;
         }},
        {ElementType::Segment,
         [](ElementParams& p) {
             // The segment's R1 and R2 inputs land in the same fields, d and D, that the rings
             // use.
             p.d = 1, p.D = 2, p.H = 3, p.fi_c = 4, p.r_beg = 5, p.r_end = 6, p.step_r = 7, p.z_beg = 8, p.z_end = 9;
             p.step_z = 10, p.fi_a = 11;
         }},
        {ElementType::Trapezoid,
         [](ElementParams& p) {
             p.a = 1, p.b = 2, p.c = 3, p.H = 4, p.F = 5, p.X1_beg = 6, p.X1_end = 7, p.step_X1 = 8, p.Y1_beg = 9;
             p.Y1_end = 10, p.step_Y1 = 11, p.Z1 = 12;
         }},
        {ElementType::None, [](ElementParams&) {}},
    };
    for (const Expected& c : cases) {
        // Each type starts from a fresh sentinel copy, so one case's writes cannot hide another's.
        ElementParams params = untouched;
        AssignInputValues(c.type, values, params);
        ElementParams expected = untouched;
        c.set(expected);
        EXPECT_EQ(Fields(params), Fields(expected)) << "type " << static_cast<int>(c.type);
    }
}

}  // namespace
}  // namespace korvex
