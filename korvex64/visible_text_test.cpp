// What a person reads in the windows, read as a person does: result boxes
// from their first digit (by the box's own layout, not only its text), also
// after Tab, clicks and End have moved through them, the whole number in the
// tooltip of a box too narrow for it, titles on one line, material lists that
// open a few rows tall, drawings as sharp as the window on a dense screen.
#include "dialogkit/controls.h"
#include "dialogkit/gui_test_util.h"
#include "dialogkit/resources.h"
#include "korvex64/assembly_input.h"
#include "korvex64/element_input.h"
#include "korvex64/element_test_util.h"
#include "korvex64/stype1_dlg.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QScrollBar>

#include <ostream>
#include <span>
#include <vector>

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

// The visible boxes of `ids`, in the order Tab visits them.
std::vector<QLineEdit*> VisibleBoxes(const dlgkit::Dialog* dlg, std::span<const int> ids)
{
    std::vector<QLineEdit*> boxes;
    for (const int id : ids) {
        if (dlg->IsItemVisible(id)) {
            boxes.push_back(dlg->Item<QLineEdit>(id));
        }
    }
    return boxes;
}

// Gives `box` the focus by a click, its dialog the active window, as a
// user does. (QTest::qWaitForWindowActive would not wait: a window the main
// window owns counts as active while any of the main window's is.)
::testing::AssertionResult ClickInto(dlgkit::Dialog* dlg, QLineEdit* box)
{
    dlg->activateWindow();
    if (!dlgkit::test::WaitUntil([dlg] { return QApplication::activeWindow() == dlg; })) {
        return ::testing::AssertionFailure() << "the dialog did not become the active window";
    }
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
    if (QApplication::focusWidget() != box) {
        return ::testing::AssertionFailure() << "the click left the focus elsewhere";
    }
    return ::testing::AssertionSuccess();
}

// With the focus and the cursor at its end, a box too narrow for its number
// shows the number's tail, as an edit box does: the step the user took.
void EndWithTheFocus(QLineEdit* box, int& cut, const std::string& what)
{
    QTest::keyClick(box, Qt::Key_End);
    if (!dlgkit::EditShowsWholeText(*box)) {
        ++cut;
        EXPECT_FALSE(dlgkit::test::ShowsItsTextFromTheStart(*box)) << what << ": End did not scroll";
    }
}

// Tab from the last input box through the result boxes and on, then back
// with Shift+Tab, End in each box on the way; then, box by box, a click into
// it, End and a click into the first input box. Whenever the focus has left
// a result box, it shows its number from the first digit. Counts into `cut`
// the times End scrolled a box whose number is too wide for it.
void ExpectResultsReadableAfterFocusMoves(dlgkit::Dialog* dlg, const std::vector<QLineEdit*>& inputs,
                                          const std::vector<QLineEdit*>& results, const std::string& what, int& cut)
{
    ASSERT_FALSE(inputs.empty());
    ASSERT_FALSE(results.empty());
    const auto readable = [&](std::size_t i, const char* after) {
        EXPECT_TRUE(dlgkit::test::ShowsItsTextFromTheStart(*results[i])) << what << ": result " << i << after;
    };
    ASSERT_TRUE(ClickInto(dlg, inputs.back())) << what;
    for (std::size_t i = 0; i < results.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), results[i]) << what << ": Tab to result " << i;
        EndWithTheFocus(results[i], cut, what);
        if (i > 0) {
            readable(i - 1, " after Tab");
        }
    }
    QTest::keyClick(results.back(), Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), results.back()) << what << ": Tab past the last result";
    readable(results.size() - 1, " after Tab");
    for (std::size_t i = results.size(); i-- > 0;) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        ASSERT_EQ(QApplication::focusWidget(), results[i]) << what << ": Shift+Tab to result " << i;
        EndWithTheFocus(results[i], cut, what);
        if (i + 1 < results.size()) {
            readable(i + 1, " after Shift+Tab");
        }
    }
    QTest::keyClick(results.front(), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), inputs.back()) << what << ": Shift+Tab past the first result";
    readable(0, " after Shift+Tab");
    for (std::size_t i = 0; i < results.size(); ++i) {
        ASSERT_TRUE(ClickInto(dlg, results[i])) << what << ": result " << i;
        EndWithTheFocus(results[i], cut, what);
        QTest::mouseClick(inputs.front(), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), inputs.front()) << what;
        readable(i, " after a click elsewhere");
    }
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

class ElementResultsAfterFocusMoves : public ElementWindowsTest, public ::testing::WithParamInterface<ElementCase> {};

