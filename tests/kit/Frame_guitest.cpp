// A docking frame on the test display with the program's kind of bars and panes: layout, pane toggles and
// pins, the stored layout, prompts and tooltips, command states on toolbars, accelerators, menu icons and
// the keys a pane hands to its view.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <memory>
#include <vector>
#include "kit/CommandBar.h"
#include "kit/DockingFrame.h"
#include "kit/MessageLoop.h"
#include "kit/PrivateMessages.h"
#include "kit/ReBar.h"
#include "kit/ToolBar.h"
#include "kit/UpdateUI.h"
#include "resources/resource.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"

namespace {

// Root key for the stored layout. SetUp deletes its "Main Window" subkey.
const std::wstring kProductKey = L"Software\\Quorvelant\\Quorvelant";

void InitControls()
{
    // The bar, rebar and list view classes must be registered before the frame creates its status
    // bar, rebar and toolbars.
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_BAR_CLASSES | ICC_COOL_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&icc);
}

// A view: counts the commands and keys forwarded to it.
class View : public kit::WindowImpl<View> {
public:
    DECLARE_WND_CLASS(L"QuorKitTestView")
    BEGIN_MSG_MAP(View)
        MESSAGE_HANDLER(WM_FORWARDMSG, OnForward)
        COMMAND_ID_HANDLER(ID_TASK_ADD, OnAdd)
    END_MSG_MAP()
    LRESULT OnForward(kit::Msg& m)
    {
        // Every key the frame forwards to this view is counted, whether or not it is handled.
        ++forwarded;
        auto* msg = reinterpret_cast<MSG*>(m.lParam);
        // Only an F5 key-down is answered with 1. The frame reports that as handled, so F5 gives
        // true and F6 false when the panes translate keys.
        return msg->message == WM_KEYDOWN && msg->wParam == VK_F5 ? 1 : 0;
    }
    // Counts ID_TASK_ADD commands routed to this view.
    void OnAdd() { ++adds; }
    int forwarded = 0;
    int adds = 0;
};

// The message map tries the frame's own handlers first, then the update-UI map, then the command
// bar, then the docking base.
class TestFrame : public kit::DockingFrameImpl<TestFrame>, public kit::CUpdateUIEx {
public:
    DECLARE_FRAME_WND_CLASS(L"QuorKitTestFrame", IDR_MAINFRAME)

    BEGIN_MSG_MAP(TestFrame)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        COMMAND_ID_HANDLER(ID_FILE_NEW, OnNew)
        CHAIN_MSG_MAP(kit::CUpdateUIEx)
        CHAIN_MSG_MAP_MEMBER(commandBar)
        CHAIN_MSG_MAP(kit::DockingFrameImpl<TestFrame>)
    END_MSG_MAP()

    std::wstring GetCommandText(UINT id)
    {
        // The text before the backslash-n pair is the status-bar prompt, and the text after it is
        // the toolbar tooltip.
        if (id == ID_FILE_NEW)
            return L"Makes a new plan\\nNew plan";
        // This text has no separator, so the test expects its menu prompt to be empty.
        if (id == ID_TASK_ADD)
            return L"Adds a task";
        return L"";
    }

