/*
 * Builds the About box from a dialog template of 170 by 69 dialog units with a fixed frame,
 * holding the application icon, three static texts and a default OK button; the window gets the
 * same icon.
 */
#include "korvex64/about_dlg.h"

#include "dialogkit/resources.h"
#include "korvex64/resource_ids.h"
#include "korvex64/texts.h"

namespace korvex64 {

using dlgkit::ControlKind;
namespace cs = dlgkit::cs;
namespace ws = dlgkit::ws;

dlgkit::DialogTemplate CAboutDlg::Template()
{
    dlgkit::DialogTemplate t;
    t.id = IDD_ABOUTBOX;
    t.caption = Text(TextId::AboutCaption);
    t.cx = 170;
    t.cy = 69;
    t.style = ws::kCaption | ws::kSysMenu | ws::kModalFrame;
    // Each row gives id, kind, text, then position and size in dialog units; the icon's last value
    // names its picture.
    t.controls = {
        {dlgkit::kIdStatic, ControlKind::Icon, QString(), 14, 14, 21, 20, 0, IDI_APPICON},
        {dlgkit::kIdStatic, ControlKind::StaticText, Text(TextId::AboutVersion), 42, 7, 114, 8},
        {dlgkit::kIdStatic, ControlKind::StaticText, Text(TextId::AboutOneLine), 42, 46, 62, 8},
        {dlgkit::kIdOk, ControlKind::PushButton, Text(TextId::AboutOk), 113, 48, 50, 14, cs::kDefault},
        {dlgkit::kIdStatic, ControlKind::StaticText, Text(TextId::AboutThreeLines), 42, 18, 118, 25},
    };
    return t;
}

CAboutDlg::CAboutDlg() : Dialog(Template())
{
    setWindowIcon(dlgkit::LoadIcon(IDI_APPICON));
}

}  // namespace korvex64
