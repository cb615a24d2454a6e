// The tables window: the field tables of one element calculation as two or
// three lists, every value multiplied by the working point's Md. While it
// opens it takes the element dialog's snapshot of its last calculation and
// never reads that dialog again: later calculations, and the closing of the
// element dialog, leave it as it is. The snapshot is read-only and shared:
// every tables window of one calculation shows the same tables, held once,
// and a list writes a cell's text only when it draws the cell.
//
// The window opens at its template's size, or smaller where the screen's
// free area is smaller, and lies within that area; the user may resize it,
// and the lists take the room. Each list keeps its row labels in view while
// it scrolls sideways.
#pragma once

#include "core/results/field_tables.h"
#include "dialogkit/dialog.h"

#include <memory>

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

    // The tables the window shows; null before it opens.
    [[nodiscard]] const std::shared_ptr<const korvex::FieldTableSet>& Tables() const { return m_tables; }

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    // Enter in a list does nothing; "OK", Esc and the close box close.
    void OnOK() override {}
    void OnCancel() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillList(dlgkit::ListView* list, int table, const QString& corner);
    void FitToScreen();
    void LayOut();

    CEType1Dlg* m_pOwner;
    std::shared_ptr<const korvex::FieldTableSet> m_tables;
    dlgkit::ListView* m_listHr = nullptr;
    dlgkit::ListView* m_listHz = nullptr;
    dlgkit::ListView* m_listHfi = nullptr;
    bool m_third = true;  // the third list is shown
};

}  // namespace korvex64
