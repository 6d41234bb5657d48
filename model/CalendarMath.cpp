#include "model/CalendarMath.h"

#include <cmath>

namespace {

// The OLE day number of 1 March of year 0 of the proleptic calendar; the day arithmetic below counts from there
// so that the leap day falls at the end of its counting year.
const long long kMarchOfYearZero = -693899;
// Far beyond the years the date type knows (100 to 9999), small enough that no product below overflows.
const double kDayLimit = 1e12;

} // namespace

CalendarMath::~CalendarMath() = default;

bool CalendarMath::ToDay(double date, long long& day)
{
    day = 0;
    if (!std::isfinite(date) || std::fabs(date) > kDayLimit)
        return false;
    day = static_cast<long long>(std::floor(date));
    return true;
}

long long CalendarMath::FloorDiv(long long a, long long b)
{
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

long long CalendarMath::FloorMod(long long a, long long b)
{
    return a - FloorDiv(a, b) * b;
}

int CalendarMath::GetWeekday(long long day)
{
    // Day 0 is a Saturday (7), day 1 a Sunday (1).
    return static_cast<int>(FloorMod(day + 6, 7)) + 1;
}

long long CalendarMath::NextWeekday(long long day, int weekday)
{
    return day + FloorMod(weekday - GetWeekday(day), 7);
}

long long CalendarMath::CountWeekday(long long first, long long last, int weekday)
{
    if (last < first || weekday < 1 || weekday > 7)
        return 0;
    long long found = NextWeekday(first, weekday);
    return found > last ? 0 : (last - found) / 7 + 1;
}

long long CalendarMath::StartOfWeek(long long day, int firstWeekday)
{
    return day - FloorMod(GetWeekday(day) - firstWeekday, 7);
}

bool CalendarMath::IsLeapYear(long long year)
{
    return FloorMod(year, 4) == 0 && (FloorMod(year, 100) != 0 || FloorMod(year, 400) == 0);
}

int CalendarMath::GetDaysInMonth(long long year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Counting years from 1 March, every 400 years hold the same 146097 days; within an era the year and the day of
// the year follow from fixed lengths (a leap day ends every fourth year but the hundredth ones).
void CalendarMath::SplitDay(long long day, long long& year, int& month, int& dayOfMonth)
{
    long long z = day - kMarchOfYearZero;
    long long era = FloorDiv(z, 146097);
    long long dayOfEra = z - era * 146097;
    long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    long long monthFromMarch = (5 * dayOfYear + 2) / 153;
    dayOfMonth = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

long long CalendarMath::MakeDay(long long year, int month, int dayOfMonth)
{
    long long y = month <= 2 ? year - 1 : year;
    long long era = FloorDiv(y, 400);
    long long yearOfEra = y - era * 400;
    long long monthFromMarch = month > 2 ? month - 3 : month + 9;
    long long dayOfYear = (153 * monthFromMarch + 2) / 5 + dayOfMonth - 1;
    long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra + kMarchOfYearZero;
}

long long CalendarMath::GetMonthNumber(long long day)
{
    long long year;
    int month, dayOfMonth;
    SplitDay(day, year, month, dayOfMonth);
    return year * 12 + month - 1;
}

void CalendarMath::SplitMonthNumber(long long monthNumber, long long& year, int& month)
{
    year = FloorDiv(monthNumber, 12);
    month = static_cast<int>(monthNumber - year * 12) + 1;
}
