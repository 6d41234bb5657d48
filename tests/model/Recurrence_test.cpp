/*
 * Checks recurrence rules (daily, weekly, and monthly on a day or on an ordinal weekday) by
 * comparing RecurrenceInfo's OccursOn, CountOccurrences and GetNextOccurrence with hand-listed
 * dates and with a reference Walk built from the same rule. It also checks CalendarMath's day
 * arithmetic against DateTime, and HolidayCalendar against Holidays. The weekend rule and the
 * first day of the week live in the global Options. The fixture resets them before each test, and
 * several tests change them partway through, so the order of option changes and queries matters.
 * Dates are handled as serial day numbers and turned into formatted strings, so that failures
 * print readable days.
 */
#include <gtest/gtest.h>
#include "core/DateTime.h"
#include "core/Options.h"
#include "model/CalendarMath.h"
#include "model/DateHelpers.h"
#include "model/HolidayCalendar.h"
#include "model/RecurrenceInfo.h"
#include "model/RecurrenceReference.h"

#include <cmath>
#include <random>
#include <vector>

using recurrence_reference::Walk;

namespace {

// Returns the serial value of midnight on the date, so adding an integer moves by whole days.
double Day(int year, int month, int day)
{
    return DateTime(year, month, day, 0, 0, 0).GetValue();
}

std::wstring Iso(double date)
{
    // The format includes the weekday name, so a mismatch message also shows which day of the week
    // was involved.
    return std::wstring(DateTime(date).Format(L"%Y-%m-%d %a"));
}

// The occurrences in first..last, by OccursOn.
std::vector<std::wstring> Occurrences(const RecurrenceInfo& rule, double first, double last)
{
    std::vector<std::wstring> days;
    // Steps one whole day at a time, with both ends inclusive; first is expected to be a midnight
    // so that each d is the start of a day.
    for (double d = first; d <= last; ++d) {
        if (rule.OccursOn(d))
            days.push_back(Iso(d));
    }
    return days;
}

std::vector<std::wstring> Dates(std::initializer_list<double> dates)
{
    std::vector<std::wstring> days;
    for (double d : dates)
        days.push_back(Iso(d));
    return days;
}

// Every answer of the rule over first..last against the reference walk: OccursOn, CountOccurrences (also at a
// time of day), and GetNextOccurrence from every step-th day.
void ExpectSameAsWalk(const RecurrenceInfo& rule, double first, double last, int step = 1,
                      std::map<long, bool>* holidays = nullptr)
{
    // The walk's horizon reaches 1000 days past the last checked day, covering the forward window
    // that GetNextOccurrence searches (limits tested below) from every checked day.
    Walk walk(rule, last + 1000, holidays);
    int mismatches = 0;
    // Stops after five mismatches so that one broken rule does not flood the output.
    for (double d = first; d <= last && mismatches < 5; ++d) {
        bool occurs = walk.OccursOn(d);
        int count = walk.Count(d);
        // OccursOn returns an int, so it is turned into a bool with != 0 before it is compared
        // with the walk's answer.
        if (occurs != (rule.OccursOn(d + 0.75) != 0) || count != rule.CountOccurrences(d)) {
            ++mismatches;
            ADD_FAILURE() << "on " << testing::PrintToString(Iso(d)) << ": occurs " << occurs << " count " << count
                          << "; got " << rule.OccursOn(d) << " " << rule.CountOccurrences(d);
        }
        // The next occurrence is compared only on days whose offset from first is a multiple of
        // step; with step 5 that is first, first + 5, first + 10 and so on.
        if (static_cast<long>(d - first) % step == 0 && walk.NextOccurrence(d) != rule.GetNextOccurrence(d)) {
            ++mismatches;
            ADD_FAILURE() << "next from " << testing::PrintToString(Iso(d)) << ": "
                          << testing::PrintToString(Iso(walk.NextOccurrence(d))) << " got "
                          << testing::PrintToString(Iso(rule.GetNextOccurrence(d)));
        }
    }
}

// Options are process-wide, so each fixture test starts with weekends free (1) and weeks from
// Sunday (1); tests that change them only affect their own run.
class RecurrenceTest : public testing::Test {
protected:
    void SetUp() override
    {
        Options::SetIsAutoSatSun(1);
        Options::SetStartOfWeek(1);
    }
};

// skip is the number of qualifying days passed over between occurrences (1 means every second
// one), and filter chooses every day, working days or non-working days.
RecurrenceInfo DailyRule(double start, int skip, int filter)
{
    RecurrenceInfo rule;
    rule.SetPatternPeriod(RecurrenceInfo::Daily);
    rule.SetStartDate(start);
    rule.SetEveryDayIndex(skip);
    rule.SetDayWorkDay(filter);
    return rule;
}

// Weekdays are indexed from 0 (Sunday) to 6 (Saturday). Sunday is cleared explicitly so that an
// empty list yields a rule with no weekday chosen, as the 'never' case below expects.
RecurrenceInfo WeeklyRule(double start, int skip, std::initializer_list<int> weekdays)
{
    RecurrenceInfo rule;
    rule.SetPatternPeriod(RecurrenceInfo::Weekly);
    rule.SetStartDate(start);
    rule.SetEveryWeekIndex(skip);
    rule.SetSunday(0);
    for (int i : weekdays) {
        using Setter = void (RecurrenceInfo::*)(int);
        // Maps a weekday index to its setter so that the list can be applied in a loop; being
        // static, the table is built once.
        static const Setter setters[] = {&RecurrenceInfo::SetSunday,   &RecurrenceInfo::SetMonday,
                                         &RecurrenceInfo::SetTuesday,  &RecurrenceInfo::SetWednesday,
                                         &RecurrenceInfo::SetThursday, &RecurrenceInfo::SetFriday,
                                         &RecurrenceInfo::SetSaturday};
        (rule.*setters[i])(1);
    }
    return rule;
}

// skip counts months passed over between occurrences, so 1 means every other month.
RecurrenceInfo MonthDayRule(double start, int skip, int monthDay)
{
    RecurrenceInfo rule;
    rule.SetPatternPeriod(RecurrenceInfo::Monthly);
    rule.SetMonthPattern(RecurrenceInfo::OnMonthDay);
    rule.SetStartDate(start);
    rule.SetEveryDayOfMonth(skip);
    rule.SetMonthDay(monthDay);
    return rule;
}

// week is the ordinal (FirstWeek to LastWeek, 0 to 4 in the loops below), and weekday is
// Sunday-based like WeeklyRule's.
RecurrenceInfo MonthWeekdayRule(double start, int skip, int week, int weekday)
{
    RecurrenceInfo rule;
    rule.SetPatternPeriod(RecurrenceInfo::Monthly);
    rule.SetMonthPattern(RecurrenceInfo::OnOrdinalWeekday);
    rule.SetStartDate(start);
    rule.SetEveryWeekDayOfMonth(skip);
    rule.SetWeekNoMonth(week);
    rule.SetWeekDayMonth(weekday);
    return rule;
}

} // namespace

