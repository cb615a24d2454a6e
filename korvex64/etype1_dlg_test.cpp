/*
 * Drives the element dimension dialog through its widgets, one test at a time. Each test opens a
 * dialog of one element type and material, types texts into the numbered input slots and
 * calculates. It then checks the captured messages, the three read-only result boxes, the "Table"
 * button, the wait-cursor count and the files Hr.xls, Hz.xls and H_fi.xls in the working folder.
 * The tests clear the message list before the call whose messages they count. Later groups cover
 * the table timer, refused grids, long runs with a progress window and its cancel, and byte
 * comparison with golden files and a direct core run.
 */
#include "korvex64/etype1_dlg.h"

#include "core/elements/element_run.h"
#include "core/results/file_size_limit_test_util.h"
#include "dialogkit/progress_window.h"
#include "dialogkit/resources.h"
#include "korvex64/element_input.h"
#include "korvex64/element_test_util.h"
#include "korvex64/number_texts.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QWindow>

#include <array>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <vector>
#include <ostream>
#include <system_error>

namespace korvex64 {
namespace {

using korvex::testing_util::FileSizeLimit;

using test::AxialRing;

// Counts the events of one type a widget receives.
class EventCounter : public QObject {
public:
    // The counter is held by reference, so the caller's int must outlive this filter; the filter
    // installs itself on the watched object as it is built, before any event can arrive.
    EventCounter(QObject* watched, QEvent::Type type, int& count) : m_type(type), m_count(count)
    {
        watched->installEventFilter(this);
    }

protected:
    // Only counts the matching events and returns false, so every event still reaches the watched
    // object and counting never changes how it behaves.
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == m_type) {
            ++m_count;
        }
        return false;
    }

private:
    QEvent::Type m_type;
    // A reference to the caller's counter, so the test reads the count directly without asking the
    // filter.
    int& m_count;
};

using test::ElementWindowsTest;
using test::ReadAll;

// ------------------------------------------------------------ opening

struct LayoutCase {
    // The element type code passed to Open; picture is the bitmap resource id the picture label
    // must show for this type.
    int type;
    QStringList labels;  // of the slots in use; the others are hidden
    int picture;
};

// Lets gtest name a failing case by its type alone instead of printing the struct's raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << "type " << c.type;
}

// Runs the layout test once for each LayoutCase listed in INSTANTIATE_TEST_SUITE_P below.
class ElementDialogLayout : public ElementWindowsTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ElementDialogLayout, SettingsOpensTheDialogOfTheType)
{
    const LayoutCase& c = GetParam();
    CEType1Dlg* dlg = Open(c.type, 0);
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());
    // The title must match the chooser's dimension title and end with the name of material 0, so
    // the dialog and the chooser agree on both.
    EXPECT_EQ(dlg->GetWindowText(), chooser->DimensionDialogTitle());
    EXPECT_TRUE(dlg->GetWindowText().endsWith(QStringLiteral(". Material ЮНД4")));
    int type = 0;
    int material = -1;
    // material starts at -1, so a call that left it untouched would fail the check for 0.
    dlg->GetTypeAndMaterial(&type, &material);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(material, 0);

    // Label and box of every slot past the case's label count must be hidden; every box, used or
    // not, opens empty.
    for (int i = 0; i < kInputSlots; ++i) {
        const bool used = i < c.labels.size();
        EXPECT_EQ(dlg->IsItemVisible(kElementSlotLabels[i]), used) << "slot " << i;
        EXPECT_EQ(dlg->IsItemVisible(kElementSlotBoxes[i]), used) << "slot " << i;
        if (used) {
            EXPECT_EQ(dlg->GetDlgItemText(kElementSlotLabels[i]), c.labels[i]) << "slot " << i;
        }
        EXPECT_EQ(dlg->GetDlgItemText(kElementSlotBoxes[i]), "");
    }
    // Result boxes are outputs only: read-only, and empty until a calculation fills them.
    for (const int id : {IDC_RESULT_N, IDC_RESULT_MD, IDC_RESULT_HD}) {
        EXPECT_EQ(dlg->GetDlgItemText(id), "") << "empty before the first calculation";
        EXPECT_TRUE(dlg->Item<QLineEdit>(id)->isReadOnly());
    }
    // Table is disabled on opening because no tables exist yet.
    EXPECT_FALSE(dlg->IsItemEnabled(IDC_ELEMENT_TABLE));
    EXPECT_EQ(dlg->GetDlgItemText(IDC_ELEMENT_TABLE), "Table");
    EXPECT_EQ(dlg->GetDlgItemText(dlgkit::kIdOk), "Calculate");
    EXPECT_EQ(dlg->GetDlgItemText(dlgkit::kIdCancel), "Cancel");
    EXPECT_EQ(dlg->GetDlgItemText(IDC_ELEMENT_HELP), "Help");
    // Compares the pixels of the shown picture with the resource bitmap, so a wrong id fails even
    // when some picture is shown.
    const QImage shown = dlg->Item<QLabel>(IDC_ELEMENT_PICTURE)->pixmap().toImage();
    EXPECT_FALSE(shown.isNull());
    EXPECT_EQ(shown, dlgkit::LoadBitmap(c.picture).toImage());
}

