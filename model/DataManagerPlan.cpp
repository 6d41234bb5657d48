// Plan entries: the PLANENTRY elements of the DAY elements under DAILY, and what a change of one does to its task
// and the task's rule.
//
// The day layout itself is in DayLayout.h, on whole minutes and apart from the document; here it runs on the
// days of the document through the day cache (PlanDayCache), which holds the days a layout reaches while it
// runs. A layout pass reads only what it needs (times, the fixed-time flag, and whether the task is there) and
// changes only the times it moves, so it never touches a description or a task it does not move.
#include "model/DataManager.h"

#include <algorithm>
#include <cmath>
#include "core/Log.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "kit/ComError.h"
#include "model/DateHelpers.h"
#include "model/DayLayout.h"
#include "model/PlanDayCache.h"
#include "model/PlanLimits.h"
#include "model/RecurrenceInfo.h"
#include "model/TaskCard.h"
#include "model/TaskPlanEntry.h"
#include "model/StoredTimeText.h"

using day_layout::LayoutEntry;
using day_layout::MinuteOfTime;
using day_layout::TimeOfMinute;
using Slot = PlanDayCache::Slot;

namespace {

// The PLANENTRY before the element in the same DAY; other nodes between entries are passed over.
XmlNode PreviousPlanEntry(const XmlNode& element)
{
    XmlNode node = element.GetPreviousSibling();
    while (node && !PlanDayCache::IsPlanEntryElement(node))
        node = node.GetPreviousSibling();
    return node;
}

int StartMinute(const TimeRange& range)
{
    return MinuteOfTime(range.GetStart());
}

int EndMinute(const TimeRange& range)
{
    return MinuteOfTime(range.GetEnd());
}

// An entry made with a copy of its task, as against the empty copy of entries made by the planning operations
// from a task ID alone.
bool CarriesTaskCopy(const TaskPlanEntry& entry)
{
    return entry.GetTaskId() != 0 && entry.GetTask().GetId() == entry.GetTaskId();
}

void RaiseTaskRemoved(int taskId)
{
    DataManager::RequireElement(XmlNode(), L"TASK", taskId);
}

// Gives the task the status; a task that has it already is not written again.
void SetTaskStatus(DataManager& store, int taskId, int status)
{
    XmlNode element = store.FindTaskNode(taskId);
    DataManager::RequireElement(element, L"TASK", taskId);
    if (store.ReadIntAttribute(element, L"STATUS") == status)
        return;
    TaskCard task;
    store.GetTask(taskId, task);
    task.SetStatus(status);
    store.UpdateTask(task);
}

// Removes the element from its day; the task goes back to new when it has no entry left.
void DeletePlanEntryElement(DataManager& store, const XmlNode& element)
{
    TaskPlanEntry entry;
    store.ReadPlanEntryElement(element, entry);
    element.GetParentNode().RemoveChild(element);
    try {
        store.ResetTaskIfUnplanned(entry.GetTaskId());
    } catch (const ComError&) {
        // The task is gone: there is nothing to reset.
    }
}

// ---- Plan-entry operations on the held days ----------------------------------------------------------------------

enum class Layout { ByOption, Skip };

void RelayoutHeldFrom(DataManager& store, PlanDayCache& held, Slot* slot);

// Places the entry on the date and (by the option on simultaneous entries) lays the day out from it; the task
// becomes in progress and takes the colour of the task copy the entry carries; a recurring entry makes the
// task's rule plain daily.
void AddHeldPlanEntry(DataManager& store, PlanDayCache& held, double date, const TaskPlanEntry& entry,
                      int moveDeadline, int applyRecurrence, Layout layout)
{
    Slot* slot = held.AddEntry(held.HeldDay(date), entry);
    if (layout == Layout::ByOption && !held.AllowsSimultaneous())
        RelayoutHeldFrom(store, held, slot);
    held.ReleaseTask(entry.GetTaskId());
    try {
        store.UpdateTaskStatusFromPlan(entry.GetTaskId(), 0);
        if (CarriesTaskCopy(entry)) {
            TaskCard task = entry.GetTask();
            store.UpdateTaskColor(entry.GetTaskId(), task.GetColor());
        }
    } catch (const ComError&) {
        // The entry is placed; a task that cannot take its status or colour keeps what it had.
    }
    if (applyRecurrence && entry.IsRecurring())
        store.SetDailyRecurrenceFromNode(entry, date, moveDeadline);
}

// Removes the entry from its day; its task goes back to new when it has no entry left.
void DeleteHeldPlanEntry(DataManager& store, PlanDayCache& held, Slot* slot)
{
    held.ReleaseEntry(slot);
    TaskPlanEntry entry;
    store.ReadPlanEntryElement(slot->element, entry);
    // The task's entries are asked for while the element still stands in the document: asked for after its
    // removal, the memory of entries by task would find the element gone and search the whole document. The
    // entries left are those others.
    std::vector<XmlNode> entries = store.SelectTaskPlanNodes(entry.GetTaskId());
    bool unplanned = entries.empty() || (entries.size() == 1 && PlanDayCache::IsSameElement(entries[0], slot->element));
    held.Remove(slot);
    held.ReleaseTask(entry.GetTaskId());
    try {
        if (unplanned)
            SetTaskStatus(store, entry.GetTaskId(), TaskCard::New);
    } catch (const ComError&) {
        // The task is gone: there is nothing to reset.
    }
}

// Moves (or copies under a new ID) the entry to the date and start. Answers the entry's ID.
int MoveHeldPlanEntry(DataManager& store, PlanDayCache& held, Slot* slot, double date, double start, int copy)
{
    held.ReleaseEntry(slot);
    TaskPlanEntry entry;
    if (!store.ReadPlanEntry(slot->element, entry))
        RaiseTaskRemoved(entry.GetTaskId());
    entry.MoveStart(GetTimeOfDay(start));
    if (copy)
        entry.AssignNewId();
    else
        DeleteHeldPlanEntry(store, held, slot);
    AddHeldPlanEntry(store, held, date, entry, 1, 0, Layout::ByOption);
    held.SyncRule(entry);
    return entry.GetId();
}

// One layout pass over a held day of the document, for the walk of DayLayout.h. The next date is where every
// piece that runs past the end of this day goes: the day after this one, fixed when the first piece goes.
class StoreDay {
public:
    using Handle = Slot*;

