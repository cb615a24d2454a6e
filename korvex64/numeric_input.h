// The numeric input boxes the element and the assembly dimension dialogs
// share: the passes over a dialog's twelve input slots, with the test of one
// box's text and its conversion of numeric_text.h.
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

#include "korvex64/numeric_text.h"
#include "korvex64/texts.h"

#include <QString>

#include <array>
#include <optional>

namespace dlgkit {
class Dialog;
}

namespace korvex64 {

inline constexpr int kInputSlots = 12;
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
