// The store's memory of what the task list shows for the whole plan: every task as it reads, the hours of every
// plan entry and which tasks have a rule. Refilling the list at ROOT is the most frequent whole-document read
// (every edit and every filter change asks for it), and reading ten thousand tasks through the DOM takes about
// half a second; with this memory only what changed since the last refill is read again.
//
// How it stays right: it watches every change made to the store's document through the XML handles
// (XmlChangeWatcher) and notes what a change can affect, to be read again at the next question:
// - an attribute or the description of a task, the name of a category above it: that task, by its ID;
// - tasks put in or taken out (alone or inside a category), a task's ID: the tasks that came are read and put at
//   their place in document order (found from the task before them), those that went are dropped; past a few
//   dozen tasks that came, or that went from somewhere other than the document itself, or when what it finds
//   does not add up, the order is read again from the document (the tasks it holds are kept, with their
//   category paths made again);
// - the times or task of a plan entry, entries put into a day: the entries of that day's date; an entry taken
//   out of a day: its own hours;
// - a rule's pattern or ID, a rule put in or taken out: that task's rule, looked up again by ID;
// - a load of this document, or a change it cannot place: everything.
// Changes of other documents (a pasted text being read, a copy for a report, a clipboard being parsed) never
// reach it, so they cost it nothing.
// It serves only documents it can follow by ID: when two tasks or two categories share an ID, a task or a
// category has none, a task's ID is not in the plain form the store writes, a task holds a task, or a plan entry
// stands outside the DAY elements of DAILY, the part concerned answers "not served" and the store reads the
// document itself, as it always did. Changes made around the handles (through the raw interfaces) are not seen;
// the program makes none to a plan.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include "core/XmlChangeWatcher.h"
#include "model/TaskCard.h"

class DataManager;

// The moment and length of plan entries from the texts of their day's DATE and their STARTTIME and ENDTIME, as
// the entry forms read them; what was worked out once for a text is kept.
class PlanEntryTimes {
public:
    struct Times {
        double start = 0;
        long long seconds = 0;
    };
    // The date as a whole day; 0 for an empty text.
    double DayDate(const EString& dateText);
    // An end before the start counts as no length.
    const Times& Of(const EString& startText, const EString& endText);

private:
    std::unordered_map<std::wstring, double> m_dates;
    std::unordered_map<std::wstring, Times> m_times;
};

class TaskListCache : public XmlChangeWatcher {
public:
    explicit TaskListCache(DataManager& store);
    TaskListCache(const TaskListCache&) = delete;
    TaskListCache& operator=(const TaskListCache&) = delete;
    virtual ~TaskListCache();

    // Off: forgets everything, stops watching and serves nothing (the store then reads the document every time).
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_enabled; }
    // Forgets everything; the next question reads the document again.
    void Forget();

    // Every TASK below ROOT, in document order, as ReadTask reads it (with its category path; no hours, no rule
    // flags); null when the document is one this memory does not serve. A task that cannot be read raises its
    // error, as reading it directly would.
    const std::vector<std::shared_ptr<TaskCard>>* GetAllTasks();
    // Sets the spent and planned hours of the tasks at the moment now, as the store's own reading of their plan
    // entries would; false, and nothing set, when the plan is not served.
    bool FillHours(std::vector<TaskCard>& tasks, double now);

    // For a batch of tasks, which must cost what the batch's own tasks cost and never the reading of the whole
    // plan. The tasks with these IDs as GetAllTasks holds them (null for an ID it does not hold; the cards stay
    // valid until the next change or question), when the memory holds the plan's order already; false, and
    // nothing given, when it does not.
    bool FindHeldTasks(const std::vector<int>& ids, std::vector<const TaskCard*>& found);
    // FillHours when the memory holds the plan's hours already, with at most a few days to read again; false, and
    // nothing set, otherwise.
    bool FillHeldHours(std::vector<TaskCard>& tasks, double now);
    // Sets the rule flags of the tasks that have a rule, as the store's own reading would; false, and nothing
    // set, when not served.
    bool FillRecurrenceFlags(std::vector<TaskCard>& tasks);

    // Reads, for about the given time at most, a part of what the list of the whole plan asks for and the memory
    // does not hold yet (the order with every task, the hours of the plan entries, the rules), so that the list
    // finds it read: the program calls it while idle. A reading left unfinished goes on at the next call, or at
    // the next question, which finishes it; any change of the plan drops it (the next call begins again). One
    // step that cannot be divided (a search of the whole plan) may take longer than the time given. True while
    // there is more to read; false once everything is held, for a plan this memory does not serve, and after a
    // reading failed (the question then reads, and raises the error, itself) until the plan changes.
    bool Prefetch(double seconds);
    // For tests: whether a reading is left unfinished; whether the order, the hours and the rules are all read (or
    // known not to be served).
    bool IsPrefetching() const { return m_walk || m_orderReading || m_hoursReading || m_rulesReading; }
    bool IsAllRead() const
    {
        return m_structure != State::Unknown && m_hours != State::Unknown && m_rules != State::Unknown;
    }

    // For tests and benchmarks: how often the order was read from the document, and how many tasks were read.
    long StructureReads() const { return m_structureReads; }
    long TaskReads() const { return m_taskReads; }
    // How many DAY elements were read for the hours.
    long DayReads() const { return m_dayReads; }

    void OnXmlChange(Change change, const XmlNode& node, const XmlNode& child, const wchar_t* name,
                     const wchar_t* oldValue) override;

