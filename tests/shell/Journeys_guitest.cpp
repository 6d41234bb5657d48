// Journeys through the whole program: the real main frame with every real pane, started on a plan file and
// driven as a user drives it. After each step every pane shows the plan as saved (WholeProgram.h), so a pane that
// misses a change, or keeps a row of a task that went, fails the journey where it happens.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <dlgs.h>
#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "document/Observer.h"
#include "features/ExternalTaskLoader.h"
#include "kit/ListView.h"
#include "kit/TreeView.h"
#include "model/DataManager.h"
#include "model/IdList.h"
#include "shell/HandOver.h"
#include "support/Sandbox.h"
#include "support/WindowTest.h"
#include "tests/features/MailSamples.h"
#include "tests/shell/WholeProgram.h"
#include "ui/CAtlDropSource.h"
#include "ui/CTreeDropTarget.h"
#include "ui/Clipboard.h"

namespace {

using testing_support::ModalDriver;
using testing_support::PressButton;
using testing_support::PumpFor;
using testing_support::PumpPending;
using testing_support::PumpUntil;

// The journey plan: "Work" (1) holds "Web" (2), "Home" (3) stands beside it. Web: "Design the pages" (11, in
// progress, planned today 11:00-12:00) and "Test the forms" (12); Work: "Write report" (13, planned today
// 9:00-10:30) and "Call supplier" (14, completed, planned yesterday); Home: "Fix the fence" (15). The plan
// remembers the root ("All Categories") as its selected category.
constexpr int kWork = 1;
constexpr int kWeb = 2;
constexpr int kHome = 3;
constexpr int kDesign = 11;
constexpr int kForms = 12;
constexpr int kReport = 13;
constexpr int kSupplier = 14;
constexpr int kFence = 15;

class Journey : public whole_program::WholeProgram {
protected:
    // Whether the category tree has an item for the category.
    bool TreeHolds(int categoryId)
    {
        kit::TreeView tree(Tree());
        std::function<bool(HTREEITEM)> holds = [&](HTREEITEM first) {
            for (HTREEITEM item = first; item; item = tree.NextSibling(item))
                if (static_cast<int>(tree.ItemData(item)) == categoryId || holds(tree.Child(item)))
                    return true;
            return false;
        };
        return holds(tree.Root());
    }

