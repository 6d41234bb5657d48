/*
 * Answers three questions about one recurrence rule, using whole day numbers: whether a day is an
 * occurrence, how many occurrences fall from the rule's start through a day, and where the next
 * occurrence lies within a span of days. The constructor picks a kind from the rule's period and
 * month pattern. Prepare then fixes the start day and the skip, plus the holiday calendar or first
 * weekday when the kind needs them. IsOccurrence and CountThrough turn a day into an index of
 * periods since the start (qualifying days, weeks or months) and test or count the active ones.
 * FindNext walks day by day over IsOccurrence and applies the rule's end.
 */
#include "model/RecurrenceScan.h"

#include <numeric>
#include "core/Locale.h"
#include "core/Options.h"
#include "model/CalendarMath.h"
#include "model/RecurrenceInfo.h"

namespace {

// The lengths of the months repeat every 400 years.
const long long kMonthsPerCalendarCycle = 400 * 12;

} // namespace

// Any other period or month pattern gives None, which IsOccurrence, CountThrough and FindNext
// treat as never occurring.
RecurrenceScan::Kind RecurrenceScan::GetKind(const RecurrenceInfo& rule)
{
    switch (rule.GetPatternPeriod()) {
    case RecurrenceInfo::Daily:
        return Daily;
    case RecurrenceInfo::Weekly:
        return Weekly;
    case RecurrenceInfo::Monthly:
        if (rule.GetMonthPattern() == RecurrenceInfo::OnMonthDay)
            return MonthDay;
        if (rule.GetMonthPattern() == RecurrenceInfo::OnOrdinalWeekday)
            return MonthWeekday;
        return None;
    default:
        return None;
    }
}

// Read once so that many scans can share the locale's first weekday and the free-weekend option.
RecurrenceScan::Settings RecurrenceScan::Settings::Current()
{
    Settings settings;
    settings.firstWeekday = Locale::GetFirstDayOfWeek();
    settings.weekendsFree = Options::GetIsAutoSatSun() != 0;
    return settings;
}

// Without settings, Prepare reads the locale and builds the calendar from the rule itself.
RecurrenceScan::RecurrenceScan(const RecurrenceInfo& rule) : RecurrenceScan(rule, GetKind(rule))
{
}

RecurrenceScan::RecurrenceScan(const RecurrenceInfo& rule, const Settings& settings)
    : m_rule(rule), m_kind(GetKind(rule))
{
    Prepare(&settings);
}

RecurrenceScan::RecurrenceScan(const RecurrenceInfo& rule, Kind kind) : m_rule(rule), m_kind(kind)
{
    Prepare(nullptr);
}

// Without settings given, each is read when the rule needs it.
void RecurrenceScan::Prepare(const Settings* settings)
{
    const RecurrenceInfo& rule = m_rule;
    // When the start date gives no day, every query reports no occurrence.
    m_hasStart = CalendarMath::ToDay(rule.GetStartDate(), m_start);
    switch (m_kind) {
    case Daily:
        m_skip = rule.GetEveryDayIndex();
        // Only the two working-day filters use the calendar; with EveryDay it stays empty and
        // PassesDayFilter never touches it.
        if (rule.GetDayWorkDay() == RecurrenceInfo::WorkingDaysOnly ||
            rule.GetDayWorkDay() == RecurrenceInfo::NonWorkingDaysOnly)
            m_calendar.reset(settings ? new HolidayCalendar(rule.GetDates(), settings->weekendsFree)
                                      : new HolidayCalendar(rule));
        break;
    case Weekly:
        m_skip = rule.GetEveryWeekIndex();
        m_firstWeekday = settings ? settings->firstWeekday : Locale::GetFirstDayOfWeek();
        break;
    case MonthDay:
        m_skip = rule.GetEveryDayOfMonth();
        break;
    case MonthWeekday:
        m_skip = rule.GetEveryWeekDayOfMonth();
        break;
    case None:
        break;
    }
}