    StoreDay(DataManager& store, PlanDayCache& held) : m_store(store), m_held(held) {}

    Handle Next(Handle slot) { return slot->next; }
    Handle Previous(Handle slot) { return slot->previous; }
    bool IsFixed(Handle slot) { return m_held.FixedOf(slot) != 0; }

    bool Read(Handle slot, LayoutEntry& entry)
    {
        return m_held.ReadLayout(slot, entry);
    }

    // The times go into the element and its task's rule.
    void Write(Handle slot, const LayoutEntry& entry)
    {
        TaskPlanEntry& written = m_written;
        m_held.Read(slot, written);
        written.MoveStart(TimeOfMinute(entry.start));
        written.SetEnd(TimeOfMinute(entry.end));
        m_held.WriteTimes(slot, written);
        m_held.SyncRule(written);
    }

    // The length kept is the one the element holds, to the second.
    void MoveStart(Handle slot, int start)
    {
        TaskPlanEntry& shifted = m_written;
        m_held.Read(slot, shifted);
        shifted.MoveStart(TimeOfMinute(start));
        m_held.WriteTimes(slot, shifted);
        m_held.SyncRule(shifted);
    }

    void MoveAfter(Handle slot, Handle reference) { m_held.MoveAfter(slot, reference); }
    void NoteApart(Handle slot, Handle next) { m_held.NoteApart(slot, next); }
    long SkipApart(Handle& slot, long most) { return m_held.SkipApart(slot, most); }

    // Only fixed entries can block: with the fixed entries of the day read, they are looked at alone, in order,
    // and only as long as one of them may still start before A ends.
    Handle FindBlockingFixedEntry(const LayoutEntry& a, Handle b)
    {
        const PlanDayCache::Day* day = b->day ? m_held.FixedSlotsOf(b->day) : nullptr;
        if (!day)
            return day_layout::FindBlockingFixedEntry(*this, a, b);
        const std::vector<Slot*>& fixed = day->fixedSlots;
        size_t from = std::lower_bound(fixed.begin(), fixed.end(), b,
                                       [](const Slot* x, const Slot* y) { return x->place < y->place; }) -
                      fixed.begin();
        LayoutEntry candidate;
        for (size_t i = from; i < fixed.size() && day->earliestFixedStart[i] < a.end; ++i) {
            if (Read(fixed[i], candidate) && day_layout::BlocksEntry(a, candidate))
                return fixed[i];
        }
        return nullptr;
    }

