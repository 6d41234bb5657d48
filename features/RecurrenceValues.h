// The values the recurrence dialog edits, one per value of a recurrence rule, and the arithmetic of its times,
// apart from any window: what a rule gives the dialog, what the dialog gives back to the rule, and how start,
// finish and duration follow each other.
//
//     RecurrenceValues values;
//     values.Read(rule, today);              // the rule's values, and its occurrences through today
//     ...the dialog edits values...
//     values.WriteTo(rule);                  // the rule takes them (the name and the count stay the rule's)
#pragma once
#include "core/DateTime.h"
#include "core/EString.h"
#include "model/RecurrenceInfo.h"

struct RecurrenceValues {
    // The task's name, shown only.
    EString name;
    // Hours; -1 when the opening is to take it from start and finish.
    double duration = -1;
    // Times of day of the plan entry each occurrence makes.
    DateTime start = DateTime::Now();
    DateTime finish = DateTime::Now();
    int pattern = RecurrenceInfo::Daily;
    // The every-N lists: the number of periods skipped between occurrences.
    int everyDay = 0;
    int dayFilter = RecurrenceInfo::EveryDay;
    int everyWeek = 0;
    int sunday = 0;
    int monday = 0;
    int tuesday = 0;
    int wednesday = 0;
    int thursday = 0;
    int friday = 0;
    int saturday = 0;
    int monthPattern = RecurrenceInfo::OnMonthDay;
    // 1..31; the rule takes the whole part.
    double monthDay = 0;
    int everyDayOfMonth = 0;
    int everyWeekdayOfMonth = 0;
    int weekNo = RecurrenceInfo::FirstWeek;
    // 0 Sunday .. 6 Saturday.
    int weekday = 0;
    DateTime startDate = DateTime(0.0);
    DateTime endDate = DateTime(0.0);
    int endType = RecurrenceInfo::NoEnd;
    // The rule takes the whole part.
    double occurrences = 1.0;
    // Occurrences from the start date through today: kept, never written back.
    double occurrencesTaken = 0;

    // The exchange's ranges: a number outside them keeps the value it had.
    static constexpr double kMinMonthDay = 1;
    static constexpr double kMaxMonthDay = 31;
    static constexpr double kMaxOccurrences = 2000;
    static constexpr double kMaxDuration = 24;

    // Every value of the rule; the count of its occurrences from its start date through today.
    void Read(const RecurrenceInfo& rule, double today);
    // The start first (the rule's length kept), then the end (never past 23:59 nor before the start), then every
    // other value in the rule's order.
    void WriteTo(RecurrenceInfo& rule) const;

    // The finish from start and duration (never past 23:59).
    void FinishFromDuration();
    // The duration from start and finish, rounded half up to two decimals.
    void DurationFromTimes();
    // A given duration becomes the finish and is then measured again from the two times.
    void Settle();
    // After the user left a time or the duration (each with the value it had before): a new start keeps the
    // duration; a new finish gives the duration, unless it lies before the start, which brings the finish back
    // to start + duration; a new duration gives the finish. A finish cut at 23:59 shows the hours that are left.
    void StartLeft(double before);
    void FinishLeft(double before);
    void DurationLeft(double before);

    int* Weekdays(int index);
};
