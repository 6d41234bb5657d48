// The recurrence rule of a task (its ID is the task's ID; one rule per task). The time range is the time of day of
// the plan entry each occurrence produces; the holiday list is the document's, filled when the rule is read, and
// decides working days for the daily day filter. Field names follow the RECURRENCE attributes that store them.
#pragma once
#include "core/Holidays.h"
#include "model/TimeRange.h"

class RecurrenceInfo : public TimeRange, public Holidays {
public:
    enum Pattern { Daily = 0, Weekly = 1, Monthly = 2, Irregularly = 3 };
    enum DayFilter { EveryDay = 0, WorkingDaysOnly = 1, NonWorkingDaysOnly = 2 };
    enum MonthPattern { OnMonthDay = 0, OnOrdinalWeekday = 1 };
    enum WeekOrdinal { FirstWeek = 0, SecondWeek = 1, ThirdWeek = 2, FourthWeek = 3, LastWeek = 4 };
    enum EndType { NoEnd = 0, EndAfterOccurrences = 1, EndByDate = 2 };

    // Every day from today on, no end, times 0, no holidays.
    RecurrenceInfo();
    // Copies every field and the holiday list; the time range keeps only its times of day.
    RecurrenceInfo(const RecurrenceInfo& other) = default;
    RecurrenceInfo& operator=(const RecurrenceInfo& other) = default;

    int GetPatternPeriod() const { return m_patternPeriod; }
    void SetPatternPeriod(int value) { m_patternPeriod = value; }
    int GetEveryDayIndex() const { return m_everyDayIndex; }
    void SetEveryDayIndex(int value) { m_everyDayIndex = value; }
    int GetDayWorkDay() const { return m_dayWorkDay; }
    void SetDayWorkDay(int value) { m_dayWorkDay = value; }
    int GetEveryWeekIndex() const { return m_everyWeekIndex; }
    void SetEveryWeekIndex(int value) { m_everyWeekIndex = value; }

    int GetSunday() const { return m_weekdays[0]; }
    void SetSunday(int value) { m_weekdays[0] = value; }
    int GetMonday() const { return m_weekdays[1]; }
    void SetMonday(int value) { m_weekdays[1] = value; }
    int GetTuesday() const { return m_weekdays[2]; }
    void SetTuesday(int value) { m_weekdays[2] = value; }
    int GetWednesday() const { return m_weekdays[3]; }
    void SetWednesday(int value) { m_weekdays[3] = value; }
    int GetThursday() const { return m_weekdays[4]; }
    void SetThursday(int value) { m_weekdays[4] = value; }
    int GetFriday() const { return m_weekdays[5]; }
    void SetFriday(int value) { m_weekdays[5] = value; }
    int GetSaturday() const { return m_weekdays[6]; }
    void SetSaturday(int value) { m_weekdays[6] = value; }
    // Weekday flag i, 0 Sunday to 6 Saturday; 0 for any other index.
    int GetWeekdayFlag(int i) const { return i >= 0 && i < 7 ? m_weekdays[i] : 0; }

    int GetMonthPattern() const { return m_monthPattern; }
    void SetMonthPattern(int value) { m_monthPattern = value; }
    int GetMonthDay() const { return m_monthDay; }
    void SetMonthDay(int value) { m_monthDay = value; }
    int GetEveryDayOfMonth() const { return m_everyDayOfMonth; }
    void SetEveryDayOfMonth(int value) { m_everyDayOfMonth = value; }
    int GetEveryWeekDayOfMonth() const { return m_everyWeekDayOfMonth; }
    void SetEveryWeekDayOfMonth(int value) { m_everyWeekDayOfMonth = value; }
    int GetWeekNoMonth() const { return m_weekNoMonth; }
    void SetWeekNoMonth(int value) { m_weekNoMonth = value; }
    // 0 Sunday to 6 Saturday.
    int GetWeekDayMonth() const { return m_weekDayMonth; }
    void SetWeekDayMonth(int value) { m_weekDayMonth = value; }

