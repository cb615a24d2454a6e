#include "brenmark/brenmark.h"

#include "brenmark/brenmarkdlg.h"
#include "brenmark/resource_ids.h"
#include "dialogkit/dialog.h"
#include "dialogkit/resources.h"

#include <QApplication>
#include <QDebug>

namespace brenmark {

// The launcher has no help file: F1 does nothing.
CBrenmarkApp::CBrenmarkApp() = default;

bool CBrenmarkApp::InitInstance()
{
    // The desktop needs no control-class or shell set-up before the first
    // window, and the launcher keeps no settings anywhere.
    if (const QIcon icon = dlgkit::LoadIcon(IDR_MAINFRAME); !icon.isNull()) {
        QApplication::setWindowIcon(icon);
    }
    dlgkit::SetSystemMenuTexts(QString::fromUtf8(kWindowMenuMove), QString::fromUtf8(kWindowMenuClose));
    CBrenmarkDlg dlg;
    dlgkit::SetMainWindow(&dlg);
    const int nResponse = dlg.DoModal();
    if (nResponse == -1) {
        qDebug().noquote() << QString::fromUtf8(
            "Предупреждение. Не удалось создать диалоговое окно, поэтому работа приложения неожиданно завершена.");
        qDebug().noquote() << QString::fromUtf8(
            "Предупреждение. Собственные элементы управления библиотеки окон нельзя использовать в диалоговых окнах, "
            "если они "
            "отключены при сборке.");
    }
    dlgkit::SetMainWindow(nullptr);
    return false;
}

}  // namespace brenmark
