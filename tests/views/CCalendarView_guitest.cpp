// The deadlines calendar in the real main frame with a plan of its own: selection shared with the task list,
// dragging deadlines (and the drags that must change nothing), the filters, holidays from the context menu, today,
// and the painting of the pane.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>
#include "core/DateTime.h"
#include "core/Options.h"
#include "model/DateHelpers.h"
#include "kit/ListView.h"
#include "support/Sandbox.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"
#include "tests/shell/MainFrameTestSupport.h"
#include "views/Color.h"

namespace {

using main_frame_test::MainFrame;
using main_frame_test::SentMessageLog;
using testing_support::PumpPending;

// Answers the category choice the way the category tree would.
class TreeStandIn : public IObserver {
public:
    explicit TreeStandIn(CQuorvelantDoc& document) : document(document) {}
    void OnUpdate(ISubject*, int hint) override
    {
        // A full refresh or a loaded document re-announces the current category without changing
        // it. Any other positive hint is taken as a category id, which is how SetUp's
        // Notify(nullptr, kWork) with 30 selects the Work category.
        if (hint == HintRefreshAll || hint == HintDocumentLoaded) {
            document.Notify(this, HintCategorySelected);
        } else if (hint > 0) {
            document.SetCurrentCategory(hint);
            document.Notify(this, HintCategorySelected);
        }
    }
    CQuorvelantDoc& document;
};

// Four open tasks and a completed one that was planned on 7 March; the category is due on 14 March.
const char kPlan[] = R"(<ROOT>
	<CATEGORY ID="30" NAME="Work" STATUS="0" DEADLINE="2024-03-14">
	<DESCRIPTION></DESCRIPTION>
	<TASK ID="1" NAME="Write report" STATUS="0" IMPORTANCE="1" DEADLINE="2024-03-10" ESTIMATION="4.0" ORIGINALESTIMATION="-1.0"><DESCRIPTION></DESCRIPTION></TASK>
	<TASK ID="2" NAME="Call supplier" STATUS="0" IMPORTANCE="0" DEADLINE="2024-03-05" ESTIMATION="1.5" ORIGINALESTIMATION="-1.0"><DESCRIPTION></DESCRIPTION></TASK>
	<TASK ID="3" NAME="Archive mail" STATUS="2" IMPORTANCE="3" DEADLINE="2024-03-08" ESTIMATION="0.5" ORIGINALESTIMATION="-1.0"><DESCRIPTION></DESCRIPTION></TASK>
	<TASK ID="4" NAME="Plan sprint" STATUS="0" IMPORTANCE="2" DEADLINE="2024-03-08" ESTIMATION="3.0" ORIGINALESTIMATION="-1.0"><DESCRIPTION></DESCRIPTION></TASK>
	<TASK ID="5" NAME="Order parts" STATUS="0" IMPORTANCE="1" DEADLINE="2024-03-20" ESTIMATION="2.0" ORIGINALESTIMATION="-1.0"><DESCRIPTION></DESCRIPTION></TASK>
	</CATEGORY>
	<DAILY>
		<DAY DATE="2024-03-07">
			<PLANENTRY ID="20" TASKID="3" STARTTIME="09:00" ENDTIME="10:00" FIXEDTIME="0"><DESCRIPTION></DESCRIPTION></PLANENTRY>
		</DAY>
	</DAILY>
	<DESCRIPTION></DESCRIPTION>
</ROOT>
)";

