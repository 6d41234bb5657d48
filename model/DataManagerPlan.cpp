// Plan entries and the day layout: the PLANENTRY elements of the DAY elements under DAILY.
//
// The layout works on whole minutes, the precision the document stores times in: every comparison and every
// length is taken in minutes of the times as they stand in the elements, so a sum of fractions of a day can
// never leave a sliver of a second that would split an entry into a piece of no length.
//
// A layout pass reads only what it needs (times, the fixed-time flag, and whether the task is there) and
// writes back only the times it changes, so it never touches a description or a task it does not move.
#include "model/DataManager.h"

#include <algorithm>
#include <cmath>
#include "core/Log.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "core/TimeParser.h"
#include "kit/ComError.h"
#include "model/DateHelpers.h"
#include "model/RecurrenceInfo.h"
#include "model/TaskCard.h"
#include "model/TaskPlanEntry.h"

namespace {

const int kLastMinute = 23 * 60 + 59;

bool IsPlanEntryElement(const XmlNode& node)
{
    return node && node.GetNodeType() == NODE_ELEMENT && node.GetNodeName() == L"PLANENTRY";
}

// The neighbouring PLANENTRY in the same DAY; other nodes between entries are passed over.
XmlNode NextPlanEntry(const XmlNode& element)
{
    XmlNode node = element.GetNextSibling();
    while (node && !IsPlanEntryElement(node))
        node = node.GetNextSibling();
    return node;
}

XmlNode PreviousPlanEntry(const XmlNode& element)
{
    XmlNode node = element.GetPreviousSibling();
    while (node && !IsPlanEntryElement(node))
        node = node.GetPreviousSibling();
    return node;
}

// The minute of the day a time falls in (seconds are cut, as in the stored "%H:%M" text).
int MinuteOf(double time)
{
    return static_cast<int>(std::floor(GetTimeOfDay(time) * 1440.0 + 1e-6));
}

double TimeOfMinute(int minute)
{
    return minute / 1440.0;
}

int StartMinute(const TimeRange& range)
{
    return MinuteOf(range.GetStart());
}

int EndMinute(const TimeRange& range)
{
    return MinuteOf(range.GetEnd());
}

// A overlaps B when B starts before A ends.
bool Overlaps(const TimeRange& a, const TimeRange& b)
{
    return StartMinute(b) < EndMinute(a);
}

// The parts of an entry the layout needs. Answers whether the entry can be read, that is whether its task is
// there; an attribute that is not a number raises.
bool ReadForLayout(DataManager& store, const XmlNode& element, TaskPlanEntry& entry)
{
    entry = TaskPlanEntry();
    entry.SetTaskId(store.ReadIntAttribute(element, L"TASKID"));
    entry.SetFixedTime(store.ReadIntAttribute(element, L"FIXEDTIME"));
    entry.SetStartText(store.ReadTextAttribute(element, L"STARTTIME").c_str());
    entry.SetEndText(store.ReadTextAttribute(element, L"ENDTIME").c_str());
    return static_cast<bool>(store.FindTaskNode(entry.GetTaskId()));
}

void WriteTimes(DataManager& store, const XmlNode& element, const TaskPlanEntry& entry)
{
    store.WriteTextAttribute(element, L"STARTTIME", entry.GetStartIsoText().c_str());
    store.WriteTextAttribute(element, L"ENDTIME", entry.GetEndIsoText().c_str());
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

enum class DayLayout { ByOption, Skip };

void AddPlanEntryTo(DataManager& store, double date, const TaskPlanEntry& entry, int moveDeadline,
                    int applyRecurrence, DayLayout layout)
{
    XmlNode element = store.CreatePlanEntryNode(store.GetOrCreatePlanDay(date), entry);
    if (layout == DayLayout::ByOption && Options::GetAllowSimultaneous() != 1)
        store.RelayoutDayFrom(element);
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
        store.SetDailyRecurrenceFromEntry(entry, date, moveDeadline);
}

// Moves (or copies under a new ID) the entry of the element to the date and start. Answers the entry's ID.
int MovePlanEntryElement(DataManager& store, const XmlNode& element, double date, double start, int copy)
{
    TaskPlanEntry entry;
    if (!store.ReadPlanEntry(element, entry))
        RaiseTaskRemoved(entry.GetTaskId());
    entry.MoveStart(GetTimeOfDay(start));
    if (copy)
        entry.AssignNewId();
    else
        DeletePlanEntryElement(store, element);
    AddPlanEntryTo(store, date, entry, 1, 0, DayLayout::ByOption);
    store.SyncRecurrenceTimes(entry);
    return entry.GetId();
}

// ---- Day layout ----------------------------------------------------------------------------------------------

// One layout pass over a day. The next date is where every piece that runs past the end of this day goes.
class DayLayoutPass {
public:
    explicit DayLayoutPass(DataManager& store) : m_store(store) {}

    // Cuts X so that it ends where Y starts, when X overlaps Y; X first moves to Y's start when Y starts
    // before it.
    void TrimEntryBefore(const XmlNode& x, const XmlNode& y)
    {
        TaskPlanEntry first, second;
        if (!ReadForLayout(m_store, x, first) || !ReadForLayout(m_store, y, second))
            return;
        if (!Overlaps(first, second))
            return;
        if (StartMinute(second) < StartMinute(first))
            first.MoveStart(second.GetStart());
        first.SetEnd(second.GetStart());
        WriteTimes(m_store, x, first);
        m_store.SyncRecurrenceTimes(first);
    }

    // Walks the day from the element: each entry pushes or is cut by the one after it. Wherever an entry leaves
    // its place (moved behind a fixed entry, or whole to the next date), the two entries that become neighbours
    // are compared next, so no overlap is left behind the walk.
    void RelayoutFollowing(XmlNode a)
    {
        // Every step either moves on or moves an entry later in time or further down the day, so the walk ends;
        // the bound only keeps a fault from hanging the program.
        long steps = 0;
        const long maxSteps = 10000;
        TaskPlanEntry first, second;
        bool firstIsRead = false;
        while (a) {
            if (++steps > maxSteps) {
                LogMessage(L"The layout of the day %s did not settle; it stopped.\n",
                           FormatIsoDate(m_store.GetParentDayDate(a)).c_str());
                return;
            }
            XmlNode b = NextPlanEntry(a);
            if (!b)
                return;
            // A was read as the B of the step before when that step changed nothing.
            if (!firstIsRead && !ReadForLayout(m_store, a, first))
                return;
            if (!ReadForLayout(m_store, b, second))
                return;
            firstIsRead = false;
            XmlNode next = b;
            if (!Overlaps(first, second)) {
                first = second;
                firstIsRead = true;
            } else {
                if (!first.IsFixedTime() && second.IsFixedTime()) {
                    if (StartMinute(first) < StartMinute(second)) {
                        TrimEntryBefore(a, b);
                    } else {
                        // A goes behind the fixed entry; the entry before A now meets the fixed one.
                        XmlNode previous = PreviousPlanEntry(a);
                        m_store.MoveAfter(a, b);
                        if (previous)
                            next = previous;
                    }
                } else {
                    bool blockingIsSecond = false;
                    XmlNode blocking = FindBlockingFixedEntry(first, b, blockingIsSecond);
                    bool secondMovedAway = false;
                    if (blocking) {
                        if (!first.IsFixedTime()) {
                            TrimEntryBefore(a, blocking);
                            ReadForLayout(m_store, a, first);
                        }
                        if (!blockingIsSecond)
                            m_store.MoveAfter(blocking, b);
                        bool moved = ShiftPlanEntry(blocking, EndMinute(first));
                        if (blockingIsSecond)
                            secondMovedAway = moved;
                    }
                    if (!blockingIsSecond)
                        secondMovedAway = ShiftPlanEntry(b, EndMinute(first));
                    // An entry that went whole to the next date leaves this day: A meets the one that followed.
                    if (secondMovedAway)
                        next = a;
                }
            }
            a = next;
        }
    }

private:
    // The first readable fixed-time entry from B on, however far down the day, that A runs into: one that A
    // overlaps and that does not start before A. (A fixed entry that starts before A is not ahead of A: the walk
    // brings it forward when it reaches it, as it does any fixed entry that an entry starts at or after.)
    XmlNode FindBlockingFixedEntry(const TaskPlanEntry& a, const XmlNode& b, bool& isB)
    {
        isB = true;
        for (XmlNode node = b; node; node = NextPlanEntry(node)) {
            if (m_store.ReadIntAttribute(node, L"FIXEDTIME")) {
                TaskPlanEntry candidate;
                if (ReadForLayout(m_store, node, candidate) && StartMinute(candidate) >= StartMinute(a) &&
                    Overlaps(a, candidate))
                    return node;
            }
            isB = false;
        }
        isB = false;
        return XmlNode();
    }

    // Moves the entry to start at the minute. From 23:59 on it goes whole to the next date; one that would run
    // past 23:59 ends there, and the rest continues at the start of the next date as a new entry. Answers
    // whether the element left its day.
    bool ShiftPlanEntry(const XmlNode& element, int start)
    {
        if (!element || start <= 0)
            return false;
        TaskPlanEntry entry;
        ReadForLayout(m_store, element, entry);
        if (start >= kLastMinute) {
            double date = NextDate(element);
            MovePlanEntryElement(m_store, element, std::floor(date), GetTimeOfDay(date), 0);
            return true;
        }
        int overflow = start + EndMinute(entry) - StartMinute(entry) - kLastMinute;
        if (overflow > 0)
            ContinueOnNextDate(element, overflow);
        entry.MoveStart(TimeOfMinute(start));
        WriteTimes(m_store, element, entry);
        m_store.SyncRecurrenceTimes(entry);
        return false;
    }

    // The part of the entry past 23:59 as an entry of its own at the start of the next date; that date is laid
    // out whatever the option on simultaneous entries says.
    void ContinueOnNextDate(const XmlNode& element, int minutes)
    {
        double date = NextDate(element);
        TaskPlanEntry rest;
        m_store.ReadPlanEntry(element, rest);
        rest.MoveStart(GetTimeOfDay(date));
        rest.AssignNewId();
        rest.SetEnd(rest.GetStart() + TimeOfMinute(minutes));
        // Placed at its final length before its day is laid out, so that it pushes the entries there no
        // further than it reaches.
        AddPlanEntryTo(m_store, std::floor(date), rest, 1, 0, DayLayout::Skip);
        m_store.UpdatePlanEntry(rest, 0);
    }

    double NextDate(const XmlNode& element)
    {
        if (m_nextDate == 0)
            m_nextDate = m_store.GetParentDayDate(element) + 1;
        return m_nextDate;
    }

    DataManager& m_store;
    double m_nextDate = 0;
};

} // namespace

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
    XmlNode day = GetOrCreatePlanDay(date);
    for (XmlNode node = day.GetFirstChild(); node;) {
        XmlNode next = node.GetNextSibling();
        if (IsPlanEntryElement(node)) {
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
    return GetExtremePlanDate(FindTaskPlanEntryNodes(taskId), 1);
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
    return TimeParser::ParseTime(Options::GetDayBegin().c_str());
}

// ---- Changing ------------------------------------------------------------------------------------------------

void DataManager::AddPlanEntry(double date, const TaskPlanEntry& entry, int moveDeadline, int applyRecurrence)
{
    AddPlanEntryTo(*this, date, entry, moveDeadline, applyRecurrence, DayLayout::ByOption);
}

void DataManager::UpdatePlanEntry(const TaskPlanEntry& entry, int skipLayout)
{
    XmlNode element = FindPlanEntryNode(entry.GetId());
    RequireElement(element, L"PLANENTRY", entry.GetId());
    double dayDate = GetParentDayDate(element);
    int taskId = entry.GetTaskId();
    RequireElement(FindTaskNode(taskId), L"TASK", taskId);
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
    if (CarriesTaskCopy(entry)) {
        TaskCard task = entry.GetTask();
        UpdateTaskColor(taskId, task.GetColor());
    }
    RepositionPlanEntry(element);
    if (!skipLayout)
        RelayoutDayFrom(element);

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
            SetDailyRecurrenceFromEntry(entry, dayDate, 1);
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
        }
    }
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
    return MovePlanEntryElement(*this, element, date, start, copy);
}

