// The arithmetic behind the plan-entry window and the deadline arrangement settings: a finish from a start and a
// length, a length from a start and a finish, the length a new entry of a task gets, and the two faces of the
// hours per day (hours, or presence in percent of the regular working hours).
//
//     double finish = PlanEntryTimes::FinishFromDuration(start, 2.0);      // cut at 23:59
//     double hours = PlanEntryTimes::DurationFromTimes(start, finish);     // 2 decimals
#pragma once
#include <string>
#include "model/TaskCard.h"

class PlanEntryTimes {
public:
    virtual ~PlanEntryTimes() = 0;

    // The start (a time of day) plus duration hours, never past 23:59.
    static double FinishFromDuration(double start, double duration);
    // The hours from start to finish, rounded half up to 2 decimals.
    static double DurationFromTimes(double start, double finish);
    // Hours with at most two decimals (the precision of a duration taken from two times), in the locale's form;
    // below 0 shows 0.
    static std::wstring DurationText(double hours);
    // What a new entry of the task lasts: a recurring task's whole estimation each time; any other task what its
    // estimation leaves beyond the hours already spent and planned, or half an hour when nothing is left.
    static double NewEntryDuration(const TaskCard& task);

    // Presence in percent of the regular hours, and back; the regular hours of a day are above 0.
    static double PresenceFromHours(double hoursPerDay, double regularHours);
    static double HoursFromPresence(double presence, double regularHours);
};
