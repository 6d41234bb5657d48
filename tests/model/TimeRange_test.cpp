/*
 * Tests time ranges and plan entries, where a time is a fraction of a day (0.5 is noon) and a
 * date-time adds a whole day count before the point. The tests check that copy construction keeps
 * only the time of day while assignment keeps everything, and that edits keep the start no later
 * than the end and the end no later than 23:59. They also cover the shown and stored text forms
 * under two locales, ordering by whole minutes, progress against the current clock, and the date
 * helpers.
 */
#include <gtest/gtest.h>
#include "core/Options.h"
#include "model/DateHelpers.h"
#include "model/TaskPlanEntry.h"
#include "support/Locales.h"

#include <cmath>

namespace {

// Turns a clock time into a fraction of a day, e.g. At(12, 0) = 720 / 1440 = 0.5.
double At(int hour, int minute)
{
    return (hour * 60 + minute) / 1440.0;
}

// 1439 / 1440, the latest time a range may end, and the value every clamp in these tests lands on.
const double kEndOfDay = At(23, 59);

} // namespace

TEST(RecordCopies, PlanEntryCopyKeepsOnlyTimesOfDayAssignmentKeepsAll)
{
    // The arguments are the task id, start, end, description, name and two flags that the copy
    // reports as recurring and fixed-time; 45000.375 is day 45000 at 09:00.
    TaskPlanEntry entry(42, 45000.375, 45000.5, L"line 1\r\nline 2", L"write", 1, 1);
    entry.SetCompleted(1);
    TaskCard task(L"write", L"", 2.0, 0.0, 2, 1);
    entry.SetTask(task);
    EXPECT_EQ(0.0, entry.GetTask().GetStoredDeadline()); // SetTask assigns

    // Copy construction drops the day, so 45000.375 becomes 0.375, and it turns the task's stored
    // deadline of 0.0 into today's date.
    TaskPlanEntry copy(entry);
    EXPECT_EQ(0.375, copy.GetStart());
    EXPECT_EQ(0.5, copy.GetEnd());
    EXPECT_EQ(entry.GetId(), copy.GetId());
    EXPECT_EQ(42, copy.GetTaskId());
    EXPECT_EQ(1, copy.IsCompleted());
    EXPECT_EQ(1, copy.IsRecurring());
    EXPECT_EQ(1, copy.IsFixedTime());
    EXPECT_EQ(L"write", copy.GetName());
    EXPECT_EQ(L"line 1\r\nline 2", copy.GetDescription());
    EXPECT_EQ(task.GetId(), copy.GetTask().GetId());
    EXPECT_EQ(std::floor(GetCurrentDateTime()), copy.GetTask().GetStoredDeadline());

    // Assignment copies the stored values: a later copy still normalises them.
    TaskPlanEntry assigned;
    assigned = entry;
    EXPECT_EQ(0.375, assigned.GetStart());
    EXPECT_EQ(0.0, assigned.GetTask().GetStoredDeadline());
    // The range spans two days, yet the copy keeps only each time of day: 45001.5 ends at 0.5.
    TimeRange range(45000.25, 45001.5, L"", L"", 0);
    TimeRange rangeCopy(range);
    TimeRange rangeAssigned;
    rangeAssigned = range;
    EXPECT_EQ(0.25, rangeCopy.GetStart());
    EXPECT_EQ(0.5, rangeCopy.GetEnd());
    EXPECT_EQ(0.25, rangeAssigned.GetStart());
}

TEST(PlanEntry, ConstructorTakesDescriptionBeforeNameAndANewId)
{
    // The id counter is shared by every entry, so it is set first: the next entry takes 101 and
    // AssignNewId then gives 102.
    TaskPlanEntry::SetIdCounter(100);
    TaskPlanEntry entry(7, At(9, 0), At(10, 0), L"the description", L"the name", 0, 0);
    EXPECT_EQ(101, entry.GetId());
    EXPECT_EQ(L"the name", entry.GetName());
    EXPECT_EQ(L"the description", entry.GetDescription());
    EXPECT_EQ(0, entry.IsCompleted());
    EXPECT_EQ(0, entry.GetTask().GetId());
    EXPECT_EQ(102, entry.AssignNewId());
    EXPECT_EQ(102, entry.GetId());

    entry.SetDescription(L"a\r\nb\tc\nd");
    // Each of \r, \n and \t becomes one space, so the \r\n pair leaves two spaces between a and b.
    EXPECT_EQ(L"a  b c d", entry.GetSingleLineDescription());
    entry.SetTaskColor(0x0000FF);
    EXPECT_EQ(0x0000FF, entry.GetTask().GetColor());
}

