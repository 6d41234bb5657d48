// The tip over the tray icon: with the pointer resting on the icon (the shell's mouse-move message) today's plan
// appears, one line per entry, just above the pointer; it goes when the pointer leaves; a day without entries
// shows none.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <string>
#include <vector>
#include "model/Category.h"
#include "model/DateHelpers.h"
#include "model/TaskCard.h"
#include "model/TaskPlanEntry.h"
#include "resources/resource.h"
#include "shell/CMainFrame.h"
#include "shell/CTrayIconImpl.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"
#include "tests/shell/MainFrameTestSupport.h"

namespace {

using main_frame_test::MainFrame;
using testing_support::PumpFor;
using testing_support::PumpUntil;

double Time(int hour, int minute)
{
    return (hour * 60 + minute) / 1440.0;
}

class TrayTip : public MainFrame {
protected:
    // Three entries today; answers their IDs.
    std::vector<int> PlanToday()
    {
        DataManager& store = frame->GetDocument().GetDataManager();
        Category category(L"Work", L"", 0, Category::Open);
        store.AddCategory(0, category);
        TaskCard report(L"Write the report", L"", 4.0, 0, TaskCard::Important, TaskCard::New);
        store.AddTask(category.GetId(), report);
        TaskCard call(L"Call the supplier", L"", 1.0, 0, TaskCard::Important, TaskCard::New);
        store.AddTask(category.GetId(), call);
        double today = TruncateToDate(GetCurrentDateTime());
        std::vector<int> ids;
        TaskPlanEntry entries[] = {
            {report.GetId(), Time(9, 0), Time(10, 30), L"", L"Write the report", 0, 0},
            {call.GetId(), Time(11, 0), Time(11, 15), L"", L"Call the supplier", 0, 0},
            {report.GetId(), Time(14, 0), Time(16, 0), L"", L"Write the report", 0, 0},
        };
        for (TaskPlanEntry& entry : entries) {
            store.AddPlanEntry(today, entry, 0, 0);
            ids.push_back(entry.GetId());
        }
        return ids;
    }
    // The pointer on the icon as the shell reports it: the icon's message with the mouse move.
    void PointerOnIcon(POINT at)
    {
        SetCursorPos(at.x, at.y);
        SendMessageW(*frame, TrayCallbackMessage(), IDR_TRAY_MENU, WM_MOUSEMOVE);
    }
};

TEST_F(TrayTip, TodaysPlanAppearsAboveTheRestingPointerAndGoesWhenItLeaves)
{
    std::vector<int> ids = PlanToday();
    CYellowTip& tip = frame->GetTrayTip();
    ASSERT_TRUE(tip.IsWindow());
    EXPECT_EQ(GetWindow(tip, GW_OWNER), frame->m_hWnd);

    const POINT rest{700, 520};
    DWORD start = GetTickCount();
    PointerOnIcon(rest);
    PointerOnIcon(rest);
    EXPECT_FALSE(tip.IsVisible()) << "not before the pointer has rested";
    ASSERT_TRUE(PumpUntil([&] { return tip.IsVisible(); }, 3000));
    EXPECT_GE(GetTickCount() - start, 450u) << "after half a second";

    std::wstring text = tip.GetText();
    EXPECT_EQ(std::count(text.begin(), text.end(), L'\n') + 1, 3) << "one line per entry of today";
    EXPECT_NE(text.find(L"Call the supplier"), std::wstring::npos);
    EXPECT_EQ(text.back(), L't') << "no empty line at the bottom";
    RECT shown = tip.WindowRect();
    EXPECT_EQ(tip.GetAnchor().y, rest.y - CMainFrame::kTrayTipRise) << "anchored 10 pixels above the pointer";
    EXPECT_EQ(shown.bottom, rest.y - CMainFrame::kTrayTipRise - 3) << "and shown above that";
    EXPECT_EQ(shown.left, rest.x);
    int lineHeight = 0;
    {
        HDC dc = GetDC(tip);
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        lineHeight = metrics.tmHeight;
        SelectObject(dc, old);
        ReleaseDC(tip, dc);
    }
    EXPECT_EQ(shown.bottom - shown.top, 3 * lineHeight + 4) << "three lines, no more";
    testing_support::SaveScreenshot(tip);

    // Resting on: it stays (shown once, not again and again).
    PumpFor(1200);
    EXPECT_TRUE(tip.IsVisible());

    // The pointer leaves the icon: gone at the next look, within half a second.
    SetCursorPos(200, 200);
    start = GetTickCount();
    ASSERT_TRUE(PumpUntil([&] { return !tip.IsVisible(); }, 2000));
    EXPECT_LE(GetTickCount() - start, 800u);
    PumpFor(700);
    EXPECT_FALSE(tip.IsVisible()) << "the timer stopped with it";

    // A day without entries: nothing to show.
    frame->GetDocument().GetDataManager().DeletePlanEntries(ids);
    ASSERT_EQ(frame->GetDocument().GetTodayPlanText(), L"");
    PointerOnIcon(POINT{650, 480});
    PumpFor(1300);
    EXPECT_FALSE(tip.IsVisible());
}

} // namespace
