/*
 * Lays out the assembly chooser and gives the base chooser its eleven preview clips and help
 * topic. When Settings opens the dimension dialog, that dialog's own caption is read after Create
 * succeeds. WriteTypeNumber then overwrites the type number in place, after the fourth blank of
 * that caption. DimensionDialogTitle appends the grade name, and the result becomes the window
 * title before the dialog is shown.
 */
#include "korvex64/magn_systems_dlg.h"

#include "dialogkit/controls.h"
#include "korvex64/resource_ids.h"
#include "korvex64/stype1_dlg.h"
#include "korvex64/texts.h"

namespace korvex64 {

using dlgkit::ControlKind;
namespace cs = dlgkit::cs;
namespace ws = dlgkit::ws;

namespace {

QStringList AssemblyClips()
{
    QStringList clips;
    for (int k = 1; k <= 9; ++k) {
        clips << QStringLiteral("Pictures/S%1.avi").arg(k);
    }
    // Types 10 and 11 use lower-case file names, unlike S1 to S9.
    clips << QStringLiteral("Pictures/s10.avi") << QStringLiteral("Pictures/s11.avi");
    return clips;
}

}  // namespace

QString WriteTypeNumber(const QString& caption, int nType)
{
    QString str = caption;
    qsizetype blank = -1;
    // Each pass searches from one past the previous blank, so after four passes blank holds the
    // fourth blank. For example, in "Magnet assembly of Type  1." the blanks sit at 6, 15, 18 and
    // 23, so the digits go to 24 and 25.
    for (int found = 0; found < 4; ++found) {
        blank = str.indexOf(QLatin1Char(' '), blank + 1);
        if (blank < 0) {
            return str;
        }
    }
    // "%2d" pads one digit with a leading blank: 5 gives " 5" and 11 gives "11". Only the first
    // two characters are written, so 123 writes "12".
    const QString s = QString::asprintf("%2d", nType);
    // The bound on str.size() keeps every write inside the caption; a caption that ends at its
    // fourth blank is returned as it is.
    for (qsizetype i = 0; i < 2 && i < s.size() && blank + 1 + i < str.size(); ++i) {
        str[blank + 1 + i] = s[i];
    }
    return str;
}

dlgkit::DialogTemplate CMagnSystemsDlg::Template()
{
    dlgkit::DialogTemplate t;
    t.id = IDD_MAGNSYSTEMS;
    t.caption = Text(TextId::AssembliesCaption);
    t.x = 70;
    t.y = 30;
    t.cx = 317;
    t.cy = 405;
    t.style = ws::kCaption | ws::kSysMenu | ws::kModalFrame;
    t.controls = {
        {dlgkit::kIdOk, ControlKind::PushButton, Text(TextId::ChooserSettings), 256, 43, 50, 14, cs::kDefault},
        {IDC_CHOOSER_HELP, ControlKind::MfcButton, Text(TextId::ChooserHelp), 256, 73, 50, 14},
        {dlgkit::kIdCancel, ControlKind::PushButton, Text(TextId::ChooserCancel), 256, 103, 50, 14},
        {dlgkit::kIdStatic, ControlKind::GroupBox, Text(TextId::AssembliesGroup), 7, 7, 120, 391},
    };
    // Eleven radios on a 35-unit pitch: k = 11 starts at y 368 and ends at 396, inside the group
    // box that ends at 398.
    for (int k = 1; k <= 11; ++k) {
        t.controls.emplace_back(kTypeRadios[k - 1], ControlKind::RadioButton, Text(AssemblyTypeText(k)), 18,
                                18 + 35 * (k - 1), 43, 28);
    }
    for (int k = 1; k <= 11; ++k) {
        t.controls.emplace_back(dlgkit::kIdStatic, ControlKind::Picture, QString(), 66, 18 + 35 * (k - 1), 40, 26, 0,
                                kAssemblyThumbnails[k - 1]);
    }
    t.controls.emplace_back(IDC_MATERIAL, ControlKind::ComboBox, QString(), 145, 15, 95, 30);
    t.controls.emplace_back(IDC_SHOW_PROPERTIES, ControlKind::CheckBox, Text(TextId::ShowProperties), 248, 11, 58, 25,
                            cs::kMultiLine);
    t.controls.emplace_back(IDC_PREVIEW, ControlKind::Animation, QString(), 138, 162, 168, 180,
                            cs::kBorder | cs::kCenterImage | cs::kTransparent | cs::kAutoPlay);
    return t;
}

CMagnSystemsDlg::CMagnSystemsDlg(CKorvex64Dlg* creator)
    : CTypeChooserDlg(creator, Template(), AssemblyClips(), QStringLiteral("systems.htm"))
{
}

QString CMagnSystemsDlg::DimensionDialogTitle(const QString& dialogCaption) const
{
    QString str = WriteTypeNumber(dialogCaption, m_nType);
    const QString rStr = MaterialName();
    // The grade name follows the caption's last character directly, with no separator added.
    str = str + rStr;
    return str;
}

void CMagnSystemsDlg::OpenDimensionDialog()
{
    auto* dlg = dlgkit::Dialog::NewModeless<CSType1Dlg>(this);
    if (!dlg->Create()) {
        return;
    }
    // The dialog keeps its template's caption while it opens; the type
    // number and the grade are written into it here.
    const QString str = DimensionDialogTitle(dlg->GetWindowText());
    dlg->SetWindowText(str);
    dlg->ShowWindow(dlgkit::ShowCommand::ShowNormal);
}

}  // namespace korvex64
