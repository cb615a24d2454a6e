#include "korvex64/korvex64.h"

#include "dialogkit/dialog.h"
#include "dialogkit/resources.h"
#include "korvex64/korvex64dlg.h"
#include "korvex64/resource_ids.h"
#include "korvex64/texts.h"

#include <QApplication>

namespace korvex64 {

CKorvex64App::CKorvex64App()
{
    // Every help request goes to the compiled help file beside the program.
    EnableHtmlHelp();
}

bool CKorvex64App::InitInstance()
{
    // The desktop needs no control-class, OLE or shell set-up before the
    // first window, and the program keeps no settings anywhere. The program
    // file's icon stands for the program wherever the desktop shows it.
    if (const QIcon icon = dlgkit::LoadIcon(IDR_MAINFRAME); !icon.isNull()) {
        QApplication::setWindowIcon(icon);
    }
    // Every window's menu speaks the edition's language, and so do the
    // menus and buttons Qt draws itself (an edit box's Copy, Select All).
    dlgkit::SetSystemMenuTexts(Text(TextId::WindowMenuMove), Text(TextId::WindowMenuClose));
    dlgkit::UseQtLanguage(EditionLocale());
    CKorvex64Dlg dlg;
    dlgkit::SetMainWindow(&dlg);
    dlg.DoModal();
    dlgkit::SetMainWindow(nullptr);
    return false;
}

}  // namespace korvex64
