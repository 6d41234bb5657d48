// The whole program for journeys a user takes: the real main frame with every real pane and the real boxes and
// dialogs, started on a plan file the way a start with a file opens it, with the program's clock held still.
// A journey drives it as a user does (commands as the menu gives them, keys through the program's own message
// loop, clicks at points computed from the controls, boxes and dialogs through the test kit's ModalDriver) and
// after each step compares what every pane shows with the plan as saved: the plan is saved (File > Save), the
// file is read back with the store, and the task list (rows, cells, images), the category tree (items and
// selection), the people pane, the daily plan (the grid's items or the list's rows), the deadlines calendar (its
// range, tasks and boxes) and the status bar's summary are each compared with what the saved plan gives under the
// category, filters, sort and days the panes show. Before the save the title must already show whether the plan
// has changes (its change mark comes with the change, not later), and after it the mark is gone.
//
//     class Journey : public whole_program::WholeProgram {};
//     TEST_F(Journey, DeletingATaskTakesItsRowAway)
//     {
//         Start(Fixture());
//         ClickCategory(kWork);
//         ClickRow(kReport);
//         testing_support::ModalDriver yes([](HWND box) { testing_support::PressButton(box, IDYES); });
//         Key(VK_DELETE);
//         ExpectPanesShowTheSavedPlan("deleted");
//         Screenshot(L"deleted");
//     }
#pragma once
#include <windows.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "kit/MessageLoop.h"
#include "shell/CMainFrame.h"
#include "shell/CTrayIconImpl.h"

namespace whole_program {

// What the panes show, each as lines of text that name what a user sees (a compared pane prints its lines
// when it differs). Lists whose order the plan does not decide (tree items, people, calendar boxes) are sorted.
struct PaneSnapshot {
    // "taskId|image|name|estimation|spent|planned|original|priority|deadline|status|category", in row order.
    std::vector<std::wstring> taskRows;
    // "id|parentId|text", sorted; the selected item's category ID (-1: none).
    std::vector<std::wstring> categories;
    int selectedCategory = -1;
    // "id|parentId|text", sorted.
    std::vector<std::wstring> people;
    // The grid: "entryId|day|start minute|minutes|name|completed"; the list: "entryId|name|start|end|hours|
    // priority|comments|checked". Both sorted.
    std::vector<std::wstring> dailyPlan;
    // "range|first|last", "marker|day", "task|id|name|deadline day" sorted, "plan|taskId|day" and
    // "reality|taskId|day" sorted.
    std::vector<std::wstring> calendar;
    // The summary pane's text as shown.
    std::wstring summary;
};

// The state of the panes that decides what they show: read from the windows, as a user sees it.
struct ShownState {
    int category = 0;
    int statusFilter = 0;
    int deadlineFilter = 0;
    int priorityFilter = 0;
    int sortColumn = 0;
    int sortDirection = 1;
    int transparentCategories = 0;
    int lowPriorityTasks = 1;
    int calendarStatusFilter = 0;
    int calendarDateFilter = 0;
    bool dayListShown = false;
    double firstDay = 0;
    int dayCount = 1;
    // The day whose entries the summary counts: the daily plan's date.
    double summaryDay = 0;
};

// The numbers of a text in order ("Day: 2 entries, 2.5 hours" gives 2 and 2.5): the summary's, whatever its
// wording.
std::vector<double> NumbersIn(const std::wstring& text);

// Reads the panes of a frame.
PaneSnapshot TakeSnapshot(CMainFrame& frame);
ShownState ReadShownState(CMainFrame& frame);
// What the plan file shows under that state, with the summary's numbers in place of its text.
PaneSnapshot ExpectedFromPlan(const std::wstring& planPath, const ShownState& state);

class WholeProgram : public ::testing::Test {
protected:
    // The moment the program's clock stands at: 7 March 2024, 8:00, the day the journey plan's entries are on.
    static double JourneyNow();

    void SetUp() override;
    void TearDown() override;

