#include "ui/CYellowTip.h"

#include <commctrl.h>
#include <algorithm>
#include <cwctype>
#include "kit/PrivateMessages.h"
#include "ui/WindowState.h"

namespace {

// How the tip's text is laid out: wrapped between words (and inside a word wider than the tip), an ampersand
// shown as it stands.
constexpr UINT kTextFormat = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX;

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
    // The tip stands over its owner's rows: the pointer's moves and clicks must go through it to the row beneath.
    // A transparent layered window is passed over by the system's hit test for every thread and on every
    // platform; HTTRANSPARENT (OnHitTest) alone is honoured only by some of them for a top-level window.
    HWND tip = kit::WindowImpl<CYellowTip>::Create(ownerWindow, RECT{0, 0, 0, 0}, L"Description",
                                                     WS_POPUP | WS_CLIPSIBLINGS,
                                                     WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE);
    // Wholly opaque: a layered window is shown only once it has its attributes.
    if (tip)
        ::SetLayeredWindowAttributes(tip, 0, 255, LWA_ALPHA);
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

RECT CYellowTip::WorkArea() const
{
    HMONITOR monitor = nullptr;
    if (anchor.x != LONG_MIN && anchor.y != LONG_MIN) {
        POINT at = anchor;
        if (owner && !screenCoordinates)
            ::ClientToScreen(owner, &at);
        monitor = ::MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST);
    } else {
        monitor = ::MonitorFromWindow(owner ? owner : ::GetDesktopWindow(), MONITOR_DEFAULTTONEAREST);
    }
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (monitor && ::GetMonitorInfoW(monitor, &info))
        return info.rcWork;
    RECT desktop{};
    ::GetClientRect(::GetDesktopWindow(), &desktop);
    return desktop;
}

const CYellowTip::Layout& CYellowTip::Fit() const
{
    RECT area = WorkArea();
    if (m_laidOut && m_layoutText == text && ::EqualRect(&area, &m_layoutArea))
        return m_layout;
    // The window adds a frame and a margin around the text (CalcWindowRect).
    int maxWidth = std::max(40, static_cast<int>((area.right - area.left) / kWorkAreaPart) - 6);
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    int lineHeight = std::max(1, static_cast<int>(metrics.tmHeight));
    int maxHeight = std::min(kMaxLines * lineHeight, static_cast<int>((area.bottom - area.top) / kWorkAreaPart) - 4);
    maxHeight = std::max(maxHeight, lineHeight);
    auto measure = [&](const std::wstring& value) {
        RECT rect{0, 0, maxWidth, 20};
        ::DrawTextW(dc, value.c_str(), static_cast<int>(value.size()), &rect, DT_CALCRECT | kTextFormat);
        return SIZE{rect.right - rect.left, rect.bottom - rect.top};
    };
    // A description may be of any length; no tip can show more than this of it.
    std::wstring whole = text.substr(0, kMaxMeasuredLength);
    auto cutAt = [&](size_t length) {
        std::wstring cut = whole.substr(0, length);
        while (!cut.empty() && ::iswspace(cut.back()))
            cut.pop_back();
        return cut + L"\u2026";
    };
    Layout layout{whole, measure(whole)};
    if (whole.size() < text.size() || layout.size.cy > maxHeight) {
        // The longest beginning that fits with the ellipsis after it.
        size_t fits = 0;
        size_t tooLong = whole.size() + 1;
        while (tooLong - fits > 1) {
            size_t middle = fits + (tooLong - fits) / 2;
            if (measure(cutAt(middle)).cy <= maxHeight)
                fits = middle;
            else
                tooLong = middle;
        }
        layout.text = cutAt(fits);
        layout.size = measure(layout.text);
    }
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(m_hWnd, dc);
    layout.size.cx = std::min(static_cast<int>(layout.size.cx), maxWidth);
    layout.size.cy = std::min(static_cast<int>(layout.size.cy), maxHeight);
    m_layout = layout;
    m_layoutText = text;
    m_layoutArea = area;
    m_laidOut = true;
    return m_layout;
}

SIZE CYellowTip::CalcTextSize() const
{
    return Fit().size;
}

std::wstring CYellowTip::ShownText() const
{
    return Fit().text;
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
    const std::wstring& shown = Fit().text;
    ::DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &rect, kTextFormat);
    ::SetTextColor(dc, oldColor);
    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
    ::SetBkMode(dc, oldMode);
}
