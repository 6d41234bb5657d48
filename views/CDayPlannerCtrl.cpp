/*
 * Implements a day-planner control made of two windows. CDayPlannerCtrl paints the day header,
 * owns the shared CDaySettings and reports events to its parent as WM_COMMAND notifications.
 * CPlannerPaneCtrl is the scrolling child below the header: it paints the grid, keeps a tooltip
 * for each visible entry and turns mouse input into selection, edge drags and drag-outs. The pane
 * reaches the settings through m_planner and forwards wheel, context-menu and drop-tip events up
 * to the control. Both windows turn client points into content points by adding the scroll offset
 * before they ask the day_planner geometry helpers.
 */
#include "views/CDayPlannerCtrl.h"

#include <commctrl.h>
#include <algorithm>
#include "model/DateHelpers.h"
#include "views/DayPlannerGeometry.h"
#include "views/DayPlannerPainter.h"

using namespace day_planner;

namespace {

// The pane's tooltips: wide texts wrap, and a tip stays ten seconds.
const int kTipMaxWidth = 300;
const int kTipMargin = 3;
const int kTipShownMs = 10000;

bool IsLeftButtonDown(WPARAM keys)
{
    return (keys & MK_LBUTTON) != 0;
}

} // namespace

// ---- The pane ------------------------------------------------------------------------------------------------------

POINT CPlannerPaneCtrl::Content(POINT client) const
{
    // A client point plus the scroll offset: client (10, 40) in a pane scrolled down 200 becomes
    // (10, 240).
    POINT offset = GetScrollOffset();
    return POINT{client.x + offset.x, client.y + offset.y};
}

bool CPlannerPaneCtrl::Enabled() const
{
    // The pane follows the enabled state of its parent control; before the control's window exists
    // it counts as disabled.
    return m_planner.m_hWnd && ::IsWindowEnabled(m_planner);
}

LRESULT CPlannerPaneCtrl::OnCreate(kit::Msg& m)
{
    // A topmost popup owned by the pane; TTS_ALWAYSTIP shows tips even while the window is
    // inactive.
    m_tips = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr,
                               ::GetModuleHandleW(nullptr), nullptr);
    if (m_tips) {
        ::SendMessageW(m_tips, TTM_SETMAXTIPWIDTH, 0, kTipMaxWidth);
        RECT margins{kTipMargin, kTipMargin, kTipMargin, kTipMargin};
        ::SendMessageW(m_tips, TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&margins));
        ::SendMessageW(m_tips, TTM_SETDELAYTIME, TTDT_AUTOPOP, kTipShownMs);
    }
    // Left unhandled so that the rest of the chain also sees WM_CREATE.
    m.handled = false;
    return 0;
}

LRESULT CPlannerPaneCtrl::OnDestroy(kit::Msg& m)
{
    if (m_tips)
        ::DestroyWindow(m_tips);
    // Cleared so that RebuildTips and the relay do nothing after destruction.
    m_tips = nullptr;
    m.handled = false;
    return 0;
}

void CPlannerPaneCtrl::DoPaint(HDC dc)
{
    CDaySettings& settings = m_planner.settings;
    int width = m_planner.PaneWidth();
    // The painter answers whether the tip areas changed; when they did, the tools are rebuilt
    // right after the image.
    if (PaintPlannerPane(dc, settings, width, PlannerPaint::Now(Enabled())))
        RebuildTips();
    // Whatever of the client the image does not reach (no scroll bar in a tall pane) is the button face.
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // The rectangle is moved into content coordinates to match the DC, which is painted in the
    // scrolled space.
    POINT offset = GetScrollOffset();
    ::OffsetRect(&client, offset.x, offset.y);
    HBRUSH face = ::GetSysColorBrush(COLOR_BTNFACE);
    // A client 500 wide with an image width of 483 gets a 17-pixel strip on the right.
    if (client.right > width) {
        RECT right{width, client.top, client.right, client.bottom};
        ::FillRect(dc, &right, face);
    }
    if (client.bottom > settings.PaneHeight()) {
        // The strip below stops at the image's right edge, because the right strip already covers
        // the rest.
        RECT below{client.left, settings.PaneHeight(), std::min<LONG>(client.right, width), client.bottom};
        ::FillRect(dc, &below, face);
    }
}

