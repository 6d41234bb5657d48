// The arithmetic of the task and recurrence dialogs without their windows: the estimation as stepped, the times of a recurrence (a finish from start and duration, a duration from the two times), and what
// a rule gives the recurrence dialog and gets back from it.
#include <gtest/gtest.h>
#include <cmath>
#include <optional>
#include <string>
#include "core/DateTime.h"
#include "features/CTaskDialog.h"
#include "features/RecurrenceValues.h"
#include "model/DateHelpers.h"
#include "model/RecurrenceInfo.h"

namespace {

// A time of day as a fraction of a day: At(9, 0) is 540/1440 = 0.375.
double At(int hour, int minute)
{
    return (hour * 60 + minute) / 1440.0;
}

// Takes the time-of-day part back to whole minutes, rounding away floating error: 0.4375 gives
// 630, which is 10:30.
int Minutes(double time)
{
    return static_cast<int>(std::lround(GetTimeOfDay(time) * 1440.0));
}

// A step below zero is refused as nullopt rather than clamped. From 0.3 a down step would give
// -0.2, so it gives nothing, while 0.5 steps exactly to 0.0.
TEST(TaskEstimation, ArrowsStepByHalfAnHourAndNeverBelowZero)
{
    struct Case {
        double current;
        int delta;
        std::optional<double> expected;
    } cases[] = {
        {0.0, 1, 0.5}, {2.0, 1, 2.5}, {2.0, -1, 1.5}, {0.5, -1, 0.0}, {0.0, -1, std::nullopt},
        {0.3, -1, std::nullopt}, {1000.0, 1, 1000.5},  // shown, though the exchange will not take it
    };
    for (const Case& c : cases) {
        std::optional<double> stepped = CTaskDialog::StepEstimation(c.current, c.delta);
        // ASSERT rather than EXPECT, so a missing value is never dereferenced below.
        ASSERT_EQ(stepped.has_value(), c.expected.has_value()) << c.current << " " << c.delta;
        if (stepped)
            EXPECT_DOUBLE_EQ(*stepped, *c.expected);
    }
}

TEST(RecurrenceTimes, FinishAndDurationFollowEachOther)
{
    // Start 09:00 with a duration of 1.5 hours: the opening gives the finish 10:30.
    RecurrenceValues values;
    values.start = DateTime(At(9, 0));
    values.finish = DateTime(At(9, 0));
    values.duration = 1.5;
    // Settle derives the finish from start plus duration: 0.375 + 1.5/24 = 0.4375, which is 10:30.
    values.Settle();
    EXPECT_EQ(Minutes(values.finish), 10 * 60 + 30);
    EXPECT_DOUBLE_EQ(values.duration, 1.5);

    // A finish typed before the start goes back to start + duration.
    double before = values.finish;
    values.finish = DateTime(At(8, 0));
    // Each *Left call gets the field's previous value. A finish at 08:00 lies before the 09:00
    // start, so it reverts to start + duration and the duration is kept.
    values.FinishLeft(before);
    EXPECT_EQ(Minutes(values.finish), 10 * 60 + 30);
    EXPECT_DOUBLE_EQ(values.duration, 1.5);

    // A later finish gives the duration.
    before = values.finish;
    values.finish = DateTime(At(11, 45));
    values.FinishLeft(before);
    // 11:45 minus 09:00 is 2 h 45 min, so the duration becomes 2.75.
    EXPECT_DOUBLE_EQ(values.duration, 2.75);

    // 23:00 plus 2 hours ends at 23:59, and the duration says what is left of the day.
    values.start = DateTime(At(23, 0));
    before = values.duration;
    values.duration = 2;
    // 23:00 plus 2 h would pass midnight, so the finish stops at 23:59. The 59 minutes left are
    // 0.983 h, and the expected 0.98 shows the duration kept to two decimals.
    values.DurationLeft(before);
    EXPECT_EQ(Minutes(values.finish), 23 * 60 + 59);
    EXPECT_DOUBLE_EQ(values.duration, 0.98);

    // A new start keeps the duration.
    before = values.start;
    values.start = DateTime(At(7, 0));
    values.duration = 1;
    // A new start of 07:00 with a duration of 1 h moves the finish to 08:00.
    values.StartLeft(before);
    EXPECT_EQ(Minutes(values.finish), 8 * 60);

    // Leaving a field unchanged changes nothing.
    RecurrenceValues still = values;
    values.FinishLeft(values.finish);
    values.StartLeft(values.start);
    values.DurationLeft(values.duration);
    EXPECT_EQ(static_cast<double>(values.finish), static_cast<double>(still.finish));
}

// A rule of every pattern and end mode, each with values that differ from the defaults.
std::vector<RecurrenceInfo> SampleRules()
{
    std::vector<RecurrenceInfo> rules;
    RecurrenceInfo daily;
    daily.SetPatternPeriod(RecurrenceInfo::Daily);
    daily.SetEveryDayIndex(2);
    daily.SetDayWorkDay(RecurrenceInfo::WorkingDaysOnly);
    daily.SetEndType(RecurrenceInfo::NoEnd);
    rules.push_back(daily);

    RecurrenceInfo weekly;
    weekly.SetPatternPeriod(RecurrenceInfo::Weekly);
    weekly.SetEveryWeekIndex(1);
    weekly.SetMonday(1);
    weekly.SetFriday(1);
    weekly.SetEndType(RecurrenceInfo::EndAfterOccurrences);
    weekly.SetOccurrencesNumber(7);
    rules.push_back(weekly);

    RecurrenceInfo monthDay;
    monthDay.SetPatternPeriod(RecurrenceInfo::Monthly);
    monthDay.SetMonthPattern(RecurrenceInfo::OnMonthDay);
    monthDay.SetMonthDay(15);
    monthDay.SetEveryDayOfMonth(1);
    monthDay.SetEndType(RecurrenceInfo::EndByDate);
    monthDay.SetEndDate(DateTime(2031, 12, 31, 0, 0, 0));
    rules.push_back(monthDay);

    RecurrenceInfo monthWeekday;
    monthWeekday.SetPatternPeriod(RecurrenceInfo::Monthly);
    monthWeekday.SetMonthPattern(RecurrenceInfo::OnOrdinalWeekday);
    monthWeekday.SetWeekNoMonth(RecurrenceInfo::LastWeek);
    monthWeekday.SetWeekDayMonth(5);
    monthWeekday.SetEveryWeekDayOfMonth(2);
    monthWeekday.SetEndType(RecurrenceInfo::EndAfterOccurrences);
    monthWeekday.SetOccurrencesNumber(2000);
    rules.push_back(monthWeekday);

    RecurrenceInfo irregular;
    irregular.SetPatternPeriod(RecurrenceInfo::Irregularly);
    irregular.SetSaturday(1);
    rules.push_back(irregular);

    // These shared values are set after the per-pattern fields: 09:15 to 10:45 from 5 January
    // 2026, named "Review".
    for (RecurrenceInfo& rule : rules) {
        rule.SetEnd(At(10, 45));
        rule.SetStart(At(9, 15));
        rule.SetStartDate(DateTime(2026, 1, 5, 0, 0, 0));
        rule.SetName(L"Review");
    }
    return rules;
}

// Times are compared in whole minutes and dates as text, so floating noise cannot fail a match.
// The name is left out because it is not written back.
void ExpectSameRule(const RecurrenceInfo& a, const RecurrenceInfo& b)
{
    EXPECT_EQ(Minutes(a.GetStart()), Minutes(b.GetStart()));
    EXPECT_EQ(Minutes(a.GetEnd()), Minutes(b.GetEnd()));
    EXPECT_EQ(a.GetPatternPeriod(), b.GetPatternPeriod());
    EXPECT_EQ(a.GetEveryDayIndex(), b.GetEveryDayIndex());
    EXPECT_EQ(a.GetDayWorkDay(), b.GetDayWorkDay());
    EXPECT_EQ(a.GetEveryWeekIndex(), b.GetEveryWeekIndex());
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(a.GetWeekdayFlag(i), b.GetWeekdayFlag(i)) << "weekday " << i;
    EXPECT_EQ(a.GetMonthPattern(), b.GetMonthPattern());
    EXPECT_EQ(a.GetMonthDay(), b.GetMonthDay());
    EXPECT_EQ(a.GetEveryDayOfMonth(), b.GetEveryDayOfMonth());
    EXPECT_EQ(a.GetEveryWeekDayOfMonth(), b.GetEveryWeekDayOfMonth());
    EXPECT_EQ(a.GetWeekNoMonth(), b.GetWeekNoMonth());
    EXPECT_EQ(a.GetWeekDayMonth(), b.GetWeekDayMonth());
    EXPECT_EQ(a.GetStartDateText(), b.GetStartDateText());
    EXPECT_EQ(a.GetEndDateText(), b.GetEndDateText());
    EXPECT_EQ(a.GetEndType(), b.GetEndType());
    EXPECT_EQ(a.GetOccurrencesNumber(), b.GetOccurrencesNumber());
}

TEST(RecurrenceValuesCopy, EveryPatternAndEndModeComesBackUnchanged)
{
    for (const RecurrenceInfo& rule : SampleRules()) {
        RecurrenceValues values;
        // Read takes the rule and a reference date. The duration stays -1 until the dialog opens
        // and measures it.
        values.Read(rule, DateTime(2026, 2, 1, 0, 0, 0));
        EXPECT_EQ(values.name, L"Review");
        EXPECT_DOUBLE_EQ(values.duration, -1) << "measured when the dialog opens";
        RecurrenceInfo back;
        values.WriteTo(back);
        // Labels any failure inside this loop pass with the rule's pattern.
        SCOPED_TRACE(rule.GetPatternPeriod());
        ExpectSameRule(back, rule);
        EXPECT_EQ(back.GetName(), L"") << "the name is shown, not written back";
    }
}

TEST(RecurrenceValuesCopy, CountsAreTakenWholeAndTheEndStaysWithinTheDay)
{
    RecurrenceInfo rule = SampleRules()[1];
    RecurrenceValues values;
    values.Read(rule, DateTime(2026, 1, 31, 0, 0, 0));
    // Weekly on Monday and Friday since 5 January, so some occurrences have already passed by 31
    // January.
    EXPECT_GT(values.occurrencesTaken, 0) << "weekly on Monday and Friday since 5 January";
    values.occurrences = 3.7;
    values.monthDay = 12.9;
    values.start = DateTime(At(22, 0));
    values.finish = DateTime(At(21, 0));
    values.WriteTo(rule);
    // Counts are truncated, not rounded: occurrences 3.7 becomes 3 and monthDay 12.9 becomes 12.
    EXPECT_EQ(rule.GetOccurrencesNumber(), 3);
    EXPECT_EQ(rule.GetMonthDay(), 12);
    EXPECT_EQ(Minutes(rule.GetStart()), 22 * 60);
    // A finish of 21:00 lies before the 22:00 start, so the end is written as the start itself.
    EXPECT_EQ(Minutes(rule.GetEnd()), 22 * 60) << "never before the start";
}

} // namespace
