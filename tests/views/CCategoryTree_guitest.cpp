// The category pane on the real main frame, over a plan of nested open and
// completed categories.
#include "core/Options.h"
#include "core/Resource.h"
#include "features/CategoryPicker.h"
#include "features/ImportExport.h"
#include "model/Category.h"
#include "model/FilterInfo.h"
#include "model/IdList.h"
#include "model/TaskCard.h"
#include "shell/DocumentUI.h"
#include "ui/CAtlDropSource.h"
#include "ui/CTreeDropTarget.h"
#include "ui/CTreeViewHandler.h"
#include "ui/Clipboard.h"
#include "support/Sandbox.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"
#include "tests/shell/MainFrameTestSupport.h"
#include "tests/document/HintRecorder.h"
#include "views/CBrowseForCategoryDialog.h"
#include "views/CCategoryDialog.h"
#include "views/CCategoryTree.h"
#include "views/CQuorvelantView.h"
#include <commctrl.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

using main_frame_test::MainFrame;
using main_frame_test::RecordingView;
using main_frame_test::SentMessageLog;
using testing_support::ModalDriver;
using testing_support::PumpPending;
using testing_support::PumpUntil;

namespace {

class CategoryTreeOnFrame : public MainFrame {
protected:
    void SetUp() override
    {
        MainFrame::SetUp();
        ASSERT_NE(frame, nullptr);
        doc = &frame->GetDocument();
        tree = &frame->GetCategoryTree();
        // The tree fills its root only after pending messages run, so the wait keeps the
        // categories added below from racing an empty tree that Item() could not search.
        ASSERT_TRUE(PumpUntil([&] {
            return kit::TreeView(*tree).Root() != nullptr;
        })) << "the new plan is shown";
        // Work > Project (open task) > Done stage (completed); Work > Archive
        // (completed, completed task); Home.
        work = AddCategory(0, L"Work", Category::Open);
        // Each ID returned becomes the parent of the next call, which builds the nesting Work >
        // Project > Done stage, with Archive as a second child of Work.
        project = AddCategory(work, L"Project", Category::Open);
        doneStage = AddCategory(project, L"Done stage", Category::Completed);
        archive = AddCategory(work, L"Archive", Category::Completed);
        home = AddCategory(0, L"Home", Category::Open);
        // AddTask moves the current category as a side effect, which is why the category is reset
        // to the root right after.
        openTask = AddTask(project, L"Write the plan", 0, 5.0);
        archivedTask = AddTask(archive, L"Old report", 2, 3.0);
        // Every test starts with the root current and every status shown, so completed categories
        // such as Archive and Done stage have items.
        doc->SetCurrentCategory(0);
        doc->SetStatusFilter(FilterInfo::AllStatuses);
        PumpPending();
    }
    // doc stays null when SetUp stopped at its first assertion, so the detach is skipped then;
    // tests that count hints attach log themselves.
    void TearDown() override
    {
        if (doc)
            doc->Detach(&log);
        MainFrame::TearDown();
    }

    // Returns the ID the document gave the new category. EXPECT is used rather than ASSERT because
    // gtest's ASSERT macros need a function returning void.
    int AddCategory(int parent, const wchar_t* name, int status)
    {
        Category category(name, L"", 45000.0, status);
        EXPECT_EQ(doc->AddCategory(parent, category), 1);
        return category.GetId();
    }
    // doc->AddTask is given no category, so the current category set just before decides where the
    // task goes; the current category is left there afterwards.
    int AddTask(int category, const wchar_t* name, int status, double estimation)
    {
        doc->SetCurrentCategory(category);
        TaskCard task(name, L"", estimation, 45000.0, 1, status, 0, 0, 1.0);
        EXPECT_EQ(doc->AddTask(task), 1);
        return task.GetId();
    }

    // The item of a category anywhere in the tree, without opening anything; null
    // when it is not shown.
    HTREEITEM Item(int id) const
    {
        // Searches the shown items depth first, a child before the next sibling. The root carries
        // 0 as its data, so Item(0) is the root item, as the drop test relies on.
        kit::TreeView view(*tree);
        // std::function is needed because a lambda cannot name itself to recurse.
        std::function<HTREEITEM(HTREEITEM)> walk = [&](HTREEITEM from) -> HTREEITEM {
            for (HTREEITEM item = from; item; item = view.NextSibling(item)) {
                if (static_cast<int>(view.ItemData(item)) == id)
                    return item;
                if (HTREEITEM found = walk(view.Child(item)))
                    return found;
            }
            return nullptr;
        };
        return walk(view.Root());
    }
    // Text of a category's item; the ID must be shown, since Item returns null otherwise.
    std::wstring Text(int id) const { return kit::TreeView(*tree).ItemText(Item(id)); }
    // Data of the selected item; 0 while the root is selected.
    int Selected() const { return CTreeViewHandler(*tree).GetSelectedData(); }
    // Asks the document rather than the tree, so it also finds categories the status filter hides.
    // It walks every branch from the root (0) and stops at the first match.
    bool Exists(int id)
    {
        std::vector<Category> all;
        std::function<bool(int)> walk = [&](int parent) {
            std::vector<Category> children;
            doc->GetSubCategories(parent, children);
            for (const Category& c : children)
                if (c.GetId() == id || walk(c.GetId()))
                    return true;
            return false;
        };
        return walk(0);
    }
    // The document's parent of a category: 0 for a top-level one, -1 when no category has the ID.
    // Because 0 is a real answer, a subtree's result counts only when it is at least 0.
    int ParentOf(int id)
    {
        std::function<int(int)> walk = [&](int parent) -> int {
            std::vector<Category> children;
            doc->GetSubCategories(parent, children);
            for (const Category& c : children) {
                if (c.GetId() == id)
                    return parent;
                int found = walk(c.GetId());
                if (found >= 0)
                    return found;
            }
            return -1;
        };
        return walk(0);
    }
    void Select(int id)
    {
        // The item must be shown; collapsed parents are not opened here.
        ASSERT_NE(Item(id), nullptr);
        kit::TreeView(*tree).Select(Item(id));
    }
    // The tree becomes the view the frame routes commands to.
    void MakeActive()
    {
        // Focus makes the frame treat the tree as the active view. The pump lets the focus
        // messages arrive before the check, so commands sent by Command() go to the tree.
        SetFocus(*tree);
        PumpPending();
        ASSERT_EQ(doc->GetActiveView(), static_cast<HWND>(*tree));
    }
    // A command as a menu would send it to the frame, with notification code 0; the frame passes
    // it on to the active view.
    void Command(UINT id) { SendMessageW(*frame, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    // A key as the loop would offer it to the frame's filter, then dispatched
    // when the filter left it.
    bool Key(HWND target, UINT vk, bool ctrl)
    {
        // Ctrl is written into the thread's keyboard state, so code that reads key states sees it
        // held during the key-down. It is cleared afterwards so that later keys do not inherit it.
        BYTE keys[256]{};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = ctrl ? 0x80 : 0;
        SetKeyboardState(keys);
        MSG msg{target, WM_KEYDOWN, vk, 0x00000001, GetTickCount(), {}};
        // The return value says whether the frame's filter took the key-down; only a key it left
        // is translated and dispatched here, as the message loop would.
        bool kept = frame->PreTranslateMessage(&msg) != 0;
        if (!kept) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // A matching key-up goes through the same filter, so the target sees a whole key press.
        MSG up{target, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001), GetTickCount(), {}};
        if (!frame->PreTranslateMessage(&up))
            DispatchMessageW(&up);
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
        PumpPending();
        return kept;
    }
    POINT ScreenPointOf(int id) const
    {
        // The rectangle covers the label text only (true). EXPECT is used because the function
        // returns a value. When the item has no rectangle, the point falls back to the client
        // origin.
        std::optional<RECT> text = kit::TreeView(*tree).ItemRect(Item(id), true);
        EXPECT_TRUE(text.has_value());
        // The centre of the text: a label spanning left 20 to right 80 and top 0 to bottom 16
        // gives the client point (50, 8) before conversion.
        POINT p{text ? (text->left + text->right) / 2 : 0, text ? (text->top + text->bottom) / 2 : 0};
        ClientToScreen(*tree, &p);
        return p;
    }
    POINT ClientPointOf(int id) const
    {
        // A round trip through screen coordinates, so the drop helpers get the same point in the
        // tree's client space.
        POINT p = ScreenPointOf(id);
        ScreenToClient(*tree, &p);
        return p;
    }
    // Opens the context menu at the category's item and chooses the command
    // inside the menu's loop.
    void ChooseFromContextMenu(int id, UINT command)
    {
        // The timer callback is a captureless lambda turned into a TIMERPROC, so it cannot
        // capture; these statics carry the command and the frame to it.
        static UINT s_command;
        static HWND s_frame;
        s_command = command;
        s_frame = *frame;
        // The timer fires inside the popup menu's own modal loop. It kills itself so it runs once,
        // sends the command as if it had been chosen, then ends the menu so that the
        // WM_CONTEXTMENU send returns.
        SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR timer, DWORD) {
            KillTimer(nullptr, timer);
            SendMessageW(s_frame, WM_COMMAND, MAKEWPARAM(s_command, 0), 0);
            EndMenu();
        });
        POINT at = ScreenPointOf(id);
        // A context menu at the item's screen centre, as a right-click there would open.
        SendMessageW(*tree, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(static_cast<HWND>(*tree)), MAKELPARAM(at.x, at.y));
        PumpPending();
    }
    // The states the tree reports, in its order.
    std::vector<CommandUIState> States()
    {
        // The log is created before UpdateUI so that it records the state messages the tree sends
        // to the frame, in the order they were sent.
        SentMessageLog states;
        tree->UpdateUI(1);
        std::vector<CommandUIState> found;
        for (const auto& e : states.To(*frame, UM_COMMAND_STATE))
            found.push_back(e.state);
        return found;
    }

