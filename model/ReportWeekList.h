// The weeks the reports dialog offers: custom weeks the user added during this run (one list shared by every
// reports dialog, newest first), then this week, last week and two weeks ago.
#pragma once
#include "core/EString.h"

class WeekRange {
public:
    // Both dates are cut to the whole day.
    WeekRange(double start, double end);

    double GetStart() const { return m_start; }
    double GetEnd() const { return m_end; }
    // Start and end in the user's short date form, "%s-%s".
    EString GetText() const;

    bool operator==(const WeekRange& other) const { return m_start == other.m_start && m_end == other.m_end; }
    bool operator!=(const WeekRange& other) const { return !(*this == other); }

private:
    double m_start;
    double m_end;
};

// Owned by one reports dialog. Weeks it added disappear again when it ends without Keep (a cancelled dialog).
class ReportWeekList {
public:
    ReportWeekList() = default;
    ReportWeekList(const ReportWeekList&) = delete;
    ReportWeekList& operator=(const ReportWeekList&) = delete;
    virtual ~ReportWeekList();

    // Number of custom weeks in the shared list.
    int GetCustomCount() const;
    bool Contains(const WeekRange& week) const;
    // Puts the week at the front unless an equal one is there: 1 when added, 0 when it was there.
    int AddWeek(double start, double end);
    // Text of custom week i; "" beyond the list.
    EString GetText(int i) const;
    // Fixed week k: 0 this week, 1 last week, 2 two weeks ago; start and end are 6 days apart.
    static void GetFixedWeek(int k, double& start, double& end);
    // Position i of the dialog's list: the custom weeks, then the three fixed weeks; later positions give this week.
    void GetRange(int i, double& start, double& end) const;
    // The weeks added stay for the rest of the run.
    void Keep() { m_keep = 1; }

private:
    int m_keep = 0;
    int m_added = 0;
};
