// The task list's commands on a plan in the real main frame, with the program's own task, batch, recurrence and
// reminder dialogs driven inside their modal loops: a new task with a weekly rule and a reminder, one more new
// task from the dialog's own button, an edit that keeps a very long description whole, and a batch edit that
// changes only priority and deadline.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "core/DateTime.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "kit/ComboBox.h"
#include "kit/DateTimePicker.h"
#include "kit/ListView.h"
#include "model/RecurrenceInfo.h"
#include "model/ReminderInfo.h"
#include "model/TaskCard.h"
#include "resources/resource.h"
#include "ui/CTreeViewHandler.h"
#include "support/Sandbox.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"
#include "tests/shell/MainFrameTestSupport.h"

namespace {

using main_frame_test::MainFrame;
using testing_support::ModalDriver;
using testing_support::PressButton;
using testing_support::PumpPending;
using testing_support::WindowText;

// Each test starts on a fresh copy of the plan fixture, with the three filters reset and the
// category kWork current, so the list already holds that category's rows before any command runs.
class TaskListDialogs : public MainFrame {
protected:
    void SetUp() override
    {
        // The tests compare shown texts, so English is loaded first and Load must answer 1;
        // TearDown clears the table again.
        ASSERT_EQ(1, Resource::Load(EString(testing_support::ExecutableFolder().c_str()) + L"\\Language\\English.txt"));
        MainFrame::SetUp();
        ASSERT_NE(frame, nullptr);
        CQuorvelantDoc& doc = frame->GetDocument();
        // The filters are reset before the plan opens, so the list's rows do not depend on filters
        // left by another test.
        doc.SetStatusFilter(0);
        doc.SetDeadlineFilter(0);
        doc.SetPriorityFilter(0);
        std::wstring plan = testing_support::MakeTempFolder(L"taskdialogs") + L"\\Tasks.qrv";
        std::wstring source = testing_support::ExecutableFolder() + L"\\fixtures\\TaskListPlan.qrv";
        // The test works on a copy in a temporary folder, so the fixture beside the tests stays
        // unchanged; FALSE lets the copy overwrite a file left from an earlier run.
        ASSERT_TRUE(CopyFileW(source.c_str(), plan.c_str(), FALSE));
        ASSERT_EQ(doc.OpenDocument(plan), 1);
        // Making kWork current and sending the category hint makes the list load that category;
        // PumpPending then runs the resulting messages, so rows exist before a test selects one.
        doc.SetCurrentCategory(kWork);
        doc.Notify(nullptr, HintCategorySelected);
        PumpPending();
    }
    void TearDown() override
    {
        MainFrame::TearDown();
        TranslationTable.Clear();
    }

