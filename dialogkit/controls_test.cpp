/*
 * Exercises the dialogkit controls under a running Qt application with GoogleTest. It covers
 * masked edit boxes, the edit-text helpers that show a number from its first digit and tip it when
 * cut, and focus sequences inside built dialogs. It also covers drop-down and list views (one
 * backed by a model of a million rows), drawing areas, and pictures loaded by resource id. Most
 * dialog tests build a Dialog from a DialogTemplate, call Create and ShowWindow, fetch controls by
 * id through Item or GetDlgItem, and end with DestroyWindow. Checks that depend on activation or
 * pop-ups first wait through test::WaitUntil.
 */
#include "dialogkit/controls.h"
#include "dialogkit/dialog.h"
#include "dialogkit/gui_test_util.h"
#include "dialogkit/resources.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QAbstractItemView>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>

namespace dlgkit {
namespace {

TEST(MaskedEdit, TakesOnlyValidCharacters)
{
    // The set string lists the allowed characters separated by blanks, and the blank itself counts
    // as allowed, as the first check expects.
    MaskedEdit edit(QStringLiteral(". 0 1 2 3 4 5 6 7 8 9"));
    edit.show();
    // Tracing "1a2.-5 e+": 1, 2, the point, 5 and the blank pass, while a, the minus, e and the
    // plus are dropped one key at a time, giving "12.5 ".
    QTest::keyClicks(&edit, QStringLiteral("1a2.-5 e+"));
    EXPECT_EQ(edit.text(), "12.5 ") << "letters and signs are dropped, the blank is in the set";
    edit.clear();
    // The clipboard holds "12x". Because x is outside the set, the paste is refused whole and the
    // box stays empty, rather than keeping "12".
    QApplication::clipboard()->setText(QStringLiteral("12x"));
    edit.paste();
    EXPECT_EQ(edit.text(), "") << "a paste with a foreign character is refused";
    edit.setText(QStringLiteral("abc"));
    EXPECT_EQ(edit.text(), "abc") << "text set from code is not filtered";

    // A null set string turns the filter off, so letters and signs typed here all stay.
    MaskedEdit any{QString()};
    any.show();
    QTest::keyClicks(&any, QStringLiteral("x-1"));
    EXPECT_EQ(any.text(), "x-1");
}

// ---- texts the program puts into edit boxes ----------------------------------

// Across box widths around the text's own, the box shows the number from its
// first digit, and the layer's measure of "the whole text shows" agrees with
// the box's own layout: where it says the text fits, the box did not scroll
// to show its end; where it says it does not, the box had to.
TEST(EditText, ShowsTheFirstDigitAndTipsTheWholeNumberWhereCut)
{
    const QString number = QStringLiteral("7461.360352");
    MaskedEdit edit{QString()};
    edit.setReadOnly(true);
    edit.show();
    // Measured with the box's own font, so the sweep below straddles the width at which the number
    // starts to be cut.
    const int advance = QFontMetrics(edit.font()).horizontalAdvance(number);
    int fits = 0;
    int cut = 0;
    // The widths run from 12 pixels narrower to 24 pixels wider than the text's advance, so both
    // outcomes occur. The two checks after the loop demand at least one width of each.
    for (int width = advance - 12; width <= advance + 24; ++width) {
        edit.resize(width, 24);
        SetEditText(edit, number);
        EXPECT_EQ(edit.text(), number);
        EXPECT_TRUE(test::ShowsItsTextFromTheStart(edit)) << "width " << width;
        const bool whole = EditShowsWholeText(edit);
        EXPECT_EQ(edit.toolTip(), whole ? QString() : number) << "width " << width;
        // The cursor moves from its x at the start to its x after end(false). In a box that had to
        // scroll, that move is shorter than the advance. For example, an advance of 80 with a move
        // of 62 means 18 pixels scrolled, which must pair with EditShowsWholeText being false.
        const int start = test::CursorX(edit);
        edit.end(false);
        const int scrolled = advance - (test::CursorX(edit) - start);
        EXPECT_EQ(scrolled == 0, whole) << "width " << width << ": the box scrolled " << scrolled << " pixels";
        (whole ? fits : cut) += 1;
    }
    EXPECT_GT(fits, 0);
    EXPECT_GT(cut, 0);
}

TEST(EditText, EmptyAndShortTextsNeedNoTip)
{
    MaskedEdit edit{QString()};
    edit.resize(80, 24);
    // A null text, a short number and a signed one all fit 80 pixels, so none gets a tip and each
    // still shows from its start.
    for (const QString& text : {QString(), QStringLiteral("0.5"), QStringLiteral("-1")}) {
        SetEditText(edit, text);
        EXPECT_TRUE(EditShowsWholeText(edit)) << text.toStdString();
        EXPECT_EQ(edit.toolTip(), QString()) << text.toStdString();
        EXPECT_TRUE(test::ShowsItsTextFromTheStart(edit)) << text.toStdString();
    }
}

TEST(EditText, TipFollowsWhatTheUserTypes)
{
    MaskedEdit edit{QString()};
    edit.resize(60, 24);
    edit.show();
    // TipWhenCut ties the tip to edits: the 21 typed characters overflow the 60-pixel box, so the
    // tip becomes the whole text, and clearing the box drops it again.
    TipWhenCut(edit);
    QTest::keyClicks(&edit, QStringLiteral("1234567890.1234567890"));
    EXPECT_EQ(edit.toolTip(), edit.text());
    edit.clear();
    EXPECT_EQ(edit.toolTip(), QString());
}

// The edit boxes of a window show what the program sets from the first
// character, however it sets them.
TEST(EditText, DialogBoxesShowTheirTextFromTheStart)
{
    DialogTemplate t;
    t.cx = 100;
    t.cy = 40;
    // Box 120 is read-only and gets 30 digits from the template. Box 121 starts empty and is
    // filled later through SetDlgItemText, so both ways of setting text are checked.
    t.controls = {
        {120, ControlKind::MaskedEdit, QStringLiteral("123456789012345678901234567890"), 5, 5, 37, 14, cs::kReadOnly},
        {121, ControlKind::Edit, QString(), 50, 5, 37, 14, cs::kBorder},
    };
    Dialog dlg(t);
    ASSERT_TRUE(dlg.Create());
    dlg.ShowWindow(ShowCommand::Show);
    auto* fromTemplate = dlg.Item<QLineEdit>(120);
    EXPECT_TRUE(test::ShowsItsTextFromTheStart(*fromTemplate));
    // The template's 30 digits do not fit, so the tip carries the whole text.
    EXPECT_EQ(fromTemplate->toolTip(), fromTemplate->text());
    dlg.SetDlgItemText(121, QStringLiteral("3814.025146"));
    auto* set = dlg.Item<QLineEdit>(121);
    EXPECT_TRUE(test::ShowsItsTextFromTheStart(*set));
    EXPECT_EQ(set->toolTip(), "3814.025146");
    // Clearing through the dialog removes the tip as well.
    dlg.SetDlgItemText(121, QString());
    EXPECT_EQ(set->toolTip(), QString());
    dlg.DestroyWindow();
}

// ---- boxes the program fills, as the focus moves -----------------------------

// What the user does in a box before the focus leaves it.
enum class Steps { End, SelectTail, SelectAll, TypeAndEnd };
// How the focus leaves: Tab, a click into another box, another window
// activated, a pop-up menu opened over the box (as its own context menu is).
enum class Leave { Tab, Click, OtherWindow, PopUp };

// One row of the parameter table: a name for the test, whether the box is read-only, what the user
// does, how the focus leaves, and the two expected outcomes.
struct FocusCase {
    const char* name;
    bool readOnly;
    Steps steps;
    Leave leave;
    bool fromStart;       // else the cursor stays where the user left it
    bool keepsSelection;  // else nothing is selected afterwards
};

// GoogleTest finds this by argument-dependent lookup, so a failing case prints as its name rather
// than as a byte dump.
void PrintTo(const FocusCase& c, std::ostream* os)
{
    *os << c.name;
}

// For each case, builds a dialog with the filled box and a plain box beside it, puts a number into
// the first that is too long to show whole, and lets Do play the user's steps.
class FilledBoxFocus : public ::testing::TestWithParam<FocusCase> {
protected:
    static constexpr int kFilled = 120;
    static constexpr int kOther = 121;