LRESULT CPlannerPaneCtrl::OnPrintClient(kit::Msg& m)
{
    HDC dc = reinterpret_cast<HDC>(m.wParam);
    POINT old{};
    ::OffsetViewportOrgEx(dc, -GetScrollOffset().x, -GetScrollOffset().y, &old);
    DoPaint(dc);
    ::SetViewportOrgEx(dc, old.x, old.y, nullptr);
    return 0;
}

void CPlannerPaneCtrl::RebuildTips()
{
    if (!m_tips)
        return;
    ::SendMessageW(m_tips, TTM_ACTIVATE, FALSE, 0);
    // Each pass deletes the tool at index 0, so the count is only an upper bound; the loop stops
    // early if enumeration fails.
    for (int count = static_cast<int>(::SendMessageW(m_tips, TTM_GETTOOLCOUNT, 0, 0)); count > 0; --count) {
        TOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        if (!::SendMessageW(m_tips, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool)))
            break;
        ::SendMessageW(m_tips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // Ids are numbered from 1 again on each rebuild; lParam carries the item index, which is what
    // links a tool to its entry.
    UINT_PTR id = 1;
    for (const TipTool& each : TipTools(m_planner.settings, ScrollY(), client.bottom, m_planner.PaneWidth())) {
        TOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.hwnd = m_hWnd;
        tool.uId = id++;
        tool.rect = each.rect;
        // The text is asked for on demand through TTN_GETDISPINFO, which OnTipText answers.
        tool.lpszText = LPSTR_TEXTCALLBACKW;
        tool.lParam = each.item;
        ::SendMessageW(m_tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    ::SendMessageW(m_tips, TTM_ACTIVATE, TRUE, 0);
}

LRESULT CPlannerPaneCtrl::OnTipText(kit::Msg& m)
{
    auto* info = m.Notify<NMTTDISPINFOW>();
    const std::vector<PlannerItem>& items = m_planner.settings.Items();
    m_tipText.clear();
    // An index out of range, because the items changed since the rebuild, gives an empty text
    // instead of a read past the list.
    if (info->lParam >= 0 && static_cast<size_t>(info->lParam) < items.size())
        m_tipText = ItemTipText(items[static_cast<size_t>(info->lParam)]).c_str();
    // The text lives in a member, so the pointer stays valid after the handler returns.
    info->lpszText = m_tipText.data();
    info->hinst = nullptr;
    return 0;
}

void CPlannerPaneCtrl::ResetScrollRange()
{
    const CDaySettings& settings = m_planner.settings;
    // The max keeps the horizontal step at one pixel or more.
    SetScrollLine(std::max(1, settings.RulerWidth()), settings.RowHeight());
    SetScrollSize(10, settings.PaneHeight(), false);
    RebuildTips();
}

void CPlannerPaneCtrl::ScrollTo(int y)
{
    SetScrollOffset(0, y);
    RebuildTips();
}

LRESULT CPlannerPaneCtrl::OnVScroll(kit::Msg& m)
{
    OnScroll(m_hWnd, SB_VERT, LOWORD(m.wParam));
    // The tool rectangles are in client coordinates, so they have to move with every scroll.
    RebuildTips();
    return 0;
}

LRESULT CPlannerPaneCtrl::OnMouseWheel(kit::Msg& m)
{
    // The control scrolls by whole rows.
    return ::SendMessageW(m_planner, WM_MOUSEWHEEL, m.wParam, m.lParam);
}

LRESULT CPlannerPaneCtrl::OnSize(kit::Msg&)
{
    // The bars come first, because they change the client area the tips are measured against.
    UpdateBars(m_hWnd);
    RebuildTips();
    return 0;
}

LRESULT CPlannerPaneCtrl::OnRelayMouse(kit::Msg& m)
{
    if (m_tips) {
        // Rebuilt with the current message time, so the tooltip can time its delays.
        MSG message{m.hwnd, m.message, m.wParam, m.lParam, static_cast<DWORD>(::GetMessageTime()), {}};
        ::SendMessageW(m_tips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&message));
    }
    // Left unhandled so that the mouse handlers still run after the relay.
    m.handled = false;
    return 0;
}

LRESULT CPlannerPaneCtrl::OnLButtonDown(kit::Msg& m)
{
    if (!Enabled())
        return 0;
    // The press point is kept in content coordinates; the capture makes the release arrive here
    // even outside the pane.
    POINT content = Content(m.Point());
    m_pressed = true;
    m_press = content;
    ::SetCapture(m_hWnd);
    // A press on an entry's edge starts an edge drag and skips selection; otherwise the parent
    // hears of the press before the selection moves.
    if (BeginEdgeDrag(m_planner.settings, content) != PlannerEdge::none) {
        m_edgeDrag = true;
        return 0;
    }
    m_planner.Notify(kPlannerButtonDown);
    m_planner.SelectAt(content, true);
    return 0;
}

LRESULT CPlannerPaneCtrl::OnRButtonDown(kit::Msg& m)
{
    if (Enabled())
        m_planner.SelectAt(Content(m.Point()), false);
    // The button goes on, so that its release asks for the context menu.
    m.handled = false;
    return 0;
}

void CPlannerPaneCtrl::EndPress()
{
    // Read before the flags are cleared: only an edge drag leaves an edit preview to reset.
    bool dragging = m_edgeDrag;
    // The flags are cleared before the capture is released, so the WM_CAPTURECHANGED that
    // ReleaseCapture sends finds no press to drop.
    m_pressed = false;
    m_edgeDrag = false;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (dragging)
        m_planner.settings.edgeEdit = EdgeEdit{};
}

LRESULT CPlannerPaneCtrl::OnMouseMove(kit::Msg& m)
{
    if (!Enabled())
        return 0;
    // A move with the button already up means the release went elsewhere, so the press ends here.
    if (!IsLeftButtonDown(m.wParam)) {
        if (m_pressed || m_edgeDrag)
            EndPress();
        return 0;
    }
    // Moves during an edge drag, or without a press, start nothing.
    if (m_edgeDrag || !m_pressed)
        return 0;
    if (IsDragMove(m_press, Content(m.Point()))) {
        // One drag per press: the drag loop takes the mouse from here on.
        EndPress();
        m_planner.Notify(kPlannerDragOut);
    }
    return 0;
}

LRESULT CPlannerPaneCtrl::OnLButtonUp(kit::Msg& m)
{
    if (m_edgeDrag && Enabled()) {
        // The flags are cleared before ReleaseCapture for the same reason as in EndPress. The edit
        // is applied from the press height to the release point, and only then is the parent told,
        // after the capture is gone.
        m_edgeDrag = false;
        m_pressed = false;
        EndEdgeDrag(m_planner.settings, m_press.y, Content(m.Point()));
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        m_planner.Notify(kPlannerEdgeDragEnded);
        return 0;
    }
    EndPress();
    return 0;
}

LRESULT CPlannerPaneCtrl::OnCaptureChanged(kit::Msg& m)
{
    // Another window took the mouse (a message box, a drag loop, a switch to another program): an edge drag
    // in progress is dropped, not applied.
    if (reinterpret_cast<HWND>(m.lParam) != m_hWnd && (m_pressed || m_edgeDrag)) {
        bool dragging = m_edgeDrag;
        m_pressed = false;
        m_edgeDrag = false;
        if (dragging) {
            m_planner.settings.edgeEdit = EdgeEdit{};
            m_planner.Redraw();
        }
    }
    m.handled = false;
    return 0;
}

LRESULT CPlannerPaneCtrl::OnDoubleClick(kit::Msg&)
{
    if (Enabled())
        m_planner.Notify(kPlannerDoubleClick);
    return 0;
}

LRESULT CPlannerPaneCtrl::OnSetCursor(kit::Msg& m)
{
    if (LOWORD(m.lParam) == HTCLIENT && Enabled()) {
        PlannerEdge edge = m_planner.settings.edgeEdit.kind;
        // During an edge drag the cursor keeps the dragged kind, even when the pointer leaves the
        // edge.
        if (!m_edgeDrag) {
            POINT cursor{};
            ::GetCursorPos(&cursor);
            ::ScreenToClient(m_hWnd, &cursor);
            edge = EdgeAt(m_planner.settings, Content(cursor));
        }
        // A point with no shape leaves the cursor to the default handling.
        if (LPCWSTR shape = EdgeCursor(edge)) {
            ::SetCursor(::LoadCursorW(nullptr, shape));
            return TRUE;
        }
    }
    m.handled = false;
    return 0;
}

LRESULT CPlannerPaneCtrl::OnContextMenu(kit::Msg& m)
{
    // The pane's menu request goes to the control as if the control had raised it; lParam keeps
    // the screen point.
    return ::SendMessageW(m_planner, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_planner.m_hWnd), m.lParam);
}

LRESULT CPlannerPaneCtrl::OnDropTipText(kit::Msg&)
{
    // The text stored by ShowDropTip.
    m_planner.DropTip().SetText(m_planner.DropTipText());
    return 0;
}

// ---- The control ---------------------------------------------------------------------------------------------------

LRESULT CDayPlannerCtrl::OnCreate(kit::Msg& m)
{
    // The current slot starts at the present time, and the first shown day is that slot's day.
    settings.SetCurrentSlot(GridTime::FromDate(GetCurrentDateTime()));
    settings.SetFirstDay(settings.CurrentSlot().day);
    // Metrics are measured before the header height is read to place the pane.
    UpdateMetrics();
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    int header = settings.HeaderHeight();
    // The bottom is kept at or below the header, so a control shorter than its header gets a pane
    // of zero height rather than a negative one.
    RECT below{0, header, client.right, std::max<LONG>(header, client.bottom)};
    pane.Create(m_hWnd, below);
    pane.ResetScrollRange();
    m_dropTip.Create(pane);
    // Every entry is offered to this window before the pane draws it; nothing here draws one itself, so the
    // default answer (0) lets the pane draw it.
    settings.drawItemHook = [this](DRAWITEMSTRUCT& item) {
        item.CtlID = static_cast<UINT>(::GetDlgCtrlID(m_hWnd));
        item.hwndItem = pane;
        return ::SendMessageW(m_hWnd, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item)) != 0;
    };
    m.handled = false;
    return 0;
}

