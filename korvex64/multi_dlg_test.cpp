/*
 * Tests the tables window, mostly against a fake element dialog whose snapshot each test builds by
 * hand, and last against the real element dialog. The fixture puts a snapshot into the fake owner,
 * then calls Create and ShowWindow on a CMultiDlg bound to it; the window copies the snapshot
 * pointer while it opens, so the owner must be set first. The lists are reached through the ids in
 * kTableLists and kTableTitles. The tests check titles per type, cell text as value times Md,
 * column widths, which keys close the window, its size and resizing, the row labels kept in view
 * while scrolling sideways, and that windows share one snapshot.
 */
#include "korvex64/multi_dlg.h"

#include "korvex64/element_test_util.h"

#include "korvex64/field_table_model.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

namespace korvex64 {
namespace {

using test::AxialRing;
using test::ElementWindowsTest;
using test::ListTexts;

// An element dialog whose results the test sets; its window is never built.
class FakeElementDlg : public CEType1Dlg {
public:
    FakeElementDlg() : CEType1Dlg(nullptr) {}
    // Replaces the owner's result state: the type code goes through ElementTypeOfCode, the
    // material is fixed at 7, and the tables become a new shared const snapshot. Call it before
    // Create, because an open window never reads the owner again.
    void Set(int type, korvex::FieldTableSet results)
    {
        m_nType = korvex::ElementTypeOfCode(type);
        m_nMaterial = 7;
        m_snapshot = std::make_shared<const korvex::FieldTableSet>(std::move(results));
    }
};

// Marks the missing cell; the list shows it as "nan", since NaN times Md stays NaN.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Three first-axis values (0, 2, 1e10) and two second-axis values (0.5,
// 1.25), in tables allocated one larger on each axis. Table k holds
// (k + 1) * (0.25 + i + j / 4) at first-axis index i, second-axis index j;
// the first table has no value at i = 1, j = 0.
korvex::FieldTableSet Tables(bool third)
{
    korvex::FieldTableSet t;
    t.nAlloc1 = 4;
    // The second-axis allocation of 3 is the stride of the flat tables, so cell (i, j) sits at i *
    // 3 + j. Only nAxis1 x nAxis2 of them show.
    t.nAlloc2 = 3;
    t.nAxis1 = 3;
    t.nAxis2 = 2;
    // Each last value of 99 lies past nAxis1 or nAxis2 and must never appear as a header or row
    // label.
    t.pAxis1 = {0.0f, 2.0f, 1.0e10f, 99.0f};
    t.pAxis2 = {0.5f, 1.25f, 99.0f};
    korvex::TableValues* tables[3] = {&t.pHrData, &t.pHzData, &t.pHfiData};
    for (int k = 0; k < (third ? 3 : 2); ++k) {
        // Twelve cells (4 x 3), all -1 at first, so a padding cell that leaked into a list would
        // show as -1000.
        tables[k]->assign(12, -1.0f);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 2; ++j) {
                (*tables[k])[static_cast<std::size_t>(i * 3 + j)] =
                    static_cast<float>(k + 1) * (0.25f + static_cast<float>(i) + static_cast<float>(j) / 4.0f);
            }
        }
    }
    // Index 3 = i 1, j 0 under the stride of 3, so the first table's "2.0" column has no value in
    // row "0.5".
    t.pHrData[3] = kNaN;
    // Worked example: table 0 at i 2, j 0 holds 2.25, shown as 2250.000000; table 1 doubles that,
    // to 4500.000000.
    t.Md = 1000.0f;
    t.N = 0.5f;
    return t;
}

class TablesWindowTest : public ::testing::Test {
protected:
    void Open(int type)
    {
        // Types above 2 get a third table, matching the three-list rows of TitleCase.
        owner.Set(type, Tables(type > 2));
        ASSERT_TRUE(dlg.Create());
        dlg.ShowWindow(dlgkit::ShowCommand::ShowNormal);
    }
    // Runs after every test, including those that have already closed the window.
    void TearDown() override { dlg.DestroyWindow(); }
    dlgkit::ListView* List(int k) { return dlg.Item<dlgkit::ListView>(kTableLists[k]); }

    FakeElementDlg owner;
    // Declared after owner, so it is built after its owner and destroyed before it.
    CMultiDlg dlg{&owner};
};

struct TitleCase {
    int type;
    const char* titles[3];  // third: nullptr when the list is hidden
    const char* corner;
};

