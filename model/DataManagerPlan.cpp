// Plan entries and the day layout: the PLANENTRY elements of the DAY elements under DAILY.
//
// The layout works on whole minutes, the precision the document stores times in: every comparison and every
// length is taken in minutes of the times as they stand in the elements, so a sum of fractions of a day can
// never leave a sliver of a second that would split an entry into a piece of no length.
//
// A layout pass reads only what it needs (times, the fixed-time flag, and whether the task is there) and
// changes only the times it moves, so it never touches a description or a task it does not move.
//
// The days a layout reaches are held in memory while it runs (LayoutSession): each entry is read from its
// element once, the times the layout gives it are kept until the session ends and then written once, and a
// task's rule, which follows every move of the task's entries, is written with the last times only. Planning
// operations that add many entries to a day keep one session over all of them, so a crowded day and the days it
// pushes into are read and written once, not once per entry added. Whatever the session holds of a task is
// written out before code outside the layout reads the task, so the document that results is the one the same
// steps give one at a time.
#include "model/DataManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <unordered_map>
#include "core/DateParser.h"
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

// The PLANENTRY before the element in the same DAY; other nodes between entries are passed over.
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

// Whether two handles are one element. The DOM has no test for it and may give every handle an object of its
// own, so a mark is put on the one and looked for on the other, then taken off again: the document is left as
// it was.
bool IsSameElement(const XmlNode& a, const XmlNode& b)
{
    if (!a || !b)
        return false;
    if (a.Get() == b.Get())
        return true;
    XmlElement first = a.AsElement(), second = b.AsElement();
    if (!first || !second)
        return false;
    std::wstring mark = L"qvSameElement";
    while (first.GetAttribute(mark.c_str()).vt != VT_NULL || second.GetAttribute(mark.c_str()).vt != VT_NULL)
        mark += L"X";
    first.SetAttribute(mark.c_str(), Variant(L"1"));
    bool same = false;
    try {
        same = second.GetAttribute(mark.c_str()).vt != VT_NULL;
    } catch (const ComError&) {
        first.RemoveAttribute(mark.c_str());
        throw;
    }
    first.RemoveAttribute(mark.c_str());
    return same;
}

// The rule's times become the entry's (the rule keeps its length from the new start, then takes the end).
void WriteRuleTimes(DataManager& store, const XmlNode& recurrence, double start, double end)
{
    RecurrenceInfo rule;
    store.ReadRecurrenceElement(recurrence, rule);
    rule.MoveStart(start);
    rule.SetEnd(end);
    store.WriteRecurrence(recurrence, rule);
}

} // namespace

// ---- The days a layout holds -----------------------------------------------------------------------------------

class DataManager::LayoutSession {
public:
    explicit LayoutSession(DataManager& store) : m_store(store) {}
    LayoutSession(const LayoutSession&) = delete;
    LayoutSession& operator=(const LayoutSession&) = delete;

    enum class Layout { ByOption, Skip };

    struct Day;
    // A PLANENTRY element of a held day, or one that stands in no day. What the layout reads of it is read once;
    // the times it gets are kept here (changed) until they are written to the element.
    struct Slot {
        XmlNode element;
        Day* day = nullptr;
        Slot* previous = nullptr;
        Slot* next = nullptr;
        bool taskIdRead = false;
        int taskId = 0;
        bool fixedRead = false;
        int fixed = 0;
        bool timesRead = false;
        EString startText, endText;
        // The texts as the time parser reads them.
        double start = 0, end = 0;
        bool changed = false;
        // The place in the day, as last counted (see Day).
        long place = 0;
    };
    // A DAY element with its PLANENTRY children in the document's order.
    struct Day {
        XmlNode node;
        Slot* first = nullptr;
        Slot* last = nullptr;
        // Counts the changes to the order of the entries and to what is known of their fixed-time flags, and
        // the changes to the times of fixed-time entries.
        unsigned long version = 0;
        unsigned long fixedTimesVersion = 0;
        // The fixed-time entries in the day's order and every entry's place, as of fixedVersion, with the
        // earliest start minute of each fixed entry and all after it, as of fixedTimesSeen; unusable when a fixed
        // entry could not be read.
        unsigned long fixedVersion = 0;
        unsigned long fixedTimesSeen = 0;
        bool fixedKnown = false;
        bool fixedUnreadable = false;
        std::vector<Slot*> fixedSlots;
        std::vector<int> earliestFixedStart;
    };
    class Pass;

