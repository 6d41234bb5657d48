// The reminders on the real main frame with a fixed clock: the check at each load and every minute (its timer
// message sent directly), the reminder window's buttons, Esc, a task that cannot be read, another plan opened
// while a reminder is up, and the tray popup's timing.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/Options.h"
#include "kit/ComboBox.h"
#include "model/ReminderInfo.h"
#include "model/TaskPlanEntry.h"
#include "resources/resource.h"
#include "support/Sandbox.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"
#include "tests/shell/MainFrameTestSupport.h"

namespace {

using main_frame_test::MainFrame;
using testing_support::PumpFor;
using testing_support::PumpPending;
using testing_support::PumpUntil;
using testing_support::WindowText;

// A plan of two categories: Work (tasks 1 and 2) and Other (task 11), with the reminders given as elements.
std::string PlanWithReminders(const std::string& reminders)
{
    // The reminders text goes in as it is between the REMINDERSECTION tags. The category IDs 30
    // and 10 are the ones the Locate test selects and waits for, and no task has ID 99, which the
    // unreadable-task test relies on.
    return "<ROOT>\n"
           "\t<CATEGORY ID=\"30\" NAME=\"Work\" STATUS=\"0\" DEADLINE=\"2024-06-30\">\n"
           "\t<DESCRIPTION></DESCRIPTION>\n"
           "\t<TASK ID=\"1\" NAME=\"Write report\" STATUS=\"0\" IMPORTANCE=\"1\" DEADLINE=\"2024-03-10\" "
           "ESTIMATION=\"4.0\" ORIGINALESTIMATION=\"-1.0\"><DESCRIPTION></DESCRIPTION></TASK>\n"
           "\t<TASK ID=\"2\" NAME=\"Call supplier\" STATUS=\"0\" IMPORTANCE=\"1\" DEADLINE=\"2024-03-10\" "
           "ESTIMATION=\"1.5\" ORIGINALESTIMATION=\"-1.0\"><DESCRIPTION></DESCRIPTION></TASK>\n"
           "\t</CATEGORY>\n"
           "\t<CATEGORY ID=\"10\" NAME=\"Other\" STATUS=\"0\" DEADLINE=\"2024-06-30\">\n"
           "\t<DESCRIPTION></DESCRIPTION>\n"
           "\t<TASK ID=\"11\" NAME=\"Hidden gem\" STATUS=\"0\" IMPORTANCE=\"1\" DEADLINE=\"2024-04-01\" "
           "ESTIMATION=\"1.0\" ORIGINALESTIMATION=\"-1.0\"><DESCRIPTION></DESCRIPTION></TASK>\n"
           "\t</CATEGORY>\n"
           "\t<REMINDERSECTION>\n" +
           reminders +
           "\t</REMINDERSECTION>\n"
           "\t<DESCRIPTION></DESCRIPTION>\n"
           "</ROOT>\n";
}

// One REMINDER element for the task of that ID, with the date as YYYY-MM-DD and the time as HH:MM,
// the same forms GetAlarmDateText and GetAlarmTimeText give back.
std::string Reminder(int taskId, const char* date, const char* time)
{
    return "\t\t<REMINDER ID=\"" + std::to_string(taskId) + "\" ALARMDATE=\"" + date + "\" ALARMTIME=\"" + time +
           "\"/>\n";
}

// Each test runs on the real main frame with its own temporary folder and the clock fixed at
// 2024-03-07 12:00, so an alarm at 09:00 that day is already due and one on 2024-03-08 is not.
class Reminders : public MainFrame {
protected:
    void SetUp() override
    {
        MainFrame::SetUp();
        // A fatal assertion in SetUp skips the test body, so no test touches a frame that was not
        // made.
        ASSERT_NE(frame, nullptr);
        folder = testing_support::MakeTempFolder(L"reminders");
        SetNow(2024, 3, 7, 12, 0);
    }
    void TearDown() override
    {
        // The time fixed by SetNow is released before the frame goes, so it does not carry into
        // the next test.
        Clock::Release();
        MainFrame::TearDown();
    }