void CDayPlannerCtrl::UpdateMetrics()
{
    HDC dc = ::GetDC(m_hWnd);
    settings.UpdateMetrics(dc);
    ::ReleaseDC(m_hWnd, dc);
}

LRESULT CDayPlannerCtrl::OnSettingChange(kit::Msg& m)
{
    UpdateMetrics();
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // Metrics follow the system settings, so the pane is placed again for the new header height
    // and its scroll range is recomputed.
    PlacePane(client.right, client.bottom);
    pane.ResetScrollRange();
    Redraw();
    m.handled = false;
    return 0;
}

void CDayPlannerCtrl::PlacePane(int width, int height)
{
    if (!pane.m_hWnd)
        return;
    int header = settings.HeaderHeight();
    ::SetWindowPos(pane, nullptr, 0, header, width, std::max(0, height - header), SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CDayPlannerCtrl::OnSize(kit::Msg& m)
{
    // A minimized window reports zero size; skipping it keeps the pane's size and scroll range for
    // the restore.
    if (m.wParam != SIZE_MINIMIZED) {
        SIZE size = m.Size();
        PlacePane(size.cx, size.cy);
        pane.ResetScrollRange();
    }
    m.handled = false;
    return 0;
}

int CDayPlannerCtrl::PaneWidth() const
{
    RECT client{};
    if (m_hWnd)
        ::GetClientRect(m_hWnd, &client);
    // The width of a vertical scroll bar is always reserved, shown or not: a client 500 wide with
    // a 17-pixel bar gives 483.
    return std::max(0, static_cast<int>(client.right) - ::GetSystemMetrics(SM_CXVSCROLL));
}

void CDayPlannerCtrl::PaintHeader(HDC dc)
{
    if (settings.style & kPlannerNoHeader)
        return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    PaintPlannerHeader(dc, settings, client, PlannerPaint::Now(::IsWindowEnabled(m_hWnd) != FALSE));
}

LRESULT CDayPlannerCtrl::OnPaint(kit::Msg&)
{
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    // Only the header is painted here; the pane paints itself as its own window.
    PaintHeader(dc);
    ::EndPaint(m_hWnd, &paint);
    return 0;
}

LRESULT CDayPlannerCtrl::OnPrintClient(kit::Msg& m)
{
    PaintHeader(reinterpret_cast<HDC>(m.wParam));
    return 0;
}

LRESULT CDayPlannerCtrl::OnGetFont(kit::Msg&)
{
    return reinterpret_cast<LRESULT>(settings.Fonts().Control());
}

LRESULT CDayPlannerCtrl::OnVScroll(kit::Msg& m)
{
    // Only the scroll code reaches the pane, with no scroll-bar handle.
    return ::SendMessageW(pane, WM_VSCROLL, m.wParam, 0);
}

LRESULT CDayPlannerCtrl::OnMouseWheel(kit::Msg& m)
{
    // The sign of the delta alone decides one line per message: +240 still scrolls a single line
    // up.
    short delta = static_cast<short>(HIWORD(m.wParam));
    ::SendMessageW(pane, WM_VSCROLL, delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    return 0;
}

LRESULT CDayPlannerCtrl::OnSetFocus(kit::Msg&)
{
    Notify(kPlannerFocus);
    return 0;
}

LRESULT CDayPlannerCtrl::OnEnable(kit::Msg& m)
{
    Redraw();
    m.handled = false;
    return 0;
}

void CDayPlannerCtrl::Notify(PlannerEvent code)
{
    if (!m_hWnd)
        return;
    HWND parent = ::GetParent(m_hWnd);
    // The event becomes the WM_COMMAND notification code beside the control id, as a child control
    // reports to a dialog; the message is sent, so the parent has acted before Notify returns.
    if (parent)
        ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(m_hWnd), code), reinterpret_cast<LPARAM>(m_hWnd));
}

void CDayPlannerCtrl::Redraw(bool now)
{
    if (!m_hWnd)
        return;
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | (now ? RDW_UPDATENOW : 0));
}

