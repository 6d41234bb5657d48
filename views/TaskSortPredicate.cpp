#include "views/TaskSortPredicate.h"
#include <algorithm>
#include <unordered_set>
#include "core/EString.h"

namespace {

int Sign(double value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

int Sign(int value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

} // namespace

int TaskSortPredicate::RawCompare(const TaskCard& a, const TaskCard& b) const
{
    int r = 0;
    switch (m_column) {
    case 1:
        r = AdvMath::Compare(a.GetEstimation(), b.GetEstimation());
        break;
    case 2:
        r = AdvMath::Compare(a.GetSpentHours(), b.GetSpentHours());
        break;
    case 3:
        r = AdvMath::Compare(a.GetPlannedHours(), b.GetPlannedHours());
        break;
    case 4:
        r = AdvMath::Compare(a.GetOriginalEstimation(), b.GetOriginalEstimation());
        break;
    case 5:
        r = Sign(a.GetImportance() - b.GetImportance());
        break;
    case 6:
        r = Sign(a.GetDeadline() - b.GetDeadline());
        break;
    case 7:
        r = Sign(a.GetStatus() - b.GetStatus());
        break;
    case 8:
        r = Sign(a.GetCategoryPath().CompareNoCase(b.GetCategoryPath().c_str()));
        break;
    default:
        break;
    }
    if (r == 0)
        r = Sign(a.GetName().CompareNoCase(b.GetName().c_str()));
    if (r == 0)
        r = Sign(a.GetId() - b.GetId());
    return r;
}

bool TaskSortPredicate::operator()(const TaskCard& a, const TaskCard& b) const
{
    int s = m_direction == 1 ? 1 : -1;
    return s * RawCompare(a, b) < 0;
}

int CompareTaskCopies(const TaskCard* a, const TaskCard* b, int column, int direction)
{
    if (!a || !b || a->GetId() == b->GetId())
        return 0;
    return TaskSortPredicate(column, direction)(*a, *b) ? -1 : 1;
}

void MergeCalendarTasks(std::vector<TaskCard>& shown, std::vector<TaskCard> wider, int column, int direction)
{
    TaskSortPredicate before(column, direction);
    std::sort(shown.begin(), shown.end(), before);
    std::sort(wider.begin(), wider.end(), before);
    std::unordered_set<int> ids;
    ids.reserve(shown.size() + wider.size());
    for (const TaskCard& task : shown)
        ids.insert(task.GetId());
    for (TaskCard& task : wider)
        if (ids.insert(task.GetId()).second)
            shown.push_back(std::move(task));
}
