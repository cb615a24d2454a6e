/*
 * Builds the program's main window from a dialog template: two icon buttons that open the
 * assemblies and elements choosers, two disabled buttons, an exit button and two centred headings.
 * Initialisation adds an About item to the window menu and loads the built-in materials into the
 * catalogue the window owns. Each chooser is opened modeless under this window and given the
 * catalogue's material names for its combo box. The destructor releases the owned windows before
 * the catalogue goes.
 */
#include "korvex64/korvex64dlg.h"

#include "dialogkit/resources.h"
#include "korvex64/about_dlg.h"
#include "korvex64/magn_elements_dlg.h"
#include "korvex64/magn_systems_dlg.h"
#include "korvex64/resource_ids.h"
#include "korvex64/texts.h"

namespace korvex64 {

using dlgkit::ControlKind;
namespace cs = dlgkit::cs;
namespace ws = dlgkit::ws;

dlgkit::DialogTemplate CKorvex64Dlg::Template()
{
    dlgkit::DialogTemplate t;
    t.id = IDD_KORVEX64_DIALOG;
    t.caption = Text(TextId::MainCaption);
    t.cx = 330;
    t.cy = 200;
    t.style = ws::kVisible | ws::kCaption | ws::kSysMenu | ws::kModalFrame | ws::kAppWindow;
    const QString assembliesTip = Text(TextId::MainAssembliesTip);
    t.controls = {
        {IDC_ASSEMBLIES, ControlKind::MfcButton, Text(TextId::MainAssemblies), 7, 97, 155, 25, cs::kDefault, IDI_ICON2,
         assembliesTip},
        {IDC_ELEMENTS, ControlKind::MfcButton, Text(TextId::MainElements), 168, 97, 155, 25, 0, IDI_ICON3,
         assembliesTip},
        {IDC_EXAMPLES, ControlKind::MfcButton, Text(TextId::MainExamples), 124, 59, 81, 14,
         cs::kDisabled | cs::kAutoSize, 0, Text(TextId::MainExamplesTip)},
        {IDC_TEXTBOOK, ControlKind::MfcButton, Text(TextId::MainTextbook), 69, 150, 191, 14,
         cs::kDisabled | cs::kAutoSize, 0, Text(TextId::MainTextbookTip)},
        {dlgkit::kIdCancel, ControlKind::PushButton, Text(TextId::MainExit), 273, 179, 50, 14},
        // The two headings are centred on x = 164.5; their boxes are wider
        // than the English texts need, so that the Russian ones fit too.
        {dlgkit::kIdStatic, ControlKind::StaticText, Text(TextId::MainHeading), 60, 14, 209, 8, cs::kCenter},
        {dlgkit::kIdStatic, ControlKind::StaticText, Text(TextId::MainSubheading), 100, 31, 129, 8, cs::kCenter},
    };
    return t;
}

// The icon is loaded here but only set on the window in OnInitDialog.
CKorvex64Dlg::CKorvex64Dlg(QWidget* parent) : Dialog(Template(), parent), m_hIcon(dlgkit::LoadIcon(IDI_APPICON))
{
    OnClicked(IDC_ASSEMBLIES, &CKorvex64Dlg::OnAssemblies);
    OnClicked(IDC_ELEMENTS, &CKorvex64Dlg::OnElements);
    OnClicked(IDC_EXAMPLES, &CKorvex64Dlg::OnExamples);
}

CKorvex64Dlg::~CKorvex64Dlg()
{
    // The choosers reach the catalogue through this window: they go first.
    ReleaseOwnedWindows();
}

bool CKorvex64Dlg::OnInitDialog()
{
    // The About item is added only when there is a window menu and the edition gives a non-empty
    // text for it.
    if (GetSystemMenu() != nullptr) {
        const QString strAboutMenu = Text(TextId::AboutMenuItem);
        if (!strAboutMenu.isEmpty()) {
            AppendSystemMenuSeparator();
            AppendSystemMenuItem(IDM_ABOUTBOX, strAboutMenu);
        }
    }
    setWindowIcon(m_hIcon);
    m_catalogue.LoadBuiltinMaterials();
    return true;
}

void CKorvex64Dlg::OnSysCommand(int id)
{
    // The low four bits are cleared before comparing, so only the About command opens the box;
    // every other command goes to the base handling.
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else {
        Dialog::OnSysCommand(id);
    }
}

QStringList CKorvex64Dlg::MaterialNames() const
{
    QStringList names;
    names.reserve(m_catalogue.size());
    for (const std::string& name : m_catalogue.names()) {
        names.push_back(QString::fromStdString(name));
    }
    return names;
}

void CKorvex64Dlg::OnAssemblies()
{
    // The combo is filled between Create and ShowWindow, so the list is already there when the
    // window appears.
    auto* dlg = Dialog::NewModeless<CMagnSystemsDlg>(this);
    dlg->Create();
    dlg->FillMaterialCombo(MaterialNames());
    dlg->ShowWindow(dlgkit::ShowCommand::ShowNormal);
}

void CKorvex64Dlg::OnElements()
{
    auto* dlg = Dialog::NewModeless<CMagnElementsDlg>(this);
    dlg->Create();
    dlg->FillMaterialCombo(MaterialNames());
    dlg->ShowWindow(dlgkit::ShowCommand::ShowNormal);
}

void CKorvex64Dlg::OnExamples()
{
    // The button stays disabled: there are no examples to show.
}

}  // namespace korvex64
