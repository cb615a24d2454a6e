// The modal box that shows one material's eight curve values.
#pragma once

#include "dialogkit/dialog.h"

namespace korvex64 {

// Modal box showing a title and eight integers; values given by SetData reach the boxes only in
// OnInitDialog, so SetData is called before the window is created.
class CPropertyDlg : public dlgkit::Dialog {
public:
    explicit CPropertyDlg(QWidget* parent = nullptr);
    static dlgkit::DialogTemplate Template();

    void SetData(const QString& title, const int& Hc, const int& H2, const int& M2, const int& H3, const int& M3,
                 const int& H4, const int& M4, const int& Br);

protected:
    bool OnInitDialog() override;

private:
    QString m_strTitle;
    int m_Hc = 0;
    int m_H2 = 0;
    int m_M2 = 0;
    int m_H3 = 0;
    int m_M3 = 0;
    int m_H4 = 0;
    int m_M4 = 0;
    int m_Br = 0;
};

}  // namespace korvex64
