#include "features/CReminderDialog.h"
#include "core/Resource.h"
#include "features/Reminders.h"
#include "kit/ComboBox.h"

LRESULT CReminderDialog::OnInitDialog(kit::Msg& m)
{
    // Filled before the base's opening, whose exchange then puts the minutes into the field.
    kit::ComboBox list(::GetDlgItem(m_hWnd, IDC_REMINDER_MINUTES));
    list.ResetContent();
    for (const RemindInterval& row : RemindIntervals())
        list.AddString(Resource::Translate(row.key), static_cast<LPARAM>(row.minutes));
    list.LimitText(9);
    m.handled = false;
    return TRUE;
}

void CReminderDialog::Show()
{
    if (!m_hWnd)
        return;
    DoDataExchange(false);
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    ::SetForegroundWindow(m_hWnd);
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_REMINDER_LOCATE));
    // Painted at once: a reminder that comes due as a plan opens comes up in the middle of the open's work,
    // which would keep its face black until the end.
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CReminderDialog::Hide(bool forget)
{
    if (forget)
        taskId = 0;
    if (m_hWnd && ::IsWindowVisible(m_hWnd)) {
        ::ShowWindow(m_hWnd, SW_HIDE);
        SavePlacement();
    }
}

LRESULT CReminderDialog::OnLoadControls(kit::Msg&)
{
    DoDataExchange(false);
    return 0;
}

void CReminderDialog::OnMinutesChosen()
{
    kit::ComboBox list(::GetDlgItem(m_hWnd, IDC_REMINDER_MINUTES));
    if (std::optional<LPARAM> data = list.SelectedData())
        minutes = static_cast<unsigned>(*data);
    // The box writes the item's text into its field after this notification; the number replaces it then.
    ::PostMessageW(m_hWnd, UM_LOAD_CONTROLS, 0, 0);
}

void CReminderDialog::OnMinutesLeft()
{
    DoDataExchange(true);
    DoDataExchange(false);
}

void CReminderDialog::OnLocate()
{
    if (action)
        action->LocateTask(taskId);
}

void CReminderDialog::OnProperties()
{
    if (action)
        action->ShowTaskProperties(taskId);
}

void CReminderDialog::OnRemindIn()
{
    if (!action)
        return;
    // A field that holds no whole number is named and focused: nothing is postponed by a guess.
    if (!CommitControls())
        return;
    action->RemindLater(taskId, minutes);
}

void CReminderDialog::OnDismiss()
{
    if (action)
        action->DismissReminder(taskId);
}