    LRESULT OnCreate(kit::Msg& m)
    {
        // The rebar is created first and stored as the frame's toolbar window, because the
        // toolbars and the filter holder are created as its children.
        m_hWndToolBar = kit::rebar::Create(m_hWnd);
        // The all-zero entry is a separator, so the count of 3 includes it.
        static const ToolBarButtonInfo standard[] = {{IDR_MAINFRAME, ID_FILE_NEW, nullptr}, {0, 0, nullptr}, {IDR_MAINFRAME, ID_FILE_OPEN, nullptr}};
        static const ToolBarButtonInfo item[] = {{IDR_MAINFRAME, ID_TASK_ADD, nullptr}, {IDR_MAINFRAME, ID_TASK_EDIT, nullptr}};
        standardBar.Create(m_hWndToolBar, RECT{0, 0, 100, 100});
        standardBar.AddButtons(standard, 3);
        itemBar.Create(m_hWndToolBar, RECT{0, 0, 100, 100});
        itemBar.AddButtons(item, 2);
        filterHolder.Create(m_hWndToolBar, RECT{0, 0, 200, 24});
        // Bands are added in this order, which gives the indices the tests use: 0 standard, 1
        // item, 2 filter.
        kit::rebar::AddBand(m_hWndToolBar, standardBar, nullptr, true);
        kit::rebar::AddBand(m_hWndToolBar, itemBar, nullptr, false);
        kit::rebar::AddBand(m_hWndToolBar, filterHolder, L"Filter", true);
        m_statusBar.Create(m_hWnd, L"Ready");
        // Part widths are sized to fit these sample texts. The layout test expects three parts in
        // total.
        m_statusBar.SetPaneWidthsFor({L"Summary of the day", L"00:00 AM"});
        UIAddStatusBar(m_statusBar);
        // Registers status part 2, so UISetText(2, …) followed by UIUpdateStatusBar writes into
        // that part.
        UIAddElement(2, kit::kUIStatusBar);
        UIAddToolBar(standardBar);
        UIAddToolBar(itemBar);
        // Registering ID_FILE_NEW for menus and toolbars lets UIEnable and UISetCheck reach its
        // button on the standard bar.
        UIAddElement(ID_FILE_NEW, kit::kUIMenuPopup | kit::kUIToolBar);
        client.Create(m_hWnd);
        // Tells the docking frame which window to place in the client rectangle.
        m_hWndClient = client;

        const wchar_t* captions[] = {L"Calendar", L"Categories", L"Daily plan", L"People"};
        const int sides[] = {kit::kDockTop, kit::kDockLeft, kit::kDockBottom, kit::kDockRight};
        for (int i = 0; i < 4; ++i) {
            // Panes are created with new and never deleted here. The last test expects each one to
            // go away along with the frame.
            auto* pane = new kit::DockPane(true);
            pane->CreatePane(m_hWnd, this, captions[i]);
            // DockPaneAt returns the pane's index. Creation order matches FirstStart, so index 0
            // is top, 1 left, 2 bottom and 3 right.
            int index = DockPaneAt(pane, sides[i], SIZE{200, 150});
            views[i].Create(*pane);
            pane->SetClient(views[i]);
            // Only the calendar is pinned away at first start.
            if (i == 0)
                PinUp(index);
        }
        HMENU menu = CreateMenu();
        HMENU file = CreatePopupMenu();
        AppendMenuW(file, MF_STRING, ID_FILE_NEW, L"&New");
        AppendMenuW(file, MF_STRING, ID_APP_EXIT, L"E&xit");
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
        // Attaching the menu makes it the frame's menu, which is why GetMenu returns it later.
        commandBar.Attach(m_hWnd, menu);
        // The test expects no icon to load for ID_APP_EXIT, so that item gets no callback bitmap.
        static const kit::MenuIcon icons[] = {{IDR_MAINFRAME, ID_FILE_NEW}, {999, ID_APP_EXIT}};
        commandBar.SetIcons(icons, 2);
        // Marked unhandled so WM_CREATE also reaches the chained maps, including the docking base.
        m.handled = false;
        return 0;
    }
    void OnNew() { ++news; }

    IconToolBar standardBar, itemBar, filterHolder;
    View client;
    View views[4];
    kit::CommandBar commandBar;
    int news = 0;
};

// Only the child is used: it returns the child's rectangle in its parent's coordinates.
RECT RectIn(HWND, HWND child)
{
    return kit::Window(child).RectInParent();
}

std::string Str(const RECT& r)
{
    return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + "}";
}

struct FrameFixture : ::testing::Test {
    void SetUp() override
    {
        InitControls();
        // Clears any stored layout, so every test begins with a first start.
        RegDeleteTreeW(HKEY_CURRENT_USER, (kProductKey + L"\\Main Window").c_str());
        frame = std::make_unique<TestFrame>();
        RECT rc{30, 30, 1030, 730};
        // A 1000 by 700 frame at 30,30 in screen coordinates.
        ASSERT_NE(frame->CreateFrame(L"Frame", nullptr, &rc), nullptr);
    }
    void TearDown() override
    {
        // Some tests destroy the frame themselves, which leaves m_hWnd null.
        if (frame->m_hWnd)
            frame->Destroy();
    }
    std::unique_ptr<TestFrame> frame;
};

