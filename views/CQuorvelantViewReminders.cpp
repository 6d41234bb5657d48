// The task list's side of the reminders: the check every minute, the reminder window and what its buttons do.
#include <algorithm>
#include <climits>
#include "core/DateTime.h"
#include "core/Options.h"
#include "features/Reminders.h"
#include "kit/TimingProbe.h"
#include "views/CQuorvelantView.h"

namespace {

const UINT kReminderCheckMs = 60000;

} // namespace

void CQuorvelantView::ResetReminders()
{
    // The window's reminder is one of the document that was replaced: none of its buttons may act on the new one.
    m_reminderDialog.Hide(true);
    m_reminderShown = 0;
    CheckReminders();
}

void CQuorvelantView::CheckReminders()
{
    kit::TimingProbe probe(kit::kProbeReminders);
    if (document) {
        // Once one reminder is up no other shows until it goes: the rest of the plan's reminders need no reading.
        document->ReadRemindersUntil([this](const ReminderInfo& reminder) {
            FireReminder(reminder);
            return m_reminderShown != 0;
        });
    }
    if (m_hWnd)
        SetTimer(IDT_REMINDER_CHECK, kReminderCheckMs);
}

void CQuorvelantView::FireReminder(const ReminderInfo& reminder)
{
    if (!document || !m_hWnd || m_reminderShown || !IsReminderDue(reminder, DateTime::Now().GetValue()))
        return;
    // A reminder whose task cannot be read shows nothing and keeps no other reminder back.
    TaskCard task;
    if (!document->GetStoredTask(reminder.GetId(), task))
        return;
    if (!m_reminderDialog.m_hWnd) {
        if (!m_reminderDialog.Create(m_hWnd))
            return;
        document->SetReminderDialog(m_reminderDialog.m_hWnd, &m_reminderDialog);
    }
    HWND mainWindow = ::GetAncestor(m_hWnd, GA_ROOT);
    if (mainWindow) {
        // Back from the notification area or from the taskbar.
        ::SendMessageW(mainWindow, WM_COMMAND, MAKEWPARAM(ID_TRAY_RESTORE, 0), 0);
        ::FlashWindow(mainWindow, TRUE);
    }
    m_reminderShown = 1;
    m_reminderDialog.text = task.GetName();
    m_reminderDialog.taskId = reminder.GetId();
    m_reminderDialog.minutes = static_cast<unsigned>(std::max(0, Options::GetRemindMinutes()));
    m_reminderDialog.action = this;
    m_reminderDialog.Show();
}

void CQuorvelantView::LocateTask(int taskId)
{
    if (!document || !taskId)
        return;
    // The category tree selects the task's category and the rows follow it.
    document->Notify(this, document->GetTaskCategory(taskId));
    FlushSelection();
    SelectRow(-1);
    int row = RowOfTask(taskId);
    SelectRow(row);
    if (row >= 0)
        List().EnsureVisible(row);
    FlushSelection();
}

void CQuorvelantView::ShowTaskProperties(int taskId)
{
    if (taskId)
        EditTask(taskId);
}

void CQuorvelantView::RemindLater(int taskId, unsigned minutes)
{
    ReminderInfo reminder;
    if (document && taskId && document->GetReminder(taskId, reminder)) {
        int later = static_cast<int>(std::min<unsigned>(minutes, INT_MAX));
        reminder.SetInMinutes(later);
        document->SetReminder(reminder);
        Options::SetRemindMinutes(later);
    }
    CloseReminder();
}

void CQuorvelantView::DismissReminder(int taskId)
{
    if (document && taskId)
        document->DeleteReminder(taskId);
    CloseReminder();
}

void CQuorvelantView::CloseReminder()
{
    m_reminderDialog.Hide();
    m_reminderShown = 0;
    CheckReminders();
}

void CQuorvelantView::DestroyReminderDialog()
{
    KillTimer(IDT_REMINDER_CHECK);
    if (!m_reminderDialog.m_hWnd)
        return;
    if (document)
        document->SetReminderDialog(nullptr, nullptr);
    ::DestroyWindow(m_reminderDialog.m_hWnd);
    m_reminderShown = 0;
}
