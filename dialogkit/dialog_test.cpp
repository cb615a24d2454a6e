/*
 * Drives Dialog end to end under a running application. TestDialog builds its controls from one
 * shared template and logs each handler call, so tests can check which commands ran and how often.
 * Modal runs are driven through OnNextModal, whose callback acts inside the modal loop once the
 * window is up and must end it, by EndDialog or a key. Tests that need a main window set it with
 * SetMainWindow and clear it again, because modeless dialogs made by NewModeless are owned by that
 * window.
 */
#include "dialogkit/application.h"
#include "dialogkit/controls.h"
#include "dialogkit/dialog.h"
#include "dialogkit/gui_test_util.h"
#include "dialogkit/message_box.h"
#include "dialogkit/modal.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace dlgkit {
namespace {

using test::OnNextModal;
using test::WaitUntil;

constexpr int kIdAction = 1001;
constexpr int kIdOther = 1002;
constexpr int kIdLabel = 1003;
constexpr int kIdRadio = 1004;
constexpr int kIdCombo = 1005;
constexpr int kIdHiddenEdit = 1006;
// Command id of the item that the window-menu tests append; it must come back unchanged through
// OnSysCommand.
constexpr int kIdAbout = 0x0010;

// The default style has a caption, a window menu and a modal frame but no visible style, so Create
// leaves the window hidden. The controls include a default OK, a Cancel for Esc, a disabled button
// and a hidden edit.
DialogTemplate TestTemplate(std::uint32_t style = ws::kCaption | ws::kSysMenu | ws::kModalFrame)
{
    DialogTemplate t;
    t.id = 900;
    t.caption = QStringLiteral("Test window");
    t.x = 10;
    t.y = 10;
    t.cx = 200;
    t.cy = 120;
    t.style = style;
    t.controls = {
        {kIdOk, ControlKind::PushButton, QStringLiteral("OK"), 140, 7, 50, 14, cs::kDefault},
        {kIdCancel, ControlKind::PushButton, QStringLiteral("Cancel"), 140, 24, 50, 14},
        {kIdAction, ControlKind::MfcButton, QStringLiteral("Action"), 140, 41, 50, 14},
        {kIdOther, ControlKind::PushButton, QStringLiteral("Disabled"), 140, 58, 50, 14, cs::kDisabled},
        {kIdStatic, ControlKind::GroupBox, QStringLiteral("Group"), 4, 4, 120, 60},
        {kIdRadio, ControlKind::RadioButton, QStringLiteral("Two\nlines"), 10, 16, 60, 20, cs::kMultiLine},
        {kIdLabel, ControlKind::StaticText, QStringLiteral("Label"), 10, 70, 60, 8, cs::kCenter},
        {kIdCombo, ControlKind::ComboBox, QString(), 10, 82, 80, 40},
        {kIdHiddenEdit, ControlKind::MaskedEdit, QString(), 100, 82, 30, 14, cs::kHidden, 0, QString(),
         QStringLiteral("0123456789.")},
    };
    return t;
}

// Logs each notification into events in the order it arrives. destroyed is static and never reset,
// so tests compare it with a value read before they start.
class TestDialog : public Dialog {
public:
    explicit TestDialog(std::uint32_t style = ws::kCaption | ws::kSysMenu | ws::kModalFrame, QWidget* parent = nullptr)
        : Dialog(TestTemplate(style), parent)
    {
        OnClicked(kIdAction, [this] { events.push_back("action"); });
        OnClicked(kIdRadio, [this] { events.push_back("radio"); });
        OnSelChange(kIdCombo, [this] { events.push_back("selchange"); });
    }
    ~TestDialog() override { ++destroyed; }

    std::vector<std::string> events;
    std::vector<int> timerTicks;
    std::vector<int> sysCommands;
    // Starts true, so a false value can only come from OnInitDialog finding the window hidden.
    bool visibleAtInit = true;
    // Zero matches none of the timer ids the tests use, so no timer is one-shot until a test names
    // one.
    int oneShotTimer = 0;
    static inline int destroyed = 0;

