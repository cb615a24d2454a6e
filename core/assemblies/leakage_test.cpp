/*
 * Pins LeakageCoefficient and LeakageTableFactor to exact single-precision results with
 * parameterized gtest suites. Each case feeds one input set and compares the returned float with
 * EXPECT_EQ, so a step rounded at another precision changes the bits and fails. Four plain tests
 * cover the side effects and edge cases: type 6 rewriting params.c, the other types 1..9 leaving
 * params byte-identical, type 8 at and beyond the gap where g reaches zero, and codes outside 1..9
 * giving NaN without writes.
 */
#include "core/assemblies/leakage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>

namespace korvex {
namespace {

// One lookup of T(m, n). m and n enter as float literals, so 1.2f or 2.5f are already rounded to
// single before the interpolation sees them.
struct TableCase {
    float m;
    float n;
    float expected;  // bit-exact
};

// gtest finds this overload by argument-dependent lookup and uses it instead of a byte dump, so a
// failing case is named by its lookup.
void PrintTo(const TableCase& c, std::ostream* os)
{
    *os << "T(" << c.m << ", " << c.n << ")";
}

class LeakageTableTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(LeakageTableTest, InterpolatesAndContinuesBeyondTheEdges)
{
    // Trace of the first case: m = 3 is not below m_2 = 3, so k = 3 and the row fraction f(3 − 3)
    // is 0, leaving row m = 3. n = 1 is not below n_1 = 1, so j = 2 and the column fraction is 0,
    // leaving the entry t[2][1] itself. For m = 6 no row limit exceeds m, k stays 4, and the
    // fraction f(6 − 4) / f(5 − 4) = 2 extrapolates past the last row.
    EXPECT_EQ(LeakageTableFactor(GetParam().m, GetParam().n), GetParam().expected);
}

// For m = 1.2 the first k is 1 and the fraction f(1.2 − 1.5) / f(2 − 1.5) is about −0.6. The value
// therefore continues the slope of the first two rows below the table. The cases mix such
// continuations with exact entries and interior points.
INSTANTIATE_TEST_SUITE_P(Lookups, LeakageTableTest,
                         ::testing::Values(TableCase{3.0f, 1.0f, 0.10f},              // a table entry
                                           TableCase{5.0f, 10.0f, 0.23f},             // last row and column exactly
                                           TableCase{1.5f, 0.0f, 0.0f},               // first row and column
                                           TableCase{2.5f, 2.5f, 0x1.7ae148p-3f},     // 0.185, between four entries
                                           TableCase{4.0f, 0.5f, 0x1.47ae14p-5f},     // 0.04
                                           TableCase{1.2f, 1.0f, 0x1.43958p-3f},      // 0.158, below the first row
                                           TableCase{1.4f, 4.5f, 0x1.4bc6a8p-2f},     // 0.324, below the first row
                                           TableCase{6.0f, 5.0f, 0x1.333336p-3f},     // 0.15, above the last row
                                           TableCase{3.0f, 12.0f, 0x1.47ae18p-2f},    // 0.32, beyond the last column
                                           TableCase{7.0f, 13.0f, 0x1.9999acp-3f},    // 0.2, beyond both
                                           TableCase{10.0f, 20.0f, 0x1.70a44p-3f}));  // 0.18, far beyond both

// One SIGMA case: the type as its integer code, the parameters that type's formula reads, and the
// expected single-precision result.
struct LeakageCase {
    int type;
    AssemblyParams params;
    float sigma;  // bit-exact
};

void PrintTo(const LeakageCase& c, std::ostream* os)
{
    *os << "type " << c.type;
}

class LeakageCoefficientTest : public ::testing::TestWithParam<LeakageCase> {};

// The cases were picked so that together they tell every single-precision sum,
// product and quotient of the formulas from the same step taken in double,
// and the whole formula from its all-double and its all-single variants: only
// the mixture the code is fixed to gives all these values.
TEST_P(LeakageCoefficientTest, FixedPrecision)
{
    // A copy is needed because type 6 stores its new c into the params it is given, and GetParam()
    // is const.
    AssemblyParams params = GetParam().params;
    EXPECT_EQ(LeakageCoefficient(params, AssemblyTypeOfCode(GetParam().type)), GetParam().sigma);
}

INSTANTIATE_TEST_SUITE_P(
    Types, LeakageCoefficientTest,
    ::testing::Values(
        LeakageCase{1,
                    {.delta = 0.17f,
                     .a = 0.64f,
                     .b = 2.34f,
                     .c = 2.66f,
                     .h1 = 1.35f,
                     .h11 = 1.26f,
                     .h2 = 0.74f,
                     .h22 = 1.72f,
                     .h3 = 0.75f,
                     .h33 = 1.92f},
                    0x1.2cf69cp+1f},
        LeakageCase{1,
                    {.delta = 0.7f,
                     .a = 2.19f,
                     .b = 3.44f,
                     .c = 6.59f,
                     .h1 = 1.75f,
                     .h11 = 2.04f,
                     .h2 = 0.58f,
                     .h22 = 0.44f,
                     .h3 = 0.98f,
                     .h33 = 1.84f},
                    0x1.fe351p+1f},
        LeakageCase{
            2,
            {.delta = 0.44f, .a = 1.34f, .b = 2.87f, .c = 4.5f, .h1 = 1.48f, .h11 = 0.45f, .h2 = 1.2f, .h22 = 0.67f},
            0x1.948c0ep+2f},
        LeakageCase{
            2,
            {.delta = 0.66f, .a = 1.12f, .b = 2.3f, .c = 4.86f, .h1 = 1.03f, .h11 = 0.74f, .h2 = 1.06f, .h22 = 1.29f},
            0x1.c06454p+2f},
        LeakageCase{3, {.delta = 0.47f, .a = 0.72f, .h1 = 1.6f, .h11 = 2.56f}, 0x1.e10f14p+0f},
        LeakageCase{3, {.delta = 0.93f, .a = 0.65f, .h1 = 2.4f, .h11 = 0.36f}, 0x1.8447dep+2f},
        LeakageCase{4, {.delta = 0.17f, .a = 2.34f, .h1 = 2.71f, .h11 = 0.67f, .L_nak = 1.91f}, 0x1.44e1dcp+1f},
        LeakageCase{4, {.delta = 0.58f, .a = 2.01f, .h1 = 0.97f, .h11 = 1.11f, .L_nak = 0.95f}, 0x1.57ce12p+2f},
        LeakageCase{4, {.delta = 0.78f, .a = 0.73f, .h1 = 2.45f, .h11 = 0.67f, .L_nak = 1.27f}, 0x1.a1d4a4p+2f},
        LeakageCase{
            5, {.delta = 0.68f, .a = 0.53f, .h1 = 2.35f, .h11 = 2.35f, .L_nak = 1.98f, .D_nak = 0.65f}, 0x1.44b8bep+5f},
        LeakageCase{6,
                    {.delta = 0.06f, .a = 2.31f, .c = 1.87f, .h11 = 2.51f, .h22 = 1.25f, .t = 0.41f, .L_mag = 1.39f},
                    0x1.b6cddep+0f},
        LeakageCase{6,
                    {.delta = 0.77f, .a = 1.34f, .c = 0.51f, .h11 = 2.68f, .h22 = 0.76f, .t = 0.85f, .L_mag = 0.33f},
                    0x1.0226f6p+2f},
        LeakageCase{7, {.delta = 0.85f, .a = 2.43f, .b = 0.62f, .c = 2.86f, .h1 = 1.82f, .h11 = 2.03f}, 0x1.b5a0dap+1f},
        LeakageCase{7, {.delta = 0.45f, .a = 1.34f, .b = 2.48f, .c = 1.56f, .h1 = 1.1f, .h11 = 1.35f}, 0x1.f5343ep+1f},
        // Also tells 1.1 * f(delta / (h1 * h11)) from (1.1 * delta) / (h1 * h11).
        LeakageCase{8, {.delta = 0.27f, .h1 = 1.89f, .h11 = 0.44f, .D_magn = 2.56f, .d_magn = 1.7f}, 0x1.49a936p+1f},
        LeakageCase{8, {.delta = 0.95f, .h1 = 1.11f, .h11 = 2.09f, .D_magn = 2.66f, .d_magn = 1.73f}, 0x1.bb5f28p+1f},
        LeakageCase{9,
                    {.delta = 0.61f, .a = 1.41f, .b = 2.97f, .c = 0.18f, .h_pm = 0.46f, .A_pm = 2.07f, .D = 3.66f},
                    0x1.979c3cp+0f},
        LeakageCase{9,
                    {.delta = 0.23f, .a = 0.82f, .b = 1.76f, .c = 1.66f, .h_pm = 2.55f, .A_pm = 2.99f, .D = 2.95f},
                    0x1.90cf46p+0f},
        LeakageCase{9,
                    {.delta = 0.9f, .a = 1.34f, .b = 2.9f, .c = 0.62f, .h_pm = 0.35f, .A_pm = 0.79f, .D = 2.05f},
                    0x1.1725dp+1f}));

// Worked: f(2·2.63 + 0.92) = f(6.18), minus 2·1.03 = 2.06, gives 4.12 rounded to single. The
// returned SIGMA is discarded because only the stored c is checked here.
TEST(LeakageCoefficientTest, Type6ReplacesCByTheOpeningBetweenTheShoes)
{
    AssemblyParams params{
        .delta = 0.92f, .a = 2.63f, .c = 1.03f, .h11 = 1.79f, .h22 = 0.81f, .t = 0.82f, .L_mag = 2.27f};
    LeakageCoefficient(params, AssemblyType::PolePiecesOnMagnets);
    EXPECT_EQ(params.c, 0x1.07ae16p+2f);  // 2a + delta - 2c = 4.12 in single precision
}

TEST(LeakageCoefficientTest, OnlyType6WritesTheParams)
{
    // Every field is nonzero, so writing zero or any other value into any field changes the bytes
    // that the later memcmp compares.
    const AssemblyParams entered{.delta = 0.2f,
                                 .a = 1.5f,
                                 .b = 4.0f,
                                 .c = 3.5f,
                                 .h1 = 1.2f,
                                 .h11 = 2.0f,
                                 .h2 = 1.0f,
                                 .h22 = 1.5f,
                                 .h3 = 1.5f,
                                 .h33 = 2.0f,
                                 .t = 0.9f,
                                 .L_nak = 0.5f,
                                 .D_magn = 4.0f,
                                 .d_magn = 1.6f,
                                 .L_mag = 1.6f,
                                 .D_nak = 3.0f,
                                 .h_pm = 1.2f,
                                 .A_pm = 0.8f,
                                 .D = 2.5f};
    // Type 6 is skipped because its write of c is part of its contract and is tested above.
    for (int type = 1; type <= 9; ++type) {
        if (type == 6) {
            continue;
        }
        // A fresh copy per type, so one type's writes cannot mask or be blamed on another's.
        AssemblyParams params = entered;
        LeakageCoefficient(params, AssemblyTypeOfCode(type));
        // Comparing bytes rather than float values keeps the check independent of NaN comparing
        // unequal to itself or of 0 equalling −0; any changed bit fails.
        EXPECT_EQ(0, std::memcmp(&params, &entered, sizeof params)) << "type " << type;
    }
}

// 4.0f + 1.6f rounds to the same single as 5.6f, so f(f(D_magn + d_magn) − δ) is exactly 0 and g
// is 0. Left to right, 1.1·Pd·2·S·0.67·g is 0, divided by 0.67·g + δ = 5.6 it stays 0, and
// multiplying by 1 + f(δ / g) = 1 + ∞ gives 0·∞, which is not a number.
TEST(LeakageCoefficientTest, Type8GapAsWideAsTheRingHasNoCoefficient)
{
    // g = pi/6 * (D_magn + d_magn - delta) = 0: not a number, and no trap.
    AssemblyParams params{.delta = 5.6f, .h1 = 1.3f, .h11 = 0.9f, .D_magn = 4.0f, .d_magn = 1.6f};
    EXPECT_TRUE(std::isnan(LeakageCoefficient(params, AssemblyType::SlottedRing)));
    // Wider still, g < 0: the formula's value, whatever it means.
    params.delta = 7.0f;
    // With δ = 7, g is about π/6·(5.6 − 7) ≈ −0.733. Only finiteness is checked, not the value.
    EXPECT_TRUE(std::isfinite(LeakageCoefficient(params, AssemblyType::SlottedRing)));
}

TEST(LeakageCoefficientTest, UnknownTypeIsNotANumberAndWritesNothing)
{
    // 0 and 10 lie just outside 1..9, 11 and −1 further out. Each iteration starts from the same
    // freshly built params.
    for (int type : {0, 10, 11, -1}) {
        AssemblyParams params{.delta = 0.5f, .a = 1.0f, .c = 0.5f, .h1 = 1.0f, .h11 = 1.0f};
        const AssemblyParams before = params;
        EXPECT_TRUE(std::isnan(LeakageCoefficient(params, static_cast<AssemblyType>(type)))) << "type " << type;
        EXPECT_EQ(0, std::memcmp(&params, &before, sizeof params)) << "type " << type;
    }
}

}  // namespace
}  // namespace korvex
