/*
 * Carries the plan-entry values between the pane's record planEntry and the plan-entry window.
 * ShowPlanEntryDialog copies the record into the window, making it on the first show under the
 * owner that CreatePlanEntryDialog kept. The window's accept callback copies the edited values
 * back into the record. The batch-settings dialog runs modally on a copy of its values, which go
 * back to the caller only on OK.
 */
#include "shell/DayPlanDialogs.h"
#include "features/CManyPlanEntriesDialog.h"

DayPlanDialogs::DayPlanDialogs()
{
    // What the window accepted is where the pane reads it once the window's message arrives.
    m_plan.onAccepted = [this] {
        // Only the editable fields come back; tasks, editing and entryId are inputs to the window
        // and stay as the pane set them.
        planEntry.taskId = m_plan.taskId;
        planEntry.duration = m_plan.duration;
        planEntry.start = m_plan.start;
        planEntry.finish = m_plan.finish;
        planEntry.comments = m_plan.comments.c_str();
        planEntry.completed = m_plan.completed;
        planEntry.fixedTime = m_plan.fixedTime;
        planEntry.daily = m_plan.daily;
        planEntry.colour = m_plan.colour;
    };
}

void DayPlanDialogs::CreatePlanEntryDialog(HWND owner)
{
    // Made when first shown: most runs never open it, and making its controls is a part of the start.
    m_planOwner = owner;
    // Before the window exists only the owner is remembered; once it exists, a new owner is
    // applied to it at once.
    if (m_plan.m_hWnd)
        m_plan.SetOwner(owner);
}

void DayPlanDialogs::DestroyPlanEntryDialog()
{
    if (m_plan.m_hWnd)
        ::DestroyWindow(m_plan.m_hWnd);
}

void DayPlanDialogs::ShowPlanEntryDialog()
{
    // The window is made here only when an owner was given and that owner window still exists.
    if (!m_plan.m_hWnd && m_planOwner && ::IsWindow(m_planOwner)) {
        m_plan.Create(m_planOwner);
        m_plan.SetOwner(m_planOwner);
    }
    m_plan.SetTasks(planEntry.tasks);
    m_plan.SetEditing(planEntry.editing);
    m_plan.taskId = planEntry.taskId;
    m_plan.entryId = planEntry.entryId;
    m_plan.duration = planEntry.duration;
    m_plan.start = DateTime(planEntry.start);
    m_plan.finish = DateTime(planEntry.finish);
    m_plan.comments = planEntry.comments.c_str();
    m_plan.completed = planEntry.completed;
    m_plan.fixedTime = planEntry.fixedTime;
    m_plan.daily = planEntry.daily;
    m_plan.colour = planEntry.colour;
    m_plan.Show();
}

bool DayPlanDialogs::RunManyPlanEntriesDialog(HWND parent, ManyPlanEntriesValues& values)
{
    CManyPlanEntriesDialog dialog;
    dialog.start = DateTime(values.start);
    dialog.maxDuration = values.maxDuration;
    dialog.minDuration = values.minDuration;
    // On cancel, values keeps what the caller passed in.
    if (dialog.DoModal(parent) != IDOK)
        return false;
    values.start = dialog.start;
    values.maxDuration = dialog.maxDuration;
    values.minDuration = dialog.minDuration;
    return true;
}
