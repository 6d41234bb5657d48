#include "views/CCalendarViewDay.h"
#include <algorithm>
#include <cmath>
#include "core/Options.h"

bool CCalendarViewDay::Create(ICreatableWindow* givenOwner, const RECT& rect)
{
    if (!givenOwner)
        return false;
    owner = givenOwner;
    m_planner.events.owner = owner;
    if (!m_planner.Create(owner->GetHwnd(), rect, nullptr, 0, 0, IDC_DAY_PLANNER))
        return false;
    m_dayCount = 5;
    m_zoomIndex = std::clamp(Options::GetDayLayoutInterval(), 0, kMaxZoomIndex);
    dropTarget.Register(m_planner, this);
    return true;
}

bool CCalendarViewDay::SetDayCount(int days)
{
    if (days < 1 || days > kMaxDays)
        return false;
    m_dayCount = days;
    return true;
}

void CCalendarViewDay::StepZoom(int step)
{
    m_zoomIndex = std::clamp(m_zoomIndex + step, 0, kMaxZoomIndex);
    Options::SetDayLayoutInterval(m_zoomIndex);
}

void CCalendarViewDay::ReloadHolidays()
{
    if (!document)
        return;
    std::vector<double> dates;
    try {
        document->GetHolidays(dates);
    } catch (...) {
        // A plan whose holidays cannot be read shows the ones read last.
        return;
    }
    m_holidays.SetDates(dates);
    if (m_planner.m_hWnd)
        ::InvalidateRect(m_planner, nullptr, TRUE);
}

int CCalendarViewDay::IsShownDayHoliday()
{
    return m_holidays.IsHoliday(std::floor(GetSelectorDate())) ? 1 : 0;
}
