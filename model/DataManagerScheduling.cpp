// Scheduling tasks into a day, arranging deadlines, carrying unfinished entries over, the calendar's date range,
// original estimations, working days and holidays, and the plan entries of a day's recurrence rules.
//
// Lengths are worked out in whole minutes, the precision the document stores times in, so that a chain of
// entries lands on the minutes the user expects (1:00, 2:00, ...) and never on a second before them.
#include "model/DataManager.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_set>
#include "core/Options.h"
#include "kit/ComError.h"
#include "model/CalendarMath.h"
#include "model/Category.h"
#include "model/DateHelpers.h"
#include "model/DayLayout.h"
#include "model/FilterInfo.h"
#include "model/HolidayCalendar.h"
#include "model/IdCounter.h"
#include "model/PlanLimits.h"
#include "model/RecurrenceInfo.h"
#include "model/RecurrenceScan.h"
#include "model/TaskCard.h"
#include "model/TaskPlanEntry.h"

namespace {

using day_layout::kLastMinute;
using day_layout::MinuteOfTime;
using day_layout::TimeOfMinute;

const double kDaysShown = 42;

// Hours as whole minutes; a length below 0 is none.
long long MinutesOf(double hours)
{
    if (!(hours > 0))
        return 0;
    return std::llround(hours * 60.0);
}

long long WholeDay(double date)
{
    return static_cast<long long>(std::floor(date));
}

HolidayCalendar DocumentCalendar(DataManager& store)
{
    std::vector<double> dates;
    store.GetHolidays(dates);
    return HolidayCalendar(dates, Options::GetIsAutoSatSun() != 0);
}

long long SkipNonWorkingDaysIn(const HolidayCalendar& calendar, long long base, long long day)
{
    // n grows towards the number of non-working days between base and day + n. It only grows while it adds
    // days, and working days always come again (the listed dates are finite), so it settles; the bound only
    // keeps a fault from hanging the program.
    long long n = 0;
    for (int round = 0; round < 100000; ++round) {
        long long count = calendar.CountHolidays(base, day + n);
        if (count == n)
            break;
        n = count;
    }
    return day + n;
}

// The hours a task is scheduled for: its remaining hours held between the bounds (minHours wins when larger).
double ScheduledHours(const TaskCard& task, double minHours, double maxHours)
{
    double hours = task.GetRemainingHours();
    if (maxHours < hours)
        hours = maxHours;
    if (minHours > hours)
        hours = minHours;
    return hours;
}

// One piece of a scheduled task: an entry with a copy of the task, added as the user would add it.
void AddScheduledPiece(DataManager& store, double date, const TaskCard& task, long long from, long long to)
{
    TaskPlanEntry entry(task.GetId(), TimeOfMinute(from), TimeOfMinute(to), L"", task.GetName().c_str(), 0, 0);
    entry.SetTask(task);
    store.AddPlanEntry(date, entry, 1, 1);
}

} // namespace

// ---- Scheduling ----------------------------------------------------------------------------------------------

