/*
 * Checks the table helpers against the single-precision rules they follow. The grid count must be
 * the floored float quotient plus one, with the too-large sentinel for overflowing or zero steps.
 * Grid values must be float sums, field strengths float products that become NaN when not finite,
 * and each row of a table set must start at index i*nAlloc2. AppendTableNumber must write exactly
 * what printf "%g" writes for the same value, shown on fixed examples, random bit patterns and
 * values placed on six-digit rounding edges.
 */
#include "core/fields/field_tables.h"

#include "core/fields/result_files.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace korvex {
namespace {

// ----------------------------------------------------------------- counts

struct CountCase {
    float beg, end, step;
    std::int64_t count;
};

class GridCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(GridCountTest, FollowsTheSinglePrecisionQuotient)
{
    const CountCase& c = GetParam();
    EXPECT_EQ(GridCount(c.beg, c.end, c.step), c.count) << c.beg << " " << c.end << " " << c.step;
}

INSTANTIATE_TEST_SUITE_P(Rule, GridCountTest,
                         ::testing::Values(CountCase{0.1f, 0.9f, 0.1f, 8},      // q = 7.9999995: 0.9 not tabulated
                                           CountCase{-10.0f, -6.8f, 0.1f, 32},  // not 33
                                           CountCase{0.0f, 1.0f, 0.1f, 11}, CountCase{0.0f, 10.0f, 2.5f, 5},
                                           CountCase{0.0f, 10.0f, 3.0f, 4},
                                           CountCase{0.0f, 1.0f, 1.0f, 2},  // step = end - beg: two values
                                           CountCase{0.0f, 1.0f, 2.0f, 1}, CountCase{1.0f, 0.0f, 0.5f, 0},  // no value
                                           CountCase{0.0f, 1.0f, 0.0f, kGridCountTooLarge},
                                           CountCase{0.0f, 1e9f, 1e-3f, kGridCountTooLarge},
                                           CountCase{0.0f, 2147483648.0f, 1.0f, kGridCountTooLarge},
                                           CountCase{0.0f, 2147483520.0f, 1.0f, 2147483521},
                                           CountCase{0.0f, 1073741824.0f, 1.0f, 1073741825},
                                           CountCase{0.0f, std::numeric_limits<float>::infinity(),
                                                     std::numeric_limits<float>::infinity(), 0}));

TEST(GridValueTest, IsBegPlusStepTimesKInSinglePrecision)
{
    for (std::int32_t k = 0; k < 11; ++k) {
        EXPECT_EQ(GridValue(0.0f, 0.1f, k), 0.1f * static_cast<float>(k));
        EXPECT_EQ(GridValue(-10.0f, 0.1f, k), -10.0f + 0.1f * static_cast<float>(k));
    }
}

TEST(FieldStrengthTest, IsTheSinglePrecisionProductOrNoValue)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float largest = std::numeric_limits<float>::max();
    // The values include -0.0, a subnormal (1e-40) and one large enough that multiplying by
    // 1112.32 exceeds the float range.
    for (const float value : {0.0f, -0.0f, 0.24794f, -1.0f / 3.0f, 1.59201e37f, 1e-40f}) {
        for (const float Md : {0.0f, 1112.32f, -3.5f, 1e-3f}) {
            const float product = value * Md;
            // Only finite products are compared, and the comparison is on bit patterns, so a
            // zero's sign must also match.
            if (std::isfinite(product)) {
                EXPECT_EQ(std::bit_cast<std::uint32_t>(FieldStrength(value, Md)),
                          std::bit_cast<std::uint32_t>(product));
            }
        }
    }
    // 1.59201e37 * 1112.32 is about 1.8e40, above the float maximum of about 3.4e38, so it
    // overflows and the result must be NaN rather than infinity.
    EXPECT_TRUE(std::isnan(FieldStrength(1.59201e37f, 1112.32f))) << "beyond single precision";
    EXPECT_TRUE(std::isnan(FieldStrength(-1.59201e37f, 1112.32f)));
    EXPECT_TRUE(std::isnan(FieldStrength(largest, 2.0f)));
    EXPECT_EQ(FieldStrength(largest, 1.0f), largest);
    EXPECT_TRUE(std::isnan(FieldStrength(nan, 1000.0f))) << "a cell without a value has none";
}

