/*
 * Keeps the weeks the reports dialog offers. Custom weeks go into one static vector that every
 * ReportWeekList shares. Each list counts the weeks it added and removes them when it is
 * destroyed, unless Keep was called. Positions past the custom weeks map to the three fixed weeks,
 * which are counted back from the start of the current week.
 */
#include "model/ReportWeekList.h"
#include "model/DateHelpers.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Shared by every reports dialog for the whole run.
std::vector<WeekRange>& CustomWeeks()
{
    static std::vector<WeekRange> weeks;
    return weeks;
}

const int kFixedWeekCount = 3;

} // namespace

// Cutting both dates to whole days lets operator== treat two ranges with different times on the
// same days as one week.
WeekRange::WeekRange(double start, double end) : m_start(std::floor(start)), m_end(std::floor(end))
{
}

EString WeekRange::GetText() const
{
    EString text;
    text.Format(L"%s-%s", FormatShortDate(m_start).GetString(), FormatShortDate(m_end).GetString());
    return text;
}

// AddWeek always inserts at the front, so the weeks this list added are taken to be the first
// m_added entries; the min keeps the erase inside the vector.
ReportWeekList::~ReportWeekList()
{
    if (m_keep)
        return;
    auto& weeks = CustomWeeks();
    size_t count = std::min(weeks.size(), static_cast<size_t>(m_added));
    weeks.erase(weeks.begin(), weeks.begin() + static_cast<std::ptrdiff_t>(count));
}

int ReportWeekList::GetCustomCount() const
{
    return static_cast<int>(CustomWeeks().size());
}

bool ReportWeekList::Contains(const WeekRange& week) const
{
    const auto& weeks = CustomWeeks();
    return std::find(weeks.begin(), weeks.end(), week) != weeks.end();
}

int ReportWeekList::AddWeek(double start, double end)
{
    WeekRange week(start, end);
    // A duplicate is not counted in m_added, so the destructor never removes a week that was
    // already there.
    if (Contains(week))
        return 0;
    auto& weeks = CustomWeeks();
    weeks.insert(weeks.begin(), week);
    ++m_added;
    return 1;
}

EString ReportWeekList::GetText(int i) const
{
    if (i < 0 || i >= GetCustomCount())
        return EString();
    return CustomWeeks()[static_cast<size_t>(i)].GetText();
}

void ReportWeekList::GetFixedWeek(int k, double& start, double& end)
{
    // For k = 1 the start is seven days before this week's start, and the end is that start plus
    // 6.
    start = GetStartOfCurrentWeek() - 7.0 * k;
    end = start + 6;
}

void ReportWeekList::GetRange(int i, double& start, double& end) const
{
    int count = GetCustomCount();
    if (i >= 0 && i < count) {
        const WeekRange& week = CustomWeeks()[static_cast<size_t>(i)];
        start = week.GetStart();
        end = week.GetEnd();
        return;
    }
    // With 2 custom weeks, i = 3 gives k = 1, which is last week. i = 7 gives k = 5, and a
    // negative i gives a negative k; both fall back to this week.
    int k = i - count;
    GetFixedWeek(k >= 0 && k < kFixedWeekCount ? k : 0, start, end);
}
