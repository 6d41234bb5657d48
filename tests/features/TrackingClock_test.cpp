// The tracking window's stopwatch: what it shows over runs, stops and resumes.
#include <gtest/gtest.h>
#include <string>
#include "core/DateTime.h"
#include "features/TrackingClock.h"

namespace {

// 2 March 2024, 09:00:00 plus seconds.
double At(int seconds)
{
    // The value counts in days, so seconds become a fraction of the 86,400 in a day: At(90) is the
    // start value plus 90/86400.
    return DateTime(2024, 3, 2, 9, 0, 0).GetValue() + seconds / 86400.0;
}

// Each row acts at its time and then reads the text at that same time, so the count carries from
// row to row. Stopped at 95 the clock shows 95 s. Resumed at 215 with the count kept, at 225 it
// shows 95 + 10 = 105 s, 00:01:45. At 3825 it shows 95 + 3610 = 3705 s, 01:01:45.
TEST(TrackingClock, TheElapsedTextOverAStopAndAResume)
{
    struct Step {
        const char* what;
        char action; // 's' start, 'k' start keeping the count, 'x' stop, '-' only read
        int at;
        const wchar_t* shown;
    };
    const Step steps[] = {
        {"a new clock shows nothing counted", '-', 0, L"00:00:00"},
        {"the start", 's', 0, L"00:00:00"},
        {"a tick", '-', 1, L"00:00:01"},
        {"ninety seconds in", '-', 90, L"00:01:30"},
        {"the stop", 'x', 95, L"00:01:35"},
        {"a minute later the stopped count stands", '-', 155, L"00:01:35"},
        {"a second stop changes nothing", 'x', 200, L"00:01:35"},
        {"the resume goes on from the count, not from the first start", 'k', 215, L"00:01:35"},
        {"a tick after the resume", '-', 225, L"00:01:45"},
        {"an hour on", '-', 3825, L"01:01:45"},
        {"a resume while running keeps the run so far", 'k', 3830, L"01:01:50"},
        {"and counts on", '-', 3840, L"01:02:00"},
        {"a stop", 'x', 3840, L"01:02:00"},
        {"a start without the count begins at zero", 's', 4000, L"00:00:00"},
        {"a day and an hour on the hours go past 24", '-', 4000 + 25 * 3600 + 61, L"25:01:01"},
    };
    TrackingClock clock;
    for (const Step& step : steps) {
        switch (step.action) {
        case 's': clock.Start(At(step.at), false); break;
        case 'k': clock.Start(At(step.at), true); break;
        case 'x': clock.Stop(At(step.at)); break;
        default: break;
        }
        EXPECT_EQ(std::wstring(clock.Text(At(step.at)).c_str()), step.shown) << step.what;
    }
}

// Started at 100 and stopped at 160, the count is 60. A read or a stop at 150, before the resumed
// run's start at 200, neither adds nor takes away. Reset leaves the clock stopped, with the text
// back at zero.
TEST(TrackingClock, AClockPutBackCountsNothingForTheRunAndResetStopsAtZero)
{
    TrackingClock clock;
    clock.Start(At(100), false);
    clock.Stop(At(160));
    clock.Start(At(200), true);
    EXPECT_EQ(clock.ElapsedSeconds(At(150)), 60) << "a moment before the run's start adds nothing, takes nothing";
    clock.Stop(At(150));
    EXPECT_EQ(clock.ElapsedSeconds(At(300)), 60);
    EXPECT_FALSE(clock.IsRunning());

    clock.Start(At(300), true);
    clock.Reset();
    EXPECT_FALSE(clock.IsRunning());
    EXPECT_EQ(std::wstring(clock.Text(At(900)).c_str()), L"00:00:00");
}

} // namespace
