/*
 * Mirrors the plan's days in memory. Each Day holds a doubly linked list of Slots in the document
 * order of its PLANENTRY children, and each Slot caches its entry's task ID, fixed mark and times,
 * read lazily from the store. Time edits stay in the slots and reach the elements only on release,
 * by entry, by task or all at once, together with held recurrence times. Structural edits pass
 * through Link and Unlink, which bump the day's version and so trigger a rebuild of the
 * fixed-entry list. Time edits bump a separate counter that triggers a rebuild of the
 * earliest-fixed-start table. Time parsing and formatting, and whether each task exists, are
 * memoized in maps.
 */
#include "model/PlanDayCache.h"

#include <algorithm>
#include <cstring>
#include "core/DateParser.h"
#include "core/Options.h"
#include "core/TimeParser.h"
#include "kit/ComError.h"
#include "model/DataManager.h"
#include "model/DayLayout.h"
#include "model/RecurrenceInfo.h"
#include "model/TaskPlanEntry.h"
#include "model/TimeRange.h"
#include "model/StoredTimeText.h"

using day_layout::MinuteOfTime;

// ---- Element helpers -----------------------------------------------------------------------------------------

bool PlanDayCache::IsPlanEntryElement(const XmlNode& node)
{
    // This is true only for an element node named PLANENTRY, so text, comments and other elements
    // between entries are skipped by every walk.
    return node && node.GetNodeType() == NODE_ELEMENT && node.GetNodeName() == L"PLANENTRY";
}

// The DOM has no test for it: a mark is put on the one and looked for on the other, then taken off again, so the
// document is left as it was.
bool PlanDayCache::IsSameElement(const XmlNode& a, const XmlNode& b)
{
    if (!a || !b)
        return false;
    if (a.Get() == b.Get())
        return true;
    XmlElement first = a.AsElement(), second = b.AsElement();
    if (!first || !second)
        return false;
    // Letters are added to the name until neither element has the attribute, so an existing
    // attribute is never overwritten or removed.
    std::wstring mark = L"qvSameElement";
    while (first.GetAttribute(mark.c_str()).vt != VT_NULL || second.GetAttribute(mark.c_str()).vt != VT_NULL)
        mark += L"X";
    first.SetAttribute(mark.c_str(), Variant(L"1"));
    bool same = false;
    try {
        same = second.GetAttribute(mark.c_str()).vt != VT_NULL;
    } catch (const ComError&) {
        // The mark is taken off before rethrowing, so a failed read leaves the document unchanged.
        first.RemoveAttribute(mark.c_str());
        throw;
    }
    first.RemoveAttribute(mark.c_str());
    return same;
}

void PlanDayCache::WriteRuleTimes(DataManager& store, const XmlNode& recurrence, double start, double end)
{
    // A read-modify-write: every other part of the rule stays as stored, and only its start and
    // end change.
    RecurrenceInfo rule;
    store.ReadRecurrenceElement(recurrence, rule);
    rule.MoveStart(start);
    rule.SetEnd(end);
    store.WriteRecurrence(recurrence, rule);
}

// ---- Finding -------------------------------------------------------------------------------------------------

PlanDayCache::Day* PlanDayCache::HeldDay(double date)
{
    // The ISO date is the key, so each date asks the store for its day element only once.
    EString key = DateParser::FormatIsoDate(date);
    auto found = m_dayOfDate.find(key);
    if (found != m_dayOfDate.end())
        return found->second;
    // The element is passed through DayOfNode, so a day reached here and one reached from an
    // entry's parent share one Day.
    Day* day = DayOfNode(m_store.GetOrCreatePlanDay(date));
    m_dayOfDate.emplace(key, day);
    return day;
}