    // Both point into the frame, which owns them; SetUp fills them, and TearDown uses doc only
    // when it was set.
    CQuorvelantDoc* doc = nullptr;
    CCategoryTree* tree = nullptr;
    // Records the document's hints once a test attaches it.
    HintRecorder log;
    // IDs of the plan built in SetUp; 0 stays the root's ID.
    int work = 0, project = 0, doneStage = 0, archive = 0, home = 0;
    int openTask = 0, archivedTask = 0;
};

} // namespace

TEST_F(CategoryTreeOnFrame, ShowsTheCategoriesTheStatusFilterLetThrough)
{
    // The root item stands for all categories and is always there, whatever the filter.
    EXPECT_EQ(kit::TreeView(*tree).ItemText(kit::TreeView(*tree).Root()), L"All Categories");
    EXPECT_EQ(CCategoryTree::GetInstance(), tree);
    // Open categories show under every filter. Completed ones show only under all statuses and
    // completed-only, which is why Work and Project stay shown even with completed-only.
    struct Case {
        int filter;
        bool completedShown;
    } cases[] = {{FilterInfo::AllStatuses, true},
                 {FilterInfo::ToDo, false},
                 {FilterInfo::NewOnly, false},
                 {FilterInfo::InProgressOnly, false},
                 {FilterInfo::CompletedOnly, true}};
    for (const Case& c : cases) {
        doc->SetStatusFilter(c.filter);
        PumpPending();
        EXPECT_NE(Item(work), nullptr) << c.filter;
        EXPECT_NE(Item(project), nullptr) << c.filter;
        EXPECT_NE(Item(home), nullptr) << c.filter;
        EXPECT_EQ(Item(archive) != nullptr, c.completedShown) << c.filter;
        EXPECT_EQ(Item(doneStage) != nullptr, c.completedShown) << c.filter;
    }
    // A hidden category hides its branch, open categories below it too.
    doc->SetStatusFilter(FilterInfo::AllStatuses);
    // Added while every status is shown, so it sits below the completed Archive.
    int below = AddCategory(archive, L"Open below completed", Category::Open);
    doc->SetStatusFilter(FilterInfo::ToDo);
    PumpPending();
    // The category is open, yet hidden, because its completed parent hides the whole branch under
    // the to-do filter.
    EXPECT_EQ(Item(below), nullptr);
    doc->SetStatusFilter(FilterInfo::AllStatuses);
    PumpPending();

    // Names in sorted order under their parent.
    kit::TreeView view(*tree);
    // Names are sorted under each parent: Home comes before Work at the top, and Archive before
    // Project under Work.
    EXPECT_EQ(view.ItemText(view.Child(view.Root())), L"Home");
    EXPECT_EQ(view.ItemText(view.Child(Item(work))), L"Archive");

    // Expanding both parents makes Done stage visible for the selection, the image check and the
    // screenshot.
    view.Expand(Item(work));
    view.Expand(Item(project));
    Select(doneStage);
    PumpPending();
    EXPECT_EQ(ImageList_GetImageCount(view.GetImageList()), 2) << "the closed and the open folder";
    // Image 0 shows a closed folder, and image 1, the selected one, an open folder.
    EXPECT_EQ(view.ItemImage(Item(doneStage)), std::make_pair(0, 1));
    testing_support::SaveScreenshot(*frame, L"frame");
    testing_support::SaveScreenshot(*tree, L"nested");
}

TEST_F(CategoryTreeOnFrame, ASelectionSetsTheCurrentCategoryOnceAndStoresTheState)
{
    // Clearing the change mark first lets IsModified below show that the selection itself was
    // written into the plan.
    doc->SetModified(0);
    // Counting starts only from here, so the plan built in SetUp adds no hints.
    doc->Attach(&log);
    Select(project);
    EXPECT_EQ(doc->GetCurrentCategory(), project);
    EXPECT_EQ(log.Count(HintCategorySelected), 1) << "the list refills once";
    EXPECT_EQ(doc->GetSelectedCategory(), project) << "the tree state is stored";
    EXPECT_TRUE(doc->IsModified());

    // A rebuild keeps the selection; the category's tasks may have changed with what it answered, so the list
    // hears of the category once again and shows them.
    log.hints.clear();
    // A refresh with no sender rebuilds the tree, which must find the same selection again.
    doc->Notify(nullptr, HintRefreshAll);
    EXPECT_EQ(Selected(), project);
    EXPECT_EQ(doc->GetCurrentCategory(), project);
    EXPECT_EQ(log.Count(HintCategorySelected), 1);
    EXPECT_EQ(log.Count(HintSaveViewState), 0) << "the rebuild's own selections and expansions stay silent";

    // Gone: its parent; the parent gone too: the root; each time the list hears
    // of it once.
    Select(doneStage);
    // Deleting the selected Done stage makes the rebuild fall back to its parent, Project.
    doc->DeleteCategory(doneStage);
    log.hints.clear();
    doc->Notify(nullptr, HintRefreshAll);
    EXPECT_EQ(Selected(), project);
    EXPECT_EQ(doc->GetCurrentCategory(), project);
    EXPECT_EQ(log.Count(HintCategorySelected), 1);
    // Deleting Work also removes Project under it, so the fallback climbs to the root, 0.
    doc->DeleteCategory(work);
    log.hints.clear();
    doc->Notify(nullptr, HintRefreshAll);
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(doc->GetCurrentCategory(), 0);
    EXPECT_EQ(log.Count(HintCategorySelected), 1);

    // A positive hint selects that category.
    doc->Notify(nullptr, home);
    EXPECT_EQ(Selected(), home);
}