    using Dialog::OnClicked;

protected:
    // Fills the combo but selects nothing, so its current selection stays -1, as the combo test
    // expects.
    bool OnInitDialog() override
    {
        visibleAtInit = isVisible();
        Item<ComboBox>(kIdCombo)->AddString(QStringLiteral("first"));
        Item<ComboBox>(kIdCombo)->AddString(QStringLiteral("second"));
        events.push_back("init");
        return true;
    }
    void OnOK() override
    {
        events.push_back("ok");
        Dialog::OnOK();
    }
    void OnCancel() override
    {
        events.push_back("cancel");
        // A modal dialog ends through the base class, which makes DoModal return kIdCancel. A
        // modeless one only destroys its window, and the object lives on until its owner releases
        // it.
        if (IsModal()) {
            Dialog::OnCancel();
        } else {
            DestroyWindow();
        }
    }
    void OnTimer(int id) override
    {
        timerTicks.push_back(id);
        // Killing the timer inside its own handler turns a repeating timer into a one-shot; the
        // timer test checks that exactly one tick arrives.
        if (id == oneShotTimer) {
            KillTimer(id);
        }
    }
    void OnSysCommand(int id) override
    {
        sysCommands.push_back(id);
        // Passing the command on to the base is what lets the window menu's Close end in OnCancel.
        Dialog::OnSysCommand(id);
    }
};

// A main window for one test; it releases what it owns when the test ends.
struct MainWindowScope {
    TestDialog main;
    MainWindowScope()
    {
        SetMainWindow(&main);
        main.Create();
        main.ShowWindow(ShowCommand::Show);
    }
    ~MainWindowScope()
    {
        // Order matters here. Destroying the window first closes the owned windows, then
        // ReleaseOwnedWindows deletes the objects NewModeless made during the test. Only then is
        // the main window cleared, so no later test sees this one.
        main.DestroyWindow();
        main.ReleaseOwnedWindows();
        SetMainWindow(nullptr);
    }
};

TEST(Dialog, BuildsControlsFromTheTemplateAtTheirPixelPositions)
{
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create());
    EXPECT_FALSE(dlg.isVisible()) << "a template without the visible style stays hidden";
    EXPECT_FALSE(dlg.visibleAtInit);
    EXPECT_EQ(dlg.GetWindowText(), "Test window");
    // MapDialogRect uses the base units of the dialog's own font, so these checks hold for
    // whatever font the platform supplies.
    EXPECT_EQ(dlg.size(), dlg.MapDialogRect(QRect(0, 0, 200, 120)).size());
    EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize()) << "a modal frame is not sizable";

    EXPECT_EQ(dlg.GetDlgItem(kIdOk)->geometry(), dlg.MapDialogRect(QRect(140, 7, 50, 14)));
    EXPECT_EQ(dlg.GetDlgItem(kIdLabel)->geometry(), dlg.MapDialogRect(QRect(10, 70, 60, 8)));
    EXPECT_TRUE(dlg.Item<QPushButton>(kIdOk)->isDefault());
    EXPECT_EQ(dlg.GetDefID(), kIdOk);
    EXPECT_FALSE(dlg.IsItemEnabled(kIdOther));
    EXPECT_FALSE(dlg.IsItemVisible(kIdHiddenEdit));
    EXPECT_TRUE(dlg.IsItemVisible(kIdAction));
    EXPECT_EQ(dlg.GetDlgItemText(kIdRadio), "Two\nlines");
    EXPECT_EQ(dlg.Item<QLabel>(kIdLabel)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(dlg.GetDlgItem(4711), nullptr);
    // Item<T> gives null when the control with that id is not a T; here a push button is asked for
    // as a label.
    EXPECT_EQ(dlg.Item<QLabel>(kIdOk), nullptr) << "a control of another kind";

    dlg.SetDlgItemText(kIdLabel, QStringLiteral("Changed"));
    EXPECT_EQ(dlg.GetDlgItemText(kIdLabel), "Changed");
    dlg.ShowItem(kIdHiddenEdit, true);
    EXPECT_TRUE(dlg.IsItemVisible(kIdHiddenEdit));
    dlg.EnableItem(kIdOther, true);
    EXPECT_TRUE(dlg.IsItemEnabled(kIdOther));
    dlg.CheckDlgButton(kIdRadio, true);
    EXPECT_TRUE(dlg.IsDlgButtonChecked(kIdRadio));
    dlg.DestroyWindow();
}