    void SetUp() override
    {
        DialogTemplate t;
        t.cx = 100;
        t.cy = 40;
        t.controls = {
            {kFilled, ControlKind::MaskedEdit, QString(), 5, 5, 37, 14, GetParam().readOnly ? cs::kReadOnly : 0u},
            {kOther, ControlKind::Edit, QString(), 50, 5, 37, 14, cs::kBorder},
        };
        dlg = std::make_unique<Dialog>(t);
        ASSERT_TRUE(dlg->Create());
        dlg->ShowWindow(ShowCommand::Show);
        // Activation arrives asynchronously, and the clicks and focus checks that follow assume
        // the dialog is the active window.
        ASSERT_TRUE(test::WaitUntil([this] { return QApplication::activeWindow() == dlg.get(); }));
        dlg->SetDlgItemText(kFilled, kNumber);
        box = dlg->Item<QLineEdit>(kFilled);
        // If the number fit, the box would never scroll, and the checks on where the view ends up
        // would prove nothing.
        ASSERT_FALSE(EditShowsWholeText(*box)) << "the number must be cut for the box to scroll";
    }
    // Only the window is destroyed here; the unique_ptr deletes the Dialog when the fixture goes
    // away.
    void TearDown() override { dlg->DestroyWindow(); }

    void Do(Steps steps)
    {
        // The click gives the box the focus, which the later leave steps must take away again.
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), box);
        if (steps == Steps::TypeAndEnd) {
            // The number is retyped, so the text now comes from the user rather than from the
            // program.
            box->clear();
            QTest::keyClicks(box, kNumber);
        }
        QTest::keyClick(box, Qt::Key_End);
        if (steps == Steps::SelectTail) {
            // Two Shift+Left presses from the end select the last two characters, "34" of
            // "7555.606934".
            QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
            QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
        } else if (steps == Steps::SelectAll) {
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        }
        ASSERT_FALSE(test::ShowsItsTextFromTheStart(*box)) << "the steps scroll the box to its end";
    }

