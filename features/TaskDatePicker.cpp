/*
 * Applies the user's date options to a date-picker control's style and to the month calendar it
 * drops down.
 */
#include "features/TaskDatePicker.h"
#include <commctrl.h>
#include "core/Locale.h"
#include "core/Options.h"

void SetTaskDateFormat(HWND picker)
{
    // The long-date bit is cleared first, so turning the option off also takes effect on a picker
    // that had it set.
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
