/*
 * Sets the deadline picker's format and fills the priority box with importance names in order,
 * since the exchange reads the box's index as the importance. The calendar's first day is set
 * again each time it drops down.
 */
#include "features/CManyTasksDialog.h"
#include <commctrl.h>
#include <vector>
#include "features/TaskDatePicker.h"
#include "kit/ComboBox.h"
#include "model/TaskCard.h"

LRESULT CManyTasksDialog::OnInitDialog(kit::Msg& m)
{
    SetTaskDateFormat(::GetDlgItem(m_hWnd, IDC_MANY_TASKS_DEADLINE));
    std::vector<EString> names;
    TaskCard::GetImportanceNames(names);
    kit::ComboBox list(::GetDlgItem(m_hWnd, IDC_MANY_TASKS_PRIORITY));
    list.ResetContent();
    for (const EString& name : names)
        list.AddString(name);
    // Left unhandled so the base dialog still loads the controls from the members.
    m.handled = false;
    return TRUE;
}

LRESULT CManyTasksDialog::OnDateDropDown(kit::Msg& m)
{
    SetCalendarFirstDay(m.Nmhdr()->hwndFrom);
    return 0;
}