// A general change that left the categories as they are (a task was edited) keeps the tree's items: a mark a
// rebuild would drop stays. A change to what the tree shows (a name, a category the filter now hides) rebuilds it.
TEST_F(CategoryTreeOnFrame, AGeneralChangeRebuildsOnlyWhenTheCategoriesShownChanged)
{
    Select(project);
    kit::TreeView view(*tree);
    // The bold state lives on the item itself, so a mark that survives proves the item was not
    // recreated.
    auto mark = [&](int id) { view.SetItemState(Item(id), TVIS_BOLD, TVIS_BOLD); };
    auto marked = [&](int id) { return view.ItemState(Item(id), TVIS_BOLD) != 0; };
    mark(home);
    TaskCard task;
    ASSERT_EQ(doc->GetTask(openTask, task, 0), 1);
    task.SetName(L"Write the plan again");
    // Only a task changes here, not a category, so the refresh must not rebuild the tree.
    doc->UpdateTask(task);
    doc->Notify(nullptr, HintRefreshAll);
    EXPECT_TRUE(marked(home)) << "the same items";
    EXPECT_EQ(Selected(), project);
    EXPECT_TRUE(view.IsExpanded(Item(work)));

    Category category;
    ASSERT_EQ(doc->GetCategory(home, category), 1);
    category.SetName(L"House");
    // A new name changes what the tree shows, so the refresh rebuilds it and the mark is lost.
    doc->UpdateCategory(category);
    doc->Notify(nullptr, HintRefreshAll);
    EXPECT_FALSE(marked(home)) << "made again";
    EXPECT_EQ(Text(home), L"House");
    EXPECT_EQ(Selected(), project);

    mark(home);
    // The filter change takes effect at the following refresh, which rebuilds without the
    // completed Archive.
    doc->SetStatusFilter(FilterInfo::ToDo);
    doc->Notify(nullptr, HintRefreshAll);
    EXPECT_EQ(Item(archive), nullptr) << "the completed category is hidden";
    EXPECT_FALSE(marked(home));
}

TEST_F(CategoryTreeOnFrame, ExpandedAndSelectedCategoriesSurviveSaveAndReload)
{
    kit::TreeView view(*tree);
    view.Expand(Item(work));
    view.Expand(Item(project));
    Select(doneStage);
    // The plan is saved under a fresh folder, so the reopen reads exactly this state.
    std::wstring path = testing_support::MakeTempFolder(L"category-tree") + L"\\state.qrv";
    doc->SetPathName(path);
    ASSERT_EQ(doc->DoSave(), 1);
    doc->Notify(nullptr, HintRefreshAll);
    // Collapsing and selecting Home makes the shown state differ from the saved one, so the checks
    // after the reopen prove it was restored from the file.
    view.Collapse(Item(project));
    view.Collapse(Item(work));
    Select(home);
    ASSERT_EQ(doc->OpenDocument(path), 1);
    PumpPending();
    EXPECT_EQ(Selected(), doneStage);
    EXPECT_EQ(doc->GetCurrentCategory(), doneStage);
    EXPECT_TRUE(view.IsExpanded(Item(work)));
    EXPECT_TRUE(view.IsExpanded(Item(project)));
    // The restored selection and expansions are applied without setting the change mark.
    EXPECT_FALSE(doc->IsModified()) << "showing a loaded plan changes nothing in it";
}

TEST_F(CategoryTreeOnFrame, CommandStatesFollowTheCurrentItemAndTheClipboard)
{
    // The ten commands in the order the tree reports them; the check below compares index by
    // index.
    const UINT order[] = {ID_TASK_DELETE, ID_TASK_EDIT,  ID_TASK_ADD,    ID_TASK_COMPLETE, ID_EDIT_COPY,
                          ID_EDIT_CUT,    ID_EDIT_PASTE, ID_FILE_EXPORT, ID_FILE_IMPORT,   ID_TASK_REBASE_ESTIMATE};
    // Returns the first record for the command; a command with no record fails the test rather
    // than counting as off.
    auto enabled = [&](const std::vector<CommandUIState>& states, UINT id) {
        for (const CommandUIState& s : states)
            if (static_cast<UINT>(s.commandId) == id)
                return s.enabled != 0;
        ADD_FAILURE() << "no state for " << id;
        return false;
    };
    // Emptying the clipboard makes sure paste starts disabled until a category is copied.
    OpenClipboard(*frame);
    EmptyClipboard();
    CloseClipboard();

    kit::TreeView(*tree).Select(kit::TreeView(*tree).Root());
    std::vector<CommandUIState> root = States();
    ASSERT_EQ(root.size(), 10u);
    for (size_t i = 0; i < root.size(); ++i)
        EXPECT_EQ(static_cast<UINT>(root[i].commandId), order[i]) << "the order of the records";
    // With the root selected, only Add and Import are on; every command that acts on one category
    // is off.
    for (UINT id : {ID_TASK_DELETE, ID_TASK_EDIT, ID_TASK_COMPLETE, ID_EDIT_COPY, ID_EDIT_CUT, ID_FILE_EXPORT,
                    ID_TASK_REBASE_ESTIMATE, ID_EDIT_PASTE})
        EXPECT_FALSE(enabled(root, id)) << "root, " << id;
    for (UINT id : {ID_TASK_ADD, ID_FILE_IMPORT})
        EXPECT_TRUE(enabled(root, id)) << "root, " << id;

    Select(project);
    std::vector<CommandUIState> withOpenTask = States();
    // Project holds an open task, so Complete is off for it.
    EXPECT_FALSE(enabled(withOpenTask, ID_TASK_COMPLETE)) << "an open task keeps it open";
    EXPECT_TRUE(enabled(withOpenTask, ID_TASK_DELETE));
    EXPECT_TRUE(enabled(withOpenTask, ID_FILE_EXPORT));

    Select(archive);
    std::vector<CommandUIState> completed = States();
    EXPECT_TRUE(enabled(completed, ID_TASK_COMPLETE));
    for (const CommandUIState& s : completed) {
        // The completed Archive has Complete both enabled and checked, with check equal to 1.
        if (static_cast<UINT>(s.commandId) == ID_TASK_COMPLETE) {
            EXPECT_EQ(s.check, 1) << "checked for a completed category";
        }
    }

    // Copy goes to the active view, so the tree must be active for the copy to reach the
    // clipboard.
    MakeActive();
    Command(ID_EDIT_COPY);
    EXPECT_TRUE(enabled(States(), ID_EDIT_PASTE)) << "with a copied category on the clipboard";

    // UpdateUI(0) makes the tree report every one of its commands as disabled and unchecked.
    SentMessageLog off;
    tree->UpdateUI(0);
    for (const auto& e : off.To(*frame, UM_COMMAND_STATE))
        EXPECT_FALSE(e.state.enabled || e.state.check) << e.state.commandId;
}

TEST_F(CategoryTreeOnFrame, TheRootIsNeverDeletedRenamedEditedCutCompletedExportedOrRebased)
{
    kit::TreeView view(*tree);
    HTREEITEM root = view.Root();
    view.Select(root);
    MakeActive();
    // The root is made current explicitly, so none of the handlers below find another category to
    // act on.
    doc->SetCurrentCategory(0);
    // Message and save-dialog counts taken now are compared at the end: any question or export
    // would raise them.
    int answersBefore = static_cast<int>(ui.messages.size());
    int saveDialogs = ui.saveDialogs;
    double originalBefore = 0;
    {
        TaskCard task;
        ASSERT_EQ(doc->GetTask(openTask, task, 1), 1);
        task.SetEstimation(9.0);
        doc->UpdateTask(task);
        originalBefore = task.GetOriginalEstimation();
    }
    // By menu command, by shortcut through the frame, and by the handlers
    // themselves; no dialog may open.
    ModalDriver noDialog([](HWND dialog) {
        ADD_FAILURE() << "a dialog opened for the root";
        testing_support::PressButton(dialog, IDCANCEL);
    });
    // Each command is tried three ways: through the frame as a menu command, as a shortcut key
    // through the frame's filter, and by calling the tree's handler directly.
    for (UINT id :
         {ID_TASK_DELETE, ID_TASK_EDIT, ID_EDIT_CUT, ID_TASK_COMPLETE, ID_FILE_EXPORT, ID_TASK_REBASE_ESTIMATE})
        Command(id);
    Key(*tree, VK_DELETE, false);
    Key(*tree, 'X', true);
    Key(*tree, 'E', true);
    Key(*tree, 'B', true);
    tree->OnDeleteCategory();
    tree->OnEditCategory();
    tree->OnCut();
    tree->OnComplete();
    tree->OnExport();
    tree->OnRebaseEstimate();
    PumpPending();
    EXPECT_EQ(view.Root(), root);
    EXPECT_EQ(view.ItemText(root), L"All Categories");
    EXPECT_TRUE(Exists(work) && Exists(home) && Exists(project));
    EXPECT_EQ(static_cast<int>(ui.messages.size()), answersBefore) << "nothing asked";
    EXPECT_EQ(ui.saveDialogs, saveDialogs) << "nothing exported";
    EXPECT_EQ(testing_support::FindOpenDialog(), nullptr);
    TaskCard after;
    ASSERT_EQ(doc->GetTask(openTask, after, 1), 1);
    EXPECT_EQ(after.GetOriginalEstimation(), originalBefore) << "no estimation rebased";

    // Renaming the root is refused.
    view.EditLabel(root);
    PumpPending();
    EXPECT_FALSE(tree->IsLabelEditing());
    EXPECT_FALSE(view.EditControl().IsWindow());
}

