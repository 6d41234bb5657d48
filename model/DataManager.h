// The plan-document store: the one object through which the program reads and changes a plan document. It adds
// the store operations to XmlDataElements (the DOM, the plan format's text forms, sections, look-up by ID, day
// elements, ID counters). Every operation works on the document directly; besides the DOM it keeps only memories
// of what it read that follow every change of the document (the task list's, the recurrence rules').
//
// The operations are implemented by area, one file each, all on this one class:
//   DataManager.cpp            node tests and plan-entry selection
//   DataManagerTasks.cpp       categories and tasks
//   DataManagerPeople.cpp      people, moods, goals, tree state and document properties
//   DataManagerRecords.cpp     holidays, recurrence and reminder records
//   DataManagerQueries.cpp     task queries, filters and summaries
//   DataManagerPlan.cpp        plan entries and what their changes do to tasks and rules; the day layout
//                              runs there on the days of the document (rules: DayLayout.h, days held in
//                              memory while it runs: PlanDayCache.h)
//   DataManagerScheduling.cpp  scheduling, deadline arrangement, carry-over, recurrence occurrences
//   DataManagerClipboard.cpp   copy and paste as XML
// Each area declares its operations in its own block below.
//
// Conventions (see XmlDataElements): failures are ComErrors; an update, read or delete of an element that is not
// there raises E_POINTER (RequireElement); an add under a parent that is not there does nothing. Elements are made
// with AppendElement (or CreateElement and an insert) before any attribute is set, and records are written with
// the Write...Element functions, whose ID writes keep the look-ups right.
#pragma once
#include <deque>
#include <optional>
#include <functional>
#include <vector>
#include "model/PlanChanges.h"
#include "model/RecurrenceRuleCache.h"
#include "model/TaskListCache.h"
#include "model/XmlDataElements.h"

class FilterInfo;
class PlanDayCache;
class PlanEntriesMixer;

class DataManager : public XmlDataElements {
public:
    DataManager() = default;

    // Replacing the content also forgets the memories of what was read.
    void New() override;
    void Load(const EString& path) override;
    void LoadXml(const EString& text) override;
    void SetDocument(const XmlDocument& document) override;

    // The memory behind the task list of the whole plan (see TaskListCache); on by default. Turning it off makes
    // every list read the document, for tests and benchmarks that compare the two.
    TaskListCache& GetTaskListMemory() { return m_taskList; }

    // The memory behind GetRecurrences (see RecurrenceRuleCache); on by default, and off for tests and benchmarks
    // that compare it with reading the document.
    RecurrenceRuleCache& GetRecurrenceMemory() { return m_rules; }

    // How many changes, and changes that can alter what a view of the categories shows, the plan has seen
    // (PlanChanges); none the first time it is asked and after the document was replaced by another object.
    std::optional<PlanChanges::Counts> GetChangeCounts() { return m_changes.CountsFor(GetDocument(false)); }

private:
    TaskListCache m_taskList{*this};
    RecurrenceRuleCache m_rules{*this};
    PlanChanges m_changes;

public:

    // ---- Node tests and plan-entry selection (DataManager.cpp) -----------------------------------------------
    // The PLANENTRY elements of the whole document that match the XPath predicate, in document order; an empty
    // (or null) predicate gives an empty list without a search.
    XmlNodeList SelectPlanEntries(const wchar_t* predicate);
    // The PLANENTRY elements whose TASKID is the task's ID, by a search of the whole document (SelectTaskPlanNodes
    // finds the same elements through the store's memory of them).
    XmlNodeList SelectTaskPlanEntries(int taskId);
    // 1 when the node is not null and its name equals the name, ignoring letter case.
    static int IsNodeNamed(const XmlNode& node, const wchar_t* name);
    static int IsCategoryNode(const XmlNode& node) { return IsNodeNamed(node, L"CATEGORY"); }
    static int IsTaskNode(const XmlNode& node) { return IsNodeNamed(node, L"TASK"); }

    // ---- Categories and tasks (DataManagerTasks.cpp) ---------------------------------------------------------
    // Category ID 0 is ROOT, the top of the tree. Every walk up the tree follows the elements themselves, so it
    // costs the depth of the tree and never a search.
    //
    // The element forms with what goes with them. Writing a task that is not completed reopens every completed
    // category above it. Reading a task fills its category path (a path that cannot be built leaves the card's).
    void WriteTask(const XmlNode& element, TaskCard& task);
    // WriteTask of a card whose other attributes stand in the element as read: the deadline alone is written.
    // With reopened given, the categories named there (by ID text) are taken as open already, and the task's
    // category joins them; only for a plan whose categories each have an ID of their own.
    void WriteTaskDeadline(const XmlNode& element, const TaskCard& task,
                           std::unordered_set<std::wstring>* reopened = nullptr);
    void ReadTask(const XmlNode& element, TaskCard& task);
    void WriteCategory(const XmlNode& element, const Category& category);
    void ReadCategory(const XmlNode& element, Category& category);

