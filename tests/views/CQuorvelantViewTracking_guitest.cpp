// Time tracking on the real main frame with a plan of its own and the program's clock held still: the commands
// that start and stop it, the tick that lets the tracked entry grow, the tracking window (its name, toggle,
// Close, Esc, stay on top, resizing, painting) and a new plan opened while a task is tracked.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "kit/ListView.h"
#include "resources/resource.h"
#include "support/Sandbox.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"
#include "tests/shell/MainFrameTestSupport.h"
#include "tests/document/HintRecorder.h"

namespace {

using main_frame_test::MainFrame;
using testing_support::PumpPending;
using testing_support::WindowText;

// The time of day of an entry's start or end as "HH:MM:SS".
std::wstring Hms(double timeOfDay)
{
    // Entries keep whole minutes, so the seconds read "00" for an entry's start or end in the
    // checks below; an end at 14:01 gives "14:01:00".
    return DateTime(timeOfDay).Format(L"%H:%M:%S").c_str();
}

// Each test gets a fresh main frame from MainFrame, a program clock held at 14:00:00, and its own
// copy of the plan fixture opened in the Work category, with counter recording the document's
// hints from then on.
class Tracking : public MainFrame {
protected:
    // The category ID that Open passes to Notify, and that a task made by "Track now, name later"
    // is expected to get from GetTaskCategory.
    static constexpr int kWork = 30;

    // The clock is fixed before the plan opens, so every start a test makes begins at 14:00:00
    // unless that test moves the clock first. A failed assertion here ends the setup before the
    // test body runs.
    void SetUp() override
    {
        MainFrame::SetUp();
        ASSERT_NE(frame, nullptr);
        SetClock(14, 0, 0);
        folder = testing_support::MakeTempFolder(L"tracking");
        Open(CopyFixture(L"Tracked.qrv"));
    }
    // The recorder is detached only while a frame exists; StayOnTopSurvivesARestart resets frame
    // and makes a new one, so the frame can be null here. Clock::Release runs last, after the
    // frame's own teardown.
    void TearDown() override
    {
        if (frame)
            frame->GetDocument().Detach(&counter);
        MainFrame::TearDown();
        Clock::Release();
    }

    // The program's clock stands at this time of 7 March 2024, the day the fixture plans.
    static void SetClock(int hour, int minute, int second)
    {
        // Every read of the program clock from here on gets this moment, until the next call.
        Clock::Fix(DateTime(2024, 3, 7, hour, minute, second).GetValue());
    }

    // Reads the plan fixture that lies beside the test executable and writes a copy under the
    // given name in this test's temporary folder. Each caller passes a name that no other call in
    // the same test uses.
    std::wstring CopyFixture(const wchar_t* name, const std::string& extraEntry = "")
    {
        std::wstring target = folder + L"\\" + name;
        std::string plan =
            testing_support::ReadFileBytes(testing_support::ExecutableFolder() + L"\\fixtures\\TaskListPlan.qrv");
        EXPECT_FALSE(plan.empty()) << "the plan fixture is beside the tests";
        // The extra entry goes before the first "</DAY>" in the plan, so it becomes part of that
        // day.
        if (!extraEntry.empty()) {
            size_t dayEnd = plan.find("</DAY>");
            EXPECT_NE(dayEnd, std::string::npos);
            plan.insert(dayEnd, extraEntry);
        }
        testing_support::WriteFileBytes(target, plan);
        return target;
    }

    // The plan opened in the frame with every filter off, its "Work" category chosen in the category tree and the
    // task list the active view.
    void Open(const std::wstring& path)
    {
        // The recorder is detached while the plan opens and the category is chosen, so the hints
        // of the open are not counted. It is attached again only at the end of this method.
        CQuorvelantDoc& doc = frame->GetDocument();
        doc.Detach(&counter);
        // All three filters are cleared before the open, so no filter hides the fixture's tasks
        // from the list.
        doc.SetStatusFilter(0);
        doc.SetDeadlineFilter(0);
        doc.SetPriorityFilter(0);
        // OpenDocument reports success as 1.
        ASSERT_EQ(doc.OpenDocument(path), 1);
        doc.Notify(nullptr, kWork);
        // Lets the messages posted by the category change run before the task list is made the
        // active view.
        PumpPending();
        doc.SetActiveView(View());
        doc.Attach(&counter);
        // RowOfTask is negative for a task the list does not show, so this confirms that the
        // category choice reached the list.
        ASSERT_GE(View().RowOfTask(1), 0) << "the task list shows the Work category";
    }

