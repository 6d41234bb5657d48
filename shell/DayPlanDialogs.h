// The program's plan-entry window and batch settings for the daily plan: the real dialogs behind the pane's seam.
// The frame keeps one and gives it to the pane before the pane's window is made.
//
//     DayPlanDialogs dayPlanDialogs;                   // a member of the frame
//     dailyPlan.SetDayPlanWindows(&dayPlanDialogs);
#pragma once
#include <windows.h>
#include "features/CPlanDialog.h"
#include "views/DayPlanWindows.h"

class DayPlanDialogs : public DayPlanWindows {
public:
    DayPlanDialogs();

    void CreatePlanEntryDialog(HWND owner) override;
    void DestroyPlanEntryDialog() override;
    HWND GetPlanEntryDialogWindow() const override { return m_plan.m_hWnd; }
    kit::MessageFilter* GetPlanEntryDialogFilter() override { return &m_plan; }
    void ShowPlanEntryDialog() override;
    void HidePlanEntryDialog() override { m_plan.Hide(); }
    bool RunManyPlanEntriesDialog(HWND parent, ManyPlanEntriesValues& values) override;

    CPlanDialog& GetPlanDialog() { return m_plan; }

private:
    CPlanDialog m_plan;
};