TEST_F(CategoryTreeOnFrame, AddOnTheRootAddsATopLevelCategoryAndSelectsIt)
{
    // With the root selected, Add makes a new top-level category instead of a child.
    kit::TreeView(*tree).Select(kit::TreeView(*tree).Root());
    MakeActive();
    // The driver answers the category dialog with a name and OK.
    ModalDriver driver([](HWND dialog) {
        SetDlgItemTextW(dialog, IDC_CATEGORY_NAME, L"Garden");
        testing_support::PressButton(dialog, IDOK);
    });
    Command(ID_TASK_ADD);
    EXPECT_TRUE(driver.AllRan());
    PumpPending();
    std::vector<Category> top;
    doc->GetSubCategories(0, top);
    int garden = 0;
    // The new category is found by its name among the top-level ones, because its ID is not
    // returned.
    for (const Category& c : top)
        if (c.GetName() == L"Garden")
            garden = c.GetId();
    ASSERT_NE(garden, 0);
    EXPECT_EQ(Selected(), garden);
    EXPECT_EQ(doc->GetCurrentCategory(), garden);
}

TEST_F(CategoryTreeOnFrame, CompleteIsRefusedWithAnOpenTaskAndTheFilterThenHidesTheCategory)
{
    Select(project);
    MakeActive();
    // Called directly on the tree; Project keeps an open task, so the status must stay Open.
    tree->OnComplete();
    Category category;
    ASSERT_EQ(doc->GetCategory(project, category), 1);
    EXPECT_EQ(category.GetStatus(), Category::Open) << "an open task keeps it open";

    // Under the to-do filter, completing Home makes the next rebuild drop its item, while Work
    // stays shown.
    doc->SetStatusFilter(FilterInfo::ToDo);
    PumpPending();
    Select(home);
    Command(ID_TASK_COMPLETE);
    ASSERT_EQ(doc->GetCategory(home, category), 1);
    EXPECT_EQ(category.GetStatus(), Category::Completed);
    EXPECT_EQ(Item(home), nullptr) << "the to-do filter no longer shows it";
    EXPECT_NE(Item(work), nullptr);
}

TEST_F(CategoryTreeOnFrame, RightClickCommandsActOnTheRightClickedCategoryWhileTheRootIsSelected)
{
    kit::TreeView view(*tree);
    view.Expand(Item(work));
    view.Select(view.Root());
    PumpPending();
    {
        TaskCard task;
        ASSERT_EQ(doc->GetTask(openTask, task, 1), 1);
        task.SetEstimation(9.0);
        doc->UpdateTask(task);
        TaskCard archived;
        ASSERT_EQ(doc->GetTask(archivedTask, archived, 1), 1);
        archived.SetEstimation(7.0);
        doc->UpdateTask(archived);
    }
    // The root stays selected while the menu acts on Project, so the command has to follow the
    // right-clicked item, not the selection.
    ChooseFromContextMenu(project, ID_TASK_REBASE_ESTIMATE);
    TaskCard rebased, untouched;
    ASSERT_EQ(doc->GetTask(openTask, rebased, 1), 1);
    ASSERT_EQ(doc->GetTask(archivedTask, untouched, 1), 1);
    EXPECT_EQ(rebased.GetOriginalEstimation(), 9.0) << "the right-clicked category's task";
    EXPECT_EQ(untouched.GetOriginalEstimation(), 1.0) << "no other task";

    // Cutting Home removes it from the plan and the tree, and puts text naming it on the
    // clipboard.
    ChooseFromContextMenu(home, ID_EDIT_CUT);
    EXPECT_FALSE(Exists(home));
    EXPECT_EQ(Item(home), nullptr);
    EXPECT_TRUE(Exists(work));
    EXPECT_NE(Clipboard::GetText(*frame).find(L"Home"), std::wstring::npos);
    EXPECT_EQ(Selected(), 0) << "the root stays selected";
    // While the menu runs, the right-clicked item is the tree's current item; afterwards that
    // returns to the selected root.
    EXPECT_EQ(tree->GetCurrentItem(), view.Root()) << "and current once the menu is gone";

    // Shift+F10 opens the menu at the selected item.
    Select(work);
    MakeActive();
    // Shift is held through the keyboard state because the key message carries only F10.
    BYTE keys[256]{};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    SentMessageLog menus;
    // The menu is closed after 200 ms, so the send below returns; the log counts one popup request
    // sent to the frame.
    testing_support::CloseMenuAfter(200);
    SendMessageW(*tree, WM_SYSKEYDOWN, VK_F10, 0x20000001);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(menus.To(*frame, UM_TRACK_POPUP).size(), 1u);
}

TEST_F(CategoryTreeOnFrame, CutKeepsTheCategoryWhileTheClipboardIsHeldOpen)
{
    Select(home);
    MakeActive();
    // Another thread's window holds the clipboard open while the cut runs.
    {
        // The holder keeps the clipboard open for as long as this block lasts.
        testing_support::ClipboardHolder holder;
        EXPECT_TRUE(holder.Holding());
        Command(ID_EDIT_CUT);
    }
    // Home stays in the plan and in the tree when the cut could not place its copy on the
    // clipboard.
    EXPECT_TRUE(Exists(home));
    EXPECT_NE(Item(home), nullptr);
}

TEST_F(CategoryTreeOnFrame, RenameCommitsRevertsOnFailureAndKeepsTheKeysInTheEdit)
{
    kit::TreeView view(*tree);
    Select(home);
    MakeActive();
    kit::Window edit = view.EditLabel(Item(home));
    ASSERT_TRUE(edit.IsWindow());
    EXPECT_TRUE(tree->IsLabelEditing());
    // Ending the edit now commits the typed text; the document and the tree must both read House
    // afterwards.
    SetWindowTextW(edit, L"House");
    view.EndEditLabelNow();
    PumpPending();
    Category renamed;
    ASSERT_EQ(doc->GetCategory(home, renamed), 1);
    EXPECT_EQ(renamed.GetName(), L"House");
    EXPECT_EQ(Text(home), L"House");
    EXPECT_FALSE(tree->IsLabelEditing());

    // Keys typed while the edit is open never reach the frame's shortcuts.
    Command(ID_EDIT_COPY);
    std::vector<Category> before;
    doc->GetSubCategories(0, before);
    edit = view.EditLabel(Item(home));
    ASSERT_TRUE(edit.IsWindow());
    // The number of boxes shown so far; a delete question would raise it.
    size_t asked = ui.messages.size();
    // Each key must be kept by the frame's filter while the label edit is open, so the shortcuts
    // for delete, cut and paste never run.
    EXPECT_TRUE(Key(edit, VK_DELETE, false));
    EXPECT_TRUE(Key(edit, 'X', true));
    EXPECT_TRUE(Key(edit, 'V', true));
    std::vector<Category> after;
    doc->GetSubCategories(0, after);
    EXPECT_EQ(after.size(), before.size()) << "nothing pasted";
    EXPECT_TRUE(Exists(home)) << "nothing cut or deleted";
    EXPECT_EQ(ui.messages.size(), asked) << "no delete question";
    EXPECT_TRUE(tree->IsLabelEditing());
    // Cancelling drops the edit's text, so the label keeps House.
    view.CancelEditLabel();
    PumpPending();
    EXPECT_EQ(Text(home), L"House");

    // A rebuild ends an open rename first.
    edit = view.EditLabel(Item(home));
    ASSERT_TRUE(edit.IsWindow());
    // A rebuild while the label is being edited must close the edit first.
    doc->Notify(nullptr, HintRefreshAll);
    EXPECT_FALSE(tree->IsLabelEditing());
    EXPECT_FALSE(view.EditControl().IsWindow());

    // The store refuses: the label goes back.
    doc->GetDataManager().DeleteCategory(home);
    edit = view.EditLabel(Item(home));
    ASSERT_TRUE(edit.IsWindow());
    SetWindowTextW(edit, L"Cottage");
    view.EndEditLabelNow();
    PumpPending();
    EXPECT_EQ(Text(home), L"House");
}