    // The limits of nesting (plan_limits). The level of an element of the category tree: 0 for ROOT, 1 for a
    // top-level category, one more for each category holding it.
    static long long CategoryLevelOf(const XmlNode& element);
    // The levels of categories of the category's branch: 1 for a category holding none.
    static long long CategoryBranchLevels(const XmlNode& category);
    // Raises PlanLimitError unless a branch of that many levels of categories (0: tasks alone) can go into the
    // holder (ROOT or a category) with the deepest of them still holding a task.
    static void RequireRoomFor(const XmlNode& holder, long long levels);

    // Appends a TASK as the last child of the category and writes the card into it (a colour of -1 becomes the
    // importance's colour in the card too); nothing when the category is not there. A task without an ID (none
    // was left for it) or in a category too deep to hold one raises PlanLimitError, and nothing is added.
    void AddTask(int categoryId, TaskCard& task);
    // Writes the card into the TASK with its ID; a completed task loses its recurrence. E_POINTER when missing.
    void UpdateTask(TaskCard& task);
    // E_POINTER when the task is not there.
    void GetTask(int taskId, TaskCard& task);
    // Batches of tasks (a selection of a thousand), each task found once by its ID and nothing read twice.
    // GetTask of each ID, in list order, with the hours at the moment now and the rule flags, as the task list
    // shows them; cards the memory of the task list holds are taken from it. The IDs whose task is not there or
    // cannot be read go to unread instead, for the caller to read one by one and have the error.
    void GetTasksById(const std::vector<int>& taskIds, double now, std::vector<TaskCard>& tasks,
                      std::vector<int>& unread);
    // UpdateTask of each card, in list order; wasOpen tells for each card whether its task was not completed
    // before (the stored status alone is read). The IDs whose task is not there or could not be written go to
    // failed instead (what was written of it stays), for the caller to write one by one and have the error.
    void UpdateTasks(std::vector<TaskCard>& tasks, std::vector<bool>& wasOpen, std::vector<int>& failed);
    // Removes the TASK, and with it the reminder, the recurrence and the plan entries of its ID, so that no later
    // task given that ID inherits them. E_POINTER, and nothing changed, when the task is not there.
    void DeleteTask(int taskId);
    // DeleteTask for a list of tasks, with the records of all of them removed together. Every task is looked up
    // first: E_POINTER, and nothing changed, when one is not there.
    void DeleteTasks(const std::vector<int>& taskIds);
    // The ID of the category holding the task; 0 under ROOT or when the holder's ID cannot be read. E_POINTER when
    // the task is not there.
    int GetTaskCategoryId(int taskId);
    // Moves the tasks, in list order, to the end of the category; they keep their IDs, so their records follow
    // them. Answers 1 when a category had to be reopened for an open task. A missing target raises E_POINTER, and
    // one too deep to hold tasks PlanLimitError, before anything moves; a missing task raises E_POINTER, and the
    // tasks before it stay moved.
    int MoveTasksToCategory(int categoryId, const std::vector<int>& taskIds);
    // Makes an open category from the task's name, description and deadline at the end of the task's category
    // and moves the task into it. Answers the new category's ID. E_POINTER when the task is not there;
    // PlanLimitError, and nothing changed, when no category ID is left or the new category would lie too deep.
    int ConvertTaskToCategory(int taskId);

