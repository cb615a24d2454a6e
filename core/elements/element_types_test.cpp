#include "core/elements/element_types.h"

#include "core/elements/element_cases_test_util.h"
#include "core/elements/element_run.h"
#include "core/kernels/field_kernels.h"
#include "core/materials/material_catalogue.h"
#include "core/reference/literal_tables.h"
#include "core/runtime/stop_signal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvex {
namespace {

// ------------------------------------------------------------ the types

TEST(ElementTypes, ChooserNumbersAreTheTypesInOrder)
{
    EXPECT_EQ(ElementTypeOfCode(0), ElementType::None);
    EXPECT_EQ(ElementTypeOfCode(7), ElementType::None);
    EXPECT_EQ(ElementTypeOfCode(-1), ElementType::None);
    for (int code = 1; code <= kElementTypeCount; ++code) {
        const ElementType type = ElementTypeOfCode(code);
        EXPECT_EQ(static_cast<int>(type), code);
        EXPECT_EQ(Describe(type).type, type) << "type " << code;
    }
}

// Every field of ElementParams by name, in its order.
constexpr std::array<const char*, 24> kFieldNames{
    "d",      "D",      "H",       "r_beg",  "r_end",  "step_r",  "z_beg", "z_end", "step_z", "fi_a", "A", "B",
    "X1_beg", "X1_end", "step_X1", "Y1_beg", "Y1_end", "step_Y1", "Z1",    "fi_c",  "F",      "a",    "b", "c"};

std::array<float, 24> Fields(const ElementParams& p)
{
    return std::bit_cast<std::array<float, 24>>(p);
}

// The index in kFieldNames of `field`.
std::size_t FieldIndex(ElementField field)
{
    std::array<float, 24> marked{};
    ElementParams p = std::bit_cast<ElementParams>(marked);
    p.*field = 1.0f;
    marked = Fields(p);
    return static_cast<std::size_t>(std::find(marked.begin(), marked.end(), 1.0f) - marked.begin());
}

const std::vector<ElementType> kTypesAndNone{
    ElementType::AxialRing, ElementType::RadialRing, ElementType::DiametricRing, ElementType::Plate,
    ElementType::Segment,   ElementType::Trapezoid,  ElementType::None};

// The field an input of `type` named `name` goes to: the one of its name,
// save the segment's radii, which it keeps in d and D.
std::string_view NamedField(ElementType type, std::string_view name)
{
    if (type == ElementType::Segment && (name == "R1" || name == "R2")) {
        return name == "R1" ? "d" : "D";
    }
    return name;
}

// A value entered in an input goes to the field it names and nowhere else:
// no two inputs share a field, and every field the type does not ask for
// keeps what it held. (The order in which the dialog asks for them is
// checked where the dialog shows their labels.)
TEST(ElementTypes, EachInputFillsAFieldOfItsOwn)
{
    std::array<float, 24> sentinel{};
    sentinel.fill(-7.0f);
    std::array<float, 12> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = static_cast<float>(i + 1);
    }
    for (const ElementType type : kTypesAndNone) {
        const std::span<const ElementInput> inputs = Describe(type).inputs;
        std::array<float, 24> expected = sentinel;
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            const std::size_t field = FieldIndex(inputs[i].field);
            ASSERT_LT(field, kFieldNames.size());
            EXPECT_EQ(kFieldNames[field], NamedField(type, inputs[i].name)) << "type " << static_cast<int>(type);
            EXPECT_EQ(expected[field], -7.0f)
                << "type " << static_cast<int>(type) << ": " << inputs[i].name << " shares its field";
            expected[field] = values[i];
        }
        ElementParams params = std::bit_cast<ElementParams>(sentinel);
        AssignInputValues(type, values, params);
        EXPECT_EQ(Fields(params), expected) << "type " << static_cast<int>(type);
    }
}

// The grid's axes and, for a grid in a plane, the plane's height are entered
// with the type's other inputs, and a grid about the axis has no plane.
TEST(ElementTypes, EnterTheirGridsAxes)
{
    for (int code = 1; code <= kElementTypeCount; ++code) {
        const ElementTypeDescription& d = Describe(ElementTypeOfCode(code));
        const auto entered = [&d](ElementField field) {
            return std::any_of(d.inputs.begin(), d.inputs.end(),
                               [field](const ElementInput& input) { return input.field == field; });
        };
        for (const GridAxisFields axis : {FirstAxisOf(d.grid), SecondAxisOf(d.grid)}) {
            EXPECT_TRUE(entered(axis.beg) && entered(axis.end) && entered(axis.step)) << "type " << code;
        }
        EXPECT_EQ(entered(&ElementParams::Z1), d.grid == ElementGrid::Cartesian) << "type " << code;
    }
}

