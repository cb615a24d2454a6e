/*
 * Tests the assembly dimension dialog through a main window fixture, as a user would use it: a
 * chooser opens it for a type and material, text is typed into the slot boxes, and Calculate and
 * Graph are clicked. Assertions read the boxes, the message boxes captured in `messages`, the
 * Params and Results accessors and the graph windows the dialog owns. A parameterised suite checks
 * the layout of each type. The other tests cover limits, size rules, and failed calculations that
 * must leave the last success intact. They also cover the graph windows and their redraw timer.
 */
#include "korvex64/stype1_dlg.h"

#include "dialogkit/application.h"
#include "dialogkit/controls.h"
#include "dialogkit/gui_test_util.h"
#include "korvex64/graph_dlg.h"
#include "korvex64/korvex64dlg.h"
#include "korvex64/magn_systems_dlg.h"
#include "korvex64/main_window_fixture.h"
#include "korvex64/resource_ids.h"
#include "korvex64/texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace korvex64 {
namespace {

using dlgkit::test::Pump;
using dlgkit::test::WaitUntil;

class AssemblyDialogTest : public test::MainWindowFixture {
protected:
    // Opens the dimension dialog as the user does: an assembly chooser, a
    // type, a material, "Settings".
    CSType1Dlg* Open(int type, int material)
    {
        // Each call opens a new chooser, so one test can hold several dialogs, as the fresh and
        // the reused dialog of the type-ten test do.
        return ChooseAndOpen<CSType1Dlg>(OpenChooser<CMagnSystemsDlg>(), type, material);
    }

    // Types the texts into the first boxes, as the user does.
    static void Enter(CSType1Dlg* dlg, const QStringList& texts) { TypeInto(dlg, kSlotBoxes, texts); }
    // A mouse click reaches the handler only while the button is enabled; tests that must reach
    // OnGraph regardless send Command instead.
    static void Calculate(CSType1Dlg* dlg) { QTest::mouseClick(dlg->GetDlgItem(dlgkit::kIdOk), Qt::LeftButton); }
    static void Graph(CSType1Dlg* dlg) { QTest::mouseClick(dlg->GetDlgItem(IDC_GRAPH), Qt::LeftButton); }
    static std::vector<QString> ResultTexts(CSType1Dlg* dlg)
    {
        std::vector<QString> texts;
        for (const int id : kResultBoxes) {
            texts.push_back(dlg->GetDlgItemText(id));
        }
        return texts;
    }
    // Same "%f" format as ShowResults, so box texts compare exactly with the stored floats, six
    // decimals each.
    static QString F(float value) { return QString::asprintf("%f", static_cast<double>(value)); }
    // After a refused calculation: "Graph" as it was, and a graph opened now
    // shows the last successful calculation.
    static void ExpectGraphOfTheLastSuccess(CSType1Dlg* dlg, const korvex::AssemblyResults& good)
    {
        // The operating point is checked because it is what a graph opened now would copy.
        EXPECT_TRUE(dlg->IsItemEnabled(IDC_GRAPH)) << "Graph stays as it was";
        float H = 0;
        float B = 0;
        dlg->GetOperatingPoint(&H, &B);
        EXPECT_EQ(H, good.H_pm) << "a graph shows the last successful calculation";
        EXPECT_EQ(B, good.B_pm);
    }
};

struct TypeLayout {
    int type;
    std::vector<QString> labels;
    std::vector<QString> captions;  // of boxes 1018, 1029 ... 1033; empty: hidden
};

// gtest prints a failing parameter through this overload, so a case is named by its type number
// alone.
void PrintTo(const TypeLayout& t, std::ostream* os)
{
    *os << "type " << t.type;
}

class AssemblyDialogLayout : public AssemblyDialogTest, public ::testing::WithParamInterface<TypeLayout> {};

TEST_P(AssemblyDialogLayout, ShowsTheSlotsAndResultBoxesOfItsType)
{
    const TypeLayout& t = GetParam();
    CSType1Dlg* dlg = Open(t.type, 36);
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());
    // arg with field width 2 right-aligns the number: type 1 gives "Type  1" and type 10 "Type
    // 10".
    EXPECT_EQ(dlg->GetWindowText(), QStringLiteral("Magnet assembly of Type %1. Material ").arg(t.type, 2) + Grade(36));
    // All ten slots are checked, so slots past the type's label count must be hidden and empty
    // too.
    for (int slot = 0; slot < 10; ++slot) {
        const bool visible = slot < static_cast<int>(t.labels.size());
        EXPECT_EQ(dlg->IsItemVisible(kSlotLabels[slot]), visible) << "slot " << slot + 1;
        EXPECT_EQ(dlg->IsItemVisible(kSlotBoxes[slot]), visible) << "slot " << slot + 1;
        EXPECT_EQ(dlg->GetDlgItemText(kSlotBoxes[slot]), QString()) << "slot " << slot + 1;
        if (visible) {
            EXPECT_EQ(dlg->GetDlgItemText(kSlotLabels[slot]), t.labels[static_cast<std::size_t>(slot)]);
            // Every visible box must be limited to 79 characters.
            EXPECT_EQ(dlg->Item<QLineEdit>(kSlotBoxes[slot])->maxLength(), 79);
        }
    }
    for (std::size_t i = 0; i < 6; ++i) {
        const bool visible = !t.captions[i].isEmpty();
        EXPECT_EQ(dlg->IsItemVisible(kResultCaptions[i]), visible) << "caption " << kResultCaptions[i];
        EXPECT_EQ(dlg->IsItemVisible(kResultBoxes[i]), visible) << "box " << kResultBoxes[i];
        if (visible) {
            EXPECT_EQ(dlg->GetDlgItemText(kResultCaptions[i]), t.captions[i]);
        }
        EXPECT_EQ(dlg->GetDlgItemText(kResultBoxes[i]), QString());
    }
    // The label text is present for every type, but only type 11, the one with a force box, shows
    // it.
    EXPECT_EQ(dlg->IsItemVisible(IDC_FORCE_LABEL), t.type == 11);
    EXPECT_EQ(dlg->GetDlgItemText(IDC_FORCE_LABEL), "Attraction force");
    // No calculation has run yet, so Graph must still be disabled.
    EXPECT_FALSE(dlg->IsItemEnabled(IDC_GRAPH));
    EXPECT_EQ(dlg->GetDlgItemText(dlgkit::kIdOk), "Calculate");
    EXPECT_EQ(dlg->GetDlgItemText(IDC_GRAPH), "Graph");
    int type = 0;
    int material = 0;
    dlg->GetTypeAndMaterial(&type, &material);
    EXPECT_EQ(type, t.type);
    EXPECT_EQ(material, 36);
}

