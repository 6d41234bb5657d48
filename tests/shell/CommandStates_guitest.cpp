// The commands of the File, Edit and Task menus from each pane of the whole program: a command the menu shows
// enabled is carried out by the pane that holds the focus (or by the document behind it), and one it shows greyed
// is one that pane has nothing to do with. File > Import and Export act on the current category from every pane.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <set>
#include <string>
#include <vector>
#include "core/Options.h"
#include "features/FileSetDialogs.h"
#include "features/ImportExport.h"
#include "kit/ListView.h"
#include "kit/TreeView.h"
#include "model/TaskCard.h"
#include "views/CCalendarView.h"
#include "model/Category.h"
#include "model/DataManager.h"
#include "support/Sandbox.h"
#include "ui/Clipboard.h"
#include "support/WindowTest.h"
#include "tests/shell/WholeProgram.h"

namespace {

using testing_support::ModalDriver;
using testing_support::PressButton;
using testing_support::PumpPending;

// The journey plan (tests/shell/Journeys_guitest.cpp): "Work" (1) holds "Web" (2) with "Design the pages" (11)
// and "Test the forms" (12), and its own "Write report" (13) and "Call supplier" (14); "Home" (3) holds "Fix the
// fence" (15). On 7 March, the day the program's clock stands at, "Write report" is planned 9:00-10:30 (entry
// 22) and "Design the pages" 11:00-12:00 (entry 23); the test plans both again on 8 March, so that Locate in
// Schedule has somewhere to go. People: the group "Team" (31) with "ann", and "bob".
constexpr int kWork = 1;
constexpr int kWeb = 2;
constexpr int kDesign = 11;
constexpr int kReportEntry = 22;
constexpr int kTeam = 31;

enum Pane { kTaskList, kCategories, kDailyPlan, kCalendar, kPeople, kPaneCount };
const char* const kPaneNames[] = {"task list", "Categories", "Daily Plan", "Deadlines Calendar", "People"};

class CommandStates : public whole_program::WholeProgram {
protected:
    void SetUp() override
    {
        WholeProgram::SetUp();
        // As the program's start does: the reports command runs the real dialog.
        InstallFileSetDialogs();
        m_previousRunner = SetFlowDialogRunner([this](HWND, FlowChoice& choice) -> INT_PTR {
            ++flowDialogs;
            if (!flowAnswer)
                return IDCANCEL;
            choice.path = flowPath;
            choice.scriptPath = L"";
            choice.importSchedules = 0;
            return IDOK;
        });
    }
    void TearDown() override
    {
        SetFlowDialogRunner(m_previousRunner);
        WholeProgram::TearDown();
    }

    HWND PaneWindow(Pane pane)
    {
        switch (pane) {
        case kTaskList: return TaskList();
        case kCategories: return Tree();
        case kDailyPlan: return Frame().GetDailyPlan().m_hWnd;
        case kCalendar: return Frame().GetCalendar().m_hWnd;
        default: return Frame().GetPeople().m_hWnd;
        }
    }

    // The pane takes the focus as a click into it gives it; the commands go to it from then on.
    void Focus(Pane pane)
    {
        SetFocus(PaneWindow(pane));
        PumpPending();
        ASSERT_EQ(Doc().GetActiveView(), PaneWindow(pane)) << kPaneNames[pane] << " is the active view";
    }

    // Something for every command to act on: a category in the tree ("All Categories", or Web for the tree's own
    // commands), a task in the list, an entry of the day, a group of people; then the pane takes the focus.
    void Prepare(Pane pane, int category)
    {
        ClickCategory(category);
        int task = Frame().GetTaskList().RowOfTask(kDesign) >= 0 ? kDesign : RowIds().front();
        ClickRow(task);
        Frame().GetDailyPlan().GetActivePresentation().SelectEntry(kReportEntry);
        kit::TreeView people(Frame().GetPeople().m_hWnd);
        for (HTREEITEM item = people.Root(); item; item = people.NextSibling(item))
            if (static_cast<int>(people.ItemData(item)) == kTeam)
                people.Select(item);
        PumpPending();
        Focus(pane);
    }