// Each type presents as many tables, and result files, as its run fills and
// as the straightforward procedure fills, and its run leaves a value in
// every cell of them.
TEST(ElementTypes, PresentTheTablesTheirRunFills)
{
    MaterialCatalogue catalogue;
    catalogue.LoadBuiltinMaterials();
    for (int code = 1; code <= kElementTypeCount; ++code) {
        const ElementType type = ElementTypeOfCode(code);
        const ElementParams params = testing_util::CaseParams(type, testing_util::CaseGrid::Few);
        const int tables = Describe(type).tableCount;
        const testing_util::ScratchDirectory dir;
        ElementRunOptions options;
        options.directory = dir.path();
        MaterialRecord record;
        FieldTableSet run;
        ASSERT_TRUE(CalculateFieldTables(type, params, 0, catalogue, record, run, options).complete()) << code;
        FieldTableSet literal;
        const testing_util::ScratchDirectory literalDir;
        ASSERT_TRUE(
            literal::CalculateFieldTables(literal::LiteralKernels(), type, params, record, literal, literalDir.path()))
            << code;
        EXPECT_EQ(literal.pHfiData.empty() ? 2 : 3, tables) << "type " << code;
        EXPECT_EQ(std::filesystem::exists(dir.path() / "H_fi.xls"), tables == 3) << "type " << code;
        EXPECT_EQ(run.pHfiData.empty(), tables == 2) << "type " << code;
        for (const TableValues* table : {&run.pHrData, &run.pHzData, &run.pHfiData}) {
            EXPECT_TRUE(std::none_of(table->begin(), table->end(), [](float v) { return std::isnan(v); }))
                << "type " << code;
        }
    }
}

TEST(ElementTypes, GridAxesAreTheirFields)
{
    EXPECT_EQ(FirstAxisOf(ElementGrid::Cylindrical).beg, &ElementParams::r_beg);
    EXPECT_EQ(FirstAxisOf(ElementGrid::Cylindrical).step, &ElementParams::step_r);
    EXPECT_EQ(SecondAxisOf(ElementGrid::Cylindrical).end, &ElementParams::z_end);
    EXPECT_EQ(FirstAxisOf(ElementGrid::Cartesian).end, &ElementParams::X1_end);
    EXPECT_EQ(SecondAxisOf(ElementGrid::Cartesian).beg, &ElementParams::Y1_beg);
    EXPECT_EQ(SecondAxisOf(ElementGrid::Cartesian).step, &ElementParams::step_Y1);
}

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
    std::string what;
    int type;
    std::vector<float> values;          // in the order of the type's inputs
    std::optional<ElementCheck> check;  // nullopt: calculated
};

void PrintTo(const DimensionCase& c, std::ostream* os)
{
    *os << "type " << c.type << ": " << c.what;
}

class DimensionTests : public ::testing::TestWithParam<DimensionCase> {};

TEST_P(DimensionTests, GiveTheFirstFailingTest)
{
    const DimensionCase& c = GetParam();
    // Fields beyond the type's own hold what an earlier calculation left there.
    std::array<float, 24> earlier{};
    earlier.fill(-1.0f);
    auto params = std::bit_cast<ElementParams>(earlier);
    const ElementType type = ElementTypeOfCode(c.type);
    AssignInputValues(type, c.values, params);
    const std::optional<ElementCheck> check = CheckElementDimensions(type, params);
    EXPECT_EQ(check, c.check) << (check ? std::to_string(static_cast<int>(*check)) : std::string("accepted"));
}

using C = ElementCheck;

//                      d  D   H  r_beg r_end step_r z_beg z_end step_z
const std::vector<float> kRing{4, 10, 4, 0, 7, 3.5f, 0, 2.5f, 2.5f};
//                       A   B   H  X1_beg X1_end step_X1 Y1_beg Y1_end step_Y1 Z1
const std::vector<float> kPlate{10, 20, 2, -5, 15, 10, 0, 3, 3, 1.5f};
//                         R1  R2  H  fi_c r_beg r_end step_r z_beg z_end step_z fi_a
const std::vector<float> kSegment{10, 20, 5, 1, 5, 25, 10, 0, 3, 3, 0.2f};
//                           a  b  c  H  F  X1_beg X1_end step_X1 Y1_beg Y1_end step_Y1 Z1
const std::vector<float> kTrapezoid{5, 10, 6, 4, 8, -2, 2, 2, 0, 3, 3, 3};