    // Whole, with its ID, to the start of the next date.
    void MoveToNextDay(Handle slot)
    {
        double date = NextDate(slot);
        MoveHeldPlanEntry(m_store, m_held, slot, std::floor(date), GetTimeOfDay(date), 0);
    }

    // A piece takes a new plan-entry ID; with none left (or none but those the operation in progress counted on)
    // the entry goes to the next date whole instead, keeping its length.
    bool CanSplit() { return TaskPlanEntry::IdsLeft() > m_store.GetPlanEntryIdsHeld(); }

    // The part of the entry past 23:59 as an entry of its own at the start of the next date; that date is laid
    // out whatever the option on simultaneous entries says.
    void ContinueOnNextDay(Handle slot, int minutes)
    {
        double date = NextDate(slot);
        TaskPlanEntry rest;
        m_held.ReleaseEntry(slot);
        m_store.ReadPlanEntry(slot->element, rest);
        rest.MoveStart(GetTimeOfDay(date));
        rest.AssignNewId();
        rest.SetEnd(rest.GetStart() + TimeOfMinute(minutes));
        // Placed at its final length before its day is laid out, so that it pushes the entries there no
        // further than it reaches.
        AddHeldPlanEntry(m_store, m_held, std::floor(date), rest, 1, 0, Layout::Skip);
        m_store.UpdatePlanEntry(rest, 0);
    }

    void OnUnsettled(Handle slot)
    {
        LogMessage(L"The layout of the day %s did not settle; it stopped.\n",
                   FormatIsoDate(m_store.GetParentDayDate(slot->element)).c_str());
    }

private:
    double NextDate(Handle slot)
    {
        if (m_nextDate == 0)
            m_nextDate = m_store.GetParentDayDate(slot->element) + 1;
        return m_nextDate;
    }

    DataManager& m_store;
    PlanDayCache& m_held;
    double m_nextDate = 0;
    // Read again for every entry moved; kept, as making an entry takes longer than reading one.
    TaskPlanEntry m_written;
};

// Lays the slot's day out from the slot; the days that pushes into are laid out after it, one by one.
void RelayoutHeldFrom(DataManager& store, PlanDayCache& held, Slot* slot)
{
    held.RunLayout(slot, [&](Slot* from) {
        StoreDay day(store, held);
        day_layout::RelayoutDayFrom(day, from);
    });
}

} // namespace

// ---- The held days ---------------------------------------------------------------------------------------------

void DataManager::WithPlanEntryIdsHeld(long long count, const std::function<void()>& body)
{
    struct Hold {
        long long& held;
        long long before;
        ~Hold() { held = before; }
    } hold{m_planEntryIdsHeld, m_planEntryIdsHeld};
    m_planEntryIdsHeld += count;
    body();
}

void DataManager::WithHeldLayout(const std::function<void()>& body)
{
    if (m_dayCache) {
        body();
        return;
    }
    PlanDayCache cache(*this);
    m_dayCache = &cache;
    try {
        body();
    } catch (...) {
        // What was done up to the fault stands, as it would had every step been written at once.
        m_dayCache = nullptr;
        try {
            cache.ReleaseAll();
        } catch (...) {
            // The fault of the body is the one the caller hears; writing back could only fail on a document
            // that is already failing.
        }
        throw;
    }
    m_dayCache = nullptr;
    cache.ReleaseAll();
}

void DataManager::ReleaseHeldTask(int taskId)
{
    if (m_dayCache)
        m_dayCache->ReleaseTask(taskId);
}

// ---- Element forms -------------------------------------------------------------------------------------------

