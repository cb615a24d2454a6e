#include "core/assemblies/assembly_types.h"

#include "core/assemblies/assembly_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvex {
namespace {

// Values in the order of the type's inputs; the rest 0.
std::vector<float> Values(std::initializer_list<float> list)
{
    std::vector<float> v(list);
    v.resize(12, 0.0f);
    return v;
}

MaterialRecord WithBr(std::int32_t Br)
{
    MaterialRecord r;
    r.Br = Br;
    return r;
}

std::string Show(std::optional<AssemblyCheck> check)
{
    return check ? "check " + std::to_string(static_cast<int>(*check)) : "accepted";
}

// ---- The types and their descriptions.

TEST(AssemblyTypes, ChooserNumbersAreTheTypesInOrder)
{
    EXPECT_EQ(AssemblyTypeOfCode(0), AssemblyType::None);
    EXPECT_EQ(AssemblyTypeOfCode(12), AssemblyType::None);
    EXPECT_EQ(AssemblyTypeOfCode(-1), AssemblyType::None);
    for (int code = 1; code <= kAssemblyTypeCount; ++code) {
        const AssemblyType type = AssemblyTypeOfCode(code);
        EXPECT_EQ(static_cast<int>(type), code);
        EXPECT_EQ(Describe(type).type, type) << "type " << code;
    }
}

// The name of `field` in kParamFields; empty for none.
std::string_view FieldName(AssemblyField field)
{
    for (const testing_util::ParamField& f : testing_util::kParamFields) {
        if (f.member == field) {
            return f.name;
        }
    }
    return {};
}

// The fields an input of `type` named `name` goes to: the one of its name,
// save type 5's magnet diameter d_nak, both sides of the magnet's face.
std::vector<std::string_view> NamedFields(AssemblyType type, std::string_view name)
{
    if (type == AssemblyType::RoundMagnetsWithTips && name == "d_nak") {
        return {"h1", "h11"};
    }
    return {name};
}

// A value entered in an input goes to the fields it names and nowhere else:
// no two inputs share a field, and every field the type does not ask for
// keeps what it held. (The order in which the dialog asks for them is
// checked where the dialog shows their labels.)
TEST(AssemblyTypes, EachInputFillsAFieldOfItsOwn)
{
    constexpr float kHeld = -7.0f;
    for (int code = 0; code <= kAssemblyTypeCount; ++code) {
        const AssemblyType type = AssemblyTypeOfCode(code);
        const std::span<const AssemblyInput> inputs = Describe(type).inputs;
        std::vector<float> values;
        AssemblyParams expected = testing_util::Filled(testing_util::kParamFields, kHeld);
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            values.push_back(static_cast<float>(i + 1));
            std::vector<std::string_view> filled{FieldName(inputs[i].field)};
            if (inputs[i].alsoField != nullptr) {
                filled.push_back(FieldName(inputs[i].alsoField));
            }
            EXPECT_EQ(filled, NamedFields(type, inputs[i].name)) << "type " << code;
            for (const AssemblyField field : {inputs[i].field, inputs[i].alsoField}) {
                if (field != nullptr) {
                    EXPECT_EQ(expected.*field, kHeld) << "type " << code << ": " << inputs[i].name << " shares a field";
                    expected.*field = values.back();
                }
            }
        }
        AssemblyParams params = testing_util::Filled(testing_util::kParamFields, kHeld);
        AssignInputValues(type, values, params);
        for (const testing_util::ParamField& f : testing_util::kParamFields) {
            EXPECT_EQ(params.*f.member, expected.*f.member) << "type " << code << ", " << f.name;
        }
    }
}

TEST(AssemblyTypes, NoTypeHasNothing)
{
    for (const AssemblyType type : {AssemblyType::None, static_cast<AssemblyType>(12)}) {
        const AssemblyTypeDescription& d = Describe(type);
        EXPECT_EQ(d.type, AssemblyType::None);
        EXPECT_EQ(d.method, AssemblyMethod::None);
        EXPECT_TRUE(d.inputs.empty());
        EXPECT_FALSE(d.workingPoint);
        EXPECT_EQ(CheckSizeRules(type, AssemblyParams{}, MaterialRecord{}), std::nullopt);
        AssemblyParams params{.delta = 3.0f};
        AssignInputValues(type, Values({1, 2, 3}), params);
        EXPECT_EQ(params.delta, 3.0f);
    }
}

// ---- The limit of each input, right after its conversion.

constexpr float kLeast = std::numeric_limits<float>::denorm_min();

struct LimitCase {
    int code;
    int slot;
    float value;
    std::optional<AssemblyCheck> check;
};

void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << "type " << c.code << " input " << c.slot << " value " << c.value;
}

class InputLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(InputLimit, IsTestedOnTheEnteredValue)
{
    const LimitCase& c = GetParam();
    EXPECT_EQ(CheckInputLimit(AssemblyTypeOfCode(c.code), c.slot, c.value), c.check);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, InputLimit,
    ::testing::Values(
        // 0.001 in single precision lies just above the double 0.001, the
        // float below it just under.
        LimitCase{1, 0, 0.001f, std::nullopt},
        LimitCase{1, 0, std::nextafter(0.001f, 0.0f), AssemblyCheck::SizeTooSmall},
        LimitCase{9, 6, 0.0f, AssemblyCheck::SizeTooSmall}, LimitCase{3, 3, 0.0009f, AssemblyCheck::SizeTooSmall},
        // The fourth input of types 10 and 11 may be 0, no other input of
        // theirs; the float below 0 is refused.
        LimitCase{10, 3, 0.0f, std::nullopt}, LimitCase{10, 3, -kLeast, AssemblyCheck::BoreNegative},
        LimitCase{11, 3, 0.0f, std::nullopt}, LimitCase{11, 3, -kLeast, AssemblyCheck::ArmatureDistanceNegative},
        LimitCase{10, 2, 0.0f, AssemblyCheck::SizeTooSmall}, LimitCase{11, 4, 0.0009f, AssemblyCheck::SizeTooSmall},
        LimitCase{11, 0, 0.001f, std::nullopt}));

// ---- The size rules of each type, on the fields its inputs fill.

struct RuleCase {
    std::string what;
    int code;
    std::vector<float> values;  // in the order of the type's inputs
    std::int32_t Br;
    std::optional<AssemblyCheck> check;
};

void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << c.what;
}

class SizeRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(SizeRules, GiveTheFirstFailingRule)
{
    const RuleCase& c = GetParam();
    const AssemblyType type = AssemblyTypeOfCode(c.code);
    AssemblyParams params;
    AssignInputValues(type, c.values, params);
    const std::optional<AssemblyCheck> check = CheckSizeRules(type, params, WithBr(c.Br));
    EXPECT_EQ(check, c.check) << Show(check);
}

// Type 10: DpN, dpn, dk, d, dpm, Dpm, hpn, hpm, hk.
const std::vector<float> kRadial = Values({4, 2.2f, 2, 0.5f, 2.5f, 6, 1, 2, 1});
std::vector<float> Radial(std::size_t index, float value)
{
    std::vector<float> v = kRadial;
    v[index] = value;
    return v;
}

using C = AssemblyCheck;

// Below, above: one float towards 0 or towards infinity.
float Below(float v)
{
    return std::nextafter(v, -std::numeric_limits<float>::infinity());
}
float Above(float v)
{
    return std::nextafter(v, std::numeric_limits<float>::infinity());
}

// Each size rule at its boundary: `values` are the last the rule accepts,
// and one float further in input `slot`, towards `toward`, it refuses them
// with `check`.
struct BoundaryCase {
    const char* what;
    int code;
    std::vector<float> values;
    std::int32_t Br;
    std::size_t slot;
    float toward;
    AssemblyCheck check;
};

constexpr float kUp = std::numeric_limits<float>::infinity();
constexpr float kDown = -std::numeric_limits<float>::infinity();