private:
    enum class State { Unknown, Ready, NotServed };
    struct EntryHours {
        int taskId = 0;
        double moment = 0;
        long long seconds = 0;
    };

    // The readings of the whole order, of every day's hours and of every rule, each of which may go on over
    // several calls: each answers true once it is done (its part Ready or NotServed) and false when the deadline
    // (on ReadingClock) came first.
    struct OrderReading;
    struct HoursReading;
    struct RulesReading;
    // The elements the order and the hours are read from, found by a walk through the whole plan that goes on over
    // several calls (the searches that find them in one step take a tenth of a second at 50,000 tasks).
    struct PlanWalk;
    // Walks on until the walk is done (true) or the deadline came (false); a walk that cannot vouch for what it
    // found (an entity reference) is done and unsure, and one whose place was taken out of the document begins
    // again.
    bool Walk(double deadline);
    using Days = std::unordered_map<std::wstring, std::vector<EntryHours>>;
    bool ReadOrder(double deadline);
    bool ReadHours(double deadline);
    bool ReadRules(double deadline);
    void DropReadings();
    // Whether a change of the document can alter what an unfinished reading found or read.
    static bool CanAlterReadings(Change change, const XmlNode& node, const XmlNode& child);

    void Watch();
    void BuildTasks();
    bool ApplyTaskChanges();
    void RereadDirtyTasks();
    void BuildHours();
    bool MustReadAllDays() const;
    void ReadDays(const EString& dateText);
    void ReadDay(const XmlNode& day, const EString& dateText, Days& days);
    void BuildRules();

    // What a change can affect.
    void OrderChanged();
    void HoursChanged() { m_hours = State::Unknown; }
    void RulesChanged() { m_rules = State::Unknown; }
    void TaskChanged(const XmlNode& task);
    void TaskAttributeChanged(const XmlNode& task, const EString& attribute);
    bool ReadChangedAttributes(const XmlNode& element, unsigned attributes, TaskCard& task);
    void RuleChanged(const XmlNode& rule);
    void TaskCame(const XmlNode& task);
    // leftDocument: the task was taken out of the document itself (not out of a subtree standing outside it).
    void TaskWent(const EString& id, bool leftDocument);
    void TasksCame(const XmlNode& node);
    void TasksWent(const XmlNode& node, bool leftDocument);
    void TasksRenamedInside(const XmlNode& node);
    void DayChanged(const XmlNode& day);
    bool EntryWent(const XmlNode& day, const XmlNode& entry);
    void ChildChanged(const XmlNode& parent, const XmlNode& child, bool added);
    void ContentChangedInside(const XmlNode& node);
    // leftDocument: the node was taken out of a parent that stands in the document.
    void SubtreeChanged(const XmlNode& node, bool added, bool leftDocument);
    // The walk of a small subtree; taskElements, when given, gets its TASK elements (in no particular order).
    static bool FindRecordsIn(const XmlNode& node, bool& hasTasks, bool& hasEntries, bool& hasRules,
                              std::vector<XmlNode>* taskElements = nullptr);

    DataManager& m_store;
    bool m_enabled = true;
    // Watches the store's document as it was at the last question.
    XmlWatch m_watch{this};

    State m_structure = State::Unknown;
    // Held by pointer: tasks that come and go move pointers, not cards, and a reading that fails half-way leaves
    // the cards as they were.
    std::vector<std::shared_ptr<TaskCard>> m_tasks;
    // Tasks by ID (the list holds plain IDs only, so the number and the text are one).
    std::unordered_map<int, size_t> m_taskIndex;
    std::unordered_set<int> m_dirtyTasks;
    // Tasks of which only attributes of the card changed: a bit for each (see CardAttributeBit).
    std::unordered_map<int, unsigned> m_changedAttributes;
    std::vector<XmlNode> m_cameTasks;
    // By ID: true when the task was taken out of the document itself. Such a task is gone unless it came again
    // (the IDs were unique when the order was read, and a task that came since is checked for a twin), so it is
    // dropped without a look-up: a look-up of an ID that nothing holds any more searches the whole document.
    std::unordered_map<int, bool> m_wentTasks;
    // How many of them need that look-up.
    size_t m_unsureWentTasks = 0;

    State m_hours = State::Unknown;
    Days m_days;
    std::unordered_set<std::wstring> m_dirtyDays;
    PlanEntryTimes m_times;

    State m_rules = State::Unknown;
    std::unordered_map<int, int> m_plainDaily;
    std::unordered_set<int> m_dirtyRules;

    std::unique_ptr<PlanWalk> m_walk;
    std::unique_ptr<OrderReading> m_orderReading;
    std::unique_ptr<HoursReading> m_hoursReading;
    std::unique_ptr<RulesReading> m_rulesReading;
    bool m_prefetchFailed = false;
    // 1 while a reading runs: the changes it makes itself (the empty description a task lacked) do not drop it.
    int m_reading = 0;

    long m_structureReads = 0;
    long m_taskReads = 0;
    long m_dayReads = 0;
};
