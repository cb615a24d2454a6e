// main() of the GUI tests: GoogleTest inside a QApplication. Tests run on
// Qt's offscreen platform unless the environment names another.
//
// Every test must close the windows it opens: after each test no top-level
// window may still be visible, else that test fails, naming the windows left
// open (and they are hidden, so the next test starts from an empty desktop).
#include "dialogkit/dialog.h"
#include "dialogkit/help.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace {

QList<QWidget*> VisibleTopLevelWindows()
{
    QList<QWidget*> visible;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible()) {
            visible.append(widget);
        }
    }
    return visible;
}

// A window being closed may need a few turns of the event loop to go.
QList<QWidget*> WindowsLeftOpen(int graceMs)
{
    QElapsedTimer clock;
    clock.start();
    QList<QWidget*> open = VisibleTopLevelWindows();
    while (!open.isEmpty() && clock.elapsed() < graceMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        open = VisibleTopLevelWindows();
    }
    return open;
}

std::string Describe(const QWidget* window)
{
    std::string text = window->metaObject()->className();
    if (!window->objectName().isEmpty()) {
        text += " \"" + window->objectName().toStdString() + "\"";
    }
    text += " titled \"" + window->windowTitle().toStdString() + "\"";
    return text;
}

class NoWindowLeftOpen : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& /*test*/) override
    {
        const QList<QWidget*> open = WindowsLeftOpen(1000);
        if (open.isEmpty()) {
            return;
        }
        std::string names;
        for (const QWidget* window : open) {
            names += "\n  " + Describe(window);
        }
        ADD_FAILURE() << open.size() << " window(s) left open after the test:" << names;
        // Hidden, not closed: closing asks the window's owner, which may
        // answer with a message box.
        for (QWidget* window : open) {
            window->hide();
        }
        QCoreApplication::processEvents();
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    // Appended listeners hear of a test's end before the result printer, so
    // a failure added here counts against the test that left the window.
    ::testing::UnitTest::GetInstance()->listeners().Append(new NoWindowLeftOpen);
    const int result = RUN_ALL_TESTS();
    dlgkit::CloseHelpWindow();
    dlgkit::ReleaseOrphanWindows();
    return result;
}
