// How the element dialog and the tables window write numbers: as printf
// writes them in the "C" locale, whatever the user's regional settings, with
// a value without a number shown as "nan" (as the result files write it).
#pragma once

#include <QString>

namespace korvex64 {

// "%f" of the float widened to double: six decimals. N, Md, Hd and the cells.
QString ResultText(float value);

// A cell of the tables window: korvex::FieldStrength(value, md), the
// product in single precision with one beyond it "nan", as "%f".
QString TableCellText(float value, float md);

// A row label of the tables window: "%.1f".
QString AxisLabelText(float value);

// A column header of the tables window, which holds at most
// kAxisHeaderChars characters: "%.1f" when that fits, else the value in
// exponent form with as many digits as fit ("1.23457e+10", "-1.2346e+10"),
// so a header never shows a cut-off number that reads as another value.
inline constexpr int kAxisHeaderChars = 11;
QString AxisHeaderText(float value);

}  // namespace korvex64