    // Appends a CATEGORY as the last child of the parent; nothing when the parent is not there. A category without
    // an ID (none was left for it) or below the deepest level raises PlanLimitError, and nothing is added.
    void AddCategory(int parentId, const Category& category);
    // Writes the category into the CATEGORY with its ID; nothing when there is none (ROOT is never written).
    void UpdateCategory(const Category& category);
    // E_POINTER when the category is not there.
    void GetCategory(int id, Category& category);
    // Removes the category with everything under it, and the reminders, recurrences and plan entries of every
    // task removed. E_POINTER when it is not there; ROOT (0) cannot be deleted (E_INVALIDARG).
    void DeleteCategory(int id);
    // Appends the category's direct sub-categories in document order (0: the top-level ones); the vector is not
    // cleared. E_POINTER when the category is not there.
    void GetSubCategories(int id, std::vector<Category>& categories);
    // 0 for 0, for a top-level category, for a category that is not there, and when the holder's ID cannot be
    // read.
    int GetParentCategoryId(int id);
    // Moves the category to the end of the new parent's children, reopening completed ancestors there when it is
    // open. It cannot go into itself or below itself, nor to a parent that is not there: it then becomes the last
    // child of its old parent, and nothing is raised. E_POINTER when the category is not there; ROOT (0) cannot
    // be moved (E_INVALIDARG); a move that would nest its branch below the deepest level raises PlanLimitError
    // before anything moves.
    void MoveCategory(int newParentId, int id);
    // Sets every completed category from this one up to the top to open. Answers 1 when any was changed.
    // E_POINTER when the category is not there; 0 does nothing.
    int ReopenCategoryChain(int id);
    // ReopenCategoryChain of the task's category. E_POINTER when the task is not there.
    int ReopenTaskCategoryChain(int taskId);
    // The names of the category's ancestors, topmost first, joined by "\" (the category itself is left out);
    // empty for a top-level category and one that is not there.
    EString GetCategoryAncestorPath(int id);
    // The names of the categories enclosing the node, outermost first, joined by "/"; empty for a null node and
    // one directly under ROOT.
    EString GetCategoryPathOfNode(const XmlNode& node);
    // Removes the REMINDER, RECURRENCE and PLANENTRY elements that belong to these task IDs, each found through
    // the store's memory of every task's records; sections that are missing stay missing.
    void RemoveTaskRecords(const std::vector<int>& taskIds);

    // ---- People, moods, goals, tree state, properties (DataManagerPeople.cpp) --------------------------------
    // People. A group is a PERSON with ISGROUP 1 holding its members; group ID 0 is the top of the people tree
    // (PEOPLESECTION itself). Update and delete address people only: ID 0 is no person and raises E_POINTER.
    // Appends the person as the group's last child; nothing when the group is not there. A person without an ID
    // (none was left for it) or below the deepest level raises PlanLimitError, and nothing is added.
    void AddPerson(int groupId, const Person& person);
    void UpdatePerson(const Person& person);
    // Removes the person, or the group with all its members.
    void DeletePerson(int id);
    // Appends one record per PERSON child of the group, in document order (not the members of sub-groups).
    void GetPersons(int groupId, std::vector<Person>& persons);
    // The group "Quorvelant support" at the top level holding the person "QuorvelantSupport".
    void CreateDefaultPeople();
    // The person selected in the people pane (PEOPLESECTION's ID attribute; 0 when none is stored).
    int GetSelectedPersonId();
    void SetSelectedPersonId(int id);
    // The expanded nodes of the people tree.
    void GetExpandedPeople(std::vector<int>& ids);
    void SetExpandedPeople(const std::vector<int>& ids);

    // Moods: MOOD elements in AVAILABLEMOODS; each choice of a mood is kept as a MOODSTATE in the day's DAY of
    // MOODSDAILY, and MOODSDAILY's MOODID holds the current mood.
    void AddMood(const MoodItem& mood);
    void UpdateMood(const MoodItem& mood);
    void DeleteMood(int id);
    void GetMood(int id, MoodItem& mood);
    // Appends one record per element of AVAILABLEMOODS, in document order.
    void GetMoods(std::vector<MoodItem>& moods);
    // The number of child nodes of AVAILABLEMOODS.
    int GetMoodCount();
    // Adds the 20 default moods, named through translation, with new mood IDs.
    void CreateDefaultMoods();
    // MOODSDAILY's MOODID; 0 when none is stored.
    int GetCurrentMoodId();
    // Makes the mood current and records the choice, at the present time of day, under the date.
    void SetCurrentMood(double date, int moodId);

    // Goals: GOAL elements of AVAILABLEGOALS, which the program only reads.
    // Appends the stored goals; when the vector is still empty afterwards, the default goals instead.
    void GetGoals(std::vector<Goal>& goals);
    // Appends the 45 default goals, named through translation, each with a new goal ID; nothing is stored.
    void CreateDefaultGoals(std::vector<Goal>& goals);
    // "Goals": the name of the category that goals become tasks in (the same in every language).
    static EString GetGoalsCategoryName();
    // The first top-level category named "Goals" in any letter case; 0 when there is none.
    int FindGoalsCategory();
    // Makes each goal a category in the "Goals" category (made at the top level when there is none), holding one
    // task "Thinking about: <goal>" due now.
    void AddGoalsAsTasks(const std::vector<Goal>& goals);

