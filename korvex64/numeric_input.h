// The numeric input boxes the element and the assembly dimension dialogs
// share: the test of one box's text, its conversion into a single-precision
// number, and the passes over a dialog's twelve input slots.
//
// A dimension dialog holds, for its input slots,
//
//     std::array<int, kInputSlots> m_inputIds{};   // control id per slot, 0: no box
//     int m_nInputs = 0;                           // boxes accepted by the last pass
//     std::array<float, kInputSlots> m_values{};   // converted values, slot order
//
// and arranges the slots so that the ones in use (id not 0, box visible) come
// first. Its "Calculate" runs ValidateInputBoxes first and stops when it
// returns false; otherwise it converts the first m_nInputs boxes
// (ParseInputBoxes, or ParseNumericField box by box) before its own tests.
#pragma once

#include "korvex64/texts.h"

#include <QString>

#include <array>
#include <optional>

namespace dlgkit {
class Dialog;
}

namespace korvex64 {

inline constexpr int kInputSlots = 12;
// The longest text an input box takes; ParseNumericField reads no further.
inline constexpr int kMaxInputChars = 79;

// The characters the boxes of the element dialog and of the assembly dialog
// take; the blanks belong to the sets. The assembly boxes take no sign.
QString ElementInputChars();
QString AssemblyInputChars();

// Tests one box's text, rule by rule; the first rule that matches gives the
// message, a text that matches none is accepted (nullopt):
//   empty                                  -> InsufficientData
//   more than one "."                      -> MoreThanOneDecimalPoint
//   no digit 0-9                           -> InsufficientData
//   a "-" whose first occurrence is not the first character -> MinusOutOfPlace
//   the same for "+"                       -> PlusOutOfPlace
//   begins with a sign that occurs again   -> MoreThanOneSign
std::optional<TextId> ValidateNumericField(const QString& text);

// The number at the start of a box's text, as the C library's atof reads a
// text of the boxes' characters in the "C" locale, rounded to single
// precision: leading white space, an optional sign, digits with at most one
// "." (the decimal point whatever the user's regional settings); the number
// ends at the first character that cannot continue it, and a text without
// one gives 0. Exponents, hexadecimal numbers and "inf" are not read: no box
// can hold them. Only the first kMaxInputChars characters are read; a text
// with a character outside ASCII among them gives 0, as its conversion to
// narrow characters fails.
float ParseNumericField(const QString& text);

// Limits every box of `inputIds` to kMaxInputChars characters, typed or
// pasted.
void LimitInputBoxes(dlgkit::Dialog& dlg, const std::array<int, kInputSlots>& inputIds);

// The validation pass: nInputs = 0; slots whose id is 0 or whose box is
// hidden are skipped; every other box's text is tested with
// ValidateNumericField. The first message is shown in an error box and the
// pass returns false at once; each accepted box adds 1 to nInputs.
bool ValidateInputBoxes(dlgkit::Dialog& dlg, const std::array<int, kInputSlots>& inputIds, int& nInputs);

// The conversion pass: values[i] = ParseNumericField(text of box
// inputIds[i]) for i = 0 ... nInputs - 1; later elements keep their values.
void ParseInputBoxes(const dlgkit::Dialog& dlg, const std::array<int, kInputSlots>& inputIds, int nInputs,
                     std::array<float, kInputSlots>& values);

}  // namespace korvex64
