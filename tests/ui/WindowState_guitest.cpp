// Column widths of a report list kept in the registry, and fitting a rectangle onto the nearest real monitor.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <vector>
#include "core/Options.h"
#include "kit/ListView.h"
#include "ui/WindowState.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"

namespace {

// The list name is built into each stored value name, for example "ColSampleList_0" for the first
// column.
constexpr const wchar_t* kList = L"SampleList";

class ColumnWidths : public testing::Test {
protected:
    void SetUp() override
    {
        // Deletes the whole PaneState key first, so no width stored by an earlier test can leak
        // into this one.
        RegDeleteTreeW(HKEY_CURRENT_USER, Options::GetKeyPath(L"PaneState").c_str());
        list = host.AddControl(WC_LISTVIEWW, LVS_REPORT, RECT{10, 10, 600, 300}, 100);
        // Default widths of 100, 80 and 60 pixels: the tests that expect "nothing changed" compare
        // against these.
        list.InsertColumn(0, L"Name", 100);
        list.InsertColumn(1, L"Estimation", 80);
        list.InsertColumn(2, L"Deadline", 60);
        list.InsertItem(0, L"Write the report");
        list.SetItemText(0, 1, L"2.5");
        list.SetItemText(0, 2, L"2024-05-01");
    }
    std::vector<int> Widths() const
    {
        return {list.ColumnWidth(0), list.ColumnWidth(1), list.ColumnWidth(2)};
    }
    // Writes a width directly under the value name RestoreColumnWidths reads, without saving it
    // from a list.
    static void Store(int index, int width)
    {
        Options::SetKeyDword(L"PaneState", WindowState::ColumnValueName(kList, index).c_str(), width);
    }

    testing_support::HostWindow host{L"Columns"};
    kit::ListView list;
};

TEST_F(ColumnWidths, RoundTripThroughTheRegistry)
{
    list.SetColumnWidth(0, 140);
    // A zero width is saved as 0, not skipped, so a hidden column stays hidden after a restart.
    list.SetColumnWidth(1, 0);
    list.SetColumnWidth(2, 95);
    WindowState::SaveColumnWidths(kList, list, 3);
    EXPECT_EQ(Options::GetKeyDword(L"PaneState", L"ColSampleList_0", -1), 140);
    EXPECT_EQ(Options::GetKeyDword(L"PaneState", L"ColSampleList_1", -1), 0);
    EXPECT_EQ(Options::GetKeyDword(L"PaneState", L"ColSampleList_2", -1), 95);

    // A list made again, as at the next start.
    list.SetColumnWidth(0, 100);
    list.SetColumnWidth(1, 80);
    list.SetColumnWidth(2, 60);
    // The widths are first reset to their defaults, so only a working restore can bring back 140,
    // 0 and 95.
    WindowState::RestoreColumnWidths(kList, list, 3);
    EXPECT_EQ(Widths(), (std::vector<int>{140, 0, 95}));
}

TEST_F(ColumnWidths, NothingPositiveStoredChangesNothing)
{
    WindowState::RestoreColumnWidths(kList, list, 3);
    // With no values stored the defaults stay.
    EXPECT_EQ(Widths(), (std::vector<int>{100, 80, 60})) << "nothing stored";
    for (int i = 0; i < 3; ++i)
        Store(i, 0);
    WindowState::RestoreColumnWidths(kList, list, 3);
    // With only zeros stored they also stay, so a set of all zeros never hides every column.
    EXPECT_EQ(Widths(), (std::vector<int>{100, 80, 60})) << "only zeros stored";
}

TEST_F(ColumnWidths, OneZeroAmongPositiveWidthsHidesThatColumn)
{
    Store(0, 150);
    Store(1, 0);
    Store(2, 70);
    WindowState::RestoreColumnWidths(kList, list, 3);
    // Because 150 and 70 are positive, the stored 0 is applied and the middle column is hidden.
    EXPECT_EQ(Widths(), (std::vector<int>{150, 0, 70}));
    testing_support::SaveScreenshot(host);
}

TEST_F(ColumnWidths, AMissingWidthKeepsTheColumnsOwn)
{
    Store(0, 0);
    Store(2, 120);
    WindowState::RestoreColumnWidths(kList, list, 3);
    // Column 1 has no value and keeps 80. The stored 0 for column 0 is applied because column 2
    // holds a positive width.
    EXPECT_EQ(Widths(), (std::vector<int>{0, 80, 120}));
}

TEST(FitRectToNearestMonitor, ARectangleRightOfTheScreenEndsOnItsRightEdge)
{
    // The primary monitor is the one found at the origin.
    POINT origin{0, 0};
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY), &info));
    const RECT monitor = info.rcMonitor;
    // A 300 by 200 rectangle starting 1000 pixels past the primary monitor's right edge.
    RECT rect{monitor.right + 1000, 50, monitor.right + 1300, 250};
    // This form changes the rectangle in place. The expectation below shows it lands on the
    // primary monitor, its right side on the monitor's right edge, with width and height kept.
    FitRectToMonitor(rect);
    RECT expected{monitor.right - 300, 50, monitor.right, 250};
    EXPECT_TRUE(EqualRect(&rect, &expected));
}

} // namespace
