/*
 * Checks HcB's truncated integer against three catalogue grades and its distance from the exact
 * zero of induction for every grade. Then compares CalculateAttractionForce bit for bit with
 * single-precision references and checks which record fields it fills.
 */
#include "core/assemblies/attraction_force.h"

#include "core/assemblies/assembly_test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

namespace korvex {
namespace {

using testing_util::Catalogue;

TEST(CoerciveForceHcBTest, TruncatesTowardZero)
{
    EXPECT_EQ(CoerciveForceHcB(Catalogue().records()[0]), 496);     // ЮНД4, exactly 496.72
    EXPECT_EQ(CoerciveForceHcB(Catalogue().records()[23]), 10080);  // КС37, exactly 10079.01
    EXPECT_EQ(CoerciveForceHcB(Catalogue().records()[36]), 2296);   // 6БИ240, exactly 2295.28
}

TEST(CoerciveForceHcBTest, WithinOneOerstedOfTheZeroOfInductionForEveryGrade)
{
    for (int i = 0; i < Catalogue().size(); ++i) {
        const MaterialRecord& r = Catalogue().records()[i];
        // The exact zero M2·Hc/(Hc − H2 + M2) is formed in double; truncation alone must keep the
        // integer less than one oersted from it.
        const double exact = static_cast<double>(r.M2) * r.Hc / (r.Hc - r.H2 + r.M2);
        EXPECT_LT(std::abs(CoerciveForceHcB(r) - exact), 1.0) << Catalogue().names()[i];
    }
}

struct ForceCase {
    int grade;
    AssemblyParams params;
    float S_m;  // bit-exact
    float F;    // bit-exact
};

void PrintTo(const ForceCase& c, std::ostream* os)
{
    *os << "grade " << c.grade << ", dm " << c.params.dm << ", L3 " << c.params.L3 << ", Lm " << c.params.Lm;
}

class AttractionForceTest : public ::testing::TestWithParam<ForceCase> {};

// Exact float equality: reordering or contracting any of the single-precision steps in the
// header's table would change the bits compared here.
TEST_P(AttractionForceTest, MatchesSinglePrecisionReference)
{
    const ForceCase& c = GetParam();
    MaterialRecord record;
    AssemblyResults results;
    // Each case's grade is a catalogue index; record and results start default, and only S_m and F
    // are compared.
    CalculateAttractionForce(c.params, Catalogue(), c.grade, record, results);
    EXPECT_EQ(results.S_m, c.S_m);
    EXPECT_EQ(results.F, c.F);
}

// Printed values are what the dialog shows with "%f".
INSTANTIATE_TEST_SUITE_P(
    Examples, AttractionForceTest,
    ::testing::Values(
        // L3 = 0: L = Lm, F = 8 BrT^2 S_m^2 / S_cup = 0.314159 whatever Lm.
        ForceCase{0, {.D = 3.0f, .d = 2.0f, .dm = 1.0f, .L3 = 0.0f, .Lm = 1.0f}, 0x1.921fb6p-1f, 0x1.41b2fap-2f},
        ForceCase{0, {.D = 3.0f, .d = 2.0f, .dm = 1.0f, .L3 = 0.0f, .Lm = 2.5f}, 0x1.921fb6p-1f, 0x1.41b2fap-2f},
        ForceCase{0, {.D = 3.0f, .d = 2.0f, .dm = 1.0f, .L3 = 0.0f, .Lm = 7.0f}, 0x1.921fb6p-1f, 0x1.41b2fap-2f},
        // L3 = 1: q = 496 / 5000 = 0.0992, L = 5.0323, F 0.012406.
        ForceCase{0, {.D = 3.0f, .d = 2.0f, .dm = 1.0f, .L3 = 1.0f, .Lm = 1.0f}, 0x1.921fb6p-1f, 0x1.96833cp-7f}));

// Further grades and sizes with nonzero L3 and h; h is set though the force formula reads only D,
// d, dm, L3 and Lm.
INSTANTIATE_TEST_SUITE_P(
    Unlisted, AttractionForceTest,
    ::testing::Values(
        // КС37, F 4.827216
        ForceCase{
            23, {.D = 4.0f, .d = 2.5f, .dm = 2.0f, .L3 = 0.3f, .Lm = 1.5f, .h = 1.0f}, 0x1.921fb6p+1f, 0x1.34f11cp+2f},
        // 6БИ240, F 0.105205
        ForceCase{
            36, {.D = 5.0f, .d = 3.3f, .dm = 3.2f, .L3 = 2.0f, .Lm = 0.8f, .h = 2.0f}, 0x1.015bfap+3f, 0x1.aeeb1p-4f},
        // КС25Д5Ц2(1), F 4.573481
        ForceCase{31,
                  {.D = 2.6f, .d = 1.5f, .dm = 1.4f, .L3 = 0.05f, .Lm = 2.2f, .h = 1.0f},
                  0x1.8a14d4p+0f,
                  0x1.24b3eap+2f}));

TEST(AttractionForceTest, RecordHoldsTheGradeIn4piMForm)
{
    MaterialRecord record;
    // A sentinel in Mc shows the call leaves it untouched while it overwrites the eight curve
    // values.
    record.Mc = -321;
    AssemblyResults results;
    CalculateAttractionForce(testing_util::kCupExample, Catalogue(), 0, record, results);
    // The first eight values are grade 0's curve as the catalogue gives it in 4πM form.
    EXPECT_EQ(record, (MaterialRecord{530, 396, 2000, 277, 3200, 88, 4600, 5000, -321}));
}

}  // namespace
}  // namespace korvex
