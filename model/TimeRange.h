// A named span of a day: start and end are times of day (only their fractions count; the enclosing day holds the
// date). A copy made by the copy constructor keeps only the times of day; assignment copies as is.
#pragma once
#include "core/DateTime.h"
#include "model/NamedEntry.h"

class TimeRange : public NamedEntry {
public:
    TimeRange() = default;
    TimeRange(double start, double end, const wchar_t* name, const wchar_t* description, int fixedTime);
    TimeRange(const TimeRange& other);
    TimeRange& operator=(const TimeRange& other) = default;

    double GetStart() const;
    double GetEnd() const;
    // Sets the start; an end before it pulls the start back to the end.
    void SetStart(double time);
    // Sets the end, cut to 23:59; never before the start.
    void SetEnd(double time);
    // Moves the start and keeps the length as far as the day allows.
    void MoveStart(double time);
    // Typed or stored time text, read forgivingly; then MoveStart or SetEnd.
    void SetStartText(const wchar_t* text);
    void SetEndText(const wchar_t* text);
    // "%H:%M": the form the document stores.
    EString GetStartIsoText() const;
    EString GetEndIsoText() const;
    // The user's clock format.
    EString GetStartText() const;
    EString GetEndText() const;

    // End less start.
    DateTimeSpan GetDuration() const;
    double GetDurationHours() const;
    double GetDurationMinutes() const;
    // The hours with at most one decimal and the locale's separator.
    EString GetDurationText() const;

    void EndNow();
    // start <= the current time of day < end.
    int ContainsNow() const;
    int IsCurrent() const { return ContainsNow(); }
    // For the range on the given day: 0 not begun, 1 running, 2 over.
    int GetProgressState(double date) const;

    // Sort predicate of plan entries.
    bool StartsBefore(const TimeRange& other) const;
    // This start <= other start, both cut to whole minutes.
    bool StartsNotAfter(const TimeRange& other) const;
    // Hour and minute of a time of day, seconds and date dropped.
    static double TruncateToMinute(double time);

    int IsFixedTime() const { return m_fixedTime; }
    void SetFixedTime(int fixed) { m_fixedTime = fixed; }

private:
    double m_start = 0;
    double m_end = 0;
    int m_fixedTime = 0;
};
