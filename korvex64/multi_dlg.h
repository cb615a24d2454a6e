// The tables window: the field tables of one element calculation as two or
// three lists, every value multiplied by the working point's Md. It copies
// what it shows from the element dialog while it opens and never reads that
// dialog again: later calculations, and the closing of the element dialog,
// leave it as it is.
#pragma once

#include "dialogkit/dialog.h"

#include <array>

namespace dlgkit {
class ListView;
}

namespace korvex64 {

class CEType1Dlg;

class CMultiDlg : public dlgkit::Dialog {
public:
    // `owner`: the element dialog whose tables the window shows; read only
    // while the window opens.
    explicit CMultiDlg(CEType1Dlg* owner);
    static dlgkit::DialogTemplate Template();

    void OnHelp();

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    // Enter in a list does nothing; "OK", Esc and the close box close.
    void OnOK() override {}
    void OnCancel() override;

private:
    CEType1Dlg* m_pOwner;
    dlgkit::ListView* m_listHr = nullptr;
    dlgkit::ListView* m_listHz = nullptr;
    dlgkit::ListView* m_listHfi = nullptr;
};

}  // namespace korvex64