// Types 1 to 9 share these six captions; type 10 hides the first and renames two, and type 11
// shows only the second.
const std::vector<QString> kResults1to9{"SIGMA", "B_pm", "H_pm", "B_rz", "H_rz", "B_aver"};

INSTANTIATE_TEST_SUITE_P(
    Types, AssemblyDialogLayout,
    ::testing::Values(TypeLayout{1, {"delta", "a", "b", "c", "h1", "h11", "h2", "h22", "h3", "h33"}, kResults1to9},
                      TypeLayout{2, {"delta", "a", "b", "c", "h1", "h11", "h2", "h22"}, kResults1to9},
                      TypeLayout{3, {"delta", "a", "h1", "h11"}, kResults1to9},
                      TypeLayout{4, {"delta", "a", "h1", "h11", "L_nak"}, kResults1to9},
                      TypeLayout{5, {"delta", "D_nak", "d_nak", "a", "L_nak"}, kResults1to9},
                      TypeLayout{6, {"delta", "a", "h11", "t", "L_mag", "h22", "c"}, kResults1to9},
                      TypeLayout{7, {"delta", "a", "b", "c", "h1", "h11"}, kResults1to9},
                      TypeLayout{8, {"delta", "h1", "h11", "D_magn", "d_magn"}, kResults1to9},
                      TypeLayout{9, {"delta", "a", "b", "c", "h_pm", "A_pm", "D"}, kResults1to9},
                      TypeLayout{10,
                                 {"DpN", "dpn", "dk", "d", "dpm", "Dpm", "hpn", "hpm", "hk"},
                                 {"", "B_pm", "H_pm", "Bk", "Hk", "B_aver"}},
                      TypeLayout{11, {"dm", "d", "D", "L3", "Lm", "h"}, {"", "F, kgf", "", "", "", ""}}));

