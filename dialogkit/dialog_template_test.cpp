/*
 * Checks the arithmetic that turns dialog units into pixels: base units taken from a font's
 * measurements, MulDiv rounding, conversion of rects, sizes and points, scaling against the
 * template font, and a whole template's layout. Only the last test measures a real font.
 */
#include "dialogkit/dialog_font.h"
#include "dialogkit/dialog_template.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

namespace dlgkit {
namespace {

TEST(BaseUnits, AverageLetterWidthRoundsToNearestPixel)
{
    struct Case {
        int sampleWidth;
        int height;
        BaseUnits expected;
    };
    // The per-letter values in the comments are the sample width over 52, e.g. 286 / 52 = 5.5,
    // which rounds up to 6; the height passes through unchanged.
    const Case cases[] = {
        {312, 13, {6, 13}},  // exactly 6.0 per letter
        {285, 13, {5, 13}},  // 5.48: down
        {286, 13, {6, 13}},  // 5.5: half rounds up
        {337, 16, {6, 16}},  // 6.48
        {338, 16, {7, 16}},  // 6.5
        {0, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BaseUnitsFromMetrics(c.sampleWidth, c.height), c.expected) << c.sampleWidth;
    }
}

TEST(MulDiv, RoundsHalvesAwayFromZero)
{
    EXPECT_EQ(MulDiv(7, 6, 4), 11);    // 10.5
    EXPECT_EQ(MulDiv(-7, 6, 4), -11);  // -10.5
    EXPECT_EQ(MulDiv(5, 13, 8), 8);    // 8.125
    EXPECT_EQ(MulDiv(3, 13, 8), 5);    // 4.875
    EXPECT_EQ(MulDiv(1, 1, 0), 0);
    // 2000000000 * 3 is beyond the int range, so the product has to be formed in a wider type
    // before the division by 4.
    EXPECT_EQ(MulDiv(2000000000, 3, 4), 1500000000);  // no overflow of the product
}

TEST(DluToPixels, ConvertsEachCoordinateOnItsOwn)
{
    const BaseUnits units{6, 13};
    // x = dlu * 6 / 4, y = dlu * 13 / 8, width and height likewise.
    EXPECT_EQ(DluToPixels(QRect(7, 97, 155, 25), units), QRect(11, 158, 233, 41));
    // 273 * 6 / 4 = 409.5 rounds to 410, and 179 * 13 / 8 = 290.875 rounds to 291.
    EXPECT_EQ(DluToPixels(QRect(273, 179, 50, 14), units), QRect(410, 291, 75, 23));
    EXPECT_EQ(DluToPixels(QSize(330, 200), units), QSize(495, 325));
    EXPECT_EQ(DluToPixels(QPoint(0, 0), units), QPoint(0, 0));
}

TEST(TemplatePixelsX, ScaleWithTheFontsAverageLetterWidth)
{
    EXPECT_EQ(TemplatePixelsX(80, kTemplateFontBaseUnits), 80) << "the template font itself";
    // The template font's bx is 6, so pixels scale by bx / 6: 80 * 7 / 6 = 93.3 rounds to 93.
    EXPECT_EQ(TemplatePixelsX(80, BaseUnits{7, 16}), 93);  // 93.3
    EXPECT_EQ(TemplatePixelsX(80, BaseUnits{5, 11}), 67);  // 66.7
}

TEST(DialogLayout, TemplateBecomesPixelRectanglesWithoutADisplay)
{
    DialogTemplate t;
    t.x = 240;
    t.y = 30;
    t.cx = 421;
    t.cy = 352;
    t.controls = {
        {kIdOk, ControlKind::PushButton, QStringLiteral("Settings"), 362, 48, 50, 14, cs::kDefault},
        {1017, ControlKind::ComboBox, QString(), 237, 17, 95, 30},
        {kIdStatic, ControlKind::GroupBox, QStringLiteral("Elements"), 6, 12, 196, 233},
    };
    // With base units 7 x 16, x scales by 7 / 4 and y by 2. The OK button's left of 362 becomes
    // 633.5, rounded to 634, and its width of 50 becomes 88. Its right edge is therefore 722, one
    // more than the 721 that 412 dlu would give if converted whole.
    const DialogLayout layout = LayoutOf(t, BaseUnits{7, 16});
    EXPECT_EQ(layout.position, QPoint(420, 60));
    EXPECT_EQ(layout.client, QSize(737, 704));
    ASSERT_EQ(layout.controls.size(), 3u);
    EXPECT_EQ(layout.controls[0].id, kIdOk);
    EXPECT_EQ(layout.controls[0].rect, QRect(634, 96, 88, 28));
    EXPECT_EQ(layout.controls[1].rect, QRect(415, 34, 166, 60));
    EXPECT_EQ(layout.controls[2].id, kIdStatic);
    EXPECT_EQ(layout.controls[2].rect, QRect(11, 24, 343, 466));
    // Find looks a control up by its id in the template and gives null for an id that is not
    // there.
    EXPECT_EQ(t.Find(1017)->kind, ControlKind::ComboBox);
    EXPECT_EQ(t.Find(4711), nullptr);
}

TEST(DialogFont, ShellDialogFontGivesComparableBaseUnits)
{
    const QFont font = DialogFont(QStringLiteral("MS Shell Dlg"), 8);
    EXPECT_EQ(font.pointSize(), 8);
    const BaseUnits units = MeasureBaseUnits(font);
    const QFontMetrics metrics(font);
    EXPECT_EQ(units.by, metrics.height());
    // MeasureBaseUnits must agree with measuring the sample string directly with the same font's
    // metrics.
    EXPECT_EQ(units, BaseUnitsFromMetrics(metrics.horizontalAdvance(QLatin1String(kBaseUnitSample)), metrics.height()));
    // The templates were laid out in base units of 6 x 13
    // (kTemplateFontBaseUnits); the desktop's sans font at 8 points must land
    // near them.
    EXPECT_GE(units.bx, 5);
    EXPECT_LE(units.bx, 8);
    EXPECT_GE(units.by, 11);
    EXPECT_LE(units.by, 17);
}

}  // namespace
}  // namespace dlgkit