// Each test starts from the plan written to a fresh temporary folder. All three document filters
// are cleared, Work is chosen and the modified flag is reset, so the checks of IsModified see only
// the test's own changes.
class Calendar : public MainFrame {
protected:
    void SetUp() override
    {
        MainFrame::SetUp();
        ASSERT_NE(frame, nullptr);
        CQuorvelantDoc& doc = Doc();
        standIn = std::make_unique<TreeStandIn>(doc);
        doc.Attach(standIn.get());
        // The filters are reset before the plan opens; the first test expects all five tasks in
        // the calendar, the completed one included.
        doc.SetStatusFilter(0);
        doc.SetDeadlineFilter(0);
        doc.SetPriorityFilter(0);
        std::wstring plan = testing_support::MakeTempFolder(L"calendar") + L"\\Calendar.qrv";
        testing_support::WriteFileBytes(plan, kPlan);
        // OpenDocument must answer 1 here; anything else stops the test before the calendar is
        // used.
        ASSERT_EQ(doc.OpenDocument(plan), 1);
        doc.Notify(nullptr, kWork);
        PumpPending();
        // Room for a dozen columns and both rows.
        HWND pane = ::GetParent(View().m_hWnd);
        RECT rect{};
        ::GetWindowRect(View().m_hWnd, &rect);
        // The frame is only resized when the view is narrower than 700 or lower than 200 pixels; a
        // view already that large keeps its size.
        if (rect.right - rect.left < 700 || rect.bottom - rect.top < 200) {
            ::MoveWindow(*frame, 0, 0, 1200, 850, TRUE);
            PumpPending();
        }
        (void)pane;
        // Choosing the category may store the tree's state; the tests count only their own changes.
        PumpPending();
        // Reset after the last pump, so that any state written while the category was chosen is
        // not counted as a change.
        doc.SetModified(0);
        ASSERT_GT(View().GetTasks().size(), 0u) << "the task list fed the calendar";
    }
    void TearDown() override
    {
        if (frame && standIn)
            Doc().Detach(standIn.get());
        MainFrame::TearDown();
    }

    // Each accessor reaches the frame's calendar, document, task list or image afresh on every
    // call, so a reload between calls is seen.
    CCalendarView& View() { return frame->GetCalendar(); }
    CQuorvelantDoc& Doc() { return frame->GetDocument(); }
    CQuorvelantView& List() { return frame->GetTaskList(); }
    const CalendarImage& Image() { return View().GetImage(); }

