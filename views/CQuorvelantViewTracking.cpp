// The task list's side of time tracking: the tracking window, the commands that start and stop the tracking,
// the tick that lets the tracked plan entry grow, "Track now, name later".
#include "core/Resource.h"
#include "model/TaskCard.h"
#include "model/TaskPlanEntry.h"
#include "views/CQuorvelantView.h"

void CQuorvelantView::StartTracking(bool continuing)
{
    if (!document)
        return;
    // A resume tracks the task the window shows, whatever row is selected by now.
    int taskId = continuing && m_trackingDialog.taskId > 0 ? m_trackingDialog.taskId : document->GetSelectedTaskId();
    TrackTask(taskId, continuing);
}

void CQuorvelantView::TrackTask(int taskId, bool continuing)
{
    if (!document || !m_hWnd || taskId <= 0)
        return;
    // A task deleted since the window showed it is not tracked (the document would report the failed read).
    TaskCard task;
    if (!document->GetTask(taskId, task, 0))
        return;
    // The running tracking ends as the stop command ends it: its entry gets its end, its task the typed name.
    if (document->IsTracking())
        StopTracking();
    document->StartTracking(taskId);
    if (!document->IsTracking())
        return;
    if (!m_trackingDialog.m_hWnd) {
        if (!m_trackingDialog.Create(m_hWnd)) {
            document->StopTracking();
            return;
        }
        document->SetTrackingDialog(m_trackingDialog.m_hWnd, &m_trackingDialog);
    }
    m_trackingDialog.SetAction(this);
    m_trackingDialog.text = document->GetTask(taskId, task, 0) ? task.GetName() : EString();
    m_trackingDialog.taskId = taskId;
    m_trackingDialog.StartTracking(continuing);
    SetTimer(IDT_TRACKING_TICK, kTrackingTickInterval);
    m_trackingTick = true;
}

void CQuorvelantView::StopTracking()
{
    // The window gives up what was typed into it before the stop action renames from it.
    if (m_trackingDialog.m_hWnd)
        m_trackingDialog.StopTracking();
    StopTrackingAction();
}

void CQuorvelantView::StopTrackingAction()
{
    if (m_hWnd)
        KillTimer(IDT_TRACKING_TICK);
    m_trackingTick = false;
    if (!document)
        return;
    document->StopTracking();
    int taskId = m_trackingDialog.taskId;
    const EString& name = m_trackingDialog.text;
    // A task deleted meanwhile is not renamed (nor reported); an emptied name is no new name.
    TaskCard task;
    if (taskId > 0 && !name.IsEmpty() && document->GetTask(taskId, task, 0))
        document->RenameTask(name, taskId);
}

void CQuorvelantView::OnTrackTime()
{
    if (!document)
        return;
    if (document->IsTracking())
        StopTracking();
    else
        StartTracking(false);
}

void CQuorvelantView::OnTrackNowNameLater()
{
    if (!document)
        return;
    FlushSelection();
    TaskCard task(Resource::Translate(L"STrackNowNameLaterTitle").c_str(), L"", 2.0, document->GetDefaultDeadline(),
                  TaskCard::Important, TaskCard::New, 0, 0, TaskCard::NoEstimation());
    if (!document->AddTask(task))
        return;
    document->SetSelectedTasks(std::vector<int>{task.GetId()});
    TrackTask(task.GetId(), false);
    // Without a tracking the views still learn of the new task.
    if (!document->IsTracking())
        document->Notify(nullptr, HintTasksChanged);
}

void CQuorvelantView::OnTrackingTick()
{
    m_trackingTick = false;
    if (!document || !document->IsTracking()) {
        EndTrackingSide();
        return;
    }
    document->UpdateTrackedEntry();
    // The other views show the grown entry; in the list only the tracked task's spent hours grow with it.
    ShowTrackedTask();
    document->Notify(this, HintTasksChanged);
    SetTimer(IDT_TRACKING_TICK, kTrackingTickInterval);
    m_trackingTick = true;
}

void CQuorvelantView::EndTrackingSide()
{
    if (m_hWnd)
        KillTimer(IDT_TRACKING_TICK);
    m_trackingTick = false;
    m_trackingDialog.Forget();
}

void CQuorvelantView::ShowTrackedTask()
{
    TaskPlanEntry entry;
    if (!document->GetPlanEntry(document->GetTrackedEntryId(), entry))
        return;
    int row = RowOfTask(entry.GetTaskId());
    const TaskCard* shown = RowTask(row);
    TaskCard task;
    if (shown && document->GetTask(entry.GetTaskId(), task, 0))
        FillTaskRow(row, task, shown->HasRecurrence());
}