// Lets gtest name a failing case by its type alone, not by dumping the struct's bytes.
void PrintTo(const TitleCase& c, std::ostream* os)
{
    *os << "type " << c.type;
}

class TablesWindowTitles : public TablesWindowTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TablesWindowTitles, FollowTheType)
{
    const TitleCase& c = GetParam();
    Open(c.type);
    EXPECT_EQ(dlg.GetWindowText(), "Tables");
    // A null third title marks the types that show two lists.
    const int lists = c.titles[2] != nullptr ? 3 : 2;
    EXPECT_EQ(dlg.IsItemVisible(kTableLists[2]), lists == 3);
    EXPECT_EQ(dlg.IsItemVisible(kTableTitles[2]), lists == 3);
    for (int k = 0; k < lists; ++k) {
        EXPECT_EQ(dlg.GetDlgItemText(kTableTitles[k]), c.titles[k]);
        ASSERT_EQ(List(k)->GetColumnCount(), 4) << "the corner column and one per first-axis value";
        EXPECT_EQ(List(k)->ColumnHeader(0), c.corner);
        // Two rows, one per second-axis value; the padding row of the allocation is not listed.
        EXPECT_EQ(List(k)->GetItemCount(), 2);
    }
    if (lists == 2) {
        // The hidden list is never filled.
        EXPECT_EQ(List(2)->GetColumnCount(), 0) << "the hidden list stays empty";
    }
}

// Types 4 and 6 label their axes X and Y; the rest use R and Z. The lambda names each case, for
// example "Type3".
INSTANTIATE_TEST_SUITE_P(Types, TablesWindowTitles,
                         ::testing::Values(TitleCase{1, {"Hr field", "Hz field", nullptr}, "Z \\ R"},
                                           TitleCase{2, {"Hr field", "Hz field", nullptr}, "Z \\ R"},
                                           TitleCase{3, {"Hr field", "Hz field", "H_fi field"}, "Z \\ R"},
                                           TitleCase{4, {"Hx field", "Hy field", "Hz field"}, "Y \\ X"},
                                           TitleCase{5, {"Hr field", "Hz field", "H_fi field"}, "Z \\ R"},
                                           TitleCase{6, {"Hx field", "Hy field", "Hz field"}, "Y \\ X"}),
                         [](const auto& info) { return "Type" + std::to_string(info.param.type); });

TEST_F(TablesWindowTest, CellsAreTheTableValuesTimesMd)
{
    Open(3);
    using Rows = std::vector<QStringList>;
    // ListTexts puts the header first. The row label 1.25 prints with one decimal as "1.2", and
    // the header 1e10 prints in exponent form.
    EXPECT_EQ(ListTexts(List(0)), (Rows{{"Z \\ R", "0.0", "2.0", "1.00000e+10"},
                                        {"0.5", "250.000000", "nan", "2250.000000"},
                                        {"1.2", "500.000000", "1500.000000", "2500.000000"}}));
    EXPECT_EQ(ListTexts(List(1)), (Rows{{"Z \\ R", "0.0", "2.0", "1.00000e+10"},
                                        {"0.5", "500.000000", "2500.000000", "4500.000000"},
                                        {"1.2", "1000.000000", "3000.000000", "5000.000000"}}));
    // Only the third table's second row is checked: (3) x (0.5, 1.5, 2.5) x 1000.
    EXPECT_EQ(ListTexts(List(2))[2], (QStringList{"1.2", "1500.000000", "4500.000000", "7500.000000"}));
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(List(k)->IsItemSelected(0)) << "even rows are inserted selected";
        EXPECT_FALSE(List(k)->IsItemSelected(1));
        // Every cell of this table fits 80 template units, so no column widens.
        EXPECT_EQ(List(k)->columnWidth(1), dlgkit::TemplatePixelsX(80, dlg.GetBaseUnits()))
            << "80 pixels of the template's font, where the texts fit";
    }

    // Ctrl+C copies the cell the user clicked.
    const QRect cell = List(0)->visualRect(List(0)->model()->index(1, 2));
    QTest::mouseClick(List(0)->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::keyClick(List(0), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "1500.000000");
}