    // What a command may change: the plan, the clipboard, what each pane shows selected, the day shown, the time
    // tracking, the program's dialogs on the screen and the file dialog of import and export.
    std::wstring Fingerprint()
    {
        PumpPending();
        std::wstring print = Doc().GetDataManager().GetRootElement().GetXml();
        print += L"|clip " + std::to_wstring(GetClipboardSequenceNumber());
        print += L"|rows";
        for (int id : Frame().GetTaskList().SelectedTaskIds())
            print += L" " + std::to_wstring(id);
        print += L"|tree " + std::to_wstring(kit::TreeView(Tree()).ItemData(kit::TreeView(Tree()).Selection()));
        kit::TreeView people(Frame().GetPeople().m_hWnd);
        HTREEITEM person = people.Selection();
        print += L"|person " + std::to_wstring(person ? people.ItemData(person) : -1);
        print += L"|day " + std::to_wstring(Frame().GetDailyPlan().GetDate());
        std::vector<int> entries;
        Frame().GetDailyPlan().GetActivePresentation().GetSelectedEntryIds(entries);
        for (int id : entries)
            print += L" " + std::to_wstring(id);
        print += L"|tracking " + std::to_wstring(Doc().IsTracking()) + L" " + std::to_wstring(Doc().GetTrackedEntryId());
        print += L"|flow " + std::to_wstring(flowDialogs);
        for (HWND dialog : ShownDialogs())
            print += L"|dialog " + std::to_wstring(reinterpret_cast<uintptr_t>(dialog));
        return print;
    }

    // The program's dialogs on the screen (modeless ones: the find window, the plan entry window, time tracking).
    static std::vector<HWND> ShownDialogs()
    {
        std::vector<HWND> shown;
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM found) -> BOOL {
                wchar_t name[32] = {};
                GetClassNameW(window, name, 32);
                if (IsWindowVisible(window) && std::wstring(name) == L"#32770")
                    reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&shown));
        return shown;
    }

    // Sends the command as the menu does and answers whether anything happened: a box or dialog came up (each is
    // answered No or Cancel), or the fingerprint changed. Modeless windows it showed are closed again.
    bool Runs(UINT command)
    {
        std::wstring before = Fingerprint();
        int boxes = 0;
        {
            ModalDriver driver(2000);
            for (int i = 0; i < 3; ++i)
                driver.Then([&](HWND box) {
                    ++boxes;
                    PressButton(box, GetDlgItem(box, IDNO) ? IDNO : IDCANCEL);
                });
            Command(command);
        }
        std::wstring after = Fingerprint();
        for (HWND dialog : ShownDialogs()) {
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            PumpPending();
            if (IsWindowVisible(dialog))
                ShowWindow(dialog, SW_HIDE);
        }
        PumpPending();
        return boxes > 0 || before != after;
    }

    bool Enabled(UINT command) { return !(MenuItemState(command) & (MF_GRAYED | MF_DISABLED)); }

    // The journey plan with "Write report" and "Design the pages" planned once more on 8 March.
    std::wstring Plan()
    {
        return Fixture(L"JourneyPlan.qrv", L"commands.qrv", [](std::string& plan) {
            const std::string day = "\t</DAILY>";
            size_t at = plan.find(day);
            ASSERT_NE(at, std::string::npos);
            plan.insert(at, "\t\t<DAY DATE=\"2024-03-08\">"
                            "<PLANENTRY ID=\"24\" TASKID=\"13\" STARTTIME=\"09:00\" ENDTIME=\"10:00\" FIXEDTIME=\"0\">"
                            "<DESCRIPTION></DESCRIPTION></PLANENTRY>"
                            "<PLANENTRY ID=\"25\" TASKID=\"11\" STARTTIME=\"10:00\" ENDTIME=\"11:00\" FIXEDTIME=\"0\">"
                            "<DESCRIPTION></DESCRIPTION></PLANENTRY></DAY>\n");
        });
    }

    int flowDialogs = 0;
    bool flowAnswer = false;
    std::wstring flowPath;