    double GetStartDate() const { return m_startDate; }
    void SetStartDate(double date) { m_startDate = date; }
    double GetEndDate() const { return m_endDate; }
    void SetEndDate(double date) { m_endDate = date; }
    int GetEndType() const { return m_endType; }
    void SetEndType(int value) { m_endType = value; }
    int GetOccurrencesNumber() const { return m_occurrencesNumber; }
    void SetOccurrencesNumber(int value) { m_occurrencesNumber = value; }

    // "%Y-%m-%d"; empty or bad text gives 0.
    EString GetStartDateText() const;
    void SetStartDateText(const wchar_t* text);
    EString GetEndDateText() const;
    void SetEndDateText(const wchar_t* text);

    // Occurrences. A date counts as its whole day. The rule's day filter reads the weekend option and its
    // weekly pattern the first day of the week once per call, not per day.
    //
    // Whether the rule's pattern falls on the date and the date is within the rule's end; irregular and unknown
    // patterns never occur.
    int OccursOn(double date) const;
    // Occurrences of the pattern from the start date through the date, the end of the range not applied; 0 for
    // irregular and unknown patterns and before the start date.
    int CountOccurrences(double date) const;
    // The first of the 1000 days from, from + 1, ... on which the rule occurs (with from's time of day), 0.0 when
    // none does; from 0 stands for today. An irregular rule answers the day after from without a test.
    double GetNextOccurrence(double from) const;
    static const int kNextOccurrenceDays = 1000;

    // Daily, on every day or on working days, every day, without end: the rule a recurring plan entry stands for.
    int IsPlainDaily() const;
    // Makes the rule plain daily: daily, every day, no day filter, no end; everything else stays.
    void ResetToPlainDaily();

    // The parts of the occurrence test.
    // The daily day filter: every day, working days only, non-working days only (holidays of the rule's own
    // list and the weekend rule); no day passes for any other value.
    int PassesDayFilter(double date) const;
    // The weekday flag of the date's weekday is 1.
    int IsSelectedWeekday(double date) const;
    // The date's day of the month is MONTHDAY.
    int IsMonthDay(double date) const;
    // The date is the chosen (first to fourth, or last) of the chosen weekday in its month.
    int IsMonthWeekday(double date) const;
    // The end of the range: always, the first OCCURRENCESNUMBER occurrences, or through the end date.
    int IsWithinEnd(double date) const;
    // How many days of the date's month fall on the weekday (1 Sunday ... 7 Saturday).
    static int CountWeekdayInMonth(double date, int weekday);
    // 1 + the days before the date in its month that fall on its weekday: 1 for the first Monday of a month.
    static int GetWeekdayOrdinal(double date);

    // The walks that define the occurrences, each from the start date through the target date: whether the
    // target is an occurrence, with the number of occurrences through it in count. Each works as if the rule
    // had that pattern; ScanMonthly follows MONTHPATTERN.
    int ScanDaily(double date, int& count) const;
    int ScanWeekly(double date, int& count) const;
    int ScanMonthDay(double date, int& count) const;
    int ScanMonthWeekday(double date, int& count) const;
    int ScanMonthly(double date, int& count) const;

private:
    int m_patternPeriod = Daily;
    int m_everyDayIndex = 0;
    int m_dayWorkDay = EveryDay;
    int m_everyWeekIndex = 0;
    int m_weekdays[7] = {0, 0, 0, 0, 0, 0, 0};
    int m_monthPattern = OnMonthDay;
    int m_monthDay = 1;
    int m_everyDayOfMonth = 0;
    int m_everyWeekDayOfMonth = 0;
    int m_weekNoMonth = FirstWeek;
    int m_weekDayMonth = 1;
    double m_startDate;
    double m_endDate;
    int m_endType = NoEnd;
    int m_occurrencesNumber = 1;
};
