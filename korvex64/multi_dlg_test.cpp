#include "korvex64/multi_dlg.h"

#include "korvex64/element_test_util.h"

#include "korvex64/field_table_model.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>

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
    void Set(int type, korvex::FieldTableSet results)
    {
        m_nType = korvex::ElementTypeOfCode(type);
        m_nMaterial = 7;
        m_snapshot = std::make_shared<const korvex::FieldTableSet>(std::move(results));
    }
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Three first-axis values (0, 2, 1e10) and two second-axis values (0.5,
// 1.25), in tables allocated one larger on each axis. Table k holds
// (k + 1) * (0.25 + i + j / 4) at first-axis index i, second-axis index j;
// the first table has no value at i = 1, j = 0.
korvex::FieldTableSet Tables(bool third)
{
    korvex::FieldTableSet t;
    t.nAlloc1 = 4;
    t.nAlloc2 = 3;
    t.nAxis1 = 3;
    t.nAxis2 = 2;
    t.pAxis1 = {0.0f, 2.0f, 1.0e10f, 99.0f};
    t.pAxis2 = {0.5f, 1.25f, 99.0f};
    korvex::TableValues* tables[3] = {&t.pHrData, &t.pHzData, &t.pHfiData};
    for (int k = 0; k < (third ? 3 : 2); ++k) {
        tables[k]->assign(12, -1.0f);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 2; ++j) {
                (*tables[k])[static_cast<std::size_t>(i * 3 + j)] =
                    static_cast<float>(k + 1) * (0.25f + static_cast<float>(i) + static_cast<float>(j) / 4.0f);
            }
        }
    }
    t.pHrData[3] = kNaN;
    t.Md = 1000.0f;
    t.N = 0.5f;
    return t;
}

class TablesWindowTest : public ::testing::Test {
protected:
    void Open(int type)
    {
        owner.Set(type, Tables(type > 2));
        ASSERT_TRUE(dlg.Create());
        dlg.ShowWindow(dlgkit::ShowCommand::ShowNormal);
    }
    void TearDown() override { dlg.DestroyWindow(); }
    dlgkit::ListView* List(int k) { return dlg.Item<dlgkit::ListView>(kTableLists[k]); }

    FakeElementDlg owner;
    CMultiDlg dlg{&owner};
};

struct TitleCase {
    int type;
    const char* titles[3];  // third: nullptr when the list is hidden
    const char* corner;
};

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
    const int lists = c.titles[2] != nullptr ? 3 : 2;
    EXPECT_EQ(dlg.IsItemVisible(kTableLists[2]), lists == 3);
    EXPECT_EQ(dlg.IsItemVisible(kTableTitles[2]), lists == 3);
    for (int k = 0; k < lists; ++k) {
        EXPECT_EQ(dlg.GetDlgItemText(kTableTitles[k]), c.titles[k]);
        ASSERT_EQ(List(k)->GetColumnCount(), 4) << "the corner column and one per first-axis value";
        EXPECT_EQ(List(k)->ColumnHeader(0), c.corner);
        EXPECT_EQ(List(k)->GetItemCount(), 2);
    }
    if (lists == 2) {
        EXPECT_EQ(List(2)->GetColumnCount(), 0) << "the hidden list stays empty";
    }
}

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
    EXPECT_EQ(ListTexts(List(0)), (Rows{{"Z \\ R", "0.0", "2.0", "1.00000e+10"},
                                        {"0.5", "250.000000", "nan", "2250.000000"},
                                        {"1.2", "500.000000", "1500.000000", "2500.000000"}}));
    EXPECT_EQ(ListTexts(List(1)), (Rows{{"Z \\ R", "0.0", "2.0", "1.00000e+10"},
                                        {"0.5", "500.000000", "2500.000000", "4500.000000"},
                                        {"1.2", "1000.000000", "3000.000000", "5000.000000"}}));
    EXPECT_EQ(ListTexts(List(2))[2], (QStringList{"1.2", "1500.000000", "4500.000000", "7500.000000"}));
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(List(k)->IsItemSelected(0)) << "even rows are inserted selected";
        EXPECT_FALSE(List(k)->IsItemSelected(1));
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
    t.nAlloc2 = t.nAxis2 = 2;
    t.pAxis1 = {0.0f, -12345678.0f, 2.0f, 3.0f};
    t.pAxis2 = {-0.0f, 1.0f};
    t.pHrData = {0.25f, 0.5f, 3.4e35f, 1.0f, -1.0e30f, 0.0f, 1.0e36f, -0.0f};
    t.pHzData = t.pHrData;
    t.Md = 1000.0f;
    return t;
}

TEST_F(TablesWindowTest, ColumnsWidenForTheirWidestCellOnly)
{
    owner.Set(1, WideTables());
    ASSERT_TRUE(dlg.Create());
    dlg.ShowWindow(dlgkit::ShowCommand::ShowNormal);
    const int base = dlgkit::TemplatePixelsX(80, dlg.GetBaseUnits());
    for (int k = 0; k < 2; ++k) {
        test::ExpectCellsFit(List(k), base, "list " + std::to_string(k));
        EXPECT_EQ(List(k)->columnWidth(0), base) << "the row labels";
        EXPECT_EQ(List(k)->columnWidth(1), base);
        EXPECT_GT(List(k)->columnWidth(2), base) << List(k)->GetItemText(0, 2).toStdString();
        EXPECT_GT(List(k)->columnWidth(3), base) << List(k)->GetItemText(0, 3).toStdString();
        EXPECT_EQ(List(k)->GetItemText(0, 0), "-0.0");
        EXPECT_EQ(List(k)->GetItemText(1, 4), "-0.000000");
    }
}

