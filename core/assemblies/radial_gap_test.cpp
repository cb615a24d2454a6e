/*
 * Checks the type-10 calculation bit for bit against single-precision reference values for several
 * catalogue grades and dimension sets, comparing params.delta and the 22 result fields listed in
 * kType10Fields. The same cases drive FindSteelCrossing and IntersectLines directly from the
 * expected circuit values, so the scan and the chord intersection are pinned apart from the
 * permeance arithmetic. Further tests cover the record left in induction form, the no-crossing
 * path that keeps the previous working point, the two early exits of the scan, and two line
 * crossings that can be checked by hand.
 */
#include "core/assemblies/radial_gap.h"

#include "core/assemblies/assembly_test_util.h"
#include "core/materials/curves.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <ostream>

namespace korvex {
namespace {

using testing_util::Catalogue;
using testing_util::Filled;
using testing_util::kRadialGapExample;
using testing_util::kResultFields;
using testing_util::ResultField;

// The results of type 10.
constexpr std::array<ResultField, 22> kType10Fields{{
    {"G1", &AssemblyResults::G1},       {"G2", &AssemblyResults::G2},     {"G3", &AssemblyResults::G3},
    {"G4", &AssemblyResults::G4},       {"G5", &AssemblyResults::G5},     {"G6", &AssemblyResults::G6},
    {"G7", &AssemblyResults::G7},       {"G8", &AssemblyResults::G8},     {"G9", &AssemblyResults::G9},
    {"G10", &AssemblyResults::G10},     {"G11", &AssemblyResults::G11},   {"A_out", &AssemblyResults::A_out},
    {"Gin", &AssemblyResults::Gin},     {"Gout", &AssemblyResults::Gout}, {"Gtot", &AssemblyResults::Gtot},
    {"S_k", &AssemblyResults::S_k},     {"S_m", &AssemblyResults::S_m},   {"Hk", &AssemblyResults::Hk},
    {"Bk", &AssemblyResults::Bk},       {"H_pm", &AssemblyResults::H_pm}, {"B_pm", &AssemblyResults::B_pm},
    {"B_gap", &AssemblyResults::B_gap},
}};

// ЮНД4 as the calculation leaves it in the caller's record.
constexpr MaterialRecord kGrade0InInductionForm{530, 396, 1604, 277, 2923, 88, 4512, 5000, -530};

// One type-10 case: catalogue grade index, dimensions, and every value the calculation and the
// scan must reproduce exactly.
struct RadialCase {
    int grade;
    AssemblyParams params;
    // δ is not an input; the call derives it and writes it into params.
    float delta;               // bit-exact
    // Only the members listed in kType10Fields are compared, so other members of expected may be
    // left at their defaults.
    AssemblyResults expected;  // bit-exact in the fields of type 10
    // Compared with memcmp, so even the sign of a zero must match.
    SteelBracket bracket;      // bit-exact
};

// The printed grade and two diameters identify a failing case among cases that share the same
// grade.
void PrintTo(const RadialCase& c, std::ostream* os)
{
    *os << "grade " << c.grade << ", DpN " << c.params.DpN << ", dk " << c.params.dk;
}

class RadialGapTest : public ::testing::TestWithParam<RadialCase> {};

TEST_P(RadialGapTest, MatchesSinglePrecisionReference)
{
    const RadialCase& c = GetParam();
    // A copy, because the call writes delta into the params it is given.
    AssemblyParams params = c.params;
    MaterialRecord record;
    AssemblyResults results;
    // ASSERT stops the test when no crossing is found, since the working-point fields would then
    // hold stale values.
    ASSERT_TRUE(CalculateRadialGapSystem(params, Catalogue(), c.grade, record, results));
    // Worked: for dpn 3.1 and dk 3.0, δ = f(f(3.1 − 3.0) / 2) ≈ 0.05. For dpn 2.5 and dk 2.2 it is
    // about 0.15.
    EXPECT_EQ(params.delta, c.delta);
    // Each entry pairs a name with a pointer to a float member of AssemblyResults, so one loop
    // checks all 22 fields and names the one that differs.
    for (const ResultField& field : kType10Fields) {
        // `.*` applies the member pointer to both structs; float == demands identical values.
        EXPECT_EQ(results.*field.member, c.expected.*field.member) << field.name;
    }
}

TEST_P(RadialGapTest, ScanBracketsTheCrossing)
{
    const RadialCase& c = GetParam();
    // The scan is fed the expected circuit values rather than recomputed ones, so a fault in the
    // permeance arithmetic cannot disguise itself as a scan failure here.
    const AssemblyResults& r = c.expected;
    MaterialRecord record;
    Catalogue().GetMaterialParams(c.grade, record);
    // The same preparation that CalculateRadialGapSystem performs: load the record, then convert
    // it, since the scan expects the induction form.
    ConvertCurveToB(record);
    SteelBracket bracket;
    ASSERT_TRUE(FindSteelCrossing(record, c.params.hpm, r.Gin, r.Gout, r.Gtot, r.S_k, r.S_m, bracket));
    EXPECT_EQ(0, std::memcmp(&bracket, &c.bracket, sizeof bracket));
    // The crossing is the intersection of the two chords.
    float Hk = 0.0f;
    float Bk = 0.0f;
    IntersectLines(bracket.x1, bracket.y1, bracket.x2, bracket.y2, bracket.x3, bracket.y3, bracket.x4, bracket.y4, Hk,
                   Bk);
    // Equality with the full calculation's Hk and Bk shows that it intersects exactly this bracket
    // with no further refinement.
    EXPECT_EQ(Hk, r.Hk);
    EXPECT_EQ(Bk, r.Bk);
}

// Printed values are what the dialog shows with "%f".
INSTANTIATE_TEST_SUITE_P(Examples, RadialGapTest,
                         ::testing::Values(
                             // ЮНД4: step 5, bracketed between H = 320 and H = 325.
                             // B_pm 2478.778320 H_pm 320.896118 Bk 15445.438477 Hk 76.688728 B_gap 4884.146973
                             RadialCase{0,
                                        kRadialGapExample,
                                        0x1.9999ap-4f,
                                        {.S_m = 0x1.75d97ap+4f,
                                         .B_pm = 0x1.35d8e8p+11f,
                                         .H_pm = 0x1.40e568p+8f,
                                         .G1 = 0x1.07e4cap+6f,
                                         .G2 = 0x1.ba5614p+0f,
                                         .G3 = 0x1.9f6fa2p+2f,
                                         .G4 = 0x1.ba5614p+0f,
                                         .G5 = 0x1.03043ep+2f,
                                         .G6 = 0x1.2d115cp+4f,
                                         .G7 = 0x1.22f776p+3f,
                                         .G8 = 0x1.2d97c8p+2f,
                                         .G9 = 0x1.83f49ep+1f,
                                         .G10 = 0x1.921fb6p+1f,
                                         .G11 = 0x1.0e9956p+1f,
                                         .A_out = 0x1.b00824p+5f,
                                         .Gin = 0x1.748e8ep+6f,
                                         .Gout = 0x1.35d244p+4f,
                                         .Gtot = 0x1.c2032p+6f,
                                         .S_k = 0x1.78fdbap+1f,
                                         .Hk = 0x1.32c142p+6f,
                                         .Bk = 0x1.e2ab82p+13f,
                                         .B_gap = 0x1.31425ap+12f},
                                        {0x1.29a5b8p+6f, 0x1.e5662p+13f, 0x1.5c763p+6f, 0x1.d62c5p+13f, 0x1.29a5b8p+6f,
                                         0x1.e2994cp+13f, 0x1.5c763p+6f, 0x1.e2feecp+13f}},
                             // КС37: step 163, bracketed between H = 1956 and H = 2119.
                             // B_pm 5541.761719 H_pm 2040.172363 Bk 17137.953125 Hk 1769.204712 B_gap 5419.351562
                             RadialCase{23,
                                        kRadialGapExample,
                                        0x1.9999ap-4f,
                                        {.S_m = 0x1.75d97ap+4f,
                                         .B_pm = 0x1.5a5c3p+12f,
                                         .H_pm = 0x1.fe0b08p+10f,
                                         .G1 = 0x1.07e4cap+6f,
                                         .G2 = 0x1.ba5614p+0f,
                                         .G3 = 0x1.9f6fa2p+2f,
                                         .G4 = 0x1.ba5614p+0f,
                                         .G5 = 0x1.03043ep+2f,
                                         .G6 = 0x1.2d115cp+4f,
                                         .G7 = 0x1.22f776p+3f,
                                         .G8 = 0x1.2d97c8p+2f,
                                         .G9 = 0x1.83f49ep+1f,
                                         .G10 = 0x1.921fb6p+1f,
                                         .G11 = 0x1.0e9956p+1f,
                                         .A_out = 0x1.b00824p+5f,
                                         .Gin = 0x1.748e8ep+6f,
                                         .Gout = 0x1.35d244p+4f,
                                         .Gtot = 0x1.c2032p+6f,
                                         .S_k = 0x1.78fdbap+1f,
                                         .Hk = 0x1.ba4d1ap+10f,
                                         .Bk = 0x1.0bc7dp+14f,
                                         .B_gap = 0x1.52b5ap+12f},
                                        {0x1.9e1746p+10f, 0x1.281cacp+14f, 0x1.d4b858p+10f, 0x1.e27f08p+13f,
                                         0x1.9e1746p+10f, 0x1.0a0474p+14f, 0x1.d4b858p+10f, 0x1.0d6e86p+14f}}));

// Dimension sets other than kRadialGapExample. The step in each comment is the integer Hc / 100;
// step 30, for instance, means Hc is between 3000 and 3099. The last case has dpm only 0.1 above
// dk, so the clearance-to-δ ratio is 0.25 and G5 is negative, yet a crossing is still found.
INSTANTIATE_TEST_SUITE_P(Unlisted, RadialGapTest,
                         ::testing::Values(
                             // 6БИ240: step 30, bracketed between H = 60 and H = 90.
                             // B_pm 1815.134766 H_pm 70.920113 Bk 7693.739746 Hk 13.625250 B_gap 2864.745850
                             RadialCase{36,
                                        {.DpN = 5.0f,
                                         .dpn = 3.1f,
                                         .dk = 3.0f,
                                         .d = 1.0f,
                                         .dpm = 3.5f,
                                         .Dpm = 7.0f,
                                         .hpn = 1.5f,
                                         .hpm = 2.5f,
                                         .hk = 1.2f},
                                        0x1.99998p-5f,
                                        {.S_m = 0x1.cdd06ap+4f,
                                         .B_pm = 0x1.c5c8ap+10f,
                                         .H_pm = 0x1.1bae32p+6f,
                                         .G1 = 0x1.1f74bcp+8f,
                                         .G2 = 0x1.37a56p+1f,
                                         .G3 = 0x1.92cef4p+3f,
                                         .G4 = 0x1.37a56p+1f,
                                         .G5 = 0x1.454f4ap+3f,
                                         .G6 = 0x1.002184p+5f,
                                         .G7 = 0x1.48d6fp+3f,
                                         .G8 = 0x1.5fdbbep+2f,
                                         .G9 = 0x1.fb5a3ep+1f,
                                         .G10 = 0x1.f6a7a2p+1f,
                                         .G11 = 0x1.2130e2p+1f,
                                         .A_out = 0x1.67ae54p+6f,
                                         .Gin = 0x1.517d98p+8f,
                                         .Gout = 0x1.6d754ep+4f,
                                         .Gtot = 0x1.6854ecp+8f,
                                         .S_k = 0x1.921fb6p+2f,
                                         .Hk = 0x1.b4020cp+3f,
                                         .Bk = 0x1.e0dbd6p+12f,
                                         .B_gap = 0x1.6617dep+11f},
                                        {0x1.84e08p+0f, 0x1.ead03p+12f, 0x1.163854p+5f, 0x1.cf774ap+12f, 0x1.84e08p+0f,
                                         0x1.9a24c8p+11f, 0x1.163854p+5f, 0x1.e15c38p+13f}},
                             // ЮНДК31Т3БА, solid core (d = 0): step 11, bracketed between H = 1100 and H = 1111.
                             // B_pm 3827.289795 H_pm 1102.517700 Bk 16178.000000 Hk 809.250732 B_gap 4399.003418
                             RadialCase{15,
                                        {.DpN = 3.0f,
                                         .dpn = 1.6f,
                                         .dk = 1.4f,
                                         .d = 0.0f,
                                         .dpm = 2.0f,
                                         .Dpm = 4.5f,
                                         .hpn = 0.8f,
                                         .hpm = 1.5f,
                                         .hk = 0.7f},
                                        0x1.9999ap-4f,
                                        {.S_m = 0x1.986834p+3f,
                                         .B_pm = 0x1.de6946p+11f,
                                         .H_pm = 0x1.13a122p+10f,
                                         .G1 = 0x1.2d97c4p+5f,
                                         .G2 = 0x1.41b2f8p+0f,
                                         .G3 = 0x1.0a2b22p+2f,
                                         .G4 = 0x1.41b2f8p+0f,
                                         .G5 = 0x1.caeeb6p+1f,
                                         .G6 = 0x1.8bb7eep+3f,
                                         .G7 = 0x1.b019dp+2f,
                                         .G8 = 0x1.c463acp+1f,
                                         .G9 = 0x1.201136p+1f,
                                         .G10 = 0x1.2d97c8p+1f,
                                         .G11 = 0x1.9c4194p+0f,
                                         .A_out = 0x1.efde76p+4f,
                                         .Gin = 0x1.c4e774p+5f,
                                         .Gout = 0x1.cf4798p+3f,
                                         .Gtot = 0x1.1c5cacp+6f,
                                         .S_k = 0x1.8a14d4p+0f,
                                         .Hk = 0x1.94a018p+9f,
                                         .Bk = 16178.0f,
                                         .B_gap = 0x1.12f00ep+12f},
                                        {0x1.85ce94p+9f, 0x1.14281p+14f, 0x1.c68c1ep+9f, 0x1.5c106ap+13f,
                                         0x1.85ce94p+9f, 0x1.f8a2eap+13f, 0x1.c68c1ep+9f, 0x1.fcaec2p+13f}},
                             // КС25Д5Ц2(1): step 200, bracketed between H = 2600 and H = 2800.
                             // B_pm 6692.091309 H_pm 2685.528076 Bk 17837.851562 Hk 2469.099609 B_gap 4328.569824
                             RadialCase{31,
                                        {.DpN = 6.0f,
                                         .dpn = 2.5f,
                                         .dk = 2.2f,
                                         .d = 0.8f,
                                         .dpm = 3.0f,
                                         .Dpm = 8.0f,
                                         .hpn = 1.2f,
                                         .hpm = 3.0f,
                                         .hk = 1.5f},
                                        0x1.33333p-3f,
                                        {.S_m = 0x1.59934p+5f,
                                         .B_pm = 0x1.a24176p+12f,
                                         .H_pm = 0x1.4fb0e6p+11f,
                                         .G1 = 0x1.d87eep+5f,
                                         .G2 = 0x1.f6a7a2p+0f,
                                         .G3 = 0x1.a72312p+2f,
                                         .G4 = 0x1.f6a7a2p+0f,
                                         .G5 = 0x1.3cf1f8p+2f,
                                         .G6 = 0x1.6f5b6p+4f,
                                         .G7 = 0x1.a18f6ep+3f,
                                         .G8 = 0x1.921fb6p+2f,
                                         .G9 = 0x1.19da6cp+2f,
                                         .G10 = 0x1.2d97c8p+2f,
                                         .G11 = 0x1.02cce6p+2f,
                                         .A_out = 0x1.a38f4ap+6f,
                                         .Gin = 0x1.6a7f96p+6f,
                                         .Gout = 0x1.c93d1ap+4f,
                                         .Gtot = 0x1.dccedcp+6f,
                                         .S_k = 0x1.a63ae6p+1f,
                                         .Hk = 0x1.34a33p+11f,
                                         .Bk = 0x1.16b768p+14f,
                                         .B_gap = 0x1.0e891ep+12f},
                                        {0x1.24dccp+11f, 0x1.4b1848p+14f, 0x1.49c042p+11f, 0x1.a139cp+13f,
                                         0x1.24dccp+11f, 0x1.14be98p+14f, 0x1.49c042p+11f, 0x1.195b08p+14f}},
                             // 10КА165, magnet bore just above the core (negative G5); the bracket
                             // spans the steel curve's jump at 6.25 Oe: step 20, between H = 160 and H = 180.
                             // B_pm 2110.368652 H_pm 176.835922 Bk 9413.495117 Hk 16.368292 B_gap 2005.844971
                             RadialCase{57,
                                        {.DpN = 3.7f,
                                         .dpn = 2.2f,
                                         .dk = 1.8f,
                                         .d = 0.9f,
                                         .dpm = 1.9f,
                                         .Dpm = 4.4f,
                                         .hpn = 0.6f,
                                         .hpm = 2.5f,
                                         .hk = 1.8f},
                                        0x1.9999ap-3f,
                                        {.S_m = 0x1.8bd738p+3f,
                                         .B_pm = 0x1.07cbccp+11f,
                                         .H_pm = 0x1.61abfep+7f,
                                         .G1 = 0x1.2d97c4p+4f,
                                         .G2 = 0x1.ba5614p+0f,
                                         .G3 = 0x1.32ee3ap+2f,
                                         .G4 = 0x1.ba5614p+0f,
                                         .G5 = -0x1.57d932p+2f,
                                         .G6 = 0x1.077ce4p+5f,
                                         .G7 = 0x1.2785ap+3f,
                                         .G8 = 0x1.ba5614p+1f,
                                         .G9 = 0x1.dd2238p+1f,
                                         .G10 = 0x1.73f6eep+1f,
                                         .G11 = 0x1.db859p+0f,
                                         .A_out = 0x1.5febd6p+5f,
                                         .Gin = 0x1.6644ecp+5f,
                                         .Gout = 0x1.269506p+4f,
                                         .Gtot = 0x1.f98f7p+5f,
                                         .S_k = 0x1.e89498p+0f,
                                         .Hk = 0x1.05e486p+4f,
                                         .Bk = 0x1.262bf6p+13f,
                                         .B_gap = 0x1.f57614p+10f},
                                        {-0x1.2c494p+3f, 0x1.36846ap+13f, 0x1.53544p+4f, 0x1.23198cp+13f,
                                         -0x1.2c494p+3f, -0x1.3cb542p+14f, 0x1.53544p+4f, 0x1.d47fc2p+13f}}));

TEST(RadialGapTest, RecordStaysInTheInductionForm)
{
    // Grade 0's catalogue values are loaded and converted inside the call; the test only sees the
    // record afterwards.
    AssemblyParams params = kRadialGapExample;
    MaterialRecord record;
    AssemblyResults results;
    ASSERT_TRUE(CalculateRadialGapSystem(params, Catalogue(), 0, record, results));
    // The record must equal the converted form, not the catalogue's raw values, because the graph
    // reads it after the calculation.
    EXPECT_EQ(record, kGrade0InInductionForm);
}

// Dimensions for which the scan finds no crossing: the working point of the
// calculation before stays, and the call says that it found none.
struct UnsolvedCase {
    // Used as the gtest name suffix, so it may contain only letters, digits and underscores.
    const char* name;
    // Only dpm, hpn and hpm are overridden; the rest comes from kRadialGapExample.
    float dpm;
    float hpn;
    float hpm;
};

void PrintTo(const UnsolvedCase& c, std::ostream* os)
{
    *os << c.name;
}

class RadialGapUnsolvedTest : public ::testing::TestWithParam<UnsolvedCase> {};

TEST_P(RadialGapUnsolvedTest, ReportsNoCrossingAndKeepsTheWorkingPoint)
{
    // results and record are shared by both calls, so the second call runs on top of the first
    // call's working point.
    AssemblyResults results;
    MaterialRecord record;
    AssemblyParams solved = kRadialGapExample;
    // The first, successful call leaves a known working point behind for comparison.
    ASSERT_TRUE(CalculateRadialGapSystem(solved, Catalogue(), 0, record, results));
    const AssemblyResults before = results;

    // A fresh copy, because the solved call already wrote delta into solved.
    AssemblyParams params = kRadialGapExample;
    params.dpm = GetParam().dpm;
    params.hpn = GetParam().hpn;
    params.hpm = GetParam().hpm;
    // The override changes G5 (and, in the third case, G1), so the scan fails while the results
    // still carry the earlier working point.
    EXPECT_FALSE(CalculateRadialGapSystem(params, Catalogue(), 0, record, results));
    EXPECT_EQ(results.Hk, before.Hk);
    EXPECT_EQ(results.Bk, before.Bk);
    EXPECT_EQ(results.H_pm, before.H_pm);
    EXPECT_EQ(results.B_pm, before.B_pm);
    EXPECT_EQ(results.B_gap, before.B_gap);
    // The circuit values are this calculation's own.
    EXPECT_NE(std::memcmp(&results.Gin, &before.Gin, sizeof(float)), 0);
    // GetMaterialParams refills the record before every conversion, so reusing one record across
    // calls never converts it twice.
    EXPECT_EQ(record, kGrade0InInductionForm);
}

INSTANTIATE_TEST_SUITE_P(Cases, RadialGapUnsolvedTest,
                         ::testing::Values(
                             // Magnet bore inside the core: the logarithm of G5 of a negative number.
                             UnsolvedCase{"bore_inside_core", 1.5f, 1.0f, 2.0f},
                             // Magnet bore on the core: the logarithm of G5 of zero, Gin = -inf.
                             UnsolvedCase{"bore_on_core", 2.0f, 1.0f, 2.0f},
                             // Bore 0.002 cm above the core with a thin pole piece: Gin < 0, and the
                             // very first point of the scan (H = 0) already satisfies the test,
                             // leaving nothing to bracket.
                             UnsolvedCase{"negative_inner_permeance", 2.002f, 0.01f, 0.5f}),
                         [](const ::testing::TestParamInfo<UnsolvedCase>& info) {
                             // The returned string becomes the instance name, such as
                             // Cases/RadialGapUnsolvedTest.ReportsNoCrossingAndKeepsTheWorkingPoint/bore_on_core.
                             return std::string(info.param.name);
                         });

TEST(FindSteelCrossingTest, CrossingAtTheFirstPointIsNotBracketed)
{
    MaterialRecord record;
    Catalogue().GetMaterialParams(0, record);
    ConvertCurveToB(record);
    // Sentinel values 1 to 8, so any write to the bracket would show in the memcmp below.
    SteelBracket bracket{1, 2, 3, 4, 5, 6, 7, 8};
    const SteelBracket before = bracket;
    // Gin < 0 puts the core field of H = 0 far into saturation.
    EXPECT_FALSE(FindSteelCrossing(record, 0.5f, -4.0f, 19.0f, 15.0f, 2.9f, 23.4f, bracket));
    EXPECT_EQ(0, std::memcmp(&bracket, &before, sizeof bracket));
}

TEST(FindSteelCrossingTest, CoerciveForceBelowOneHundredHasNoStepAndEnds)
{
    // No catalogue grade has Hc < 100; a step of 0 must not scan forever.
    for (std::int32_t Hc : {99, 1, 0}) {
        // Integer Hc / 100 is 0 for 99, 1 and 0 alike, so every record here yields step 0 and
        // returns at once.
        MaterialRecord record{Hc, 80, 500, 60, 700, 20, 900, 1000, 0};
        ConvertCurveToB(record);
        SteelBracket bracket;
        EXPECT_FALSE(FindSteelCrossing(record, 2.0f, 93.1f, 19.4f, 112.5f, 2.9f, 23.4f, bracket)) << Hc;
    }
}

TEST(IntersectLinesTest, CrossingOfTwoLines)
{
    float X = 0.0f;
    float Y = 0.0f;
    // The lines y = x and y = 2 − x have exact slopes 1 and −1 and cross at (1, 1), leaving no
    // rounding to disagree about.
    IntersectLines(0.0f, 0.0f, 2.0f, 2.0f, 0.0f, 2.0f, 2.0f, 0.0f, X, Y);
    EXPECT_EQ(X, 1.0f);
    EXPECT_EQ(Y, 1.0f);
    // Slopes in single precision, intercepts and crossing in double.
    IntersectLines(1.5f, 7.25f, 3.75f, -2.5f, -1.0f, 0.3f, 4.2f, 9.9f, X, Y);
    EXPECT_EQ(X, 0x1.e0b78ep+0f);
    EXPECT_EQ(Y, 0x1.673926p+2f);
}

}  // namespace
}  // namespace korvex