    // ---- Finding ---------------------------------------------------------------------------------------------

    // The day of the date as GetOrCreatePlanDay gives it.
    Day* HeldDay(double date)
    {
        EString key = DateParser::FormatIsoDate(date);
        auto found = m_dayOfDate.find(key);
        if (found != m_dayOfDate.end())
            return found->second;
        Day* day = DayOfNode(m_store.GetOrCreatePlanDay(date));
        m_dayOfDate.emplace(key, day);
        return day;
    }

    // The held day of the element, read when it is not held yet.
    Day* DayOfNode(const XmlNode& node)
    {
        EString key = node.AsElement() ? m_store.ReadTextAttribute(node, L"DATE") : EString(L"\n");
        std::vector<Day*>& candidates = m_daysByDate[key];
        for (Day* day : candidates) {
            if (IsSameElement(day->node, node))
                return day;
        }
        m_days.emplace_back();
        Day* day = &m_days.back();
        day->node = node;
        for (XmlNode child = node.GetFirstChild(); child; child = child.GetNextSibling()) {
            if (IsPlanEntryElement(child))
                Link(day, NewSlot(child), nullptr);
        }
        candidates.push_back(day);
        return day;
    }

    // The slot of a PLANENTRY element found in the document.
    Slot* SlotOf(const XmlNode& element)
    {
        XmlNode parent = element.GetParentNode();
        if (!parent || !IsPlanEntryElement(element))
            return NewSlot(element);
        Day* day = DayOfNode(parent);
        long index = 0;
        for (XmlNode node = element.GetPreviousSibling(); node; node = node.GetPreviousSibling()) {
            if (IsPlanEntryElement(node))
                ++index;
        }
        Slot* slot = day->first;
        while (slot && index-- > 0)
            slot = slot->next;
        if (!slot)
            throw ComError(E_UNEXPECTED, L"The layout lost track of the entries of a day.");
        return slot;
    }

    Slot* NewSlot(const XmlNode& element)
    {
        m_slots.emplace_back();
        m_slots.back().element = element;
        return &m_slots.back();
    }

    // ---- Reading and writing -----------------------------------------------------------------------------------

    int TaskIdOf(Slot* slot)
    {
        if (!slot->taskIdRead) {
            slot->taskId = m_store.ReadIntAttribute(slot->element, L"TASKID");
            slot->taskIdRead = true;
        }
        return slot->taskId;
    }

    bool HasTask(int taskId)
    {
        auto found = m_taskThere.find(taskId);
        if (found == m_taskThere.end())
            found = m_taskThere.emplace(taskId, static_cast<bool>(m_store.FindTaskNode(taskId))).first;
        return found->second;
    }

    int FixedOf(Slot* slot)
    {
        if (!slot->fixedRead) {
            slot->fixed = m_store.ReadIntAttribute(slot->element, L"FIXEDTIME");
            slot->fixedRead = true;
        }
        return slot->fixed;
    }

    void ReadTimes(Slot* slot)
    {
        if (slot->timesRead)
            return;
        slot->startText = m_store.ReadTextAttribute(slot->element, L"STARTTIME");
        slot->endText = m_store.ReadTextAttribute(slot->element, L"ENDTIME");
        slot->start = ParsedTime(slot->startText);
        slot->end = ParsedTime(slot->endText);
        slot->timesRead = true;
    }

    // The parts of the entry the layout needs, as they stand in the element. Answers whether the entry can be
    // read, that is whether its task is there; an attribute that is not a number raises. The layout uses nothing
    // else of the entry, so an entry read before is reused as it is: moving the start sets it, and the end then
    // depends on the start alone.
    bool Read(Slot* slot, TaskPlanEntry& entry)
    {
        entry.SetTaskId(TaskIdOf(slot));
        entry.SetFixedTime(FixedOf(slot));
        ReadTimes(slot);
        entry.MoveStart(slot->start);
        entry.SetEnd(slot->end);
        return HasTask(entry.GetTaskId());
    }

    // The minute the entry starts at, read as the start alone.
    int StartMinuteOf(Slot* slot)
    {
        ReadTimes(slot);
        TaskPlanEntry entry;
        entry.MoveStart(slot->start);
        return StartMinute(entry);
    }