    // The calendar's number of a task.
    int Number(int taskId)
    {
        const std::vector<TaskCard>& tasks = View().GetTasks();
        for (size_t i = 0; i < tasks.size(); ++i)
            if (tasks[i].GetId() == taskId)
                return static_cast<int>(i) + 1;
        ADD_FAILURE() << "task " << taskId << " is in the calendar";
        return 0;
    }
    // The client point at the centre of a task's box in a row.
    POINT BoxPoint(int group, int taskId)
    {
        int number = Number(taskId);
        const PlanItemsMan::Item* item = Image().FindItem(group, number);
        if (!item) {
            ADD_FAILURE() << "task " << taskId << " has an item in row " << group;
            return POINT{0, 0};
        }
        const Ceil* cell = Image().FindCell(group, item->day);
        int position = 0;
        for (const auto& entry : cell->GetNumbers()) {
            if (entry.first == number)
                break;
            ++position;
        }
        RECT box = cell->GetBoxRect(position);
        return View().ToClient(POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2});
    }
    // Packs the client point into lParam as a real mouse message does; keys goes in wParam, e.g.
    // MK_LBUTTON for a press or a move with the button held.
    void Send(UINT message, POINT client, WPARAM keys = 0)
    {
        ::SendMessageW(View().m_hWnd, message, keys, MAKELPARAM(client.x, client.y));
    }
    // Sent straight to the calendar with notification code 0, as a menu item would send it.
    void Command(UINT id) { ::SendMessageW(View().m_hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    // Reads the task back through the document rather than the calendar, so it shows what a drag
    // actually wrote.
    double Deadline(int taskId)
    {
        TaskCard task;
        Doc().GetTask(taskId, task, 0);
        return task.GetDeadline();
    }
    // Answers 0 when the list has no selected row or the row carries no task.
    int SelectedListTask()
    {
        std::optional<int> row = kit::ListView(List().m_hWnd).FirstSelected();
        return row && List().RowTask(*row) ? List().RowTask(*row)->GetId() : 0;
    }
    // Logs the messages sent while UpdateUI runs and keeps only the UM_COMMAND_STATE ones sent to
    // the frame, in the order they went out; the filter test indexes them by that order.
    std::vector<CommandUIState> States()
    {
        SentMessageLog log;
        View().UpdateUI(1);
        std::vector<CommandUIState> states;
        for (const auto& e : log.To(*frame, UM_COMMAND_STATE))
            states.push_back(e.state);
        return states;
    }

    static constexpr int kWork = 30;
    std::unique_ptr<TreeStandIn> standIn;
};

TEST_F(Calendar, ReloadShowsTheFeedOnItsRangeWithTheCategoryMarker)
{
    // The first day is the earliest deadline (task 2, 5 March), and the range reaches at least
    // task 5's deadline on 20 March. The marker sits on the category's deadline.
    EXPECT_EQ(View().GetTasks().size(), 5u);
    EXPECT_EQ(Image().GetFirstDay(), DateTime(2024, 3, 5, 0, 0, 0).GetValue());
    EXPECT_GE(Image().GetLastDay(), DateTime(2024, 3, 20, 0, 0, 0).GetValue()) << "through the latest deadline";
    EXPECT_EQ(Image().GetMarkerDate(), DateTime(2024, 3, 14, 0, 0, 0).GetValue());
    ASSERT_NE(Image().FindItem(PlanItemsMan::kReality, Number(3)), nullptr);
    // The completed task appears in the reality row on its plan entry's day, 7 March, not on its 8
    // March deadline.
    EXPECT_EQ(Image().FindItem(PlanItemsMan::kReality, Number(3))->day, DateTime(2024, 3, 7, 0, 0, 0).GetValue());
    EXPECT_EQ(Image().FindItem(PlanItemsMan::kReality, Number(1)), nullptr) << "only completed tasks";
    // Every task's plan-row item lies on the task's own deadline.
    for (const TaskCard& task : View().GetTasks())
        EXPECT_EQ(Image().FindItem(PlanItemsMan::kPlan, Number(task.GetId()))->day, task.GetDeadline());
    EXPECT_EQ(CCalendarView::GetInstance(), &View());
}

// The calendar starts pinned away. While it cannot be seen a refill of the list only marks it out of date; shown,
// it reloads before it paints, with the task list's row selected; asked for its tasks, it reloads first. Seen, it
// reloads at once.
TEST_F(Calendar, WhileItCannotBeSeenItReloadsWhenShownOrAskedFor)
{
    // The test depends on the frame's default layout keeping the calendar pane hidden at start.
    ASSERT_FALSE(IsWindowVisible(View().m_hWnd)) << "pinned away";
    TaskCard added(L"Book flights", L"", 1.0, DateTime(2024, 3, 12, 0, 0, 0).GetValue(), 1, 0, 0, 0, -1.0);
    Doc().SetCurrentCategory(kWork);
    ASSERT_EQ(Doc().AddTask(added), 1);
    Doc().Notify(nullptr, HintTasksChanged);
    EXPECT_TRUE(View().IsOutOfDate());
    // Selecting the new task's row in the list is the selection the calendar must show once it is
    // visible.
    List().SelectRow(List().RowOfTask(added.GetId()));
    List().FlushSelection();
    EXPECT_TRUE(View().IsOutOfDate()) << "the list's row waits too";

    // Pinning shows the pane; the pump lets it paint, and painting brings it up to date.
    frame->PinDown(CMainFrame::kPaneCalendar);
    PumpPending();
    ASSERT_TRUE(IsWindowVisible(View().m_hWnd));
    EXPECT_FALSE(View().IsOutOfDate()) << "painted up to date";
    EXPECT_EQ(Image().GetSelected(), Number(added.GetId()));
    EXPECT_NE(Image().FindItem(PlanItemsMan::kPlan, Number(added.GetId())), nullptr);

    Doc().Notify(nullptr, HintTasksChanged);
    EXPECT_FALSE(View().IsOutOfDate()) << "seen, it reloads at once";

    // Hidden again, so the next change is once more only marked.
    frame->PinUp(CMainFrame::kPaneCalendar);
    PumpPending();
    Doc().DeleteTask(added.GetId());
    Doc().Notify(nullptr, HintTasksChanged);
    EXPECT_TRUE(View().IsOutOfDate());
    // GetTasks reloads before answering, so the deleted task is already gone and the count is back
    // to 5.
    EXPECT_EQ(View().GetTasks().size(), 5u) << "asked, it reloads";
    EXPECT_FALSE(View().IsOutOfDate());
}

TEST_F(Calendar, PressOnABoxSelectsItsRowAndARowSelectsAndScrollsToItsBox)
{
    // A press and release on the same box is a click, not a drag, so only the selection changes.
    Send(WM_LBUTTONDOWN, BoxPoint(PlanItemsMan::kPlan, 1), MK_LBUTTON);
    Send(WM_LBUTTONUP, BoxPoint(PlanItemsMan::kPlan, 1));
    PumpPending();
    EXPECT_EQ(Image().GetSelected(), Number(1));
    EXPECT_EQ(SelectedListTask(), 1);

    // Far away from task 5's column, then its row is chosen in the list.
    View().SetScrollOffset(View().m_hWnd, 0, 0);
    // The list selection is cleared first, so choosing task 5's row is a real change that the
    // calendar receives.
    List().SelectRow(-1);
    // Number(5) - 1 turns the 1-based calendar number into a 0-based list row; the test takes the
    // list and the calendar to hold tasks in the same order.
    List().SelectRow(Number(5) - 1);
    List().FlushSelection();
    PumpPending();
    EXPECT_EQ(Image().GetSelected(), Number(5));
    RECT client{};
    ::GetClientRect(View().m_hWnd, &client);
    POINT box = BoxPoint(PlanItemsMan::kPlan, 5);
    EXPECT_TRUE(::PtInRect(&client, box)) << "the box is scrolled into view: " << box.x;
}

TEST_F(Calendar, DraggingTaskThreeColumnsRightMovesItsDeadlineThreeDays)
{
    double before = Deadline(4);
    POINT from = BoxPoint(PlanItemsMan::kPlan, 4);
    // Each column is one day, kColumnWidth pixels wide, so moving three widths to the right is
    // three days, from 8 March to 11 March for task 4.
    POINT to{from.x + 3 * CalendarImage::kColumnWidth, from.y};
    SentMessageLog log;
    Send(WM_LBUTTONDOWN, from, MK_LBUTTON);
    EXPECT_EQ(::GetCapture(), View().m_hWnd) << "the drag holds the mouse";
    // An intermediate move, as a real mouse would send, before the move to the target column.
    Send(WM_MOUSEMOVE, POINT{from.x + 90, from.y}, MK_LBUTTON);
    Send(WM_MOUSEMOVE, to, MK_LBUTTON);
    Send(WM_LBUTTONUP, to);
    PumpPending();
    // Deadlines are day values, so three days later is exactly before + 3.
    EXPECT_EQ(Deadline(4), before + 3);
    EXPECT_EQ(Doc().IsModified(), 1);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(View().GetDraggedTask(), 0);
}

TEST_F(Calendar, DragsThatMustChangeNothing)
{
    double before = Deadline(4);
    // A plain click on the box: nothing written, the scroll position kept.
    View().SetScrollOffset(View().m_hWnd, 60, 0);
    POINT box = BoxPoint(PlanItemsMan::kPlan, 4);
    Send(WM_LBUTTONDOWN, box, MK_LBUTTON);
    Send(WM_LBUTTONUP, box);
    PumpPending();
    EXPECT_EQ(Doc().IsModified(), 0);
    // The offset stays at 60, so a click does not scroll the view toward its box.
    EXPECT_EQ(View().GetScrollOffset().x, 60);

    // Released outside the client area.
    Send(WM_LBUTTONDOWN, box, MK_LBUTTON);
    // y of -30 lies above the client area, so the drop has no column and the deadline is kept.
    Send(WM_LBUTTONUP, POINT{box.x + 60, -30});
    PumpPending();
    EXPECT_EQ(Deadline(4), before);
    EXPECT_EQ(::GetCapture(), nullptr);

    // The capture taken away by another window, then a release over the calendar.
    Send(WM_LBUTTONDOWN, box, MK_LBUTTON);
    ::SetCapture(List().m_hWnd);
    ::ReleaseCapture();
    EXPECT_EQ(View().GetDraggedTask(), 0);
    Send(WM_LBUTTONUP, POINT{box.x + 120, box.y});
    PumpPending();
    EXPECT_EQ(Deadline(4), before);
    EXPECT_EQ(Doc().IsModified(), 0);
    EXPECT_EQ(::GetCapture(), nullptr);

    // A press in the reality row selects without dragging.
    POINT reality = BoxPoint(PlanItemsMan::kReality, 3);
    Send(WM_LBUTTONDOWN, reality, MK_LBUTTON);
    EXPECT_EQ(View().GetDraggedTask(), 0);
    EXPECT_EQ(Image().GetSelected(), Number(3));
    Send(WM_LBUTTONUP, POINT{reality.x + 120, reality.y});
    PumpPending();
    EXPECT_EQ(Doc().IsModified(), 0);
    // A selection made in the reality row still reaches the task list.
    EXPECT_EQ(SelectedListTask(), 3);
}

TEST_F(Calendar, FilterCommandsFlipTheirOptionReloadAndReportTheirChecks)
{
    std::vector<CommandUIState> states = States();
    // The three states arrive in a fixed order: the status filter, the date filter, then Holiday.
    // Both filters are expected to be on at start.
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0].commandId, ID_CALENDAR_APPLY_STATUS_FILTER);
    EXPECT_EQ(states[1].commandId, ID_CALENDAR_APPLY_DATE_FILTER);
    EXPECT_EQ(states[2].commandId, ID_DAY_HOLIDAY);
    EXPECT_EQ(states[0].check, 1);
    EXPECT_EQ(states[1].check, 1);
    EXPECT_EQ(states[2].enabled, 0) << "no context date yet";

    // Each case holds a command, the option it flips, and its index in the vector from States.
    struct Case { UINT id; int (*read)(); size_t record; };
    for (const Case& c : {Case{ID_CALENDAR_APPLY_DATE_FILTER, &Options::GetDateFilterOnCalendar, 1},
                          Case{ID_CALENDAR_APPLY_STATUS_FILTER, &Options::GetStatusFilterOnCalendar, 0}}) {
        // A non-zero offset makes the reload visible, because reloading resets it to 0.
        View().SetScrollOffset(View().m_hWnd, 120, 0);
        int was = c.read();
        Command(c.id);
        // The option flips, e.g. 1 becomes 0, and the reported check follows it.
        EXPECT_EQ(c.read(), was ? 0 : 1) << c.id;
        EXPECT_EQ(View().GetScrollOffset().x, 0) << "reloaded at once";
        EXPECT_EQ(States()[c.record].check, was ? 0 : 1) << c.id;
        // A second command flips the option back to its first value.
        Command(c.id);
        EXPECT_EQ(States()[c.record].check, was) << c.id;
    }
}

