// Boxes, dialogs and windows of the program on the real main frame: a hover tip goes when a box or dialog
// comes up and does not come back under it; after a dialog the keys go back to the view that had them; the
// plan-entry window comes up above the main window.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include <functional>
#include <string>
#include "core/MessageBox.h"
#include "core/Options.h"
#include "resources/resource.h"
#include "shell/CMainFrame.h"
#include "support/Sandbox.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"
#include "tests/shell/MainFrameTestSupport.h"

namespace {

using testing_support::ModalDriver;
using testing_support::PumpPending;
using testing_support::PumpUntil;

// True when the first window stands above the second in the z-order of the top-level windows.
bool IsAbove(HWND upper, HWND lower)
{
    for (HWND next = GetWindow(upper, GW_HWNDNEXT); next; next = GetWindow(next, GW_HWNDNEXT))
        if (next == lower)
            return true;
    return false;
}

class MainFrameFocusAndTips : public main_frame_test::MainFrame {
protected:
    void SetUp() override
    {
        main_frame_test::MainFrame::SetUp();
        RemakeUnfilteredWithPlan(L"focus", L"Focus.qrv");
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(PumpUntil([&] { return frame->GetTaskList().RowOfTask(3) >= 0; }));
        // What the start and the open posted (the task list becoming the active view) is done.
        PumpPending();
    }

    // Shows the task list's tip over the row of task 3 (which has a description), as the pointer resting there
    // does.
    CYellowTip& ShowTaskTip()
    {
        CQuorvelantView& list = frame->GetTaskList();
        RECT row{};
        row.left = LVIR_LABEL;
        SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(list.RowOfTask(3)), reinterpret_cast<LPARAM>(&row));
        POINT point{row.left + 10, (row.top + row.bottom) / 2};
        POINT screen = point;
        ClientToScreen(list, &screen);
        SetCursorPos(screen.x, screen.y);
        CYellowTip& tip = list.GetTip();
        tip.SetAnchor(point);
        tip.Popup();
        return tip;
    }
};

TEST_F(MainFrameFocusAndTips, ATaskTipGoesWhenABoxOrDialogComesUpAndStaysAwayUnderIt)
{
    struct Case {
        const char* what;
        std::function<void()> open;   // opens a modal box or dialog; returns once it is closed
    };
    const Case cases[] = {
        {"a message box", [] { ShowMessageBox(L"A question?", MB_YESNO | MB_ICONQUESTION); }},
        {"the several-plan-entries dialog",
         [&] {
             ManyPlanEntriesValues values;
             values.start = 9.0 / 24;
             values.minDuration = 0.5;
             values.maxDuration = 2;
             frame->GetDayPlanDialogs().RunManyPlanEntriesDialog(frame->GetDailyPlan(), values);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CYellowTip& tip = ShowTaskTip();
        ASSERT_TRUE(tip.IsVisible()) << "the tip shows over the task";
        bool hidden = false, stayedHidden = false;
        ModalDriver driver([&](HWND box) {
            PumpPending();
            hidden = !tip.IsVisible();
            // The pointer had rested before the box came: the tip's timer fires under the box.
            tip.Popup();
            stayedHidden = !tip.IsVisible();
            testing_support::SaveScreenshot(box, std::wstring(c.what, c.what + strlen(c.what)));
            testing_support::PressButton(box, IDCANCEL);
            testing_support::PressButton(box, IDNO);
        });
        c.open();
        EXPECT_TRUE(driver.AllRan());
        EXPECT_TRUE(hidden) << "the tip went as the box came up";
        EXPECT_TRUE(stayedHidden) << "no tip shows under the box";
        // With the box gone the tip shows again where the pointer rests.
        ShowTaskTip();
        EXPECT_TRUE(tip.IsVisible());
        tip.Hide();
    }
}

TEST_F(MainFrameFocusAndTips, AfterTheCategoryDialogTheKeysGoBackToTheTree)
{
    CCategoryTree& tree = frame->GetCategoryTree();
    struct Case {
        const char* what;
        UINT command;
        int button;
    };
    const Case cases[] = {
        {"new category, OK", ID_TASK_ADD, IDOK},
        {"edit category, OK", ID_TASK_EDIT, IDOK},
        {"edit category, Cancel", ID_TASK_EDIT, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tree.SetFocus();
        PumpPending();
        ASSERT_EQ(frame->GetDocument().GetActiveView(), tree.m_hWnd);
        ModalDriver driver([&](HWND dialog) { testing_support::PressButton(dialog, c.button); });
        SendMessageW(*frame, WM_COMMAND, c.command, 0);
        EXPECT_TRUE(driver.AllRan());
        PumpPending();
        EXPECT_EQ(GetFocus(), tree.m_hWnd) << "the keys go to the tree again";
        EXPECT_EQ(frame->GetDocument().GetActiveView(), tree.m_hWnd);
    }
}

TEST_F(MainFrameFocusAndTips, ThePlanEntryWindowComesUpAboveTheMainWindow)
{
    CDailyPlanView& plan = frame->GetDailyPlan();
    plan.SetFocus();
    PumpPending();
    SendMessageW(*frame, WM_COMMAND, ID_TASK_ADD, 0);
    HWND window = frame->GetDayPlanDialogs().GetPlanEntryDialogWindow();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(window) != FALSE; })) << "the plan-entry window shows";
    PumpPending();
    EXPECT_EQ(GetWindow(window, GW_OWNER), frame->m_hWnd) << "owned by the main window, so never below it";
    EXPECT_TRUE(IsAbove(window, *frame)) << "it stands above the main window";
    EXPECT_EQ(GetActiveWindow(), window);
    testing_support::SaveScreenshot(window);
    testing_support::PressButton(window, IDCANCEL);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(window); }));
}

} // namespace