    void WriteTimes(Slot* slot, const TaskPlanEntry& entry)
    {
        int taskId = TaskIdOf(slot);
        const StoredTime& start = Stored(entry.GetStart());
        const StoredTime& end = Stored(entry.GetEnd());
        slot->startText = start.text;
        slot->endText = end.text;
        slot->start = start.read;
        slot->end = end.read;
        slot->timesRead = true;
        if (slot->day && (!slot->fixedRead || slot->fixed))
            ++slot->day->fixedTimesVersion;
        if (!slot->changed) {
            slot->changed = true;
            m_changed.push_back(slot);
            m_changedOfTask[taskId].push_back(slot);
        }
    }

    // The task's rule follows its entry's times. The first time in a session the rule is written at once (as
    // the step reads the stored rule, it raises where the step would); later times are kept and written last.
    void SyncRule(const TaskPlanEntry& entry)
    {
        Rule& rule = m_rules[entry.GetTaskId()];
        switch (rule.state) {
        case Rule::Unknown:
            if (XmlNode recurrence = m_store.FindRecurrenceNode(entry.GetTaskId())) {
                WriteRuleTimes(m_store, recurrence, entry.GetStart(), entry.GetEnd());
                rule.state = Rule::Written;
            } else {
                rule.state = Rule::None;
            }
            return;
        case Rule::None:
            return;
        default:
            rule.state = Rule::Held;
            rule.start = entry.GetStart();
            rule.end = entry.GetEnd();
        }
    }

    void ReleaseSlot(Slot* slot)
    {
        if (!slot->changed)
            return;
        m_store.WriteTextAttribute(slot->element, L"STARTTIME", slot->startText.c_str());
        m_store.WriteTextAttribute(slot->element, L"ENDTIME", slot->endText.c_str());
        slot->changed = false;
    }

    // Writes what is held of the task; its rule is looked up again afterwards, as code outside the layout may
    // change it.
    void ReleaseTask(int taskId)
    {
        auto rule = m_rules.find(taskId);
        if (rule != m_rules.end()) {
            WriteRule(taskId, rule->second);
            m_rules.erase(rule);
        }
        auto changed = m_changedOfTask.find(taskId);
        if (changed != m_changedOfTask.end()) {
            for (Slot* slot : changed->second)
                ReleaseSlot(slot);
            m_changedOfTask.erase(changed);
        }
    }

    // The element and its task, before code outside the layout reads them.
    void ReleaseEntry(Slot* slot)
    {
        if (slot->taskIdRead)
            ReleaseTask(slot->taskId);
        ReleaseSlot(slot);
    }

    void ReleaseAll()
    {
        for (Slot* slot : m_changed)
            ReleaseSlot(slot);
        m_changed.clear();
        m_changedOfTask.clear();
        for (auto& rule : m_rules)
            WriteRule(rule.first, rule.second);
        m_rules.clear();
    }

    // After code outside the layout wrote the element: it is read again when needed.
    void Forget(Slot* slot)
    {
        slot->taskIdRead = slot->fixedRead = slot->timesRead = false;
        if (slot->day) {
            ++slot->day->version;
            ++slot->day->fixedTimesVersion;
        }
    }

    // The day's fixed-time entries in order, read, with every entry's place counted and the earliest start of
    // each fixed entry and those after it; null when an entry of the day cannot be read that far (it is then
    // left unread, to raise where the layout reads it).
    const Day* FixedSlotsOf(Day* day)
    {
        if (!day->fixedKnown || day->fixedVersion != day->version) {
            day->fixedSlots.clear();
            day->fixedUnreadable = false;
            long place = 0;
            for (Slot* slot = day->first; slot; slot = slot->next) {
                slot->place = place++;
                try {
                    if (FixedOf(slot)) {
                        TaskIdOf(slot);
                        day->fixedSlots.push_back(slot);
                    }
                } catch (const ComError&) {
                    day->fixedUnreadable = true;
                }
            }
            day->fixedVersion = day->version;
            day->fixedTimesSeen = day->fixedTimesVersion - 1;
            day->fixedKnown = true;
        }
        if (day->fixedUnreadable)
            return nullptr;
        if (day->fixedTimesSeen != day->fixedTimesVersion) {
            day->earliestFixedStart.assign(day->fixedSlots.size(), 0);
            int earliest = 24 * 60;
            for (size_t i = day->fixedSlots.size(); i-- > 0;) {
                earliest = std::min(earliest, StartMinuteOf(day->fixedSlots[i]));
                day->earliestFixedStart[i] = earliest;
            }
            day->fixedTimesSeen = day->fixedTimesVersion;
        }
        return day;
    }

    // ---- Structure -------------------------------------------------------------------------------------------

    // Puts the slot before the first readable entry of the day that starts in the same minute as it or later
    // (at the end when there is none).
    void InsertOrdered(Day* day, Slot* slot, int start)
    {
        Slot* reference = nullptr;
        for (Slot* node = day->first; node; node = node->next) {
            if (!HasTask(TaskIdOf(node)))
                continue;
            if (StartMinuteOf(node) >= start) {
                reference = node;
                break;
            }
        }
        day->node.InsertBefore(slot->element, reference ? reference->element : XmlNode());
        Link(day, slot, reference);
    }

    void Remove(Slot* slot)
    {
        slot->element.GetParentNode().RemoveChild(slot->element);
        Unlink(slot);
    }

    void MoveAfter(Slot* slot, Slot* reference)
    {
        m_store.MoveAfter(slot->element, reference->element);
        if (slot == reference)
            return;
        Unlink(slot);
        Link(reference->day, slot, reference->next);
    }

    // Takes the element out of its day and puts it back at its place by start.
    void Reposition(Slot* slot)
    {
        XmlNode day = slot->element.GetParentNode();
        RequireElement(day, L"DAY");
        ReadTimes(slot);
        TaskPlanEntry entry;
        entry.MoveStart(slot->start);
        Day* held = slot->day;
        day.RemoveChild(slot->element);
        Unlink(slot);
        InsertOrdered(held, slot, StartMinute(entry));
    }

    // A new PLANENTRY at its place by start in the day, with the entry written into it.
    Slot* AddEntry(Day* day, const TaskPlanEntry& entry)
    {
        Slot* slot = NewSlot(m_store.CreateElement(L"PLANENTRY"));
        InsertOrdered(day, slot, StartMinute(entry));
        m_store.WritePlanEntry(slot->element, entry);
        return slot;
    }

    // ---- Planning steps --------------------------------------------------------------------------------------

    void AddPlanEntry(double date, const TaskPlanEntry& entry, int moveDeadline, int applyRecurrence, Layout layout)
    {
        Slot* slot = AddEntry(HeldDay(date), entry);
        if (layout == Layout::ByOption && Options::GetAllowSimultaneous() != 1)
            RelayoutFrom(slot);
        ReleaseTask(entry.GetTaskId());
        try {
            m_store.UpdateTaskStatusFromPlan(entry.GetTaskId(), 0);
            if (CarriesTaskCopy(entry)) {
                TaskCard task = entry.GetTask();
                m_store.UpdateTaskColor(entry.GetTaskId(), task.GetColor());
            }
        } catch (const ComError&) {
            // The entry is placed; a task that cannot take its status or colour keeps what it had.
        }
        if (applyRecurrence && entry.IsRecurring())
            m_store.SetDailyRecurrenceFromEntry(entry, date, moveDeadline);
    }

    // Removes the entry from its day; its task goes back to new when it has no entry left.
    void DeleteEntry(Slot* slot)
    {
        ReleaseEntry(slot);
        TaskPlanEntry entry;
        m_store.ReadPlanEntryElement(slot->element, entry);
        // The task's entries are asked for while the element still stands in the document: asked for after its
        // removal, the memory of entries by task would find the element gone and search the whole document. The
        // entries left are those others.
        std::vector<XmlNode> entries = m_store.FindTaskPlanEntryNodes(entry.GetTaskId());
        bool unplanned = entries.empty() || (entries.size() == 1 && IsSameElement(entries[0], slot->element));
        Remove(slot);
        ReleaseTask(entry.GetTaskId());
        try {
            if (unplanned)
                SetTaskStatus(m_store, entry.GetTaskId(), TaskCard::New);
        } catch (const ComError&) {
            // The task is gone: there is nothing to reset.
        }
    }

