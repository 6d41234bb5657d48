// The goal picker on the display: one column as wide as the list, OK following the selection, OK without a
// selection keeping it open, a double click acting as OK, and the column following the list's width.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "core/Options.h"
#include "core/Resource.h"
#include "features/CGoalsDialog.h"
#include "kit/ListView.h"
#include "resources/resource.h"
#include "support/Sandbox.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"

namespace {

using testing_support::WindowText;

// English texts are loaded so window texts can be compared. The three goals must be in offered
// before DoModal, and each is built from a name, an empty string and 0.0.
class GoalsDialog : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(1, Resource::Load(EString(testing_support::ExecutableFolder().c_str()) + L"\\Language\\English.txt"));
        for (const wchar_t* name : {L"Learn to swim", L"Visit Italy", L"Write a book"})
            dialog.offered.emplace_back(name, L"", 0.0);
    }

    // The client rectangle starts at 0, so right is the width.
    int ListClientWidth(HWND window)
    {
        RECT client = {};
        GetClientRect(GetDlgItem(window, IDC_GOALS_LIST), &client);
        return client.right;
    }

    CGoalsDialog dialog;
};

bool IsEnabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

} // namespace

TEST_F(GoalsDialog, OffersEachGoalAndTakesTheSelectedOnesInListOrder)
{
    testing_support::ModalDriver driver([&](HWND window) {
        kit::ListView list(GetDlgItem(window, IDC_GOALS_LIST));
        EXPECT_EQ(L"Find Goals", WindowText(window));
        EXPECT_EQ(L"Cancel", WindowText(GetDlgItem(window, IDCANCEL)));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, IDC_GOALS_ADD_YOURS)));
        ASSERT_EQ(3, list.ItemCount());
        EXPECT_EQ(L"Visit Italy", list.ItemText(1));
        EXPECT_EQ(1, list.ColumnCount());
        EXPECT_EQ(ListClientWidth(window), list.ColumnWidth(0));
        // The header row is hidden, and multiple selection is allowed.
        EXPECT_NE(0, GetWindowLongW(list, GWL_STYLE) & LVS_NOCOLUMNHEADER);
        EXPECT_EQ(0, GetWindowLongW(list, GWL_STYLE) & LVS_SINGLESEL);
        EXPECT_FALSE(IsEnabled(window, IDOK));

        // OK without a choice leaves the picker open.
        SendMessageW(window, WM_COMMAND, IDOK, 0);
        // OK follows the selection both ways: it is enabled when a row is selected and disabled
        // again once the row is deselected.
        list.Select(2);
        EXPECT_TRUE(IsEnabled(window, IDOK));
        list.Select(2, false);
        EXPECT_FALSE(IsEnabled(window, IDOK));
        list.Select(2);
        // Select adds to the selection, so rows 2 and 0 are both chosen. chosen is expected in
        // list order, 0 then 2, not in click order.
        list.Select(0);
        testing_support::SaveScreenshot(window);
        testing_support::PressButton(window, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal(nullptr));
    EXPECT_TRUE(driver.AllRan());
    ASSERT_EQ(2u, dialog.chosen.size());
    EXPECT_EQ(L"Learn to swim", dialog.chosen[0].GetName());
    EXPECT_EQ(L"Write a book", dialog.chosen[1].GetName());
}

TEST_F(GoalsDialog, ADoubleClickOnARowActsAsOk)
{
    testing_support::ModalDriver driver([&](HWND window) {
        kit::ListView list(GetDlgItem(window, IDC_GOALS_LIST));
        // The row is selected first, because a hand-built NM_DBLCLK only names item 1; it does not
        // select it.
        list.SelectOnly(1);
        NMITEMACTIVATE activate = {};
        activate.hdr.hwndFrom = list;
        activate.hdr.idFrom = IDC_GOALS_LIST;
        activate.hdr.code = NM_DBLCLK;
        activate.iItem = 1;
        SendMessageW(window, WM_NOTIFY, IDC_GOALS_LIST, reinterpret_cast<LPARAM>(&activate));
    });
    ASSERT_EQ(IDOK, dialog.DoModal(nullptr));
    EXPECT_TRUE(driver.AllRan());
    ASSERT_EQ(1u, dialog.chosen.size());
    EXPECT_EQ(L"Visit Italy", dialog.chosen[0].GetName());
}

TEST_F(GoalsDialog, TheColumnFollowsTheListsWidth)
{
    int before = 0, after = 0, widthAfter = 0;
    testing_support::ModalDriver driver([&](HWND window) {
        kit::ListView list(GetDlgItem(window, IDC_GOALS_LIST));
        before = list.ColumnWidth(0);
        RECT frame = {};
        GetWindowRect(window, &frame);
        // The dialog grows by 120 pixels in width and 40 in height. The column must grow by
        // exactly 120 and match the list's new client width.
        SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left + 120, frame.bottom - frame.top + 40,
                     SWP_NOMOVE | SWP_NOZORDER);
        after = list.ColumnWidth(0);
        widthAfter = ListClientWidth(window);
        testing_support::PressButton(window, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal(nullptr));
    EXPECT_TRUE(driver.AllRan());
    EXPECT_EQ(before + 120, after);
    EXPECT_EQ(widthAfter, after);
    // Cancel leaves chosen empty.
    EXPECT_TRUE(dialog.chosen.empty());
    // Its place is kept under its own name.
    EXPECT_NE(-1, Options::GetKeyDword(L"GoalDialog", L"Right", -1));
}