private:
    FlowDialogRunner m_previousRunner;
};

struct Row {
    UINT command;
    const char* name;
    // One letter a pane, in the order of Pane: E enabled and carried out, G greyed, - enabled and handled with no
    // effect (Select All in the trees and the calendar, and on the daily plan's grid, which selects one entry).
    const char* panes;
};

// In the order they run: the commands that take the selected task or category away come last.
const Row kRows[] = {
    {ID_FILE_IMPORT, "File > Import", "EEEEE"},
    {ID_FILE_EXPORT, "File > Export", "GEGGG"},
    {ID_EDIT_COPY, "Edit > Copy", "EEGGG"},
    {ID_EDIT_PASTE, "Edit > Paste", "EEGGG"},
    {ID_EDIT_SELECT_ALL, "Edit > Select All", "E----"},
    {ID_EDIT_FIND, "Edit > Find", "EEEEE"},
    {ID_EDIT_FIND_NEXT, "Edit > Find Next", "EEEEE"},
    {ID_EDIT_LOCATE_SCHEDULE, "Edit > Locate in Schedule", "EGEGG"},
    {ID_EDIT_LOCATE_CATEGORY, "Edit > Locate Category", "EGEGG"},
    {ID_TASK_ADD, "Task > Add", "EEEGE"},
    {ID_TASK_ADD_GROUP, "Task > Add Group", "GGGGE"},
    {ID_TASK_EDIT, "Task > Edit", "EEEGE"},
    {ID_TASK_DELETE, "Task > Delete", "EEEGE"},
    {ID_TASK_COMPLETE, "Task > Mark Completed", "EGEGG"},
    {ID_TASK_PRIORITY_B, "Task > Priority > B", "EGGGG"},
    {ID_TASK_PRIORITY_C, "Task > Priority > C", "EGGGG"},
    {ID_TASK_PRIORITY_D, "Task > Priority > D", "EGGGG"},
    {ID_TASK_PRIORITY_A, "Task > Priority > A", "EGGGG"},
    {ID_TASK_RECURRING, "Task > Recurrence", "EGGGG"},
    {ID_TASK_REBASE_ESTIMATE, "Task > Rebase Estimate", "EEGGG"},
    {ID_TASK_ADJUST_START, "Task > Start Here", "EGEGG"},
    {ID_TASK_ADJUST_STOP, "Task > Stop Here", "EGEGG"},
    {ID_TASK_TRACK_TIME, "Task > Track Time", "EGGGG"},
    {ID_TASK_TRACK_NOW_NAME_LATER, "Task > Track Now, Name Later", "EEEEE"},
    {ID_TASK_ARRANGE_DEADLINES, "Task > Arrange Deadlines", "EEEEE"},
    {ID_FILE_PROPERTIES, "File > Properties", "EEEEE"},
    {ID_FILE_PREPARE_REPORT, "File > Report", "EEEEE"},
    {ID_TASK_SPLIT, "Task > Split", "EGGGG"},
    {ID_TASK_ADD_SUBTASK, "Task > Add Subtask", "EGGGG"},
    {ID_EDIT_CUT, "Edit > Cut", "EEGGG"},
};

} // namespace

// Each pane in a program of its own, started on the journey plan; every command of the table is tried from it on
// "All Categories" (the tree's own on the category Web).
class CommandStatesFromEachPane : public CommandStates {
protected:
    void RunFrom(Pane pane)
    {
        Start(Plan());
        int category = pane == kCategories ? kWeb : 0;
        for (const Row& row : kRows) {
            SCOPED_TRACE(std::string(row.name) + " from the " + kPaneNames[pane]);
            char expected = row.panes[pane];
            Prepare(pane, category);
            if (HasFatalFailure())
                return;
            bool enabled = Enabled(row.command);
            EXPECT_EQ(enabled, expected != 'G') << "the menu shows it " << (enabled ? "enabled" : "greyed");
            if (enabled && expected != '-') {
                EXPECT_TRUE(Runs(row.command)) << "it shows enabled and does nothing";
            }
        }
        Screenshot(std::wstring(L"pane") + std::to_wstring(pane));
    }
};

