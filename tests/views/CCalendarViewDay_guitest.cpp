// The time grid in the main window's daily plan pane, with a document: the mouse at points computed from the
// painted layout, the keyboard, the edge drags, the commands it posts, and its painting sampled.
#include <gtest/gtest.h>
#include <windows.h>
#include <cmath>
#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/Options.h"
#include "core/TimeParser.h"
#include "model/Category.h"
#include "model/DataManager.h"
#include "model/DateHelpers.h"
#include "support/Screenshot.h"
#include "tests/shell/MainFrameTestSupport.h"
#include "views/CCalendarViewDay.h"
#include "views/CDailyPlanView.h"
#include "views/DayPlannerGeometry.h"

using namespace day_planner;
using main_frame_test::MainFrame;
using main_frame_test::SentMessageLog;
using testing_support::PumpFor;
using testing_support::PumpPending;
using testing_support::PumpUntil;

namespace {

// Converts a time of day into a fraction of a day. For example, 9:30 is 570 minutes, and 570 /
// 1440 ≈ 0.396.
double Time(int hour, int minute)
{
    return (hour * 60 + minute) / 1440.0;
}

// Monday 11 March 2024, 10:40: the five days shown are working days but for the holiday set here.
const int kYear = 2024, kMonth = 3, kDay = 11;
// Height in pixels the planner is given by Settle, so that morning and afternoon rows fit in view
// together.
const int kTallPlanner = 800;

class DayPlannerInFrame : public MainFrame {
protected:
    void SetUp() override
    {
        // The clock is fixed before the frame is created, so the frame sees 10:40 on the fixed day
        // from its first paint onward.
        Clock::Fix(DateTime(kYear, kMonth, kDay, 10, 40, 0).GetValue());
        MainFrame::SetUp();
        if (HasFatalFailure())
            return;
        // The midnight value truncated to a whole number serves as the day key; today + 1 and
        // today + 2 are then the following days.
        today = static_cast<long long>(DateTime(kYear, kMonth, kDay, 0, 0, 0).GetValue());
        ShowGridOn(*frame);
    }
    void TearDown() override
    {
        // The frame is torn down before the clock is released, the reverse of SetUp.
        MainFrame::TearDown();
        Clock::Release();
    }