TEST_F(FrameFixture, FirstStartLaysOutBarsPanesAndClientWithoutOverlap)
{
    // With nothing stored the call reports false, but the frame is still shown in its first-start
    // layout.
    EXPECT_FALSE(frame->RestoreLayout(HKEY_CURRENT_USER, kProductKey, SW_SHOWNORMAL)) << "nothing stored yet";
    EXPECT_TRUE(frame->IsVisible());
    // Handles pending messages so that layout and painting are finished before the screenshot.
    testing_support::PumpPending();
    testing_support::SaveScreenshot(*frame);
    const kit::DockGeometry& g = frame->Geometry();
    RECT rebar = RectIn(*frame, frame->m_hWndToolBar), status = RectIn(*frame, frame->m_statusBar);
    RECT client = frame->ClientRect();
    EXPECT_EQ(rebar.top, 0);
    EXPECT_GT(rebar.bottom, 20) << "two rows of bands";
    EXPECT_EQ(status.bottom, client.bottom);
    // The top strip starts directly below the rebar, and the inner area ends at the top of the
    // status bar.
    EXPECT_EQ(g.strips[kit::kDockTop].top, rebar.bottom);
    EXPECT_EQ(g.inner.bottom, status.top);
    EXPECT_EQ(Str(RectIn(*frame, frame->client)), Str(g.client));
    for (int i = 1; i < 4; ++i) {
        EXPECT_TRUE(frame->Pane(i)->IsVisible()) << i;
        // Each docked pane, 1 to 3, sits exactly on its computed rectangle.
        EXPECT_EQ(Str(RectIn(*frame, *frame->Pane(i))), Str(g.panes[static_cast<size_t>(i)])) << i;
        RECT view = frame->views[i].ClientRect(), pane = frame->Pane(i)->ClientRect();
        EXPECT_EQ(Str(view), Str(pane)) << "the view fills its pane";
        EXPECT_GE(frame->Pane(i)->WindowRect().right - frame->Pane(i)->WindowRect().left, 100);
    }
    EXPECT_FALSE(frame->Pane(0)->IsVisible()) << "the calendar is pinned away";
    EXPECT_TRUE(frame->IsPaneVisible(0)) << "a pinned-away pane still counts as shown";
    EXPECT_FALSE(IsRectEmpty(&g.tabs[0]));

    // Status bar: three parts, the last two sized for their texts.
    int parts[4] = {};
    // SB_GETPARTS returns the number of parts.
    EXPECT_EQ(SendMessageW(frame->m_statusBar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(parts)), 3);
    frame->UISetText(2, L"10:15 AM");
    frame->UIUpdateStatusBar();
    EXPECT_EQ(frame->m_statusBar.PaneText(2), L"10:15 AM");
    frame->Destroy();
}

