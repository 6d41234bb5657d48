/*
 * Answers a rule's occurrence questions by turning each OLE date into a whole day number with
 * CalendarMath and handing the work to a RecurrenceScan built over the rule. The scan's kind
 * selects which pattern's walk or test applies. Answers are int flags of 0 or 1 and clamped
 * counts; a date CalendarMath cannot turn into a day answers 0, with count 0 where a count is
 * returned.
 */
#include "model/RecurrenceInfo.h"
#include "model/CalendarMath.h"
#include "model/DateHelpers.h"
#include "model/RecurrenceScan.h"
#include "model/StoredTimeText.h"

#include <climits>
#include <cmath>

namespace {

int ClampCount(long long count)
{
    // Counts above INT_MAX are capped to fit the int callers return: 3,000,000,000 gives
    // 2,147,483,647.
    return count > INT_MAX ? INT_MAX : static_cast<int>(count);
}

int Scan(const RecurrenceInfo& rule, RecurrenceScan::Kind kind, double date, int& count)
{
    // Set first, so a date that cannot become a day also leaves count at 0.
    count = 0;
    long long day;
    if (!CalendarMath::ToDay(date, day))
        return 0;
    RecurrenceScan scan(rule, kind);
    // One scan gives both answers: the occurrences from the start date through the day, then
    // whether the day itself is one.
    count = ClampCount(scan.CountThrough(day));
    return scan.IsOccurrence(day) ? 1 : 0;
}

// A day test that does not depend on the pattern.
template <typename Test>
int TestDay(const RecurrenceInfo& rule, RecurrenceScan::Kind kind, double date, Test test)
{
    long long day;
    if (!CalendarMath::ToDay(date, day))
        return 0;
    RecurrenceScan scan(rule, kind);
    return test(scan, day) ? 1 : 0;
}

} // namespace

RecurrenceInfo::RecurrenceInfo()
{
    // floor drops the time of day, so a new rule starts at midnight today.
    m_startDate = std::floor(GetCurrentDateTime());
    m_endDate = m_startDate;
}

EString RecurrenceInfo::GetStartDateText() const
{
    return FormatIsoDate(m_startDate);
}

void RecurrenceInfo::SetStartDateText(const wchar_t* text)
{
    m_startDate = ReadStoredDate(text);
}

EString RecurrenceInfo::GetEndDateText() const
{
    return FormatIsoDate(m_endDate);
}

void RecurrenceInfo::SetEndDateText(const wchar_t* text)
{
    m_endDate = ReadStoredDate(text);
}

int RecurrenceInfo::OccursOn(double date) const
{
    long long day;
    if (!CalendarMath::ToDay(date, day))
        return 0;
    return RecurrenceScan(*this).OccursOn(day) ? 1 : 0;
}

int RecurrenceInfo::CountOccurrences(double date) const
{
    long long day;
    if (!CalendarMath::ToDay(date, day))
        return 0;
    return ClampCount(RecurrenceScan(*this).CountThrough(day));
}

double RecurrenceInfo::GetNextOccurrence(double from) const
{
    // A zero from means today at midnight; any other from keeps its time of day in the answer.
    if (from == 0)
        from = std::floor(GetCurrentDateTime());
    // Irregular rules are not scanned; the answer is always the following day.
    if (m_patternPeriod == Irregularly)
        return from + 1;
    long long day;
    if (!CalendarMath::ToDay(from, day))
        return 0.0;
    // FindNext looks at most kNextOccurrenceDays ahead and gives a day offset, negative for none:
    // from 45000.5 with offset 3 answers 45003.5.
    long long offset = RecurrenceScan(*this).FindNext(day, kNextOccurrenceDays);
    return offset < 0 ? 0.0 : from + static_cast<double>(offset);
}

