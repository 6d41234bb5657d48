/*
 * Decides whether a day is free by flipping the weekend rule for each listed date, found by exact
 * comparison.
 */
#include "core/Holidays.h"

#include <algorithm>
#include "core/DateTime.h"
#include "core/Options.h"

bool Holidays::Contains(double date) const
{
    return std::find(m_dates.begin(), m_dates.end(), date) != m_dates.end();
}

bool Holidays::IsHoliday(double date) const
{
    int weekday = DateTime(date).GetDayOfWeek();
    // GetDayOfWeek gives 1 for Sunday and 7 for Saturday.
    bool weekend = Options::GetIsAutoSatSun() != 0 && (weekday == 1 || weekday == 7);
    return Contains(date) ? !weekend : weekend;
}