PlanDayCache::Day* PlanDayCache::DayOfNode(const XmlNode& node)
{
    // A node that is not an element gets a key of its own, apart from the DATE keys of elements.
    EString key = node.AsElement() ? m_store.ReadTextAttribute(node, L"DATE") : EString(L"\n");
    std::vector<Day*>& candidates = m_daysByDate[key];
    for (Day* day : candidates) {
        // Different handles can wrap one element, so candidates are matched by IsSameElement
        // rather than by handle.
        if (IsSameElement(day->node, node))
            return day;
    }
    m_days.emplace_back();
    Day* day = &m_days.back();
    day->node = node;
    // A nullptr reference appends at the end, so the new list follows the document order of the
    // entries.
    for (XmlNode child = node.GetFirstChild(); child; child = child.GetNextSibling()) {
        if (IsPlanEntryElement(child))
            Link(day, NewSlot(child), nullptr);
    }
    candidates.push_back(day);
    return day;
}

PlanDayCache::Slot* PlanDayCache::SlotOf(const XmlNode& element)
{
    XmlNode parent = element.GetParentNode();
    // An element outside a day gets a fresh unlinked slot, which is not remembered.
    if (!parent || !IsPlanEntryElement(element))
        return NewSlot(element);
    Day* day = DayOfNode(parent);
    // The index counts only PLANENTRY siblings before the element. The walk below relies on the
    // day's list holding the entries in the same order: with two entries before it, the third slot
    // is taken.
    long index = 0;
    for (XmlNode node = element.GetPreviousSibling(); node; node = node.GetPreviousSibling()) {
        if (IsPlanEntryElement(node))
            ++index;
    }
    Slot* slot = day->first;
    while (slot && index-- > 0)
        slot = slot->next;
    // A list shorter than the count means the list and the document have drifted apart.
    if (!slot)
        throw ComError(E_UNEXPECTED, L"The layout lost track of the entries of a day.");
    return slot;
}

PlanDayCache::Slot* PlanDayCache::NewSlot(const XmlNode& element)
{
    m_slots.emplace_back();
    m_slots.back().element = element;
    return &m_slots.back();
}

// ---- Reading and writing -------------------------------------------------------------------------------------

int PlanDayCache::TaskIdOf(Slot* slot)
{
    // The attribute is read once. Only Forget makes a slot read it again.
    if (!slot->taskIdRead) {
        slot->taskId = m_store.ReadIntAttribute(slot->element, L"TASKID");
        slot->taskIdRead = true;
    }
    return slot->taskId;
}

bool PlanDayCache::HasTask(int taskId)
{
    auto found = m_taskThere.find(taskId);
    // Whether the task exists is found once per task ID and then served from the map.
    if (found == m_taskThere.end())
        found = m_taskThere.emplace(taskId, static_cast<bool>(m_store.FindTaskNode(taskId))).first;
    return found->second;
}

int PlanDayCache::FixedOf(Slot* slot)
{
    if (!slot->fixedRead) {
        slot->fixed = m_store.ReadIntAttribute(slot->element, L"FIXEDTIME");
        slot->fixedRead = true;
    }
    return slot->fixed;
}

void PlanDayCache::ReadTimes(Slot* slot)
{
    if (slot->timesRead)
        return;
    slot->startText = m_store.ReadTextAttribute(slot->element, L"STARTTIME");
    slot->endText = m_store.ReadTextAttribute(slot->element, L"ENDTIME");
    // Both texts go through the parse cache, so equal texts on many entries are parsed only once.
    slot->start = ParsedTime(slot->startText);
    slot->end = ParsedTime(slot->endText);
    CountMinutes(slot);
    slot->timesRead = true;
}

// The steps of reading the entry (Read): its start, then its end, which never comes before the start nor after
// 23:59.
void PlanDayCache::CountMinutes(Slot* slot)
{
    TimeRange range;
    range.MoveStart(slot->start);
    range.SetEnd(slot->end);
    slot->startMinute = MinuteOfTime(range.GetStart());
    slot->endMinute = MinuteOfTime(range.GetEnd());
}

bool PlanDayCache::Read(Slot* slot, TaskPlanEntry& entry)
{
    entry.SetTaskId(TaskIdOf(slot));
    entry.SetFixedTime(FixedOf(slot));
    ReadTimes(slot);
    entry.MoveStart(slot->start);
    entry.SetEnd(slot->end);
    // The entry is filled even when its task is gone. The result only tells the caller whether the
    // task exists.
    return HasTask(entry.GetTaskId());
}

