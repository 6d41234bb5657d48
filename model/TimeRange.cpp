/*
 * Keeps a named span within one day: every getter reduces the stored start and end to a time of
 * day, so a date passed in is dropped whenever the value is read. The setters keep the end not
 * before the start and cut it to the day's end. The text, duration and progress methods all read
 * through GetStart and GetEnd.
 */
#include "model/TimeRange.h"
#include "core/DateTime.h"
#include "core/Locale.h"
#include "core/TimeParser.h"
#include "model/DateHelpers.h"
#include "model/StoredTimeText.h"

#include <cmath>

TimeRange::TimeRange(double start, double end, const wchar_t* name, const wchar_t* description, int fixedTime)
    : NamedEntry(name, description), m_start(start), m_end(end), m_fixedTime(fixedTime)
{
}

TimeRange::TimeRange(const TimeRange& other)
    : NamedEntry(other), m_start(other.GetStart()), m_end(other.GetEnd()), m_fixedTime(other.m_fixedTime)
{
}

double TimeRange::GetStart() const
{
    return GetTimeOfDay(m_start);
}

double TimeRange::GetEnd() const
{
    return GetTimeOfDay(m_end);
}

void TimeRange::SetStart(double time)
{
    m_start = time;
    // Example: with the end at 10:00, a new start of 11:00 is pulled back to 10:00, which leaves a
    // range of no length.
    if (GetEnd() < GetStart())
        m_start = GetEnd();
}

void TimeRange::SetEnd(double time)
{
    ClampToEndOfDay(time);
    double start = GetStart();
    m_end = time < start ? start : time;
}

void TimeRange::MoveStart(double time)
{
    // The length is measured before m_start moves, and SetEnd then cuts the new end to the day, so
    // a long range moved late in the day comes out shorter.
    double length = GetEnd() - GetStart();
    m_start = time;
    SetEnd(time + length);
}

void TimeRange::SetStartText(const wchar_t* text)
{
    MoveStart(ReadStoredTime(text));
}

void TimeRange::SetEndText(const wchar_t* text)
{
    SetEnd(ReadStoredTime(text));
}

EString TimeRange::GetStartIsoText() const
{
    return TimeParser::Format24Hour(GetStart());
}

EString TimeRange::GetEndIsoText() const
{
    return TimeParser::Format24Hour(GetEnd());
}

EString TimeRange::GetStartText() const
{
    return FormatLocaleTime(GetStart());
}

EString TimeRange::GetEndText() const
{
    return FormatLocaleTime(GetEnd());
}

DateTimeSpan TimeRange::GetDuration() const
{
    return DateTimeSpan(GetEnd() - GetStart());
}

double TimeRange::GetDurationHours() const
{
    return GetDuration().GetTotalHours();
}

double TimeRange::GetDurationMinutes() const
{
    return GetDurationHours() * 60.0;
}

EString TimeRange::GetDurationText() const
{
    return Locale::FormatNumber(GetDurationHours());
}

void TimeRange::EndNow()
{
    SetEnd(GetCurrentTimeOfDay());
}

int TimeRange::ContainsNow() const
{
    double now = GetCurrentTimeOfDay();
    return GetStart() <= now && now < GetEnd() ? 1 : 0;
}

int TimeRange::GetProgressState(double date) const
{
    // Whole days are compared first, so any earlier day is over (2) and any later day not begun
    // (0) whatever its times; only today's ranges look at the clock. Example: at 14:00 today, a
    // range of 09:00 to 12:00 gives 2.
    double now = GetCurrentDateTime();
    double today = std::floor(now);
    double day = std::floor(date);
    if (today < day)
        return 0;
    if (today > day)
        return 2;
    double time = GetTimeOfDay(now);
    if (time < GetStart())
        return 0;
    return time < GetEnd() ? 1 : 2;
}

bool TimeRange::StartsBefore(const TimeRange& other) const
{
    return GetStart() < other.GetStart();
}

bool TimeRange::StartsNotAfter(const TimeRange& other) const
{
    // Cutting to minutes makes starts of 09:00:30 and 09:00:10 equal, so each counts as starting
    // not after the other.
    return TruncateToMinute(GetStart()) <= TruncateToMinute(other.GetStart());
}

double TimeRange::TruncateToMinute(double time)
{
    DateTime value(GetTimeOfDay(time));
    DateTime minute;
    minute.SetTime(value.GetHour(), value.GetMinute(), 0);
    return minute.GetValue();
}