    // Every box that comes up is recorded and closed with OK (at most a few), so a box that keeps coming back is
    // counted instead of stopping the journey.
    struct BoxWatch {
        std::vector<std::wstring> texts;
        ModalDriver driver;
        BoxWatch()
        {
            for (int i = 0; i < 4; ++i)
                driver.Then([this](HWND box) {
                    texts.push_back(testing_support::MessageBoxText(box));
                    PressButton(box, IDOK);
                });
        }
    };
};

TEST_F(Journey, APlanRememberingTheRootShowsAllItsTasks)
{
    Start(Fixture());
    EXPECT_EQ(RowIds().size(), 5u) << "every task of the plan";
    ExpectPanesShowTheSavedPlan("opened");

    ClickCategory(kHome);
    EXPECT_EQ(RowIds(), std::vector<int>{kFence});
    ClickCategory(0);
    EXPECT_EQ(RowIds().size(), 5u) << "\"All Categories\" shows them all again";
    ExpectPanesShowTheSavedPlan("All Categories clicked");
    Screenshot(L"all-categories");
}

// Deleting and cutting a task take its row away at once; no box follows, whatever reads the list afterwards
// (its command states, the hover tip over where the row was).
TEST_F(Journey, DeletingOrCuttingATaskTakesItsRowAwayAndNoBoxFollows)
{
    struct Case {
        const char* how;
        UINT key;
        std::vector<int> held;
        bool asks;
    };
    const Case cases[] = {
        {"Delete", VK_DELETE, {}, true},
        {"Ctrl+X", 'X', {VK_CONTROL}, false},
        {"Shift+Del", VK_DELETE, {VK_SHIFT}, false},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        std::wstring tag = std::to_wstring(++number);
        Start(Fixture(L"JourneyPlan.qrv", (L"removal-" + tag + L".qrv").c_str()));
        ClickCategory(kWork);
        size_t rows = RowIds().size();
        ClickRow(kReport);
        POINT where = RowPoint(kReport);
        {
            ModalDriver question([&](HWND box) {
                EXPECT_NE(testing_support::MessageBoxText(box).find(L"Write report"), std::wstring::npos);
                PressButton(box, IDYES);
            });
            Key(c.key, c.held);
            EXPECT_EQ(question.StepsRun(), c.asks ? 1 : 0);
        }
        EXPECT_EQ(RowIds().size(), rows - 1);
        EXPECT_EQ(Frame().GetTaskList().RowOfTask(kReport), -1) << "the row went with its task";
        {
            BoxWatch watch;
            // The pointer rests where the row was, the list and the tree take the focus in turn.
            Click(TaskList(), where);
            SetFocus(Tree());
            SetFocus(TaskList());
            PumpFor(1200);
            EXPECT_TRUE(watch.texts.empty()) << testing::PrintToString(watch.texts);
        }
        ExpectPanesShowTheSavedPlan("removed");
        Screenshot(L"removed-" + tag);
        DestroyWindow(Frame());
        m_frame.reset();
    }
}

// ---- Changes to tasks ---------------------------------------------------------------------------------------

std::wstring Item(HWND dialog, int id)
{
    return testing_support::WindowText(GetDlgItem(dialog, id));
}

// Ctrl+I in the list: the task dialog, a name and an estimation typed, OK. The new task is in every pane that
// shows it.
TEST_F(Journey, AddingATaskShowsItAtOnce)
{
    Start(Fixture());
    ClickCategory(kHome);
    ClickRow(kFence);
    {
        ModalDriver dialog([&](HWND task) {
            SetWindowTextW(GetDlgItem(task, IDC_TASK_NAME), L"Buy paint");
            SetWindowTextW(GetDlgItem(task, IDC_TASK_ESTIMATION), L"1.5");
            PressButton(task, IDOK);
        });
        Key('I', {VK_CONTROL});
        ASSERT_TRUE(dialog.AllRan());
    }
    EXPECT_EQ(RowIds().size(), 2u);
    ExpectPanesShowTheSavedPlan("added");
    Screenshot(L"added");
}

// Tasks added and deleted one after another, at every place of the list's order, in "All Categories" and in a
// category: after each step every pane shows the plan as saved (the rows, the status bar's count and sum).
TEST_F(Journey, TasksAddedAndDeletedAnywhereShowInEveryPane)
{
    Start(Fixture());
    auto add = [&](const wchar_t* name) {
        ModalDriver dialog([&](HWND task) {
            SetWindowTextW(GetDlgItem(task, IDC_TASK_NAME), name);
            SetWindowTextW(GetDlgItem(task, IDC_TASK_ESTIMATION), L"2.5");
            PressButton(task, IDOK);
        });
        // In the list (in the tree the key adds a category).
        SetFocus(TaskList());
        Key('I', {VK_CONTROL});
        EXPECT_TRUE(dialog.AllRan());
    };
    auto deleteRow = [&](size_t index) {
        std::vector<int> rows = RowIds();
        ASSERT_LT(index, rows.size());
        ClickRow(rows[index]);
        ModalDriver question([](HWND box) { PressButton(box, IDYES); });
        Key(VK_DELETE);
        EXPECT_EQ(question.StepsRun(), 1);
        EXPECT_EQ(Frame().GetTaskList().RowOfTask(rows[index]), -1);
    };
    struct Step {
        const char* what;
        int category;
        std::function<void()> act;
        int rowsMore;
    };
    const Step steps[] = {
        {"added first at the root", 0, [&] { add(L"Aardvark"); }, 1},
        {"added last at the root", 0, [&] { add(L"Zebra crossing"); }, 1},
        {"added in the middle at the root", 0, [&] { add(L"Mend the gate"); }, 1},
        {"the first row deleted at the root", 0, [&] { deleteRow(0); }, -1},
        {"the last row deleted at the root", 0, [&] { deleteRow(RowIds().size() - 1); }, -1},
        {"a middle row deleted at the root", 0, [&] { deleteRow(RowIds().size() / 2); }, -1},
        {"added first in a category", kWork, [&] { add(L"Aardvark"); }, 1},
        {"added last in a category", kWork, [&] { add(L"Zebra crossing"); }, 1},
        {"the first row deleted in a category", kWork, [&] { deleteRow(0); }, -1},
        {"the last row deleted in a category", kWork, [&] { deleteRow(RowIds().size() - 1); }, -1},
        {"added again at the root", 0, [&] { add(L"Buy nails"); }, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ClickCategory(step.category);
        size_t rows = RowIds().size();
        step.act();
        EXPECT_EQ(RowIds().size(), rows + static_cast<size_t>(step.rowsMore));
        ExpectPanesShowTheSavedPlan(step.what);
        if (::testing::Test::HasFatalFailure())
            return;
    }
    Screenshot(L"added-and-deleted");
}

// Enter on a row: the task dialog; a new name and estimation. The row, the daily plan's entry of the task and the
// calendar's box show them.
TEST_F(Journey, EditingATaskShowsItEverywhere)
{
    Start(Fixture());
    ClickRow(kReport);
    {
        ModalDriver dialog([&](HWND task) {
            EXPECT_EQ(Item(task, IDC_TASK_NAME), L"Write report");
            SetWindowTextW(GetDlgItem(task, IDC_TASK_NAME), L"Write the annual report");
            SetWindowTextW(GetDlgItem(task, IDC_TASK_ESTIMATION), L"6");
            PressButton(task, IDOK);
        });
        Key(VK_RETURN);
        ASSERT_TRUE(dialog.AllRan());
    }
    EXPECT_EQ(Cell(kReport, 0), L"Write the annual report");
    ExpectPanesShowTheSavedPlan("edited");
    Screenshot(L"edited");
}

// A rename in place: the row shows the typed name as soon as Enter ends it, as do the daily plan and the
// calendar.
TEST_F(Journey, RenamingInPlaceShowsTheNewNameAtOnce)
{
    Start(Fixture());
    ClickRow(kReport);
    kit::Window edit = kit::ListView(TaskList()).EditLabel(Frame().GetTaskList().RowOfTask(kReport));
    ASSERT_NE(edit.m_hWnd, nullptr);
    PumpPending();
    SetWindowTextW(edit, L"Report, final");
    SetFocus(edit);
    Key(VK_RETURN);
    EXPECT_FALSE(Frame().GetTaskList().IsLabelEditing());
    EXPECT_EQ(Cell(kReport, 0), L"Report, final");
    ExpectPanesShowTheSavedPlan("renamed");
    Screenshot(L"renamed");
}

// Ctrl+E completes the task, Ctrl+E again opens it again; with the to-do filter the completed task leaves the
// list.
TEST_F(Journey, CompletingATaskShowsItsStatusAndTheFilterFollows)
{
    Start(Fixture());
    ClickRow(kForms);
    Key('E', {VK_CONTROL});
    ExpectPanesShowTheSavedPlan("completed");
    ChooseFilter(IDC_STATUS_FILTER, 1);
    EXPECT_EQ(Frame().GetTaskList().RowOfTask(kForms), -1) << "a completed task is no task to do";
    ExpectPanesShowTheSavedPlan("to-do filter");
    ChooseFilter(IDC_STATUS_FILTER, 0);
    ClickRow(kForms);
    Key('E', {VK_CONTROL});
    ExpectPanesShowTheSavedPlan("opened again");
    Screenshot(L"completed");
}

// With the to-do filter a completed category is not in the tree, yet its open task is listed under "All
// Categories". Editing that task opens the category again, and completing it (yes to completing the category
// too) closes it: a task edit changes the tree, and the tree must follow it although it reads its categories
// again only when the plan's categories changed.
TEST_F(Journey, TaskEditsThatOpenOrCompleteTheirCategoryShowInTheTree)
{
    Start(Fixture(L"JourneyPlan.qrv", nullptr, [](std::string& plan) {
        std::string home = "<CATEGORY ID=\"3\" NAME=\"Home\" STATUS=\"0\"";
        size_t at = plan.find(home);
        ASSERT_NE(at, std::string::npos);
        plan.replace(at, home.size(), "<CATEGORY ID=\"3\" NAME=\"Home\" STATUS=\"2\"");
    }));
    ChooseFilter(IDC_STATUS_FILTER, 1);
    EXPECT_FALSE(TreeHolds(kHome)) << "a completed category is hidden from the to-do filter";
    ExpectPanesShowTheSavedPlan("Home completed, to-do filter");

    ClickRow(kFence);
    Command(ID_TASK_PRIORITY_A);
    PumpPending();
    EXPECT_TRUE(TreeHolds(kHome)) << "writing an open task opens its category";
    ExpectPanesShowTheSavedPlan("Home opened by its task");

    ClickRow(kFence);
    {
        ModalDriver yes([](HWND question) { PressButton(question, IDOK); });
        Key('E', {VK_CONTROL});
        EXPECT_TRUE(yes.AllRan()) << "completing the last open task asks to complete the category";
    }
    PumpPending();
    EXPECT_FALSE(TreeHolds(kHome));
    ExpectPanesShowTheSavedPlan("Home completed with its last task");

    // Each of the task list's edits, the category tree's unchanged: it shows what a tree filled anew shows.
    ChooseFilter(IDC_STATUS_FILTER, 0);
    ClickRow(kReport);
    Command(ID_TASK_PRIORITY_C);
    ExpectPanesShowTheSavedPlan("priority");
    ClickRow(kForms);
    Key('E', {VK_CONTROL});
    ExpectPanesShowTheSavedPlan("Test the forms completed");

    // The summary counts every task below the category: without the tasks of sub-categories in the list, the
    // rows are not what it counts.
    Command(ID_VIEW_TRANSPARENT_CATEGORIES);
    ClickCategory(kWork);
    ExpectPanesShowTheSavedPlan("Work without its sub-categories' tasks");
    ClickRow(kReport);
    Command(ID_TASK_PRIORITY_B);
    ExpectPanesShowTheSavedPlan("priority without sub-categories' tasks");
    Command(ID_VIEW_TRANSPARENT_CATEGORIES);
    ExpectPanesShowTheSavedPlan("with sub-categories' tasks again");
    Screenshot(L"category-follows-tasks");
}

// Copy and paste twice into another category: two copies, each shown as it is pasted; cut and paste moves one.
TEST_F(Journey, CopyCutAndPasteShowEveryCopy)
{
    Start(Fixture());
    ClickRow(kFence);
    Key('C', {VK_CONTROL});
    ClickCategory(kWeb);
    ClickRow(kDesign);
    Key('V', {VK_CONTROL});
    EXPECT_EQ(RowIds().size(), 3u);
    ExpectPanesShowTheSavedPlan("pasted once");
    Key(VK_INSERT, {VK_SHIFT});
    EXPECT_EQ(RowIds().size(), 4u) << "a second paste, a second copy";
    ExpectPanesShowTheSavedPlan("pasted twice");

    ClickCategory(kWork);
    ClickRow(kReport);
    Key('X', {VK_CONTROL});
    ExpectPanesShowTheSavedPlan("cut");
    ClickCategory(kHome);
    ClickRow(kFence);
    Key('V', {VK_CONTROL});
    ExpectPanesShowTheSavedPlan("cut task pasted");
    Screenshot(L"pasted");
}

// Rows dragged from the list onto a category of the tree (the drag loop cannot be driven here: the tree's drop
// target is called as the loop would call it).
TEST_F(Journey, TasksDroppedOnACategoryMoveThereInEveryPane)
{
    Start(Fixture());
    ClickCategory(kWork);
    ClickRow(kReport);
    ClickRow(kSupplier, true);
    auto* target = new XDropTarget(Tree(), &Frame().GetCategoryTree());
    target->AddRef();
    POINT onHome = CategoryPoint(kHome);
    ClientToScreen(Tree(), &onHome);
    bool dropped = false;
    auto previous = CAtlDropSource::SetDragLoopFunction([&](IDataObject* data, IDropSource*, DWORD, DWORD* effect) {
        DWORD allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        target->DragEnter(data, 0, POINTL{onHome.x, onHome.y}, &allowed);
        allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        target->DragOver(0, POINTL{onHome.x, onHome.y}, &allowed);
        allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        target->Drop(data, 0, POINTL{onHome.x, onHome.y}, &allowed);
        dropped = allowed != DROPEFFECT_NONE;
        *effect = allowed;
        return DRAGDROP_S_DROP;
    });
    // The list starts its drag as a drag of the selected rows begins.
    NMLISTVIEW begin{};
    begin.hdr.hwndFrom = TaskList();
    begin.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(TaskList()));
    begin.hdr.code = LVN_BEGINDRAG;
    begin.iItem = Frame().GetTaskList().RowOfTask(kReport);
    SendMessageW(Frame(), WM_NOTIFY, begin.hdr.idFrom, reinterpret_cast<LPARAM>(&begin));
    PumpPending();
    CAtlDropSource::SetDragLoopFunction(std::move(previous));
    target->Release();
    EXPECT_TRUE(dropped);
    EXPECT_EQ(Frame().GetTaskList().RowOfTask(kReport), -1) << "the moved tasks left the category shown";
    ExpectPanesShowTheSavedPlan("dropped on Home");
    ClickCategory(kHome);
    EXPECT_EQ(RowIds().size(), 3u);
    ExpectPanesShowTheSavedPlan("Home chosen");
    Screenshot(L"dropped");
}

// Two messages from a mail program dropped on the list: two tasks, shown and selected at once.
TEST_F(Journey, MailDroppedOnTheListBecomesTasksShownAtOnce)
{
    Start(Fixture());
    ClickCategory(kHome);
    using mail_test::Medium;
    mail_test::TestDataObject mail({{L"first.eml", mail_test::SampleBytes(L"plain_unsent.eml"), Medium::Stream},
                                    {L"second.msg", mail_test::SampleBytes(L"charset.msg"), Medium::Storage}});
    XDropTarget* target = Frame().GetTaskList().GetDropTarget().GetTarget();
    ASSERT_NE(target, nullptr);
    POINT at = RowPoint(kFence);
    ClientToScreen(TaskList(), &at);
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    ASSERT_EQ(target->DragEnter(&mail, 0, POINTL{at.x, at.y}, &effect), S_OK);
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    ASSERT_EQ(target->Drop(&mail, 0, POINTL{at.x, at.y}, &effect), S_OK);
    PumpPending();
    EXPECT_EQ(RowIds().size(), 3u);
    EXPECT_EQ(kit::ListView(TaskList()).SelectedCount(), 2) << "the new tasks are selected";
    ExpectPanesShowTheSavedPlan("mail dropped");
    Screenshot(L"mail");
}

// Import into a category through the tree: the program's own XML of a category, read from a file.
TEST_F(Journey, TasksImportedIntoACategoryShowAtOnce)
{
    std::wstring source = Fixture(L"JourneyPlan.qrv", L"source.qrv");
    DataManager store;
    store.Load(source.c_str());
    EString xml = store.CopyCategoryAsXml(kHome);
    int bytes = WideCharToMultiByte(CP_UTF8, 0, xml.c_str(), static_cast<int>(xml.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, xml.c_str(), static_cast<int>(xml.size()), &utf8[0], bytes, nullptr, nullptr);
    std::wstring file = m_folder + L"\\home.xml";
    testing_support::WriteFileBytes(file, utf8);
    Options::SetRecentImportType(0);

    Start(Fixture());
    ClickCategory(kWeb);
    {
        ModalDriver dialog([&](HWND chooser) {
            SendMessageW(chooser, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(file.c_str()));
            SendMessageW(chooser, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(file.c_str()));
            PostMessageW(chooser, WM_COMMAND, IDOK, 0);
        });
        Command(ID_FILE_IMPORT);
        ASSERT_TRUE(dialog.AllRan());
    }
    EXPECT_EQ(RowIds().size(), 3u) << "the task of Home joined those of Web";
    ExpectPanesShowTheSavedPlan("imported");
    Screenshot(L"imported");
}

// Each filter box, one choice after the other on "All Categories"; every pane follows each choice.
TEST_F(Journey, EachFilterIsFollowedByEveryPane)
{
    Start(Fixture());
    struct Choice {
        const char* what;
        UINT box;
        int index;
    };
    const Choice choices[] = {
        {"to-do tasks", IDC_STATUS_FILTER, 1},     {"completed tasks", IDC_STATUS_FILTER, 4},
        {"new tasks", IDC_STATUS_FILTER, 2},       {"all statuses", IDC_STATUS_FILTER, 0},
        {"overdue", IDC_DEADLINE_FILTER, 4},       {"next 7 days", IDC_DEADLINE_FILTER, 3},
        {"all dates", IDC_DEADLINE_FILTER, 0},     {"A priority", IDC_PRIORITY_FILTER, 1},
        {"A and B", IDC_PRIORITY_FILTER, 2},       {"all priorities", IDC_PRIORITY_FILTER, 0},
    };
    for (const Choice& choice : choices) {
        ChooseFilter(choice.box, choice.index);
        ExpectPanesShowTheSavedPlan(choice.what);
    }
    Screenshot(L"filters");
}

// Categories changed in the tree while "All Categories" shows every task: a category deleted from its context
// menu takes the rows of its tasks away, a category renamed in place shows its new name in its tasks' rows.
TEST_F(Journey, CategoriesDeletedOrRenamedInTheTreeShowInTheTaskList)
{
    Start(Fixture());
    {
        ModalDriver yes([](HWND box) { PressButton(box, IDYES); });
        ChooseFromContextMenu(Tree(), CategoryPoint(kWeb), ID_TASK_DELETE);
        EXPECT_TRUE(yes.AllRan());
    }
    EXPECT_EQ(Doc().GetCurrentCategory(), 0) << "the root stays selected";
    EXPECT_EQ(Frame().GetTaskList().RowOfTask(kDesign), -1);
    EXPECT_EQ(Frame().GetTaskList().RowOfTask(kForms), -1);
    ExpectPanesShowTheSavedPlan("Web deleted");

    HWND edit = reinterpret_cast<HWND>(
        SendMessageW(Tree(), TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(CategoryItem(kHome))));
    ASSERT_NE(edit, nullptr);
    PumpPending();
    SetWindowTextW(edit, L"House");
    SetFocus(edit);
    Key(VK_RETURN);
    EXPECT_EQ(Cell(kFence, 8), L"House");
    ExpectPanesShowTheSavedPlan("Home renamed");
    Screenshot(L"categories");
}

// Categories renamed through their dialog (Edit in the tree's context menu), with "All Categories" showing every
// task and then with the renamed category itself shown: every row below the category shows the new name in its
// Category column at once, a sub-category's rows the new path, and the title shows the change mark as soon as
// the dialog's change is made, before any other message runs.
TEST_F(Journey, CategoriesRenamedThroughTheirDialogShowTheNewNameInEveryPane)
{
    std::wstring plan = Fixture();
    Start(plan);
    struct Step {
        const char* what;
        int shown;
        int renamed;
        const wchar_t* oldName;
        const wchar_t* newName;
        std::vector<std::pair<int, const wchar_t*>> cells;
    };
    const Step steps[] = {
        {"Home renamed, All Categories shown", 0, kHome, L"Home", L"House", {{kFence, L"House"}}},
        {"Work renamed, All Categories shown", 0, kWork, L"Work", L"Office",
         {{kReport, L"Office"}, {kSupplier, L"Office"}, {kDesign, L"Office/Web"}, {kForms, L"Office/Web"}}},
        {"Web renamed while shown", kWeb, kWeb, L"Web", L"Site", {{kDesign, L"Office/Site"}, {kForms, L"Office/Site"}}},
        {"Office renamed while shown", kWork, kWork, L"Office", L"Bureau",
         {{kReport, L"Bureau"}, {kDesign, L"Bureau/Site"}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ClickCategory(step.shown);
        // The menu's right click comes as a user's would, not within the double-click time of this click: the
        // tree control takes such a pair on one item for the start of a rename in place.
        PumpFor(GetDoubleClickTime() + 100);
        ExpectPanesShowTheSavedPlan("before");
        ASSERT_FALSE(Doc().IsModified());
        // The title as it stands when the dialog's change has just been made: the tree tells the views of it
        // with no message run in between.
        std::wstring titleAtTheChange;
        struct TitleAtChange : IObserver {
            std::function<void()> seen;
            void OnUpdate(ISubject*, int) override { seen(); }
        } watch;
        watch.seen = [&] {
            if (titleAtTheChange.empty() && Doc().IsModified())
                titleAtTheChange = testing_support::WindowText(Frame());
        };
        Doc().Attach(&watch);
        {
            ModalDriver dialog([&](HWND category) {
                EXPECT_EQ(Item(category, IDC_CATEGORY_NAME), step.oldName);
                SetWindowTextW(GetDlgItem(category, IDC_CATEGORY_NAME), step.newName);
                PressButton(category, IDOK);
            });
            ChooseFromContextMenu(Tree(), CategoryPoint(step.renamed), ID_TASK_EDIT);
            EXPECT_TRUE(dialog.AllRan());
        }
        Doc().Detach(&watch);
        EXPECT_EQ(titleAtTheChange, TitleFor(true)) << "the change mark as the change is made";
        EXPECT_EQ(testing_support::WindowText(Frame()), TitleFor(true));
        for (const auto& [task, category] : step.cells)
            EXPECT_EQ(Cell(task, CQuorvelantView::kColumnCount - 1), category) << "task " << task;
        ExpectPanesShowTheSavedPlan(std::string(step.what));
    }
    EXPECT_EQ(testing_support::WindowText(Frame()), plan + L" - Quorvelant");
    Screenshot(L"categories-renamed-by-dialog");
}

// A category whose tasks are all done, completed through its dialog while the to-do filter shows open categories
// only: it leaves the tree at once, as when completed by its command, and the other panes follow.
TEST_F(Journey, ACategoryCompletedThroughItsDialogLeavesTheTreeTheFilterHidesItFrom)
{
    Start(Fixture(L"JourneyPlan.qrv", nullptr, [](std::string& plan) {
        std::string fence = "<TASK ID=\"15\" NAME=\"Fix the fence\" STATUS=\"0\"";
        size_t at = plan.find(fence);
        ASSERT_NE(at, std::string::npos);
        plan.replace(at, fence.size(), "<TASK ID=\"15\" NAME=\"Fix the fence\" STATUS=\"2\"");
    }));
    ChooseFilter(IDC_STATUS_FILTER, 1);
    ASSERT_TRUE(TreeHolds(kHome));
    ExpectPanesShowTheSavedPlan("to-do filter");
    {
        ModalDriver dialog([&](HWND category) {
            HWND completed = GetDlgItem(category, IDC_CATEGORY_COMPLETED);
            EXPECT_TRUE(IsWindowEnabled(completed)) << "no task of the category is open";
            SendMessageW(completed, BM_SETCHECK, BST_CHECKED, 0);
            PressButton(category, IDOK);
        });
        ChooseFromContextMenu(Tree(), CategoryPoint(kHome), ID_TASK_EDIT);
        EXPECT_TRUE(dialog.AllRan());
    }
    EXPECT_FALSE(TreeHolds(kHome)) << "a completed category is hidden from the to-do filter";
    ExpectPanesShowTheSavedPlan("Home completed through its dialog");
}

// ---- Changes from the daily plan and the clock --------------------------------------------------------------

// An entry edited in the plan-entry window: the day's grid and list, the task's planned hours in the list and
// the summary's hours follow.
TEST_F(Journey, APlanEntryEditShowsInTheTaskListAndTheDay)
{
    Start(Fixture());
    Command(ID_DAY_SHOW_LIST);
    ExpectPanesShowTheSavedPlan("the day as a list");
    kit::ListView day(Frame().GetDailyPlan().GetList().GetList().m_hWnd);
    std::optional<int> row = day.FindItemByData(22);
    ASSERT_TRUE(row.has_value());
    RECT label = day.ItemRect(*row, LVIR_LABEL).value_or(RECT{});
    DoubleClick(day.m_hWnd, POINT{(label.left + label.right) / 2, (label.top + label.bottom) / 2});
    CPlanDialog& entryWindow = Frame().GetDayPlanDialogs().GetPlanDialog();
    ASSERT_TRUE(PumpUntil([&] { return entryWindow.m_hWnd && IsWindowVisible(entryWindow.m_hWnd); }))
        << "the plan-entry window shows";
    HWND window = entryWindow.m_hWnd;
    PumpPending();
    bool above = false;
    for (HWND next = GetWindow(window, GW_HWNDNEXT); next && !above; next = GetWindow(next, GW_HWNDNEXT))
        above = next == Frame().m_hWnd;
    EXPECT_TRUE(above) << "the plan-entry window stands above the main window";
    EXPECT_EQ(GetActiveWindow(), window) << "and has the keys, the double click done";
    SetWindowTextW(GetDlgItem(window, IDC_PLAN_FINISH), L"12:00 PM");
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_PLAN_FINISH, EN_KILLFOCUS),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, IDC_PLAN_FINISH)));
    PressButton(window, IDOK);
    PumpPending();
    EXPECT_EQ(Cell(kReport, 3), L"3") << "planned 9:00 to 12:00";
    ExpectPanesShowTheSavedPlan("entry edited");
    Command(ID_DAY_SHOW_GRID);
    ExpectPanesShowTheSavedPlan("the day as a grid");
    Screenshot(L"entry");
}

