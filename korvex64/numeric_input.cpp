/*
 * Runs the passes a dimension dialog makes over its input slots: a length limit set once, then on
 * each calculation a validation pass that counts accepted boxes and stops at the first faulty one,
 * then a conversion pass over that many leading slots. The conversion checks no visibility, so it
 * relies on the dialog keeping its used slots first.
 */
#include "korvex64/numeric_input.h"

#include "dialogkit/dialog.h"
#include "dialogkit/message_box.h"

#include <QLineEdit>

namespace korvex64 {

void LimitInputBoxes(dlgkit::Dialog& dlg, const std::array<int, kInputSlots>& inputIds)
{
    for (const int id : inputIds) {
        // An id of 0 marks an unused slot and is never looked up; a null item is skipped as well.
        if (auto* edit = id != 0 ? dlg.Item<QLineEdit>(id) : nullptr) {
            edit->setMaxLength(kMaxInputChars);
        }
    }
}

bool ValidateInputBoxes(dlgkit::Dialog& dlg, const std::array<int, kInputSlots>& inputIds, int& nInputs)
{
    // Reset before the loop, so after a refusal nInputs holds only the boxes accepted before the
    // faulty one.
    nInputs = 0;
    for (const int id : inputIds) {
        if (id == 0 || !dlg.IsItemVisible(id)) {
            continue;
        }
        if (const std::optional<TextId> message = ValidateNumericField(dlg.GetDlgItemText(id))) {
            dlgkit::ShowMessage(&dlg, Text(*message), dlgkit::MessageIcon::Error);
            return false;
        }
        ++nInputs;
    }
    return true;
}

void ParseInputBoxes(const dlgkit::Dialog& dlg, const std::array<int, kInputSlots>& inputIds, int nInputs,
                     std::array<float, kInputSlots>& values)
{
    for (int i = 0; i < nInputs && i < kInputSlots; ++i) {
        values[static_cast<std::size_t>(i)] =
            ParseNumericField(dlg.GetDlgItemText(inputIds[static_cast<std::size_t>(i)]));
    }
}

}  // namespace korvex64