    CQuorvelantView& View() { return frame->GetTaskList(); }
    CQuorvelantDoc& Doc() { return frame->GetDocument(); }
    CTrackingDialog& Window() { return View().GetTrackingDialog(); }
    // GetDlgItem returns null while the tracking window has not been made, as in
    // WithoutASelectedTaskNothingStarts.
    HWND WindowControl(int id) { return GetDlgItem(Window().m_hWnd, id); }

    void SelectTask(int id)
    {
        // Row -1 clears the selection first, so only the row chosen next is selected.
        View().SelectRow(-1);
        View().SelectRow(View().RowOfTask(id));
        PumpPending();
    }
    // A command as the menu, the toolbar or an accelerator gives it to the main window.
    void FrameCommand(UINT id)
    {
        SendMessageW(*frame, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        PumpPending();
    }
    // Only the name box's text changes. The tests show that the task takes the typed text only
    // when the tracking stops or a new start replaces it.
    void Type(const wchar_t* name) { SetWindowTextW(WindowControl(IDC_TRACKING_NAME), name); }
    void Press(int id)
    {
        testing_support::PressButton(Window().m_hWnd, id);
        PumpPending();
    }
    // The check box as a click changes it (it checks itself, then tells the window).
    void ClickStayOnTop()
    {
        SendMessageW(WindowControl(IDC_TRACKING_STAY_ON_TOP), BM_CLICK, 0, 0);
        PumpPending();
    }
    // The list's tick timer message is sent directly, so each test decides when a tick happens
    // instead of waiting for a real timer.
    void ListTick() { SendMessageW(View(), WM_TIMER, IDT_TRACKING_TICK, 0); }
    // The window's display timer, then what its timer frame shows.
    std::wstring Shown()
    {
        // The display timer message runs first, so the text read next comes from the clock as it
        // stands now.
        SendMessageW(Window().m_hWnd, WM_TIMER, IDT_TRACKING_DISPLAY, 0);
        return Window().GetTimerFrame().GetText().c_str();
    }
    TaskPlanEntry Entry(int id)
    {
        TaskPlanEntry entry;
        // GetPlanEntry returns 1 for a known ID. Otherwise the failure names the ID and a default
        // entry is returned, so the test goes on.
        EXPECT_EQ(Doc().GetPlanEntry(id, entry), 1) << id;
        return entry;
    }
    std::wstring NameOf(int taskId)
    {
        TaskCard task;
        EXPECT_EQ(Doc().GetTask(taskId, task, 0), 1) << taskId;
        return task.GetName().c_str();
    }
    // False both when the window was never made (null handle) and when it exists but is hidden.
    bool WindowShown() { return Window().m_hWnd && IsWindowVisible(Window().m_hWnd); }
    // Starts tracking the task with the "Track time" command, checking that it runs.
    int Track(int taskId)
    {
        SelectTask(taskId);
        FrameCommand(ID_TASK_TRACK_TIME);
        EXPECT_TRUE(Doc().IsTracking());
        int entryId = Doc().GetTrackedEntryId();
        EXPECT_GT(entryId, 0);
        EXPECT_EQ(Entry(entryId).GetTaskId(), taskId);
        return entryId;
    }

    std::wstring folder;
    HintRecorder counter;
};

TEST_F(Tracking, StartTicksAndStopGrowAndEndTheTrackedEntry)
{
    SelectTask(1);
    FrameCommand(ID_TASK_TRACK_TIME);
    ASSERT_TRUE(Doc().IsTracking());
    int entryId = Doc().GetTrackedEntryId();
    TaskPlanEntry entry = Entry(entryId);
    EXPECT_EQ(entry.GetTaskId(), 1);
    // At the start the entry is empty: it both begins and ends at the held 14:00:00.
    EXPECT_EQ(Hms(entry.GetStart()), L"14:00:00");
    EXPECT_EQ(Hms(entry.GetEnd()), L"14:00:00");
    EXPECT_TRUE(View().IsTrackingTickArmed());

    // The window: made on this first use, owned by the main window, known to the document's key routing.
    ASSERT_TRUE(WindowShown());
    // The owner, not the parent, is compared, because the window is owned by the main frame.
    EXPECT_EQ(GetWindow(Window().m_hWnd, GW_OWNER), static_cast<HWND>(*frame));
    EXPECT_EQ(WindowText(Window().m_hWnd), Resource::Translate(L"TimeTracking").c_str());
    EXPECT_EQ(WindowText(WindowControl(IDC_TRACKING_NAME)), L"Write report");
    EXPECT_EQ(WindowText(WindowControl(IDC_TRACKING_TOGGLE)), Resource::Translate(L"Stop").c_str());
    EXPECT_EQ(Window().taskId, 1);
    DWORD selStart = 0, selEnd = 0;
    SendMessageW(WindowControl(IDC_TRACKING_NAME), EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
                 reinterpret_cast<LPARAM>(&selEnd));
    EXPECT_EQ(selStart, 0u);
    // "Write report" has 12 characters, so a selection from 0 to 12 covers the whole name.
    EXPECT_EQ(selEnd, 12u) << "the whole name is selected, ready to be typed over";
    EXPECT_EQ(Shown(), L"00:00:00");

    // The command states while tracking: start disabled, stop enabled, track time checked.
    {
        main_frame_test::SentMessageLog log;
        // While log is alive it records the messages sent to the frame; UpdateUI makes the list
        // send a UM_COMMAND_STATE for each command it reports.
        View().UpdateUI(1);
        int seen = 0;
        for (const auto& e : log.To(*frame, UM_COMMAND_STATE)) {
            const CommandUIState& state = e.state;
            if (state.commandId == ID_TASK_ADJUST_START) {
                EXPECT_EQ(state.enabled, 0);
                ++seen;
            } else if (state.commandId == ID_TASK_ADJUST_STOP) {
                EXPECT_EQ(state.enabled, 1);
                ++seen;
            } else if (state.commandId == ID_TASK_TRACK_TIME) {
                EXPECT_EQ(state.enabled, 1);
                EXPECT_EQ(state.check, 1);
                ++seen;
            }
        }
        // seen goes up by one for each matching message, so a total of 3 is reached by one report
        // of each of the three commands.
        EXPECT_EQ(seen, 3);
    }

    // Each tick lets the entry grow to now (the plan keeps whole minutes) and tells the other views (not the
    // list) once.
    counter.hints.clear();
    // At 14:01:15 the entry ends at 14:01 because the plan keeps whole minutes, while the window
    // shows 00:01:15 counted from 14:00:00 to the second.
    SetClock(14, 1, 15);
    ListTick();
    EXPECT_EQ(Hms(Entry(entryId).GetEnd()), L"14:01:00");
    // The list itself is not attached as counter, so this counts the single hint the tick gives to
    // the other views.
    EXPECT_EQ(counter.Count(HintTasksChanged), 1);
    EXPECT_TRUE(View().IsTrackingTickArmed()) << "armed again";
    EXPECT_EQ(Shown(), L"00:01:15");
    // A second tick at 14:12:30 moves the end to 14:12 and shows 00:12:30; there is no need for
    // the ticks in between.
    SetClock(14, 12, 30);
    ListTick();
    EXPECT_EQ(Hms(Entry(entryId).GetEnd()), L"14:12:00");
    EXPECT_EQ(Shown(), L"00:12:30");

    // The stop command ends the entry now and hides the window; a late tick changes nothing.
    SetClock(14, 13, 0);
    // Stopping at 14:13:00 sets the end to now and leaves the start at 14:00.
    FrameCommand(ID_TASK_ADJUST_STOP);
    EXPECT_FALSE(Doc().IsTracking());
    EXPECT_EQ(Doc().GetTrackedEntryId(), 0);
    EXPECT_EQ(Hms(Entry(entryId).GetEnd()), L"14:13:00");
    EXPECT_EQ(Hms(Entry(entryId).GetStart()), L"14:00:00");
    EXPECT_FALSE(WindowShown());
    EXPECT_FALSE(View().IsTrackingTickArmed());
    // The tick is no longer armed, but WM_TIMER sent by hand still reaches the list; the end must
    // stay at 14:13.
    SetClock(14, 20, 0);
    ListTick();
    EXPECT_EQ(Hms(Entry(entryId).GetEnd()), L"14:13:00");
    // Nothing was typed into the window, so the stop leaves the task's name as it was.
    EXPECT_EQ(NameOf(1), L"Write report");

    // A document that stops tracking by itself ends the list's side at the next tick.
    Track(5);
    // This stop goes past the list and the window. The list notices it only at its next tick,
    // which disarms the tick, hides the window and clears its taskId.
    Doc().StopTracking();
    ListTick();
    EXPECT_FALSE(View().IsTrackingTickArmed());
    EXPECT_FALSE(WindowShown());
    EXPECT_EQ(Window().taskId, 0);
}

TEST_F(Tracking, WithoutASelectedTaskNothingStarts)
{
    // Row -1 leaves no task selected, so the command has nothing to track.
    View().SelectRow(-1);
    PumpPending();
    FrameCommand(ID_TASK_TRACK_TIME);
    EXPECT_FALSE(Doc().IsTracking());
    EXPECT_FALSE(View().IsTrackingTickArmed());
    // The handle stays null, so the window was never made.
    EXPECT_EQ(Window().m_hWnd, nullptr) << "the window is made only for a tracking that runs";
}

TEST_F(Tracking, ANameTypedIntoTheWindowRenamesTheTaskWhenTheStopCommandComes)
{
    struct Case {
        UINT stop;
        const wchar_t* typed;
        const wchar_t* name;
    };
    // All cases rename task 1 in turn, each starting from the name the previous case left. The
    // third case only changes the letter case of the current name and the fourth leaves the box
    // empty, and both keep "Write the report twice". The stop comes once from the stop command and
    // once from the toggling "Track time" command.
    const Case cases[] = {
        {ID_TASK_ADJUST_STOP, L"Write the yearly report", L"Write the yearly report"},
        {ID_TASK_TRACK_TIME, L"Write the report twice", L"Write the report twice"},
        {ID_TASK_ADJUST_STOP, L"WRITE THE REPORT TWICE", L"Write the report twice"},
        {ID_TASK_TRACK_TIME, L"", L"Write the report twice"},
    };
    for (const Case& c : cases) {
        Track(1);
        Type(c.typed);
        FrameCommand(c.stop);
        EXPECT_FALSE(Doc().IsTracking()) << c.stop;
        EXPECT_EQ(NameOf(1), c.name) << "typed \"" << std::string(c.typed, c.typed + wcslen(c.typed)) << "\"";
    }
}

TEST_F(Tracking, TrackNowNameLaterWithTheDailyPlanActive)
{
    // The daily plan is the active view here, yet the list still makes and selects the new task.
    Doc().SetActiveView(frame->GetDailyPlan());
    // The default deadline is read before the command, so it can be compared with the new task's
    // deadline.
    double deadline = Doc().GetDefaultDeadline();
    SelectTask(4);
    FrameCommand(ID_TASK_TRACK_NOW_NAME_LATER);
    ASSERT_TRUE(Doc().IsTracking());
    int taskId = Entry(Doc().GetTrackedEntryId()).GetTaskId();
    TaskCard task;
    ASSERT_EQ(Doc().GetTask(taskId, task, 0), 1);
    // The new task takes the translated placeholder title, and the name box shows that title so
    // that it can be typed over.
    EXPECT_EQ(std::wstring(task.GetName().c_str()), Resource::Translate(L"STrackNowNameLaterTitle").c_str());
    EXPECT_EQ(task.GetEstimation(), 2.0);
    EXPECT_EQ(task.GetImportance(), 1);
    EXPECT_EQ(task.GetDeadline(), deadline);
    EXPECT_EQ(task.GetOriginalEstimation(), TaskCard::NoEstimation());
    EXPECT_EQ(Doc().GetTaskCategory(taskId), kWork) << "in the current category";
    EXPECT_EQ(Doc().GetSelectedTaskId(), taskId);
    EXPECT_GE(View().RowOfTask(taskId), 0);
    EXPECT_EQ(View().SelectedTaskIds(), std::vector<int>{taskId}) << "the list shows the new task selected";
    ASSERT_TRUE(WindowShown());
    EXPECT_EQ(WindowText(WindowControl(IDC_TRACKING_NAME)), Resource::Translate(L"STrackNowNameLaterTitle").c_str());

    // Named in the window; the window's own Stop renames it and keeps the window up with the time frozen.
    SetClock(14, 25, 0);
    Type(L"Answer the auditor");
    Press(IDC_TRACKING_TOGGLE);
    EXPECT_FALSE(Doc().IsTracking());
    EXPECT_EQ(NameOf(taskId), L"Answer the auditor");
    EXPECT_TRUE(WindowShown());
    // After a stop, the toggle's caption changes to the start text and the window stays open.
    EXPECT_EQ(WindowText(WindowControl(IDC_TRACKING_TOGGLE)), Resource::Translate(L"StartTracking").c_str());
    SetClock(14, 40, 0);
    EXPECT_EQ(Shown(), L"00:25:00");
}

TEST_F(Tracking, AStartWhileTrackingFirstStopsTheRunningTracking)
{
    int first = Track(1);
    Type(L"Report, first draft");
    // The first tracking runs from 14:00 to 14:05, the moment of the second start.
    SetClock(14, 5, 0);
    // "Track now, name later" is never disabled; its accelerator reaches the list while it tracks.
    FrameCommand(ID_TASK_TRACK_NOW_NAME_LATER);
    ASSERT_TRUE(Doc().IsTracking());
    EXPECT_EQ(Hms(Entry(first).GetEnd()), L"14:05:00") << "the first tracking's entry ends at the new start";
    EXPECT_EQ(NameOf(1), L"Report, first draft") << "and its task takes the typed name";
    int second = Doc().GetTrackedEntryId();
    EXPECT_NE(second, first);
    int newTask = Entry(second).GetTaskId();
    EXPECT_NE(newTask, 1);
    EXPECT_EQ(Hms(Entry(second).GetStart()), L"14:05:00");
    EXPECT_EQ(Window().taskId, newTask);
    // The display counts from the new start, 14:05:00, not from the first tracking's start.
    EXPECT_EQ(Shown(), L"00:00:00") << "a new start counts from zero";

    // The start command while tracking (its accelerator) likewise.
    SelectTask(5);
    Type(L"Talk to the auditor");
    SetClock(14, 9, 0);
    // Sent to the list with notification code 1, as an accelerator delivers it, while task 5 is
    // selected and the new task is still tracked.
    SendMessageW(View(), WM_COMMAND, MAKEWPARAM(ID_TASK_ADJUST_START, 1), 0);
    PumpPending();
    EXPECT_EQ(Hms(Entry(second).GetEnd()), L"14:09:00");
    EXPECT_EQ(NameOf(newTask), L"Talk to the auditor");
    EXPECT_EQ(Entry(Doc().GetTrackedEntryId()).GetTaskId(), 5);
    // The window now shows the name of the task it tracks next, task 5.
    EXPECT_EQ(WindowText(WindowControl(IDC_TRACKING_NAME)), L"Call supplier");
}

TEST_F(Tracking, ResumeTracksTheWindowsTaskAfterAnotherRowWasSelected)
{
    int first = Track(1);
    SetClock(14, 10, 0);
    // The window's own toggle stops task 1 at 14:10.
    Press(IDC_TRACKING_TOGGLE);
    EXPECT_FALSE(Doc().IsTracking());
    EXPECT_EQ(Hms(Entry(first).GetEnd()), L"14:10:00");
    EXPECT_FALSE(View().IsTrackingTickArmed());

    SelectTask(5);
    SetClock(14, 30, 0);
    EXPECT_EQ(Shown(), L"00:10:00") << "stopped, the time stands";
    // Row 5 is selected, but the toggle restarts the task the window holds, task 1, in a new entry
    // that starts at 14:30.
    Press(IDC_TRACKING_TOGGLE);
    ASSERT_TRUE(Doc().IsTracking());
    int second = Doc().GetTrackedEntryId();
    EXPECT_NE(second, first);
    EXPECT_EQ(Entry(second).GetTaskId(), 1) << "the window's task, not the selected row's";
    EXPECT_EQ(Hms(Entry(second).GetStart()), L"14:30:00");
    EXPECT_EQ(WindowText(WindowControl(IDC_TRACKING_NAME)), L"Write report");
    EXPECT_EQ(WindowText(WindowControl(IDC_TRACKING_TOGGLE)), Resource::Translate(L"Stop").c_str());
    EXPECT_TRUE(View().IsTrackingTickArmed());
    EXPECT_EQ(Shown(), L"00:10:00") << "the count goes on from the stop";
    SetClock(14, 31, 5);
    // The display goes on from the ten stopped minutes: 00:10:00 plus the 1:05 since 14:30:00
    // gives 00:11:05.
    EXPECT_EQ(Shown(), L"00:11:05");
    EXPECT_EQ(NameOf(5), L"Call supplier");
}

TEST_F(Tracking, AResumeOfATaskDeletedMeanwhileStartsNothingAndReportsNothing)
{
    Track(2);
    // Task 2 is paused with the toggle and then deleted, while the window still holds task 2.
    Press(IDC_TRACKING_TOGGLE);
    Doc().DeleteTask(2);
    // The size of ui.messages is taken just before the resume, so any message the resume adds
    // would show as a difference.
    size_t messages = ui.messages.size();
    Press(IDC_TRACKING_TOGGLE);
    EXPECT_FALSE(Doc().IsTracking());
    EXPECT_FALSE(View().IsTrackingTickArmed());
    EXPECT_EQ(ui.messages.size(), messages);
    // The toggle keeps the start caption, because nothing started.
    EXPECT_EQ(WindowText(WindowControl(IDC_TRACKING_TOGGLE)), Resource::Translate(L"StartTracking").c_str());
}

TEST_F(Tracking, EscHidesTheWindowAndTheTrackingGoesOn)
{
    int entryId = Track(1);
    // Esc as the frame's key routing hands it to the window holding the focus.
    HWND edit = WindowControl(IDC_TRACKING_NAME);
    SetFocus(edit);
    MSG esc{edit, WM_KEYDOWN, VK_ESCAPE, 0x00010001, 0, {0, 0}};
    // Esc goes first to the current loop's PreTranslate, as the frame's key routing does. Only
    // when PreTranslate does not take it is it translated and dispatched like a normal message.
    if (!kit::MessageLoop::Current()->PreTranslate(&esc)) {
        TranslateMessage(&esc);
        DispatchMessageW(&esc);
    }
    PumpPending();
    EXPECT_FALSE(WindowShown());
    EXPECT_TRUE(Doc().IsTracking());
    EXPECT_TRUE(View().IsTrackingTickArmed());

    SetClock(14, 2, 0);
    // Hidden, the window still counts: two minutes after the 14:00 start.
    EXPECT_EQ(Shown(), L"00:02:00") << "the clock counts on behind the hidden window";
    ListTick();
    EXPECT_EQ(Hms(Entry(entryId).GetEnd()), L"14:02:00");

    // While tracking, "Track time" stops. No time has passed since the tick, so the end stays at
    // 14:02.
    FrameCommand(ID_TASK_TRACK_TIME);
    EXPECT_FALSE(Doc().IsTracking());
    EXPECT_EQ(Hms(Entry(entryId).GetEnd()), L"14:02:00");
    // Tracking task 1 again makes a new entry and shows the hidden window.
    Track(1);
    EXPECT_TRUE(WindowShown()) << "the next start shows it again";
}

TEST_F(Tracking, CloseAndTheCloseBoxStopAndResetTheTimeToZero)
{
    struct Case {
        const char* how;
        bool closeBox;
    };
    // Both rounds run the same steps. The clock goes back to 14:00 each time, so each round tracks
    // a new entry for task 1 from 14:00 to 14:03:20.
    for (const Case& c : {Case{"Close", false}, Case{"the close box", true}}) {
        SetClock(14, 0, 0);
        int entryId = Track(1);
        SetClock(14, 3, 20);
        Type(c.closeBox ? L"Closed by the box" : L"Closed by the button");
        EXPECT_EQ(Shown(), L"00:03:20") << c.how;
        if (c.closeBox) {
            // WM_CLOSE stands for the caption's close box; the other round presses the Close
            // button (IDOK).
            SendMessageW(Window().m_hWnd, WM_CLOSE, 0, 0);
            PumpPending();
        } else {
            Press(IDOK);
        }
        EXPECT_FALSE(Doc().IsTracking()) << c.how;
        EXPECT_FALSE(WindowShown()) << c.how;
        EXPECT_FALSE(View().IsTrackingTickArmed()) << c.how;
        // 14:03:20 is cut to the whole minute, 14:03.
        EXPECT_EQ(Hms(Entry(entryId).GetEnd()), L"14:03:00") << c.how;
        EXPECT_EQ(NameOf(1), c.closeBox ? L"Closed by the box" : L"Closed by the button") << c.how;
        // The frame reads zero straight after the close, before any display tick, and is still
        // zero after one at 14:05.
        EXPECT_EQ(Window().GetTimerFrame().GetText(), L"00:00:00") << c.how;
        SetClock(14, 5, 0);
        EXPECT_EQ(Shown(), L"00:00:00") << c.how;
    }
}

TEST_F(Tracking, StayOnTopSurvivesARestart)
{
    // Reads the stay-on-top style from the window's extended style.
    auto topmost = [&] { return (GetWindowLongW(Window().m_hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
    auto checked = [&] {
        return SendMessageW(WindowControl(IDC_TRACKING_STAY_ON_TOP), BM_GETCHECK, 0, 0) == BST_CHECKED;
    };
    Track(1);
    // With no earlier choice the box starts checked and the window is topmost.
    EXPECT_TRUE(checked()) << "on unless the user turned it off";
    EXPECT_TRUE(topmost());
    ClickStayOnTop();
    EXPECT_FALSE(checked());
    // The first click unchecks the box and drops the topmost style at once.
    EXPECT_FALSE(topmost()) << "applied at the click";

    // Each round destroys the frame, checks the stored option, and makes a new frame on a fresh
    // plan copy. Round 0 expects 0, left by the first click; its own click turns the option back
    // on, so round 1 expects 1.
    for (int expected : {0, 1}) {
        // The window is destroyed before the frame object is released, and only then is the option
        // read.
        DestroyWindow(*frame);
        frame.reset();
        EXPECT_EQ(Options::GetTrackingStayOnTop(), expected);
        frame = MakeFrame();
        ASSERT_NE(frame, nullptr);
        Open(CopyFixture(expected ? L"Restarted twice.qrv" : L"Restarted.qrv"));
        Track(1);
        EXPECT_EQ(checked(), expected == 1);
        EXPECT_EQ(topmost(), expected == 1);
        ClickStayOnTop();
    }
}

TEST_F(Tracking, OpeningAnotherPlanWhileTrackingLeavesItsEntriesUntouched)
{
    int entryId = Track(1);
    // The other plan has an entry with the ID the tracked entry has here.
    std::string same = "<PLANENTRY ID=\"" + std::to_string(entryId) +
                       "\" TASKID=\"5\" STARTTIME=\"12:00\" ENDTIME=\"12:30\" FIXEDTIME=\"0\"><DESCRIPTION>"
                       "</DESCRIPTION></PLANENTRY>";
    std::wstring other = CopyFixture(L"Other.qrv", same);
    // This text stays in the name box while the other plan opens.
    Type(L"Typed before the open");
    SetClock(14, 4, 0);
    // The path and the IDNO answer are queued on ui before the open command that uses them.
    ui.openPaths.push_back(other);
    ui.answers.push_back(IDNO);
    FrameCommand(ID_FILE_OPEN);
    ASSERT_EQ(std::wstring(Doc().GetPathName().c_str()), other);
    EXPECT_FALSE(Doc().IsTracking());
    EXPECT_FALSE(WindowShown());
    EXPECT_FALSE(View().IsTrackingTickArmed());
    // The open ends the tracking and hides the window. Its taskId is cleared, because task 1 here
    // is a different plan's task.
    EXPECT_EQ(Window().taskId, 0) << "the window forgets the task of the plan that went";

    SetClock(14, 6, 0);
    ListTick();
    // A Close (the window is hidden, but its command can still come) renames nothing here.
    SendMessageW(Window().m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    PumpPending();
    TaskPlanEntry entry = Entry(entryId);
    EXPECT_EQ(entry.GetTaskId(), 5);
    EXPECT_EQ(Hms(entry.GetStart()), L"12:00:00");
    EXPECT_EQ(Hms(entry.GetEnd()), L"12:30:00");
    // Task 1 of the newly opened plan keeps its name, despite the text left in the name box.
    EXPECT_EQ(NameOf(1), L"Write report");

    // A New whose template choice is cancelled keeps the plan, and with it a tracking.
    Open(CopyFixture(L"Kept.qrv"));
    Track(1);
    // With no template chosen and IDNO queued, the New is cancelled and the plan stays open.
    ui.templateChosen = false;
    ui.answers.push_back(IDNO);
    FrameCommand(ID_FILE_NEW);
    EXPECT_TRUE(Doc().IsTracking());
    EXPECT_TRUE(View().IsTrackingTickArmed());
    EXPECT_TRUE(WindowShown());
}

TEST_F(Tracking, ASaveBetweenTwoTicksKeepsTheEntryUpToTheMomentOfTheSave)
{
    int entryId = Track(1);
    // No tick runs between the start at 14:00 and the save at 14:09:30.
    SetClock(14, 9, 30);
    FrameCommand(ID_FILE_SAVE);
    std::string saved = testing_support::ReadFileBytes(Doc().GetPathName().c_str());
    std::string id = "ID=\"" + std::to_string(entryId) + "\"";
    size_t at = saved.find(id);
    ASSERT_NE(at, std::string::npos) << "the tracked entry is in the saved plan";
    // Takes the text from the ID attribute up to the next '>', the rest of that element's opening
    // tag.
    std::string element = saved.substr(at, saved.find('>', at) - at);
    // Even without a tick, the saved end is brought up to the save, cut to the whole minute 14:09.
    EXPECT_NE(element.find("ENDTIME=\"14:09\""), std::string::npos) << element;
    EXPECT_TRUE(Doc().IsTracking()) << "a save does not stop the tracking";
}

TEST_F(Tracking, TheWindowResizesAroundAFrameOfFixedSizeAndPaintsTheTimeLarge)
{
    Track(1);
    SetClock(15, 23, 45);
    Type(L"Write report for the board meeting");
    // From the 14:00:00 start to 15:23:45 is 1 hour, 23 minutes and 45 seconds.
    ASSERT_EQ(Shown(), L"01:23:45");
    HWND dialog = Window().m_hWnd;
    HWND timer = WindowControl(IDC_TRACKING_ELAPSED);
    ASSERT_NE(timer, nullptr);
    // The timer frame has the placeholder's control ID, so GetDlgItem finds the frame under the
    // placeholder's ID.
    EXPECT_EQ(testing_support::ClassNameOf(timer), L"QuorTimerFrame") << "the frame took the placeholder's place";
    PumpPending();
    testing_support::SaveScreenshot(dialog);

    // Painting: the button-highlight background, and the digits in text colour across the middle.
    testing_support::WindowImage image = testing_support::PrintClient(timer);
    ASSERT_GT(image.Width(), 10);
    ASSERT_GT(image.Height(), 10);
    // Pixel (2,2) is near the corner, where only background is expected.
    EXPECT_EQ(image.At(2, 2), GetSysColor(COLOR_BTNHIGHLIGHT));
    int inked = 0;
    for (int x = 0; x < image.Width(); ++x)
        inked += image.At(x, image.Height() / 2) != GetSysColor(COLOR_BTNHIGHLIGHT) ? 1 : 0;
    EXPECT_GT(inked, 10) << "the time is drawn across the middle";
    // The digits stay inside the frame: its top and bottom rows are background.
    for (int x = 0; x < image.Width(); x += 3) {
        EXPECT_EQ(image.At(x, 0), GetSysColor(COLOR_BTNHIGHLIGHT)) << x;
        EXPECT_EQ(image.At(x, image.Height() - 1), GetSysColor(COLOR_BTNHIGHLIGHT)) << x;
    }

    // The control's screen rectangle is converted to the dialog's client coordinates; a RECT is
    // passed as its two corner POINTs.
    auto rectOf = [&](int id) {
        RECT r{};
        GetWindowRect(GetDlgItem(dialog, id), &r);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    RECT window{};
    GetWindowRect(dialog, &window);
    RECT name = rectOf(IDC_TRACKING_NAME), frameRect = rectOf(IDC_TRACKING_ELAPSED),
         stay = rectOf(IDC_TRACKING_STAY_ON_TOP), toggle = rectOf(IDC_TRACKING_TOGGLE), close = rectOf(IDOK);
    // Widens the window by 100 and heightens it by 40 without moving it, then compares each
    // control before and after.
    SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left + 100, window.bottom - window.top + 40,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpPending();
    RECT name2 = rectOf(IDC_TRACKING_NAME), frame2 = rectOf(IDC_TRACKING_ELAPSED),
         stay2 = rectOf(IDC_TRACKING_STAY_ON_TOP), toggle2 = rectOf(IDC_TRACKING_TOGGLE), close2 = rectOf(IDOK);
    // The name box stretches to the right by the full 100 and keeps its top.
    EXPECT_EQ(name2.right - name.right, 100) << "the name grows with the width";
    EXPECT_EQ(name2.top, name.top);
    EXPECT_TRUE(EqualRect(&frame2, &frameRect)) << "the timer frame keeps its place and size";
    // The check box moves down by the full 40 and stays at the left edge, while the two buttons
    // move right by 100 and down by 40.
    EXPECT_EQ(stay2.top - stay.top, 40);
    EXPECT_EQ(stay2.left, stay.left);
    EXPECT_EQ(toggle2.left - toggle.left, 100);
    EXPECT_EQ(toggle2.top - toggle.top, 40);
    EXPECT_EQ(close2.left - close.left, 100);
    EXPECT_EQ(close2.top - close.top, 40);

    // Never smaller than it was made.
    SetWindowPos(dialog, nullptr, 0, 0, 60, 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpPending();
    RECT small{};
    GetWindowRect(dialog, &small);
    EXPECT_GE(small.right - small.left, window.right - window.left);
    EXPECT_GE(small.bottom - small.top, window.bottom - window.top);
}

} // namespace