    // Tree state: the expanded nodes and the selected category of the category tree.
    int GetSelectedCategoryId();
    void SetSelectedCategoryId(int id);
    void GetExpandedCategories(std::vector<int>& ids);
    void SetExpandedCategories(const std::vector<int>& ids);
    // Clears the vector, then appends the ID of every element of the state section, in document order.
    void ReadStateIds(const XmlNode& section, std::vector<int>& ids);
    // Replaces the section's children by one CATEGORYSTATE per ID, in vector order; its attributes stay.
    void WriteStateIds(const XmlNode& section, const std::vector<int>& ids);
    static void RemoveAllChildren(const XmlNode& node);

    // Document properties (PROPERTIES, made by the first write). Reading a document without them clears the
    // record; a read that fails part-way keeps what was read and leaves the other fields as they were.
    void GetProperties(DocProperties& properties);
    void SetProperties(const DocProperties& properties);


    // ---- Holidays, recurrence and reminder records (DataManagerRecords.cpp) ----------------------------------
    // A task has at most one RECURRENCE and one REMINDER, in their sections under the task's ID. Only the
    // operations that read the task (GetRecurrence and the two plain-daily ones) check that the task exists;
    // the others work on the sections alone.
    //
    // Reads the element into the rule and gives the rule the document's holidays, so that its working-day
    // tests see them.
    void ReadRecurrence(const XmlNode& recurrence, RecurrenceInfo& rule);
    void WriteRecurrence(const XmlNode& recurrence, const RecurrenceInfo& rule);
    // The task's stored rule (1), or else (0) the caller's record with the times of a plan entry from the
    // option "DayBegin" for 30 minutes and the document's holidays; either way with the task's ID and name.
    // E_POINTER when the task is not there.
    int GetRecurrence(int taskId, RecurrenceInfo& rule);
    // Stores the rule under its ID, over the stored one (whose completed plan entries stay). With
    // setDeadline, the task's deadline becomes the rule's next occurrence from today (0 when there is none in
    // 1000 days, which is stored as the day of writing); that step raises nothing.
    void SetRecurrence(const RecurrenceInfo& rule, int setDeadline);
    // Appends every stored rule in document order; the vector is not cleared first. The rules come from the
    // store's memory of them (GetRecurrenceMemory), which reads again only the rules changed since.
    void GetRecurrences(std::vector<RecurrenceInfo>& rules);
    // Removes the task's rule with its completed plan entries: 1 when there was one.
    int DeleteRecurrence(int taskId);
    int HasRecurrence(int taskId);
    // Whether the task has a rule that is plain daily; E_POINTER when the task is not there.
    int HasPlainDailyRecurrence(int taskId);
    // Removes the task's rule when it is plain daily: 1 when removed. E_POINTER when the task is not there.
    int DeletePlainDailyRecurrence(int taskId);
    // Plan entries of a recurring task marked done: COMPLETEDPLAN children of its RECURRENCE, one per entry.
    // Adding needs the rule and adds nothing twice; removing and testing need both.
    void AddCompletedPlan(int taskId, int entryId);
    void RemoveCompletedPlan(int taskId, int entryId);
    int IsPlanCompleted(int taskId, int entryId);

    // Stores the reminder under its ID, over the stored one.
    void SetReminder(const ReminderInfo& reminder);
    void ReadReminder(const XmlNode& element, ReminderInfo& reminder);
    // The task's stored reminder (1), or else (0) one for now at the time of the option "DayBegin"; either
    // way with the task's ID.
    int GetReminder(int taskId, ReminderInfo& reminder);
    // Removes the task's reminder; nothing when there is none.
    void DeleteReminder(int taskId);
    // Appends every stored reminder in document order; the vector is not cleared first.
    void GetReminders(std::vector<ReminderInfo>& reminders);
    // Reads the stored reminders in document order, each handed to take, until take answers true; answers
    // whether it did.
    bool ReadRemindersUntil(const std::function<bool(const ReminderInfo&)>& take);

    // Appends the DATE of every child of HOLIDAYS (made when missing) in document order; the vector is not
    // cleared first.
    void GetHolidays(std::vector<double>& dates);


