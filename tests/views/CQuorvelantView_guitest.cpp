// The task list on the real main frame with a plan of its own: rows, images, sorting with the header's arrow and
// the stored options, command states, the commands, in-place rename, the keyboard context menu, drops, search
// hits and Select All on a large plan.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>
#include "core/DateTime.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "features/ExternalTaskLoader.h"
#include "kit/ListView.h"
#include "model/Category.h"
#include "model/DateHelpers.h"
#include "model/IdList.h"
#include "ui/CAtlDropSource.h"
#include "ui/Clipboard.h"
#include "support/Sandbox.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"
#include "tests/features/MailSamples.h"
#include "tests/shell/MainFrameTestSupport.h"
#include "views/CCategoryTree.h"

namespace {

using main_frame_test::MainFrame;
using main_frame_test::SentMessageLog;
using testing_support::PumpFor;
using testing_support::PumpPending;
using testing_support::PumpUntil;

// Stands in for the category tree: a general change or a load reselects the current category (-7), a
// positive hint selects that category, a search hit in another category switches to it.
class TreeStandIn : public IObserver {
public:
    explicit TreeStandIn(CQuorvelantDoc& document) : document(document) {}
    void OnUpdate(ISubject*, int hint) override
    {
        // When the test switches answering off, a general change is dropped here, so nothing
        // refills the list until someone sends a category selection; the test of a general change
        // from another view relies on this.
        if (hint == HintRefreshAll && !answerGeneralChange)
            return;
        if (hint == HintRefreshAll || hint == HintDocumentLoaded) {
            document.Notify(this, HintCategorySelected);
        } else if (hint > 0) {
            document.SetCurrentCategory(hint);
            document.Notify(this, HintCategorySelected);
        } else if (hint == HintFindHit) {
            SearchResults& found = document.GetSearchResults();
            if (found.IsTaskFound() && found.GetFoundCategoryId() != document.GetCurrentCategory()) {
                document.SetCurrentCategory(found.GetFoundCategoryId());
                document.Notify(this, HintCategorySelected);
            }
        }
    }
    CQuorvelantDoc& document;
    // Read on every general change; set to false to leave the list waiting for an explicit
    // category selection.
    bool answerGeneralChange = true;
};

// The dialogs answer as the test says.
class ScriptedDialogs : public ITaskListDialogs {
public:
    // When left empty, every task dialog answers as cancelled.
    std::function<bool(TaskDialogData&)> task;
    // Counts every dialog request, whether or not a script answered it.
    int taskDialogs = 0;
    bool RunTaskDialog(HWND, CQuorvelantDoc&, TaskDialogData& data) override
    {
        ++taskDialogs;
        return task ? task(data) : false;
    }
};

// Runs each test on a real main frame whose document holds a fresh copy of the plan fixture, with
// the dialogs scripted and the category tree stood in for by TreeStandIn.
class TaskList : public MainFrame {
protected:
    void SetUp() override
    {
        MainFrame::SetUp();
        // SetUp returns at a failed assertion, so Open never runs without a frame.
        ASSERT_NE(frame, nullptr);
        Open();
    }
    void TearDown() override
    {
        if (frame) {
            frame->GetTaskList().SetDialogs(nullptr);
            if (standIn)
                frame->GetDocument().Detach(standIn.get());
        }
        MainFrame::TearDown();
    }

    // The plan fixture opened in the frame, every filter off, the stand-in tree attached, the category chosen.
    void Open(const std::wstring& path = L"", int category = kWork)
    {
        CQuorvelantDoc& doc = frame->GetDocument();
        if (standIn)
            doc.Detach(standIn.get());
        standIn = std::make_unique<TreeStandIn>(doc);
        doc.Attach(standIn.get());
        frame->GetTaskList().SetDialogs(&dialogs);
        // All three filters are cleared before the plan is opened, so the fill shows every task of
        // the category.
        doc.SetStatusFilter(0);
        doc.SetDeadlineFilter(0);
        doc.SetPriorityFilter(0);
        std::wstring plan = path;
        // With no path given, the fixture is copied into a new temporary folder, so deleting or
        // editing tasks never changes the shared fixture; CopyFileW with FALSE overwrites any
        // earlier copy.
        if (plan.empty()) {
            plan = testing_support::MakeTempFolder(L"tasklist") + L"\\Tasks.qrv";
            std::wstring source = testing_support::ExecutableFolder() + L"\\fixtures\\TaskListPlan.qrv";
            ASSERT_TRUE(CopyFileW(source.c_str(), plan.c_str(), FALSE));
        }
        // OpenDocument reports success as 1; anything else stops the test before a list is read.
        ASSERT_EQ(doc.OpenDocument(plan), 1);
        // A category of 0 sends no hint, and the load then only reselects whatever category is
        // current; the generated plans further down open this way.
        if (category > 0)
            doc.Notify(nullptr, category);
        // Lets the refills and selection messages that the notifications posted run before the
        // test reads the list.
        PumpPending();
    }

    CQuorvelantView& View() { return frame->GetTaskList(); }
    // Wraps the view's own window: the view is the list control itself.
    kit::ListView List() { return kit::ListView(View().m_hWnd); }
    CQuorvelantDoc& Doc() { return frame->GetDocument(); }

    // Column 0 of every row, in row order as shown.
    std::vector<std::wstring> Names()
    {
        std::vector<std::wstring> names;
        for (int i = 0; i < List().ItemCount(); ++i)
            names.push_back(List().ItemText(i, 0));
        return names;
    }
    std::vector<int> Ids()
    {
        std::vector<int> ids;
        // A row without a task gives 0, so a stray row shows up in the comparison instead of
        // crashing.
        for (int i = 0; i < List().ItemCount(); ++i)
            ids.push_back(View().RowTask(i) ? View().RowTask(i)->GetId() : 0);
        return ids;
    }
    // Selects exactly the rows of these tasks, as clicks would, and lets the selection settle.
    void SelectTasks(std::initializer_list<int> ids)
    {
        // SelectRow(-1) clears the whole selection; with an empty list of IDs, that is all this
        // does.
        View().SelectRow(-1);
        for (int id : ids)
            View().SelectRow(View().RowOfTask(id));
        PumpPending();
    }
    // Sent, not posted, with notification code 0 as a menu command has, so the command has run
    // when this returns.
    void Command(UINT id) { SendMessageW(View(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    // EXPECT rather than ASSERT: a missing task gives a default card and a failure naming its ID,
    // and the test goes on.
    TaskCard Read(int id)
    {
        TaskCard task;
        EXPECT_EQ(Doc().GetTask(id, task, 0), 1) << id;
        return task;
    }
    bool Exists(int id)
    {
        TaskCard task;
        return Doc().GetTask(id, task, 0) == 1;
    }
    // The command states the list reports, by id, in the order sent.
    std::vector<CommandUIState> States()
    {
        // The log records only what is sent while it lives, so it holds exactly the states this
        // one UpdateUI call reports to the frame.
        SentMessageLog log;
        View().UpdateUI(1);
        std::vector<CommandUIState> states;
        for (const auto& e : log.To(*frame, UM_COMMAND_STATE))
            states.push_back(e.state);
        return states;
    }
    // Returns the first record for the ID; a missing one adds a failure and returns a static empty
    // record, so callers can still read its fields.
    static const CommandUIState& State(const std::vector<CommandUIState>& states, UINT id)
    {
        for (const CommandUIState& s : states)
            if (s.commandId == static_cast<int>(id))
                return s;
        static CommandUIState none(0);
        ADD_FAILURE() << "no record for " << id;
        return none;
    }

    // The category that Open selects unless told otherwise; the fixture's tasks 1 to 5 are listed
    // under it.
    static constexpr int kWork = 30;
    ScriptedDialogs dialogs;
    std::unique_ptr<TreeStandIn> standIn;
};

TEST_F(TaskList, RowsShowTheirTasksCellsAndImagesSortedByName)
{
    // Names sort without regard to case: "archive mail" comes before "Call supplier".
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"archive mail", L"Call supplier", L"Call supplier", L"Plan sprint",
                                                  L"Write report"}));
    // Tasks 2 and 5 share a name, so 2 sorts first by ID; with task 3's name first, the rows run
    // 3, 2, 5, 4, 1.
    EXPECT_EQ(Ids(), (std::vector<int>{3, 2, 5, 4, 1})) << "equal names keep the order of their IDs";
    // Guards the cell reads below, which index columns up to 7.
    ASSERT_EQ(List().ColumnCount(), CQuorvelantView::kColumnCount);
    EXPECT_EQ(List().ColumnText(0), Resource::Translate(L"TASK_NAME"));