TEST_F(AssemblyDialogTest, ShowsTheResultsOfItsTypeWithSixDecimals)
{
    // Type 9 with every size 1 and grade 0: SIGMA about 4.1722, B_pm 916.19,
    // H_pm 439.19, B_rz 439.19, H_rz 381.90, B_aver 410.55.
    CSType1Dlg* dlg = Open(9, 0);
    Enter(dlg, {"1", "1", "1", "1", "1", "1", "1"});
    Calculate(dlg);
    EXPECT_TRUE(messages.messages().empty());
    const korvex::AssemblyResults& r = dlg->Results();
    // Comparing with F of the stored results checks format and placement; the prefix checks then
    // pin the numbers given above.
    EXPECT_EQ(ResultTexts(dlg),
              (std::vector<QString>{F(r.SIGMA), F(r.B_pm), F(r.H_pm), F(r.B_rz), F(r.H_rz), F(r.B_aver)}));
    EXPECT_TRUE(dlg->GetDlgItemText(1018).startsWith("4.172")) << dlg->GetDlgItemText(1018).toStdString();
    EXPECT_TRUE(dlg->GetDlgItemText(1029).startsWith("916.1"));
    EXPECT_TRUE(dlg->GetDlgItemText(1033).startsWith("410.5"));
    EXPECT_TRUE(dlg->IsItemEnabled(IDC_GRAPH));
    float H = 0;
    float B = 0;
    dlg->GetOperatingPoint(&H, &B);
    EXPECT_EQ(H, r.H_pm);
    EXPECT_EQ(B, r.B_pm);
}

TEST_F(AssemblyDialogTest, EachSizeMustReachAThousandthOfACentimetre)
{
    CSType1Dlg* dlg = Open(3, 0);
    // 0.001 in every box is the smallest size accepted.
    Enter(dlg, {"0.001", "0.001", "0.001", "0.001"});
    Calculate(dlg);
    EXPECT_TRUE(messages.messages().empty()) << "0.001 itself is accepted";
    const std::vector<QString> shown = ResultTexts(dlg);
    EXPECT_FALSE(shown[0].isEmpty());

    // 0.0009 in the third box fails its limit, so the error appears and the first calculation's
    // results stay.
    Enter(dlg, {"1", "1", "0.0009", "1"});
    Calculate(dlg);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, "Each size must exceed 0.001 cm");
    EXPECT_EQ(messages.messages()[0].icon, dlgkit::MessageIcon::Error);
    EXPECT_EQ(ResultTexts(dlg), shown) << "a refused calculation changes nothing shown";
    // Graph stays enabled from the first calculation.
    EXPECT_TRUE(dlg->IsItemEnabled(IDC_GRAPH));

    // With two faulty boxes only the first is reported.
    messages.clear();
    // Both the second box (0.0005) and the third (0) fail, yet only one message appears.
    Enter(dlg, {"1", "0.0005", "0", "1"});
    Calculate(dlg);
    ASSERT_EQ(messages.messages().size(), 1u);
    messages.clear();
    // The double point in the first box is reported even though the second box is empty, and the
    // shown results still stay.
    Enter(dlg, {"1..2", "", "1", "1"});
    Calculate(dlg);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, "More than one decimal point symbol");
    EXPECT_EQ(ResultTexts(dlg), shown);
}

TEST_F(AssemblyDialogTest, SizeRulesOfTypeOneAreCheckedAfterTheLimits)
{
    CSType1Dlg* dlg = Open(1, 0);
    // c = 2a + delta is accepted.
    Enter(dlg, {"1", "1", "5", "3", "1", "1", "1", "1", "2", "1"});
    Calculate(dlg);
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_TRUE(dlg->IsItemEnabled(IDC_GRAPH));
    const korvex::AssemblyParams before = dlg->Params();
    // h1 + h3 = b is not.
    Enter(dlg, {"1", "1", "3", "3", "1", "1", "1", "1", "2", "1"});
    Calculate(dlg);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, "Use c >= 2a+delta and b > h1+h3");
    // Params are mapped before the rule check and restored on refusal, so b still holds 5.
    EXPECT_EQ(dlg->Params().b, before.b) << "nothing is mapped";
}