TEST(Dialog, ComboNotifiesOnlyTheUsersChanges)
{
    TestDialog dlg;
    dlg.Create();
    dlg.ShowWindow(ShowCommand::Show);
    auto* combo = dlg.Item<ComboBox>(kIdCombo);
    EXPECT_EQ(combo->GetCurSel(), -1) << "a freshly filled list has no selection";
    EXPECT_EQ(combo->GetCount(), 2);
    // A selection set from code raises no selchange; only the key press below, a change made by
    // the user, does.
    combo->SetCurSel(1);
    EXPECT_EQ(std::count(dlg.events.begin(), dlg.events.end(), "selchange"), 0);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_EQ(combo->GetCurSel(), 0);
    EXPECT_EQ(std::count(dlg.events.begin(), dlg.events.end(), "selchange"), 1);
    QTest::keyClick(combo, Qt::Key_Up);  // already the first: no change
    EXPECT_EQ(std::count(dlg.events.begin(), dlg.events.end(), "selchange"), 1);
    dlg.DestroyWindow();
}

TEST(Dialog, EnterEscAndTheCloseBoxReachTheirCommands)
{
    TestDialog dlg;
    dlg.Create();
    dlg.ShowWindow(ShowCommand::Show);

    // Enter on a radio button goes to the default button.
    dlg.GetDlgItem(kIdRadio)->setFocus();
    // The radio button does not take Enter itself, so the key reaches the default button, OK, and
    // OnOK logs it.
    QTest::keyClick(dlg.GetDlgItem(kIdRadio), Qt::Key_Return);
    EXPECT_EQ(dlg.events.back(), "ok");

    // Enter on another push button clicks that button.
    dlg.GetDlgItem(kIdAction)->setFocus();
    QTest::keyClick(dlg.GetDlgItem(kIdAction), Qt::Key_Return);
    EXPECT_EQ(dlg.events.back(), "action");

    // A disabled default button takes no Enter.
    dlg.events.clear();
    // With OK disabled, the Enter is dropped rather than sent elsewhere; events was cleared so
    // that any call would show up.
    dlg.EnableItem(kIdOk, false);
    dlg.GetDlgItem(kIdRadio)->setFocus();
    QTest::keyClick(dlg.GetDlgItem(kIdRadio), Qt::Key_Return);
    EXPECT_TRUE(dlg.events.empty());
    dlg.EnableItem(kIdOk, true);

    // Esc and the close box: the cancel command (this window destroys itself).
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_EQ(dlg.events.back(), "cancel");
    // The dialog is modeless, so OnCancel destroyed its window.
    EXPECT_FALSE(dlg.IsWindow());
    EXPECT_FALSE(dlg.isVisible());

    TestDialog second;
    second.Create();
    second.ShowWindow(ShowCommand::Show);
    second.EnableItem(kIdCancel, false);
    // close() stands in for the close box. With Cancel disabled it neither runs OnCancel nor hides
    // the window, and the Esc below is ignored the same way.
    second.close();
    QTest::keyClick(&second, Qt::Key_Escape);
    EXPECT_TRUE(second.events.empty() || second.events.back() != "cancel")
        << "a disabled Cancel ignores Esc and the close box";
    EXPECT_TRUE(second.isVisible());
    second.EnableItem(kIdCancel, true);
    // Once Cancel is enabled again, closing runs OnCancel and the window goes.
    second.close();
    EXPECT_EQ(second.events.back(), "cancel");
    EXPECT_FALSE(second.isVisible());
}

