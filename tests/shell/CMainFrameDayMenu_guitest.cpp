// The Day menu with the task list focused, on the real main frame: every command the menu offers enabled acts
// on the day the daily plan shows (the document or the pane changes), and one that cannot act is disabled.
#include <gtest/gtest.h>
#include <windows.h>
#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include "core/DateTime.h"
#include "core/Options.h"
#include "model/DateHelpers.h"
#include "model/RecurrenceInfo.h"
#include "model/TaskPlanEntry.h"
#include "resources/resource.h"
#include "shell/CMainFrame.h"
#include "support/Sandbox.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"
#include "tests/shell/MainFrameTestSupport.h"

namespace {

using testing_support::PumpPending;
using testing_support::PumpUntil;

class MainFrameDayMenu : public main_frame_test::MainFrame {
protected:
    void SetUp() override
    {
        main_frame_test::MainFrame::SetUp();
        std::wstring path = main_frame_test::CopyPlan(testing_support::MakeTempFolder(L"day-menu"), L"Days.qrv");
        ASSERT_EQ(frame->GetDocument().OpenDocument(path), 1);
        PumpPending();
    }

    CQuorvelantDoc& Doc() { return frame->GetDocument(); }
    CDailyPlanView& Plan() { return frame->GetDailyPlan(); }

    size_t EntriesOn(double day)
    {
        std::vector<TaskPlanEntry> entries;
        Doc().GetPlanEntries(day, entries);
        return entries.size();
    }
    bool IsHoliday(double day)
    {
        std::vector<double> dates;
        Doc().GetHolidays(dates);
        for (double date : dates)
            if (std::floor(date) == std::floor(day))
                return true;
        return false;
    }
    // As the menu shows the item: the state the frame holds for it, enabled when nothing reported one.
    bool MenuEnabled(UINT id)
    {
        SendMessageW(*frame, UM_REFRESH_UI, 0, 0);
        const kit::UpdateUI::Element* element = frame->UIFind(id);
        return !element || element->enabled;
    }
    // A click on the menu item: the command reaches the main window, with the task list focused.
    void ChooseFromMenu(UINT id)
    {
        PostMessageW(*frame, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        PumpPending();
    }
};

TEST_F(MainFrameDayMenu, EachDayCommandWithTheTaskListFocusedActsOrIsDisabled)
{
    // The plan's recurring task (ID 3) occurs on the day shown; the day before holds an unfinished entry.
    RecurrenceInfo rule;
    ASSERT_EQ(Doc().GetRecurrence(3, rule), 1);
    const double recurringDay = rule.GetNextOccurrence(DateTime(2024, 3, 4, 0, 0, 0));
    ASSERT_GT(recurringDay, 0.0);
    const double entryDay = DateTime(2024, 3, 7, 0, 0, 0);
    ASSERT_GT(EntriesOn(entryDay), 0u);
    // An unfinished entry of a task without a rule (the loose task, ID 9).
    const double unfinishedDay = DateTime(2024, 3, 12, 0, 0, 0);
    TaskPlanEntry unfinished(9, 10.0 / 24, 11.0 / 24, L"", L"", 0, 0);
    ASSERT_EQ(Doc().AddPlanEntry(unfinishedDay, unfinished), 1);

    struct Case {
        UINT id;
        const char* what;
        double day;                      // the day the daily plan shows first
        std::function<void()> prepare;   // what else stands before the command
        std::function<bool()> acted;     // read afterwards
    };
    size_t count = 0;
    int zoom = 0;
    const double today = TruncateToDate(GetCurrentDateTime());
    const Case cases[] = {
        {ID_DAY_PREVIOUS, "previous day", entryDay, nullptr, [&] { return Plan().GetDate() == entryDay - 1; }},
        {ID_DAY_NEXT, "next day", entryDay, nullptr, [&] { return Plan().GetDate() == entryDay + 1; }},
        {ID_DAY_TODAY, "today", entryDay, nullptr, [&] { return Plan().GetDate() == today; }},
        {ID_DAY_HOLIDAY, "holiday", entryDay, [&] { ASSERT_FALSE(IsHoliday(entryDay)); },
         [&] { return IsHoliday(entryDay); }},
        {ID_DAY_HOLIDAY, "holiday again", entryDay, nullptr, [&] { return !IsHoliday(entryDay); }},
        {ID_DAY_RECURRING_TASKS, "recurring tasks", recurringDay, [&] { count = EntriesOn(recurringDay); },
         [&] { return EntriesOn(recurringDay) > count; }},
        // 12 March 2024 is a Tuesday: its unfinished entry goes to the Wednesday, which the daily plan then shows.
        {ID_DAY_RESCHEDULE_TOMORROW, "unfinished to the next working day", unfinishedDay,
         [&] { count = EntriesOn(unfinishedDay + 1); },
         [&] { return Plan().GetDate() == unfinishedDay + 1 && EntriesOn(unfinishedDay + 1) > count; }},
        {ID_DAY_SHOW_LIST, "as a list", entryDay, [&] { ASSERT_FALSE(Plan().IsListShown()); },
         [&] { return Plan().IsListShown() != 0; }},
        {ID_DAY_ZOOM_IN, "zoom in with the list shown", entryDay, nullptr, [] { return false; }},
        {ID_DAY_SHOW_GRID, "as a grid", entryDay, nullptr, [&] { return Plan().IsListShown() == 0; }},
        {ID_DAY_ZOOM_OUT, "zoom out at the smallest zoom", entryDay, [&] { ASSERT_EQ(Plan().GetGrid().GetZoomIndex(), 0); },
         [] { return false; }},
        {ID_DAY_ZOOM_IN, "zoom in", entryDay, [&] { zoom = Plan().GetGrid().GetZoomIndex(); },
         [&] { return Plan().GetGrid().GetZoomIndex() == zoom + 1; }},
        {ID_DAY_ZOOM_OUT, "zoom out", entryDay, [&] { zoom = Plan().GetGrid().GetZoomIndex(); },
         [&] { return Plan().GetGrid().GetZoomIndex() == zoom - 1; }},
    };
    int acted = 0, disabled = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Plan().SetDate(c.day, 1);
        if (c.prepare)
            c.prepare();
        frame->GetTaskList().SetFocus();
        PumpPending();
        ASSERT_EQ(Doc().GetActiveView(), frame->GetTaskList().m_hWnd) << "the task list is the active view";
        if (!MenuEnabled(c.id)) {
            ++disabled;
            // Disabled rightly: it has nothing to do here (the zoom is the grid's, and has its limits).
            EXPECT_TRUE(c.id == ID_DAY_ZOOM_IN || c.id == ID_DAY_ZOOM_OUT);
            continue;
        }
        ++acted;
        ChooseFromMenu(c.id);
        EXPECT_TRUE(c.acted()) << "an enabled command acts";
        EXPECT_EQ(GetFocus(), frame->GetTaskList().m_hWnd) << "the focus stays in the task list";
    }
    EXPECT_EQ(disabled, 2) << "zoom with the list shown, zoom out at the smallest zoom";
    EXPECT_EQ(acted, static_cast<int>(std::size(cases)) - 2);
    testing_support::SaveScreenshot(*frame);
}

} // namespace
