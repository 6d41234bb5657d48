// The main window in this process on the test display: what its creation builds, the filter boxes, the band,
// status-bar and pane toggles, the keyboard filter, menu prompts and tooltips, and a path handed over by a
// second start (checked, asked about unsaved changes, held back while a modal window is up).
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <memory>
#include <string>
#include "core/Locale.h"
#include "core/MessageBox.h"
#include "core/Options.h"
#include "kit/MessageLoop.h"
#include "kit/ReBar.h"
#include "shell/CMainFrame.h"
#include "shell/HandOver.h"
#include "support/Sandbox.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"
#include "tests/shell/DocumentTestSupport.h"

namespace {

using testing_support::PumpFor;
using testing_support::PumpUntil;
using testing_support::WindowText;

const wchar_t kProductKey[] = L"Software\\Quorvelant\\Quorvelant";

std::wstring MenuText(HMENU menu, int position)
{
    wchar_t text[256] = {};
    GetMenuStringW(menu, static_cast<UINT>(position), text, 256, MF_BYPOSITION);
    return text;
}

std::wstring ComboText(HWND box, int index)
{
    wchar_t text[256] = {};
    SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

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

HWND BandChild(HWND rebar, int index)
{
    REBARBANDINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = RBBIM_CHILD;
    SendMessageW(rebar, RB_GETBANDINFOW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info));
    return info.hwndChild;
}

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

// A copy of the hand-written plan under a name of the test's choosing.
std::wstring CopyPlan(const std::wstring& folder, const wchar_t* name)
{
    std::wstring target = folder + L"\\" + name;
    std::wstring source = testing_support::ExecutableFolder() + L"\\fixtures\\HandWrittenPlan.qrv";
    EXPECT_TRUE(CopyFileW(source.c_str(), target.c_str(), FALSE)) << "the plan fixture is beside the tests";
    return target;
}

class MainFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_BAR_CLASSES | ICC_COOL_CLASSES | ICC_LISTVIEW_CLASSES |
                                                  ICC_TREEVIEW_CLASSES};
        InitCommonControlsEx(&icc);
        RegDeleteTreeW(HKEY_CURRENT_USER, kProductKey);
        Options::SetFilterField(2);
        Options::SetDeadlineFilterField(3);
        Options::SetPriorityFilterField(1);
        frame = std::make_unique<CMainFrame>();
        ASSERT_NE(frame->CreateMainWindow(), nullptr);
        // Every question the document asks (a template for the new document, unsaved changes) is answered by
        // the test, never by a box on the screen.
        ui.mainWindow = *frame;
        frame->GetDocument().SetUserInterface(&ui);
        // The loop must never end this test process.
        frame->SetQuitOnDestroy(-1);
        ASSERT_TRUE(PumpUntil([&] { return frame->IsVisible() && WindowText(*frame) == L"Untitled - Quorvelant"; }))
            << "the layout restore shows the window and the start-up open makes a new document";
    }
    void TearDown() override
    {
        if (frame && frame->m_hWnd)
            DestroyWindow(*frame);
        frame.reset();
        RegDeleteTreeW(HKEY_CURRENT_USER, kProductKey);
    }

    LRESULT HandOverPath(const std::wstring& path)
    {
        HandOver record(path);
        return SendMessageW(*frame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record.Record()));
    }
    bool TitleNames(const std::wstring& path) { return WindowText(*frame).find(path) == 0; }

    kit::MessageLoop loop;
    document_test::ScriptedUI ui;
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(MainFrame, CreationBuildsTheMenuBarsFiltersStatusBarAndPanes)
{
    testing_support::SaveScreenshot(*frame);
    EXPECT_EQ(GetMainWindow(), frame->m_hWnd) << "the frame owns the program's message boxes";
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
    EXPECT_EQ(GetSubMenu(file, CMainFrame::kRecentMenuPosition), frame->GetRecentMenu());
    EXPECT_EQ(GetMenuItemID(frame->GetRecentMenu(), 0), 57616u);
    HMENU toolbars = GetSubMenu(GetSubMenu(menu, 2), 0);
    EXPECT_EQ(GetMenuItemID(toolbars, 0), 59392u);
    const int iconCommands[] = {57600, 57601, 57603, 57635, 57634, 57637, 32783, 32813, 32814, 32816, 32807, 32815,
                                32800, 32801, 32802, 32803, 32772, 32774, 32776, 32791, 32805, 32854, 32860, 32842,
                                32843, 32866, 32836, 32837, 32838, 32817, 32819, 32829, 32839, 32875, 32881};
    for (int command : iconCommands)
        EXPECT_NE(frame->GetCommandBar().IconFor(static_cast<UINT>(command)), nullptr) << command;

    // Eight bands: four toolbars, the mood picker, then a row of three filter boxes.
    HWND rebar = frame->m_hWndToolBar;
    ASSERT_EQ(kit::rebar::BandCount(rebar), 8);
    const UINT bandCommands[] = {59392, 32827, 32826, 0, 32880, 32822, 32861, 32862};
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
              (std::vector<int>{57600, 57601, 57603, 0, 57635, 57634, 57637, 0, 32783}));
    EXPECT_EQ(ButtonCommands(BandChild(rebar, 1)), (std::vector<int>{32815, 0, 32800, 32801, 32802, 32803}));
    EXPECT_EQ(ButtonCommands(BandChild(rebar, 2)), (std::vector<int>{32813, 32814, 0, 32816, 32807}));
    EXPECT_EQ(ButtonCommands(BandChild(rebar, 3)),
              (std::vector<int>{32772, 32774, 32776, 0, 32791, 32805, 0, 32854, 0, 32860, 32875}));
    EXPECT_EQ(GetDlgCtrlID(frame->GetMoodPicker()), 1211);

    // The filter boxes hold their translated choices and start on the stored options.
    struct Box {
        UINT id;
        int count;
        int selected;
        const wchar_t* first;
    };
    const Box boxes[] = {{1026, 5, 2, L"All tasks"}, {1195, 6, 3, L"All dates"}, {1196, 4, 1, L"All priorities"}};
    for (const Box& b : boxes) {
        HWND box = frame->GetFilterBox(b.id);
        ASSERT_NE(box, nullptr) << b.id;
        EXPECT_EQ(SendMessageW(box, CB_GETCOUNT, 0, 0), b.count) << b.id;
        EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), b.selected) << b.id;
        EXPECT_EQ(ComboText(box, 0), b.first) << b.id;
    }
    EXPECT_EQ(frame->GetDocument().GetStatusFilter(), 2);

    // Three status-bar parts: the prompt, the summary and the clock.
    int parts[4] = {};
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
    EXPECT_EQ(frame->Layout(0).state, kit::PaneState::AutoHidden);
    EXPECT_FALSE(frame->Pane(0)->IsVisible());
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(frame->Layout(i).state, kit::PaneState::Docked) << i;
        EXPECT_TRUE(frame->Pane(i)->IsVisible()) << i;
    }
    EXPECT_EQ(frame->m_hWndClient, frame->GetTaskList().m_hWnd);
    EXPECT_EQ(GetFocus(), frame->GetTaskList().m_hWnd) << "the task list starts with the focus";

    // The views hear the document in this order.
    const std::vector<IObserver*> order = {&frame->GetTaskList(), &frame->GetCategoryTree(), &frame->GetDailyPlan(),
                                           &frame->GetCalendar(), &frame->GetPeople()};
    EXPECT_EQ(frame->GetDocument().GetObservers(), order);
}

