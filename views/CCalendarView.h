// The deadlines calendar: the pane that shows the tasks' deadlines on a strip of days.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "kit/WindowImpl.h"
#include "resources/resource.h"
#include "shell/document/Observer.h"

class CCalendarView : public kit::WindowImpl<CCalendarView>, public IObserver {
public:
    // The class icon is what the view's docking pane shows in its caption and tab.
    static kit::WndClassInfo& GetWndClassInfo()
    {
        static kit::WndClassInfo info{L"QuorDeadlinesCalendar", CS_DBLCLKS, COLOR_WINDOW + 1, nullptr, IDI_CALENDAR_PANE};
        return info;
    }
    static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    static constexpr DWORD kExStyle = 0;

    // Created inside its docking pane, which sizes it.
    HWND Create(HWND parent) { return WindowImpl::Create(parent); }

    void OnUpdate(ISubject* subject, int hint) override;

    BEGIN_MSG_MAP(CCalendarView)
        MESSAGE_HANDLER(WM_FORWARDMSG, OnForwardMsg)
    END_MSG_MAP()

    // Keys and commands the frame forwards run through this map; non-zero only when a handler took one and
    // said so.
    LRESULT OnForwardMsg(kit::Msg& m);
};
