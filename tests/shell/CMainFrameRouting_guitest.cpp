// How the main window hands a command on (its own handlers, the active view, the documents, the tab-order
// provider), the command states it reports and takes from views, the accelerators against those states, and
// the commands of its menus that open dialogs, help and web pages (all recorded, nothing opens).
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "core/Options.h"
#include "kit/ReBar.h"
#include "kit/TreeView.h"
#include "model/Category.h"
#include "resources/resource.h"
#include "shell/CMainFrame.h"
#include "support/Sandbox.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"
#include "tests/shell/MainFrameTestSupport.h"

namespace {

using main_frame_test::MainFrame;
using main_frame_test::RecordingView;
using main_frame_test::SentMessageLog;

void SendState(HWND frame, UINT id, int enabled, int check)
{
    CommandUIState state(static_cast<int>(id));
    state.SetEnabled(enabled);
    state.SetCheck(check);
    SendMessageW(frame, UM_COMMAND_STATE, 0, reinterpret_cast<LPARAM>(&state));
}

UINT MenuFlags(HMENU menu, UINT command)
{
    return GetMenuState(menu, command, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
}

// Opens every popup of the menu as the user would (the frame brings each up to date when it opens).
void OpenEveryPopup(HWND frame, HMENU menu)
{
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (HMENU sub = GetSubMenu(menu, i)) {
            SendMessageW(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(i, FALSE));
            OpenEveryPopup(frame, sub);
        }
    }
}

// Holds modifier keys down for this thread while it lives.
class HeldKeys {
public:
    explicit HeldKeys(std::initializer_list<int> keys)
    {
        GetKeyboardState(m_saved);
        BYTE state[256];
        memcpy(state, m_saved, sizeof(state));
        for (int key : {VK_SHIFT, VK_CONTROL, VK_MENU})
            state[key] = 0;
        for (int key : keys)
            state[key] = 0x80;
        SetKeyboardState(state);
    }
    ~HeldKeys() { SetKeyboardState(m_saved); }

private:
    BYTE m_saved[256];
};

MSG KeyDown(HWND window, UINT key)
{
    MSG msg{};
    msg.hwnd = window;
    msg.message = WM_KEYDOWN;
    msg.wParam = key;
    return msg;
}

class MainFrameWithView : public MainFrame {
protected:
    void SetUp() override
    {
        MainFrame::SetUp();
        ASSERT_NE(view.Create(*frame, RECT{0, 0, 40, 40}), nullptr);
        frame->AddView(&view);
        frame->GetDocument().SetActiveView(view);
    }
    void TearDown() override
    {
        if (frame)
            frame->GetDocument().Detach(&view);
        MainFrame::TearDown();
    }
    RecordingView view;
};

TEST_F(MainFrameWithView, ACommandGoesToTheActiveViewThenTheDocumentsThenTheTabOrderProvider)
{
    CQuorvelantDoc& doc = frame->GetDocument();
    EXPECT_EQ(view.provider, &frame->GetTabOrderProvider()) << "a registered view is handed the provider";
    EXPECT_EQ(doc.GetObservers().back(), &view) << "and hears the document";

    // "Add" reaches the view that is active.
    SendMessageW(*frame, WM_COMMAND, ID_TASK_ADD, 0);
    EXPECT_EQ(view.commands, std::vector<UINT>{ID_TASK_ADD});

    // A command the view handled and answered 0 goes on: to the plan document (transparent categories), and to
    // the document base (Save As, cancelled by the test).
    int transparent = doc.GetTransparentCategories();
    SendMessageW(*frame, WM_COMMAND, ID_VIEW_TRANSPARENT_CATEGORIES, 0);
    EXPECT_TRUE(view.Received(ID_VIEW_TRANSPARENT_CATEGORIES));
    EXPECT_NE(doc.GetTransparentCategories(), transparent) << "the plan document's handler ran after the view";
    SendMessageW(*frame, WM_COMMAND, ID_FILE_SAVE_AS, 0);
    EXPECT_TRUE(view.Received(ID_FILE_SAVE_AS));
    EXPECT_EQ(ui.saveDialogs, 1) << "the document base's handler ran after the view";

    // A view that answers non-zero ends the walk.
    view.answers[ID_VIEW_TRANSPARENT_CATEGORIES] = 1;
    view.answers[ID_FILE_SAVE_AS] = 1;
    transparent = doc.GetTransparentCategories();
    SendMessageW(*frame, WM_COMMAND, ID_VIEW_TRANSPARENT_CATEGORIES, 0);
    SendMessageW(*frame, WM_COMMAND, ID_FILE_SAVE_AS, 0);
    EXPECT_EQ(doc.GetTransparentCategories(), transparent);
    EXPECT_EQ(ui.saveDialogs, 1);

    // The frame's own commands never reach a view.
    view.commands.clear();
    SendMessageW(*frame, WM_COMMAND, ID_VIEW_SEARCH_BUTTONS, 0);
    EXPECT_FALSE(frame->IsBandShown(ID_VIEW_SEARCH_BUTTONS));
    SendMessageW(*frame, WM_COMMAND, ID_VIEW_SEARCH_BUTTONS, 0);
    SendMessageW(*frame, WM_COMMAND, ID_VIEW_PEOPLE_PANE, 0);
    SendMessageW(*frame, WM_COMMAND, ID_VIEW_PEOPLE_PANE, 0);
    EXPECT_TRUE(view.commands.empty());

    // Copy goes to the view and then to the provider, which ends it: with its list empty nothing happens; a
    // target holding the focus runs it.
    SendMessageW(*frame, WM_COMMAND, ID_EDIT_COPY, 0);
    EXPECT_TRUE(view.Received(ID_EDIT_COPY));
    RecordingView target;
    ASSERT_NE(target.Create(*frame, RECT{50, 0, 90, 40}), nullptr);
    frame->GetTabOrderProvider().AddWindowTarget(target);
    target.SetFocus();
    view.commands.clear();
    SendMessageW(*frame, WM_COMMAND, ID_EDIT_COPY, 0);
    EXPECT_EQ(view.commands, std::vector<UINT>{ID_EDIT_COPY}) << "the view first";
    EXPECT_EQ(target.commands, std::vector<UINT>{ID_EDIT_COPY}) << "then the provider's focused target";
    SendMessageW(*frame, WM_COMMAND, ID_NEXT_PANE, 0);
    EXPECT_TRUE(view.Received(ID_NEXT_PANE));
    EXPECT_EQ(GetFocus(), target.m_hWnd) << "one target: the focus stays";
}

TEST_F(MainFrame, TheFrameReportsItsOwnCommandStatesInOrderAndPassesTheDailyPlansCommandsOn)
{
    SentMessageLog log;
    SendMessageW(*frame, UM_REFRESH_UI, 0, 0);
    std::vector<SentMessageLog::Entry> records = log.To(*frame, UM_COMMAND_STATE);
    const std::vector<int> order = {ID_VIEW_TOOLBAR,         ID_VIEW_STATUS_BAR,    ID_VIEW_STATUS_FILTER,
                                    ID_VIEW_DEADLINE_FILTER, ID_VIEW_PRIORITY_FILTER, ID_VIEW_VIEW_BUTTONS,
                                    ID_VIEW_SEARCH_BUTTONS,  ID_VIEW_MOOD_PICKER,   ID_DAY_RECURRING_TASKS,
                                    ID_DAY_RESCHEDULE_TOMORROW, ID_DAY_HOLIDAY,     ID_DAY_SHOW_LIST,
                                    ID_DAY_SHOW_GRID,        ID_DAY_ZOOM_OUT,       ID_DAY_ZOOM_IN,
                                    ID_TASK_TRACK_NOW_NAME_LATER};
    std::vector<int> ids;
    for (const auto& r : records)
        ids.push_back(r.state.commandId);
    EXPECT_EQ(ids, order);
    for (size_t i = 0; i < records.size(); ++i) {
        // The grid starts at its smallest zoom, where zooming out has nothing to do.
        EXPECT_EQ(records[i].state.enabled, ids[i] == ID_DAY_ZOOM_OUT ? 0 : 1) << ids[i];
        // The bars are shown; of the daily plan's commands only the grid it shows at the first start is
        // checked; "track now" never is.
        EXPECT_EQ(records[i].state.check, i < 8 || ids[i] == ID_DAY_SHOW_GRID ? 1 : 0) << ids[i];
    }

    // The search toolbar hidden behind the frame's back is unchecked at the next refresh, in the menu too.
    HWND rebar = frame->m_hWndToolBar;
    kit::rebar::ShowBand(rebar, kit::rebar::FindBand(rebar, frame->BandWindow(ID_VIEW_SEARCH_BUTTONS)), false);
    SendMessageW(*frame, UM_REFRESH_UI, 0, 0);
    EXPECT_EQ(frame->UIGetCheck(ID_VIEW_SEARCH_BUTTONS), 0);
    HMENU menu = GetMenu(*frame);
    OpenEveryPopup(*frame, menu);
    EXPECT_EQ(MenuFlags(menu, ID_VIEW_SEARCH_BUTTONS), 0u);
    EXPECT_EQ(MenuFlags(menu, ID_VIEW_VIEW_BUTTONS), static_cast<UINT>(MF_CHECKED));

    // The daily plan's commands reach its own handlers, "track now, name later" the task list's, whichever view
    // is active; none goes to the active view.
    RecordingView view;
    ASSERT_NE(view.Create(*frame, RECT{0, 0, 40, 40}), nullptr);
    frame->GetDocument().SetActiveView(view);
    log.Clear();
    for (UINT id : {ID_DAY_PREVIOUS, ID_DAY_TODAY, ID_DAY_NEXT, ID_DAY_RECURRING_TASKS, ID_DAY_RESCHEDULE_TOMORROW,
                    ID_DAY_HOLIDAY, ID_DAY_SHOW_LIST, ID_DAY_SHOW_GRID, ID_DAY_ZOOM_IN, ID_DAY_ZOOM_OUT}) {
        log.Clear();
        SendMessageW(*frame, WM_COMMAND, id, 0);
        // The command itself comes first; the planner control may report to the pane after it.
        std::vector<SentMessageLog::Entry> sent = log.To(frame->GetDailyPlan(), WM_COMMAND);
        ASSERT_FALSE(sent.empty()) << id;
        EXPECT_EQ(LOWORD(sent.front().wParam), id);
    }
    SendMessageW(*frame, WM_COMMAND, ID_TASK_TRACK_NOW_NAME_LATER, 0);
    std::vector<SentMessageLog::Entry> toList = log.To(frame->GetTaskList(), WM_COMMAND);
    ASSERT_EQ(toList.size(), 1u);
    EXPECT_EQ(LOWORD(toList[0].wParam), ID_TASK_TRACK_NOW_NAME_LATER);
    EXPECT_TRUE(view.commands.empty());
}

TEST_F(MainFrame, AViewThatBecomesActiveServesOnlyItsOwnCommandsAndAPopupShowsTheMenusStates)
{
    // The task list was active and served these.
    SendMessageW(*frame, UM_DISABLE_DYNAMIC, 0, 0);
    SendState(*frame, ID_TASK_SPLIT, 1, 0);
    SendState(*frame, ID_EDIT_CUT, 1, 0);
    SendState(*frame, ID_TASK_ADD, 1, 0);
    // The daily plan becomes active: everything a view reported is disabled, then its own records follow.
    SendMessageW(*frame, UM_DISABLE_DYNAMIC, 0, 0);
    SendState(*frame, ID_TASK_ADD, 1, 0);
    SendState(*frame, ID_DAY_PREVIOUS, 1, 1);
    EXPECT_FALSE(frame->UIGetEnabled(ID_TASK_SPLIT));
    EXPECT_FALSE(frame->UIGetEnabled(ID_EDIT_CUT));
    EXPECT_TRUE(frame->UIGetEnabled(ID_TASK_ADD));
    EXPECT_TRUE(frame->UIGetEnabled(ID_DAY_PREVIOUS));
    // The frame's own commands keep their states.
    for (UINT id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_DAY_RECURRING_TASKS, ID_DAY_HOLIDAY,
                    ID_TASK_TRACK_NOW_NAME_LATER, ID_VIEW_CATEGORIES_PANE})
        EXPECT_TRUE(frame->UIGetEnabled(id)) << id;

