#include "features/CManyTasksDialog.h"
#include <commctrl.h>
#include <vector>
#include "core/Locale.h"
#include "core/Options.h"
#include "kit/ComboBox.h"
#include "model/TaskCard.h"

void SetTaskDateFormat(HWND picker)
{
    LONG_PTR style = ::GetWindowLongPtrW(picker, GWL_STYLE) & ~static_cast<LONG_PTR>(DTS_LONGDATEFORMAT);
    if (Options::GetIsLongDateFormat())
        style |= DTS_LONGDATEFORMAT;
    ::SetWindowLongPtrW(picker, GWL_STYLE, style);
}

void SetCalendarFirstDay(HWND picker)
{
    if (HWND calendar = reinterpret_cast<HWND>(::SendMessageW(picker, DTM_GETMONTHCAL, 0, 0)))
        ::SendMessageW(calendar, MCM_SETFIRSTDAYOFWEEK, 0, Locale::GetCalendarFirstDayOfWeek());
}

LRESULT CManyTasksDialog::OnInitDialog(kit::Msg& m)
{
    SetTaskDateFormat(::GetDlgItem(m_hWnd, IDC_MANY_TASKS_DEADLINE));
    std::vector<EString> names;
    TaskCard::GetImportanceNames(names);
    kit::ComboBox list(::GetDlgItem(m_hWnd, IDC_MANY_TASKS_PRIORITY));
    list.ResetContent();
    for (const EString& name : names)
        list.AddString(name);
    m.handled = false;
    return TRUE;
}

LRESULT CManyTasksDialog::OnDateDropDown(kit::Msg& m)
{
    SetCalendarFirstDay(m.Nmhdr()->hwndFrom);
    return 0;
}