// Compares every day in each range with DateTime, covering the years around 1900 and 2100, year
// 100, February of the leap year 1600, and the last months of year 9999.
TEST(CalendarMath, DayPartsAndWeekdaysAgreeWithTheDateType)
{
    auto check = [](double first, double last) {
        for (double d = first; d <= last; ++d) {
            DateTime date(d);
            long long year;
            int month, day;
            CalendarMath::SplitDay(static_cast<long long>(d), year, month, day);
            ASSERT_EQ(date.GetYear(), year) << d;
            ASSERT_EQ(date.GetMonth(), month) << d;
            ASSERT_EQ(date.GetDay(), day) << d;
            ASSERT_EQ(date.GetDayOfWeek(), CalendarMath::GetWeekday(static_cast<long long>(d))) << d;
            ASSERT_EQ(static_cast<long long>(d), CalendarMath::MakeDay(year, month, day));
            // Month lengths are checked on the first of each month only; year 9999 is skipped so
            // that no date in year 10000 is ever built.
            if (day == 1 && year < 9999) {
                DateTime next = month == 12 ? DateTime(static_cast<int>(year) + 1, 1, 1, 0, 0, 0)
                                            : DateTime(static_cast<int>(year), month + 1, 1, 0, 0, 0);
                // The gap between two firsts of a month is the month's length, for example
                // 2024-03-01 minus 2024-02-01 = 29.
                ASSERT_EQ(next.GetValue() - d, CalendarMath::GetDaysInMonth(year, month)) << d;
            }
        }
    };
    check(Day(1899, 1, 1), Day(2101, 12, 31));
    check(Day(100, 1, 1), Day(100, 3, 31));
    check(Day(1600, 2, 1), Day(1600, 3, 1));
    check(Day(9999, 11, 1), Day(9999, 12, 31));

    // Includes both century cases: 1900 is not a leap year and 2000 is.
    const struct {
        int year, month, days;
    } lengths[] = {{2024, 2, 29}, {2023, 2, 28}, {1900, 2, 28}, {2000, 2, 29}, {2024, 4, 30}, {2024, 12, 31}};
    for (const auto& l : lengths)
        EXPECT_EQ(l.days, CalendarMath::GetDaysInMonth(l.year, l.month)) << l.year << "-" << l.month;

    long long day;
    // ToDay drops the fraction (45000.99 gives 45000) and reports false for NaN and infinity.
    EXPECT_TRUE(CalendarMath::ToDay(45000.99, day));
    EXPECT_EQ(45000, day);
    EXPECT_FALSE(CalendarMath::ToDay(std::nan(""), day));
    EXPECT_FALSE(CalendarMath::ToDay(HUGE_VAL, day));
    // Weeks from Sunday (1) and from Monday (2); 2024-01-03 is a Wednesday.
    EXPECT_EQ(Day(2023, 12, 31), CalendarMath::StartOfWeek(static_cast<long long>(Day(2024, 1, 3)), 1));
    EXPECT_EQ(Day(2024, 1, 1), CalendarMath::StartOfWeek(static_cast<long long>(Day(2024, 1, 3)), 2));
    // 7 Jan 2024 is a Sunday, so it begins its own Sunday-based week, while its Monday-based week
    // began on 1 Jan.
    EXPECT_EQ(Day(2024, 1, 7), CalendarMath::StartOfWeek(static_cast<long long>(Day(2024, 1, 7)), 1));
    EXPECT_EQ(Day(2024, 1, 1), CalendarMath::StartOfWeek(static_cast<long long>(Day(2024, 1, 7)), 2));
}