int DataManager::ReadPlanEntry(const XmlNode& element, TaskPlanEntry& entry)
{
    ReadPlanEntryElement(element, entry);
    entry.SetCompleted(0);
    entry.SetRecurring(0);
    entry.SetTask(TaskCard());
    XmlNode taskElement = FindTaskNode(entry.GetTaskId());
    if (!taskElement) {
        entry.SetName(Resource::Translate(L"TaskRemoved").c_str());
        return 0;
    }
    TaskCard task;
    ReadTask(taskElement, task);
    entry.SetName(task.GetName().c_str());
    entry.SetCompleted(task.IsCompleted());
    if (XmlNode recurrence = FindRecurrenceNode(entry.GetTaskId())) {
        RecurrenceInfo rule;
        ReadRecurrenceElement(recurrence, rule);
        int plainDaily = rule.IsPlainDaily();
        entry.SetRecurring(plainDaily);
        task.SetHasRecurrence(1);
        task.SetRecurringDaily(plainDaily);
        entry.SetCompleted(FindCompletedPlanNode(recurrence, entry.GetId()) ? 1 : 0);
    }
    entry.SetTask(task);
    return 1;
}

void DataManager::WritePlanEntry(const XmlNode& element, const TaskPlanEntry& entry)
{
    if (EndMinute(entry) >= StartMinute(entry)) {
        WritePlanEntryElement(element, entry);
        return;
    }
    // Stored as it will be read back: an end before the start is the start.
    TaskPlanEntry stored(entry);
    stored.SetEnd(stored.GetStart());
    WritePlanEntryElement(element, stored);
}

// ---- Reading -------------------------------------------------------------------------------------------------

void DataManager::GetPlanEntry(int entryId, TaskPlanEntry& entry)
{
    XmlNode element = FindPlanEntryNode(entryId);
    RequireElement(element, L"PLANENTRY", entryId);
    ReadPlanEntry(element, entry);
}

void DataManager::GetPlanEntries(double date, std::vector<TaskPlanEntry>& entries)
{
    entries.clear();
    ReadDayPlanEntries(GetOrCreatePlanDay(date), entries);
}

void DataManager::ReadDayPlanEntries(const XmlNode& day, std::vector<TaskPlanEntry>& entries)
{
    for (XmlNode node = day.GetFirstChild(); node;) {
        XmlNode next = node.GetNextSibling();
        if (PlanDayCache::IsPlanEntryElement(node)) {
            TaskPlanEntry entry;
            if (ReadPlanEntry(node, entry))
                entries.push_back(entry);
            else
                day.RemoveChild(node);
        }
        node = next;
    }
}

double DataManager::GetNextFreeStartTime(double date, int entryId, double length)
{
    std::vector<TaskPlanEntry> entries;
    GetPlanEntries(date, entries);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TaskPlanEntry& a, const TaskPlanEntry& b) { return a.StartsBefore(b); });
    if (entryId > 0) {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].GetId() != entryId)
                continue;
            if (i > 0)
                return entries[i - 1].GetEnd();
            double start = entries[0].GetStart();
            if (entries[0].IsFixedTime())
                start = std::max(0.0, start - length);
            return start;
        }
    }
    if (!entries.empty())
        return entries.back().GetEnd();
    if (std::floor(date) == std::floor(GetCurrentDateTime()))
        return GetCurrentTimeOfDay();
    return GetDayBeginTime();
}

int DataManager::GetPreviousPlanEntryId(int entryId)
{
    XmlNode element = FindPlanEntryNode(entryId);
    if (!element)
        return 0;
    XmlNode previous = PreviousPlanEntry(element);
    return previous ? ReadIntAttribute(previous, L"ID") : 0;
}

double DataManager::GetLastPlanDate(int taskId)
{
    return GetExtremePlanDateWhere(taskId, 1);
}

double DataManager::GetExtremePlanDateWhere(int taskId, int latest)
{
    return GetExtremePlanDate(SelectTaskPlanNodes(taskId), latest);
}

double DataManager::GetExtremePlanDate(const std::vector<XmlNode>& entries, int latest)
{
    double extreme = 0;
    for (const XmlNode& entry : entries) {
        double date = GetParentDayDate(entry);
        if (date == 0)
            continue;
        if (extreme == 0 || (latest ? date > extreme : date < extreme))
            extreme = date;
    }
    return extreme;
}

double DataManager::GetDayBeginTime()
{
    return ReadStoredTime(Options::GetDayBegin().c_str());
}

// ---- Changing ------------------------------------------------------------------------------------------------

void DataManager::AddPlanEntry(double date, const TaskPlanEntry& entry, int moveDeadline, int applyRecurrence)
{
    plan_limits::RequireRecordId(plan_limits::IdKind::PlanEntry, entry.GetId());
    WithHeldLayout(
        [&] { AddHeldPlanEntry(*this, *m_dayCache, date, entry, moveDeadline, applyRecurrence, Layout::ByOption); });
}