// Types 1 to 3 share the d, D, H ring slots with r and z grids, and type 3 adds an angle. Types 4
// and 6 use X1 and Y1 grids with a Z1 plane; type 5 has R1, R2 and two angles. The three ring
// types share picture 140. Test names come from the type code, for example Type3.
INSTANTIATE_TEST_SUITE_P(
    Types, ElementDialogLayout,
    ::testing::Values(
        LayoutCase{1, {"d", "D", "H", "r_beg", "r_end", "step_r", "z_beg", "z_end", "step_z"}, 140},
        LayoutCase{2, {"d", "D", "H", "r_beg", "r_end", "step_r", "z_beg", "z_end", "step_z"}, 140},
        LayoutCase{3, {"d", "D", "H", "r_beg", "r_end", "step_r", "z_beg", "z_end", "step_z", "fi_a,\nrad"}, 140},
        LayoutCase{4, {"A", "B", "H", "X1_beg", "X1_end", "step_X1", "Y1_beg", "Y1_end", "step_Y1", "Z1"}, 129},
        LayoutCase{
            5,
            {"R1", "R2", "H", "fi_c,\nrad", "r_beg", "r_end", "step_r", "z_beg", "z_end", "step_z", "fi_a,\nrad"},
            130},
        LayoutCase{
            6, {"a", "b", "c", "H", "F", "X1_beg", "X1_end", "step_X1", "Y1_beg", "Y1_end", "step_Y1", "Z1"}, 131}),
    [](const auto& info) { return "Type" + std::to_string(info.param.type); });

TEST_F(ElementWindowsTest, BoxesTakeOnlyTheCharactersOfANumber)
{
    CEType1Dlg* dlg = Open(1, 0);
    ASSERT_NE(dlg, nullptr);
    auto* edit = dlg->Item<QLineEdit>(kElementSlotBoxes[0]);
    // Keystrokes are filtered one by one: the comma and the 'e' are dropped while digits, both
    // signs and the space pass, so "-1,5e3 +" leaves "-153 +".
    QTest::keyClicks(edit, QStringLiteral("-1,5e3 +"));
    EXPECT_EQ(edit->text(), "-153 +");
    edit->clear();
    // A paste is taken whole or not at all: its one foreign character, the comma, rejects the
    // whole text instead of being filtered out.
    QApplication::clipboard()->setText(QStringLiteral("2,5"));
    edit->paste();
    EXPECT_EQ(edit->text(), "") << "a paste with a foreign character is refused";
    // A paste of 100 digits is cut to 79, the box's length limit as this check fixes it.
    QApplication::clipboard()->setText(QString(100, QLatin1Char('7')));
    edit->paste();
    EXPECT_EQ(edit->text(), QString(79, QLatin1Char('7')));
}

// ------------------------------------------------------------ calculate

TEST_F(ElementWindowsTest, OnlyTheAxialRingIsCalculatedWithoutAHole)
{
    // Slot 0 is d, the hole diameter; 0 turns the ring into a solid cylinder.
    QStringList solid = AxialRing();
    solid[0] = "0";
    // Types 2 and 3 refuse the solid body with the balance message; type 3 needs its extra angle
    // slot, appended as "0".
    for (int type : {2, 3}) {
        CEType1Dlg* dlg = Open(type, 0);
        ASSERT_NE(dlg, nullptr);
        Type(dlg, type == 3 ? solid + QStringList{"0"} : solid);
        messages.clear();
        Calculate(dlg);
        ASSERT_EQ(messages.messages().size(), 1u) << "type " << type;
        EXPECT_EQ(messages.messages()[0].text, "Check the dimension balance");
        EXPECT_EQ(messages.messages()[0].icon, dlgkit::MessageIcon::Error);
        EXPECT_EQ(dlg->GetDlgItemText(IDC_RESULT_N), "") << "nothing calculated";
        // A refused input writes no Hr.xls and leaves no wait cursor behind.
        EXPECT_FALSE(QFile::exists("Hr.xls"));
        EXPECT_EQ(dlgkit::WaitCursorCount(), 0);
    }

    // Type 1 accepts the same solid input and calculates it.
    CEType1Dlg* dlg = Open(1, 0);
    ASSERT_NE(dlg, nullptr);
    Type(dlg, solid);
    messages.clear();
    // Return in slot 8, step_z, the last box of type 1, starts a calculation just as the Calculate
    // button does.
    QTest::keyClick(dlg->GetDlgItem(kElementSlotBoxes[8]), Qt::Key_Return);  // Enter calculates too
    EXPECT_TRUE(messages.messages().empty());
    // The numbers appear at once, but Table waits for the table timer, and one wait-cursor level
    // is held until it fires.
    EXPECT_FALSE(TableEnabled(dlg)) << "not before the timer";
    EXPECT_EQ(dlgkit::WaitCursorCount(), 1) << "the wait cursor stays until the timer";
    EXPECT_NE(dlg->GetDlgItemText(IDC_RESULT_N), "");
    ASSERT_TRUE(WaitForTable(dlg));
    EXPECT_EQ(dlgkit::WaitCursorCount(), 0);
    // The ring's r grid has three values (0, 3.5 and 7, the Hr.xls header the unwritable-file test
    // reads) and its z grid two.
    EXPECT_EQ(dlg->Results().nAxis1, 3);
    EXPECT_EQ(dlg->Results().nAxis2, 2);
}

// The step is checked against the range so that float rounding cannot drop the end value.
TEST_F(ElementWindowsTest, StepEqualToTheRangeGivesTwoGridValues)
{
    CEType1Dlg* dlg = Open(1, 0);
    ASSERT_NE(dlg, nullptr);
    //          d    D     H    r_beg  r_end  step_r  z_beg  z_end  step_z
    Type(dlg, {"4", "10", "4", "0.1", "0.3", "0.2", "-1", "1", "2"});
    Calculate(dlg);
    EXPECT_TRUE(messages.messages().empty());
    ASSERT_TRUE(WaitForTable(dlg));
    EXPECT_EQ(dlg->Results().nAxis1, 2);
    EXPECT_EQ(dlg->Results().nAxis2, 2);
    EXPECT_EQ(ReadAll("Hr.xls").split('\n').first(), "Z \\ R\t0.1\t0.3\t\r");
}

