/*
 * Lays out the element chooser and gives the base chooser its six preview clips and help topic.
 * The template stacks six type radio buttons on a 36-unit pitch, each with a thumbnail beside it,
 * and adds the material list, a properties check box and an animation preview. When a type is
 * chosen, the base handling runs first and then the clicked radio's caption is stored.
 * OpenDimensionDialog, which the base chooser invokes for Settings, creates a modeless dimension
 * dialog. It titles that dialog with the stored caption, a material text and the grade name.
 */
#include "korvex64/magn_elements_dlg.h"

#include "dialogkit/controls.h"
#include "korvex64/etype1_dlg.h"
#include "korvex64/resource_ids.h"
#include "korvex64/texts.h"

namespace korvex64 {

using dlgkit::ControlKind;
namespace cs = dlgkit::cs;
namespace ws = dlgkit::ws;

namespace {

QStringList ElementClips()
{
    // The paths run FS1.avi to FS6.avi, in type order.
    QStringList clips;
    for (int k = 1; k <= 6; ++k) {
        clips << QStringLiteral("Pictures/FS%1.avi").arg(k);
    }
    return clips;
}

}  // namespace

dlgkit::DialogTemplate CMagnElementsDlg::Template()
{
    dlgkit::DialogTemplate t;
    t.id = IDD_MAGNELEMENTS;
    t.caption = Text(TextId::ElementsCaption);
    t.x = 240;
    t.y = 30;
    t.cx = 421;
    t.cy = 352;
    t.style = ws::kCaption | ws::kSysMenu | ws::kModalFrame;
    t.controls = {
        {dlgkit::kIdOk, ControlKind::PushButton, Text(TextId::ChooserSettings), 362, 48, 50, 14, cs::kDefault},
        {IDC_CHOOSER_HELP, ControlKind::MfcButton, Text(TextId::ChooserHelp), 362, 78, 50, 14},
        {dlgkit::kIdCancel, ControlKind::PushButton, Text(TextId::ChooserCancel), 362, 107, 50, 14},
        {dlgkit::kIdStatic, ControlKind::GroupBox, Text(TextId::ElementsGroup), 6, 12, 196, 233},
    };
    for (int k = 1; k <= 6; ++k) {
        // Radio k is placed at y = 30 + 36(k−1), so k = 1 sits at 30 and k = 6 at 210, inside the
        // group box that spans y 12 to 245.
        t.controls.emplace_back(kTypeRadios[k - 1], ControlKind::RadioButton, Text(ElementTypeText(k)), 18,
                                30 + 36 * (k - 1), 126, 24, cs::kMultiLine);
    }
    for (int k = 1; k <= 6; ++k) {
        // Each thumbnail starts 3 units above its radio (27 against 30) and uses the same 36-unit
        // pitch.
        t.controls.emplace_back(dlgkit::kIdStatic, ControlKind::Picture, QString(), 145, 27 + 36 * (k - 1), 45, 28, 0,
                                kElementThumbnails[k - 1]);
    }
    t.controls.emplace_back(IDC_MATERIAL, ControlKind::ComboBox, QString(), 237, 17, 95, 30);
    t.controls.emplace_back(IDC_SHOW_PROPERTIES, ControlKind::CheckBox, Text(TextId::ShowProperties), 343, 12, 58, 25,
                            cs::kMultiLine);
    t.controls.emplace_back(IDC_PREVIEW, ControlKind::Animation, QString(), 219, 164, 193, 144,
                            cs::kBorder | cs::kCenterImage | cs::kTransparent | cs::kAutoPlay);
    return t;
}

CMagnElementsDlg::CMagnElementsDlg(CKorvex64Dlg* creator)
    : CTypeChooserDlg(creator, Template(), ElementClips(), QStringLiteral("elements.htm"))
{
}

void CMagnElementsDlg::OnTypeChosen(int k)
{
    CTypeChooserDlg::OnTypeChosen(k);
    // The caption is read from the radio itself, so the title carries exactly what the button
    // shows.
    m_strType = GetDlgItemText(kTypeRadios[k - 1]);
}

QString CMagnElementsDlg::DimensionDialogTitle() const
{
    QString str = m_strType;
    QString rStr = Text(TextId::MaterialInTitle);
    // The parts go in this order: type caption, material text, grade name.
    str = str + rStr;
    rStr = MaterialName();
    str = str + rStr;
    return str;
}

void CMagnElementsDlg::OpenDimensionDialog()
{
    auto* dlg = Dialog::NewModeless<CEType1Dlg>(this);
    // If Create fails, the dialog is neither titled nor shown.
    if (dlg->Create()) {
        dlg->SetWindowText(DimensionDialogTitle());
        dlg->ShowWindow(dlgkit::ShowCommand::ShowNormal);
    }
}

}  // namespace korvex64