TEST_F(AssemblyDialogTest, TypeFivePutsTheMagnetDiameterIntoBothSides)
{
    CSType1Dlg* dlg = Open(5, 0);
    // The third box, d_nak = 1.5, lands in both h1 and h11, while D_nak, a and L_nak map straight
    // across.
    Enter(dlg, {"0.1", "2", "1.5", "3", "1"});
    Calculate(dlg);
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(dlg->Params().D_nak, 2.0f);
    EXPECT_EQ(dlg->Params().h1, 1.5f);
    EXPECT_EQ(dlg->Params().h11, 1.5f);
    EXPECT_EQ(dlg->Params().a, 3.0f);
    EXPECT_EQ(dlg->Params().L_nak, 1.0f);
}

TEST_F(AssemblyDialogTest, TypeTenShowsTheCoreAndTheGapInduction)
{
    CSType1Dlg* dlg = Open(10, 0);
    Enter(dlg, {"4", "2.2", "2", "0.5", "2.5", "6", "1", "2", "1"});
    Calculate(dlg);
    EXPECT_TRUE(messages.messages().empty());
    const korvex::AssemblyResults& r = dlg->Results();
    // The gap induction is kept as B_gap; for type 10 it fills box 1033.
    EXPECT_NEAR(r.B_gap, 4884.0f, 1.0f);
    EXPECT_EQ(dlg->GetDlgItemText(1033), F(r.B_gap)) << "under the caption \"B_aver\"";
    EXPECT_EQ(dlg->GetDlgItemText(1031), F(r.Bk));
    EXPECT_EQ(dlg->GetDlgItemText(1032), F(r.Hk));
    EXPECT_EQ(dlg->GetDlgItemText(1029), F(r.B_pm));
    EXPECT_EQ(dlg->GetDlgItemText(1018), QString()) << "no SIGMA";
    EXPECT_FALSE(dlg->IsItemVisible(1018));
    EXPECT_TRUE(dlg->IsItemEnabled(IDC_GRAPH));

    // The fourth box, d, may be 0; dpm = DpN is refused.
    Enter(dlg, {"4", "2.2", "2", "0", "4", "6", "1", "2", "1"});
    Calculate(dlg);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, "Use dpm < DpN");
}

// A circuit whose inner permeance is negative: the scan finds no operating
// point although every size rule holds.
const QStringList kNoOperatingPoint{"10", "9.99", "9", "1", "9.001", "10", "0.1", "0.1", "1"};

TEST_F(AssemblyDialogTest, TypeTenWithoutAnOperatingPointSaysSoAndShowsNoStaleNumbers)
{
    // A dialog with no earlier success shows what a failure does on its own.
    CSType1Dlg* fresh = Open(10, 0);
    Enter(fresh, kNoOperatingPoint);
    Calculate(fresh);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, "No operating point found!\nCheck the dimensions of the assembly");
    EXPECT_EQ(messages.messages()[0].icon, dlgkit::MessageIcon::Error);
    // Six empty strings: every result box is cleared.
    EXPECT_EQ(ResultTexts(fresh), std::vector<QString>(6));
    EXPECT_FALSE(fresh->IsItemEnabled(IDC_GRAPH));

    messages.clear();
    // A second dialog succeeds first, so the failure after it has a success to keep.
    CSType1Dlg* dlg = Open(10, 0);
    Enter(dlg, {"4", "2.2", "2", "0.5", "2.5", "6", "1", "2", "1"});
    Calculate(dlg);
    ASSERT_TRUE(messages.messages().empty());
    const korvex::AssemblyResults good = dlg->Results();
    const korvex::AssemblyParams goodParams = dlg->Params();
    Enter(dlg, kNoOperatingPoint);
    Calculate(dlg);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(ResultTexts(dlg), std::vector<QString>(6)) << "the last results belong to other sizes";
    ExpectGraphOfTheLastSuccess(dlg, good);
    // The refused sizes were mapped and then restored, so DpN and delta keep the good values.
    EXPECT_EQ(dlg->Params().DpN, goodParams.DpN);
    EXPECT_EQ(dlg->Params().delta, goodParams.delta);
}

