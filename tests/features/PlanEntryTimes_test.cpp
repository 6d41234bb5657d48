// The plan-entry window's times and the arrangement settings' hours: a finish from a length (cut at 23:59), a
// length from two times, the length a new entry of a task gets, the colour text, and presence against hours.
#include <gtest/gtest.h>
#include <windows.h>
#include "features/PlanEntryTimes.h"
#include "model/TaskCard.h"
#include "ui/ExchangeText.h"

namespace {

// Converts a time of day to the fraction of a day that the tested functions take, so Time(10, 0)
// is 600 / 1440, about 0.4167.
double Time(int hour, int minute)
{
    return (hour * 60 + minute) / 1440.0;
}

int Minutes(double time)
{
    return static_cast<int>(time * 1440.0 + 0.5);
}

TEST(PlanEntryTimes, FinishFromDurationAndDurationFromTimes)
{
    // Each case checks both directions: it computes the finish from start plus length, then reads
    // the length back from that finish. duration2 differs from duration only when the finish was
    // cut.
    struct Case {
        double start;
        double duration;
        int finishMinutes;
        double duration2;
        const char* what;
    } cases[] = {
        {Time(10, 0), 2.0, 12 * 60, 2.0, "10:00 and 2 hours"},
        {Time(10, 0), 0.5, 10 * 60 + 30, 0.5, "half an hour"},
        {Time(23, 0), 2.0, 23 * 60 + 59, 0.98, "cut at 23:59: 0.98 hours"},
        {Time(8, 15), 0.0, 8 * 60 + 15, 0.0, "no length"},
    };
    for (const Case& c : cases) {
        // In the third case, 23:00 plus 2 hours would pass midnight, so the finish stops at 23:59.
        // The length read back is 59 minutes, 59 / 60 = 0.983, kept to two decimals as 0.98.
        double finish = PlanEntryTimes::FinishFromDuration(c.start, c.duration);
        EXPECT_EQ(Minutes(finish), c.finishMinutes) << c.what;
        EXPECT_DOUBLE_EQ(PlanEntryTimes::DurationFromTimes(c.start, finish), c.duration2) << c.what;
    }
    // 20 minutes is 0.3333 hours, which rounds down to 0.33. The next line's 40 minutes is 0.6667
    // hours, which rounds up to 0.67.
    EXPECT_DOUBLE_EQ(PlanEntryTimes::DurationFromTimes(Time(9, 0), Time(9, 20)), 0.33) << "2 decimals";
    EXPECT_DOUBLE_EQ(PlanEntryTimes::DurationFromTimes(Time(9, 0), Time(9, 40)), 0.67) << "half up";
}

TEST(PlanEntryTimes, NewEntryDurationIsWhatTheTaskLeaves)
{
    struct Case {
        double estimation;
        double spent;
        double planned;
        int recurring;
        double expected;
        const char* what;
    } cases[] = {
        {3.0, 0.5, 0.5, 0, 2.0, "estimation 3, 1 hour allocated"},
        {3.0, 1.0, 2.0, 0, 0.5, "allocated reaches the estimation"},
        {3.0, 4.0, 0.0, 0, 0.5, "allocated beyond it"},
        {3.0, 1.0, 0.0, 1, 3.0, "a recurring task: its whole estimation"},
        {0.0, 0.0, 0.0, 0, 0.5, "nothing estimated"},
    };
    for (const Case& c : cases) {
        TaskCard task(L"Task", L"", c.estimation, 0, TaskCard::Important, TaskCard::New, c.spent, c.planned);
        task.SetHasRecurrence(c.recurring);
        EXPECT_DOUBLE_EQ(PlanEntryTimes::NewEntryDuration(task), c.expected) << c.what;
    }
}

TEST(PlanEntryTimes, ColourTextIsRedFirst)
{
    // The text lists red first, while a COLORREF keeps red in its low byte, so "FF0000" reads as
    // 0x0000FF. The round trip through RGB(0x12, 0x34, 0x56) checks that every byte keeps its
    // place.
    COLORREF read = 0;
    EXPECT_TRUE(ExchangeText::ReadColor(L"FF0000", read));
    EXPECT_EQ(read, static_cast<COLORREF>(0x0000FF));
    EXPECT_EQ(ExchangeText::ColorToText(0x0000FF), L"FF0000");
    EXPECT_TRUE(ExchangeText::ReadColor(ExchangeText::ColorToText(RGB(0x12, 0x34, 0x56)), read));
    EXPECT_EQ(read, RGB(0x12, 0x34, 0x56));
}

TEST(PlanEntryTimes, PresenceAndHoursPerDayAreOneValue)
{
    // Presence is a percentage of the regular hours per day: 2.5 of 8 hours is 31.25 %, and 50 %
    // of 8 hours is 4 hours. The third check shows each function undoes the other.
    EXPECT_DOUBLE_EQ(PlanEntryTimes::PresenceFromHours(2.5, 8.0), 31.25);
    EXPECT_DOUBLE_EQ(PlanEntryTimes::HoursFromPresence(50.0, 8.0), 4.0);
    EXPECT_DOUBLE_EQ(PlanEntryTimes::HoursFromPresence(PlanEntryTimes::PresenceFromHours(6.0, 7.5), 7.5), 6.0);
}

} // namespace