    // Its 11 characters put the cursor at position 11 after End, which the cursor-position branch
    // of the test checks.
    const QString kNumber = QStringLiteral("7555.606934");
    std::unique_ptr<Dialog> dlg;
    QLineEdit* box = nullptr;
};

TEST_P(FilledBoxFocus, ShowsTheNumberFromItsFirstDigitOnceTheFocusLeaves)
{
    const FocusCase& c = GetParam();
    Do(c.steps);
    // An ASSERT failing inside Do only returns from Do, so the test must stop here itself.
    if (HasFatalFailure()) {
        return;
    }
    // Recorded before the focus leaves, so the selection can be compared afterwards with what the
    // case expects.
    const QString selectedBefore = box->selectedText();
    // The window and the menu exist in every case but are shown only in their own branch. Declared
    // outside the switch, they live until they are hidden at the end.
    QWidget otherWindow;
    QMenu menu;
    menu.addAction(QStringLiteral("Copy"));
    switch (c.leave) {
    case Leave::Tab:
        QTest::keyClick(box, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), dlg->GetDlgItem(kOther));
        break;
    case Leave::Click:
        QTest::mouseClick(dlg->GetDlgItem(kOther), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), dlg->GetDlgItem(kOther));
        break;
    case Leave::OtherWindow:
        otherWindow.show();
        otherWindow.activateWindow();
        ASSERT_TRUE(test::WaitUntil([&] { return QApplication::activeWindow() == &otherWindow; }));
        ASSERT_FALSE(box->hasFocus());
        break;
    case Leave::PopUp:
        // Opened at a point inside the box, where the box's own context menu would appear.
        menu.popup(box->mapToGlobal(QPoint(2, 2)));
        ASSERT_TRUE(test::WaitUntil([&] { return menu.isVisible(); }));
        break;
    }
    if (c.fromStart) {
        EXPECT_TRUE(test::ShowsItsTextFromTheStart(*box));
    } else {
        EXPECT_EQ(box->cursorPosition(), kNumber.size());
    }
    EXPECT_EQ(box->selectedText(), c.keepsSelection ? selectedBefore : QString());
    menu.hide();
    otherWindow.hide();
}