TEST(Dialog, ModalRunReturnsTheEndResultAndBlocksOwnerAndMainWindow)
{
    MainWindowScope scope;
    auto* chooser = Dialog::NewModeless<TestDialog>();
    chooser->Create();
    chooser->ShowWindow(ShowCommand::Show);
    auto* other = Dialog::NewModeless<TestDialog>();
    other->Create();
    other->ShowWindow(ShowCommand::Show);

    // The modal dialog's parent is chooser, so the modal loop must block chooser and the main
    // window but leave the other modeless window usable.
    TestDialog modal(ws::kCaption | ws::kSysMenu | ws::kModalFrame, chooser);
    bool checked = false;
    OnNextModal([&](QWidget* window) {
        checked = true;
        EXPECT_EQ(window, &modal);
        EXPECT_TRUE(IsInputBlocked(chooser));
        EXPECT_TRUE(IsInputBlocked(&scope.main));
        EXPECT_FALSE(IsInputBlocked(other));
        // A click into the blocked owner does nothing; the other window works.
        QTest::mouseClick(chooser->GetDlgItem(kIdAction), Qt::LeftButton);
        QTest::mouseClick(scope.main.GetDlgItem(kIdAction), Qt::LeftButton);
        QTest::mouseClick(other->GetDlgItem(kIdAction), Qt::LeftButton);
        // EndDialog from inside the loop is what makes DoModal return, and its value, 42, becomes
        // the result.
        modal.EndDialog(42);
    });
    EXPECT_EQ(modal.DoModal(), 42);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(modal.visibleAtInit) << "OnInitDialog runs before the window shows";
    EXPECT_EQ(std::count(chooser->events.begin(), chooser->events.end(), "action"), 0);
    EXPECT_EQ(std::count(scope.main.events.begin(), scope.main.events.end(), "action"), 0);
    // Only the click on other got through, giving exactly one action.
    EXPECT_EQ(std::count(other->events.begin(), other->events.end(), "action"), 1);
    EXPECT_FALSE(IsInputBlocked(chooser));
    EXPECT_FALSE(IsInputBlocked(&scope.main));
    // The window is destroyed after the run, so the same object can run again below.
    EXPECT_FALSE(modal.IsWindow());

    // Esc in a modal dialog ends it through OnCancel.
    OnNextModal([&](QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); });
    EXPECT_EQ(modal.DoModal(), kIdCancel);
}

TEST(Dialog, ModelessWindowsCloseWithTheMainWindowAndLiveUntilItCloses)
{
    // destroyed is shared by all tests, so counts are taken relative to this value.
    const int destroyedBefore = TestDialog::destroyed;
    {
        TestDialog main;
        SetMainWindow(&main);
        std::vector<TestDialog*> opened;
        OnNextModal([&](QWidget* window) {
            for (int i = 0; i < 3; ++i) {
                auto* dlg = Dialog::NewModeless<TestDialog>();
                ASSERT_TRUE(dlg->Create());
                dlg->ShowWindow(ShowCommand::ShowNormal);
                opened.push_back(dlg);
            }
            // The three dialogs made by NewModeless are owned by the main window set above.
            EXPECT_EQ(main.OwnedWindows().size(), 3u);
            // The user closes one: its window goes, its object stays.
            QTest::keyClick(opened[0], Qt::Key_Escape);
            EXPECT_FALSE(opened[0]->IsWindow());
            EXPECT_EQ(opened[0]->GetWindowText(), "Test window");
            // The window closed through OnCancel, but no TestDialog object has been deleted yet.
            EXPECT_EQ(TestDialog::destroyed, destroyedBefore);
            // Closing the main window closes the others, without their cancel step.
            QTest::keyClick(window, Qt::Key_Escape);
        });
        // Esc on the main window ends its modal run with kIdCancel. By the time DoModal returns,
        // all three owned objects have been deleted, the closed one included, while main itself
        // still lives on the stack.
        EXPECT_EQ(main.DoModal(), kIdCancel);
        ASSERT_EQ(opened.size(), 3u);
        EXPECT_EQ(TestDialog::destroyed, destroyedBefore + 3)
            << "all owned objects released when the main window closed";
        // The main window is cleared before main goes out of scope, so nothing is left pointing at
        // an object that no longer exists.
        SetMainWindow(nullptr);
    }
}