void DataManager::ScheduleTasks(double date, double start, const std::vector<int>& taskIds, double minHours,
                                double maxHours)
{
    double day = std::floor(date);
    long long from = MinuteOfTime(start);
    // Every piece takes a plan-entry ID, and all of them must be left before the first piece is placed. No task
    // takes more hours than the larger bound, which tells how many pieces they can make at most; only when fewer
    // IDs are left than that are the pieces counted as they will be made (up to a task that is not there, where
    // the scheduling stops).
    double longest = std::max(minHours, maxHours);
    double most = static_cast<double>(taskIds.size()) * (2.0 + (longest > 0 ? longest * 60.0 / kLastMinute : 0.0));
    long long held = most < static_cast<double>(IdCounter::kLastId) ? static_cast<long long>(most) : IdCounter::kLastId;
    if (most >= static_cast<double>(TaskPlanEntry::IdsLeft())) {
        long long pieces = 0, at = from;
        for (int taskId : taskIds) {
            TaskCard task;
            try {
                GetTaskWithHours(taskId, task);
            } catch (const ComError&) {
                break;
            }
            long long end = at + MinutesOf(ScheduledHours(task, minHours, maxHours));
            for (; end > kLastMinute; end -= kLastMinute)
                ++pieces;
            ++pieces;
            at = end;
        }
        plan_limits::RequireNewIds(plan_limits::IdKind::PlanEntry, pieces);
        held = pieces;
    }
    WithPlanEntryIdsHeld(held, [&] {
        for (int taskId : taskIds) {
            TaskCard task;
            GetTaskWithHours(taskId, task);
            long long end = from + MinutesOf(ScheduledHours(task, minHours, maxHours));
            // A task longer than what is left of the day ends at 23:59 and goes on from 0:00 of the next date;
            // the next task then starts there.
            while (end > kLastMinute) {
                AddScheduledPiece(*this, day, task, from, kLastMinute);
                end -= kLastMinute;
                day += 1;
                from = 0;
            }
            AddScheduledPiece(*this, day, task, from, end);
            from = end;
        }
    });
}

// ---- Deadlines -----------------------------------------------------------------------------------------------

bool DataManager::CompareTasksForDeadlines(const TaskCard& a, const TaskCard& b)
{
    double deadlineA = a.GetDeadline(), deadlineB = b.GetDeadline();
    if (deadlineA != deadlineB)
        return deadlineA < deadlineB;
    if (a.GetImportance() != b.GetImportance())
        return a.GetImportance() < b.GetImportance();
    return a.GetId() < b.GetId();
}

void DataManager::ArrangeDeadlines(int categoryId, int statusFilter, double startDate, double hoursPerDay)
{
    if (!(hoursPerDay > 0)) {
        EString text;
        text.Format(L"Deadlines cannot be arranged for %g hours a working day: give more than 0 hours.",
                    hoursPerDay);
        throw ComError(E_INVALIDARG, text);
    }
    std::vector<TaskCard> tasks;
    GetTasksByStatus(categoryId, tasks, statusFilter, 1, 1);
    // The order of CompareTasksForDeadlines, worked out on the keys side by side: the cards are records with
    // texts, spread over memory, and moving or even visiting them for every comparison costs more than the rest
    // of the arrangement. The place last keeps tasks that compare equal in list order, as a stable sort would.
    struct Key {
        double deadline;
        int importance;
        int id;
        size_t place;
        bool operator<(const Key& other) const
        {
            if (deadline != other.deadline)
                return deadline < other.deadline;
            if (importance != other.importance)
                return importance < other.importance;
            if (id != other.id)
                return id < other.id;
            return place < other.place;
        }
    };
    std::vector<Key> order;
    order.reserve(tasks.size());
    for (size_t i = 0; i < tasks.size(); ++i)
        order.push_back({tasks[i].GetDeadline(), tasks[i].GetImportance(), tasks[i].GetId(), i});
    std::sort(order.begin(), order.end());

    // The task list's memory serves only plans whose categories each have an ID of their own: in those, a
    // category made open for one task is known open for the next.
    std::unordered_set<std::wstring> reopened;
    std::unordered_set<std::wstring>* known = m_taskList.GetAllTasks() ? &reopened : nullptr;
    HolidayCalendar calendar = DocumentCalendar(*this);
    long long base = WholeDay(startDate);
    double sum = 0;
    for (const Key& key : order) {
        TaskCard& task = tasks[key.place];
        if (task.IsCompleted())
            continue;
        sum += task.GetRemainingHours();
        // A sum of exactly k days of work is done on day k - 1. Work that takes no time is due on the first
        // day, not the day before it.
        long long day = base + static_cast<long long>(std::floor(sum / hoursPerDay - 1e-7));
        if (day < base)
            day = base;
        task.SetDeadline(static_cast<double>(SkipNonWorkingDaysIn(calendar, base, day)));
        // The card was read from the document just now and only its deadline changed: writing the card whole
        // would read every other attribute back to find it unchanged.
        XmlNode element = FindTaskNode(task.GetId());
        RequireElement(element, L"TASK", task.GetId());
        WriteTaskDeadline(element, task, known);
    }
}