// Checks 100 days from 1 April 2024 one by one, and then many ranges within them, under both
// weekend settings.
TEST_F(RecurrenceTest, HolidayCalendarAgreesWithTheHolidayRuleDayByDayAndInRanges)
{
    const double from = Day(2024, 4, 1);
    Holidays holidays;
    // Listed: a Wednesday (free), a Saturday (worked under the weekend rule), a repeat, a time of day (never
    // a whole day), and a Sunday.
    holidays.SetDates({Day(2024, 4, 10), Day(2024, 4, 13), Day(2024, 4, 10), Day(2024, 4, 17) + 0.5,
                       Day(2024, 5, 5), Day(2024, 6, 3)});
    for (int weekendRule : {1, 0}) {
        Options::SetIsAutoSatSun(weekendRule);
        // The calendar is built after the option is set, since it reads the weekend rule only when
        // it is constructed.
        HolidayCalendar calendar(holidays);
        EXPECT_EQ(weekendRule != 0, calendar.AreWeekendsFree());
        std::vector<bool> free;
        for (int i = 0; i < 100; ++i) {
            free.push_back(holidays.IsHoliday(from + i));
            ASSERT_EQ(free.back(), calendar.IsHoliday(static_cast<long long>(from) + i)) << weekendRule << " " << i;
        }
        for (int a = 0; a < 100; a += 3) {
            // b starts at a - 1, so each a also tests an empty range; for a = 0, b = -1 both
            // counts must be 0.
            for (int b = a - 1; b < 100; b += 5) {
                long long expected = 0;
                for (int i = a; i <= b; ++i)
                    expected += free[i] ? 1 : 0;
                ASSERT_EQ(expected, calendar.CountHolidays(static_cast<long long>(from) + a,
                                                           static_cast<long long>(from) + b))
                    << weekendRule << " " << a << ".." << b;
                // Working days are the range length minus the free days, and an empty range gives
                // 0.
                ASSERT_EQ(b < a ? 0 : b - a + 1 - expected,
                          calendar.CountWorkingDays(static_cast<long long>(from) + a, static_cast<long long>(from) + b));
            }
        }
    }
    // Taken once: a later change of the option is not seen by a calendar already made.
    Options::SetIsAutoSatSun(1);
    HolidayCalendar calendar(holidays);
    Options::SetIsAutoSatSun(0);
    // 14 April 2024 is a Sunday that is not listed, so it is free only because of the weekend rule
    // taken at construction.
    EXPECT_TRUE(calendar.IsHoliday(static_cast<long long>(Day(2024, 4, 14))));
}

TEST_F(RecurrenceTest, DailyRulesCountQualifyingDaysFromTheStart)
{
    // 2024-03-01 is a Friday.
    const double friday = Day(2024, 3, 1);
    // Passed to each walk in this test, and all of those walks run with the weekend rule on; the
    // random test keeps one such map per weekend setting.
    std::map<long, bool> free;
    {
        SCOPED_TRACE("every second working day from a Friday");
        // Counting working days only: Fri 1 occurs, Mon 4 is skipped, Tue 5 occurs, Wed 6 is
        // skipped, Thu 7 occurs, Fri 8 is skipped, Mon 11 occurs, and so on.
        RecurrenceInfo rule = DailyRule(friday, 1, RecurrenceInfo::WorkingDaysOnly);
        EXPECT_EQ(Dates({friday, Day(2024, 3, 5), Day(2024, 3, 7), Day(2024, 3, 11), Day(2024, 3, 13),
                         Day(2024, 3, 15)}),
                  Occurrences(rule, friday - 3, Day(2024, 3, 15)));
        ExpectSameAsWalk(rule, friday - 10, friday + 3 * 365, 5, &free);
    }
    {
        SCOPED_TRACE("every third day");
        // skip 2 means every third calendar day, which gives 1, 4 and 7 March, so the count by 9
        // March is 3.
        RecurrenceInfo rule = DailyRule(friday, 2, RecurrenceInfo::EveryDay);
        EXPECT_EQ(Dates({friday, friday + 3, friday + 6}), Occurrences(rule, friday - 3, friday + 8));
        EXPECT_EQ(3, rule.CountOccurrences(friday + 8));
        ExpectSameAsWalk(rule, friday - 10, friday + 2 * 365, 7);
    }
    {
        SCOPED_TRACE("weekends only, every second one");
        // The free days are Sat 2, Sun 3, Sat 9, Sun 10 and Sat 16; taking every second one gives
        // 2, 9 and 16.
        RecurrenceInfo rule = DailyRule(friday, 1, RecurrenceInfo::NonWorkingDaysOnly);
        EXPECT_EQ(Dates({Day(2024, 3, 2), Day(2024, 3, 9), Day(2024, 3, 16)}),
                  Occurrences(rule, friday, Day(2024, 3, 17)));
        ExpectSameAsWalk(rule, friday - 10, friday + 2 * 365, 7, &free);
    }
    {
        SCOPED_TRACE("a day filter out of range passes no day");
        // The filter value 3 lies outside the three filter kinds, so no day passes and the next
        // occurrence and the count are both zero.
        RecurrenceInfo rule = DailyRule(friday, 0, 3);
        EXPECT_EQ(0, rule.PassesDayFilter(friday));
        EXPECT_EQ(0.0, rule.GetNextOccurrence(friday));
        EXPECT_EQ(0, rule.CountOccurrences(friday + 100));
    }
    {
        SCOPED_TRACE("a negative skip leaves only the first qualifying day");
        // The start is Saturday 2 March, so the first working day is Monday 4 March, and after it
        // the negative skip yields no further day.
        RecurrenceInfo rule = DailyRule(friday + 1, -1, RecurrenceInfo::WorkingDaysOnly);
        EXPECT_EQ(Dates({Day(2024, 3, 4)}), Occurrences(rule, friday, friday + 40));
        ExpectSameAsWalk(rule, friday - 3, friday + 100, 3, &free);
    }
}