const BoundaryCase kBoundaries[] = {
    // Type 1: delta, a, b, c, h1, h11, h2, h22, h3, h33.
    {"1: c = 2a + delta", 1, Values({1, 1, 5, 3, 1, 1, 1, 1, 2, 1}), 5000, 3, kDown, C::LegsTooCloseOrShort},
    {"1: h1 + h3 just below b", 1, Values({1, 1, Above(3), 3, 1, 1, 1, 1, 2, 1}), 5000, 2, kDown,
     C::LegsTooCloseOrShort},
    // Type 2: delta, a, b, c, h1, h11, h2, h22.
    {"2: c = 2a + delta", 2, Values({1, 1, 5, 3, 4.9f, 1, 1, 1}), 5000, 3, kDown, C::MagnetLegsTooCloseOrShort},
    {"2: h1 just below b", 2, Values({1, 1, 5, 3, Below(5), 1, 1, 1}), 5000, 4, kUp, C::MagnetLegsTooCloseOrShort},
    // Type 6: delta, a, h11, t, L_mag, h22, c.
    {"6: c just below a", 6, Values({1, 2, 1, 1, 1, 1, Below(2)}), 5000, 6, kUp, C::MagnetNotNarrowerThanShoe},
    // Type 7: delta, a, b, c, h1, h11; h1 is held against c, not b.
    {"7: h1 just below c, above b", 7, Values({1, 1, 1, 3, Below(3), 1}), 5000, 4, kUp,
     C::PolePieceNotBelowMagnetWidth},
    // Type 8: delta, h1, h11, D_magn, d_magn.
    {"8: d_magn just below D_magn", 8, Values({0.1f, 1, 1, 2, Below(2)}), 5000, 4, kUp, C::RingBoreNotBelowOuter},
    {"8: delta just below D_magn + d_magn", 8, Values({Below(3), 1, 1, 2, 1}), 5000, 0, kUp,
     C::GapNotBelowRingDiameters},
    {"10: d just below dk", 10, Radial(3, Below(2)), 5000, 3, kUp, C::CoreBoreNotBelowCore},
    {"10: dk just below dpn", 10, Radial(2, Below(2.2f)), 5000, 2, kUp, C::CoreNotBelowPlateBore},
    {"10: dpn = DpN", 10, Radial(1, 4), 5000, 1, kUp, C::PlateBoreBeyondPlate},
    {"10: dpm just below DpN", 10, Radial(4, Below(4)), 5000, 4, kUp, C::MagnetBoreNotBelowPlate},
    {"10: DpN = Dpm", 10, Radial(5, 4), 5000, 5, kDown, C::PlateBeyondMagnet},
    {"10: dpm just above dk", 10, Radial(4, Above(2)), 5000, 4, kDown, C::MagnetBoreNotBeyondCore},
    // Type 11: dm, d, D, L3, Lm, h. The cup's ratios against 15000 / Br:
    // equal passes.
    {"11: d just below D", 11, Values({0.001f, Below(100), 100, 0, 1, 0.5f}), 5000, 1, kUp, C::CupBoreNotBelowOuter},
    {"11: dm = d", 11, Values({1, 1, 3, 0, 1, 0.5f}), 5000, 0, kUp, C::MagnetWiderThanCupBore},
    {"11: ring ratio 1/4, Br 60000", 11, Values({1, 1.5f, 2.5f, 0, 1, 2}), 60000, 2, kDown, C::MagneticSaturation},
    {"11: wall ratio 1, Br 15000", 11, Values({1, 1, 3, 0, 1, 0.25f}), 15000, 5, kDown, C::MagneticSaturation},
};

std::vector<RuleCase> BoundaryCases()
{
    std::vector<RuleCase> cases;
    for (const BoundaryCase& c : kBoundaries) {
        std::vector<float> past = c.values;
        past[c.slot] = std::nextafter(past[c.slot], c.toward);
        cases.push_back({std::string(c.what) + ", at the boundary", c.code, c.values, c.Br, std::nullopt});
        cases.push_back({std::string(c.what) + ", one float past", c.code, past, c.Br, c.check});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Boundaries, SizeRules, ::testing::ValuesIn(BoundaryCases()));

// Which rule a size meets first, and sizes no rule is about.
INSTANTIATE_TEST_SUITE_P(
    Types, SizeRules,
    ::testing::Values(
        RuleCase{"3: no rule", 3, Values({9, 0.001f, 1, 1}), 5000, std::nullopt},
        RuleCase{"5: no rule", 5, Values({9, 0.001f, 100, 1, 1}), 5000, std::nullopt},
        RuleCase{"8: d_magn = D_magn and delta above their sum: the bore first", 8, Values({5, 1, 1, 2, 2}), 5000,
                 C::RingBoreNotBelowOuter},
        RuleCase{"10: the example", 10, kRadial, 5000, std::nullopt},
        RuleCase{"10: dpm < dk", 10, Radial(4, 1), 5000, C::MagnetBoreNotBeyondCore},
        // Type 11: dm, d, D, L3, Lm, h.
        RuleCase{"11: Br 5000, limit 3", 11, Values({1, 1, 1.2f, 1, 1, 0.5f}), 5000, std::nullopt},
        RuleCase{"11: Br 14000, limit 1.07", 11, Values({1, 1, 1.2f, 1, 1, 0.5f}), 14000, C::MagneticSaturation},
        RuleCase{"11: d = D", 11, Values({1, 1.2f, 1.2f, 1, 1, 0.5f}), 14000, C::CupBoreNotBelowOuter},
        RuleCase{"11: dm > d", 11, Values({1.1f, 1, 1.2f, 1, 1, 0.5f}), 14000, C::MagnetWiderThanCupBore}));

// The rules read only the type's own fields: whatever another type left in
// the others changes nothing.
TEST(SizeRules, ReadOnlyTheTypesOwnFields)
{
    for (int code = 1; code <= kAssemblyTypeCount; ++code) {
        const AssemblyType type = AssemblyTypeOfCode(code);
        AssemblyParams zero;
        AssemblyParams stale = testing_util::Filled(testing_util::kParamFields, std::nanf(""));
        const std::vector<float> values = code == 10 ? kRadial : Values({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        AssignInputValues(type, values, zero);
        AssignInputValues(type, values, stale);
        EXPECT_EQ(CheckSizeRules(type, zero, WithBr(5000)), CheckSizeRules(type, stale, WithBr(5000)))
            << "type " << code;
    }
}

}  // namespace
}  // namespace korvex