    // ---- Task queries, filters and summaries (DataManagerQueries.cpp) -----------------------------------------
    // Read-only. Category ID 0 is ROOT, so every task of the document. Tasks come in document order. Future
    // tasks are tasks of importance 3; includeFuture 0 leaves them out whatever the filter says.
    //
    // Spent and planned hours are not stored: spent is the length of the task's plan entries whose start (the
    // day's date plus the start time) lies before now, planned the length of the others; an entry under way
    // counts whole as spent. Lengths are summed in whole seconds, so the sum does not depend on the order the
    // entries are met in. Has-recurrence and recurring-daily are not stored either: a listed task with a rule
    // gets 1 and the rule's plain-daily test.
    //
    // A category that is not there raises E_POINTER from every query built on GetTasks.
    //
    // Appends the tasks of the category that pass the filter: every task below it with recursive 1, only its
    // direct tasks with 0. With withHours the spent and planned hours are filled. The vector is not cleared.
    void GetTasks(int categoryId, std::vector<TaskCard>& tasks, const FilterInfo& filter, int recursive,
                  int includeFuture, int withHours);
    // GetTasks with the status filter alone (no date or priority filter) and the hours filled.
    void GetTasksByStatus(int categoryId, std::vector<TaskCard>& tasks, int statusFilter, int recursive,
                          int includeFuture);
    // 1 when a task at any depth below the category is not completed; 0 otherwise and for a missing category.
    int HasOpenTasks(int categoryId);
    // The number of tasks at any depth below the category that pass the filter, future tasks included.
    int CountTasks(int categoryId, const FilterInfo& filter);
    // The sum of the estimations of the tasks CountTasks counts, rounded up to whole hours (1.2 + 2.3 gives 4).
    // Estimations are stored with one decimal and summed in tenths before the rounding, so 2.1 + 2.2 + 2.7 is 7,
    // not 8.
    int GetTotalEstimation(int categoryId, const FilterInfo& filter);
    // CountTasks and the sum of the estimations at once, reading the tasks once; the sum as it is, in tenths of
    // an hour (the status bar shows them), not rounded up as GetTotalEstimation rounds it.
    void SummariseTasks(int categoryId, const FilterInfo& filter, int& count, double& estimation);
    // GetTask with the spent and planned hours filled. E_POINTER when the task is not there.
    void GetTaskWithHours(int taskId, TaskCard& task);
    // The largest remaining hours among the tasks (each read with its hours); 0 for none. E_POINTER when a task
    // is not there.
    double GetMaxRemainingHours(const std::vector<int>& taskIds);
    double GetSpentHours(int taskId);
    double GetPlannedHours(int taskId);
    // Spent (past 1) or planned (past 0) hours of the task at the moment now.
    double SumTaskPlanHours(int taskId, int past, double now);

    // The parts of the queries above, for the planning operations built on them.
    //
    // Appends the tasks GetTasks lists, without hours or recurrence flags.
    void CollectTasks(int categoryId, std::vector<TaskCard>& tasks, const FilterInfo& filter, int recursive,
                      int includeFuture);
    // Sets the spent and planned hours of every task at the moment now, reading each plan entry of the tasks
    // once (a task listed twice gets the same hours twice).
    void FillTaskHours(std::vector<TaskCard>& tasks, double now);
    // Sets the two recurrence flags of every task with a rule, in one pass over the rules; the others keep
    // theirs.
    void FillRecurrenceFlags(std::vector<TaskCard>& tasks);


    // ---- Plan entries and the day layout (DataManagerPlan.cpp) ------------------------------------------------
    // A DAY's PLANENTRY children stand in the order of the day. Unless the user allows simultaneous entries,
    // the layout keeps them in start order and free of overlaps: fixed-time entries keep their times and cut
    // the entry before them or push the ones after; an entry pushed to 23:59 or later moves whole to 0:00 of
    // the next date, and one pushed across 23:59 is split there, the rest going to 0:00 of the next date as an
    // entry with a new ID. Dates are OLE dates (their whole day counts), times fractions of a day.
    //
    // An entry whose TASK is not in the document is "removed": it reads with the name "TaskRemoved", reading its
    // day drops it, and a layout pass stops at it. Any other fault in an entry or its task (an attribute that is
    // not a number) raises its error; such an entry is never dropped.
    //
    // The element forms with what goes with them. Reading fills the name, the completed and recurring flags and
    // the task copy from the task and its rule, and answers 1; 0 for a removed entry, which keeps what the
    // element holds.
    int ReadPlanEntry(const XmlNode& element, TaskPlanEntry& entry);
    void WritePlanEntry(const XmlNode& element, const TaskPlanEntry& entry);

