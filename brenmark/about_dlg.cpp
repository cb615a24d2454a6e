/*
 * Builds the launcher's About box from a dialog template: its caption, its size, a modal-frame
 * style and five controls, namely the main icon, two version labels, a default OK button whose
 * caption is in Cyrillic letters, and a description label. The constructor passes that template to
 * Dialog and sets the window icon from the same IDR_MAINFRAME resource the icon control shows.
 */
#include "brenmark/about_dlg.h"

#include "brenmark/resource_ids.h"
#include "dialogkit/resources.h"

namespace brenmark {

using dlgkit::ControlKind;
namespace cs = dlgkit::cs;
namespace ws = dlgkit::ws;

dlgkit::DialogTemplate CAboutDlg::Template()
{
    dlgkit::DialogTemplate t;
    t.id = IDD_ABOUTBOX;
    t.caption = QString::fromUtf8("About Korvex");
    t.cx = 170;
    t.cy = 69;
    t.style = ws::kCaption | ws::kSysMenu | ws::kModalFrame;
    // The description label is 25 units tall so that its text can wrap over several lines; the
    // launcher test checks that every text label fits its height.
    t.controls = {
        {dlgkit::kIdStatic, ControlKind::Icon, QString(), 14, 14, 21, 20, 0, IDR_MAINFRAME},
        {dlgkit::kIdStatic, ControlKind::StaticText, QString::fromUtf8("Korvex, v. 4.0"), 42, 7, 114, 8},
        {dlgkit::kIdStatic, ControlKind::StaticText, QString::fromUtf8("Brenmark 1.0"), 42, 46, 62, 8},
        {dlgkit::kIdOk, ControlKind::PushButton, QString::fromUtf8("ОК"), 113, 48, 50, 14, cs::kDefault},
        {dlgkit::kIdStatic, ControlKind::StaticText,
         QString::fromUtf8("Выбор и запуск издания программы Korvex: русского или английского"), 42, 18, 118, 25},
    };
    return t;
}

CAboutDlg::CAboutDlg() : Dialog(Template())
{
    setWindowIcon(dlgkit::LoadIcon(IDR_MAINFRAME));
}

}  // namespace brenmark