TEST_F(ElementWindowsTest, AFaultyCalculateKeepsTheOldTablesAndTable)
{
    // The baseline is a finished calculation: its result texts, its Hr.xls bytes and a tables
    // window opened before any fault.
    CEType1Dlg* dlg = OpenCalculated(1, 0, AxialRing());
    ASSERT_NE(dlg, nullptr);
    const QStringList results = Results(dlg);
    const QByteArray file = ReadAll("Hr.xls");
    CMultiDlg* before = OpenTables(dlg);
    ASSERT_NE(before, nullptr);

    struct Fault {
        int slot;
        const char* text;
        const char* message;
    };
    // Each fault trips one check: an empty r_end (slot 4) is missing data, "1.." in d has two
    // decimal points, H = 0 (slot 2) fails the dimension check, and a step_r of 7.5 (slot 5) fails
    // the balance check.
    for (const Fault& fault : {Fault{4, "", "Insufficient data"}, Fault{0, "1..", "More than one decimal point symbol"},
                               Fault{2, "0", "Check the dimension"}, Fault{5, "7.5", "Check the dimension balance"}}) {
        QStringList texts = AxialRing();
        texts[fault.slot] = fault.text;
        Type(dlg, texts);
        messages.clear();
        Calculate(dlg);
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.messages()[0].text, fault.message);
        // After every refusal, Table, the result boxes and Hr.xls keep the last good calculation,
        // and the faulty text stays in its box.
        EXPECT_TRUE(TableEnabled(dlg)) << fault.message;
        EXPECT_EQ(Results(dlg), results);
        EXPECT_EQ(ReadAll("Hr.xls"), file);
        EXPECT_EQ(dlg->GetDlgItemText(kElementSlotBoxes[fault.slot]), fault.text) << "the text stays for correction";
        EXPECT_EQ(dlgkit::WaitCursorCount(), 0);
    }
    // A new tables window opened after all four faults lists exactly what the window opened before
    // them lists.
    CMultiDlg* after = OpenTables(dlg);
    ASSERT_NE(after, nullptr);
    for (const int list : kTableLists) {
        EXPECT_EQ(test::ListTexts(after->Item<dlgkit::ListView>(list)),
                  test::ListTexts(before->Item<dlgkit::ListView>(list)))
            << "Table still shows the tables of the last calculation";
    }
}

// A plate whose centre the kernel refuses: A, B and H 0.01 mm.
QStringList TinyPlate()
{
    // Only A, B and H differ from Plate below, so the refusal comes from the sizes alone and not
    // from the grid.
    return {"0.01", "0.01", "0.01", "-5", "15", "10", "0", "3", "3", "1.5"};
}

QStringList Plate()
{
    return {"10", "20", "2", "-5", "15", "10", "0", "3", "3", "1.5"};
}

TEST_F(ElementWindowsTest, ARefusedPlateKeepsTableDisabledAndShowsTheLastGoodResults)
{
    CEType1Dlg* dlg = Open(4, 12);
    ASSERT_NE(dlg, nullptr);
    Type(dlg, TinyPlate());
    Calculate(dlg);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, "Can't perform calculation");
    EXPECT_EQ(messages.messages()[0].icon, dlgkit::MessageIcon::Error);
    // A refusal before any success shows zeros with six decimals, not empty boxes.
    EXPECT_EQ(Results(dlg), (QStringList{"0.000000", "0.000000", "0.000000"})) << "no calculation before";
    EXPECT_EQ(dlgkit::WaitCursorCount(), 0);

    Type(dlg, Plate());
    messages.clear();
    Calculate(dlg);
    EXPECT_TRUE(messages.messages().empty());
    ASSERT_TRUE(WaitForTable(dlg));
    const QStringList good = Results(dlg);
    EXPECT_NE(good[0], "0.000000");

    // A refusal after a success keeps the good numbers but turns Table off. The three files still
    // exist but are left empty, because no tables were filled for them.
    Type(dlg, TinyPlate());
    Calculate(dlg);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, "Can't perform calculation");
    EXPECT_FALSE(TableEnabled(dlg));
    EXPECT_EQ(Results(dlg), good);
    for (const char* name : {"Hr.xls", "Hz.xls", "H_fi.xls"}) {
        EXPECT_TRUE(QFile::exists(name));
        EXPECT_EQ(QFile(name).size(), 0) << name << " is left empty";
    }
    // Pumping events for twice the timer delay shows that no pending timer turns Table back on.
    dlgkit::test::Pump(2 * CEType1Dlg::kTableTimerDelayMs);
    EXPECT_FALSE(TableEnabled(dlg));
}

// A centre component of 0 or below about 6e-8 gives a load line outside the
// second quadrant, which has no working point on the curve: refused as a
// refused plate centre is.
TEST_F(ElementWindowsTest, ALoadLineWithoutAWorkingPointIsRefusedAsARefusedPlate)
{
    struct Case {
        int type;
        QStringList good;
        QStringList refused;
    };
    // Type 1 gets an H of 1000000000, and type 4 gets A = 1 with a B of 3 followed by 38 zeros;
    // each drives the centre component below the threshold named above.
    QStringList tallRing = AxialRing();
    tallRing[2] = "1000000000";
    QStringList widePlate = Plate();
    widePlate[0] = "1";
    widePlate[1] = "300000000000000000000000000000000000000";
    for (const Case& c : {Case{1, AxialRing(), tallRing}, Case{4, Plate(), widePlate}}) {
        // Each case first calculates its good input with material 5, so the refusal can be checked
        // against those results.
        CEType1Dlg* dlg = OpenCalculated(c.type, 5, c.good);
        ASSERT_NE(dlg, nullptr);
        const QStringList good = Results(dlg);
        Type(dlg, c.refused);
        messages.clear();
        Calculate(dlg);
        ASSERT_EQ(messages.messages().size(), 1u) << "type " << c.type;
        EXPECT_EQ(messages.messages()[0].text, "Can't perform calculation");
        EXPECT_EQ(Results(dlg), good) << "the last successful N, Md, Hd";
        EXPECT_FALSE(TableEnabled(dlg));
        // As with the refused plate, the result files are left empty rather than holding the good
        // run's data.
        EXPECT_EQ(QFile("Hr.xls").size(), 0);
        EXPECT_EQ(QFile("Hz.xls").size(), 0);
        EXPECT_EQ(dlgkit::WaitCursorCount(), 0);
        dlgkit::test::Pump(2 * CEType1Dlg::kTableTimerDelayMs);
        EXPECT_FALSE(TableEnabled(dlg));
    }
}

