#include "features/ReminderSettingsDialog.h"
#include <commctrl.h>
#include <cmath>
#include "core/TimeParser.h"
#include "features/TaskDatePicker.h"
#include "kit/ComboBox.h"
#include "model/DateHelpers.h"

namespace {
// The item data holds a time of day in millionths of a day.
constexpr double kDataScale = 1000000.0;
} // namespace

LRESULT ReminderSettingsDialog::OnInitDialog(kit::Msg& m)
{
    kit::ComboBox list(::GetDlgItem(m_hWnd, IDC_REMIND_TIME));
    list.ResetContent();
    for (int item = 1; item <= kTimeItems; ++item) {
        double time = item / 48.0;
        // The last item, the end of the day, reads as midnight.
        list.AddString(TimeParser::FormatTime(time - std::floor(time)).c_str(),
                       static_cast<LPARAM>(time * kDataScale));
    }
    EnableSettings();
    m.handled = false;
    return TRUE;
}

void ReminderSettingsDialog::EnableSettings()
{
    for (int id : {IDC_REMIND_DATE_LABEL, IDC_REMIND_TIME_LABEL, IDC_REMIND_TIME, IDC_REMIND_DATE})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), reminderOn ? TRUE : FALSE);
}

void ReminderSettingsDialog::OnReminderClicked()
{
    DoDataExchange(true);
    EnableSettings();
}

void ReminderSettingsDialog::OnTimeChosen()
{
    kit::ComboBox list(::GetDlgItem(m_hWnd, IDC_REMIND_TIME));
    std::optional<int> chosen = list.Selection();
    if (!chosen)
        return;
    alarmTime = DateTime(static_cast<double>(list.ItemData(*chosen)) / kDataScale);
    // The box writes the item's text into its field after this notification: the field is set once it has.
    ::PostMessageW(m_hWnd, UM_LOAD_CONTROLS, 0, 0);
}

LRESULT ReminderSettingsDialog::OnLoadControls(kit::Msg&)
{
    DoDataExchange(false);
    return 0;
}

void ReminderSettingsDialog::OnTimeLeft()
{
    DoDataExchange(true);
    DoDataExchange(false);
}

LRESULT ReminderSettingsDialog::OnDateDropDown(kit::Msg& m)
{
    SetCalendarFirstDay(m.Nmhdr()->hwndFrom);
    return 0;
}

int EditReminder(int& reminderOn, ReminderInfo& reminder, HWND owner)
{
    ReminderSettingsDialog dialog;
    dialog.reminderOn = reminderOn;
    dialog.alarmDate = DateTime(reminder.GetAlarmDate());
    dialog.alarmTime = DateTime(GetTimeOfDay(reminder.GetAlarmTime()));
    if (dialog.DoModal(owner) != IDOK)
        return 0;
    reminder.SetAlarmDate(std::floor(static_cast<double>(dialog.alarmDate)));
    reminder.SetAlarmTime(GetTimeOfDay(dialog.alarmTime));
    reminderOn = dialog.reminderOn;
    return 1;
}