TEST_F(FrameFixture, PanesHideShowPinAndSlideOut)
{
    // The return value is ignored; the call just shows the frame in the first-start layout.
    frame->RestoreLayout(HKEY_CURRENT_USER, kProductKey, SW_SHOWNORMAL);
    RECT client0 = RectIn(*frame, frame->client);
    frame->TogglePane(1);
    EXPECT_FALSE(frame->IsPaneVisible(1));
    EXPECT_FALSE(frame->Pane(1)->IsVisible());
    RECT client1 = RectIn(*frame, frame->client);
    EXPECT_LT(client1.left, client0.left) << "the client takes the closed side";
    frame->TogglePane(1);
    EXPECT_TRUE(frame->Pane(1)->IsVisible());
    EXPECT_EQ(Str(RectIn(*frame, frame->client)), Str(client0));

    // The pin button of a docked pane pins it away; a closed pinned-away pane comes back pinned away.
    frame->OnPanePin(frame->Pane(3));
    EXPECT_EQ(frame->Layout(3).state, kit::PaneState::AutoHidden);
    EXPECT_FALSE(frame->Pane(3)->IsVisible());
    // Hiding and then showing the pane again keeps it AutoHidden; it does not come back docked.
    frame->ShowPane(3, false);
    frame->ShowPane(3, true);
    EXPECT_EQ(frame->Layout(3).state, kit::PaneState::AutoHidden);

    // Pointing at the tab slides the pane out over the client; it goes back when the pointer and focus leave.
    RECT tab = frame->Geometry().tabs[0];
    // The point lies inside the top tab, in frame client coordinates.
    SendMessageW(*frame, WM_MOUSEMOVE, 0, MAKELPARAM(tab.left + 5, tab.top + 5));
    EXPECT_EQ(frame->SlidOutPane(), 0);
    EXPECT_TRUE(frame->Pane(0)->IsVisible());
    // The test expects the pane to have reached its full slide-out rectangle after ten ticks of
    // the slide timer.
    for (int i = 0; i < 10; ++i)
        SendMessageW(*frame, WM_TIMER, kit::DockingCore::kSlideTimer, 0);
    RECT out = RectIn(*frame, *frame->Pane(0));
    RECT expected = kit::SlideOutRect(frame->Geometry(), kit::kDockTop, frame->Layout(0).extent);
    EXPECT_EQ(Str(out), Str(expected));
    // Having no previous window means the pane is first in z-order among the frame's children.
    EXPECT_EQ(GetWindow(*frame->Pane(0), GW_HWNDPREV), nullptr) << "on top of its siblings";
    // Screen point 5,5 lies outside the frame, which starts at 30,30. With the focus also moved to
    // the client, the watch timer pulls the pane back in.
    SetCursorPos(5, 5);
    SetFocus(frame->client);
    SendMessageW(*frame, WM_TIMER, kit::DockingCore::kWatchTimer, 0);
    EXPECT_EQ(frame->SlidOutPane(), -1);
    EXPECT_FALSE(frame->Pane(0)->IsVisible());

    // The pin of a pinned-away pane docks it again.
    frame->OnPanePin(frame->Pane(0));
    EXPECT_EQ(frame->Layout(0).state, kit::PaneState::Docked);
    EXPECT_TRUE(frame->Pane(0)->IsVisible());
    // Closes the calendar so that the first splitter checked below is the left one.
    frame->OnPaneClose(frame->Pane(0));
    EXPECT_FALSE(frame->IsPaneVisible(0));

    // Dragging the left splitter changes the side's width.
    const kit::DockGeometry& g = frame->Geometry();
    RECT splitter = g.splitters[0].rect;
    ASSERT_EQ(g.splitters[0].side, kit::kDockLeft);
    // Press on the splitter, drag to 260 pixels from the inner left, then release. The new extent
    // is that distance.
    SendMessageW(*frame, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(splitter.left + 1, splitter.top + 50));
    SendMessageW(*frame, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(g.inner.left + 260, splitter.top + 50));
    SendMessageW(*frame, WM_LBUTTONUP, 0, MAKELPARAM(g.inner.left + 260, splitter.top + 50));
    EXPECT_EQ(frame->Layout(1).extent, 260);
    EXPECT_EQ(RectIn(*frame, *frame->Pane(1)).right - RectIn(*frame, *frame->Pane(1)).left, 260);
}

TEST_F(FrameFixture, StoredLayoutComesBackOnTheNextStart)
{
    frame->RestoreLayout(HKEY_CURRENT_USER, kProductKey, SW_SHOWNORMAL);
    frame->ShowPane(3, false);
    frame->PinDown(0);
    frame->PinUp(2);
    // The item bar is band 1 because of the order in which bands were added.
    int band = kit::rebar::FindBand(frame->m_hWndToolBar, frame->itemBar);
    ASSERT_EQ(band, 1);
    kit::rebar::ShowBand(frame->m_hWndToolBar, band, false);
    ShowWindow(frame->m_statusBar, SW_HIDE);
    // Moves and sizes the frame so the restored window must come back as {80,60,980,710}.
    SetWindowPos(*frame, nullptr, 80, 60, 900, 650, SWP_NOZORDER);
    ASSERT_TRUE(frame->SaveLayout(HKEY_CURRENT_USER, kProductKey));
    frame->Destroy();

    TestFrame next;
    RECT rc{0, 0, 500, 400};
    ASSERT_NE(next.CreateFrame(L"Again", nullptr, &rc), nullptr);
    // The second frame starts with a different rectangle; the stored layout replaces it.
    EXPECT_TRUE(next.RestoreLayout(HKEY_CURRENT_USER, kProductKey, SW_SHOWNORMAL));
    EXPECT_TRUE(next.IsVisible());
    RECT window = next.WindowRect();
    EXPECT_EQ(Str(window), Str(RECT{80, 60, 980, 710}));
    EXPECT_FALSE(next.IsPaneVisible(3));
    EXPECT_EQ(next.Layout(0).state, kit::PaneState::Docked);
    EXPECT_TRUE(next.Pane(0)->IsVisible());
    EXPECT_EQ(next.Layout(2).state, kit::PaneState::AutoHidden);
    EXPECT_FALSE(next.Pane(2)->IsVisible());
    EXPECT_FALSE(kit::rebar::IsBandVisible(next.m_hWndToolBar, 1));
    EXPECT_TRUE(kit::rebar::IsBandVisible(next.m_hWndToolBar, 0));
    EXPECT_FALSE(next.IsStatusBarVisible());
    RECT client = next.ClientRect();
    // A hidden status bar is given no space, so the bottom strip reaches the client bottom.
    EXPECT_EQ(next.Geometry().strips[kit::kDockBottom].bottom, client.bottom)
        << "no room kept for the hidden status bar";
    next.Destroy();
}