TEST_F(ElementWindowsTest, ACalculationBeforeTheTimerTakesItsPlace)
{
    CEType1Dlg* dlg = Open(4, 12);
    ASSERT_NE(dlg, nullptr);
    // Two complete calculations in a row: one wait-cursor level, one timer.
    Type(dlg, Plate());
    // The second call restarts the pending timer instead of adding one, so the cursor count stays
    // at one level.
    Calculate(dlg);
    Calculate(dlg);
    EXPECT_EQ(dlgkit::WaitCursorCount(), 1);
    ASSERT_TRUE(WaitForTable(dlg));
    EXPECT_EQ(dlgkit::WaitCursorCount(), 0);

    // A complete calculation followed at once by a refused one: the first
    // one's timer must not enable "Table" over the unfilled tables.
    Calculate(dlg);
    // This follows a completed calculation with no pump in between, so its timer is still pending
    // when the refusal comes.
    Type(dlg, TinyPlate());
    Calculate(dlg);
    // The refusal cancels the pending timer and releases its cursor level at once.
    EXPECT_EQ(dlgkit::WaitCursorCount(), 0);
    dlgkit::test::Pump(2 * CEType1Dlg::kTableTimerDelayMs);
    EXPECT_FALSE(TableEnabled(dlg));
    EXPECT_EQ(dlgkit::WaitCursorCount(), 0);
    // The one message is the refusal; the cancelled run adds none.
    ASSERT_EQ(messages.messages().size(), 1u);
}

TEST_F(ElementWindowsTest, ClosingBeforeTheTimerEndsTheWaitCursor)
{
    CEType1Dlg* dlg = Open(1, 0);
    ASSERT_NE(dlg, nullptr);
    Type(dlg, AxialRing());
    Calculate(dlg);
    EXPECT_EQ(dlgkit::WaitCursorCount(), 1);
    // Escape closes the dialog while the table timer is still pending.
    QTest::keyClick(dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg->IsWindow());
    // Closing must release the wait-cursor level that the timer would have released.
    EXPECT_EQ(dlgkit::WaitCursorCount(), 0);
    // Closing the element dialog leaves the chooser that opened it visible.
    EXPECT_TRUE(chooser->isVisible()) << "the chooser stays open";
}

// Refused like a faulty size: the last calculation stays on offer, its
// result files untouched.
TEST_F(ElementWindowsTest, AnOversizedOrEmptyGridIsRefusedWithAMessage)
{
    CEType1Dlg* dlg = OpenCalculated(1, 0, AxialRing());
    ASSERT_NE(dlg, nullptr);
    const QStringList good = Results(dlg);
    // The good Hr.xls bytes are kept so each refusal below can be compared with them in full.
    QFile hr("Hr.xls");
    ASSERT_TRUE(hr.open(QIODevice::ReadOnly));
    const QByteArray goodFile = hr.readAll();
    hr.close();

    // 10^12 radii: more grid values than a 32-bit count holds.
    QStringList texts = AxialRing();
    // r_end 1000000000 with step 0.001 is 10^12 intervals, so the check refuses before any file is
    // opened.
    texts[4] = "1000000000";
    texts[5] = "0.001";
    Type(dlg, texts);
    messages.clear();
    Calculate(dlg);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text,
              "The grid has too many points to be calculated. Use larger steps or smaller ranges.");
    // Table stays on because the earlier tables are still valid.
    EXPECT_TRUE(TableEnabled(dlg)) << "the last calculation's tables stay on offer";
    EXPECT_EQ(Results(dlg), good);
    EXPECT_EQ(dlgkit::WaitCursorCount(), 0);

    // A range and a step beyond single precision, whose grid (inf - 0)/inf
    // would have no value, and a D beyond it: refused as the boxes are read,
    // first faulty box only.
    for (const int slot : {7, 1}) {
        texts = AxialRing();
        texts[slot] = "1" + QString(40, QLatin1Char('0'));
        // When z_end (slot 7) is tested, step_z copies its 1 followed by 40 zeros, so both range
        // and step exceed float's range; when D (slot 1) is tested, step_z keeps the ring's value.
        texts[8] = slot == 7 ? texts[7] : texts[8];
        Type(dlg, texts);
        messages.clear();
        Calculate(dlg);
        ASSERT_EQ(messages.messages().size(), 1u);
        // The message states the float range, and the check stops at the first box out of it.
        EXPECT_EQ(messages.messages()[0].text, "Use numbers from -3.4028235e38 to 3.4028235e38");
        EXPECT_TRUE(TableEnabled(dlg));
        EXPECT_EQ(Results(dlg), good);
        EXPECT_EQ(dlg->GetDlgItemText(kElementSlotBoxes[slot]), texts[slot]) << "the text stays for correction";
        // The file is reopened on each pass so that its whole content is compared.
        ASSERT_TRUE(hr.open(QIODevice::ReadOnly));
        EXPECT_EQ(hr.readAll(), goodFile) << "the result files are not touched";
        hr.close();
    }
}

