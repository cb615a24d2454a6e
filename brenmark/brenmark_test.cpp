/*
 * Tests the launcher window end to end. Each test runs CBrenmarkDlg modally from a temporary
 * current folder, acts in it through OnNextModal, and checks what the window showed and which
 * edition it started. Editions are a test program copied to the kRussianEdition and
 * kEnglishEdition paths. Starts reads back what that program writes to the file named by
 * KORVEX_STANDIN_RECORD, and MessageCapture collects message boxes so that failure reports can be
 * checked without a person. Parameterised suites cover the ways of choosing an edition and the
 * ways a start can fail.
 */
#include "brenmark/about_dlg.h"
#include "brenmark/brenmark.h"
#include "brenmark/brenmarkdlg.h"
#include "brenmark/resource_ids.h"
#include "dialogkit/application.h"
#include "dialogkit/gui_test_util.h"
#include "dialogkit/help.h"
#include "dialogkit/message_box.h"
#include "dialogkit/modal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Defined in Qt's namespace so GoogleTest finds it by argument-dependent lookup and prints QString
// values as quoted text in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace brenmark {
namespace {

using dlgkit::test::OnNextModal;
using dlgkit::test::Pump;
using dlgkit::test::WaitUntil;

// What the stand-in edition recorded about one start.
struct Start {
    QString cwd;
    int argc = 0;
    QStringList argv;
};

// Resolves symbolic links and dot parts so that paths from the started program and from
// QTemporaryDir compare equal; a path that does not exist gives an empty string.
QString Canonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

// Runs the launcher window in a folder of its own, where the test places
// stand-in editions; the stand-ins write their records outside that folder.
class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(records.isValid());
        // The previous folder is kept for TearDown; the launcher starts editions in its current
        // folder, so each test must sit in a folder of its own.
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
        // The record file lives in a second temporary folder, so nothing the started program
        // writes lands among the editions.
        recordFile = records.filePath(QStringLiteral("starts.txt"));
        qputenv("KORVEX_STANDIN_RECORD", QFile::encodeName(recordFile));
    }
    void TearDown() override
    {
        // TearDown runs before the QTemporaryDir members are destroyed, so the process has left
        // the folder by the time it is removed.
        QDir::setCurrent(previous);
        qunsetenv("KORVEX_STANDIN_RECORD");
    }

    // Places the stand-in where the launcher expects the edition `file`.
    void PlaceEdition(const char* file)
    {
        const QString path = folder.filePath(QString::fromUtf8(file));
        // An edition path can include a subfolder, as the English one does, so that folder is
        // created first.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        // QFile::copy fails if the target exists, so each edition can be placed at most once per
        // test.
        ASSERT_TRUE(QFile::copy(QStringLiteral(KORVEX_STANDIN_PROGRAM), path));
        // Without the owner execute bit the start would fail, as in the FileNotExecutable case.
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    QString PathOf(const char* file) const { return QDir(folder.path()).absoluteFilePath(QString::fromUtf8(file)); }

    std::vector<Start> Starts() const
    {
        std::vector<Start> starts;
        QFile file(recordFile);
        // A missing record file means nothing has started yet, which gives an empty list.
        if (!file.open(QIODevice::ReadOnly)) {
            return starts;
        }
        Start current;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            // A start is counted only once its end line is read, so a record still being written
            // is left out.
            if (line == QLatin1String("end")) {
                starts.push_back(current);
                current = Start{};
            } else if (line.startsWith(QLatin1String("cwd="))) {
                current.cwd = line.mid(4);
            } else if (line.startsWith(QLatin1String("argc="))) {
                // toInt gives 0 for text that is not a number.
                current.argc = line.mid(5).toInt();
            } else if (line.startsWith(QLatin1String("argv"))) {
                // Everything after the first = is kept, so an argument that contains = stays
                // whole; entries keep their order in the file.
                current.argv << line.mid(line.indexOf(QLatin1Char('=')) + 1);
            }
        }
        return starts;
    }
    // Waits for `count` starts, then a little longer to see no further one.
    // A started stand-in records at once: the launcher returns from a start
    // only after the program has replaced the new process.
    std::vector<Start> WaitForStarts(std::size_t count)
    {
        // With a count of zero nothing is awaited, but the 300 ms pump still runs, giving a start
        // that should not happen time to show.
        if (count > 0) {
            WaitUntil([&] { return Starts().size() >= count; }, 5000);
        }
        Pump(300);
        return Starts();
    }

    // Runs the launcher window; `action` acts in it and must end it.
    int RunLauncher(const std::function<void(CBrenmarkDlg&)>& action)
    {
        CBrenmarkDlg dlg;
        dlgkit::SetMainWindow(&dlg);
        // OnNextModal is armed before DoModal, so the action runs inside the window's modal loop.
        // Because the action ends the window, DoModal returns the code it ended with.
        OnNextModal([&](QWidget*) { action(dlg); });
        const int result = dlg.DoModal();
        // The main window is cleared so that no later code holds a pointer to this local once it
        // is destroyed.
        dlgkit::SetMainWindow(nullptr);
        return result;
    }

    QTemporaryDir folder;
    QTemporaryDir records;
    QString previous;
    QString recordFile;
    // Records every message box shown during the test, so tests can require none, or exactly one.
    dlgkit::MessageCapture messages;
};

