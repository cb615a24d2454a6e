/*
 * Drives the main window and its choosers through real mouse and key events, and checks their
 * texts and tooltips, the material lists, the window menu, help, and shutdown. Most tests use
 * MainWindowFixture, which creates the main window and registers it as the application's main
 * window. The last two tests build their own window or application and run it modally. In those,
 * OnNextModal scripts the user's steps from inside the modal loop. OwnedWindows and Owned<T> find
 * what a click opened, and MessageCapture records message boxes instead of showing them.
 */
#include "dialogkit/application.h"
#include "dialogkit/controls.h"
#include "dialogkit/gui_test_util.h"
#include "dialogkit/help.h"
#include "dialogkit/message_box.h"
#include "dialogkit/modal.h"
#include "korvex64/about_dlg.h"
#include "korvex64/korvex64.h"
#include "korvex64/korvex64dlg.h"
#include "korvex64/magn_elements_dlg.h"
#include "korvex64/magn_systems_dlg.h"
#include "korvex64/main_window_fixture.h"
#include "korvex64/resource_ids.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace korvex64 {
namespace {

using dlgkit::test::OnNextModal;
using dlgkit::test::WaitUntil;

class MainWindowTest : public test::MainWindowFixture {
protected:
    // Activation takes effect asynchronously, so the helper waits for the application to report
    // this window active before any key is sent to it.
    void Activate(QWidget* window)
    {
        window->activateWindow();
        ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == window; }));
    }
};

TEST_F(MainWindowTest, ShowsItsButtonsTextsAndTooltips)
{
    EXPECT_TRUE(main->isVisible()) << "the template is visible";
    EXPECT_EQ(main->GetWindowText(), "Magnetic Field Calculation");
    EXPECT_EQ(main->GetDlgItemText(IDC_ASSEMBLIES), "Magnet assemblies design calculation");
    EXPECT_EQ(main->GetDlgItemText(IDC_ELEMENTS), "Magnet elements design calculation");
    EXPECT_EQ(main->GetDlgItemText(dlgkit::kIdCancel), "Exit");
    EXPECT_EQ(main->GetDefID(), IDC_ASSEMBLIES);
    EXPECT_TRUE(main->Item<QPushButton>(IDC_ASSEMBLIES)->isDefault());
    EXPECT_EQ(main->GetDlgItem(IDC_ASSEMBLIES)->toolTip(), "9 типов магнитных систем");
    EXPECT_EQ(main->GetDlgItem(IDC_ELEMENTS)->toolTip(), "9 типов магнитных систем");
    EXPECT_EQ(main->GetDlgItem(IDC_EXAMPLES)->toolTip(), "Примеры реальных расчётов");
    EXPECT_EQ(main->GetDlgItem(IDC_TEXTBOOK)->toolTip(), "Учебник");
    // Examples and textbook are laid out and visible but disabled, so the click below must open
    // nothing.
    for (int id : {IDC_EXAMPLES, IDC_TEXTBOOK}) {
        EXPECT_TRUE(main->GetDlgItem(id)->isVisible()) << id;
        EXPECT_FALSE(main->IsItemEnabled(id)) << id;
    }
    EXPECT_EQ(main->GetDlgItemText(IDC_EXAMPLES), "Calculation examples");
    EXPECT_EQ(main->GetDlgItemText(IDC_TEXTBOOK), "Background and training material, self-control questions");
    EXPECT_EQ(main->Catalogue().size(), 63) << "the catalogue is loaded when the window opens";

    // A click on a disabled button opens nothing.
    QTest::mouseClick(main->GetDlgItem(IDC_EXAMPLES), Qt::LeftButton);
    EXPECT_TRUE(main->OwnedWindows().empty());
}