bool PlanDayCache::ReadLayout(Slot* slot, day_layout::LayoutEntry& entry)
{
    int taskId = TaskIdOf(slot);
    // Layouts work in whole minutes and a flag, not in time values.
    entry.fixed = FixedOf(slot) != 0;
    ReadTimes(slot);
    entry.start = slot->startMinute;
    entry.end = slot->endMinute;
    return HasTask(taskId);
}

int PlanDayCache::StartMinuteOf(Slot* slot)
{
    ReadTimes(slot);
    return slot->startMinute;
}

void PlanDayCache::WriteTimes(Slot* slot, const TaskPlanEntry& entry)
{
    int taskId = TaskIdOf(slot);
    // Stored gives both the 24-hour text that will be written and that text parsed back. The slot
    // therefore holds exactly what reading the element later would give, and a time with seconds
    // keeps only what the text keeps.
    const StoredTime& start = Stored(entry.GetStart());
    const StoredTime& end = Stored(entry.GetEnd());
    slot->startText = start.text;
    slot->endText = end.text;
    slot->start = start.read;
    slot->end = end.read;
    CountMinutes(slot);
    slot->timesRead = true;
    // The entry's times changed, so any apart marks on it or its previous neighbour no longer
    // hold.
    Unsettle(slot);
    // The table of earliest fixed starts is rebuilt when the entry is fixed, or when its mark has
    // not been read yet and might be set.
    if (slot->day && (!slot->fixedRead || slot->fixed))
        ++slot->day->fixedTimesVersion;
    // Each slot is queued once, both overall and under its task; the elements are written only on
    // release.
    if (!slot->changed) {
        slot->changed = true;
        m_changed.push_back(slot);
        m_changedOfTask[taskId].push_back(slot);
    }
}