TEST_F(TablesWindowTest, ATableOfManyColumnsGivesThemAllTheWidthOfItsWidestCell)
{
    // 20 001 columns of two rows; one cell far wider than the others.
    korvex::FieldTableSet t;
    t.nAlloc1 = t.nAxis1 = 20001;
    t.nAlloc2 = t.nAxis2 = 2;
    t.pAxis1.resize(20001);
    for (int k = 0; k < 20001; ++k) {
        t.pAxis1[static_cast<std::size_t>(k)] = korvex::GridValue(-1.0f, 0.0001f, k);
    }
    t.pAxis2 = {0.0f, 1.0f};
    t.pHrData.assign(40002, 0.25f);
    t.pHrData[12345] = -3.0e30f;
    t.pHzData = t.pHrData;
    t.Md = 1000.0f;
    owner.Set(1, std::move(t));
    ASSERT_TRUE(dlg.Create());
    const int base = dlgkit::TemplatePixelsX(80, dlg.GetBaseUnits());
    test::ExpectCellsFit(List(0), base, "many columns");
    const int wide = List(0)->columnWidth(1);
    EXPECT_GT(wide, 2 * base);
    EXPECT_EQ(List(0)->columnWidth(20001), wide);
    EXPECT_EQ(List(0)->columnWidth(0), base) << "the row labels have their own";
}

TEST_F(TablesWindowTest, OkEscAndTheCloseBoxCloseButEnterDoesNot)
{
    Open(1);
    List(0)->setFocus();
    QTest::keyClick(List(0), Qt::Key_Return);
    EXPECT_TRUE(dlg.IsWindow());
    EXPECT_TRUE(dlg.isVisible());
    QTest::mouseClick(dlg.GetDlgItem(dlgkit::kIdCancel), Qt::LeftButton);
    EXPECT_FALSE(dlg.IsWindow());

    for (int way = 0; way < 2; ++way) {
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

// ------------------------------------------------------------ with the element dialog

TEST_F(ElementWindowsTest, ATablesWindowKeepsWhatItShowedWhenItOpened)
{
    CEType1Dlg* dlg = OpenCalculated(1, 0, AxialRing());
    ASSERT_NE(dlg, nullptr);
    CMultiDlg* first = OpenTables(dlg);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(TableEnabled(dlg)) << "Table stays enabled";
    const auto shown = ListTexts(first->Item<dlgkit::ListView>(kTableLists[1]));
    ASSERT_EQ(shown.size(), 3u);
    ASSERT_EQ(shown[0].size(), 4);

    QStringList higher = AxialRing();
    higher[2] = "8";
    Type(dlg, higher);
    Calculate(dlg);
    ASSERT_TRUE(WaitForTable(dlg));
    CMultiDlg* second = OpenTables(dlg);
    ASSERT_NE(second, nullptr);
    const auto now = ListTexts(second->Item<dlgkit::ListView>(kTableLists[1]));
    EXPECT_EQ(now[0], shown[0]) << "the same grid";
    EXPECT_NE(now, shown) << "another magnet";
    EXPECT_EQ(ListTexts(first->Item<dlgkit::ListView>(kTableLists[1])), shown);

    // The file's cells are the window's, in the files' own number format.
    const QList<QByteArray> line = test::ReadAll("Hz.xls").split('\n')[1].split('\t');
    EXPECT_FLOAT_EQ(line[1].toFloat(), now[1][1].toFloat());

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
    constexpr int kKS37 = 23;
    const FitCase& c = GetParam();
    CEType1Dlg* dlg = OpenCalculated(c.type, kKS37, c.texts);
    ASSERT_NE(dlg, nullptr);
    CMultiDlg* tables = OpenTables(dlg);
    ASSERT_NE(tables, nullptr);
    const int base = dlgkit::TemplatePixelsX(80, tables->GetBaseUnits());
    for (int k = 0; k < (c.type > 2 ? 3 : 2); ++k) {
        const auto* list = tables->Item<dlgkit::ListView>(kTableLists[k]);
        ASSERT_GT(list->GetItemCount(), 1);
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
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

TEST_F(ElementWindowsTest, TablesWindowsOfOneCalculationHoldOneCopyOfItsTables)
{
    // A plate on a grid of a million points: three tables of 4 MB.
    CEType1Dlg* dlg = OpenCalculated(4, 12, {"10", "20", "2", "-50", "50", "0.1", "-50", "50", "0.1", "1"});
    ASSERT_NE(dlg, nullptr);
    const std::shared_ptr<const korvex::FieldTableSet> snapshot = dlg->Snapshot();
    ASSERT_NE(snapshot, nullptr);
    ASSERT_GE(snapshot->nAxis1 * snapshot->nAxis2, 1000000);
    const auto tableBytes = static_cast<std::int64_t>(3 * snapshot->pHrData.size() * sizeof(float));

    const std::int64_t before = ResidentBytes();
    CMultiDlg* first = OpenTables(dlg);
    CMultiDlg* second = OpenTables(dlg);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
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
    EXPECT_LT(opened, tableBytes / 4) << "two windows of " << tableBytes << " bytes of tables";

    // The next calculation makes a snapshot of its own; the windows keep theirs.
    QStringList other = {"10", "20", "4", "-5", "5", "1", "-5", "5", "1", "1"};
    Type(dlg, other);
    Calculate(dlg);
    ASSERT_TRUE(WaitForTable(dlg));
    EXPECT_NE(dlg->Snapshot(), snapshot);
    EXPECT_EQ(first->Tables(), snapshot);
    EXPECT_EQ(first->Item<dlgkit::ListView>(kTableLists[0])->GetItemCount(), snapshot->nAxis2);
}

}  // namespace
}  // namespace korvex64
