// The Russian edition: the main program's windows linked with the Russian
// table, as Korvex2018 is built.
#include "dialogkit/controls.h"
#include "dialogkit/gui_test_util.h"
#include "dialogkit/help.h"
#include "dialogkit/message_box.h"
#include "dialogkit/modal.h"
#include "dialogkit/progress_window.h"
#include "dialogkit/resources.h"
#include "korvex64/about_dlg.h"
#include "korvex64/assembly_input.h"
#include "korvex64/element_input.h"
#include "korvex64/etype1_dlg.h"
#include "korvex64/graph_dlg.h"
#include "korvex64/help_topic_test_util.h"
#include "korvex64/korvex64.h"
#include "korvex64/korvex64dlg.h"
#include "korvex64/magn_elements_dlg.h"
#include "korvex64/magn_systems_dlg.h"
#include "korvex64/main_window_fixture.h"
#include "korvex64/multi_dlg.h"
#include "korvex64/property_dlg.h"
#include "korvex64/resource_ids.h"
#include "korvex64/stype1_dlg.h"
#include "korvex64/texts.h"
#include "resources/pictures/svg_texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace korvex64 {
namespace {

using dlgkit::test::OnNextModal;
using dlgkit::test::WaitUntil;

using RussianEditionTest = test::MainWindowFixture;
using test::RecordingElementsDlg;
using test::RecordingSystemsDlg;

// The main window's caption, its buttons and their tooltips, and two of its static labels, looked
// for among all its QLabel children.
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
    // The about item is the last one of the window menu, right after a separator.
    QAction* about = menu->actions().back();
    EXPECT_EQ(about->text(), "&О проекте Korvex");
    EXPECT_TRUE(menu->actions()[menu->actions().size() - 2]->isSeparator());

    QString caption;
    QString ok;
    QStringList labels;
    // The callback receives the modal window that trigger() opens, reads its caption, button and
    // labels, and closes it with Escape so the test can go on.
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
    // The button text is compared as two code points.
    EXPECT_EQ(ok, QString::fromUtf16(u"\u041E\u041A"));
    EXPECT_TRUE(labels.contains("Korvex, v. 4.0"));
    EXPECT_TRUE(labels.contains("Русское издание"));
    // Closing the about box leaves the main window in place.
    EXPECT_TRUE(main->IsWindow());
}

TEST_F(RussianEditionTest, ChoosersSpeakRussian)
{
    auto* elements = OpenChooser<CMagnElementsDlg>();
    auto* systems = OpenChooser<CMagnSystemsDlg>();
    EXPECT_EQ(elements->GetWindowText(), "Магнитные элементы");
    EXPECT_EQ(systems->GetWindowText(), "Магнитные системы");
    // The element radio's text holds a line break between its two lines.
    EXPECT_EQ(elements->GetDlgItemText(kTypeRadios[0]), "Аксиально намагниченный \nкольцевой магнит");
    EXPECT_EQ(elements->GetDlgItemText(kTypeRadios[5]), "Трапецеидальный магнит");
    // The assembly radios read "Тип 1" to "Тип 11", the number without padding.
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
    // The title joins the type radio's text, line break included, with the grade name.
    EXPECT_EQ(elements->opened[0], "Аксиально намагниченный \nкольцевой магнит. Материал ЮНД4");
    ASSERT_EQ(systems->opened.size(), 2u);
    // The type number takes two places: a blank pads 5 ("№  5") but not 11 ("№ 11").
    EXPECT_EQ(systems->opened[0], "Магнитная система типа №  5. Материал " + Grade(36));
    EXPECT_EQ(systems->opened[1], "Магнитная система типа № 11. Материал " + Grade(36));
    EXPECT_EQ(messages.messages().size(), 1u);
}

