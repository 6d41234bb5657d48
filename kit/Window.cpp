/*
 * Implements the longer Window operations: converting rectangles with MapWindowPoints, reading the
 * whole text, testing focus, changing styles only when a bit really changes, and finding a small
 * icon with a class fallback. PaintWaitingWindows forces pending paints for the calling thread.
 */
#include "kit/Window.h"

namespace kit {

RECT Window::RectInParent() const
{
    RECT rc = WindowRect();
    // Only a child is mapped, because GetParent also answers the owner of an owned top-level
    // window, whose rectangle must stay in screen coordinates.
    HWND parent = (Style() & WS_CHILD) ? ::GetParent(m_hWnd) : nullptr;
    if (parent)
        ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

RECT Window::ScreenToClient(const RECT& rc) const
{
    RECT out = rc;
    ::MapWindowPoints(HWND_DESKTOP, m_hWnd, reinterpret_cast<POINT*>(&out), 2);
    return out;
}

RECT Window::ClientToScreen(const RECT& rc) const
{
    RECT out = rc;
    ::MapWindowPoints(m_hWnd, HWND_DESKTOP, reinterpret_cast<POINT*>(&out), 2);
    return out;
}

std::wstring Window::Text() const
{
    int length = ::GetWindowTextLengthW(m_hWnd);
    if (length <= 0)
        return std::wstring();
    // One extra cell holds the terminator; the text is then cut to what was copied, which may be
    // less than the length reported.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    int copied = ::GetWindowTextW(m_hWnd, &text[0], length + 1);
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return text;
}

bool Window::HoldsFocus() const
{
    HWND focus = ::GetFocus();
    return focus && m_hWnd && (focus == m_hWnd || ::IsChild(m_hWnd, focus));
}

static bool ChangeLong(HWND hwnd, int index, DWORD remove, DWORD add, UINT swpFlags)
{
    LONG_PTR old = ::GetWindowLongPtrW(hwnd, index);
    // For example, old 0x0F with remove 0x03 and add 0x10 gives 0x1C; when the result equals old,
    // nothing is written and false comes back.
    LONG_PTR now = (old & ~static_cast<LONG_PTR>(remove)) | static_cast<LONG_PTR>(add);
    if (now == old)
        return false;
    ::SetWindowLongPtrW(hwnd, index, now);
    // Some style changes show only after SetWindowPos, usually with SWP_FRAMECHANGED in swpFlags.
    if (swpFlags)
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return true;
}

bool Window::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) const
{
    return ChangeLong(m_hWnd, GWL_STYLE, remove, add, swpFlags);
}

bool Window::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags) const
{
    return ChangeLong(m_hWnd, GWL_EXSTYLE, remove, add, swpFlags);
}

HICON Window::SmallIcon() const
{
    HICON icon = reinterpret_cast<HICON>(Send(WM_GETICON, ICON_SMALL));
    if (!icon)
        icon = reinterpret_cast<HICON>(::GetClassLongPtrW(m_hWnd, GCLP_HICONSM));
    return icon;
}

void PaintWaitingWindows()
{
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM) -> BOOL {
            if (::IsWindowVisible(window))
                ::RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            return TRUE;
        },
        0);
}

} // namespace kit
