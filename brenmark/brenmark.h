// The launcher's application object.
#pragma once

#include "dialogkit/application.h"

namespace brenmark {

class CBrenmarkApp : public dlgkit::Application {
public:
    CBrenmarkApp();
    // Shows the launcher window modally; the launcher ends when it closes,
    // after starting an edition or not. Always false.
    bool InitInstance() override;
};

}  // namespace brenmark