TEST_F(RecurrenceTest, WorkingDayFilterSeesListedHolidaysAndTheWeekendRule)
{
    // From Monday 2024-05-06: Wednesday the 8th is listed (free), Saturday the 11th is listed (worked).
    const double monday = Day(2024, 5, 6);
    RecurrenceInfo rule = DailyRule(monday, 0, RecurrenceInfo::WorkingDaysOnly);
    rule.SetDates({monday + 2, monday + 5});
    // Wed 8 (a listed day off) and Sun 12 are missing, while the listed Saturday 11 is worked.
    EXPECT_EQ(Dates({monday, monday + 1, monday + 3, monday + 4, monday + 5, monday + 7}),
              Occurrences(rule, monday, monday + 7));
    EXPECT_EQ(1, rule.PassesDayFilter(monday + 5));
    EXPECT_EQ(0, rule.PassesDayFilter(monday + 6));
    // Searching from the listed Wednesday returns the Thursday after it.
    EXPECT_EQ(monday + 3, rule.GetNextOccurrence(monday + 2));

    rule.SetDayWorkDay(RecurrenceInfo::NonWorkingDaysOnly);
    // The non-working days of the week are exactly the listed Wednesday and Sunday 12.
    EXPECT_EQ(Dates({monday + 2, monday + 6}), Occurrences(rule, monday, monday + 7));

    // Without the weekend rule only the listed days are free, the listed Saturday among them.
    Options::SetIsAutoSatSun(0);
    EXPECT_EQ(Dates({monday + 2, monday + 5}), Occurrences(rule, monday, monday + 7));
    rule.SetDayWorkDay(RecurrenceInfo::WorkingDaysOnly);
    rule.SetEveryDayIndex(1);
    // The working days are now 6, 7, 9, 10, 12 and 13 (Sunday 12 is worked); every second one
    // gives 6, 9 and 12.
    EXPECT_EQ(Dates({monday, monday + 3, monday + 6}), Occurrences(rule, monday, monday + 7));
    ExpectSameAsWalk(rule, monday - 5, monday + 400, 3);
    Options::SetIsAutoSatSun(1);
    // The same rule is checked again with the weekend rule back on, so the walk must follow the
    // option change.
    ExpectSameAsWalk(rule, monday - 5, monday + 400, 3);
}

TEST_F(RecurrenceTest, WeeklyRulesNumberWeeksFromTheOptionsFirstDay)
{
    // Every other week on Sunday and Monday, from Wednesday 2024-01-03.
    const double wednesday = Day(2024, 1, 3);
    // skip 1 means every other week; the start week counts, even though its chosen days fall
    // before the start.
    RecurrenceInfo rule = WeeklyRule(wednesday, 1, {0, 1});

    Options::SetStartOfWeek(1);
    // Weeks from Sunday: the start week (31 Dec to 6 Jan) has its Sunday and Monday before the start; weeks 2, 4
    // and 6 occur.
    EXPECT_EQ(Dates({Day(2024, 1, 14), Day(2024, 1, 15), Day(2024, 1, 28), Day(2024, 1, 29), Day(2024, 2, 11),
                     Day(2024, 2, 12)}),
              Occurrences(rule, wednesday - 7, Day(2024, 2, 17)));
    // The start week's Sunday and Monday fall before the start, so the first occurrence is two
    // weeks later, on Sunday 14 Jan.
    EXPECT_EQ(Day(2024, 1, 14), rule.GetNextOccurrence(wednesday));
    ExpectSameAsWalk(rule, wednesday - 7, wednesday + 3 * 365, 5);

    // In the start week Monday 1 Jan falls before the start but Sunday 7 Jan falls after it; the
    // next occurring week, 15 to 21 Jan, gives Monday 15 and Sunday 21.
    Options::SetStartOfWeek(2);
    // Weeks from Monday: the start week (1 to 7 Jan) ends with an occurring Sunday.
    EXPECT_EQ(Dates({Day(2024, 1, 7), Day(2024, 1, 15), Day(2024, 1, 21), Day(2024, 1, 29), Day(2024, 2, 4)}),
              Occurrences(rule, wednesday - 7, Day(2024, 2, 11)));
    ExpectSameAsWalk(rule, wednesday - 7, wednesday + 3 * 365, 5);

    // Every week, weekdays only, started on a Saturday long ago.
    RecurrenceInfo old = WeeklyRule(Day(1995, 7, 15), 0, {1, 2, 3, 4, 5});
    EXPECT_EQ(Dates({Day(2024, 1, 8), Day(2024, 1, 9)}), Occurrences(old, Day(2024, 1, 6), Day(2024, 1, 9)));
    ExpectSameAsWalk(old, Day(2023, 12, 1), Day(2024, 3, 1), 11);

    // No weekday chosen: never.
    RecurrenceInfo none = WeeklyRule(wednesday, 0, {});
    // A result of 0.0 means that no occurrence was found.
    EXPECT_EQ(0.0, none.GetNextOccurrence(wednesday));
    EXPECT_EQ(0, none.CountOccurrences(wednesday + 400));
}

