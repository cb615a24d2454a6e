#include "korvex64/element_input.h"
#include "korvex64/number_texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <bit>
#include <limits>
#include <ostream>
#include <vector>

namespace korvex64 {
namespace {

// ------------------------------------------------------------ dimension tests

struct DimensionCase {
    const char* what;
    int type;
    std::vector<float> values;      // slot order
    std::optional<TextId> message;  // nullopt: calculated
};

void PrintTo(const DimensionCase& c, std::ostream* os)
{
    *os << "type " << c.type << ": " << c.what;
}

class DimensionTests : public ::testing::TestWithParam<DimensionCase> {};

TEST_P(DimensionTests, GiveTheFirstFailingTestsMessage)
{
    const DimensionCase& c = GetParam();
    std::array<float, kInputSlots> values{};
    // Slots beyond the type's own hold what an earlier pass left there.
    values.fill(-1.0f);
    for (std::size_t i = 0; i < c.values.size(); ++i) {
        values[i] = c.values[i];
    }
    const std::optional<TextId> message = CheckElementDimensions(c.type, values);
    if (c.message) {
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(Text(*message), Text(*c.message));
    } else {
        EXPECT_FALSE(message.has_value()) << Text(message.value_or(TextId::Count)).toStdString();
    }
}

constexpr auto kBalance = TextId::CheckDimensionBalance;
constexpr auto kDimension = TextId::CheckDimension;
constexpr float kNextAbove2 = 0x1.000002p+1f;

//                      d  D   H  r_beg r_end step_r z_beg z_end step_z
const std::vector<float> kRing{4, 10, 4, 0, 7, 3.5f, 0, 2.5f, 2.5f};

std::vector<float> With(std::vector<float> v, std::size_t slot, float value)
{
    v[slot] = value;
    return v;
}

INSTANTIATE_TEST_SUITE_P(
    Rings, DimensionTests,
    ::testing::Values(
        DimensionCase{"valid", 1, kRing, std::nullopt},
        DimensionCase{"d = 0 is a solid cylinder", 1, With(kRing, 0, 0.0f), std::nullopt},
        DimensionCase{"d = 0", 2, With(kRing, 0, 0.0f), kBalance},
        DimensionCase{"d = 0", 3, With(kRing, 0, 0.0f), kBalance},
        DimensionCase{"d = D", 1, With(kRing, 0, 10.0f), kBalance},
        DimensionCase{"d < 0", 1, With(kRing, 0, -1.0f), kBalance},
        DimensionCase{"H = 0", 1, With(kRing, 2, 0.0f), kDimension},
        DimensionCase{"d = D and H = 0: the balance first", 2, With(With(kRing, 0, 10.0f), 2, 0.0f), kBalance},
        DimensionCase{"H = 0 and r_beg < 0: the balance first", 1, With(With(kRing, 2, 0.0f), 3, -1.0f), kBalance},
        DimensionCase{"r_beg = r_end", 1, With(kRing, 3, 7.0f), kBalance},
        DimensionCase{"step_r = r_end - r_beg", 1, With(kRing, 5, 7.0f), std::nullopt},
        DimensionCase{"step_r above r_end - r_beg", 1, With(With(kRing, 4, 2.0f), 5, kNextAbove2), kBalance},
        // 0.3 - 0.1 is 0.20000002 in single precision, above 0.2; in double
        // it is below 0.2 and the step would be refused.
        DimensionCase{"step_r = 0.2 over 0.1 to 0.3", 3, With(With(With(kRing, 3, 0.1f), 4, 0.3f), 5, 0.2f),
                      std::nullopt},
        DimensionCase{"step_r = 0", 3, With(kRing, 5, 0.0f), kBalance},
        DimensionCase{"z_beg < 0 is allowed", 1, With(kRing, 6, -2.5f), std::nullopt},
        DimensionCase{"z_beg = z_end", 1, With(kRing, 6, 2.5f), kBalance},
        DimensionCase{"step_z < 0", 2, With(kRing, 8, -1.0f), kBalance},
        DimensionCase{"step_z above z_end - z_beg", 2, With(kRing, 8, 3.0f), kBalance},
        DimensionCase{"fi_a is not tested", 3, {4, 10, 4, 0, 7, 3.5f, 0, 2.5f, 2.5f, -100.0f}, std::nullopt}));

//                       A   B   H  X1_beg X1_end step_X1 Y1_beg Y1_end step_Y1 Z1
const std::vector<float> kPlate{10, 20, 2, -5, 15, 10, 0, 3, 3, 1.5f};

INSTANTIATE_TEST_SUITE_P(Plate, DimensionTests,
                         ::testing::Values(DimensionCase{"valid", 4, kPlate, std::nullopt},
                                           DimensionCase{"A = 0 and X1 reversed: the sizes first", 4,
                                                         With(With(kPlate, 0, 0.0f), 4, -10.0f), kDimension},
                                           DimensionCase{"B < 0", 4, With(kPlate, 1, -1.0f), kDimension},
                                           DimensionCase{"H = 0", 4, With(kPlate, 2, 0.0f), kDimension},
                                           DimensionCase{"X1_beg = X1_end", 4, With(kPlate, 4, -5.0f), kBalance},
                                           DimensionCase{"step_X1 = 0", 4, With(kPlate, 5, 0.0f), kBalance},
                                           DimensionCase{"Y1_beg = Y1_end", 4, With(kPlate, 6, 3.0f), kBalance},
                                           DimensionCase{"step_Y1 above the range", 4, With(kPlate, 8, 4.0f), kBalance},
                                           DimensionCase{"X1_beg < 0 and Z1 < 0 are allowed", 4, With(kPlate, 9, -7.0f),
                                                         std::nullopt}));

//                         R1  R2  H  fi_c r_beg r_end step_r z_beg z_end step_z fi_a
const std::vector<float> kSegment{10, 20, 5, 1, 5, 25, 10, 0, 3, 3, 0.2f};
//                           a  b  c  H  F  X1_beg X1_end step_X1 Y1_beg Y1_end step_Y1 Z1
const std::vector<float> kTrapezoid{5, 10, 6, 4, 8, -2, 2, 2, 0, 3, 3, 3};

INSTANTIATE_TEST_SUITE_P(
    SegmentAndTrapezoid, DimensionTests,
    ::testing::Values(
        DimensionCase{"valid", 5, kSegment, std::nullopt},
        DimensionCase{"R1 above R2 is not tested", 5, With(kSegment, 0, 30.0f), std::nullopt},
        DimensionCase{"R1 = 0 and r_beg < 0: the sizes first", 5, With(With(kSegment, 0, 0.0f), 4, -1.0f), kDimension},
        DimensionCase{"H = 0", 5, With(kSegment, 2, 0.0f), kDimension},
        DimensionCase{"r_beg < 0", 5, With(kSegment, 4, -1.0f), kBalance},
        DimensionCase{"step_z above the range", 5, With(kSegment, 9, 4.0f), kBalance},
        // fi_c from above 0 to a full turn typed to four decimals.
        DimensionCase{"fi_c = 0", 5, With(kSegment, 3, 0.0f), kDimension},
        DimensionCase{"fi_c < 0", 5, With(kSegment, 3, -1.0f), kDimension},
        DimensionCase{"fi_c a full turn to four decimals", 5, With(kSegment, 3, 6.2832f), std::nullopt},
        DimensionCase{"fi_c just above 6.2832", 5, With(kSegment, 3, std::nextafter(6.2832f, 7.0f)), kDimension},
        DimensionCase{"fi_c = 50000", 5, With(kSegment, 3, 50000.0f), kDimension},
        DimensionCase{"fi_c too wide and r_beg < 0: the sizes first", 5, With(With(kSegment, 3, 7.0f), 4, -1.0f),
                      kDimension},
        DimensionCase{"valid", 6, kTrapezoid, std::nullopt},
        DimensionCase{"every size 0", 6, {0, 0, 0, 0, 0, -2, 2, 2, 0, 3, 3, 3}, kDimension},
        DimensionCase{"a = 0", 6, With(kTrapezoid, 0, 0.0f), kDimension},
        DimensionCase{"b < 0", 6, With(kTrapezoid, 1, -10.0f), kDimension},
        DimensionCase{"c < 0", 6, With(kTrapezoid, 2, -1.0f), kDimension},
        DimensionCase{"c = 0 is a triangle on a rectangle", 6, With(kTrapezoid, 2, 0.0f), std::nullopt},
        DimensionCase{"H = 0", 6, With(kTrapezoid, 3, 0.0f), kDimension},
        DimensionCase{"F below a", 6, With(kTrapezoid, 4, 4.0f), kDimension},
        DimensionCase{"F = a is a rectangle", 6, With(kTrapezoid, 4, 5.0f), std::nullopt},
        DimensionCase{"c = b is a rectangle", 6, With(kTrapezoid, 2, 10.0f), std::nullopt},
        DimensionCase{"c above b", 6, With(kTrapezoid, 2, 10.5f), kBalance},
        DimensionCase{"c above b and H = 0: the sizes first", 6, With(With(kTrapezoid, 2, 10.5f), 3, 0.0f), kDimension},
        DimensionCase{"c above b and X1 reversed: c first", 6, With(With(kTrapezoid, 2, 10.5f), 6, -5.0f), kBalance},
        DimensionCase{"X1_beg = X1_end", 6, With(kTrapezoid, 6, -2.0f), kBalance},
        DimensionCase{"step_Y1 = 0", 6, With(kTrapezoid, 10, 0.0f), kBalance}));

// ------------------------------------------------------------ slot mapping

std::array<float, 24> Fields(const korvex::ElementParams& p)
{
    return std::bit_cast<std::array<float, 24>>(p);
}

TEST(AssignInputValues, CopiesTheSlotsOntoTheTypesOwnFieldsOnly)
{
    std::array<float, kInputSlots> values{};
    for (int i = 0; i < kInputSlots; ++i) {
        values[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
    }
    std::array<float, 24> sentinel{};
    sentinel.fill(-7.0f);
    const auto untouched = std::bit_cast<korvex::ElementParams>(sentinel);
    struct Expected {
        int type;
        void (*set)(korvex::ElementParams&);
    };
    const Expected cases[] = {
        {1,
         [](korvex::ElementParams& p) {
             p.d = 1, p.D = 2, p.H = 3, p.r_beg = 4, p.r_end = 5, p.step_r = 6, p.z_beg = 7, p.z_end = 8, p.step_z = 9;
         }},
        {2,
         [](korvex::ElementParams& p) {
             p.d = 1, p.D = 2, p.H = 3, p.r_beg = 4, p.r_end = 5, p.step_r = 6, p.z_beg = 7, p.z_end = 8, p.step_z = 9;
         }},
        {3,
         [](korvex::ElementParams& p) {
             p.d = 1, p.D = 2, p.H = 3, p.r_beg = 4, p.r_end = 5, p.step_r = 6, p.z_beg = 7, p.z_end = 8, p.step_z = 9;
             p.fi_a = 10;
         }},
        {4,
         [](korvex::ElementParams& p) {
             p.A = 1, p.B = 2, p.H = 3, p.X1_beg = 4, p.X1_end = 5, p.step_X1 = 6, p.Y1_beg = 7, p.Y1_end = 8;
             p.step_Y1 = 9, p.Z1 = 10;
         }},
        {5,
         [](korvex::ElementParams& p) {
             p.d = 1, p.D = 2, p.H = 3, p.fi_c = 4, p.r_beg = 5, p.r_end = 6, p.step_r = 7, p.z_beg = 8, p.z_end = 9;
             p.step_z = 10, p.fi_a = 11;
         }},
        {6,
         [](korvex::ElementParams& p) {
             p.a = 1, p.b = 2, p.c = 3, p.H = 4, p.F = 5, p.X1_beg = 6, p.X1_end = 7, p.step_X1 = 8, p.Y1_beg = 9;
             p.Y1_end = 10, p.step_Y1 = 11, p.Z1 = 12;
         }},
    };
    for (const Expected& c : cases) {
        korvex::ElementParams params = untouched;
        AssignInputValues(c.type, values, params);
        korvex::ElementParams expected = untouched;
        c.set(expected);
        EXPECT_EQ(Fields(params), Fields(expected)) << "type " << c.type;
    }
}

// ------------------------------------------------------------ number texts

TEST(NumberTexts, ResultsAndCellsAreSixDecimalsInTheCLocale)
{
    EXPECT_EQ(ResultText(0.0f), "0.000000");
    EXPECT_EQ(ResultText(-0.0f), "-0.000000");
    EXPECT_EQ(ResultText(1.0f / 3.0f), "0.333333");
    EXPECT_EQ(ResultText(-4115.5f), "-4115.500000");
    EXPECT_EQ(ResultText(3.0e38f), "300000000549775575777803994281145270272.000000");
    EXPECT_EQ(ResultText(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(ResultText(std::numeric_limits<float>::quiet_NaN()), "nan");
    EXPECT_EQ(ResultText(-std::numeric_limits<float>::quiet_NaN()), "nan") << "a cell without a value never reads -nan";

    EXPECT_EQ(TableCellText(0.25f, 1000.0f), "250.000000");
    // The product is single precision: 4115.000123 in double.
    EXPECT_EQ(TableCellText(1.0f / 3.0f, 12345.0f), "4115.000000");
    EXPECT_EQ(TableCellText(std::numeric_limits<float>::quiet_NaN(), 1000.0f), "nan");
    // A kernel's finite value near a face times Md beyond single precision.
    EXPECT_EQ(TableCellText(1.59201e37f, 1112.32f), "nan");
    EXPECT_EQ(TableCellText(-1.59201e37f, 1112.32f), "nan");
    const float large = 1.0e35f * 1000.0f;
    EXPECT_EQ(TableCellText(1.0e35f, 1000.0f), QString::asprintf("%f", static_cast<double>(large)));
}

TEST(NumberTexts, AxisLabelsHaveOneDecimalAndHeadersNeverExceedElevenCharacters)
{
    EXPECT_EQ(AxisLabelText(0.5f), "0.5");
    EXPECT_EQ(AxisLabelText(1.25f), "1.2") << "a tie rounds to even, as printf does";
    EXPECT_EQ(AxisLabelText(-0.04f), "-0.0");
    EXPECT_EQ(AxisLabelText(1234567890.0f), "1234567936.0") << "row labels are not limited";

    struct Header {
        float value;
        const char* text;
    };
    const Header headers[] = {
        {2.0f, "2.0"},
        {-2.5f, "-2.5"},
        {123456789.0f, "123456792.0"},  // 11 characters: fits
        {99999999.9f, "100000000.0"},
        {-99999999.9f, "-1.0000e+08"},   // "-100000000.0" has 12
        {1234567890.0f, "1.23457e+09"},  // never "12345679360"
        {-3.4e38f, "-3.4000e+38"},
        {std::numeric_limits<float>::infinity(), "inf"},
    };
    for (const Header& h : headers) {
        const QString text = AxisHeaderText(h.value);
        EXPECT_EQ(text, h.text) << h.value;
        EXPECT_LE(text.size(), kAxisHeaderChars);
    }
}

}  // namespace
}  // namespace korvex64