// The walk counts up and starts again at 0 after skip + 1; a negative skip is never reached again, so only the
// first period (or qualifying day) is active.
bool RecurrenceScan::IsActivePeriod(long long index) const
{
    if (m_skip < 0)
        return index == 0;
    // With skip 2 the period is 3, so indices 0, 3, 6 are active.
    return index % (static_cast<long long>(m_skip) + 1) == 0;
}

long long RecurrenceScan::CountActivePeriods(long long first, long long last) const
{
    if (last < first)
        return 0;
    if (m_skip < 0)
        return first == 0 ? 1 : 0;
    long long period = static_cast<long long>(m_skip) + 1;
    // Counts multiples of the period in [first, last] with floor division, so a first of 0 works:
    // first 0, last 7, period 3 gives 2 - (-1) = 3, that is 0, 3 and 6.
    return CalendarMath::FloorDiv(last, period) - CalendarMath::FloorDiv(first - 1, period);
}

bool RecurrenceScan::PassesDayFilter(long long day) const
{
    switch (m_rule.GetDayWorkDay()) {
    case RecurrenceInfo::EveryDay:
        return true;
    case RecurrenceInfo::WorkingDaysOnly:
        return !m_calendar->IsHoliday(day);
    case RecurrenceInfo::NonWorkingDaysOnly:
        return m_calendar->IsHoliday(day);
    default:
        return false;
    }
}

long long RecurrenceScan::CountQualifyingDays(long long first, long long last) const
{
    if (last < first)
        return 0;
    switch (m_rule.GetDayWorkDay()) {
    case RecurrenceInfo::EveryDay:
        return last - first + 1;
    case RecurrenceInfo::WorkingDaysOnly:
        return m_calendar->CountWorkingDays(first, last);
    case RecurrenceInfo::NonWorkingDaysOnly:
        return m_calendar->CountHolidays(first, last);
    default:
        return 0;
    }
}

bool RecurrenceScan::IsSelectedWeekday(long long day) const
{
    // GetWeekday gives 1 to 7 while the flags are indexed 0 to 6.
    return m_rule.GetWeekdayFlag(CalendarMath::GetWeekday(day) - 1) == 1;
}

long long RecurrenceScan::CountSelectedWeekdays(long long first, long long last) const
{
    long long count = 0;
    for (int i = 0; i < 7; ++i) {
        if (m_rule.GetWeekdayFlag(i) == 1)
            count += CalendarMath::CountWeekday(first, last, i + 1);
    }
    return count;
}

bool RecurrenceScan::IsMonthDay(long long day) const
{
    long long year;
    int month, dayOfMonth;
    CalendarMath::SplitDay(day, year, month, dayOfMonth);
    return dayOfMonth == m_rule.GetMonthDay();
}

bool RecurrenceScan::IsMonthWeekday(long long day) const
{
    int weekday = m_rule.GetWeekDayMonth() + 1;
    if (CalendarMath::GetWeekday(day) != weekday)
        return false;
    long long year;
    int month, dayOfMonth;
    CalendarMath::SplitDay(day, year, month, dayOfMonth);
    int ordinal = (dayOfMonth - 1) / 7 + 1;
    if (m_rule.GetWeekNoMonth() == RecurrenceInfo::LastWeek)
        return dayOfMonth + 7 > CalendarMath::GetDaysInMonth(year, month);
    // Weeks are numbered from 0, so ordinal 1 matches week 0.
    return ordinal == m_rule.GetWeekNoMonth() + 1;
}