TEST_P(ElementResultsAfterFocusMoves, ShowTheirNumbersFromTheFirstDigit)
{
    const ElementCase& c = GetParam();
    CEType1Dlg* dlg = OpenCalculated(c.type, c.material, c.inputs);
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(dlg->GetDlgItemText(IDC_RESULT_MD).startsWith(c.md))
        << dlg->GetDlgItemText(IDC_RESULT_MD).toStdString();
    const int results[] = {IDC_RESULT_N, IDC_RESULT_MD, IDC_RESULT_HD};
    int cut = 0;
    ExpectResultsReadableAfterFocusMoves(dlg, VisibleBoxes(dlg, kElementSlotBoxes), VisibleBoxes(dlg, results), c.name,
                                         cut);
    EXPECT_GT(cut, 0) << "Md and Hd are wider than their boxes";
}

INSTANTIATE_TEST_SUITE_P(
    RingAndPlate, ElementResultsAfterFocusMoves,
    ::testing::Values(ElementCase{"AxialRingKS37", 1, kKS37,
                                  QStringList{"10", "20", "5", "0", "20", "0.5", "0", "20", "0.5"}, "7461.36"},
                      ElementCase{"PlateKS37", 4, kKS37,
                                  QStringList{"10", "20", "2", "-5", "15", "10", "0", "3", "3", "1.5"}, "7052.38"}),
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

TEST_F(AssemblyResultBoxes, ShowTheirNumbersFromTheFirstDigitAfterFocusMoves)
{
    struct Case {
        int type;
        QStringList inputs;
    };
    int cut = 0;
    // The cup two metres across pulls with a force of seven digits before
    // the point, too wide for its box.
    for (const Case& c : {Case{1, {"0.1", "1", "5", "3", "1", "1", "1", "1", "2", "1"}},
                          Case{10, {"4", "2.2", "2", "0.5", "2.5", "6", "1", "2", "1"}},
                          Case{11, {"2000", "2000", "4000", "1000", "1000", "500"}}}) {
        auto* dlg = ChooseAndOpen<CSType1Dlg>(OpenChooser<CMagnSystemsDlg>(), c.type, kKS37);
        ASSERT_NE(dlg, nullptr);
        TypeInto(dlg, kSlotBoxes, c.inputs);
        messages.clear();
        QTest::mouseClick(dlg->GetDlgItem(dlgkit::kIdOk), Qt::LeftButton);
        ASSERT_TRUE(messages.messages().empty()) << "type " << c.type;
        ExpectResultsReadableAfterFocusMoves(dlg, VisibleBoxes(dlg, kSlotBoxes), VisibleBoxes(dlg, kResultBoxes),
                                             "type " + std::to_string(c.type), cut);
    }
    EXPECT_GT(cut, 0);
}

// The element and assembly drawings are drawn for the pixel density of the
// screen their dialog is on (two device pixels to a pixel: twice the pixels
// each way), at their own size on the screen; and drawn anew after the
// dialog moved to a screen of another density.
class PictureDensity : public ElementWindowsTest {};

TEST_F(PictureDensity, ElementAndAssemblyDrawingsAreDrawnForTheirScreen)
{
    struct Shown {
        dlgkit::Dialog* dlg;
        int control;
        int drawing;
    };
    const Shown shown[] = {
        {Open(4, kKS37), IDC_ELEMENT_PICTURE, ElementPictureId(korvex::ElementType::Plate)},
        {ChooseAndOpen<CSType1Dlg>(OpenChooser<CMagnSystemsDlg>(), 1, kKS37), IDC_ASSEMBLY_PICTURE,
         AssemblyPictureId(korvex::AssemblyType::MagnetBetweenLegs)},
    };
    for (const Shown& s : shown) {
        ASSERT_NE(s.dlg, nullptr);
        auto* picture = s.dlg->Item<QLabel>(s.control);
        ASSERT_NE(picture, nullptr);
        const QSize nominal = dlgkit::LoadBitmap(s.drawing).size();
        const auto expectDrawnForItsScreen = [&](const char* where) {
            const qreal ratio = s.dlg->devicePixelRatioF();
            (void)picture->grab();  // painted as on the screen
            EXPECT_EQ(picture->pixmap().size(), nominal * ratio) << where << ", ratio " << ratio;
            EXPECT_EQ(picture->pixmap().toImage(), dlgkit::LoadBitmap(s.drawing, ratio).toImage()) << where;
            EXPECT_EQ(picture->size(), nominal) << where << ": the same size on the screen";
        };
        expectDrawnForItsScreen("where it opened");
        if (dlgkit::test::TwoDensities()) {
            QScreen* other = dlgkit::test::ScreenOfOtherDensity(*s.dlg);
            ASSERT_NE(other, nullptr);
            ASSERT_TRUE(dlgkit::test::MoveOnto(*s.dlg, other));
            expectDrawnForItsScreen("on the other screen");
        }
    }
}

}  // namespace
}  // namespace korvex64
