// The program's plan-entry window, batch settings and tray popup for the daily plan: the real windows behind the
// pane's seam.
// The frame keeps one and gives it to the pane before the pane's window is made.
//
//     DayPlanDialogs dayPlanDialogs;                   // a member of the frame
//     dailyPlan.SetDayPlanWindows(&dayPlanDialogs);
#pragma once
#include <windows.h>
#include "features/CPlanDialog.h"
#include "features/TrayPopupWindow.h"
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
    void ShowTrayPopup(const TaskPlanEntry& entry) override { m_trayPopup.Request(entry); }

    CPlanDialog& GetPlanDialog() { return m_plan; }
    TrayPopupWindow& GetTrayPopup() { return m_trayPopup; }

private:
    CPlanDialog m_plan;
    // The window the plan-entry window is made for when it is first shown.
    HWND m_planOwner = nullptr;
    // Made on the first announcement and kept for the rest of the run.
    TrayPopupWindow m_trayPopup;
};