bool RecurrenceScan::FindDayInMonth(long long monthNumber, long long& day) const
{
    long long year;
    int month;
    CalendarMath::SplitMonthNumber(monthNumber, year, month);
    int daysInMonth = CalendarMath::GetDaysInMonth(year, month);
    if (m_kind == MonthDay) {
        int dayOfMonth = m_rule.GetMonthDay();
        // A day the month lacks, such as 31 in April, gives no day.
        if (dayOfMonth < 1 || dayOfMonth > daysInMonth)
            return false;
        day = CalendarMath::MakeDay(year, month, dayOfMonth);
        return true;
    }
    int weekday = m_rule.GetWeekDayMonth() + 1;
    int week = m_rule.GetWeekNoMonth();
    if (weekday < 1 || weekday > 7 || week < RecurrenceInfo::FirstWeek || week > RecurrenceInfo::LastWeek)
        return false;
    long long first = CalendarMath::MakeDay(year, month, 1);
    long long last = first + daysInMonth - 1;
    long long firstOfWeekday = CalendarMath::NextWeekday(first, weekday);
    if (week == RecurrenceInfo::LastWeek) {
        // The last one lies whole weeks after the first: if the first falls on day 3 of a 31-day
        // month, 28 / 7 = 4 weeks later is day 31.
        day = firstOfWeekday + 7 * ((last - firstOfWeekday) / 7);
        return true;
    }
    // The first four of a weekday are in every month.
    day = firstOfWeekday + 7 * week;
    return true;
}

long long RecurrenceScan::CountMonthsWithDay(long long first, long long last) const
{
    if (last < first || m_skip < 0)
        return 0;
    // Indices count months from the start month, as CountThrough passes them.
    long long startMonth = CalendarMath::GetMonthNumber(m_start);
    long long anyDay;
    if (m_kind == MonthWeekday || (m_rule.GetMonthDay() >= 1 && m_rule.GetMonthDay() <= 28)) {
        // Such a day is in every month or in none.
        return FindDayInMonth(startMonth, anyDay) ? CountActivePeriods(first, last) : 0;
    }
    if (m_rule.GetMonthDay() < 1 || m_rule.GetMonthDay() > 31)
        return 0;

    // Days 29 to 31 are missing from some months. Which active months have the day repeats with the active
    // months and the calendar together, so whole repeats are counted once and multiplied.
    long long period = static_cast<long long>(m_skip) + 1;
    // The least common multiple of the period and 4800 months: period 6 gives 4800, period 7 gives
    // 33600.
    long long repeat = period / std::gcd(period, kMonthsPerCalendarCycle) * kMonthsPerCalendarCycle;
    auto countIn = [&](long long from, long long to) {
        long long count = 0;
        // Rounds up to the first active index at or after from: from 1, period 3 gives 3.
        long long index = CalendarMath::FloorDiv(from + period - 1, period) * period;
        for (; index <= to; index += period) {
            long long day;
            if (FindDayInMonth(startMonth + index, day))
                ++count;
        }
        return count;
    };
    long long count = 0;
    // Any span of repeat months covers whole periods and whole calendar cycles, so it holds the
    // same count; one span is walked and multiplied, and only the rest is walked again.
    long long repeats = (last - first + 1) / repeat;
    if (repeats > 0) {
        count += repeats * countIn(first, first + repeat - 1);
        first += repeats * repeat;
    }
    return count + countIn(first, last);
}

bool RecurrenceScan::IsOccurrence(long long day) const
{
    if (!m_hasStart || day < m_start)
        return false;
    switch (m_kind) {
    case Daily:
        // The index is the count of qualifying days from the start through this day, less one:
        // with skip 1 and every day, the third day has index 2 and is active.
        return PassesDayFilter(day) && IsActivePeriod(CountQualifyingDays(m_start, day) - 1);
    case Weekly: {
        // Week starts are compared, so the start's own week is index 0 even when the start falls
        // mid-week.
        long long weeks = (CalendarMath::StartOfWeek(day, m_firstWeekday) -
                           CalendarMath::StartOfWeek(m_start, m_firstWeekday)) / 7;
        return IsActivePeriod(weeks) && IsSelectedWeekday(day);
    }
    case MonthDay:
    case MonthWeekday: {
        long long months = CalendarMath::GetMonthNumber(day) - CalendarMath::GetMonthNumber(m_start);
        return IsActivePeriod(months) && (m_kind == MonthDay ? IsMonthDay(day) : IsMonthWeekday(day));
    }
    case None:
        break;
    }
    return false;
}