TEST(TimeRangeEdits, StartAndEndStayInOrderWithinTheDay)
{
    struct Case {
        const char* what;
        double start, end;
        void (*edit)(TimeRange&);
        double newStart, newEnd;
    };
    // Typed text is read as a clock time: "930" is 09:30 and moves the two-hour range to end at
    // 11:30. A move to 0.95 would end near 1.033, past the day, so the end is cut to 23:59.
    const Case cases[] = {
        {"end past 23:59 is cut", At(12, 0), At(13, 0), [](TimeRange& r) { r.SetEnd(0.9999); }, At(12, 0), kEndOfDay},
        {"end before start becomes start", At(12, 0), At(13, 0), [](TimeRange& r) { r.SetEnd(0.25); }, At(12, 0),
         At(12, 0)},
        {"end on the next day is cut", At(12, 0), At(13, 0), [](TimeRange& r) { r.SetEnd(1.25); }, At(12, 0),
         kEndOfDay},
        {"start after end is pulled back", At(8, 0), At(10, 0), [](TimeRange& r) { r.SetStart(At(11, 0)); },
         At(10, 0), At(10, 0)},
        {"start before end stays", At(8, 0), At(10, 0), [](TimeRange& r) { r.SetStart(At(9, 0)); }, At(9, 0),
         At(10, 0)},
        {"move keeps the length", At(8, 0), At(10, 0), [](TimeRange& r) { r.MoveStart(At(13, 30)); }, At(13, 30),
         At(15, 30)},
        {"move near the end of day cuts the end", At(8, 0), At(10, 0), [](TimeRange& r) { r.MoveStart(0.95); },
         0.95, kEndOfDay},
        {"typed start moves", At(8, 0), At(10, 0), [](TimeRange& r) { r.SetStartText(L"930"); }, At(9, 30),
         At(11, 30)},
        {"typed end", At(8, 0), At(10, 0), [](TimeRange& r) { r.SetEndText(L"17.15"); }, At(8, 0), At(17, 15)},
    };
    for (const Case& c : cases) {
        // A fresh range for each case keeps one edit from carrying into the next.
        TimeRange range(c.start, c.end, L"", L"", 0);
        c.edit(range);
        EXPECT_NEAR(c.newStart, range.GetStart(), 1e-9) << c.what;
        EXPECT_NEAR(c.newEnd, range.GetEnd(), 1e-9) << c.what;
    }
}

using TimeRangeText = testing_support::EnglishLocaleTest;
using TimeRangeText_deDE = testing_support::GermanLocaleTest;

TEST_F(TimeRangeText, StoredAndShownFormsAndDuration)
{
    // Format 2 shows a 12-hour clock and 1 a 24-hour one, while the ISO text stays 24-hour under
    // both.
    Options::SetTimeFormat(2); // 12-hour clock
    TimeRange range(At(8, 5), At(14, 35), L"", L"", 0);
    EXPECT_EQ(L"08:05", range.GetStartIsoText());
    EXPECT_EQ(L"14:35", range.GetEndIsoText());
    EXPECT_EQ(L"02:35 PM", range.GetEndText());
    Options::SetTimeFormat(1);
    EXPECT_EQ(L"14:35", range.GetEndText());

    // 08:05 to 14:35 is 390 minutes, 6.5 hours or 6.5 / 24 of a day. After the end moves to 10:05,
    // the whole 2 hours show with no decimal.
    EXPECT_NEAR(6.5, range.GetDurationHours(), 1e-9);
    EXPECT_NEAR(390.0, range.GetDurationMinutes(), 1e-6);
    EXPECT_NEAR(6.5 / 24, static_cast<double>(range.GetDuration()), 1e-12);
    EXPECT_EQ(L"6.5", range.GetDurationText());
    range.SetEnd(At(10, 5));
    EXPECT_EQ(L"2", range.GetDurationText());
}

