/*
 * Tests CalculateAssembly for load-line types 1 to 9 against single-precision results that are
 * compared exactly. It also covers the section rules of types 5 and 6, and that the material
 * record is filled in its 4*pi*M form. Further tests check that refused load lines keep the
 * caller's results, and that each of the three methods writes only its own result fields and
 * parameters. Finally, a type outside 1 to 9 changes nothing, and a catalogue index one past the
 * end throws std::out_of_range before anything is written. Shared inputs, the catalogue and the
 * Filled helper come from the test utilities.
 */
#include "core/assemblies/assembly.h"

#include "core/assemblies/assembly_test_util.h"
#include "core/assemblies/attraction_force.h"
#include "core/assemblies/radial_gap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string_view>

namespace korvex {
namespace {

using testing_util::Catalogue;
using testing_util::Filled;
using testing_util::kFacingMagnetsExample;
using testing_util::kLeakageTableExample;
using testing_util::kParamFields;
using testing_util::kRadialGapExample;
using testing_util::kResultFields;
using testing_util::ResultField;

// The results of types 1 to 9.
constexpr std::array<ResultField, 12> kLoadLineFields{{
    {"SIGMA", &AssemblyResults::SIGMA},
    {"G_delta", &AssemblyResults::G_delta},
    {"l_m", &AssemblyResults::l_m},
    {"alpha", &AssemblyResults::alpha},
    {"alphaDeg", &AssemblyResults::alphaDeg},
    {"S_m", &AssemblyResults::S_m},
    {"S_delta", &AssemblyResults::S_delta},
    {"B_pm", &AssemblyResults::B_pm},
    {"B_rz", &AssemblyResults::B_rz},
    {"H_pm", &AssemblyResults::H_pm},
    {"H_rz", &AssemblyResults::H_rz},
    {"B_aver", &AssemblyResults::B_aver},
}};

// One load-line example: `type` is the numeric code mapped through AssemblyTypeOfCode, and `grade`
// is a catalogue index.
struct AssemblyCase {
    int type;
    int grade;
    AssemblyParams params;
    // Fields outside kLoadLineFields keep their defaults and are never compared.
    AssemblyResults expected;  // bit-exact in the twelve fields of types 1 to 9
};

// gtest calls this to name a failing parameter by type and grade instead of printing the
// structure's bytes.
void PrintTo(const AssemblyCase& c, std::ostream* os)
{
    *os << "type " << c.type << ", grade " << c.grade;
}

class CalculateAssemblyTest : public ::testing::TestWithParam<AssemblyCase> {};

// Each case runs CalculateAssembly directly, not through RunAssemblyCalculation, so no
// presented-result rule takes part.
TEST_P(CalculateAssemblyTest, MatchesSinglePrecisionReference)
{
    const AssemblyCase& c = GetParam();
    AssemblyParams params = c.params;
    MaterialRecord record;
    AssemblyResults results;
    // A refusal stops the test, so the loop below never compares default-constructed results.
    ASSERT_TRUE(CalculateAssembly(AssemblyTypeOfCode(c.type), params, Catalogue(), c.grade, record, results));
    for (const ResultField& field : kLoadLineFields) {
        // Float operator== with hex-float expectations: a change of one unit in the last place,
        // for example from reordering an operation, fails the case. Printed decimals in the case
        // comments are for reading only.
        EXPECT_EQ(results.*field.member, c.expected.*field.member) << field.name;
    }
}

// Printed values are what the dialog shows with "%f".
INSTANTIATE_TEST_SUITE_P(
    Examples, CalculateAssemblyTest,
    ::testing::Values(
        // m = 3, na = nb = 1, ta = tb = 0.10, P0 = 1, P1 = 1.8094; s = 3.0861 on
        // the last segment (integer quotient 5 >= s).
        // SIGMA 4.172189 B_pm 916.190613 H_pm 439.189514 B_rz 439.189423 H_rz 381.903931 B_aver 410.546692
        AssemblyCase{9,
                     0,
                     kLeakageTableExample,
                     {.SIGMA = 0x1.0b0524p+2f,
                      .G_delta = 0x1.0b0524p+2f,
                      .l_m = 1.0f,
                      .alpha = 0x1.1fb0e2p+0f,
                      .alphaDeg = 0x1.018de8p+6f,
                      .S_m = 2.0f,
                      .S_delta = 1.0f,
                      .B_pm = 0x1.ca1866p+9f,
                      .B_rz = 0x1.b7307ep+8f,
                      .H_pm = 0x1.b73084p+8f,
                      .H_rz = 0x1.7de768p+8f,
                      .B_aver = 0x1.9a8bf4p+8f}},
        // s = 49.599 on the arc (52 > s > 5).
        // SIGMA 1.214958 B_pm 4480.587402 H_pm 92.195763 B_rz 3687.852783 H_rz 3206.809082 B_aver 3447.331055
        AssemblyCase{3,
                     0,
                     kFacingMagnetsExample,
                     {.SIGMA = 0x1.370782p+0f,
                      .G_delta = 0x1.84c962p+5f,
                      .l_m = 4.0f,
                      .alpha = 0x1.8cdb6p+0f,
                      .alphaDeg = 0x1.6348eap+6f,
                      .S_m = 4.0f,
                      .S_delta = 4.0f,
                      .B_pm = 0x1.180966p+12f,
                      .B_rz = 0x1.ccfb4ap+11f,
                      .H_pm = 0x1.70c876p+6f,
                      .H_rz = 0x1.90d9e4p+11f,
                      .B_aver = 0x1.aeea98p+11f}}));

// One case per load-line type 1 to 9, across several grades, plus two more type-9 cases. Those two
// take the leakage table outside its rows and columns, above the last row and below the first.
INSTANTIATE_TEST_SUITE_P(
    Unlisted, CalculateAssemblyTest,
    ::testing::Values(
        // ЮНД4, s = 37.360 on the arc.
        // SIGMA 2.597112 B_pm 4285.343750 H_pm 117.859749 B_rz 2062.552490 H_rz 1793.517944 B_aver 1928.035156
        AssemblyCase{1,
                     0,
                     {.delta = 0.2f,
                      .a = 1.5f,
                      .b = 4.0f,
                      .c = 3.5f,
                      .h1 = 1.2f,
                      .h11 = 2.0f,
                      .h2 = 1.0f,
                      .h22 = 1.5f,
                      .h3 = 1.5f,
                      .h33 = 2.0f},
                     {.SIGMA = 0x1.4c6e28p+1f,
                      .G_delta = 0x1.f2a53ep+4f,
                      .l_m = 0x1.cp+1f,
                      .alpha = 0x1.8b15b8p+0f,
                      .alphaDeg = 0x1.61b2c8p+6f,
                      .S_m = 3.0f,
                      .S_delta = 0x1.333334p+1f,
                      .B_pm = 0x1.0bd58p+12f,
                      .B_rz = 0x1.01d1aep+11f,
                      .H_pm = 0x1.d77062p+6f,
                      .H_rz = 0x1.c06126p+10f,
                      .B_aver = 0x1.e2024p+10f}},
        // ЮНДК31Т3БА, s = 85.453 on the first segment.
        // SIGMA 2.111305 B_pm 11116.835938 H_pm 131.634140 B_rz 5265.387207 H_rz 4578.578613 B_aver 4921.982910
        AssemblyCase{
            2,
            15,
            {.delta = 0.15f, .a = 1.0f, .b = 3.0f, .c = 2.5f, .h1 = 1.1f, .h11 = 1.6f, .h2 = 0.8f, .h22 = 2.2f},
            {.SIGMA = 0x1.0e3f3ap+1f,
             .G_delta = 0x1.8c5cbcp+4f,
             .l_m = 6.0f,
             .alpha = 0x1.8f17bcp+0f,
             .alphaDeg = 0x1.65495p+6f,
             .S_m = 0x1.c28f5ep+0f,
             .S_delta = 0x1.c28f5ep+0f,
             .B_pm = 0x1.5b66bp+13f,
             .B_rz = 0x1.491632p+12f,
             .H_pm = 0x1.0744aep+7f,
             .H_rz = 0x1.1e2942p+12f,
             .B_aver = 0x1.339fbap+12f}},
        // КС37, s = 23.369 on the first segment.
        // SIGMA 1.553425 B_pm 7352.301758 H_pm 328.677155 B_rz 4732.962402 H_rz 4115.609375 B_aver 4424.286133
        AssemblyCase{3,
                     23,
                     {.delta = 0.25f, .a = 1.8f, .h1 = 1.5f, .h11 = 2.5f},
                     {.SIGMA = 0x1.8dad42p+0f,
                      .G_delta = 0x1.74d26ep+4f,
                      .l_m = 0x1.ccccccp+1f,
                      .alpha = 0x1.86afeep+0f,
                      .alphaDeg = 0x1.5dc2ecp+6f,
                      .S_m = 0x1.ep+1f,
                      .S_delta = 0x1.ep+1f,
                      .B_pm = 0x1.cb84d4p+12f,
                      .B_rz = 0x1.27cf66p+12f,
                      .H_pm = 0x1.48ad5ap+8f,
                      .H_rz = 0x1.0139cp+12f,
                      .B_aver = 0x1.148494p+12f}},
        // 6БИ240, s = 48.871 on the first segment.
        // SIGMA 2.872214 B_pm 1853.663696 H_pm 38.722393 B_rz 645.377991 H_rz 561.194092 B_aver 603.286011
        AssemblyCase{4,
                     36,
                     {.delta = 0.3f, .a = 2.5f, .h1 = 1.6f, .h11 = 1.2f, .L_nak = 0.7f},
                     {.SIGMA = 0x1.6fa4b4p+1f,
                      .G_delta = 0x1.261d5cp+4f,
                      .l_m = 5.0f,
                      .alpha = 0x1.8cc6ep+0f,
                      .alphaDeg = 0x1.63369p+6f,
                      .S_m = 0x1.eb852p+0f,
                      .S_delta = 0x1.eb852p+0f,
                      .B_pm = 0x1.cf6a7ap+10f,
                      .B_rz = 0x1.42b062p+9f,
                      .H_pm = 0x1.35c776p+5f,
                      .H_rz = 0x1.1898d8p+9f,
                      .B_aver = 0x1.2da49cp+9f}},
        // ЮНД8, d_nak = 2.2 in h1 and h11, s = 34.289 on the arc.
        // SIGMA 1.537928 B_pm 5076.671387 H_pm 152.504791 B_rz 2592.583984 H_rz 2254.418701 B_aver 2423.501465
        AssemblyCase{5,
                     1,
                     {.delta = 0.2f, .a = 1.7f, .h1 = 2.2f, .h11 = 2.2f, .L_nak = 0.5f, .D_nak = 3.0f},
                     {.SIGMA = 0x1.89b5acp+0f,
                      .G_delta = 0x1.29be3p+5f,
                      .l_m = 0x1.b33334p+1f,
                      .alpha = 0x1.8a6f94p+0f,
                      .alphaDeg = 0x1.611e0ap+6f,
                      .S_m = 0x1.e691e4p+1f,
                      .S_delta = 0x1.35c29p+2f,
                      .B_pm = 0x1.3d4abep+12f,
                      .B_rz = 0x1.4412bp+11f,
                      .H_pm = 0x1.310274p+7f,
                      .H_rz = 0x1.19cd66p+11f,
                      .B_aver = 0x1.2ef00cp+11f}},
        // КСП37, s = 57.378 on the first segment.
        // SIGMA 1.987675 B_pm 8339.007812 H_pm 147.913437 B_rz 3944.353027 H_rz 3429.876953 B_aver 3687.114990
        AssemblyCase{6,
                     25,
                     {.delta = 0.12f, .a = 2.4f, .c = 1.0f, .h11 = 1.3f, .h22 = 1.1f, .t = 0.9f, .L_mag = 1.6f},
                     {.SIGMA = 0x1.fcd84cp+0f,
                      .G_delta = 0x1.3613cep+4f,
                      .l_m = 0x1.99999ap+1f,
                      .alpha = 0x1.8d9562p+0f,
                      .alphaDeg = 0x1.63ef6ep+6f,
                      .S_m = 0x1.19999ap+0f,
                      .S_delta = 0x1.2b851ep+0f,
                      .B_pm = 0x1.04981p+13f,
                      .B_rz = 0x1.ed0b4cp+11f,
                      .H_pm = 0x1.27d3aep+7f,
                      .H_rz = 0x1.acbc1p+11f,
                      .B_aver = 0x1.cce3aep+11f}},
        // 21СА320, s = 43.380 on the first segment.
        // SIGMA 1.990923 B_pm 3314.713623 H_pm 78.214287 B_rz 2259.524414 H_rz 1964.803101 B_aver 2112.163818
        AssemblyCase{7,
                     53,
                     {.delta = 0.18f, .a = 2.0f, .b = 2.6f, .c = 1.9f, .h1 = 1.4f, .h11 = 1.7f},
                     {.SIGMA = 0x1.fdad26p+0f,
                      .G_delta = 0x1.a530dep+4f,
                      .l_m = 0x1.4cccccp+2f,
                      .alpha = 0x1.8c159ap+0f,
                      .alphaDeg = 0x1.6297dap+6f,
                      .S_m = 0x1.9d70a4p+1f,
                      .S_delta = 0x1.30a3d8p+1f,
                      .B_pm = 0x1.9e56d6p+11f,
                      .B_rz = 0x1.1a70c8p+11f,
                      .H_pm = 0x1.38db6ep+6f,
                      .H_rz = 0x1.eb3366p+10f,
                      .B_aver = 0x1.08053ep+11f}},
        // 14БА255, s = 46.974 on the first segment; l_m rounds pi * 4.19 before halving.
        // SIGMA 4.612104 B_pm 2826.291992 H_pm 61.475620 B_rz 465.070557 H_rz 404.407990 B_aver 434.739258
        AssemblyCase{8,
                     41,
                     {.delta = 0.87f, .h1 = 0.56f, .h11 = 2.43f, .D_magn = 2.52f, .d_magn = 1.67f},
                     {.SIGMA = 0x1.272cb6p+2f,
                      .G_delta = 0x1.cdb1a2p+2f,
                      .l_m = 0x1.a5398ap+2f,
                      .alpha = 0x1.8c8e6ep+0f,
                      .alphaDeg = 0x1.630408p+6f,
                      .S_m = 0x1.08624ep+0f,
                      .S_delta = 0x1.5c5d64p+0f,
                      .B_pm = 0x1.614958p+11f,
                      .B_rz = 0x1.d1121p+8f,
                      .H_pm = 0x1.ebce12p+5f,
                      .H_rz = 0x1.946872p+8f,
                      .B_aver = 0x1.b2bd4p+8f}},
        // КС25Д5Ц2(1), m = 7 above the last row, na = 13 beyond the last column
        // while nb = 6 lies inside: ta = 0.2, tb = 0.13. s = 30.922, first segment.
        // SIGMA 1.595834 B_pm 9093.557617 H_pm 303.909576 B_rz 3646.917725 H_rz 3171.230469 B_aver 3409.074219
        AssemblyCase{9,
                     31,
                     {.delta = 0.1f, .a = 1.3f, .b = 0.6f, .c = 0.3f, .h_pm = 1.2f, .A_pm = 0.8f, .D = 2.5f},
                     {.SIGMA = 0x1.98889cp+0f,
                      .G_delta = 0x1.7f001p+4f,
                      .l_m = 0x1.333334p+0f,
                      .alpha = 0x1.89924ap+0f,
                      .alphaDeg = 0x1.6057eep+6f,
                      .S_m = 0x1.eb852p-1f,
                      .S_delta = 0x1.8p+0f,
                      .B_pm = 0x1.1c2c76p+13f,
                      .B_rz = 0x1.c7dd5ep+11f,
                      .H_pm = 0x1.2fe8dap+8f,
                      .H_rz = 0x1.8c676p+11f,
                      .B_aver = 0x1.aa226p+11f}},
        // ЮН13ДК24С, m = 1.4 below the first row; s = 16.807 on the last segment.
        // SIGMA 1.505423 B_pm 6856.646484 H_pm 433.773956 B_rz 3036.419922 H_rz 2640.363037 B_aver 2838.391602
        AssemblyCase{9,
                     5,
                     {.delta = 0.1f, .a = 0.45f, .b = 0.25f, .c = 0.02f, .h_pm = 0.7f, .A_pm = 0.5f, .D = 1.5f},
                     {.SIGMA = 0x1.81636ep+0f,
                      .G_delta = 0x1.694d36p+2f,
                      .l_m = 0x1.666666p-1f,
                      .alpha = 0x1.81f334p+0f,
                      .alphaDeg = 0x1.59853ap+6f,
                      .S_m = 0x1p-2f,
                      .S_delta = 0x1.8p-2f,
                      .B_pm = 0x1.ac8a58p+12f,
                      .B_rz = 0x1.7b8d7p+11f,
                      .H_pm = 0x1.b1c622p+8f,
                      .H_rz = 0x1.4a0b9ep+11f,
                      .B_aver = 0x1.62cc88p+11f}}));

// The record receives the grade's catalogue values. The expectation lists them in declaration
// order Hc, H2, M2, H3, M3, H4, M4, Br, Mc.
TEST(CalculateAssemblyTest, RecordHoldsTheGradeIn4piMForm)
{
    MaterialRecord record;
    // Mc must survive the call, so the record is not simply overwritten as a whole by the
    // calculation.
    record.Mc = -777;  // left from an earlier conversion: not the calculation's to touch
    AssemblyParams params = kFacingMagnetsExample;
    AssemblyResults results;
    ASSERT_TRUE(CalculateAssembly(AssemblyType::FacingMagnets, params, Catalogue(), 23, record, results));
    // Every field but Mc matches grade 23's curve. Mc still holds the -777 set above.
    EXPECT_EQ(record, (MaterialRecord{16328, 15708, 1000, 10053, 5550, 3456, 7500, 7700, -777}));
}

// Type 6 computes its magnet section from c before it replaces c with 2a + delta - 2c. If the two
// steps traded places, S_m would become 1.1 * 2.92 instead of 1.1.
TEST(CalculateAssemblyTest, Type6MagnetSectionUsesTheEnteredC)
{
    AssemblyParams params{.delta = 0.12f, .a = 2.4f, .c = 1.0f, .h11 = 1.3f, .h22 = 1.1f, .t = 0.9f, .L_mag = 1.6f};
    MaterialRecord record;
    AssemblyResults results;
    ASSERT_TRUE(CalculateAssembly(AssemblyType::PolePiecesOnMagnets, params, Catalogue(), 25, record, results));
    // Multiplying by 1.0f is exact, so S_m must equal h22 bit for bit.
    EXPECT_EQ(results.S_m, 1.1f * 1.0f);      // h22 * c as entered
    EXPECT_EQ(params.c, 0x1.75c29p+1f);       // 2a + delta - 2c = 2.92, kept afterwards
    // The gap section uses the pole width t, not c in either its entered or its rewritten value.
    EXPECT_EQ(results.S_delta, 1.3f * 0.9f);  // h11 * t
}

// With d_nak = 2, both sections are easy to state exactly in single precision.
TEST(CalculateAssemblyTest, Type5HoldsTheMagnetDiameterTwice)
{
    // d_nak = 2: S_delta = d_nak^2, S_m = f(pi * 2 * 2) / 4, which is pi in single precision.
    AssemblyParams params{.delta = 0.2f, .a = 1.7f, .h1 = 2.0f, .h11 = 2.0f, .L_nak = 0.5f, .D_nak = 3.0f};
    MaterialRecord record;
    AssemblyResults results;
    ASSERT_TRUE(CalculateAssembly(AssemblyType::RoundMagnetsWithTips, params, Catalogue(), 1, record, results));
    EXPECT_EQ(results.S_delta, 4.0f);
    // Multiplying and dividing by 4 only shift the exponent, so the float of pi * 4, divided by 4,
    // gives back the float nearest pi exactly.
    EXPECT_EQ(results.S_m, std::numbers::pi_v<float>);
    // This is the same l_m of 3.4 as the d_nak = 2.2 example above with the same a = 1.7, so here
    // l_m does not follow the magnet diameter.
    EXPECT_EQ(results.l_m, 3.4f);
}

// Load lines without a working point on the curve: the angle of a type-8
// gap as wide as the ring is not a number; the angles of the other two round
// to 90 degrees, whose slope tan(1.5707964) + 1 is -2.29e7 and whose
// "working point" lay in the wrong quadrant (type 1, grade 21: B_pm
// 10904.19 above the grade's Br of 7500 with H_pm, H_rz and B_aver
// negative; type 2, grade 5: B_pm 180803).
struct NoWorkingPointCase {
    // Used as the generated test name.
    const char* name;
    int type;
    int grade;
    // Dimensions of an assembly whose load line has no usable working point.
    AssemblyParams params;
};

void PrintTo(const NoWorkingPointCase& c, std::ostream* os)
{
    *os << c.name;
}

class NoWorkingPointTest : public ::testing::TestWithParam<NoWorkingPointCase> {};

// A refused load line must leave every result field as it was, yet the record still ends up
// filled. The catalogue is read before the working point is sought.
TEST_P(NoWorkingPointTest, IsRefusedAndWritesNoResult)
{
    const NoWorkingPointCase& c = GetParam();
    AssemblyParams params = c.params;
    const AssemblyResults before = Filled(kResultFields, 7.0f);
    AssemblyResults results = before;
    MaterialRecord record;
    EXPECT_FALSE(CalculateAssembly(AssemblyTypeOfCode(c.type), params, Catalogue(), c.grade, record, results));
    // Bitwise comparison of the whole structure, not just the twelve load-line fields, all preset
    // to 7.0f.
    EXPECT_EQ(0, std::memcmp(&results, &before, sizeof results));
    MaterialRecord expected;
    Catalogue().GetMaterialParams(c.grade, expected);
    // This differs from RunAssemblyCalculation, which keeps the caller's record on a refusal
    // because it works on a copy.
    EXPECT_EQ(record, expected) << "the record is filled all the same";
}

// The type-8 case fails on the angle itself. The type-1 and type-2 cases combine a 0.001 gap with
// large b and c, which drives the angle to 90 degrees.
INSTANTIATE_TEST_SUITE_P(
    Examples, NoWorkingPointTest,
    ::testing::Values(NoWorkingPointCase{"Type8GapAsWideAsTheRing",
                                         8,
                                         0,
                                         {.delta = 5.6f, .h1 = 1.3f, .h11 = 0.9f, .D_magn = 4.0f, .d_magn = 1.6f}},
                      NoWorkingPointCase{"Type1AngleOf90Degrees",
                                         1,
                                         21,
                                         {.delta = 0.001f,
                                          .a = 1.0f,
                                          .b = 10.0f,
                                          .c = 10.0f,
                                          .h1 = 5.0f,
                                          .h11 = 5.0f,
                                          .h2 = 1.0f,
                                          .h22 = 1.0f,
                                          .h3 = 0.01f,
                                          .h33 = 0.01f}},
                      NoWorkingPointCase{"Type2AngleOf90Degrees",
                                         2,
                                         5,
                                         {.delta = 0.001f,
                                          .a = 1.0f,
                                          .b = 100.0f,
                                          .c = 10.0f,
                                          .h1 = 10.0f,
                                          .h11 = 10.0f,
                                          .h2 = 0.001f,
                                          .h22 = 0.001f}}),
    [](const ::testing::TestParamInfo<NoWorkingPointCase>& info) { return std::string(info.param.name); });

// ---- Each calculation writes its own type's results and dimensions, nothing else.

struct WriteCase {
    // Used as the generated test name.
    const char* name;
    int type;
    AssemblyParams params;
    // Field names as listed in kResultFields. Every listed field outside this set must still hold
    // the sentinel afterwards.
    std::set<std::string_view> results;  // fields the calculation writes
    // Names from kParamFields whose bits the calculation is expected to change.
    std::set<std::string_view> params_written;
};

void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.name;
}

// The same twelve fields as kLoadLineFields, by name, for set lookup.
const std::set<std::string_view> kTypes1To9{"SIGMA",   "G_delta", "l_m",  "alpha", "alphaDeg", "S_m",
                                            "S_delta", "B_pm",    "B_rz", "H_pm",  "H_rz",     "B_aver"};
// Type-10 results written whether or not the scan finds a crossing. S_m also belongs to type 11's
// set, and to kTypes1To9.
const std::set<std::string_view> kType10Always{"G1",  "G2",  "G3",    "G4",  "G5",   "G6",   "G7",  "G8", "G9",
                                               "G10", "G11", "A_out", "Gin", "Gout", "Gtot", "S_k", "S_m"};

// A solved type-10 run also writes the operating point: core field and induction, magnet point and
// gap induction.
std::set<std::string_view> Type10Solved()
{
    std::set<std::string_view> fields = kType10Always;
    fields.insert({"Hk", "Bk", "H_pm", "B_pm", "B_gap"});
    return fields;
}

class WritesOnlyItsOwnFieldsTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WritesOnlyItsOwnFieldsTest, OtherFieldsKeepTheirValues)
{
    const WriteCase& c = GetParam();
    // A field counts as written only if it differs from 12345, so the test relies on no calculated
    // result landing exactly on this value.
    constexpr float kUntouched = 12345.0f;
    AssemblyResults results = Filled(kResultFields, kUntouched);
    AssemblyParams params = c.params;
    MaterialRecord record;
    const AssemblyType type = AssemblyTypeOfCode(c.type);
    // Load-line types go through CalculateAssembly, type 10 through the radial-gap system, and
    // everything else here to the attraction force. Only type 11 reaches that last branch. Every
    // case uses grade 0.
    if (Describe(type).method == AssemblyMethod::LoadLine) {
        EXPECT_TRUE(CalculateAssembly(type, params, Catalogue(), 0, record, results));
    } else if (type == AssemblyType::RadialGap) {
        const bool solved = CalculateRadialGapSystem(params, Catalogue(), 0, record, results);
        // This ties the solver's return value to what it writes: it reports success exactly when
        // the case expects the working-point field Hk.
        EXPECT_EQ(solved, c.results.contains("Hk"));
    } else {
        CalculateAttractionForce(params, Catalogue(), 0, record, results);
    }
    for (const ResultField& field : kResultFields) {
        const bool written = c.results.contains(field.name);
        // Comparing against the sentinel catches both a write the set does not name and a named
        // field left unwritten.
        EXPECT_EQ(results.*field.member != kUntouched, written) << field.name;
    }
    for (const auto& field : kParamFields) {
        const float before = c.params.*field.member;
        const float after = params.*field.member;
        // Parameters are compared by bits, so a rewrite to -0 or to NaN counts as a change. Delta
        // changes for type 10 even when no crossing is found.
        EXPECT_EQ(std::memcmp(&before, &after, sizeof before) != 0, c.params_written.contains(field.name))
            << field.name;
    }
}

