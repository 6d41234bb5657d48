// The deadlines calendar: the pane that shows the tasks' deadlines on a strip of days.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "resources/resource.h"
#include "shell/document/CQuorvelantDoc.h"
#include "views/CViewBase.h"

class CCalendarView : public CViewBase<CCalendarView, CQuorvelantDoc> {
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
    HWND Create(HWND parent) override { return WindowImpl::Create(parent); }

    void OnUpdate(ISubject* subject, int hint) override;
    // The pane's commands, none so far.
    void UpdateUI(int /*flag*/) override {}
    // The task list's current row (-1: none), the position of the task in the list's order.
    void OnTaskListRow(int /*row*/) {}

    BEGIN_MSG_MAP(CCalendarView)
        CHAIN_MSG_MAP(CViewBase)
    END_MSG_MAP()
};
