// The launcher's About box, opened from its window menu.
#pragma once

#include "dialogkit/dialog.h"

namespace brenmark {

class CAboutDlg : public dlgkit::Dialog {
public:
    CAboutDlg();
    static dlgkit::DialogTemplate Template();
};

}  // namespace brenmark