TEST(FieldTableSetTest, RowIOfATableStartsAtValueITimesNAlloc2)
{
    // With nAlloc1 = 3 rows of nAlloc2 = 2, ppHr(2) starts at element 4 and ppHz(1)[1] is element
    // 3, which holds 13.
    FieldTableSet t;
    t.nAlloc1 = 3;
    t.nAlloc2 = 2;
    t.pHrData = {0, 1, 2, 3, 4, 5};
    t.pHzData = {10, 11, 12, 13, 14, 15};
    EXPECT_EQ(t.ppHr(0)[1], 1.0f);
    EXPECT_EQ(t.ppHr(2)[0], 4.0f);
    EXPECT_EQ(t.ppHz(1)[1], 13.0f);
    EXPECT_EQ(t.ppHr(1).size(), 2u);
    // pHfiData is left empty, so the set reports no third table.
    EXPECT_FALSE(t.HasThirdTable());
}

// ------------------------------------------------------------- numbers

std::string Text(float v)
{
    std::string s;
    AppendTableNumber(s, v);
    return s;
}

TEST(TableNumberTest, WrittenAsPercentG)
{
    // These cases cover both sides of the %g switch: exponent form starts when the decimal
    // exponent is at least 6 (1234567) or below -4 (0.0000123), so 100000 and 0.0001 stay in fixed
    // form.
    EXPECT_EQ(Text(0.1f), "0.1");
    EXPECT_EQ(Text(123456.7f), "123457");
    EXPECT_EQ(Text(1234567.0f), "1.23457e+06");
    EXPECT_EQ(Text(0.0000123f), "1.23e-05");
    EXPECT_EQ(Text(2.5f), "2.5");
    EXPECT_EQ(Text(-0.0f), "-0");
    EXPECT_EQ(Text(100000.0f), "100000");
    EXPECT_EQ(Text(0.0001f), "0.0001");
    EXPECT_EQ(Text(std::numeric_limits<float>::quiet_NaN()), "nan");
    // Both NaN signs must give "nan", which is why the random test below skips NaN.
    EXPECT_EQ(Text(-std::numeric_limits<float>::quiet_NaN()), "nan");
}

TEST(TableNumberTest, SameTextAsPrintfForAnyFloat)
{
    // The fixed seed makes the 200000 patterns reproducible; raw bit patterns reach every
    // exponent, including subnormals and infinities.
    std::mt19937 engine(7);
    for (int n = 0; n < 200000; ++n) {
        const float v = std::bit_cast<float>(static_cast<std::uint32_t>(engine()));
        if (std::isnan(v)) {
            continue;
        }
        char expected[64];
        std::snprintf(expected, sizeof expected, "%g", static_cast<double>(v));
        // The hexfloat message shows the exact failing float.
        ASSERT_EQ(Text(v), expected) << std::hexfloat << v;
    }
}

// Where six significant digits change: the floats on both sides of every
// power of ten, of every half step of the sixth digit below 2^24 (ties and
// near-ties), the smallest and largest, infinities; each as printf writes it.
TEST(TableNumberTest, SameTextAsPrintfAtEveryRoundingBoundary)
{
    std::vector<float> values = {std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity()};
    // Adds `each` floats stepping away from centre in both directions, the lower ones moving
    // toward zero; the first pass adds centre twice.
    const auto around = [&values](float centre, int each) {
        float up = centre;
        float down = centre;
        for (int k = 0; k < each; ++k) {
            values.push_back(up);
            values.push_back(down);
            up = std::nextafter(up, std::numeric_limits<float>::infinity());
            down = std::nextafter(down, 0.0f);
        }
    };
    // Exponents -45 through 38 cover every decade a float reaches, from near denorm_min to near
    // max.
    for (int e = -45; e <= 38; ++e) {
        around(static_cast<float>(std::pow(10.0, e)), 200);
    }
    std::mt19937 engine(11);
    for (int n = 0; n < 20000; ++n) {
        // x.5 in the sixth digit, scaled into every decade a float has.
        const double half = static_cast<double>(engine() % 900000 + 100000) + 0.5;
        const int decade = static_cast<int>(engine() % 80) - 45;
        // Multiplying by 10^(decade-5) puts the leading digit at 10^decade, so decade 0 turns
        // 123456.5 into 1.234565.
        around(static_cast<float>(half * std::pow(10.0, decade - 5)), 3);
    }
    for (const float v : values) {
        // Each value is checked with both signs so that negative output is covered too.
        for (const float signed_ : {v, -v}) {
            char expected[64];
            std::snprintf(expected, sizeof expected, "%g", static_cast<double>(signed_));
            ASSERT_EQ(Text(signed_), expected) << std::hexfloat << signed_;
        }
    }
}

}  // namespace
}  // namespace korvex