    CQuorvelantView& View() { return frame->GetTaskList(); }
    CQuorvelantDoc& Doc() { return frame->GetDocument(); }
    // Sent, not posted: the command runs, and any modal dialog it opens runs its loop, before
    // Command returns. That is why each test arms its ModalDriver before it calls Command.
    void Command(UINT id) { SendMessageW(View(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    void SelectTasks(std::initializer_list<int> ids)
    {
        // Clears the selection first, so only the listed tasks end up selected.
        View().SelectRow(-1);
        for (int id : ids)
            View().SelectRow(View().RowOfTask(id));
        PumpPending();
    }
    TaskCard Read(int id)
    {
        TaskCard task;
        // A failed read counts as a test failure that shows the ID, and the card comes back as
        // GetTask left it.
        EXPECT_EQ(Doc().GetTask(id, task, 0), 1) << id;
        return task;
    }
    // The IDs of the tasks of a category with this name.
    std::vector<int> TasksNamed(const std::wstring& name)
    {
        std::vector<int> found;
        // Scans IDs 1 to 199 and keeps each task whose name equals the given name exactly. Tests
        // use it to find the ID of a task they just created, and the size check shows whether
        // exactly one was made.
        for (int id = 1; id < 200; ++id) {
            TaskCard task;
            if (Doc().GetTask(id, task, 0) == 1 && task.GetName() == name)
                found.push_back(id);
        }
        return found;
    }

    // The ID of the fixture's category shown as "Work", as the first test's check of the category
    // box confirms.
    static constexpr int kWork = 30;
};

HWND Item(HWND dialog, int id)
{
    return GetDlgItem(dialog, id);
}

TEST_F(TaskListDialogs, ANewTaskWithAWeeklyRuleAndAReminderIsStoredWithBoth)
{
    bool reminderPickerOff = false;
    {
        ModalDriver driver;
        // The steps run in the order the dialogs appear. The recurring click opens the recurrence
        // dialog and the reminder click opens the reminder dialog, so the second and third steps
        // run inside the first step's SendMessageW calls, before it presses OK.
        driver
            .Then([&](HWND task) {
                EXPECT_EQ(WindowText(Item(task, IDC_TASK_CATEGORY)), L"Work");
                SetWindowTextW(Item(task, IDC_TASK_NAME), L"Weekly review");
                SendMessageW(Item(task, IDC_TASK_RECURRING), BM_CLICK, 0, 0);  // the recurrence dialog, at once
                // Checked after the recurrence dialog has closed: the enabled pattern control
                // shows that the task dialog took the rule.
                EXPECT_TRUE(IsWindowEnabled(Item(task, IDC_TASK_PATTERN)));
                SendMessageW(Item(task, IDC_TASK_REMINDER), BM_CLICK, 0, 0);
                PressButton(task, IDOK);
            })
            .Then([](HWND recurrence) {
                EXPECT_EQ(WindowText(Item(recurrence, IDC_RECUR_NAME)), L"Weekly review");
                SendMessageW(Item(recurrence, IDC_RECUR_WEEKLY), BM_CLICK, 0, 0);
                SendMessageW(Item(recurrence, IDC_RECUR_MONDAY), BM_CLICK, 0, 0);
                SendMessageW(Item(recurrence, IDC_RECUR_THURSDAY), BM_CLICK, 0, 0);
                PressButton(recurrence, IDOK);
            })
            .Then([&](HWND reminder) {
                // Read before the reminder is switched on, so this is the picker's state for a
                // task that has no reminder yet.
                reminderPickerOff = !IsWindowEnabled(Item(reminder, IDC_REMIND_DATE));
                SendMessageW(Item(reminder, IDC_REMIND_ON), BM_CLICK, 0, 0);
                SYSTEMTIME day{};
                day.wYear = 2030;
                day.wMonth = 4;
                day.wDay = 9;
                kit::DateTimePicker(Item(reminder, IDC_REMIND_DATE)).SetTime(day);
                // The time is typed as 12-hour text, and the stored alarm time is later checked in
                // 24-hour form as "09:15".
                SetWindowTextW(Item(reminder, IDC_REMIND_TIME), L"9:15 AM");
                PressButton(reminder, IDOK);
            });
        Command(ID_TASK_ADD);
        EXPECT_TRUE(driver.AllRan());
    }
    EXPECT_TRUE(reminderPickerOff) << "a task without a reminder opens with the date greyed";
    std::vector<int> ids = TasksNamed(L"Weekly review");
    ASSERT_EQ(ids.size(), 1u);
    RecurrenceInfo rule;
    ASSERT_EQ(Doc().GetRecurrence(ids[0], rule), 1);
    EXPECT_EQ(rule.GetPatternPeriod(), RecurrenceInfo::Weekly);
    EXPECT_EQ(rule.GetMonday(), 1);
    EXPECT_EQ(rule.GetThursday(), 1);
    EXPECT_EQ(rule.GetSunday(), 0);
    ReminderInfo reminder;
    ASSERT_EQ(Doc().GetReminder(ids[0], reminder), 1);
    EXPECT_EQ(reminder.GetAlarmDateText(), L"2030-04-09");
    EXPECT_EQ(reminder.GetAlarmTimeText(), L"09:15");
    TaskCard task = Read(ids[0]);
    // The test never set importance or estimation, so these values are the dialog's defaults for a
    // new task.
    EXPECT_EQ(task.GetImportance(), TaskCard::Important);
    EXPECT_DOUBLE_EQ(task.GetEstimation(), 2.0);
    EXPECT_EQ(Doc().GetTaskCategory(ids[0]), kWork);
}

TEST_F(TaskListDialogs, TheButtonForOneMoreTaskStoresThisOneAndOpensAFreshDialog)
{
    std::wstring secondName;
    {
        ModalDriver driver;
        driver
            .Then([](HWND first) {
                SetWindowTextW(Item(first, IDC_TASK_NAME), L"First of two");
                SetWindowTextW(Item(first, IDC_TASK_ESTIMATION), L"5");
                // This button stores the first task and opens a second task dialog, which the
                // driver hands to the next step. A Dialogs() count of 2 confirms that two dialogs
                // were shown.
                PressButton(first, IDC_TASK_NEW);
            })
            .Then([&](HWND second) {
                secondName = WindowText(Item(second, IDC_TASK_NAME));
                EXPECT_EQ(WindowText(Item(second, IDC_TASK_ESTIMATION)), L"2") << "the same defaults again";
                SetWindowTextW(Item(second, IDC_TASK_NAME), L"Second of two");
                PressButton(second, IDOK);
            });
        Command(ID_TASK_ADD);
        EXPECT_TRUE(driver.AllRan());
        EXPECT_EQ(driver.Dialogs().size(), 2u);
    }
    EXPECT_EQ(secondName, L"New task");
    ASSERT_EQ(TasksNamed(L"First of two").size(), 1u);
    ASSERT_EQ(TasksNamed(L"Second of two").size(), 1u);
    EXPECT_DOUBLE_EQ(Read(TasksNamed(L"First of two")[0]).GetEstimation(), 5.0);
}

TEST_F(TaskListDialogs, ANewTaskGoesIntoTheCategoryPickedWithTheBrowseButtonTheRootToo)
{
    // The root stands for all categories: a task given to it goes directly under it, not into the category
    // that was current when the dialog opened.
    struct Case {
        const wchar_t* name;
        int picked;
        const wchar_t* shown;
    } cases[] = {{L"Somewhere else", 10, L"Other"}, {L"At the top", 0, L"All Categories"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picked);
        // Each case starts again from kWork, because the previous case's pick changed the current
        // category.
        Doc().SetCurrentCategory(kWork);
        Doc().Notify(nullptr, kWork);
        PumpPending();
        std::wstring shownAfterPick;
        {
            ModalDriver driver;
            driver
                .Then([&](HWND task) {
                    SetWindowTextW(Item(task, IDC_TASK_NAME), c.name);
                    // The picker opens inside this click and the second step handles it, so the
                    // category box read next already shows the picked name.
                    SendMessageW(Item(task, IDC_TASK_BROWSE_CATEGORY), BM_CLICK, 0, 0);
                    shownAfterPick = WindowText(Item(task, IDC_TASK_CATEGORY));
                    PressButton(task, IDOK);
                })
                .Then([&](HWND picker) {
                    // The tree item is chosen by its data, the category ID; case 0 picks the root.
                    CTreeViewHandler(Item(picker, IDC_BROWSE_CATEGORY_TREE)).SelectByData(c.picked);
                    PressButton(picker, IDOK);
                });
            Command(ID_TASK_ADD);
            EXPECT_TRUE(driver.AllRan());
        }
        EXPECT_EQ(shownAfterPick, c.shown) << "the category's own name";
        std::vector<int> ids = TasksNamed(c.name);
        ASSERT_EQ(ids.size(), 1u);
        EXPECT_EQ(Doc().GetTaskCategory(ids[0]), c.picked);
        // A new task in another category moves the tree's selection there, so the current category
        // follows the pick.
        EXPECT_EQ(Doc().GetCurrentCategory(), c.picked) << "the tree selected the category, and the list shows it";
        EXPECT_GE(View().RowOfTask(ids[0]), 0) << "the new task's row is there";
    }
}

TEST_F(TaskListDialogs, EditingKeepsALongDescriptionWholeAndTheFocusStaysInTheName)
{
    // A description far over the dialog's limit, as a dropped mail brings one.
    std::wstring longText;
    // Appends numbered lines until the text holds at least 20000 characters, then cuts it to
    // exactly 20000. The text may therefore end mid-line, and the later checks compare the stored
    // text with it character for character.
    for (int i = 0; longText.size() < 20000; ++i)
        longText += L"Line " + std::to_wstring(i) + L" of the forwarded mail.\r\n";
    longText.resize(20000);
    TaskCard task = Read(1);
    task.SetDescription(longText.c_str());
    // Stored through the document before the dialog opens, so the dialog loads the long text.
    Doc().UpdateTask(task);
    SelectTasks({1});
    bool focusStayed = true;
    std::wstring categoryShown;
    bool browseEnabled = true;
    {
        ModalDriver driver([&](HWND d) {
            categoryShown = WindowText(Item(d, IDC_TASK_CATEGORY));
            browseEnabled = IsWindowEnabled(Item(d, IDC_TASK_BROWSE_CATEGORY)) != FALSE;
            // The whole 20000 characters reached the description control.
            EXPECT_EQ(GetWindowTextLengthW(Item(d, IDC_TASK_DESCRIPTION)), 20000);
            HWND name = Item(d, IDC_TASK_NAME);
            SetFocus(name);
            // Selecting from 0 to -1 takes the whole name, so the typed characters replace it.
            // Focus is checked after each character.
            SendMessageW(name, EM_SETSEL, 0, -1);
            for (wchar_t c : std::wstring(L"Report, final")) {
                // lParam 1 gives a repeat count of one.
                SendMessageW(name, WM_CHAR, c, 1);
                if (GetFocus() != name)
                    focusStayed = false;
            }
            // The priority value is used as the combo's index.
            kit::ComboBox(Item(d, IDC_TASK_PRIORITY)).SetSelection(TaskCard::Urgent);
            testing_support::SaveScreenshot(d, L"long-description");
            PressButton(d, IDOK);
        });
        Command(ID_TASK_EDIT);
        EXPECT_TRUE(driver.AllRan());
    }
    EXPECT_EQ(categoryShown, L"Work");
    EXPECT_FALSE(browseEnabled) << "editing never moves a task to another category";
    EXPECT_TRUE(focusStayed) << "typing in the name never sends the focus into the description";
    TaskCard stored = Read(1);
    EXPECT_EQ(stored.GetName(), L"Report, final");
    EXPECT_EQ(stored.GetImportance(), TaskCard::Urgent);
    EXPECT_EQ(stored.GetDescription().size(), 20000u);
    EXPECT_EQ(stored.GetDescription(), longText);
    // The list's first column shows the new name once the dialog has closed.
    EXPECT_EQ(kit::ListView(View().m_hWnd).ItemText(View().RowOfTask(1), 0), L"Report, final");
}

TEST_F(TaskListDialogs, ABatchEditSetsPriorityAndDeadlineOnEverySelectedTaskAndNothingElse)
{
    // Kept so every field the batch edit must leave alone can be compared. Task 5 is not selected
    // and must not change at all.
    std::vector<TaskCard> before = {Read(1), Read(2), Read(4)};
    TaskCard untouched = Read(5);
    SelectTasks({1, 2, 4});
    {
        ModalDriver driver([](HWND d) {
            EXPECT_EQ(WindowText(d), L"Edit Selected Tasks");
            // Only priority and deadline are set before OK; the loop below checks that nothing
            // else changed.
            kit::ComboBox(Item(d, IDC_MANY_TASKS_PRIORITY)).SetSelection(TaskCard::FutureTask);
            SYSTEMTIME day{};
            day.wYear = 2031;
            day.wMonth = 8;
            day.wDay = 17;
            kit::DateTimePicker(Item(d, IDC_MANY_TASKS_DEADLINE)).SetTime(day);
            PressButton(d, IDOK);
        });
        Command(ID_TASK_EDIT);
        EXPECT_TRUE(driver.AllRan());
    }
    for (const TaskCard& was : before) {
        TaskCard now = Read(was.GetId());
        SCOPED_TRACE(was.GetId());
        EXPECT_EQ(now.GetImportance(), TaskCard::FutureTask);
        EXPECT_EQ(now.GetDeadlineIsoText(), L"2031-08-17");
        EXPECT_EQ(now.GetName(), was.GetName());
        EXPECT_EQ(now.GetDescription(), was.GetDescription());
        EXPECT_DOUBLE_EQ(now.GetEstimation(), was.GetEstimation());
        EXPECT_EQ(now.GetStatus(), was.GetStatus());
    }
    TaskCard other = Read(5);
    EXPECT_EQ(other.GetImportance(), untouched.GetImportance());
    EXPECT_EQ(other.GetDeadlineIsoText(), untouched.GetDeadlineIsoText());
}

} // namespace