    void SetNow(int year, int month, int day, int hour, int minute)
    {
        // Seconds are always 0, so each call lands exactly on a minute, as the HH:MM alarms do.
        Clock::Fix(DateTime(year, month, day, hour, minute, 0).GetValue());
    }
    // Writes the plan under the name and opens it in the frame.
    void Open(const wchar_t* name, const std::string& reminders)
    {
        // Each test passes its own file name, so two plans opened in one test are different files
        // in the same folder.
        std::wstring path = folder + L"\\" + name;
        testing_support::WriteFileBytes(path, PlanWithReminders(reminders));
        // 1 is the success result of OpenDocument. A fatal assertion here leaves only this helper,
        // not the test, so callers follow it with their own ASSERT on Shown() where it matters.
        ASSERT_EQ(Doc().OpenDocument(path), 1);
        // Runs what the load queued, so by the time Open returns the load's reminder check has
        // shown its window if a reminder was due.
        PumpPending();
    }

    CQuorvelantDoc& Doc() { return frame->GetDocument(); }
    CQuorvelantView& View() { return frame->GetTaskList(); }
    // The view holds the reminder window, so the same object serves every plan opened in one test,
    // which the second-plan test relies on.
    CReminderDialog& Window() { return View().GetReminderDialog(); }
    HWND Dialog() { return Window().m_hWnd; }
    // The window may not have been made yet, so its handle is checked before its visibility.
    bool Shown() { return Dialog() && IsWindowVisible(Dialog()); }
    std::wstring Field(int id) { return WindowText(GetDlgItem(Dialog(), id)); }
    void Click(int id)
    {
        // Sent as the button itself would send it, so the handler runs before SendMessageW
        // returns; the pump then runs anything the handler posted.
        SendMessageW(Dialog(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(Dialog(), id)));
        PumpPending();
    }
    // The minute's check, as its timer would run it.
    void Tick()
    {
        // The WM_TIMER message with the check's timer ID goes straight to the view, so no test
        // waits a real minute and the time the check sees is the fixed clock's.
        SendMessageW(View(), WM_TIMER, IDT_REMINDER_CHECK, 0);
        PumpPending();
    }
    // GetReminder answers 1 when the plan holds a reminder for the task and fills reminder with
    // it.
    bool Stored(int taskId, ReminderInfo& reminder) { return Doc().GetReminder(taskId, reminder) == 1; }
    bool Stored(int taskId)
    {
        ReminderInfo reminder;
        return Stored(taskId, reminder);
    }

