// The help of the English edition: the topic each window's "Help" opens, and
// what each topic must say.
#include "korvex64/element_test_util.h"
#include "korvex64/graph_dlg.h"
#include "korvex64/help_topic_test_util.h"
#include "korvex64/magn_systems_dlg.h"
#include "korvex64/stype1_dlg.h"

#include <ostream>

namespace korvex64 {
namespace {

// ------------------------------------------------------------ the windows' topics

enum class HelpWindow { ElementChooser, AssemblyChooser, ElementDialog, TablesWindow, AssemblyDialog, GraphWindow };

struct HelpButtonCase {
    const char* name;
    HelpWindow window;
    int button;
    const char* topic;
};

void PrintTo(const HelpButtonCase& c, std::ostream* os)
{
    *os << c.name;
}

class HelpButton : public test::ElementWindowsTest, public ::testing::WithParamInterface<HelpButtonCase> {
protected:
    // Opens the window as the user does; null, after a failure, when it
    // did not open.
    dlgkit::Dialog* OpenWindow(HelpWindow window)
    {
        switch (window) {
        case HelpWindow::ElementChooser:
            return chooser;
        case HelpWindow::AssemblyChooser:
            return OpenChooser<CMagnSystemsDlg>();
        case HelpWindow::ElementDialog:
            return Open(5, 3);
        case HelpWindow::TablesWindow: {
            CEType1Dlg* dlg = OpenCalculated(6, 5, {"5", "10", "6", "4", "8", "-2", "2", "2", "0", "3", "3", "3"});
            return dlg != nullptr ? OpenTables(dlg) : nullptr;
        }
        case HelpWindow::AssemblyDialog:
            return OpenAssemblyDialog();
        case HelpWindow::GraphWindow:
            return OpenGraph();
        }
        return nullptr;
    }

    CSType1Dlg* OpenAssemblyDialog() { return ChooseAndOpen<CSType1Dlg>(OpenChooser<CMagnSystemsDlg>(), 3, 0); }

    CGraphDialog* OpenGraph()
    {
        CSType1Dlg* dlg = OpenAssemblyDialog();
        if (dlg == nullptr) {
            return nullptr;
        }
        TypeInto(dlg, kSlotBoxes, {"0.1", "2", "2", "2"});
        QTest::mouseClick(dlg->GetDlgItem(dlgkit::kIdOk), Qt::LeftButton);
        return ClickOpens<CGraphDialog>(dlg->GetDlgItem(IDC_GRAPH));
    }
};

TEST_P(HelpButton, OpensTheTopicOfItsWindow)
{
    const HelpButtonCase& c = GetParam();
    dlgkit::Dialog* window = OpenWindow(c.window);
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window->GetDlgItem(c.button), Qt::LeftButton);
    ASSERT_NE(dlgkit::CurrentHelpWindow(), nullptr);
    EXPECT_EQ(dlgkit::CurrentHelpWindow()->CurrentTopic(), c.topic);
    EXPECT_TRUE(messages.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Windows, HelpButton,
    ::testing::Values(HelpButtonCase{"ElementChooser", HelpWindow::ElementChooser, IDC_CHOOSER_HELP, "elements.htm"},
                      HelpButtonCase{"AssemblyChooser", HelpWindow::AssemblyChooser, IDC_CHOOSER_HELP, "systems.htm"},
                      HelpButtonCase{"ElementDialog", HelpWindow::ElementDialog, IDC_ELEMENT_HELP, "elements.htm"},
                      HelpButtonCase{"TablesWindow", HelpWindow::TablesWindow, IDC_TABLES_HELP, "tables_and_files.htm"},
                      HelpButtonCase{"AssemblyDialog", HelpWindow::AssemblyDialog, IDC_ASSEMBLY_HELP, "systems.htm"},
                      HelpButtonCase{"GraphWindow", HelpWindow::GraphWindow, IDC_GRAPH_HELP, "systems.htm"}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ what the topics say

using HelpTopics = test::MainWindowFixture;

// The topics the windows open. The index sends the user to the window menu
// the way every desktop leaves to the program, right-click first; the
// tables' topic says where their values are not to be trusted; the
// assemblies' names each rule a result must keep and which working points
// are kept all the same.
TEST_F(HelpTopics, SayWhatTheWindowsSendTheUserThereFor)
{
    const test::HelpTopicFacts topics[] = {
        {"index.htm", {}, {"right-click the window's background", "Alt+Space"}},
        {"elements.htm", {}, {}},
        {"systems.htm",
         {"a result that contradicts the method itself", "so it is at least 1",
          "B_pm, H_pm, Bk, Hk and the gap induction", "so none of them is negative", "a little past Hc",
          QString::fromUtf8("with B still \u2265 0")},
         {}},
        {"tables_and_files.htm",
         {"How accurate the values are", QString::fromUtf8("0.1\u20131 %"), "r > D/2", "Hx and Hy", "0.01 rad"},
         {}},
    };
    for (const test::HelpTopicFacts& t : topics) {
        test::ExpectHelpTopicHolds(main.get(), t);
    }
    EXPECT_TRUE(messages.messages().empty());
}

}  // namespace
}  // namespace korvex64
