// What a person reads in the windows, read as a person does: result boxes
// from their first digit (by the box's own layout, not only its text), the
// whole number in the tooltip of a box too narrow for it, titles on one line,
// material lists that open a few rows tall.
#include "dialogkit/controls.h"
#include "dialogkit/gui_test_util.h"
#include "korvex64/element_test_util.h"
#include "korvex64/stype1_dlg.h"

#include <QAbstractItemView>
#include <QScrollBar>

#include <ostream>

namespace korvex64 {
namespace {

using test::ElementWindowsTest;

constexpr int kKS37 = 23;    // a rare-earth grade: the catalogue's largest results
constexpr int kYuNDK18 = 3;  // a cast alloy

// The box shows `text` from its first character; where it is cut, its
// tooltip holds the whole text.
void ExpectReadable(const dlgkit::Dialog* dlg, int id, const std::string& what)
{
    auto* box = dlg->Item<QLineEdit>(id);
    ASSERT_NE(box, nullptr) << what;
    EXPECT_FALSE(box->text().isEmpty()) << what;
    EXPECT_TRUE(dlgkit::test::ShowsItsTextFromTheStart(*box)) << what;
    EXPECT_EQ(box->toolTip(), dlgkit::EditShowsWholeText(*box) ? QString() : box->text()) << what;
}

struct ElementCase {
    const char* name;
    int type;
    int material;
    QStringList inputs;
    QString md;  // the result the box must begin with
};

void PrintTo(const ElementCase& c, std::ostream* os)
{
    *os << c.name;
}

class ElementResultBoxes : public ElementWindowsTest, public ::testing::WithParamInterface<ElementCase> {};

TEST_P(ElementResultBoxes, ShowTheirNumbersFromTheFirstDigit)
{
    const ElementCase& c = GetParam();
    CEType1Dlg* dlg = OpenCalculated(c.type, c.material, c.inputs);
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->GetDlgItemText(IDC_RESULT_MD).startsWith(c.md))
        << dlg->GetDlgItemText(IDC_RESULT_MD).toStdString();
    ExpectReadable(dlg, IDC_RESULT_N, "N");
    ExpectReadable(dlg, IDC_RESULT_MD, "Md");
    ExpectReadable(dlg, IDC_RESULT_HD, "Hd");
    // The boxes the user types into start empty and stay where they were typed.
    EXPECT_EQ(dlg->Item<QLineEdit>(kElementSlotBoxes[9])->text(), c.type == 3 ? "0" : "");
}

INSTANTIATE_TEST_SUITE_P(
    LargestResults, ElementResultBoxes,
    ::testing::Values(ElementCase{"AxialRingKS37", 1, kKS37,
                                  QStringList{"10", "20", "5", "0", "20", "0.5", "0", "20", "0.5"}, "7461.36"},
                      ElementCase{"DiametricRingYuNDK18", 3, kYuNDK18,
                                  QStringList{"10", "20", "5", "0", "20", "0.5", "0", "20", "0.5", "0"}, "5848.70"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ElementWindowsTest, TitleBarShowsTheTypeOnOneLine)
{
    CEType1Dlg* dlg = Open(1, kKS37);
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->GetWindowText().contains(QLatin1Char('\n'))) << "the title as the chooser built it";
    EXPECT_EQ(dlg->windowTitle(), "Axially magnetized annular magnet. Material КС37");
}

TEST_F(ElementWindowsTest, MaterialListOpensAFewRowsTallWithAScrollBar)
{
    auto* combo = chooser->Item<dlgkit::ComboBox>(IDC_MATERIAL);
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->GetCount(), 63);
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(dlgkit::test::WaitUntil([list] { return list->isVisible(); }));
    EXPECT_LE(list->viewport()->height(), dlgkit::kDropDownRows * list->sizeHintForRow(0));
    EXPECT_TRUE(list->verticalScrollBar()->isVisible());
    combo->hidePopup();
}

class AssemblyResultBoxes : public test::MainWindowFixture {};

TEST_F(AssemblyResultBoxes, ShowTheirNumbersFromTheFirstDigit)
{
    struct Case {
        int type;
        QStringList inputs;
    };
    for (const Case& c :
         {Case{1, {"0.1", "1", "5", "3", "1", "1", "1", "1", "2", "1"}},
          Case{10, {"4", "2.2", "2", "0.5", "2.5", "6", "1", "2", "1"}}, Case{11, {"2", "2", "4", "1", "1", "0.5"}}}) {
        auto* dlg = ChooseAndOpen<CSType1Dlg>(OpenChooser<CMagnSystemsDlg>(), c.type, kKS37);
        ASSERT_NE(dlg, nullptr);
        TypeInto(dlg, kSlotBoxes, c.inputs);
        messages.clear();
        QTest::mouseClick(dlg->GetDlgItem(dlgkit::kIdOk), Qt::LeftButton);
        ASSERT_TRUE(messages.messages().empty())
            << "type " << c.type << ": " << messages.messages().front().text.toStdString();
        int shown = 0;
        for (const int id : kResultBoxes) {
            if (dlg->IsItemVisible(id)) {
                ExpectReadable(dlg, id, "type " + std::to_string(c.type) + ", box " + std::to_string(id));
                ++shown;
            }
        }
        EXPECT_GT(shown, 0) << "type " << c.type;
    }
}

}  // namespace
}  // namespace korvex64