TEST_F(RecurrenceTest, MonthlyRulesOnADayOfTheMonth)
{
    {
        SCOPED_TRACE("day 1 every other month from 15 January");
        // 15 January is after that month's day 1, so the first occurrence falls in the next
        // counted month, March.
        RecurrenceInfo rule = MonthDayRule(Day(2024, 1, 15), 1, 1);
        EXPECT_EQ(Dates({Day(2024, 3, 1), Day(2024, 5, 1), Day(2024, 7, 1), Day(2024, 9, 1), Day(2024, 11, 1),
                         Day(2025, 1, 1)}),
                  Occurrences(rule, Day(2024, 1, 1), Day(2025, 2, 28)));
        EXPECT_EQ(Day(2024, 3, 1), rule.GetNextOccurrence(Day(2024, 1, 15)));
        ExpectSameAsWalk(rule, Day(2024, 1, 1), Day(2027, 12, 31), 4);
    }
    {
        SCOPED_TRACE("day 31 only in months of 31 days");
        // Months shorter than 31 days are skipped, not moved to their last day, so from 1 Feb the
        // next occurrence is 31 Mar.
        RecurrenceInfo rule = MonthDayRule(Day(2024, 1, 1), 0, 31);
        EXPECT_EQ(Dates({Day(2024, 1, 31), Day(2024, 3, 31), Day(2024, 5, 31), Day(2024, 7, 31), Day(2024, 8, 31),
                         Day(2024, 10, 31), Day(2024, 12, 31)}),
                  Occurrences(rule, Day(2024, 1, 1), Day(2024, 12, 31)));
        EXPECT_EQ(Day(2024, 3, 31), rule.GetNextOccurrence(Day(2024, 2, 1)));
        ExpectSameAsWalk(rule, Day(2024, 1, 1), Day(2027, 12, 31), 4);
    }
    {
        SCOPED_TRACE("29 February in leap years only");
        // skip 11 means every twelfth month, so only February is counted, and only leap years have
        // a 29th: 2024 and 2028.
        RecurrenceInfo rule = MonthDayRule(Day(2023, 2, 1), 11, 29);
        EXPECT_EQ(Dates({Day(2024, 2, 29), Day(2028, 2, 29)}),
                  Occurrences(rule, Day(2023, 1, 1), Day(2029, 12, 31)));
        // By the end of 2027 only 29 Feb 2024 has occurred.
        EXPECT_EQ(1, rule.CountOccurrences(Day(2027, 12, 31)));
        // Within 1000 days of 1 March 2024 there is no 29 February (the next is 1460 days on).
        EXPECT_EQ(0.0, rule.GetNextOccurrence(Day(2024, 3, 1)));
        ExpectSameAsWalk(rule, Day(2023, 1, 1), Day(2029, 12, 31), 9);
        // Every month on day 29: February 2023 has no such day, while February 2024 does.
        RecurrenceInfo monthly = MonthDayRule(Day(2023, 1, 1), 0, 29);
        EXPECT_EQ(Dates({Day(2023, 1, 29), Day(2023, 3, 29)}), Occurrences(monthly, Day(2023, 1, 1), Day(2023, 3, 31)));
        EXPECT_EQ(Dates({Day(2024, 1, 29), Day(2024, 2, 29), Day(2024, 3, 29)}),
                  Occurrences(monthly, Day(2024, 1, 1), Day(2024, 3, 31)));
        ExpectSameAsWalk(monthly, Day(2022, 12, 1), Day(2026, 12, 31), 9);
    }
    {
        // Long enough for the lengths of the months to repeat (400 years) twice, with skips that divide that cycle
        // and skips that do not.
        SCOPED_TRACE("days 29 to 31 counted over centuries");
        for (int monthDay : {29, 30, 31}) {
            for (int skip : {0, 6, 13}) {
                // Starts in 1201 so that the counts to mid-2024 span more than 800 years; only the
                // counts are compared, at the target day.
                RecurrenceInfo rule = MonthDayRule(Day(1201, 5, 17), skip, monthDay);
                double target = Day(2024, 6, 30);
                Walk walk(rule, target);
                EXPECT_EQ(walk.Count(target), rule.CountOccurrences(target)) << monthDay << " " << skip;
            }
        }
    }
    {
        SCOPED_TRACE("days outside 1 to 31 never occur");
        for (int monthDay : {0, 32, -1}) {
            // Days 0, 32 and -1 fall outside 1 to 31.
            RecurrenceInfo rule = MonthDayRule(Day(2024, 1, 1), 0, monthDay);
            EXPECT_EQ(0.0, rule.GetNextOccurrence(Day(2024, 1, 1)));
            EXPECT_EQ(0, rule.CountOccurrences(Day(2030, 1, 1)));
        }
    }
}