void DataManager::UpdatePlanEntry(const TaskPlanEntry& entry, int skipLayout)
{
    WithHeldLayout([&] {
        XmlNode element = FindPlanEntryNode(entry.GetId());
        RequireElement(element, L"PLANENTRY", entry.GetId());
        double dayDate = GetParentDayDate(element);
        int taskId = entry.GetTaskId();
        RequireElement(FindTaskNode(taskId), L"TASK", taskId);
        PlanDayCache& held = *m_dayCache;
        Slot* slot = held.SlotOf(element);
        held.ReleaseTask(taskId);
        held.ReleaseEntry(slot);
        RecurrenceInfo rule;
        int hasRule = 0;
        if (XmlNode recurrence = FindRecurrenceNode(taskId)) {
            ReadRecurrence(recurrence, rule);
            hasRule = 1;
        }
        if (hasRule) {
            // The rule in hand follows the stored one, so that making it plain daily below keeps the new times.
            rule.MoveStart(entry.GetStart());
            rule.SetEnd(entry.GetEnd());
            SetRecurrence(rule, 0);
        }
        WritePlanEntry(element, entry);
        held.Forget(slot);
        if (CarriesTaskCopy(entry)) {
            TaskCard task = entry.GetTask();
            UpdateTaskColor(taskId, task.GetColor());
        }
        held.Reposition(slot);
        if (!skipLayout)
            RelayoutHeldFrom(*this, held, slot);
        held.ReleaseTask(taskId);

        if (hasRule && rule.IsPlainDaily() && !entry.IsRecurring()) {
            DeletePlainDailyRecurrence(taskId);
            // Without its rule the task is an ordinary one again: its completion is its status.
            hasRule = 0;
        }
        if (entry.IsRecurring()) {
            if (hasRule && !rule.IsPlainDaily()) {
                rule.ResetToPlainDaily();
                SetRecurrence(rule, 0);
            } else if (!hasRule) {
                SetDailyRecurrenceFromNode(entry, dayDate, 1);
            }
            GetRecurrence(taskId, rule);
        }
        if (hasRule || entry.IsRecurring()) {
            if (entry.IsCompleted()) {
                AddCompletedPlan(taskId, entry.GetId());
                try {
                    TaskCard task;
                    GetTask(taskId, task);
                    task.SetDeadline(rule.GetNextOccurrence(dayDate + 1));
                    UpdateTask(task);
                } catch (const ComError&) {
                    // The occurrence is marked done; the deadline stays.
                }
            } else {
                RemoveCompletedPlan(taskId, entry.GetId());
            }
        } else {
            try {
                UpdateTaskStatusFromPlan(taskId, entry.IsCompleted());
            } catch (const ComError&) {
                // The entry is written; a task that cannot take the status keeps the one it had.
            }
        }
    });
}

void DataManager::DeletePlanEntry(int entryId)
{
    if (XmlNode element = FindPlanEntryNode(entryId))
        DeletePlanEntryElement(*this, element);
}

void DataManager::DeletePlanEntries(const std::vector<int>& entryIds)
{
    for (int id : entryIds)
        DeletePlanEntry(id);
}

int DataManager::MovePlanEntry(double date, double start, int entryId, int copy)
{
    XmlNode element = FindPlanEntryNode(entryId);
    RequireElement(element, L"PLANENTRY", entryId);
    if (copy)
        plan_limits::RequireNewIds(plan_limits::IdKind::PlanEntry, 1);
    int placed = 0;
    WithHeldLayout([&] { placed = MoveHeldPlanEntry(*this, *m_dayCache, m_dayCache->SlotOf(element), date, start, copy); });
    return placed;
}

void DataManager::MovePlanEntries(double date, double start, const std::vector<int>& entryIds, int copy)
{
    long long copies = copy ? static_cast<long long>(entryIds.size()) : 0;
    plan_limits::RequireNewIds(plan_limits::IdKind::PlanEntry, copies);
    WithPlanEntryIdsHeld(copies, [&] {
        for (int id : entryIds) {
            int placed = MovePlanEntry(date, start, id, copy);
            XmlNode element = FindPlanEntryNode(placed);
            RequireElement(element, L"PLANENTRY", placed);
            TaskPlanEntry entry;
            ReadPlanEntryElement(element, entry);
            start = entry.GetEnd();
        }
    });
}