TEST_F(Calendar, ContextMenuOnADayThenHolidayTogglesThatDate)
{
    // The Holiday command before any context menu does nothing.
    Command(ID_DAY_HOLIDAY);
    EXPECT_EQ(Doc().IsModified(), 0);

    RECT label{};
    double day = DateTime(2024, 3, 11, 0, 0, 0).GetValue();  // a Monday
    label = Image().GetDayLabelRect(day);
    // The point lies 30 pixels right of and 8 down from the label's top-left corner. It is
    // converted to client and then to screen coordinates, because WM_CONTEXTMENU carries a screen
    // position.
    POINT client = View().ToClient(POINT{label.left + 30, label.top + 8});
    POINT screen = client;
    ::ClientToScreen(View().m_hWnd, &screen);
    // The context menu runs its own loop, so the helper is armed before sending; the menu is then
    // closed and SendMessage can return.
    testing_support::CloseMenuAfter(300);
    ::SendMessageW(View().m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(View().m_hWnd), MAKELPARAM(screen.x, screen.y));
    PumpPending();
    EXPECT_EQ(View().GetContextDate(), day);

    SentMessageLog log;
    Command(ID_DAY_HOLIDAY);
    std::vector<double> holidays;
    Doc().GetHolidays(holidays);
    // Exactly one holiday is stored, the day under the menu.
    EXPECT_EQ(holidays, std::vector<double>{day});
    EXPECT_TRUE(Image().GetHolidays().IsHoliday(day));
    EXPECT_EQ(States()[2].check, 1);
    // Painted grey.
    testing_support::WindowImage image = testing_support::PrintClient(View().m_hWnd, false);
    // The sample point is 3 pixels inside the bottom-left corner of the plan cell, where the
    // cell's background shows.
    RECT plan = Image().GetCellRect(PlanItemsMan::kPlan, day);
    POINT inside = View().ToClient(POINT{plan.left + 3, plan.bottom - 3});
    EXPECT_EQ(image.AtClient(inside.x, inside.y), Color::kHoliday);

    // The same command on the same context date removes the holiday again.
    Command(ID_DAY_HOLIDAY);
    std::vector<double> after;
    Doc().GetHolidays(after);
    EXPECT_TRUE(after.empty());
    EXPECT_FALSE(Image().GetHolidays().IsHoliday(day));

    // The keyboard's menu names no day.
    double before = View().GetContextDate();
    ::SendMessageW(View().m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(View().m_hWnd), MAKELPARAM(-1, -1));
    EXPECT_EQ(View().GetContextDate(), before);
}

