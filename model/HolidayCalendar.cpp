/*
 * Answers whether a day is free and counts free and working days in an inclusive range. Listed
 * dates are split into sorted weekday and weekend lists without duplicates. When weekends are
 * free, a listed weekend day becomes a working day; otherwise it becomes free. Counts come from
 * binary searches over the lists and CalendarMath weekday counts, never from visiting each day.
 */
#include "model/HolidayCalendar.h"

#include <algorithm>
#include <cmath>
#include "core/Options.h"
#include "model/CalendarMath.h"

namespace {

bool IsWeekend(long long day)
{
    int weekday = CalendarMath::GetWeekday(day);
    return weekday == 1 || weekday == 7;
}

void SortUnique(std::vector<long long>& days)
{
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
}

} // namespace

HolidayCalendar::HolidayCalendar(const Holidays& holidays)
    : HolidayCalendar(holidays.GetDates(), Options::GetIsAutoSatSun() != 0)
{
}

HolidayCalendar::HolidayCalendar(const std::vector<double>& dates, bool weekendsFree) : m_weekendsFree(weekendsFree)
{
    for (double date : dates) {
        long long day;
        // Dates that fail to convert, or whose whole day differs from the value (a time part such
        // as 45000.5), are left out.
        if (!CalendarMath::ToDay(date, day) || static_cast<double>(day) != date)
            continue;
        (IsWeekend(day) ? m_listedWeekendDays : m_listedWeekdays).push_back(day);
    }
    SortUnique(m_listedWeekdays);
    SortUnique(m_listedWeekendDays);
}

bool HolidayCalendar::IsListed(const std::vector<long long>& days, long long day)
{
    return std::binary_search(days.begin(), days.end(), day);
}

long long HolidayCalendar::CountListed(const std::vector<long long>& days, long long first, long long last)
{
    if (last < first)
        return 0;
    // Counts the listed days from first through last, both ends included.
    return std::upper_bound(days.begin(), days.end(), last) - std::lower_bound(days.begin(), days.end(), first);
}

bool HolidayCalendar::IsHoliday(long long day) const
{
    if (IsWeekend(day))
        return m_weekendsFree != IsListed(m_listedWeekendDays, day);
    return IsListed(m_listedWeekdays, day);
}

long long HolidayCalendar::CountHolidays(long long first, long long last) const
{
    if (last < first)
        return 0;
    long long listedWeekend = CountListed(m_listedWeekendDays, first, last);
    long long free = CountListed(m_listedWeekdays, first, last);
    if (m_weekendsFree) {
        long long weekend = CalendarMath::CountWeekday(first, last, 1) + CalendarMath::CountWeekday(first, last, 7);
        // Every weekend day in the range, minus the listed ones that work, plus the listed
        // weekdays. For example, 4 weekend days with 1 listed and 2 listed weekdays give 2 + 4 - 1
        // = 5.
        return free + weekend - listedWeekend;
    }
    return free + listedWeekend;
}

long long HolidayCalendar::CountWorkingDays(long long first, long long last) const
{
    if (last < first)
        return 0;
    return last - first + 1 - CountHolidays(first, last);
}
