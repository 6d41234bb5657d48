// The program's date-time value: an OLE automation date (days since 1899-12-30; the fraction is the time of
// day) with a valid/invalid status, its parts, strftime-style formatting and the platform's text parser.
//
// Every read of the parts rounds the value to the nearest second first. A minute stored as a day fraction is
// rarely exact (9:30 is 0.3958333...), so taking the floor of it would turn some minutes into the one before;
// rounding makes every value that was made from whole seconds come back with the same parts. Values made here
// (from parts, or parsed) are kept in one canonical form, whole seconds / 86400, so a time parsed from text
// equals the same time computed as minutes / 1440.
#pragma once
#include <windows.h>
#include <oleauto.h>
#include "core/EString.h"

// A length of time in days, with its parts rounded to the nearest second.
class DateTimeSpan {
public:
    DateTimeSpan() = default;
    DateTimeSpan(double days) : m_days(days) {}
    DateTimeSpan(long days, int hours, int minutes, int seconds);
    virtual ~DateTimeSpan() = default;

    operator double() const { return m_days; }
    double GetTotalDays() const { return m_days; }
    double GetTotalHours() const { return m_days * 24.0; }
    double GetTotalMinutes() const { return m_days * 1440.0; }
    double GetTotalSeconds() const { return m_days * 86400.0; }

    // The parts of the span; all carry the span's sign.
    long GetDays() const;
    int GetHours() const;
    int GetMinutes() const;
    int GetSeconds() const;

    // %D whole days, %H %M %S two-digit hours, minutes and seconds of the day, %% a percent sign; every other
    // character stands for itself. A negative span starts with "-".
    EString Format(const wchar_t* format) const;

private:
    long long RoundedSeconds() const;
    double m_days = 0.0;
};

class DateTime {
public:
    enum Status { valid = 0, invalid = 1, null = 2 };

    // The earliest and latest days the value covers: 1 January 100 and 31 December 9999.
    static constexpr double MinDate = -657434.0;
    static constexpr double MaxDate = 2958465.0;

    // 1899-12-30 00:00, valid.
    DateTime() = default;
    // The value as given; invalid when it lies outside the years 100 to 9999.
    DateTime(DATE value);
    // Invalid (value 0) when a part is out of range: year 100-9999, month 1-12, day 1 to the month's last,
    // hour 0-23, minute 0-59, second 0-59.
    DateTime(int year, int month, int day, int hour, int minute, int second);
    explicit DateTime(const SYSTEMTIME& time);
    virtual ~DateTime() = default;

    // The local date and time, to the second, as the program's clock (Clock.h) reads it.
    static DateTime Now();
    // Today's date without a time of day.
    static DateTime Today();

    operator DATE() const { return m_value; }
    DATE GetValue() const { return m_value; }
    Status GetStatus() const { return m_status; }
    bool IsValid() const { return m_status == valid; }
    void SetStatus(Status status) { m_status = status; }

    // Each answers true and makes the value valid, or answers false and leaves value 0 with the invalid status.
    bool SetDateTime(int year, int month, int day, int hour, int minute, int second);
    bool SetDate(int year, int month, int day);
    // A pure time of day: the date part is 1899-12-30.
    bool SetTime(int hour, int minute, int second);

    // The parts, after rounding to the nearest second; -1 for an invalid value.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    // 1 Sunday ... 7 Saturday.
    int GetDayOfWeek() const;
    // 1 ... 366.
    int GetDayOfYear() const;
    // False for an invalid value.
    bool GetAsSystemTime(SYSTEMTIME& time) const;

    // The day without its time of day (the value's date part, also for dates before 1899-12-30).
    DATE GetDatePart() const;
    // The time of day as a day fraction in [0, 1), as stored (not rounded).
    double GetTimeOfDay() const;

    // Formats with strftime codes: %Y %y %m %d %j %H %I %M %S %p %a %A %b %B %w %% (names in English, as the C
    // run time gives them), with "#" after "%" dropping leading zeros (%#d); other codes through the C run
    // time. "" for an invalid value or a null format.
    EString Format(const wchar_t* format) const;
    // The platform's variant text of the value for a locale (flags VAR_DATEVALUEONLY, VAR_TIMEVALUEONLY,
    // LOCALE_NOUSEROVERRIDE); "" for an invalid value.
    EString FormatVariant(DWORD flags = 0, LCID locale = LANG_USER_DEFAULT) const;
    // The locale's date text (DATE_SHORTDATE, DATE_LONGDATE ...); "" for an invalid value.
    EString FormatDate(DWORD dateFlags, LCID locale = LOCALE_USER_DEFAULT) const;

    // Reads a date and/or time through the platform's variant parser (flags VAR_DATEVALUEONLY,
    // VAR_TIMEVALUEONLY, LOCALE_NOUSEROVERRIDE). On success the value is valid and canonical; on failure it is
    // 0 with the invalid status and the answer is false. A null text fails.
    bool ParseDateTime(const wchar_t* text, DWORD flags = 0, LCID locale = LANG_USER_DEFAULT);

private:
    struct Parts {
        int year, month, day, hour, minute, second, dayOfWeek, dayOfYear;
    };
    bool GetParts(Parts& parts) const;
    void MakeInvalid();

    DATE m_value = 0.0;
    Status m_status = valid;
};