TEST_F(RecurrenceTest, MonthlyRulesOnAnOrdinalWeekday)
{
    // January 2024 has five Mondays (1 ... 29), February four (5 ... 26).
    RecurrenceInfo last = MonthWeekdayRule(Day(2024, 1, 1), 0, RecurrenceInfo::LastWeek, 1);
    EXPECT_EQ(Dates({Day(2024, 1, 29), Day(2024, 2, 26), Day(2024, 3, 25)}),
              Occurrences(last, Day(2024, 1, 1), Day(2024, 3, 31)));
    EXPECT_EQ(1, last.IsMonthWeekday(Day(2024, 1, 29)));
    EXPECT_EQ(0, last.IsMonthWeekday(Day(2024, 1, 22)));
    // Weekday 2 is Tuesday: January 2024 has five (2 to 30) and February four (6 to 27).
    EXPECT_EQ(5, RecurrenceInfo::CountWeekdayInMonth(Day(2024, 1, 10), 2));
    EXPECT_EQ(4, RecurrenceInfo::CountWeekdayInMonth(Day(2024, 2, 10), 2));
    // 29 Jan 2024 is the fifth Monday (1, 8, 15, 22, 29), and 7 Jan is the first Sunday.
    EXPECT_EQ(5, RecurrenceInfo::GetWeekdayOrdinal(Day(2024, 1, 29)));
    EXPECT_EQ(1, RecurrenceInfo::GetWeekdayOrdinal(Day(2024, 1, 7)));
    ExpectSameAsWalk(last, Day(2023, 12, 1), Day(2027, 12, 31), 6);

    // The fourth Monday is never the fifth.
    RecurrenceInfo fourth = MonthWeekdayRule(Day(2024, 1, 1), 0, RecurrenceInfo::FourthWeek, 1);
    // In February the fourth Monday (26th) is also the last one.
    EXPECT_EQ(Dates({Day(2024, 1, 22), Day(2024, 2, 26)}), Occurrences(fourth, Day(2024, 1, 1), Day(2024, 2, 29)));

    // The first Friday of every third month, started after that month's first Friday.
    RecurrenceInfo first = MonthWeekdayRule(Day(2024, 1, 10), 2, RecurrenceInfo::FirstWeek, 5);
    EXPECT_EQ(Dates({Day(2024, 4, 5), Day(2024, 7, 5), Day(2024, 10, 4)}),
              Occurrences(first, Day(2024, 1, 1), Day(2024, 12, 31)));
    ExpectSameAsWalk(first, Day(2024, 1, 1), Day(2027, 12, 31), 6);

    for (int week = 0; week <= 4; ++week) {
        for (int weekday = 0; weekday <= 6; weekday += 3) {
            // Ordinals 0 to 4 with weekdays 0, 3 and 6; the skip alternates between 0 and 1 with
            // the ordinal.
            RecurrenceInfo rule = MonthWeekdayRule(Day(1990, 3, 3), week % 2, week, weekday);
            Walk walk(rule, Day(2024, 12, 31));
            EXPECT_EQ(walk.Count(Day(2024, 12, 31)), rule.CountOccurrences(Day(2024, 12, 31)))
                << week << " " << weekday;
        }
    }
    // Ordinals and weekdays out of range, and month patterns other than the two, never occur.
    RecurrenceInfo odd = MonthWeekdayRule(Day(2024, 1, 1), 0, 5, 1);
    EXPECT_EQ(0.0, odd.GetNextOccurrence(Day(2024, 1, 1)));
    odd = MonthWeekdayRule(Day(2024, 1, 1), 0, 0, 7);
    EXPECT_EQ(0.0, odd.GetNextOccurrence(Day(2024, 1, 1)));
    odd = MonthWeekdayRule(Day(2024, 1, 1), 0, 0, 1);
    odd.SetMonthPattern(2);
    EXPECT_EQ(0.0, odd.GetNextOccurrence(Day(2024, 1, 1)));
    int count = -1;
    // With month pattern 2, ScanMonthly reports nothing and resets the count to 0.
    EXPECT_EQ(0, odd.ScanMonthly(Day(2024, 1, 1), count));
    EXPECT_EQ(0, count);
    // Called directly, the weekday scan finds 1 Jan 2024, the start and the first Monday, as
    // occurrence 1.
    EXPECT_EQ(1, odd.ScanMonthWeekday(Day(2024, 1, 1), count));
    EXPECT_EQ(1, count);
}