TEST_F(ElementWindowsTest, AResultFileThatCannotBeWrittenIsReportedByName)
{
    // A folder named Hz.xls makes writing that file fail with EISDIR, while Hr.xls can still be
    // written.
    ASSERT_TRUE(QDir().mkdir("Hz.xls"));
    CEType1Dlg* dlg = Open(1, 0);
    ASSERT_NE(dlg, nullptr);
    Type(dlg, AxialRing());
    Calculate(dlg);
    ASSERT_EQ(messages.messages().size(), 1u);
    // The expected reason uses the platform's own text for EISDIR, so the check does not depend on
    // its wording.
    const QString reason = QString::fromStdString(std::error_code(EISDIR, std::generic_category()).message());
    EXPECT_EQ(messages.messages()[0].text,
              "The results are calculated, but these result files could not be written:\nHz.xls: " + reason);
    EXPECT_EQ(messages.messages()[0].icon, dlgkit::MessageIcon::Error);
    // A failed write is reported but does not undo the calculation: the numbers stay and Table
    // still turns on.
    EXPECT_NE(dlg->GetDlgItemText(IDC_RESULT_N), "");
    ASSERT_TRUE(WaitForTable(dlg)) << "the tables stay available";
    // Hr.xls is written in full beside the file that failed.
    EXPECT_TRUE(ReadAll("Hr.xls").startsWith("Z \\ R\t0\t3.5\t7\t\r\n"));
}

// Sizes that make no magnet, refused among the dimension tests: the last
// calculation, its "Table" and its files stay as they were. A trapezoid of
// 10^30 mm is one: its edges' samples every 0.01 mm cannot be counted.
TEST_F(ElementWindowsTest, SizesThatMakeNoMagnetAreRefusedBeforeAnythingIsTouched)
{
    struct Case {
        int type;
        QStringList good;
        QStringList faulty;
        const char* message;
    };
    // The slots are a, b, c, H, F, X1 range and step, Y1 range and step, and Z1, as in the type 6
    // layout case.
    const QStringList trapezoid{"5", "10", "6", "4", "8", "-2", "2", "2", "0", "3", "3", "3"};
    QStringList wideTop = trapezoid;
    // Raising c from 6 to 12 fails the balance check, not the dimension check.
    wideTop[2] = "12";
    // Slot 3 is fi_c: 50000 in place of the good segment's 1 fails the dimension check.
    QStringList wideSegment{"10", "20", "5", "50000", "5", "25", "10", "0", "3", "3", "0.2"};
    QStringList huge = trapezoid;
    // a and F of 1 followed by 30 zeros; per the comment above, its edge samples cannot be
    // counted.
    huge[0] = huge[4] = "1" + QString(30, QLatin1Char('0'));  // a = F
    for (const Case& c :
         {Case{6, trapezoid, {"0", "0", "0", "0", "0", "-2", "2", "2", "0", "3", "3", "3"}, "Check the dimension"},
          Case{6, trapezoid, wideTop, "Check the dimension balance"}, Case{6, trapezoid, huge, "Check the dimension"},
          Case{5, {"10", "20", "5", "1", "5", "25", "10", "0", "3", "3", "0.2"}, wideSegment, "Check the dimension"}}) {
        CEType1Dlg* dlg = OpenCalculated(c.type, 5, c.good);
        ASSERT_NE(dlg, nullptr);
        const QStringList good = Results(dlg);
        // All three files are read before and after; equal bytes mean no file was opened for
        // writing.
        const auto files = [] { return std::array{ReadAll("Hr.xls"), ReadAll("Hz.xls"), ReadAll("H_fi.xls")}; };
        const auto before = files();
        Type(dlg, c.faulty);
        messages.clear();
        Calculate(dlg);
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.messages()[0].text, c.message);
        EXPECT_TRUE(TableEnabled(dlg));
        EXPECT_EQ(Results(dlg), good);
        EXPECT_EQ(files(), before) << "the result files are not touched";
        EXPECT_EQ(dlgkit::WaitCursorCount(), 0);
    }
}

// Y1 from 1e-40 below zero on the face plane Z1 = H/2: the kernel's finite
// 1.59e37 there times Md is beyond single precision, which the files and the
// tables window show as a value they do not have.
TEST_F(ElementWindowsTest, AFieldBeyondSinglePrecisionReadsNanInFilesAndTables)
{
    const QString tiny = "-0." + QString(39, QLatin1Char('0')) + "1";
    // Type 6 with a = b = 10, c = 5, H = 10 and F = 20, X1 0 to 5 in one step, Y1 from the tiny
    // value to 5, and Z1 = 5, which is H/2.
    CEType1Dlg* dlg = OpenCalculated(6, 0, {"10", "10", "5", "10", "20", "0", "5", "5", tiny, "5", "5", "5"});
    ASSERT_NE(dlg, nullptr);
    for (const char* name : {"Hr.xls", "Hz.xls", "H_fi.xls"}) {
        // No file may contain "inf", and Hr.xls must contain a nan cell between tabs.
        EXPECT_FALSE(ReadAll(name).contains("inf")) << name;
    }
    EXPECT_TRUE(ReadAll("Hr.xls").contains("\tnan\t"));
    CMultiDlg* tables = OpenTables(dlg);
    ASSERT_NE(tables, nullptr);
    for (const int list : kTableLists) {
        // The same rule holds in every cell of every list of the tables window.
        for (const QStringList& row : test::ListTexts(tables->Item<dlgkit::ListView>(list))) {
            for (const QString& cell : row) {
                EXPECT_FALSE(cell.contains("inf")) << cell.toStdString();
            }
        }
    }
    const auto first = test::ListTexts(tables->Item<dlgkit::ListView>(kTableLists[0]));
    // At least two rows are needed before the second row is checked for nan.
    ASSERT_GE(first.size(), 2u);
    EXPECT_TRUE(first[1].contains("nan"));
}

