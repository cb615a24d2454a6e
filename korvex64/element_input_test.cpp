/*
 * Tests the element dialog's mappings and the number formatting that it and the tables window use.
 * The mapping tests cover the message of each refused check, which slots each type labels and
 * hides, and the pictures. The formatting tests pin the exact text of results, table cells, axis
 * labels and axis headers. They include signed zero, infinity, NaN of either sign, products beyond
 * single precision, and headers kept to a fixed width.
 */
#include "korvex64/element_input.h"
#include "korvex64/number_texts.h"
#include "korvex64/numeric_input.h"
#include "korvex64/resource_ids.h"

#include <gtest/gtest.h>

#include <limits>

namespace korvex64 {
namespace {

// ------------------------------------------------------------ what the dialog shows

TEST(ElementCheckText, SizesThatMakeNoMagnetAndSizesThatDoNotFit)
{
    using korvex::ElementCheck;
    // The five checks of a size that makes no magnet, the same set that `ElementCheckText` sends
    // to "Check the dimension".
    for (const ElementCheck check :
         {ElementCheck::MagnetSizeNotPositive, ElementCheck::HeightNotPositive, ElementCheck::AngleOutsideTurn,
          ElementCheck::TotalHeightBelowRectangle, ElementCheck::SizeBeyondSampleCounter}) {
        // Streams the enum's integer so that a failure names the check.
        EXPECT_EQ(Text(ElementCheckText(check)), "Check the dimension") << static_cast<int>(check);
    }
    // The nine checks of sizes that do not fit together or of a grid axis.
    for (const ElementCheck check :
         {ElementCheck::InnerNotBelowOuter, ElementCheck::InnerNegative, ElementCheck::NoBore,
          ElementCheck::TopWiderThanBase, ElementCheck::FirstAxisEmpty, ElementCheck::FirstAxisNegative,
          ElementCheck::FirstAxisStep, ElementCheck::SecondAxisEmpty, ElementCheck::SecondAxisStep}) {
        EXPECT_EQ(Text(ElementCheckText(check)), "Check the dimension balance") << static_cast<int>(check);
    }
}

TEST(ElementSlots, LabelEachInputAndHideTheRest)
{
    using korvex::ElementType;
    // Slots in use for codes 1 to 6, indexed by code minus 1.
    const int inUse[] = {9, 9, 10, 10, 11, 12};
    for (int code = 1; code <= korvex::kElementTypeCount; ++code) {
        const ElementType type = korvex::ElementTypeOfCode(code);
        EXPECT_EQ(ElementSlotsInUse(type), inUse[code - 1]) << "type " << code;
        for (int slot = 0; slot < kInputSlots; ++slot) {
            // A slot has a label exactly when it is below the count in use, so the labelled slots
            // run without gaps from slot 0.
            EXPECT_EQ(ElementSlotLabel(type, slot).has_value(), slot < inUse[code - 1]) << "type " << code;
        }
    }
    EXPECT_EQ(ElementSlotLabel(ElementType::Segment, 0), TextId::LabelR1);
    EXPECT_EQ(ElementSlotLabel(ElementType::Segment, 3), TextId::LabelFiCRad);
    EXPECT_EQ(ElementSlotLabel(ElementType::DiametricRing, 9), TextId::LabelFiARad);
    EXPECT_EQ(ElementSlotLabel(ElementType::Trapezoid, 4), TextId::LabelTrapezoidF);
    EXPECT_EQ(ElementSlotsInUse(ElementType::None), 0);
    // RadialRing has no case of its own and gets the default ring bitmap.
    EXPECT_EQ(ElementPictureId(ElementType::RadialRing), IDB_ELEMENT_RING);
    EXPECT_EQ(ElementPictureId(ElementType::Plate), IDB_ELEMENT_PLATE);
}

// ------------------------------------------------------------ number texts

TEST(NumberTexts, ResultsAndCellsAreSixDecimalsInTheCLocale)
{
    EXPECT_EQ(ResultText(0.0f), "0.000000");
    // Negative zero keeps its sign, but NaN reads "nan" whatever its sign bit.
    EXPECT_EQ(ResultText(-0.0f), "-0.000000");
    EXPECT_EQ(ResultText(1.0f / 3.0f), "0.333333");
    EXPECT_EQ(ResultText(-4115.5f), "-4115.500000");
    // The float nearest 3.0e38 is printed with every integer digit of its exact value, not rounded
    // to 3e38.
    EXPECT_EQ(ResultText(3.0e38f), "300000000549775575777803994281145270272.000000");
    EXPECT_EQ(ResultText(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(ResultText(std::numeric_limits<float>::quiet_NaN()), "nan");
    EXPECT_EQ(ResultText(-std::numeric_limits<float>::quiet_NaN()), "nan") << "a cell without a value never reads -nan";

    EXPECT_EQ(TableCellText(0.25f, 1000.0f), "250.000000");
    // The product is single precision: 4115.000123 in double.
    EXPECT_EQ(TableCellText(1.0f / 3.0f, 12345.0f), "4115.000000");
    // A NaN value stays NaN after multiplying by Md.
    EXPECT_EQ(TableCellText(std::numeric_limits<float>::quiet_NaN(), 1000.0f), "nan");
    // A kernel's finite value near a face times Md beyond single precision.
    EXPECT_EQ(TableCellText(1.59201e37f, 1112.32f), "nan");
    EXPECT_EQ(TableCellText(-1.59201e37f, 1112.32f), "nan");
    // 1e35 × 1000 = 1e38 still fits a float, so it is printed in full with "%f".
    const float large = 1.0e35f * 1000.0f;
    EXPECT_EQ(TableCellText(1.0e35f, 1000.0f), QString::asprintf("%f", static_cast<double>(large)));
}

TEST(NumberTexts, AxisLabelsHaveOneDecimalAndHeadersNeverExceedElevenCharacters)
{
    EXPECT_EQ(AxisLabelText(0.5f), "0.5");
    // 1.25 is exact in binary, so it is a true tie and goes to the even digit.
    EXPECT_EQ(AxisLabelText(1.25f), "1.2") << "a tie rounds to even, as printf does";
    // The rounding keeps the sign of a small negative value.
    EXPECT_EQ(AxisLabelText(-0.04f), "-0.0");
    // 1234567890 has no exact float; the nearest one is 1234567936.
    EXPECT_EQ(AxisLabelText(1234567890.0f), "1234567936.0") << "row labels are not limited";

    struct Header {
        float value;
        const char* text;
    };
    // 99999999.9f is the float 100000000, so "100000000.0" has 11 characters and fits. Its
    // negative needs 12 and switches to exponent form, as 1234567890 does at "1234567936.0".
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
        // No header exceeds `kAxisHeaderChars`, including the infinite one.
        EXPECT_LE(text.size(), kAxisHeaderChars);
    }
}

}  // namespace
}  // namespace korvex64
