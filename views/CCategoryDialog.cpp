#include "views/CCategoryDialog.h"

#include "core/Locale.h"
#include "core/Options.h"
#include "kit/DateTimePicker.h"

bool CCategoryDialog::IsNameGiven(const EString& text)
{
    EString copy = text;
    return !copy.Trim(L" \t\r\n").empty();
}

LRESULT CCategoryDialog::OnInitDialog(kit::Msg& m)
{
    // The picker shows the date in the form the user chose for the whole program.
    HWND picker = ::GetDlgItem(m_hWnd, IDC_CATEGORY_DEADLINE);
    bool longDate = Options::GetIsLongDateFormat() != 0;
    LONG_PTR style = ::GetWindowLongPtrW(picker, GWL_STYLE);
    style = (style & ~static_cast<LONG_PTR>(DTS_LONGDATEFORMAT | DTS_SHORTDATEFORMAT)) |
            (longDate ? DTS_LONGDATEFORMAT : DTS_SHORTDATEFORMAT);
    ::SetWindowLongPtrW(picker, GWL_STYLE, style);
    wchar_t format[96] = L"";
    if (::GetLocaleInfoW(LOCALE_USER_DEFAULT, longDate ? LOCALE_SLONGDATE : LOCALE_SSHORTDATE, format, 96) > 0)
        kit::DateTimePicker(picker).SetFormat(format);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_CATEGORY_COMPLETED), allowCompleted ? TRUE : FALSE);
    m.handled = false;
    return TRUE;
}

void CCategoryDialog::OnNameChanged()
{
    // Only the name is read here: the members take the fields when OK has read them all.
    EString typed = kit::ddx::GetText(m_hWnd, IDC_CATEGORY_NAME);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), IsNameGiven(typed) ? TRUE : FALSE);
}

LRESULT CCategoryDialog::OnDropDown(kit::Msg& m)
{
    HWND picker = ::GetDlgItem(m_hWnd, IDC_CATEGORY_DEADLINE);
    if (HWND calendar = reinterpret_cast<HWND>(::SendMessageW(picker, DTM_GETMONTHCAL, 0, 0)))
        ::SendMessageW(calendar, MCM_SETFIRSTDAYOFWEEK, 0, Locale::GetCalendarFirstDayOfWeek());
    m.handled = false;
    return 0;
}
