/*
 * Implements the behaviour shared by the element and assembly choosers. The constructor wires the
 * clicks: "Settings" goes to OnSettings, each type radio to OnTypeChosen with its 1-based number,
 * a material selection to OnMaterialChange, and "Help" to OnHelp. DoDataExchange looks up the
 * combo, check box and preview control, and the handlers dereference those pointers, so it must
 * run before any handler fires. The handlers record the choice in m_nType and m_nMaterial.
 * OnSettings checks both before it calls the subclass's OpenDimensionDialog. Catalogue questions
 * are passed on to the main window, so they are answered even after this window is destroyed.
 */
#include "korvex64/type_chooser_dlg.h"

#include "dialogkit/animate_control.h"
#include "dialogkit/controls.h"
#include "dialogkit/help.h"
#include "dialogkit/message_box.h"
#include "korvex64/korvex64dlg.h"
#include "korvex64/property_dlg.h"
#include "korvex64/resource_ids.h"
#include "korvex64/texts.h"

#include <QCheckBox>

namespace korvex64 {

CTypeChooserDlg::CTypeChooserDlg(CKorvex64Dlg* creator, dlgkit::DialogTemplate tmpl, QStringList clips,
                                 QString helpTopic)
    : Dialog(std::move(tmpl)), m_pParent(creator), m_clips(std::move(clips)), m_helpTopic(std::move(helpTopic))
{
    OnClicked(dlgkit::kIdOk, &CTypeChooserDlg::OnSettings);
    for (int k = 1; k <= TypeCount(); ++k) {
        // k is captured by value, so each radio reports its own number, from 1 to TypeCount().
        // kTypeRadios must have at least as many ids as there are clips.
        OnClicked(kTypeRadios[k - 1], [this, k] { OnTypeChosen(k); });
    }
    OnSelChange(IDC_MATERIAL, &CTypeChooserDlg::OnMaterialChange);
    OnClicked(IDC_CHOOSER_HELP, &CTypeChooserDlg::OnHelp);
}

void CTypeChooserDlg::DoDataExchange()
{
    m_comboMaterial = Item<dlgkit::ComboBox>(IDC_MATERIAL);
    m_checkProperties = Item<QCheckBox>(IDC_SHOW_PROPERTIES);
    m_animate = Item<dlgkit::AnimateControl>(IDC_PREVIEW);
}

QString CTypeChooserDlg::ClipOf(int k) const
{
    // A number outside 1..TypeCount() gives an empty path, so Open gets no clip instead of reading
    // past the list.
    return k >= 1 && k <= TypeCount() ? m_clips[k - 1] : QString();
}

bool CTypeChooserDlg::FillMaterialCombo(const QStringList& names)
{
    // The combo pointer is null until DoDataExchange has run; in that case, as for an empty list,
    // the current items stay.
    if (names.isEmpty() || m_comboMaterial == nullptr) {
        return false;
    }
    m_comboMaterial->ResetContent();
    for (const QString& name : names) {
        m_comboMaterial->AddString(name);
    }
    return true;
}

void CTypeChooserDlg::GetMaterialParams(std::int32_t index, korvex::MaterialRecord& record) const
{
    const korvex::MaterialCatalogue& catalogue = m_pParent->Catalogue();
    // An index outside the catalogue (for example -1, or 63 in a catalogue of 63 grades) leaves
    // `record` exactly as the caller filled it.
    if (index >= 0 && index < catalogue.size()) {
        catalogue.GetMaterialParams(index, record);
    }
}

const korvex::MaterialCatalogue& CTypeChooserDlg::Catalogue() const
{
    return m_pParent->Catalogue();
}

void CTypeChooserDlg::GetTypeAndMaterial(int* type, int* material) const
{
    *type = m_nType;
    *material = m_nMaterial;
}

QString CTypeChooserDlg::MaterialName() const
{
    return m_comboMaterial != nullptr && m_nMaterial >= 0 ? m_comboMaterial->GetLBText(m_nMaterial) : QString();
}

void CTypeChooserDlg::OnTypeChosen(int k)
{
    m_nType = k;
    // A playing clip is stopped and closed before the next one opens. Choosing the same type again
    // therefore restarts its clip from the first frame.
    if (m_animate->IsPlaying()) {
        m_animate->Stop();
        m_animate->Close();
    }
    m_animate->Open(ClipOf(k));
}

void CTypeChooserDlg::OnMaterialChange()
{
    m_nMaterial = m_comboMaterial->GetCurSel();
    // The index is recorded even when no box is shown. With the box unticked, or with no selection
    // (-1), nothing more happens.
    if (!m_checkProperties->isChecked() || m_nMaterial < 0) {
        return;
    }
    korvex::MaterialRecord C;
    GetMaterialParams(m_nMaterial, C);
    QString str = m_comboMaterial->GetLBText(m_nMaterial);
    const QString rStr = Text(TextId::PropertiesSuffix);
    str = str + rStr;
    CPropertyDlg dlgProperty;
    dlgProperty.SetData(str, C.Hc, C.H2, C.M2, C.H3, C.M3, C.H4, C.M4, C.Br);
    dlgProperty.DoModal();
}

void CTypeChooserDlg::OnSettings()
{
    // Both a type and a material are needed; a missing one gives the error box and no dimension
    // dialog.
    if (m_nType == kNoTypeChosen || m_nMaterial == -1) {
        dlgkit::ShowMessage(this, Text(TextId::InsufficientData), dlgkit::MessageIcon::Error);
        return;
    }
    OpenDimensionDialog();
}

void CTypeChooserDlg::OnHelp()
{
    dlgkit::HtmlHelp(this, m_helpTopic);
}

void CTypeChooserDlg::OnCancel()
{
    // The preview is stopped before the window is destroyed. The object itself is kept, so its
    // getters still answer afterwards.
    if (m_animate->IsPlaying()) {
        m_animate->Stop();
        m_animate->Close();
    }
    DestroyWindow();
}

}  // namespace korvex64
