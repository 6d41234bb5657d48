// The main window in this process on the test display: what its creation builds, the filter boxes, the band,
// status-bar and pane toggles, the keyboard filter, menu prompts and tooltips, and a path handed over by a
// second start (checked, asked about unsaved changes, held back while a modal window is up).
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <memory>
#include <string>
#include "core/Locale.h"
#include "core/Log.h"
#include "core/MessageBox.h"
#include "core/Options.h"
#include "kit/ComError.h"
#include "kit/ComboBox.h"
#include "kit/MessageLoop.h"
#include "kit/ReBar.h"
#include "resources/resource.h"
#include "shell/CMainFrame.h"
#include "shell/HandOver.h"
#include "support/GuiObjects.h"
#include "support/Sandbox.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"
#include "tests/shell/MainFrameTestSupport.h"

namespace {

using testing_support::PumpFor;
using testing_support::PumpUntil;
using testing_support::WindowText;

using main_frame_test::CopyPlan;
using main_frame_test::MainFrame;

// Reads a menu item's label by position; the buffer is zeroed first, so a failed call gives an
// empty string, and labels longer than 255 characters are cut short.
std::wstring MenuText(HMENU menu, int position)
{
    wchar_t text[256] = {};
    GetMenuStringW(menu, static_cast<UINT>(position), text, 256, MF_BYPOSITION);
    return text;
}

// Reads a rebar band's title through RB_GETBANDINFOW with only RBBIM_TEXT asked for; at most 127
// characters come back, and an empty string if the band has no text.
std::wstring BandTitle(HWND rebar, int index)
{
    wchar_t text[128] = {};
    REBARBANDINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = RBBIM_TEXT;
    info.lpText = text;
    info.cch = 128;
    SendMessageW(rebar, RB_GETBANDINFOW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info));
    return text;
}

// Answers the window a rebar band holds; the zeroed info makes a failed query give a null handle,
// which would not equal any band window.
HWND BandChild(HWND rebar, int index)
{
    REBARBANDINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = RBBIM_CHILD;
    SendMessageW(rebar, RB_GETBANDINFOW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info));
    return info.hwndChild;
}

// Lists a toolbar's buttons as their command IDs, in toolbar order; the zeros in the expected
// lists below are buttons whose command is 0.
std::vector<int> ButtonCommands(HWND toolbar)
{
    std::vector<int> commands;
    int count = static_cast<int>(SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TBBUTTON button{};
        SendMessageW(toolbar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
        commands.push_back(button.idCommand);
    }
    return commands;
}

// The frame with a test's helpers for handing paths over.
class MainFrameHandOver : public main_frame_test::MainFrame {
protected:
    // Wraps the path in a HandOver record and sends it as WM_COPYDATA, so the record outlives the
    // synchronous call; the frame's reply comes back (1 when taken, 0 when refused) while the
    // opening itself happens later, which is why callers pump until the title changes.
    LRESULT HandOverPath(const std::wstring& path)
    {
        HandOver record(path);
        return SendMessageW(*frame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record.Record()));
    }
    // True when the frame's title starts with the path; passing the path plus "*" checks the mark
    // of unsaved changes.
    bool TitleNames(const std::wstring& path) { return WindowText(*frame).find(path) == 0; }
};