// Tracking a task: the entry grows with each tick of the list, and the task's spent hours with it.
TEST_F(Journey, TrackingShowsTheGrowingEntryAndSpentHours)
{
    Start(Fixture());
    ClickCategory(kHome);
    ClickRow(kFence);
    Key('L', {VK_CONTROL});
    ASSERT_TRUE(Doc().IsTracking());
    ExpectPanesShowTheSavedPlan("tracking started");
    Clock::Fix(JourneyNow() + 30.0 / 1440);
    PostMessageW(TaskList(), WM_TIMER, IDT_TRACKING_TICK, 0);
    PumpPending();
    EXPECT_EQ(Cell(kFence, 2), L"0.5") << "half an hour spent";
    ExpectPanesShowTheSavedPlan("after a tick");
    Clock::Fix(JourneyNow() + 45.0 / 1440);
    ClickRow(kFence);
    Key('L', {VK_CONTROL});
    EXPECT_FALSE(Doc().IsTracking());
    ExpectPanesShowTheSavedPlan("tracking stopped");
    Screenshot(L"tracking");
}

// ---- The panes and the Day menu -----------------------------------------------------------------------------

// Each docking pane hidden and shown again, by its key, its close box and the View menu, and the deadlines
// calendar slid out and back in: after each step the task list still shows its header and rows on the screen (a
// pane's hiding once left a grey area there) and every pane shows the plan.
TEST_F(Journey, HidingShowingAndSlidingPanesLeaveTheTaskListWithItsHeaderAndRows)
{
    Start(Fixture());
    SetFocus(TaskList());
    ExpectTaskListPainted("at the start");
    struct Step {
        const char* what;
        std::function<void()> act;
        bool shown;   // the pane afterwards
    };
    struct Case {
        const char* what;
        CMainFrame::PaneIndex pane;
        Step first, second;
    };
    auto slideOut = [&] {
        const RECT tab = Frame().Geometry().tabs[CMainFrame::kPaneCalendar];
        MovePointer(Frame(), POINT{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
    };
    auto slideIn = [&] {
        RECT client{};
        GetClientRect(TaskList(), &client);
        MovePointer(TaskList(), POINT{client.right - 30, client.bottom - 30});
    };
    const Case cases[] = {
        {"daily plan", CMainFrame::kPaneDailyPlan,
         {"Ctrl+F4 hides it", [&] { Key(VK_F4, {VK_CONTROL}); }, false},
         {"Ctrl+F4 shows it", [&] { Key(VK_F4, {VK_CONTROL}); }, true}},
        {"people", CMainFrame::kPanePeople,
         {"F7 hides it", [&] { Key(VK_F7); }, false},
         {"F7 shows it", [&] { Key(VK_F7); }, true}},
        {"categories", CMainFrame::kPaneCategories,
         {"its close box hides it", [&] { ClickCloseBox(CMainFrame::kPaneCategories); }, false},
         {"View shows it", [&] { EXPECT_TRUE(ChooseFromMenu(ID_VIEW_CATEGORIES_PANE)); }, true}},
        {"daily plan by its box", CMainFrame::kPaneDailyPlan,
         {"its close box hides it", [&] { ClickCloseBox(CMainFrame::kPaneDailyPlan); }, false},
         {"View shows it", [&] { EXPECT_TRUE(ChooseFromMenu(ID_VIEW_DAILY_PLAN_PANE)); }, true}},
        {"calendar", CMainFrame::kPaneCalendar,
         {"the pointer on its tab slides it out", slideOut, true},
         {"the pointer leaving slides it back in", slideIn, false}},
    };
    for (const Case& c : cases) {
        for (const Step* step : {&c.first, &c.second}) {
            std::string when = std::string(c.what) + ": " + step->what;
            SCOPED_TRACE(when);
            SetFocus(TaskList());
            step->act();
            kit::DockPane* pane = Frame().Pane(c.pane);
            ASSERT_TRUE(PumpUntil([&] { return (IsWindowVisible(*pane) != FALSE) == step->shown; }));
            EXPECT_EQ(RowIds().size(), 5u) << "the list keeps its rows";
            // A slid-out pane lies over the list; what lies under it is the pane's.
            if (c.pane != CMainFrame::kPaneCalendar || !step->shown)
                ExpectTaskListPainted(when);
            ExpectPanesShowTheSavedPlan(when);
        }
        std::wstring name(c.what, c.what + strlen(c.what));
        std::replace(name.begin(), name.end(), L' ', L'-');
        Screenshot(L"pane-" + name);
    }
}

// Every command of the Day menu chosen with the task list focused, one after the other from the day the plan's
// entries are on: an enabled one acts on the day the daily plan shows, one that cannot act there is greyed, the
// keys stay in the list, and every pane shows the plan after each.
TEST_F(Journey, EachDayMenuCommandWithTheTaskListFocusedActsOnTheDailyPlan)
{
    // "Fix the fence" recurs on working days in the afternoon.
    Start(Fixture(L"JourneyPlan.qrv", nullptr, [](std::string& plan) {
        const std::string people = "<PEOPLESECTION>";
        plan.insert(plan.find(people),
                    "<RECURRENCESECTION>\n\t\t<RECURRENCE ID=\"15\" PATTERNPERIOD=\"1\" EVERYDAYINDEX=\"0\" "
                    "DAYWORKDAY=\"1\" EVERYWEEKINDEX=\"1\" SUNDAY=\"0\" MONDAY=\"1\" TUESDAY=\"1\" "
                    "WEDNESDAY=\"1\" THURSDAY=\"1\" FRIDAY=\"1\" SATURDAY=\"0\" MONTHPATTERN=\"0\" "
                    "EVERYDAYOFMONTH=\"1\" EVERYWEEKDAYOFMONTH=\"1\" WEEKNOMONTH=\"0\" WEEKDAYMONTH=\"0\" "
                    "STARTDATE=\"2024-03-04\" ENDDATE=\"2024-06-28\" ENDTYPE=\"0\" OCCURRENCESNUMBER=\"10\" "
                    "STARTTIME=\"15:00\" ENDTIME=\"16:00\" FIXEDTIME=\"0\"/>\n\t</RECURRENCESECTION>\n\t");
    }));
    const double today = std::floor(JourneyNow());
    CDailyPlanView& plan = Frame().GetDailyPlan();
    auto day = [&] { return std::floor(plan.GetDate()); };
    // What the saved plan holds (each step saves it first).
    auto saved = [&] {
        auto store = std::make_shared<DataManager>();
        store->Load(Doc().GetPathName().c_str());
        return store;
    };
    auto entriesOn = [&](double day) {
        std::vector<TaskPlanEntry> entries;
        saved()->GetPlanEntries(day, entries);
        return entries.size();
    };
    auto holiday = [&](double day) {
        std::vector<double> dates;
        saved()->GetHolidays(dates);
        return std::any_of(dates.begin(), dates.end(), [&](double date) { return std::floor(date) == day; });
    };
    size_t before = 0;
    int zoom = 0;
    struct Case {
        UINT id;
        const char* what;
        bool enabled;
        std::function<void()> prepare;   // read before the command
        std::function<bool()> acted;     // read after it, once the plan is saved
    };
    const Case cases[] = {
        {ID_DAY_PREVIOUS, "previous day", true, nullptr, [&] { return day() == today - 1; }},
        {ID_DAY_NEXT, "next day", true, nullptr, [&] { return day() == today; }},
        {ID_DAY_NEXT, "next day again", true, nullptr, [&] { return day() == today + 1; }},
        {ID_DAY_TODAY, "today", true, nullptr, [&] { return day() == today; }},
        {ID_DAY_HOLIDAY, "holiday", true, nullptr,
         [&] { return holiday(today) && (MenuItemState(ID_DAY_HOLIDAY) & MF_CHECKED); }},
        {ID_DAY_HOLIDAY, "holiday again", true, nullptr,
         [&] { return !holiday(today) && !(MenuItemState(ID_DAY_HOLIDAY) & MF_CHECKED); }},
        {ID_DAY_RECURRING_TASKS, "recurring tasks", true, [&] { before = entriesOn(today); },
         [&] { return entriesOn(today) == before + 1; }},
        {ID_DAY_SHOW_LIST, "as a list", true, nullptr, [&] { return plan.IsListShown() != 0; }},
        {ID_DAY_ZOOM_IN, "zoom in with the list shown", false, nullptr, nullptr},
        {ID_DAY_SHOW_GRID, "as a grid", true, nullptr, [&] { return plan.IsListShown() == 0; }},
        {ID_DAY_ZOOM_OUT, "zoom out at the smallest zoom", false, nullptr, nullptr},
        {ID_DAY_ZOOM_IN, "zoom in", true, [&] { zoom = plan.GetGrid().GetZoomIndex(); },
         [&] { return plan.GetGrid().GetZoomIndex() == zoom + 1; }},
        {ID_DAY_ZOOM_OUT, "zoom out", true, [&] { zoom = plan.GetGrid().GetZoomIndex(); },
         [&] { return plan.GetGrid().GetZoomIndex() == zoom - 1; }},
        // 7 March 2024 is a Thursday: its unfinished entries go to the Friday, which the daily plan then shows.
        {ID_DAY_RESCHEDULE_TOMORROW, "unfinished to the next working day", true,
         [&] { before = entriesOn(today + 1); },
         [&] { return day() == today + 1 && entriesOn(today + 1) > before; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetFocus(TaskList());
        PumpPending();
        ASSERT_EQ(Doc().GetActiveView(), TaskList()) << "the task list is the active view";
        if (c.prepare)
            c.prepare();
        EXPECT_EQ(ChooseFromMenu(c.id), c.enabled) << (c.enabled ? "enabled" : "greyed");
        EXPECT_EQ(GetFocus(), TaskList()) << "the keys stay in the list";
        ExpectPanesShowTheSavedPlan(c.what);
        if (c.acted) {
            EXPECT_TRUE(c.acted()) << "the command acted";
        }
    }
    Screenshot(L"day-menu");
}

// ---- Plans opened over another -----------------------------------------------------------------------------

// A copy of the journey plan with other task names (so a row of the plan before is told apart even where the IDs
// are the same) remembering the given category.
std::function<void(std::string&)> SecondPlan(int rememberedCategory)
{
    return [rememberedCategory](std::string& plan) {
        for (const char* element : {"<TASK ID=", "<CATEGORY ID="}) {
            for (size_t at = plan.find(element); at != std::string::npos; at = plan.find(element, at + 1)) {
                size_t name = plan.find("NAME=\"", at) + 6;
                plan.insert(name, "Second: ");
            }
        }
        const std::string remembered = "SELECTEDCATEGORY=\"0\"";
        plan.replace(plan.find(remembered), remembered.size(),
                     "SELECTEDCATEGORY=\"" + std::to_string(rememberedCategory) + "\"");
    };
}

void SeedRecentList(const std::wstring& path)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Quorvelant\\Quorvelant\\Recent Document List", 0,
                              nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    DWORD count = 4;
    RegSetValueExW(key, L"DocumentCount", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count), sizeof(count));
    RegSetValueExW(key, L"Document1", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                   static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

// Another plan opened over one, by each way a plan is opened and with each kind of remembered category: every
// pane shows the new plan at once, nothing of the plan before is left, and Delete finds no row to act on.
TEST_F(Journey, APlanOpenedOverAnotherReplacesEveryPane)
{
    enum class Route { OpenDialog, RecentList, HandOver };
    struct Case {
        const char* what;
        Route route;
        int remembered;
    };
    const Case cases[] = {
        {"File > Open, the root remembered", Route::OpenDialog, 0},
        {"the recent list, a sub-category remembered", Route::RecentList, kWeb},
        {"a hand-over, a category remembered", Route::HandOver, kHome},
        {"File > Open, a category remembered that is gone", Route::OpenDialog, 99},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++number;
        std::wstring tag = std::to_wstring(number);
        std::wstring second = Fixture(L"JourneyPlan.qrv", (L"second-" + tag + L".qrv").c_str(), SecondPlan(c.remembered));
        SeedRecentList(second);
        Start(Fixture(L"JourneyPlan.qrv", (L"first-" + tag + L".qrv").c_str()));
        ClickCategory(kWork);
        ClickRow(kReport);
        ExpectPanesShowTheSavedPlan("the first plan");

        switch (c.route) {
        case Route::OpenDialog: {
            ModalDriver chooser([&](HWND dialog) {
                SendMessageW(dialog, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(second.c_str()));
                SendMessageW(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(second.c_str()));
                PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            });
            Command(ID_FILE_OPEN);
            EXPECT_TRUE(chooser.AllRan());
            break;
        }
        case Route::RecentList:
            Command(ID_FILE_MRU_FIRST + 1);
            break;
        case Route::HandOver: {
            COPYDATASTRUCT record{HandOver::kDataId, static_cast<DWORD>((second.size() + 1) * sizeof(wchar_t)),
                                  const_cast<wchar_t*>(second.c_str())};
            EXPECT_EQ(SendMessageW(Frame(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record)), 1);
            Command(0);
            break;
        }
        }
        EXPECT_EQ(testing_support::WindowText(Frame()), second + L" - Quorvelant");
        EXPECT_EQ(Doc().GetCurrentCategory(), c.remembered == 99 ? 0 : c.remembered);
        EXPECT_EQ(kit::ListView(TaskList()).SelectedCount(), 0) << "no row of the plan before stays selected";
        for (int id : RowIds())
            EXPECT_EQ(Cell(id, 0).rfind(L"Second: ", 0), 0u) << "a row of the plan before: " << id;
        ExpectPanesShowTheSavedPlan("the second plan");

        // Delete with the focus in the list: nothing is selected, so nothing is asked and nothing goes.
        SetFocus(TaskList());
        size_t rows = RowIds().size();
        Key(VK_DELETE);
        EXPECT_EQ(RowIds().size(), rows);
        Screenshot(L"second-" + tag);
        DestroyWindow(Frame());
        m_frame.reset();
    }
}

// A plan with a task ID that is not a number opened over another: the program refuses it with one box that names
// the file and the ID, and shows nothing of it; the plan before stays, every pane showing it as saved.
TEST_F(Journey, APlanWithANonNumericIdOpenedOverAnotherIsRefusedAndThePlanBeforeStays)
{
    std::wstring odd = Fixture(L"JourneyPlan.qrv", L"odd.qrv", [](std::string& plan) {
        SecondPlan(0)(plan);
        const std::string id = "TASK ID=\"15\"";
        plan.replace(plan.find(id), id.size(), "TASK ID=\"x15\"");
    });
    std::wstring first = Fixture();
    Start(first);
    ClickCategory(kWork);
    ClickRow(kReport);
    ExpectPanesShowTheSavedPlan("the first plan");
    std::vector<std::wstring> boxes;
    {
        ModalDriver driver([&](HWND dialog) {
            SendMessageW(dialog, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(odd.c_str()));
            SendMessageW(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(odd.c_str()));
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        });
        for (int i = 0; i < 3; ++i)
            driver.Then([&](HWND box) {
                boxes.push_back(testing_support::MessageBoxText(box));
                PressButton(box, IDOK);
            });
        Command(ID_FILE_OPEN);
        // Whatever reads the list next (its command states, the focus coming back) meets the same plan.
        SetFocus(Tree());
        SetFocus(TaskList());
        PumpFor(500);
    }
    ASSERT_EQ(boxes.size(), 1u) << "one failure, one box: " << testing::PrintToString(boxes);
    EXPECT_NE(boxes[0].find(L"x15"), std::wstring::npos) << "the box names the ID";
    EXPECT_EQ(boxes[0].find(L"Cannot open \"" + odd + L"\"."), 0u) << "and the file";
    EXPECT_EQ(testing_support::WindowText(Frame()), first + L" - Quorvelant");
    for (int id : RowIds())
        EXPECT_NE(Cell(id, 0).rfind(L"Second: ", 0), 0u) << "a row of the refused plan: " << id;
    ExpectPanesShowTheSavedPlan("the first plan, after the refused one");
    Screenshot(L"odd");
}

// XML from outside refused at each door into an open plan: File > Import of a file with a document type, Edit >
// Paste of an element with too many attributes, a plan with a task ID of "1e3" handed over by a second start. Each
// gives one box, leaves the plan unmarked, and the plan saved after it is the plan saved before it byte for byte
// (its stored tree state too), every pane showing it.
TEST_F(Journey, XmlRefusedAtImportPasteOrHandOverLeavesEveryPaneOnThePlan)
{
    std::wstring imported = m_folder + L"\\entity.xml";
    testing_support::WriteFileBytes(imported,
                                    "<!DOCTYPE ROOT [<!ENTITY secret SYSTEM \"file:///C:/windows/win.ini\">]>\n"
                                    "<ROOT><CATEGORY ID=\"1\" NAME=\"Leak\"><TASK ID=\"5\" NAME=\"&secret;\"/>"
                                    "</CATEGORY></ROOT>\n");
    std::wstring pasted = L"<ROOT><TASK ID=\"5\" NAME=\"Wide\"";
    for (int i = 0; i < 1100; ++i)
        pasted += L" A" + std::to_wstring(i) + L"=\"1\"";
    pasted += L"/></ROOT>";
    std::wstring handed = Fixture(L"JourneyPlan.qrv", L"handed.qrv", [](std::string& plan) {
        SecondPlan(0)(plan);
        const std::string id = "TASK ID=\"15\"";
        plan.replace(plan.find(id), id.size(), "TASK ID=\"1e3\"");
    });
    Options::SetRecentImportType(0);

    std::wstring first = Fixture();
    Start(first);
    ClickCategory(kWeb);
    ClickRow(kDesign);
    ExpectPanesShowTheSavedPlan("the plan");
    std::string saved = testing_support::ReadFileBytes(first);

    auto expectUnchanged = [&](const std::vector<std::wstring>& boxes, const std::wstring& heading,
                               const std::wstring& cause, const std::string& step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(boxes.size(), 1u) << "one refusal, one box: " << testing::PrintToString(boxes);
        EXPECT_EQ(boxes[0].find(heading), 0u) << testing::PrintToString(boxes[0]);
        EXPECT_NE(boxes[0].find(cause), std::wstring::npos) << testing::PrintToString(boxes[0]);
        EXPECT_FALSE(Doc().IsModified()) << "the refusal marked the plan changed";
        EXPECT_EQ(testing_support::WindowText(Frame()), first + L" - Quorvelant");
        EXPECT_EQ(Doc().GetCurrentCategory(), kWeb);
        ExpectPanesShowTheSavedPlan(step);
        EXPECT_EQ(testing_support::ReadFileBytes(first), saved) << "the plan saved after the refusal differs";
    };

    std::vector<std::wstring> boxes;
    auto recordBox = [&](HWND box) {
        boxes.push_back(testing_support::MessageBoxText(box));
        PressButton(box, IDOK);
    };
    {
        ModalDriver driver([&](HWND chooser) {
            SendMessageW(chooser, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(imported.c_str()));
            SendMessageW(chooser, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(imported.c_str()));
            PostMessageW(chooser, WM_COMMAND, IDOK, 0);
        });
        driver.Then(recordBox).Then(recordBox);
        Command(ID_FILE_IMPORT);
        PumpFor(300);
    }
    expectUnchanged(boxes, L"Cannot import \"" + imported + L"\".", L"document type declaration", "import refused");

    boxes.clear();
    // Put on the clipboard (as another copy of the program would), then a click on a row, which brings the
    // paste's state up to date (another row than the selected one: a click on that one would start renaming it).
    ASSERT_TRUE(Clipboard::SetText(pasted, Frame()));
    ClickRow(kForms);
    {
        ModalDriver driver(recordBox);
        driver.Then(recordBox);
        Key('V', {VK_CONTROL});
        PumpFor(300);
    }
    expectUnchanged(boxes, L"Cannot paste what the clipboard holds.",
                    L"has 1102 attributes; a plan's elements have at most 1000", "paste refused");

    boxes.clear();
    {
        ModalDriver driver(recordBox);
        driver.Then(recordBox);
        COPYDATASTRUCT record{HandOver::kDataId, static_cast<DWORD>((handed.size() + 1) * sizeof(wchar_t)),
                              const_cast<wchar_t*>(handed.c_str())};
        EXPECT_EQ(SendMessageW(Frame(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record)), 1);
        Command(0);
        PumpFor(300);
    }
    expectUnchanged(boxes, L"Cannot open \"" + handed + L"\".", L"1e3", "hand-over refused");
    for (int id : RowIds())
        EXPECT_NE(Cell(id, 0).rfind(L"Second: ", 0), 0u) << "a row of the refused plan: " << id;
    Screenshot(L"refused-doors");
}

// People added into a group, renamed in place and through their dialog, and deleted with their group in the
// People pane: after each step every pane shows the plan as saved, the people pane each person under its group
// with the name it has there. (The pane takes no drops: people are not moved.)
TEST_F(Journey, PeopleAddedRenamedAndDeletedShowInThePeoplePaneAsSaved)
{
    // The journey plan's people: the group "Team" (31) holds "ann" (32, shown by her full name); "bob" (33).
    constexpr int kTeam = 31;
    constexpr int kAnn = 32;
    constexpr int kBob = 33;
    Start(Fixture());
    HWND pane = Frame().GetPeople().m_hWnd;
    kit::TreeView people(pane);
    auto item = [&](int id) { return Frame().GetPeople().FindItemById(id); };
    auto selected = [&] {
        HTREEITEM at = people.Selection();
        return at ? static_cast<int>(people.ItemData(at)) : 0;
    };
    auto clickPerson = [&](int id) {
        HTREEITEM at = item(id);
        ASSERT_NE(at, nullptr) << "the pane shows " << id;
        people.EnsureVisible(at);
        RECT label = people.ItemRect(at, true).value_or(RECT{});
        Click(pane, POINT{(label.left + label.right) / 2, (label.top + label.bottom) / 2});
        ASSERT_EQ(selected(), id);
    };
    auto label = [&](int id) { return item(id) ? people.ItemText(item(id)) : std::wstring(); };

    clickPerson(kTeam);
    {
        ModalDriver dialog([](HWND d) {
            SetDlgItemTextW(d, IDC_PERSON_NAME, L"carol");
            SetDlgItemTextW(d, IDC_PERSON_FULL_NAME, L"Carol Cole");
            PressButton(d, IDOK);
        });
        Command(ID_TASK_ADD);
        EXPECT_TRUE(dialog.AllRan());
    }
    ASSERT_TRUE(PumpUntil([&] { return selected() != kTeam && selected() != 0; })) << "the new person is selected";
    const int carol = selected();
    EXPECT_EQ(people.ParentItem(item(carol)), item(kTeam));
    EXPECT_EQ(label(carol), L"Carol Cole");
    ExpectPanesShowTheSavedPlan("carol added to Team");

    clickPerson(kBob);
    HWND edit = reinterpret_cast<HWND>(SendMessageW(pane, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(item(kBob))));
    ASSERT_NE(edit, nullptr);
    PumpPending();
    SetWindowTextW(edit, L"robert");
    SetFocus(edit);
    Key(VK_RETURN);
    EXPECT_FALSE(Frame().GetPeople().IsRenaming());
    EXPECT_EQ(label(kBob), L"robert");
    ExpectPanesShowTheSavedPlan("bob renamed in place");

    clickPerson(carol);
    {
        ModalDriver dialog([](HWND d) {
            EXPECT_EQ(testing_support::WindowText(GetDlgItem(d, IDC_PERSON_NAME)), L"carol");
            SetDlgItemTextW(d, IDC_PERSON_FULL_NAME, L"Carol King");
            PressButton(d, IDOK);
        });
        Command(ID_TASK_EDIT);
        EXPECT_TRUE(dialog.AllRan());
    }
    EXPECT_EQ(label(carol), L"Carol King");
    ExpectPanesShowTheSavedPlan("carol renamed through her dialog");

    clickPerson(kTeam);
    {
        ModalDriver yes([](HWND box) { PressButton(box, IDYES); });
        Key(VK_DELETE);
        EXPECT_TRUE(yes.AllRan());
    }
    for (int gone : {kTeam, kAnn, carol})
        EXPECT_EQ(item(gone), nullptr) << gone;
    EXPECT_NE(item(kBob), nullptr);
    ExpectPanesShowTheSavedPlan("Team deleted with its people");
    Screenshot(L"people");
}

} // namespace