// One row of three columns whose products with Md = 1000 are ordinary, the
// largest a float holds, a large negative one, and beyond a float (no value)
// beside a negative zero.
korvex::FieldTableSet WideTables()
{
    korvex::FieldTableSet t;
    t.nAlloc1 = t.nAxis1 = 4;
    // The stride here is 2, so cell (i, j) is at i * 2 + j.
    t.nAlloc2 = t.nAxis2 = 2;
    t.pAxis1 = {0.0f, -12345678.0f, 2.0f, 3.0f};
    t.pAxis2 = {-0.0f, 1.0f};
    // Per column, times Md: 250 and 500; 3.4e38 and 1000; -1e33 and 0; 1e39, past a float's range,
    // and -0.
    t.pHrData = {0.25f, 0.5f, 3.4e35f, 1.0f, -1.0e30f, 0.0f, 1.0e36f, -0.0f};
    t.pHzData = t.pHrData;
    t.Md = 1000.0f;
    return t;
}

TEST_F(TablesWindowTest, ColumnsWidenForTheirWidestCellOnly)
{
    // Type 1, so only the first two lists are filled; both get the same cells.
    owner.Set(1, WideTables());
    ASSERT_TRUE(dlg.Create());
    dlg.ShowWindow(dlgkit::ShowCommand::ShowNormal);
    const int base = dlgkit::TemplatePixelsX(80, dlg.GetBaseUnits());
    for (int k = 0; k < 2; ++k) {
        test::ExpectCellsFit(List(k), base, "list " + std::to_string(k));
        EXPECT_EQ(List(k)->columnWidth(0), base) << "the row labels";
        EXPECT_EQ(List(k)->columnWidth(1), base);
        // Column 2 (first-axis -12345678) holds 3.4e38 and must widen.
        EXPECT_GT(List(k)->columnWidth(2), base) << List(k)->GetItemText(0, 2).toStdString();
        // Column 3 widens for -1e33 and for nothing else in it.
        EXPECT_GT(List(k)->columnWidth(3), base) << List(k)->GetItemText(0, 3).toStdString();
        // The second-axis value -0.0 keeps its sign in the row label.
        EXPECT_EQ(List(k)->GetItemText(0, 0), "-0.0");
        // Row 1, column 4 is -0 x 1000, which still prints with its sign.
        EXPECT_EQ(List(k)->GetItemText(1, 4), "-0.000000");
    }
}

TEST_F(TablesWindowTest, ATableOfManyColumnsGivesThemAllTheWidthOfItsWidestCell)
{
    // 20 001 columns of two rows; one cell far wider than the others.
    korvex::FieldTableSet t;
    // 20 001 first-axis values and 2 rows, so the list has 20 002 columns counting the row labels.
    t.nAlloc1 = t.nAxis1 = 20001;
    t.nAlloc2 = t.nAxis2 = 2;
    t.pAxis1.resize(20001);
    for (int k = 0; k < 20001; ++k) {
        // The axis values come from korvex::GridValue with these arguments.
        t.pAxis1[static_cast<std::size_t>(k)] = korvex::GridValue(-1.0f, 0.0001f, k);
    }
    t.pAxis2 = {0.0f, 1.0f};
    t.pHrData.assign(40002, 0.25f);
    // Index 12345 = 6172 * 2 + 1, so one cell in column 6173, row 1, becomes -3e33, far wider than
    // 0.25 x 1000.
    t.pHrData[12345] = -3.0e30f;
    t.pHzData = t.pHrData;
    t.Md = 1000.0f;
    owner.Set(1, std::move(t));
    ASSERT_TRUE(dlg.Create());
    const int base = dlgkit::TemplatePixelsX(80, dlg.GetBaseUnits());
    test::ExpectCellsFit(List(0), base, "many columns");
    // Columns 1 and 20001 are far from the wide cell, yet both must take its width.
    const int wide = List(0)->columnWidth(1);
    EXPECT_GT(wide, 2 * base);
    EXPECT_EQ(List(0)->columnWidth(20001), wide);
    // Only the data columns share the widest width; the label column keeps its own.
    EXPECT_EQ(List(0)->columnWidth(0), base) << "the row labels have their own";
}

TEST_F(TablesWindowTest, OkEscAndTheCloseBoxCloseButEnterDoesNot)
{
    Open(1);
    List(0)->setFocus();
    // Return goes to the list; OnOK does nothing, so the window stays open and visible.
    QTest::keyClick(List(0), Qt::Key_Return);
    EXPECT_TRUE(dlg.IsWindow());
    EXPECT_TRUE(dlg.isVisible());
    // The button with the cancel id is the one the window's own comment calls "OK"; clicking it
    // destroys the window.
    QTest::mouseClick(dlg.GetDlgItem(dlgkit::kIdCancel), Qt::LeftButton);
    EXPECT_FALSE(dlg.IsWindow());

    for (int way = 0; way < 2; ++way) {
        // Each way uses a fresh window on the same owner, because the first one is gone.
        CMultiDlg other(&owner);
        ASSERT_TRUE(other.Create());
        other.ShowWindow(dlgkit::ShowCommand::Show);
        if (way == 0) {
            QTest::keyClick(&other, Qt::Key_Escape);
        } else {
            other.close();
        }
        EXPECT_FALSE(other.IsWindow());
    }
}