TEST(Dialog, MainWindowDestroysOwnedWindowsBeforeReleasingThem)
{
    MainWindowScope scope;
    auto* a = Dialog::NewModeless<TestDialog>();
    a->Create();
    a->ShowWindow(ShowCommand::Show);
    // Destroying the main window closes a's window without OnCancel; the object itself stays until
    // the scope's destructor calls ReleaseOwnedWindows.
    scope.main.DestroyWindow();
    EXPECT_FALSE(a->IsWindow());
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(std::count(a->events.begin(), a->events.end(), "cancel"), 0);
    EXPECT_EQ(scope.main.OwnedWindows().size(), 1u) << "the object lives until the main window's object releases it";
}

TEST(Dialog, TimersRepeatUntilKilledAndStopWithTheWindow)
{
    TestDialog dlg;
    dlg.Create();
    // SetTimer returns the id it was given; a 5 ms interval produces three ticks quickly.
    EXPECT_EQ(dlg.SetTimer(7, 5), 7);
    ASSERT_TRUE(WaitUntil([&] { return dlg.timerTicks.size() >= 3; }));
    EXPECT_TRUE(dlg.KillTimer(7));
    // A second kill reports false because the timer is already gone.
    EXPECT_FALSE(dlg.KillTimer(7));
    const auto ticks = dlg.timerTicks.size();
    // Waiting 40 ms without new ticks shows that the kill stopped the timer.
    test::Pump(40);
    EXPECT_EQ(dlg.timerTicks.size(), ticks);

    // One-shot use: the handler kills its timer.
    dlg.timerTicks.clear();
    dlg.oneShotTimer = 108;
    dlg.SetTimer(108, 5);
    ASSERT_TRUE(WaitUntil([&] { return !dlg.timerTicks.empty(); }));
    test::Pump(40);
    EXPECT_EQ(dlg.timerTicks, std::vector<int>{108});

    // Setting a running timer again restarts it.
    dlg.timerTicks.clear();
    // The restart check sets the timer for 60 ms, sets it again after 30 ms, then lets 45 ms pass.
    // The 75 ms in all would have fired the first timer, but only 45 ms have passed since the
    // restart, so no tick may arrive.
    dlg.SetTimer(103, 60);
    test::Pump(30);
    dlg.SetTimer(103, 60);
    test::Pump(45);
    EXPECT_TRUE(dlg.timerTicks.empty());
    dlg.DestroyWindow();
    // Destroying the window stops its timers, and SetTimer then refuses with 0.
    EXPECT_FALSE(dlg.IsTimerActive(103));
    EXPECT_EQ(dlg.SetTimer(5, 5), 0) << "no timers on a destroyed window";
}

