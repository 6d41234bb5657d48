// The list rows of the file dialogs: names in order, each row's item data its position in the path list, the
// first row selected and focused, and single rows inserted at a place or at the end.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include "features/FileListView.h"
#include "kit/ListView.h"
#include "support/Screenshot.h"

namespace {

// Each test gets a fresh, hidden, ownerless list view in list mode. The common control class is
// registered before the window is created, and TearDown destroys it.
class ListControl : public testing::Test {
protected:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX init = {sizeof(init), ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&init);
        list = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_POPUP | LVS_LIST | LVS_SHOWSELALWAYS, 0, 0, 300, 200,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(nullptr, list);
    }
    void TearDown() override { DestroyWindow(list); }

    int Count() const { return kit::ListView(list).ItemCount(); }
    std::wstring Text(int row) const { return kit::ListView(list).ItemText(row); }
    LPARAM Data(int row) const
    {
        // Every row is also required to have image index 0.
        EXPECT_EQ(kit::ListView(list).ItemImage(row), 0);
        return kit::ListView(list).ItemData(row);
    }
    // Only the selected and focused bits are compared; other state bits are masked off.
    UINT State(int row) const { return kit::ListView(list).ItemState(row, LVIS_SELECTED | LVIS_FOCUSED); }

    HWND list = nullptr;
};

} // namespace

TEST_F(ListControl, FillShowsTheNamesInOrderWithTheFirstSelected)
{
    FillFileListView(list, {L"Tasks by category", L"Plan of the period", L"Mine"});
    ASSERT_EQ(3, Count());
    // The item data equals the row's position in the list of names passed in.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(row, Data(row));
    EXPECT_EQ(L"Tasks by category", Text(0));
    EXPECT_EQ(L"Mine", Text(2));
    EXPECT_EQ(static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED), State(0));
    EXPECT_EQ(0u, State(1));

    // The return value is the new row's index. Position 3 equals the count, so the row lands at
    // the end.
    EXPECT_EQ(3, InsertFileListItem(list, L"Copy of Mine", 3));
    EXPECT_EQ(4, InsertFileListItem(list, L"At the end", -1));
    EXPECT_EQ(L"At the end", Text(4));
    // A row appended with -1 gets -1 as its item data, not a position.
    EXPECT_EQ(-1, Data(4));
    // Inserting at 1 pushes the later rows down, leaving 6 in all.
    EXPECT_EQ(1, InsertFileListItem(list, L"Second", 1));
    EXPECT_EQ(L"Second", Text(1));
    EXPECT_EQ(6, Count());
    testing_support::SaveScreenshot(list);
}

TEST_F(ListControl, FillWithNoNamesLeavesTheListEmpty)
{
    FillFileListView(list, {});
    EXPECT_EQ(0, Count());
}
