/*
 * Checks the help layer against the compiled help file built beside the test program. It covers
 * the ChmFile reader (topics, default topic, title, refusal of broken files and oversize objects),
 * the single help window that HtmlHelp opens and reuses, the warning box for a missing file or
 * topic, and F1 in a dialog. The fixture resets the help path to its default and turns help on
 * before each test. Afterwards it closes the help window and turns help off, so no window or
 * setting carries over into the next test. Tests that expect warnings hold a MessageCapture, so
 * the boxes are recorded instead of shown.
 */
#include "dialogkit/application.h"
#include "dialogkit/chm_file.h"
#include "dialogkit/chm_test_writer.h"
#include "dialogkit/dialog.h"
#include "dialogkit/gui_test_util.h"
#include "dialogkit/help.h"
#include "dialogkit/message_box.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>

namespace dlgkit {
namespace {

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty path gives the default path that the first test checks: the program's directory
        // plus the program name with ".CHM".
        SetHelpFilePath(QString());
        SetHtmlHelpEnabled(true);
    }
    void TearDown() override
    {
        // Closed first so that each test starts with CurrentHelpWindow() null, which the
        // missing-file test expects.
        CloseHelpWindow();
        SetHelpFilePath(QString());
        SetHtmlHelpEnabled(false);
    }
};

TEST_F(HelpTest, HelpFileIsTheProgramPathWithChmExtension)
{
    EXPECT_EQ(HelpFilePath(), QCoreApplication::applicationDirPath() + "/dialogkit_tests.CHM");
    EXPECT_TRUE(QFile::exists(HelpFilePath())) << "built beside the test program";
}

TEST_F(HelpTest, ChmFileReadsTopicsDefaultTopicAndTitle)
{
    ChmFile file;
    // The reader must accept the help file beside the program; every check below reads from this
    // open file.
    ASSERT_TRUE(file.Open(HelpFilePath()));
    EXPECT_EQ(file.DefaultTopic(), "start.htm");
    EXPECT_EQ(file.Title(), "Test help");
    EXPECT_TRUE(file.Contains("second.htm"));
    EXPECT_FALSE(file.Contains("missing.htm"));
    QByteArray contents;
    ASSERT_TRUE(file.Read("start.htm", contents));
    EXPECT_TRUE(contents.contains("Start topic"));
    EXPECT_FALSE(file.Read("missing.htm", contents));

    // A ChmFile whose Open failed must still answer Contains, with false.
    ChmFile none;
    EXPECT_FALSE(none.Open(QStringLiteral("no-such-file.CHM")));
    EXPECT_FALSE(none.Contains("start.htm"));
}

TEST_F(HelpTest, ChmFileRefusesAFileThatIsNoHelpFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("broken.CHM");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Plain text under a ".CHM" name: Open has to judge the contents, not the extension.
    out.write("this is not a compiled help file");
    out.close();
    ChmFile file;
    EXPECT_FALSE(file.Open(path));
}

// Declared object lengths beyond any help page are refused before anything
// is read, also those of 2^63 and more, which are negative as signed 64-bit
// numbers. The bytes after the object stand where a read would go on.
TEST_F(HelpTest, ChmFileRefusesObjectsLongerThanAnyHelpPage)
{
    QTemporaryDir dir;
    // A 1 MiB tail follows the objects, so an oversize length points into real bytes instead of
    // the end of the file.
    const QByteArray tail(1 << 20, 'x');
    const auto write = [&](const QString& name, const QList<test::ChmObject>& objects) {
        const QString path = dir.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(test::MakeChm(objects, tail));
        return path;
    };
    const QByteArray system = test::ChmSystemData("a.htm", "Small help");
    const QByteArray page = "<html><body>A page</body></html>";

    ChmFile file;
    // A well-formed file first, showing that the writer and the reader agree before the oversize
    // cases.
    ASSERT_TRUE(file.Open(write("sound.CHM", {{"/#SYSTEM", system}, {"/a.htm", page}})));
    EXPECT_EQ(file.Title(), "Small help");
    EXPECT_EQ(file.DefaultTopic(), "a.htm");
    QByteArray contents;
    ASSERT_TRUE(file.Read("a.htm", contents));
    EXPECT_EQ(contents, page);

    // The smallest length tried is one byte past 64 MiB; ~0 is 2^64-1, which is -1 as a signed
    // number.
    for (const std::uint64_t length : {std::uint64_t{64 * 1024 * 1024 + 1}, std::uint64_t{1} << 63,
                                       (std::uint64_t{1} << 63) + 5, ~std::uint64_t{0}}) {
        SCOPED_TRACE(length);
        // The third member is the declared length, far beyond the page's 32 bytes.
        test::ChmObject big{"/big.htm", page, length};
        ASSERT_TRUE(file.Open(write("big.CHM", {{"/#SYSTEM", system}, big})));
        // The object stays listed; only reading it is refused.
        EXPECT_TRUE(file.Contains("big.htm"));
        // Preset so the next check shows that a refused Read empties its output instead of leaving
        // old data.
        contents = "left over";
        EXPECT_FALSE(file.Read("big.htm", contents));
        EXPECT_TRUE(contents.isEmpty());

        test::ChmObject bigSystem{"/#SYSTEM", system, length};
        // An oversize "#SYSTEM" object does not make Open fail: only the title is lost.
        ASSERT_TRUE(file.Open(write("system.CHM", {bigSystem, {"/a.htm", page}}))) << "the pages stay readable";
        EXPECT_TRUE(file.Title().isEmpty());
        EXPECT_TRUE(file.Read("a.htm", contents));
    }
}