TEST_F(MainWindowTest, TwoClicksOpenTwoChoosersWithTheGradesInCatalogueOrder)
{
    // Each click makes a new chooser rather than raising the one already open, so two clicks per
    // button give two windows of each class.
    QTest::mouseClick(main->GetDlgItem(IDC_ELEMENTS), Qt::LeftButton);
    QTest::mouseClick(main->GetDlgItem(IDC_ELEMENTS), Qt::LeftButton);
    QTest::mouseClick(main->GetDlgItem(IDC_ASSEMBLIES), Qt::LeftButton);
    QTest::mouseClick(main->GetDlgItem(IDC_ASSEMBLIES), Qt::LeftButton);
    const auto elements = Owned<CMagnElementsDlg>();
    const auto systems = Owned<CMagnSystemsDlg>();
    ASSERT_EQ(elements.size(), 2u);
    ASSERT_EQ(systems.size(), 2u);
    EXPECT_NE(elements[0], elements[1]);

    const auto& names = main->Catalogue().names();
    std::vector<CTypeChooserDlg*> all{elements[0], elements[1], systems[0], systems[1]};
    for (CTypeChooserDlg* chooser : all) {
        EXPECT_TRUE(chooser->isVisible());
        auto* combo = chooser->Item<dlgkit::ComboBox>(IDC_MATERIAL);
        // Every chooser lists the whole catalogue in catalogue order.
        ASSERT_EQ(combo->GetCount(), 63);
        for (int i = 0; i < 63; ++i) {
            ASSERT_EQ(combo->GetLBText(i), QString::fromStdString(names[static_cast<std::size_t>(i)])) << i;
        }
        EXPECT_EQ(combo->GetLBText(0), "ЮНД4");
        // No grade is preselected; the current index is -1 until the user picks one.
        EXPECT_EQ(combo->GetCurSel(), -1);
    }
    EXPECT_EQ(elements[0]->GetWindowText(), "Magnet elements");
    EXPECT_EQ(systems[0]->GetWindowText(), "Magnet assemblies");

    // The choosers are independent: closing one leaves the other.
    QTest::keyClick(elements[0], Qt::Key_Escape);
    EXPECT_FALSE(elements[0]->IsWindow());
    EXPECT_TRUE(elements[1]->isVisible());
}

TEST_F(MainWindowTest, AboutItemIsLastInTheWindowMenuAndOpensTheAboutBoxModally)
{
    QMenu* menu = main->GetSystemMenu();
    ASSERT_NE(menu, nullptr);
    const auto actions = menu->actions();
    ASSERT_GE(actions.size(), 2);
    // The about item comes last, after a separator, below the standard window commands.
    EXPECT_TRUE(actions[actions.size() - 2]->isSeparator());
    QAction* about = actions.back();
    EXPECT_EQ(about->text(), "&About Korvex project");
    EXPECT_EQ(about->iconText(), "About Korvex project") << "the ampersand marks the mnemonic";

    // A right click on the background opens the menu.
    const QPoint background = main->MapDialogRect(QRect(20, 180, 1, 1)).topLeft();
    QContextMenuEvent click(QContextMenuEvent::Mouse, background, main->mapToGlobal(background));
    QApplication::sendEvent(main.get(), &click);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();

    QString caption;
    QString version;
    QString ok;
    bool mainBlocked = false;
    bool isAbout = false;
    // The handler runs once the about box's modal loop has started. It closes the box with Return,
    // which ends the loop and lets trigger() below return. Any other window gets Escape instead.
    OnNextModal([&](QWidget* modal) {
        auto* box = dynamic_cast<CAboutDlg*>(modal);
        isAbout = box != nullptr;
        caption = modal->windowTitle();
        // Read while the box is still open, to show that the main window takes no input during the
        // modal run.
        mainBlocked = dlgkit::IsInputBlocked(main.get());
        if (box != nullptr) {
            ok = box->GetDlgItemText(dlgkit::kIdOk);
            for (QLabel* label : box->findChildren<QLabel*>()) {
                if (label->text().startsWith(QLatin1String("Korvex"))) {
                    version = label->text();
                }
            }
            // The main window takes no clicks meanwhile.
            QTest::mouseClick(main->GetDlgItem(IDC_ELEMENTS), Qt::LeftButton);
            QTest::keyClick(modal, Qt::Key_Return);
        } else {
            QTest::keyClick(modal, Qt::Key_Escape);
        }
    });
    about->trigger();
    EXPECT_TRUE(isAbout);
    EXPECT_EQ(caption, "About Korvex");
    EXPECT_EQ(version, "Korvex, v. 4.0");
    EXPECT_EQ(ok, QString::fromUtf16(u"\u041E\u041A"));
    EXPECT_TRUE(mainBlocked);
    // Once the box closes, the main window takes input again.
    EXPECT_FALSE(dlgkit::IsInputBlocked(main.get()));
    EXPECT_TRUE(main->OwnedWindows().empty());
    EXPECT_TRUE(main->IsWindow()) << "the main window stays open";
}

TEST_F(MainWindowTest, F1InTheMainWindowAndInAChooserOpensTheDefaultTopic)
{
    Activate(main.get());
    // F1 goes to the focused button of the active main window; both the window and a chooser open
    // the default topic.
    QTest::keyClick(main->GetDlgItem(IDC_ASSEMBLIES), Qt::Key_F1);
    ASSERT_NE(dlgkit::CurrentHelpWindow(), nullptr);
    EXPECT_EQ(dlgkit::CurrentHelpWindow()->CurrentTopic(), "index.htm");
    // Help is closed here so that the second check proves the chooser's F1 opened it again.
    dlgkit::CloseHelpWindow();

    QTest::mouseClick(main->GetDlgItem(IDC_ELEMENTS), Qt::LeftButton);
    auto* chooser = Owned<CMagnElementsDlg>().at(0);
    Activate(chooser);
    QTest::keyClick(chooser, Qt::Key_F1);
    ASSERT_NE(dlgkit::CurrentHelpWindow(), nullptr);
    EXPECT_EQ(dlgkit::CurrentHelpWindow()->CurrentTopic(), "index.htm");
}

