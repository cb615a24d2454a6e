#include "brenmark/brenmarkdlg.h"

#include "brenmark/about_dlg.h"
#include "brenmark/launch.h"
#include "brenmark/resource_ids.h"
#include "dialogkit/controls.h"
#include "dialogkit/message_box.h"
#include "dialogkit/resources.h"

#include <QDir>
#include <QPushButton>

namespace brenmark {

using dlgkit::ControlKind;
namespace cs = dlgkit::cs;
namespace ws = dlgkit::ws;

QString StartFailedText(const QString& program, const QString& reason)
{
    return QString::fromUtf8("Не удаётся запустить «%1».\n%2").arg(QDir::toNativeSeparators(program), reason);
}

dlgkit::DialogTemplate CBrenmarkDlg::Template()
{
    dlgkit::DialogTemplate t;
    t.id = IDD_BRENMARK_DIALOG;
    t.caption = QString::fromUtf8("Korvex");
    t.cx = 220;
    t.cy = 77;
    t.style = ws::kVisible | ws::kCaption | ws::kSysMenu | ws::kSizable | ws::kAppWindow;
    // The flags are set on the buttons when the window opens.
    t.controls = {
        {dlgkit::kIdOk, ControlKind::PushButton, QString(), 24, 18, 72, 36, cs::kDefault | cs::kBitmap},
        {IDC_ENGLISH, ControlKind::PushButton, QString(), 122, 18, 72, 36, cs::kBitmap},
    };
    return t;
}

CBrenmarkDlg::CBrenmarkDlg(QWidget* parent) : Dialog(Template(), parent), m_hIcon(dlgkit::LoadIcon(IDR_MAINFRAME))
{
    OnClicked(dlgkit::kIdOk, &CBrenmarkDlg::OnStartRussian);
    OnClicked(IDC_ENGLISH, &CBrenmarkDlg::OnStartEnglish);
}

void CBrenmarkDlg::DoDataExchange()
{
    m_btnRussian = Item<QPushButton>(dlgkit::kIdOk);
    m_btnEnglish = Item<QPushButton>(IDC_ENGLISH);
}

bool CBrenmarkDlg::OnInitDialog()
{
    if (GetSystemMenu() != nullptr) {
        const QString strAboutMenu = QString::fromUtf8(IDS_ABOUTBOX);
        if (!strAboutMenu.isEmpty()) {
            AppendSystemMenuSeparator();
            AppendSystemMenuItem(IDM_ABOUTBOX, strAboutMenu);
        }
    }
    setWindowIcon(m_hIcon);
    // A flag that does not load leaves its button without a picture.
    m_bmpRussian = dlgkit::LoadBitmapIcon(IDB_RUSSIAN_FLAG);
    if (m_btnRussian != nullptr) {
        dlgkit::SetButtonBitmap(*m_btnRussian, m_bmpRussian);
    }
    m_bmpEnglish = dlgkit::LoadBitmapIcon(IDB_ENGLISH_FLAG);
    if (m_btnEnglish != nullptr) {
        dlgkit::SetButtonBitmap(*m_btnEnglish, m_bmpEnglish);
    }
    return true;
}

void CBrenmarkDlg::OnSysCommand(int id)
{
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else {
        Dialog::OnSysCommand(id);
    }
}

void CBrenmarkDlg::OnStartRussian()
{
    Start(kRussianEdition);
}

void CBrenmarkDlg::OnStartEnglish()
{
    Start(kEnglishEdition);
}

void CBrenmarkDlg::Start(const char* file)
{
    // Once the window has ended (an edition started, or Esc), a click still
    // queued from a quick double click starts nothing more.
    if (!IsWindow() || isHidden()) {
        return;
    }
    const QString directory = QDir::currentPath();
    const QString program = QDir(directory).absoluteFilePath(QString::fromUtf8(file));
    const StartResult result = StartProgram(program, directory);
    if (!result.started) {
        // As the desktop's shell reports a file it cannot start; the
        // launcher ends all the same.
        dlgkit::ShowMessage(this, StartFailedText(program, result.reason), dlgkit::MessageIcon::Error);
    }
    OnOK();
}

}  // namespace brenmark
