// The element chooser: six magnet element types and a material.
#pragma once

#include "korvex64/type_chooser_dlg.h"

namespace korvex64 {

class CMagnElementsDlg : public CTypeChooserDlg {
public:
    explicit CMagnElementsDlg(CKorvex64Dlg* creator);
    static dlgkit::DialogTemplate Template();

    // The title of the dimension dialog for the chosen pair: the caption of
    // the radio button last clicked, line break included, ". Material " and
    // the grade name.
    [[nodiscard]] QString DimensionDialogTitle() const;
    [[nodiscard]] const QString& TypeCaption() const { return m_strType; }

protected:
    void OnTypeChosen(int k) override;
    void OpenDimensionDialog() override;

private:
    QString m_strType;
};

}  // namespace korvex64
