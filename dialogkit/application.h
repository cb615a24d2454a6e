// The application object of a program built on this layer, and the state a
// program has once: its main window, the wait cursor, its name.
//
// A program declares one global object of a class derived from Application
// (its `theApp`) and starts it from main():
//
//     CMyApp theApp;
//     int main(int argc, char** argv) { return theApp.Run(argc, argv); }
//
// Run() sets SIGXFSZ aside (a write past the file size limit then fails with
// "File too large" instead of ending the program), creates the QApplication,
// calls InitInstance() and tears down when it returns. InitInstance()
// typically constructs the main window, makes it the main window
// (SetMainWindow) and runs it with DoModal(): the program ends when that
// window closes.
#pragma once

#include <QString>

class QLocale;
class QWidget;

namespace dlgkit {

class Dialog;

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Runs the program: SIGXFSZ set aside, QApplication, InitInstance,
    // tear-down. Returns the process exit code (0).
    int Run(int& argc, char** argv);

    // The program's own start-up and run; the result is not used.
    virtual bool InitInstance() = 0;

    // Turns on the help of help.h: F1 and the help calls open the compiled
    // help file beside the program (see HelpFilePath).
    void EnableHtmlHelp();
};

// The program's main window: owner of every modeless window (dialog.h) and
// the window a modal box disables besides its owner. Null until set.
Dialog* MainWindow();
void SetMainWindow(Dialog* window);

// The words Qt's own controls show (an edit box's menu: Copy, Select All;
// a message box's buttons) in the language of `locale`, from Qt's
// translations installed on this system; a language Qt has no translation
// for here keeps its English words. Returns whether a translation was found.
// English needs none.
bool UseQtLanguage(const QLocale& locale);

// The program file's name without its extension: the caption of every
// message box.
QString ProgramName();

// The application's counted wait cursor. nCode 1 turns it on one more level,
// -1 one level off (never below zero), 0 shows it again if any level is on.
void DoWaitCursor(int nCode);
int WaitCursorCount();

}  // namespace dlgkit