// Sizes the dialog accepts whose leakage coefficient would be -0.573: the
// edition's own text for a calculation that gives nothing to show.
TEST_F(RussianEditionTest, AResultOutsideTheMethodCannotBeCalculated)
{
    auto* dlg = ChooseAndOpen<CSType1Dlg>(OpenChooser<CMagnSystemsDlg>(), 9, 0);
    ASSERT_NE(dlg, nullptr);
    TypeInto(dlg, kSlotBoxes, {"0.1", "6", "6", "6", "2", "2", "0.3"});
    QTest::mouseClick(dlg->GetDlgItem(dlgkit::kIdOk), Qt::LeftButton);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, "Невозможно выполнить расчёт");
    EXPECT_EQ(messages.messages()[0].icon, dlgkit::MessageIcon::Error);
    // After a failed calculation the graph button stays disabled.
    EXPECT_FALSE(dlg->IsItemEnabled(IDC_GRAPH));
}

// The drawings of the dimension dialogs name their parts in Russian; their
// symbols (d, D, H, delta ...) read as in the English edition.
TEST_F(RussianEditionTest, DimensionDrawingsSpeakRussian)
{
    std::vector<int> drawings;
    for (int type = 1; type <= korvex::kElementTypeCount; ++type) {
        drawings.push_back(ElementPictureId(korvex::ElementTypeOfCode(type)));
    }
    for (int type = 1; type <= korvex::kAssemblyTypeCount; ++type) {
        drawings.push_back(AssemblyPictureId(korvex::AssemblyTypeOfCode(type)));
    }
    // A Russian word is two or more Cyrillic letters in a row, a Latin word two or more ASCII
    // letters, so one-letter symbols such as d, D or H meet both rules.
    const QRegularExpression russianWord(QStringLiteral("[\\x{0400}-\\x{04FF}]{2,}"));
    const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{2,}"));
    for (const int id : drawings) {
        int words = 0;
        for (const auto& t : korvex::pictures::ReadSvgTexts(dlgkit::BitmapPath(id))) {
            // Texts of class "note" must hold no Latin word, every other text no Russian word, and
            // each drawing at least one note with a Russian word.
            if (t.cssClass == QLatin1String("note")) {
                EXPECT_FALSE(t.text.contains(latinWord)) << "drawing " << id << ": " << t.text.toStdString();
                words += t.text.contains(russianWord) ? 1 : 0;
            } else {
                EXPECT_FALSE(t.text.contains(russianWord)) << "drawing " << id << ": " << t.text.toStdString();
            }
        }
        EXPECT_GT(words, 0) << "drawing " << id;
    }
}

TEST_F(RussianEditionTest, TitleBarShowsTheElementOnOneLine)
{
    auto* elements = OpenChooser<CMagnElementsDlg>();
    ChooseType(elements, 1);
    ChooseMaterial(elements, 23);
    auto* dlg = ClickOpens<CEType1Dlg>(elements->GetDlgItem(dlgkit::kIdOk));
    ASSERT_NE(dlg, nullptr);
    // GetWindowText keeps the radio's line break; the title bar shows the text with the break
    // removed, the blank before it kept.
    EXPECT_EQ(dlg->GetWindowText(), "Аксиально намагниченный \nкольцевой магнит. Материал КС37");
    EXPECT_EQ(dlg->windowTitle(), "Аксиально намагниченный кольцевой магнит. Материал КС37");
}

TEST_F(RussianEditionTest, PropertyBoxTitle)
{
    auto* dlg = OpenChooser<CMagnSystemsDlg>();
    // With this box ticked, choosing a material opens the property box, which the callback reads
    // and closes.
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
    // The box's title is the grade name followed by ": свойства".
    EXPECT_EQ(title, "ЮНД4: свойства");
    EXPECT_EQ(ok, QString::fromUtf16(u"\u041E\u041A"));
}

