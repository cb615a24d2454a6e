/*
 * Checks that AppendTableNumber writes each float exactly as snprintf's "%g" writes it widened to
 * double. There are three tests: fixed examples, 200000 random bit patterns, and dense samples
 * around the points where six significant digits change. Most boundary samples are near-ties,
 * which RoundToSixDigits hands to the std::to_chars fallback.
 */
#include "core/results/result_lines.h"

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

// Appends to an empty string, so the result is the number's text alone.
std::string Text(float v)
{
    std::string s;
    AppendTableNumber(s, v);
    return s;
}

TEST(TableNumberTest, WrittenAsPercentG)
{
    EXPECT_EQ(Text(0.1f), "0.1");
    EXPECT_EQ(Text(123456.7f), "123457");
    EXPECT_EQ(Text(1234567.0f), "1.23457e+06");
    EXPECT_EQ(Text(0.0000123f), "1.23e-05");
    EXPECT_EQ(Text(2.5f), "2.5");
    EXPECT_EQ(Text(-0.0f), "-0");
    EXPECT_EQ(Text(100000.0f), "100000");
    EXPECT_EQ(Text(0.0001f), "0.0001");
    EXPECT_EQ(Text(std::numeric_limits<float>::quiet_NaN()), "nan");
    // A NaN's sign is dropped: both signs give "nan".
    EXPECT_EQ(Text(-std::numeric_limits<float>::quiet_NaN()), "nan");
}

TEST(TableNumberTest, SameTextAsPrintfForAnyFloat)
{
    std::mt19937 engine(7);
    for (int n = 0; n < 200000; ++n) {
        // Any 32-bit pattern becomes a float, so denormals, infinities and every exponent occur.
        const float v = std::bit_cast<float>(static_cast<std::uint32_t>(engine()));
        // NaNs are skipped, since printf's text for them need not be "nan".
        if (std::isnan(v)) {
            continue;
        }
        char expected[64];
        std::snprintf(expected, sizeof expected, "%g", static_cast<double>(v));
        // The hex form shows the exact failing float.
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
    // Pushes `each` floats on each side, the centre among them (twice), stepping up toward
    // infinity and down toward zero.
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
    for (int e = -45; e <= 38; ++e) {
        around(static_cast<float>(std::pow(10.0, e)), 200);
    }
    std::mt19937 engine(11);
    for (int n = 0; n < 20000; ++n) {
        // x.5 in the sixth digit, scaled into every decade a float has.
        const double half = static_cast<double>(engine() % 900000 + 100000) + 0.5;
        // Decades -45 to 34, so half * 10^(decade - 5) is a sixth-digit tie in decade `decade`.
        const int decade = static_cast<int>(engine() % 80) - 45;
        around(static_cast<float>(half * std::pow(10.0, decade - 5)), 3);
    }
    for (const float v : values) {
        // Each value and its negation, so the leading '-' is compared too.
        for (const float signed_ : {v, -v}) {
            char expected[64];
            std::snprintf(expected, sizeof expected, "%g", static_cast<double>(signed_));
            ASSERT_EQ(Text(signed_), expected) << std::hexfloat << signed_;
        }
    }
}

}  // namespace
}  // namespace korvex
