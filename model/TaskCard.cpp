/*
 * Holds a task's record: its hour sums, the status toggle, estimation text, a colour filled in on
 * first use, translated names, and the three filter tests that MatchesFilter combines. Every card
 * built by the full constructor takes its ID from one counter that lasts the whole run;
 * SetIdCounter resets it and IdsLeft reports how many IDs remain. The key tables list each set of
 * choices in the order their names are appended. FindTaskCard searches a vector of cards by ID.
 */
#include "model/TaskCard.h"
#include "core/EString.h"
#include "core/Resource.h"
#include "kit/ComError.h"
#include "model/DateHelpers.h"
#include "model/IdCounter.h"

#include <cmath>
#include <cwchar>

namespace {

IdCounter g_taskIds;

const wchar_t* const kStatusKeys[] = {UI_KEY(L"NEW_STATUS"), UI_KEY(L"INPROGRESS"), UI_KEY(L"COMPLETED_STATUS")};
const wchar_t* const kImportanceKeys[] = {UI_KEY(L"URGENT_AND_IMPORTANT"), UI_KEY(L"IMPORTANT"), UI_KEY(L"URGENT"),
                                          UI_KEY(L"FUTURE_TASK")};
const wchar_t* const kStatusFilterKeys[] = {UI_KEY(L"ALL"), UI_KEY(L"TODO_TASKS"), UI_KEY(L"NEW_FILTER"),
                                            UI_KEY(L"INPROGRESS_FILTER"), UI_KEY(L"COMPLETED_FILTER")};
const wchar_t* const kDateFilterKeys[] = {UI_KEY(L"ALL_DATES"),     UI_KEY(L"TODAY_TASKS"),
                                          UI_KEY(L"THIS_WEEK"),     UI_KEY(L"NEXT_7_DAYS"),
                                          UI_KEY(L"OVERDUE_TASKS"), UI_KEY(L"TODAY_AND_OVERDUE_TASKS")};
const wchar_t* const kPriorityFilterKeys[] = {UI_KEY(L"AllPriorities"), UI_KEY(L"APriority"),
                                              UI_KEY(L"ABImportant"), UI_KEY(L"ABCPriorities")};

// N is deduced from the array, so adding a key to a table needs no other change.
template <size_t N>
void AppendTranslations(const wchar_t* const (&keys)[N], std::vector<EString>& names)
{
    for (const wchar_t* key : keys)
        names.push_back(Resource::Translate(key));
}

// The leading number of a text, read as the C run time reads it: a period as separator, reading stops at the
// first character that does not fit, and a text without a number gives 0.
double ReadLeadingNumber(const wchar_t* text)
{
    // A value too large to hold (such as "1e999") or a NaN text becomes 0 instead of being stored.
    double value = wcstod(text, nullptr);
    return std::isfinite(value) ? value : 0.0;
}

} // namespace

TaskCard::TaskCard(const wchar_t* name, const wchar_t* description, double estimation, double deadline,
                   int importance, int status, double spent, double planned, double originalEstimation)
    : EstimatedCard(name, description, deadline), m_importance(importance), m_originalEstimation(originalEstimation),
      m_estimation(estimation), m_spent(spent), m_planned(planned), m_status(status)
{
    // Only this constructor advances the shared counter; a default-built card keeps the ID it
    // starts with.
    SetId(NextId());
}

double TaskCard::GetRemainingHours() const
{
    // Example: an estimate of 10 with 6 hours spent and 5 planned gives -1, which is clamped to 0.
    // An estimate of 7.333 with 2 spent gives 5.33.
    double remaining = m_estimation - m_spent - m_planned;
    if (remaining < 0)
        remaining = 0;
    return AdvMath::Round(remaining, 2);
}

void TaskCard::ToggleCompleted()
{
    // New also becomes Completed, so toggling a new task twice leaves it in progress.
    m_status = m_status == Completed ? InProgress : Completed;
}

EString TaskCard::GetEstimationText() const
{
    return FormatHours(m_estimation);
}

EString TaskCard::GetOriginalEstimationText() const
{
    return FormatHours(m_originalEstimation);
}

void TaskCard::SetEstimationText(const wchar_t* text)
{
    // Text with no leading number sets 0; it does not keep the old value.
    if (text)
        m_estimation = ReadLeadingNumber(text);
}

void TaskCard::SetOriginalEstimationText(const wchar_t* text)
{
    if (text)
        m_originalEstimation = ReadLeadingNumber(text);
}

int TaskCard::GetColor()
{
    // The default is stored the first time it is read, so a later importance change keeps the old
    // colour until SetColor(-1).
    if (m_color == -1)
        m_color = GetDefaultColor();
    return m_color;
}

int TaskCard::GetDefaultColor() const
{
    switch (m_importance) {
    case UrgentAndImportant:
        return 0xDDDDFF; // light red
    case Urgent:
        return 0xDDFFDD; // light green
    case FutureTask:
        return 0xFFDDDD; // light blue
    default:
        // Important and any value outside the enum get white.
        return 0xFFFFFF;
    }
}