// Every text of the window fits its control: a button's text its width, a
// label's text its width and height (words wrap, but a word does not break),
// a group's title its width.
void ExpectTextsFit(const QWidget* window, const std::string& where)
{
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->text().isEmpty()) {
            // A button's text fits when its size hint is no wider than the button.
            EXPECT_LE(button->sizeHint().width(), button->width()) << where << ": " << button->text().toStdString();
        }
    }
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            // A label must have the height its text needs at its width; the bounding rectangle
            // with word wrap then catches a single word too long to wrap, which would stick out
            // sideways.
            EXPECT_LE(label->heightForWidth(label->width()), label->height())
                << where << ": " << label->text().toStdString();
            const QRect area = label->contentsRect();
            const QRect needed = label->fontMetrics().boundingRect(
                area, static_cast<int>(label->alignment()) | Qt::TextWordWrap, label->text());
            EXPECT_LE(needed.width(), area.width()) << where << ": " << label->text().toStdString();
        }
    }
    for (const QGroupBox* group : window->findChildren<QGroupBox*>()) {
        if (!group->title().isEmpty()) {
            EXPECT_LE(group->minimumSizeHint().width(), group->width())
                << where << ": " << group->title().toStdString();
        }
    }
}

// The grade whose name takes the most room in a window's font.
int WidestGrade(const korvex::MaterialCatalogue& catalogue, const QFontMetrics& metrics)
{
    int widest = 0;
    // Starting at -1 makes the first grade the first candidate; on a tie the earlier index is
    // kept.
    int width = -1;
    for (int i = 0; i < catalogue.size(); ++i) {
        const int w = metrics.horizontalAdvance(QString::fromStdString(catalogue.names()[static_cast<std::size_t>(i)]));
        if (w > width) {
            widest = i;
            width = w;
        }
    }
    return widest;
}

// Russian texts are longer than the English ones the templates were drawn
// for: every text must still fit its control, in every window and in every
// layout a window takes by type.
TEST_F(RussianEditionTest, TextsFitTheirControls)
{
    // The element calculations write result files into the current directory, so the test runs
    // inside a temporary one.
    test::TemporaryCurrentDir cwd;  // for the result files of the element calculations
    ASSERT_TRUE(cwd.Enter());
    CAboutDlg about;
    ASSERT_TRUE(about.Create());
    CPropertyDlg property;
    ASSERT_TRUE(property.Create());
    auto* elements = OpenChooser<CMagnElementsDlg>();
    auto* systems = OpenChooser<CMagnSystemsDlg>();
    for (const dlgkit::Dialog* window :
         std::vector<const dlgkit::Dialog*>{main.get(), elements, systems, &about, &property}) {
        // These windows are checked once, before any dimension dialog opens.
        ExpectTextsFit(window, window->GetWindowText().toStdString());
    }
    about.DestroyWindow();
    property.DestroyWindow();

    // The element dimension dialog of every type, and the tables window of
    // a calculation of that type.
    const std::vector<QStringList> elementInputs{
        {"4", "10", "4", "0", "7", "3.5", "0", "2.5", "2.5"},
        {"4", "10", "4", "0.5", "8.5", "4", "-1", "2", "3"},
        {"4", "10", "4", "0", "7", "3.5", "0", "1", "1", "0.7"},
        {"10", "20", "2", "-5", "15", "10", "0", "3", "3", "1.5"},
        {"10", "20", "5", "1", "5", "25", "10", "0", "3", "3", "0.2"},
        {"5", "10", "6", "4", "8", "-2", "2", "2", "0", "3", "3", "3"},
    };
    for (int type = 1; type <= 6; ++type) {
        const std::string where = "element type " + std::to_string(type);
        auto* dlg = ChooseAndOpen<CEType1Dlg>(elements, type, 0);
        ASSERT_NE(dlg, nullptr) << where;
        ExpectTextsFit(dlg, where);
        TypeInto(dlg, kElementSlotBoxes, elementInputs[static_cast<std::size_t>(type - 1)]);
        QTest::mouseClick(dlg->GetDlgItem(dlgkit::kIdOk), Qt::LeftButton);
        // The table button turning enabled marks the end of the calculation; the wait is bounded
        // by 5000.
        ASSERT_TRUE(WaitUntil([dlg] { return dlg->IsItemEnabled(IDC_ELEMENT_TABLE); }, 5000)) << where;
        auto* tables = ClickOpens<CMultiDlg>(dlg->GetDlgItem(IDC_ELEMENT_TABLE));
        ASSERT_NE(tables, nullptr) << where;
        ExpectTextsFit(tables, "tables of " + where);
    }

    // The progress window of a long calculation, with its longest texts.
    {
        // The clock returns `now`, so the test sets the elapsed time: 100 hours for 1 of 100 steps
        // leaves 99 steps of 100 hours, 9900 hours, shown as 9900:00:00.
        auto now = std::chrono::steady_clock::time_point{};
        dlgkit::ProgressWindow progress(main.get(), CalculationProgressTexts(), [&now] { return now; });
        now += std::chrono::hours(100);
        progress.Update(1, 100);
        EXPECT_EQ(progress.GetDlgItemText(dlgkit::ProgressWindow::kTimeLeftText), "Осталось около 9900:00:00");
        ExpectTextsFit(&progress, "progress");
        // Nothing done and everything done show the window's other texts, each checked for fit.
        progress.Update(0, 100);
        ExpectTextsFit(&progress, "progress");
        progress.Update(100, 100);
        EXPECT_EQ(progress.GetDlgItemText(dlgkit::ProgressWindow::kDoneText), "Выполнено: 100 %");
        ExpectTextsFit(&progress, "progress");
    }

    // The assembly dimension dialog of every type with the widest grade
    // name, and the graph window, whose heading repeats the dialog's title.
    const int grade = WidestGrade(main->Catalogue(), systems->fontMetrics());
    for (int type = 1; type <= 11; ++type) {
        auto* dlg = ChooseAndOpen<CSType1Dlg>(systems, type, grade);
        ASSERT_NE(dlg, nullptr) << type;
        ExpectTextsFit(dlg, "assembly type " + std::to_string(type));
    }
    // Type 10 with these sizes must calculate without a message; messages()[0] in the failure
    // output is read only when the check fails, that is when a message exists.
    auto* dlg = ChooseAndOpen<CSType1Dlg>(systems, 10, grade);
    ASSERT_NE(dlg, nullptr);
    // A radial-gap system with an operating point for every grade.
    TypeInto(dlg, kSlotBoxes, {"3.7", "2.2", "2", "0.5", "2.5", "4", "1", "1", "1"});
    QTest::mouseClick(dlg->GetDlgItem(dlgkit::kIdOk), Qt::LeftButton);
    ASSERT_TRUE(messages.messages().empty())
        << Grade(grade).toStdString() << ": " << messages.messages()[0].text.toStdString();
    auto* graph = ClickOpens<CGraphDialog>(dlg->GetDlgItem(IDC_GRAPH));
    ASSERT_NE(graph, nullptr);
    // The graph's heading repeats the dialog's title, so the longest title is checked in that
    // window too.
    EXPECT_EQ(graph->GetDlgItemText(IDC_GRAPH_OWNER_TITLE), dlg->GetWindowText());
    ExpectTextsFit(graph, "graph");
}