    int row = View().RowOfTask(1);
    TaskCard task = Read(1);
    // Task 1 shows 4 in column 1 and 5 in column 4, while task 2 shows a fraction, 1.5, and leaves
    // column 4 empty.
    EXPECT_EQ(List().ItemText(row, 1), L"4");
    EXPECT_EQ(List().ItemText(row, 4), L"5");
    EXPECT_EQ(List().ItemText(row, 5), task.GetImportanceText());
    EXPECT_EQ(List().ItemText(row, 6), task.GetDeadlineText());
    EXPECT_EQ(List().ItemText(row, 7), task.GetStatusText());
    EXPECT_EQ(List().ItemText(View().RowOfTask(2), 1), L"1.5");
    EXPECT_EQ(List().ItemText(View().RowOfTask(2), 4), L"") << "no original estimation";
    EXPECT_EQ(List().ItemText(View().RowOfTask(3), 7), Read(3).GetStatusText());

    // New, in progress, completed, and the recurring task's own image.
    EXPECT_EQ(List().ItemImage(View().RowOfTask(1)), 0);
    // Tasks 1 to 4 map one to one onto images 0 to 3.
    EXPECT_EQ(List().ItemImage(View().RowOfTask(2)), 1);
    EXPECT_EQ(List().ItemImage(View().RowOfTask(3)), 2);
    EXPECT_EQ(List().ItemImage(View().RowOfTask(4)), 3);
    // The small image list holds six images, more than the four the rows here use.
    ASSERT_NE(List().GetImageList(LVSIL_SMALL), nullptr);
    EXPECT_EQ(ImageList_GetImageCount(List().GetImageList(LVSIL_SMALL)), 6);

    // The arrow is read as an optional pair of column and direction, empty when no column carries
    // one.
    auto arrow = List().SortIndicator();
    ASSERT_TRUE(arrow.has_value()) << "the arrow shows the order from the first fill";
    EXPECT_EQ(arrow->first, 0);
    EXPECT_EQ(arrow->second, kit::SortArrow::Up);

