#include "ui/CYellowTip.h"

#include <commctrl.h>
#include "kit/PrivateMessages.h"
#include "ui/WindowState.h"

namespace {

// The header of a list view owner; null for any other owner.
HWND ListHeaderOf(HWND owner)
{
    HWND header = reinterpret_cast<HWND>(::SendMessageW(owner, LVM_GETHEADER, 0, 0));
    return header && ::IsWindow(header) && ::GetParent(header) == owner ? header : nullptr;
}

// The part of a list view where its rows are: the client area below the header, less a margin at every side.
RECT ListBody(HWND list, HWND header, int margin)
{
    RECT body{};
    ::GetClientRect(list, &body);
    if (::IsWindowVisible(header)) {
        RECT headerRect{};
        ::GetWindowRect(header, &headerRect);
        body.top += headerRect.bottom - headerRect.top;
    }
    ::InflateRect(&body, -margin, -margin);
    return body;
}

} // namespace

HWND CYellowTip::Create(HWND ownerWindow)
{
    if (!ownerWindow)
        return nullptr;
    HWND tip = kit::WindowImpl<CYellowTip>::Create(ownerWindow, RECT{0, 0, 0, 0}, L"Description",
                                                     WS_POPUP | WS_CLIPSIBLINGS);
    owner = ownerWindow;
    return tip;
}

void CYellowTip::TrackPoint(int x, int y)
{
    if (x == anchor.x && y == anchor.y)
        return;
    SetTimer(kShowTimer, kShowDelayMs);
    anchor = POINT{x, y};
    Hide();
}

void CYellowTip::Hide()
{
    if (m_hWnd)
        ::ShowWindow(m_hWnd, SW_HIDE);
}

void CYellowTip::RelayEvent(const MSG* message)
{
    if (!message || !m_hWnd)
        return;
    switch (message->message) {
    case WM_CHAR:
        Hide();
        break;
    case WM_LBUTTONDBLCLK:
        KillTimer(kShowTimer);
        Hide();
        break;
    default:
        break;
    }
}

std::wstring CYellowTip::QueryText()
{
    if (!owner)
        return text;
    if (HWND header = ListHeaderOf(owner)) {
        POINT cursor{};
        if (!::GetCursorPos(&cursor))
            return std::wstring();
        ::ScreenToClient(owner, &cursor);
        RECT body = ListBody(owner, header, kListEdgeMargin);
        if (!::PtInRect(&body, cursor))
            return std::wstring();
    }
    ::SendMessageW(owner, UM_TIP_TEXT, 0, 0);
    return text;
}

void CYellowTip::HideTipsOf(HWND topLevel)
{
    if (!topLevel)
        return;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM owner) -> BOOL {
            wchar_t name[32] = {};
            ::GetClassNameW(window, name, 32);
            if (::GetWindow(window, GW_OWNER) == reinterpret_cast<HWND>(owner) &&
                std::wstring(name) == GetWndClassInfo().name && ::IsWindowVisible(window))
                ::ShowWindow(window, SW_HIDE);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(topLevel));
}

void CYellowTip::Popup()
{
    if (!m_hWnd)
        return;
    // The pointer rested over the owner before a box came up over it: the tip would stand above the box.
    HWND root = owner ? ::GetAncestor(owner, GA_ROOT) : nullptr;
    if (root && !::IsWindowEnabled(root)) {
        Hide();
        return;
    }
    text = QueryText();
    if (text.empty()) {
        Hide();
        return;
    }
    RECT rect = CalcWindowRect();
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
    SetTimer(kHideTimer, kHideDelayMs);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    ::UpdateWindow(m_hWnd);
}

SIZE CYellowTip::CalcTextSize() const
{
    RECT desktop{};
    ::GetClientRect(::GetDesktopWindow(), &desktop);
    RECT rect{0, 0, (desktop.right - desktop.left) / 2, 20};
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_CALCRECT | DT_WORDBREAK);
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(m_hWnd, dc);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

RECT CYellowTip::CalcWindowRect() const
{
    SIZE textSize = CalcTextSize();
    int width = textSize.cx + 6;
    int height = textSize.cy + 4;
    POINT topLeft = above ? POINT{anchor.x, anchor.y - height - 3} : POINT{anchor.x, anchor.y + 21};
    if (owner && !screenCoordinates)
        ::ClientToScreen(owner, &topLeft);
    RECT rect{topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height};
    FitRectToMonitor(rect);
    return rect;
}

LRESULT CYellowTip::OnTimer(kit::Msg& m)
{
    UINT_PTR id = m.wParam;
    if (id != kShowTimer && id != kHideTimer) {
        m.handled = false;
        return 0;
    }
    KillTimer(id);
    if (id == kShowTimer)
        Popup();
    else if (autoHide)
        Hide();
    return 0;
}

LRESULT CYellowTip::OnKillFocus(kit::Msg& m)
{
    Hide();
    m.handled = false;
    return 0;
}

LRESULT CYellowTip::OnPaint(kit::Msg&)
{
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    Paint(dc);
    ::EndPaint(m_hWnd, &paint);
    return 0;
}

void CYellowTip::Paint(HDC dc) const
{
    RECT rect{};
    ::GetClientRect(m_hWnd, &rect);
    int oldMode = ::SetBkMode(dc, TRANSPARENT);
    HPEN pen = ::CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetSysColorBrush(COLOR_INFOBK));
    ::Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
    HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    COLORREF oldColor = ::SetTextColor(dc, ::GetSysColor(COLOR_INFOTEXT));
    ::InflateRect(&rect, -2, -2);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_WORDBREAK);
    ::SetTextColor(dc, oldColor);
    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
    ::SetBkMode(dc, oldMode);
}
