// When a task's reminder goes off, and the intervals the reminder window offers for reminding again.
//
//     if (IsReminderDue(reminder, DateTime::Now())) show(reminder);
//     for (const RemindInterval& row : RemindIntervals())
//         combo.AddString(Resource::Translate(row.key), row.minutes);
#pragma once
#include <vector>
#include "model/ReminderInfo.h"

// One choice of the remind-again list: its language key and its minutes.
struct RemindInterval {
    const wchar_t* key;
    int minutes;
};

// The thirteen choices, shortest first. "1DAY" stands for a working day's twelve hours (720 minutes); "2DAY"
// and "3DAY" are whole days.
const std::vector<RemindInterval>& RemindIntervals();

// True once the alarm's moment (its date plus its time of day) is not after now. A reminder missed on an
// earlier day is due at once, not when that day's time comes round again.
bool IsReminderDue(const ReminderInfo& reminder, double now);