TEST_F(Calendar, MainMenuHolidayReachesTheActiveCalendarOnlyForAContextDay)
{
    // The calendar is made active so that the frame's Holiday command is passed to it.
    View().Activate();
    ::SendMessageW(*frame, WM_COMMAND, MAKEWPARAM(ID_DAY_HOLIDAY, 0), 0);
    PumpPending();
    std::vector<double> holidays;
    Doc().GetHolidays(holidays);
    EXPECT_TRUE(holidays.empty()) << "no day chosen yet: nothing is marked";
    EXPECT_EQ(Doc().IsModified(), 0);

    double day = DateTime(2024, 3, 12, 0, 0, 0).GetValue();
    RECT label = Image().GetDayLabelRect(day);
    // ToClient's result is stored in screen and then converted in place to screen coordinates.
    POINT screen = View().ToClient(POINT{label.left + 30, label.top + 8});
    ::ClientToScreen(View().m_hWnd, &screen);
    testing_support::CloseMenuAfter(300);
    ::SendMessageW(View().m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(View().m_hWnd), MAKELPARAM(screen.x, screen.y));
    PumpPending();
    ::SendMessageW(*frame, WM_COMMAND, MAKEWPARAM(ID_DAY_HOLIDAY, 0), 0);
    PumpPending();
    // The same vector is reused, so the expected single entry shows that GetHolidays replaces its
    // contents rather than appending.
    Doc().GetHolidays(holidays);
    EXPECT_EQ(holidays, std::vector<double>{day});
}