std::vector<float> With(std::vector<float> v, std::size_t slot, float value)
{
    v[slot] = value;
    return v;
}

// `v` with the range of the axis whose first value is in `begSlot` (its end
// and step follow) shrunk to one float: beg just below end, the step the
// difference.
std::vector<float> OneFloatRange(std::vector<float> v, std::size_t begSlot)
{
    const float end = v[begSlot + 1];
    v[begSlot] = std::nextafter(end, -std::numeric_limits<float>::infinity());
    v[begSlot + 2] = end - v[begSlot];
    return v;
}

// Each dimension test at its boundary: `values` are the last the test
// accepts, and one float further in input `slot`, towards `toward`, it
// refuses them with `check`.
struct BoundaryCase {
    const char* what;
    int type;
    std::vector<float> values;
    std::size_t slot;
    float toward;
    ElementCheck check;
};

constexpr float kUp = std::numeric_limits<float>::infinity();
constexpr float kDown = -std::numeric_limits<float>::infinity();
constexpr float kLeast = std::numeric_limits<float>::denorm_min();

const BoundaryCase kBoundaries[] = {
    {"d below D", 1, With(kRing, 0, std::nextafter(10.0f, 0.0f)), 0, kUp, C::InnerNotBelowOuter},
    {"d = 0 is a solid cylinder", 1, With(kRing, 0, 0.0f), 0, kDown, C::InnerNegative},
    {"a bore", 2, With(kRing, 0, kLeast), 0, kDown, C::NoBore},
    {"H above 0", 1, With(kRing, 2, kLeast), 2, kDown, C::HeightNotPositive},
    {"r_beg below r_end", 1, OneFloatRange(kRing, 3), 3, kUp, C::FirstAxisEmpty},
    {"r_beg = 0", 1, kRing, 3, kDown, C::FirstAxisNegative},
    {"step_r above 0", 1, With(kRing, 5, kLeast), 5, kDown, C::FirstAxisStep},
    {"step_r = r_end - r_beg", 1, With(kRing, 5, 7.0f), 5, kUp, C::FirstAxisStep},
    {"z_beg below z_end", 1, OneFloatRange(kRing, 6), 6, kUp, C::SecondAxisEmpty},
    {"step_z above 0", 2, With(kRing, 8, kLeast), 8, kDown, C::SecondAxisStep},
    {"step_z = z_end - z_beg", 2, kRing, 8, kUp, C::SecondAxisStep},
    {"A above 0", 4, With(kPlate, 0, kLeast), 0, kDown, C::MagnetSizeNotPositive},
    {"B above 0", 4, With(kPlate, 1, kLeast), 1, kDown, C::MagnetSizeNotPositive},
    {"H above 0", 4, With(kPlate, 2, kLeast), 2, kDown, C::HeightNotPositive},
    // The plate's X1 axis has no test of its own for an empty range: the
    // step's refuses it.
    {"X1_beg below X1_end", 4, OneFloatRange(kPlate, 3), 3, kUp, C::FirstAxisStep},
    {"step_X1 above 0", 4, With(kPlate, 5, kLeast), 5, kDown, C::FirstAxisStep},
    {"step_X1 = X1_end - X1_beg", 4, With(kPlate, 5, 20.0f), 5, kUp, C::FirstAxisStep},
    {"Y1_beg below Y1_end", 4, OneFloatRange(kPlate, 6), 6, kUp, C::SecondAxisEmpty},
    {"step_Y1 = Y1_end - Y1_beg", 4, kPlate, 8, kUp, C::SecondAxisStep},
    {"R1 above 0", 5, With(kSegment, 0, kLeast), 0, kDown, C::MagnetSizeNotPositive},
    {"R2 above 0", 5, With(kSegment, 1, kLeast), 1, kDown, C::MagnetSizeNotPositive},
    {"H above 0", 5, With(kSegment, 2, kLeast), 2, kDown, C::HeightNotPositive},
    // fi_c from above 0 to a full turn typed to four decimals.
    {"fi_c above 0", 5, With(kSegment, 3, kLeast), 3, kDown, C::AngleOutsideTurn},
    {"fi_c a full turn to four decimals", 5, With(kSegment, 3, 6.2832f), 3, kUp, C::AngleOutsideTurn},
    {"r_beg = 0", 5, With(kSegment, 4, 0.0f), 4, kDown, C::FirstAxisNegative},
    {"r_beg below r_end", 5, OneFloatRange(kSegment, 4), 4, kUp, C::FirstAxisEmpty},
    {"step_r = r_end - r_beg", 5, With(kSegment, 6, 20.0f), 6, kUp, C::FirstAxisStep},
    {"step_z = z_end - z_beg", 5, kSegment, 9, kUp, C::SecondAxisStep},
    {"a above 0", 6, With(kTrapezoid, 0, kLeast), 0, kDown, C::MagnetSizeNotPositive},
    {"b above 0 under a point of a top", 6, With(With(kTrapezoid, 1, kLeast), 2, 0.0f), 1, kDown,
     C::MagnetSizeNotPositive},
    {"c = 0 is a triangle on a rectangle", 6, With(kTrapezoid, 2, 0.0f), 2, kDown, C::MagnetSizeNotPositive},
    {"H above 0", 6, With(kTrapezoid, 3, kLeast), 3, kDown, C::HeightNotPositive},
    {"F = a is a rectangle", 6, With(kTrapezoid, 4, 5.0f), 4, kDown, C::TotalHeightBelowRectangle},
    {"c = b is a rectangle", 6, With(kTrapezoid, 2, 10.0f), 2, kUp, C::TopWiderThanBase},
    {"X1_beg below X1_end", 6, OneFloatRange(kTrapezoid, 5), 5, kUp, C::FirstAxisEmpty},
    {"step_X1 = X1_end - X1_beg", 6, With(kTrapezoid, 7, 4.0f), 7, kUp, C::FirstAxisStep},
    {"step_Y1 above 0", 6, With(kTrapezoid, 10, kLeast), 10, kDown, C::SecondAxisStep},
};

