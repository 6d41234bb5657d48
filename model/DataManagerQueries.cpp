// Task queries, filters and summaries.
//
// The task list is filled again on every filter change and every edit, so a query reads each element it needs
// once: the tasks through one selection below the category, the plan entries of the listed tasks through the
// store's entries-by-task memory (never one search of the document per task, never one long XPath predicate
// naming every task), and the rules in one walk over their section. The list of the whole plan (ROOT, at any
// depth) comes from the task list's memory, which reads again only what changed since the last list.
#include "model/DataManager.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_map>
#include "core/DateParser.h"
#include "model/DateHelpers.h"
#include "model/FilterInfo.h"
#include "model/RecurrenceInfo.h"
#include "model/TaskCard.h"
#include "model/TimeRange.h"

namespace {

struct PlanSeconds {
    long long spent = 0;
    long long planned = 0;
};

// Sums the lengths of a task's plan entries before and from a moment. Days and times are read as the entry
// forms read them; what was worked out once for a DATE text or a pair of time texts is kept for the other
// entries of the same query.
class PlanHoursReader {
public:
    PlanHoursReader(DataManager& store, double now) : m_store(store), m_now(now) {}

    PlanSeconds Sum(int taskId)
    {
        PlanSeconds sum;
        for (const XmlNode& element : m_store.SelectTaskPlanNodes(taskId)) {
            const PlanEntryTimes::Times& times = m_times.Of(m_store.ReadTextAttribute(element, L"STARTTIME"),
                                                            m_store.ReadTextAttribute(element, L"ENDTIME"));
            double moment = DayDateOf(element) + times.start;
            if (m_now > moment)
                sum.spent += times.seconds;
            else
                sum.planned += times.seconds;
        }
        return sum;
    }

private:
    // The date of the entry's DAY as a whole day; 0 when it has none.
    double DayDateOf(const XmlNode& element)
    {
        XmlNode day = element.GetParentNode();
        return day ? m_times.DayDate(m_store.ReadTextAttribute(day, L"DATE")) : 0;
    }

    DataManager& m_store;
    double m_now;
    PlanEntryTimes m_times;
};

double Hours(long long seconds)
{
    return seconds / 3600.0;
}

} // namespace

// ---- Task lists ----------------------------------------------------------------------------------------------

void DataManager::CollectTasks(int categoryId, std::vector<TaskCard>& tasks, const FilterInfo& filter,
                               int recursive, int includeFuture)
{
    if (categoryId == 0 && recursive) {
        if (const auto* all = m_taskList.GetAllTasks()) {
            tasks.reserve(tasks.size() + all->size());
            for (const auto& task : *all) {
                if (!task->MatchesFilter(filter))
                    continue;
                if (!includeFuture && task->GetImportance() == TaskCard::FutureTask)
                    continue;
                tasks.push_back(*task);
            }
            return;
        }
    }
    XmlNode category = FindCategoryNode(categoryId);
    RequireElement(category, L"CATEGORY", categoryId);
    EString path;
    path.Format(recursive ? L".//%s" : L"%s", L"TASK");
    XmlNodeList elements = category.SelectNodes(path.c_str());
    for (long i = 0, count = elements.GetLength(); i < count; ++i) {
        TaskCard task;
        ReadTask(elements.GetItem(i), task);
        if (!task.MatchesFilter(filter))
            continue;
        if (!includeFuture && task.GetImportance() == TaskCard::FutureTask)
            continue;
        tasks.push_back(task);
    }
}