// Every topic the windows open, in Russian. The index names the windows'
// controls as this edition shows them and sends the user to the window menu
// right-click first; the tables' topic says where their values are not to
// be trusted; the assemblies' names the rules a result must keep, and the
// working points it keeps all the same.
TEST_F(RussianEditionTest, HelpFileHoldsEveryTopicInRussian)
{
    const QString magnet = QStringLiteral("магнит");
    // Each entry names a topic file, the texts it must hold, and a third list, filled only for the
    // index, with the right-click and Alt+Space phrases.
    const test::HelpTopicFacts topics[] = {
        {"index.htm",
         {magnet, Text(TextId::MainCaption), Text(TextId::MainElements), Text(TextId::MainAssemblies),
          Text(TextId::ChooserSettings), Text(TextId::InsufficientData)},
         {QStringLiteral("щёлкните правой кнопкой мыши по свободному месту окна"), QStringLiteral("Alt+Пробел")}},
        {"elements.htm", {magnet}, {}},
        {"systems.htm",
         {magnet, QStringLiteral("результат противоречит самому методу"), QStringLiteral("поэтому он не меньше 1"),
          QStringLiteral("B_pm, H_pm, Bk, Hk и индукция в зазоре"),
          QStringLiteral("ни одна из этих величин не бывает отрицательной"), QStringLiteral("немного за Hc")},
         {}},
        {"tables_and_files.htm",
         {magnet, QStringLiteral("Точность значений"), QString::fromUtf8("0,1\u20131 %"), QStringLiteral("r > D/2"),
          QStringLiteral("Hx и Hy"), QStringLiteral("0,01 рад")},
         {}},
    };
    for (const test::HelpTopicFacts& t : topics) {
        test::ExpectHelpTopicHolds(main.get(), t);
    }
    // Opening every topic shows no message box.
    EXPECT_TRUE(messages.messages().empty());
}

