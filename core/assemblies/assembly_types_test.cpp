#include "core/assemblies/assembly_types.h"

#include "core/assemblies/assembly_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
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

struct DescriptionCase {
    int code;
    std::vector<std::string> inputs;
    AssemblyMethod method;
};

void PrintTo(const DescriptionCase& c, std::ostream* os)
{
    *os << "type " << c.code;
}

class AssemblyDescription : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(AssemblyDescription, NamesItsInputsInTheDialogsOrder)
{
    const DescriptionCase& c = GetParam();
    const AssemblyTypeDescription& d = Describe(AssemblyTypeOfCode(c.code));
    std::vector<std::string> names;
    std::vector<AssemblyField> fields;
    for (const AssemblyInput& input : d.inputs) {
        names.emplace_back(input.name);
        EXPECT_EQ(std::count(fields.begin(), fields.end(), input.field), 0) << input.name << ": one field, one input";
        fields.push_back(input.field);
    }
    EXPECT_EQ(names, c.inputs);
    EXPECT_EQ(d.method, c.method);
    // A working point is what the graph draws: every type but the cup's.
    EXPECT_EQ(d.workingPoint, c.method != AssemblyMethod::AttractionForce);
}

INSTANTIATE_TEST_SUITE_P(
    AllTypes, AssemblyDescription,
    ::testing::Values(
        DescriptionCase{1, {"delta", "a", "b", "c", "h1", "h11", "h2", "h22", "h3", "h33"}, AssemblyMethod::LoadLine},
        DescriptionCase{2, {"delta", "a", "b", "c", "h1", "h11", "h2", "h22"}, AssemblyMethod::LoadLine},
        DescriptionCase{3, {"delta", "a", "h1", "h11"}, AssemblyMethod::LoadLine},
        DescriptionCase{4, {"delta", "a", "h1", "h11", "L_nak"}, AssemblyMethod::LoadLine},
        DescriptionCase{5, {"delta", "D_nak", "d_nak", "a", "L_nak"}, AssemblyMethod::LoadLine},
        DescriptionCase{6, {"delta", "a", "h11", "t", "L_mag", "h22", "c"}, AssemblyMethod::LoadLine},
        DescriptionCase{7, {"delta", "a", "b", "c", "h1", "h11"}, AssemblyMethod::LoadLine},
        DescriptionCase{8, {"delta", "h1", "h11", "D_magn", "d_magn"}, AssemblyMethod::LoadLine},
        DescriptionCase{9, {"delta", "a", "b", "c", "h_pm", "A_pm", "D"}, AssemblyMethod::LoadLine},
        DescriptionCase{10, {"DpN", "dpn", "dk", "d", "dpm", "Dpm", "hpn", "hpm", "hk"}, AssemblyMethod::RadialGap},
        DescriptionCase{11, {"dm", "d", "D", "L3", "Lm", "h"}, AssemblyMethod::AttractionForce}));

TEST(AssemblyTypes, PresentTheirOwnResultsEachWithTheMethodsRule)
{
    using R = AssemblyResults;
    constexpr ResultRule kRatio = ResultRule::FluxRatio;
    constexpr ResultRule kMagnitude = ResultRule::Magnitude;
    const std::array<PresentedResult, kAssemblyResultPlaces> loadLine{{{&R::SIGMA, kRatio},
                                                                       {&R::B_pm, kMagnitude},
                                                                       {&R::H_pm, kMagnitude},
                                                                       {&R::B_rz, kMagnitude},
                                                                       {&R::H_rz, kMagnitude},
                                                                       {&R::B_aver, kMagnitude}}};
    for (int code = 1; code <= 9; ++code) {
        EXPECT_EQ(Describe(AssemblyTypeOfCode(code)).shown, loadLine) << "type " << code;
    }
    const std::array<PresentedResult, kAssemblyResultPlaces> radialGap{{{},
                                                                        {&R::B_pm, kMagnitude},
                                                                        {&R::H_pm, kMagnitude},
                                                                        {&R::Bk, kMagnitude},
                                                                        {&R::Hk, kMagnitude},
                                                                        {&R::B_gap, kMagnitude}}};
    EXPECT_EQ(Describe(AssemblyType::RadialGap).shown, radialGap);
    const std::array<PresentedResult, kAssemblyResultPlaces> cup{{{}, {&R::F, kMagnitude}}};
    EXPECT_EQ(Describe(AssemblyType::Cup).shown, cup);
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
        // 0.001 in single precision lies just above the double 0.001.
        LimitCase{1, 0, 0.001f, std::nullopt}, LimitCase{1, 0, 0.0009f, AssemblyCheck::SizeTooSmall},
        LimitCase{9, 6, 0.0f, AssemblyCheck::SizeTooSmall}, LimitCase{3, 3, 0.0009f, AssemblyCheck::SizeTooSmall},
        // The fourth input of types 10 and 11 may be 0, no other input of theirs.
        LimitCase{10, 3, 0.0f, std::nullopt}, LimitCase{10, 3, -0.5f, AssemblyCheck::BoreNegative},
        LimitCase{11, 3, 0.0f, std::nullopt}, LimitCase{11, 3, -0.5f, AssemblyCheck::ArmatureDistanceNegative},
        LimitCase{10, 2, 0.0f, AssemblyCheck::SizeTooSmall}, LimitCase{11, 4, 0.0009f, AssemblyCheck::SizeTooSmall},
        LimitCase{11, 0, 0.001f, std::nullopt}));

