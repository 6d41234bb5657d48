// The daily plan pane in the main window on the test display, with the frame's document and a stopped clock: its
// band, the combos from the stored settings, stepping through days, switching presentations, the entry commands
// over a test presentation whose selection the test sets, the plan-entry window's results, the command states it
// reports and the ones the main window asks it for, and a found entry.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <string>
#include <vector>
#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/Options.h"
#include "kit/ComboBox.h"
#include "kit/DateTimePicker.h"
#include "kit/PrivateMessages.h"
#include "model/Category.h"
#include "model/TaskCard.h"
#include "model/TaskPlanEntry.h"
#include "resources/resource.h"
#include "shell/CMainFrame.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"
#include "tests/shell/MainFrameTestSupport.h"
#include "tests/views/DayPresentationTestSupport.h"
#include "views/CDailyPlanView.h"

namespace {

using testing_support::PumpFor;
using testing_support::WindowText;

// Converts a clock time to the fraction of a day that the dates here carry after the day itself.
// For example, 14:30 is 870 minutes, and 870 / 1440 is about 0.604, so kFriday + Time(14, 30) is
// that Friday afternoon.
double Time(int hour, int minute)
{
    return (hour * 60 + minute) / 1440.0;
}

// A Friday; the clock stands at 14:30 on it unless a test moves it.
const double kFriday = DateTime(2024, 3, 1, 0, 0, 0);

// Registry key under HKEY_CURRENT_USER that ValueStored reads. The presentation test deletes
// ShowAsLayoutDays here to see whether the pane writes the value again.
const wchar_t kOptionsKey[] = L"Software\\Quorvelant\\Quorvelant\\Options";

// Attached to the document in Attach and detached in Detach. It keeps every hint the document
// sends while attached, so tests clear it before a command and then compare the whole list.
class HintRecorder : public IObserver {
public:
    // Hints in the order they arrived, without HintTaskOrderChanged.
    std::vector<int> hints;
    // The task list's own re-sort notice follows most changes; what the pane's commands told is what counts here.
    void OnUpdate(ISubject*, int hint) override
    {
        if (hint != HintTaskOrderChanged)
            hints.push_back(hint);
    }
};

// A child's rectangle in its parent's client coordinates.
RECT PlaceOf(HWND child)
{
    // Zeroed so that a failed GetWindowRect gives an empty rectangle instead of garbage.
    RECT rect{};
    GetWindowRect(child, &rect);
    // A null source window means screen coordinates, and a count of 2 maps the RECT as two POINTs,
    // top-left and bottom-right.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Formats a rectangle as "(left, top)-(right, bottom)" so that a failed EXPECT_EQ prints all four
// edges readably.
std::string Text(const RECT& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

bool ValueStored(const wchar_t* name)
{
    // RRF_RT_ANY accepts a value of any type, and the null data and size pointers only test that
    // the value exists. Any failure, including a missing key, counts as not stored.
    return RegGetValueW(HKEY_CURRENT_USER, kOptionsKey, name, RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// One toolbar button as the tests compare it. Separators have command 0 and empty text.
struct ButtonRow {
    int command;
    std::wstring text;
};

// Walks the toolbar by index. TB_GETBUTTON fills the button's command, and the text is then asked
// for by that command.
std::vector<ButtonRow> Buttons(HWND toolbar)
{
    std::vector<ButtonRow> rows;
    int count = static_cast<int>(SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TBBUTTON button{};
        SendMessageW(toolbar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
        // The zeroed buffer leaves the text empty for separators and for buttons without a label.
        wchar_t text[64] = {};
        // TB_GETBUTTONTEXTW is keyed by command id, not by index, so separators (id 0) are not
        // asked.
        if (button.idCommand)
            SendMessageW(toolbar, TB_GETBUTTONTEXTW, static_cast<WPARAM>(button.idCommand),
                         reinterpret_cast<LPARAM>(text));
        rows.push_back(ButtonRow{button.idCommand, text});
    }
    return rows;
}

// Fixture over the main-frame fixture, which supplies frame, ui and MakeFrame. Each test starts
// with the clock stopped at Friday 14:30, the pane found in that frame, scripted plan windows in
// place of real dialogs, and a recorder on the document.
class DailyPlan : public main_frame_test::MainFrame {
protected:
    void SetUp() override
    {
        MainFrame::SetUp();
        ASSERT_NE(frame, nullptr);
        // Set before Attach so that everything the pane computes from now sees Friday 14:30.
        // ID_DAY_TODAY then lands on kFriday.
        Clock::Fix(kFriday + Time(14, 30));
        Attach();
    }
    void TearDown() override
    {
        // The recorder leaves the document before the base tears the frame down, and the clock is
        // released last, after nothing can read it.
        Detach();
        MainFrame::TearDown();
        Clock::Release();
    }

    // Reads the pane and document from the current frame. It asserts the pane is the one
    // GetInstance reports and that its window exists. It then gives the pane the scripted windows,
    // whose values the tests fill in place of a user.
    void Attach()
    {
        plan = &frame->GetDailyPlan();
        doc = &frame->GetDocument();
        ASSERT_EQ(CDailyPlanView::GetInstance(), plan);
        ASSERT_NE(plan->m_hWnd, nullptr);
        plan->SetDayPlanWindows(&windows);
        doc->Attach(&hints);
    }
    void Detach()
    {
        // Guarded so that a RemakeFrame that failed after detaching leaves TearDown nothing to
        // detach twice.
        if (doc)
            doc->Detach(&hints);
        doc = nullptr;
    }
    // A frame made again after the test changed the stored settings.
    void RemakeFrame()
    {
        // Order matters: the recorder is detached from the old document before the frame holding
        // it is destroyed. MakeFrame then builds a new frame from the settings the test stored,
        // and Attach hooks the new pane and document.
        Detach();
        DestroyWindow(*frame);
        frame.reset();
        frame = MakeFrame();
        ASSERT_NE(frame, nullptr);
        Attach();
    }

    // The test presentation in the place of the shown one (the grid, unless a test switched), on Friday.
    void UseTestPresentation()
    {
        // Index 0 is the list's slot and 1 the grid's, so the test presentation takes the place of
        // whichever one is shown. Section 619 relies on this after switching to the list.
        plan->SetPresentation(plan->IsListShown() ? 0 : 1, &shown);
        ASSERT_NE(shown.GetControlWindow(), nullptr);
        ASSERT_EQ(&plan->GetActivePresentation(), &shown);
        // Loads Friday into the test presentation so each test starts on the same day.
        ShowDay(kFriday);
    }
    void ShowDay(double day)
    {
        plan->SetDate(day, 1);
        // The pane must keep the date exactly, with no rounding or time of day added.
        ASSERT_EQ(plan->GetDate(), day);
    }

    int AddTask(const wchar_t* name, double hours = 1.0)
    {
        DataManager& store = doc->GetDataManager();
        // Creates one open category on the first call and remembers its id in category, so every
        // task of a test shares it.
        if (!category) {
            Category work(L"Work", L"", 0, Category::Open);
            store.AddCategory(0, work);
            category = work.GetId();
        }
        // Each task is Important and New with the given estimate in hours, one by default. The id
        // returned is the one the card carries after the store added it.
        TaskCard card(name, L"", hours, 0, TaskCard::Important, TaskCard::New);
        store.AddTask(category, card);
        return card.GetId();
    }
    int AddEntry(double day, double start, double end, int taskId)
    {
        // Start and end are day fractions from Time. The id is read from the entry after the store
        // added it.
        TaskPlanEntry entry(taskId, start, end, L"", L"", 0, 0);
        doc->GetDataManager().AddPlanEntry(day, entry, 1, 1);
        return entry.GetId();
    }
    // Friday's entries 08:00 to 12:00, an hour each, each of a task of its own.
    std::vector<int> FourEntries()
    {
        // Rows 0 to 3 start at 08:00, 09:00, 10:00 and 11:00. The ids come back in that order, so
        // ids[i] is the entry of row i once shown has reloaded.
        std::vector<int> ids;
        const wchar_t* names[] = {L"Mail", L"Review", L"Write", L"Call"};
        for (int i = 0; i < 4; ++i)
            ids.push_back(AddEntry(kFriday, Time(8 + i, 0), Time(9 + i, 0), AddTask(names[i])));
        shown.Reload();
        return ids;
    }
    TaskPlanEntry Entry(int id)
    {
        TaskPlanEntry entry;
        // A missing id fails the test and names the id, but a default entry is still returned so
        // the test can go on.
        EXPECT_NO_THROW(doc->GetDataManager().GetPlanEntry(id, entry)) << id;
        return entry;
    }
    std::vector<int> EntriesOn(double day)
    {
        // Ids in the order the store gives them. Tests compare this with shown.rows and with the
        // ids collected when adding.
        std::vector<TaskPlanEntry> entries;
        doc->GetDataManager().GetPlanEntries(day, entries);
        std::vector<int> ids;
        for (const TaskPlanEntry& e : entries)
            ids.push_back(e.GetId());
        return ids;
    }
    // Notification code 0 and no control, as a menu item sends it. Sent to the frame, the command
    // goes through its routing.
    LRESULT Command(HWND window, UINT id) { return SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    // Goes straight to the pane, bypassing the frame's routing.
    LRESULT PaneCommand(UINT id) { return Command(plan->m_hWnd, id); }

    CDailyPlanView* plan = nullptr;
    CQuorvelantDoc* doc = nullptr;
    // Attached in Attach, so it follows the frame across RemakeFrame.
    HintRecorder hints;
    // What the pane's plan-entry window reports. Tests set planEntry before sending a result
    // message and read it after an Edit command.
    day_test::ScriptedDayWindows windows;
    // The test presentation. Tests set its selection, the day it reports and its rows, and count
    // its reloads and ShowCurrentDays calls.
    day_test::TestPresentation shown;
    // 0 until AddTask has made the shared category.
    int category = 0;
};

// ---- The band ------------------------------------------------------------------------------------------------------

TEST_F(DailyPlan, TheBandLinesUpItsControlsByTheToolbarsWidths)
{
    ASSERT_TRUE(IsWindowVisible(plan->m_hWnd)) << "the daily plan's pane is docked at the bottom at the first start";
    // In a frame as wide as the test display the band is one row.
    MoveWindow(*frame, 0, 0, 1280, 900, TRUE);
    ShowDay(kFriday);
    PumpFor(300);
    // The picker is as wide as the longest date of the year needs, never narrower than at the first design.
    RECT picker = PlaceOf(plan->GetPicker());
    // A zero-width rectangle checks the left edge, top and bottom in one comparison. The right
    // edge is checked on its own because the width depends on the longest date.
    EXPECT_EQ(Text(RECT{picker.left, picker.top, picker.left, picker.bottom}), Text(RECT{2, 0, 2, 24}));
    EXPECT_GE(picker.right, 200);
    EXPECT_GE(picker.right - picker.left, kit::DateTimePicker(plan->GetPicker()).IdealWidth());
    EXPECT_EQ(GetDlgCtrlID(plan->GetPicker()), IDC_DAY_PICKER);

    HWND day = plan->GetDayToolBar().toolbar;
    HWND layout = plan->GetLayoutToolBar().toolbar;
    EXPECT_EQ(GetDlgCtrlID(day), IDC_DAY_TOOLBAR);
    // The first row in order: the picker, a 10-pixel gap, the day toolbar, then the layout toolbar
    // plus an 8-pixel gap. For example, with the picker ending at 210 and 250 pixels of day
    // buttons, x0 is 220 and x1 is 470.
    const int x0 = picker.right + 10;
    const int x1 = x0 + plan->GetDayToolBar().GetButtonsWidth();
    const int x2 = x1 + plan->GetLayoutToolBar().GetButtonsWidth() + 8;
    // Only a lower bound of 128 pixels is checked, since button widths follow the icons and the
    // theme.
    EXPECT_GT(x1, x0 + 8 * 16) << "nine buttons and four separators";
    EXPECT_EQ(Text(PlaceOf(day)), Text(RECT{x0, 1, x1, 24}));
    EXPECT_EQ(Text(PlaceOf(layout)), Text(RECT{x1, 1, x2, 24}));

    // After x2 the row continues: the days combo is 80 wide, then an 8 gap, the label 60 wide,
    // another 8 gap and the minutes combo 80 wide. The row therefore needs a width of x2 + 236.
    RECT days = PlaceOf(plan->GetDaysCombo());
    EXPECT_EQ(days.left, x2);
    EXPECT_EQ(days.top, 0);
    EXPECT_EQ(days.right, x2 + 80);
    EXPECT_EQ(GetDlgCtrlID(plan->GetDaysCombo()), IDC_LAYOUT_DAYS);
    EXPECT_EQ(Text(PlaceOf(plan->GetAlignLabel())), Text(RECT{x2 + 88, 4, x2 + 148, 24}));
    EXPECT_EQ(WindowText(plan->GetAlignLabel()), L"Align:");
    RECT minutes = PlaceOf(plan->GetMinutesCombo());
    EXPECT_EQ(minutes.left, x2 + 156);
    EXPECT_EQ(minutes.right, x2 + 236);
    EXPECT_EQ(GetDlgCtrlID(plan->GetMinutesCombo()), IDC_ALIGN_MINUTES);

    std::vector<int> dayCommands;
    for (const ButtonRow& row : Buttons(day)) {
        dayCommands.push_back(row.command);
        EXPECT_EQ(row.text, L"") << "the day buttons show icons only";
    }
    // Zeros are the separators, including the one after the zoom buttons.
    EXPECT_EQ(dayCommands, (std::vector<int>{ID_DAY_PREVIOUS, ID_DAY_TODAY, ID_DAY_NEXT, 0, ID_DAY_RESCHEDULE_TOMORROW,
                                             ID_DAY_RECURRING_TASKS, 0, ID_TASK_ADJUST_START, ID_TASK_ADJUST_STOP, 0,
                                             ID_DAY_ZOOM_IN, ID_DAY_ZOOM_OUT, 0}));
    std::vector<ButtonRow> layoutRows = Buttons(layout);
    ASSERT_EQ(layoutRows.size(), 2u);
    EXPECT_EQ(layoutRows[0].command, ID_DAY_SHOW_LIST);
    EXPECT_EQ(layoutRows[0].text, L"List");
    EXPECT_EQ(layoutRows[1].command, ID_DAY_SHOW_GRID);
    EXPECT_EQ(layoutRows[1].text, L"Layout");

    // The presentations fill the pane below the band.
    RECT client{};
    GetClientRect(plan->m_hWnd, &client);
    EXPECT_GE(client.right, x2 + 236);
    // One row of 28 pixels. The presentation starts right below it.
    EXPECT_EQ(plan->GetBandHeight(), 28);
    EXPECT_EQ(Text(PlaceOf(plan->GetActivePresentation().GetControlWindow())),
              Text(RECT{0, 28, client.right, client.bottom}));
    EXPECT_TRUE(IsWindowVisible(plan->GetGrid().GetControlWindow())) << "the grid is shown at the first start";
    EXPECT_FALSE(IsWindowVisible(plan->GetList().GetControlWindow()));
    testing_support::SaveScreenshot(*frame);
    testing_support::SaveScreenshot(plan->m_hWnd, L"pane");

    // A pane too narrow for one row puts the layout toolbar and the combos on a second row, in the same order,
    // and the presentations below it.
    MoveWindow(*frame, 0, 0, 900, 700, TRUE);
    PumpFor(300);
    GetClientRect(plan->m_hWnd, &client);
    // The test only holds if 900 pixels is too narrow for the row computed above.
    ASSERT_LT(client.right, x2 + 236);
    EXPECT_EQ(plan->GetBandHeight(), 56);
    EXPECT_EQ(Text(PlaceOf(day)), Text(RECT{x0, 1, x1, 24})) << "the first row stays";
    // The second row starts at x = 2 and is 28 pixels lower than the first. The layout toolbar top
    // goes from 1 to 29, the label from 4 to 32, and the band becomes 56 high.
    const int w = x2 - x1;
    EXPECT_EQ(Text(PlaceOf(layout)), Text(RECT{2, 29, 2 + w, 52}));
    EXPECT_EQ(PlaceOf(plan->GetDaysCombo()).left, 2 + w);
    EXPECT_EQ(PlaceOf(plan->GetDaysCombo()).top, 28);
    EXPECT_EQ(Text(PlaceOf(plan->GetAlignLabel())), Text(RECT{2 + w + 88, 32, 2 + w + 148, 52}));
    EXPECT_EQ(PlaceOf(plan->GetMinutesCombo()).right, 2 + w + 236);
    EXPECT_LE(PlaceOf(plan->GetMinutesCombo()).right, client.right);
    EXPECT_EQ(Text(PlaceOf(plan->GetActivePresentation().GetControlWindow())),
              Text(RECT{0, 56, client.right, client.bottom}));
    testing_support::SaveScreenshot(plan->m_hWnd, L"two-rows");
}

TEST_F(DailyPlan, TheCombosFollowTheStoredSettingsAndStoreTheChoice)
{
    // Each case stores two settings and then checks what a new frame makes of them. The three
    // selection fields are combo indexes, and dayCount and alignment are the grid's values.
    struct Case {
        const char* what;
        int layoutDays;
        int alignMinutes;
        int daysSelection;   // -1: none
        int dayCount;
        int minutesSelection;
        int alignment;
    };
    // A stored value that has no combo item does not limit the grid. With 9 days, nothing is
    // selected and the grid shows 9. With 7 minutes, item 0 is selected and the grid still aligns
    // to 7. With 0 minutes, the grid aligns to 1.
    const Case cases[] = {
        {"9 days: no selection, the grid shows 9", 9, 7, -1, 9, 0, 7},
        {"3 days, 15 minutes", 3, 15, 2, 3, 3, 15},
        {"0 minutes count as 1", 1, 0, 0, 1, 0, 1},
        {"30 minutes", 7, 30, 6, 7, 4, 30},
    };
    for (const Case& c : cases) {
        Options::SetLayoutDays(c.layoutDays);
        Options::SetAlignToGridMinutes(c.alignMinutes);
        // The combos and the grid take the stored settings only when the pane is built, so each
        // case needs a new frame.
        RemakeFrame();
        kit::ComboBox days(plan->GetDaysCombo());
        kit::ComboBox minutes(plan->GetMinutesCombo());
        EXPECT_EQ(days.Count(), 7) << c.what;
        EXPECT_EQ(days.Selection().value_or(-1), c.daysSelection) << c.what;
        EXPECT_EQ(plan->GetGrid().GetDayCount(), c.dayCount) << c.what;
        EXPECT_EQ(minutes.Selection().value_or(-1), c.minutesSelection) << c.what;
        EXPECT_EQ(plan->GetGrid().GetAlignment(), c.alignment) << c.what;
    }
    kit::ComboBox days(plan->GetDaysCombo());
    kit::ComboBox minutes(plan->GetMinutesCombo());
    EXPECT_EQ(days.ItemText(0), L"1 day");
    EXPECT_EQ(days.ItemData(6), 7);
    EXPECT_EQ(minutes.ItemText(1), L"5 min");
    EXPECT_EQ(minutes.ItemData(4), 30);

    // A choice is the grid's and is stored.
    days.SetSelection(1);
    // CB_SETCURSEL does not notify the parent, so the selection change is sent to the pane by
    // hand, as a user's choice would send it.
    SendMessageW(plan->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_LAYOUT_DAYS, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(plan->GetDaysCombo()));
    // Item 1 carries 2 days, and that value is both stored and given to the grid.
    EXPECT_EQ(Options::GetLayoutDays(), 2);
    EXPECT_EQ(plan->GetGrid().GetDayCount(), 2);
    minutes.SetSelection(2);
    SendMessageW(plan->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_ALIGN_MINUTES, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(plan->GetMinutesCombo()));
    // Item 2 carries 10 minutes.
    EXPECT_EQ(Options::GetAlignToGridMinutes(), 10);
    EXPECT_EQ(plan->GetGrid().GetAlignment(), 10);
}

// ---- Days ----------------------------------------------------------------------------------------------------------

TEST_F(DailyPlan, StepsThroughDaysByCommandAndByTheMouseExtraButtons)
{
    UseTestPresentation();
    // command 0 means the case sends the extra mouse button in button instead of a command.
    struct Case {
        const char* what;
        double from;
        UINT command;   // 0: an extra mouse button
        WORD button;
        double to;
    };
    // The cases cover the leap day (29 February 2024 against 28 February 2023), the turn of the
    // year, and Today from another day, which goes to kFriday because the clock is stopped there.
    const Case cases[] = {
        {"the day before 1 March 2024", DateTime(2024, 3, 1, 0, 0, 0), ID_DAY_PREVIOUS, 0,
         DateTime(2024, 2, 29, 0, 0, 0)},
        {"the day before 1 March 2023", DateTime(2023, 3, 1, 0, 0, 0), ID_DAY_PREVIOUS, 0,
         DateTime(2023, 2, 28, 0, 0, 0)},
        {"the day after 31 December", DateTime(2024, 12, 31, 0, 0, 0), ID_DAY_NEXT, 0, DateTime(2025, 1, 1, 0, 0, 0)},
        {"today from another day", DateTime(2025, 6, 10, 0, 0, 0), ID_DAY_TODAY, 0, kFriday},
        {"the back button", DateTime(2024, 3, 10, 0, 0, 0), 0, XBUTTON1, DateTime(2024, 3, 9, 0, 0, 0)},
        {"the forward button", DateTime(2024, 3, 10, 0, 0, 0), 0, XBUTTON2, DateTime(2024, 3, 11, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        ShowDay(c.from);
        // Counters taken before each step, so each step must cause exactly one ShowCurrentDays and
        // one reload.
        int reloads = shown.reloads;
        int currentDays = shown.showCurrentDays;
        if (c.command) {
            PaneCommand(c.command);
        } else {
            // The button is in the high word of wParam, and the pane answers 1 when it handles an
            // extra button.
            EXPECT_EQ(SendMessageW(plan->m_hWnd, WM_XBUTTONUP, MAKEWPARAM(0, c.button), MAKELPARAM(50, 50)), 1)
                << c.what;
        }
        EXPECT_EQ(plan->GetDate(), c.to) << c.what;
        EXPECT_EQ(shown.showCurrentDays, currentDays + 1) << c.what;
        EXPECT_EQ(shown.reloads, reloads + 1) << c.what;
    }

    // The picker's own change reloads the day it shows.
    kit::DateTimePicker(plan->GetPicker()).SetOleDate(DateTime(2024, 4, 2, 0, 0, 0));
    int reloads = shown.reloads;
    NMDATETIMECHANGE change{};
    change.nmhdr.hwndFrom = plan->GetPicker();
    change.nmhdr.idFrom = IDC_DAY_PICKER;
    change.nmhdr.code = DTN_DATETIMECHANGE;
    SendMessageW(plan->m_hWnd, WM_NOTIFY, IDC_DAY_PICKER, reinterpret_cast<LPARAM>(&change));
    EXPECT_EQ(shown.reloads, reloads + 1);
    EXPECT_EQ(plan->GetDate(), DateTime(2024, 4, 2, 0, 0, 0));
}

TEST_F(DailyPlan, CarryOverShowsTheDayTheEntriesWentToAndAFailedOneKeepsTheDay)
{
    UseTestPresentation();
    int task = AddTask(L"Unfinished");
    AddEntry(kFriday, Time(9, 0), Time(10, 0), task);
    // Friday plus 3 days is Monday, so carrying over from Friday skips the weekend.
    const double monday = kFriday + 3;

    // The main window runs it through the pane whichever view is active.
    Command(*frame, ID_DAY_RESCHEDULE_TOMORROW);
    EXPECT_EQ(plan->GetDate(), monday) << "over the weekend";
    ASSERT_EQ(EntriesOn(monday).size(), 1u);
    EXPECT_EQ(Entry(EntriesOn(monday)[0]).GetTaskId(), task);
    // The presentation's rows are the entries of the day the entry went to, which shows that day
    // was reloaded.
    EXPECT_EQ(shown.rows, EntriesOn(monday)) << "the day it went to is reloaded";

    // A store that cannot be read reports the failure once; the day shown stays.
    doc->GetDataManager().LoadXml(
        L"<ROOT><CATEGORY ID=\"1\" NAME=\"Work\" STATUS=\"0\"><DESCRIPTION></DESCRIPTION>"
        L"<TASK ID=\"2\" NAME=\"Broken\" STATUS=\"0\" IMPORTANCE=\"1\" ESTIMATION=\"1.0\"><DESCRIPTION></DESCRIPTION>"
        L"</TASK></CATEGORY><DAILY><DAY DATE=\"2024-03-08\"><PLANENTRY ID=\"3\" TASKID=\"2\" STARTTIME=\"09:00\" "
        L"ENDTIME=\"10:00\" FIXEDTIME=\"many\"><DESCRIPTION></DESCRIPTION></PLANENTRY></DAY></DAILY></ROOT>");
    const double broken = kFriday + 7;
    plan->SetDate(broken, 0);
    // Counted before the command so that exactly one message is expected from the failure.
    size_t messages = ui.messages.size();
    Command(*frame, ID_DAY_RESCHEDULE_TOMORROW);
    EXPECT_EQ(ui.messages.size(), messages + 1) << "the document reports the error";
    // A failed carry-over must not move the pane to the zero date.
    EXPECT_EQ(plan->GetDate(), broken) << "not 30 December 1899";
}

// ---- Presentations -------------------------------------------------------------------------------------------------

TEST_F(DailyPlan, SwitchingPresentationsStoresTheChoiceAndAskingForTheShownOneDoesNothing)
{
    ASSERT_FALSE(plan->IsListShown());
    EXPECT_TRUE(IsWindowEnabled(plan->GetDaysCombo()));

    hints.hints.clear();
    // Sent through the frame, as the menu and the toolbar do.
    Command(*frame, ID_DAY_SHOW_LIST);
    EXPECT_TRUE(plan->IsListShown());
    EXPECT_EQ(Options::GetShowAsLayoutDays(), 0);
    // Switching tells the document's observers once, with HintTasksChanged only.
    EXPECT_EQ(hints.hints, std::vector<int>{HintTasksChanged});
    EXPECT_TRUE(IsWindowVisible(plan->GetList().GetControlWindow()));
    EXPECT_FALSE(IsWindowVisible(plan->GetGrid().GetControlWindow()));
    EXPECT_FALSE(IsWindowEnabled(plan->GetDaysCombo())) << "the day count is the grid's";

    // Asked for the list while it is shown: nothing is written and nobody is told.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kOptionsKey, L"ShowAsLayoutDays");
    hints.hints.clear();
    Command(*frame, ID_DAY_SHOW_LIST);
    // Both routes, through the frame and straight to the pane, are checked.
    PaneCommand(ID_DAY_SHOW_LIST);
    EXPECT_FALSE(ValueStored(L"ShowAsLayoutDays"));
    EXPECT_TRUE(hints.hints.empty());
    EXPECT_TRUE(plan->IsListShown());

    // The toolbars take the states the main window reports for the daily plan.
    HWND layout = plan->GetLayoutToolBar().toolbar;
    HWND day = plan->GetDayToolBar().toolbar;
    auto checked = [](HWND toolbar, UINT id) { return SendMessageW(toolbar, TB_ISBUTTONCHECKED, id, 0) != 0; };
    // The toolbar states arrive through the frame's command-state reports, which are processed
    // while messages pump, so the test waits for them.
    EXPECT_TRUE(testing_support::PumpUntil([&] { return checked(layout, ID_DAY_SHOW_LIST); }));
    EXPECT_FALSE(SendMessageW(layout, TB_ISBUTTONCHECKED, ID_DAY_SHOW_GRID, 0));
    EXPECT_FALSE(SendMessageW(day, TB_ISBUTTONENABLED, ID_DAY_ZOOM_IN, 0)) << "the zoom is the grid's";
    EXPECT_TRUE(SendMessageW(day, TB_ISBUTTONENABLED, ID_DAY_RESCHEDULE_TOMORROW, 0));

    Command(*frame, ID_DAY_SHOW_GRID);
    EXPECT_FALSE(plan->IsListShown());
    EXPECT_EQ(Options::GetShowAsLayoutDays(), 1);
    EXPECT_TRUE(IsWindowEnabled(plan->GetDaysCombo()));
    EXPECT_TRUE(IsWindowVisible(plan->GetGrid().GetControlWindow()));
    EXPECT_TRUE(testing_support::PumpUntil([&] { return checked(layout, ID_DAY_SHOW_GRID); }));
    EXPECT_TRUE(SendMessageW(day, TB_ISBUTTONENABLED, ID_DAY_ZOOM_IN, 0));

    // The choice holds at the next start.
    Command(*frame, ID_DAY_SHOW_LIST);
    // A new frame reads ShowAsLayoutDays = 0 and opens on the list.
    RemakeFrame();
    EXPECT_TRUE(plan->IsListShown());
    EXPECT_TRUE(IsWindowVisible(plan->GetList().GetControlWindow()));
}

// ---- Entry commands ------------------------------------------------------------------------------------------------

TEST_F(DailyPlan, DeleteAsksOnceForTheSelectionAndSelectsTheRowBefore)
{
    UseTestPresentation();
    std::vector<int> ids = FourEntries();
    // SelectIndex(1) is then overridden by the selection rows 1 to 3. The first selected row is
    // row 1, whose entry starts at 09:00.
    shown.SelectIndex(1);
    shown.selected = {1, 2, 3};

    // Answers the scripted message box gives, one per question.
    ui.answers = {IDNO};
    PaneCommand(ID_TASK_DELETE);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], L"Delete the 3 selected plan entries?");
    EXPECT_EQ(ui.styles[0], static_cast<UINT>(MB_ICONQUESTION | MB_YESNO));
    EXPECT_EQ(EntriesOn(kFriday), ids) << "No deletes nothing";

    ui.answers = {IDYES};
    PaneCommand(ID_TASK_DELETE);
    EXPECT_EQ(ui.messages.size(), 2u);
    // Only row 0 is left, and the selection moves to the row before the first deleted one.
    EXPECT_EQ(EntriesOn(kFriday), std::vector<int>{ids[0]});
    EXPECT_EQ(shown.rows, std::vector<int>{ids[0]});
    EXPECT_EQ(shown.selected, std::vector<int>{0}) << "the row before the first selected one";

    // One entry: asked by its name; row 0 stays row 0.
    shown.selected = {0};
    // Cancel deletes nothing, as No does.
    ui.answers = {IDCANCEL};
    PaneCommand(ID_TASK_DELETE);
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[2], L"Delete the plan entry \"Mail\"?");
    EXPECT_EQ(EntriesOn(kFriday).size(), 1u);
    ui.answers = {IDYES};
    PaneCommand(ID_TASK_DELETE);
    EXPECT_TRUE(EntriesOn(kFriday).empty());
    EXPECT_TRUE(shown.selected.empty());

    // Nothing selected: nothing asked.
    PaneCommand(ID_TASK_DELETE);
    EXPECT_EQ(ui.messages.size(), 4u);
}

TEST_F(DailyPlan, AdjustingMovesTheStartOrTheEndToNowAndFixesTheEntry)
{
    UseTestPresentation();
    int entry = AddEntry(kFriday, Time(10, 0), Time(11, 0), AddTask(L"Meeting"));
    shown.Reload();
    struct Case {
        const char* what;
        int hour;
        int minute;
        UINT command;
        const wchar_t* start;
        const wchar_t* end;
    };
    // Adjusting start keeps the length and cuts the end at 23:59. Adjusting stop keeps the start
    // unless now is earlier than it, and then the start moves back too: stopping at 09:00 gives
    // 09:00 to 09:00.
    const Case cases[] = {
        {"start at 23:30: the hour is cut at 23:59", 23, 30, ID_TASK_ADJUST_START, L"23:30", L"23:59"},
        {"start at 12:15 keeps the hour", 12, 15, ID_TASK_ADJUST_START, L"12:15", L"13:15"},
        {"stop at 09:00, before the start", 9, 0, ID_TASK_ADJUST_STOP, L"09:00", L"09:00"},
        {"stop at 10:40", 10, 40, ID_TASK_ADJUST_STOP, L"10:00", L"10:40"},
    };
    for (const Case& c : cases) {
        TaskPlanEntry reset = Entry(entry);
        // Each end keeps the other in order: from midnight, the end, then the start.
        reset.SetStart(0);
        reset.SetEnd(Time(11, 0));
        reset.SetStart(Time(10, 0));
        // Cleared so that each case proves the command sets the flag.
        reset.SetFixedTime(0);
        doc->GetDataManager().UpdatePlanEntry(reset, 1);
        shown.SelectEntries({entry});
        // Now is moved to the case's time on Friday.
        Clock::Fix(kFriday + Time(c.hour, c.minute));
        hints.hints.clear();
        PaneCommand(c.command);
        TaskPlanEntry after = Entry(entry);
        EXPECT_EQ(after.GetStartIsoText(), c.start) << c.what;
        EXPECT_EQ(after.GetEndIsoText(), c.end) << c.what;
        EXPECT_EQ(after.IsFixedTime(), 1) << c.what;
        EXPECT_EQ(hints.hints, std::vector<int>{HintTasksChanged}) << c.what;
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DailyPlan, MarkingTheShownDayAsHolidayChecksItsCommand)
{
    ShowDay(kFriday);
    // Records the messages the frame sends. UpdateCommandUI(1) makes the frame send a
    // UM_COMMAND_STATE for each command it reports.
    main_frame_test::SentMessageLog log;
    auto holidayCheck = [&] {
        log.Clear();
        frame->UpdateCommandUI(1);
        for (const auto& e : log.To(*frame, UM_COMMAND_STATE))
            if (e.state.commandId == ID_DAY_HOLIDAY)
                return e.state.check;
        // Reached only if the frame did not report ID_DAY_HOLIDAY. The -1 then fails the check
        // that follows.
        ADD_FAILURE() << "the main window reports the holiday command";
        return -1;
    };
    EXPECT_EQ(holidayCheck(), 0);

    hints.hints.clear();
    // The first command marks Friday as a holiday, and the second, below, clears it again.
    PaneCommand(ID_DAY_HOLIDAY);
    std::vector<double> holidays;
    doc->GetHolidays(holidays);
    EXPECT_EQ(holidays, std::vector<double>{kFriday});
    EXPECT_EQ(hints.hints, std::vector<int>{HintHolidaysChanged});
    EXPECT_EQ(holidayCheck(), 1);

    PaneCommand(ID_DAY_HOLIDAY);
    EXPECT_EQ(holidayCheck(), 0);
}

TEST_F(DailyPlan, ReportsItsFourteenCommandStatesInOrder)
{
    UseTestPresentation();
    std::vector<int> ids = FourEntries();
    // Row 1's entry becomes completed, so the cases can tell a completed selection from an open
    // one.
    TaskPlanEntry done = Entry(ids[1]);
    done.SetCompleted(1);
    doc->GetDataManager().UpdatePlanEntry(done, 1);
    // Whether Add is enabled depends on the document's filtered tasks, not on the selection.
    const int adds = doc->HasFilteredTasks();

    const UINT order[] = {ID_DAY_RECURRING_TASKS, ID_DAY_RESCHEDULE_TOMORROW, ID_DAY_SHOW_LIST, ID_DAY_SHOW_GRID,
                          ID_DAY_ZOOM_OUT, ID_DAY_ZOOM_IN, ID_TASK_DELETE, ID_TASK_EDIT, ID_TASK_ADD,
                          ID_TASK_COMPLETE, ID_EDIT_LOCATE_CATEGORY, ID_TASK_ADJUST_START, ID_TASK_ADJUST_STOP,
                          ID_EDIT_LOCATE_SCHEDULE};
    struct Case {
        const char* what;
        int flag;
        std::vector<int> selected;
        // Enabled and checked, in the order above.
        std::vector<int> enabled;
        std::vector<int> checked;
    };
    // One selected entry enables every entry command and, being completed, checks Complete. Three
    // selected enable Delete and Complete but turn off Edit, the locates and the adjusts, and
    // leave Complete unchecked. A flag of 0 reports every command as off.
    const Case cases[] = {
        // The grid starts at its smallest zoom: zooming out has nothing to do there.
        {"nothing selected", 1, {}, {1, 1, 1, 1, 0, 1, 0, 0, adds, 0, 0, 0, 0, 0},
         {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"one completed entry", 1, {1}, {1, 1, 1, 1, 0, 1, 1, 1, adds, 1, 1, 1, 1, 1},
         {0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
        {"three, one completed", 1, {1, 2, 3}, {1, 1, 1, 1, 0, 1, 1, 0, adds, 1, 0, 0, 0, 0},
         {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"without the flag", 0, {1}, std::vector<int>(14, 0), std::vector<int>(14, 0)},
    };
    main_frame_test::SentMessageLog log;
    for (const Case& c : cases) {
        shown.selected = c.selected;
        log.Clear();
        plan->UpdateUI(c.flag);
        std::vector<main_frame_test::SentMessageLog::Entry> records = log.To(*frame, UM_COMMAND_STATE);
        // All 14 must be reported, in the order above.
        ASSERT_EQ(records.size(), 14u) << c.what;
        for (size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].state.commandId, static_cast<int>(order[i])) << c.what << " #" << i;
            EXPECT_EQ(records[i].state.enabled, c.enabled[i]) << c.what << " " << order[i];
            EXPECT_EQ(records[i].state.check, c.checked[i]) << c.what << " " << order[i];
        }
    }

    // With the list shown the zoom is off and the list's command checked.
    Command(*frame, ID_DAY_SHOW_LIST);
    plan->SetPresentation(0, &shown);
    shown.selected = {};
    log.Clear();
    plan->UpdateUI(1);
    std::vector<main_frame_test::SentMessageLog::Entry> records = log.To(*frame, UM_COMMAND_STATE);
    ASSERT_EQ(records.size(), 14u);
    // Indexes 2 to 5 are ShowList, ShowGrid, ZoomOut and ZoomIn in the order above.
    EXPECT_EQ(records[2].state.check, 1);
    EXPECT_EQ(records[3].state.check, 0);
    EXPECT_EQ(records[4].state.enabled, 0);
    EXPECT_EQ(records[5].state.enabled, 0);
}

// ---- The plan-entry window's results -----------------------------------------------------------------------------

TEST_F(DailyPlan, TheWindowsNewEntryGoesToTheShownDayAndIsSelected)
{
    UseTestPresentation();
    int task = AddTask(L"Design");
    const double sunday = kFriday + 2;
    // What the scripted plan-entry window returns when the pane reads its result.
    PlanEntryDialogValues& values = windows.planEntry;
    values.taskId = task;
    values.start = Time(15, 0);
    values.finish = Time(16, 30);
    values.comments = L"From the window";
    values.fixedTime = 1;
    values.daily = 1;
    values.colour = RGB(10, 20, 30);

    // A grid showing several days adds to its current day, not to the picker's.
    shown.shownDay = sunday;
    EXPECT_EQ(SendMessageW(plan->m_hWnd, UM_PLAN_ENTRY_ADDED, 0, 0), 0);
    ASSERT_EQ(EntriesOn(sunday).size(), 1u);
    EXPECT_TRUE(EntriesOn(kFriday).empty());
    TaskPlanEntry added = Entry(EntriesOn(sunday)[0]);
    EXPECT_EQ(added.GetTaskId(), task);
    EXPECT_EQ(added.GetStartIsoText(), L"15:00");
    EXPECT_EQ(added.GetEndIsoText(), L"16:30");
    EXPECT_EQ(added.GetDescription(), L"From the window");
    EXPECT_EQ(added.IsFixedTime(), 1);
    // daily in the window becomes a recurring entry, and the colour goes to the entry's task.
    EXPECT_EQ(added.IsRecurring(), 1);
    EXPECT_EQ(added.GetTask().GetColor(), static_cast<int>(RGB(10, 20, 30)));

    // On the shown day the new entry is selected after the reload.
    shown.shownDay = 0;
    SendMessageW(plan->m_hWnd, UM_PLAN_ENTRY_ADDED, 0, 0);
    ASSERT_EQ(EntriesOn(kFriday).size(), 1u);
    EXPECT_EQ(shown.SelectedIds(), EntriesOn(kFriday));

    // A task deleted while the window was open: nothing is added.
    values.taskId = 999999;
    SendMessageW(plan->m_hWnd, UM_PLAN_ENTRY_ADDED, 0, 0);
    EXPECT_EQ(EntriesOn(kFriday).size(), 1u);
}

TEST_F(DailyPlan, TheWindowEditsTheEntryItWasOpenedFor)
{
    UseTestPresentation();
    std::vector<int> ids = FourEntries();
    int other = AddTask(L"Other task");
    // Row 2 is the entry from 10:00 to 11:00.
    shown.selected = {2};

    // Edit fills the window from the entry.
    PaneCommand(ID_TASK_EDIT);
    ASSERT_EQ(windows.planEntryShown, 1);
    PlanEntryDialogValues& values = windows.planEntry;
    EXPECT_EQ(values.editing, 1);
    EXPECT_EQ(values.entryId, ids[2]);
    // When editing, the window is given -1 as its duration.
    EXPECT_EQ(values.duration, -1.0);
    EXPECT_EQ(values.start, Time(10, 0));
    EXPECT_EQ(values.finish, Time(11, 0));
    ASSERT_EQ(values.tasks.size(), 1u);
    EXPECT_EQ(values.tasks[0].GetId(), Entry(ids[2]).GetTaskId());

    values.taskId = other;
    values.start = Time(13, 0);
    values.finish = Time(13, 45);
    values.comments = L"Edited";
    values.completed = 1;
    values.colour = RGB(200, 0, 0);
    // The selection moves to row 0 before the result arrives. The edit must still reach the entry
    // the window was opened for and select it afterwards.
    shown.selected = {0};
    SendMessageW(plan->m_hWnd, UM_PLAN_ENTRY_EDITED, 0, 0);
    TaskPlanEntry edited = Entry(ids[2]);
    EXPECT_EQ(edited.GetTaskId(), other);
    EXPECT_EQ(edited.GetStartIsoText(), L"13:00");
    EXPECT_EQ(edited.GetEndIsoText(), L"13:45");
    EXPECT_EQ(edited.GetDescription(), L"Edited");
    EXPECT_EQ(edited.IsCompleted(), 1);
    EXPECT_EQ(shown.SelectedIds(), std::vector<int>{ids[2]}) << "the edited entry is selected after the reload";

    // Deleted while the window was open: it stays deleted.
    doc->GetDataManager().DeletePlanEntry(ids[2]);
    SendMessageW(plan->m_hWnd, UM_PLAN_ENTRY_EDITED, 0, 0);
    std::vector<int> left = EntriesOn(kFriday);
    EXPECT_EQ(std::count(left.begin(), left.end(), ids[2]), 0);
    EXPECT_EQ(left.size(), 3u);
}

TEST_F(DailyPlan, TheContextMenuOpensAtThePointerOrBelowTheSelection)
{
    UseTestPresentation();
    FourEntries();
    shown.selected = {2};
    HWND control = shown.GetControlWindow();
    // Clears pending messages so the log holds only what the context menu causes.
    testing_support::PumpPending();

    // From the keyboard: below the left end of the selection, in the control's coordinates.
    main_frame_test::SentMessageLog log;
    // Closes the menu after 300 ms so that tracking it does not block the test.
    testing_support::CloseMenuAfter(300);
    // A point of (-1, -1) marks a menu asked for from the keyboard. The pane then places it below
    // the left end of the selection, converted to screen coordinates.
    SendMessageW(plan->m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(control), MAKELPARAM(-1, -1));
    std::vector<main_frame_test::SentMessageLog::Entry> tracked = log.To(*frame, UM_TRACK_POPUP);
    ASSERT_EQ(tracked.size(), 1u);
    RECT selection{};
    shown.GetSelectionRect(selection);
    POINT expected{selection.left, selection.bottom};
    ClientToScreen(control, &expected);
    EXPECT_EQ(tracked[0].point.x, expected.x);
    EXPECT_EQ(tracked[0].point.y, expected.y);
    EXPECT_EQ(tracked[0].menuIds,
              (std::vector<UINT>{ID_TASK_ADD, ID_TASK_EDIT, ID_TASK_DELETE, 0, ID_TASK_COMPLETE, ID_TASK_ADJUST_START,
                                 ID_TASK_ADJUST_STOP, 0, ID_EDIT_LOCATE_SCHEDULE, ID_EDIT_LOCATE_CATEGORY, 0,
                                 ID_DAY_PREVIOUS, ID_DAY_TODAY, ID_DAY_NEXT, 0, ID_DAY_RESCHEDULE_TOMORROW,
                                 ID_DAY_RECURRING_TASKS, ID_DAY_HOLIDAY, 0, ID_DAY_SHOW_LIST, ID_DAY_SHOW_GRID}));
    // Text keys in menu order. Empty keys are separators. A menu text must be non-empty and differ
    // from its key, so a key shown untranslated fails.
    const wchar_t* keys[] = {L"Add", L"Edit", L"Delete", L"", L"Complete", L"AdjustStartTime", L"AdjustStopTime", L"",
                             L"LocateSchedule", L"PlanLocateCategory", L"", L"PreviousDay", L"Today", L"NextDay", L"",
                             L"RescheduleTomorrow", L"RecurringTasks", L"PlanHoliday", L"", L"DayAsList", L"DayAsGrid"};
    ASSERT_EQ(tracked[0].menuTexts.size(), std::size(keys));
    for (size_t i = 0; i < std::size(keys); ++i) {
        if (!*keys[i])
            continue;
        EXPECT_FALSE(tracked[0].menuTexts[i].empty()) << i;
        EXPECT_NE(tracked[0].menuTexts[i], keys[i]) << "translated: " << i;
    }

    // From the mouse: at the pointer.
    testing_support::PumpPending();
    log.Clear();
    testing_support::CloseMenuAfter(300);
    // A menu from the mouse arrives with a screen point, and the pane opens it there unchanged.
    SendMessageW(plan->m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(control), MAKELPARAM(300, 500));
    tracked = log.To(*frame, UM_TRACK_POPUP);
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].point.x, 300);
    EXPECT_EQ(tracked[0].point.y, 500);
}

TEST_F(DailyPlan, AFoundEntryIsShownOnItsDayAndSelected)
{
    UseTestPresentation();
    int task = AddTask(L"Weekly report");
    int first = AddEntry(kFriday, Time(9, 0), Time(10, 0), task);
    const double tuesday = kFriday + 4;
    // A second entry of the same task, four days later on Tuesday.
    int next = AddEntry(tuesday, Time(11, 0), Time(12, 0), task);
    shown.Reload();
    shown.SelectEntries({first});
    int currentDays = shown.showCurrentDays;

    // Locating from the selected Friday entry moves to the task's next entry. The pane shows
    // Tuesday through one ShowCurrentDays call and selects that entry.
    PaneCommand(ID_EDIT_LOCATE_SCHEDULE);
    EXPECT_EQ(plan->GetDate(), tuesday);
    EXPECT_EQ(shown.SelectedIds(), std::vector<int>{next});
    EXPECT_EQ(shown.showCurrentDays, currentDays + 1);
}

} // namespace
