/*
 * Builds the property box's template in code and fills it: a centred title, eight labels over
 * eight read-only boxes in columns 58 units apart, and one button. SetData stores a title and
 * eight integers; OnInitDialog writes them into the boxes as decimal text, so SetData has to come
 * before the window is created.
 */
#include "korvex64/property_dlg.h"

#include "korvex64/resource_ids.h"
#include "korvex64/texts.h"

namespace korvex64 {

using dlgkit::ControlKind;
namespace cs = dlgkit::cs;
namespace ws = dlgkit::ws;

dlgkit::DialogTemplate CPropertyDlg::Template()
{
    dlgkit::DialogTemplate t;
    t.id = IDD_PROPERTY;
    t.caption = Text(TextId::PropertiesTitle);
    t.cx = 469;
    t.cy = 78;
    t.style = ws::kThinBorder;
    t.controls.emplace_back(IDC_PROPERTY_TITLE, ControlKind::StaticText, Text(TextId::PropertiesTitle), 176, 4, 118, 8,
                            cs::kCenter);
    const TextId labels[8] = {TextId::PropertyHc, TextId::PropertyH2, TextId::PropertyM2, TextId::PropertyH3,
                              TextId::PropertyM3, TextId::PropertyH4, TextId::PropertyM4, TextId::PropertyBr};
    for (int i = 0; i < 8; ++i) {
        // Column i starts at x = 4 + 58 * i, from 4 to 410; a width of 54 leaves 4 units between
        // columns, and the last ends at 464 inside the width of 469.
        t.controls.emplace_back(dlgkit::kIdStatic, ControlKind::StaticText, Text(labels[i]), 4 + 58 * i, 20, 54, 8);
    }
    for (int i = 0; i < 8; ++i) {
        t.controls.emplace_back(kPropertyValueBoxes[i], ControlKind::Edit, QString(), 4 + 58 * i, 36, 54, 14,
                                cs::kBorder | cs::kReadOnly | cs::kDigitsOnly);
    }
    // The one button carries the cancel id while showing the PropertyOk text, so the box has no
    // control with the OK id.
    t.controls.emplace_back(dlgkit::kIdCancel, ControlKind::PushButton, Text(TextId::PropertyOk), 209, 61, 50, 14);
    return t;
}

CPropertyDlg::CPropertyDlg(QWidget* parent) : Dialog(Template(), parent) {}

void CPropertyDlg::SetData(const QString& title, const int& Hc, const int& H2, const int& M2, const int& H3,
                           const int& M3, const int& H4, const int& M4, const int& Br)
{
    m_strTitle = title;
    m_Hc = Hc;
    m_H2 = H2;
    m_M2 = M2;
    m_H3 = H3;
    m_M3 = M3;
    m_H4 = H4;
    m_M4 = M4;
    m_Br = Br;
}

bool CPropertyDlg::OnInitDialog()
{
    SetDlgItemText(IDC_PROPERTY_TITLE, m_strTitle);
    // Same order as the labels array, so box i shows the value under label i.
    const int values[8] = {m_Hc, m_H2, m_M2, m_H3, m_M3, m_H4, m_M4, m_Br};
    for (int i = 0; i < 8; ++i) {
        SetDlgItemText(kPropertyValueBoxes[i], QString::asprintf("%d", values[i]));
    }
    return true;
}

}  // namespace korvex64
