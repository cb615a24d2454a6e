/*
 * Checks the grid-count rule, the axis-value rule, the field-strength product and the row layout
 * of FieldTableSet against values worked by hand; the counts are parameterized cases, each
 * carrying its expected result.
 */
#include "core/results/field_tables.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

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
    // The streamed range shows which case failed.
    EXPECT_EQ(GridCount(c.beg, c.end, c.step), c.count) << c.beg << " " << c.end << " " << c.step;
}

// Boundaries: step 0 makes q infinite, and 1e9 over 1e-3 is about 1e12, so both are too large.
// 2147483520, the largest float below 2^31, gives 2147483521, which fits, while 2^31 gives one
// past INT32_MAX. 1 to 0 gives q = -2 and a count of -1, so 0. Infinity over infinity is NaN, so
// 0.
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
        // Both sides round step*k to float before adding, so the equality is exact.
        EXPECT_EQ(GridValue(0.0f, 0.1f, k), 0.1f * static_cast<float>(k));
        EXPECT_EQ(GridValue(-10.0f, 0.1f, k), -10.0f + 0.1f * static_cast<float>(k));
    }
}

TEST(FieldStrengthTest, IsTheSinglePrecisionProductOrNoValue)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float largest = std::numeric_limits<float>::max();
    // Signed zero, a subnormal and an overflowing value; only finite products are compared, bit
    // for bit, so the sign of 0 * -3.5 = -0 counts.
    for (const float value : {0.0f, -0.0f, 0.24794f, -1.0f / 3.0f, 1.59201e37f, 1e-40f}) {
        for (const float Md : {0.0f, 1112.32f, -3.5f, 1e-3f}) {
            const float product = value * Md;
            if (std::isfinite(product)) {
                EXPECT_EQ(std::bit_cast<std::uint32_t>(FieldStrength(value, Md)),
                          std::bit_cast<std::uint32_t>(product));
            }
        }
    }
    // 1.59201e37 * 1112.32 is about 1.8e40, past float's maximum of about 3.4e38, so the infinite
    // product becomes NaN.
    EXPECT_TRUE(std::isnan(FieldStrength(1.59201e37f, 1112.32f))) << "beyond single precision";
    EXPECT_TRUE(std::isnan(FieldStrength(-1.59201e37f, 1112.32f)));
    EXPECT_TRUE(std::isnan(FieldStrength(largest, 2.0f)));
    // At exactly the limit the product stays finite and is returned.
    EXPECT_EQ(FieldStrength(largest, 1.0f), largest);
    EXPECT_TRUE(std::isnan(FieldStrength(nan, 1000.0f))) << "a cell without a value has none";
}

TEST(FieldTableSetTest, RowIOfATableStartsAtValueITimesNAlloc2)
{
    FieldTableSet t;
    t.nAlloc1 = 3;
    t.nAlloc2 = 2;
    // With nAlloc2 = 2, row i starts at value 2i: ppHr(2)[0] is value 4, and ppHz(1)[1] is value 3
    // of pHzData, 13.
    t.pHrData = {0, 1, 2, 3, 4, 5};
    t.pHzData = {10, 11, 12, 13, 14, 15};
    EXPECT_EQ(t.ppHr(0)[1], 1.0f);
    EXPECT_EQ(t.ppHr(2)[0], 4.0f);
    EXPECT_EQ(t.ppHz(1)[1], 13.0f);
    EXPECT_EQ(t.ppHr(1).size(), 2u);
    // pHfiData is left empty, as it is for the two-table types.
    EXPECT_FALSE(t.HasThirdTable());
}

}  // namespace
}  // namespace korvex
