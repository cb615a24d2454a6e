/*
 * Tests ProgressWindow against a fake clock. The fixture shows three CountingDialogs (main, owner,
 * other) and makes a progress window owned by `owner` whose clock returns the fixture's `now`, so
 * time moves only when a test adds to `now`. The tests cover the show delay, the texts and the
 * time format, the input blocking of every other window from construction, the three ways to ask
 * for a stop, and the busy cursor. TearDown destroys the progress window first, so its modal scope
 * ends while the dialogs it blocks still exist.
 */
#include "dialogkit/progress_window.h"

#include "dialogkit/application.h"
#include "dialogkit/modal.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>

namespace dlgkit {
namespace {

using namespace std::chrono_literals;

constexpr int kIdAction = 1001;

// A window with one button that counts its clicks.
class CountingDialog : public Dialog {
public:
    CountingDialog() : Dialog(Template())
    {
        // Each click that gets through adds one; Clicks() sums all three windows.
        OnClicked(kIdAction, [this] { ++clicks; });
    }
    static DialogTemplate Template()
    {
        DialogTemplate t;
        t.caption = QStringLiteral("Counting");
        t.cx = 120;
        t.cy = 40;
        t.style = ws::kCaption | ws::kSysMenu | ws::kModalFrame;
        t.controls = {{kIdAction, ControlKind::PushButton, QStringLiteral("Action"), 7, 7, 50, 14}};
        return t;
    }
    // Esc destroys this window, so an Esc that got past the block would show up as IsWindow()
    // false.
    void OnCancel() override { DestroyWindow(); }
    int clicks = 0;
};

ProgressTexts Texts()
{
    return {QStringLiteral("Working"), QStringLiteral("Done: %1 %"), QStringLiteral("Time left: about %1"),
            QStringLiteral("Time left: not yet known"), QStringLiteral("Cancel")};
}

class ProgressWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMainWindow(&main);
        ASSERT_TRUE(main.Create());
        main.ShowWindow(ShowCommand::Show);
        ASSERT_TRUE(owner.Create());
        owner.ShowWindow(ShowCommand::Show);
        ASSERT_TRUE(other.Create());
        other.ShowWindow(ShowCommand::Show);
        // `now` starts at the clock's epoch, so the window's start time is zero and each `now +=`
        // is the elapsed time.
        progress = std::make_unique<ProgressWindow>(&owner, Texts(), [this] { return now; });
    }
    void TearDown() override
    {
        // Destroyed first so its modal scope unblocks the dialogs before they go.
        progress.reset();
        other.DestroyWindow();
        owner.DestroyWindow();
        main.DestroyWindow();
        SetMainWindow(nullptr);
    }
    QString Shown(int id) const { return progress->GetDlgItemText(id); }
    void ClickEveryWindow()
    {
        for (CountingDialog* w : {&main, &owner, &other}) {
            QTest::mouseClick(w->GetDlgItem(kIdAction), Qt::LeftButton);
        }
    }
    int Clicks() const { return main.clicks + owner.clicks + other.clicks; }

    CountingDialog main;
    CountingDialog owner;
    CountingDialog other;
    std::chrono::steady_clock::time_point now{};
    std::unique_ptr<ProgressWindow> progress;
};

TEST_F(ProgressWindowTest, AppearsOnlyWhenTheWorkLastsAndShowsShareAndTimeLeft)
{
    // 400 ms is below kShowDelay, so the window stays hidden.
    now += 400ms;
    EXPECT_TRUE(progress->Update(10, 100));
    EXPECT_FALSE(progress->isVisible()) << "short work passes without it";
    // The modal scope already exists, but TopModalWindow ignores hidden boxes.
    EXPECT_EQ(TopModalWindow(), nullptr);

    // 500 ms reaches kShowDelay exactly, and the comparison includes it.
    now += 100ms;
    EXPECT_TRUE(progress->Update(25, 100));
    ASSERT_TRUE(progress->isVisible());
    EXPECT_EQ(TopModalWindow(), progress.get());
    EXPECT_EQ(progress->GetWindowText(), "Working");
    EXPECT_EQ(Shown(ProgressWindow::kDoneText), "Done: 25 %");
    EXPECT_EQ(progress->Item<QProgressBar>(ProgressWindow::kBar)->value(), 25);
    // 500 ms for a quarter: 1.5 s for the rest.
    EXPECT_EQ(Shown(ProgressWindow::kTimeLeftText), "Time left: about 0:02");
    EXPECT_EQ(progress->GetDlgItemText(kIdCancel), "Cancel");

    // 10 s elapsed for 1 of 3: 10000 * 2 / 1 = 20000 ms, written "0:20".
    now += 9500ms;
    EXPECT_TRUE(progress->Update(1, 3));
    EXPECT_EQ(Shown(ProgressWindow::kDoneText), "Done: 33 %") << "whole percent, rounded down";
    EXPECT_EQ(Shown(ProgressWindow::kTimeLeftText), "Time left: about 0:20");
    // A total of 0 gives 0 % and no estimate instead of dividing by zero.
    EXPECT_TRUE(progress->Update(0, 0));
    EXPECT_EQ(Shown(ProgressWindow::kDoneText), "Done: 0 %");
    EXPECT_EQ(Shown(ProgressWindow::kTimeLeftText), "Time left: not yet known");
}