// ---- The size rules of each type, on the fields its inputs fill.

struct RuleCase {
    const char* what;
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

INSTANTIATE_TEST_SUITE_P(
    Types, SizeRules,
    ::testing::Values(
        // Type 1: delta, a, b, c, h1, h11, h2, h22, h3, h33.
        RuleCase{"1: c = 2a + delta", 1, Values({1, 1, 5, 3, 1, 1, 1, 1, 2, 1}), 5000, std::nullopt},
        RuleCase{"1: c < 2a + delta", 1, Values({1, 1, 5, 2.9f, 1, 1, 1, 1, 2, 1}), 5000, C::LegsTooCloseOrShort},
        RuleCase{"1: h1 + h3 = b", 1, Values({1, 1, 3, 3, 1, 1, 1, 1, 2, 1}), 5000, C::LegsTooCloseOrShort},
        RuleCase{"2: c = 2a + delta", 2, Values({1, 1, 5, 3, 4.9f, 1, 1, 1}), 5000, std::nullopt},
        RuleCase{"2: h1 = b", 2, Values({1, 1, 5, 3, 5, 1, 1, 1}), 5000, C::MagnetLegsTooCloseOrShort},
        RuleCase{"3: no rule", 3, Values({9, 0.001f, 1, 1}), 5000, std::nullopt},
        RuleCase{"5: no rule", 5, Values({9, 0.001f, 100, 1, 1}), 5000, std::nullopt},
        // Type 6: delta, a, h11, t, L_mag, h22, c.
        RuleCase{"6: c < a", 6, Values({1, 2, 1, 1, 1, 1, 1.99f}), 5000, std::nullopt},
        RuleCase{"6: c = a", 6, Values({1, 2, 1, 1, 1, 1, 2}), 5000, C::MagnetNotNarrowerThanShoe},
        // Type 7: delta, a, b, c, h1, h11; h1 is held against c.
        RuleCase{"7: h1 < c, above b", 7, Values({1, 1, 1, 3, 2, 1}), 5000, std::nullopt},
        RuleCase{"7: h1 = c", 7, Values({1, 1, 5, 3, 3, 1}), 5000, C::PolePieceNotBelowMagnetWidth},
        // Type 8: delta, h1, h11, D_magn, d_magn.
        RuleCase{"8: d_magn = D_magn", 8, Values({0.1f, 1, 1, 2, 2}), 5000, C::RingBoreNotBelowOuter},
        RuleCase{"8: delta = D_magn + d_magn", 8, Values({3, 1, 1, 2, 1}), 5000, C::GapNotBelowRingDiameters},
        RuleCase{"8: delta just below D_magn + d_magn", 8, Values({2.9999998f, 1, 1, 2, 1}), 5000, std::nullopt},
        RuleCase{"10: the example", 10, kRadial, 5000, std::nullopt},
        RuleCase{"10: dpn = DpN", 10, Radial(1, 4), 5000, std::nullopt},
        RuleCase{"10: DpN = Dpm", 10, Radial(5, 4), 5000, std::nullopt},
        RuleCase{"10: d = dk", 10, Radial(3, 2), 5000, C::CoreBoreNotBelowCore},
        RuleCase{"10: dk = dpn", 10, Radial(2, 2.2f), 5000, C::CoreNotBelowPlateBore},
        RuleCase{"10: dpn > DpN", 10, Radial(1, 4.1f), 5000, C::PlateBoreBeyondPlate},
        RuleCase{"10: dpm = DpN", 10, Radial(4, 4), 5000, C::MagnetBoreNotBelowPlate},
        RuleCase{"10: DpN > Dpm", 10, Radial(5, 3.9f), 5000, C::PlateBeyondMagnet},
        RuleCase{"10: dpm = dk", 10, Radial(4, 2), 5000, C::MagnetBoreNotBeyondCore},
        RuleCase{"10: dpm < dk", 10, Radial(4, 1), 5000, C::MagnetBoreNotBeyondCore},
        // Type 11: dm, d, D, L3, Lm, h.
        RuleCase{"11: Br 5000, limit 3", 11, Values({1, 1, 1.2f, 1, 1, 0.5f}), 5000, std::nullopt},
        RuleCase{"11: Br 14000, limit 1.07", 11, Values({1, 1, 1.2f, 1, 1, 0.5f}), 14000, C::MagneticSaturation},
        RuleCase{"11: d = D", 11, Values({1, 1.2f, 1.2f, 1, 1, 0.5f}), 14000, C::CupBoreNotBelowOuter},
        RuleCase{"11: dm > d", 11, Values({1.1f, 1, 1.2f, 1, 1, 0.5f}), 14000, C::MagnetWiderThanCupBore},
        // The second ratio, (dm / 4) / h, against 15000 / Br = 1: equal passes.
        RuleCase{"11: wall ratio 1", 11, Values({1, 1, 3, 0, 1, 0.25f}), 15000, std::nullopt},
        RuleCase{"11: wall ratio above 1", 11, Values({1, 1, 3, 0, 1, 0.2499f}), 15000, C::MagneticSaturation}));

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

// ---- The mapping of the entered values onto the named fields.

TEST(AssignInputValues, CopiesEachInputOntoItsFieldAndNothingElse)
{
    AssemblyParams params;
    params.b = 9.0f;
    params.DpN = 8.0f;
    AssignInputValues(AssemblyType::RoundMagnetsWithTips, Values({0.1f, 2, 3, 4, 5, 77}), params);
    EXPECT_EQ(params.delta, 0.1f);
    EXPECT_EQ(params.D_nak, 2.0f);
    EXPECT_EQ(params.h1, 3.0f) << "d_nak";
    EXPECT_EQ(params.h11, 3.0f) << "d_nak";
    EXPECT_EQ(params.a, 4.0f);
    EXPECT_EQ(params.L_nak, 5.0f);
    EXPECT_EQ(params.b, 9.0f) << "fields the type does not list keep their values";
    EXPECT_EQ(params.DpN, 8.0f);

    AssignInputValues(AssemblyType::PolePiecesOnMagnets, Values({1, 2, 3, 4, 5, 6, 7}), params);
    EXPECT_EQ(params.h11, 3.0f);
    EXPECT_EQ(params.t, 4.0f);
    EXPECT_EQ(params.L_mag, 5.0f);
    EXPECT_EQ(params.h22, 6.0f);
    EXPECT_EQ(params.c, 7.0f);

    AssignInputValues(AssemblyType::RadialGap, Values({1, 2, 3, 4, 5, 6, 7, 8, 9}), params);
    EXPECT_EQ((std::array<float, 9>{params.DpN, params.dpn, params.dk, params.d, params.dpm, params.Dpm, params.hpn,
                                    params.hpm, params.hk}),
              (std::array<float, 9>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    AssignInputValues(AssemblyType::Cup, Values({1, 2, 3, 0, 5, 6}), params);
    EXPECT_EQ((std::array<float, 6>{params.dm, params.d, params.D, params.L3, params.Lm, params.h}),
              (std::array<float, 6>{1, 2, 3, 0, 5, 6}));
    AssignInputValues(AssemblyType::SlottedRing, Values({1, 2, 3, 4, 5}), params);
    EXPECT_EQ((std::array<float, 5>{params.delta, params.h1, params.h11, params.D_magn, params.d_magn}),
              (std::array<float, 5>{1, 2, 3, 4, 5}));
    AssignInputValues(AssemblyType::ParallelMagnets, Values({1, 2, 3, 4, 5, 6, 7}), params);
    EXPECT_EQ((std::array<float, 7>{params.delta, params.a, params.b, params.c, params.h_pm, params.A_pm, params.D}),
              (std::array<float, 7>{1, 2, 3, 4, 5, 6, 7}));
}

}  // namespace
}  // namespace korvex