// Each row lists name, read-only, steps, leave, from-start and keeps-selection. The final lambda
// makes the name the test's suffix, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Sequences, FilledBoxFocus,
    ::testing::Values(
        FocusCase{"ReadOnlyEndThenTab", true, Steps::End, Leave::Tab, true, false},
        FocusCase{"ReadOnlyEndThenClickElsewhere", true, Steps::End, Leave::Click, true, false},
        FocusCase{"ReadOnlyTailSelectedThenTab", true, Steps::SelectTail, Leave::Tab, true, false},
        // A selection up to the end would pull the view back to
        // the end; one from the first digit can stay.
        FocusCase{"ReadOnlyTailSelectedThenOtherWindow", true, Steps::SelectTail, Leave::OtherWindow, true, false},
        FocusCase{"ReadOnlyAllSelectedThenOtherWindow", true, Steps::SelectAll, Leave::OtherWindow, true, true},
        // The box's own context menu copies what is selected.
        FocusCase{"ReadOnlyAllSelectedThenPopUp", true, Steps::SelectAll, Leave::PopUp, false, true},
        FocusCase{"ProgramTextEndThenTab", false, Steps::End, Leave::Tab, true, false},
        FocusCase{"ProgramTextEndThenOtherWindow", false, Steps::End, Leave::OtherWindow, true, false},
        // What the user typed stays as an edit box leaves it.
        FocusCase{"TypedTextThenTab", false, Steps::TypeAndEnd, Leave::Tab, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Text the program puts into a box without the focus, by any call, shows
// from its first character; QLineEdit::setText alone would leave the end.
TEST(EditText, TextSetWithoutTheFocusShowsFromTheStart)
{
    DialogTemplate t;
    t.cx = 100;
    t.cy = 40;
    t.controls = {{120, ControlKind::MaskedEdit, QString(), 5, 5, 37, 14, cs::kReadOnly}};
    Dialog dlg(t);
    ASSERT_TRUE(dlg.Create());
    dlg.ShowWindow(ShowCommand::Show);
    auto* box = dlg.Item<QLineEdit>(120);
    // The text goes straight to QLineEdit::setText, bypassing SetDlgItemText and SetEditText,
    // while the box has no focus, yet the start must still show.
    box->setText(QStringLiteral("2495.110596"));
    EXPECT_TRUE(test::ShowsItsTextFromTheStart(*box));
    dlg.DestroyWindow();
}

// ---- drop-down lists ------------------------------------------------------------

TEST(ComboBox, OpensAListOfAFewRowsWithAScrollBar)
{
    ComboBox combo;
    // With 63 entries the list is far longer than a drop-down shows, so it must scroll.
    for (int i = 0; i < 63; ++i) {
        combo.AddString(QStringLiteral("Grade %1").arg(i));
    }
    combo.resize(160, combo.sizeHint().height());
    combo.show();
    combo.showPopup();
    QAbstractItemView* list = combo.view();
    ASSERT_TRUE(test::WaitUntil([list] { return list->isVisible(); }));
    const int row = list->sizeHintForRow(0);
    ASSERT_GT(row, 0);
    // Counts whole rows; for example, a 190-pixel viewport with 20-pixel rows gives 9. Allowing
    // one row fewer than kDropDownRows tolerates frames and a partial last row.
    const int rows = list->viewport()->height() / row;
    EXPECT_GE(rows, kDropDownRows - 1);
    EXPECT_LE(rows, kDropDownRows);
    EXPECT_TRUE(list->verticalScrollBar()->isVisible());
    // A maximum above zero means rows lie beyond the visible ones.
    EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
    combo.hidePopup();
    EXPECT_EQ(combo.GetCurSel(), -1) << "opening the list chooses nothing";
}

TEST(ListView, ColumnsInsertedAtTheFrontAndRowsWithSubItems)
{
    ListView list(true);
    // Inserted at position 0 from the last column down to the first.
    list.InsertColumn(0, QStringLiteral("2.0"), ColumnAlign::Left, 80);
    list.InsertColumn(0, QStringLiteral("1.0"), ColumnAlign::Left, 80);
    list.InsertColumn(0, QStringLiteral("Z \\ R"), ColumnAlign::Left, 80);
    ASSERT_EQ(list.GetColumnCount(), 3);
    EXPECT_EQ(list.ColumnHeader(0), "Z \\ R");
    EXPECT_EQ(list.ColumnHeader(2), "2.0");
    EXPECT_EQ(list.columnWidth(1), 80);

    for (int i = 0; i < 3; ++i) {
        // Texts are "0.0", "0.5" and "1.0". The third argument marks rows 0 and 2 selected, as the
        // checks below expect.
        list.InsertItem(i, QString::number(i * 0.5, 'f', 1), i % 2 == 0);
        list.SetItemText(i, 1, QStringLiteral("a%1").arg(i));
        list.SetItemText(i, 2, QStringLiteral("b%1").arg(i));
    }
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(1, 0), "0.5");
    EXPECT_EQ(list.GetItemText(2, 2), "b2");
    // A row that does not exist reads as empty text, not as an error.
    EXPECT_EQ(list.GetItemText(7, 0), "");
    list.SetItemText(0, 9, QStringLiteral("x"));  // no such column: ignored
    EXPECT_TRUE(list.IsItemSelected(0));
    EXPECT_FALSE(list.IsItemSelected(1));
    EXPECT_TRUE(list.IsItemSelected(2));
}

// A table of `rows` x `columns` cells "r,c" that counts the texts it is asked for.
class CountingModel : public QAbstractTableModel {
public:
    CountingModel(int rows, int columns) : m_rows(rows), m_columns(columns) {}
    // A valid parent gets no rows, which keeps the model a flat table.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_columns; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole) {
            return {};
        }
        // Only display requests are counted, so the count measures how many cell texts the view
        // asked for.
        ++asked;
        return QStringLiteral("%1,%2").arg(index.row()).arg(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
            return {};
        }
        return QStringLiteral("col %1").arg(section);
    }
    // Mutable because data() is const, yet it must still count.
    mutable long long asked = 0;

