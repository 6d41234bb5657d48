/*
 * Implements the docking core that a docking frame mixes in. Panes live in a vector of entries in
 * docking order, and each entry's layout state is Docked, AutoHidden or Closed. A state change
 * ends in Relayout, which asks the frame to lay itself out; the frame then calls LayoutDockArea,
 * which computes the geometry and places every pane. Pinned-away panes show as tabs on their
 * side's strip: a click or hover on a tab slides the pane out in timed steps, and a watch timer
 * slides it back in once the cursor and focus have left. OnDockMessage handles painting, splitter
 * drags, tab clicks and both timers for the frame, and the layout is saved and restored under a
 * registry root.
 */
#include "kit/DockingFrame.h"
#include <algorithm>

namespace kit {
namespace {

// With 6 steps of 15 ms, a slide-out takes about 90 ms to reach full size.
constexpr int kSlideSteps = 6;
constexpr UINT kSlideStepMs = 15;
// Every 300 ms the watch timer checks whether the slid-out pane should stay open.
constexpr UINT kWatchMs = 300;

// Tab length is the caption's width in the default GUI font plus a fixed 30 pixels, and it is the
// same for both orientations. For example, a caption 50 pixels wide gives a tab of 80.
int TabLength(HWND frame, DockPane* pane, bool vertical)
{
    std::wstring text = pane->Text();
    HDC dc = ::GetDC(frame);
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(frame, dc);
    (void)vertical;
    return size.cx + 16 + 14;
}

// Moves a rectangle, keeping its size, onto the work area of the nearest monitor.
RECT FitOnMonitor(const RECT& rc)
{
    // Clamping puts the left edge in [work.left, work.right - w] with the lower bound applied
    // last, so a rectangle wider than the work area lands at its left edge. For example, with a
    // work area of 0..1920, left 1800 and w 400, the left edge becomes min(1800, 1520) = 1520.
    HMONITOR monitor = ::MonitorFromRect(&rc, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!::GetMonitorInfoW(monitor, &info))
        return rc;
    const RECT& m = info.rcWork;
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    int left = std::max(m.left, std::min(rc.left, m.right - w));
    int top = std::max(m.top, std::min(rc.top, m.bottom - h));
    return RECT{left, top, left + w, top + h};
}

// The slid-out rectangle at a given depth, anchored at the side's edge.
RECT Partial(const RECT& full, int side, int step)
{
    RECT rc = full;
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    // The rectangle grows from the side's own edge by step/kSlideSteps of the full size. For
    // example, a left pane 300 wide at step 1 is 300*1/6 = 50 wide; the remaining side grows up
    // from the bottom edge.
    switch (side & 3) {
    case kDockLeft: rc.right = rc.left + w * step / kSlideSteps; break;
    case kDockRight: rc.left = rc.right - w * step / kSlideSteps; break;
    case kDockTop: rc.bottom = rc.top + h * step / kSlideSteps; break;
    default: rc.top = rc.bottom - h * step / kSlideSteps; break;
    }
    return rc;
}

} // namespace

// The extent comes from the width for left and right sides and from the height otherwise, and it
// is never below MinSize().cx. For example, kDockLeft with {200,150} gives 200, and {50,150} gives
// 100. The return value is the pane's index, and it stays valid because entries are never erased.
int DockingCore::DockPaneAt(DockPane* pane, int side, SIZE requested)
{
    PaneLayout layout;
    layout.side = side & 3;
    layout.state = PaneState::Docked;
    layout.extent = std::max<int>(IsVerticalSide(side) ? requested.cx : requested.cy, DockPane::MinSize().cx);
    m_panes.push_back({pane, layout});
    // Before the first message or LayoutClient attaches the frame, docking only records the entry.
    if (m_frame)
        RequestLayout();
    return static_cast<int>(m_panes.size()) - 1;
}

DockPane* DockingCore::Pane(int index) const
{
    // This returns null both for an out-of-range index and for an entry whose pane window was
    // destroyed.
    return index >= 0 && index < PaneCount() ? m_panes[static_cast<size_t>(index)].pane : nullptr;
}

int DockingCore::IndexOf(const DockPane* pane) const
{
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].pane == pane)
            return static_cast<int>(i);
    return -1;
}

// A closed pane only remembers to come back pinned away. Otherwise the focus moves to the client
// before Relayout hides the pane, so the focus never stays in a hidden window.
void DockingCore::PinUp(int index)
{
    if (!Pane(index))
        return;
    Entry& e = m_panes[static_cast<size_t>(index)];
    if (e.layout.state == PaneState::Closed) {
        e.layout.reopenAs = PaneState::AutoHidden;
        return;
    }
    e.layout.state = PaneState::AutoHidden;
    e.pane->SetPinnedAway(true);
    if (e.pane->HoldsFocus() && m_bars && m_bars->m_hWndClient)
        ::SetFocus(m_bars->m_hWndClient);
    Relayout();
}