    SelectTasks({4});
    // The pause lets the selection paint before the screenshot is taken.
    PumpFor(200);
    testing_support::SaveScreenshot(*frame);
}

TEST_F(TaskList, HeaderClicksSortFlipAndAreStoredAndTheArrowFollowsTheRows)
{
    // Presses and releases at the centre of the header item, which the header turns into a column
    // click for the list; PumpPending lets the resort finish before the test reads the rows.
    auto click = [&](int column) {
        kit::HeaderCtrl header = List().Header();
        std::optional<RECT> rect = header.ItemRect(column);
        ASSERT_TRUE(rect.has_value());
        LPARAM at = MAKELPARAM((rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2);
        SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(header, WM_LBUTTONUP, 0, at);
        PumpPending();
    };
    // A new column keeps the stored direction; ties on the deadline go by name, then ID.
    click(6);
    // By deadline ascending, with ties going by name and then by ID as the comment above says: 2,
    // 4, 1, 5, 3.
    EXPECT_EQ(Ids(), (std::vector<int>{2, 4, 1, 5, 3}));
    // The clicked column is stored at once as the sort field, and direction 1 goes with the Up
    // arrow.
    EXPECT_EQ(Options::GetSortField(0, -1), 6);
    EXPECT_EQ(Options::GetSortDirection(0), 1);
    EXPECT_EQ(List().SortIndicator(), std::make_optional(std::make_pair(6, kit::SortArrow::Up)));
    // Only one column carries an arrow, so column 0 loses the one it had from the first fill.
    EXPECT_EQ(List().Header().GetSortArrow(0), kit::SortArrow::None);

    // The same column again: the exact reverse, stored at once.
    click(6);
    // The second click gives the exact reverse, 3, 5, 1, 4, 2, with tied rows reversed as well,
    // and stores direction 0, which goes with the Down arrow.
    EXPECT_EQ(Ids(), (std::vector<int>{3, 5, 1, 4, 2}));
    EXPECT_EQ(Options::GetSortDirection(0), 0);
    EXPECT_EQ(List().SortIndicator(), std::make_optional(std::make_pair(6, kit::SortArrow::Down)));

    // A new column now sorts descending, as stored, and the arrow says so.
    click(1);
    // Column 1 keeps the stored descending direction: estimation 4 for task 1 comes first, and 1.5
    // for task 2 comes near the end.
    EXPECT_EQ(Ids(), (std::vector<int>{1, 4, 5, 2, 3}));
    EXPECT_EQ(List().SortIndicator(), std::make_optional(std::make_pair(1, kit::SortArrow::Down)));
    // Back to column 6, still descending, so the stored state is column 6 Down, as after the
    // second click.
    click(6);

    // A restart sorts as stored and shows it.
    DestroyWindow(*frame);
    frame.reset();
    standIn.reset();
    frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    Open();
    // Same rows and arrow as after the second click on column 6.
    EXPECT_EQ(Ids(), (std::vector<int>{3, 5, 1, 4, 2}));
    EXPECT_EQ(List().SortIndicator(), std::make_optional(std::make_pair(6, kit::SortArrow::Down)));
}

TEST_F(TaskList, CommandStatesFollowTheSelectionAndTheClipboard)
{
    // The exact order in which UpdateUI reports its commands; the IDs are compared only as
    // numbers.
    const std::vector<UINT> order = {32776, 32866, 32849, 32850, 32863, 32851, 57635, 57637, 32816, 32807,
                                     32817, 32819, 32860, 32774, 32772, 32791, 32806, 57634, 32854, 32873};
    // Straight after Open nothing is selected.
    std::vector<CommandUIState> none = States();
    std::vector<UINT> sent;
    for (const CommandUIState& s : none)
        sent.push_back(static_cast<UINT>(s.commandId));
    EXPECT_EQ(sent, order);
    for (UINT id : {32776u, 32774u, 57634u, 57635u, 32849u, 32791u, 32806u, 32866u})
        EXPECT_FALSE(State(none, id).enabled) << id;
    // Adding a task needs no selection.
    EXPECT_TRUE(State(none, ID_TASK_ADD).enabled);

    // Task 4 is the recurring task, so its recurring state is checked.
    SelectTasks({4});
    std::vector<CommandUIState> one = States();
    for (UINT id : {32776u, 32774u, 57634u, 32791u, 32806u, 32866u, 32816u, 32807u, 32817u, 32860u, 32873u})
        EXPECT_TRUE(State(one, id).enabled) << id;
    EXPECT_EQ(State(one, ID_TASK_RECURRING).check, 1) << "the task recurs";
    EXPECT_EQ(State(one, ID_TASK_COMPLETE).check, 0);
    // Some commands stay off even with a single task selected; this one does for task 4.
    EXPECT_FALSE(State(one, ID_TASK_ADJUST_STOP).enabled);
    SelectTasks({3});
    EXPECT_EQ(State(States(), ID_TASK_COMPLETE).check, 1) << "a completed task";

    // In row order these are 2, 5 and 1, at rows 1, 2 and 4, which gives the order checked below.
    SelectTasks({1, 2, 5});
    std::vector<CommandUIState> several = States();
    for (UINT id : {32776u, 32774u, 57634u, 57635u, 32851u, 32854u})
        EXPECT_TRUE(State(several, id).enabled) << id;
    for (UINT id : {32791u, 32806u, 32866u, 32816u, 32807u, 32873u})
        EXPECT_FALSE(State(several, id).enabled) << id;
    // With several rows selected, the document's single selected task is the first of them in row
    // order, not the first one clicked.
    EXPECT_EQ(Doc().GetSelectedTaskId(), 2);
    std::vector<int> selected;
    Doc().GetSelectedTasks(selected);
    EXPECT_EQ(selected, (std::vector<int>{2, 5, 1})) << "in row order";

    // Paste follows the clipboard only.
    ASSERT_TRUE(OpenClipboard(*frame));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_FALSE(State(States(), ID_EDIT_PASTE).enabled);
    // Copies tasks 1, 2 and 5, which puts the list's format on the clipboard, and Paste turns on
    // from that alone.
    Command(ID_EDIT_COPY);
    EXPECT_TRUE(State(States(), ID_EDIT_PASTE).enabled);

    std::vector<CommandUIState> off;
    {
        SentMessageLog log;
        // UpdateUI(0) reports the same commands, every one disabled and unchecked.
        View().UpdateUI(0);
        for (const auto& e : log.To(*frame, UM_COMMAND_STATE))
            off.push_back(e.state);
    }
    ASSERT_EQ(off.size(), order.size());
    for (const CommandUIState& s : off)
        EXPECT_TRUE(!s.enabled && !s.check) << s.commandId;
}

TEST_F(TaskList, DeleteAsksWithTheNameOrTheCountAndNoKeepsTheTasks)
{
    SelectTasks({1});
    // The frame's message boxes are scripted: each box takes the next answer, and its text and
    // style are recorded.
    ui.answers = {IDNO};
    Command(ID_TASK_DELETE);
    ASSERT_EQ(ui.messages.size(), 1u);
    // A single task is named in the question.
    EXPECT_EQ(ui.messages[0], L"Delete the task \"Write report\"?");
    EXPECT_EQ(ui.styles[0], static_cast<UINT>(MB_ICONQUESTION | MB_YESNO));
    EXPECT_TRUE(Exists(1));
    EXPECT_EQ(List().ItemCount(), 5);

    ui.answers = {IDYES};
    Command(ID_TASK_DELETE);
    EXPECT_FALSE(Exists(1));
    // Task 1 drops out, and the remaining rows keep their order.
    EXPECT_EQ(Ids(), (std::vector<int>{3, 2, 5, 4}));

    SelectTasks({2, 3, 5});
    ui.answers = {IDYES};
    Command(ID_TASK_DELETE);
    // With more than one task the question gives the count instead of a name.
    EXPECT_EQ(ui.messages.back(), L"Delete the 3 selected tasks?");
    EXPECT_EQ(Ids(), (std::vector<int>{4}));
    EXPECT_TRUE(Exists(4));
    EXPECT_FALSE(Exists(2) || Exists(3) || Exists(5));

    // Nothing selected: no question at all.
    SelectTasks({});
    Command(ID_TASK_DELETE);
    // Two single deletes and one batch make three questions; the empty selection added none.
    EXPECT_EQ(ui.messages.size(), 3u);
}

TEST_F(TaskList, PriorityCompleteRebaseAndSplitRewriteTheirRows)
{
    SelectTasks({1, 5});
    // The command applies to both selected tasks, which then both hold importance 3.
    Command(ID_TASK_PRIORITY_D);
    EXPECT_EQ(Read(1).GetImportance(), 3);
    EXPECT_EQ(Read(5).GetImportance(), 3);
    EXPECT_EQ(List().ItemText(View().RowOfTask(5), 5), Read(5).GetImportanceText());
    EXPECT_EQ(Read(2).GetImportance(), 0) << "only the selection";

    SelectTasks({1});
    Command(ID_TASK_COMPLETE);
    EXPECT_EQ(Read(1).GetStatus(), TaskCard::Completed);
    // A completed task takes image 2, the same image as task 3 in the first test.
    EXPECT_EQ(List().ItemImage(View().RowOfTask(1)), 2);
    EXPECT_EQ(List().ItemText(View().RowOfTask(1), 7), Read(1).GetStatusText());
    SelectTasks({4});
    // The recurring task 4 completes like any other task.
    Command(ID_TASK_COMPLETE);
    EXPECT_EQ(Read(4).GetStatus(), TaskCard::Completed);

    SelectTasks({2, 5});
    Command(ID_TASK_REBASE_ESTIMATE);
    // Rebasing copies the current estimation into the original: task 2 had 1.5 and no original.
    EXPECT_EQ(Read(2).GetOriginalEstimation(), 1.5);
    EXPECT_EQ(List().ItemText(View().RowOfTask(2), 4), L"1.5");
    EXPECT_EQ(List().ItemText(View().RowOfTask(5), 4), L"2");

    SelectTasks({5});
    // Splitting makes a new category named after the task, and that category becomes current.
    Command(ID_TASK_SPLIT);
    int category = Doc().GetCurrentCategory();
    EXPECT_GT(category, 0) << "the new category is selected";
    Category made;
    ASSERT_EQ(Doc().GetCategory(category, made), 1);
    EXPECT_EQ(made.GetName(), L"Call supplier");
}

// A batch edit refills the list, sorted here by priority so that the edited rows move: the same tasks stay
// selected at their new rows, the document holds them in row order, and the command states follow.
TEST_F(TaskList, ABatchEditKeepsItsSelectionAtTheRowsTheTasksMovedTo)
{
    // The column click is sent straight to the list's parent as the header would send it, which
    // sorts by column 5 without any mouse input.
    NMLISTVIEW click{};
    click.hdr.hwndFrom = List();
    click.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(List()));
    click.hdr.code = LVN_COLUMNCLICK;
    click.iSubItem = 5;
    SendMessageW(GetParent(List()), WM_NOTIFY, click.hdr.idFrom, reinterpret_cast<LPARAM>(&click));
    PumpPending();
    // With the list sorted by importance, raising the importance of tasks 2 and 4 moves their rows
    // in the refill.
    SelectTasks({2, 4});
    std::vector<int> before = Ids();
    // Started before the command, so the log also records the states sent during the refill.
    SentMessageLog log;
    Command(ID_TASK_PRIORITY_D);
    PumpPending();
    ASSERT_NE(Ids(), before) << "the rows moved";

    // The expected order comes from the rows the two tasks now occupy, sorted, so the check holds
    // wherever the refill put them.
    std::vector<int> rows{View().RowOfTask(2), View().RowOfTask(4)};
    std::sort(rows.begin(), rows.end());
    std::vector<int> inRowOrder{View().RowTask(rows[0])->GetId(), View().RowTask(rows[1])->GetId()};
    EXPECT_EQ(View().SelectedTaskIds(), inRowOrder);
    std::vector<int> held;
    Doc().GetSelectedTasks(held);
    EXPECT_EQ(held, inRowOrder);
    EXPECT_EQ(List().SelectedCount(), 2);
    EXPECT_FALSE(log.To(*frame, UM_COMMAND_STATE).empty()) << "the command states follow the selection";
    // The same rule as with three tasks selected earlier: completing is a single-task command.
    EXPECT_FALSE(State(States(), ID_TASK_COMPLETE).enabled) << "several tasks are selected";
}

TEST_F(TaskList, CopyPasteAndCutOnlyOnceTheCopyIsOnTheClipboard)
{
    // Pasting two copied tasks brings the list from 5 rows to 7, one row holding a second "Write
    // report".
    SelectTasks({1, 2});
    Command(ID_EDIT_COPY);
    ASSERT_TRUE(Clipboard::IsFormatAvailable());
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(List().ItemCount(), 7);
    std::vector<std::wstring> names = Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), L"Write report"), 2);

    // Another window holds the clipboard open: the cut places nothing and deletes nothing.
    SelectTasks({4});
    {
        // The holder keeps the clipboard open for as long as it lives, so the cut inside this
        // block cannot place its data.
        testing_support::ClipboardHolder holder;
        EXPECT_TRUE(holder.Holding());
        Command(ID_EDIT_CUT);
    }
    // Nothing was placed, so nothing was deleted: task 4 and all seven rows remain.
    EXPECT_TRUE(Exists(4));
    EXPECT_EQ(List().ItemCount(), 7);

    SelectTasks({4});
    // With the clipboard free, the cut places task 4 and removes it.
    Command(ID_EDIT_CUT);
    EXPECT_FALSE(Exists(4));
    EXPECT_EQ(List().ItemCount(), 6);
    // The clipboard now holds the cut task, not the earlier copy.
    Command(ID_EDIT_PASTE);
    names = Names();
    EXPECT_NE(std::find(names.begin(), names.end(), L"Plan sprint"), names.end()) << "the cut task comes back";
}

