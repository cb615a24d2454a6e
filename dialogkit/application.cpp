#include "dialogkit/application.h"

#include "dialogkit/dialog.h"
#include "dialogkit/help.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <csignal>
#include <memory>

namespace dlgkit {
namespace {

QPointer<Dialog> g_mainWindow;
int g_waitCursorCount = 0;
std::unique_ptr<QTranslator> g_qtTranslator;

}  // namespace

Application::Application() = default;
Application::~Application() = default;

int Application::Run(int& argc, char** argv)
{
    // A write past the file size limit (ulimit -f) raises SIGXFSZ, which
    // would end the program there, leaving its temporary files behind; set
    // aside, the write fails with "File too large", which the program
    // reports like a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    // The program ends when its main window's modal run returns, not when
    // the last window happens to close.
    QApplication::setQuitOnLastWindowClosed(false);
    InitInstance();
    CloseHelpWindow();
    ReleaseOrphanWindows();
    SetMainWindow(nullptr);
    return 0;
}

void Application::EnableHtmlHelp()
{
    SetHtmlHelpEnabled(true);
}

bool UseQtLanguage(const QLocale& locale)
{
    if (g_qtTranslator != nullptr) {
        QCoreApplication::removeTranslator(g_qtTranslator.get());
        g_qtTranslator.reset();
    }
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return false;
    }
    QCoreApplication::installTranslator(translator.get());
    g_qtTranslator = std::move(translator);
    return true;
}

Dialog* MainWindow()
{
    return g_mainWindow.data();
}

void SetMainWindow(Dialog* window)
{
    g_mainWindow = window;
}

QString ProgramName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void DoWaitCursor(int nCode)
{
    const int before = g_waitCursorCount;
    g_waitCursorCount += nCode;
    if (g_waitCursorCount < 0) {
        g_waitCursorCount = 0;
    }
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    if (before == 0 && g_waitCursorCount > 0) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    } else if (before > 0 && g_waitCursorCount == 0) {
        QGuiApplication::restoreOverrideCursor();
    } else if (nCode == 0 && g_waitCursorCount > 0) {
        QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
    }
}

int WaitCursorCount()
{
    return g_waitCursorCount;
}

}  // namespace dlgkit