    // Toolbars follow when idle.
    frame->OnIdle();
    HWND itemBar = nullptr;
    HWND rebar = frame->m_hWndToolBar;
    for (int i = 0; i < kit::rebar::BandCount(rebar) && !itemBar; ++i) {
        REBARBANDINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = RBBIM_CHILD;
        SendMessageW(rebar, RB_GETBANDINFOW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info));
        if (SendMessageW(info.hwndChild, TB_COMMANDTOINDEX, ID_TASK_SPLIT, 0) >= 0)
            itemBar = info.hwndChild;
    }
    ASSERT_NE(itemBar, nullptr);
    EXPECT_FALSE(SendMessageW(itemBar, TB_ISBUTTONENABLED, ID_TASK_SPLIT, 0));
    EXPECT_TRUE(SendMessageW(itemBar, TB_ISBUTTONENABLED, ID_TASK_ADD, 0));

    // A view's context menu brought up to date (UM_UPDATE_POPUP) shows what the main menu shows.
    HMENU menu = GetMenu(*frame);
    OpenEveryPopup(*frame, menu);
    HMENU context = CreatePopupMenu();
    const UINT commands[] = {ID_TASK_ADD, ID_TASK_SPLIT, ID_EDIT_CUT, ID_DAY_PREVIOUS, ID_VIEW_SEARCH_BUTTONS,
                             ID_DAY_HOLIDAY};
    for (UINT id : commands)
        AppendMenuW(context, MF_STRING | MF_GRAYED | MF_CHECKED, id, L"item");
    SendMessageW(*frame, UM_UPDATE_POPUP, reinterpret_cast<WPARAM>(context), 0);
    for (UINT id : commands)
        EXPECT_EQ(MenuFlags(context, id) & (MF_GRAYED | MF_CHECKED), MenuFlags(menu, id) & (MF_GRAYED | MF_CHECKED))
            << id;
    EXPECT_EQ(MenuFlags(context, ID_TASK_SPLIT) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(MenuFlags(context, ID_DAY_PREVIOUS), static_cast<UINT>(MF_CHECKED));
    DestroyMenu(context);
}