TEST_F(FrameFixture, PromptsTooltipsStatesAcceleratorsAndMenuIcons)
{
    frame->RestoreLayout(HKEY_CURRENT_USER, kProductKey, SW_SHOWNORMAL);
    // A highlighted menu item shows its prompt in simple mode; the menu closing ends it.
    HMENU menu = GetMenu(*frame);
    ASSERT_NE(menu, nullptr);
    // Selecting an item switches the status bar to simple mode and shows the item's prompt.
    SendMessageW(*frame, WM_MENUSELECT, MAKEWPARAM(ID_FILE_NEW, MF_STRING), reinterpret_cast<LPARAM>(menu));
    EXPECT_TRUE(frame->m_statusBar.IsSimple());
    // In simple mode the one text is read as part 0.
    wchar_t text[128] = {};
    SendMessageW(frame->m_statusBar, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L"Makes a new plan");
    SendMessageW(*frame, WM_MENUSELECT, MAKEWPARAM(ID_TASK_ADD, MF_STRING), reinterpret_cast<LPARAM>(menu));
    SendMessageW(frame->m_statusBar, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L"") << "a text without the separator gives no prompt";
    // The 0xFFFF flags with a null menu are the notice that the menu has closed, which ends simple
    // mode.
    SendMessageW(*frame, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_FALSE(frame->m_statusBar.IsSimple());

    // The toolbar asks the frame for tooltips through the rebar.
    NMTTDISPINFOW tip{};
    tip.hdr.hwndFrom = nullptr;
    // The command id arrives as idFrom. The rebar passes the notification up to the frame, which
    // answers with the text after the separator.
    tip.hdr.idFrom = ID_FILE_NEW;
    tip.hdr.code = TTN_GETDISPINFOW;
    SendMessageW(frame->m_hWndToolBar, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&tip));
    EXPECT_STREQ(tip.lpszText, L"New plan");

    // Command states reach the toolbars when the frame is idle.
    CommandUIState state(ID_TASK_ADD);
    state.SetEnabled(0);
    // A state sent for the item bar's command. UIUpdateToolBar below applies it together with
    // UIEnable.
    SendMessageW(*frame, UM_COMMAND_STATE, 0, reinterpret_cast<LPARAM>(&state));
    frame->UIEnable(ID_FILE_NEW, false);
    frame->UIUpdateToolBar();
    EXPECT_FALSE(SendMessageW(frame->itemBar, TB_ISBUTTONENABLED, ID_TASK_ADD, 0));
    EXPECT_FALSE(SendMessageW(frame->standardBar, TB_ISBUTTONENABLED, ID_FILE_NEW, 0));
    // A command with no state set stays enabled.
    EXPECT_TRUE(SendMessageW(frame->itemBar, TB_ISBUTTONENABLED, ID_TASK_EDIT, 0));
    frame->UIEnable(ID_FILE_NEW, true);
    frame->UISetCheck(ID_FILE_NEW, 1);
    frame->UIUpdateToolBar();
    EXPECT_TRUE(SendMessageW(frame->standardBar, TB_ISBUTTONCHECKED, ID_FILE_NEW, 0));

    // Accelerators of the frame turn keys into its commands.
    ACCEL accel{FCONTROL | FVIRTKEY, 'N', ID_FILE_NEW};
    // Set directly on the frame, then destroyed and cleared after use, so the frame never keeps a
    // destroyed table.
    frame->m_accelerators = CreateAcceleratorTableW(&accel, 1);
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    // Marks Ctrl as down in this thread's keyboard state so the FCONTROL entry matches. It is
    // released again right after.
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    MSG key{*frame, WM_KEYDOWN, 'N', 0, 0, {}};
    EXPECT_TRUE(frame->TranslateAccelerators(*frame, &key));
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    // TranslateAccelerator sends WM_COMMAND straight to the frame, so OnNew has run once by this
    // point.
    EXPECT_EQ(frame->news, 1);
    DestroyAcceleratorTable(frame->m_accelerators);
    frame->m_accelerators = nullptr;

    // Menu icons: items with a loadable icon ask the frame to draw it.
    HMENU file = GetSubMenu(menu, 0);
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_BITMAP;
    ASSERT_TRUE(GetMenuItemInfoW(file, ID_FILE_NEW, FALSE, &info));
    // A callback bitmap means the menu asks its owner for measuring and drawing through
    // WM_MEASUREITEM and WM_DRAWITEM.
    EXPECT_EQ(info.hbmpItem, HBMMENU_CALLBACK);
    EXPECT_NE(frame->commandBar.IconFor(ID_FILE_NEW), nullptr);
    EXPECT_EQ(frame->commandBar.IconFor(ID_APP_EXIT), nullptr);
    info.hbmpItem = nullptr;
    ASSERT_TRUE(GetMenuItemInfoW(file, ID_APP_EXIT, FALSE, &info));
    EXPECT_EQ(info.hbmpItem, nullptr) << "a missing icon shows none";
    // An owner-drawn menu item with id ID_FILE_NEW. The frame is expected to measure it 16 pixels
    // wide.
    MEASUREITEMSTRUCT measure{ODT_MENU, 0, ID_FILE_NEW, 0, 0, 0};
    EXPECT_TRUE(SendMessageW(*frame, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure)));
    EXPECT_EQ(measure.itemWidth, 16u);

    // A view's context menu: tracked through the command bar; a cancelled menu sends nothing, and no menu
    // or no point does nothing.
    HMENU context = CreatePopupMenu();
    AppendMenuW(context, MF_STRING, ID_FILE_NEW, L"New");
    // Closes the menu after 300 milliseconds, so the tracked menu ends cancelled and sends no
    // command.
    testing_support::CloseMenuAfter(300);
    POINT at{200, 200};
    int before = frame->news;
    // The message carries the menu in wParam and a pointer to the point in lParam.
    SendMessageW(*frame, UM_TRACK_POPUP, reinterpret_cast<WPARAM>(context), reinterpret_cast<LPARAM>(&at));
    EXPECT_EQ(frame->news, before);
    MENUITEMINFOW contextInfo{};
    contextInfo.cbSize = sizeof(contextInfo);
    contextInfo.fMask = MIIM_BITMAP;
    GetMenuItemInfoW(context, ID_FILE_NEW, FALSE, &contextInfo);
    EXPECT_EQ(contextInfo.hbmpItem, HBMMENU_CALLBACK) << "context menus show the same icons";
    // With no point, or with no menu, the message does nothing.
    SendMessageW(*frame, UM_TRACK_POPUP, reinterpret_cast<WPARAM>(context), 0);
    SendMessageW(*frame, UM_TRACK_POPUP, 0, reinterpret_cast<LPARAM>(&at));
    DestroyMenu(context);

    // Keys go to the view of the pane holding the focus.
    SetFocus(frame->views[1]);
    MSG f5{frame->views[1], WM_KEYDOWN, VK_F5, 0, 0, {}};
    MSG f6{frame->views[1], WM_KEYDOWN, VK_F6, 0, 0, {}};
    // F5 is taken by the view's forward handler; F6 is forwarded but not taken.
    EXPECT_TRUE(frame->PreTranslatePanes(&f5));
    EXPECT_FALSE(frame->PreTranslatePanes(&f6));
    // Both keys reached view 1 only, the view of the pane that holds the focus.
    EXPECT_EQ(frame->views[1].forwarded, 2);
    EXPECT_EQ(frame->views[2].forwarded, 0);
    // Returns the index of the pane holding the focus, or -1 when no pane holds it.
    EXPECT_EQ(frame->RefreshCaptions(), 1);
    SetFocus(frame->client);
    EXPECT_EQ(frame->RefreshCaptions(), -1);
    // With the focus in the client, no pane is asked about the key.
    EXPECT_FALSE(frame->PreTranslatePanes(&f5));

    // Rebar helpers.
    EXPECT_EQ(kit::rebar::FindBand(frame->m_hWndToolBar, frame->filterHolder), 2);
    // A window that is not in any band gives -1.
    EXPECT_EQ(kit::rebar::FindBand(frame->m_hWndToolBar, frame->client), -1);
    kit::rebar::MaximizeBands(frame->m_hWndToolBar);
}