    // A copy of a plan of tests/fixtures (default: the journey plan) in the test's own folder, its text changed
    // by the edit first; the copy's path.
    std::wstring Fixture(const wchar_t* name = L"JourneyPlan.qrv", const wchar_t* copyName = nullptr,
                         const std::function<void(std::string&)>& edit = {});
    // The program started with this plan as its argument; returns once the plan is open and shown.
    void Start(const std::wstring& planPath);

    CMainFrame& Frame() { return *m_frame; }
    CQuorvelantDoc& Doc() { return m_frame->GetDocument(); }
    HWND TaskList() { return m_frame->GetTaskList().m_hWnd; }
    HWND Tree() { return m_frame->GetCategoryTree().m_hWnd; }

    // ---- What a user does ----------------------------------------------------------------------------------
    // A command as a menu item or toolbar button gives it: posted to the main window, run by the loop.
    void Command(UINT id);
    // A key pressed and released in the window holding the focus, through the program's loop (its accelerators
    // and filters), with the modifier keys (VK_CONTROL, VK_SHIFT) held meanwhile.
    void Key(UINT vk, const std::vector<int>& held = {});
    // A left click at a client point of a window (the pointer moves there first); with held keys (VK_CONTROL).
    void Click(HWND window, POINT client, const std::vector<int>& held = {});
    void DoubleClick(HWND window, POINT client);
    // A click on the label of a category's tree item (0: "All Categories"), opening its parents first.
    void ClickCategory(int categoryId);
    // A click on the name of a task's row (with Ctrl: added to the selection); the row must be there.
    void ClickRow(int taskId, bool addToSelection = false);
    // The centre of a row's name, in the list's client coordinates.
    POINT RowPoint(int taskId);
    POINT CategoryPoint(int categoryId);
    HTREEITEM CategoryItem(int categoryId);
    // A filter box's choice as a user picks it: the box shows it and tells the frame.
    void ChooseFilter(UINT boxId, int index);
    // A right click at a client point of a window, then the command chosen in the context menu that opens there
    // with the keyboard (arrow keys down to it, Enter).
    void ChooseFromContextMenu(HWND window, POINT client, UINT command);
    // The item chosen from the main window's menu: its popup opens first (the frame brings it up to date as it
    // opens, as for the user), and a greyed item is not chosen: false.
    bool ChooseFromMenu(UINT command);
    // The item's state (MF_GRAYED, MF_CHECKED) as its popup of the main window's menu shows it when it opens.
    UINT MenuItemState(UINT command);
    // The pointer moved to a client point of a window: the cursor goes there and the window hears of it.
    void MovePointer(HWND window, POINT client);
    // A left click on a docking pane's close box (CMainFrame::PaneIndex), hit-tested by the pane as a real one.
    void ClickCloseBox(int pane);

    // ---- What a user sees ----------------------------------------------------------------------------------
    // The task IDs of the rows, in row order.
    std::vector<int> RowIds();
    std::wstring Cell(int taskId, int column);
    std::wstring Summary();
    // The task list as it stands on the screen, copied into a memory DC without painting anything again (a fresh
    // painting would hide what another window painted over it): the header shows its titles, the first row its
    // name, and the part below the rows is the window colour, not the frame's grey. Saves the picture when not.
    void ExpectTaskListPainted(const std::string& step);

    // The main window's title for the open plan: its path (or "Untitled"), the change mark when it has changes.
    std::wstring TitleFor(bool modified);
    // The title as it stands now (no message is run first) agrees with the plan's change flag.
    void ExpectTitleShowsTheChangeFlag(const std::string& step);
    // Saves the plan as the user does, reads the file back with the store and expects every pane to show it; the
    // title first shows whether the plan has changes, and has no mark after the save.
    void ExpectPanesShowTheSavedPlan(const std::string& step);
    void Screenshot(const std::wstring& suffix);

    kit::MessageLoop m_loop;
    std::unique_ptr<CMainFrame> m_frame;
    std::wstring m_folder;
    TrayNotifyFunction m_previousTray;
};

} // namespace whole_program
