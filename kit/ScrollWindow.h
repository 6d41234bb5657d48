// A window that shows a larger image through scroll bars. T paints the whole image in DoPaint(HDC) as if
// it were not scrolled; the kit shifts the drawing by the scroll offset.
//
//     class CCalendarView : public kit::ScrollWindowImpl<CCalendarView> {
//         void DoPaint(HDC dc);
//         BEGIN_MSG_MAP(CCalendarView)
//             ...
//             CHAIN_MSG_MAP(kit::ScrollWindowImpl<CCalendarView>)
//         END_MSG_MAP()
//     };
//     view.SetScrollSize(width, height); view.SetScrollLine(60, 60);
//
// Mouse points become image points by adding GetScrollOffset().
#pragma once
#include <windows.h>
#include "kit/WindowImpl.h"

namespace kit {

// The scroll position a scroll-bar request leads to, within 0..maxPosition.
int NextScrollPosition(int code, int current, int line, int page, int trackPosition, int maxPosition);

class ScrollCore {
public:
    void SetScrollSize(HWND hwnd, int cx, int cy, bool resetOffset);
    void SetScrollLine(int cx, int cy) { m_line = SIZE{cx > 0 ? cx : 1, cy > 0 ? cy : 1}; }
    void SetScrollOffset(HWND hwnd, int x, int y);
    POINT GetScrollOffset() const { return m_offset; }
    SIZE GetScrollSize() const { return m_size; }
    // Scrolls the least distance that brings the rectangle (image coordinates) into the visible part.
    void ScrollToView(HWND hwnd, const RECT& rc);
    // Adjusts the ranges and pages to the client size.
    void UpdateBars(HWND hwnd);
    void OnScroll(HWND hwnd, int bar, int code);
    void OnWheel(HWND hwnd, int delta);

private:
    SIZE m_size{0, 0};
    SIZE m_line{20, 20};
    POINT m_offset{0, 0};
    int m_wheelRest = 0;
};

template <class T>
class ScrollWindowImpl : public WindowImpl<T>, public ScrollCore {
public:
    static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_HSCROLL | WS_VSCROLL;

    void SetScrollSize(int cx, int cy, bool resetOffset = true) { ScrollCore::SetScrollSize(this->m_hWnd, cx, cy, resetOffset); }
    void SetScrollOffset(int x, int y) { ScrollCore::SetScrollOffset(this->m_hWnd, x, y); }
    void ScrollToView(POINT pt) { ScrollCore::ScrollToView(this->m_hWnd, RECT{pt.x, pt.y, pt.x + 1, pt.y + 1}); }
    void ScrollToView(const RECT& rc) { ScrollCore::ScrollToView(this->m_hWnd, rc); }

    BEGIN_MSG_MAP(ScrollWindowImpl)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_VSCROLL, OnVScroll)
        MESSAGE_HANDLER(WM_HSCROLL, OnHScroll)
        MESSAGE_HANDLER(WM_MOUSEWHEEL, OnMouseWheel)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
    END_MSG_MAP()

    LRESULT OnSize(Msg& m)
    {
        UpdateBars(this->m_hWnd);
        m.handled = false;
        return 0;
    }
    LRESULT OnVScroll(Msg& m)
    {
        OnScroll(this->m_hWnd, SB_VERT, LOWORD(m.wParam));
        return 0;
    }
    LRESULT OnHScroll(Msg& m)
    {
        OnScroll(this->m_hWnd, SB_HORZ, LOWORD(m.wParam));
        return 0;
    }
    LRESULT OnMouseWheel(Msg& m)
    {
        OnWheel(this->m_hWnd, static_cast<short>(HIWORD(m.wParam)));
        return 0;
    }
    LRESULT OnPaint(Msg&)
    {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(this->m_hWnd, &ps);
        POINT old;
        ::SetViewportOrgEx(dc, -GetScrollOffset().x, -GetScrollOffset().y, &old);
        static_cast<T*>(this)->DoPaint(dc);
        ::SetViewportOrgEx(dc, old.x, old.y, nullptr);
        ::EndPaint(this->m_hWnd, &ps);
        return 0;
    }
};

} // namespace kit
