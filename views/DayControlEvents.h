// What the control of a day presentation passes to the daily plan pane (its parent and owner): taking the
// focus makes the pane the active view, the context menu is the pane's, and the mouse's extra buttons step the
// pane's day. A control chains its map to a member of this class.
//
//     class CDayListCtrl : public kit::WindowImpl<CDayListCtrl> {
//         BEGIN_MSG_MAP(CDayListCtrl)
//             CHAIN_MSG_MAP_MEMBER(events)
//         END_MSG_MAP()
//         DayControlEvents events;        // events.owner := the pane, when the presentation is created
//     };
#pragma once
#include <windows.h>
#include "kit/MessageMap.h"
#include "views/ICreatableWindow.h"

class DayControlEvents {
public:
    // The pane; nothing is passed while it is null.
    ICreatableWindow* owner = nullptr;

    BEGIN_MSG_MAP(DayControlEvents)
        MESSAGE_HANDLER(WM_SETFOCUS, OnSetFocus)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnButtonDown)
        MESSAGE_HANDLER(WM_RBUTTONDOWN, OnButtonDown)
        MESSAGE_HANDLER(WM_CONTEXTMENU, OnContextMenu)
        MESSAGE_HANDLER(WM_XBUTTONUP, OnXButtonUp)
    END_MSG_MAP()

    LRESULT OnSetFocus(kit::Msg& m);
    LRESULT OnButtonDown(kit::Msg& m);
    LRESULT OnContextMenu(kit::Msg& m);
    LRESULT OnXButtonUp(kit::Msg& m);
};