TEST_F(CommandStatesFromEachPane, TaskList) { RunFrom(kTaskList); }
TEST_F(CommandStatesFromEachPane, Categories) { RunFrom(kCategories); }
TEST_F(CommandStatesFromEachPane, DailyPlan) { RunFrom(kDailyPlan); }
TEST_F(CommandStatesFromEachPane, Calendar) { RunFrom(kCalendar); }
TEST_F(CommandStatesFromEachPane, People) { RunFrom(kPeople); }

namespace {

// The name of the first category a file of the program's XML holds.
std::string FirstCategoryName(const std::string& xml)
{
    const std::string name = "NAME=\"";
    size_t category = xml.find("<CATEGORY");
    size_t at = category == std::string::npos ? category : xml.find(name, category);
    if (at == std::string::npos)
        return std::string();
    at += name.size();
    return xml.substr(at, xml.find('"', at) - at);
}

} // namespace

// Right after the start the task list holds the focus and the menus show what it does: Add Group is the People
// pane's, Import adds to the category the plan remembers ("All Categories": the top level), which has nothing to
// export.
TEST_F(CommandStates, RightAfterTheStartTheMenusShowWhatTheTaskListDoes)
{
    Start(Plan());
    PumpPending();
    ASSERT_EQ(Doc().GetActiveView(), TaskList());
    EXPECT_TRUE(Enabled(ID_TASK_ADD));
    EXPECT_FALSE(Enabled(ID_TASK_ADD_GROUP)) << "the People pane's command";
    EXPECT_FALSE(Enabled(ID_FILE_EXPORT)) << "\"All Categories\" is no category to export";
    ASSERT_TRUE(Enabled(ID_FILE_IMPORT));
    EXPECT_TRUE(Runs(ID_FILE_IMPORT));
    EXPECT_EQ(flowDialogs, 1) << "the import's file dialog";
}

// File > Export writes the current category and File > Import adds to it, whichever pane holds the focus; with
// "All Categories" Export is greyed and Import adds at the top level. Every pane shows the plan as saved after.
TEST_F(CommandStates, ImportAndExportWorkOnTheCurrentCategoryFromEveryPane)
{
    Start(Plan());
    const std::wstring file = m_folder + L"\\web.xml";
    auto countNamed = [&](int parent, const wchar_t* name) {
        std::vector<Category> children;
        Doc().GetSubCategories(parent, children);
        int count = 0;
        for (const Category& child : children)
            count += child.GetName() == name ? 1 : 0;
        return count;
    };
    for (Pane pane : {kTaskList, kDailyPlan, kCalendar, kPeople, kCategories}) {
        SCOPED_TRACE(kPaneNames[pane]);
        ClickCategory(kWeb);
        Focus(pane);
        ASSERT_TRUE(Enabled(ID_FILE_EXPORT));
        ASSERT_TRUE(Enabled(ID_FILE_IMPORT));
        DeleteFileW(file.c_str());
        flowAnswer = true;
        flowPath = file;
        int dialogs = flowDialogs;
        Command(ID_FILE_EXPORT);
        EXPECT_EQ(flowDialogs, dialogs + 1) << "the export's file dialog";
        EXPECT_EQ(FirstCategoryName(testing_support::ReadFileBytes(file)), "Web") << "the current category written";

        int inWeb = countNamed(kWeb, L"Web");
        Command(ID_FILE_IMPORT);
        EXPECT_EQ(flowDialogs, dialogs + 2) << "the import's file dialog";
        EXPECT_EQ(countNamed(kWeb, L"Web"), inWeb + 1) << "imported into the current category";
        EXPECT_EQ(Doc().GetCurrentCategory(), kWeb);
        ExpectPanesShowTheSavedPlan(std::string("imported into Web from the ") + kPaneNames[pane]);

        ClickCategory(0);
        Focus(pane);
        EXPECT_FALSE(Enabled(ID_FILE_EXPORT)) << "\"All Categories\" is no category to export";
        ASSERT_TRUE(Enabled(ID_FILE_IMPORT));
        int onTop = countNamed(0, L"Web");
        Command(ID_FILE_IMPORT);
        EXPECT_EQ(countNamed(0, L"Web"), onTop + 1) << "imported at the top level";
        EXPECT_EQ(countNamed(kWork, L"Web"), 1) << "nothing else";
        flowAnswer = false;
        ExpectPanesShowTheSavedPlan(std::string("imported at the top level from the ") + kPaneNames[pane]);
    }
    Screenshot(L"imported");
}