// The radial-gap example with only the magnet bore replaced. A bore narrower than the core leaves
// the scan without a crossing.
AssemblyParams Type10WithBore(float dpm)
{
    AssemblyParams p = kRadialGapExample;
    p.dpm = dpm;
    return p;
}

// Each case's params_written is empty except for type 6, which writes c, and type 10, which writes
// delta. Type 11 writes only S_m and F.
INSTANTIATE_TEST_SUITE_P(
    AllTypes, WritesOnlyItsOwnFieldsTest,
    ::testing::Values(
        WriteCase{"type1",
                  1,
                  {.delta = 0.2f,
                   .a = 1.5f,
                   .b = 4.0f,
                   .c = 3.5f,
                   .h1 = 1.2f,
                   .h11 = 2.0f,
                   .h2 = 1.0f,
                   .h22 = 1.5f,
                   .h3 = 1.5f,
                   .h33 = 2.0f},
                  kTypes1To9,
                  {}},
        WriteCase{"type2",
                  2,
                  {.delta = 0.15f, .a = 1.0f, .b = 3.0f, .c = 2.5f, .h1 = 1.1f, .h11 = 1.6f, .h2 = 0.8f, .h22 = 2.2f},
                  kTypes1To9,
                  {}},
        WriteCase{"type3", 3, {.delta = 0.25f, .a = 1.8f, .h1 = 1.5f, .h11 = 2.5f}, kTypes1To9, {}},
        WriteCase{"type4", 4, {.delta = 0.3f, .a = 2.5f, .h1 = 1.6f, .h11 = 1.2f, .L_nak = 0.7f}, kTypes1To9, {}},
        WriteCase{"type5",
                  5,
                  {.delta = 0.2f, .a = 1.7f, .h1 = 2.2f, .h11 = 2.2f, .L_nak = 0.5f, .D_nak = 3.0f},
                  kTypes1To9,
                  {}},
        WriteCase{"type6",
                  6,
                  {.delta = 0.12f, .a = 2.4f, .c = 1.0f, .h11 = 1.3f, .h22 = 1.1f, .t = 0.9f, .L_mag = 1.6f},
                  kTypes1To9,
                  {"c"}},
        WriteCase{
            "type7", 7, {.delta = 0.18f, .a = 2.0f, .b = 2.6f, .c = 1.9f, .h1 = 1.4f, .h11 = 1.7f}, kTypes1To9, {}},
        WriteCase{
            "type8", 8, {.delta = 0.87f, .h1 = 0.56f, .h11 = 2.43f, .D_magn = 2.52f, .d_magn = 1.67f}, kTypes1To9, {}},
        WriteCase{"type9",
                  9,
                  {.delta = 0.1f, .a = 1.3f, .b = 0.6f, .c = 0.3f, .h_pm = 1.2f, .A_pm = 0.8f, .D = 2.5f},
                  kTypes1To9,
                  {}},
        WriteCase{"type10", 10, kRadialGapExample, Type10Solved(), {"delta"}},
        // Magnet bore narrower than the core: no crossing, no working point written.
        WriteCase{"type10_unsolved", 10, Type10WithBore(1.5f), kType10Always, {"delta"}},
        WriteCase{
            "type11", 11, {.D = 3.0f, .d = 2.0f, .dm = 1.0f, .L3 = 1.0f, .Lm = 1.0f, .h = 0.5f}, {"S_m", "F"}, {}}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

// Codes 0, 10 and 11 are not load-line types. The record staying equal to a default MaterialRecord
// shows the refusal comes before the catalogue is read, unlike the no-working-point cases above.
TEST(CalculateAssemblyTest, TypeOutsideOneToNineChangesNothing)
{
    for (int type : {0, 10, 11}) {
        AssemblyParams params{.delta = 0.1f, .a = 2.0f, .c = 1.0f, .h1 = 2.0f, .h11 = 2.0f};
        const AssemblyParams paramsBefore = params;
        const AssemblyResults resultsBefore = Filled(kResultFields, 7.0f);
        AssemblyResults results = resultsBefore;
        MaterialRecord record;
        EXPECT_FALSE(CalculateAssembly(AssemblyTypeOfCode(type), params, Catalogue(), 0, record, results));
        EXPECT_EQ(0, std::memcmp(&params, &paramsBefore, sizeof params)) << "type " << type;
        EXPECT_EQ(0, std::memcmp(&results, &resultsBefore, sizeof results)) << "type " << type;
        EXPECT_EQ(record, MaterialRecord{}) << "type " << type;
    }
}

// The parameters carry the dimensions of all three types at once, so the same structure feeds
// types 6, 10 and 11.
TEST(CalculateAssemblyTest, IndexOutsideTheCatalogueWritesNothing)
{
    // The catalogue refuses the index before any result is written.
    for (int type : {6, 10, 11}) {
        AssemblyParams params{.delta = 0.12f,
                              .a = 2.4f,
                              .c = 1.0f,
                              .h11 = 1.3f,
                              .h22 = 1.1f,
                              .t = 0.9f,
                              .L_mag = 1.6f,
                              .D = 3.0f,
                              .DpN = 4.0f,
                              .dpn = 2.2f,
                              .dk = 2.0f,
                              .d = 0.5f,
                              .dpm = 2.5f,
                              .Dpm = 6.0f,
                              .hpn = 1.0f,
                              .hpm = 2.0f,
                              .hk = 1.0f,
                              .dm = 1.0f,
                              .L3 = 1.0f,
                              .Lm = 1.0f};
        const AssemblyParams paramsBefore = params;
        AssemblyResults results = Filled(kResultFields, 7.0f);
        const AssemblyResults resultsBefore = results;
        MaterialRecord record;
        // The first index past the catalogue's end.
        const int index = MaterialCatalogue::kCount;
        if (type == 6) {
            // The cast discards the nodiscard bool inside EXPECT_THROW. Because type 6 rewrites c
            // when it completes, c keeping its bits shows the throw happens before that rewrite.
            EXPECT_THROW(static_cast<void>(
                             CalculateAssembly(AssemblyTypeOfCode(type), params, Catalogue(), index, record, results)),
                         std::out_of_range);
        } else if (type == 10) {
            EXPECT_THROW(static_cast<void>(CalculateRadialGapSystem(params, Catalogue(), index, record, results)),
                         std::out_of_range);
        } else {
            // CalculateAttractionForce returns nothing, so no cast is needed.
            EXPECT_THROW(CalculateAttractionForce(params, Catalogue(), index, record, results), std::out_of_range);
        }
        // After the throw, params and results must be bitwise unchanged. The record is not checked
        // here.
        EXPECT_EQ(0, std::memcmp(&params, &paramsBefore, sizeof params)) << "type " << type;
        EXPECT_EQ(0, std::memcmp(&results, &resultsBefore, sizeof results)) << "type " << type;
    }
}

}  // namespace
}  // namespace korvex
