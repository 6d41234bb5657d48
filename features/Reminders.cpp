#include "features/Reminders.h"
#include <cmath>
#include "core/Resource.h"
#include "model/DateHelpers.h"

const std::vector<RemindInterval>& RemindIntervals()
{
    static const std::vector<RemindInterval> rows = {
        {UI_KEY(L"5MIN"), 5}, {UI_KEY(L"10MIN"), 10}, {UI_KEY(L"15MIN"), 15}, {UI_KEY(L"30MIN"), 30},
        {UI_KEY(L"1HOUR"), 60}, {UI_KEY(L"2HOUR"), 120}, {UI_KEY(L"3HOUR"), 180}, {UI_KEY(L"4HOUR"), 240},
        {UI_KEY(L"6HOUR"), 360}, {UI_KEY(L"8HOUR"), 480}, {UI_KEY(L"1DAY"), 720}, {UI_KEY(L"2DAY"), 1440},
        {UI_KEY(L"3DAY"), 2160},
    };
    return rows;
}

bool IsReminderDue(const ReminderInfo& reminder, double now)
{
    // The stored times are whole minutes and now is rounded to the second; half a second absorbs the
    // representation error of adding a day number and a fraction of a day.
    const double halfSecond = 0.5 / 86400.0;
    double moment = std::floor(reminder.GetAlarmDate()) + GetTimeOfDay(reminder.GetAlarmTime());
    return moment <= now + halfSecond;
}