TEST_F(Calendar, ShowTodayBringsTodaysColumnIntoView)
{
    // The range ends in 2024: today lies to its right, beyond the last column.
    View().SetScrollOffset(View().m_hWnd, 0, 0);
    Command(ID_CALENDAR_SHOW_TODAY);
    // TodayPoint is in image coordinates; ToClient applies the current scroll.
    POINT today = Image().TodayPoint(DateTime::Today());
    RECT client{};
    ::GetClientRect(View().m_hWnd, &client);
    POINT at = View().ToClient(today);
    // The image ends before today: the view goes as far right as it can.
    SIZE size = Image().GetImageSize();
    // When today lies inside the image, it must be inside the client area. Otherwise the offset
    // stops at the image width minus the client width, never below 0: an image 2000 pixels wide in
    // a client 1100 pixels wide ends at 900.
    if (today.x < size.cx)
        EXPECT_TRUE(::PtInRect(&client, at));
    else
        EXPECT_EQ(View().GetScrollOffset().x, std::max<LONG>(0, size.cx - client.right));
}

TEST_F(Calendar, ReloadDuringADragCancelsIt)
{
    double before = Deadline(4);
    POINT box = BoxPoint(PlanItemsMan::kPlan, 4);
    Send(WM_LBUTTONDOWN, box, MK_LBUTTON);
    Send(WM_MOUSEMOVE, POINT{box.x + 60, box.y}, MK_LBUTTON);
    // A reload while the button is still held ends the drag and releases the capture at once.
    Doc().Notify(nullptr, HintTaskOrderChanged);
    EXPECT_EQ(View().GetDraggedTask(), 0);
    EXPECT_EQ(::GetCapture(), nullptr);
    // The later release has no drag to complete, so the deadline is not written.
    Send(WM_LBUTTONUP, POINT{box.x + 120, box.y});
    PumpPending();
    EXPECT_EQ(Deadline(4), before);
    EXPECT_EQ(Doc().IsModified(), 0);
}