EString TaskCard::GetStatusText() const
{
    switch (m_status) {
    case InProgress:
        return Resource::Translate(L"INPROGRESS");
    case Completed:
        return Resource::Translate(L"COMPLETED_STATUS");
    default:
        // A status outside the enum is shown as New.
        return Resource::Translate(L"NEW_STATUS");
    }
}

EString TaskCard::GetImportanceText() const
{
    switch (m_importance) {
    case UrgentAndImportant:
        return Resource::Translate(L"URGENT_AND_IMPORTANT");
    case Important:
        return Resource::Translate(L"IMPORTANT");
    case Urgent:
        return Resource::Translate(L"URGENT");
    default:
        // An importance outside the enum is shown as a future task.
        return Resource::Translate(L"FUTURE_TASK");
    }
}

int TaskCard::MatchesFilter(const FilterInfo& filter) const
{
    return MatchesStatusFilter(filter) && MatchesDateFilter(filter) && MatchesPriorityFilter(filter) ? 1 : 0;
}

int TaskCard::MatchesStatusFilter(const FilterInfo& filter) const
{
    switch (filter.GetStatusFilter()) {
    case FilterInfo::AllStatuses:
        return 1;
    case FilterInfo::ToDo:
        return m_status == New || m_status == InProgress;
    case FilterInfo::NewOnly:
        return m_status == New;
    case FilterInfo::InProgressOnly:
        return m_status == InProgress;
    case FilterInfo::CompletedOnly:
        return m_status == Completed;
    default:
        // A filter value this switch does not know matches no task.
        return 0;
    }
}

int TaskCard::MatchesDateFilter(const FilterInfo& filter) const
{
    // Asked for every task of the plan on each refill: the clock is read only when a date filter needs it.
    if (filter.GetCategoryId() != 0 || filter.GetDateFilter() == FilterInfo::AllDates)
        return 1;
    // The deadline is compared with the day value without its time, so Today matches only a
    // deadline equal to it.
    double today = TruncateToDate(GetCurrentDateTime());
    double d = GetDeadline();
    switch (filter.GetDateFilter()) {
    case FilterInfo::AllDates:
        return 1;
    case FilterInfo::Today:
        return d == today;
    case FilterInfo::ThisWeek: {
        double w = GetStartOfWeek(today);
        // The range is half-open: if the week starts on day 100, days 100 to 106 match.
        return w <= d && d < w + 7;
    }
    case FilterInfo::Next7Days:
        // Today and the next six days match.
        return today <= d && d < today + 7;
    case FilterInfo::Overdue:
        return d < today;
    case FilterInfo::TodayAndOverdue:
        // Overdue leaves today out; this filter includes it.
        return d <= today;
    default:
        return 0;
    }
}

int TaskCard::MatchesPriorityFilter(const FilterInfo& filter) const
{
    // With a category selected, only the status filter applies.
    if (filter.GetCategoryId() != 0)
        return 1;
    switch (filter.GetPriorityFilter()) {
    case FilterInfo::AllPriorities:
        return 1;
    case FilterInfo::APriority:
        return m_importance == UrgentAndImportant;
    case FilterInfo::ABPriorities:
        return m_importance == UrgentAndImportant || m_importance == Important;
    case FilterInfo::ABCPriorities:
        // Any importance other than FutureTask passes, including values outside the enum.
        return m_importance != FutureTask;
    default:
        return 0;
    }
}

void TaskCard::GetStatusNames(std::vector<EString>& names)
{
    AppendTranslations(kStatusKeys, names);
}

void TaskCard::GetImportanceNames(std::vector<EString>& names)
{
    AppendTranslations(kImportanceKeys, names);
}

void TaskCard::GetStatusFilterNames(std::vector<EString>& names)
{
    AppendTranslations(kStatusFilterKeys, names);
}

void TaskCard::GetDateFilterNames(std::vector<EString>& names)
{
    AppendTranslations(kDateFilterKeys, names);
}

void TaskCard::GetPriorityFilterNames(std::vector<EString>& names)
{
    AppendTranslations(kPriorityFilterKeys, names);
}

int TaskCard::NextId()
{
    return g_taskIds.Next();
}

void TaskCard::SetIdCounter(int value)
{
    g_taskIds.Set(value);
}

int TaskCard::IdsLeft()
{
    return g_taskIds.Left();
}

TaskCard& FindTaskCard(std::vector<TaskCard>& tasks, int id)
{
    // A linear search; with duplicate IDs, the earliest card wins.
    for (TaskCard& task : tasks) {
        if (task.GetId() == id)
            return task;
    }
    throw ComError(E_FAIL);
}

const TaskCard& FindTaskCard(const std::vector<TaskCard>& tasks, int id)
{
    // Reuses the non-const search. The card is returned as a const reference, so the vector is not
    // changed through it.
    return FindTaskCard(const_cast<std::vector<TaskCard>&>(tasks), id);
}
