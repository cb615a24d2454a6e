// The assembly chooser: eleven magnet assembly types and a material.
#pragma once

#include "korvex64/type_chooser_dlg.h"

namespace korvex64 {

// Writes `nType`, right-aligned in two characters, over the two characters
// that follow the fourth blank of `caption` ("Magnet assembly of Type  1. ..."
// becomes "... Type  5. ..." or "... Type 11. ..."). A caption with fewer
// than four blanks is returned unchanged; characters past its end are not
// added.
QString WriteTypeNumber(const QString& caption, int nType);

class CMagnSystemsDlg : public CTypeChooserDlg {
public:
    explicit CMagnSystemsDlg(CKorvex64Dlg* creator);
    static dlgkit::DialogTemplate Template();

    // The title of the dimension dialog for the chosen pair, made from that
    // dialog's own caption: the type number written in, then the grade name.
    [[nodiscard]] QString DimensionDialogTitle(const QString& dialogCaption) const;

protected:
    void OpenDimensionDialog() override;
};

}  // namespace korvex64