TEST_F(Calendar, TipNamesTheTaskOrTheDayUnderItsAnchor)
{
    CYellowTip& tip = View().GetTip();
    struct Case { POINT anchor; std::wstring text; };
    RECT label = Image().GetDayLabelRect(DateTime(2024, 3, 11, 0, 0, 0).GetValue());
    // No task's deadline falls on 12 March, so this plan cell holds no box and the tip must be
    // empty.
    RECT empty = Image().GetCellRect(PlanItemsMan::kPlan, DateTime(2024, 3, 12, 0, 0, 0).GetValue());
    const Case cases[] = {
        {BoxPoint(PlanItemsMan::kPlan, 4), L"Plan sprint"},
        {BoxPoint(PlanItemsMan::kReality, 3), L"Archive mail"},
        {View().ToClient(POINT{label.left + 20, label.top + 8}),
         FormatLocaleDate(DateTime(2024, 3, 11, 0, 0, 0).GetValue(), true).c_str()},
        {View().ToClient(POINT{empty.left + 20, empty.top + 30}), L""},
    };
    for (const Case& c : cases) {
        tip.SetAnchor(c.anchor);
        // The stale text makes an empty result prove that the handler cleared the tip.
        tip.SetText(L"stale");
        ::SendMessageW(View().m_hWnd, UM_TIP_TEXT, 0, 0);
        EXPECT_EQ(tip.GetText(), c.text) << c.anchor.x << ", " << c.anchor.y;
    }
}

TEST_F(Calendar, TodaysLabelIsFramed)
{
    // Task 5 moves to today: the range reaches today and ShowToday brings it into view.
    TaskCard task;
    ASSERT_EQ(Doc().GetTask(5, task, 0), 1);
    double today = DateTime::Today();
    task.SetDeadline(today);
    Doc().UpdateTask(task);
    // The notification makes the visible calendar reload, so the range now reaches the new
    // deadline on today.
    Doc().Notify(nullptr, HintTaskOrderChanged);
    ASSERT_GE(Image().GetLastDay(), today);
    Command(ID_CALENDAR_SHOW_TODAY);
    PumpPending();
    testing_support::WindowImage image = testing_support::PrintClient(View().m_hWnd, false);
    RECT label = Image().GetDayLabelRect(today);
    // The point is 2 pixels above the middle of the label's top edge, where the frame around
    // today's label is drawn.
    POINT top = View().ToClient(POINT{(label.left + label.right) / 2, label.top - 2});
    RECT client{};
    ::GetClientRect(View().m_hWnd, &client);
    ASSERT_TRUE(::PtInRect(&client, top)) << "today is in view";
    EXPECT_EQ(image.AtClient(top.x, top.y), Color::kTodayFrame);
}

TEST_F(Calendar, PaintsSelectionMarkerAndTheDarkRule)
{
    // Task 4 selected: a dark box with window-coloured text; task 3 beside it keeps its light colour.
    Send(WM_LBUTTONDOWN, BoxPoint(PlanItemsMan::kPlan, 4), MK_LBUTTON);
    Send(WM_LBUTTONUP, BoxPoint(PlanItemsMan::kPlan, 4));
    PumpPending();
    testing_support::WindowImage image = testing_support::PrintClient(View().m_hWnd, false);
    POINT selected = BoxPoint(PlanItemsMan::kPlan, 4);
    // A 16 by 10 rectangle around the box centre must hold more than 20 pixels of the selected
    // colour.
    RECT box{selected.x - 8, selected.y - 5, selected.x + 8, selected.y + 5};
    EXPECT_GT(image.CountInClient(box, Color::kSelectedBox), 20);
    EXPECT_GT(image.CountInClient(box, GetSysColor(COLOR_WINDOW)), 0) << "the number in the window colour";
    POINT light = BoxPoint(PlanItemsMan::kPlan, 3);
    RECT beside{light.x - 8, light.y - 5, light.x + 8, light.y + 5};
    // Task 3 shares the 8 March cell with task 4 and must show none of the selected colour.
    EXPECT_EQ(image.CountInClient(beside, Color::kSelectedBox), 0);
    EXPECT_GT(image.CountInClient(beside, GetSysColor(COLOR_BTNTEXT)), 0) << "the number in the button-text colour";

    // The marker triangle above the category's deadline.
    int left = Image().GetColumnLeft(DateTime(2024, 3, 14, 0, 0, 0).GetValue()) + 30;
    POINT marker = View().ToClient(POINT{left + 10, 19});
    EXPECT_EQ(image.AtClient(marker.x, marker.y), Color::kMarker);

    // Both rows in sight for the picture.
    RECT rect{};
    ::GetClientRect(View().m_hWnd, &rect);
    ::SetWindowPos(View().m_hWnd, nullptr, 0, 0, rect.right, 190, SWP_NOMOVE | SWP_NOZORDER);
    PumpPending();
    testing_support::SaveScreenshot(View().m_hWnd, L"pane");
}

} // namespace
