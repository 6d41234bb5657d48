// Fitting a stored window rectangle onto a monitor, and the names of the stored column widths.
#include <gtest/gtest.h>
#include <windows.h>
#include "ui/WindowState.h"

namespace {

// Each case moves the rectangle without resizing it, on a 1280 by 1024 monitor. For example, 2000
// to 2300 is 300 wide and becomes 980 to 1280.
TEST(FitRectToMonitor, KeepsTheSizeAndComesBackOntoTheMonitor)
{
    const RECT monitor{0, 0, 1280, 1024};
    struct Case {
        const char* what;
        RECT rect;
        RECT fitted;
    } cases[] = {
        {"inside stays", {100, 200, 500, 600}, {100, 200, 500, 600}},
        {"touching the edges stays", {0, 0, 1280, 1024}, {0, 0, 1280, 1024}},
        {"wholly right ends on the right edge", {2000, 100, 2300, 400}, {980, 100, 1280, 400}},
        {"partly right", {1200, 100, 1500, 400}, {980, 100, 1280, 400}},
        {"wholly left starts on the left edge", {-900, 100, -600, 400}, {0, 100, 300, 400}},
        {"above starts on the top edge", {100, -500, 400, -200}, {100, 0, 400, 300}},
        {"below ends on the bottom edge", {100, 1100, 400, 1300}, {100, 824, 400, 1024}},
        {"right and below", {1500, 1500, 1700, 1600}, {1080, 924, 1280, 1024}},
        {"wider aligns left", {300, 100, 1800, 400}, {0, 100, 1500, 400}},
        {"taller aligns top", {100, 200, 400, 1400}, {100, 0, 400, 1200}},
    };
    for (const Case& c : cases) {
        RECT fitted = FitRectToMonitor(c.rect, monitor);
        EXPECT_TRUE(EqualRect(&fitted, &c.fitted)) << c.what << ": " << fitted.left << "," << fitted.top << ","
                                                   << fitted.right << "," << fitted.bottom;
    }

    // A second monitor left of the first, with negative coordinates.
    const RECT left{-1920, -100, 0, 980};
    // With negative coordinates the same rule holds: 400 wide, moved from -3000 to the left edge
    // at -1920, it ends at -1520.
    RECT fitted = FitRectToMonitor(RECT{-3000, 50, -2600, 350}, left);
    RECT expected{-1920, 50, -1520, 350};
    EXPECT_TRUE(EqualRect(&fitted, &expected));
}

TEST(WindowStateNames, ColumnValueNames)
{
    // The name is "Col", the list name, an underscore and the decimal column index.
    EXPECT_EQ(WindowState::ColumnValueName(L"TasksList", 0), L"ColTasksList_0");
    EXPECT_EQ(WindowState::ColumnValueName(L"PlanEntriesList", 12), L"ColPlanEntriesList_12");
}

} // namespace
