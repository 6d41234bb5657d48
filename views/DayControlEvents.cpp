#include "views/DayControlEvents.h"
#include "kit/PrivateMessages.h"

LRESULT DayControlEvents::OnSetFocus(kit::Msg& m)
{
    if (owner)
        owner->SendMessage(UM_ACTIVATE_VIEW, 0, 0);
    m.handled = false;
    return 0;
}

LRESULT DayControlEvents::OnButtonDown(kit::Msg& m)
{
    // A control that does not take the focus itself still makes the pane active when it is clicked.
    if (::GetFocus() != m.hwnd)
        ::SetFocus(m.hwnd);
    m.handled = false;
    return 0;
}

LRESULT DayControlEvents::OnContextMenu(kit::Msg& m)
{
    if (!owner)
        return 0;
    // The pane places a menu asked for from the keyboard at the selection of this control.
    return owner->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m.hwnd), m.lParam);
}

LRESULT DayControlEvents::OnXButtonUp(kit::Msg& m)
{
    if (!owner)
        return 0;
    return owner->SendMessage(WM_XBUTTONUP, m.wParam, m.lParam);
}
