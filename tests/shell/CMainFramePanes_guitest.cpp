// The docking panes on the real main frame with every real pane: hiding and showing each through its command,
// its key and its close box, sliding the pinned-away calendar out and back in, dragging a splitter and resizing
// the window leave the task list with its header and rows painted (read from the screen as the user sees it,
// nothing painted again for the test), and the daily plan's day header painted for its new width. At the
// frame's default size the daily plan's band shows every control and every text whole.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <functional>
#include <string>
#include "core/DateTime.h"
#include "core/Options.h"
#include "kit/DateTimePicker.h"
#include "resources/resource.h"
#include "shell/CMainFrame.h"
#include "support/Sandbox.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"
#include "tests/shell/MainFrameTestSupport.h"

namespace {

using testing_support::PumpFor;
using testing_support::PumpPending;
using testing_support::PumpUntil;
using testing_support::WindowImage;

// A child's rectangle in the client coordinates of another window.
RECT RectIn(HWND child, HWND window)
{
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The plan with every task shown (no filter hides one), in the category it remembers: two tasks.
class MainFramePanes : public main_frame_test::MainFrame {
protected:
    void SetUp() override
    {
        main_frame_test::MainFrame::SetUp();
        RemakeUnfilteredWithPlan(L"panes", L"Panes.qrv");
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(PumpUntil([&] { return List().ItemCount() == 2; })) << "the plan's category shows its two tasks";
        PumpPending();
        frame->GetTaskList().SetFocus();
        PumpPending();
    }

    kit::ListView List() { return kit::ListView(frame->GetTaskList()); }

    // What the task list shows on the screen now: its header and first row carry their texts, and the body below
    // the rows is the window colour, not the frame's grey.
    void ExpectListPainted(const std::string& when)
    {
        PumpPending();
        HWND list = frame->GetTaskList();
        ASSERT_TRUE(IsWindowVisible(list)) << when;
        WindowImage shown = testing_support::CaptureAsShown(list);
        ASSERT_FALSE(shown.Empty()) << when;
        HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
        ASSERT_TRUE(IsWindowVisible(header)) << when;
        RECT headerRect = RectIn(header, list);
        EXPECT_GT(headerRect.bottom - headerRect.top, 10) << when << ": the header keeps its height";
        EXPECT_GT(shown.CountDarkInClient(headerRect), 40) << when << ": the header's titles are painted";
        RECT row{};
        row.left = LVIR_LABEL;
        SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
        EXPECT_GT(shown.CountDarkInClient(row), 20) << when << ": the first row's name is painted";
        RECT last{};
        last.left = LVIR_BOUNDS;
        SendMessageW(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&last));
        RECT client{};
        GetClientRect(list, &client);
        RECT body{client.left + 2, last.bottom + 2, std::min<LONG>(client.right, 400) - 2, client.bottom - 20};
        int area = (body.right - body.left) * (body.bottom - body.top);
        ASSERT_GT(area, 0) << when;
        EXPECT_GT(shown.CountInClient(body, GetSysColor(COLOR_WINDOW)), area * 9 / 10)
            << when << ": the empty part of the list is the window colour";
        if (HasFailure())
            testing_support::SavePng(shown, testing_support::ScreenshotFolder() + L"\\" +
                                                testing_support::CurrentTestName() + L"-failed-" +
                                                std::wstring(when.begin(), when.end()) + L".png");
    }

    // The daily plan's day header as shown equals the header painted afresh for the grid's width now.
    void ExpectDayHeaderCurrent(const std::string& when)
    {
        PumpPending();
        HWND planner = frame->GetDailyPlan().GetGrid().GetControlWindow();
        if (!IsWindowVisible(planner))
            return;
        HWND pane = GetWindow(planner, GW_CHILD);
        ASSERT_NE(pane, nullptr);
        int headerHeight = RectIn(pane, planner).top;
        ASSERT_GT(headerHeight, 0);
        WindowImage shown = testing_support::CaptureAsShown(planner);
        WindowImage fresh = testing_support::PrintClient(planner, false);
        int differing = 0;
        for (int y = 0; y < headerHeight; ++y)
            for (int x = 0; x < fresh.Width(); ++x)
                if (shown.AtClient(x, y) != fresh.At(x, y))
                    ++differing;
        EXPECT_LE(differing, fresh.Width() * headerHeight / 100) << when << ": the day header is painted anew";
    }

    void PressKey(UINT key, bool control)
    {
        BYTE saved[256], keys[256];
        GetKeyboardState(saved);
        memcpy(keys, saved, sizeof(keys));
        keys[VK_CONTROL] = control ? 0x80 : 0;
        SetKeyboardState(keys);
        PostMessageW(frame->GetTaskList(), WM_KEYDOWN, key, 0);
        PumpPending();
        SetKeyboardState(saved);
    }

    // A left click on a pane's close box, hit-tested by the pane as a real click is.
    void ClickCloseBox(int index)
    {
        kit::DockPane* pane = frame->Pane(index);
        RECT close = pane->CloseButtonRect();
        RECT window{};
        GetWindowRect(*pane, &window);
        POINT screen{window.left + (close.left + close.right) / 2, window.top + (close.top + close.bottom) / 2};
        LPARAM at = MAKELPARAM(screen.x, screen.y);
        LRESULT hit = SendMessageW(*pane, WM_NCHITTEST, 0, at);
        SendMessageW(*pane, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), at);
    }
};