// Sizes whose load-line angle rounds to 90 degrees: the slope tan(1.5707964)
// + 1 = -2.29e7 has no working point on the curve (type 1, grade 21 showed
// B_pm 10904.19 above the grade's Br of 7500; type 2, grade 5 B_pm 180803).
TEST_F(AssemblyDialogTest, ALoadLineWithoutAWorkingPointCannotBeCalculated)
{
    struct Case {
        int type;
        int grade;
        QStringList good;
        QStringList refused;
    };
    for (const Case& c : {Case{1,
                               21,
                               {"1", "1", "5", "3", "1", "1", "1", "1", "2", "1"},
                               {"0.001", "1", "10", "10", "5", "5", "1", "1", "0.01", "0.01"}},
                          Case{2,
                               5,
                               {"0.15", "1", "3", "2.5", "1.1", "1.6", "0.8", "2.2"},
                               {"0.001", "1", "100", "10", "10", "10", "0.001", "0.001"}}}) {
        CSType1Dlg* dlg = Open(c.type, c.grade);
        Enter(dlg, c.good);
        // Cleared after Enter so only this calculation's messages count; the previous case left
        // its refusal here.
        messages.clear();
        Calculate(dlg);
        ASSERT_TRUE(messages.messages().empty()) << "type " << c.type;
        const korvex::AssemblyResults good = dlg->Results();
        Enter(dlg, c.refused);
        Calculate(dlg);
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.messages()[0].text, "Can't perform calculation");
        // Results are emptied, but Graph and the operating point keep the good calculation.
        EXPECT_EQ(ResultTexts(dlg), std::vector<QString>(6));
        ExpectGraphOfTheLastSuccess(dlg, good);
    }
}

// Sizes that pass every rule of the dialog but whose results no circuit can
// have: type 9 with a leakage coefficient of -0.573 and 0.174, type 10 with
// a negative induction in the magnet and the core.
TEST_F(AssemblyDialogTest, ResultsThatContradictTheMethodCannotBeCalculated)
{
    struct Case {
        int type;
        int grade;
        QStringList good;
        QStringList refused;
    };
    for (const Case& c :
         {Case{9, 0, {"1", "1", "1", "1", "1", "1", "1"}, {"0.1", "6", "6", "6", "2", "2", "0.3"}},
          Case{9, 5, {"0.5", "1", "2", "1", "1", "1", "16"}, {"0.5", "1.00192261", "2", "96", "1", "1", "16"}},
          Case{10,
               5,
               {"4", "2.2", "2", "0.5", "2.5", "6", "1", "2", "1"},
               {"3", "1", "0.3", "0.05", "2", "3", "1", "0.3", "0.05"}}}) {
        CSType1Dlg* dlg = Open(c.type, c.grade);
        Enter(dlg, c.good);
        messages.clear();
        Calculate(dlg);
        ASSERT_TRUE(messages.messages().empty()) << "type " << c.type;
        const korvex::AssemblyResults good = dlg->Results();
        const korvex::AssemblyParams goodParams = dlg->Params();
        // A graph opened before the refusal gives the reference picture.
        Graph(dlg);
        ASSERT_NE(dlg->LastGraph(), nullptr);
        const QImage goodGraph = dlg->LastGraph()->Picture().toImage();
        Enter(dlg, c.refused);
        Calculate(dlg);
        ASSERT_EQ(messages.messages().size(), 1u) << "type " << c.type;
        EXPECT_EQ(messages.messages()[0].text, "Can't perform calculation");
        EXPECT_EQ(messages.messages()[0].icon, dlgkit::MessageIcon::Error);
        EXPECT_EQ(ResultTexts(dlg), std::vector<QString>(6)) << "the last results belong to other sizes";
        ExpectGraphOfTheLastSuccess(dlg, good);
        // memcmp requires every byte of the stored results and parameters to match the good run,
        // not only the values shown.
        EXPECT_EQ(std::memcmp(&dlg->Results(), &good, sizeof good), 0) << "type " << c.type;
        EXPECT_EQ(std::memcmp(&dlg->Params(), &goodParams, sizeof goodParams), 0) << "type " << c.type;
        Graph(dlg);
        ASSERT_NE(dlg->LastGraph(), nullptr);
        // A graph opened after the refusal draws the same picture as before it.
        EXPECT_EQ(dlg->LastGraph()->Picture().toImage(), goodGraph) << "type " << c.type;
    }
}

