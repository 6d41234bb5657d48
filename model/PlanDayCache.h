// The days a layout reaches, held in memory while it runs: a write-back cache of DAY elements and their PLANENTRY
// children. Each entry is read from its element once (only the parts the layout needs: its task ID, its
// fixed-time flag, its times, and whether its task is there); the times the layout gives it are kept here until
// the cache is released and then written once; and a task's rule, which follows every move of the task's
// entries, is written with the last times only. Planning operations that add many entries to a day keep one
// cache over all of them (DataManager::WithHeldLayout), so a crowded day and the days it pushes into are read and
// written once, not once per entry added.
//
// Whatever the cache holds of a task is written out (ReleaseTask, ReleaseEntry) before code outside the layout
// reads the task, so the document that results is the one the same steps give one at a time; what such code
// writes into an element is read again (Forget).
//
// The cache knows the order of each held day and keeps it in step with the document: every insert, removal and
// move of a held entry goes through it.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>
#include "core/XmlNode.h"
#include "model/DayLayout.h"

class DataManager;
class TaskPlanEntry;

class PlanDayCache {
public:
    explicit PlanDayCache(DataManager& store) : m_store(store) {}
    PlanDayCache(const PlanDayCache&) = delete;
    PlanDayCache& operator=(const PlanDayCache&) = delete;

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
        // The texts as the time parser reads them, and the minutes of the day the entry takes as read from
        // them (see ReadLayout).
        double start = 0, end = 0;
        int startMinute = 0, endMinute = 0;
        bool changed = false;
        // The place in the day, as last counted (see Day).
        long place = 0;
        // The entry after this one when a layout found the two readable and apart, as long as neither has
        // changed nor moved since (null otherwise): a layout passes such pairs without reading them.
        Slot* apartFromNext = nullptr;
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

    // ---- Finding -----------------------------------------------------------------------------------------------
    // The day of the date as GetOrCreatePlanDay gives it.
    Day* HeldDay(double date);
    // The held day of the element, read when it is not held yet.
    Day* DayOfNode(const XmlNode& node);
    // The slot of a PLANENTRY element found in the document.
    Slot* SlotOf(const XmlNode& element);
    // A slot for an element that stands in no held day yet.
    Slot* NewSlot(const XmlNode& element);

    // ---- Reading and writing -----------------------------------------------------------------------------------
    int TaskIdOf(Slot* slot);
    // Whether the task is in the document (asked once per task while the cache lives).
    bool HasTask(int taskId);
    int FixedOf(Slot* slot);
    // The parts of the entry the layout needs, as they stand in the element. Answers whether the entry can be
    // read, that is whether its task is there; an attribute that is not a number raises. The layout uses nothing
    // else of the entry, so an entry read before is reused as it is: moving the start sets it, and the end then
    // depends on the start alone.
    bool Read(Slot* slot, TaskPlanEntry& entry);
    // The same for the layout: the minutes of the day and the fixed-time flag, worked out once for the times
    // held.
    bool ReadLayout(Slot* slot, day_layout::LayoutEntry& entry);
    // The minute the entry starts at, read as the start alone.
    int StartMinuteOf(Slot* slot);
    // Keeps the entry's times (as the element will store them) until the slot is released.
    void WriteTimes(Slot* slot, const TaskPlanEntry& entry);
    // The task's rule follows its entry's times. The first time in a cache's life the rule is written at once
    // (as the step reads the stored rule, it raises where the step would); later times are kept and written last.
    void SyncRule(const TaskPlanEntry& entry);
    // Writes what is held of the task; its rule is looked up again afterwards, as code outside the layout may
    // change it.
    void ReleaseTask(int taskId);
    // The element and its task, before code outside the layout reads them.
    void ReleaseEntry(Slot* slot);
    // Everything held, when the cache ends.
    void ReleaseAll();
    // After code outside the layout wrote the element: it is read again when needed.
    void Forget(Slot* slot);
    // The day's fixed-time entries in order, read, with every entry's place counted and the earliest start of
    // each fixed entry and those after it; null when an entry of the day cannot be read that far (it is then
    // left unread, to raise where the layout reads it).
    const Day* FixedSlotsOf(Day* day);

    // ---- Pairs found apart ---------------------------------------------------------------------------------------
    // The layout found the slot and the one after it readable and not overlapping.
    void NoteApart(Slot* slot, Slot* next);
    // Moves the slot on over at most `most` pairs found apart that have not changed since; answers how many.
    long SkipApart(Slot*& slot, long most);

    // ---- Structure ---------------------------------------------------------------------------------------------
    // Puts the slot before the first readable entry of the day that starts in the same minute as it or later
    // (at the end when there is none).
    void InsertOrdered(Day* day, Slot* slot, int start);
    void Remove(Slot* slot);
    // Puts the slot's element directly after the reference's (both in one day).
    void MoveAfter(Slot* slot, Slot* reference);
    // Takes the element out of its day and puts it back at its place by start.
    void Reposition(Slot* slot);
    // A new PLANENTRY at its place by start in the day, with the entry written into it.
    Slot* AddEntry(Day* day, const TaskPlanEntry& entry);

    // The option "AllowSimultaneous", read once while the cache lives: the layouts of one operation all follow
    // the same setting, and each reading of a setting is a trip to the registry.
    bool AllowsSimultaneous();

    // ---- Layouts -----------------------------------------------------------------------------------------------
    // Runs the layout of the slot's day. A layout asked for while one runs (a day that an entry was pushed into)
    // waits in a queue and runs once the one in hand is done, so days are laid out one after another, never one
    // inside the other, and a long run of full days cannot use up the stack.
    void RunLayout(Slot* slot, const std::function<void(Slot*)>& layOutDay);

    // ---- Element helpers shared with the plan-entry operations -------------------------------------------------
    static bool IsPlanEntryElement(const XmlNode& node);
    // Whether two handles are one element (the DOM may give every handle an object of its own).
    static bool IsSameElement(const XmlNode& a, const XmlNode& b);
    // The rule's times become the entry's (the rule keeps its length from the new start, then takes the end).
    static void WriteRuleTimes(DataManager& store, const XmlNode& recurrence, double start, double end);

private:
    struct Rule {
        enum State { Unknown, None, Written, Held } state = Unknown;
        double start = 0;
        double end = 0;
    };
    // A time as the element stores it and as it reads back.
    struct StoredTime {
        EString text;
        double read = 0;
    };

    void ReadTimes(Slot* slot);
    // The minutes of the times held, as reading the entry gives them.
    static void CountMinutes(Slot* slot);
    // The slot's times, flags or neighbours change: the pairs it is part of must be looked at again.
    void Unsettle(Slot* slot);
    void ReleaseSlot(Slot* slot);
    void WriteRule(int taskId, const Rule& rule);
    // Puts the slot into the day before the reference (at the end for none).
    void Link(Day* day, Slot* slot, Slot* reference);
    void Unlink(Slot* slot);
    double ParsedTime(const EString& text);
    const StoredTime& Stored(double time);

    DataManager& m_store;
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
    int m_layoutDepth = 0;
    int m_allowSimultaneous = -1;
    std::deque<Slot*> m_pendingLayouts;
};