TEST_F(TaskList, RenameInPlaceTakesEveryKeyAndAnEmptyNameCounts)
{
    // Foreground and focus are set so that the label edit can open and keep the keyboard.
    SetForegroundWindow(*frame);
    View().SetFocus();
    auto open = [&](int id) {
        // Opens the edit on the task's current row and returns the edit window.
        kit::Window edit = List().EditLabel(View().RowOfTask(id));
        EXPECT_TRUE(edit.m_hWnd != nullptr);
        PumpPending();
        EXPECT_TRUE(View().IsLabelEditing());
        return edit;
    };
    // Builds a key press as the message loop would see it and hands it to the frame's
    // PreTranslateMessage, returning whether the frame took it.
    auto key = [&](HWND window, UINT vk, std::initializer_list<int> held = {}) {
        BYTE saved[256], state[256];
        GetKeyboardState(saved);
        memcpy(state, saved, sizeof(state));
        // Marks the held keys as down, with high bit 0x80, so that modifier checks during the call
        // see them pressed.
        for (int k : held)
            state[k] = 0x80;
        SetKeyboardState(state);
        MSG msg{};
        msg.hwnd = window;
        msg.message = WM_KEYDOWN;
        msg.wParam = vk;
        BOOL taken = frame->PreTranslateMessage(&msg);
        // The real keyboard state is restored right after the call, so no modifier stays down for
        // later steps.
        SetKeyboardState(saved);
        PumpPending();
        return taken;
    };

    kit::Window edit = open(1);
    SetWindowTextW(edit, L"Report, final");
    // Return is taken and commits the new name to the document and the row.
    EXPECT_TRUE(key(edit, VK_RETURN));
    EXPECT_EQ(Read(1).GetName(), L"Report, final");
    EXPECT_FALSE(View().IsLabelEditing());
    EXPECT_EQ(List().ItemText(View().RowOfTask(1), 0), L"Report, final");

    edit = open(2);
    SetWindowTextW(edit, L"Never stored");
    // Escape is taken, and the typed name never reaches the document.
    EXPECT_TRUE(key(edit, VK_ESCAPE));
    EXPECT_EQ(Read(2).GetName(), L"Call supplier");

    // Keys that are accelerators elsewhere reach only the edit while it is open.
    SelectTasks({3});
    // A task is copied first, so a paste would have something to add if Shift+Insert reached the
    // list.
    Command(ID_EDIT_COPY);
    edit = open(5);
    int before = List().ItemCount();
    // Ctrl+X, Shift+Insert and F2 are each taken, yet none of them cuts, pastes or opens a new
    // edit.
    EXPECT_TRUE(key(edit, 'X', {VK_CONTROL}));
    EXPECT_TRUE(key(edit, VK_INSERT, {VK_SHIFT}));
    EXPECT_TRUE(key(edit, VK_F2));
    EXPECT_TRUE(Exists(5));
    EXPECT_EQ(List().ItemCount(), before) << "nothing pasted";
    EXPECT_TRUE(View().IsLabelEditing()) << "no refill closed it";
    // Wine's list reports an emptied label as a cancelled edit: the name stays, and nothing breaks.
    SetWindowTextW(edit, L"");
    // Emptying the name and pressing Return closes the edit and keeps task 5.
    EXPECT_TRUE(key(edit, VK_RETURN));
    EXPECT_FALSE(View().IsLabelEditing());
    EXPECT_TRUE(Exists(5));

    // A refill cancels an open rename: the task now at its index is not renamed.
    edit = open(4);
    SetWindowTextW(edit, L"Wrong task");
    // A refill while the edit is open closes it; the pause afterwards lets any late end of the
    // edit arrive before the names are checked.
    Doc().Notify(nullptr, HintTasksChanged);
    EXPECT_FALSE(View().IsLabelEditing());
    PumpFor(100);
    for (int id : {1, 2, 3, 4, 5})
        EXPECT_NE(Read(id).GetName(), L"Wrong task") << id;
}