TEST_F(MainFrame, CreationBuildsTheMenuBarsFiltersStatusBarAndPanes)
{
    testing_support::SaveScreenshot(*frame);
    EXPECT_EQ(GetMainWindow(), frame->m_hWnd) << "the frame owns the program's message boxes";
    // The count is kept by the fixture's scripted UI, so exactly one template dialog shows the
    // start asked once.
    EXPECT_EQ(ui.templateDialogs, 1) << "without a recent document the start asks for a new one's template";
    EXPECT_EQ(loop.GetMessageFilter(), frame.get());
    EXPECT_EQ(loop.GetIdleHandler(), frame.get());
    EXPECT_NE(frame->m_accelerators, nullptr);

    // The translated menu, with the recent documents at position 8 of File.
    HMENU menu = GetMenu(*frame);
    ASSERT_NE(menu, nullptr);
    const wchar_t* tops[] = {L"&File", L"&Edit", L"&View", L"&Task", L"&Day", L"T&ools", L"&Help"};
    ASSERT_EQ(GetMenuItemCount(menu), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(MenuText(menu, i), tops[i]);
    HMENU file = GetSubMenu(menu, 0);
    EXPECT_EQ(MenuText(file, 0), L"&New\tCtrl+N");
    // The recent-documents submenu must sit at the position the frame itself declares, or the
    // frame would fill the wrong submenu.
    EXPECT_EQ(GetSubMenu(file, CMainFrame::kRecentMenuPosition), frame->GetRecentMenu());
    EXPECT_EQ(GetMenuItemID(frame->GetRecentMenu(), 0), 57616u);
    HMENU toolbars = GetSubMenu(GetSubMenu(menu, 2), 0);
    EXPECT_EQ(GetMenuItemID(toolbars, 0), 59392u);
    // Every command listed here must have an icon in the command bar; a missing one fails with the
    // command's ID in the message.
    const int iconCommands[] = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_FILE_PREPARE_REPORT, ID_EDIT_FIND, ID_EDIT_FIND_NEXT, ID_EDIT_LOCATE_SCHEDULE, ID_EDIT_LOCATE_CATEGORY, ID_VIEW_TRANSPARENT_CATEGORIES,
                                ID_VIEW_CALENDAR_PANE, ID_VIEW_CATEGORIES_PANE, ID_VIEW_DAILY_PLAN_PANE, ID_VIEW_PEOPLE_PANE, ID_TASK_ADD, ID_TASK_EDIT, ID_TASK_DELETE, ID_TASK_SPLIT, ID_TASK_ARRANGE_DEADLINES, ID_TASK_REBASE_ESTIMATE, ID_TASK_TRACK_TIME, ID_FILE_IMPORT,
                                ID_FILE_EXPORT, ID_TASK_RECURRING, ID_DAY_PREVIOUS, ID_DAY_NEXT, ID_DAY_TODAY, ID_TASK_ADJUST_START, ID_TASK_ADJUST_STOP, ID_DAY_RESCHEDULE_TOMORROW, ID_DAY_RECURRING_TASKS, ID_TASK_TRACK_NOW_NAME_LATER, ID_TASK_ADD_GROUP};
    for (int command : iconCommands)
        EXPECT_NE(frame->GetCommandBar().IconFor(static_cast<UINT>(command)), nullptr) << command;

    // Eight bands: four toolbars, the mood picker, then a row of three filter boxes.
    HWND rebar = frame->m_hWndToolBar;
    ASSERT_EQ(kit::rebar::BandCount(rebar), 8);
    // Index 3 has no toggle command in this list, so its child is not compared with BandWindow;
    // its buttons are still checked below through BandChild.
    const UINT bandCommands[] = {ID_VIEW_TOOLBAR, ID_VIEW_VIEW_BUTTONS, ID_VIEW_SEARCH_BUTTONS, 0, ID_VIEW_MOOD_PICKER, ID_VIEW_STATUS_FILTER, ID_VIEW_DEADLINE_FILTER, ID_VIEW_PRIORITY_FILTER};
    for (int i = 0; i < 8; ++i) {
        if (bandCommands[i]) {
            EXPECT_EQ(BandChild(rebar, i), frame->BandWindow(bandCommands[i])) << i;
        }
        EXPECT_TRUE(kit::rebar::IsBandVisible(rebar, i)) << i;
    }
    EXPECT_EQ(BandTitle(rebar, 4), L"Mood");
    EXPECT_EQ(BandTitle(rebar, 5), L"Status");
    EXPECT_EQ(BandTitle(rebar, 6), L"Deadline filter");
    EXPECT_EQ(BandTitle(rebar, 7), L"Priority filter");
    EXPECT_EQ(ButtonCommands(BandChild(rebar, 0)),
              (std::vector<int>{ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, 0, ID_FILE_PREPARE_REPORT}));
    EXPECT_EQ(ButtonCommands(BandChild(rebar, 1)), (std::vector<int>{ID_VIEW_TRANSPARENT_CATEGORIES, 0, ID_VIEW_CALENDAR_PANE, ID_VIEW_CATEGORIES_PANE, ID_VIEW_DAILY_PLAN_PANE, ID_VIEW_PEOPLE_PANE}));
    EXPECT_EQ(ButtonCommands(BandChild(rebar, 2)), (std::vector<int>{ID_EDIT_FIND, ID_EDIT_FIND_NEXT, 0, ID_EDIT_LOCATE_SCHEDULE, ID_EDIT_LOCATE_CATEGORY}));
    EXPECT_EQ(ButtonCommands(BandChild(rebar, 3)),
              (std::vector<int>{ID_TASK_ADD, ID_TASK_EDIT, ID_TASK_DELETE, 0, ID_TASK_SPLIT, ID_TASK_ARRANGE_DEADLINES, 0, ID_TASK_REBASE_ESTIMATE, 0, ID_TASK_TRACK_TIME, ID_TASK_TRACK_NOW_NAME_LATER}));
    EXPECT_EQ(GetDlgCtrlID(frame->GetMoodPicker()), IDC_MOOD_PICKER);

    // The filter boxes hold their translated choices and start on the stored options.
    struct Box {
        UINT id;
        int count;
        int selected;
        const wchar_t* first;
    };
    // Each box's item count, the index it starts on from the stored options, and its first,
    // translated item.
    const Box boxes[] = {{IDC_STATUS_FILTER, 5, 2, L"All tasks"}, {IDC_DEADLINE_FILTER, 6, 3, L"All dates"}, {IDC_PRIORITY_FILTER, 4, 1, L"All priorities"}};
    for (const Box& b : boxes) {
        kit::ComboBox box = frame->GetFilterBox(b.id);
        ASSERT_NE(box.m_hWnd, nullptr) << b.id;
        EXPECT_EQ(box.Count(), b.count) << b.id;
        EXPECT_EQ(box.Selection(), b.selected) << b.id;
        EXPECT_EQ(box.ItemText(0), b.first) << b.id;
    }
    // The document's status filter starts on the same index the status box shows, 2.
    EXPECT_EQ(frame->GetDocument().GetStatusFilter(), 2);

    // Three status-bar parts: the prompt, the summary and the clock.
    int parts[4] = {};
    // SB_GETPARTS answers the number of parts; asking for up to four lets a fourth part show as a
    // wrong count.
    EXPECT_EQ(SendMessageW(frame->m_statusBar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(parts)), 3);
    std::wstring clock = frame->m_statusBar.PaneText(2);
    EXPECT_NE(clock.find(L':'), std::wstring::npos) << "the clock shows the time at once";

    // The first start's layout: the calendar pinned away, the other three docked and shown.
    ASSERT_EQ(frame->PaneCount(), 4);
    const wchar_t* captions[] = {L"Deadlines Calendar", L"Categories", L"Daily Plan", L"People"};
    HWND views[] = {frame->GetCalendar(), frame->GetCategoryTree(), frame->GetDailyPlan(), frame->GetPeople()};
    const int sides[] = {kit::kDockTop, kit::kDockLeft, kit::kDockBottom, kit::kDockRight};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(WindowText(*frame->Pane(i)), captions[i]);
        EXPECT_EQ(frame->Pane(i)->GetClient(), views[i]) << i;
        EXPECT_EQ(frame->Layout(i).side, sides[i]) << i;
        EXPECT_TRUE(frame->IsPaneVisible(i)) << i;
    }
    // The calendar counts as visible for IsPaneVisible, yet its window is hidden because it is
    // pinned away.
    EXPECT_EQ(frame->Layout(0).state, kit::PaneState::AutoHidden);
    EXPECT_FALSE(frame->Pane(0)->IsVisible());
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(frame->Layout(i).state, kit::PaneState::Docked) << i;
        EXPECT_TRUE(frame->Pane(i)->IsVisible()) << i;
    }
    // The task list is the frame's client window, the area the docked panes surround.
    EXPECT_EQ(frame->m_hWndClient, frame->GetTaskList().m_hWnd);
    EXPECT_EQ(GetFocus(), frame->GetTaskList().m_hWnd) << "the task list starts with the focus";

    // The views hear the document in this order.
    const std::vector<IObserver*> order = {&frame->GetTaskList(), &frame->GetCategoryTree(), &frame->GetDailyPlan(),
                                           &frame->GetCalendar(), &frame->GetPeople()};
    EXPECT_EQ(frame->GetDocument().GetObservers(), order);
}