TEST_F(LauncherTest, WindowShowsTwoFlagButtonsThatKeepTheirPlaces)
{
    RunLauncher([](CBrenmarkDlg& dlg) {
        EXPECT_EQ(dlg.GetWindowText(), "Korvex");
        auto* russian = dlg.Item<QPushButton>(dlgkit::kIdOk);
        auto* english = dlg.Item<QPushButton>(IDC_ENGLISH);
        ASSERT_NE(russian, nullptr);
        ASSERT_NE(english, nullptr);
        EXPECT_TRUE(russian->isDefault());
        EXPECT_EQ(dlg.GetDefID(), dlgkit::kIdOk);
        // Both buttons carry only a flag image and no text.
        EXPECT_TRUE(russian->text().isEmpty());
        EXPECT_TRUE(english->text().isEmpty());
        // This test program holds a drawing for the Russian flag only; the
        // English button shows what a flag that does not load leaves.
        EXPECT_FALSE(russian->icon().isNull());
        EXPECT_EQ(russian->iconSize(), QSize(100, 50));
        EXPECT_TRUE(english->icon().isNull());
        // Positions are given in dialog units and mapped to pixels, so the check holds at any font
        // size.
        EXPECT_EQ(russian->geometry(), dlg.MapDialogRect(QRect(24, 18, 72, 36)));
        EXPECT_EQ(english->geometry(), dlg.MapDialogRect(QRect(122, 18, 72, 36)));

        const Qt::WindowFlags flags = dlg.windowFlags();
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_NE(dlg.minimumSize(), dlg.maximumSize()) << "the window can be resized";
        const QRect russianBefore = russian->geometry();
        const QRect englishBefore = english->geometry();
        // Growing the window by 120 x 80 pixels must leave both buttons where they were: they do
        // not follow the window's size.
        dlg.resize(dlg.width() + 120, dlg.height() + 80);
        QCoreApplication::processEvents();
        EXPECT_EQ(russian->geometry(), russianBefore);
        EXPECT_EQ(english->geometry(), englishBefore);
        // Escape ends the modal run so that RunLauncher returns.
        QTest::keyClick(&dlg, Qt::Key_Escape);
    });
}

struct LaunchCase {
    const char* name;
    const char* expected;  // the edition that must start
    std::function<void(CBrenmarkDlg&)> act;
};

void PrintTo(const LaunchCase& c, std::ostream* os)
{
    *os << c.name;
}

// Combines the launcher fixture with one LaunchCase per instance.
class LaunchTest : public LauncherTest, public ::testing::WithParamInterface<LaunchCase> {};

// The chosen edition starts with no arguments, in the launcher's current
// folder, and the launcher ends at once; the other edition does not start.
TEST_P(LaunchTest, StartsTheChosenEditionAndEnds)
{
    PlaceEdition(kRussianEdition);
    PlaceEdition(kEnglishEdition);
    // Every way of choosing, the English button included, ends with kIdOk; no message appears
    // because both editions exist.
    EXPECT_EQ(RunLauncher(GetParam().act), dlgkit::kIdOk);
    EXPECT_TRUE(messages.messages().empty());
    const std::vector<Start> starts = WaitForStarts(1);
    ASSERT_EQ(starts.size(), 1u);
    // argc of 1, with argv[0] the edition's path, shows that the launcher adds no arguments of its
    // own.
    EXPECT_EQ(starts[0].argc, 1) << "no arguments";
    ASSERT_EQ(starts[0].argv.size(), 1);
    EXPECT_EQ(Canonical(starts[0].argv[0]), Canonical(PathOf(GetParam().expected)));
    EXPECT_EQ(Canonical(starts[0].cwd), Canonical(folder.path())) << "the launcher's current folder";
}