TEST_F(AssemblyDialogTest, SizesTooLargeForSinglePrecisionCannotBeCalculated)
{
    // A box beyond single precision is refused as the boxes are read; one
    // within it whose results are not is refused after the calculation.
    CSType1Dlg* dlg = Open(3, 0);
    // The third box, 3.5e38, exceeds the float maximum 3.4028235e38 and is caught while the boxes
    // are read; the fourth is never reached.
    Enter(dlg, {"1", "1", "350000000000000000000000000000000000000", "1000000000000000000000000000000000000000000"});
    Calculate(dlg);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, "Use numbers from -3.4028235e38 to 3.4028235e38");
    EXPECT_EQ(ResultTexts(dlg), std::vector<QString>(6));
    // Reading stopped before mapping, so h1 in this never-calculated dialog is still 0.
    EXPECT_EQ(dlg->Params().h1, 0.0f) << "nothing is mapped";

    messages.clear();
    // 3.4e38 fits in a float and passes reading and rules; only the calculation refuses it.
    Enter(dlg, {"340000000000000000000000000000000000000", "1", "1", "1"});
    Calculate(dlg);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, "Can't perform calculation");
    EXPECT_EQ(ResultTexts(dlg), std::vector<QString>(6));
    // With no earlier success Graph was never enabled.
    EXPECT_FALSE(dlg->IsItemEnabled(IDC_GRAPH));
}

TEST_F(AssemblyDialogTest, TypeElevenShowsOnlyTheForceAndNeverEnablesGraph)
{
    // dm = d = 1, D = 1.2, h = 0.5: dm² / (D² − d²) is about 2.27.
    CSType1Dlg* strong = Open(11, 10);  // Br 14000: limit about 1.07
    // dm = 1, D = 1.2, d = 1 give 1 / (1.44 − 1) ≈ 2.27, above this grade's 1.07, so the
    // saturation rule refuses before any result is shown.
    Enter(strong, {"1", "1", "1.2", "1", "1", "0.5"});
    Calculate(strong);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text,
              "Magnetic saturation!\nReduce diameter of magnet or increase dimensions of cup");
    EXPECT_EQ(strong->GetDlgItemText(1029), QString());

    messages.clear();
    CSType1Dlg* dlg = Open(11, 0);  // Br 5000: limit 3; dm = d is accepted
    // The same sizes pass here because 2.27 is below this grade's limit of 3.
    Enter(dlg, {"1", "1", "1.2", "1", "1", "0.5"});
    Calculate(dlg);
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(dlg->GetDlgItemText(1029), F(dlg->Results().F));
    EXPECT_GT(dlg->Results().F, 0.0f);
    EXPECT_EQ(dlg->GetDlgItemText(141), "F, kgf");
    EXPECT_TRUE(dlg->IsItemVisible(IDC_FORCE_LABEL));
    EXPECT_FALSE(dlg->IsItemEnabled(IDC_GRAPH));
    // L3 may be 0.
    Enter(dlg, {"1", "2", "3", "0", "1", "0.5"});
    Calculate(dlg);
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_TRUE(dlg->GetDlgItemText(1029).startsWith("0.314")) << "F = 8 BrT² S_m² / S_cup";
    EXPECT_FALSE(dlg->IsItemEnabled(IDC_GRAPH));
    // Command skips the disabled button; OnGraph's working-point guard still opens no window.
    dlg->Command(IDC_GRAPH);
    EXPECT_TRUE(Owned<CGraphDialog>().empty());
}

