#include "core/assemblies/leakage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>

namespace korvex {
namespace {

struct TableCase {
    float m;
    float n;
    float expected;  // bit-exact
};

void PrintTo(const TableCase& c, std::ostream* os)
{
    *os << "T(" << c.m << ", " << c.n << ")";
}

class LeakageTableTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(LeakageTableTest, InterpolatesAndContinuesBeyondTheEdges)
{
    EXPECT_EQ(LeakageTableFactor(GetParam().m, GetParam().n), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lookups, LeakageTableTest,
    ::testing::Values(TableCase{3.0f, 1.0f, 0.10f},             // a table entry
                      TableCase{5.0f, 10.0f, 0.23f},            // last row and column exactly
                      TableCase{1.5f, 0.0f, 0.0f},              // first row and column
                      TableCase{2.5f, 2.5f, 0x1.7ae148p-3f},    // 0.185, between four entries
                      TableCase{4.0f, 0.5f, 0x1.47ae14p-5f},    // 0.04
                      TableCase{1.2f, 1.0f, 0x1.43958p-3f},     // 0.158, below the first row
                      TableCase{1.4f, 4.5f, 0x1.4bc6a8p-2f},    // 0.324, below the first row
                      TableCase{6.0f, 5.0f, 0x1.333336p-3f},    // 0.15, above the last row
                      TableCase{3.0f, 12.0f, 0x1.47ae18p-2f},   // 0.32, beyond the last column
                      TableCase{7.0f, 13.0f, 0x1.9999acp-3f},   // 0.2, beyond both
                      TableCase{10.0f, 20.0f, 0x1.70a44p-3f}));  // 0.18, far beyond both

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

// Each case was picked so that working the whole formula in double, or the
// whole formula in single precision, lands on a neighbouring float: only the
// prescribed mixture of the two gives these values.
TEST_P(LeakageCoefficientTest, PrescribedPrecision)
{
    AssemblyParams params = GetParam().params;
    EXPECT_EQ(LeakageCoefficient(params, GetParam().type), GetParam().sigma);
}

INSTANTIATE_TEST_SUITE_P(
    Types, LeakageCoefficientTest,
    ::testing::Values(
        LeakageCase{1,
                    {.delta = 0.71f, .a = 1.96f, .b = 3.34f, .c = 4.67f, .h1 = 0.54f, .h11 = 0.39f,
                     .h2 = 0.33f, .h22 = 1.85f, .h3 = 1.49f, .h33 = 1.94f},
                    0x1.0cdd42p+5f},
        LeakageCase{2,
                    {.delta = 0.71f, .a = 0.66f, .b = 2.22f, .c = 2.57f, .h1 = 1.22f, .h11 = 1.42f,
                     .h2 = 1.93f, .h22 = 1.87f},
                    0x1.34e70ap+2f},
        LeakageCase{3, {.delta = 0.93f, .a = 0.65f, .h1 = 2.4f, .h11 = 0.36f}, 0x1.8447dep+2f},
        LeakageCase{4, {.delta = 0.78f, .a = 0.73f, .h1 = 2.45f, .h11 = 0.67f, .L_nak = 1.27f},
                    0x1.a1d4a4p+2f},
        LeakageCase{5,
                    {.delta = 0.09f, .a = 2.33f, .h1 = 1.17f, .h11 = 1.17f, .L_nak = 1.77f, .D_nak = 1.16f},
                    0x1.fe7336p+0f},
        LeakageCase{6,
                    {.delta = 0.92f, .a = 2.63f, .c = 1.03f, .h11 = 1.79f, .h22 = 0.81f, .t = 0.82f,
                     .L_mag = 2.27f},
                    0x1.a8d0ecp+2f},
        LeakageCase{7, {.delta = 0.97f, .a = 2.41f, .b = 1.52f, .c = 2.73f, .h1 = 1.04f, .h11 = 0.31f},
                    0x1.f7f18ep+3f},
        // Also tells 1.1 * f(delta / (h1 * h11)) from (1.1 * delta) / (h1 * h11).
        LeakageCase{8, {.delta = 0.27f, .h1 = 1.89f, .h11 = 0.44f, .D_magn = 2.56f, .d_magn = 1.7f},
                    0x1.49a936p+1f},
        LeakageCase{9,
                    {.delta = 0.91f, .a = 0.22f, .b = 1.78f, .c = 0.84f, .h_pm = 2.75f, .A_pm = 1.02f,
                     .D = 0.54f},
                    0x1.cf9aa8p+1f}));

TEST(LeakageCoefficientTest, Type6ReplacesCByTheOpeningBetweenTheShoes)
{
    AssemblyParams params{.delta = 0.92f, .a = 2.63f, .c = 1.03f, .h11 = 1.79f, .h22 = 0.81f,
                          .t = 0.82f, .L_mag = 2.27f};
    LeakageCoefficient(params, 6);
    EXPECT_EQ(params.c, 0x1.07ae16p+2f);  // 2a + delta - 2c = 4.12 in single precision
}

TEST(LeakageCoefficientTest, OnlyType6WritesTheParams)
{
    const AssemblyParams entered{.delta = 0.2f, .a = 1.5f, .b = 4.0f, .c = 3.5f, .h1 = 1.2f, .h11 = 2.0f,
                                 .h2 = 1.0f, .h22 = 1.5f, .h3 = 1.5f, .h33 = 2.0f, .t = 0.9f,
                                 .L_nak = 0.5f, .D_magn = 4.0f, .d_magn = 1.6f, .L_mag = 1.6f,
                                 .D_nak = 3.0f, .h_pm = 1.2f, .A_pm = 0.8f, .D = 2.5f};
    for (int type = 1; type <= 9; ++type) {
        if (type == 6) {
            continue;
        }
        AssemblyParams params = entered;
        LeakageCoefficient(params, type);
        EXPECT_EQ(0, std::memcmp(&params, &entered, sizeof params)) << "type " << type;
    }
}

TEST(LeakageCoefficientTest, Type8GapAsWideAsTheRingHasNoCoefficient)
{
    // g = pi/6 * (D_magn + d_magn - delta) = 0: not a number, and no trap.
    AssemblyParams params{.delta = 5.6f, .h1 = 1.3f, .h11 = 0.9f, .D_magn = 4.0f, .d_magn = 1.6f};
    EXPECT_TRUE(std::isnan(LeakageCoefficient(params, 8)));
    // Wider still, g < 0: the formula's value, whatever it means.
    params.delta = 7.0f;
    EXPECT_TRUE(std::isfinite(LeakageCoefficient(params, 8)));
}

TEST(LeakageCoefficientTest, UnknownTypeIsNotANumberAndWritesNothing)
{
    for (int type : {0, 10, 11, -1}) {
        AssemblyParams params{.delta = 0.5f, .a = 1.0f, .c = 0.5f, .h1 = 1.0f, .h11 = 1.0f};
        const AssemblyParams before = params;
        EXPECT_TRUE(std::isnan(LeakageCoefficient(params, type))) << "type " << type;
        EXPECT_EQ(0, std::memcmp(&params, &before, sizeof params)) << "type " << type;
    }
}

}  // namespace
}  // namespace korvex