TEST_F(MainFrameWithView, AnAcceleratorNeverRunsACommandItsViewDisabled)
{
    struct Case {
        UINT key;
        std::initializer_list<int> modifiers;
        UINT command;
    };
    // Cut on the category root, Complete on a category with open tasks, Add on a person, Delete, Shift+Delete.
    const Case cases[] = {
        {'X', {VK_CONTROL}, ID_EDIT_CUT},         {'E', {VK_CONTROL}, ID_TASK_COMPLETE},
        {'I', {VK_CONTROL}, ID_TASK_ADD},         {VK_DELETE, {}, ID_TASK_DELETE},
        {VK_DELETE, {VK_SHIFT}, ID_EDIT_CUT},     {VK_BACK, {VK_MENU}, ID_EDIT_UNDO},
    };
    HMENU menu = GetMenu(*frame);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        HeldKeys keys(c.modifiers);
        // For the frame itself and for a child holding the focus alike.
        for (HWND target : {frame->m_hWnd, frame->GetTaskList().m_hWnd}) {
            MSG key = KeyDown(target, c.key);
            SendState(*frame, c.command, 0, 0);
            view.commands.clear();
            EXPECT_TRUE(frame->PreTranslateMessage(&key)) << "the key is taken";
            EXPECT_FALSE(view.Received(c.command)) << "but the disabled command does not run";

            // Enabled again, it runs though its menu item is still grey from the last time the menu opened.
            SendState(*frame, c.command, 1, 0);
            EnableMenuItem(menu, c.command, MF_BYCOMMAND | MF_GRAYED);
            EXPECT_TRUE(frame->PreTranslateMessage(&key));
            EXPECT_EQ(view.commands, std::vector<UINT>{c.command});
        }
    }

    // A command no view reports a state for runs as ever.
    HeldKeys control({VK_CONTROL});
    MSG selectAll = KeyDown(frame->GetTaskList(), 'A');
    view.commands.clear();
    EXPECT_TRUE(frame->PreTranslateMessage(&selectAll));
    EXPECT_EQ(view.commands, std::vector<UINT>{ID_EDIT_SELECT_ALL});
    // A key without an accelerator is left to the window.
    MSG plain = KeyDown(frame->GetTaskList(), 'Q');
    EXPECT_FALSE(frame->PreTranslateMessage(&plain));
}