struct TimeCase {
    std::chrono::milliseconds left;
    const char* text;
};

// Lets gtest name each case by its milliseconds instead of printing raw bytes.
void PrintTo(const TimeCase& c, std::ostream* os)
{
    *os << c.left.count() << " ms";
}

class ProgressTimeText : public ::testing::TestWithParam<TimeCase> {};

TEST_P(ProgressTimeText, IsMinutesAndSecondsOrHoursRoundedUp)
{
    EXPECT_EQ(ProgressWindow::TimeText(GetParam().left), GetParam().text);
}

// 1 ms rounds up to a full second, and a negative time reads as zero.
INSTANTIATE_TEST_SUITE_P(Times, ProgressTimeText,
                         ::testing::Values(TimeCase{0ms, "0:00"}, TimeCase{1ms, "0:01"}, TimeCase{59999ms, "1:00"},
                                           TimeCase{61000ms, "1:01"}, TimeCase{3599000ms, "59:59"},
                                           TimeCase{3600000ms, "1:00:00"}, TimeCase{36061000ms, "10:01:01"},
                                           TimeCase{-5ms, "0:00"}));

TEST_F(ProgressWindowTest, OtherWindowsTakeNoInputFromTheStart)
{
    // Before the window shows, as after: nothing else takes a click.
    EXPECT_TRUE(IsInputBlocked(&main));
    EXPECT_TRUE(IsInputBlocked(&owner));
    EXPECT_TRUE(IsInputBlocked(&other)) << "not only the owner and the main window";
    // Clicks before the window has shown are swallowed too.
    ClickEveryWindow();
    now += 1s;
    progress->Update(1, 2);
    ASSERT_TRUE(progress->isVisible());
    ClickEveryWindow();
    QTest::keyClick(&other, Qt::Key_Escape);
    // The owner must survive both Esc to `other` and its own close request.
    owner.windowHandle()->close();  // the close box
    EXPECT_EQ(Clicks(), 0);
    EXPECT_TRUE(other.IsWindow());
    EXPECT_TRUE(owner.IsWindow());
    EXPECT_FALSE(IsInputBlocked(progress.get()));

    // Its own window menu works.
    progress->OpenSystemMenu(progress->mapToGlobal(QPoint(5, 5)));
    ASSERT_NE(progress->GetSystemMenu(), nullptr);
    EXPECT_FALSE(IsInputBlocked(progress->GetSystemMenu()));
    progress->GetSystemMenu()->hide();

    // Ending the progress window gives input back: each of the three windows then takes one click.
    progress.reset();
    EXPECT_FALSE(IsInputBlocked(&main));
    EXPECT_FALSE(IsInputBlocked(&other));
    ClickEveryWindow();
    EXPECT_EQ(Clicks(), 3);
}

TEST_F(ProgressWindowTest, CancelEscAndTheCloseBoxAskToStop)
{
    // Each round replaces the window, destroying the previous one and its modal scope.
    for (int way = 0; way < 3; ++way) {
        progress = std::make_unique<ProgressWindow>(&owner, Texts(), [this] { return now; });
        now += 1s;
        ASSERT_TRUE(progress->Update(1, 4));
        switch (way) {
        case 0:
            QTest::mouseClick(progress->GetDlgItem(kIdCancel), Qt::LeftButton);
            break;
        case 1:
            QTest::keyClick(progress.get(), Qt::Key_Escape);
            break;
        default:
            progress->windowHandle()->close();
            break;
        }
        EXPECT_TRUE(progress->CancelRequested()) << "way " << way;
        EXPECT_FALSE(progress->Update(3, 4));
        // Asking to stop only sets the flag; the window remains until the work ends and it is
        // destroyed.
        EXPECT_TRUE(progress->isVisible()) << "until the work has stopped";
        EXPECT_FALSE(progress->IsItemEnabled(kIdCancel));
    }
}

TEST_F(ProgressWindowTest, ShowsTheBusyCursorWhileTheWaitCursorIsOn)
{
    // The wait cursor is on before the window shows, so Show swaps its shape for the busy cursor.
    DoWaitCursor(1);
    now += 1s;
    progress->Update(1, 2);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    progress.reset();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    // Destroying the window restores the plain wait cursor, which is still counted as on.
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    DoWaitCursor(-1);
    // Turning the wait cursor off removes the override cursor completely.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace dlgkit