double DataManager::SkipNonWorkingDays(double base, double day)
{
    return static_cast<double>(SkipNonWorkingDaysIn(DocumentCalendar(*this), WholeDay(base), WholeDay(day)));
}

int DataManager::CountNonWorkingDays(double first, double last)
{
    return static_cast<int>(DocumentCalendar(*this).CountHolidays(WholeDay(first), WholeDay(last)));
}

// ---- Carrying over -------------------------------------------------------------------------------------------

double DataManager::CarryOverUnfinished(double date)
{
    double day = std::floor(date);
    std::vector<TaskPlanEntry> entries;
    GetPlanEntries(day, entries);

    HolidayCalendar calendar = DocumentCalendar(*this);
    long long next = WholeDay(day) + 1;
    while (calendar.IsHoliday(next))
        ++next;

    // Each entry carried takes a plan-entry ID, and all of them must be left before the first is placed (counted
    // only when the day holds more entries than IDs are left).
    auto isCarried = [&](const TaskPlanEntry& entry, const std::set<int>& done) {
        return !entry.IsCompleted() && !IsEntryOfRecurringTask(entry) && !done.count(entry.GetTaskId());
    };
    long long held = static_cast<long long>(entries.size());
    if (entries.size() > static_cast<size_t>(TaskPlanEntry::IdsLeft())) {
        std::set<int> counted;
        for (const TaskPlanEntry& entry : entries) {
            if (isCarried(entry, counted))
                counted.insert(entry.GetTaskId());
        }
        held = static_cast<long long>(counted.size());
        plan_limits::RequireNewIds(plan_limits::IdKind::PlanEntry, held);
    }

    // All carried entries go to the same day: it and the days it pushes into are held in memory until the
    // last one is placed.
    std::set<int> carried;
    double dayBegin = -1;
    WithPlanEntryIdsHeld(held, [&] {
        WithHeldLayout([&] {
            for (const TaskPlanEntry& entry : entries) {
                if (!isCarried(entry, carried))
                    continue;
                if (dayBegin < 0)
                    dayBegin = GetDayBeginTime();
                CarryOverEntryAt(entry, static_cast<double>(next), dayBegin);
                carried.insert(entry.GetTaskId());
            }
        });
    });
    return static_cast<double>(next);
}

void DataManager::CarryOverEntry(const TaskPlanEntry& entry, double date)
{
    CarryOverEntryAt(entry, date, GetDayBeginTime());
}

void DataManager::CarryOverEntryAt(const TaskPlanEntry& entry, double date, double dayBegin)
{
    // The task's hours count its entries where the entries carried before it have pushed them.
    ReleaseHeldTask(entry.GetTaskId());
    TaskCard task;
    GetTaskWithHours(entry.GetTaskId(), task);
    double hours = task.GetRemainingHours();
    if (hours <= 0.09 || hours > 2)
        hours = entry.GetDurationHours();
    long long begin = MinuteOfTime(dayBegin);
    long long end = std::min<long long>(begin + MinutesOf(hours), kLastMinute);
    TaskPlanEntry carried(entry.GetTaskId(), TimeOfMinute(begin), TimeOfMinute(end), entry.GetDescription().c_str(),
                          entry.GetName().c_str(), 0, 0);
    AddPlanEntry(date, carried, 1, 1);
}

int DataManager::IsEntryOfRecurringTask(const TaskPlanEntry& entry)
{
    return HasRecurrence(entry.GetTaskId());
}

// ---- The calendar's range ------------------------------------------------------------------------------------