// The texts of a window menu's items, the separators left out.
QStringList MenuTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        // Separators are left out, so the lists compare item texts only.
        if (!action->isSeparator()) {
            texts << action->text();
        }
    }
    return texts;
}

TEST(RussianStartUp, InitInstanceRunsTheRussianMainWindow)
{
    CKorvex64App app;
    QString caption;
    // InitInstance shows the main window as the next modal; the callback records its caption and
    // closes it with Escape, after which InitInstance returns false.
    OnNextModal([&](QWidget* modal) {
        caption = modal->windowTitle();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(caption, "Расчёт магнитного поля");
    dlgkit::SetHtmlHelpEnabled(false);
}

// A right click on the background of the main window, and of a chooser it
// opens, shows the window menu in the edition's words.
TEST(RussianStartUp, WindowMenusSpeakRussian)
{
    CKorvex64App app;
    QStringList mainMenu;
    QStringList chooserMenu;
    OnNextModal([&](QWidget* modal) {
        if (auto* main = dynamic_cast<CKorvex64Dlg*>(modal)) {
            // A point at (20, 180) in dialog units, mapped to pixels, taken as the window's
            // background.
            const QPoint background = main->MapDialogRect(QRect(20, 180, 1, 1)).topLeft();
            QContextMenuEvent click(QContextMenuEvent::Mouse, background, main->mapToGlobal(background));
            QApplication::sendEvent(main, &click);
            // The texts are kept only if the menu became visible; otherwise the list stays empty
            // and the comparison below fails.
            if (main->GetSystemMenu()->isVisible()) {
                mainMenu = MenuTexts(main->GetSystemMenu());
            }
            main->GetSystemMenu()->hide();
            // The elements button opens a chooser owned by the main window; the newest owned
            // window's menu is read.
            QTest::mouseClick(main->GetDlgItem(IDC_ELEMENTS), Qt::LeftButton);
            if (!main->OwnedWindows().empty()) {
                chooserMenu = MenuTexts(main->OwnedWindows().back()->GetSystemMenu());
            }
        }
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    EXPECT_FALSE(app.InitInstance());
    // Only the main window's menu has the about item; the chooser's menu has the first two alone.
    EXPECT_EQ(mainMenu, QStringList({"&Переместить", "&Закрыть", "&О проекте Korvex"}));
    EXPECT_EQ(chooserMenu, QStringList({"&Переместить", "&Закрыть"}));
    dlgkit::SetHtmlHelpEnabled(false);
}

// The menus Qt draws itself speak the edition's language as well: an edit
// box's menu, where a user copies a result.
TEST(RussianStartUp, QtsOwnMenusSpeakRussian)
{
    CKorvex64App app;
    QStringList editMenu;
    OnNextModal([&](QWidget* modal) {
        QLineEdit box(QStringLiteral("7555.606934"));
        // The standard menu Qt builds for an edit box, shown here in the application's language.
        const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
        for (const QString& text : MenuTexts(menu.get())) {
            editMenu << text.section(u'\t', 0, 0);  // the words without their key
        }
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    EXPECT_FALSE(app.InitInstance());
    EXPECT_TRUE(editMenu.contains(QStringLiteral("&Копировать"))) << editMenu.join(u'|').toStdString();
    // This item carries no ampersand, unlike the copy item.
    EXPECT_TRUE(editMenu.contains(QStringLiteral("Выделить всё"))) << editMenu.join(u'|').toStdString();
    dlgkit::SetHtmlHelpEnabled(false);
}

}  // namespace
}  // namespace korvex64