// A pass over bands as the last pass left them is left out; anything that moves a band, or a wider bar, makes
// it run again, and a pass left out leaves the bands exactly as a full pass would.
TEST_F(FrameFixture, BandMaximizerSkipsOnlyPassesThatWouldMoveNothing)
{
    HWND rebar = frame->m_hWndToolBar;
    // Snapshots the current widths of all bands, in band order.
    auto widths = [&] {
        std::vector<int> result;
        for (const kit::rebar::BandLayout& band : kit::rebar::CaptureBands(rebar))
            result.push_back(band.width);
        return result;
    };
    kit::rebar::BandMaximizer maximizer;
    // A new maximizer has no memory of a previous pass, so it always runs.
    EXPECT_TRUE(maximizer.Run(rebar)) << "the first pass runs";
    std::vector<int> maximized = widths();
    // The bands are as the last pass left them, so this pass is skipped.
    EXPECT_FALSE(maximizer.Run(rebar));
    kit::rebar::MaximizeBands(rebar);
    EXPECT_EQ(widths(), maximized) << "a full pass moves nothing either";

    REBARBANDINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = RBBIM_SIZE;
    info.cx = 40;
    // Narrows band 0 to 40 pixels, as a user dragging it would.
    SendMessageW(rebar, RB_SETBANDINFOW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_TRUE(maximizer.Run(rebar)) << "a band the user narrowed";
    EXPECT_EQ(widths(), maximized);

    kit::rebar::ShowBand(rebar, 1, false);
    EXPECT_TRUE(maximizer.Run(rebar)) << "a band hidden";
    kit::rebar::ShowBand(rebar, 1, true);
    EXPECT_TRUE(maximizer.Run(rebar)) << "a band shown again";
    EXPECT_EQ(widths(), maximized);

    RECT bar{}, window{};
    GetClientRect(rebar, &bar);
    GetWindowRect(*frame, &window);
    // Makes the frame 120 pixels wider; the frame lays the rebar out across its own width.
    SetWindowPos(*frame, nullptr, 0, 0, window.right - window.left + 120, window.bottom - window.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    RECT wider{};
    GetClientRect(rebar, &wider);
    ASSERT_GT(wider.right, bar.right) << "the frame lays its bar out as wide as itself";
    EXPECT_TRUE(maximizer.Run(rebar)) << "a wider bar";
    EXPECT_FALSE(maximizer.Run(rebar));
    // Forget clears the remembered state, so the next Run goes ahead even though nothing has
    // changed.
    maximizer.Forget();
    EXPECT_TRUE(maximizer.Run(rebar));
}

TEST_F(FrameFixture, PanesDeleteThemselvesWithTheFrame)
{
    kit::DockPane* pane = frame->Pane(1);
    // The handle is kept so the test can check the window after the frame has been destroyed.
    HWND paneWindow = *pane;
    frame->Destroy();
    EXPECT_FALSE(IsWindow(paneWindow));
    // The handle no longer maps to an object once the pane has deleted itself.
    EXPECT_EQ(kit::WindowImplBase::FromHandle(paneWindow), nullptr);
    // The frame forgets the deleted panes: asking about them afterwards is safe.
    EXPECT_EQ(frame->PaneCount(), 4);
    // The count of panes stays 4, but each deleted pane reads as null.
    EXPECT_EQ(frame->Pane(1), nullptr);
    EXPECT_FALSE(frame->IsPaneVisible(1));
    frame->TogglePane(1);
    frame->PinUp(2);
}

} // namespace
