#include "core/assemblies/assembly_run.h"

#include "core/assemblies/assembly.h"
#include "core/assemblies/assembly_test_util.h"
#include "core/assemblies/attraction_force.h"
#include "core/assemblies/radial_gap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

namespace korvex {
namespace {

using testing_util::Catalogue;
using testing_util::Filled;
using testing_util::kResultFields;

template <typename T>
bool SameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// ---- A calculation that counts is the type's own calculation, bit for bit.

struct CompleteCase {
    const char* name;
    AssemblyType type;
    int grade;
    AssemblyParams params;
};

void PrintTo(const CompleteCase& c, std::ostream* os)
{
    *os << c.name;
}

class CompleteRun : public ::testing::TestWithParam<CompleteCase> {};

TEST_P(CompleteRun, IsTheTypesCalculation)
{
    const CompleteCase& c = GetParam();
    const AssemblyResults before = Filled(kResultFields, 7.0f);

    AssemblyParams params = c.params;
    MaterialRecord record;
    AssemblyResults results = before;
    const AssemblyRunResult run = RunAssemblyCalculation(c.type, params, Catalogue(), c.grade, record, results);
    ASSERT_EQ(run.outcome, AssemblyRunOutcome::Complete);
    EXPECT_TRUE(run.complete());

    AssemblyParams directParams = c.params;
    MaterialRecord directRecord;
    AssemblyResults directResults = before;
    switch (Describe(c.type).method) {
    case AssemblyMethod::LoadLine:
        ASSERT_TRUE(CalculateAssembly(c.type, directParams, Catalogue(), c.grade, directRecord, directResults));
        break;
    case AssemblyMethod::RadialGap:
        ASSERT_TRUE(CalculateRadialGapSystem(directParams, Catalogue(), c.grade, directRecord, directResults));
        break;
    case AssemblyMethod::AttractionForce:
        CalculateAttractionForce(directParams, Catalogue(), c.grade, directRecord, directResults);
        break;
    case AssemblyMethod::None:
        FAIL();
    }
    EXPECT_TRUE(SameBits(params, directParams));
    EXPECT_TRUE(SameBits(results, directResults));
    EXPECT_EQ(record, directRecord);
    // The radial-gap system leaves its record in the induction form.
    EXPECT_EQ(run.curveForm, c.type == AssemblyType::RadialGap ? CurveForm::Induction : CurveForm::Magnetization);
}

INSTANTIATE_TEST_SUITE_P(
    Types, CompleteRun,
    ::testing::Values(
        CompleteCase{"LoadLine",
                     AssemblyType::ParallelMagnets,
                     0,
                     {.delta = 1.0f, .a = 1.0f, .b = 1.0f, .c = 1.0f, .h_pm = 1.0f, .A_pm = 1.0f, .D = 1.0f}},
        CompleteCase{"RewritesC",
                     AssemblyType::PolePiecesOnMagnets,
                     25,
                     {.delta = 0.12f, .a = 2.4f, .c = 1.0f, .h11 = 1.3f, .h22 = 1.1f, .t = 0.9f, .L_mag = 1.6f}},
        CompleteCase{"RadialGap",
                     AssemblyType::RadialGap,
                     23,
                     {.DpN = 4.0f,
                      .dpn = 2.2f,
                      .dk = 2.0f,
                      .d = 0.5f,
                      .dpm = 2.5f,
                      .Dpm = 6.0f,
                      .hpn = 1.0f,
                      .hpm = 2.0f,
                      .hk = 1.0f}},
        CompleteCase{"Cup", AssemblyType::Cup, 0, {.D = 3.0f, .d = 2.0f, .dm = 1.0f, .L3 = 1.0f, .Lm = 1.0f}}),
    [](const ::testing::TestParamInfo<CompleteCase>& info) { return std::string(info.param.name); });

// ---- Any other outcome changes nothing the caller holds.

struct RefusedCase {
    const char* name;
    AssemblyType type;
    int grade;
    AssemblyParams params;
    AssemblyRunOutcome outcome;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

class RefusedRun : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedRun, LeavesParamsRecordAndResultsAsTheyWere)
{
    const RefusedCase& c = GetParam();
    AssemblyParams params = c.params;
    MaterialRecord record{.Hc = 1, .H2 = 2, .M2 = 3, .H3 = 4, .M3 = 5, .H4 = 6, .M4 = 7, .Br = 8, .Mc = 9};
    const MaterialRecord recordBefore = record;
    const AssemblyResults before = Filled(kResultFields, 7.0f);
    AssemblyResults results = before;
    const AssemblyRunResult run = RunAssemblyCalculation(c.type, params, Catalogue(), c.grade, record, results);
    EXPECT_EQ(run.outcome, c.outcome);
    EXPECT_FALSE(run.complete());
    EXPECT_TRUE(SameBits(params, c.params));
    EXPECT_EQ(record, recordBefore);
    EXPECT_TRUE(SameBits(results, before));
}

constexpr AssemblyParams kRadialGap{
    .DpN = 4.0f, .dpn = 2.2f, .dk = 2.0f, .d = 0.5f, .dpm = 2.5f, .Dpm = 6.0f, .hpn = 1.0f, .hpm = 2.0f, .hk = 1.0f};

INSTANTIATE_TEST_SUITE_P(
    Outcomes, RefusedRun,
    ::testing::Values(
        // A circuit whose inner permeance is negative: every size rule holds,
        // the scan finds nothing (the type-10 delta is not kept either).
        RefusedCase{"NoCrossing",
                    AssemblyType::RadialGap,
                    0,
                    {.DpN = 10.0f,
                     .dpn = 9.99f,
                     .dk = 9.0f,
                     .d = 1.0f,
                     .dpm = 9.001f,
                     .Dpm = 10.0f,
                     .hpn = 0.1f,
                     .hpm = 0.1f,
                     .hk = 1.0f},
                    AssemblyRunOutcome::NoCrossing},
        // The load-line angle rounds to 90 degrees.
        RefusedCase{"NoWorkingPoint",
                    AssemblyType::MagnetLegs,
                    5,
                    {.delta = 0.001f,
                     .a = 1.0f,
                     .b = 100.0f,
                     .c = 10.0f,
                     .h1 = 10.0f,
                     .h11 = 10.0f,
                     .h2 = 0.001f,
                     .h22 = 0.001f},
                    AssemblyRunOutcome::NoWorkingPoint},
        // Type 6 rewrites c on the way; a refusal keeps the entered one.
        RefusedCase{"NoWorkingPointKeepsTheEnteredC",
                    AssemblyType::PolePiecesOnMagnets,
                    0,
                    {.delta = 0.001f, .a = 10.0f, .c = 1.0f, .h11 = 10.0f, .h22 = 0.001f, .t = 10.0f, .L_mag = 100.0f},
                    AssemblyRunOutcome::NoWorkingPoint},
        // A force beyond single precision: Lm² overflows.
        RefusedCase{"NotFinite",
                    AssemblyType::Cup,
                    0,
                    {.D = 3.0f, .d = 2.0f, .dm = 1.0f, .L3 = 0.0f, .Lm = 1.0e30f, .h = 0.5f},
                    AssemblyRunOutcome::NotFinite},
        RefusedCase{"NoType", AssemblyType::None, 0, kRadialGap, AssemblyRunOutcome::Refused},
        RefusedCase{"GradeOutsideTheCatalogue", AssemblyType::RadialGap, MaterialCatalogue::kCount, kRadialGap,
                    AssemblyRunOutcome::Refused},
        RefusedCase{"NegativeGrade",
                    AssemblyType::Cup,
                    -1,
                    {.D = 3.0f, .d = 2.0f, .dm = 1.0f, .Lm = 1.0f},
                    AssemblyRunOutcome::Refused}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvex
