// The task dialog, the batch dialog, the recurrence dialog and the reminder settings on the test display, driven
// inside their modal loops: the defaults of a new task, OK refused for a blank name, the recurrence dialog
// opening from the check box, the pages of the patterns, rules that come back from OK as they went in, numbers
// out of their ranges, Cancel, and the reminder's time list.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include "core/DateTime.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "features/CManyTasksDialog.h"
#include "features/CRecurrenceDialog.h"
#include "features/CTaskDialog.h"
#include "features/ReminderSettingsDialog.h"
#include "kit/ComboBox.h"
#include "kit/DateTimePicker.h"
#include "model/DateHelpers.h"
#include "resources/resource.h"
#include "support/HelpPages.h"
#include "support/Sandbox.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"

namespace {

using testing_support::ModalDriver;
using testing_support::PressButton;
using testing_support::PumpFor;
using testing_support::WindowText;

// Each test builds a dialog object, sets the fields it opens with and hands a ModalDriver one
// callback per window that will open: the first gets the dialog while DoModal, EditRecurrence or
// EditReminder runs its loop, and those added with Then get the recurrence dialog or message box
// opened from it. The callbacks read controls by id through the helpers below, then press a
// button, and the test checks the object's fields once the call has returned. SetUp loads the
// English texts the expected strings are written in, deletes each dialog's saved settings key and
// forces the short date format, which TearDown puts back.
class TaskDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        // Load must answer 1; every expected title and label below is the English wording.
        ASSERT_EQ(1, Resource::Load(EString(testing_support::ExecutableFolder().c_str()) + L"\\Language\\English.txt"));
        // Sizes and choices an earlier run stored under these keys would otherwise change what the
        // dialogs open with.
        for (const wchar_t* name : {L"TaskCard", L"RecurrenceDialog", L"ReminderSettingsDialog", L"ManyTasksDialog"})
            RegDeleteTreeW(HKEY_CURRENT_USER, Options::GetKeyPath(name).c_str());
        // Saved here and restored in TearDown, so the user's own setting outlives the test.
        previousLongDate = Options::GetIsLongDateFormat();
        Options::SetIsLongDateFormat(0);
    }
    void TearDown() override
    {
        Options::SetIsLongDateFormat(previousLongDate);
        TranslationTable.Clear();
    }
    // The user's long-date setting, held from SetUp to TearDown.
    int previousLongDate = 0;
};

HWND Item(HWND dialog, int id)
{
    return GetDlgItem(dialog, id);
}
bool Enabled(HWND dialog, int id)
{
    return IsWindowEnabled(Item(dialog, id)) != FALSE;
}
bool Visible(HWND dialog, int id)
{
    return IsWindowVisible(Item(dialog, id)) != FALSE;
}
// Only BST_CHECKED counts, so an indeterminate box reads as unchecked.
bool Checked(HWND dialog, int id)
{
    return SendMessageW(Item(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}
// A click the way the mouse gives one; a button that opens a dialog returns once that dialog has closed.
void Click(HWND dialog, int id)
{
    SendMessageW(Item(dialog, id), BM_CLICK, 0, 0);
}
std::wstring SelectedText(HWND dialog, int id)
{
    kit::ComboBox box(Item(dialog, id));
    std::optional<int> at = box.Selection();
    return at ? box.ItemText(*at) : L"<none>";
}
// Types into an edit and leaves it, as the user would by tabbing on.
void TypeAndLeave(HWND dialog, int id, const wchar_t* text)
{
    // The edit gets focus first so that moving it to Cancel is a real leave; the dialog's handling
    // of that leave is what turns "1,5" into "1.5" in the estimation test.
    SetFocus(Item(dialog, id));
    SetWindowTextW(Item(dialog, id), text);
    SetFocus(Item(dialog, IDCANCEL));
}
int Minutes(double time)
{
    // A time is a fraction of a day: At(7,45) is 465/1440, and 465/1440 × 1440 gives 465 again;
    // lround absorbs the floating error that plain truncation would turn into 464.
    return static_cast<int>(std::lround(GetTimeOfDay(time) * 1440.0));
}
double At(int hour, int minute)
{
    // At(9,0) = 540/1440 = 0.375 of a day.
    return (hour * 60 + minute) / 1440.0;
}

TEST_F(TaskDialogs, ANewTaskOpensWithItsDefaultsAndABlankNameCannotBeAccepted)
{
    // 0 opens the dialog for a new task; the tests below pass 1 for a task being edited.
    CTaskDialog dialog(0);
    dialog.estimation = 2;
    dialog.deadline = DateTime(2026, 3, 14, 0, 0, 0);
    dialog.importance = 3;  // a new task is Important whatever the caller gave
    // A status of 2 is given, yet the status list shows item 0 and is greyed for a new task.
    dialog.status = 2;
    dialog.categoryId = 30;
    dialog.categoryName = [](int id) { return id == 30 ? EString(L"Work") : EString(L"?"); };
    bool stillOpen = false;
    // Runs inside DoModal's loop with the task window; what it records is checked after DoModal
    // returns.
    ModalDriver driver([&](HWND d) {
        EXPECT_EQ(WindowText(d), L"Task");
        EXPECT_EQ(WindowText(Item(d, IDC_TASK_NAME)), L"New task");
        // Importance 3 was given, but the list shows B and OK stores 1, so importance 1 is "B -
        // Important".
        EXPECT_EQ(SelectedText(d, IDC_TASK_PRIORITY), L"B - Important");
        EXPECT_EQ(kit::ComboBox(Item(d, IDC_TASK_PRIORITY)).Count(), 4);
        EXPECT_EQ(kit::ComboBox(Item(d, IDC_TASK_STATUS)).Selection().value_or(-1), 0);
        EXPECT_FALSE(Enabled(d, IDC_TASK_STATUS));
        EXPECT_FALSE(Enabled(d, IDC_TASK_STATUS_LABEL));
        EXPECT_EQ(WindowText(Item(d, IDC_TASK_ESTIMATION)), L"2");
        std::optional<SYSTEMTIME> shown = kit::DateTimePicker(Item(d, IDC_TASK_DEADLINE)).Time();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->wYear, 2026);
        EXPECT_EQ(shown->wMonth, 3);
        EXPECT_EQ(shown->wDay, 14);
        EXPECT_EQ(WindowText(Item(d, IDC_TASK_CATEGORY)), L"Work");
        EXPECT_TRUE(Enabled(d, IDC_TASK_BROWSE_CATEGORY));
        EXPECT_TRUE(Enabled(d, IDC_TASK_NEW));
        EXPECT_FALSE(Enabled(d, IDC_TASK_PATTERN));
        EXPECT_TRUE(Enabled(d, IDOK));
        EXPECT_TRUE(GetWindowLongPtrW(d, GWL_STYLE) & WS_THICKFRAME) << "the user may make it larger";
        testing_support::SaveScreenshot(d);

        // Blanks only: OK goes grey, and neither Enter nor OK ends the dialog.
        SetWindowTextW(Item(d, IDC_TASK_NAME), L"   ");
        // Spaces alone count as a blank name.
        EXPECT_FALSE(Enabled(d, IDOK));
        SetFocus(Item(d, IDC_TASK_NAME));
        // Posted, not sent, so Enter goes through the message loop where the dialog turns it into
        // its default button; the key-up lParam sets bits 30 and 31, key previously down and now
        // released.
        PostMessageW(Item(d, IDC_TASK_NAME), WM_KEYDOWN, VK_RETURN, 0);
        PostMessageW(Item(d, IDC_TASK_NAME), WM_KEYUP, VK_RETURN, 0xC0000000);
        PumpFor(200);
        // Sent straight to the dialog, past the greyed button, so the refusal has to come from the
        // dialog's own check and not from the button being disabled.
        SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(Item(d, IDOK)));
        // The request for one more task is refused as well; repeatNew stays 0 below.
        SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_TASK_NEW, BN_CLICKED), reinterpret_cast<LPARAM>(Item(d, IDC_TASK_NEW)));
        PumpFor(100);
        // Read only after the pumping, so both refused commands have been handled.
        stillOpen = IsWindowVisible(d) != FALSE;
        // Spaces around a name do not make it blank, and they are not trimmed when stored.
        SetWindowTextW(Item(d, IDC_TASK_NAME), L"  Padded name ");
        EXPECT_TRUE(Enabled(d, IDOK));
        PressButton(d, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(nullptr), IDOK);
    EXPECT_TRUE(driver.AllRan());
    EXPECT_TRUE(stillOpen) << "OK with a blank name keeps the dialog";
    EXPECT_EQ(dialog.name, L"  Padded name ") << "stored as typed";
    EXPECT_EQ(dialog.repeatNew, 0) << "the refused request for one more task is forgotten";
    // The priority shown at start, B, comes back as 1 whatever importance the caller set.
    EXPECT_EQ(dialog.importance, 1);
    EXPECT_EQ(dialog.status, 0);
    EXPECT_DOUBLE_EQ(dialog.estimation, 2);
}

TEST_F(TaskDialogs, TheEstimationShowsWhatItHoldsAndTheArrowsStepByHalfAnHour)
{
    // 1 opens an existing task, which is why a name is given here.
    CTaskDialog dialog(1);
    dialog.name = L"Estimate me";
    dialog.estimation = 2;
    std::wstring afterLetters, afterComma, afterTooMuch, afterStep, afterStepBelow;
    ModalDriver driver([&](HWND d) {
        TypeAndLeave(d, IDC_TASK_ESTIMATION, L"abc");
        afterLetters = WindowText(Item(d, IDC_TASK_ESTIMATION));
        // A comma is read as the decimal point and written back as "1.5"; the held value becomes
        // 1.5.
        TypeAndLeave(d, IDC_TASK_ESTIMATION, L"1,5");
        afterComma = WindowText(Item(d, IDC_TASK_ESTIMATION));
        // Over the range: the text stays, and the held value stays 1.5.
        TypeAndLeave(d, IDC_TASK_ESTIMATION, L"1001");
        afterTooMuch = WindowText(Item(d, IDC_TASK_ESTIMATION));
        // The notification an up-down control sends on an arrow click, sent to the dialog by hand.
        NMUPDOWN step{};
        step.hdr.hwndFrom = Item(d, IDC_TASK_ESTIMATION_SPIN);
        step.hdr.idFrom = IDC_TASK_ESTIMATION_SPIN;
        step.hdr.code = UDN_DELTAPOS;
        step.iDelta = 1;
        // The step starts from the held 1.5, not from the "1001" shown: 1.5 + 0.5 = 2.
        SendMessageW(d, WM_NOTIFY, IDC_TASK_ESTIMATION_SPIN, reinterpret_cast<LPARAM>(&step));
        afterStep = WindowText(Item(d, IDC_TASK_ESTIMATION));
        TypeAndLeave(d, IDC_TASK_ESTIMATION, L"0");
        step.iDelta = -1;
        // From 0 a step down would go negative, so the field stays at 0.
        SendMessageW(d, WM_NOTIFY, IDC_TASK_ESTIMATION_SPIN, reinterpret_cast<LPARAM>(&step));
        afterStepBelow = WindowText(Item(d, IDC_TASK_ESTIMATION));
        // Left before OK, so OK stores 3.5.
        TypeAndLeave(d, IDC_TASK_ESTIMATION, L"3,5");
        PressButton(d, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(nullptr), IDOK);
    // What the field cannot take stays as typed for OK to name; the value held stays too.
    EXPECT_EQ(afterLetters, L"abc");
    EXPECT_EQ(afterComma, L"1.5");
    EXPECT_EQ(afterTooMuch, L"1001");
    EXPECT_EQ(afterStep, L"2");
    EXPECT_EQ(afterStepBelow, L"0") << "no step below 0";
    EXPECT_DOUBLE_EQ(dialog.estimation, 3.5);
}

// The help of the task window and of the recurrence window says what a number out of its range does: it stays in
// its field as typed, and OK names the field and its range. Both are held against the dialogs: the field after
// leaving it, and the box OK shows, quoted on the page.
TEST_F(TaskDialogs, ARefusedNumberDoesWhatTheHelpPagesSay)
{
    struct Case {
        const wchar_t* page;
        int field;
        const wchar_t* typed;
        // The two cases share this driver code: type a number out of range, leave the field, press
        // OK, read the box OK shows, close it, then cancel.
        std::function<bool()> run;   // opens the dialog (the driver below does the rest); true when accepted
    };
    CTaskDialog task(1);
    task.name = L"Estimate me";
    task.estimation = 2;
    // Twelve occurrences, checked at the end to show that the refusal and Cancel left them.
    RecurrenceInfo rule;
    rule.SetOccurrencesNumber(12);
    const Case cases[] = {
        {L"task-dialog.htm", IDC_TASK_ESTIMATION, L"1500", [&] { return task.DoModal(nullptr) == IDOK; }},
        {L"recurrence-dialog.htm", IDC_RECUR_OCCURRENCES, L"2500", [&] { return EditRecurrence(rule, nullptr) != 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // The help page's text, searched below for the wording the dialog must match.
        const std::wstring page = testing_support::HelpPageText(c.page);
        ASSERT_FALSE(page.empty()) << "the help's pages are beside the tests";
        std::wstring afterLeaving, said;
        ModalDriver driver([&](HWND d) {
            TypeAndLeave(d, c.field, c.typed);
            afterLeaving = WindowText(Item(d, c.field));
            PressButton(d, IDOK);
            // Waits until the box callback has read the box and closed it, so the Cancel that
            // follows reaches the dialog rather than the box.
            ASSERT_TRUE(testing_support::PumpUntil([&] { return !said.empty() && !testing_support::FindOpenDialog(d); }));
            PressButton(d, IDCANCEL);
        });
        // Gets the message box that the refused OK opens.
        driver.Then([&](HWND box) {
            said = testing_support::MessageBoxText(box);
            PressButton(box, IDOK);
        });
        // The driver ends with Cancel, so a run that accepts has failed.
        EXPECT_FALSE(c.run()) << "cancelled after the refusal";
        EXPECT_TRUE(driver.AllRan());
        // The out-of-range number stays in the field as typed after leaving it.
        EXPECT_EQ(afterLeaving, c.typed);
        EXPECT_NE(page.find(L"as you typed it"), std::wstring::npos) << "the page says the field keeps what was typed";
        ASSERT_FALSE(said.empty());
        // The box's text must appear word for word on the page.
        EXPECT_NE(page.find(said), std::wstring::npos) << "the page quotes what OK says: " << said;
        // Wording that describes keeping an earlier value must be gone from the page.
        for (const wchar_t* stale : {L"value kept", L"earlier value"})
            EXPECT_EQ(page.find(stale), std::wstring::npos) << stale;
    }
    // Refused and then cancelled: the held values are untouched.
    EXPECT_DOUBLE_EQ(task.estimation, 2);
    EXPECT_EQ(rule.GetOccurrencesNumber(), 12);
}

// A control's rectangle in the dialog's client coordinates.
RECT Place(HWND dialog, int id)
{
    RECT r{};
    GetWindowRect(Item(dialog, id), &r);
    // Two points, the rectangle's corners, are mapped from the screen into the dialog's client
    // area.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

TEST_F(TaskDialogs, TheTaskDialogGrowsIntoTheDescriptionAndNeverBelowItsFirstSize)
{
    CTaskDialog dialog(0);
    ModalDriver driver([&](HWND d) {
        RECT window{};
        GetWindowRect(d, &window);
        // Every place is taken before the resize so that each one below can be compared with its
        // shift.
        RECT description = Place(d, IDC_TASK_DESCRIPTION), name = Place(d, IDC_TASK_NAME), ok = Place(d, IDOK),
             box = Place(d, IDC_TASK_FIELDS_BOX), pattern = Place(d, IDC_TASK_PATTERN),
             browse = Place(d, IDC_TASK_BROWSE_CATEGORY), priorityLabel = Place(d, IDC_TASK_PRIORITY_LABEL);
        // Grown by 100 wide and 60 high: the description takes both, the name only the width, OK
        // and Browse move right by 100, and the fields box and the controls in it move down by 60.
        SetWindowPos(d, nullptr, 0, 0, window.right - window.left + 100, window.bottom - window.top + 60,
                     SWP_NOMOVE | SWP_NOZORDER);
        EXPECT_EQ(Place(d, IDC_TASK_DESCRIPTION).right, description.right + 100);
        EXPECT_EQ(Place(d, IDC_TASK_DESCRIPTION).bottom, description.bottom + 60);
        EXPECT_EQ(Place(d, IDC_TASK_NAME).right, name.right + 100);
        EXPECT_EQ(Place(d, IDC_TASK_NAME).top, name.top);
        EXPECT_EQ(Place(d, IDOK).left, ok.left + 100);
        EXPECT_EQ(Place(d, IDOK).top, ok.top);
        EXPECT_EQ(Place(d, IDC_TASK_BROWSE_CATEGORY).left, browse.left + 100);
        EXPECT_EQ(Place(d, IDC_TASK_FIELDS_BOX).top, box.top + 60);
        EXPECT_EQ(Place(d, IDC_TASK_FIELDS_BOX).left, box.left);
        EXPECT_EQ(Place(d, IDC_TASK_PATTERN).top, pattern.top + 60);
        EXPECT_EQ(Place(d, IDC_TASK_PRIORITY_LABEL).top, priorityLabel.top + 60);
        MINMAXINFO limits{};
        // The minimum tracking size answered equals the size the dialog opened at, so it cannot be
        // made smaller than that.
        SendMessageW(d, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        EXPECT_EQ(limits.ptMinTrackSize.x, window.right - window.left);
        EXPECT_EQ(limits.ptMinTrackSize.y, window.bottom - window.top);
        PressButton(d, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(nullptr), IDCANCEL);
}

TEST_F(TaskDialogs, GivenTextsOverTheLimitsAreKeptWholeAndOnlyWhatIsTypedIsLimited)
{
    CTaskDialog dialog(1);
    // 300 and 9500 characters, longer than the dialog lets the user type.
    dialog.name = std::wstring(300, L'n');
    dialog.description = std::wstring(9500, L'd');
    int nameAfterTyping = 0, shortAfterTyping = 0;
    {
        ModalDriver driver([&](HWND d) {
            HWND name = Item(d, IDC_TASK_NAME);
            SetFocus(name);
            // The caret goes to the end of the 300 characters, where the typed x would land.
            SendMessageW(name, EM_SETSEL, 300, 300);
            SendMessageW(name, WM_CHAR, L'x', 1);
            // The x is refused: the length stays 300.
            nameAfterTyping = GetWindowTextLengthW(name);
            EXPECT_EQ(GetFocus(), name) << "the exchange the name's change runs does not fail on the long description";
            PressButton(d, IDOK);
        });
        ASSERT_EQ(dialog.DoModal(nullptr), IDOK);
    }
    EXPECT_EQ(nameAfterTyping, 300) << "nothing is added past a given text";
    EXPECT_EQ(dialog.name.size(), 300u) << "OK stores the given name whole";
    EXPECT_EQ(dialog.description.size(), 9500u);

    // A name of the limit's length takes no more.
    CTaskDialog full(1);
    // One short of the limit, so exactly one more character fits.
    full.name = std::wstring(CTaskDialog::kMaxName - 1, L's');
    {
        ModalDriver second([&](HWND d) {
            HWND name = Item(d, IDC_TASK_NAME);
            SetFocus(name);
            // A selection past the text's end puts the caret at its end.
            SendMessageW(name, EM_SETSEL, CTaskDialog::kMaxName, CTaskDialog::kMaxName);
            SendMessageW(name, WM_CHAR, L'x', 1);
            // x brings the name to kMaxName; y is refused.
            SendMessageW(name, WM_CHAR, L'y', 1);
            shortAfterTyping = GetWindowTextLengthW(name);
            PressButton(d, IDOK);
        });
        ASSERT_EQ(full.DoModal(nullptr), IDOK);
    }
    EXPECT_EQ(shortAfterTyping, CTaskDialog::kMaxName);
    EXPECT_EQ(full.name, std::wstring(CTaskDialog::kMaxName - 1, L's') + L"x");
}

TEST_F(TaskDialogs, CheckingRecurringOpensThePatternAtOnceAndCancelThereKeepsTheBoxAndTheRule)
{
    CTaskDialog dialog(1);
    dialog.name = L"Water the plants";
    // A monthly rule on day 9; Cancel in the recurrence dialog must leave the 9.
    dialog.recurrence.SetPatternPeriod(RecurrenceInfo::Monthly);
    dialog.recurrence.SetMonthDay(9);
    std::wstring shownName;
    bool patternEnabled = false, boxChecked = false;
    {
        ModalDriver driver;
        // The first callback gets the task dialog; the second gets the recurrence dialog that
        // checking the box opens.
        driver
            .Then([&](HWND d) {
                EXPECT_FALSE(Enabled(d, IDC_TASK_NEW)) << "one more new task is no choice while editing";
                EXPECT_FALSE(Enabled(d, IDC_TASK_BROWSE_CATEGORY));
                EXPECT_TRUE(Enabled(d, IDC_TASK_STATUS));
                Click(d, IDC_TASK_RECURRING);  // returns once the recurrence dialog has gone
                boxChecked = Checked(d, IDC_TASK_RECURRING);
                patternEnabled = Enabled(d, IDC_TASK_PATTERN);
                PressButton(d, IDOK);
            })
            .Then([&](HWND r) {
                // The recurrence dialog shows the task's name.
                shownName = WindowText(Item(r, IDC_RECUR_NAME));
                EXPECT_EQ(WindowText(r), L"Task Recurrence");
                // A changed day and then Cancel: the rule keeps day 9.
                TypeAndLeave(r, IDC_RECUR_MONTH_DAY, L"20");
                PressButton(r, IDCANCEL);
            });
        ASSERT_EQ(dialog.DoModal(nullptr), IDOK);
        EXPECT_TRUE(driver.AllRan());
    }
    EXPECT_EQ(shownName, L"Water the plants");
    // Cancel in the pattern does not uncheck the box.
    EXPECT_TRUE(boxChecked);
    EXPECT_TRUE(patternEnabled);
    EXPECT_EQ(dialog.recurring, 1);
    EXPECT_EQ(dialog.recurrence.GetMonthDay(), 9) << "Cancel leaves the rule";

    // Unchecking greys the pattern button and keeps the rule in memory.
    CTaskDialog again(1);
    again.name = L"Water the plants";
    // Starts checked, so the click unchecks; no recurrence dialog opens and none is expected.
    again.recurring = 1;
    again.recurrence.SetMonthDay(9);
    bool enabledAfterUncheck = true;
    {
        ModalDriver second([&](HWND d) {
            EXPECT_TRUE(Enabled(d, IDC_TASK_PATTERN));
            Click(d, IDC_TASK_RECURRING);
            enabledAfterUncheck = Enabled(d, IDC_TASK_PATTERN);
            PressButton(d, IDOK);
        });
        ASSERT_EQ(again.DoModal(nullptr), IDOK);
    }
    EXPECT_FALSE(enabledAfterUncheck);
    EXPECT_EQ(again.recurring, 0);
    EXPECT_EQ(again.recurrence.GetMonthDay(), 9);
}

TEST_F(TaskDialogs, TheRecurrencePagesFollowThePatternAndKeepTheirSettings)
{
    RecurrenceInfo rule;
    rule.SetName(L"Team meeting");
    rule.SetPatternPeriod(RecurrenceInfo::Weekly);
    rule.SetMonday(1);
    rule.SetWednesday(1);
    rule.SetEnd(At(10, 30));  // first: a start after the end would be pulled back to it
    rule.SetStart(At(9, 0));
    // The controls of each pattern's page, checked as a group for being shown or hidden.
    const int weekly[] = {IDC_RECUR_EVERY_WEEK, IDC_RECUR_SUNDAY, IDC_RECUR_SATURDAY, IDC_RECUR_WEEK_ON};
    const int daily[] = {IDC_RECUR_EVERY_DAY, IDC_RECUR_ANY_DAY, IDC_RECUR_WEEKEND};
    const int monthly[] = {IDC_RECUR_ON_MONTH_DAY, IDC_RECUR_MONTH_DAY, IDC_RECUR_WEEK_NO,
                           IDC_RECUR_EVERY_WEEKDAY_OF_MONTH};
    // Generic, so it takes the three arrays of different lengths.
    auto pageShown = [](HWND r, const auto& ids, bool shown) {
        for (int id : ids)
            EXPECT_EQ(Visible(r, id), shown) << id;
    };
    ModalDriver driver([&](HWND r) {
        // 9:00 to 10:30 is shown as 1.5 hours.
        EXPECT_EQ(WindowText(Item(r, IDC_RECUR_DURATION)), L"1.5");
        EXPECT_EQ(SelectedText(r, IDC_RECUR_EVERY_WEEK), L"every");
        EXPECT_EQ(kit::ComboBox(Item(r, IDC_RECUR_EVERY_WEEK)).Count(), 12);
        // Saturday is item 6, so the week list starts at Sunday as item 0.
        EXPECT_EQ(kit::ComboBox(Item(r, IDC_RECUR_WEEKDAY)).ItemText(6), L"Saturday");
        EXPECT_FALSE(Visible(r, IDC_RECUR_TAKEN)) << "the count so far is kept, not shown";
        pageShown(r, weekly, true);
        pageShown(r, daily, false);
        pageShown(r, monthly, false);
        EXPECT_TRUE(Checked(r, IDC_RECUR_MONDAY));
        testing_support::SaveScreenshot(r, L"weekly");

        // Monthly shows its page and hides the weekly one.
        Click(r, IDC_RECUR_MONTHLY);
        pageShown(r, monthly, true);
        pageShown(r, weekly, false);
        EXPECT_TRUE(Enabled(r, IDC_RECUR_MONTH_DAY));
        EXPECT_FALSE(Enabled(r, IDC_RECUR_WEEK_NO));
        // On a weekday of the month: the day field greys and the week number opens, and the other
        // way round.
        Click(r, IDC_RECUR_ON_WEEKDAY);
        EXPECT_FALSE(Enabled(r, IDC_RECUR_MONTH_DAY));
        EXPECT_TRUE(Enabled(r, IDC_RECUR_WEEK_NO));
        testing_support::SaveScreenshot(r, L"monthly");
        // Back to a day of the month, which is why OK stores OnMonthDay below.
        Click(r, IDC_RECUR_ON_MONTH_DAY);

        // Irregularly has no page of its own; all three are hidden.
        Click(r, IDC_RECUR_IRREGULARLY);
        pageShown(r, weekly, false);
        pageShown(r, daily, false);
        pageShown(r, monthly, false);

        // The weekday boxes kept their checks through the other pages.
        Click(r, IDC_RECUR_WEEKLY);
        pageShown(r, weekly, true);
        EXPECT_TRUE(Checked(r, IDC_RECUR_MONDAY));
        EXPECT_TRUE(Checked(r, IDC_RECUR_WEDNESDAY));
        EXPECT_FALSE(Checked(r, IDC_RECUR_FRIDAY));
        PressButton(r, IDOK);
    });
    // EditRecurrence answers 1 for OK.
    ASSERT_EQ(EditRecurrence(rule, nullptr), 1);
    EXPECT_TRUE(driver.AllRan());
    EXPECT_EQ(rule.GetPatternPeriod(), RecurrenceInfo::Weekly);
    EXPECT_EQ(rule.GetMonday(), 1);
    EXPECT_EQ(rule.GetWednesday(), 1);
    EXPECT_EQ(rule.GetFriday(), 0);
    EXPECT_EQ(rule.GetMonthPattern(), RecurrenceInfo::OnMonthDay);
}

TEST_F(TaskDialogs, RulesComeBackFromOKAsTheyWentAndCancelLeavesThem)
{
    struct Case {
        int pattern;
        int endType;
    } cases[] = {{RecurrenceInfo::Daily, RecurrenceInfo::NoEnd},
                 {RecurrenceInfo::Weekly, RecurrenceInfo::EndAfterOccurrences},
                 {RecurrenceInfo::Monthly, RecurrenceInfo::EndByDate},
                 {RecurrenceInfo::Irregularly, RecurrenceInfo::EndAfterOccurrences}};
    // Each pattern with an end type, so every page and every end choice goes through OK once.
    for (const Case& c : cases) {
        RecurrenceInfo rule;
        rule.SetPatternPeriod(c.pattern);
        rule.SetEndType(c.endType);
        // Every field is set, the other patterns' too, so a page the dialog hides must still hand
        // its values back.
        rule.SetEveryDayIndex(3);
        rule.SetDayWorkDay(RecurrenceInfo::NonWorkingDaysOnly);
        rule.SetEveryWeekIndex(1);
        rule.SetTuesday(1);
        rule.SetSaturday(1);
        // OnOrdinalWeekday only for the monthly case; the rest keep 0.
        rule.SetMonthPattern(c.pattern == RecurrenceInfo::Monthly ? RecurrenceInfo::OnOrdinalWeekday : 0);
        rule.SetMonthDay(28);
        rule.SetEveryDayOfMonth(2);
        rule.SetEveryWeekDayOfMonth(5);
        rule.SetWeekNoMonth(RecurrenceInfo::LastWeek);
        rule.SetWeekDayMonth(4);
        rule.SetStartDate(DateTime(2026, 2, 2, 0, 0, 0));
        rule.SetEndDate(DateTime(2027, 7, 31, 0, 0, 0));
        rule.SetOccurrencesNumber(12);
        // The end is set first, as in the test above, so the start is not pulled back to it.
        rule.SetEnd(At(8, 15));
        rule.SetStart(At(7, 45));
        // A copy goes through the dialog; rule keeps the values that must come back.
        RecurrenceInfo back = rule;
        // Pressing OK at once, with nothing changed.
        ModalDriver driver([](HWND r) { PressButton(r, IDOK); });
        ASSERT_EQ(EditRecurrence(back, nullptr), 1);
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(back.GetPatternPeriod(), rule.GetPatternPeriod());
        EXPECT_EQ(back.GetEndType(), rule.GetEndType());
        EXPECT_EQ(back.GetEveryDayIndex(), 3);
        EXPECT_EQ(back.GetDayWorkDay(), RecurrenceInfo::NonWorkingDaysOnly);
        EXPECT_EQ(back.GetEveryWeekIndex(), 1);
        // Each of the seven weekday flags, Tuesday and Saturday among them.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(back.GetWeekdayFlag(i), rule.GetWeekdayFlag(i)) << i;
        EXPECT_EQ(back.GetMonthPattern(), rule.GetMonthPattern());
        EXPECT_EQ(back.GetMonthDay(), 28);
        EXPECT_EQ(back.GetEveryDayOfMonth(), 2);
        EXPECT_EQ(back.GetEveryWeekDayOfMonth(), 5);
        EXPECT_EQ(back.GetWeekNoMonth(), RecurrenceInfo::LastWeek);
        EXPECT_EQ(back.GetWeekDayMonth(), 4);
        // The dates come back as the same days, read as text.
        EXPECT_EQ(back.GetStartDateText(), L"2026-02-02");
        EXPECT_EQ(back.GetEndDateText(), L"2027-07-31");
        EXPECT_EQ(back.GetOccurrencesNumber(), 12);
        EXPECT_EQ(Minutes(back.GetStart()), 7 * 60 + 45);
        EXPECT_EQ(Minutes(back.GetEnd()), 8 * 60 + 15);
    }

    // Out of range: a 0th day stays as typed when left; OK names a 32nd day, then 2500 occurrences, and the dialog
    // stays; cancelled, the rule keeps its values. 3.7 occurrences are 3.
    RecurrenceInfo rule;
    rule.SetPatternPeriod(RecurrenceInfo::Monthly);
    rule.SetMonthDay(10);
    rule.SetOccurrencesNumber(12);
    std::wstring dayAfterZero;
    std::vector<std::wstring> said;
    {
        ModalDriver ranges([&](HWND r) {
            // Zero is out of range but stays in the field as typed.
            TypeAndLeave(r, IDC_RECUR_MONTH_DAY, L"0");
            dayAfterZero = WindowText(Item(r, IDC_RECUR_MONTH_DAY));
            TypeAndLeave(r, IDC_RECUR_MONTH_DAY, L"32");
            // Set without leaving, so only OK sees the 2500.
            SetWindowTextW(Item(r, IDC_RECUR_OCCURRENCES), L"2500");
            // Both fields are wrong, yet the first box names only the day; the occurrences are
            // named only once the day is fixed.
            PressButton(r, IDOK);
            ASSERT_TRUE(testing_support::PumpUntil(
                [&] { return said.size() == 1 && !testing_support::FindOpenDialog(r); }));
            TypeAndLeave(r, IDC_RECUR_MONTH_DAY, L"12");
            PressButton(r, IDOK);
            ASSERT_TRUE(testing_support::PumpUntil(
                [&] { return said.size() == 2 && !testing_support::FindOpenDialog(r); }));
            // Cancel after two refusals: EditRecurrence answers 0 and the rule is untouched.
            PressButton(r, IDCANCEL);
        });
        auto answer = [&](HWND box) {
            said.push_back(testing_support::MessageBoxText(box));
            PressButton(box, IDOK);
        };
        // One callback for each box the two refused OKs open.
        ranges.Then(answer).Then(answer);
        ASSERT_EQ(EditRecurrence(rule, nullptr), 0);
        EXPECT_TRUE(ranges.AllRan());
    }
    EXPECT_EQ(dayAfterZero, L"0") << "as typed";
    // The ranges as the boxes give them: days 1 to 31, occurrences 0 to 2000.
    EXPECT_EQ(said, (std::vector<std::wstring>{L"The \u2026 day of: enter a number from 1 to 31.",
                                               L"End after \u2026 occurrences: enter a number from 0 to 2000."}));
    EXPECT_EQ(rule.GetMonthDay(), 10);
    EXPECT_EQ(rule.GetOccurrencesNumber(), 12);
    {
        ModalDriver fraction([&](HWND r) {
            // 3.7 is stored as 3, cut off and not rounded to 4.
            SetWindowTextW(Item(r, IDC_RECUR_OCCURRENCES), L"3.7");
            PressButton(r, IDOK);
        });
        ASSERT_EQ(EditRecurrence(rule, nullptr), 1);
    }
    EXPECT_EQ(rule.GetOccurrencesNumber(), 3);

    // Cancel answers 0 and leaves every value.
    {
        ModalDriver cancel([&](HWND r) {
            // A change of pattern and of count, then Cancel: the rule stays monthly with 3.
            Click(r, IDC_RECUR_DAILY);
            SetWindowTextW(Item(r, IDC_RECUR_OCCURRENCES), L"99");
            PressButton(r, IDCANCEL);
        });
        EXPECT_EQ(EditRecurrence(rule, nullptr), 0);
    }
    EXPECT_EQ(rule.GetPatternPeriod(), RecurrenceInfo::Monthly);
    EXPECT_EQ(rule.GetOccurrencesNumber(), 3);
}

TEST_F(TaskDialogs, TheRecurrenceTimesFollowEachOtherAndOKTakesATimeBeingTyped)
{
    RecurrenceInfo rule;
    // The end first again, so the start is not pulled back.
    rule.SetEnd(At(9, 30));
    rule.SetStart(At(9, 0));
    std::wstring finishShown, durationShown;
    ModalDriver driver([&](HWND r) {
        // 9:00 plus 1.5 hours sets the finish to 10:30 AM.
        TypeAndLeave(r, IDC_RECUR_DURATION, L"1.5");
        // 8:00 AM comes before the 9:00 start; the field reads back 10:30 AM.
        TypeAndLeave(r, IDC_RECUR_FINISH, L"8:00 AM");
        finishShown = WindowText(Item(r, IDC_RECUR_FINISH));
        TypeAndLeave(r, IDC_RECUR_START, L"11:00 PM");
        // 11:00 PM plus two hours would pass midnight; the duration field reads back 0.98, not 2.
        TypeAndLeave(r, IDC_RECUR_DURATION, L"2");
        durationShown = WindowText(Item(r, IDC_RECUR_DURATION));
        // A start still being typed when OK is pressed counts.
        SetFocus(Item(r, IDC_RECUR_START));
        // Focus stays in the start field, so there is no leave; OK has to read the text itself.
        SetWindowTextW(Item(r, IDC_RECUR_START), L"6:00 AM");
        PressButton(r, IDOK);
    });
    ASSERT_EQ(EditRecurrence(rule, nullptr), 1);
    EXPECT_EQ(finishShown, L"10:30 AM");
    EXPECT_EQ(durationShown, L"0.98");
    EXPECT_EQ(Minutes(rule.GetStart()), 6 * 60);
    EXPECT_EQ(Minutes(rule.GetEnd()), 6 * 60 + 58) << "0.98 hours after 06:00";
}

TEST_F(TaskDialogs, TheReminderSettingsOfferHalfHoursAndGreyTheFieldsWhileOff)
{
    // The reminder starts off, which greys the date and time.
    int on = 0;
    ReminderInfo reminder(7, DateTime(2026, 5, 4, 0, 0, 0), At(8, 0));
    int items = 0;
    std::wstring first, last, afterChoice;
    bool dateEnabledOff = true, dateEnabledOn = false;
    {
        ModalDriver driver([&](HWND d) {
            EXPECT_EQ(WindowText(d), L"Reminder Settings");
            kit::ComboBox list(Item(d, IDC_REMIND_TIME));
            items = list.Count();
            first = list.ItemText(0);
            last = list.ItemText(items - 1);
            // Either one enabled while off fails the test.
            dateEnabledOff = Enabled(d, IDC_REMIND_DATE) || Enabled(d, IDC_REMIND_TIME);
            Click(d, IDC_REMIND_ON);
            dateEnabledOn = Enabled(d, IDC_REMIND_DATE) && Enabled(d, IDC_REMIND_TIME);
            list.SetSelection(20);  // 10:30
            // The choice is reported the way a pick from the list reports it, so the dialog
            // handles it.
            SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_REMIND_TIME, CBN_SELENDOK), reinterpret_cast<LPARAM>(list.m_hWnd));
            PumpFor(100);
            afterChoice = WindowText(Item(d, IDC_REMIND_TIME));
            testing_support::SaveScreenshot(d);
            PressButton(d, IDOK);
        });
        ASSERT_EQ(EditReminder(on, reminder, nullptr), 1);
    }
    // 48 half hours: item 0 is 12:30 AM and the last is 12:00 AM, the end of the day, so item 20
    // is 21 × 30 = 630 minutes, 10:30.
    EXPECT_EQ(items, 48);
    EXPECT_EQ(first, L"12:30 AM");
    EXPECT_EQ(last, L"12:00 AM") << "the end of the day";
    EXPECT_FALSE(dateEnabledOff);
    EXPECT_TRUE(dateEnabledOn);
    EXPECT_EQ(afterChoice, L"10:30 AM");
    EXPECT_EQ(on, 1);
    EXPECT_EQ(Minutes(reminder.GetAlarmTime()), 10 * 60 + 30);
    // Choosing a time leaves the date as it was.
    EXPECT_EQ(reminder.GetAlarmDateText(), L"2026-05-04");

    {
        ModalDriver cancel([](HWND d) {
            // Switches it off, then Cancel: on stays 1 and EditReminder answers 0.
            Click(d, IDC_REMIND_ON);
            PressButton(d, IDCANCEL);
        });
        EXPECT_EQ(EditReminder(on, reminder, nullptr), 0);
    }
    EXPECT_EQ(on, 1);
}

TEST_F(TaskDialogs, TheBatchDialogGivesOnePriorityAndOneDeadline)
{
    CManyTasksDialog dialog;
    dialog.deadline = DateTime(2026, 1, 1, 0, 0, 0);
    ModalDriver driver([](HWND d) {
        EXPECT_EQ(WindowText(d), L"Edit Selected Tasks");
        // A new batch starts at B, as a new task does.
        EXPECT_EQ(SelectedText(d, IDC_MANY_TASKS_PRIORITY), L"B - Important");
        // Item 3 comes back as importance 3; the item index is the importance.
        kit::ComboBox(Item(d, IDC_MANY_TASKS_PRIORITY)).SetSelection(3);
        SYSTEMTIME day{};
        day.wYear = 2027;
        day.wMonth = 2;
        day.wDay = 3;
        kit::DateTimePicker(Item(d, IDC_MANY_TASKS_DEADLINE)).SetTime(day);
        testing_support::SaveScreenshot(d);
        PressButton(d, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(nullptr), IDOK);
    EXPECT_EQ(dialog.importance, 3);
    // The day set in the picker replaces the deadline given.
    EXPECT_EQ(dialog.deadline.GetYear(), 2027);
    EXPECT_EQ(dialog.deadline.GetDay(), 3);
}

} // namespace