// ------------------------------------------------------------ long runs

// A segment on a 401 x 401 grid: many seconds of work on any machine.
QStringList LongSegment()
{
    // The slots are R1, R2, H, fi_c, r 0 to 40 in 0.1 (401 values), z -20 to 20 in 0.1 (401
    // values), and fi_a 0.
    return {"10", "20", "5", "6.2831855", "0", "40", "0.1", "-20", "20", "0.1", "0"};
}

QStringList ShortSegment()
{
    // The same input as the golden "segment" case: a run short enough to finish without a progress
    // window.
    return {"10", "20", "5", "1", "5", "25", "10", "0", "3", "3", "0.2"};
}

// What a cancelled or failed run must leave as it was.
struct LastCalculation {
    QStringList results;
    bool table = false;
    // Equality compares this pointer, not the tables, so a run that replaced the snapshot with
    // equal contents would still count as a change.
    std::shared_ptr<const korvex::FieldTableSet> snapshot;
    std::vector<QByteArray> files;

    // Records the result texts, Table's state, the dialog's table snapshot and the bytes of all
    // three files, as one value to compare.
    static LastCalculation Of(CEType1Dlg* dlg)
    {
        LastCalculation last{
            {dlg->GetDlgItemText(IDC_RESULT_N), dlg->GetDlgItemText(IDC_RESULT_MD), dlg->GetDlgItemText(IDC_RESULT_HD)},
            dlg->IsItemEnabled(IDC_ELEMENT_TABLE),
            dlg->Snapshot(),
            {}};
        for (const char* name : {"Hr.xls", "Hz.xls", "H_fi.xls"}) {
            last.files.push_back(ReadAll(name));
        }
        return last;
    }
    // The defaulted equality compares members in order: texts, Table, snapshot pointer, then file
    // bytes.
    bool operator==(const LastCalculation&) const = default;
};

void PrintTo(const LastCalculation& c, std::ostream* os)
{
    *os << c.results.join(' ').toStdString() << (c.table ? ", Table on" : ", Table off");
}

