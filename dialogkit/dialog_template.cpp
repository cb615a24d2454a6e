/*
 * Holds the display-free template logic: control lookup, base units from measured metrics,
 * rounding a*b/c through MulDiv, and the dialog-unit to pixel conversion that LayoutOf applies to
 * the window and to each control in template order.
 */
#include "dialogkit/dialog_template.h"

#include <cstdlib>

namespace dlgkit {

const ControlTemplate* DialogTemplate::Find(int controlId) const
{
    for (const auto& c : controls) {
        if (c.id == controlId) {
            return &c;
        }
    }
    return nullptr;
}

// For a sample 312 pixels wide: 312/26 = 12, then (12+1)/2 = 6.
BaseUnits BaseUnitsFromMetrics(int sampleWidth, int fontHeight)
{
    // Twice the average over 52 letters, plus one, halved: the average
    // rounded to the nearest whole pixel.
    return BaseUnits{(sampleWidth / 26 + 1) / 2, fontHeight};
}

int MulDiv(int a, int b, int c)
{
    if (c == 0) {
        return 0;
    }
    const long long product = static_cast<long long>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const long long num = std::llabs(product);
    const long long den = std::llabs(static_cast<long long>(c));
    // Adding half the divisor before dividing rounds the magnitude's halves up, so 7*3/2 gives
    // (21+1)/2 = 11, and -7*3/2 gives -11.
    const long long q = (num + den / 2) / den;
    return static_cast<int>(negative ? -q : q);
}

QPoint DluToPixels(const QPoint& dlu, BaseUnits units)
{
    // With units 6 by 13, 10 dialog units give MulDiv(10,6,4) = 15 pixels across and
    // MulDiv(10,13,8) = 16 pixels down.
    return {MulDiv(dlu.x(), units.bx, 4), MulDiv(dlu.y(), units.by, 8)};
}

QSize DluToPixels(const QSize& dlu, BaseUnits units)
{
    return {MulDiv(dlu.width(), units.bx, 4), MulDiv(dlu.height(), units.by, 8)};
}

QRect DluToPixels(const QRect& dlu, BaseUnits units)
{
    return {DluToPixels(dlu.topLeft(), units), DluToPixels(dlu.size(), units)};
}

int TemplatePixelsX(int pixels, BaseUnits units)
{
    return MulDiv(pixels, units.bx, kTemplateFontBaseUnits.bx);
}

DialogLayout LayoutOf(const DialogTemplate& tmpl, BaseUnits units)
{
    DialogLayout layout;
    layout.position = DluToPixels(QPoint(tmpl.x, tmpl.y), units);
    layout.client = DluToPixels(QSize(tmpl.cx, tmpl.cy), units);
    layout.controls.reserve(tmpl.controls.size());
    for (const auto& c : tmpl.controls) {
        layout.controls.push_back({c.id, DluToPixels(QRect(c.x, c.y, c.cx, c.cy), units)});
    }
    return layout;
}

}  // namespace dlgkit