void DataManager::GetTimelineRange(int categoryId, const FilterInfo& filter, double& start, double& end)
{
    std::vector<TaskCard> tasks;
    CollectTasks(categoryId, tasks, filter, 1, 1);
    std::vector<int> taskIds;
    taskIds.reserve(tasks.size());
    for (const TaskCard& task : tasks)
        taskIds.push_back(task.GetId());
    std::vector<XmlNode> entries = SelectCategoryPlanEntries(taskIds);

    double first = std::floor(GetCurrentDateTime());
    double earliestPlan = GetEarliestPlanDate(entries);
    if (earliestPlan != 0)
        first = earliestPlan;
    double earliestDeadline = GetEarliestDeadline(tasks);
    if (earliestDeadline > 0 && earliestDeadline < first)
        first = earliestDeadline;
    double last = first + kDaysShown;
    last = std::max(last, GetLatestDeadline(tasks));
    last = std::max(last, GetLatestPlanDate(entries));
    if (categoryId > 0)
        WidenRangeByCategoryDeadline(categoryId, first, last);
    start = first;
    end = last;
}

std::vector<XmlNode> DataManager::SelectCategoryPlanEntries(const std::vector<int>& taskIds)
{
    std::vector<XmlNode> entries;
    std::set<int> seen;
    for (int taskId : taskIds) {
        if (!seen.insert(taskId).second)
            continue;
        std::vector<XmlNode> own = SelectTaskPlanNodes(taskId);
        entries.insert(entries.end(), own.begin(), own.end());
    }
    return entries;
}

double DataManager::GetEarliestDeadline(const std::vector<TaskCard>& tasks)
{
    double earliest = 0;
    for (const TaskCard& task : tasks) {
        double deadline = task.GetDeadline();
        if (earliest == 0 || deadline < earliest)
            earliest = deadline;
    }
    return earliest;
}

double DataManager::GetLatestDeadline(const std::vector<TaskCard>& tasks)
{
    double latest = 0;
    for (const TaskCard& task : tasks)
        latest = std::max(latest, task.GetDeadline());
    return latest;
}

void DataManager::WidenRangeByCategoryDeadline(int categoryId, double& start, double& end)
{
    try {
        Category category;
        GetCategory(categoryId, category);
        double deadline = category.GetDeadline();
        start = std::min(start, deadline);
        end = std::max(end, deadline);
    } catch (const ComError&) {
        // The range of the tasks stands on its own.
    }
}

// ---- Original estimations ------------------------------------------------------------------------------------

void DataManager::ResetOriginalEstimations(int categoryId)
{
    std::vector<TaskCard> tasks;
    CollectTasks(categoryId, tasks, FilterInfo(), 1, 1);
    for (TaskCard& task : tasks) {
        task.SetOriginalEstimation(task.GetEstimation());
        UpdateTask(task);
    }
}

void DataManager::ResetOriginalEstimation(int taskId)
{
    TaskCard task;
    GetTask(taskId, task);
    task.SetOriginalEstimation(task.GetEstimation());
    UpdateTask(task);
}

// ---- Working days and holidays -------------------------------------------------------------------------------

int DataManager::IsNonWorkingDay(double date)
{
    std::vector<double> dates;
    GetHolidays(dates);
    Holidays holidays;
    holidays.SetDates(dates);
    return holidays.IsHoliday(std::floor(date)) ? 1 : 0;
}

void DataManager::ToggleHoliday(double date)
{
    double day = std::floor(date);
    if (XmlNode listed = FindHolidayNode(day)) {
        // A day listed more than once is taken off the list altogether, so that the toggle always frees it.
        do {
            listed.GetParentNode().RemoveChild(listed);
        } while ((listed = FindHolidayNode(day)));
        return;
    }
    WriteHolidayElement(AppendElement(GetHolidaysSection(), L"HOLIDAY"), day);
}

XmlNode DataManager::FindHolidayNode(double day)
{
    for (XmlNode node = GetHolidaysSection().GetFirstChild(); node; node = node.GetNextSibling()) {
        if (node.GetNodeType() == NODE_ELEMENT && node.GetNodeName() == L"HOLIDAY" &&
            ReadHolidayElement(node) == day)
            return node;
    }
    return XmlNode();
}

// ---- Recurrence instances ------------------------------------------------------------------------------------

