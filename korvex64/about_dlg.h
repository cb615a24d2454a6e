// The About box, opened from the main window's window menu.
#pragma once

#include "dialogkit/dialog.h"

namespace korvex64 {

class CAboutDlg : public dlgkit::Dialog {
public:
    CAboutDlg();
    static dlgkit::DialogTemplate Template();
};

}  // namespace korvex64