TEST_F(CategoryTreeOnFrame, DropsMoveTasksAndOneCategoryWhereverCtrlIs)
{
    kit::TreeView view(*tree);
    view.Expand(Item(work));
    PumpPending();
    // The COM target is reference counted: AddRef here and Release at the end own it for the whole
    // test.
    auto* target = new XDropTarget(*tree, tree);
    target->AddRef();
    // Plays one pass of a drag over the tree with the data, ending at a client
    // point.
    auto drop = [&](IdList list, POINT client, DWORD keys) {
        POINT screen = client;
        ClientToScreen(*tree, &screen);
        DWORD result = DROPEFFECT_NONE;
        bool dropped = false;
        auto previous = CAtlDropSource::SetDragLoopFunction([&](IDataObject* data, IDropSource*, DWORD, DWORD* effect) {
            DWORD allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE;
            target->DragEnter(data, keys, POINTL{screen.x, screen.y}, &allowed);
            allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE;
            target->DragOver(keys, POINTL{screen.x, screen.y}, &allowed);
            allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE;
            target->Drop(data, keys, POINTL{screen.x, screen.y}, &allowed);
            result = allowed;
            dropped = true;
            *effect = allowed;
            return DRAGDROP_S_DROP;
        });
        // Starts the drag with a data object that holds the ID list in the program's clipboard
        // format.
        CAtlDropSource::RunPosted(
            reinterpret_cast<WPARAM>(CAtlDropSource::Make(Clipboard::GetFormat(), list.ToGlobal())));
        // The previous loop is put back, so later drags are not affected.
        CAtlDropSource::SetDragLoopFunction(std::move(previous));
        EXPECT_TRUE(dropped);
        PumpPending();
        return result;
    };

    // Point 0 is the root item, so the task leaves Project for no category at all.
    drop(IdList(IdList::Tasks, {openTask}), ClientPointOf(0), 0);
    EXPECT_EQ(doc->GetTaskCategory(openTask), 0) << "tasks dropped on the root are under no category";

    // Ctrl usually asks for a copy in a drag, but here Home is still moved under Project. The top
    // level then holds only Work, a count of 1.
    drop(IdList(IdList::Categories, {home}), ClientPointOf(project), MK_CONTROL);
    EXPECT_EQ(ParentOf(home), project) << "Ctrl held still moves";
    std::vector<Category> top;
    doc->GetSubCategories(0, top);
    EXPECT_EQ(top.size(), 1u) << "no copy left behind";

    RECT client{};
    GetClientRect(*tree, &client);
    // A point near the bottom middle of the client area, below the items, which hits no item, so
    // Archive stays under Work.
    drop(IdList(IdList::Categories, {archive}), POINT{client.right / 2, client.bottom - 20}, 0);
    EXPECT_EQ(ParentOf(archive), work) << "dropped on no item: nothing";
    EXPECT_EQ(view.DropHighlight(), nullptr) << "the highlight goes with the drop";
    target->Release();
}

TEST_F(CategoryTreeOnFrame, ADragRestingOnAnItemOpensItAndTheNextOne)
{
    kit::TreeView view(*tree);
    view.Collapse(Item(work));
    PumpPending();
    POINT onWork = ClientPointOf(work);
    // Hovering a drag over Work highlights it and arms the timer for expanding it.
    tree->OnDragOver(onWork.x, onWork.y);
    EXPECT_EQ(view.DropHighlight(), Item(work));
    EXPECT_TRUE(tree->IsAutoExpandArmed());
    // The timer message is sent directly rather than waited for; it expands the highlighted item.
    SendMessageW(*tree, WM_TIMER, IDT_AUTO_EXPAND, 0);
    EXPECT_TRUE(view.IsExpanded(Item(work)));
    POINT onProject = ClientPointOf(project);
    // Moving onto Project moves the highlight and arms the timer again, so a second tick opens
    // Project as well.
    tree->OnDragOver(onProject.x, onProject.y);
    EXPECT_EQ(view.DropHighlight(), Item(project));
    SendMessageW(*tree, WM_TIMER, IDT_AUTO_EXPAND, 0);
    EXPECT_TRUE(view.IsExpanded(Item(project))) << "and again every 1.8 s";
    // Leaving the tree disarms the timer and removes the highlight.
    tree->OnDragLeave();
    EXPECT_FALSE(tree->IsAutoExpandArmed());
    EXPECT_EQ(view.DropHighlight(), nullptr);
}

// ---- The dialogs
// ---------------------------------------------------------------------------------------------------

TEST_F(CategoryTreeOnFrame, TheCategoryDialogEnablesOKOnlyForANameAndKeepsATooLongOneOpen)
{
    Select(home);
    MakeActive();
    Category original;
    ASSERT_EQ(doc->GetCategory(home, original), 1);
    bool stayedOpen = false;
    std::wstring said;
    {
        ModalDriver driver([&](HWND dialog) {
            HWND ok = GetDlgItem(dialog, IDOK);
            struct Case {
                const wchar_t* text;
                bool enabled;
            } cases[] = {{L"", false}, {L"   ", false}, {L"\t \t", false}, {L" a ", true}, {L"Home", true}};
            for (const Case& c : cases) {
                SetDlgItemTextW(dialog, IDC_CATEGORY_NAME, c.text);
                EXPECT_EQ(IsWindowEnabled(ok) != 0, c.enabled) << "'" << testing_support::WindowText(ok).size() << "'";
            }
            // Home holds no open task, so the Completed box can be used.
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_CATEGORY_COMPLETED))) << "no open task in Home";
            testing_support::SaveScreenshot(dialog, L"category");
            // 101 characters, one over the limit of 100, and Completed checked, so the OK click
            // below has changes to refuse.
            SetDlgItemTextW(dialog, IDC_CATEGORY_NAME, std::wstring(101, L'n').c_str());
            CheckDlgButton(dialog, IDC_CATEGORY_COMPLETED, BST_CHECKED);
            // The click opens a message box; the driver's second step handles that box before this
            // send returns. The dialog must still be open afterwards, with the focus back on the
            // name.
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
            stayedOpen = IsWindow(dialog) && IsWindowVisible(dialog);
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_CATEGORY_NAME)) << "the name takes the focus";
            // Cancel, so neither the long name nor the Completed check is saved, as the checks
            // after the block confirm.
            testing_support::PressButton(dialog, IDCANCEL);
        });
        // OK says why, in a box over the dialog.
        driver.Then([&](HWND box) {
            said = testing_support::MessageBoxText(box);
            testing_support::PressButton(box, IDOK);
        });
        Command(ID_TASK_EDIT);
        EXPECT_TRUE(driver.AllRan());
    }
    EXPECT_TRUE(stayedOpen) << "101 characters keep the dialog open";
    EXPECT_EQ(said, L"Name: enter at most 100 characters.");
    Category after;
    ASSERT_EQ(doc->GetCategory(home, after), 1);
    EXPECT_EQ(after.GetName(), original.GetName());
    EXPECT_EQ(after.GetStatus(), original.GetStatus());

    // A category with an open task: the box disabled and unchecked; saving leaves
    // it open.
    Select(project);
    MakeActive();
    // Project holds an open task: the Completed box is disabled and unchecked, and saving changes
    // only the name.
    ModalDriver second([&](HWND dialog) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_CATEGORY_COMPLETED)));
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_CATEGORY_COMPLETED), 0u);
        SetDlgItemTextW(dialog, IDC_CATEGORY_NAME, L"Project X");
        testing_support::PressButton(dialog, IDOK);
    });
    Command(ID_TASK_EDIT);
    EXPECT_TRUE(second.AllRan());
    ASSERT_EQ(doc->GetCategory(project, after), 1);
    EXPECT_EQ(after.GetName(), L"Project X");
    EXPECT_EQ(after.GetStatus(), Category::Open);
    EXPECT_EQ(Text(project), L"Project X");
}

