// The daily plan: the pane that shows the plan entries of one day, as a list or on a time grid.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "kit/CommandUIState.h"
#include "resources/resource.h"
#include "shell/document/CQuorvelantDoc.h"
#include "views/CViewBase.h"

class CDailyPlanView : public CViewBase<CDailyPlanView, CQuorvelantDoc> {
public:
    // The class icon is what the view's docking pane shows in its caption and tab.
    static kit::WndClassInfo& GetWndClassInfo()
    {
        static kit::WndClassInfo info{L"QuorDailyPlan", CS_DBLCLKS, COLOR_WINDOW + 1, nullptr, IDI_DAILY_PLAN_PANE};
        return info;
    }
    static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    static constexpr DWORD kExStyle = 0;

    // Created inside its docking pane, which sizes it.
    HWND Create(HWND parent) override { return WindowImpl::Create(parent); }

    void OnUpdate(ISubject* subject, int hint) override;
    // The pane's commands, none so far.
    void UpdateUI(int /*flag*/) override {}
    // The state of a command of the daily plan that the frame reports with its own (recurring tasks, reschedule
    // to tomorrow, holiday, list or grid, zoom): enabled and unchecked until the presentations exist.
    void GetFrameCommandState(CommandUIState& state) const;

    BEGIN_MSG_MAP(CDailyPlanView)
        COMMAND_ID_HANDLER(ID_DAY_RECURRING_TASKS, OnRecurringTasks)
        COMMAND_ID_HANDLER(ID_DAY_RESCHEDULE_TOMORROW, OnRescheduleTomorrow)
        COMMAND_ID_HANDLER(ID_DAY_SHOW_LIST, OnShowList)
        COMMAND_ID_HANDLER(ID_DAY_SHOW_GRID, OnShowGrid)
        CHAIN_MSG_MAP(CViewBase)
    END_MSG_MAP()

    // The commands the frame passes here whichever view is active; they do nothing until the day's
    // presentations exist.
    void OnRecurringTasks() {}
    void OnRescheduleTomorrow() {}
    void OnShowList() {}
    void OnShowGrid() {}
};