// The folder's entries: no temporary file may be left behind.
QStringList Entries()
{
    // Hidden files are listed too, so a hidden temporary file is caught; sorting by name allows
    // comparison with a fixed list.
    return QDir().entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

TEST_F(ElementWindowsTest, ALongRunShowsItsProgressAndItsCancelChangesNothing)
{
    // Starts from a finished type 5 run with material 30 and its tables window open, so the cancel
    // can be checked against them.
    CEType1Dlg* dlg = OpenCalculated(5, 30, ShortSegment());
    ASSERT_NE(dlg, nullptr);
    CMultiDlg* tables = OpenTables(dlg);
    ASSERT_NE(tables, nullptr);
    const auto shown = test::ListTexts(tables->Item<dlgkit::ListView>(kTableLists[0]));
    const LastCalculation before = LastCalculation::Of(dlg);
    ASSERT_TRUE(before.table);

    int presses = 0;
    // Counts presses of Calculate, so that clicks made during the run can be told apart from the
    // one that started it.
    QObject::connect(dlg->Item<QPushButton>(dlgkit::kIdOk), &QPushButton::pressed, [&presses] { ++presses; });
    int paints = 0;
    // Counts paint events of the tables window, to show that the event loop still paints during
    // the run.
    EventCounter painted(tables, QEvent::Paint, paints);
    bool seen = false;
    // The callback runs when the next modal window appears, which happens inside Calculate while
    // the run goes on.
    dlgkit::test::OnNextModal([&](QWidget* modal) {
        auto* progress = dynamic_cast<dlgkit::ProgressWindow*>(modal);
        ASSERT_NE(progress, nullptr);
        seen = true;
        EXPECT_TRUE(progress->isVisible());
        EXPECT_EQ(progress->GetWindowText(), "Calculation");
        EXPECT_TRUE(progress->GetDlgItemText(dlgkit::ProgressWindow::kDoneText).startsWith("Done: "));
        EXPECT_FALSE(dlg->IsItemEnabled(IDC_ELEMENT_TABLE)) << "disabled while the run goes on";
        // Other windows repaint...
        const int before = paints;
        tables->update();
        EXPECT_TRUE(dlgkit::test::WaitUntil([&] { return paints > before; }));
        // ...but take no input: no second run, no closing under the run.
        QTest::mouseClick(dlg->GetDlgItem(dlgkit::kIdOk), Qt::LeftButton);
        QTest::keyClick(dlg->GetDlgItem(kElementSlotBoxes[0]), Qt::Key_Return);
        QTest::keyClick(dlg, Qt::Key_Escape);
        dlg->windowHandle()->close();
        tables->windowHandle()->close();
        QTest::mouseClick(main->GetDlgItem(IDC_ELEMENTS), Qt::LeftButton);
        // Cancel ends the run, and Calculate returns.
        QTest::mouseClick(progress->GetDlgItem(dlgkit::kIdCancel), Qt::LeftButton);
    });
    Type(dlg, LongSegment());
    Calculate(dlg);
    ASSERT_TRUE(seen) << "the progress window appeared";
    // One press means the click made during the run was blocked and never reached the button.
    EXPECT_EQ(presses, 1) << "only the click that started the run";
    EXPECT_TRUE(dlg->IsWindow());
    EXPECT_TRUE(tables->IsWindow());
    EXPECT_EQ(Owned<CMagnElementsDlg>().size(), 1u) << "no chooser opened during the run";
    // No modal window is left once the run has ended.
    EXPECT_EQ(dlgkit::TopModalWindow(), nullptr);
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(dlgkit::WaitCursorCount(), 0);
    // The cancelled run changes none of the recorded state: texts, Table, snapshot and files.
    EXPECT_EQ(LastCalculation::Of(dlg), before);
    EXPECT_EQ(Entries(), (QStringList{"H_fi.xls", "Hr.xls", "Hz.xls"}));
    EXPECT_EQ(test::ListTexts(tables->Item<dlgkit::ListView>(kTableLists[0])), shown);
    // A fresh tables window opened after the cancel also shows the old tables.
    CMultiDlg* again = OpenTables(dlg);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(test::ListTexts(again->Item<dlgkit::ListView>(kTableLists[0])), shown);
}

// The trapezoid on X1 -1000 ... 1000 in steps of 0.0001 and Y1 -20 ... 20 in
// steps of 1: 20 000 001 x 41 points, 820 million cells in each of three
// tables (9.8 GB), hours of work. The memory the run may take is set rather
// than the machine's, so that every machine goes the same way: one byte
// short of the tables and the ones the dialog keeps, the grid is refused
// before anything is touched; with that byte it runs, with its progress
// window, until "Cancel".
TEST_F(ElementWindowsTest, TheGridOf820MillionCellsRunsWithProgressAndStopsAtACancel)
{
    const QStringList huge = {"5", "10", "6", "4", "8", "-1000", "1000", "0.0001", "-20", "20", "1", "3"};
    CEType1Dlg* dlg = OpenCalculated(6, 5, {"5", "10", "6", "4", "8", "-2", "2", "2", "0", "3", "3", "3"});
    ASSERT_NE(dlg, nullptr);
    const LastCalculation before = LastCalculation::Of(dlg);
    korvex::ElementParams params;
    std::array<float, kInputSlots> values{};
    for (int i = 0; i < huge.size(); ++i) {
        // The texts are parsed as the dialog parses them, so the grid counts are computed
        // independently of the dialog.
        values[static_cast<std::size_t>(i)] = ParseNumericField(huge[i]);
    }
    korvex::AssignInputValues(korvex::ElementType::Trapezoid, values, params);
    // (1000 - (-1000)) / 0.0001 + 1 gives 20 000 001 X1 values and (20 - (-20)) / 1 + 1 gives 41
    // Y1 values; their product is 820 000 041.
    const std::int64_t n1 = korvex::GridCount(params.X1_beg, params.X1_end, params.step_X1);
    const std::int64_t n2 = korvex::GridCount(params.Y1_beg, params.Y1_end, params.step_Y1);
    ASSERT_EQ(n1 * n2, 820000041);
    // Three float tables plus the two axis arrays: (3 × 820 000 041 + 20 000 042) × 4 = 9 920 000
    // 660 bytes.
    const std::uint64_t tables =
        (3 * static_cast<std::uint64_t>(n1 * n2) + static_cast<std::uint64_t>(n1 + n2)) * sizeof(float);
    // The tables already kept from the previous calculation are added, since the new run must fit
    // beside them.
    const std::uint64_t need = tables + korvex::TableBytes(*dlg->Snapshot());
    Type(dlg, huge);

    // One byte short: the grid is refused and nothing changes.
    dlg->SetTableMemoryLimit(need - 1);
    Calculate(dlg);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text,
              "The grid has too many points to be calculated. Use larger steps or smaller ranges.");
    EXPECT_EQ(LastCalculation::Of(dlg), before);
    EXPECT_EQ(dlgkit::WaitCursorCount(), 0);
    messages.clear();

    // With the exact amount the run starts, and the progress window's Cancel stops it.
    dlg->SetTableMemoryLimit(need);
    bool seen = false;
    dlgkit::test::OnNextModal(
        [&](QWidget* modal) {
            auto* progress = dynamic_cast<dlgkit::ProgressWindow*>(modal);
            ASSERT_NE(progress, nullptr);
            seen = true;
            QTest::mouseClick(progress->GetDlgItem(dlgkit::kIdCancel), Qt::LeftButton);
        },
        60000);
    Calculate(dlg);
    ASSERT_TRUE(seen);
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(dlgkit::WaitCursorCount(), 0);
    EXPECT_EQ(LastCalculation::Of(dlg), before);
    // After the cancel, only the three result files remain in the folder.
    EXPECT_EQ(Entries(), (QStringList{"H_fi.xls", "Hr.xls", "Hz.xls"}));
}

TEST_F(ElementWindowsTest, AShortRunShowsNoProgressWindow)
{
    CEType1Dlg* dlg = Open(1, 0);
    ASSERT_NE(dlg, nullptr);
    // The watcher counts modal windows and hides any that appears, so a stray one cannot block the
    // test; a count of zero means no progress window appeared.
    dlgkit::test::ModalWatcher watcher([](QWidget* modal) { modal->hide(); });
    Type(dlg, AxialRing());
    Calculate(dlg);
    ASSERT_TRUE(WaitForTable(dlg));
    EXPECT_EQ(watcher.count(), 0);
}