void DockingCore::PinDown(int index)
{
    if (!Pane(index))
        return;
    // The pane is slid in first, so m_slid never names a docked pane.
    if (m_slid == index)
        SlideIn();
    Entry& e = m_panes[static_cast<size_t>(index)];
    if (e.layout.state == PaneState::Closed) {
        e.layout.reopenAs = PaneState::Docked;
        return;
    }
    e.layout.state = PaneState::Docked;
    e.pane->SetPinnedAway(false);
    Relayout();
}

// Hiding stores the current state in reopenAs, and showing restores it. Any value other than
// AutoHidden brings the pane back as Docked. Calls that change nothing return without a relayout.
void DockingCore::ShowPane(int index, bool show)
{
    if (!Pane(index))
        return;
    Entry& e = m_panes[static_cast<size_t>(index)];
    if (show) {
        if (e.layout.state != PaneState::Closed)
            return;
        e.layout.state = e.layout.reopenAs == PaneState::AutoHidden ? PaneState::AutoHidden : PaneState::Docked;
        e.pane->SetPinnedAway(e.layout.state == PaneState::AutoHidden);
    } else {
        if (e.layout.state == PaneState::Closed)
            return;
        // A slid-out pane is slid in first so its timers stop before it is closed.
        if (m_slid == index)
            SlideIn();
        bool hadFocus = e.pane->HoldsFocus();
        e.layout.reopenAs = e.layout.state;
        e.layout.state = PaneState::Closed;
        e.pane->Show(SW_HIDE);
        if (hadFocus && m_bars && m_bars->m_hWndClient)
            ::SetFocus(m_bars->m_hWndClient);
    }
    Relayout();
}

bool DockingCore::IsPaneVisible(int index) const
{
    return Pane(index) && m_panes[static_cast<size_t>(index)].layout.state != PaneState::Closed;
}

void DockingCore::TogglePane(int index)
{
    ShowPane(index, !IsPaneVisible(index));
}

void DockingCore::OnPanePin(DockPane* pane)
{
    // The pin button toggles: a docked pane pins away, and any other state goes through PinDown.
    int index = IndexOf(pane);
    if (index < 0)
        return;
    if (m_panes[static_cast<size_t>(index)].layout.state == PaneState::Docked)
        PinUp(index);
    else
        PinDown(index);
}

void DockingCore::OnPaneClose(DockPane* pane)
{
    // An unknown pane gives -1, which ShowPane ignores.
    ShowPane(IndexOf(pane), false);
}

void DockingCore::OnPaneDestroyed(DockPane* pane)
{
    // The entry stays, so the other panes keep their indexes; its pane is gone.
    int index = IndexOf(pane);
    if (index < 0)
        return;
    // Clearing m_slid makes later timer ticks find no slid pane instead of a pane that is gone.
    if (m_slid == index)
        m_slid = -1;
    m_panes[static_cast<size_t>(index)].pane = nullptr;
}

void DockingCore::SlideOut(int index)
{
    // Only a pinned-away pane that is not already out can slide. Any other slid-out pane goes back
    // in first, so at most one is out at a time.
    if (!Pane(index) || m_slid == index || m_panes[static_cast<size_t>(index)].layout.state != PaneState::AutoHidden)
        return;
    if (m_slid >= 0)
        SlideIn();
    m_slid = index;
    m_slideStep = 1;
    const Entry& e = m_panes[static_cast<size_t>(index)];
    RECT full = SlideOutRect(m_geometry, e.layout.side, e.layout.extent);
    // Step 1 shows the first sixth at once, and the slide timer grows the pane from step 2 up to
    // full size. HWND_TOP raises it over the client without activating it.
    RECT rc = Partial(full, e.layout.side, m_slideStep);
    ::SetWindowPos(*e.pane, HWND_TOP, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                   SWP_SHOWWINDOW | SWP_NOACTIVATE);
    ::SetTimer(m_frame, kSlideTimer, kSlideStepMs, nullptr);
    ::SetTimer(m_frame, kWatchTimer, kWatchMs, nullptr);
}