TEST_F(MainWindowTest, MissingHelpFileGivesTheWarningAndChangesNothing)
{
    dlgkit::MessageCapture capture;
    // A help file that does not exist makes help fail to start, which gives exactly one warning
    // box and no help window.
    dlgkit::SetHelpFilePath(QStringLiteral("missing/Korvex2018_eng.CHM"));
    Activate(main.get());
    QTest::keyClick(main->GetDlgItem(IDC_ASSEMBLIES), Qt::Key_F1);
    ASSERT_EQ(capture.messages().size(), 1u);
    EXPECT_EQ(capture.messages()[0].text, "Не удалось запустить справку.");
    EXPECT_EQ(capture.messages()[0].icon, dlgkit::MessageIcon::Warning);
    EXPECT_EQ(capture.messages()[0].caption, "korvex64_tests") << "the program file's name";
    EXPECT_EQ(dlgkit::CurrentHelpWindow(), nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->OwnedWindows().empty());
}

TEST(MainWindowRun, ClosingTheMainWindowClosesEveryWindowAndEndsTheRun)
{
    // Built without the fixture, because this window runs its own modal loop through DoModal.
    CKorvex64Dlg dlg;
    dlgkit::SetMainWindow(&dlg);
    std::vector<QPointer<dlgkit::Dialog>> opened;
    // Runs inside DoModal. It opens three choosers and records a guarded pointer to each, then
    // presses Exit.
    OnNextModal([&](QWidget*) {
        QTest::mouseClick(dlg.GetDlgItem(IDC_ELEMENTS), Qt::LeftButton);
        QTest::mouseClick(dlg.GetDlgItem(IDC_ASSEMBLIES), Qt::LeftButton);
        QTest::mouseClick(dlg.GetDlgItem(IDC_ELEMENTS), Qt::LeftButton);
        for (const auto& w : dlg.OwnedWindows()) {
            // A QPointer turns null when its dialog is deleted, so the isNull checks below prove
            // each chooser was freed, not merely hidden.
            opened.emplace_back(w.get());
            EXPECT_TRUE(w->isVisible());
        }
        QTest::mouseClick(dlg.GetDlgItem(dlgkit::kIdCancel), Qt::LeftButton);  // "Exit"
    });
    // Exit is the Cancel button, so DoModal returns kIdCancel.
    EXPECT_EQ(dlg.DoModal(), dlgkit::kIdCancel);
    ASSERT_EQ(opened.size(), 3u);
    for (const auto& w : opened) {
        EXPECT_TRUE(w.isNull()) << "every chooser closed and released with the main window";
    }
    EXPECT_FALSE(dlg.isVisible());
    // The main window registration is cleared before dlg goes out of scope.
    dlgkit::SetMainWindow(nullptr);
}

TEST(StartUp, InitInstanceRunsTheMainWindowModallyAndReturnsFalseWhenItCloses)
{
    CKorvex64App app;
    EXPECT_TRUE(dlgkit::IsHtmlHelpEnabled()) << "the application turns help on";
    QString caption;
    bool isMain = false;
    QStringList menu;
    // The handler runs when InitInstance opens the main window modally. It records the caption and
    // the window menu, then presses Escape to end the run.
    OnNextModal([&](QWidget* modal) {
        caption = modal->windowTitle();
        isMain = modal == dlgkit::MainWindow();
        if (isMain) {
            for (const QAction* action : dlgkit::MainWindow()->GetSystemMenu()->actions()) {
                menu << action->text();
            }
        }
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    // InitInstance returns false once the main window closes, and the main window registration is
    // cleared afterwards.
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(caption, "Magnetic Field Calculation");
    EXPECT_TRUE(isMain);
    // The menu holds Move and Close, a separator (empty text), and then the about item.
    EXPECT_EQ(menu, QStringList({"&Move", "&Close", "", "&About Korvex project"}));
    EXPECT_EQ(dlgkit::MainWindow(), nullptr);
    // Help is turned off again so that later tests start without it.
    dlgkit::SetHtmlHelpEnabled(false);
}

}  // namespace
}  // namespace korvex64