TEST_F(RecurrenceTest, EndAfterOccurrencesAndByDate)
{
    const double monday = Day(2024, 5, 6);
    // Mondays and Wednesdays from Monday 6 May, limited to three occurrences: the 6th, 8th and
    // 13th.
    RecurrenceInfo rule = WeeklyRule(monday, 0, {1, 3});
    rule.SetEndType(RecurrenceInfo::EndAfterOccurrences);
    rule.SetOccurrencesNumber(3);
    EXPECT_EQ(Dates({monday, monday + 2, monday + 7}), Occurrences(rule, monday - 30, monday + 800));
    // The count itself runs on past the end.
    EXPECT_EQ(4, rule.CountOccurrences(monday + 9));
    // monday + 9 is Wednesday 15 May, the fourth match, which lies past the limit.
    EXPECT_EQ(0, rule.IsWithinEnd(monday + 9));
    EXPECT_EQ(monday + 7, rule.GetNextOccurrence(monday + 3));
    EXPECT_EQ(0.0, rule.GetNextOccurrence(monday + 8));
    ExpectSameAsWalk(rule, monday - 5, monday + 60, 1);
    // A limit of zero occurrences means the rule never occurs.
    rule.SetOccurrencesNumber(0);
    EXPECT_EQ(0.0, rule.GetNextOccurrence(monday));

    // Every second working day: Mon 6, Wed 8, Fri 10 and Tue 14; the next one, Thu 16, falls after
    // the end date of Wed 15.
    RecurrenceInfo daily = DailyRule(monday, 1, RecurrenceInfo::WorkingDaysOnly);
    daily.SetEndType(RecurrenceInfo::EndByDate);
    daily.SetEndDate(monday + 9);
    EXPECT_EQ(Dates({monday, monday + 2, monday + 4, monday + 8}), Occurrences(daily, monday, monday + 30));
    // The end day at any time of day; a day after it never.
    EXPECT_EQ(1, daily.OccursOn(monday + 8.9));
    daily.SetEndDate(monday + 8);
    EXPECT_EQ(1, daily.OccursOn(monday + 8.9));
    EXPECT_EQ(0.0, daily.GetNextOccurrence(monday + 9));
    ExpectSameAsWalk(daily, monday - 5, monday + 60, 1);

    // End type 3 is none of the known kinds: the rule never occurs, yet the count still includes
    // the start day.
    daily.SetEndType(3);
    EXPECT_EQ(0, daily.OccursOn(monday));
    EXPECT_EQ(0.0, daily.GetNextOccurrence(monday));
    EXPECT_EQ(1, daily.CountOccurrences(monday));
}

TEST_F(RecurrenceTest, IrregularRulesAndDatesBeforeTheStart)
{
    const double start = Day(2024, 5, 6);
    RecurrenceInfo rule = DailyRule(start, 0, RecurrenceInfo::EveryDay);
    EXPECT_EQ(0, rule.OccursOn(start - 1));
    EXPECT_EQ(0, rule.CountOccurrences(start - 1));
    EXPECT_EQ(1, rule.OccursOn(start));
    // The forward search finds start 999 days ahead but not 1000.
    EXPECT_EQ(start, rule.GetNextOccurrence(start - 400));
    EXPECT_EQ(0.0, rule.GetNextOccurrence(start - 1000));
    EXPECT_EQ(start, rule.GetNextOccurrence(start - 999));
    // The search keeps the time of day it was given.
    EXPECT_EQ(start + 0.25, rule.GetNextOccurrence(start - 3 + 0.25));
    int count = -1;
    // Ten days from start to start + 9 inclusive all occur; the weekly scan does not apply to a
    // daily rule and reports 0 with a count of 0.
    EXPECT_EQ(1, rule.ScanDaily(start + 9, count));
    EXPECT_EQ(10, count);
    EXPECT_EQ(0, rule.ScanWeekly(start + 9, count));
    EXPECT_EQ(0, count);

    // An irregular rule never matches a day, but its next occurrence is the following day: start +
    // 7 gives start + 8, and 0 gives tomorrow.
    rule.SetPatternPeriod(RecurrenceInfo::Irregularly);
    EXPECT_EQ(0, rule.OccursOn(start));
    EXPECT_EQ(0, rule.CountOccurrences(start + 10));
    EXPECT_EQ(start + 8, rule.GetNextOccurrence(start + 7));
    EXPECT_EQ(std::floor(GetCurrentDateTime()) + 1, rule.GetNextOccurrence(0));
    // Pattern 7 is none of the known kinds.
    rule.SetPatternPeriod(7);
    EXPECT_EQ(0, rule.OccursOn(start));
    EXPECT_EQ(0.0, rule.GetNextOccurrence(start));

    // From 0 means from today: a daily rule started yesterday occurs today.
    RecurrenceInfo daily;
    daily.SetStartDate(std::floor(GetCurrentDateTime()) - 1);
    EXPECT_EQ(std::floor(GetCurrentDateTime()), daily.GetNextOccurrence(0));
    // Not a date at all: never.
    EXPECT_EQ(0, daily.OccursOn(std::nan("")));
    EXPECT_EQ(0.0, daily.GetNextOccurrence(HUGE_VAL));
}

