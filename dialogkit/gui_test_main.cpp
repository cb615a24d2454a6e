// main() of the GUI tests: GoogleTest inside a QApplication. Tests run on
// Qt's offscreen platform unless the environment names another.
#include "dialogkit/dialog.h"
#include "dialogkit/help.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    dlgkit::CloseHelpWindow();
    dlgkit::ReleaseOrphanWindows();
    return result;
}