// Each +1 or -1 moves the count by one, and the override wait cursor stays while the count is
// above zero. Two +1 calls give 2. A -1 at zero leaves zero, so the next +1 gives 1.
TEST(WaitCursor, IsCountedAndNeverBelowZero)
{
    ASSERT_EQ(WaitCursorCount(), 0);
    DoWaitCursor(1);
    DoWaitCursor(1);
    EXPECT_EQ(WaitCursorCount(), 2);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    DoWaitCursor(-1);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    DoWaitCursor(-1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    DoWaitCursor(-1);
    EXPECT_EQ(WaitCursorCount(), 0);
    DoWaitCursor(1);
    EXPECT_EQ(WaitCursorCount(), 1) << "one level on after an extra -1";
    DoWaitCursor(-1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(MessageBox, CaptionIsTheProgramNameAndTestsCanIntercept)
{
    // The caption is the program name, here the name of the test binary.
    EXPECT_EQ(ProgramName(), "dialogkit_tests");
    {
        // Within this scope MessageCapture records the message instead of opening a box, and
        // ShowMessage returns kIdOk.
        MessageCapture capture;
        EXPECT_EQ(ShowMessage(nullptr, QStringLiteral("Insufficient data"), MessageIcon::Error), kIdOk);
        ASSERT_EQ(capture.messages().size(), 1u);
        EXPECT_EQ(capture.messages()[0].caption, "dialogkit_tests");
        EXPECT_EQ(capture.messages()[0].text, "Insufficient data");
        EXPECT_EQ(capture.messages()[0].icon, MessageIcon::Error);
    }
    // Without a hook a real box opens, modal over its owner.
    TestDialog owner;
    owner.Create();
    owner.ShowWindow(ShowCommand::Show);
    QString caption;
    QString text;
    bool ownerBlocked = false;
    // Without a capture a real box opens. The callback reads its title and the label found by
    // object name while the box is modal, then closes it with Esc.
    OnNextModal([&](QWidget* box) {
        caption = box->windowTitle();
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        text = label != nullptr ? label->text() : QString();
        ownerBlocked = IsInputBlocked(&owner);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    ShowMessage(&owner, QStringLiteral("Check the dimension"), MessageIcon::Error);
    EXPECT_EQ(caption, "dialogkit_tests");
    EXPECT_EQ(text, "Check the dimension");
    EXPECT_TRUE(ownerBlocked);
    // The owner is no longer blocked once the box has closed.
    EXPECT_FALSE(IsInputBlocked(&owner));
    owner.DestroyWindow();
}

// A title bar shows the caption in the bold title font beside the window's
// icon and its three buttons, each at least a line of that font square.
int TitleBarNeeds(const QString& caption)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(caption) + 4 * metrics.height();
}

TEST(MessageBox, IsAtLeastAsWideAsItsCaption)
{
    struct Case {
        QString text;
        bool wide;  // a long text makes the box wider than its caption
    };
    // The first two texts are narrower than the caption's title bar, so the box is widened to it;
    // the third is wider than the caption on its own.
    for (const Case& c : {Case{QStringLiteral("OK"), false}, Case{QStringLiteral("Insufficient data"), false},
                          Case{QStringLiteral("A message long enough to make its box wider than the caption"), true}}) {
        int width = 0;
        int labelWidth = 0;
        int labelNeeds = 0;
        OnNextModal([&](QWidget* box) {
            width = box->width();
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                labelWidth = label->width();
                labelNeeds = label->fontMetrics().horizontalAdvance(label->text());
            }
            QTest::keyClick(box, Qt::Key_Escape);
        });
        ShowMessage(nullptr, c.text, MessageIcon::Error);
        const QString caption = ProgramName();
        // CaptionWindowWidth is the width the caption needs, and it must cover at least what
        // TitleBarNeeds estimates.
        EXPECT_GE(width, CaptionWindowWidth(caption)) << c.text.toStdString();
        EXPECT_GE(CaptionWindowWidth(caption), TitleBarNeeds(caption));
        if (c.wide) {
            EXPECT_GT(width, CaptionWindowWidth(caption)) << "a box wider than its caption keeps its width";
        } else {
            // The label, widened along with the box, must still be wide enough to hold its text on
            // one line.
            EXPECT_GE(labelWidth, labelNeeds) << "the text itself stays on its line: " << c.text.toStdString();
        }
    }
}

// A box opens centred over the window it belongs to, at the size it shows
// with, not at the size it had before it laid out its text.
TEST(MessageBox, OpensCentredOverItsOwner)
{
    MainWindowScope scope;
    // Moving the owner away from where it was created makes the box's position depend on the
    // owner's.
    scope.main.move(200, 150);
    for (const QString& text : {QStringLiteral("Insufficient data"),
                                QStringLiteral("A message long enough to make its box wider than the caption")}) {
        QRect box;
        OnNextModal([&](QWidget* modal) {
            box = modal->frameGeometry();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        ShowMessage(&scope.main, text, MessageIcon::Error);
        // The two centres may differ by 2 pixels in all, which allows for halving an odd size on
        // each axis.
        const QPoint offset = box.center() - scope.main.frameGeometry().center();
        EXPECT_LE(offset.manhattanLength(), 2) << text.toStdString() << ": " << offset.x() << ", " << offset.y();
    }
}

TEST(Dialog, TitleBarShowsALineBreakAsABlankAndKeepsTheTitle)
{
    struct Case {
        QString title;
        QString shown;
    };
    // Each run of blanks that holds a line break shows as one blank, and a trailing carriage
    // return as a blank: "one\n\n  two\r" gives "one two ".
    for (const Case& c : {
             Case{QStringLiteral("Axially magnetized \nannular magnet. Material ЮНД4"),
                  QStringLiteral("Axially magnetized annular magnet. Material ЮНД4")},
             Case{QStringLiteral("one\r\ntwo"), QStringLiteral("one two")},
             Case{QStringLiteral("one\n\n  two\r"), QStringLiteral("one two ")},
             Case{QStringLiteral("Trapezoidal magnet. Material КС37"),
                  QStringLiteral("Trapezoidal magnet. Material КС37")},
         }) {
        EXPECT_EQ(TitleBarText(c.title), c.shown);
        TestDialog dlg;
        ASSERT_TRUE(dlg.Create());
        dlg.SetWindowText(c.title);
        EXPECT_EQ(dlg.GetWindowText(), c.title) << "the title as the program built it";
        EXPECT_EQ(dlg.windowTitle(), c.shown) << "the title bar's one line";
        dlg.DestroyWindow();
    }
}

// Each test gets a shown dialog whose window menu already has a separator and an About item
// appended.
class WindowMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dlg.Create();
        dlg.AppendSystemMenuSeparator();
        dlg.AppendSystemMenuItem(kIdAbout, QStringLiteral("&About Test"));
        dlg.ShowWindow(ShowCommand::Show);
    }
    void TearDown() override
    {
        // A test may leave the menu open, so it is hidden before the window is destroyed.
        if (QMenu* menu = dlg.GetSystemMenu()) {
            menu->hide();
        }
        dlg.DestroyWindow();
    }
    TestDialog dlg;
};

TEST_F(WindowMenuTest, HoldsMoveAndCloseThenTheAppendedItems)
{
    QMenu* menu = dlg.GetSystemMenu();
    ASSERT_NE(menu, nullptr);
    const auto actions = menu->actions();
    // Move and Close come first, then what SetUp appended, four actions in all.
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0]->text(), "&Move");
    EXPECT_EQ(actions[1]->text(), "&Close");
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_EQ(actions[3]->text(), "&About Test");
    EXPECT_FALSE(actions[0]->isEnabled()) << "the offscreen platform cannot move windows";

    // A thin border without the window-menu style gives no window menu.
    TestDialog bare(ws::kThinBorder);
    bare.Create();
    EXPECT_EQ(bare.GetSystemMenu(), nullptr) << "no window menu without the style";
}

TEST_F(WindowMenuTest, OpensOnRightClickOnTheBackgroundAndOnAltSpace)
{
    QMenu* menu = dlg.GetSystemMenu();
    // The point (100, 110) in dialog units lies outside every control: the combo ends at x 90 and
    // the hidden edit ends at y 96.
    const QPoint background = dlg.MapDialogRect(QRect(100, 110, 1, 1)).topLeft();
    QContextMenuEvent onBackground(QContextMenuEvent::Mouse, background, dlg.mapToGlobal(background));
    QApplication::sendEvent(&dlg, &onBackground);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();

    // On a push button the window menu does not open.
    QWidget* button = dlg.GetDlgItem(kIdAction);
    // A right-click on a push button stays with the button.
    QContextMenuEvent onButton(QContextMenuEvent::Mouse, QPoint(3, 3), button->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(button, &onButton);
    EXPECT_FALSE(menu->isVisible());

    dlg.activateWindow();
    // Alt+Space works only on the active window, so the test waits for the dialog to be activated
    // first.
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == &dlg; }));
    QTest::keyClick(&dlg, Qt::Key_Space, Qt::AltModifier);
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(WindowMenuTest, ItemsReachOnSysCommandAndCloseActsLikeTheCloseBox)
{
    QMenu* menu = dlg.GetSystemMenu();
    // Index 3 is the About item, and its command reaches OnSysCommand unchanged.
    menu->actions()[3]->trigger();
    EXPECT_EQ(dlg.sysCommands, std::vector<int>{kIdAbout});
    // Close goes through OnSysCommand with kSysCommandClose and then, as the close box does, to
    // OnCancel, which destroys this modeless window.
    menu->actions()[1]->trigger();
    EXPECT_EQ(dlg.sysCommands.back(), kSysCommandClose);
    EXPECT_EQ(dlg.events.back(), "cancel");
    EXPECT_FALSE(dlg.IsWindow());
}

}  // namespace
}  // namespace dlgkit