void CDayPlannerCtrl::SetCurrent(const GridTime& slot, bool notify)
{
    // When nothing changed there is no notification and no redraw. A first-day change is reported
    // even when notify is false, so the parent can follow the shown range.
    SlotChange change = settings.SetCurrentSlot(slot);
    if (!change.changed)
        return;
    if (change.firstDayChanged)
        Notify(kPlannerFirstDayChanged);
    if (notify)
        Notify(kPlannerSlotChanged);
    Redraw();
}

bool CDayPlannerCtrl::SetDayCount(int days)
{
    // The first day is read beforehand too, because the change is reported when either the count
    // or the first day moved.
    long long first = settings.FirstDay();
    int before = settings.DayCount();
    if (!settings.SetDayCount(days))
        return false;
    if (days != before || first != settings.FirstDay())
        Notify(kPlannerFirstDayChanged);
    Redraw();
    return true;
}

void CDayPlannerCtrl::ApplySlotLength()
{
    if (!pane.m_hWnd)
        return;
    pane.ResetScrollRange();
    // The current slot's hour becomes the top row: hour 9 with rows 20 pixels high scrolls to 180.
    pane.ScrollTo(settings.CurrentSlot().Hour() * settings.RowHeight());
    Redraw();
}

void CDayPlannerCtrl::SelectAt(POINT content, bool leftButton)
{
    // The slot is reported first, then the completed box, then the selection, all before focus and
    // an immediate redraw.
    ClickOutcome outcome = SelectAtPoint(settings, content, leftButton);
    if (outcome.cellHit) {
        if (outcome.firstDayChanged)
            Notify(kPlannerFirstDayChanged);
        Notify(kPlannerSlotChanged);
    }
    if (outcome.completedBox)
        Notify(kPlannerCompletedBox);
    if (outcome.selectionChanged)
        Notify(kPlannerSelectionChanged);
    if (m_hWnd && ::GetFocus() != m_hWnd)
        ::SetFocus(m_hWnd);
    Redraw(true);
}