std::vector<DimensionCase> BoundaryCases()
{
    std::vector<DimensionCase> cases;
    for (const BoundaryCase& c : kBoundaries) {
        cases.push_back({std::string(c.what) + ", at the boundary", c.type, c.values, std::nullopt});
        cases.push_back({std::string(c.what) + ", one float past", c.type,
                         With(c.values, c.slot, std::nextafter(c.values[c.slot], c.toward)), c.check});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Boundaries, DimensionTests, ::testing::ValuesIn(BoundaryCases()));

// Which test a value meets first, and values no test is about.
INSTANTIATE_TEST_SUITE_P(
    Rings, DimensionTests,
    ::testing::Values(DimensionCase{"d = 0", 3, With(kRing, 0, 0.0f), C::NoBore},
                      DimensionCase{"d = D and H = 0: the balance first", 2, With(With(kRing, 0, 10.0f), 2, 0.0f),
                                    C::InnerNotBelowOuter},
                      DimensionCase{"H = 0 and r_beg < 0: the balance first", 1, With(With(kRing, 2, 0.0f), 3, -1.0f),
                                    C::FirstAxisNegative},
                      // 0.3 - 0.1 is 0.20000002 in single precision, above 0.2; in double
                      // it is below 0.2 and the step would be refused.
                      DimensionCase{"step_r = 0.2 over 0.1 to 0.3", 3,
                                    With(With(With(kRing, 3, 0.1f), 4, 0.3f), 5, 0.2f), std::nullopt},
                      DimensionCase{"step_r = 0", 3, With(kRing, 5, 0.0f), C::FirstAxisStep},
                      DimensionCase{"z_beg < 0 is allowed", 1, With(kRing, 6, -2.5f), std::nullopt},
                      DimensionCase{
                          "fi_a is not tested", 3, {4, 10, 4, 0, 7, 3.5f, 0, 2.5f, 2.5f, -100.0f}, std::nullopt}));

INSTANTIATE_TEST_SUITE_P(
    Plate, DimensionTests,
    ::testing::Values(DimensionCase{"A = 0 and X1 reversed: the sizes first", 4, With(With(kPlate, 0, 0.0f), 4, -10.0f),
                                    C::MagnetSizeNotPositive},
                      DimensionCase{"X1_beg < 0 and Z1 < 0 are allowed", 4, With(kPlate, 9, -7.0f), std::nullopt}));

INSTANTIATE_TEST_SUITE_P(
    SegmentAndTrapezoid, DimensionTests,
    ::testing::Values(DimensionCase{"R1 above R2 is not tested", 5, With(kSegment, 0, 30.0f), std::nullopt},
                      DimensionCase{"R1 = 0 and r_beg < 0: the sizes first", 5, With(With(kSegment, 0, 0.0f), 4, -1.0f),
                                    C::MagnetSizeNotPositive},
                      DimensionCase{"fi_c = 50000", 5, With(kSegment, 3, 50000.0f), C::AngleOutsideTurn},
                      DimensionCase{"fi_c too wide and r_beg < 0: the sizes first", 5,
                                    With(With(kSegment, 3, 7.0f), 4, -1.0f), C::AngleOutsideTurn},
                      DimensionCase{"valid", 6, kTrapezoid, std::nullopt},
                      DimensionCase{"every size 0", 6, {0, 0, 0, 0, 0, -2, 2, 2, 0, 3, 3, 3}, C::MagnetSizeNotPositive},
                      DimensionCase{"c above b and H = 0: the sizes first", 6,
                                    With(With(kTrapezoid, 2, 10.5f), 3, 0.0f), C::HeightNotPositive},
                      DimensionCase{"c above b and X1 reversed: c first", 6, With(With(kTrapezoid, 2, 10.5f), 6, -5.0f),
                                    C::TopWiderThanBase}));

// ------------------------------------------------------------ the trapezoid's counters

// The trapezoid's line sums count their samples every 0.01 mm from a bound
// times 100 in single precision; past 2^31 counts the kernel has no value
// anywhere, so such a size is refused with the other sizes. Each case holds
// the largest accepted value of one bound alone (the others ordinary); one
// float more is refused. Times 100 in single precision: a = 21474834 gives
// 2147483392 and 21474836 gives 2^31; F - a = 21474833 from F = 21474838,
// b/2 = 21474834.
struct CounterLimitCase {
    const char* what;
    std::vector<float> largest;       // the largest accepted sizes
    std::vector<std::size_t> bumped;  // the slots that one float more refuses
};

const CounterLimitCase kCounterLimits[] = {
    {"a (F = a)", With(With(kTrapezoid, 0, 21474834.0f), 4, 21474834.0f), {0, 4}},
    {"F - a", With(kTrapezoid, 4, 21474838.0f), {4}},
    {"b/2", With(kTrapezoid, 1, 42949668.0f), {1}},
    // c above b among sizes too large to count: the counters first.
    {"c/2 (c = b)", With(With(kTrapezoid, 1, 42949668.0f), 2, 42949668.0f), {2}},
};

std::vector<float> OneFloatMore(const CounterLimitCase& c)
{
    std::vector<float> v = c.largest;
    for (const std::size_t slot : c.bumped) {
        v[slot] = std::nextafter(v[slot], std::numeric_limits<float>::infinity());
    }
    return v;
}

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

INSTANTIATE_TEST_SUITE_P(TrapezoidCounters, DimensionTests, ::testing::ValuesIn(CounterLimitCases()));

// The check is the kernel's own: one float more has no value anywhere, and
// every conversion of the largest accepted bounds to a counter (all made
// before the first sample; the counters are 64-bit from there on) stays
// within an integer, which the sanitizer build (float-cast-overflow) checks.
// Its walk, some 4*10^9 samples a point, is stopped at its first ask.
class StopAtOnce final : public StopSignal {
public:
    [[nodiscard]] bool Requested() const override { return true; }
};

TEST(TrapezoidCounters, TheKernelCountsWhatTheCheckAccepts)
{
    const StopAtOnce stop;
    for (const CounterLimitCase& c : kCounterLimits) {
        ElementParams p{};
        AssignInputValues(ElementType::Trapezoid, c.largest, p);
        EXPECT_TRUE(TrapezoidCountable(p.a, p.b, p.c, p.F)) << c.what;
        float Hx = 0.0f;
        float Hy = 0.0f;
        float Hz = 0.0f;
        ComputeTrapezoidField(p.a, p.b, p.c, p.H, p.F, 1.0f, 2.0f, 3.0f, Hx, Hy, Hz, &stop);
        EXPECT_TRUE(std::isnan(Hx) && std::isnan(Hy) && std::isnan(Hz)) << c.what << ": given up at the stop";

        AssignInputValues(ElementType::Trapezoid, OneFloatMore(c), p);
        EXPECT_FALSE(TrapezoidCountable(p.a, p.b, p.c, p.F)) << c.what;
        ComputeTrapezoidField(p.a, p.b, p.c, p.H, p.F, 1.0f, 2.0f, 3.0f, Hx, Hy, Hz);
        EXPECT_TRUE(std::isnan(Hx) && std::isnan(Hy) && std::isnan(Hz)) << c.what << ": no value without a stop";
    }
}

}  // namespace
}  // namespace korvex