// A click on a task's box in the Deadlines Calendar selects the task's row in the task list as well; the menus
// go on showing what the pane that holds the focus does with each command.
TEST_F(CommandStates, AClickInTheCalendarLeavesTheMenusToThePaneThatHoldsTheFocus)
{
    Start(Plan());
    CCalendarView& calendar = Frame().GetCalendar();
    Focus(kCalendar);
    const std::vector<TaskCard>& tasks = calendar.GetTasks();
    int number = 0;
    for (size_t i = 0; i < tasks.size(); ++i)
        if (tasks[i].GetId() == kDesign)
            number = static_cast<int>(i) + 1;
    ASSERT_GT(number, 0) << "the calendar shows the task";
    const CalendarImage& image = calendar.GetImage();
    const PlanItemsMan::Item* item = image.FindItem(PlanItemsMan::kPlan, number);
    ASSERT_NE(item, nullptr);
    const Ceil* cell = image.FindCell(PlanItemsMan::kPlan, item->day);
    ASSERT_NE(cell, nullptr);
    int position = 0;
    for (const auto& entry : cell->GetNumbers()) {
        if (entry.first == number)
            break;
        ++position;
    }
    RECT box = cell->GetBoxRect(position);
    Click(calendar.m_hWnd, calendar.ToClient(POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2}));
    ASSERT_EQ(Frame().GetTaskList().SelectedTaskIds(), std::vector<int>{kDesign}) << "the task's row is selected";
    HWND active = Doc().GetActiveView();
    for (UINT command : {ID_TASK_EDIT, ID_TASK_COMPLETE, ID_EDIT_COPY, ID_TASK_PRIORITY_B, ID_EDIT_LOCATE_CATEGORY,
                         ID_TASK_RECURRING, ID_TASK_DELETE}) {
        SCOPED_TRACE(command);
        bool enabled = Enabled(command);
        if (active == calendar.m_hWnd) {
            EXPECT_FALSE(enabled) << "the calendar has nothing to do with it";
        }
        if (enabled) {
            EXPECT_TRUE(Runs(command)) << "it shows enabled and does nothing";
        }
    }
}

// Something put on the clipboard while the program keeps the focus (by another program, or by a script) turns
// Paste on at once, and an emptied clipboard turns it off: no click is needed first.
TEST_F(CommandStates, PasteFollowsTheClipboardWhileTheProgramKeepsTheFocus)
{
    Start(Plan());
    ClickRow(kDesign);
    Focus(kTaskList);
    auto empty = [] {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        CloseClipboard();
    };
    empty();
    ASSERT_TRUE(testing_support::PumpUntil([&] { return !Enabled(ID_EDIT_PASTE); })) << "nothing to paste";
    ASSERT_TRUE(Clipboard::SetText(L"<ROOT><CATEGORY ID=\"1\" NAME=\"Pasted\"/></ROOT>", nullptr));
    EXPECT_TRUE(testing_support::PumpUntil([&] { return Enabled(ID_EDIT_PASTE); }))
        << "Paste stays greyed with the program's XML on the clipboard";
    empty();
    EXPECT_TRUE(testing_support::PumpUntil([&] { return !Enabled(ID_EDIT_PASTE); }))
        << "Paste stays enabled with nothing on the clipboard";
}