TEST(RecurrencePlainDaily, WhichRulesArePlainDailyAndTheReset)
{
    // A rule is plain only with pattern 0, filter 0 or 1, skip 0 and end type 0; changing any one
    // of these makes it not plain.
    const struct {
        int pattern, filter, skip, end, plain;
    } cases[] = {
        {0, 0, 0, 0, 1}, {0, 1, 0, 0, 1}, {0, 2, 0, 0, 0}, {0, 0, 1, 0, 0},
        {0, 0, 0, 1, 0}, {0, 0, 0, 2, 0}, {1, 0, 0, 0, 0}, {3, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        RecurrenceInfo rule;
        rule.SetPatternPeriod(c.pattern);
        rule.SetDayWorkDay(c.filter);
        rule.SetEveryDayIndex(c.skip);
        rule.SetEndType(c.end);
        EXPECT_EQ(c.plain, rule.IsPlainDaily()) << c.pattern << c.filter << c.skip << c.end;
    }
    RecurrenceInfo rule = MonthWeekdayRule(Day(2024, 1, 1), 3, 2, 4);
    rule.SetDayWorkDay(RecurrenceInfo::WorkingDaysOnly);
    rule.SetEveryDayIndex(2);
    rule.SetEndType(RecurrenceInfo::EndByDate);
    rule.SetEndDate(Day(2025, 1, 1));
    rule.SetMonday(1);
    // The reset affects only what makes a rule plain (pattern, day filter, skip and end type); the
    // monthly settings, weekdays and end date are kept.
    rule.ResetToPlainDaily();
    EXPECT_EQ(1, rule.IsPlainDaily());
    EXPECT_EQ(RecurrenceInfo::EveryDay, rule.GetDayWorkDay());
    EXPECT_EQ(0, rule.GetEveryDayIndex());
    EXPECT_EQ(RecurrenceInfo::NoEnd, rule.GetEndType());
    EXPECT_EQ(RecurrenceInfo::OnOrdinalWeekday, rule.GetMonthPattern());
    EXPECT_EQ(3, rule.GetEveryWeekDayOfMonth());
    EXPECT_EQ(1, rule.GetMonday());
    EXPECT_EQ(Day(2025, 1, 1), rule.GetEndDate());
}

// Many rules of every kind, edge values included, against the walk over several years of dates each.
TEST_F(RecurrenceTest, RandomRulesAgreeWithTheWalk)
{
    // A fixed seed makes a failing rule repeat from run to run.
    std::mt19937 random(20240517);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // 40 listed days between 2020 and 2025 are shared by every rule.
    std::vector<double> listed;
    for (int i = 0; i < 40; ++i)
        listed.push_back(Day(2020, 1, 1) + pick(0, 6 * 365));
    std::map<long, bool> freeWithWeekends, freeWithoutWeekends;

    for (int n = 0; n < 60; ++n) {
        RecurrenceInfo rule;
        // About one rule in ten gets pattern 3 or 4; the rest are daily, weekly or monthly.
        rule.SetPatternPeriod(pick(0, 9) == 0 ? pick(3, 4) : pick(0, 2));
        rule.SetStartDate(Day(2020, 1, 1) + pick(0, 4 * 365));
        // Each field has roughly a one-in-nine to one-in-thirteen chance of an out-of-range value
        // (skip -1, filter 3, week skip -2, month pattern 2, day 32, ordinal 5, end type 3).
        rule.SetEveryDayIndex(pick(0, 8) == 0 ? -1 : pick(0, 4));
        rule.SetDayWorkDay(pick(0, 12) == 0 ? 3 : pick(0, 2));
        rule.SetEveryWeekIndex(pick(0, 8) == 0 ? -2 : pick(0, 3));
        for (int i = 0; i < 7; ++i) {
            using Setter = void (RecurrenceInfo::*)(int);
            static const Setter setters[] = {&RecurrenceInfo::SetSunday,   &RecurrenceInfo::SetMonday,
                                             &RecurrenceInfo::SetTuesday,  &RecurrenceInfo::SetWednesday,
                                             &RecurrenceInfo::SetThursday, &RecurrenceInfo::SetFriday,
                                             &RecurrenceInfo::SetSaturday};
            (rule.*setters[i])(pick(0, 2) == 0 ? 1 : 0);
        }
        rule.SetMonthPattern(pick(0, 12) == 0 ? 2 : pick(0, 1));
        rule.SetMonthDay(pick(0, 12) == 0 ? 32 : pick(1, 31));
        rule.SetEveryDayOfMonth(pick(0, 3));
        rule.SetEveryWeekDayOfMonth(pick(0, 3));
        rule.SetWeekNoMonth(pick(0, 12) == 0 ? 5 : pick(0, 4));
        rule.SetWeekDayMonth(pick(0, 6));
        rule.SetEndType(pick(0, 12) == 0 ? 3 : pick(0, 2));
        rule.SetOccurrencesNumber(pick(0, 40));
        // The end date falls between 10 days before the start and 500 days after it.
        rule.SetEndDate(rule.GetStartDate() + pick(-10, 500));
        rule.SetDates(listed);
        // Weekends are free in about three rules out of four.
        bool weekends = pick(0, 3) != 0;
        Options::SetIsAutoSatSun(weekends ? 1 : 0);
        Options::SetStartOfWeek(pick(1, 2));

        SCOPED_TRACE(testing::Message() << "rule " << n << " pattern " << rule.GetPatternPeriod() << " from "
                                        << testing::PrintToString(Iso(rule.GetStartDate())));
        // The map handed to the walk matches the weekend setting the rule runs under.
        ExpectSameAsWalk(rule, rule.GetStartDate() - 20, rule.GetStartDate() + 2 * 365, 13,
                         weekends ? &freeWithWeekends : &freeWithoutWeekends);
    }
}
