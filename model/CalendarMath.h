// Whole-day calendar arithmetic on OLE day numbers (0 is 30 December 1899, a Saturday), done with integers so
// that a question about a date never needs the platform's date conversion. The calendar is the proleptic
// Gregorian one, as the OLE date type uses.
#pragma once

class CalendarMath {
public:
    virtual ~CalendarMath() = 0;

    // The whole day of a date-time (floor). False when the value is not a finite date the arithmetic can
    // handle (beyond a few million years either way); day is then 0.
    static bool ToDay(double date, long long& day);

    // 1 Sunday ... 7 Saturday.
    static int GetWeekday(long long day);
    // The day of the given weekday (1 Sunday ... 7 Saturday) on or after the day.
    static long long NextWeekday(long long day, int weekday);
    // How many of first..last fall on the weekday; 0 when last < first.
    static long long CountWeekday(long long first, long long last, int weekday);
    // The first day of the week that holds the day; the week starts on firstWeekday (1 Sunday ... 7 Saturday).
    static long long StartOfWeek(long long day, int firstWeekday);

    static void SplitDay(long long day, long long& year, int& month, int& dayOfMonth);
    static long long MakeDay(long long year, int month, int dayOfMonth);
    static bool IsLeapYear(long long year);
    static int GetDaysInMonth(long long year, int month);
    // Months counted from year 0: year * 12 + month - 1.
    static long long GetMonthNumber(long long day);
    static void SplitMonthNumber(long long monthNumber, long long& year, int& month);

    // Floor division and the non-negative remainder that goes with it.
    static long long FloorDiv(long long a, long long b);
    static long long FloorMod(long long a, long long b);
};