void DataManager::ProlongPrevious(int entryId, int expectedPreviousId)
{
    if (expectedPreviousId <= 0)
        return;
    XmlNode element = FindPlanEntryNode(entryId);
    if (!element)
        return;
    XmlNode previous = PreviousPlanEntry(element);
    if (!previous || ReadIntAttribute(previous, L"ID") != expectedPreviousId)
        return;
    TaskPlanEntry entry, earlier;
    ReadPlanEntryElement(element, entry);
    if (!ReadPlanEntry(previous, earlier))
        return;
    if (StartMinute(entry) <= StartMinute(earlier))
        return;
    earlier.SetEnd(entry.GetStart());
    UpdatePlanEntry(earlier, 0);
}

// ---- Parts ---------------------------------------------------------------------------------------------------

XmlNode DataManager::CreatePlanEntryNode(const XmlNode& day, const TaskPlanEntry& entry)
{
    XmlNode element;
    WithHeldLayout([&] { element = m_dayCache->AddEntry(m_dayCache->DayOfNode(day), entry)->element; });
    return element;
}

void DataManager::InsertPlanEntryOrdered(const XmlNode& day, const XmlNode& element, const TaskPlanEntry& entry)
{
    WithHeldLayout([&] {
        PlanDayCache& held = *m_dayCache;
        held.InsertOrdered(held.DayOfNode(day), held.NewSlot(element), StartMinute(entry));
    });
}

void DataManager::RepositionPlanEntry(const XmlNode& element)
{
    WithHeldLayout([&] { m_dayCache->Reposition(m_dayCache->SlotOf(element)); });
}

void DataManager::RelayoutDayFrom(const XmlNode& element)
{
    if (!element)
        return;
    WithHeldLayout([&] { RelayoutHeldFrom(*this, *m_dayCache, m_dayCache->SlotOf(element)); });
}

void DataManager::SyncRecurrenceTimes(const TaskPlanEntry& entry)
{
    if (m_dayCache) {
        m_dayCache->SyncRule(entry);
        return;
    }
    if (XmlNode recurrence = FindRecurrenceNode(entry.GetTaskId()))
        PlanDayCache::WriteRuleTimes(*this, recurrence, entry.GetStart(), entry.GetEnd());
}

void DataManager::SetDailyRecurrenceFromNode(const TaskPlanEntry& entry, double date, int moveDeadline)
{
    RecurrenceInfo existing;
    int hadRule = GetRecurrence(entry.GetTaskId(), existing);
    double startDate = std::floor(date);
    if (hadRule)
        startDate = existing.GetStartDate();
    else if (startDate == 0)
        startDate = std::floor(GetCurrentDateTime());
    SetDailyRecurrenceFromEntry(entry, startDate, moveDeadline);
}

void DataManager::SetDailyRecurrenceFromEntry(const TaskPlanEntry& entry, double startDate, int moveDeadline)
{
    RecurrenceInfo rule;
    rule.SetId(entry.GetTaskId());
    rule.SetStartDate(startDate);
    rule.SetEndType(RecurrenceInfo::NoEnd);
    rule.MoveStart(entry.GetStart());
    rule.SetEnd(entry.GetEnd());
    rule.SetPatternPeriod(RecurrenceInfo::Daily);
    rule.SetEveryDayIndex(0);
    rule.SetDayWorkDay(RecurrenceInfo::EveryDay);
    rule.SetFixedTime(entry.IsFixedTime());
    SetRecurrence(rule, moveDeadline);
}

void DataManager::UpdateTaskStatusFromPlan(int taskId, int completed)
{
    SetTaskStatus(*this, taskId, completed ? TaskCard::Completed : TaskCard::InProgress);
}

void DataManager::UpdateTaskColor(int taskId, int color)
{
    XmlNode task = FindTaskNode(taskId);
    RequireElement(task, L"TASK", taskId);
    WriteColorAttribute(task, L"COLORDEF", color);
}

void DataManager::ResetTaskIfUnplanned(int taskId)
{
    if (SelectTaskPlanNodes(taskId).empty())
        SetTaskStatus(*this, taskId, TaskCard::New);
}