TEST_F(ElementWindowsTest, ADiskFullPartWayKeepsTheOldFilesAndIsReported)
{
    const QStringList small = {"5", "10", "6", "4", "8", "-2", "2", "2", "0", "3", "3", "3"};
    CEType1Dlg* dlg = OpenCalculated(6, 5, small);
    ASSERT_NE(dlg, nullptr);
    const LastCalculation before = LastCalculation::Of(dlg);
    // 57 x 57 points: files of about 30 kB, cut off at 4 kB.
    const QStringList larger = {"5", "10", "6", "4", "8", "-7", "7", "0.25", "-8", "6", "0.25", "3"};
    Type(dlg, larger);
    {
        // The size limit holds only within this scope, so it affects only this run's writes; where
        // the platform offers none, the test is skipped.
        const FileSizeLimit limit(4096);
        if (!limit.active()) {
            GTEST_SKIP() << "no file size limit to be had";
        }
        Calculate(dlg);
    }
    ASSERT_EQ(messages.messages().size(), 1u);
    // Each of the three files fails with EFBIG and is listed in the order Hr.xls, Hz.xls,
    // H_fi.xls.
    const QString reason = QString::fromStdString(std::error_code(EFBIG, std::generic_category()).message());
    EXPECT_EQ(messages.messages()[0].text,
              "The results are calculated, but these result files could not be written:\n"
              "Hr.xls: " +
                  reason + "\nHz.xls: " + reason + "\nH_fi.xls: " + reason)
        << messages.messages()[0].text.toStdString();
    EXPECT_EQ(messages.messages()[0].icon, dlgkit::MessageIcon::Error);
    ASSERT_TRUE(WaitForTable(dlg)) << "the tables are calculated all the same";
    // The tables hold the new 57-value grid even though its files were not written.
    EXPECT_EQ(dlg->Results().nAxis1, 57);
    EXPECT_EQ(LastCalculation::Of(dlg).files, before.files) << "the old files stay whole";
    EXPECT_EQ(Entries(), (QStringList{"H_fi.xls", "Hr.xls", "Hz.xls"})) << "no temporary file is left";
}

// ------------------------------------------------------------ result files

struct FileCase {
    const char* name;  // of the files under core/reference/testdata/golden
    int type;
    int material;
    QStringList texts;
};

void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

class ElementResultFiles : public ElementWindowsTest, public ::testing::WithParamInterface<FileCase> {};

// Compares each written file byte for byte with its golden copy, then compares N, Md and Hd with a
// direct call to the core.
TEST_P(ElementResultFiles, AreThoseOfTheCoreRun)
{
    const FileCase& c = GetParam();
    CEType1Dlg* dlg = Open(c.type, c.material);
    ASSERT_NE(dlg, nullptr);
    Type(dlg, c.texts);
    Calculate(dlg);
    EXPECT_TRUE(messages.messages().empty());
    ASSERT_TRUE(WaitForTable(dlg));
    QStringList files{"Hr.xls", "Hz.xls"};
    // Types 3 and above write H_fi.xls as well; types 1 and 2 must not write it at all.
    if (c.type >= 3) {
        files << "H_fi.xls";
    } else {
        EXPECT_FALSE(QFile::exists("H_fi.xls"));
    }
    for (const QString& file : files) {
        // The golden path is the test data folder, "/golden/", the case name, "_", then the file
        // name, for example axial_Hr.xls.
        const QString golden = QStringLiteral(KORVEX_REFERENCE_TESTDATA "/golden/") + c.name + "_" + file;
        ASSERT_TRUE(QFile::exists(golden)) << golden.toStdString();
        EXPECT_EQ(ReadAll(file), ReadAll(golden)) << file.toStdString();
    }

    // N, Md and Hd are the run's, six decimals each.
    QTemporaryDir other;
    korvex::MaterialRecord record;
    korvex::FieldTableSet tables;
    korvex::ElementRunOptions options;
    options.directory = other.path().toStdString();
    std::array<float, kInputSlots> values{};
    for (int i = 0; i < c.texts.size(); ++i) {
        values[static_cast<std::size_t>(i)] = ParseNumericField(c.texts[i]);
    }
    korvex::ElementParams params;
    // The type code is mapped and the values assigned as for the dialog's own run, with the same
    // material and the main window's catalogue.
    const korvex::ElementType type = korvex::ElementTypeOfCode(c.type);
    korvex::AssignInputValues(type, values, params);
    // The core run must complete for its numbers to serve as the reference.
    ASSERT_TRUE(
        korvex::CalculateFieldTables(type, params, c.material, main->Catalogue(), record, tables, options).complete());
    // The dialog must show the core's three values as formatted by ResultText.
    EXPECT_EQ(Results(dlg), (QStringList{ResultText(tables.N), ResultText(tables.Md), ResultText(tables.Hd)}));
    // Md must be digits, an optional minus, a point and exactly six decimals.
    EXPECT_TRUE(QRegularExpression("^-?[0-9]+\\.[0-9]{6}$").match(Results(dlg)[1]).hasMatch())
        << Results(dlg)[1].toStdString();
}

// Seven cases; plate and plateface share type 4 and material 12 and differ only in their grid and
// Z1.
INSTANTIATE_TEST_SUITE_P(
    Types, ElementResultFiles,
    ::testing::Values(FileCase{"axial", 1, 0, {"4", "10", "4", "0", "7", "3.5", "0", "2.5", "2.5"}},
                      FileCase{"radial", 2, 23, {"4", "10", "4", "0.5", "8.5", "4", "-1", "2", "3"}},
                      FileCase{"diametric", 3, 40, {"4", "10", "4", "0", "7", "3.5", "0", "1", "1", "0.7"}},
                      FileCase{"plate", 4, 12, {"10", "20", "2", "-5", "15", "10", "0", "3", "3", "1.5"}},
                      FileCase{"plateface", 4, 12, {"10", "20", "2", "0", "8", "4", "0", "4", "4", "1"}},
                      FileCase{"segment", 5, 30, {"10", "20", "5", "1", "5", "25", "10", "0", "3", "3", "0.2"}},
                      FileCase{"trapezoid", 6, 5, {"5", "10", "6", "4", "8", "-2", "2", "2", "0", "3", "3", "3"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvex64
