/*
 * Copies a recurrence rule's values into the struct and back, and after each edit reduces start
 * and finish to times of day and recomputes them through PlanEntryTimes.
 */
#include "features/RecurrenceValues.h"
#include "features/PlanEntryTimes.h"
#include "model/DateHelpers.h"

int* RecurrenceValues::Weekdays(int index)
{
    // The table follows the 0 Sunday .. 6 Saturday order of weekday; any other index gives
    // nullptr, so callers must stay in 0..6.
    int* days[] = {&sunday, &monday, &tuesday, &wednesday, &thursday, &friday, &saturday};
    return index >= 0 && index < 7 ? days[index] : nullptr;
}

void RecurrenceValues::Read(const RecurrenceInfo& rule, double today)
{
    name = rule.GetName();
    start = DateTime(GetTimeOfDay(rule.GetStart()));
    finish = DateTime(GetTimeOfDay(rule.GetEnd()));
    pattern = rule.GetPatternPeriod();
    everyDay = rule.GetEveryDayIndex();
    dayFilter = rule.GetDayWorkDay();
    everyWeek = rule.GetEveryWeekIndex();
    for (int i = 0; i < 7; ++i)
        *Weekdays(i) = rule.GetWeekdayFlag(i);
    monthPattern = rule.GetMonthPattern();
    monthDay = rule.GetMonthDay();
    everyDayOfMonth = rule.GetEveryDayOfMonth();
    everyWeekdayOfMonth = rule.GetEveryWeekDayOfMonth();
    weekNo = rule.GetWeekNoMonth();
    weekday = rule.GetWeekDayMonth();
    startDate = DateTime(rule.GetStartDate());
    endDate = DateTime(rule.GetEndDate());
    endType = rule.GetEndType();
    occurrences = rule.GetOccurrencesNumber();
    // The duration is not read from the rule; it keeps its value, -1 by default, for Settle to
    // derive.
    occurrencesTaken = rule.CountOccurrences(today);
}

void RecurrenceValues::WriteTo(RecurrenceInfo& rule) const
{
    rule.MoveStart(GetTimeOfDay(start));
    rule.SetEnd(GetTimeOfDay(finish));
    rule.SetPatternPeriod(pattern);
    rule.SetEveryDayIndex(everyDay);
    rule.SetDayWorkDay(dayFilter);
    rule.SetEveryWeekIndex(everyWeek);
    rule.SetSunday(sunday);
    rule.SetMonday(monday);
    rule.SetTuesday(tuesday);
    rule.SetWednesday(wednesday);
    rule.SetThursday(thursday);
    rule.SetFriday(friday);
    rule.SetSaturday(saturday);
    rule.SetMonthPattern(monthPattern);
    // The casts drop the fraction: a monthDay of 15.7 gives 15.
    rule.SetMonthDay(static_cast<int>(monthDay));
    rule.SetEveryDayOfMonth(everyDayOfMonth);
    rule.SetEveryWeekDayOfMonth(everyWeekdayOfMonth);
    rule.SetWeekNoMonth(weekNo);
    rule.SetWeekDayMonth(weekday);
    rule.SetStartDate(startDate);
    rule.SetEndDate(endDate);
    rule.SetEndType(endType);
    rule.SetOccurrencesNumber(static_cast<int>(occurrences));
}

void RecurrenceValues::FinishFromDuration()
{
    finish = DateTime(PlanEntryTimes::FinishFromDuration(GetTimeOfDay(start), duration));
}

void RecurrenceValues::DurationFromTimes()
{
    duration = PlanEntryTimes::DurationFromTimes(GetTimeOfDay(start), GetTimeOfDay(finish));
}

void RecurrenceValues::Settle()
{
    // Dropping the date parts keeps both times on one day, so finish - start is the length in
    // days.
    start = DateTime(GetTimeOfDay(start));
    finish = DateTime(GetTimeOfDay(finish));
    // A known duration sets the finish (9:00 plus 2 gives 11:00); re-measuring then shows the
    // hours left if 23:59 cut it.
    if (duration != -1)
        FinishFromDuration();
    DurationFromTimes();
}

void RecurrenceValues::StartLeft(double before)
{
    if (static_cast<double>(start) != before)
        Settle();
}

void RecurrenceValues::FinishLeft(double before)
{
    if (static_cast<double>(finish) == before)
        return;
    // A finish earlier in the day than the start would give a negative duration, so Settle runs
    // instead, which rebuilds the finish from the duration when one is set.
    if (GetTimeOfDay(finish) >= GetTimeOfDay(start))
        DurationFromTimes();
    else
        Settle();
}

void RecurrenceValues::DurationLeft(double before)
{
    if (duration != before)
        Settle();
}
