// The window check of the GUI tests' main(): a test that leaves a window open
// fails with the window's name, and the test after it starts clean. Run as a
// whole by CTest, which expects exactly that output (dialogkit/CMakeLists.txt).
#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QPointer<QWidget> g_leaked;

TEST(WindowLeftOpen, FailsTheTestThatLeftIt)
{
    g_leaked = new QWidget;
    g_leaked->setWindowTitle("Left open");
    g_leaked->show();
}

TEST(WindowLeftOpen, TheNextTestStartsClean)
{
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(widget->isVisible()) << widget->windowTitle().toStdString();
    }
    delete g_leaked.data();
}

}  // namespace