TEST_F(MainFrame, MakingAndClosingTheMainWindowLeavesNoIconBehind)
{
    // The task list loaded its six row icons for its image list and never destroyed them.
    auto closeFrame = [&] {
        DestroyWindow(*frame);
        frame.reset();
        testing_support::PumpPending();
    };
    // The frame is ready once the task list has its document; pumping the rest keeps late work out
    // of the count.
    auto makeFrame = [&] {
        frame = MakeFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return frame->GetTaskList().GetDocument() != nullptr; }));
        testing_support::PumpPending();
    };
    // The baseline is taken after the fixture's frame is gone, so resources a first frame makes
    // only once do not look like a leak.
    closeFrame();  // the fixture's frame made what a first frame makes once
    long icons = testing_support::IconCount();
    // Two rounds, so an icon leaked per frame shows as a higher count than the baseline.
    for (int i = 0; i < 2; ++i) {
        makeFrame();
        closeFrame();
    }
    EXPECT_EQ(testing_support::IconCount(), icons);
    // A frame is made again, so the test ends with a frame as it began.
    makeFrame();
}

TEST_F(MainFrame, AFilterChoiceGoesToTheDocumentAndItsOption)
{
    struct Case {
        UINT id;
        int choice;
    };
    // Each choice is the last item of its box: 5, 6 and 4 items give indices 4, 5 and 3.
    for (const Case& c : {Case{IDC_STATUS_FILTER, 4}, Case{IDC_DEADLINE_FILTER, 5}, Case{IDC_PRIORITY_FILTER, 3}}) {
        HWND box = frame->GetFilterBox(c.id);
        // CB_SETCURSEL sends no notification, so the notification is sent by hand on the next
        // line.
        SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(c.choice), 0);
        // As the box reports it: to its holder, which passes it on through the rebar to the frame.
        SendMessageW(GetParent(box), WM_COMMAND, MAKEWPARAM(c.id, CBN_SELENDOK), reinterpret_cast<LPARAM>(box));
    }
    EXPECT_EQ(frame->GetDocument().GetStatusFilter(), 4);
    EXPECT_EQ(frame->GetDocument().GetDeadlineFilter(), 5);
    EXPECT_EQ(frame->GetDocument().GetPriorityFilter(), 3);
    EXPECT_EQ(Options::GetFilterField(), 4);
    EXPECT_EQ(Options::GetDeadlineFilterField(), 5);
    EXPECT_EQ(Options::GetPriorityFilterField(), 3);

    // Only the root category allows the deadline and priority filters.
    SendMessageW(*frame, UM_ENABLE_FILTERS, 0, 0);
    EXPECT_TRUE(IsWindowEnabled(frame->GetFilterBox(IDC_STATUS_FILTER)));
    EXPECT_FALSE(IsWindowEnabled(frame->GetFilterBox(IDC_DEADLINE_FILTER)));
    EXPECT_FALSE(IsWindowEnabled(frame->GetFilterBox(IDC_PRIORITY_FILTER)));
    SendMessageW(*frame, UM_ENABLE_FILTERS, 1, 0);
    EXPECT_TRUE(IsWindowEnabled(frame->GetFilterBox(IDC_DEADLINE_FILTER)));
    EXPECT_TRUE(IsWindowEnabled(frame->GetFilterBox(IDC_PRIORITY_FILTER)));
}

