// A window handle with the operations the program uses most; it owns nothing and is copied freely.
#pragma once
#include <windows.h>
#include <string>

namespace kit {

class Window {
public:
    Window() = default;
    Window(HWND hwnd) : m_hWnd(hwnd) {}
    operator HWND() const { return m_hWnd; }

    HWND m_hWnd = nullptr;

    bool IsWindow() const { return m_hWnd && ::IsWindow(m_hWnd); }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
    bool Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::PostMessageW(m_hWnd, message, wParam, lParam) != FALSE;
    }

    bool Show(int command = SW_SHOW) const { return ::ShowWindow(m_hWnd, command) != FALSE; }
    bool IsVisible() const { return ::IsWindowVisible(m_hWnd) != FALSE; }
    bool Enable(bool enable = true) const { return ::EnableWindow(m_hWnd, enable) != FALSE; }
    bool IsEnabled() const { return ::IsWindowEnabled(m_hWnd) != FALSE; }
    bool Destroy()
    {
        bool done = ::DestroyWindow(m_hWnd) != FALSE;
        return done;
    }

    RECT ClientRect() const
    {
        RECT rc{};
        ::GetClientRect(m_hWnd, &rc);
        return rc;
    }
    RECT WindowRect() const
    {
        RECT rc{};
        ::GetWindowRect(m_hWnd, &rc);
        return rc;
    }
    // The window's rectangle in its parent's client coordinates (screen coordinates for a top-level window).
    RECT RectInParent() const;
    bool Move(const RECT& rc, bool repaint = true) const
    {
        return ::MoveWindow(m_hWnd, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, repaint) != FALSE;
    }
    bool SetPos(HWND after, const RECT& rc, UINT flags) const
    {
        return ::SetWindowPos(m_hWnd, after, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, flags) !=
               FALSE;
    }
    POINT ScreenToClient(POINT pt) const
    {
        ::ScreenToClient(m_hWnd, &pt);
        return pt;
    }
    POINT ClientToScreen(POINT pt) const
    {
        ::ClientToScreen(m_hWnd, &pt);
        return pt;
    }
    RECT ScreenToClient(const RECT& rc) const;
    RECT ClientToScreen(const RECT& rc) const;

    std::wstring Text() const;
    bool SetText(const std::wstring& text) const { return ::SetWindowTextW(m_hWnd, text.c_str()) != FALSE; }

    Window Parent() const { return ::GetParent(m_hWnd); }
    Window Item(int id) const { return ::GetDlgItem(m_hWnd, id); }
    int ControlId() const { return ::GetDlgCtrlID(m_hWnd); }
    Window SetFocus() const { return ::SetFocus(m_hWnd); }
    // True when this window is the focus window or one of its ancestors.
    bool HoldsFocus() const;

    LONG_PTR Style() const { return ::GetWindowLongPtrW(m_hWnd, GWL_STYLE); }
    LONG_PTR ExStyle() const { return ::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE); }
    // Removes then adds style bits; answers whether anything changed.
    bool ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0) const;
    bool ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags = 0) const;

    bool Invalidate(bool erase = true) const { return ::InvalidateRect(m_hWnd, nullptr, erase) != FALSE; }
    bool UpdateWindow() const { return ::UpdateWindow(m_hWnd) != FALSE; }
    void SetRedraw(bool redraw) const { Send(WM_SETREDRAW, redraw ? TRUE : FALSE); }
    void SetFont(HFONT font, bool redraw = true) const
    {
        Send(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
    }
    HFONT Font() const { return reinterpret_cast<HFONT>(Send(WM_GETFONT)); }

    UINT_PTR SetTimer(UINT_PTR id, UINT elapse) const { return ::SetTimer(m_hWnd, id, elapse, nullptr); }
    bool KillTimer(UINT_PTR id) const { return ::KillTimer(m_hWnd, id) != FALSE; }

    // The window's small icon (WM_GETICON, else its class's), null when it has none.
    HICON SmallIcon() const;
};

// Keeps a window from drawing while a scope rebuilds it (a tree refilled and opened item by item), then lets it
// draw the result once. Nested scopes over one window are not supported.
class NoRedrawScope {
public:
    explicit NoRedrawScope(HWND hwnd) : m_window(hwnd) { m_window.SetRedraw(false); }
    ~NoRedrawScope()
    {
        m_window.SetRedraw(true);
        m_window.Invalidate();
    }
    NoRedrawScope(const NoRedrawScope&) = delete;
    NoRedrawScope& operator=(const NoRedrawScope&) = delete;

private:
    Window m_window;
};

// NoRedrawScope for a large refill of a control that does much more when drawing is turned back on while it is
// visible than while it is not (Wine's tree view lays every item out and draws it there): drawing is turned back
// on while the window is marked hidden, as the system's own WM_SETREDRAW marks a window, then the mark goes and
// the window is drawn once. What the control shows afterwards is the same.
class QuietRedrawScope {
public:
    explicit QuietRedrawScope(HWND hwnd) : m_window(hwnd) { m_window.SetRedraw(false); }
    ~QuietRedrawScope()
    {
        LONG_PTR style = ::GetWindowLongPtrW(m_window, GWL_STYLE);
        bool visible = (style & WS_VISIBLE) != 0;
        if (visible)
            ::SetWindowLongPtrW(m_window, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_VISIBLE));
        m_window.SetRedraw(true);
        // Read again: turning drawing on may have shown or hidden the scroll bars.
        if (visible)
            ::SetWindowLongPtrW(m_window, GWL_STYLE, ::GetWindowLongPtrW(m_window, GWL_STYLE) | WS_VISIBLE);
        m_window.Invalidate();
    }
    QuietRedrawScope(const QuietRedrawScope&) = delete;
    QuietRedrawScope& operator=(const QuietRedrawScope&) = delete;

private:
    Window m_window;
};

// Paints at once every shown window of the calling thread that waits for a paint, its children included, as the
// message loop would once nothing else is waiting: before work that keeps the loop from running for a long
// time, during which a window just shown (or the part of one that a closed dialog uncovered) would stay
// unpainted on the screen.
void PaintWaitingWindows();

} // namespace kit