    // The grid shown in a roomy main window, on the fixed day, scrolled to the morning.
    void ShowGridOn(CMainFrame& main)
    {
        // Sizes the main window to 1260 by 880. The grid is then switched on, set to the fixed
        // day, made to show the current day, and the posted messages are pumped.
        SetWindowPos(main, nullptr, 0, 0, 1260, 880, SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(main, WM_COMMAND, MAKEWPARAM(ID_DAY_SHOW_GRID, 0), 0);
        CDailyPlanView& plan = main.GetDailyPlan();
        plan.SetDate(static_cast<double>(today), 0);
        plan.GetGrid().ShowCurrentDay();
        PumpPending();
    }

    CCalendarViewDay& Grid() { return frame->GetDailyPlan().GetGrid(); }
    CDayPlannerCtrl& Planner() { return Grid().GetPlanner(); }
    CPlannerPaneCtrl& Pane() { return Planner().pane; }
    CDaySettings& Settings() { return Planner().settings; }
    CQuorvelantDoc& Doc() { return frame->GetDocument(); }

    // Today: 9:00-10:00 (plain), 9:30-11:00 (coloured), 10:30-12:00 (dark, completed); tomorrow 13:00-15:00;
    // the day after tomorrow a holiday.
    void Plan()
    {
        // Entries keep the times given here, overlapping or not.
        Options::SetAllowSimultaneous(1);
        DataManager& store = Doc().GetDataManager();
        // The category's ID is read after it is added and used by the three tasks.
        Category category(L"Work", L"", 0, Category::Open);
        store.AddCategory(0, category);
        TaskCard report(L"Write the report", L"", 4.0, 0, TaskCard::Important, TaskCard::New);
        store.AddTask(category.GetId(), report);
        TaskCard call(L"Call the supplier", L"", 1.0, 0, TaskCard::Important, TaskCard::New);
        // The colour is stored as an int; this fill is sampled later in the painting test.
        call.SetColor(static_cast<int>(RGB(150, 200, 250)));
        store.AddTask(category.GetId(), call);
        TaskCard review(L"Review the plans", L"", 2.0, 0, TaskCard::Important, TaskCard::New);
        review.SetColor(static_cast<int>(RGB(60, 60, 140)));
        store.AddTask(category.GetId(), review);
        TaskPlanEntry first(report.GetId(), Time(9, 0), Time(10, 0), L"", L"Write the report", 0, 0);
        store.AddPlanEntry(static_cast<double>(today), first, 0, 0);
        TaskPlanEntry second(call.GetId(), Time(9, 30), Time(11, 0), L"", L"Call the supplier", 0, 0);
        store.AddPlanEntry(static_cast<double>(today), second, 0, 0);
        TaskPlanEntry third(review.GetId(), Time(10, 30), Time(12, 0), L"", L"Review the plans", 0, 0);
        store.AddPlanEntry(static_cast<double>(today), third, 0, 0);
        // Completion is set after the entry is added and then written back with UpdatePlanEntry.
        third.SetCompleted(1);
        store.UpdatePlanEntry(third, 1);
        TaskPlanEntry tomorrow(report.GetId(), Time(13, 0), Time(15, 0), L"", L"Write the report", 0, 0);
        store.AddPlanEntry(static_cast<double>(today + 1), tomorrow, 0, 0);
        // Marks today + 2 as a holiday, which the painting test expects in off-hours colour.
        store.ToggleHoliday(static_cast<double>(today + 2));
        // Tests use the IDs by position: 0 and 1 are today's first two entries, 2 is the completed
        // one, and 3 is tomorrow's.
        ids = {first.GetId(), second.GetId(), third.GetId(), tomorrow.GetId()};
        // Refreshes all views and then Settle lays them out, so BoxOf finds the new entries.
        Doc().Notify(nullptr, HintRefreshAll);
        Settle();
    }

    // Painted, so that cells and boxes are in place, and scrolled to the hour before the working day. The
    // planner is made taller than the pane at the main window's bottom holds it, so that the morning and the
    // afternoon are in view together (the pane clips it on the screen; it is read through WM_PRINTCLIENT).
    void Settle()
    {
        PumpPending();
        RECT rect{};
        // Only the height is changed to kTallPlanner; the width and position are kept.
        GetWindowRect(Planner(), &rect);
        SetWindowPos(Planner(), nullptr, 0, 0, rect.right - rect.left, kTallPlanner,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Scrolls to the top of the row before WorkStart. For example, with WorkStart 8 and rows
        // 30 pixels high, that is 7 × 30 = 210.
        Pane().ScrollTo((Settings().WorkStart() - 1) * Settings().RowHeight());
        // Repaints at once with the children included, so the layout records BoxOf reads match
        // what is drawn.
        RedrawWindow(Planner(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpPending();
    }

    // The painted box of the entry (image points of the pane).
    RECT BoxOf(int entryId)
    {
        // Returns the painted box of the first drawn layout record whose item has this entry ID. A
        // record that was not drawn is skipped; if none is found, the test fails and an empty
        // rectangle is returned.
        for (const PlannerLayoutRecord& record : Settings().layout) {
            if (Settings().Items()[static_cast<size_t>(record.item)].entryId == entryId && record.drawn)
                return PaintedBox(record);
        }
        ADD_FAILURE() << "entry " << entryId << " has a box";
        return RECT{};
    }
    // Turns a point in the pane's scrolled content into a client point by subtracting the scroll.
    // For example, y 400 at scroll 210 gives 190.
    POINT Client(POINT content) { return POINT{content.x, content.y - Pane().ScrollY()}; }
    POINT Middle(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }
    void Mouse(UINT message, POINT content, WPARAM keys = 0)
    {
        POINT at = Client(content);
        // Sent, not posted, so the pane handles the mouse message before this returns.
        SendMessageW(Pane(), message, keys, MAKELPARAM(at.x, at.y));
    }
    void Click(POINT content)
    {
        Mouse(WM_LBUTTONDOWN, content, MK_LBUTTON);
        // Posted work started by the click is pumped, so its effects can be checked right after.
        Mouse(WM_LBUTTONUP, content);
        PumpPending();
    }
    // The left edge of a day's column and the middle of its hour row.
    POINT CellPoint(long long day, int hour, int minute = 30)
    {
        // The point is 6 pixels inside the day column's left edge, at the minute's row offset
        // rounded up. For example, with rows 40 high, 14:30 gives 14 × 40 + (30 × 40 + 59) / 60 =
        // 560 + 20 = 580.
        for (const DayColumn& column : Columns(Settings(), Planner().PaneWidth())) {
            if (column.day == day)
                return POINT{column.left + 6, hour * Settings().RowHeight() + (minute * Settings().RowHeight() + 59) / 60};
        }
        ADD_FAILURE() << "day " << day << " is shown";
        return POINT{};
    }
    TaskPlanEntry Entry(int id)
    {
        TaskPlanEntry entry;
        // A failed lookup is reported here and returns a default entry.
        EXPECT_TRUE(Doc().GetPlanEntry(id, entry));
        return entry;
    }
    size_t EntriesOn(long long day)
    {
        std::vector<TaskPlanEntry> entries;
        Doc().GetPlanEntries(static_cast<double>(day), entries);
        return entries.size();
    }

    long long today = 0;
    std::vector<int> ids;
};

int Minutes(double time)
{
    // Rounds the time-of-day fraction to whole minutes, so small floating errors do not matter.
    // For example, 0.375 gives 540, which is 9:00.
    return static_cast<int>(std::lround(GetTimeOfDay(time) * 1440.0));
}

TEST_F(DayPlannerInFrame, ShowsFiveDaysOfTheDocumentsEntries)
{
    Plan();
    ASSERT_TRUE(IsWindowVisible(Planner())) << "the daily plan pane shows the grid";
    EXPECT_EQ(Settings().DayCount(), 5);
    EXPECT_EQ(Settings().FirstDay(), today);
    EXPECT_EQ(Settings().Items().size(), 4u);
    // Five days of 24 hour rows each gives 120 cells.
    EXPECT_EQ(Settings().cells.size(), 5u * 24u);
    EXPECT_EQ(GetDlgCtrlID(Planner()), IDC_DAY_PLANNER);
    // The overlapping three share today's column: 0, 1, 0.
    RECT first = BoxOf(ids[0]), second = BoxOf(ids[1]), third = BoxOf(ids[2]);
    // The second box starts at or right of the first one's right side, with 8 pixels of slack; the
    // third shares the first one's lane.
    EXPECT_LT(first.right, second.left + 8);
    EXPECT_EQ(first.left, third.left);
    // The picture shows the second one selected, with its handles.
    Click(Middle(BoxOf(ids[1])));
    Settle();
    testing_support::SaveScreenshot(*frame);
    std::wstring path = testing_support::ScreenshotFolder() + L"\\" + testing_support::CurrentTestName() + L"-grid.png";
    // The planner is printed through WM_PRINTCLIENT, because on the screen the pane clips it.
    EXPECT_TRUE(testing_support::SavePng(testing_support::PrintClient(Planner()), path));
}

TEST_F(DayPlannerInFrame, ClicksSelectAnEntryAndRefreshTheCommandStates)
{
    Plan();
    HWND main = *frame;
    SentMessageLog log;
    Click(Middle(BoxOf(ids[1])));
    EXPECT_EQ(Grid().GetSelectedEntryId(), ids[1]);
    EXPECT_EQ(GetFocus(), Planner().m_hWnd);
    // Returns the last ID_TASK_EDIT state reported to the main window since the log was cleared,
    // or -1 if none was reported.
    auto EditEnabled = [&]() {
        int enabled = -1;
        for (const SentMessageLog::Entry& e : log.To(main, UM_COMMAND_STATE))
            if (e.state.commandId == ID_TASK_EDIT)
                enabled = e.state.enabled;
        return enabled;
    };
    EXPECT_EQ(EditEnabled(), 1) << "the pane reported its command states with an entry selected";

    // The log is cleared so only reports caused by the next click are seen.
    log.Clear();
    Click(CellPoint(today, 14));
    EXPECT_EQ(Grid().GetSelectedEntryId(), -1);
    EXPECT_EQ(Grid().GetSelectedCount(), 0);
    EXPECT_EQ(EditEnabled(), 0);
    EXPECT_EQ(Settings().CurrentSlot().Hour(), 14);

    // A click in another day's column shows that day in the pane.
    Click(CellPoint(today + 1, 13, 40));
    EXPECT_EQ(Grid().GetSelectedEntryId(), ids[3]);
    EXPECT_EQ(frame->GetDailyPlan().GetDate(), static_cast<double>(today + 1));
    EXPECT_EQ(Settings().FirstDay(), today) << "the shown days stay";
}

TEST_F(DayPlannerInFrame, BottomEdgeDragReleasedOutsideTheGridLengthensTheEntry)
{
    Plan();
    Click(Middle(BoxOf(ids[0])));
    ASSERT_EQ(Grid().GetSelectedEntryId(), ids[0]);
    Settle();
    RECT box = BoxOf(ids[0]);
    // Pressed on the box's bottom edge, which starts an edge drag.
    POINT press{(box.left + box.right) / 2, box.bottom};
    Mouse(WM_LBUTTONDOWN, press, MK_LBUTTON);
    EXPECT_TRUE(Pane().IsEdgeDragging());
    EXPECT_EQ(GetCapture(), Pane().m_hWnd) << "the pane holds the mouse while the edge is dragged";
    // Two rows down, and far left of the pane.
    POINT release{-40, press.y + 2 * Settings().RowHeight()};
    Mouse(WM_MOUSEMOVE, release, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, release);
    PumpPending();
    EXPECT_FALSE(Pane().IsEdgeDragging());
    EXPECT_NE(GetCapture(), Pane().m_hWnd);
    TaskPlanEntry entry = Entry(ids[0]);
    EXPECT_EQ(Minutes(entry.GetStart()), 9 * 60);
    EXPECT_EQ(Minutes(entry.GetEnd()), 12 * 60);
    EXPECT_EQ(Grid().GetSelectedEntryId(), ids[0]) << "the reload keeps the entry selected";

    // The top edge dragged far above the first row stops at midnight.
    Settle();
    box = BoxOf(ids[0]);
    press = POINT{(box.left + box.right) / 2, box.top};
    Mouse(WM_LBUTTONDOWN, press, MK_LBUTTON);
    ASSERT_TRUE(Pane().IsEdgeDragging());
    // Twelve rows above the 9:00 start would be 21:00 of the previous day; the start is clamped to
    // 0.
    Mouse(WM_LBUTTONUP, POINT{press.x, press.y - 12 * Settings().RowHeight()});
    PumpPending();
    EXPECT_EQ(Minutes(Entry(ids[0]).GetStart()), 0);
}

TEST_F(DayPlannerInFrame, LosingTheMouseEndsAnEdgeDragWithoutApplyingIt)
{
    Plan();
    Click(Middle(BoxOf(ids[0])));
    Settle();
    RECT box = BoxOf(ids[0]);
    POINT press{(box.left + box.right) / 2, box.bottom};
    Mouse(WM_LBUTTONDOWN, press, MK_LBUTTON);
    ASSERT_TRUE(Pane().IsEdgeDragging());
    // Taking the capture to the frame and releasing it makes the pane lose the mouse, which ends
    // the drag.
    SetCapture(*frame);
    ReleaseCapture();
    EXPECT_FALSE(Pane().IsEdgeDragging());
    // The release after the drag was lost applies nothing, so the end stays at 10:00.
    Mouse(WM_LBUTTONUP, POINT{press.x, press.y + 3 * Settings().RowHeight()});
    PumpPending();
    EXPECT_EQ(Minutes(Entry(ids[0]).GetEnd()), 10 * 60);
}

TEST_F(DayPlannerInFrame, RightEdgeDragCopiesTheEntryToTheDaysUpToTheRelease)
{
    Plan();
    Click(Middle(BoxOf(ids[0])));
    Settle();
    RECT box = BoxOf(ids[0]);
    POINT press{box.right, (box.top + box.bottom) / 2};
    Mouse(WM_LBUTTONDOWN, press, MK_LBUTTON);
    ASSERT_TRUE(Pane().IsEdgeDragging());
    // Released in today + 2's column: the entry is copied to today + 1, giving 2 entries there,
    // and to the holiday, giving 1. Today's three and today + 3 are unchanged.
    Mouse(WM_LBUTTONUP, CellPoint(today + 2, 9));
    PumpPending();
    EXPECT_EQ(EntriesOn(today), 3u);
    EXPECT_EQ(EntriesOn(today + 1), 2u);
    EXPECT_EQ(EntriesOn(today + 2), 1u);
    EXPECT_EQ(EntriesOn(today + 3), 0u);

    // Released outside every cell: nothing is copied.
    Click(Middle(BoxOf(ids[0])));
    Settle();
    box = BoxOf(ids[0]);
    press = POINT{box.right, (box.top + box.bottom) / 2};
    Mouse(WM_LBUTTONDOWN, press, MK_LBUTTON);
    ASSERT_TRUE(Pane().IsEdgeDragging());
    // x 5000 lies past every day column, so no cell is hit and nothing is copied.
    Mouse(WM_LBUTTONUP, POINT{5000, press.y});
    PumpPending();
    EXPECT_EQ(EntriesOn(today + 1), 2u);
    EXPECT_EQ(EntriesOn(today + 2), 1u);
}

TEST_F(DayPlannerInFrame, AClickInTheCompletedBoxCompletesTheEntry)
{
    Plan();
    EXPECT_FALSE(Entry(ids[0]).IsCompleted());
    Click(Middle(CompletedBox(BoxOf(ids[0]))));
    EXPECT_TRUE(Entry(ids[0]).IsCompleted());
    EXPECT_EQ(Grid().GetSelectedEntryId(), ids[0]);
    // Settled so that the second click hits the freshly painted box.
    Settle();
    Click(Middle(CompletedBox(BoxOf(ids[0]))));
    EXPECT_FALSE(Entry(ids[0]).IsCompleted());
}

TEST_F(DayPlannerInFrame, DoubleClicksAddAtTheCellsTimeOrEditTheEntry)
{
    Plan();
    DayPlanWindows& windows = frame->GetDailyPlan().GetDayPlanWindows();
    // -1 marks "no entry window opened yet", so the wait below ends only when the posted command
    // has run.
    windows.planEntry.editing = -1;
    POINT cell = CellPoint(today, 14, 30);
    // A single click comes first, as it does before a real double click.
    Click(cell);
    Mouse(WM_LBUTTONDBLCLK, cell, MK_LBUTTON);
    ASSERT_TRUE(PumpUntil([&] { return windows.planEntry.editing != -1; }));
    EXPECT_EQ(windows.planEntry.editing, 0) << "\"SAddTask\" was posted";
    // Adding takes its start from the double-clicked cell, 14:30.
    EXPECT_EQ(Minutes(windows.planEntry.start), 14 * 60 + 30);

    windows.planEntry.editing = -1;
    POINT entry = Middle(BoxOf(ids[3]));
    Click(entry);
    Mouse(WM_LBUTTONDBLCLK, entry, MK_LBUTTON);
    ASSERT_TRUE(PumpUntil([&] { return windows.planEntry.editing != -1; }));
    EXPECT_EQ(windows.planEntry.editing, 1) << "\"SEdit\" was posted";
    EXPECT_EQ(windows.planEntry.entryId, ids[3]);
}

TEST_F(DayPlannerInFrame, KeysMoveTheCurrentSlotAndTheShownDay)
{
    Plan();
    // Click sets the current slot to 22:00 today, so End and Home start from a known hour.
    Click(CellPoint(today, 22));
    SendMessageW(Planner(), WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(Settings().CurrentSlot().Hour(), 23);
    SendMessageW(Planner(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(Settings().CurrentSlot().Hour(), 23) << "Down at 23:00 does nothing";
    RECT client{};
    GetClientRect(Pane(), &client);
    // The view was scrolled so the bottom of row 23 is visible.
    EXPECT_GE(Pane().ScrollY() + client.bottom, 24 * Settings().RowHeight()) << "the last row was scrolled in";
    SendMessageW(Planner(), WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(Settings().CurrentSlot().Hour(), 0);
    EXPECT_EQ(Pane().ScrollY(), 0);
    SendMessageW(Planner(), WM_KEYDOWN, VK_RIGHT, 0);
    PumpPending();
    EXPECT_EQ(frame->GetDailyPlan().GetDate(), static_cast<double>(today + 1));
    // Past the last shown day the days page on.
    for (int i = 0; i < 4; ++i)
        SendMessageW(Planner(), WM_KEYDOWN, VK_RIGHT, 0);
    PumpPending();
    EXPECT_EQ(Settings().FirstDay(), today + 5);
    EXPECT_EQ(frame->GetDailyPlan().GetDate(), static_cast<double>(today + 5));
}

TEST_F(DayPlannerInFrame, HeaderClickMakesThatDayCurrentAtTheCurrentHour)
{
    Plan();
    Click(CellPoint(today, 15));
    POINT header = CellPoint(today + 3, 0);
    // Sent to the planner itself, not the pane, at half the header height, because the header lies
    // above the pane. x is 10 pixels into today + 3's column.
    SendMessageW(Planner(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(header.x + 4, Settings().HeaderHeight() / 2));
    SendMessageW(Planner(), WM_LBUTTONUP, 0, MAKELPARAM(header.x + 4, Settings().HeaderHeight() / 2));
    PumpPending();
    EXPECT_EQ(Settings().CurrentSlot().day, today + 3);
    // The hour kept from the earlier click is 15.
    EXPECT_EQ(Settings().CurrentSlot().Hour(), 15);
    EXPECT_EQ(frame->GetDailyPlan().GetDate(), static_cast<double>(today + 3));
}

TEST_F(DayPlannerInFrame, ZoomCommandsChangeTheRowsAndAreStored)
{
    Plan();
    int rows = Settings().RowHeight();
    HWND pane = frame->GetDailyPlan();
    for (int i = 0; i < 4; ++i)
        SendMessageW(pane, WM_COMMAND, MAKEWPARAM(ID_DAY_ZOOM_IN, 0), 0);
    EXPECT_EQ(Grid().GetZoomIndex(), 3);
    EXPECT_EQ(Options::GetDayLayoutInterval(), 3);
    EXPECT_EQ(Settings().SlotMinutes(), 10);
    EXPECT_GT(Settings().RowHeight(), rows);
    // The scroll height stays 24 rows at the new row height.
    EXPECT_EQ(Pane().GetScrollSize().cy, 24 * Settings().RowHeight());
    SendMessageW(pane, WM_COMMAND, MAKEWPARAM(ID_DAY_ZOOM_OUT, 0), 0);
    EXPECT_EQ(Options::GetDayLayoutInterval(), 2);
}

TEST_F(DayPlannerInFrame, PaintsCellsEntriesTickArrowAndUnderline)
{
    Plan();
    const CDaySettings& settings = Settings();
    testing_support::WindowImage image = testing_support::PrintClient(Planner());
    ASSERT_FALSE(image.Empty());
    int header = settings.HeaderHeight();
    int scroll = Pane().ScrollY();
    // Maps a content point into the printed image by removing the scroll and adding the header
    // height, because the image includes the header above the pane.
    auto At = [&](POINT content) { return image.AtClient(content.x, content.y - scroll + header); };

    EXPECT_EQ(At(CellPoint(today, settings.WorkStart() - 1)), settings.colours.offHours);
    EXPECT_EQ(At(CellPoint(today, settings.WorkStart() + 4)), settings.colours.working);
    // Today + 2 is the holiday, so even working hours there paint in the off-hours colour.
    EXPECT_EQ(At(CellPoint(today + 2, settings.WorkStart() + 4)), settings.colours.offHours) << "a holiday";

    RECT box = BoxOf(ids[1]);
    // A point 4 pixels in from the right and 3 up from the bottom, inside the second entry, shows
    // its own fill.
    EXPECT_EQ(At(POINT{box.right - 4, box.bottom - 3}), RGB(150, 200, 250)) << "the entry's fill";
    EXPECT_EQ(At(POINT{box.left, (box.top + box.bottom) / 2}), settings.colours.outline);

    RECT tick = CompletedBox(BoxOf(ids[2]));
    int ticks = 0;
    // Scans the completed box and 3 pixels above it, counting pixels in the tick colour.
    for (int x = tick.left; x <= tick.right; ++x)
        for (int y = tick.top - 3; y <= tick.bottom; ++y)
            ticks += At(POINT{x, y}) == kTickMiddle ? 1 : 0;
    EXPECT_GT(ticks, 0) << "the completed entry is ticked";

    // The arrow on the ruler at 10:40.
    int arrowY = static_cast<int>(settings.RowHeight() * (Time(10, 40) * 24));
    // 12 pixels left of the ruler's right edge.
    int arrowX = settings.RulerWidth() - 2 - 10;
    EXPECT_EQ(At(POINT{arrowX, arrowY}), kTimeArrow);

    // Today's header is underlined.
    std::vector<DayColumn> columns = Columns(settings, Planner().PaneWidth());
    // More than 10 underline pixels in today's header, and none in the next day's.
    int underline = image.CountInClient(RECT{columns[0].left, 0, columns[0].right, header}, kTodayUnderline);
    EXPECT_GT(underline, 10);
    EXPECT_EQ(image.CountInClient(RECT{columns[1].left, 0, columns[1].right, header}, kTodayUnderline), 0);
}

TEST_F(DayPlannerInFrame, NoEntriesInAColumnTooNarrowForItsLanes)
{
    Plan();
    // Fourteen days in a narrow planner: today's two lanes are below eight pixels each.
    ASSERT_TRUE(Grid().SetDayCount(14));
    RECT rect{};
    GetWindowRect(Planner(), &rect);
    MapWindowPoints(nullptr, GetParent(Planner()), reinterpret_cast<POINT*>(&rect), 2);
    // The width is ruler plus scrollbar plus 14 × 14 pixels, so each of the 14 days is about 14
    // pixels wide. Today's two lanes are then about 7 pixels each.
    SetWindowPos(Planner(), nullptr, 0, 0, Settings().RulerWidth() + GetSystemMetrics(SM_CXVSCROLL) + 14 * 14,
                 rect.bottom - rect.top, SWP_NOMOVE | SWP_NOZORDER);
    // Settle resets the height to kTallPlanner but keeps this narrow width.
    frame->GetDailyPlan().ReloadDay();
    Settle();
    for (const PlannerLayoutRecord& record : Settings().layout)
        EXPECT_FALSE(record.drawn && record.day == today) << "item " << record.item;
    testing_support::WindowImage image = testing_support::PrintClient(Planner());
    int scroll = Pane().ScrollY();
    POINT cell = CellPoint(today, 9, 45);
    // 9:45 today lies inside an entry, yet the cell shows the working colour, so no box was
    // painted over it.
    EXPECT_EQ(image.AtClient(cell.x, cell.y - scroll + Settings().HeaderHeight()), Settings().colours.working);
}

TEST_F(DayPlannerInFrame, AStoredDayCountOfZeroStartsWithFiveDays)
{
    DestroyWindow(*frame);
    frame.reset();
    // With a stored day count of 0, the new frame must fall back to five days.
    Options::SetShowAsLayoutDays(1);
    Options::SetLayoutDays(0);
    frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    ShowGridOn(*frame);
    Settle();
    EXPECT_EQ(Grid().GetDayCount(), 5);
    EXPECT_EQ(Settings().cells.size(), 5u * 24u) << "painted without a fault";
    EXPECT_TRUE(IsWindowVisible(Planner()));
}

TEST_F(DayPlannerInFrame, ADragOverOffersTheAlignedTimeOnTheColumnsDay)
{
    Plan();
    // With 15-minute alignment, 14:20 is offered as 14:15.
    Grid().SetAlignment(15);
    int header = Settings().HeaderHeight();
    POINT over = CellPoint(today + 1, 14, 20);
    // Takes planner coordinates: the pane's client y plus the header height.
    Grid().TrackDropPoint(over.x, over.y - Pane().ScrollY() + header);
    PumpPending();
    EXPECT_EQ(Minutes(Grid().GetNewEntryStart()), 14 * 60 + 15);
    EXPECT_EQ(frame->GetDailyPlan().GetDate(), static_cast<double>(today + 1)) << "the drop lands on that day";
    EXPECT_TRUE(IsWindowVisible(Planner().DropTip())) << "the time is shown at the pointer";
    EXPECT_EQ(Planner().DropTip().GetText(), std::wstring(TimeParser::FormatTime(Time(14, 15)).c_str()));

    // Over the header of the pane scrolled to the top the time is held at the day's start.
    SendMessageW(Planner(), WM_VSCROLL, SB_TOP, 0);
    // After scrolling to the top, the middle of the header gives time 0.0.
    Grid().TrackDropPoint(over.x, header / 2);
    EXPECT_EQ(Settings().selectedTime.value_or(-1), 0.0);
    Grid().OnDragLeave();
    EXPECT_FALSE(IsWindowVisible(Planner().DropTip()));
}

TEST_F(DayPlannerInFrame, OneTooltipPerEntryInView)
{
    Plan();
    RECT client{};
    GetClientRect(Pane(), &client);
    // The expected count comes from the same layout the pane uses; with the tall planner all four
    // entries are in view.
    size_t expected = TipTools(Settings(), Pane().ScrollY(), client.bottom, Planner().PaneWidth()).size();
    EXPECT_EQ(expected, 4u);
    EXPECT_EQ(static_cast<size_t>(SendMessageW(Pane().GetTips(), TTM_GETTOOLCOUNT, 0, 0)), expected);
    // Three rows high and scrolled to the evening: no entry is in view.
    RECT rect{};
    GetWindowRect(Planner(), &rect);
    // Three hour rows high and scrolled to the bottom shows 21:00 to 24:00, where there is no
    // entry, so no tooltip tool remains.
    SetWindowPos(Planner(), nullptr, 0, 0, rect.right - rect.left, Settings().HeaderHeight() + 3 * Settings().RowHeight(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(Planner(), WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(SendMessageW(Pane().GetTips(), TTM_GETTOOLCOUNT, 0, 0), 0);
}

} // namespace