TEST_F(MainFramePanes, HidingShowingAndSlidingPanesLeaveTheTaskListWithItsHeaderAndRows)
{
    ExpectListPainted("at the start");
    using Pane = CMainFrame::PaneIndex;
    struct Case {
        const char* what;
        Pane pane;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"the daily plan's command", CMainFrame::kPaneDailyPlan,
         [&] { SendMessageW(*frame, WM_COMMAND, ID_VIEW_DAILY_PLAN_PANE, 0); }},
        {"Ctrl+F4", CMainFrame::kPaneDailyPlan, [&] { PressKey(VK_F4, true); }},
        {"F7", CMainFrame::kPanePeople, [&] { PressKey(VK_F7, false); }},
        {"the categories' close box", CMainFrame::kPaneCategories,
         [&] {
             if (frame->IsPaneVisible(CMainFrame::kPaneCategories))
                 ClickCloseBox(CMainFrame::kPaneCategories);
             else
                 SendMessageW(*frame, WM_COMMAND, ID_VIEW_CATEGORIES_PANE, 0);
         }},
    };
    for (const Case& c : cases) {
        for (bool shown : {false, true}) {
            std::string when = std::string(c.what) + (shown ? ", shown again" : ", hidden");
            c.act();
            ASSERT_TRUE(PumpUntil([&] { return frame->IsPaneVisible(c.pane) == shown; })) << when;
            ExpectListPainted(when);
        }
    }
    testing_support::SaveScreenshot(*frame, L"after-toggles");

    // The calendar pinned away slides out when the pointer comes to its tab, and back in once it leaves.
    const RECT tab = frame->Geometry().tabs[CMainFrame::kPaneCalendar];
    SendMessageW(*frame, WM_MOUSEMOVE, 0, MAKELPARAM((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2));
    kit::DockPane* calendar = frame->Pane(CMainFrame::kPaneCalendar);
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(*calendar) != FALSE; })) << "the calendar slides out";
    PumpFor(200);
    testing_support::SaveScreenshot(*frame, L"calendar-out");
    RECT list = RectIn(frame->GetTaskList(), nullptr);
    SetCursorPos(list.right - 20, list.bottom - 20);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(*calendar); })) << "the calendar slides back in";
    ExpectListPainted("after the calendar slid back in");
    testing_support::SaveScreenshot(*frame, L"calendar-in");
}

