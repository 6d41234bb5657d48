/*
 * Moves four settings between the options store and the radio groups on this page. OnOpening
 * checks one button in each group from the stored values, and WriteOptions turns the checked
 * buttons back into numbers when the sheet applies. Clicks only mark the page changed.
 */
#include "features/CFormatsPage.h"
#include "core/Options.h"

// Only a click marks the page changed; other notifications from these buttons are left unhandled
// for the base map.
LRESULT CFormatsPage::OnRadioCommand(kit::Msg& m)
{
    if (m.Code() == BN_CLICKED)
        OnChanged();
    else
        m.handled = false;
    return 0;
}

void CFormatsPage::OnOpening()
{
    // Each group from its setting; a value above the last choice shows as the last choice.
    int week = Options::GetStartOfWeek();
    ::CheckRadioButton(m_hWnd, IDC_OPTIONS_WEEK_SYSTEM, IDC_OPTIONS_WEEK_MONDAY,
                       week > 1 ? IDC_OPTIONS_WEEK_MONDAY : week == 1 ? IDC_OPTIONS_WEEK_SUNDAY
                                                                     : IDC_OPTIONS_WEEK_SYSTEM);
    ::CheckRadioButton(m_hWnd, IDC_OPTIONS_DATE_LONG, IDC_OPTIONS_DATE_SHORT,
                       Options::GetIsLongDateFormat() ? IDC_OPTIONS_DATE_LONG : IDC_OPTIONS_DATE_SHORT);
    // 0 checks the system button, 1 the 24-hour button, and any value above 1 the AM/PM button.
    int time = Options::GetTimeFormat();
    ::CheckRadioButton(m_hWnd, IDC_OPTIONS_TIME_SYSTEM, IDC_OPTIONS_TIME_24_HOUR,
                       time > 1 ? IDC_OPTIONS_TIME_AMPM : time == 1 ? IDC_OPTIONS_TIME_24_HOUR
                                                                   : IDC_OPTIONS_TIME_SYSTEM);
    ::CheckRadioButton(m_hWnd, IDC_OPTIONS_HOLIDAYS_SAT_SUN, IDC_OPTIONS_HOLIDAYS_NONE,
                       Options::GetIsAutoSatSun() ? IDC_OPTIONS_HOLIDAYS_SAT_SUN : IDC_OPTIONS_HOLIDAYS_NONE);
}

bool CFormatsPage::IsChecked(int id) const
{
    return ::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED;
}

void CFormatsPage::WriteOptions()
{
    Options::SetIsLongDateFormat(IsChecked(IDC_OPTIONS_DATE_LONG) ? 1 : 0);
    Options::SetTimeFormat(IsChecked(IDC_OPTIONS_TIME_AMPM) ? 2 : IsChecked(IDC_OPTIONS_TIME_24_HOUR) ? 1 : 0);
    Options::SetIsAutoSatSun(IsChecked(IDC_OPTIONS_HOLIDAYS_SAT_SUN) ? 1 : 0);
    // Mirrors OnOpening: a stored week value of 5 shows as Monday and is written back as 2 on the
    // next apply.
    Options::SetStartOfWeek(IsChecked(IDC_OPTIONS_WEEK_SUNDAY) ? 1 : IsChecked(IDC_OPTIONS_WEEK_MONDAY) ? 2 : 0);
}
