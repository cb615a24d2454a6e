// The main program's application object.
#pragma once

#include "dialogkit/application.h"

namespace korvex64 {

class CKorvex64App : public dlgkit::Application {
public:
    CKorvex64App();
    // Shows the main window modally; the program ends when it closes.
    // Always false.
    bool InitInstance() override;
};

}  // namespace korvex64