    // E_POINTER when the entry is not there; a removed entry is read as such.
    void GetPlanEntry(int entryId, TaskPlanEntry& entry);
    // The entries of the date in day order (the vector is cleared first); makes the DAY when missing and
    // removes the day's removed entries from the document.
    void GetPlanEntries(double date, std::vector<TaskPlanEntry>& entries);
    // Appends the entries of the DAY in day order, removing its removed entries from the document.
    void ReadDayPlanEntries(const XmlNode& day, std::vector<TaskPlanEntry>& entries);
    // Places the entry, with its own ID, on the date at its start and lays the day out (unless the option
    // "AllowSimultaneous" is on); its task becomes in progress and, when the entry carries a copy of its task,
    // takes the copy's colour. With applyRecurrence and a recurring entry, the task's rule becomes plain daily
    // with the entry's times (with moveDeadline, the task's deadline then becomes its next occurrence).
    void AddPlanEntry(double date, const TaskPlanEntry& entry, int moveDeadline, int applyRecurrence);
    // Rewrites the entry with the entry's ID, puts it at its place by start and (unless skipLayout) lays the day
    // out; then the task follows the entry: its rule's times, plain daily or not, the completed occurrence
    // (COMPLETEDPLAN) of a recurring task, else the status (2 completed, 1 not). E_POINTER when the entry or its
    // task is not there.
    void UpdatePlanEntry(const TaskPlanEntry& entry, int skipLayout);
    // Removes the entry; its task goes back to new (status 0) when it has no plan entry left. Nothing when the
    // entry is not there.
    void DeletePlanEntry(int entryId);
    void DeletePlanEntries(const std::vector<int>& entryIds);
    // Moves (or, with copy, copies under a new ID) the entry to the date and start, keeping its length as far as
    // the day allows. Answers the ID of the entry placed. E_POINTER when the entry or its task is not there.
    int MovePlanEntry(double date, double start, int entryId, int copy);
    // Places the entries one after another on the date from the start: each starts where the one before it
    // ended once its day was laid out.
    void MovePlanEntries(double date, double start, const std::vector<int>& entryIds, int copy);
    // The start proposed for a new entry: after the entry before the given one (entryId > 0, found on the
    // date), else after the day's last entry; on an empty day the time now for today, else the day begin.
    double GetNextFreeStartTime(double date, int entryId, double length);
    // When the entry directly before the entry in its day is the expected one (ID > 0) and starts earlier, its
    // end is stretched to the entry's start and its day laid out, whatever "AllowSimultaneous" says.
    void ProlongPrevious(int entryId, int expectedPreviousId);
    // The ID of the PLANENTRY directly before the entry in its DAY; 0 when it is the first or not there.
    int GetPreviousPlanEntryId(int entryId);
    // The latest date holding a plan entry of the task; 0 when none does.
    double GetLastPlanDate(int taskId);
    // The earliest (latest 0) or latest date holding a plan entry of the task; 0 when none does.
    double GetExtremePlanDateWhere(int taskId, int latest);
    // The earliest (latest 0) or latest DAY date among the entries; 0 for none.
    double GetExtremePlanDate(const std::vector<XmlNode>& entries, int latest);
    // The option "DayBegin" as a time of day.
    double GetDayBeginTime();

    // The parts of the operations above, for the planning operations built on them.
    //
    // A new PLANENTRY at its place by start in the DAY, with the entry written into it.
    XmlNode CreatePlanEntryNode(const XmlNode& day, const TaskPlanEntry& entry);
    // Puts the element before the first readable entry of the day that starts in the same minute as it or
    // later (appends it when there is none).
    void InsertPlanEntryOrdered(const XmlNode& day, const XmlNode& element, const TaskPlanEntry& entry);
    // Takes the element out of its DAY and puts it back at its place by start.
    void RepositionPlanEntry(const XmlNode& element);
    // Lays the element's day out from the element (see the top of this block).
    void RelayoutDayFrom(const XmlNode& element);
    // Copies the entry's times into its task's rule, when there is one (the rule keeps its length from the new
    // start; the deadline does not move).
    void SyncRecurrenceTimes(const TaskPlanEntry& entry);
    // Makes the task's rule plain daily with the entry's times: the rule the task has (read from its RECURRENCE)
    // keeps its start date; a task without one starts on the date (today for 0). With moveDeadline, the task's
    // deadline becomes the next occurrence.
    void SetDailyRecurrenceFromNode(const TaskPlanEntry& entry, double date, int moveDeadline);
    // Stores the plain daily rule of the entry's times and fixed-time flag for its task, from the start date.
    void SetDailyRecurrenceFromEntry(const TaskPlanEntry& entry, double startDate, int moveDeadline);
    // The task's status: 2 when completed, else 1. Nothing when it already has it.
    void UpdateTaskStatusFromPlan(int taskId, int completed);
    void UpdateTaskColor(int taskId, int color);
    // Sets the task to new (0) when no plan entry of it is left.
    void ResetTaskIfUnplanned(int taskId);


    // The plan-entry IDs an operation in progress has counted on: while no more IDs than these are left, a layout
    // splits no entry at the end of its day (the piece would need an ID) but moves it to the next day whole.
    long long GetPlanEntryIdsHeld() const { return m_planEntryIdsHeld; }