// The points the frame is asked to track a context menu at.
std::vector<POINT> s_menuPoints;
// A WH_CALLWNDPROC hook sees each message sent on this thread before its window procedure does; it
// copies the point at once, since lParam points to memory that is valid only during the send.
LRESULT CALLBACK RecordMenuPoint(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == UM_TRACK_POPUP && sent->lParam)
        s_menuPoints.push_back(*reinterpret_cast<const POINT*>(sent->lParam));
    // The next hook in the chain still gets the message.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(TaskList, TheKeyboardContextMenuOpensAtTheFirstSelectedLabel)
{
    SelectTasks({5, 4});
    // Task 5 is at row 2 and task 4 at row 3, so task 5's row is the first selected one.
    int first = View().RowOfTask(5);
    std::optional<RECT> label = List().ItemRect(first, LVIR_LABEL);
    ASSERT_TRUE(label.has_value());
    // The menu is expected at the label's lower left corner, given in screen coordinates.
    POINT expected{label->left, label->bottom};
    ClientToScreen(View(), &expected);

    s_menuPoints.clear();
    // The hook is limited to this thread, where the view sends its request to the frame.
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, RecordMenuPoint, nullptr, GetCurrentThreadId());
    // Without this, the modal menu would block the SendMessage below.
    testing_support::CloseMenuAfter(300);
    // The point (-1, -1) is how WM_CONTEXTMENU marks a menu opened from the keyboard rather than
    // by the mouse.
    SendMessageW(View(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(View().m_hWnd), MAKELPARAM(-1, -1));
    UnhookWindowsHookEx(hook);
    // The request is recorded exactly once.
    ASSERT_EQ(s_menuPoints.size(), 1u);
    EXPECT_EQ(s_menuPoints[0].x, expected.x);
    EXPECT_EQ(s_menuPoints[0].y, expected.y);
}

