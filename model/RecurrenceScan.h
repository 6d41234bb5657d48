// Occurrence arithmetic of one recurrence rule. A rule's occurrences are defined by a walk from its start date:
// the qualifying days (daily), or the weeks or months (the start's period is period 0), are numbered from the
// start, and every (skip + 1)-th one, starting with the first, is active. Walking that for every question costs
// one step per day since the start, so this works out the same numbers directly: a day's index from the day
// count, the week or month difference, and the working days of a range counted through a HolidayCalendar. The
// settings the answers depend on (weekend rule, first day of the week) are read once, when the scan is made.
//
// A scan refers to its rule and is meant to live for one question (or one search) about it.
#pragma once
#include <memory>
#include "model/HolidayCalendar.h"

class RecurrenceInfo;

class RecurrenceScan {
public:
    enum Kind { Daily, Weekly, MonthDay, MonthWeekday, None };

    // The settings the answers depend on, read once for scans of many rules.
    struct Settings {
        int firstWeekday = 1;
        bool weekendsFree = false;
        // The settings as they are now.
        static Settings Current();
    };

    // The scan the rule's pattern asks for (None for irregular and unknown patterns), with the settings as they
    // are now or as given.
    explicit RecurrenceScan(const RecurrenceInfo& rule);
    RecurrenceScan(const RecurrenceInfo& rule, const Settings& settings);
    RecurrenceScan(const RecurrenceInfo& rule, Kind kind);
    static Kind GetKind(const RecurrenceInfo& rule);

    // Whether the walk through the day finds the day itself an occurrence; the end of the range is not applied.
    bool IsOccurrence(long long day) const;
    // Occurrences of the walk from the start through the day (0 before the start).
    long long CountThrough(long long day) const;
    // The end of the range: none, after the number of occurrences (the day's own count), or the end date.
    bool IsWithinEnd(long long day) const;
    bool OccursOn(long long day) const { return IsOccurrence(day) && IsWithinEnd(day); }
    // The first of the days day .. day + days - 1 that occurs, as an offset from day; -1 when none does.
    long long FindNext(long long day, int days) const;

    // The daily day filter: every day, working days only, non-working days only; no day for other values.
    bool PassesDayFilter(long long day) const;
    bool IsSelectedWeekday(long long day) const;
    bool IsMonthDay(long long day) const;
    bool IsMonthWeekday(long long day) const;

private:
    bool IsActivePeriod(long long index) const;
    // Active period indices among first..last (first >= 0).
    long long CountActivePeriods(long long first, long long last) const;
    long long CountQualifyingDays(long long first, long long last) const;
    long long CountSelectedWeekdays(long long first, long long last) const;
    // The day of the month (months counted as CalendarMath::GetMonthNumber) on which the pattern falls.
    bool FindDayInMonth(long long monthNumber, long long& day) const;
    // Active months among start month + first .. start month + last (first >= 1) that have a day
    // FindDayInMonth finds.
    long long CountMonthsWithDay(long long first, long long last) const;

    void Prepare(const Settings* settings);

    const RecurrenceInfo& m_rule;
    Kind m_kind;
    bool m_hasStart;
    long long m_start = 0;
    // Days skipped (daily) or periods skipped between two active ones.
    int m_skip = 0;
    int m_firstWeekday = 1;
    std::unique_ptr<HolidayCalendar> m_calendar;
};