void PlanDayCache::SyncRule(const TaskPlanEntry& entry)
{
    Rule& rule = m_rules[entry.GetTaskId()];
    // The first sync of a task looks for a recurrence node and writes it at once if there is one.
    // A task without one is never looked up again. Any later sync only holds the times, so the
    // last held pair is the one WriteRule writes.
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

void PlanDayCache::ReleaseSlot(Slot* slot)
{
    // An unchanged slot writes nothing, so releasing a slot twice is harmless.
    if (!slot->changed)
        return;
    m_store.WriteTextAttribute(slot->element, L"STARTTIME", slot->startText.c_str());
    m_store.WriteTextAttribute(slot->element, L"ENDTIME", slot->endText.c_str());
    slot->changed = false;
}

void PlanDayCache::ReleaseTask(int taskId)
{
    auto rule = m_rules.find(taskId);
    if (rule != m_rules.end()) {
        WriteRule(taskId, rule->second);
        m_rules.erase(rule);
    }
    auto changed = m_changedOfTask.find(taskId);
    if (changed != m_changedOfTask.end()) {
        // The slots stay in m_changed. Their changed flag is now false, so ReleaseAll skips them.
        for (Slot* slot : changed->second)
            ReleaseSlot(slot);
        m_changedOfTask.erase(changed);
    }
}

void PlanDayCache::ReleaseEntry(Slot* slot)
{
    // The task's rule and all of the task's other changed slots are released too, but only when
    // the slot's task ID has been read.
    if (slot->taskIdRead)
        ReleaseTask(slot->taskId);
    ReleaseSlot(slot);
}

void PlanDayCache::ReleaseAll()
{
    for (Slot* slot : m_changed)
        ReleaseSlot(slot);
    m_changed.clear();
    m_changedOfTask.clear();
    for (auto& rule : m_rules)
        WriteRule(rule.first, rule.second);
    m_rules.clear();
}

void PlanDayCache::Forget(Slot* slot)
{
    // Held time edits are kept: a slot still marked changed is written on release with the times
    // it holds.
    slot->taskIdRead = slot->fixedRead = slot->timesRead = false;
    Unsettle(slot);
    if (slot->day) {
        // Both versions are bumped, so FixedSlotsOf rebuilds the fixed list and its table of
        // starts.
        ++slot->day->version;
        ++slot->day->fixedTimesVersion;
    }
}

const PlanDayCache::Day* PlanDayCache::FixedSlotsOf(Day* day)
{
    if (!day->fixedKnown || day->fixedVersion != day->version) {
        day->fixedSlots.clear();
        day->fixedUnreadable = false;
        // Each slot's place is its position in the list from 0, given afresh at every rebuild.
        long place = 0;
        for (Slot* slot = day->first; slot; slot = slot->next) {
            slot->place = place++;
            try {
                if (FixedOf(slot)) {
                    // The task ID is read now, so an unreadable one marks the day here rather than
                    // later.
                    TaskIdOf(slot);
                    day->fixedSlots.push_back(slot);
                }
            } catch (const ComError&) {
                // Not raised here: the walk meets the entry in its turn, reads it and raises there, where reading
                // the entries one by one would. Until then the fixed entries are found one by one.
                day->fixedUnreadable = true;
            }
        }
        day->fixedVersion = day->version;
        // One less than the current counter forces the table below to be rebuilt right after the
        // list is rebuilt.
        day->fixedTimesSeen = day->fixedTimesVersion - 1;
        day->fixedKnown = true;
    }
    if (day->fixedUnreadable)
        return nullptr;
    if (day->fixedTimesSeen != day->fixedTimesVersion) {
        // Each value is the earliest start among the fixed entries from that one to the end.
        // Starts of 600, 540 and 720 give 540, 540 and 720.
        day->earliestFixedStart.assign(day->fixedSlots.size(), 0);
        // 1440 is past the last minute of a day, so the first entry read sets the minimum.
        int earliest = 24 * 60;
        for (size_t i = day->fixedSlots.size(); i-- > 0;) {
            earliest = std::min(earliest, StartMinuteOf(day->fixedSlots[i]));
            day->earliestFixedStart[i] = earliest;
        }
        day->fixedTimesSeen = day->fixedTimesVersion;
    }
    return day;
}

void PlanDayCache::WriteRule(int taskId, const Rule& rule)
{
    // Only held times are written. A rule in the Written state was already written when it was
    // first synced.
    if (rule.state != Rule::Held)
        return;
    if (XmlNode recurrence = m_store.FindRecurrenceNode(taskId))
        WriteRuleTimes(m_store, recurrence, rule.start, rule.end);
}

double PlanDayCache::ParsedTime(const EString& text)
{
    auto found = m_parsedTimes.find(text);
    if (found == m_parsedTimes.end())
        found = m_parsedTimes.emplace(text, ReadStoredTime(text.c_str())).first;
    return found->second;
}

const PlanDayCache::StoredTime& PlanDayCache::Stored(double time)
{
    unsigned long long key = 0;
    // The key is the bit pattern of the double, so 0.0 and -0.0 are cached apart, and a NaN is
    // found again even though it never compares equal.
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

// ---- Pairs found apart ---------------------------------------------------------------------------------------

void PlanDayCache::NoteApart(Slot* slot, Slot* next)
{
    // The mark counts only when the two are neighbours at the moment it is made.
    if (slot && next && slot->next == next)
        slot->apartFromNext = next;
}

long PlanDayCache::SkipApart(Slot*& slot, long most)
{
    long skipped = 0;
    // A mark holds only while it still names the slot's current next, so a relinked neighbour
    // stops the skip even when no one cleared the mark. At most the given number of steps are
    // taken, and slot is left on the last one reached.
    while (skipped < most && slot->apartFromNext && slot->apartFromNext == slot->next) {
        slot = slot->next;
        ++skipped;
    }
    return skipped;
}

void PlanDayCache::Unsettle(Slot* slot)
{
    slot->apartFromNext = nullptr;
    // The previous slot's mark was about this slot, so it goes too.
    if (slot->previous)
        slot->previous->apartFromNext = nullptr;
}

// ---- Structure -----------------------------------------------------------------------------------------------

void PlanDayCache::InsertOrdered(Day* day, Slot* slot, int start)
{
    Slot* reference = nullptr;
    for (Slot* node = day->first; node; node = node->next) {
        // Entries whose task is gone are never used as the place to insert before.
        if (!HasTask(TaskIdOf(node)))
            continue;
        // The new entry goes before the first entry starting at or after its start. Starts 480 and
        // 600 with a new start of 540 put it before 600, so entries with equal starts keep the new
        // one first.
        if (StartMinuteOf(node) >= start) {
            reference = node;
            break;
        }
    }
    // With no reference the element is appended as the day's last child.
    day->node.InsertBefore(slot->element, reference ? reference->element : XmlNode());
    Link(day, slot, reference);
}

void PlanDayCache::Remove(Slot* slot)
{
    slot->element.GetParentNode().RemoveChild(slot->element);
    Unlink(slot);
}

void PlanDayCache::MoveAfter(Slot* slot, Slot* reference)
{
    // The store is called even when the slot is its own reference; only the list is left alone
    // then.
    m_store.MoveAfter(slot->element, reference->element);
    if (slot == reference)
        return;
    Unlink(slot);
    // Inserting before the reference's next puts the slot right after the reference.
    Link(reference->day, slot, reference->next);
}

void PlanDayCache::Reposition(Slot* slot)
{
    XmlNode day = slot->element.GetParentNode();
    DataManager::RequireElement(day, L"DAY");
    // The start is read before the slot is unlinked, while the slot still sits in its day.
    int start = StartMinuteOf(slot);
    Day* held = slot->day;
    day.RemoveChild(slot->element);
    Unlink(slot);
    InsertOrdered(held, slot, start);
}

PlanDayCache::Slot* PlanDayCache::AddEntry(Day* day, const TaskPlanEntry& entry)
{
    // The slot is placed by the entry's start minute before WritePlanEntry fills in the element.
    Slot* slot = NewSlot(m_store.CreateElement(L"PLANENTRY"));
    InsertOrdered(day, slot, MinuteOfTime(entry.GetStart()));
    m_store.WritePlanEntry(slot->element, entry);
    return slot;
}

void PlanDayCache::Link(Day* day, Slot* slot, Slot* reference)
{
    // Any change to a day's list bumps its version, which FixedSlotsOf compares against.
    ++day->version;
    slot->apartFromNext = nullptr;
    slot->day = day;
    slot->next = reference;
    slot->previous = reference ? reference->previous : day->last;
    if (slot->previous) {
        slot->previous->next = slot;
        // The previous slot gets a new next, so its apart mark is cleared.
        slot->previous->apartFromNext = nullptr;
    } else {
        day->first = slot;
    }
    if (reference)
        reference->previous = slot;
    else
        day->last = slot;
}

void PlanDayCache::Unlink(Slot* slot)
{
    Day* day = slot->day;
    // Unlinking a slot that belongs to no day does nothing.
    if (!day)
        return;
    ++day->version;
    Unsettle(slot);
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

bool PlanDayCache::AllowsSimultaneous()
{
    // The option is read once. -1 means not read yet, and any value other than 1 is taken as 0.
    if (m_allowSimultaneous < 0)
        m_allowSimultaneous = Options::GetAllowSimultaneous() == 1 ? 1 : 0;
    return m_allowSimultaneous == 1;
}

// ---- Layouts -------------------------------------------------------------------------------------------------

void PlanDayCache::RunLayout(Slot* slot, const std::function<void(Slot*)>& layOutDay)
{
    if (!slot)
        return;
    // A layout started while another runs is queued and is run by the outermost call, first in,
    // first out.
    if (m_layoutDepth > 0) {
        m_pendingLayouts.push_back(slot);
        return;
    }
    struct Depth {
        PlanDayCache& cache;
        explicit Depth(PlanDayCache& c) : cache(c) { ++cache.m_layoutDepth; }
        ~Depth()
        {
            --cache.m_layoutDepth;
            // The queue is emptied even when a layout throws, so layouts still waiting then are
            // dropped rather than run later.
            cache.m_pendingLayouts.clear();
        }
    } depth(*this);
    layOutDay(slot);
    while (!m_pendingLayouts.empty()) {
        Slot* next = m_pendingLayouts.front();
        m_pendingLayouts.pop_front();
        layOutDay(next);
    }
}
