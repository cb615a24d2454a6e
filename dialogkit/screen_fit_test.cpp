/*
 * Tests the frame fitting in two ways. KeepWithin runs against a table of cases in an area with a
 * 30-pixel panel along the top. KeepOnScreen runs end to end through real dialogs placed far past
 * the main window, which the test registers and clears again.
 */
#include "dialogkit/screen_fit.h"

#include "dialogkit/application.h"
#include "dialogkit/dialog.h"

#include <QScreen>

#include <gtest/gtest.h>

#include <ostream>

namespace dlgkit {
namespace {

// One KeepWithin case: its name, which PrintTo prints as the case's label, the outer rectangle,
// whether it may be resized, and the expected result.
struct FitCase {
    const char* what;
    QRect outer;
    bool resizable;
    QRect expected;
};

void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << c.what;
}

class KeepWithinTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(KeepWithinTest, MovesTheWindowIntoTheArea)
{
    const QRect area(0, 30, 1280, 994);  // a panel along the top
    EXPECT_EQ(KeepWithin(GetParam().outer, area, GetParam().resizable), GetParam().expected);
}

// Example: 476,360 sized 570x700 has bottom 1059, past the area's 1023, so its top moves to 324;
// the resizable 2408x1200 case is first cut to 1280x994 and then lands exactly on the area.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeepWithinTest,
    ::testing::Values(
        FitCase{"inside: left where it is", {100, 100, 400, 300}, false, {100, 100, 400, 300}},
        FitCase{"past the bottom: moved up", {476, 360, 570, 700}, false, {476, 324, 570, 700}},
        FitCase{"past the right: moved left", {1000, 100, 400, 300}, false, {880, 100, 400, 300}},
        FitCase{"under the panel: moved down", {-20, 0, 400, 300}, false, {0, 30, 400, 300}},
        FitCase{"taller than the area, fixed: the title bar stays in reach",
                {100, 500, 400, 1200},
                false,
                {100, 30, 400, 1200}},
        FitCase{"larger than the area, resizable: the area", {-50, 400, 2408, 1200}, true, {0, 30, 1280, 994}}));

// A window that a template places past the screen's edge, relative to the
// main window, opens with all of it on the screen.
TEST(KeepOnScreen, AWindowPlacedPastTheScreensEdgeOpensOnIt)
{
    DialogTemplate mainTemplate;
    mainTemplate.caption = QStringLiteral("Main");
    mainTemplate.cx = 100;
    mainTemplate.cy = 60;
    mainTemplate.style = ws::kCaption | ws::kSysMenu;
    Dialog main(mainTemplate);
    SetMainWindow(&main);
    ASSERT_TRUE(main.Create());
    main.ShowWindow(ShowCommand::Show);
    const QRect area = main.screen()->availableGeometry();

    // The second size is meant to be larger than the screen; the check below branches on the
    // frame's actual size either way.
    for (const QSize dlu : {QSize(120, 80), QSize(2000, 1500)}) {
        DialogTemplate t;
        t.caption = QStringLiteral("Far");
        t.x = 1000;  // dialog units from the main window's corner: past any screen here
        t.y = 1000;
        t.cx = dlu.width();
        t.cy = dlu.height();
        t.style = ws::kCaption | ws::kSysMenu | ws::kModalFrame;
        auto* far = Dialog::NewModeless<Dialog>(t);
        ASSERT_TRUE(far->Create());
        far->ShowWindow(ShowCommand::ShowNormal);
        const QRect frame = far->frameGeometry();
        // A frame that fits must lie wholly in the free area; one that does not must have its
        // corner at the area's and keep its minimum size.
        if (frame.width() <= area.width() && frame.height() <= area.height()) {
            EXPECT_TRUE(area.contains(frame)) << "frame " << frame.x() << "," << frame.y();
        } else {
            EXPECT_EQ(frame.topLeft(), area.topLeft()) << "a window larger than the screen keeps its corner on it";
            EXPECT_EQ(far->size(), far->minimumSize()) << "a fixed window keeps its size";
        }
        far->DestroyWindow();
    }
    main.DestroyWindow();
    main.ReleaseOwnedWindows();
    // Cleared last, so no later test finds this stack object as the main window.
    SetMainWindow(nullptr);
}

}  // namespace
}  // namespace dlgkit