TEST_F(CategoryTreeOnFrame, TheDeadlineShowsTheLongOrShortDateTheUserChose)
{
    // The option is global, so its value is saved here and put back after both rounds.
    int previous = Options::GetIsLongDateFormat();
    for (int longDate : {0, 1}) {
        Options::SetIsLongDateFormat(longDate);
        CCategoryDialog dialog;
        dialog.name = L"Dates";
        dialog.deadline = DateTime(2024, 3, 10, 0, 0, 0);
        LONG_PTR style = 0;
        ModalDriver driver([&](HWND d) {
            // The picker's style shows which date format the dialog chose from the option.
            style = GetWindowLongPtrW(GetDlgItem(d, IDC_CATEGORY_DEADLINE), GWL_STYLE);
            testing_support::SaveScreenshot(d, longDate ? L"long" : L"short");
            testing_support::PressButton(d, IDOK);
        });
        EXPECT_EQ(dialog.DoModal(*frame), IDOK);
        EXPECT_EQ((style & DTS_LONGDATEFORMAT) != 0, longDate == 1) << longDate;
        // Only the date part is compared, so OK keeps the day that was set.
        EXPECT_EQ(dialog.deadline.GetDatePart(), DateTime(2024, 3, 10, 0, 0, 0).GetDatePart());
        EXPECT_EQ(dialog.status, 0) << "the box stays off unless allowed";
    }
    Options::SetIsLongDateFormat(previous);
}

// A control's rectangle in the dialog's client coordinates.
RECT PlaceIn(HWND dialog, HWND control)
{
    // GetWindowRect gives screen coordinates. MapWindowPoints with a null source converts the two
    // corners to the dialog's client space, since a RECT lies in memory as two POINTs.
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The static text of the dialog that reads the text.
HWND LabelReading(HWND dialog, const std::wstring& text)
{
    // Walks the dialog's direct children in z-order and returns the first Static whose text
    // matches exactly.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (testing_support::ClassNameOf(child) == L"Static" && testing_support::WindowText(child) == text)
            return child;
    }
    return nullptr;
}