    // ---- Scheduling, deadlines, carry-over, recurrence occurrences (DataManagerScheduling.cpp) ----------------
    // The planning operations over many tasks or entries at once. A task's plan entries are found through the
    // TASKID memory of SelectTaskPlanNodes and working days through one calendar per call, so none of them
    // searches the document once per task or once per day. Dates are OLE dates (their whole day counts), times
    // fractions of a day; lengths are taken in whole minutes, as the document stores them.
    //
    // Places the tasks, in list order, one after another on the date from the start time (its time of day),
    // each for its remaining hours held between minHours and maxHours (minHours wins when it is the larger).
    // Every entry carries a copy of its task and the day is laid out as for any added entry. A task that runs
    // past 23:59 ends there and goes on at 0:00 of the next date, where the tasks after it follow. Each next
    // task starts where the one before was computed to end, whatever the layout made of it. A task that is not
    // there raises E_POINTER; the tasks before it stay scheduled.
    void ScheduleTasks(double date, double start, const std::vector<int>& taskIds, double minHours,
                       double maxHours);
    // New deadlines for the open tasks of the category and all its sub-categories (future tasks too) that pass
    // the status filter. In the order of their deadlines, then importance, then ID, each task falls due on the
    // working day on which hoursPerDay hours a working day from the start date finish it and every task before
    // it; no deadline falls before the start date. Completed tasks keep their deadlines and add no hours.
    // hoursPerDay of 0 or less (or not a number) changes nothing and raises E_INVALIDARG.
    void ArrangeDeadlines(int categoryId, int statusFilter, double startDate, double hoursPerDay);
    // Orders tasks for ArrangeDeadlines: deadline (whole days), then importance, then ID.
    static bool CompareTasksForDeadlines(const TaskCard& a, const TaskCard& b);
    // The day `day` moved on by the non-working days from base through it, and through the days that adds,
    // until no more are added: the (day - base + 1)-th working day from base, for day >= base.
    double SkipNonWorkingDays(double base, double day);
    // How many days from first through last are not working days; 0 when last is before first.
    int CountNonWorkingDays(double first, double last);

    // Copies the unfinished entries of the date to the next working day, one per task, all starting at the day
    // begin (laid out, the last one carried comes first). Entries of tasks with a recurrence stay where they are;
    // the date's own entries are not changed. Answers the date the entries went to.
    double CarryOverUnfinished(double date);
    // One carried entry on the date: from the day begin for the task's remaining hours, or for the entry's own
    // length when those are 0.09 or less or more than 2; the entry's description, not fixed, not recurring.
    void CarryOverEntry(const TaskPlanEntry& entry, double date);
    // 1 when the entry's task has a recurrence rule of any kind.
    int IsEntryOfRecurringTask(const TaskPlanEntry& entry);

    // The dates the deadlines calendar shows for the tasks of the category (any depth, future tasks too) that
    // pass the filter: from their earliest plan date (today when they have none), or their earliest deadline
    // when that is earlier, to 42 days on or their latest deadline or plan date when later; a category (not 0)
    // widens the range to its own deadline. A category that is not there raises E_POINTER.
    void GetTimelineRange(int categoryId, const FilterInfo& filter, double& start, double& end);
    // The plan entries of the tasks, each once, in no particular order.
    std::vector<XmlNode> SelectCategoryPlanEntries(const std::vector<int>& taskIds);
    double GetEarliestPlanDate(const std::vector<XmlNode>& entries) { return GetExtremePlanDate(entries, 0); }
    double GetLatestPlanDate(const std::vector<XmlNode>& entries) { return GetExtremePlanDate(entries, 1); }
    // The earliest and latest deadline (whole days) of the tasks; 0 when there are none.
    static double GetEarliestDeadline(const std::vector<TaskCard>& tasks);
    static double GetLatestDeadline(const std::vector<TaskCard>& tasks);
    // The estimations of the tasks summed in tenths, in hours.
    static double SumEstimations(const std::vector<TaskCard>& tasks);
    // Widens start..end to the category's deadline; a category that cannot be read changes nothing.
    void WidenRangeByCategoryDeadline(int categoryId, double& start, double& end);

    // Original estimation := estimation, for the task, or for every task of the category at any depth (all
    // statuses, future tasks too) in document order.
    void ResetOriginalEstimations(int categoryId);
    void ResetOriginalEstimation(int taskId);

    // Working days: a date is a non-working day when the document's holiday list (read on every call) and the
    // weekend option make it a holiday.
    int IsNonWorkingDay(double date);
    // Makes the date's day a listed holiday, or takes it off the list when it is listed.
    void ToggleHoliday(double date);
    // The HOLIDAY listing the day; null when none does.
    XmlNode FindHolidayNode(double day);