TEST_F(TaskList, DropsTakePlanEntriesAndMailAndRefuseTasks)
{
    XDropTarget* target = View().GetDropTarget().GetTarget();
    ASSERT_NE(target, nullptr);
    POINTL at{10, 10};
    // Wraps the IDs in the list's clipboard format and swaps in a drag loop that calls DragEnter
    // and then either Drop or DragLeave on the view's target, as OLE would, with a move offered;
    // the effects come back through the two references.
    auto dragOf = [&](int kind, std::vector<int> ids, DWORD& entered, DWORD& dropped) {
        CAtlDropSource* drag = CAtlDropSource::Make(Clipboard::GetFormat(), IdList(kind, ids).ToGlobal());
        auto previous = CAtlDropSource::SetDragLoopFunction([&](IDataObject* data, IDropSource*, DWORD, DWORD* effect) {
            entered = DROPEFFECT_MOVE;
            target->DragEnter(data, 0, at, &entered);
            dropped = entered;
            if (entered != DROPEFFECT_NONE)
                target->Drop(data, 0, at, &dropped);
            else
                target->DragLeave();
            *effect = dropped;
            return DRAGDROP_S_DROP;
        });
        // The view starts the drag from this posted message; PumpPending runs it, and the old drag
        // loop is put back afterwards.
        PostMessageW(View(), UM_START_DRAG, reinterpret_cast<WPARAM>(drag), 0);
        PumpPending();
        CAtlDropSource::SetDragLoopFunction(std::move(previous));
    };

    DWORD entered = 0, dropped = 0;
    // Dropping plan entry 20 on the list takes it out of the plan, while entry 21 and task 1 stay.
    dragOf(IdList::PlanEntries, {20}, entered, dropped);
    EXPECT_NE(entered, static_cast<DWORD>(DROPEFFECT_NONE));
    TaskPlanEntry entry;
    EXPECT_EQ(Doc().GetPlanEntry(20, entry), 0) << "the entry left the plan";
    EXPECT_EQ(Doc().GetPlanEntry(21, entry), 1);
    EXPECT_TRUE(Exists(1)) << "its task stays";

    // Tasks and categories are refused at DragEnter, so no drop happens and the list keeps its 5
    // rows.
    dragOf(IdList::Tasks, {1, 2}, entered, dropped);
    EXPECT_EQ(entered, static_cast<DWORD>(DROPEFFECT_NONE));
    dragOf(IdList::Categories, {10}, entered, dropped);
    EXPECT_EQ(entered, static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_EQ(List().ItemCount(), 5);

    // Two messages from a mail client: two tasks due now, two hours, importance 1, both selected.
    using mail_test::Medium;
    // Both messages come as streams, under the names a mail client gives them.
    mail_test::TestDataObject mail({{L"first.eml", mail_test::SampleBytes(L"plain_unsent.eml"), Medium::Stream},
                                    {L"second.eml", mail_test::SampleBytes(L"charset.eml"), Medium::Stream}});
    std::vector<SimpleTask> expected;
    // The same loader reads the expected task names, so the check does not depend on the sample
    // files' subjects.
    ExternalTaskLoader::LoadAll(&mail, expected);
    ASSERT_EQ(expected.size(), 2u);
    DWORD effect = DROPEFFECT_MOVE;
    // This drag goes straight to the target, with no drop source.
    ASSERT_EQ(target->DragEnter(&mail, 0, at, &effect), S_OK);
    EXPECT_NE(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    ASSERT_EQ(target->Drop(&mail, 0, at, &effect), S_OK);
    PumpPending();
    // Two new rows, and both of them selected, in the list and in the document.
    EXPECT_EQ(List().ItemCount(), 7);
    EXPECT_EQ(List().SelectedCount(), 2);
    std::vector<int> selected;
    Doc().GetSelectedTasks(selected);
    ASSERT_EQ(selected.size(), 2u);
    std::set<std::wstring> names;
    for (int id : selected) {
        TaskCard task = Read(id);
        names.insert(task.GetName());
        EXPECT_EQ(task.GetEstimation(), 2.0);
        EXPECT_EQ(task.GetImportance(), 1);
        EXPECT_EQ(task.GetStatus(), 0);
        // The deadline compares equal to DateTime::Today() as a double.
        EXPECT_EQ(task.GetStoredDeadline(), static_cast<double>(DateTime::Today())) << "due today";
    }
    EXPECT_EQ(names, (std::set<std::wstring>{expected[0].name, expected[1].name}));
}

TEST_F(TaskList, SearchHitsAreSelectedAlsoInAnotherCategory)
{
    // "report" matches task 1 in the current category, so the list selects it without switching
    // category.
    Doc().FindText(L"report", 1, 0, 0, 0);
    PumpPending();
    EXPECT_EQ(Doc().GetSelectedTaskId(), 1);
    EXPECT_TRUE(List().IsSelected(View().RowOfTask(1)));

    Doc().FindText(L"needle", 1, 0, 0, 0);
    PumpPending();
    EXPECT_EQ(Doc().GetCurrentCategory(), 10);
    EXPECT_EQ(Ids(), (std::vector<int>{11}));
    EXPECT_TRUE(List().IsSelected(0)) << "the refill selects the hit";
    EXPECT_EQ(Doc().GetSelectedTaskId(), 11);
}

TEST_F(TaskList, AGeneralChangeFromAnotherViewReachesTheListThroughTheCategorySelection)
{
    // Any view other than the tree sends the notifications below.
    main_frame_test::RecordingView other;
    standIn->answerGeneralChange = false;
    CCategoryTree& tree = frame->GetCategoryTree();
    // Without the tree the list waits: a general change alone does not refill it.
    Doc().Detach(&tree);
    // The document changes while the list still shows the old name.
    TaskCard task = Read(1);
    task.SetName(L"Renamed elsewhere");
    Doc().UpdateTask(task);
    Doc().Notify(&other, HintRefreshAll);
    PumpPending();
    EXPECT_EQ(List().ItemText(View().RowOfTask(1), 0), L"Write report");
    // An explicit category selection refills the list during Notify: no pumping is needed before
    // the new name shows.
    Doc().Notify(&other, HintCategorySelected);
    EXPECT_EQ(List().ItemText(View().RowOfTask(1), 0), L"Renamed elsewhere");

    // The real tree answers every general change with the category it keeps selected, so the list follows at
    // once even though the selection does not move.
    Doc().Attach(&tree);
    task.SetName(L"Renamed again");
    Doc().UpdateTask(task);
    // With the tree attached again, the general change alone brings the new name, again without
    // pumping.
    Doc().Notify(&other, HintRefreshAll);
    EXPECT_EQ(List().ItemText(View().RowOfTask(1), 0), L"Renamed again");
}

// A refill draws again only the rows on screen that show something else than before. Whatever the change, the
// list as it stands on screen afterwards is the list drawn whole: no row keeps what it showed before.
TEST_F(TaskList, AfterEachChangeTheRowsOnScreenAreTheListDrawnWhole)
{
    // Eighty tasks "Task 10" to "Task 89" in one category, more than the list shows at once.
    std::wstring path = testing_support::MakeTempFolder(L"tasklist-redraw") + L"\\Redraw.qrv";
    {
        // Each task's status is its ID modulo 3 and its estimation its ID modulo 7, so the rows
        // mix images and values.
        std::string xml = "<ROOT>\n<CATEGORY ID=\"1\" NAME=\"Work\" STATUS=\"0\">\n";
        for (int i = 10; i < 90; ++i)
            xml += "<TASK ID=\"" + std::to_string(i) + "\" NAME=\"Task " + std::to_string(i) + "\" STATUS=\"" +
                   std::to_string(i % 3) + "\" IMPORTANCE=\"1\" DEADLINE=\"2024-03-10\" ESTIMATION=\"" +
                   std::to_string(i % 7) + "\"><DESCRIPTION/></TASK>\n";
        xml += "</CATEGORY>\n<DESCRIPTION></DESCRIPTION>\n</ROOT>\n";
        testing_support::WriteFileBytes(path, xml);
    }
    // No category hint: the load reselects the current category, which has to be the generated one
    // for the 80 rows checked next.
    Open(path, 0);
    ASSERT_EQ(List().ItemCount(), 80);
    // The number of rows fully visible, which must leave rows above and below the screen for the
    // cases.
    int shown = static_cast<int>(SendMessageW(List(), LVM_GETCOUNTPERPAGE, 0, 0));
    ASSERT_GT(shown, 4);
    ASSERT_LT(shown, 70) << "the list must scroll for the cases below";

    // Scripts the next task dialog to confirm with this name, then clears the script, so that
    // later dialogs cancel.
    auto add = [&](const wchar_t* name) {
        dialogs.task = [name](TaskDialogData& data) {
            data.name = name;
            return true;
        };
        View().AddTask(L"", L"");
        dialogs.task = nullptr;
    };
    // Deletes through the view's own method, with exactly this task selected.
    auto deleteTask = [&](int id) {
        SelectTasks({id});
        View().DeleteSelectedTasks();
    };
    auto edit = [&](int id, const std::function<void(TaskCard&)>& change) {
        TaskCard task = Read(id);
        change(task);
        Doc().UpdateTask(task);
        Doc().Notify(nullptr, HintRefreshAll);
    };
    // Scrolling to the end and then back to the row leaves that row at the top of the screen,
    // since the list scrolls only as far as it must.
    auto scrollTo = [&](int top) {
        List().EnsureVisible(List().ItemCount() - 1);
        List().EnsureVisible(top);
        PumpPending();
    };
    // Each case starts with the row at this index on top (-1: the end of the list shown).
    struct Case {
        const char* what;
        int top;
        std::function<void()> change;
    };
    // The names sort as text: "Task 1" before "Task 10", and "Task 12b" between 12 and 13. Five
    // adds and four deletes leave 81 rows.
    const Case cases[] = {
        {"a task added above every row", 0, [&] { add(L"Task 1"); }},
        {"a task added among the rows on screen", 0, [&] { add(L"Task 12b"); }},
        {"a task added below the screen", 0, [&] { add(L"Task 88b"); }},
        {"a task deleted on screen", 0, [&] { deleteTask(13); }},
        {"a task deleted below the screen", 0, [&] { deleteTask(80); }},
        {"a task on screen renamed", 0, [&] { edit(15, [](TaskCard& t) { t.SetName(L"Task 15 renamed"); }); }},
        {"a task on screen estimated again", 0, [&] { edit(16, [](TaskCard& t) { t.SetEstimation(12.5); }); }},
        {"a task on screen completed", 0, [&] { edit(19, [](TaskCard& t) { t.SetStatus(TaskCard::Completed); }); }},
        {"a task on screen renamed so that it moves off it", 0,
         [&] { edit(18, [](TaskCard& t) { t.SetName(L"Task 70b"); }); }},
        {"a task added above the screen, scrolled down", 40, [&] { add(L"Task 11b"); }},
        {"a task deleted above the screen, scrolled down", 40, [&] { deleteTask(20); }},
        {"a task deleted at the list's end on screen", -1, [&] { deleteTask(89); }},
        {"a task added at the list's end on screen", -1, [&] { add(L"Task 99"); }},
        {"the long form of dates chosen in the options", 0, [&] {
             // The long date form changes the deadline cell of every row without any task
             // changing.
             Options::SetIsLongDateFormat(1);
             Doc().Notify(nullptr, HintTasksChanged);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No selection the refill would scroll back to.
        SelectTasks({});
        // A top of -1 stands for the last row, which leaves the end of the list shown.
        scrollTo(c.top < 0 ? List().ItemCount() - 1 : c.top);
        c.change();
        PumpPending();
        // What the list shows after its own partial redraw.
        testing_support::WindowImage asShown = testing_support::CaptureAsShown(List());
        ASSERT_FALSE(asShown.Empty());
        ::InvalidateRect(List(), nullptr, TRUE);
        ::UpdateWindow(List());
        // After invalidating and erasing everything and painting at once, the same list drawn in
        // full; any differing pixel is a row left as it was before the change.
        testing_support::WindowImage whole = testing_support::CaptureAsShown(List());
        ASSERT_EQ(asShown.Width(), whole.Width());
        ASSERT_EQ(asShown.Height(), whole.Height());
        size_t differing = 0;
        for (size_t i = 0; i < whole.Pixels().size(); ++i)
            differing += asShown.Pixels()[i] != whole.Pixels()[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u) << "pixels that still show the list before the change";
        if (differing)
            testing_support::SaveScreenshot(List(), L"stale");
    }
    // Five tasks added and four deleted, while the renames change no count.
    EXPECT_EQ(List().ItemCount(), 80 + 5 - 4);
    int row = View().RowOfTask(30);
    // Long dates now show in the deadline column; the option is reset afterwards, because options
    // outlive the frame, as the restart test shows.
    EXPECT_EQ(List().ItemText(row, 6), FormatLocaleDate(Read(30).GetDeadline(), true));
    Options::SetIsLongDateFormat(0);
    testing_support::SaveScreenshot(*frame);
}

TEST_F(TaskList, SelectAllOnTenThousandRowsSettlesOnce)
{
    std::wstring path = testing_support::MakeTempFolder(L"tasklist-large") + L"\\Large.qrv";
    {
        // Ten thousand tasks sit directly under the root, with no category element.
        std::string xml = "<ROOT>\n";
        for (int i = 1; i <= 10000; ++i)
            xml += "<TASK ID=\"" + std::to_string(i) + "\" NAME=\"Task " + std::to_string(i) +
                   "\" STATUS=\"0\" IMPORTANCE=\"1\" DEADLINE=\"2024-03-10\" ESTIMATION=\"1.0\"><DESCRIPTION/></TASK>\n";
        xml += "<DESCRIPTION></DESCRIPTION>\n</ROOT>\n";
        testing_support::WriteFileBytes(path, xml);
    }
    // The times are only printed and do not fail the test.
    DWORD start = GetTickCount();
    Open(path, 0);
    DWORD opened = GetTickCount() - start;
    ASSERT_EQ(List().ItemCount(), 10000);

    start = GetTickCount();
    Command(ID_EDIT_SELECT_ALL);
    // Waits until all 10000 IDs have reached the document's selection.
    ASSERT_TRUE(PumpUntil([&] {
        std::vector<int> ids;
        Doc().GetSelectedTasks(ids);
        return ids.size() == 10000;
    })) << "the selection reaches the document";
    DWORD selected = GetTickCount() - start;
    std::printf("open and fill %lu ms, select all %lu ms\n", opened, selected);
}

// Keys as the keyboard gives them to the focused list: a key press posted to it, made into its character by the
// program's own loop.
void Type(HWND list, const std::wstring& keys)
{
    for (wchar_t key : keys) {
        // VkKeyScanW returns -1 when no key types the character; its high byte gives the shift
        // state, which must be 0 here.
        SHORT vk = VkKeyScanW(key);
        ASSERT_NE(vk, -1) << "no key types " << static_cast<int>(key);
        ASSERT_EQ(HIBYTE(vk), 0) << "a key without Shift";
        UINT scan = MapVirtualKeyW(LOBYTE(vk), MAPVK_VK_TO_VSC);
        // The key-down lParam carries a repeat count of 1 and the scan code in bits 16 to 23.
        PostMessageW(list, WM_KEYDOWN, LOBYTE(vk), 1 | (scan << 16));
        // Bits 30 and 31 mark the key as previously down and being released, as in a real key-up.
        PostMessageW(list, WM_KEYUP, LOBYTE(vk), 1 | (scan << 16) | (3u << 30));
        // The keys are posted rather than sent, so the program's loop translates each one into its
        // character; pumping after each key keeps them well inside the type-ahead pause.
        PumpPending();
    }
}

TEST_F(TaskList, TypedLettersSelectTheNextRowWhoseNameBeginsWithThem)
{
    // The category is made current before the four tasks are added.
    Doc().SetCurrentCategory(kWork);
    for (const wchar_t* name : {L"Answer Paula", L"pay invoice", L"Review notes", L"write up"}) {
        TaskCard task(name, L"", 1.0, DateTime(2024, 3, 15, 0, 0, 0).GetValue(), 1, 0, 0, 0, -1.0);
        ASSERT_EQ(Doc().AddTask(task), 1);
    }
    Doc().Notify(nullptr, HintTasksChanged);
    PumpPending();
    // The four added names fall among the five old ones in the same case-insensitive order, with
    // the two equal names kept by ID.
    const std::vector<std::wstring> order{L"Answer Paula", L"archive mail", L"Call supplier", L"Call supplier",
                                          L"pay invoice",  L"Plan sprint",  L"Review notes",  L"Write report",
                                          L"write up"};
    ASSERT_EQ(Names(), order);
    // The typed keys need the list to have the keyboard focus.
    SetForegroundWindow(*frame);
    View().SetFocus();
    PumpPending();

    // A trace of one case: from row 2, "ar" types "a" first, which searches from row 3, finds
    // nothing to the end and wraps round to row 0; "ar" then does not match row 0 and moves on to
    // row 1, "archive mail".
    struct Case {
        int from;              // the row selected (and focused) before
        const wchar_t* typed;  // typed quickly, one prefix
        int selects;           // the row selected after
    } cases[] = {
        {2, L"p", 4},    // the next task beginning with p, not the first row
        {1, L"w", 7},    // letter case aside
        {4, L"p", 5},    // from the row after the focused one
        {5, L"p", 4},    // round from the end
        {8, L"w", 7},    // round from the last row
        {3, L"c", 2},    // round onto a name the focused row has too
        {2, L"ar", 1},   // a, round to "Answer Paula", then ar from there
        {2, L"r", 6},    // r alone is another task
        {1, L"call", 2}, // each letter more still matches the row found
        {2, L"pp", 5},   // the same letter again steps on to the next
        {5, L"z", 5},    // no name begins so: the selection stays
        {6, L"wx", 7},   // w finds a row, wx none: it stays there
        {2, L"pl", 5},   // p finds "pay invoice", pl goes on to "Plan sprint"
    };
    for (const Case& c : cases) {
        // The typed strings are plain ASCII, so a byte per character is enough for the trace.
        std::string typed(c.typed, c.typed + wcslen(c.typed));
        SCOPED_TRACE(testing::Message() << "from row " << c.from << " typing \"" << typed << "\"");
        // Clearing first leaves exactly the starting row selected and focused.
        View().SelectRow(-1);
        View().SelectRow(c.from);
        PumpPending();
        Type(View(), c.typed);
        PumpPending();
        EXPECT_EQ(List().SelectedCount(), 1);
        EXPECT_EQ(List().FirstSelected(), std::optional<int>(c.selects));
        EXPECT_EQ(List().FocusedItem(), std::optional<int>(c.selects));
        // The document's selection and the calendar's mark follow, as with any selection.
        std::vector<int> selected;
        Doc().GetSelectedTasks(selected);
        EXPECT_EQ(selected, std::vector<int>{View().RowTask(c.selects)->GetId()});
        // The calendar's selected mark is compared with the row index plus one.
        EXPECT_EQ(frame->GetCalendar().GetImage().GetSelected(), c.selects + 1);
        // A pause ends the prefix: the next case types a new one.
        PumpFor(CQuorvelantView::kTypeAheadPauseMs + 100);
    }

    // Letters typed apart are each a prefix of their own: a, then r alone.
    View().SelectRow(-1);
    // From row 2, the letter "a" wraps round to row 0; after the pause, "r" starts a new prefix
    // from there and reaches row 6.
    View().SelectRow(2);
    PumpPending();
    Type(View(), L"a");
    PumpFor(CQuorvelantView::kTypeAheadPauseMs + 100);
    Type(View(), L"r");
    PumpPending();
    EXPECT_EQ(List().FirstSelected(), std::optional<int>(6)) << "Review notes";

    // The list asks the view to find rows by name as well.
    LVFINDINFOW find{};
    // A partial, wrapping search with start -1 begins at row 0 and ignores case, so "WRITE" finds
    // row 7, "Write report", before row 8.
    find.flags = LVFI_PARTIAL | LVFI_WRAP;
    find.psz = L"WRITE";
    EXPECT_EQ(SendMessageW(View(), LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), 7);
    // Without LVFI_PARTIAL, only a whole name matches.
    find.flags = LVFI_STRING;
    find.psz = L"write up";
    EXPECT_EQ(SendMessageW(View(), LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), 8);
    find.psz = L"write";
    EXPECT_EQ(SendMessageW(View(), LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), -1)
        << "the whole name, without LVFI_PARTIAL";
}

// The pointer moved and the left button clicked as the mouse does it: the system gives them to the window under
// the pointer.
void MovePointer(POINT screen)
{
    // Absolute coordinates are scaled to 0 to 65535 over the primary screen; rounding up keeps the
    // mapped point from landing one pixel short, for example x = 100 on a 1920-wide screen gives
    // 3414.
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = static_cast<LONG>((static_cast<LONGLONG>(screen.x) * 65536 + width - 1) / width);
    input.mi.dy = static_cast<LONG>((static_cast<LONGLONG>(screen.y) * 65536 + height - 1) / height);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    EXPECT_EQ(SendInput(1, &input, sizeof(input)), 1u);
    // Waits up to two seconds for the cursor to arrive within a pixel.
    EXPECT_TRUE(PumpUntil([&] {
        POINT at{};
        GetCursorPos(&at);
        return std::abs(at.x - screen.x) <= 1 && std::abs(at.y - screen.y) <= 1;
    }, 2000)) << "the pointer came to " << screen.x << "," << screen.y;
    PumpPending();
}

void ClickLeft()
{
    // Down and up go in one SendInput call, so no other input comes between them.
    INPUT input[2]{};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    EXPECT_EQ(SendInput(2, input, sizeof(INPUT)), 2u);
}

TEST_F(TaskList, AClickOnARowUnderTheHoverTipSelectsThatRowAndALongTipStaysSmall)
{
    // Every task has a long description, so a tip of many lines stands over the rows below the pointer.
    std::wstring description;
    // Three hundred parts make a description far longer than the tip can show.
    for (int i = 1; i <= 300; ++i)
        description += L"Part " + std::to_wstring(i) + L" of what the supplier said about the parts. ";
    for (int id : {1, 2, 3, 4, 5}) {
        TaskCard task = Read(id);
        task.SetDescription(description.c_str());
        Doc().UpdateTask(task);
    }
    SetForegroundWindow(*frame);
    View().SetFocus();
    PumpPending();
    // The tip is the view's own, so the test can read where it is and what it shows.
    CYellowTip& tip = View().GetTip();
    int clicked = 0;
    int selected = 0;
    // Each pass starts from row 0 selected and clicks a lower row that the tip covers.
    for (int row : {2, 3, 4}) {
        SCOPED_TRACE(testing::Message() << "row " << row);
        View().SelectRow(-1);
        View().SelectRow(0);
        PumpPending();
        // The pointer rests on the first row until the tip shows below it.
        RECT first = List().ItemRect(0, LVIR_BOUNDS).value_or(RECT{});
        // The x position shifts by 10 pixels for each row, so the pointer lands on a new spot in
        // every pass.
        POINT rest{first.left + 30 + 10 * row, (first.top + first.bottom) / 2};
        ClientToScreen(View(), &rest);
        MovePointer(rest);
        // The tip can take up to three seconds to appear.
        ASSERT_TRUE(PumpUntil([&] { return tip.IsVisible(); }, 3000)) << "the tip shows";
        RECT covering = tip.WindowRect();
        RECT target = List().ItemRect(row, LVIR_BOUNDS).value_or(RECT{});
        POINT click{first.left + 50 + 10 * row, (target.top + target.bottom) / 2};
        ClientToScreen(View(), &click);
        // The click is only meaningful if it lands inside the tip window over the target row.
        ASSERT_TRUE(PtInRect(&covering, click)) << "the row lies under the tip";
        if (row == 2)
            testing_support::SaveScreenshot(*frame, L"tip");
        MovePointer(click);
        ClickLeft();
        ++clicked;
        // Successes are counted instead of asserted, so a missed click is reported once at the
        // end.
        if (PumpUntil([&] { return List().FirstSelected() == std::optional<int>(row); }, 2000))
            ++selected;
        PumpPending();
        EXPECT_EQ(List().SelectedCount(), 1);
        std::vector<int> ids;
        Doc().GetSelectedTasks(ids);
        EXPECT_EQ(ids, std::vector<int>{View().RowTask(row)->GetId()}) << "the document's selection follows";
    }
    // Every click that landed on a row under the tip must have selected that row.
    EXPECT_EQ(selected, clicked) << "every click on a row under the tip selects that row";

    // The tip of the long description: cut with an ellipsis, at most a third of the work area wide and high,
    // on the monitor.
    RECT restAt = List().ItemRect(1, LVIR_BOUNDS).value_or(RECT{});
    // Resting on row 1 shows the tip of the long description again, this time to measure it.
    POINT rest{restAt.left + 40, (restAt.top + restAt.bottom) / 2};
    ClientToScreen(View(), &rest);
    MovePointer(rest);
    ASSERT_TRUE(PumpUntil([&] { return tip.IsVisible(); }, 3000));
    RECT shown = tip.WindowRect();
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    // The limits come from the work area of the monitor nearest the tip.
    GetMonitorInfoW(MonitorFromRect(&shown, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    EXPECT_LE(shown.right - shown.left, (work.right - work.left) / 3);
    EXPECT_LE(shown.bottom - shown.top, (work.bottom - work.top) / 3);
    // Kept small, the tip must still be tall enough for several lines.
    EXPECT_GT(shown.bottom - shown.top, 60) << "still many lines";
    EXPECT_TRUE(shown.left >= monitor.rcMonitor.left && shown.right <= monitor.rcMonitor.right &&
                shown.top >= monitor.rcMonitor.top && shown.bottom <= monitor.rcMonitor.bottom);
    std::wstring text = tip.ShownText();
    ASSERT_FALSE(text.empty());
    // The shown text ends in an ellipsis, starts like the description and is shorter than it.
    EXPECT_EQ(text.back(), L'\u2026') << "the text is cut with an ellipsis";
    EXPECT_EQ(text.substr(0, 40), description.substr(0, 40)) << "from its beginning";
    EXPECT_LT(text.size(), description.size());
    testing_support::SaveScreenshot(*frame, L"long");
    // Hides the tip so that it does not stay on screen after the test.
    tip.Hide();
}

} // namespace