long long RecurrenceScan::CountThrough(long long day) const
{
    if (!m_hasStart || day < m_start)
        return 0;
    switch (m_kind) {
    case Daily:
        // Index n is the (n+1)th qualifying day, so counting indices 0 to n-1 counts the active
        // qualifying days through day.
        return CountActivePeriods(0, CountQualifyingDays(m_start, day) - 1);
    case Weekly: {
        long long firstWeek = CalendarMath::StartOfWeek(m_start, m_firstWeekday);
        long long lastWeek = CalendarMath::StartOfWeek(day, m_firstWeekday);
        if (firstWeek == lastWeek)
            return CountSelectedWeekdays(m_start, day);
        long long weeks = (lastWeek - firstWeek) / 7;
        // The start week is index 0 and always active, counted from the start day only. Each
        // active middle week adds every selected weekday, and the last week adds its days through
        // day when active.
        long long count = CountSelectedWeekdays(m_start, firstWeek + 6);
        count += CountActivePeriods(1, weeks - 1) * CountSelectedWeekdays(firstWeek, firstWeek + 6);
        if (IsActivePeriod(weeks))
            count += CountSelectedWeekdays(lastWeek, day);
        return count;
    }
    case MonthDay:
    case MonthWeekday: {
        long long firstMonth = CalendarMath::GetMonthNumber(m_start);
        long long months = CalendarMath::GetMonthNumber(day) - firstMonth;
        long long count = 0;
        long long found;
        // The start month is index 0 and so active, but its day counts only when it is not before
        // the start.
        if (FindDayInMonth(firstMonth, found) && found >= m_start && found <= day)
            ++count;
        if (months == 0)
            return count;
        count += CountMonthsWithDay(1, months - 1);
        // A day in a later month is past the start, so only the upper bound is tested.
        if (IsActivePeriod(months) && FindDayInMonth(firstMonth + months, found) && found <= day)
            ++count;
        return count;
    }
    case None:
        break;
    }
    return 0;
}

bool RecurrenceScan::IsWithinEnd(long long day) const
{
    switch (m_rule.GetEndType()) {
    case RecurrenceInfo::NoEnd:
        return true;
    case RecurrenceInfo::EndAfterOccurrences:
        // The day is within the end while no more than the limit have occurred through it.
        return CountThrough(day) <= m_rule.GetOccurrencesNumber();
    case RecurrenceInfo::EndByDate:
        // The whole end day belongs to the range, whatever time of day the date carries.
        return static_cast<double>(day) <= m_rule.GetEndDate();
    default:
        return false;
    }
}

// Gives the offset from day of the first occurrence among the next days days, or -1 when none
// falls there, when the rule has no kind or start, or when the end type is unknown.
long long RecurrenceScan::FindNext(long long day, int days) const
{
    if (m_kind == None || !m_hasStart)
        return -1;
    int endType = m_rule.GetEndType();
    if (endType != RecurrenceInfo::NoEnd && endType != RecurrenceInfo::EndAfterOccurrences &&
        endType != RecurrenceInfo::EndByDate)
        return -1;
    // The count only grows, so it is taken once and carried along; once it passes the limit nothing later can
    // occur, and neither can anything after the end date.
    long long count = endType == RecurrenceInfo::EndAfterOccurrences ? CountThrough(day - 1) : 0;
    // Days before the start are skipped; when the start lies days or more ahead, the loop does not
    // run and -1 results.
    long long offset = day < m_start ? m_start - day : 0;
    for (; offset < days; ++offset) {
        long long candidate = day + offset;
        // Every later candidate is past the end date too, so the walk stops here.
        if (endType == RecurrenceInfo::EndByDate && !IsWithinEnd(candidate))
            return -1;
        if (!IsOccurrence(candidate))
            continue;
        // With a limit of 5 and 4 occurrences before day, the first one found makes 5 and is
        // returned; with 5 before, it makes 6 and -1 results.
        if (endType == RecurrenceInfo::EndAfterOccurrences && ++count > m_rule.GetOccurrencesNumber())
            return -1;
        return offset;
    }
    return -1;
}
