// The occurrences of a recurrence rule by their plain definition: one walk, a day at a time, from the rule's
// start date, using the platform's date parts and Holidays::IsHoliday. A walk through day t gives the answer for
// every earlier day too (the walk through an earlier day is a prefix of it), so one walk serves a whole range.
#pragma once
#include <map>
#include <vector>
#include "core/DateTime.h"
#include "core/Locale.h"
#include "model/RecurrenceInfo.h"

#include <cmath>

namespace recurrence_reference {

// Walk records, for each day from the rule's floored start date through a given last day, whether
// the rule's pattern hits that day and how many hits have happened up to and including it. The
// constructor sizes two per-day arrays and fills them with WalkDaily or WalkPeriods according to
// the pattern period; any other period leaves every day as no hit. Queries index these arrays by
// floored date: OccursOn adds the rule's end condition, and NextOccurrence scans forward from a
// day through OccursOn. The rule is held by reference and must outlive the walk, and a given
// holiday map is shared and filled lazily.
class Walk {
public:
    // Walks from the rule's start date through lastDay. holidays caches Holidays::IsHoliday of the rule's list
    // by day (it reads the registry per call), so several walks over one list ask once per day.
    Walk(const RecurrenceInfo& rule, double lastDay, std::map<long, bool>* holidays = nullptr)
        : m_rule(rule), m_start(std::floor(rule.GetStartDate())), m_holidays(holidays)
    {
        // The cast truncates toward zero, so a start of 100 and a lastDay of 104.5 give 4 + 1 = 5
        // days. If lastDay is before the start, the arrays stay empty and every later lookup falls
        // outside the walk.
        long days = static_cast<long>(lastDay - m_start) + 1;
        if (days > 0) {
            m_occurs.assign(days, 0);
            m_count.assign(days, 0);
        }
        switch (rule.GetPatternPeriod()) {
        case RecurrenceInfo::Daily:
            WalkDaily();
            break;
        case RecurrenceInfo::Weekly:
        case RecurrenceInfo::Monthly:
            WalkPeriods();
            break;
        default:
            break;
        }
    }

    // The walk's answer for the day (false and 0 before the start).
    bool IsOccurrence(double date) const
    {
        long i = Index(date);
        return i >= 0 && m_occurs[i] != 0;
    }
    int Count(double date) const
    {
        long i = Index(date);
        return i >= 0 ? m_count[i] : 0;
    }
    bool OccursOn(double date) const
    {
        if (!IsOccurrence(date))
            return false;
        switch (m_rule.GetEndType()) {
        case RecurrenceInfo::NoEnd:
            return true;
        case RecurrenceInfo::EndAfterOccurrences:
            // The count includes the day itself, so with an occurrences number of 3 the third hit
            // still passes and the fourth does not.
            return Count(date) <= m_rule.GetOccurrencesNumber();
        case RecurrenceInfo::EndByDate:
            return std::floor(date) <= m_rule.GetEndDate();
        default:
            return false;
        }
    }
    // Needs the walk to reach from + 999.
    double NextOccurrence(double from) const
    {
        // Irregular rules skip the arrays and answer the next day.
        if (m_rule.GetPatternPeriod() == RecurrenceInfo::Irregularly)
            return from + 1;
        for (int k = 0; k < 1000; ++k) {
            if (OccursOn(from + k))
                return from + k;
        }
        // 0.0 means no occurrence within the 1000 days scanned.
        return 0.0;
    }

private:
    long Index(double date) const
    {
        long i = static_cast<long>(std::floor(date) - m_start);
        // The floor test, not the sign of i, decides that a day is before the start.
        if (std::floor(date) < m_start)
            return -1;
        // A day past the walk's end records a test failure and then reads as no occurrence.
        EXPECT_LT(i, static_cast<long>(m_occurs.size())) << "the reference walk is too short";
        return i < static_cast<long>(m_occurs.size()) ? i : -1;
    }

    bool IsHoliday(double day) const
    {
        if (!m_holidays)
            return m_rule.IsHoliday(day);
        // The cache is keyed by whole day, so any time within a day hits the same entry.
        auto found = m_holidays->find(static_cast<long>(day));
        if (found != m_holidays->end())
            return found->second;
        bool holiday = m_rule.IsHoliday(day);
        (*m_holidays)[static_cast<long>(day)] = holiday;
        return holiday;
    }