// ------------------------------------------------------------ size and layout

// The window's client area from its template, in this desktop's font.
QSize TemplateClient(const CMultiDlg& dlg)
{
    // Converts the template's dialog units to pixels with this window's base units.
    return dlgkit::LayoutOf(CMultiDlg::Template(), dlg.GetBaseUnits()).client;
}

TEST_F(TablesWindowTest, OpensAtTheTemplatesSizeOrTheScreensFreeAreaWhicheverIsSmaller)
{
    Open(3);
    // The screen's free area excludes what the desktop reserves.
    const QRect area = dlg.screen()->availableGeometry();
    const QRect frame = dlg.frameGeometry();
    const QSize opened = TemplateClient(dlg);
    // The offscreen screen is narrower than the template: the width is the
    // screen's, less the frame, the height (less than the screen's) the
    // template's.
    ASSERT_GT(opened.width(), area.width());
    // Frame height minus widget height is the height the title bar and borders add.
    ASSERT_LT(opened.height() + frame.height() - dlg.height(), area.height());
    // The client area is the template's, capped at the free area less the frame's thickness on
    // each axis.
    EXPECT_EQ(dlg.size(), opened.boundedTo(area.size() - (frame.size() - dlg.size())));
    EXPECT_TRUE(area.contains(frame)) << "the whole window is on the screen";
    // The minimum size never exceeds the size the window opened at, so the opening size is a legal
    // one.
    EXPECT_LE(dlg.minimumWidth(), dlg.width());
    EXPECT_LE(dlg.minimumHeight(), dlg.height());
}

struct ResizeCase {
    int type;
    // Both fields are factors of the template's client size, not pixels; 0.1 tests the minimum
    // size.
    double width;  // of the template's client area
    double height;
};

void PrintTo(const ResizeCase& c, std::ostream* os)
{
    *os << "type " << c.type << " at " << c.width << " x " << c.height;
}

class TablesWindowResize : public TablesWindowTest, public ::testing::WithParamInterface<ResizeCase> {};