TEST_F(MainFrame, AFilterChoiceGoesToTheDocumentAndItsOption)
{
    struct Case {
        UINT id;
        int choice;
    };
    for (const Case& c : {Case{1026, 4}, Case{1195, 5}, Case{1196, 3}}) {
        HWND box = frame->GetFilterBox(c.id);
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
    EXPECT_TRUE(IsWindowEnabled(frame->GetFilterBox(1026)));
    EXPECT_FALSE(IsWindowEnabled(frame->GetFilterBox(1195)));
    EXPECT_FALSE(IsWindowEnabled(frame->GetFilterBox(1196)));
    SendMessageW(*frame, UM_ENABLE_FILTERS, 1, 0);
    EXPECT_TRUE(IsWindowEnabled(frame->GetFilterBox(1195)));
    EXPECT_TRUE(IsWindowEnabled(frame->GetFilterBox(1196)));
}

TEST_F(MainFrame, TogglesShowAndHideBandsStatusBarAndPanesAndCheckTheirMenuItems)
{
    HMENU toolbars = GetSubMenu(GetSubMenu(GetMenu(*frame), 2), 0);
    for (UINT command : {59392u, 32827u, 32826u, 32880u, 32822u, 32861u, 32862u}) {
        EXPECT_TRUE(frame->IsBandShown(command)) << command;
        EXPECT_EQ(frame->UIGetCheck(command), 1) << command;
        SendMessageW(*frame, WM_COMMAND, command, 0);
        EXPECT_FALSE(frame->IsBandShown(command)) << command;
        EXPECT_EQ(frame->UIGetCheck(command), 0) << command;
        frame->UIUpdateMenu(toolbars);
        EXPECT_EQ(GetMenuState(toolbars, command, MF_BYCOMMAND) & MF_CHECKED, 0u) << command;
        SendMessageW(*frame, WM_COMMAND, command, 0);
        EXPECT_TRUE(frame->IsBandShown(command)) << command;
        frame->UIUpdateMenu(toolbars);
        EXPECT_EQ(GetMenuState(toolbars, command, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    }

    RECT clientBefore = kit::Window(frame->m_hWndClient).RectInParent();
    SendMessageW(*frame, WM_COMMAND, 59393, 0);
    EXPECT_FALSE(IsWindowVisible(frame->m_statusBar));
    EXPECT_EQ(frame->UIGetCheck(59393), 0);
    EXPECT_GT(kit::Window(frame->m_hWndClient).RectInParent().bottom, clientBefore.bottom)
        << "the client takes the status bar's place";
    SendMessageW(*frame, WM_COMMAND, 59393, 0);
    EXPECT_TRUE(IsWindowVisible(frame->m_statusBar));

    // Pane toggles: hidden and shown by index; the idle work checks them by visibility.
    SendMessageW(*frame, WM_COMMAND, 32803, 0);
    EXPECT_FALSE(frame->IsPaneVisible(3));
    frame->OnIdle();
    EXPECT_EQ(frame->UIGetCheck(32803), 0);
    EXPECT_EQ(frame->UIGetCheck(32801), 1);
    EXPECT_EQ(frame->UIGetCheck(32800), 1) << "a pinned-away pane is shown";
    SendMessageW(*frame, WM_COMMAND, 32803, 0);
    frame->OnIdle();
    EXPECT_TRUE(frame->Pane(3)->IsVisible());
    EXPECT_EQ(frame->UIGetCheck(32803), 1);
}

TEST_F(MainFrame, MenuPromptsAndToolTipsComeFromTheLanguageFile)
{
    SendMessageW(*frame, WM_MENUSELECT, MAKEWPARAM(32772, MF_HILITE), reinterpret_cast<LPARAM>(GetMenu(*frame)));
    EXPECT_TRUE(frame->m_statusBar.IsSimple());
    EXPECT_EQ(frame->m_statusBar.PaneText(0), L"Add a new item to the active list") << "simple mode shows one part";
    std::wstring prompt, tip;
    EXPECT_TRUE(kit::SplitPromptAndTip(frame->GetCommandText(32772), prompt, tip));
    EXPECT_EQ(prompt, L"Add a new item to the active list");
    EXPECT_EQ(tip, L"Add");
    // A recent document and a window-menu command have prompts of their own; a command without a text none.
    EXPECT_TRUE(kit::SplitPromptAndTip(frame->GetCommandText(kit::MapMenuPromptId(57618, 0)), prompt, tip));
    EXPECT_EQ(prompt, L"Open this document");
    EXPECT_TRUE(kit::SplitPromptAndTip(frame->GetCommandText(kit::MapMenuPromptId(SC_CLOSE, MF_SYSMENU)), prompt,
                                       tip));
    EXPECT_EQ(prompt, L"Close the window");
    EXPECT_FALSE(kit::SplitPromptAndTip(frame->GetCommandText(57607), prompt, tip));
    SendMessageW(*frame, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_FALSE(frame->m_statusBar.IsSimple()) << "a closed menu gives the panes back";

    NMTTDISPINFOW info{};
    info.hdr.hwndFrom = frame->BandWindow(59392);
    info.hdr.idFrom = 57600;
    info.hdr.code = TTN_GETDISPINFOW;
    SendMessageW(*frame, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ(info.lpszText, L"New");
}

TEST_F(MainFrame, AcceleratorsWorkForTheFrameAndItsChildrenAndOnlyForKeys)
{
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
    EXPECT_TRUE(frame->PreTranslateMessage(&key)) << "Ctrl+F4 in the task list";
    EXPECT_FALSE(frame->IsPaneVisible(CMainFrame::kPaneDailyPlan));
    key.hwnd = *frame;
    EXPECT_TRUE(frame->PreTranslateMessage(&key)) << "Ctrl+F4 to the frame itself";
    EXPECT_TRUE(frame->IsPaneVisible(CMainFrame::kPaneDailyPlan));

    MSG click = key;
    click.message = WM_LBUTTONDOWN;
    click.wParam = 0;
    EXPECT_FALSE(frame->PreTranslateMessage(&click));
    memcpy(keys, saved, sizeof(keys));
    SetKeyboardState(keys);
}

TEST_F(MainFrame, AHandedOverPathIsOpenedAfterTheSavePromptAndNotUnderAModalWindow)
{
    std::wstring folder = testing_support::MakeTempFolder(L"handover");
    std::wstring first = CopyPlan(folder, L"First plan.qrv");
    std::wstring second = CopyPlan(folder, L"Second plan.qrv");

    EXPECT_EQ(HandOverPath(first), 1);
    ASSERT_TRUE(PumpUntil([&] { return TitleNames(first); })) << WindowText(*frame);
    EXPECT_TRUE(ui.messages.empty()) << "an unchanged document is replaced without a question";

    // Unsaved changes: Cancel keeps the document; No opens the path.
    frame->GetDocument().SetModified(1);
    ui.answers = {IDCANCEL};
    EXPECT_EQ(HandOverPath(second), 1);
    PumpFor(300);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], L"Save changes to " + first + L" ?");
    EXPECT_TRUE(TitleNames(first + L"*"));
    ui.answers = {IDNO};
    EXPECT_EQ(HandOverPath(second), 1);
    ASSERT_TRUE(PumpUntil([&] { return TitleNames(second); }));
    EXPECT_EQ(ui.messages.size(), 2u);

    // While a modal window disables the frame the path waits; it opens once the frame is enabled again.
    EnableWindow(*frame, FALSE);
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
    COPYDATASTRUCT bad{HandOver::kDataId, static_cast<DWORD>((relative.size() + 1) * sizeof(wchar_t)),
                       const_cast<wchar_t*>(relative.c_str())};
    EXPECT_EQ(SendMessageW(*frame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&bad)), 0);
    PumpFor(200);
    EXPECT_TRUE(TitleNames(first));
}

} // namespace
