// The bordered popup a colour picker drops down: it holds one child (the colour list), sized to fill it one
// pixel inside its border, and sends its children's notifications back to them.
//
//     dropDown.Create(button, nullptr);     // owned by the button, hidden
//     list.Create(dropDown, &rect);
//     dropDown.SetPos(HWND_TOP, place, SWP_SHOWWINDOW);
#pragma once
#include <windows.h>
#include "kit/WindowImpl.h"

class CDropDownWindow : public kit::WindowImpl<CDropDownWindow> {
public:
    DECLARE_WND_CLASS_EX(L"QuorColorDropDown", CS_DBLCLKS, COLOR_WINDOW)
    static constexpr DWORD kStyle = WS_POPUP | WS_BORDER;

    BEGIN_MSG_MAP(CDropDownWindow)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        REFLECT_NOTIFICATIONS()
    END_MSG_MAP()

    LRESULT OnSize(kit::Msg& m);
};
