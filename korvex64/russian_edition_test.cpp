// The Russian edition: the main program's windows linked with the Russian
// table, as Korvex2018 is built.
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
#include "korvex64/property_dlg.h"
#include "korvex64/resource_ids.h"
#include "korvex64/texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>


namespace korvex64 {
namespace {

using dlgkit::test::OnNextModal;
using dlgkit::test::WaitUntil;

using RussianEditionTest = test::MainWindowFixture;
using test::RecordingElementsDlg;
using test::RecordingSystemsDlg;

TEST_F(RussianEditionTest, MainWindowSpeaksRussian)
{
    EXPECT_EQ(main->GetWindowText(), "Расчёт магнитного поля");
    EXPECT_EQ(main->GetDlgItemText(IDC_ASSEMBLIES), "Расчёт магнитных систем");
    EXPECT_EQ(main->GetDlgItemText(IDC_ELEMENTS), "Расчёт магнитных элементов");
    EXPECT_EQ(main->GetDlgItemText(IDC_EXAMPLES), "Примеры расчётов");
    EXPECT_EQ(main->GetDlgItemText(IDC_TEXTBOOK), "Теоретический и учебный материал, вопросы для самоконтроля");
    EXPECT_EQ(main->GetDlgItemText(dlgkit::kIdCancel), "Выход");
    EXPECT_EQ(main->GetDlgItem(IDC_ASSEMBLIES)->toolTip(), "9 типов магнитных систем");
    EXPECT_EQ(main->GetDlgItem(IDC_EXAMPLES)->toolTip(), "Примеры реальных расчётов");
    EXPECT_EQ(main->GetDlgItem(IDC_TEXTBOOK)->toolTip(), "Учебник");
    QStringList labels;
    for (QLabel* label : main->findChildren<QLabel*>()) {
        labels << label->text();
    }
    EXPECT_TRUE(labels.contains("Устройства с постоянными магнитами")) << labels.join('|').toStdString();
    EXPECT_TRUE(labels.contains("Автоматизация проектирования")) << labels.join('|').toStdString();
}

TEST_F(RussianEditionTest, AboutItemAndAboutBox)
{
    QMenu* menu = main->GetSystemMenu();
    ASSERT_NE(menu, nullptr);
    QAction* about = menu->actions().back();
    EXPECT_EQ(about->text(), "&О проекте Korvex");
    EXPECT_TRUE(menu->actions()[menu->actions().size() - 2]->isSeparator());

    QString caption;
    QString ok;
    QStringList labels;
    OnNextModal([&](QWidget* modal) {
        caption = modal->windowTitle();
        if (auto* box = dynamic_cast<CAboutDlg*>(modal)) {
            ok = box->GetDlgItemText(dlgkit::kIdOk);
            for (QLabel* label : box->findChildren<QLabel*>()) {
                labels << label->text();
            }
        }
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    about->trigger();
    EXPECT_EQ(caption, "О программе Korvex");
    EXPECT_EQ(ok, QString::fromUtf16(u"\u041E\u041A"));
    EXPECT_TRUE(labels.contains("Korvex, v. 4.0"));
    EXPECT_TRUE(labels.contains("Русское издание"));
    EXPECT_TRUE(main->IsWindow());
}

TEST_F(RussianEditionTest, ChoosersSpeakRussian)
{
    auto* elements = OpenChooser<CMagnElementsDlg>();
    auto* systems = OpenChooser<CMagnSystemsDlg>();
    EXPECT_EQ(elements->GetWindowText(), "Магнитные элементы");
    EXPECT_EQ(systems->GetWindowText(), "Магнитные системы");
    EXPECT_EQ(elements->GetDlgItemText(kTypeRadios[0]), "Аксиально намагниченный \nкольцевой магнит");
    EXPECT_EQ(elements->GetDlgItemText(kTypeRadios[5]), "Трапецеидальный магнит");
    for (int k = 1; k <= 11; ++k) {
        EXPECT_EQ(systems->GetDlgItemText(kTypeRadios[k - 1]), QStringLiteral("Тип %1").arg(k));
    }
    for (CTypeChooserDlg* dlg : std::vector<CTypeChooserDlg*>{elements, systems}) {
        EXPECT_EQ(dlg->GetDlgItemText(dlgkit::kIdOk), "Параметры");
        EXPECT_EQ(dlg->GetDlgItemText(IDC_CHOOSER_HELP), "Справка");
        EXPECT_EQ(dlg->GetDlgItemText(dlgkit::kIdCancel), "Отмена");
        EXPECT_EQ(dlg->GetDlgItemText(IDC_SHOW_PROPERTIES), "Показывать\nсвойства\nпри выборе");
    }
}

TEST_F(RussianEditionTest, InsufficientDataAndTheDimensionDialogTitles)
{
    auto* elements = OpenChooser<RecordingElementsDlg>();
    auto* systems = OpenChooser<RecordingSystemsDlg>();
    Settings(elements);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, "Недостаточно данных");
    EXPECT_EQ(messages.messages()[0].icon, dlgkit::MessageIcon::Error);
    EXPECT_EQ(messages.messages()[0].caption, "korvex64_russian_tests") << "the program file's name";

    ChooseType(elements, 1);
    ChooseMaterial(elements, 0);
    Settings(elements);
    ChooseType(systems, 5);
    ChooseMaterial(systems, 36);
    Settings(systems);
    ChooseType(systems, 11);
    Settings(systems);
    ASSERT_EQ(elements->opened.size(), 1u);
    EXPECT_EQ(elements->opened[0], "Аксиально намагниченный \nкольцевой магнит. Материал ЮНД4");
    ASSERT_EQ(systems->opened.size(), 2u);
    EXPECT_EQ(systems->opened[0], "Магнитная система типа №  5. Материал " + Grade(36));
    EXPECT_EQ(systems->opened[1], "Магнитная система типа № 11. Материал " + Grade(36));
    EXPECT_EQ(messages.messages().size(), 1u);
}

TEST_F(RussianEditionTest, PropertyBoxTitle)
{
    auto* dlg = OpenChooser<CMagnSystemsDlg>();
    QTest::mouseClick(dlg->GetDlgItem(IDC_SHOW_PROPERTIES), Qt::LeftButton);
    QString title;
    QString ok;
    OnNextModal([&](QWidget* modal) {
        if (auto* box = dynamic_cast<CPropertyDlg*>(modal)) {
            title = box->GetDlgItemText(IDC_PROPERTY_TITLE);
            ok = box->GetDlgItemText(dlgkit::kIdCancel);
        }
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    ChooseMaterial(dlg, 0);
    EXPECT_EQ(title, "ЮНД4: свойства");
    EXPECT_EQ(ok, QString::fromUtf16(u"\u041E\u041A"));
}

// Russian texts are longer than the English ones the templates were drawn
// for: every text must still fit its control.
TEST_F(RussianEditionTest, TextsFitTheirControls)
{
    CAboutDlg about;
    ASSERT_TRUE(about.Create());
    CPropertyDlg property;
    ASSERT_TRUE(property.Create());
    std::vector<dlgkit::Dialog*> windows{main.get(), OpenChooser<CMagnElementsDlg>(), OpenChooser<CMagnSystemsDlg>(), &about, &property};
    for (dlgkit::Dialog* window : windows) {
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (!button->text().isEmpty()) {
                EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
            }
        }
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) {
                EXPECT_LE(label->heightForWidth(label->width()), label->height()) << label->text().toStdString();
            }
        }
    }
    about.DestroyWindow();
    property.DestroyWindow();
}

TEST_F(RussianEditionTest, HelpFileHoldsEveryTopicInRussian)
{
    for (const char* topic : {"index.htm", "elements.htm", "systems.htm", "tables_and_files.htm"}) {
        ASSERT_TRUE(dlgkit::HtmlHelp(main.get(), QString::fromLatin1(topic))) << topic;
        EXPECT_EQ(dlgkit::CurrentHelpWindow()->CurrentTopic(), topic);
        const QString text = dlgkit::CurrentHelpWindow()->Browser()->toPlainText();
        EXPECT_GT(text.size(), 500) << topic;
        EXPECT_TRUE(text.contains(QStringLiteral("магнит"))) << topic;
    }
    EXPECT_TRUE(messages.messages().empty());

    // The help names the windows' controls as this edition shows them.
    ASSERT_TRUE(dlgkit::HtmlHelp(main.get(), QString()));
    const QString index = dlgkit::CurrentHelpWindow()->Browser()->toPlainText();
    for (TextId id : {TextId::MainCaption, TextId::MainElements, TextId::MainAssemblies, TextId::ChooserSettings,
                      TextId::InsufficientData}) {
        EXPECT_TRUE(index.contains(Text(id))) << Text(id).toStdString();
    }
}

TEST(RussianStartUp, InitInstanceRunsTheRussianMainWindow)
{
    CKorvex64App app;
    QString caption;
    OnNextModal([&](QWidget* modal) {
        caption = modal->windowTitle();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(caption, "Расчёт магнитного поля");
    dlgkit::SetHtmlHelpEnabled(false);
}

}  // namespace
}  // namespace korvex64