void DataManager::GetTasks(int categoryId, std::vector<TaskCard>& tasks, const FilterInfo& filter, int recursive,
                           int includeFuture, int withHours)
{
    std::vector<TaskCard> found;
    CollectTasks(categoryId, found, filter, recursive, includeFuture);
    // The memory holds the hours of the whole plan: worth it for the whole plan's list, while a category's list
    // reads just its own tasks' entries. Its rules serve any list: finding them costs a look-up per task.
    bool wholePlan = categoryId == 0 && recursive;
    if (withHours && !(wholePlan && m_taskList.FillHours(found, GetCurrentDateTime())))
        FillTaskHours(found, GetCurrentDateTime());
    if (!m_taskList.FillRecurrenceFlags(found))
        FillRecurrenceFlags(found);
    if (tasks.empty())
        tasks.swap(found);
    else
        tasks.insert(tasks.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
}

void DataManager::GetTasksByStatus(int categoryId, std::vector<TaskCard>& tasks, int statusFilter, int recursive,
                                   int includeFuture)
{
    FilterInfo filter(statusFilter, FilterInfo::AllDates, FilterInfo::AllPriorities, categoryId);
    GetTasks(categoryId, tasks, filter, recursive, includeFuture, 1);
}

void DataManager::FillTaskHours(std::vector<TaskCard>& tasks, double now)
{
    PlanHoursReader reader(*this, now);
    std::unordered_map<int, PlanSeconds> sums;
    for (TaskCard& task : tasks) {
        auto found = sums.find(task.GetId());
        if (found == sums.end())
            found = sums.emplace(task.GetId(), reader.Sum(task.GetId())).first;
        task.SetSpentHours(Hours(found->second.spent));
        task.SetPlannedHours(Hours(found->second.planned));
    }
}

void DataManager::FillRecurrenceFlags(std::vector<TaskCard>& tasks)
{
    if (tasks.empty())
        return;
    XmlNode section = FindSection(L"RECURRENCESECTION");
    if (!section)
        return;
    // The rule of a task is the first RECURRENCE of the section whose ID text is the task's ID as the store
    // writes it, as the look-up by ID finds it.
    std::unordered_map<std::wstring, std::vector<size_t>> waiting;
    for (size_t i = 0; i < tasks.size(); ++i)
        waiting[FormatIdText(tasks[i].GetId())].push_back(i);
    for (XmlNode node = section.GetFirstChild(); node && !waiting.empty(); node = node.GetNextSibling()) {
        if (node.GetNodeType() != NODE_ELEMENT || node.GetNodeName() != L"RECURRENCE")
            continue;
        auto found = waiting.find(ReadTextAttribute(node, L"ID"));
        if (found == waiting.end())
            continue;
        RecurrenceInfo rule;
        ReadRecurrenceElement(node, rule);
        int plainDaily = rule.IsPlainDaily();
        for (size_t i : found->second) {
            tasks[i].SetHasRecurrence(1);
            tasks[i].SetRecurringDaily(plainDaily);
        }
        waiting.erase(found);
    }
}

// ---- Summaries -----------------------------------------------------------------------------------------------

int DataManager::HasOpenTasks(int categoryId)
{
    XmlNode category = FindCategoryNode(categoryId);
    if (!category)
        return 0;
    EString path;
    path.Format(L".//%s[not(@%s = %d)]", L"TASK", L"STATUS", static_cast<int>(TaskCard::Completed));
    return category.SelectSingleNode(path.c_str()) ? 1 : 0;
}

int DataManager::CountTasks(int categoryId, const FilterInfo& filter)
{
    std::vector<TaskCard> tasks;
    CollectTasks(categoryId, tasks, filter, 1, 1);
    return static_cast<int>(tasks.size());
}

int DataManager::GetTotalEstimation(int categoryId, const FilterInfo& filter)
{
    std::vector<TaskCard> tasks;
    CollectTasks(categoryId, tasks, filter, 1, 1);
    // The sum in tenths is exact, so a whole sum stays as it is and only a real part of an hour rounds up.
    return static_cast<int>(std::ceil(SumEstimations(tasks)));
}

void DataManager::SummariseTasks(int categoryId, const FilterInfo& filter, int& count, double& estimation)
{
    std::vector<TaskCard> tasks;
    CollectTasks(categoryId, tasks, filter, 1, 1);
    count = static_cast<int>(tasks.size());
    estimation = SumEstimations(tasks);
}

double DataManager::SumEstimations(const std::vector<TaskCard>& tasks)
{
    // In tenths, the precision estimations are stored with: a sum of doubles such as 2.1 + 2.2 + 2.7 comes out
    // a hair above 7. The sum is the hours as they are; a task of half an hour is not one hour.
    long long tenths = 0;
    for (const TaskCard& task : tasks)
        tenths += std::llround(task.GetEstimation() * 10.0);
    return static_cast<double>(tenths) / 10.0;
}

// ---- One task ------------------------------------------------------------------------------------------------

void DataManager::GetTaskWithHours(int taskId, TaskCard& task)
{
    GetTask(taskId, task);
    std::vector<TaskCard> one(1, task);
    FillTaskHours(one, GetCurrentDateTime());
    task.SetSpentHours(one[0].GetSpentHours());
    task.SetPlannedHours(one[0].GetPlannedHours());
}

double DataManager::GetMaxRemainingHours(const std::vector<int>& taskIds)
{
    std::vector<TaskCard> tasks(taskIds.size());
    for (size_t i = 0; i < taskIds.size(); ++i)
        GetTask(taskIds[i], tasks[i]);
    FillTaskHours(tasks, GetCurrentDateTime());
    double most = 0;
    for (const TaskCard& task : tasks)
        most = std::max(most, task.GetRemainingHours());
    return most;
}

double DataManager::SumTaskPlanHours(int taskId, int past, double now)
{
    PlanSeconds sum = PlanHoursReader(*this, now).Sum(taskId);
    return Hours(past ? sum.spent : sum.planned);
}

double DataManager::GetSpentHours(int taskId)
{
    return SumTaskPlanHours(taskId, 1, GetCurrentDateTime());
}

double DataManager::GetPlannedHours(int taskId)
{
    return SumTaskPlanHours(taskId, 0, GetCurrentDateTime());
}
