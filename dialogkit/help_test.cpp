#include "dialogkit/application.h"
#include "dialogkit/chm_file.h"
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

namespace dlgkit {
namespace {

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetHelpFilePath(QString());
        SetHtmlHelpEnabled(true);
    }
    void TearDown() override
    {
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
    ASSERT_TRUE(file.Open(HelpFilePath()));
    EXPECT_EQ(file.DefaultTopic(), "start.htm");
    EXPECT_EQ(file.Title(), "Test help");
    EXPECT_TRUE(file.Contains("second.htm"));
    EXPECT_FALSE(file.Contains("missing.htm"));
    QByteArray contents;
    ASSERT_TRUE(file.Read("start.htm", contents));
    EXPECT_TRUE(contents.contains("Start topic"));
    EXPECT_FALSE(file.Read("missing.htm", contents));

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
    out.write("this is not a compiled help file");
    out.close();
    ChmFile file;
    EXPECT_FALSE(file.Open(path));
}

TEST_F(HelpTest, TopicOpensInTheHelpWindowAndLinksWork)
{
    MessageCapture capture;
    ASSERT_TRUE(HtmlHelp(nullptr, QStringLiteral("second.htm")));
    HelpWindow* window = CurrentHelpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->CurrentTopic(), "second.htm");
    EXPECT_TRUE(window->Browser()->toPlainText().contains("Second topic"));

    // A link to another topic, with an anchor.
    ASSERT_TRUE(HtmlHelp(nullptr, QStringLiteral("start.htm")));
    EXPECT_EQ(CurrentHelpWindow(), window) << "one help window, reused";
    EXPECT_TRUE(window->Browser()->toPlainText().contains("Кириллица"));
    window->Browser()->setSource(window->Browser()->source().resolved(QUrl("second.htm#part")));
    EXPECT_EQ(window->CurrentTopic(), "second.htm");
    EXPECT_TRUE(window->Browser()->toPlainText().contains("Second topic"));
    window->Browser()->backward();
    EXPECT_EQ(window->CurrentTopic(), "start.htm");

    // An empty topic is the file's default topic.
    ASSERT_TRUE(HtmlHelp(nullptr, QString()));
    EXPECT_EQ(window->CurrentTopic(), "start.htm");
    EXPECT_TRUE(capture.messages().empty());
}

TEST_F(HelpTest, MissingFileOrTopicGivesTheWarningAndChangesNothing)
{
    MessageCapture capture;
    SetHelpFilePath(QStringLiteral("no-such-dir/nothing.CHM"));
    EXPECT_FALSE(HtmlHelp(nullptr, QStringLiteral("start.htm")));
    EXPECT_EQ(CurrentHelpWindow(), nullptr);
    ASSERT_EQ(capture.messages().size(), 1u);
    EXPECT_EQ(capture.messages()[0].text, "Не удалось запустить справку.");
    EXPECT_EQ(capture.messages()[0].icon, MessageIcon::Warning);
    EXPECT_EQ(capture.messages()[0].caption, "dialogkit_tests");

    // With the file back, a topic it does not hold: the same warning, and
    // the help window keeps what it showed.
    SetHelpFilePath(QString());
    ASSERT_TRUE(HtmlHelp(nullptr, QStringLiteral("second.htm")));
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
    ASSERT_TRUE(test::WaitUntil([&] { return QApplication::activeWindow() == &dlg; }));
    QTest::keyClick(dlg.GetDlgItem(kIdOk), Qt::Key_F1);
    ASSERT_NE(CurrentHelpWindow(), nullptr);
    EXPECT_EQ(CurrentHelpWindow()->CurrentTopic(), "start.htm");

    // Help turned off: F1 does nothing.
    CloseHelpWindow();
    SetHtmlHelpEnabled(false);
    dlg.activateWindow();
    ASSERT_TRUE(test::WaitUntil([&] { return QApplication::activeWindow() == &dlg; }));
    QTest::keyClick(dlg.GetDlgItem(kIdOk), Qt::Key_F1);
    EXPECT_EQ(CurrentHelpWindow(), nullptr);
    dlg.DestroyWindow();
}

}  // namespace
}  // namespace dlgkit