    bool PassesDayFilter(double day) const
    {
        // A value of 0 accepts every day, 1 only non-holidays, 2 only holidays, and any other
        // value rejects all days.
        switch (m_rule.GetDayWorkDay()) {
        case 0:
            return true;
        case 1:
            return !IsHoliday(day);
        case 2:
            return IsHoliday(day);
        default:
            return false;
        }
    }

    void WalkDaily()
    {
        // c counts the filtered days since the last hit. With an every-day index of 2, c runs
        // 0,1,2 and resets at 3, so filtered days 0, 3, 6 hit. Days that fail the filter leave c
        // unchanged but still get a count.
        long long c = 0;
        int count = 0;
        for (size_t i = 0; i < m_occurs.size(); ++i) {
            double p = m_start + i;
            if (PassesDayFilter(p)) {
                if (c == static_cast<long long>(m_rule.GetEveryDayIndex()) + 1)
                    c = 0;
                if (c == 0) {
                    m_occurs[i] = 1;
                    ++count;
                }
                ++c;
            }
            m_count[i] = count;
        }
    }

    static int CountWeekdayInMonth(double x, int dow)
    {
        DateTime first(DateTime(x).GetYear(), DateTime(x).GetMonth(), 1, 0, 0, 0);
        int n = 0;
        for (double d = first.GetValue(); DateTime(d).GetMonth() == first.GetMonth(); ++d)
            n += DateTime(d).GetDayOfWeek() == dow ? 1 : 0;
        return n;
    }

    bool DayTest(double p) const
    {
        DateTime day(p);
        // The flags are indexed from zero, while GetDayOfWeek is treated here as one-based.
        if (m_rule.GetPatternPeriod() == RecurrenceInfo::Weekly)
            return m_rule.GetWeekdayFlag(day.GetDayOfWeek() - 1) == 1;
        if (m_rule.GetMonthPattern() == RecurrenceInfo::OnMonthDay)
            return day.GetDay() == m_rule.GetMonthDay();
        if (m_rule.GetMonthPattern() != RecurrenceInfo::OnOrdinalWeekday)
            return false;
        int dow = m_rule.GetWeekDayMonth() + 1;
        // A week number of 4 means the last such weekday, so a month with five of that weekday
        // gives an ord of 5.
        int ord = m_rule.GetWeekNoMonth() == 4 ? CountWeekdayInMonth(p, dow) : m_rule.GetWeekNoMonth() + 1;
        if (day.GetDayOfWeek() != dow)
            return false;
        int before = 0;
        // This counts the same weekday from the month's first day up to the day before p.
        for (double d = p - day.GetDay() + 1; d < p; ++d)
            before += DateTime(d).GetDayOfWeek() == dow ? 1 : 0;
        return 1 + before == ord;
    }

    void WalkPeriods()
    {
        bool weekly = m_rule.GetPatternPeriod() == RecurrenceInfo::Weekly;
        // skip is the number of periods passed over between active periods.
        long long skip = weekly ? m_rule.GetEveryWeekIndex()
                                : m_rule.GetMonthPattern() == RecurrenceInfo::OnMonthDay ? m_rule.GetEveryDayOfMonth()
                                                                                       : m_rule.GetEveryWeekDayOfMonth();
        int firstDayOfWeek = Locale::GetFirstDayOfWeek();
        long long k = 0;
        int count = 0;
        for (size_t i = 0; i < m_occurs.size(); ++i) {
            double p = m_start + i;
            DateTime day(p);
            bool periodStart = weekly ? day.GetDayOfWeek() == firstDayOfWeek : day.GetDay() == 1;
            // i != 0 keeps the start's own period as period 0, even when the start falls on a
            // period boundary. k then cycles from 0 to skip, so with skip 1 the periods alternate
            // between active and inactive.
            if (i != 0 && periodStart) {
                ++k;
                if (k == skip + 1)
                    k = 0;
            }
            if (k == 0 && DayTest(p)) {
                m_occurs[i] = 1;
                ++count;
            }
            m_count[i] = count;
        }
    }

    const RecurrenceInfo& m_rule;
    double m_start;
    std::map<long, bool>* m_holidays;
    std::vector<char> m_occurs;
    std::vector<int> m_count;
};

} // namespace recurrence_reference