    // Made fresh for each test in SetUp; Open writes every plan into it.
    std::wstring folder;
};

TEST_F(Reminders, TwoDueRemindersAreShownOneAfterTheOther)
{
    // Minimized first, so the test can see that a due reminder brings the frame back.
    ShowWindow(*frame, SW_MINIMIZE);
    // Task 2's alarm was missed yesterday evening: due now, not at 20:00 today. Task 11's is tomorrow.
    Open(L"Two.qrv", Reminder(1, "2024-03-07", "09:00") + Reminder(2, "2024-03-06", "20:00") +
                         Reminder(11, "2024-03-08", "08:00"));

    // Of the two due reminders, task 1's is expected first.
    ASSERT_TRUE(Shown()) << "the load's check shows the first due reminder";
    EXPECT_FALSE(IsIconic(*frame)) << "the main window comes back for it";
    EXPECT_TRUE(View().IsReminderShown());
    EXPECT_EQ(GetWindow(Dialog(), GW_OWNER), frame->m_hWnd) << "owned by the list, so by its frame";
    EXPECT_EQ(WindowText(Dialog()), L"Reminder");
    EXPECT_EQ(Field(IDC_REMINDER_TEXT), L"Write report");
    EXPECT_EQ(Window().taskId, 1);
    EXPECT_EQ(Field(IDC_REMINDER_MINUTES), L"10") << "the remembered minutes, 10 at first";
    EXPECT_EQ(WindowText(GetDlgItem(Dialog(), IDC_REMINDER_LOCATE)), L"&Locate the Task");
    // The minutes box holds 13 choices; the fifth, at index 4, reads "1 hour".
    EXPECT_EQ(kit::ComboBox(GetDlgItem(Dialog(), IDC_REMINDER_MINUTES)).Count(), 13);
    EXPECT_EQ(kit::ComboBox(GetDlgItem(Dialog(), IDC_REMINDER_MINUTES)).ItemText(4), L"1 hour");
    // Gives the window a moment to paint before the screenshot.
    PumpFor(100);
    testing_support::SaveScreenshot(Dialog());

    // The minute's check with task 1 still up must leave the window on task 1 even though task 2
    // is also due.
    Tick();
    EXPECT_EQ(Window().taskId, 1) << "no second reminder while one is up";

    // IDCANCEL is the Dismiss button.
    Click(IDCANCEL);
    EXPECT_FALSE(Stored(1)) << "Dismiss deletes the reminder";
    ASSERT_TRUE(Shown()) << "and the next due one follows at once";
    EXPECT_EQ(Field(IDC_REMINDER_TEXT), L"Call supplier");
    EXPECT_EQ(Window().taskId, 2);

    Click(IDCANCEL);
    EXPECT_FALSE(Stored(2));
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(View().IsReminderShown());
    EXPECT_TRUE(Stored(11)) << "tomorrow's stays";

    // 08:00 on the 8th is exactly task 11's alarm minute.
    SetNow(2024, 3, 8, 8, 0);
    Tick();
    EXPECT_TRUE(Shown()) << "its minute comes";
    EXPECT_EQ(Window().taskId, 11);
}

TEST_F(Reminders, EscapeDismissesThroughTheMainWindowsKeyboardFilter)
{
    Open(L"Esc.qrv", Reminder(1, "2024-03-07", "11:00"));
    ASSERT_TRUE(Shown());
    HWND focus = GetDlgItem(Dialog(), IDC_REMINDER_LOCATE);
    SetFocus(focus);
    ASSERT_EQ(GetFocus(), focus);
    // Posted, not sent, so it goes through the message loop as a real key press would, where the
    // main window's filter can see it; the lParam gives a repeat count of 1 and scan code 1.
    PostMessageW(focus, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    EXPECT_TRUE(PumpUntil([&] { return !Shown(); }));
    EXPECT_FALSE(Stored(1));
}

TEST_F(Reminders, RemindInStoresTheAlarmAndTheMinutes)
{
    Open(L"Later.qrv", Reminder(1, "2024-03-07", "11:30"));
    ASSERT_TRUE(Shown());

    // Typed minutes.
    SetDlgItemTextW(Dialog(), IDC_REMINDER_MINUTES, L"45");
    // The alarm is measured from the clock, not from the old alarm: 12:00 plus 45 minutes gives
    // 12:45 on the same day, where 11:30 plus 45 would have given 12:15.
    Click(IDC_REMINDER_REMIND_IN);
    ReminderInfo reminder;
    ASSERT_TRUE(Stored(1, reminder));
    EXPECT_EQ(reminder.GetAlarmDateText(), L"2024-03-07");
    EXPECT_EQ(reminder.GetAlarmTimeText(), L"12:45");
    EXPECT_EQ(Options::GetRemindMinutes(), 45);
    EXPECT_FALSE(Shown()) << "postponed: the window goes";
    EXPECT_FALSE(View().IsReminderShown());

    // 12:44 is one minute short of the new alarm, so the check must find nothing.
    SetNow(2024, 3, 7, 12, 44);
    Tick();
    EXPECT_FALSE(Shown()) << "not before its minute";
    SetNow(2024, 3, 7, 12, 45);
    Tick();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Field(IDC_REMINDER_MINUTES), L"45") << "the last minutes are the next default";

    // "1DAY" chosen from the list puts its minutes into the field.
    HWND box = GetDlgItem(Dialog(), IDC_REMINDER_MINUTES);
    kit::ComboBox combo(box);
    // Looks the choice up by its item data, 720, rather than by its position in the list.
    std::optional<int> oneDay = combo.FindItemData(720);
    ASSERT_TRUE(oneDay.has_value());
    EXPECT_EQ(combo.ItemText(*oneDay), L"1 day");
    combo.SetSelection(*oneDay);
    // Sent by hand after the selection is set, as the box sends it when a choice from its list is
    // confirmed.
    SendMessageW(Dialog(), WM_COMMAND, MAKEWPARAM(IDC_REMINDER_MINUTES, CBN_SELENDOK), reinterpret_cast<LPARAM>(box));
    // PumpUntil lets any posted step that fills the field run; the streamed text shows the field's
    // content on failure.
    EXPECT_TRUE(PumpUntil([&] { return Field(IDC_REMINDER_MINUTES) == L"720"; })) << Field(IDC_REMINDER_MINUTES);
    // The clock still reads 12:45, and 720 minutes later is 00:45 on the 8th.
    Click(IDC_REMINDER_REMIND_IN);
    ASSERT_TRUE(Stored(1, reminder));
    EXPECT_EQ(reminder.GetAlarmDateText(), L"2024-03-08");
    EXPECT_EQ(reminder.GetAlarmTimeText(), L"00:45");
    EXPECT_EQ(Options::GetRemindMinutes(), 720);
    EXPECT_FALSE(Shown());
}

TEST_F(Reminders, MinutesThatAreNoNumberRemindNoOne)
{
    Open(L"Typed.qrv", Reminder(1, "2024-03-07", "11:30"));
    ASSERT_TRUE(Shown());
    // Text that is no number at all.
    SetDlgItemTextW(Dialog(), IDC_REMINDER_MINUTES, L"soon");
    std::wstring said;
    // Set up before the click because the message box is modal: Click's SendMessageW does not
    // return until something closes it. The driver reads the box's text and presses OK.
    testing_support::ModalDriver driver([&](HWND box) {
        said = testing_support::MessageBoxText(box);
        testing_support::PressButton(box, IDOK);
    });
    Click(IDC_REMINDER_REMIND_IN);
    EXPECT_EQ(said, L"Remind me in \u2026 minutes: enter a whole number of 0 or more.");
    ReminderInfo reminder;
    ASSERT_TRUE(Stored(1, reminder));
    EXPECT_EQ(reminder.GetAlarmTimeText(), L"11:30") << "the alarm is not moved by a guess";
    // Still the starting 10, so a rejected entry is not remembered.
    EXPECT_EQ(Options::GetRemindMinutes(), 10);
    EXPECT_TRUE(Shown()) << "the window stays for the user to mend the field";
    // GW_CHILD of the minutes box is its edit field, where the focus is expected.
    EXPECT_EQ(GetFocus(), GetWindow(GetDlgItem(Dialog(), IDC_REMINDER_MINUTES), GW_CHILD))
        << "the field has the focus";
}

TEST_F(Reminders, AReminderWhoseTaskCannotBeReadIsSkipped)
{
    // Hidden, as when the frame sits only in the notification area.
    ShowWindow(*frame, SW_HIDE);
    // No task in the plan has ID 99.
    Open(L"Orphan.qrv", Reminder(99, "2024-03-07", "09:00"));
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(View().IsReminderShown()) << "no reminder is kept back by it";
    EXPECT_FALSE(IsWindowVisible(*frame)) << "the main window stays in the notification area";
    EXPECT_TRUE(Stored(99)) << "left as it is";

    // The time is a fraction of a day: 11/24 is 11:00 on the 7th, an hour before the fixed noon,
    // so it is due.
    ReminderInfo later(2, DateTime(2024, 3, 7, 0, 0, 0).GetValue(), 11.0 / 24.0);
    Doc().SetReminder(later);
    // No reload: the next minute's check finds the reminder set straight into the document, and
    // task 99's reminder, still stored, does not stop it.
    Tick();
    ASSERT_TRUE(Shown()) << "the next readable one shows";
    EXPECT_EQ(Window().taskId, 2);
    // Showing a reminder brings the hidden frame back too.
    EXPECT_TRUE(IsWindowVisible(*frame));
}

TEST_F(Reminders, AnotherPlanOpenedWhileAReminderIsUpKeepsItsReminders)
{
    Open(L"First.qrv", Reminder(1, "2024-03-07", "09:00"));
    ASSERT_TRUE(Shown());
    ASSERT_EQ(Window().taskId, 1);

    // The second plan has a reminder for a task of the same ID, not yet due.
    Open(L"Second.qrv", Reminder(1, "2024-03-09", "09:00") + Reminder(2, "2024-03-10", "10:00"));
    EXPECT_FALSE(Shown()) << "the first plan's reminder goes with its plan";
    EXPECT_FALSE(View().IsReminderShown());
    EXPECT_EQ(Window().taskId, 0) << "and the window forgets its task";

    // A Dismiss that still reached the window would have deleted the second plan's reminder of task 1.
    Click(IDCANCEL);
    // Both buttons are pressed on the hidden window; the second plan's reminders are then checked
    // unchanged.
    Click(IDC_REMINDER_REMIND_IN);
    ReminderInfo reminder;
    ASSERT_TRUE(Stored(1, reminder));
    EXPECT_EQ(reminder.GetAlarmDateText(), L"2024-03-09");
    EXPECT_EQ(reminder.GetAlarmTimeText(), L"09:00");
    ASSERT_TRUE(Stored(2, reminder));
    EXPECT_EQ(reminder.GetAlarmDateText(), L"2024-03-10");
    // Neither the open nor the two clicks modified the second plan.
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(Reminders, LocateSelectsTheTasksCategoryAndRowAndTheWindowStays)
{
    Open(L"Locate.qrv", Reminder(11, "2024-03-07", "09:00"));
    ASSERT_TRUE(Shown());
    // Selects category 30, Work, so Locate has to move away from it to task 11's category 10.
    Doc().Notify(nullptr, 30);
    PumpPending();
    // Guards the premise: if category 10 were already current, the wait below would prove nothing.
    ASSERT_NE(Doc().GetCurrentCategory(), 10);

    Click(IDC_REMINDER_LOCATE);
    // The category and the row are each waited for, as Locate's work may finish in later messages.
    EXPECT_TRUE(PumpUntil([&] { return Doc().GetCurrentCategory() == 10; }));
    EXPECT_TRUE(PumpUntil([&] {
        std::vector<int> selected = View().SelectedTaskIds();
        return selected.size() == 1 && selected[0] == 11;
    }));
    EXPECT_TRUE(Shown());
    // Locating leaves the reminder stored.
    EXPECT_TRUE(Stored(11));
}

// Records the task dialog's runs and answers them as cancelled.
class RecordingDialogs : public ITaskListDialogs {
public:
    // A copy of each TaskDialogData the view passed in, in call order.
    std::vector<TaskDialogData> runs;
    // Returns false for every run.
    bool RunTaskDialog(HWND, CQuorvelantDoc&, TaskDialogData& data) override
    {
        runs.push_back(data);
        return false;
    }
};

TEST_F(Reminders, PropertiesOpenTheTaskForEditing)
{
    RecordingDialogs dialogs;
    // The view runs its task dialog through the recorder from here on.
    View().SetDialogs(&dialogs);
    Open(L"Properties.qrv", Reminder(2, "2024-03-07", "09:00"));
    ASSERT_TRUE(Shown());
    Click(IDC_REMINDER_PROPERTIES);
    // Reset before any assertion, so a failed ASSERT, which returns at once, does not leave the
    // view pointing at the local recorder after it is destroyed.
    View().SetDialogs(nullptr);
    ASSERT_EQ(dialogs.runs.size(), 1u);
    // Opened on the existing task, not as a new one.
    EXPECT_FALSE(dialogs.runs[0].newTask);
    EXPECT_EQ(dialogs.runs[0].name, L"Call supplier");
    EXPECT_EQ(dialogs.runs[0].remind, 1) << "the dialog is given the task's reminder";
    EXPECT_TRUE(Shown()) << "the reminder stays up";
    EXPECT_TRUE(Stored(2));
}

TEST_F(Reminders, TheTrayPopupShowsOnceHalfASecondAfterTheLastRequestAndHidesTenSecondsLater)
{
    // A reference, so the popup's handle can be read again after each request.
    TrayPopupWindow& popup = frame->GetDayPlanDialogs().GetTrayPopup();
    // Start and end are fractions of a day: 9/24 to 10/24 is 09:00 to 10:00; the second entry runs
    // 10:00 to 11:30, an hour and a half.
    TaskPlanEntry first(1, 9.0 / 24, 10.0 / 24, L"", L"Write report", 0, 0);
    TaskPlanEntry second(2, 10.0 / 24, 11.5 / 24, L"", L"Call supplier", 0, 0);

    frame->GetDayPlanDialogs().ShowTrayPopup(first);
    ASSERT_NE(popup.m_hWnd, nullptr) << "made on the first request";
    EXPECT_EQ(WindowText(popup.m_hWnd), L"It's time for");
    EXPECT_EQ(GetWindow(popup.m_hWnd, GW_OWNER), nullptr);
    // A tool window with no owner gets no taskbar button.
    EXPECT_TRUE(GetWindowLongPtrW(popup.m_hWnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);

    // Counts the times the popup goes from hidden to shown while the loop runs.
    int shows = 0;
    bool wasVisible = false;
    // Returns the visibility, and counts a show only on a change from hidden to shown, so a popup
    // that stays up is counted once.
    auto watch = [&] {
        bool visible = IsWindowVisible(popup.m_hWnd) != FALSE;
        if (visible && !wasVisible)
            ++shows;
        wasVisible = visible;
        return visible;
    };
    DWORD start = GetTickCount();
    // Pumps for 300 ms, inside the half second the first request waits, watching for any show.
    PumpUntil([&] { watch(); return GetTickCount() - start >= 300; });
    EXPECT_EQ(shows, 0) << "not within the first 300 ms";
    // A second request within the wait; the half second counts again from here, so one show is
    // expected about 800 ms after the first request.
    frame->GetDayPlanDialogs().ShowTrayPopup(second);
    DWORD secondAt = GetTickCount();
    // Up to 3 seconds for the show.
    ASSERT_TRUE(PumpUntil(watch, 3000));
    DWORD shownAt = GetTickCount();
    EXPECT_GE(shownAt - secondAt, 450u) << "half a second after the second request";
    EXPECT_LT(shownAt - secondAt, 1500u);
    // From the second entry: its name, a line break, and 10:00 to 11:30 as 1.5 hours.
    EXPECT_EQ(popup.GetText(), L"Call supplier\n 1.5 hours");
    EXPECT_NE(GetForegroundWindow(), popup.m_hWnd) << "shown without taking the focus";
    EXPECT_TRUE(GetWindowLongPtrW(popup.m_hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    RECT place{};
    GetWindowRect(popup.m_hWnd, &place);
    // Shell_TrayWnd is the taskbar's window class; when it is missing or hidden, the expected
    // height is 110 instead of 120.
    HWND taskbar = FindWindowW(L"Shell_TrayWnd", nullptr);
    bool hasTaskbar = taskbar && IsWindowVisible(taskbar);
    EXPECT_EQ(place.right - place.left, 180);
    EXPECT_EQ(place.bottom - place.top, hasTaskbar ? 120 : 110) << "above the taskbar, or in the desktop's corner";
    // The primary screen's size; the popup must lie wholly inside it.
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    EXPECT_TRUE(place.left >= screen.left && place.top >= screen.top && place.right <= screen.right &&
                place.bottom <= screen.bottom)
        << "on the screen";
    testing_support::SaveScreenshot(popup.m_hWnd);

    // Up to 13 seconds for the hide; the negation turns watch's answer true once the popup is
    // hidden.
    ASSERT_TRUE(PumpUntil([&] { return !watch(); }, 13000));
    DWORD hiddenAt = GetTickCount();
    EXPECT_GE(hiddenAt - shownAt, 9500u) << "ten seconds after it appeared";
    EXPECT_LT(hiddenAt - shownAt, 11500u);
    // A single show across both requests means the first request never showed the popup on its
    // own.
    EXPECT_EQ(shows, 1) << "shown once for the two requests";

    // The text is drawn without a background of its own, in the tooltip text colour, wrapped at the window's width.
    TaskPlanEntry longName(3, 9.0 / 24, 10.0 / 24, L"", L"Prepare the slides for the quarterly review meeting", 0, 0);
    // A name too long for one line of the 180-pixel-wide window.
    frame->GetDayPlanDialogs().ShowTrayPopup(longName);
    RECT client{};
    GetClientRect(popup.m_hWnd, &client);
    // An odd fill colour paints the canvas first; the text is then counted by its own colour, and
    // the white and tooltip background counts show that no background was drawn over the fill.
    const COLORREF fill = RGB(1, 2, 3);
    testing_support::MemoryCanvas canvas(client.right, client.bottom, fill);
    // Paint draws into the memory canvas directly, outside the window's own paint cycle.
    popup.Paint(canvas.Dc());
    const COLORREF ink = GetSysColor(COLOR_INFOTEXT);
    // Rows 0 to 13 must hold text of the first line, and rows 16 to 43 text of the wrapped name.
    EXPECT_GT(canvas.Count(RECT{0, 0, client.right, 14}, ink), 0) << "the first line";
    EXPECT_GT(canvas.Count(RECT{0, 16, client.right, 44}, ink), 0) << "the name wraps onto the next line";
    EXPECT_EQ(canvas.Count(client, RGB(255, 255, 255)), 0) << "no opaque text background";
    EXPECT_EQ(canvas.Count(client, GetSysColor(COLOR_INFOBK)), 0);

    // The close box only hides it: the next request shows it again.
    frame->GetDayPlanDialogs().ShowTrayPopup(first);
    ASSERT_TRUE(PumpUntil(watch, 3000));
    // WM_CLOSE hides the popup but leaves the window in place for the next request.
    SendMessageW(popup.m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(popup.m_hWnd));
    EXPECT_TRUE(IsWindow(popup.m_hWnd));
}

} // namespace
