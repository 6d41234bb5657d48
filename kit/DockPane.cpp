/*
 * A docking pane window that draws its own non-client area: a one-pixel border and a caption with
 * the view's icon, the title, a pin button and a close button. It holds one view window, kept
 * filling its client area, and hands clicks on the buttons to its DockHost, which also hears when
 * the pane is destroyed. WM_NCHITTEST returns private codes for the buttons and caption, and
 * WM_NCLBUTTONDOWN reads them back from wParam. The button rectangles are in window coordinates
 * relative to the window's top-left corner.
 */
#include "kit/DockPane.h"
#include <algorithm>

namespace kit {
namespace {

constexpr int kBorder = 1;
// These codes are returned from WM_NCHITTEST and arrive again as WM_NCLBUTTONDOWN's wParam.
constexpr int kHitClose = 0x7001;
constexpr int kHitPin = 0x7002;
constexpr int kHitCaption = HTOBJECT;

void DrawCross(HDC dc, const RECT& rc, COLORREF color)
{
    HPEN pen = ::CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old = ::SelectObject(dc, pen);
    // The cross is inset 4 pixels and drawn twice, one pixel apart, giving two-pixel strokes.
    int l = rc.left + 4, t = rc.top + 4, r = rc.right - 4, b = rc.bottom - 4;
    for (int d = 0; d < 2; ++d) {
        ::MoveToEx(dc, l + d, t, nullptr);
        ::LineTo(dc, r + d, b);
        ::MoveToEx(dc, r - 1 + d, t, nullptr);
        ::LineTo(dc, l - 1 + d, b);
    }
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

// A drawing pin: upright when the pane is docked, lying on its side when it is pinned away.
void DrawPin(HDC dc, const RECT& rc, bool loose, COLORREF color)
{
    HPEN pen = ::CreatePen(PS_SOLID, 1, color);
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    // The pin is drawn around the button's centre.
    int cx = (rc.left + rc.right) / 2, cy = (rc.top + rc.bottom) / 2;
    if (!loose) {
        ::Rectangle(dc, cx - 3, rc.top + 3, cx + 3, cy + 2);
        ::MoveToEx(dc, cx - 5, cy + 2, nullptr);
        ::LineTo(dc, cx + 6, cy + 2);
        ::MoveToEx(dc, cx, cy + 2, nullptr);
        ::LineTo(dc, cx, rc.bottom - 3);
    } else {
        ::Rectangle(dc, cx - 2, cy - 3, rc.right - 3, cy + 3);
        ::MoveToEx(dc, cx - 2, cy - 5, nullptr);
        ::LineTo(dc, cx - 2, cy + 6);
        ::MoveToEx(dc, rc.left + 3, cy, nullptr);
        ::LineTo(dc, cx - 2, cy);
    }
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
}

} // namespace

int DockPane::CaptionHeight()
{
    // At least 18, so buttons of CaptionHeight() - 2 still hold 16 pixels.
    return std::max(::GetSystemMetrics(SM_CYSMCAPTION), 18);
}

HWND DockPane::CreatePane(HWND frame, DockHost* host, const wchar_t* caption)
{
    m_host = host;
    return Create(frame, nullptr, caption);
}

void DockPane::SetClient(HWND view)
{
    m_client = view;
    // The view is stored even before the pane or view window exists; fitting then waits for the
    // next WM_SIZE.
    if (!m_hWnd || !view || !::IsWindow(view))
        return;
    // The pane takes the view's small icon so its caption can draw it.
    HICON icon = Window(view).SmallIcon();
    if (icon)
        Send(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    FitClient();
    RedrawCaption();
}

void DockPane::SetPinnedAway(bool pinnedAway)
{
    m_pinnedAway = pinnedAway;
    RedrawCaption();
}

void DockPane::FitClient()
{
    if (m_client && ::IsWindow(m_client)) {
        // The view fills the client area from its origin.
        RECT rc = ClientRect();
        ::SetWindowPos(m_client, nullptr, 0, 0, rc.right, rc.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

bool DockPane::PreTranslateMessage(MSG* msg)
{
    // Forwards only while focus is inside the view; a nonzero WM_FORWARDMSG answer means the view
    // consumed the message.
    if (!msg || !m_client || !Window(m_client).HoldsFocus())
        return false;
    return ::SendMessageW(m_client, WM_FORWARDMSG, 0, reinterpret_cast<LPARAM>(msg)) != 0;
}

RECT DockPane::CloseButtonRect() const
{
    RECT window = WindowRect();
    int width = window.right - window.left, size = CaptionHeight() - 2;
    // Example: window width 200, caption 18: size 16, close is {182,2,198,18}.
    return RECT{width - kBorder - 1 - size, kBorder + 1, width - kBorder - 1, kBorder + 1 + size};
}

RECT DockPane::PinButtonRect() const
{
    RECT close = CloseButtonRect();
    int size = close.right - close.left;
    // Same size, one pixel left of close; in the example {165,2,181,18}.
    return RECT{close.left - size - 1, close.top, close.left - 1, close.bottom};
}

LRESULT DockPane::OnNcCalcSize(Msg& m)
{
    auto* rc = reinterpret_cast<RECT*>(m.lParam);
    rc->left += kBorder;
    rc->right -= kBorder;
    rc->bottom -= kBorder;
    // The top gives up the caption height besides the border.
    rc->top += kBorder + CaptionHeight();
    if (rc->right < rc->left)
        rc->right = rc->left;
    if (rc->bottom < rc->top)
        rc->bottom = rc->top;
    return 0;
}

void DockPane::RedrawCaption()
{
    // SWP_DRAWFRAME sends WM_NCPAINT without moving or sizing, which repaints the caption.
    if (m_hWnd)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_DRAWFRAME);
}

LRESULT DockPane::OnNcPaint(Msg&)
{
    HDC dc = ::GetWindowDC(m_hWnd);
    if (!dc)
        return 0;
    RECT window = WindowRect();
    RECT all{0, 0, window.right - window.left, window.bottom - window.top};
    // The caption colour follows whether focus is inside the pane, not window activation.
    bool active = HoldsFocus();
    ::FrameRect(dc, &all, ::GetSysColorBrush(COLOR_BTNSHADOW));
    RECT caption{kBorder, kBorder, all.right - kBorder, kBorder + CaptionHeight()};
    ::FillRect(dc, &caption, ::GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_BTNFACE));
    COLORREF textColor = ::GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_BTNTEXT);
    int x = caption.left + 3;
    HICON icon = reinterpret_cast<HICON>(Send(WM_GETICON, ICON_SMALL));
    if (icon) {
        ::DrawIconEx(dc, x, caption.top + (CaptionHeight() - 16) / 2, icon, 16, 16, 0, nullptr, DI_NORMAL);
        x += 19;
    }
    RECT pin = PinButtonRect(), close = CloseButtonRect();
    // The title ends 2 pixels before the pin and gets an ellipsis when too long.
    RECT textRect{x, caption.top, pin.left - 2, caption.bottom};
    std::wstring text = Text();
    HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, textColor);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
                DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    ::SelectObject(dc, oldFont);
    DrawPin(dc, pin, m_pinnedAway, textColor);
    DrawCross(dc, close, textColor);
    ::ReleaseDC(m_hWnd, dc);
    return 0;
}

LRESULT DockPane::OnNcActivate(Msg&)
{
    // Answering TRUE without default processing keeps the system from drawing its own frame on
    // activation changes.
    return TRUE;
}

LRESULT DockPane::OnNcHitTest(Msg& m)
{
    POINT pt = m.Point();
    RECT window = WindowRect();
    // The screen point is made relative to the window's top-left to compare with the button
    // rectangles.
    POINT local{pt.x - window.left, pt.y - window.top};
    RECT close = CloseButtonRect(), pin = PinButtonRect();
    if (::PtInRect(&close, local))
        return kHitClose;
    if (::PtInRect(&pin, local))
        return kHitPin;
    if (local.y < kBorder + CaptionHeight())
        return kHitCaption;
    // Anywhere else the default hit test decides.
    m.handled = false;
    return 0;
}

LRESULT DockPane::OnNcLButtonDown(Msg& m)
{
    switch (m.wParam) {
    case kHitClose:
        // Closing and pinning are left to the host; without a host the click does nothing.
        if (m_host)
            m_host->OnPaneClose(this);
        return 0;
    case kHitPin:
        if (m_host)
            m_host->OnPanePin(this);
        return 0;
    case kHitCaption:
        if (m_client && ::IsWindowVisible(m_client))
            ::SetFocus(m_client);
        return 0;
    default:
        m.handled = false;
        return 0;
    }
}

LRESULT DockPane::OnSetText(Msg& m)
{
    // Default processing runs first so Text() already returns the new title when the caption
    // repaints.
    LRESULT result = DefaultProc(m);
    RedrawCaption();
    return result;
}

LRESULT DockPane::OnSize(Msg& m)
{
    if (m.wParam != SIZE_MINIMIZED)
        FitClient();
    m.handled = false;
    return 0;
}

LRESULT DockPane::OnEraseBackground(Msg& m)
{
    // The view paints everything once there is one.
    if (!m_client)
        m.handled = false;
    // With a view the erase counts as done; without one the default erase runs.
    return 1;
}

LRESULT DockPane::OnSetFocus(Msg& m)
{
    if (m_client && ::IsWindowVisible(m_client))
        ::SetFocus(m_client);
    m.handled = false;
    return 0;
}

LRESULT DockPane::OnGetMinMaxInfo(Msg& m)
{
    auto* info = reinterpret_cast<MINMAXINFO*>(m.lParam);
    info->ptMinTrackSize = POINT{MinSize().cx, MinSize().cy};
    return 0;
}

void DockPane::OnFinalMessage(HWND)
{
    // The view is forgotten before the host is told; delete this comes last, so no member is
    // touched after it.
    m_client = nullptr;
    if (m_host)
        m_host->OnPaneDestroyed(this);
    if (m_deleteWithWindow)
        delete this;
}

} // namespace kit
