/*
 * Keeps the two linked fields in step: whichever of presence and hours per day the user leaves is
 * read, the other is recomputed from it with the RegularHours option, and both are written back.
 * At start the date picker's long-date style follows its option, presence is derived from
 * hoursPerDay and the spin ranges are set.
 */
#include "features/CScheduleTasksDialog.h"
#include <commctrl.h>
#include "core/Locale.h"
#include "core/Options.h"
#include "features/PlanEntryTimes.h"
#include "kit/DateTimePicker.h"
#include "kit/UpDown.h"

LRESULT CScheduleTasksDialog::OnInitDialog(kit::Msg& m)
{
    HWND picker = ::GetDlgItem(m_hWnd, IDC_ARRANGE_START);
    // The long-date flag is cleared first so that the option alone decides it.
    LONG_PTR style = ::GetWindowLongPtrW(picker, GWL_STYLE) & ~static_cast<LONG_PTR>(DTS_LONGDATEFORMAT);
    if (Options::GetIsLongDateFormat())
        style |= DTS_LONGDATEFORMAT;
    ::SetWindowLongPtrW(picker, GWL_STYLE, style);
    presence = PlanEntryTimes::PresenceFromHours(hoursPerDay, Options::GetRegularHours());
    kit::UpDown(::GetDlgItem(m_hWnd, IDC_ARRANGE_PRESENCE_SPIN))
        .SetRange(static_cast<int>(kMinPresence), static_cast<int>(kMaxPresence));
    kit::UpDown(::GetDlgItem(m_hWnd, IDC_ARRANGE_HOURS_SPIN)).SetRange(1, static_cast<int>(kMaxHours));
    m.handled = false;
    return TRUE;
}

void CScheduleTasksDialog::OnPresenceLeft()
{
    // Reading first applies the value just typed; writing back shows the derived hours.
    DoDataExchange(true);
    hoursPerDay = PlanEntryTimes::HoursFromPresence(presence, Options::GetRegularHours());
    DoDataExchange(false);
}

void CScheduleTasksDialog::OnHoursLeft()
{
    DoDataExchange(true);
    presence = PlanEntryTimes::PresenceFromHours(hoursPerDay, Options::GetRegularHours());
    DoDataExchange(false);
}

LRESULT CScheduleTasksDialog::OnDateDropDown(kit::Msg&)
{
    HWND picker = ::GetDlgItem(m_hWnd, IDC_ARRANGE_START);
    // The month calendar exists only while dropped down, so its first day of the week is set on
    // each opening.
    if (HWND calendar = reinterpret_cast<HWND>(::SendMessageW(picker, DTM_GETMONTHCAL, 0, 0)))
        ::SendMessageW(calendar, MCM_SETFIRSTDAYOFWEEK, 0, Locale::GetCalendarFirstDayOfWeek());
    return 0;
}

LRESULT CScheduleTasksDialog::OnOKPressed(kit::Msg& m)
{
    ::SetFocus(::GetDlgItem(m_hWnd, IDOK));
    // Moving the focus to OK first makes an edit that had it send EN_KILLFOCUS, so its value is
    // applied; handled stays false so the chained base then handles OK.
    m.handled = false;
    return 0;
}