void DockingCore::SlideIn()
{
    if (m_slid < 0)
        return;
    // The pane is fetched and m_slid cleared before hiding, so a null pane (destroyed window)
    // still resets the state and stops the timers.
    DockPane* pane = Pane(m_slid);
    m_slid = -1;
    ::KillTimer(m_frame, kSlideTimer);
    ::KillTimer(m_frame, kWatchTimer);
    if (pane) {
        bool hadFocus = pane->HoldsFocus();
        pane->Show(SW_HIDE);
        if (hadFocus && m_bars && m_bars->m_hWndClient)
            ::SetFocus(m_bars->m_hWndClient);
    }
}

bool DockingCore::PreTranslatePanes(MSG* msg)
{
    // The first pane that holds the focus and takes the message ends the search.
    for (const Entry& e : m_panes)
        if (e.pane && e.pane->m_hWnd && e.pane->HoldsFocus() && e.pane->PreTranslateMessage(msg))
            return true;
    return false;
}

int DockingCore::RefreshCaptions()
{
    int focus = -1;
    // If several panes report the focus, the last one in index order wins. Captions are redrawn
    // only when that pane changes, and both the old and the new pane are redrawn.
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].pane && m_panes[i].pane->m_hWnd && m_panes[i].pane->HoldsFocus())
            focus = static_cast<int>(i);
    if (focus != m_focusPane) {
        if (DockPane* old = Pane(m_focusPane))
            old->RedrawCaption();
        if (DockPane* now = Pane(focus))
            now->RedrawCaption();
        m_focusPane = focus;
    }
    return focus;
}

void DockingCore::Relayout()
{
    if (m_frame)
        RequestLayout();
}

void DockingCore::LayoutDockArea(const RECT& area)
{
    m_area = area;
    // Layouts and tab lengths are built in pane order, so the geometry's panes and tabs use the
    // same indexes as m_panes. A destroyed pane gets a fixed tab length of 80.
    std::vector<PaneLayout> layouts;
    std::vector<int> tabs;
    for (const Entry& e : m_panes) {
        layouts.push_back(e.layout);
        tabs.push_back(e.pane && e.pane->m_hWnd ? TabLength(m_frame, e.pane, IsVerticalSide(e.layout.side)) : 80);
    }
    m_geometry = ComputeDockLayout(area, layouts, tabs, m_metrics);
    for (size_t i = 0; i < m_panes.size(); ++i) {
        DockPane* pane = m_panes[i].pane;
        if (!pane || !pane->m_hWnd)
            continue;
        const PaneLayout& l = m_panes[i].layout;
        if (l.state == PaneState::Docked) {
            // Each pane paints itself anew where it goes: an old picture copied along may be another window's.
            const RECT& rc = m_geometry.panes[i];
            ::SetWindowPos(*pane, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOCOPYBITS);
        } else if (static_cast<int>(i) == m_slid) {
            // The slid-out pane gets the full slide-out rectangle for the new geometry. Any other
            // pinned-away or closed pane that is still visible is hidden.
            RECT rc = SlideOutRect(m_geometry, l.side, l.extent);
            ::SetWindowPos(*pane, HWND_TOP, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                           SWP_NOACTIVATE | SWP_NOCOPYBITS);
        } else if (pane->IsVisible()) {
            pane->Show(SW_HIDE);
        }
    }
    ::InvalidateRect(m_frame, &m_area, FALSE);
}

int DockingCore::TabAt(POINT pt) const
{
    // Tab indexes are pane indexes, which is how SlideOut and PaintDockArea use them. A point
    // inside no tab gives -1.
    for (size_t i = 0; i < m_geometry.tabs.size(); ++i)
        if (::PtInRect(&m_geometry.tabs[i], pt))
            return static_cast<int>(i);
    return -1;
}

int DockingCore::SplitterAt(POINT pt) const
{
    for (size_t i = 0; i < m_geometry.splitters.size(); ++i)
        if (::PtInRect(&m_geometry.splitters[i].rect, pt))
            return static_cast<int>(i);
    return -1;
}