int RecurrenceInfo::IsPlainDaily() const
{
    // Working days only still counts as plain daily; weekday flags and month fields are not looked
    // at.
    return m_patternPeriod == Daily && (m_dayWorkDay == EveryDay || m_dayWorkDay == WorkingDaysOnly) &&
                   m_everyDayIndex == 0 && m_endType == NoEnd
               ? 1
               : 0;
}

void RecurrenceInfo::ResetToPlainDaily()
{
    m_patternPeriod = Daily;
    m_dayWorkDay = EveryDay;
    m_everyDayIndex = 0;
    m_endType = NoEnd;
}

int RecurrenceInfo::PassesDayFilter(double date) const
{
    // The day filter is a daily setting, so it is tested with the Daily kind; the weekday and
    // month tests below pass None.
    return TestDay(*this, RecurrenceScan::Daily, date,
                   [](const RecurrenceScan& scan, long long day) { return scan.PassesDayFilter(day); });
}

int RecurrenceInfo::IsSelectedWeekday(double date) const
{
    return TestDay(*this, RecurrenceScan::None, date,
                   [](const RecurrenceScan& scan, long long day) { return scan.IsSelectedWeekday(day); });
}

int RecurrenceInfo::IsMonthDay(double date) const
{
    return TestDay(*this, RecurrenceScan::None, date,
                   [](const RecurrenceScan& scan, long long day) { return scan.IsMonthDay(day); });
}

int RecurrenceInfo::IsMonthWeekday(double date) const
{
    return TestDay(*this, RecurrenceScan::None, date,
                   [](const RecurrenceScan& scan, long long day) { return scan.IsMonthWeekday(day); });
}

int RecurrenceInfo::IsWithinEnd(double date) const
{
    // The end test takes the rule's own kind, because ending after OCCURRENCESNUMBER occurrences
    // counts them by the rule's pattern.
    return TestDay(*this, RecurrenceScan::GetKind(*this), date,
                   [](const RecurrenceScan& scan, long long day) { return scan.IsWithinEnd(day); });
}

int RecurrenceInfo::CountWeekdayInMonth(double date, int weekday)
{
    long long day, year;
    int month, dayOfMonth;
    if (!CalendarMath::ToDay(date, day))
        return 0;
    CalendarMath::SplitDay(day, year, month, dayOfMonth);
    // first is the day number of the 1st; the range runs through the month's last day, so a 31-day
    // month that begins on the weekday counts 5.
    long long first = day - dayOfMonth + 1;
    return static_cast<int>(
        CalendarMath::CountWeekday(first, first + CalendarMath::GetDaysInMonth(year, month) - 1, weekday));
}

int RecurrenceInfo::GetWeekdayOrdinal(double date)
{
    long long day, year;
    int month, dayOfMonth;
    if (!CalendarMath::ToDay(date, day))
        return 0;
    CalendarMath::SplitDay(day, year, month, dayOfMonth);
    // Days 1 to 7 give 1 and days 8 to 14 give 2; the 15th gives (15 - 1) / 7 + 1 = 3.
    return (dayOfMonth - 1) / 7 + 1;
}

int RecurrenceInfo::ScanDaily(double date, int& count) const
{
    return Scan(*this, RecurrenceScan::Daily, date, count);
}

int RecurrenceInfo::ScanWeekly(double date, int& count) const
{
    return Scan(*this, RecurrenceScan::Weekly, date, count);
}

int RecurrenceInfo::ScanMonthDay(double date, int& count) const
{
    return Scan(*this, RecurrenceScan::MonthDay, date, count);
}

int RecurrenceInfo::ScanMonthWeekday(double date, int& count) const
{
    return Scan(*this, RecurrenceScan::MonthWeekday, date, count);
}

int RecurrenceInfo::ScanMonthly(double date, int& count) const
{
    if (m_monthPattern == OnMonthDay)
        return ScanMonthDay(date, count);
    if (m_monthPattern == OnOrdinalWeekday)
        return ScanMonthWeekday(date, count);
    // A month pattern other than the two known ones is no occurrence, with count 0.
    count = 0;
    return 0;
}