void DataManager::MovePlanEntries(double date, double start, const std::vector<int>& entryIds, int copy)
{
    for (int id : entryIds) {
        int placed = MovePlanEntry(date, start, id, copy);
        XmlNode element = FindPlanEntryNode(placed);
        RequireElement(element, L"PLANENTRY", placed);
        TaskPlanEntry entry;
        ReadPlanEntryElement(element, entry);
        start = entry.GetEnd();
    }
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
    XmlNode element = CreateElement(L"PLANENTRY");
    InsertPlanEntryOrdered(day, element, entry);
    WritePlanEntry(element, entry);
    return element;
}

void DataManager::InsertPlanEntryOrdered(const XmlNode& day, const XmlNode& element, const TaskPlanEntry& entry)
{
    int start = StartMinute(entry);
    XmlNode reference;
    for (XmlNode node = day.GetFirstChild(); node; node = node.GetNextSibling()) {
        if (!IsPlanEntryElement(node))
            continue;
        if (!FindTaskNode(ReadIntAttribute(node, L"TASKID")))
            continue;
        TaskPlanEntry other;
        other.SetStartText(ReadTextAttribute(node, L"STARTTIME").c_str());
        if (StartMinute(other) >= start) {
            reference = node;
            break;
        }
    }
    day.InsertBefore(element, reference);
}