LRESULT CDayPlannerCtrl::OnKeyDown(kit::Msg& m)
{
    UINT key = static_cast<UINT>(m.wParam);
    // In a read-only control every key is swallowed.
    if (settings.style & kPlannerReadOnly)
        return 0;
    // A nonzero answer to WM_VKEYTOITEM means the parent used the key.
    if ((settings.style & kPlannerOfferKeys) &&
        ::SendMessageW(::GetParent(m_hWnd), WM_VKEYTOITEM, MAKEWPARAM(key, 0), reinterpret_cast<LPARAM>(m_hWnd)))
        return 0;
    // WM_NEXTDLGCTL with 1 moves to the previous control when Shift is down and with 0 to the
    // next; it is posted, so it runs after this key.
    if (key == VK_TAB) {
        ::PostMessageW(::GetParent(m_hWnd), WM_NEXTDLGCTL, ::GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
        return 0;
    }
    RECT client{};
    ::GetClientRect(pane, &client);
    std::optional<GridTime> next = SlotAfterKey(settings.CurrentSlot(), key, VisibleFraction(settings, client.bottom));
    // Keys that lead to no slot stay unhandled and get the default processing.
    if (!next) {
        m.handled = false;
        return 0;
    }
    SetCurrent(*next, true);
    // The pane scrolls only when the new slot is off screen: by one row for single steps, or with
    // the slot's hour moved to the top.
    if (!IsSlotVisible(settings, pane.ScrollY(), client.bottom)) {
        switch (ScrollForKey(key)) {
        case KeyScroll::rowDown: ::SendMessageW(pane, WM_VSCROLL, SB_LINEDOWN, 0); break;
        case KeyScroll::rowUp: ::SendMessageW(pane, WM_VSCROLL, SB_LINEUP, 0); break;
        case KeyScroll::hourToTop: pane.ScrollTo(settings.CurrentSlot().Hour() * settings.RowHeight()); break;
        }
    }
    Redraw();
    return 0;
}

LRESULT CDayPlannerCtrl::OnLButtonDown(kit::Msg& m)
{
    if (!::IsWindowEnabled(m_hWnd))
        return 0;
    if (::GetFocus() != m_hWnd)
        ::SetFocus(m_hWnd);
    Notify(kPlannerButtonDown);
    POINT point = m.Point();
    // Clicks in the header pick a slot; clicks below it belong to the pane.
    if (point.y < settings.HeaderHeight()) {
        if (std::optional<GridTime> slot = HeaderClickSlot(settings, point.x, PaneWidth()))
            SetCurrent(*slot, true);
    }
    return 0;
}

LRESULT CDayPlannerCtrl::OnContextMenu(kit::Msg& m)
{
    // The control takes the focus first, so the menu's commands act on it.
    if (::GetFocus() != m_hWnd)
        ::SetFocus(m_hWnd);
    HWND parent = ::GetParent(m_hWnd);
    return parent ? ::SendMessageW(parent, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), m.lParam) : 0;
}

void CDayPlannerCtrl::ShowDropTip(POINT paneClient, const std::wstring& text)
{
    // The text is kept even without a tip window, so that DropTipText can give it later.
    m_dropText = text;
    if (!m_dropTip.IsWindow())
        return;
    m_dropTip.SetAnchor(paneClient);
    m_dropTip.SetText(text);
    m_dropTip.Popup();
}

void CDayPlannerCtrl::HideDropTip()
{
    m_dropText.clear();
    if (m_dropTip.IsWindow())
        m_dropTip.Hide();
}