private:
    int m_rows;
    int m_columns;
};

class ListViewOfAModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ten to the ninth cells in total. The list takes ownership, and the raw pointer stays
        // behind only to read the counter.
        auto owned = std::make_unique<CountingModel>(1000000, 1000);
        model = owned.get();
        list.SetModel(std::move(owned));
        // The program's selection is every even row, given as a rule rather than stored row by
        // row.
        list.SetRowsSelected([](int row) { return row % 2 == 0; });
        list.resize(300, 200);
        list.show();
        // Waiting for exposure makes the painting and grabs below see a drawn view.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }
    // The colour at the middle of row `row`'s first cell.
    QRgb RowColor(int row)
    {
        const QRect cell = list.visualRect(list.model()->index(row, 0));
        // A fresh grab of the viewport, sampled three pixels above the cell's centre, reflects the
        // current painting rather than a cached image.
        return list.viewport()->grab().toImage().pixel(cell.center().x(), cell.center().y() - 3);
    }

    ListView list{true};
    CountingModel* model = nullptr;
};

TEST_F(ListViewOfAModel, AsksOnlyForTheCellsItDraws)
{
    // Grabbing forces a paint, so the requests for the visible cells are already counted before
    // the checks.
    list.viewport()->grab();
    EXPECT_EQ(list.GetItemCount(), 1000000);
    EXPECT_EQ(list.GetColumnCount(), 1000);
    EXPECT_EQ(list.ColumnHeader(2), "col 2");
    EXPECT_EQ(list.GetItemText(999999, 999), "999999,999");
    EXPECT_LT(model->asked, 10000) << "of 10^9 cells";
    // The list already shows a model, so the row is not added and the count stays at a million.
    list.InsertItem(0, QStringLiteral("own row"));  // the model's rows are the model's
    EXPECT_EQ(list.GetItemCount(), 1000000);
}

TEST_F(ListViewOfAModel, ShowsTheProgramsSelectionUntilTheUserSelects)
{
    EXPECT_TRUE(list.IsItemSelected(0));
    EXPECT_FALSE(list.IsItemSelected(1));
    EXPECT_TRUE(list.IsItemSelected(999998));
    EXPECT_FALSE(list.IsItemSelected(1000000)) << "no such row";
    const QRgb base = list.palette().color(QPalette::Active, QPalette::Base).rgb();
    const QRgb highlight = list.palette().color(QPalette::Active, QPalette::Highlight).rgb();
    // Row 0 is both selected and current, so only its difference from the base colour is checked,
    // not an exact highlight.
    EXPECT_NE(RowColor(0), base) << "selected, and the current row";
    EXPECT_EQ(RowColor(1), base);
    EXPECT_EQ(RowColor(2), highlight);

    // A click selects one row, as in any single-selection list.
    const QRect fourth = list.visualRect(list.model()->index(3, 0));
    // A click replaces the program's rule-based selection with a single row, which turns rows 0
    // and 2 back to the base colour.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, fourth.center());
    EXPECT_FALSE(list.IsItemSelected(0));
    EXPECT_FALSE(list.IsItemSelected(2));
    EXPECT_TRUE(list.IsItemSelected(3));
    EXPECT_EQ(RowColor(0), base);
    EXPECT_EQ(RowColor(2), base);
    EXPECT_NE(RowColor(3), base);
}