void DataManager::RepositionPlanEntry(const XmlNode& element)
{
    XmlNode day = element.GetParentNode();
    RequireElement(day, L"DAY");
    TaskPlanEntry entry;
    entry.SetStartText(ReadTextAttribute(element, L"STARTTIME").c_str());
    day.RemoveChild(element);
    InsertPlanEntryOrdered(day, element, entry);
}

void DataManager::RelayoutDayFrom(const XmlNode& element)
{
    if (!element)
        return;
    if (m_layoutDepth > 0) {
        m_pendingLayouts.push_back(element);
        return;
    }
    struct Depth {
        DataManager& store;
        explicit Depth(DataManager& s) : store(s) { ++store.m_layoutDepth; }
        ~Depth()
        {
            --store.m_layoutDepth;
            store.m_pendingLayouts.clear();
        }
    } depth(*this);
    LayOutDay(element);
    while (!m_pendingLayouts.empty()) {
        XmlNode next = m_pendingLayouts.front();
        m_pendingLayouts.pop_front();
        LayOutDay(next);
    }
}

void DataManager::LayOutDay(const XmlNode& element)
{
    DayLayoutPass pass(*this);
    XmlNode start = element;
    TaskPlanEntry entry;
    if (ReadForLayout(*this, element, entry)) {
        XmlNode previous = PreviousPlanEntry(element);
        if (entry.IsFixedTime()) {
            if (previous)
                pass.TrimEntryBefore(previous, element);
        } else if (previous) {
            start = previous;
        }
    }
    pass.RelayoutFollowing(start);
}

void DataManager::SyncRecurrenceTimes(const TaskPlanEntry& entry)
{
    XmlNode recurrence = FindRecurrenceNode(entry.GetTaskId());
    if (!recurrence)
        return;
    RecurrenceInfo rule;
    ReadRecurrenceElement(recurrence, rule);
    rule.MoveStart(entry.GetStart());
    rule.SetEnd(entry.GetEnd());
    WriteRecurrence(recurrence, rule);
}

void DataManager::SetDailyRecurrenceFromEntry(const TaskPlanEntry& entry, double date, int moveDeadline)
{
    RecurrenceInfo existing;
    int hadRule = GetRecurrence(entry.GetTaskId(), existing);
    RecurrenceInfo rule;
    rule.SetId(entry.GetTaskId());
    double startDate = std::floor(date);
    if (hadRule)
        startDate = existing.GetStartDate();
    else if (startDate == 0)
        startDate = std::floor(GetCurrentDateTime());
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

namespace {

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

} // namespace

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
    if (FindTaskPlanEntryNodes(taskId).empty())
        SetTaskStatus(*this, taskId, TaskCard::New);
}