TEST_F(MainFramePanes, ResizingTheWindowAndDraggingASplitterLeaveEveryPartPainted)
{
    RECT window{};
    GetWindowRect(*frame, &window);
    const int width = window.right - window.left, height = window.bottom - window.top;
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"the window made smaller",
         [&] { SetWindowPos(*frame, nullptr, 0, 0, width - 150, height - 60, SWP_NOMOVE | SWP_NOZORDER); }},
        {"the window made larger",
         [&] { SetWindowPos(*frame, nullptr, 0, 0, width + 80, height + 40, SWP_NOMOVE | SWP_NOZORDER); }},
        {"the daily plan's splitter dragged up",
         [&] {
             for (const kit::DockGeometry::Splitter& splitter : frame->Geometry().splitters) {
                 if (splitter.side != kit::kDockBottom)
                     continue;
                 int x = (splitter.rect.left + splitter.rect.right) / 2;
                 int y = (splitter.rect.top + splitter.rect.bottom) / 2;
                 SendMessageW(*frame, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
                 for (int step = 10; step <= 120; step += 10) {
                     SendMessageW(*frame, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y - step));
                     PumpPending();
                 }
                 SendMessageW(*frame, WM_LBUTTONUP, 0, MAKELPARAM(x, y - 120));
             }
         }},
        {"the categories' splitter dragged right",
         [&] {
             for (const kit::DockGeometry::Splitter& splitter : frame->Geometry().splitters) {
                 if (splitter.side != kit::kDockLeft)
                     continue;
                 int x = (splitter.rect.left + splitter.rect.right) / 2;
                 int y = (splitter.rect.top + splitter.rect.bottom) / 2;
                 SendMessageW(*frame, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
                 for (int step = 10; step <= 80; step += 10) {
                     SendMessageW(*frame, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + step, y));
                     PumpPending();
                 }
                 SendMessageW(*frame, WM_LBUTTONUP, 0, MAKELPARAM(x + 80, y));
             }
         }},
    };
    for (const Case& c : cases) {
        c.act();
        PumpFor(100);
        ExpectListPainted(c.what);
        ExpectDayHeaderCurrent(c.what);
    }
    testing_support::SaveScreenshot(*frame);
}

TEST_F(MainFramePanes, AtTheDefaultSizeTheDailyPlansBandShowsEveryControlAndTextWhole)
{
    CDailyPlanView& plan = frame->GetDailyPlan();
    RECT client{};
    GetClientRect(plan.m_hWnd, &client);
    // A date whose long form is among the widest of the year.
    kit::DateTimePicker picker(plan.GetPicker());
    picker.SetOleDate(DateTime(2026, 9, 23, 0, 0, 0));
    const HWND controls[] = {plan.GetPicker(), plan.GetDayToolBar().toolbar, plan.GetLayoutToolBar().toolbar,
                             plan.GetDaysCombo(), plan.GetAlignLabel(), plan.GetMinutesCombo()};
    for (HWND control : controls) {
        RECT place = RectIn(control, plan.m_hWnd);
        EXPECT_LE(place.right, client.right) << testing_support::ClassNameOf(control) << " lies inside the pane";
        EXPECT_LE(place.bottom, plan.GetBandHeight()) << testing_support::ClassNameOf(control) << " lies in the band";
    }
    RECT pickerPlace = RectIn(plan.GetPicker(), plan.m_hWnd);
    EXPECT_GE(pickerPlace.right - pickerPlace.left, picker.IdealWidth()) << "the long date shows whole";

    HWND label = plan.GetAlignLabel();
    std::wstring text = testing_support::WindowText(label);
    HDC dc = GetDC(label);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    RECT labelRect{};
    GetClientRect(label, &labelRect);
    EXPECT_LE(extent.cx, labelRect.right) << "the alignment label's text fits it";

    // The presentation starts below the band, however many rows it has.
    RECT shownPlace = RectIn(plan.GetActivePresentation().GetControlWindow(), plan.m_hWnd);
    EXPECT_EQ(shownPlace.top, plan.GetBandHeight());
    EXPECT_EQ(shownPlace.bottom, client.bottom);
    testing_support::SaveScreenshot(plan.m_hWnd, L"daily-plan");
}

} // namespace
