// The plan-document store: the one object through which the program reads and changes a plan document. It adds
// the store operations to XmlDataElements (the DOM, the plan format's text forms, sections, look-up by ID, day
// elements, ID counters) and keeps nothing but the DOM: every operation works on the document directly.
//
// The operations are implemented by area, one file each, all on this one class:
//   DataManager.cpp            node tests and plan-entry selection
//   DataManagerTasks.cpp       categories and tasks
//   DataManagerPeople.cpp      people, moods, goals, tree state and document properties
//   DataManagerRecords.cpp     holidays, recurrence and reminder records
//   DataManagerQueries.cpp     task queries, filters and summaries
//   DataManagerPlan.cpp        plan entries and the day layout
//   DataManagerScheduling.cpp  scheduling, deadline arrangement, carry-over, recurrence occurrences
//   DataManagerClipboard.cpp   copy and paste as XML
// Each area declares its operations in its own block below.
//
// Conventions (see XmlDataElements): failures are ComErrors; an update, read or delete of an element that is not
// there raises E_POINTER (RequireElement); an add under a parent that is not there does nothing. Elements are made
// with AppendElement (or CreateElement and an insert) before any attribute is set, and records are written with
// the Write...Element functions, whose ID writes keep the look-ups right.
#pragma once
#include <vector>
#include "model/XmlDataElements.h"

class DataManager : public XmlDataElements {
public:
    DataManager() = default;

    // ---- Node tests and plan-entry selection (DataManager.cpp) -----------------------------------------------
    // The PLANENTRY elements of the whole document that match the XPath predicate, in document order; an empty
    // (or null) predicate gives an empty list without a search.
    XmlNodeList SelectPlanEntries(const wchar_t* predicate);
    // The PLANENTRY elements whose TASKID is the task's ID.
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
    void ReadTask(const XmlNode& element, TaskCard& task);
    void WriteCategory(const XmlNode& element, const Category& category);
    void ReadCategory(const XmlNode& element, Category& category);

    // Appends a TASK as the last child of the category and writes the card into it (a colour of -1 becomes the
    // importance's colour in the card too); nothing when the category is not there.
    void AddTask(int categoryId, TaskCard& task);
    // Writes the card into the TASK with its ID; a completed task loses its recurrence. E_POINTER when missing.
    void UpdateTask(TaskCard& task);
    // E_POINTER when the task is not there.
    void GetTask(int taskId, TaskCard& task);
    // Removes the TASK, and with it the reminder, the recurrence and the plan entries of its ID, so that no later
    // task given that ID inherits them. E_POINTER, and nothing changed, when the task is not there.
    void DeleteTask(int taskId);
    // The ID of the category holding the task; 0 under ROOT or when the holder's ID cannot be read. E_POINTER when
    // the task is not there.
    int GetTaskCategoryId(int taskId);
    // Moves the tasks, in list order, to the end of the category; they keep their IDs, so their records follow
    // them. Answers 1 when a category had to be reopened for an open task. A missing target raises E_POINTER
    // before anything moves; a missing task raises E_POINTER, and the tasks before it stay moved.
    int MoveTasksToCategory(int categoryId, const std::vector<int>& taskIds);
    // Makes an open category from the task's name, description and deadline at the end of the task's category
    // and moves the task into it. Answers the new category's ID. E_POINTER when the task is not there.
    int ConvertTaskToCategory(int taskId);

    // Appends a CATEGORY as the last child of the parent; nothing when the parent is not there.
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
    // be moved (E_INVALIDARG).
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
    // Removes the REMINDER, RECURRENCE and PLANENTRY elements that belong to these task IDs, in one pass over
    // each section; sections that are missing stay missing.
    void RemoveTaskRecords(const std::vector<int>& taskIds);

    // ---- People, moods, goals, tree state, properties (DataManagerPeople.cpp) --------------------------------
    // People. A group is a PERSON with ISGROUP 1 holding its members; group ID 0 is the top of the people tree
    // (PEOPLESECTION itself). Update and delete address people only: ID 0 is no person and raises E_POINTER.
    // Appends the person as the group's last child; nothing when the group is not there.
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
    // Appends every stored rule in document order; the vector is not cleared first.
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

    // Appends the DATE of every child of HOLIDAYS (made when missing) in document order; the vector is not
    // cleared first.
    void GetHolidays(std::vector<double>& dates);


    // ---- Task queries, filters and summaries (DataManagerQueries.cpp) -----------------------------------------


    // ---- Plan entries and the day layout (DataManagerPlan.cpp) ------------------------------------------------


    // ---- Scheduling, deadlines, carry-over, recurrence occurrences (DataManagerScheduling.cpp) ----------------


    // ---- Copy and paste as XML (DataManagerClipboard.cpp) ------------------------------------------------------
    // The clipboard text of tasks: their TASK elements, in list order, inside ROOT; IDs not found are left out.
    EString CopyTasksAsXml(const std::vector<int>& taskIds);
    // The clipboard text of a category: its CATEGORY element with everything in it, then the plan text of its
    // tasks, inside ROOT; an empty ROOT when the category is not there.
    EString CopyCategoryAsXml(int categoryId);
    // The plan entries of the category's tasks at any depth: one DAILY holding a DAY per date in ascending date
    // order, the entries of a day in document order; "" when they have none.
    EString GetCategoryPlanXml(int categoryId);
    // Adds the categories and tasks of a copied text under the category, each with a new ID. With withPlan 1 the
    // tasks' plan entries come too, with new IDs, on their dates, laid out as if the user added them; with 0 the
    // tasks start as new. The text may come from any process and is read as data only: no DTD, nothing loaded
    // from elsewhere. All of it is read before anything is added, so text that does not parse, or that holds a
    // value that is not a number, changes nothing.
    void PasteXml(int categoryId, const EString& text, int withPlan);

};