TEST_F(MainFrame, TogglesShowAndHideBandsStatusBarAndPanesAndCheckTheirMenuItems)
{
    HMENU toolbars = GetSubMenu(GetSubMenu(GetMenu(*frame), 2), 0);
    // Each command is toggled twice, so every band ends as it started and the next command starts
    // from a shown band.
    for (UINT command : {59392u, 32827u, 32826u, 32880u, 32822u, 32861u, 32862u}) {
        EXPECT_TRUE(frame->IsBandShown(command)) << command;
        EXPECT_EQ(frame->UIGetCheck(command), 1) << command;
        SendMessageW(*frame, WM_COMMAND, command, 0);
        EXPECT_FALSE(frame->IsBandShown(command)) << command;
        EXPECT_EQ(frame->UIGetCheck(command), 0) << command;
        // The check lives in the frame's UI state until UIUpdateMenu copies it into the menu, so
        // the menu is read only after this call.
        frame->UIUpdateMenu(toolbars);
        EXPECT_EQ(GetMenuState(toolbars, command, MF_BYCOMMAND) & MF_CHECKED, 0u) << command;
        SendMessageW(*frame, WM_COMMAND, command, 0);
        EXPECT_TRUE(frame->IsBandShown(command)) << command;
        frame->UIUpdateMenu(toolbars);
        EXPECT_EQ(GetMenuState(toolbars, command, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    }

    // The client's place before hiding, to show it grows into the status bar's room.
    RECT clientBefore = kit::Window(frame->m_hWndClient).RectInParent();
    SendMessageW(*frame, WM_COMMAND, ID_VIEW_STATUS_BAR, 0);
    EXPECT_FALSE(IsWindowVisible(frame->m_statusBar));
    EXPECT_EQ(frame->UIGetCheck(ID_VIEW_STATUS_BAR), 0);
    EXPECT_GT(kit::Window(frame->m_hWndClient).RectInParent().bottom, clientBefore.bottom)
        << "the client takes the status bar's place";
    SendMessageW(*frame, WM_COMMAND, ID_VIEW_STATUS_BAR, 0);
    EXPECT_TRUE(IsWindowVisible(frame->m_statusBar));

    // Pane toggles: hidden and shown by index; the idle work checks them by visibility.
    SendMessageW(*frame, WM_COMMAND, ID_VIEW_PEOPLE_PANE, 0);
    EXPECT_FALSE(frame->IsPaneVisible(3));
    // Checks for panes are only refreshed by the idle work, so OnIdle must run before UIGetCheck
    // is read.
    frame->OnIdle();
    EXPECT_EQ(frame->UIGetCheck(ID_VIEW_PEOPLE_PANE), 0);
    EXPECT_EQ(frame->UIGetCheck(ID_VIEW_CATEGORIES_PANE), 1);
    EXPECT_EQ(frame->UIGetCheck(ID_VIEW_CALENDAR_PANE), 1) << "a pinned-away pane is shown";
    SendMessageW(*frame, WM_COMMAND, ID_VIEW_PEOPLE_PANE, 0);
    frame->OnIdle();
    EXPECT_TRUE(frame->Pane(3)->IsVisible());
    EXPECT_EQ(frame->UIGetCheck(ID_VIEW_PEOPLE_PANE), 1);
}

TEST_F(MainFrame, MenuPromptsAndToolTipsComeFromTheLanguageFile)
{
    // A highlighted menu item switches the status bar to simple mode, and its prompt fills the
    // single part.
    SendMessageW(*frame, WM_MENUSELECT, MAKEWPARAM(ID_TASK_ADD, MF_HILITE), reinterpret_cast<LPARAM>(GetMenu(*frame)));
    EXPECT_TRUE(frame->m_statusBar.IsSimple());
    EXPECT_EQ(frame->m_statusBar.PaneText(0), L"Add a new item to the active list") << "simple mode shows one part";
    std::wstring prompt, tip;
    // The command's text holds a prompt and a tip together; for ID_TASK_ADD the split gives the
    // long prompt and "Add".
    EXPECT_TRUE(kit::SplitPromptAndTip(frame->GetCommandText(ID_TASK_ADD), prompt, tip));
    EXPECT_EQ(prompt, L"Add a new item to the active list");
    EXPECT_EQ(tip, L"Add");
    // A recent document and a window-menu command have prompts of their own; a command without a text none.
    EXPECT_TRUE(kit::SplitPromptAndTip(frame->GetCommandText(kit::MapMenuPromptId(ID_FILE_MRU_FIRST + 2, 0)), prompt, tip));
    EXPECT_EQ(prompt, L"Open this document");
    EXPECT_TRUE(kit::SplitPromptAndTip(frame->GetCommandText(kit::MapMenuPromptId(SC_CLOSE, MF_SYSMENU)), prompt,
                                       tip));
    EXPECT_EQ(prompt, L"Close the window");
    // ID_FILE_PRINT has no text, so the split reports false.
    EXPECT_FALSE(kit::SplitPromptAndTip(frame->GetCommandText(ID_FILE_PRINT), prompt, tip));
    // Flags of 0xFFFF with no menu is the standard notice that the menu closed.
    SendMessageW(*frame, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_FALSE(frame->m_statusBar.IsSimple()) << "a closed menu gives the panes back";

    // The tooltip request names the main toolbar band as sender and the button's command as ID;
    // the frame answers with the tip part of that command's text.
    NMTTDISPINFOW info{};
    info.hdr.hwndFrom = frame->BandWindow(ID_VIEW_TOOLBAR);
    info.hdr.idFrom = ID_FILE_NEW;
    info.hdr.code = TTN_GETDISPINFOW;
    SendMessageW(*frame, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ(info.lpszText, L"New");
}

TEST_F(MainFrame, AcceleratorsWorkForTheFrameAndItsChildrenAndOnlyForKeys)
{
    // The thread's keyboard state is saved and Ctrl marked down, so the accelerator lookup sees
    // Ctrl+F4; the state is restored at the end so later tests do not see Ctrl held.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    BYTE saved[256];
    memcpy(saved, keys, sizeof(saved));
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);

    MSG key{};
    key.message = WM_KEYDOWN;
    key.wParam = VK_F4;
    key.hwnd = frame->GetTaskList();
    // Ctrl+F4 toggles the Daily Plan pane: handled from the task list it hides it, and from the
    // frame it shows it again.
    EXPECT_TRUE(frame->PreTranslateMessage(&key)) << "Ctrl+F4 in the task list";
    EXPECT_FALSE(frame->IsPaneVisible(CMainFrame::kPaneDailyPlan));
    key.hwnd = *frame;
    EXPECT_TRUE(frame->PreTranslateMessage(&key)) << "Ctrl+F4 to the frame itself";
    EXPECT_TRUE(frame->IsPaneVisible(CMainFrame::kPaneDailyPlan));

    // A copy of the key message as a mouse click; accelerators apply only to keys, so it is not
    // handled.
    MSG click = key;
    click.message = WM_LBUTTONDOWN;
    click.wParam = 0;
    EXPECT_FALSE(frame->PreTranslateMessage(&click));
    memcpy(keys, saved, sizeof(keys));
    SetKeyboardState(keys);
}

TEST_F(MainFrameHandOver, AHandedOverPathIsOpenedAfterTheSavePromptAndNotUnderAModalWindow)
{
    std::wstring folder = testing_support::MakeTempFolder(L"handover");
    std::wstring first = CopyPlan(folder, L"First plan.qrv");
    std::wstring second = CopyPlan(folder, L"Second plan.qrv");

    // An unchanged document is replaced without any question; the reply 1 only says the record was
    // taken.
    EXPECT_EQ(HandOverPath(first), 1);
    ASSERT_TRUE(PumpUntil([&] { return TitleNames(first); })) << WindowText(*frame);
    EXPECT_TRUE(ui.messages.empty()) << "an unchanged document is replaced without a question";

    // Unsaved changes: Cancel keeps the document; No opens the path.
    frame->GetDocument().SetModified(1);
    // The scripted answer: Cancel keeps the first document, and its title still carries the "*"
    // mark.
    ui.answers = {IDCANCEL};
    EXPECT_EQ(HandOverPath(second), 1);
    PumpFor(300);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], L"Save changes to " + first + L" ?");
    EXPECT_TRUE(TitleNames(first + L"*"));
    // With No the changes are dropped and the second path opens; only one more question is
    // counted.
    ui.answers = {IDNO};
    EXPECT_EQ(HandOverPath(second), 1);
    ASSERT_TRUE(PumpUntil([&] { return TitleNames(second); }));
    EXPECT_EQ(ui.messages.size(), 2u);

    // While a modal window disables the frame the path waits; it opens once the frame is enabled again.
    EnableWindow(*frame, FALSE);
    // While the frame is disabled the reply is still 1, but the title keeps the second document
    // until the frame is enabled again.
    EXPECT_EQ(HandOverPath(first), 1);
    PumpFor(300);
    EXPECT_TRUE(TitleNames(second));
    EnableWindow(*frame, TRUE);
    ASSERT_TRUE(PumpUntil([&] { return TitleNames(first); }));

    // A path that does not open is reported and keeps the current document.
    EXPECT_EQ(HandOverPath(folder + L"\\missing.qrv"), 1);
    ASSERT_TRUE(PumpUntil([&] { return ui.messages.size() == 3; }));
    PumpFor(100);
    EXPECT_TRUE(TitleNames(first));
    EXPECT_EQ(frame->GetDocument().GetPathName(), first);

    // A malformed record is refused at once and changes nothing.
    std::wstring relative = L"Second plan.qrv";
    // A relative path in a record of the handover's own kind is refused with 0, before anything is
    // queued.
    COPYDATASTRUCT bad{HandOver::kDataId, static_cast<DWORD>((relative.size() + 1) * sizeof(wchar_t)),
                       const_cast<wchar_t*>(relative.c_str())};
    EXPECT_EQ(SendMessageW(*frame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&bad)), 0);
    PumpFor(200);
    EXPECT_TRUE(TitleNames(first));
}