    // Moves (or copies under a new ID) the entry to the date and start. Answers the entry's ID.
    int MoveEntry(Slot* slot, double date, double start, int copy)
    {
        ReleaseEntry(slot);
        TaskPlanEntry entry;
        if (!m_store.ReadPlanEntry(slot->element, entry))
            RaiseTaskRemoved(entry.GetTaskId());
        entry.MoveStart(GetTimeOfDay(start));
        if (copy)
            entry.AssignNewId();
        else
            DeleteEntry(slot);
        AddPlanEntry(date, entry, 1, 0, Layout::ByOption);
        SyncRule(entry);
        return entry.GetId();
    }

    // Lays the slot's day out from the slot. Days that a pass pushes into wait in a queue and are laid out one
    // after another once the first day is done.
    void RelayoutFrom(Slot* slot)
    {
        if (!slot)
            return;
        if (m_depth > 0) {
            m_pending.push_back(slot);
            return;
        }
        struct Depth {
            LayoutSession& held;
            explicit Depth(LayoutSession& h) : held(h) { ++held.m_depth; }
            ~Depth()
            {
                --held.m_depth;
                held.m_pending.clear();
            }
        } depth(*this);
        LayOutDay(slot);
        while (!m_pending.empty()) {
            Slot* next = m_pending.front();
            m_pending.pop_front();
            LayOutDay(next);
        }
    }

    void LayOutDay(Slot* slot);

    DataManager& m_store;

private:
    struct Rule {
        enum State { Unknown, None, Written, Held } state = Unknown;
        double start = 0;
        double end = 0;
    };

    void WriteRule(int taskId, const Rule& rule)
    {
        if (rule.state != Rule::Held)
            return;
        if (XmlNode recurrence = m_store.FindRecurrenceNode(taskId))
            WriteRuleTimes(m_store, recurrence, rule.start, rule.end);
    }

    // Puts the slot into the day before the reference (at the end for none).
    void Link(Day* day, Slot* slot, Slot* reference)
    {
        ++day->version;
        slot->day = day;
        slot->next = reference;
        slot->previous = reference ? reference->previous : day->last;
        if (slot->previous)
            slot->previous->next = slot;
        else
            day->first = slot;
        if (reference)
            reference->previous = slot;
        else
            day->last = slot;
    }

    void Unlink(Slot* slot)
    {
        Day* day = slot->day;
        if (!day)
            return;
        ++day->version;
        if (slot->previous)
            slot->previous->next = slot->next;
        else
            day->first = slot->next;
        if (slot->next)
            slot->next->previous = slot->previous;
        else
            day->last = slot->previous;
        slot->day = nullptr;
        slot->previous = slot->next = nullptr;
    }

    double ParsedTime(const EString& text)
    {
        auto found = m_parsedTimes.find(text);
        if (found == m_parsedTimes.end())
            found = m_parsedTimes.emplace(text, TimeParser::ParseTime(text.c_str())).first;
        return found->second;
    }

    // A time as the element stores it and as it reads back.
    struct StoredTime {
        EString text;
        double read = 0;
    };

    const StoredTime& Stored(double time)
    {
        unsigned long long key = 0;
        std::memcpy(&key, &time, sizeof key);
        auto found = m_storedTimes.find(key);
        if (found == m_storedTimes.end()) {
            StoredTime stored;
            stored.text = TimeParser::Format24Hour(time);
            stored.read = ParsedTime(stored.text);
            found = m_storedTimes.emplace(key, stored).first;
        }
        return found->second;
    }

    std::deque<Slot> m_slots;
    std::deque<Day> m_days;
    std::unordered_map<std::wstring, std::vector<Day*>> m_daysByDate;
    std::unordered_map<std::wstring, Day*> m_dayOfDate;
    std::unordered_map<int, bool> m_taskThere;
    std::vector<Slot*> m_changed;
    std::unordered_map<int, std::vector<Slot*>> m_changedOfTask;
    std::unordered_map<int, Rule> m_rules;
    std::unordered_map<std::wstring, double> m_parsedTimes;
    std::unordered_map<unsigned long long, StoredTime> m_storedTimes;
    int m_depth = 0;
    std::deque<Slot*> m_pending;
};

// ---- Day layout ----------------------------------------------------------------------------------------------

// One layout pass over a day. The next date is where every piece that runs past the end of this day goes.
class DataManager::LayoutSession::Pass {
public:
    explicit Pass(LayoutSession& held) : m_held(held), m_store(held.m_store) {}

