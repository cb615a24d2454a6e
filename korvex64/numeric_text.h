// The text of one numeric input box of the dimension dialogs: its test,
// with the message of the first rule it breaks, and its conversion into a
// single-precision number. No window: the passes over a dialog's boxes are
// numeric_input.h's.
#pragma once

#include "korvex64/texts.h"

#include <QString>

#include <optional>

namespace korvex64 {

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
//   its number (ParseNumericField) is beyond single precision, a magnitude
//   of 3.40282357e38 or more               -> NumberBeyondSinglePrecision
// So every accepted text converts to a finite number.
std::optional<TextId> ValidateNumericField(const QString& text);

// The number at the start of a box's text, as the C library's atof reads a
// text of the boxes' characters in the "C" locale, rounded to single
// precision: leading white space, an optional sign, digits with at most one
// "." (the decimal point whatever the user's regional settings); the number
// ends at the first character that cannot continue it, and a text without
// one gives 0. Exponents, hexadecimal numbers and "inf" are not read: no box
// can hold them. Only the first kMaxInputChars characters are read; a text
// with a character outside ASCII among them gives 0, as its conversion to
// narrow characters fails. A number beyond single precision gives an
// infinity of its sign; ValidateNumericField refuses such texts.
float ParseNumericField(const QString& text);

}  // namespace korvex64