TEST_F(CategoryTreeOnFrame, AWiderAndTallerCategoryDialogMovesTheDeadlineWithItsLabelAndGrowsTheDescription)
{
    CCategoryDialog dialog;
    dialog.name = L"Sizes";
    ModalDriver driver([&](HWND d) {
        // Translated when a language is loaded, else as the resource has it.
        std::wstring deadlineText = Resource::Translate(L"Deadline").c_str();
        // When no translation is loaded, the label's own text is searched for instead.
        HWND label = LabelReading(d, deadlineText.empty() ? L"Deadline" : deadlineText);
        ASSERT_NE(label, nullptr);
        auto place = [&](int id) { return PlaceIn(d, GetDlgItem(d, id)); };
        RECT window{};
        GetWindowRect(d, &window);
        RECT description = place(IDC_CATEGORY_DESCRIPTION), name = place(IDC_CATEGORY_NAME),
             picker = place(IDC_CATEGORY_DEADLINE), completed = place(IDC_CATEGORY_COMPLETED), ok = place(IDOK),
             deadlineLabel = PlaceIn(d, label);
        // The dialog grows by 100 pixels in width and 60 in height; each control moves or
        // stretches by exactly those amounts.
        SetWindowPos(d, nullptr, 0, 0, window.right - window.left + 100, window.bottom - window.top + 60,
                     SWP_NOMOVE | SWP_NOZORDER);
        EXPECT_EQ(place(IDC_CATEGORY_NAME).right, name.right + 100);
        EXPECT_EQ(place(IDC_CATEGORY_DESCRIPTION).right, description.right + 100);
        EXPECT_EQ(place(IDC_CATEGORY_DESCRIPTION).bottom, description.bottom + 60);
        RECT pickerAfter = place(IDC_CATEGORY_DEADLINE);
        // The picker is anchored right and bottom: a left edge at 200 would end at 300, with the
        // width unchanged.
        EXPECT_EQ(pickerAfter.left, picker.left + 100) << "the picker moves right";
        EXPECT_EQ(pickerAfter.right - pickerAfter.left, picker.right - picker.left) << "and keeps its width";
        EXPECT_EQ(pickerAfter.top, picker.top + 60);
        RECT labelAfter = PlaceIn(d, label);
        // The label follows the picker down only; its left edge stays where it was.
        EXPECT_EQ(labelAfter.top, deadlineLabel.top + 60) << "the label goes down with its picker";
        EXPECT_EQ(labelAfter.left, deadlineLabel.left);
        EXPECT_EQ(place(IDC_CATEGORY_COMPLETED).top, completed.top + 60);
        EXPECT_EQ(place(IDC_CATEGORY_COMPLETED).left, completed.left);
        // OK moves right and down by the full growth, so it stays in the corner.
        EXPECT_EQ(place(IDOK).left, ok.left + 100);
        EXPECT_EQ(place(IDOK).top, ok.top + 60);
        testing_support::SaveScreenshot(d, L"grown");
        testing_support::PressButton(d, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(*frame), IDCANCEL);
}

TEST_F(CategoryTreeOnFrame, FindNextGoesThroughATaskDirectlyUnderTheRootWithTheRootSelected)
{
    // A task placed directly under the root (category 0).
    int topTask = AddTask(0, L"A plan at the top", 0, 1.0);
    // The root's list shows every task under the deadline and priority filters: none of them.
    doc->SetDeadlineFilter(0);
    doc->SetPriorityFilter(0);
    doc->SetCurrentCategory(0);
    doc->Notify(nullptr, HintTasksChanged);
    PumpPending();
    CQuorvelantView& list = frame->GetTaskList();
    ASSERT_GE(list.RowOfTask(topTask), 0) << "the root shows the task";
    // Where the search stands after each step: the tree's category and the list's selected task.
    auto where = [&] {
        PumpPending();
        return std::to_string(Selected()) + "/" + std::to_string(list.SelectedTaskIds().empty() ? 0 : list.SelectedTaskIds()[0]);
    };
    // The search finds the root's own task first and keeps the root selected. The next match is in
    // Project, and then the search wraps round to the root's task again.
    doc->FindText(L"plan", 1, 0, 0, 0);
    EXPECT_EQ(where(), "0/" + std::to_string(topTask)) << "the root's task first, the root selected";
    doc->OnFindNext();
    EXPECT_EQ(where(), std::to_string(project) + "/" + std::to_string(openTask));
    doc->OnFindNext();
    EXPECT_EQ(where(), "0/" + std::to_string(topTask)) << "round to the root's task again";
    EXPECT_EQ(doc->GetCurrentCategory(), 0);
}

TEST_F(CategoryTreeOnFrame, ThePickerAnswersTheChosenCategoryAndZeroForTheRoot)
{
    struct Case {
        int start;
        int choose; // -1: leave the start
        int expected;
    } cases[] = {{doneStage, -1, doneStage}, {doneStage, home, home}, {home, 0, 0}, {4242, -1, 0}};
    for (const Case& c : cases) {
        CBrowseForCategoryDialog picker;
        picker.document = doc;
        picker.categoryId = c.start;
        ModalDriver driver([&](HWND dialog) {
            HWND control = GetDlgItem(dialog, IDC_BROWSE_CATEGORY_TREE);
            EXPECT_EQ(kit::TreeView(control).ItemText(kit::TreeView(control).Root()), L"All Categories");
            // SelectByData selects the item whose data is the chosen ID; 0 selects the root.
            if (c.choose >= 0)
                CTreeViewHandler(control).SelectByData(c.choose);
            if (c.start == doneStage && c.choose < 0)
                testing_support::SaveScreenshot(dialog, L"picker");
            testing_support::PressButton(dialog, IDOK);
        });
        EXPECT_EQ(picker.DoModal(*frame), IDOK);
        EXPECT_EQ(picker.categoryId, c.expected) << c.start << " " << c.choose;
    }
}

TEST_F(CategoryTreeOnFrame, TheReportsDialogsPickerIsThisPickerOnTheFramesPlan)
{
    // The frame installs the picker that the reports use; PickCategory must open this dialog on
    // the frame's plan.
    ASSERT_TRUE(HasCategoryPicker()) << "the frame installs it";
    int id = doneStage;
    {
        ModalDriver driver([&](HWND dialog) {
            HWND control = GetDlgItem(dialog, IDC_BROWSE_CATEGORY_TREE);
            ASSERT_NE(control, nullptr) << "the category picker opened";
            CTreeViewHandler(control).SelectByData(home);
            testing_support::PressButton(dialog, IDOK);
        });
        // OK returns true and writes the chosen ID, Home, into id.
        EXPECT_TRUE(PickCategory(*frame, id));
        EXPECT_TRUE(driver.AllRan());
        EXPECT_EQ(id, home);
    }
    ModalDriver cancel([](HWND dialog) { testing_support::PressButton(dialog, IDCANCEL); });
    // Cancel returns false and leaves id as Home.
    EXPECT_FALSE(PickCategory(*frame, id));
    EXPECT_EQ(id, home) << "a cancelled pick leaves the category";
}

TEST_F(CategoryTreeOnFrame, TheCompletionQuestionsDoNotAskAgainWritesTheOption)
{
    // The program's real interface is used so the actual completion dialog opens; the scripted one
    // is restored at the end.
    DocumentUI real;
    frame->SetUserInterface(&real);
    Options::SetPromptForCompletingCategory(1);
    Category category;
    ASSERT_EQ(doc->GetCategory(home, category), 1);
    std::wstring shown;
    ModalDriver driver([&](HWND dialog) {
        shown = testing_support::WindowText(GetDlgItem(dialog, IDC_COMPLETE_CATEGORY_TEXT));
        EXPECT_EQ(testing_support::WindowText(GetDlgItem(dialog, IDOK)), L"&Yes");
        testing_support::SaveScreenshot(dialog, L"completion");
        // Ticking do-not-ask and then choosing No (Cancel) must still turn the prompt option off.
        CheckDlgButton(dialog, IDC_COMPLETE_CATEGORY_DO_NOT_ASK, BST_CHECKED);
        testing_support::PressButton(dialog, IDCANCEL);
    });
    EXPECT_FALSE(doc->AskCompleteCategory(category)) << "No";
    EXPECT_TRUE(driver.AllRan());
    EXPECT_NE(shown.find(L"Home"), std::wstring::npos);
    EXPECT_EQ(Options::GetPromptForCompletingCategory(), 0) << "the box counts with No as well";
    // With the option off, no dialog opens and the answer is false.
    EXPECT_FALSE(doc->AskCompleteCategory(category)) << "not asked again";
    frame->SetUserInterface(&ui);
    // The option is put back so that later tests see the prompt turned on.
    Options::SetPromptForCompletingCategory(1);
}

// ---- The deepest categories a plan opens with
// --------------------------------------------------------------------------------------

namespace {

// The frame's plan with a branch of categories as deep as the program lets it be, made through the document as
// the user makes one level after the other. New Category, Edit > Paste, File > Import and a drop in the tree stop
// where the plan would nest them deeper than it can be opened again: one box names the limit and the plan, the
// tree and the change mark stay as they were; one level less makes the deepest plan, which saves and reopens.
class DeepCategoryTree : public CategoryTreeOnFrame {
protected:
    // A chain of categories, each inside the one before, below the parent; their IDs, outermost first. The tree
    // shows them.
    std::vector<int> AddChain(int parent, int levels)
    {
        // Each new category becomes the parent of the next. A chain of 253 under Home (level 1)
        // fills levels 2 to 254. The tree is refreshed only once, at the end.
        std::vector<int> ids;
        for (int i = 0; i < levels; ++i) {
            parent = AddCategory(parent, L"Level", Category::Open);
            ids.push_back(parent);
        }
        doc->Notify(nullptr, HintRefreshAll);
        PumpPending();
        return ids;
    }
    // The plan, the items of the tree, the change mark and the boxes, to compare after a refusal.
    struct Seen {
        std::wstring plan;
        int items = 0;
        int modified = 0;
        size_t boxes = 0;
    };
    Seen Look()
    {
        // The whole plan as XML, the tree's item count, the change mark and the number of boxes
        // shown through the scripted interface.
        return Seen{doc->GetDataManager().GetXml(), static_cast<int>(kit::TreeView(*tree).Count()),
                    doc->IsModified(), ui.messages.size()};
    }
    // One box since, naming the limit; the plan, the tree and the change mark as they were.
    void ExpectRefusedSince(const Seen& before, const char* what)
    {
        // An ASSERT, so back() below reads a box that is known to exist.
        ASSERT_EQ(before.boxes + 1, ui.messages.size()) << what << ": one box";
        ExpectRefusedSince(before, ui.messages.back(), what);
    }
    // Takes the box text as an argument, for a box shown by the real interface and so not recorded
    // in ui.messages.
    void ExpectRefusedSince(const Seen& before, const std::wstring& box, const char* what)
    {
        SCOPED_TRACE(what);
        // The box must give both the limit, 254, and the depth the change would reach, 255.
        EXPECT_NE(box.find(L"Categories can be nested at most 254 levels deep"), std::wstring::npos)
            << testing::PrintToString(box);
        EXPECT_NE(box.find(L"255 levels deep"), std::wstring::npos) << testing::PrintToString(box);
        Seen after = Look();
        EXPECT_EQ(before.plan, after.plan) << "the plan stays as it was";
        EXPECT_EQ(before.items, after.items) << "and so does the tree";
        EXPECT_EQ(before.modified, after.modified) << "and its change mark";
    }
    // Saves the plan to a file of its own and opens that file again in another document.
    void ExpectSavesAndReopens(const wchar_t* name)
    {
        // The path is queued for the scripted save dialog. The file is then opened by a separate
        // document with its own interface, and no message there means it reopened without
        // complaint.
        std::wstring path = testing_support::MakeTempFolder(L"deep-tree") + L"\\" + name;
        ui.savePaths.push_back(path);
        ASSERT_EQ(doc->SaveAs(), 1);
        document_test::ScriptedUI otherUi;
        CQuorvelantDoc other;
        other.SetUserInterface(&otherUi);
        EXPECT_EQ(other.OpenDocument(path), 1);
        EXPECT_TRUE(otherUi.messages.empty()) << testing::PrintToString(otherUi.messages);
    }
    int Level(int id)
    {
        // The depth comes from the data manager's node, not from the tree.
        return static_cast<int>(DataManager::CategoryLevelOf(doc->GetDataManager().FindCategoryNode(id)));
    }
};

} // namespace

TEST_F(DeepCategoryTree, NewCategoryStopsAtTheDeepestLevelBeforeItsDialog)
{
    std::vector<int> chain = AddChain(home, 253); // levels 2 to 254
    ASSERT_EQ(Level(chain.back()), 254);
    // The selected category sits at level 254, so a child would reach 255.
    Select(chain.back());
    MakeActive();
    PumpPending();
    Seen before = Look();
    {
        ModalDriver driver([](HWND dialog) {
            SetDlgItemTextW(dialog, IDC_CATEGORY_NAME, L"Too deep");
            testing_support::PressButton(dialog, IDOK);
        }, 3000);
        Command(ID_TASK_ADD);
        // The refusal comes before the dialog, so the driver's step never runs.
        EXPECT_EQ(driver.StepsRun(), 0) << "no dialog asks for a category that cannot be added";
    }
    ExpectRefusedSince(before, "New Category below the deepest level");

    // One level up, at 253: the new child lands at 254, the deepest allowed.
    Select(chain[chain.size() - 2]);
    MakeActive();
    ModalDriver driver([](HWND dialog) {
        SetDlgItemTextW(dialog, IDC_CATEGORY_NAME, L"Deepest");
        testing_support::PressButton(dialog, IDOK);
    });
    Command(ID_TASK_ADD);
    EXPECT_TRUE(driver.AllRan());
    PumpPending();
    // The new category is selected, so its ID is read from the tree.
    int added = Selected();
    ASSERT_NE(added, chain[chain.size() - 2]) << "the new category is selected";
    EXPECT_EQ(Level(added), 254);
    EXPECT_EQ(Text(added), L"Deepest");
    // A task at the deepest level, so the saved file holds the deepest plan with content.
    AddTask(added, L"Deepest task", 0, 1.0);
    ExpectSavesAndReopens(L"new-category.qrv");
}

// Add Subtask makes the task a category first: at the deepest level it cannot, and no task is asked for.
TEST_F(DeepCategoryTree, AddSubtaskOfATaskAtTheDeepestLevelAsksForNoTask)
{
    std::vector<int> chain = AddChain(home, 253);
    int task = AddTask(chain.back(), L"Deepest task", 0, 1.0);
    Select(chain.back());
    PumpPending();
    CQuorvelantView& list = frame->GetTaskList();
    // The task list, not the tree, must be the active view so that Add Subtask acts on the
    // selected task.
    SetFocus(list);
    PumpPending();
    ASSERT_EQ(doc->GetActiveView(), static_cast<HWND>(list));
    list.SelectTasks({task});
    PumpPending();
    Seen before = Look();
    {
        ModalDriver driver([](HWND dialog) { testing_support::PressButton(dialog, IDCANCEL); }, 3000);
        // Making a category of the level-254 task would need level 255, so the command is refused
        // and no task dialog opens.
        Command(ID_TASK_ADD_SUBTASK);
        EXPECT_EQ(driver.StepsRun(), 0) << "no task dialog";
    }
    ExpectRefusedSince(before, "a task at the deepest level made a category");
}

TEST_F(DeepCategoryTree, EditPasteOfACategoryCountsItsWholeBranch)
{
    std::vector<int> branch = AddChain(0, 253);
    AddTask(branch.back(), L"At the bottom", 0, 1.0);
    // The branch spans levels 1 to 253 and is copied as XML text to the clipboard.
    ASSERT_TRUE(Clipboard::SetText(doc->CopyCategoryAsXml(branch.front()), *tree));
    Select(project); // level 2
    MakeActive();
    Seen before = Look();
    // Pasted under Project (level 2), the branch would fill levels 3 to 255, one level too deep.
    Command(ID_EDIT_PASTE);
    PumpPending();
    ExpectRefusedSince(before, "a branch of 253 levels pasted at level 2");

    Select(home); // level 1
    MakeActive();
    // Pasted under Home (level 1), the branch fills levels 2 to 254 and is accepted.
    Command(ID_EDIT_PASTE);
    PumpPending();
    std::vector<Category> pasted;
    doc->GetSubCategories(home, pasted);
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_NE(Item(pasted[0].GetId()), nullptr) << "the tree shows it";
    ExpectSavesAndReopens(L"pasted.qrv");
}

TEST_F(DeepCategoryTree, FileImportIntoACategoryCountsTheImportedLevels)
{
    std::vector<int> branch = AddChain(0, 253);
    AddTask(branch.back(), L"At the bottom", 0, 1.0);
    EString xml = doc->CopyCategoryAsXml(branch.front());
    std::wstring file = testing_support::MakeTempFolder(L"deep-import") + L"\\branch.xml";
    // The branch's XML is written to a file for the import to read.
    testing_support::WriteFileBytes(file, std::string(xml.begin(), xml.end()));
    // The import dialog is replaced by a function that picks the file and asks for no script or
    // schedules; the previous runner is restored after both imports.
    FlowDialogRunner previous = SetFlowDialogRunner([&](HWND, FlowChoice& choice) -> INT_PTR {
        choice.path = file;
        choice.scriptPath = L"";
        choice.importSchedules = 0;
        return IDOK;
    });
    Select(project);
    MakeActive();
    Seen before = Look();
    // Imported under Project, the 253 levels would reach 255, so the import is refused.
    Command(ID_FILE_IMPORT);
    PumpPending();
    ExpectRefusedSince(before, "a file of 253 levels imported at level 2");

    Select(home);
    MakeActive();
    // Under Home, the same file fits within 254 levels.
    Command(ID_FILE_IMPORT);
    PumpPending();
    SetFlowDialogRunner(previous);
    std::vector<Category> imported;
    doc->GetSubCategories(home, imported);
    ASSERT_EQ(imported.size(), 1u);
    ExpectSavesAndReopens(L"imported.qrv");
}

TEST_F(DeepCategoryTree, ADropInTheTreeCountsTheLevelsOfTheDraggedBranch)
{
    std::vector<int> branch = AddChain(0, 253);
    AddTask(branch.back(), L"At the bottom", 0, 1.0);
    kit::TreeView(*tree).Expand(Item(work));
    PumpPending();
    auto* target = new XDropTarget(*tree, tree);
    target->AddRef();
    // Plays a whole drag of one category onto a shown item without Ctrl, the same way as the drop
    // helper above.
    auto drop = [&](int id, int onto) {
        POINT screen = ScreenPointOf(onto);
        auto previous = CAtlDropSource::SetDragLoopFunction([&](IDataObject* data, IDropSource*, DWORD, DWORD* effect) {
            DWORD allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE;
            target->DragEnter(data, 0, POINTL{screen.x, screen.y}, &allowed);
            allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE;
            target->DragOver(0, POINTL{screen.x, screen.y}, &allowed);
            allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE;
            target->Drop(data, 0, POINTL{screen.x, screen.y}, &allowed);
            *effect = allowed;
            return DRAGDROP_S_DROP;
        });
        CAtlDropSource::RunPosted(reinterpret_cast<WPARAM>(
            CAtlDropSource::Make(Clipboard::GetFormat(), IdList(IdList::Categories, {id}).ToGlobal())));
        CAtlDropSource::SetDragLoopFunction(std::move(previous));
        PumpPending();
    };

    // The box of the real program, on the screen.
    DocumentUI real;
    // The real interface shows the box on screen, where the driver reads its text.
    frame->SetUserInterface(&real);
    Seen before = Look();
    std::wstring said;
    {
        ModalDriver box([&](HWND shown) {
            said = testing_support::MessageBoxText(shown);
            testing_support::SaveScreenshot(shown, L"too-deep");
            testing_support::PressButton(shown, IDOK);
        });
        drop(branch.front(), project); // level 2
        EXPECT_TRUE(box.AllRan()) << "one box";
    }
    // The scripted interface is back before the comparison. The real box was never recorded in
    // ui.messages, so its text is passed on explicitly.
    frame->SetUserInterface(&ui);
    ExpectRefusedSince(before, said, "a branch of 253 levels dropped at level 2");
    // The refused branch stays at the top level.
    EXPECT_EQ(ParentOf(branch.front()), 0);

    // Onto Home (level 1), the branch moves and its deepest category lands at 254.
    drop(branch.front(), home); // level 1
    EXPECT_EQ(ParentOf(branch.front()), home);
    EXPECT_EQ(Level(branch.back()), 254);
    target->Release();
    ExpectSavesAndReopens(L"dropped.qrv");
}