    // One entry per stored rule (document order) that occurs on the date and whose task is there: the task's ID
    // and name, the rule's times and fixed-time flag, recurring when the rule is plain daily, a new plan-entry
    // ID, no description and no task copy. The vector is cleared first.
    void GetRecurrenceInstances(double date, std::vector<TaskPlanEntry>& instances);
    // Adds the date's instances as plan entries, laid out as added entries, except for tasks the date already
    // holds an entry of (so doing it twice adds each once, even when the layout moved the first ones). A rule
    // limited to working days keeps that limit.
    void MaterializeRecurrences(double date);
    // 1 when one of the entries belongs to the task.
    static int HasEntryOfTask(const std::vector<TaskPlanEntry>& entries, int taskId);


    // ---- Copy and paste as XML (DataManagerClipboard.cpp) ------------------------------------------------------
    // The clipboard text of tasks: their TASK elements, in list order, inside ROOT; IDs not found are left out.
    EString CopyTasksAsXml(const std::vector<int>& taskIds);
    // The clipboard text of a category: its CATEGORY element with everything in it, then the plan text of its
    // tasks, inside ROOT; an empty ROOT when the category is not there.
    EString CopyCategoryAsXml(int categoryId);
    // The plan entries of the category's tasks at any depth: one DAILY holding a DAY per date in ascending date
    // order, the entries of a day in document order; "" when they have none.
    EString GetCategoryPlanXml(int categoryId);
    // The PLANENTRY elements of the category's tasks at any depth, in document order; none when the category is
    // not there.
    std::vector<XmlNode> SelectCategoryPlanEntries(int categoryId);
    // Adds each entry's XML text to the mixer under the date of its DAY.
    void MixPlanEntriesXml(const std::vector<XmlNode>& entries, PlanEntriesMixer& mixer);
    // Adds the categories and tasks of a copied text under the category, each with a new ID. With withPlan 1 the
    // tasks' plan entries come too, with new IDs, on their dates, laid out as if the user added them; with 0 the
    // tasks start as new. The text may come from any process and is read as ReadPastedText reads it. All of it
    // is read before anything is added, so text that is refused (XmlLoadError), or that holds a value that is not
    // a number, changes nothing. Text that would nest categories below the deepest level, or needs more new IDs
    // of a kind than are left, raises PlanLimitError and changes nothing either.
    void PasteXml(int categoryId, const EString& text, int withPlan);
    // Makes what a scratch store pastes from (PasteElements) its content: text from outside (what the clipboard
    // holds; source names it in a refusal) or a file to import, each read as a plan file is opened (the same
    // rules before one parse) and as data only (nothing fetched from elsewhere). A refusal raises XmlLoadError
    // and keeps the content.
    void ReadPastedText(const EString& text, const EString& source);
    void ReadPastedFile(const EString& path);
    // PasteXml of the parent's child nodes, parsed into the scratch store (CATEGORY and TASK elements are taken,
    // anything else is skipped); all are read, and the plan's limits checked, before anything is added.
    void PasteElements(DataManager& scratch, int categoryId, const XmlNode& parent, int withPlan);
    // Places the scratch store's plan entries of the old task ID for the new task of this document: new IDs, the
    // same dates and times, laid out as if the user added them; the task becomes in progress. What an entry
    // derives from its task (recurring, completed) is read in the scratch store, where the old ID is the pasted
    // task's. All entries are read before any is placed; E_POINTER, and nothing placed, when the new task is not
    // there.
    void CopyPastedPlanEntries(int oldTaskId, int newTaskId, DataManager& scratch);

private:
    // Runs the body with the days its layouts reach held in memory (PlanDayCache) and written to the document
    // once, when the body ends (also when it raises), so that adding many entries to a day lays each day out in
    // memory instead of reading and writing the document for every entry. Nested calls share the outer one's
    // days.
    void WithHeldLayout(const std::function<void()>& body);
    // Runs the body holding back that many plan-entry IDs from the layout (GetPlanEntryIdsHeld), for an
    // operation that counted the IDs it takes before placing its first entry.
    void WithPlanEntryIdsHeld(long long count, const std::function<void()>& body);
    long long m_planEntryIdsHeld = 0;
    // Writes what the layout in progress holds of the task (its entries' times, its rule's times) into the
    // document; to be called before code outside the layout reads the task, its rule or its entries.
    void ReleaseHeldTask(int taskId);
    // CarryOverEntry with the day begin read once for all the entries carried.
    void CarryOverEntryAt(const TaskPlanEntry& entry, double date, double dayBegin);
    PlanDayCache* m_dayCache = nullptr;
};