// Resized, the window keeps every control inside it and apart from the
// others; the lists take what the window gains or loses, their titles stay
// centred above them and the buttons in the bottom right corner.
TEST_P(TablesWindowResize, TheListsTakeTheRoom)
{
    const ResizeCase& c = GetParam();
    Open(c.type);
    const int lists = c.type > 2 ? 3 : 2;
    const auto at = [&](int id) { return dlg.GetDlgItem(id)->geometry(); };
    // Distances to the right and bottom edges, and the lists' widths, as the window opened.
    const QSize before = dlg.size();
    // Distance from the window's bottom-right corner to a control's bottom-right corner; it stays
    // fixed for anything anchored to that corner.
    const auto fromCorner = [&](const QRect& r) { return QPoint(dlg.width(), dlg.height()) - r.bottomRight(); };
    const QPoint okFromCorner = fromCorner(at(dlgkit::kIdCancel));
    const QPoint rightListFromCorner = fromCorner(at(kTableLists[1]));
    // The lowest list is the third one when there are three, otherwise the first.
    const QPoint lowestListFromCorner = fromCorner(at(kTableLists[lists == 3 ? 2 : 0]));
    const QPoint leftListAt = at(kTableLists[0]).topLeft();
    const int listsWide = at(kTableLists[0]).width() + at(kTableLists[1]).width();
    int titleOffCentre[3] = {};
    for (int k = 0; k < lists; ++k) {
        // The title's offset from its list's centre is kept, so the comparison later allows a
        // rounding step of 1.
        titleOffCentre[k] = at(kTableTitles[k]).center().x() - at(kTableLists[k]).center().x();
    }

    const QSize opened = TemplateClient(dlg);
    // For example, a 600 x 400 template client at 1.5 x 1.8 asks for 900 x 720.
    const QSize wanted(static_cast<int>(opened.width() * c.width), static_cast<int>(opened.height() * c.height));
    dlg.resize(wanted);
    // Lets the resize event lay the controls out before they are measured.
    QCoreApplication::processEvents();
    // Requests below the minimum, such as 0.1 x 0.1, end at the minimum size.
    EXPECT_EQ(dlg.size(), wanted.expandedTo(dlg.minimumSize()));
    EXPECT_GE(dlg.width() * 2, opened.width()) << "no narrower than half the template";
    EXPECT_GE(dlg.height() * 2, opened.height()) << "no lower than half the template";

    std::vector<int> shown = {dlgkit::kIdCancel, IDC_TABLES_HELP};
    for (int k = 0; k < lists; ++k) {
        shown.push_back(kTableLists[k]);
        shown.push_back(kTableTitles[k]);
    }
    for (std::size_t a = 0; a < shown.size(); ++a) {
        EXPECT_TRUE(dlg.rect().contains(at(shown[a]))) << "control " << shown[a];
        for (std::size_t b = a + 1; b < shown.size(); ++b) {
            // No two shown controls may overlap at any size, the minimum included.
            EXPECT_FALSE(at(shown[a]).intersects(at(shown[b]))) << shown[a] << " and " << shown[b];
        }
    }
    EXPECT_EQ(fromCorner(at(dlgkit::kIdCancel)), okFromCorner);
    // The right list keeps its right margin and the lowest list its bottom margin.
    EXPECT_EQ(fromCorner(at(kTableLists[1])).x(), rightListFromCorner.x());
    EXPECT_EQ(fromCorner(at(kTableLists[lists == 3 ? 2 : 0])).y(), lowestListFromCorner.y());
    EXPECT_EQ(at(kTableLists[0]).topLeft(), leftListAt);
    // The two lists share exactly what the window gained in width: 100 pixels more width adds 100
    // to their sum, about 50 each, by the next check.
    EXPECT_EQ(at(kTableLists[0]).width() + at(kTableLists[1]).width(), listsWide + dlg.width() - before.width());
    EXPECT_NEAR(at(kTableLists[0]).width(), at(kTableLists[1]).width(), 1);
    EXPECT_EQ(at(kTableLists[1]).height(), at(kTableLists[0]).height());
    if (lists == 3) {
        EXPECT_NEAR(at(kTableLists[0]).height(), at(kTableLists[2]).height(), 1);
        EXPECT_EQ(at(kTableLists[2]).width(), at(kTableLists[0]).width());
    } else {
        // With no third list, the upper lists fill the height down to the buttons.
        EXPECT_GT(at(kTableLists[0]).height(), dlg.height() * 2 / 3) << "two lists run down to the buttons";
    }
    for (int k = 0; k < lists; ++k) {
        const QRect title = at(kTableTitles[k]);
        const QRect list = at(kTableLists[k]);
        EXPECT_NEAR(title.center().x() - list.center().x(), titleOffCentre[k], 1) << "title " << k;
        // A title ends at or above the top of its list.
        EXPECT_LE(title.bottom(), list.top()) << "title " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TablesWindowResize,
                         ::testing::Values(ResizeCase{1, 1.0, 1.0}, ResizeCase{1, 1.5, 1.8}, ResizeCase{1, 0.6, 0.55},
                                           ResizeCase{3, 1.0, 1.0}, ResizeCase{3, 1.5, 1.8}, ResizeCase{3, 0.6, 0.55},
                                           ResizeCase{3, 0.1, 0.1}, ResizeCase{4, 2.0, 0.7}));

// ------------------------------------------------------------ the row labels in view

// `columns` first-axis values 0, 0.5, 1 ..., `rows` second-axis values 0, 0.5,
// 1 ...; each cell the column's number per unit magnetization.
korvex::FieldTableSet WideTable(int columns, int rows)
{
    korvex::FieldTableSet t;
    // Here the stride is rows, so cell (i, j) is at i * rows + j, the order of the push_back calls
    // below.
    t.nAlloc1 = t.nAxis1 = columns;
    t.nAlloc2 = t.nAxis2 = rows;
    for (int i = 0; i < columns; ++i) {
        t.pAxis1.push_back(0.5f * static_cast<float>(i));
        for (int j = 0; j < rows; ++j) {
            t.pHrData.push_back(static_cast<float>(i));
        }
    }
    for (int j = 0; j < rows; ++j) {
        t.pAxis2.push_back(0.5f * static_cast<float>(j));
    }
    t.pHzData = t.pHrData;
    // With Md of 1, each cell shows its column's index, so a column can be recognised by its text.
    t.Md = 1.0f;
    return t;
}

// Two pictures of one size alike to the eye: no colour of a pixel more than
// 2 of 255 apart (a rounded corner's smoothing may differ by one).
::testing::AssertionResult LookAlike(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) {
        return ::testing::AssertionFailure() << "sizes differ";
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // Only red, green and blue are compared; alpha is not.
            if (std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2 ||
                std::abs(qBlue(p) - qBlue(q)) > 2) {
                return ::testing::AssertionFailure()
                       << "at (" << x << ", " << y << "): " << std::hex << p << " and " << q;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// A table of 1001 columns and more rows than the list shows.
class TablesWindowWide : public TablesWindowTest {
protected:
    void SetUp() override
    {
        // 60 rows is more than the list shows, so the vertical scroll bar has room to move.
        owner.Set(1, WideTable(1001, 60));
        ASSERT_TRUE(dlg.Create());
        dlg.ShowWindow(dlgkit::ShowCommand::ShowNormal);
        // Waits until the window is exposed, so grab renders real pixels.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        list = List(0);
        bar = list->horizontalScrollBar();
    }
    // The list's first column where it shows on the screen: its header and
    // the rows in view.
    QImage FirstColumn() const
    {
        // Lets pending scroll repaints finish before the grab.
        QCoreApplication::processEvents();
        const QRect rows = list->viewport()->geometry();
        const int top = list->header()->geometry().top();
        // Grabs in the list's coordinates from the header's top down to the viewport's bottom, one
        // label column wide.
        return list->grab(QRect(rows.left(), top, list->columnWidth(0), rows.bottom() + 1 - top)).toImage();
    }
    // The cell is in the list's view, clear of the first column's place.
    bool ClearInView(int row, int column) const
    {
        // visualRect is in viewport coordinates, so a left edge at or past the label column's
        // width means the cell is not under the labels.
        const QRect cell = list->visualRect(list->model()->index(row, column));
        return cell.left() >= list->columnWidth(0) && cell.right() < list->viewport()->width() && cell.top() >= 0 &&
               cell.bottom() < list->viewport()->height();
    }
    // The widget a person's click or wheel at `at` (the list's coordinates) meets.
    QWidget* Under(QPoint at) const { return list->childAt(at); }
    // The middle of row `row`'s label, as the list shows it, in the list's coordinates.
    QPoint Label(int row) const
    {
        const QRect rows = list->viewport()->geometry();
        // rowViewportPosition is in viewport coordinates; adding the viewport's top, below the
        // header, gives list coordinates.
        return {rows.left() + list->columnWidth(0) / 2,
                rows.top() + list->rowViewportPosition(row) + list->rowHeight(row) / 2};
    }
    dlgkit::ListView* list = nullptr;
    QScrollBar* bar = nullptr;
};

TEST_F(TablesWindowWide, TheRowLabelsStayInViewWithTheLastColumn)
{
    const QImage unscrolled = FirstColumn();
    // 1001 data columns plus the label column.
    ASSERT_EQ(list->GetColumnCount(), 1002);
    // The user drags the scroll bar to its end.
    bar->setValue(bar->maximum());
    EXPECT_TRUE(ClearInView(0, 1001)) << "the last column";
    // Once scrolled to the end, column 1 is hidden under the labels or out of view.
    EXPECT_FALSE(ClearInView(0, 1));
    EXPECT_TRUE(LookAlike(FirstColumn(), unscrolled))
        << "the header, the labels and the rows shown selected, as before";
}

TEST_F(TablesWindowWide, TheKeysNeverLeaveTheCurrentCellUnderTheLabels)
{
    const QRect cell = list->visualRect(list->model()->index(1, 2));
    // Makes row 1, column 2 current; the user's selection then replaces row 0's.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    const QImage unscrolled = FirstColumn();
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(list->currentIndex().column(), 1001);
    EXPECT_TRUE(ClearInView(1, 1001));
    EXPECT_TRUE(LookAlike(FirstColumn(), unscrolled)) << "the user's selected row, as before";
    for (int column = 1000; column > 990; --column) {
        // Each Left step scrolls as needed so the new current cell stays clear of the labels.
        QTest::keyClick(list, Qt::Key_Left);
        EXPECT_TRUE(ClearInView(1, column)) << "column " << column;
    }
    QTest::keyClick(list, Qt::Key_Home);
    EXPECT_EQ(list->currentIndex().column(), 0);
    // Home returns to the label column and scrolls all the way back.
    EXPECT_EQ(bar->value(), bar->minimum());
}

TEST_F(TablesWindowWide, AClickOnALabelSelectsItsRowWhereTheListIsScrolled)
{
    bar->setValue(bar->maximum());
    const int scrolled = bar->value();
    const QPoint label = Label(3);
    QWidget* under = Under(label);
    ASSERT_NE(under, list->viewport()) << "the labels lie over the list's cells";
    // Clicks the label itself, in the coordinates of the widget that lies over the cells.
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(list, label));
    EXPECT_TRUE(list->IsItemSelected(3));
    EXPECT_FALSE(list->IsItemSelected(0)) << "the user's selection replaces the program's";
    // Selecting through a label does not scroll sideways.
    EXPECT_EQ(bar->value(), scrolled);
    // The click leaves the keyboard focus on the list, so Ctrl+C below acts on it.
    EXPECT_TRUE(list->hasFocus());

    // The labels show the user's selection and the current row as the list
    // shows them unscrolled.
    const QImage shown = FirstColumn();
    bar->setValue(bar->minimum());
    // The labels drawn while scrolled match the list's own first column unscrolled.
    EXPECT_TRUE(LookAlike(FirstColumn(), shown));

    // Ctrl+C copies the label, as it copied the cell the user clicked.
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    // Row 3's second-axis value is 3 x 0.5 = 1.5.
    EXPECT_EQ(QApplication::clipboard()->text(), "1.5");
}

TEST_F(TablesWindowWide, TheWheelOverTheLabelsScrollsTheList)
{
    bar->setValue(bar->maximum());
    const QPoint label = Label(1);
    QWidget* under = Under(label);
    ASSERT_NE(under, list->viewport()) << "the labels lie over the list's cells";
    const QPointF at = under->mapFrom(list, label);
    // A delta of -120 is one notch towards the user, which scrolls down.
    QWheelEvent wheel(at, under->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(under, &wheel);
    EXPECT_GT(list->verticalScrollBar()->value(), 0);
    // The wheel scrolls only up and down; the sideways position stays at its end.
    EXPECT_EQ(bar->value(), bar->maximum());
}

// ------------------------------------------------------------ with the element dialog

TEST_F(ElementWindowsTest, ATablesWindowKeepsWhatItShowedWhenItOpened)
{
    CEType1Dlg* dlg = OpenCalculated(1, 0, AxialRing());
    ASSERT_NE(dlg, nullptr);
    CMultiDlg* first = OpenTables(dlg);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(TableEnabled(dlg)) << "Table stays enabled";
    // The header plus two rows, across four columns: the corner and three first-axis values.
    const auto shown = ListTexts(first->Item<dlgkit::ListView>(kTableLists[1]));
    ASSERT_EQ(shown.size(), 3u);
    ASSERT_EQ(shown[0].size(), 4);

    QStringList higher = AxialRing();
    // Changes one input, so the recalculation yields other cells on the same grid.
    higher[2] = "8";
    Type(dlg, higher);
    Calculate(dlg);
    ASSERT_TRUE(WaitForTable(dlg));
    CMultiDlg* second = OpenTables(dlg);
    ASSERT_NE(second, nullptr);
    const auto now = ListTexts(second->Item<dlgkit::ListView>(kTableLists[1]));
    // The header row, holding the grid, is unchanged.
    EXPECT_EQ(now[0], shown[0]) << "the same grid";
    EXPECT_NE(now, shown) << "another magnet";
    // The first window still holds the earlier snapshot.
    EXPECT_EQ(ListTexts(first->Item<dlgkit::ListView>(kTableLists[1])), shown);

    // The file's cells are the window's, in the files' own number format.
    const QList<QByteArray> line = test::ReadAll("Hz.xls").split('\n')[1].split('\t');
    // The file and the window format numbers differently, so the values are compared as floats
    // within a few units in the last place.
    EXPECT_FLOAT_EQ(line[1].toFloat(), now[1][1].toFloat());

    // Escape closes and destroys the element dialog; the tables window opened from it is not
    // affected.
    QTest::keyClick(dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg->IsWindow());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(ListTexts(first->Item<dlgkit::ListView>(kTableLists[1])), shown);
}

// The tables of the strongest grades hold the longest numbers: each type's
// tables with КС37, on grids that meet the magnet's faces and edges.
struct FitCase {
    int type;
    QStringList texts;
};

void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << "type " << c.type;
}

class TablesWindowFit : public ElementWindowsTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(TablesWindowFit, EveryCellFitsItsColumn)
{
    // The material index passed to the calculation for the grade in the test's name.
    constexpr int kKS37 = 23;
    const FitCase& c = GetParam();
    CEType1Dlg* dlg = OpenCalculated(c.type, kKS37, c.texts);
    ASSERT_NE(dlg, nullptr);
    CMultiDlg* tables = OpenTables(dlg);
    ASSERT_NE(tables, nullptr);
    const int base = dlgkit::TemplatePixelsX(80, tables->GetBaseUnits());
    // Types above 2 fill three lists.
    for (int k = 0; k < (c.type > 2 ? 3 : 2); ++k) {
        const auto* list = tables->Item<dlgkit::ListView>(kTableLists[k]);
        ASSERT_GT(list->GetItemCount(), 1);
        // Each cell must fit its column, whatever width that column was given.
        test::ExpectCellsFit(list, base, "list " + std::to_string(k));
    }
}

INSTANTIATE_TEST_SUITE_P(Types, TablesWindowFit,
                         ::testing::Values(FitCase{1, {"10", "20", "5", "0", "20", "0.5", "0", "20", "0.5"}},
                                           FitCase{2, {"10", "20", "5", "0", "20", "1", "-5", "15", "1"}},
                                           FitCase{3, {"10", "20", "5", "0", "20", "1", "0", "20", "1", "0"}},
                                           FitCase{4, {"10", "20", "2", "-15", "15", "1", "-15", "15", "1", "1"}},
                                           FitCase{5, {"10", "20", "5", "1", "0", "20", "1", "0", "20", "1", "0.5"}},
                                           FitCase{
                                               6, {"5", "10", "6", "4", "8", "-10", "10", "1", "-10", "10", "1", "3"}}),
                         [](const auto& info) { return "Type" + std::to_string(info.param.type); });

// Resident memory of the process, in bytes.
std::int64_t ResidentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field of statm counts resident pages; times the page size gives bytes. An
    // unreadable file or a single field gives 0.
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

TEST_F(ElementWindowsTest, TablesWindowsOfOneCalculationHoldOneCopyOfItsTables)
{
    // A plate on a grid of a million points: three tables of 4 MB.
    CEType1Dlg* dlg = OpenCalculated(4, 12, {"10", "20", "2", "-50", "50", "0.1", "-50", "50", "0.1", "1"});
    ASSERT_NE(dlg, nullptr);
    const std::shared_ptr<const korvex::FieldTableSet> snapshot = dlg->Snapshot();
    ASSERT_NE(snapshot, nullptr);
    // The check requires the grid to reach a million points.
    ASSERT_GE(snapshot->nAxis1 * snapshot->nAxis2, 1000000);
    // tableBytes counts three tables the size of the Hr table.
    const auto tableBytes = static_cast<std::int64_t>(3 * snapshot->pHrData.size() * sizeof(float));

    const std::int64_t before = ResidentBytes();
    CMultiDlg* first = OpenTables(dlg);
    CMultiDlg* second = OpenTables(dlg);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Drawing makes the lists write cell text, so any memory that costs is counted.
    first->repaint();
    second->repaint();
    const std::int64_t opened = ResidentBytes() - before;
    EXPECT_EQ(first->Tables(), snapshot);
    EXPECT_EQ(second->Tables(), snapshot);
    for (const CMultiDlg* window : {first, second}) {
        for (const int id : kTableLists) {
            const auto* model = dynamic_cast<const FieldTableModel*>(window->Item<dlgkit::ListView>(id)->model());
            ASSERT_NE(model, nullptr);
            EXPECT_EQ(model->Tables(), snapshot.get()) << "read where the calculation left them";
        }
    }
    // A copy per window would add about tableBytes for each; sharing keeps the growth under a
    // quarter of one copy.
    EXPECT_LT(opened, tableBytes / 4) << "two windows of " << tableBytes << " bytes of tables";

    // The next calculation makes a snapshot of its own; the windows keep theirs.
    QStringList other = {"10", "20", "4", "-5", "5", "1", "-5", "5", "1", "1"};
    Type(dlg, other);
    Calculate(dlg);
    ASSERT_TRUE(WaitForTable(dlg));
    // The new calculation owns a new snapshot; the old one lives on through the windows holding
    // it.
    EXPECT_NE(dlg->Snapshot(), snapshot);
    EXPECT_EQ(first->Tables(), snapshot);
    // The first window still has one row per second-axis value of the old snapshot.
    EXPECT_EQ(first->Item<dlgkit::ListView>(kTableLists[0])->GetItemCount(), snapshot->nAxis2);
}

}  // namespace
}  // namespace korvex64
