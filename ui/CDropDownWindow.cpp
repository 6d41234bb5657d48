/*
 * On every resize, fits the popup's first child to the client area inset one pixel on each side.
 */
#include "ui/CDropDownWindow.h"

LRESULT CDropDownWindow::OnSize(kit::Msg& m)
{
    // Left unhandled so the size message also goes on past this map.
    m.handled = false;
    HWND child = ::GetWindow(m_hWnd, GW_CHILD);
    if (!child)
        return 0;
    RECT inside = ClientRect();
    ::InflateRect(&inside, -1, -1);
    ::SetWindowPos(child, nullptr, inside.left, inside.top, inside.right - inside.left, inside.bottom - inside.top,
                   SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER);
    return 0;
}