// A window whose handlers fail: a command with a store error, any other message with a plain exception.
class FailingWindow : public kit::WindowImpl<FailingWindow> {
public:
    // The class name given here is the one the log names for a failing handler.
    DECLARE_WND_CLASS(L"QuorTestFailingWindow")
    static constexpr DWORD kStyle = 0;
    BEGIN_MSG_MAP(FailingWindow)
        COMMAND_ID_HANDLER(ID_TASK_ADD, OnAdd)
        MESSAGE_HANDLER(WM_APP + 1, OnPlain)
    END_MSG_MAP()
    void OnAdd() { throw ComError(E_ACCESSDENIED, L"The store refused the task"); }
    // A plain exception, not a store error: it is logged and not shown.
    LRESULT OnPlain(kit::Msg&) { throw std::runtime_error("index out of range"); }
};

TEST_F(MainFrame, AFailedHandlerIsReportedAsTheDocumentReportsAndLogged)
{
    // The log is deleted so the searches below see only what this test writes.
    DeleteFileW(GetLogFilePath().c_str());
    FailingWindow failing;
    // A message-only window, never shown, whose handlers run inside the program's error handling.
    ASSERT_NE(failing.Create(HWND_MESSAGE, nullptr, L"", 0), nullptr);

    // The store error's text reaches the scripted message list once.
    SendMessageW(failing, WM_COMMAND, ID_TASK_ADD, 0);
    ASSERT_EQ(ui.messages.size(), 1u) << "a command's store error is shown once";
    EXPECT_EQ(ui.messages[0], L"The store refused the task");
    SendMessageW(failing, WM_APP + 1, 0, 0);
    EXPECT_EQ(ui.messages.size(), 1u) << "other errors are only logged";

    std::string log = testing_support::ReadFileBytes(GetLogFilePath());
    // 0x80070005 is E_ACCESSDENIED in hex, the code the handler threw.
    EXPECT_NE(log.find("CATCH 0x80070005: The store refused the task"), std::string::npos) << log;
    // 0x8001 is WM_APP + 1, the message whose handler threw.
    EXPECT_NE(log.find("UNEXPECTED in a handler of QuorTestFailingWindow (message 0x8001"), std::string::npos) << log;
    EXPECT_NE(log.find("index out of range"), std::string::npos) << log;
    // A failed handler leaves the window alive; it is destroyed here so nothing is left for later
    // tests.
    EXPECT_TRUE(IsWindow(failing)) << "the window goes on";
    DestroyWindow(failing);
}

} // namespace