TEST(DrawingArea, ShowsThePictureItIsGiven)
{
    DrawingArea area(false);
    area.resize(20, 10);
    QPixmap picture(20, 10);
    picture.fill(Qt::yellow);
    area.SetPicture(picture);
    EXPECT_EQ(area.grab().toImage().pixel(5, 5), QColor(Qt::yellow).rgb());
}

TEST(Resources, BitmapsAndIconsByIdAtTheirNominalSize)
{
    // The test expects resource 9001 to be 30 by 20 with red at its centre, and id 1 to load
    // nothing.
    const QPixmap bitmap = LoadBitmap(9001);
    ASSERT_FALSE(bitmap.isNull());
    EXPECT_EQ(bitmap.size(), QSize(30, 20));
    EXPECT_EQ(bitmap.toImage().pixel(15, 10), QColor(Qt::red).rgb());
    EXPECT_TRUE(LoadBitmap(1).isNull()) << "no such resource";
    EXPECT_EQ(LoadIconPixmap(9002).size(), QSize(32, 32));
    EXPECT_FALSE(LoadIcon(9002).isNull());
    EXPECT_TRUE(LoadIcon(1).isNull());
}

TEST(Resources, PictureControlTakesTheBitmapsSizeOrStaysEmpty)
{
    DialogTemplate t;
    t.cx = 100;
    t.cy = 60;
    t.controls = {
        {111, ControlKind::Picture, QString(), 5, 5, 45, 28, 0, 9001},
        {112, ControlKind::Picture, QString(), 55, 5, 40, 20, 0, 4711},
        {113, ControlKind::Icon, QString(), 5, 40, 21, 20, 0, 9002},
        {114, ControlKind::MfcButton, QStringLiteral("With icon"), 40, 40, 55, 16, 0, 9002, QStringLiteral("tip")},
    };
    Dialog dlg(t);
    ASSERT_TRUE(dlg.Create());
    auto* picture = dlg.Item<QLabel>(111);
    // The picture takes the bitmap's own 30 by 20 size in place of its template rectangle, but
    // keeps the template's top-left.
    EXPECT_EQ(picture->size(), QSize(30, 20));
    EXPECT_EQ(picture->pos(), dlg.MapDialogRect(QRect(5, 5, 1, 1)).topLeft());
    auto* missing = dlg.Item<QLabel>(112);
    EXPECT_TRUE(missing->pixmap().isNull());
    EXPECT_EQ(missing->size(), dlg.MapDialogRect(QRect(55, 5, 40, 20)).size());
    EXPECT_EQ(dlg.Item<QLabel>(113)->size(), QSize(32, 32));
    auto* button = dlg.Item<QPushButton>(114);
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_EQ(button->iconSize(), QSize(32, 32));
    EXPECT_EQ(button->toolTip(), "tip");
    dlg.DestroyWindow();
}

// ---- pictures at the pixel density of their screen -------------------------------