TEST_F(MainFrameWithView, DialogsHelpAndWebPagesGoThroughTheFramesSeam)
{
    // The dialogs, each modal: About and the tip owned by the active window, the others by the frame.
    struct Case {
        UINT command;
        const wchar_t* dialog;
    };
    const Case cases[] = {
        {ID_APP_ABOUT, L"About"},
        {ID_HELP_TIP_OF_THE_DAY, L"Tip"},
        {ID_TOOLS_OPTIONS, L"Options"},
        {ID_TOOLS_CUSTOMIZE_REPORTS, L"Customize 0"},
        {ID_TOOLS_CUSTOMIZE_TEMPLATES, L"Customize 1"},
        {ID_TOOLS_CUSTOMIZE_EXPORTS, L"Customize 2"},
        {ID_TOOLS_CUSTOMIZE_IMPORTS, L"Customize 3"},
    };
    for (const Case& c : cases) {
        frameUI.dialogs.clear();
        frameUI.owners.clear();
        view.hints.clear();
        SendMessageW(*frame, WM_COMMAND, c.command, 0);
        ASSERT_EQ(frameUI.dialogs, std::vector<std::wstring>{c.dialog}) << c.command;
        HWND expectedOwner = frame->m_hWnd;
        if (c.command == ID_APP_ABOUT || c.command == ID_HELP_TIP_OF_THE_DAY)
            expectedOwner = GetActiveWindow() ? GetActiveWindow() : frame->m_hWnd;
        EXPECT_EQ(frameUI.owners[0], expectedOwner) << c.command;
        // After the options sheet the views reload their settings; no other dialog tells them anything.
        EXPECT_EQ(view.hints, c.command == ID_TOOLS_OPTIONS ? std::vector<int>{HintTasksChanged} : std::vector<int>{})
            << c.command;
    }
    EXPECT_TRUE(ui.messages.empty());

    // Help: the file beside the program, at its start or at a topic.
    std::wstring helpFile = testing_support::ExecutableFolder() + L"\\Quorvelant.chm";
    SendMessageW(*frame, WM_COMMAND, ID_HELP_TOPICS, 0);
    SendMessageW(*frame, WM_COMMAND, ID_HELP_HINTS_AND_TIPS, 0);
    SendMessageW(*frame, WM_COMMAND, ID_HELP_TUTORIAL, 0);
    EXPECT_EQ(frameUI.helpTargets, (std::vector<std::wstring>{helpFile, helpFile + L"::/HintsAndTips.htm",
                                                               helpFile + L"::/quortutorial/index.htm"}));
    // Help that cannot be shown says so and names the file.
    frameUI.helpAnswer = false;
    SendMessageW(*frame, WM_COMMAND, ID_HELP_TOPICS, 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find(L"The help cannot be shown"), std::wstring::npos) << ui.messages[0];
    EXPECT_NE(ui.messages[0].find(helpFile), std::wstring::npos) << ui.messages[0];
    // The real one: a help file that is not there is not shown (and nothing opens).
    EXPECT_FALSE(FrameUI::Instance().ShowHelp(*frame, helpFile + L"::/HintsAndTips.htm"));

    // Web pages: the addresses of the options; a stored text that is no web address gives the built-in one.
    Options::SetHomePageAddress(L"https://plans.example.org/home");
    Options::SetBlogAddress(L"C:\\Windows\\notepad.exe");
    SendMessageW(*frame, WM_COMMAND, ID_HELP_HOME_PAGE, 0);
    SendMessageW(*frame, WM_COMMAND, ID_HELP_HOME_PAGE_MIRROR, 0);
    SendMessageW(*frame, WM_COMMAND, ID_HELP_BLOG, 0);
    EXPECT_EQ(frameUI.webAddresses,
              (std::vector<std::wstring>{L"https://plans.example.org/home", Options::GetHomePageMirrorAddress(),
                                         Options::GetBlogAddress()}));
    EXPECT_EQ(frameUI.webAddresses[2].find(L"https://"), 0u);
    frameUI.webAnswer = false;
    SendMessageW(*frame, WM_COMMAND, ID_HELP_HOME_PAGE, 0);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_NE(ui.messages[1].find(L"https://plans.example.org/home"), std::wstring::npos) << ui.messages[1];
    EXPECT_TRUE(view.commands.empty()) << "the frame's commands never reach the view";
}

TEST_F(MainFrame, BackToAllTasksSelectsTheCategoryTreesRoot)
{
    kit::TreeView tree(frame->GetCategoryTree());
    Category work(L"Work", L"", 45000.0, Category::Open);
    ASSERT_EQ(frame->GetDocument().AddCategory(0, work), 1);
    frame->GetDocument().Notify(nullptr, work.GetId());
    HTREEITEM root = tree.Root();
    ASSERT_NE(tree.Selection(), root) << "the new category is selected";
    SendMessageW(*frame, WM_COMMAND, ID_VIEW_BACK_TO_ALL_TASKS, 0);
    EXPECT_EQ(tree.Selection(), root);
    EXPECT_EQ(frame->GetDocument().GetCurrentCategory(), 0);
}

} // namespace