INSTANTIATE_TEST_SUITE_P(
    Choices, LaunchTest,
    ::testing::Values(
        LaunchCase{"RussianFlag", kRussianEdition,
                   [](CBrenmarkDlg& dlg) { QTest::mouseClick(dlg.GetDlgItem(dlgkit::kIdOk), Qt::LeftButton); }},
        LaunchCase{"EnglishFlag", kEnglishEdition,
                   [](CBrenmarkDlg& dlg) { QTest::mouseClick(dlg.GetDlgItem(IDC_ENGLISH), Qt::LeftButton); }},
        LaunchCase{"EnterKey", kRussianEdition, [](CBrenmarkDlg& dlg) { QTest::keyClick(&dlg, Qt::Key_Return); }},
        // Clicks that reach the window after its run has ended (a quick
        // double click) start nothing.
        LaunchCase{"ClicksAfterTheFirst", kRussianEdition,
                   [](CBrenmarkDlg& dlg) {
                       // The first click ends the run. The other two reach the window only after
                       // that, and because exactly one start is then expected, they must start
                       // nothing.
                       QTest::mouseClick(dlg.GetDlgItem(dlgkit::kIdOk), Qt::LeftButton);
                       QTest::mouseClick(dlg.GetDlgItem(dlgkit::kIdOk), Qt::LeftButton);
                       QTest::mouseClick(dlg.GetDlgItem(IDC_ENGLISH), Qt::LeftButton);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LauncherTest, EscAndTheCloseBoxStartNothing)
{
    // Both editions are placed, so any start that was attempted would succeed and be recorded.
    PlaceEdition(kRussianEdition);
    PlaceEdition(kEnglishEdition);
    EXPECT_EQ(RunLauncher([](CBrenmarkDlg& dlg) {
                  QTest::keyClick(&dlg, Qt::Key_Escape);
                  // A click that arrives after the end starts nothing either.
                  QTest::mouseClick(dlg.GetDlgItem(dlgkit::kIdOk), Qt::LeftButton);
              }),
              dlgkit::kIdCancel);
    // Closing the window is the close-box path and gives kIdCancel, as Escape does.
    EXPECT_EQ(RunLauncher([](CBrenmarkDlg& dlg) { dlg.close(); }), dlgkit::kIdCancel);
    // WaitForStarts(0) still pumps events for 300 ms before reading the record, giving late starts
    // time to show.
    EXPECT_TRUE(WaitForStarts(0).empty());
    EXPECT_TRUE(messages.messages().empty());
}

struct FailureCase {
    const char* name;
    std::function<void(const QString& path)> prepare;  // what lies at the edition's path
    const char* reason;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class FailedStartTest : public LauncherTest, public ::testing::WithParamInterface<FailureCase> {};

// A start that fails is reported with the file and the reason; the launcher
// ends all the same.
TEST_P(FailedStartTest, ReportsTheFileAndTheReasonAndEnds)
{
    // Only the English path is prepared, since only the English button is clicked.
    GetParam().prepare(PathOf(kEnglishEdition));
    // The launcher ends with kIdOk even though the start failed.
    EXPECT_EQ(RunLauncher([](CBrenmarkDlg& dlg) { QTest::mouseClick(dlg.GetDlgItem(IDC_ENGLISH), Qt::LeftButton); }),
              dlgkit::kIdOk);
    ASSERT_EQ(messages.messages().size(), 1u);
    const dlgkit::MessageRecord& box = messages.messages()[0];
    EXPECT_EQ(box.icon, dlgkit::MessageIcon::Error);
    // The caption is the running program's file name, which for this test binary is
    // brenmark_tests.
    EXPECT_EQ(box.caption, "brenmark_tests") << "the program file's name";
    EXPECT_EQ(box.text, StartFailedText(PathOf(kEnglishEdition), QString::fromUtf8(GetParam().reason)));
    // Checks separately that the report names the file by its path under the English folder.
    EXPECT_TRUE(box.text.contains(QStringLiteral("English/Korvex2018_eng"))) << box.text.toStdString();
    EXPECT_TRUE(WaitForStarts(0).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailedStartTest,
    ::testing::Values(FailureCase{"NoEnglishFolder", [](const QString&) {}, "No such file or directory"},
                      FailureCase{"FileNotExecutable",
                                  [](const QString& path) {
                                      // A plain text file created with default permissions,
                                      // without the execute bit, so the start is refused.
                                      QDir().mkpath(QFileInfo(path).path());
                                      QFile file(path);
                                      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                                      file.write("not a program\n");
                                  },
                                  "Permission denied"},
                      FailureCase{"FolderInPlaceOfTheFile", [](const QString& path) { QDir().mkpath(path); },
                                  "Permission denied"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LauncherTest, AboutItemOpensTheAboutBoxAndTheWindowStaysOpen)
{
    QString itemText;
    bool separatorBefore = false;
    QString caption;
    QStringList labels;
    QString ok;
    bool launcherBlocked = false;
    bool openAfterwards = false;
    const int result = RunLauncher([&](CBrenmarkDlg& dlg) {
        QMenu* menu = dlg.GetSystemMenu();
        ASSERT_NE(menu, nullptr);
        const auto actions = menu->actions();
        ASSERT_GE(actions.size(), 2);
        // The About item must be the last entry, with a separator just before it.
        separatorBefore = actions[actions.size() - 2]->isSeparator();
        itemText = actions.back()->text();
        // Armed before the item is triggered, so it catches the About box's own modal run rather
        // than the launcher's.
        OnNextModal([&](QWidget* modal) {
            caption = modal->windowTitle();
            launcherBlocked = dlgkit::IsInputBlocked(&dlg);
            if (auto* box = dynamic_cast<CAboutDlg*>(modal)) {
                ok = box->GetDlgItemText(dlgkit::kIdOk);
                for (QLabel* label : box->findChildren<QLabel*>()) {
                    // Labels that hold a pixmap, such as the icon, are skipped; each text label
                    // must be tall enough for its text wrapped at its width.
                    if (label->pixmap().isNull()) {
                        labels << label->text();
                        EXPECT_LE(label->heightForWidth(label->width()), label->height())
                            << "fits: " << label->text().toStdString();
                    }
                }
            }
            // Return presses the About box's default OK button and closes it.
            QTest::keyClick(modal, Qt::Key_Return);
        });
        actions.back()->trigger();
        // Once the About box has returned, the launcher must still exist, be visible and accept
        // input again.
        openAfterwards = dlg.IsWindow() && dlg.isVisible() && !dlgkit::IsInputBlocked(&dlg);
        QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    EXPECT_EQ(result, dlgkit::kIdCancel);
    EXPECT_TRUE(separatorBefore);
    EXPECT_EQ(itemText, "&О проекте Brenmark...");
    EXPECT_EQ(caption, "About Korvex");
    EXPECT_TRUE(labels.contains("Korvex, v. 4.0")) << labels.join('|').toStdString();
    // Written as UTF-16 escapes, so Latin letters that look the same would not match.
    EXPECT_EQ(ok, QString::fromUtf16(u"\u041E\u041A")) << "Cyrillic letters";
    EXPECT_TRUE(launcherBlocked) << "the About box is modal";
    EXPECT_TRUE(openAfterwards);
    EXPECT_TRUE(WaitForStarts(0).empty());
}

TEST_F(LauncherTest, InitInstanceRunsTheWindowAndF1ShowsNothing)
{
    // Only the Russian edition is placed: Return presses the default button, which starts it.
    PlaceEdition(kRussianEdition);
    CBrenmarkApp app;
    bool isMain = false;
    bool openAfterF1 = false;
    QStringList menu;
    OnNextModal([&](QWidget* modal) {
        // The first modal run is the launcher window, which InitInstance has made the main window.
        isMain = modal == dlgkit::MainWindow();
        if (isMain) {
            for (const QAction* action : dlgkit::MainWindow()->GetSystemMenu()->actions()) {
                menu << action->text();
            }
        }
        // There is no help file: after F1 and a short pump, the window must still be open and no
        // help window shown.
        QTest::keyClick(modal, Qt::Key_F1);
        Pump(50);
        openAfterF1 = modal->isVisible() && dlgkit::CurrentHelpWindow() == nullptr;
        QTest::keyClick(modal, Qt::Key_Return);
    });
    EXPECT_FALSE(app.InitInstance());
    EXPECT_TRUE(isMain);
    // The window menu speaks the launcher's one language throughout.
    EXPECT_EQ(menu, QStringList({"&Переместить", "&Закрыть", "", "&О проекте Brenmark..."}));
    EXPECT_TRUE(openAfterF1);
    EXPECT_FALSE(dlgkit::IsHtmlHelpEnabled());
    EXPECT_TRUE(messages.messages().empty()) << "no help message";
    // InitInstance clears the main window after its run.
    EXPECT_EQ(dlgkit::MainWindow(), nullptr);
    // The Return key in the window started the Russian edition exactly once.
    EXPECT_EQ(WaitForStarts(1).size(), 1u);
}

}  // namespace
}  // namespace brenmark