// Test drawing 9003 is 4 by 4 pixels, white with a black bar half a pixel
// wide at x = 1. Drawn for `ratio` device pixels to a pixel, each device
// column is as dark as the bar covers it: at 2 the bar fills column 2 and
// leaves 3 white, where the drawing at 1 scaled up would grey both.
::testing::AssertionResult ShowsTheBarSharp(const QImage& image, qreal ratio)
{
    // Expected device size: 4 pixels times the ratio, for example 8 by 8 at ratio 2.
    const QSize pixels = QSize(4, 4) * ratio;
    if (image.size() != pixels) {
        return ::testing::AssertionFailure() << image.width() << "x" << image.height() << " device pixels, not "
                                             << pixels.width() << "x" << pixels.height();
    }
    for (int x = 0; x < pixels.width(); ++x) {
        // Device column x spans [x/r, (x+1)/r] in picture pixels, and covered is its overlap with
        // the bar [1, 1.5], capped at one device column. At r = 2, column 2 overlaps 0.5 and
        // expects 0, while column 3 overlaps nothing and expects 255. At r = 1, column 1 overlaps
        // 0.5 and expects 128. At r = 3, column 4 overlaps 1/6 and expects 128.
        const double covered = std::clamp(std::min((x + 1) / ratio, 1.5) - std::max(x / ratio, 1.0), 0.0, 1.0 / ratio);
        const int expected = qRound(255 * (1 - covered * ratio));
        // Only the red channel is read, because the expected values are greys between white and
        // black. It is sampled on the middle device row.
        const int shown = qRed(image.pixel(x, pixels.height() / 2));
        // A tolerance of 40 allows for filtering while still telling a sharp bar from a greyed
        // one.
        if (std::abs(shown - expected) > 40) {
            return ::testing::AssertionFailure()
                   << "device column " << x << " is " << shown << ", not about " << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(PictureDensity, BitmapsAndIconsAreDrawnForTheRatioNotScaledUp)
{
    for (const qreal ratio : {1.0, 2.0, 3.0}) {
        const QPixmap bitmap = LoadBitmap(9003, ratio);
        EXPECT_EQ(bitmap.devicePixelRatio(), ratio);
        // Drawing at a higher ratio adds device pixels but keeps the picture 4 by 4 on the screen.
        EXPECT_EQ(bitmap.deviceIndependentSize().toSize(), QSize(4, 4)) << "the same size on the screen";
        EXPECT_TRUE(ShowsTheBarSharp(bitmap.toImage(), ratio)) << "ratio " << ratio;
        EXPECT_TRUE(ShowsTheBarSharp(LoadBitmapIcon(9003).pixmap(QSize(4, 4), ratio).toImage(), ratio))
            << "ratio " << ratio;
        EXPECT_EQ(LoadIconPixmap(9002, 32, ratio).size(), QSize(32, 32) * ratio);
        EXPECT_EQ(LoadIcon(9002).pixmap(QSize(32, 32), ratio).size(), QSize(32, 32) * ratio);
    }
    // The icon offers only the bitmap's own size and draws it for each ratio on request.
    EXPECT_EQ(LoadBitmapIcon(9003).availableSizes(), QList<QSize>{QSize(4, 4)}) << "the bitmap's own size";
    EXPECT_TRUE(LoadBitmapIcon(1).isNull());
}

// A picture control, an icon control and a bitmap button show their pictures
// drawn for the density of the screen their window is on: where it opens,
// and after it moved to a screen of another density and back.
TEST(PictureDensity, ControlsFollowTheDensityOfTheirScreen)
{
    DialogTemplate t;
    t.cx = 100;
    t.cy = 60;
    t.controls = {
        {111, ControlKind::Picture, QString(), 5, 5, 45, 28, 0, 9003},
        {113, ControlKind::Icon, QString(), 5, 40, 21, 20, 0, 9002},
        {114, ControlKind::PushButton, QString(), 55, 5, 40, 20, cs::kBitmap, 9003},
    };
    Dialog dlg(t);
    ASSERT_TRUE(dlg.Create());
    dlg.ShowWindow(ShowCommand::Show);
    auto* picture = dlg.Item<QLabel>(111);
    auto* icon = dlg.Item<QLabel>(113);
    auto* button = dlg.Item<QPushButton>(114);
    // The ratio is read from the dialog on each call, so the same checks follow the window onto
    // another screen.
    const auto expectSharp = [&](const char* where) {
        const qreal ratio = dlg.devicePixelRatioF();
        EXPECT_TRUE(ShowsTheBarSharp(picture->grab().toImage(), ratio)) << where << ", ratio " << ratio;
        EXPECT_EQ(picture->pixmap().size(), QSize(4, 4) * ratio) << where << ": drawn for this density";
        EXPECT_EQ(picture->size(), QSize(4, 4)) << where;
        EXPECT_EQ(icon->grab().size(), QSize(32, 32) * ratio) << where;
        EXPECT_EQ(icon->pixmap().size(), QSize(32, 32) * ratio) << where;
        EXPECT_EQ(button->iconSize(), QSize(4, 4)) << where;
        EXPECT_TRUE(ShowsTheBarSharp(button->icon().pixmap(button->iconSize(), ratio).toImage(), ratio)) << where;
    };
    expectSharp("where it opened");
    // The move checks run only where two screens of different densities exist; elsewhere only the
    // opening check runs.
    if (test::TwoDensities()) {
        QScreen* home = dlg.screen();
        QScreen* other = test::ScreenOfOtherDensity(dlg);
        ASSERT_NE(other, nullptr);
        ASSERT_TRUE(test::MoveOnto(dlg, other));
        expectSharp("on the other screen");
        ASSERT_TRUE(test::MoveOnto(dlg, home));
        expectSharp("back");
    }
    dlg.DestroyWindow();
}

}  // namespace
}  // namespace dlgkit