TEST(TimeRangeOrder, StartsBeforeAndStartsNotAfterByWholeMinutes)
{
    TimeRange a(At(9, 0), At(10, 0), L"", L"", 0);
    // b starts 20 seconds after a. StartsBefore compares the exact values, while StartsNotAfter
    // compares whole minutes, so a and b count as the same minute.
    TimeRange b(At(9, 0) + 20.0 / 86400, At(10, 0), L"", L"", 0); // 09:00:20
    TimeRange c(At(9, 1), At(10, 0), L"", L"", 0);
    EXPECT_TRUE(a.StartsBefore(b));
    EXPECT_FALSE(b.StartsBefore(a));
    EXPECT_TRUE(b.StartsNotAfter(a)); // the same minute
    EXPECT_TRUE(a.StartsNotAfter(b));
    EXPECT_FALSE(c.StartsNotAfter(b));
    // The date and the 59 seconds are both dropped, leaving 09:00.
    EXPECT_EQ(At(9, 0), TimeRange::TruncateToMinute(45000 + At(9, 0) + 59.0 / 86400));
}

TEST(TimeRangeNow, ProgressAgainstTheCurrentDayAndTime)
{
    double now = GetCurrentDateTime();
    double today = std::floor(now);
    double time = now - today;
    // A range around now (unless the test runs within a minute of midnight).
    if (time < At(0, 2) || time > At(23, 57))
        GTEST_SKIP() << "too close to midnight";
    // The progress state compares the argument's date with today: an earlier date gives 2 and a
    // later one 0. On today itself the range's place against now decides, so a range that has
    // ended gives 2, one under way gives 1 and one still to come gives 0.
    TimeRange around(time - At(0, 1), time + At(0, 1), L"", L"", 0);
    EXPECT_EQ(1, around.ContainsNow());
    EXPECT_EQ(1, around.IsCurrent());
    EXPECT_EQ(1, around.GetProgressState(today + 0.99));
    EXPECT_EQ(0, around.GetProgressState(today + 1));
    EXPECT_EQ(2, around.GetProgressState(today - 1));

    TimeRange before(0, time - At(0, 1), L"", L"", 0);
    EXPECT_EQ(0, before.ContainsNow());
    EXPECT_EQ(2, before.GetProgressState(today));
    TimeRange after(time + At(0, 1), kEndOfDay, L"", L"", 0);
    EXPECT_EQ(0, after.GetProgressState(today));

    TimeRange open(time - At(0, 1), time - At(0, 1), L"", L"", 0);
    // EndNow sets the end to the current time of day.
    open.EndNow();
    EXPECT_NEAR(time, open.GetEnd(), At(0, 1));
}

// Hours and times the document stores keep their fixed forms in any locale; what the user sees follows it.
TEST_F(TimeRangeText_deDE, StoredFormsStayFixedShownFormsFollowTheLocale)
{
    Options::SetTimeFormat(0);
    TimeRange range(At(8, 5), At(14, 35), L"", L"", 0);
    EXPECT_EQ(L"14:35", range.GetEndIsoText());
    EXPECT_EQ(L"14:35", range.GetEndText());
    // The shown duration takes the German comma, while FormatHours, the estimation text and its
    // parsing keep the point.
    EXPECT_EQ(L"6,5", range.GetDurationText());
    EXPECT_EQ(L"2.5", FormatHours(2.5));
    TaskCard task(L"t", L"", 2.5, 0, 0, 0);
    EXPECT_EQ(L"2.5", task.GetEstimationText());
    task.SetEstimationText(L"3.5");
    EXPECT_EQ(3.5, task.GetEstimation());
}

TEST(DateHelpers, ClampAndParts)
{
    double t = 0.9999;
    // Returns 0 and writes 23:59 when the value is past the end of the day, and returns 1 with the
    // value untouched otherwise.
    EXPECT_EQ(0, ClampToEndOfDay(t));
    EXPECT_EQ(kEndOfDay, t);
    t = 0.5;
    EXPECT_EQ(1, ClampToEndOfDay(t));
    EXPECT_EQ(0.5, t);
    t = 45000.1; // a date-time compares as a plain number
    EXPECT_EQ(0, ClampToEndOfDay(t));
    EXPECT_NEAR(kEndOfDay, GetEndOfDay(), 1e-12);

    EXPECT_EQ(45000.0, TruncateToDate(45000.99));
    EXPECT_NEAR(0.25, GetTimeOfDay(45000.25), 1e-9);
    // Rounds to one decimal and always shows it: 2.46 gives "2.5" and -1 gives "-1.0".
    EXPECT_EQ(L"2.5", FormatHours(2.46));
    EXPECT_EQ(L"-1.0", FormatHours(-1));
    // Only the day count of 45000.7 is shown.
    EXPECT_EQ(L"2023-03-15", FormatIsoDate(45000.7));
}