void DataManager::GetRecurrenceInstances(double date, std::vector<TaskPlanEntry>& instances)
{
    instances.clear();
    // The rules are read (and a rule that cannot be read raises) whatever the date.
    long long day = 0;
    bool isDay = CalendarMath::ToDay(date, day);
    // Every rule is tested against the same weekend and week settings: they are read once, not once a rule.
    RecurrenceScan::Settings settings = RecurrenceScan::Settings::Current();
    std::vector<RecurrenceInfo> rules;
    auto keepOccurring = [&](const RecurrenceInfo& rule) {
        if (isDay && RecurrenceScan(rule, settings).OccursOn(day))
            rules.push_back(rule);
    };
    if (!m_rules.VisitRules(keepOccurring)) {
        std::vector<RecurrenceInfo> all;
        GetRecurrences(all);
        for (const RecurrenceInfo& rule : all)
            keepOccurring(rule);
    }
    for (const RecurrenceInfo& rule : rules) {
        // A rule left behind by a task that is gone makes no entry.
        XmlNode task = FindTaskNode(rule.GetId());
        if (!task)
            continue;
        instances.push_back(TaskPlanEntry(rule.GetId(), rule.GetStart(), rule.GetEnd(), L"",
                                          ReadTextAttribute(task, L"NAME").c_str(), rule.IsFixedTime(),
                                          rule.IsPlainDaily()));
    }
}

void DataManager::MaterializeRecurrences(double date)
{
    double day = std::floor(date);
    std::vector<TaskPlanEntry> instances;
    GetRecurrenceInstances(day, instances);
    if (instances.empty())
        return;
    std::vector<TaskPlanEntry> entries;
    GetPlanEntries(day, entries);
    // The occurrences took their IDs when they were made: one made when none was left (ID 0) is refused before
    // any is placed. Only then are the day's entries searched for the occurrences that will be placed.
    auto withoutId = [](const TaskPlanEntry& instance) { return instance.GetId() == 0; };
    if (std::any_of(instances.begin(), instances.end(), withoutId)) {
        std::set<int> placed;
        for (const TaskPlanEntry& instance : instances) {
            if (!HasEntryOfTask(entries, instance.GetTaskId()) && placed.insert(instance.GetTaskId()).second)
                plan_limits::RequireRecordId(plan_limits::IdKind::PlanEntry, instance.GetId());
        }
    }
    // Every occurrence goes to the same day: it and the days it pushes into are held in memory until the last
    // one is placed.
    WithHeldLayout([&] {
        for (const TaskPlanEntry& instance : instances) {
            // The day's occurrence of a rule is there once the day holds an entry of its task, wherever the
            // layout or the user put it.
            if (HasEntryOfTask(entries, instance.GetTaskId()))
                continue;
            // The rule as the layout so far has left it.
            ReleaseHeldTask(instance.GetTaskId());
            int dayFilter = RecurrenceInfo::EveryDay;
            if (XmlNode recurrence = FindRecurrenceNode(instance.GetTaskId())) {
                RecurrenceInfo rule;
                ReadRecurrenceElement(recurrence, rule);
                dayFilter = rule.GetDayWorkDay();
            }
            AddPlanEntry(day, instance, 0, 1);
            // Adding a recurring entry writes the rule back as every day; a rule of working days only stays one.
            if (instance.IsRecurring() && dayFilter != RecurrenceInfo::EveryDay) {
                ReleaseHeldTask(instance.GetTaskId());
                if (XmlNode recurrence = FindRecurrenceNode(instance.GetTaskId())) {
                    RecurrenceInfo rule;
                    ReadRecurrenceElement(recurrence, rule);
                    rule.SetDayWorkDay(dayFilter);
                    WriteRecurrence(recurrence, rule);
                }
            }
            entries.push_back(instance);
        }
    });
}

int DataManager::HasEntryOfTask(const std::vector<TaskPlanEntry>& entries, int taskId)
{
    for (const TaskPlanEntry& entry : entries) {
        if (entry.GetTaskId() == taskId)
            return 1;
    }
    return 0;
}