TEST_F(AssemblyDialogTest, TwoGraphClicksWithinTheTimerOpenTwoWindowsAndOnlyTheSecondIsRepainted)
{
    CSType1Dlg* dlg = Open(3, 0);
    // Before any calculation there is no material record, so the command opens nothing.
    dlg->Command(IDC_GRAPH);
    EXPECT_TRUE(Owned<CGraphDialog>().empty()) << "nothing to draw before a calculation";
    Enter(dlg, {"0.1", "2", "2", "2"});
    Calculate(dlg);
    Graph(dlg);
    // The second click comes within the 100 ms period, replacing the remembered graph and
    // restarting the timer.
    Graph(dlg);
    const auto graphs = Owned<CGraphDialog>();
    ASSERT_EQ(graphs.size(), 2u);
    EXPECT_EQ(dlg->LastGraph(), graphs[1]);
    EXPECT_TRUE(graphs[0]->isVisible());
    EXPECT_TRUE(graphs[1]->isVisible());
    EXPECT_TRUE(dlg->IsTimerActive(IDT_GRAPH_REDRAW));
    // Wait up to 2 s for the timer to stop, then pump 150 ms more so a late tick would still be
    // counted.
    ASSERT_TRUE(WaitUntil([&] { return !dlg->IsTimerActive(IDT_GRAPH_REDRAW); }, 2000));
    Pump(150);
    // The first graph was no longer m_pGraph when the timer fired, so it got no timed repaint.
    EXPECT_EQ(graphs[0]->TimedRedraws(), 0);
    EXPECT_EQ(graphs[1]->TimedRedraws(), 1) << "one timed repaint, then the timer stops";
    // The drawing area must show the very pixmap the graph holds, compared by cache key.
    EXPECT_EQ(graphs[1]->Item<dlgkit::DrawingArea>(IDC_GRAPH_AREA)->Picture().cacheKey(),
              graphs[1]->Picture().cacheKey());

    // A graph closed before its 100 ms only stops the timer.
    Graph(dlg);
    CGraphDialog* third = Owned<CGraphDialog>().back();
    // Closed before its first tick: the test expects the timer to stop anyway and the window never
    // to be repainted by it.
    QTest::mouseClick(third->GetDlgItem(dlgkit::kIdCancel), Qt::LeftButton);  // "OK"
    EXPECT_FALSE(third->IsWindow());
    ASSERT_TRUE(WaitUntil([&] { return !dlg->IsTimerActive(IDT_GRAPH_REDRAW); }, 2000));
    EXPECT_EQ(third->TimedRedraws(), 0);
}

// The first and the last grade of each group.
TEST_F(AssemblyDialogTest, GraphWindowTitleNamesTheMaterialGroup)
{
    // Indices 0 and 22, 23 and 35, 36 and 62 bound the three material groups.
    const struct {
        int material;
        const char* title;
    } cases[] = {
        {0, "Demagnetization curve and load line for molten materials"},
        {22, "Demagnetization curve and load line for molten materials"},
        {23, "Demagnetization curve and load line for rare-earth materials"},
        {35, "Demagnetization curve and load line for rare-earth materials"},
        {36, "Demagnetization curve and load line for ferrite materials"},
        {62, "Demagnetization curve and load line for ferrite materials"},
    };
    for (const auto& c : cases) {
        CSType1Dlg* dlg = Open(3, c.material);
        Enter(dlg, {"0.1", "2", "2", "2"});
        Calculate(dlg);
        Graph(dlg);
        CGraphDialog* graph = dlg->LastGraph();
        ASSERT_NE(graph, nullptr);
        EXPECT_EQ(graph->GetWindowText(), c.title);
        // The graph repeats the owner dialog's title.
        EXPECT_EQ(graph->GetDlgItemText(IDC_GRAPH_OWNER_TITLE), dlg->GetWindowText());
        // The picture is drawn at the drawing area's size.
        EXPECT_EQ(graph->Picture().deviceIndependentSize().toSize(), graph->GetDlgItem(IDC_GRAPH_AREA)->size());
    }
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(AssemblyDialogTest, AGraphKeepsWhatItCopiedWhileItOpened)
{
    CSType1Dlg* dlg = Open(3, 0);
    Enter(dlg, {"0.1", "2", "2", "2"});
    Calculate(dlg);
    Graph(dlg);
    CGraphDialog* first = dlg->LastGraph();
    // Captured right after opening, as the reference for what this window copied.
    const QImage firstPicture = first->Picture().toImage();

    // delta 2 instead of 0.1 moves the operating point.
    Enter(dlg, {"2", "2", "2", "2"});
    Calculate(dlg);
    Graph(dlg);
    CGraphDialog* second = dlg->LastGraph();
    ASSERT_NE(first, second);
    EXPECT_NE(second->Picture().toImage(), firstPicture) << "another operating point";
    // The first graph kept its picture although the owner recalculated: it copied its data when it
    // opened.
    EXPECT_EQ(first->Picture().toImage(), firstPicture);

    // The owner closes; its graphs stay open and unchanged.
    QTest::keyClick(dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg->IsWindow());
    // Events are pumped for 200 ms before the graphs are checked, so anything the close triggers
    // has run.
    Pump(200);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(first->Picture().toImage(), firstPicture);
    // grab renders the whole window, showing the graph can still paint after its owner is gone.
    EXPECT_EQ(first->grab().size(), first->size());
}

}  // namespace
}  // namespace korvex64
