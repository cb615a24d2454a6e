#include "korvex64/korvex64.h"

#include "korvex64/korvex64dlg.h"

namespace korvex64 {

CKorvex64App::CKorvex64App()
{
    // Every help request goes to the compiled help file beside the program.
    EnableHtmlHelp();
}

bool CKorvex64App::InitInstance()
{
    // The desktop needs no control-class, OLE or shell set-up before the
    // first window, and the program keeps no settings anywhere.
    CKorvex64Dlg dlg;
    dlgkit::SetMainWindow(&dlg);
    dlg.DoModal();
    dlgkit::SetMainWindow(nullptr);
    return false;
}

}  // namespace korvex64