    // Cuts X so that it ends where Y starts, when X overlaps Y; X first moves to Y's start when Y starts
    // before it.
    void TrimEntryBefore(Slot* x, Slot* y)
    {
        TaskPlanEntry first, second;
        if (!m_held.Read(x, first) || !m_held.Read(y, second))
            return;
        if (!Overlaps(first, second))
            return;
        if (StartMinute(second) < StartMinute(first))
            first.MoveStart(second.GetStart());
        first.SetEnd(second.GetStart());
        m_held.WriteTimes(x, first);
        m_held.SyncRule(first);
    }

    // Walks the day from the entry: each entry pushes or is cut by the one after it. Wherever an entry leaves
    // its place (moved behind a fixed entry, or whole to the next date), the two entries that become neighbours
    // are compared next, so no overlap is left behind the walk.
    void RelayoutFollowing(Slot* a)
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
                           FormatIsoDate(m_store.GetParentDayDate(a->element)).c_str());
                return;
            }
            Slot* b = a->next;
            if (!b)
                return;
            // A was read as the B of the step before when that step changed nothing.
            if (!firstIsRead && !m_held.Read(a, first))
                return;
            if (!m_held.Read(b, second))
                return;
            firstIsRead = false;
            Slot* next = b;
            if (!Overlaps(first, second)) {
                first = second;
                firstIsRead = true;
            } else {
                if (!first.IsFixedTime() && second.IsFixedTime()) {
                    if (StartMinute(first) < StartMinute(second)) {
                        TrimEntryBefore(a, b);
                    } else {
                        // A goes behind the fixed entry; the entry before A now meets the fixed one.
                        Slot* previous = a->previous;
                        m_held.MoveAfter(a, b);
                        if (previous)
                            next = previous;
                    }
                } else {
                    bool blockingIsSecond = false;
                    Slot* blocking = FindBlockingFixedEntry(first, b, blockingIsSecond);
                    bool secondMovedAway = false;
                    if (blocking) {
                        if (!first.IsFixedTime()) {
                            TrimEntryBefore(a, blocking);
                            m_held.Read(a, first);
                        }
                        if (!blockingIsSecond)
                            m_held.MoveAfter(blocking, b);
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
    Slot* FindBlockingFixedEntry(const TaskPlanEntry& a, Slot* b, bool& isB)
    {
        // Only fixed entries can block: with the fixed entries of the day read, they are looked at alone, in
        // order, and only as long as one of them may still start before A ends.
        if (const Day* day = b->day ? m_held.FixedSlotsOf(b->day) : nullptr) {
            const std::vector<Slot*>& fixed = day->fixedSlots;
            size_t from = std::lower_bound(fixed.begin(), fixed.end(), b,
                                           [](const Slot* x, const Slot* y) { return x->place < y->place; }) -
                          fixed.begin();
            for (size_t i = from; i < fixed.size() && day->earliestFixedStart[i] < EndMinute(a); ++i) {
                if (m_held.Read(fixed[i], m_candidate) && StartMinute(m_candidate) >= StartMinute(a) &&
                    Overlaps(a, m_candidate)) {
                    isB = fixed[i] == b;
                    return fixed[i];
                }
            }
            isB = false;
            return nullptr;
        }
        isB = true;
        for (Slot* node = b; node; node = node->next) {
            if (m_held.FixedOf(node)) {
                TaskPlanEntry candidate;
                if (m_held.Read(node, candidate) && StartMinute(candidate) >= StartMinute(a) &&
                    Overlaps(a, candidate))
                    return node;
            }
            isB = false;
        }
        isB = false;
        return nullptr;
    }

    // Moves the entry to start at the minute. From 23:59 on it goes whole to the next date; one that would run
    // past 23:59 ends there, and the rest continues at the start of the next date as a new entry. Answers
    // whether the entry left its day.
    bool ShiftPlanEntry(Slot* slot, int start)
    {
        if (!slot || start <= 0)
            return false;
        TaskPlanEntry& entry = m_shifted;
        m_held.Read(slot, entry);
        if (start >= kLastMinute) {
            double date = NextDate(slot);
            m_held.MoveEntry(slot, std::floor(date), GetTimeOfDay(date), 0);
            return true;
        }
        int overflow = start + EndMinute(entry) - StartMinute(entry) - kLastMinute;
        if (overflow > 0)
            ContinueOnNextDate(slot, overflow);
        entry.MoveStart(TimeOfMinute(start));
        m_held.WriteTimes(slot, entry);
        m_held.SyncRule(entry);
        return false;
    }

    // The part of the entry past 23:59 as an entry of its own at the start of the next date; that date is laid
    // out whatever the option on simultaneous entries says.
    void ContinueOnNextDate(Slot* slot, int minutes)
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
        m_held.AddPlanEntry(std::floor(date), rest, 1, 0, Layout::Skip);
        m_store.UpdatePlanEntry(rest, 0);
    }

    double NextDate(Slot* slot)
    {
        if (m_nextDate == 0)
            m_nextDate = m_store.GetParentDayDate(slot->element) + 1;
        return m_nextDate;
    }

    LayoutSession& m_held;
    DataManager& m_store;
    double m_nextDate = 0;
    // Read again for every entry shifted or looked at; kept, as making an entry takes longer than reading one.
    TaskPlanEntry m_shifted;
    TaskPlanEntry m_candidate;
};

void DataManager::LayoutSession::LayOutDay(Slot* slot)
{
    Pass pass(*this);
    Slot* start = slot;
    TaskPlanEntry entry;
    if (Read(slot, entry)) {
        Slot* previous = slot->previous;
        if (entry.IsFixedTime()) {
            if (previous)
                pass.TrimEntryBefore(previous, slot);
        } else if (previous) {
            start = previous;
        }
    }
    pass.RelayoutFollowing(start);
}

void DataManager::WithHeldLayout(const std::function<void()>& body)
{
    if (m_layoutSession) {
        body();
        return;
    }
    LayoutSession session(*this);
    m_layoutSession = &session;
    try {
        body();
    } catch (...) {
        // What was done up to the fault stands, as it would had every step been written at once.
        m_layoutSession = nullptr;
        try {
            session.ReleaseAll();
        } catch (...) {
        }
        throw;
    }
    m_layoutSession = nullptr;
    session.ReleaseAll();
}

void DataManager::ReleaseHeldTask(int taskId)
{
    if (m_layoutSession)
        m_layoutSession->ReleaseTask(taskId);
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
    WithHeldLayout([&] {
        m_layoutSession->AddPlanEntry(date, entry, moveDeadline, applyRecurrence, LayoutSession::Layout::ByOption);
    });
}

void DataManager::UpdatePlanEntry(const TaskPlanEntry& entry, int skipLayout)
{
    WithHeldLayout([&] {
        XmlNode element = FindPlanEntryNode(entry.GetId());
        RequireElement(element, L"PLANENTRY", entry.GetId());
        double dayDate = GetParentDayDate(element);
        int taskId = entry.GetTaskId();
        RequireElement(FindTaskNode(taskId), L"TASK", taskId);
        LayoutSession& held = *m_layoutSession;
        LayoutSession::Slot* slot = held.SlotOf(element);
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
            held.RelayoutFrom(slot);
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
    int placed = 0;
    WithHeldLayout([&] { placed = m_layoutSession->MoveEntry(m_layoutSession->SlotOf(element), date, start, copy); });
    return placed;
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
    XmlNode element;
    WithHeldLayout([&] { element = m_layoutSession->AddEntry(m_layoutSession->DayOfNode(day), entry)->element; });
    return element;
}

void DataManager::InsertPlanEntryOrdered(const XmlNode& day, const XmlNode& element, const TaskPlanEntry& entry)
{
    WithHeldLayout([&] {
        LayoutSession& held = *m_layoutSession;
        held.InsertOrdered(held.DayOfNode(day), held.NewSlot(element), StartMinute(entry));
    });
}

void DataManager::RepositionPlanEntry(const XmlNode& element)
{
    WithHeldLayout([&] { m_layoutSession->Reposition(m_layoutSession->SlotOf(element)); });
}

void DataManager::RelayoutDayFrom(const XmlNode& element)
{
    if (!element)
        return;
    WithHeldLayout([&] { m_layoutSession->RelayoutFrom(m_layoutSession->SlotOf(element)); });
}

void DataManager::SyncRecurrenceTimes(const TaskPlanEntry& entry)
{
    if (m_layoutSession) {
        m_layoutSession->SyncRule(entry);
        return;
    }
    if (XmlNode recurrence = FindRecurrenceNode(entry.GetTaskId()))
        WriteRuleTimes(*this, recurrence, entry.GetStart(), entry.GetEnd());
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