TEST_F(HelpTest, TopicOpensInTheHelpWindowAndLinksWork)
{
    MessageCapture capture;
    // A null owner is accepted; the topic is named without a leading slash.
    ASSERT_TRUE(HtmlHelp(nullptr, QStringLiteral("second.htm")));
    HelpWindow* window = CurrentHelpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->CurrentTopic(), "second.htm");
    EXPECT_TRUE(window->Browser()->toPlainText().contains("Second topic"));

    // A link to another topic, with an anchor.
    ASSERT_TRUE(HtmlHelp(nullptr, QStringLiteral("start.htm")));
    // The second call reuses the same window instead of opening another.
    EXPECT_EQ(CurrentHelpWindow(), window) << "one help window, reused";
    EXPECT_TRUE(window->Browser()->toPlainText().contains("Кириллица"));
    // Resolving against the current source behaves like following a relative link; CurrentTopic
    // drops the "#part" anchor.
    window->Browser()->setSource(window->Browser()->source().resolved(QUrl("second.htm#part")));
    EXPECT_EQ(window->CurrentTopic(), "second.htm");
    EXPECT_TRUE(window->Browser()->toPlainText().contains("Second topic"));
    // Going back returns to the topic shown before the link, so link navigation keeps the
    // browser's history.
    window->Browser()->backward();
    EXPECT_EQ(window->CurrentTopic(), "start.htm");

    // An empty topic is the file's default topic.
    ASSERT_TRUE(HtmlHelp(nullptr, QString()));
    EXPECT_EQ(window->CurrentTopic(), "start.htm");
    // None of the calls above may have raised a warning box.
    EXPECT_TRUE(capture.messages().empty());
}

TEST_F(HelpTest, MissingFileOrTopicGivesTheWarningAndChangesNothing)
{
    MessageCapture capture;
    // A path inside a directory that does not exist, so the file cannot open.
    SetHelpFilePath(QStringLiteral("no-such-dir/nothing.CHM"));
    EXPECT_FALSE(HtmlHelp(nullptr, QStringLiteral("start.htm")));
    EXPECT_EQ(CurrentHelpWindow(), nullptr);
    ASSERT_EQ(capture.messages().size(), 1u);
    EXPECT_EQ(capture.messages()[0].text, "Не удалось запустить справку.");
    EXPECT_EQ(capture.messages()[0].icon, MessageIcon::Warning);
    // The caption is the program's name, not a help-specific title.
    EXPECT_EQ(capture.messages()[0].caption, "dialogkit_tests");

    // With the file back, a topic it does not hold: the same warning, and
    // the help window keeps what it showed.
    SetHelpFilePath(QString());
    ASSERT_TRUE(HtmlHelp(nullptr, QStringLiteral("second.htm")));
    // A topic the open file does not hold fails with the same warning, without replacing the
    // current page.
    EXPECT_FALSE(HtmlHelp(nullptr, QStringLiteral("missing.htm")));
    EXPECT_EQ(capture.messages().size(), 2u);
    EXPECT_EQ(CurrentHelpWindow()->CurrentTopic(), "second.htm");
}

TEST_F(HelpTest, F1InADialogOpensTheDefaultTopic)
{
    DialogTemplate t;
    t.caption = QStringLiteral("F1");
    t.cx = 100;
    t.cy = 50;
    t.style = ws::kCaption | ws::kSysMenu;
    t.controls = {{kIdOk, ControlKind::PushButton, QStringLiteral("OK"), 10, 10, 50, 14, cs::kDefault}};
    Dialog dlg(t);
    dlg.Create();
    dlg.ShowWindow(ShowCommand::Show);
    dlg.activateWindow();
    // The key press below only reaches the dialog once it is the active window, which can take a
    // few event rounds.
    ASSERT_TRUE(test::WaitUntil([&] { return QApplication::activeWindow() == &dlg; }));
    // F1 pressed on the OK button reaches the dialog's help handling, which opens the file's
    // default topic.
    QTest::keyClick(dlg.GetDlgItem(kIdOk), Qt::Key_F1);
    ASSERT_NE(CurrentHelpWindow(), nullptr);
    EXPECT_EQ(CurrentHelpWindow()->CurrentTopic(), "start.htm");

    // Help turned off: F1 does nothing.
    CloseHelpWindow();
    // With help turned off, the same key press must open no window at all.
    SetHtmlHelpEnabled(false);
    dlg.activateWindow();
    ASSERT_TRUE(test::WaitUntil([&] { return QApplication::activeWindow() == &dlg; }));
    QTest::keyClick(dlg.GetDlgItem(kIdOk), Qt::Key_F1);
    EXPECT_EQ(CurrentHelpWindow(), nullptr);
    dlg.DestroyWindow();
}

}  // namespace
}  // namespace dlgkit