void DockingCore::PaintDockArea(HDC dc)
{
    // Only what no child covers: the frame's clipping leaves out its children, but not one with
    // WS_EX_TRANSPARENT (the task list has it), whose header and rows the fill would paint over for good.
    for (HWND child = ::GetWindow(m_frame, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(child))
            continue;
        RECT rc{};
        ::GetWindowRect(child, &rc);
        ::MapWindowPoints(nullptr, m_frame, reinterpret_cast<POINT*>(&rc), 2);
        ::ExcludeClipRect(dc, rc.left, rc.top, rc.right, rc.bottom);
    }
    ::FillRect(dc, &m_area, ::GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    for (size_t i = 0; i < m_geometry.tabs.size(); ++i) {
        RECT tab = m_geometry.tabs[i];
        // An empty tab rectangle means the pane has no tab in this layout. The slid-out pane's tab
        // is drawn in the window color to mark it.
        if (::IsRectEmpty(&tab) || !m_panes[i].pane)
            continue;
        bool vertical = IsVerticalSide(m_panes[i].layout.side);
        ::FillRect(dc, &tab, ::GetSysColorBrush(static_cast<int>(i) == m_slid ? COLOR_WINDOW : COLOR_3DLIGHT));
        ::FrameRect(dc, &tab, ::GetSysColorBrush(COLOR_BTNSHADOW));
        HICON icon = reinterpret_cast<HICON>(::SendMessageW(*m_panes[i].pane, WM_GETICON, ICON_SMALL, 0));
        int x = tab.left + 3, y = tab.top + 3;
        if (icon)
            ::DrawIconEx(dc, x, y, icon, 16, 16, 0, nullptr, DI_NORMAL);
        std::wstring text = m_panes[i].pane->Text();
        if (vertical) {
            LOGFONTW font{};
            ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
            // The escapement is in tenths of a degree, so 2700 is 270 degrees and the text runs
            // downward from near the tab's right edge, below the icon.
            font.lfEscapement = font.lfOrientation = 2700;
            HFONT rotated = ::CreateFontIndirectW(&font);
            // The rotated font is created for each vertical tab and deleted only after the
            // previous font is selected back.
            HGDIOBJ previous = ::SelectObject(dc, rotated);
            ::TextOutW(dc, tab.right - 5, tab.top + 22, text.c_str(), static_cast<int>(text.size()));
            ::SelectObject(dc, previous);
            ::DeleteObject(rotated);
        } else {
            RECT textRect{tab.left + 22, tab.top, tab.right - 2, tab.bottom};
            ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
                        DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
    }
    ::SelectObject(dc, oldFont);
}

// Returns true with result set when the dock area handled the message. False lets the frame's own
// message map go on.
bool DockingCore::OnDockMessage(Msg& m, LRESULT& result)
{
    switch (m.message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(m_frame, &ps);
        PaintDockArea(dc);
        ::EndPaint(m_frame, &ps);
        result = 0;
        return true;
    }
    case WM_SETCURSOR: {
        // Only the frame's own client area is handled. During a drag the size cursor stays even
        // when the mouse leaves the splitter.
        if (reinterpret_cast<HWND>(m.wParam) != m_frame || LOWORD(m.lParam) != HTCLIENT)
            return false;
        POINT pt;
        ::GetCursorPos(&pt);
        ::ScreenToClient(m_frame, &pt);
        int splitter = m_dragSplitter >= 0 ? m_dragSplitter : SplitterAt(pt);
        if (splitter < 0)
            return false;
        // A splitter on a left or right side moves horizontally, so it gets the west-east cursor.
        bool vertical = IsVerticalSide(m_geometry.splitters[static_cast<size_t>(splitter)].side);
        ::SetCursor(::LoadCursorW(nullptr, vertical ? IDC_SIZEWE : IDC_SIZENS));
        result = TRUE;
        return true;
    }
    case WM_LBUTTONDOWN: {
        POINT pt = m.Point();
        int splitter = SplitterAt(pt);
        if (splitter >= 0) {
            // Capture keeps mouse moves and the button-up coming to the frame while the drag
            // leaves the splitter.
            m_dragSplitter = splitter;
            ::SetCapture(m_frame);
            result = 0;
            return true;
        }
        int tab = TabAt(pt);
        if (tab >= 0) {
            // Giving the pane the focus keeps it out, because the watch timer keeps any pane that
            // holds the focus.
            SlideOut(tab);
            if (DockPane* pane = Pane(tab))
                ::SetFocus(*pane);
            result = 0;
            return true;
        }
        return false;
    }
    case WM_MOUSEMOVE: {
        POINT pt = m.Point();
        if (m_dragSplitter >= 0) {
            int side = m_geometry.splitters[static_cast<size_t>(m_dragSplitter)].side;
            // Every docked pane on the dragged side gets the same new extent.
            int extent = ExtentFromDrag(m_geometry, side, pt, m_metrics);
            for (Entry& e : m_panes)
                if (e.layout.state == PaneState::Docked && e.layout.side == side)
                    e.layout.extent = extent;
            Relayout();
            // The splitter keeps its index while the sides stay the same.
            result = 0;
            return true;
        }
        int tab = TabAt(pt);
        // Hovering over a tab slides its pane out, and the move is still passed on.
        if (tab >= 0)
            SlideOut(tab);
        return false;
    }
    case WM_LBUTTONUP:
        if (m_dragSplitter < 0)
            return false;
        m_dragSplitter = -1;
        ::ReleaseCapture();
        result = 0;
        return true;
    case WM_CAPTURECHANGED:
        // Capture lost elsewhere ends the drag. The message is still passed on.
        m_dragSplitter = -1;
        return false;
    case WM_TIMER:
        if (m.wParam == kSlideTimer) {
            // Steps run up to kSlideSteps, and the timer stops itself at the step after the last
            // or when no pane is slid out.
            if (m_slid < 0 || ++m_slideStep > kSlideSteps) {
                ::KillTimer(m_frame, kSlideTimer);
            } else {
                const Entry& e = m_panes[static_cast<size_t>(m_slid)];
                RECT rc = Partial(SlideOutRect(m_geometry, e.layout.side, e.layout.extent), e.layout.side,
                                  m_slideStep);
                ::SetWindowPos(*e.pane, HWND_TOP, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                               SWP_NOACTIVATE);
            }
            result = 0;
            return true;
        }
        if (m.wParam == kWatchTimer) {
            DockPane* pane = Pane(m_slid);
            POINT pt;
            bool keep = false;
            if (pane && ::GetCursorPos(&pt)) {
                HWND under = ::WindowFromPoint(pt);
                POINT local = pt;
                ::ScreenToClient(m_frame, &local);
                // The pane stays out while the cursor is over it, over one of its child windows or
                // over its own tab, or while it holds the focus.
                keep = under == *pane || ::IsChild(*pane, under) || TabAt(local) == m_slid;
            }
            if (pane && pane->HoldsFocus())
                keep = true;
            if (!keep)
                SlideIn();
            result = 0;
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool DockingCore::RestoreLayout(HKEY root, const std::wstring& productKey, int showCmd)
{
    SavedLayout saved;
    bool found = LoadSavedLayout(root, productKey + L"\\Main Window", saved);
    if (found) {
        // Saved layouts are applied by index, and only for as many entries as both lists have.
        // Each extent is raised to at least the minimum, and the pin is synced with the restored
        // state.
        for (size_t i = 0; i < m_panes.size() && i < saved.panes.size(); ++i) {
            m_panes[i].layout = saved.panes[i];
            m_panes[i].layout.extent = std::max<int>(m_panes[i].layout.extent, DockPane::MinSize().cx);
            if (m_panes[i].pane)
                m_panes[i].pane->SetPinnedAway(m_panes[i].layout.state == PaneState::AutoHidden);
        }
        if (m_bars && m_bars->m_hWndToolBar)
            rebar::ApplyBands(m_bars->m_hWndToolBar, saved.bands);
        if (m_bars && m_bars->m_statusBar.m_hWnd)
            ::ShowWindow(m_bars->m_statusBar.m_hWnd, saved.statusBarVisible ? SW_SHOWNOACTIVATE : SW_HIDE);
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        ::GetWindowPlacement(m_frame, &placement);
        // Setting the placement also shows the window with the saved command. A saved normal
        // rectangle is used only when it has a positive size, and it is first moved onto a
        // monitor.
        placement.flags = 0;
        placement.showCmd = static_cast<UINT>(saved.showCmd);
        if (saved.normal.right - saved.normal.left > 0 && saved.normal.bottom - saved.normal.top > 0)
            placement.rcNormalPosition = FitOnMonitor(saved.normal);
        ::SetWindowPlacement(m_frame, &placement);
    } else {
        ::ShowWindow(m_frame, showCmd);
    }
    Relayout();
    return found;
}

bool DockingCore::SaveLayout(HKEY root, const std::wstring& productKey)
{
    SavedLayout layout;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (!::GetWindowPlacement(m_frame, &placement))
        return false;
    layout.normal = placement.rcNormalPosition;
    // A minimized window is saved as maximized when it would restore maximized, and as normal
    // otherwise, so a restore never starts minimized.
    bool maximized = placement.showCmd == SW_SHOWMAXIMIZED ||
                     (placement.showCmd == SW_SHOWMINIMIZED && (placement.flags & WPF_RESTORETOMAXIMIZED));
    layout.showCmd = maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    // With no bars attached, the status bar is saved as visible.
    layout.statusBarVisible = !m_bars || m_bars->IsStatusBarVisible();
    for (const Entry& e : m_panes)
        layout.panes.push_back(e.layout);
    if (m_bars && m_bars->m_hWndToolBar)
        layout.bands = rebar::CaptureBands(m_bars->m_hWndToolBar);
    return SaveSavedLayout(root, productKey + L"\\Main Window", layout);
}

} // namespace kit
