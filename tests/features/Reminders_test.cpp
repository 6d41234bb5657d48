// When a reminder is due, where "remind me later" moves it, the remind-again choices, and the tray popup's text
// and place.
#include <gtest/gtest.h>
#include <windows.h>
#include <cmath>
#include <string>
#include "core/Clock.h"
#include "core/DateTime.h"
#include "features/Reminders.h"
#include "features/TrayPopupWindow.h"
#include "model/ReminderInfo.h"
#include "model/TaskPlanEntry.h"

namespace {

// Gives the day value of midnight on that date. Adding a Time() fraction gives a date and time on
// the same scale as now.
double Day(int year, int month, int day)
{
    return DateTime(year, month, day, 0, 0, 0).GetValue();
}

double Time(int hour, int minute)
{
    return (hour * 60 + minute) / 1440.0;
}

TEST(Reminders, DueOnceTheAlarmDateAndTimeTogetherAreNotAfterNow)
{
    // A reminder is due when date plus time is not after now. 6 March at 20:00 is due at noon on 7
    // March even though 20:00 is later than 12:00, so the date and the time cannot be compared on
    // their own.
    const double now = DateTime(2024, 3, 7, 12, 0, 0).GetValue();
    struct Case {
        double date;
        double time;
        bool due;
        const char* what;
    } cases[] = {
        {Day(2024, 3, 6), Time(9, 0), true, "an earlier day, before its time of day"},
        {Day(2024, 3, 6), Time(20, 0), true, "an earlier day, after now's time of day: missed, so due at once"},
        {Day(2024, 3, 7), Time(11, 59), true, "today, a minute ago"},
        {Day(2024, 3, 7), Time(12, 0), true, "today, this very minute"},
        {Day(2024, 3, 7), Time(12, 1), false, "today, a minute ahead"},
        {Day(2024, 3, 8), Time(8, 0), false, "tomorrow, at an earlier time of day"},
        {0.0, Time(23, 0), true, "date 0 (an unreadable date) lies in the past"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsReminderDue(ReminderInfo(7, c.date, c.time), now), c.due) << c.what;
}

TEST(Reminders, RemindLaterAcrossMidnightMovesTheDateToo)
{
    // Fixing the clock makes SetInMinutes count from 23:45 on 7 March. 23:45 + 30 minutes = 00:15
    // on 8 March, so the alarm date moves as well. The clock is released at once so the fixed time
    // does not reach the checks or other tests.
    Clock::Fix(DateTime(2024, 3, 7, 23, 45, 0).GetValue());
    ReminderInfo reminder(7, Day(2024, 3, 7), Time(23, 45));
    reminder.SetInMinutes(30);
    Clock::Release();
    EXPECT_EQ(reminder.GetAlarmDateText(), L"2024-03-08");
    EXPECT_EQ(reminder.GetAlarmTimeText(), L"00:15");
    // 00:14 is one minute before the moved alarm and is not due. 00:15 is exactly the alarm and is
    // due.
    EXPECT_FALSE(IsReminderDue(reminder, DateTime(2024, 3, 8, 0, 14, 0).GetValue()));
    EXPECT_TRUE(IsReminderDue(reminder, DateTime(2024, 3, 8, 0, 15, 0).GetValue()));
}

TEST(Reminders, TheRemindAgainChoicesInOrder)
{
    const std::vector<RemindInterval>& rows = RemindIntervals();
    const std::pair<std::wstring, int> expected[] = {
        {L"5MIN", 5},   {L"10MIN", 10},   {L"15MIN", 15}, {L"30MIN", 30},  {L"1HOUR", 60},
        {L"2HOUR", 120}, {L"3HOUR", 180}, {L"4HOUR", 240}, {L"6HOUR", 360}, {L"8HOUR", 480},
        {L"1DAY", 720}, {L"2DAY", 1440},  {L"3DAY", 2160},
    };
    // The list must hold exactly 13 rows, and each row's key and minutes must match the table at
    // the same position, so both the order and the values are fixed.
    ASSERT_EQ(rows.size(), 13u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].key, expected[i].first) << i;
        EXPECT_EQ(rows[i].minutes, expected[i].second) << i;
    }
}

TEST(TrayPopup, TheTextSaysHourOnlyForWhatReadsAsOne)
{
    struct Case {
        double hours;
        const wchar_t* text;
    } cases[] = {
        {1.0, L"Standup\n 1 hour"},
        {1.04, L"Standup\n 1 hour"},
        {1.5, L"Standup\n 1.5 hours"},
        {0.5, L"Standup\n 0.5 hours"},
        {2.0, L"Standup\n 2 hours"},
    };
    for (const Case& c : cases) {
        // The entry runs from 9:00 to 9:00 + hours / 24, a fraction of a day. 1.04 hours still
        // shows "1 hour", so the singular follows the rounded text reading as 1, not the exact
        // length.
        TaskPlanEntry entry(3, Time(9, 0), Time(9, 0) + c.hours / 24.0, L"", L"Standup", 0, 0);
        EXPECT_EQ(TrayPopupWindow::TextFor(entry), c.text) << c.hours;
    }
}

TEST(TrayPopup, PlacedAboveTheTaskbarCornerAndKeptOnTheMonitor)
{
    const RECT monitor{0, 0, 1024, 768};
    struct Case {
        bool hasTaskbar;
        RECT taskbar;
        RECT placed;
        const char* what;
    } cases[] = {
        {true, {0, 738, 1024, 768}, {844, 618, 1024, 738}, "taskbar at the bottom: just above its right end"},
        {true, {0, 0, 1024, 30}, {844, 0, 1024, 120}, "taskbar at the top: on the screen, not above it"},
        {true, {0, 0, 40, 768}, {0, 0, 180, 120}, "taskbar at the left: on the screen, not beside it"},
        {true, {984, 0, 1024, 768}, {844, 0, 1024, 120}, "taskbar at the right"},
        {false, {}, {844, 638, 1024, 748}, "no taskbar: the desktop's bottom right corner"},
    };
    for (const Case& c : cases) {
        // The monitor rectangle is passed for both the second and third arguments. With a taskbar
        // the popup is 180 by 120: at the bottom its bottom is the taskbar's top, 738, and its top
        // is 618. At the top or left it is clamped to 0 rather than leaving the screen. Without a
        // taskbar the expected rectangle is 180 by 110, ending at 748.
        RECT placed = TrayPopupWindow::PlaceRect(c.hasTaskbar ? &c.taskbar : nullptr, monitor, monitor);
        EXPECT_EQ(placed.left, c.placed.left) << c.what;
        EXPECT_EQ(placed.top, c.placed.top) << c.what;
        EXPECT_EQ(placed.right, c.placed.right) << c.what;
        EXPECT_EQ(placed.bottom, c.placed.bottom) << c.what;
    }
}

} // namespace
