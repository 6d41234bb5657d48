// The holiday rule of a list of dates (see Holidays) taken once, so that long runs of days can be tested and
// counted without reading the weekend option for every day: the option is read when the calendar is made, and
// the listed dates are kept sorted for binary search. Counting a range costs a few look-ups, whatever its length.
#pragma once
#include <vector>
#include "core/Holidays.h"

class HolidayCalendar {
public:
    // The list of the holidays and the option "IsAutoSatSun" as it is now.
    explicit HolidayCalendar(const Holidays& holidays);
    HolidayCalendar(const std::vector<double>& dates, bool weekendsFree);

    bool AreWeekendsFree() const { return m_weekendsFree; }
    // Holidays::IsHoliday of the whole day.
    bool IsHoliday(long long day) const;
    // How many of first..last are holidays; 0 when last < first.
    long long CountHolidays(long long first, long long last) const;
    long long CountWorkingDays(long long first, long long last) const;

private:
    static long long CountListed(const std::vector<long long>& days, long long first, long long last);
    static bool IsListed(const std::vector<long long>& days, long long day);

    bool m_weekendsFree;
    // Listed dates apart by kind, each sorted without repeats: a listed Saturday or Sunday undoes the weekend
    // rule, a listed weekday is free. Dates with a time of day never equal a whole day and are left out.
    std::vector<long long> m_listedWeekdays;
    std::vector<long long> m_listedWeekendDays;
};
