// The date pickers of the task, batch, recurrence and reminder dialogs: the user's date form and first day of
// the week.
//
//     SetTaskDateFormat(GetDlgItem(dialog, IDC_TASK_DEADLINE));     // when the dialog opens
//     SetCalendarFirstDay(nmhdr->hwndFrom);                         // on DTN_DROPDOWN
#pragma once
#include <windows.h>

// The long or the short date form, as the option "IsLongDateFormat" says.
void SetTaskDateFormat(HWND picker);
// The month calendar the picker drops down starts its weeks on the user's first day.
void SetCalendarFirstDay(HWND picker);
