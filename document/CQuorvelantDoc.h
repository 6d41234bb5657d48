// The plan document: the document base filled in with the plan store. It makes, opens and saves plan files,
// autosaves a copy beside the file, recovers from that copy after a crash, saves when Windows ends the session,
// routes keyboard messages to its modeless windows and reports store errors in one way (log and message box).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include "core/CommandLine.h"
#include "core/PlanEntryFinder.h"
#include "core/SearchResults.h"
#include "features/CRpcSession.h"
#include "features/CSyncQueue.h"
#include "features/IFindTarget.h"
#include "kit/ComError.h"
#include "kit/CommandUIState.h"
#include "kit/MessageLoop.h"
#include "model/DataManager.h"
#include "model/FilterInfo.h"
#include "model/Goal.h"
#include "model/MoodItem.h"
#include "model/PlanLimits.h"
#include "model/Person.h"
#include "model/RecurrenceInfo.h"
#include "model/ReminderInfo.h"
#include "model/TaskPlanEntry.h"
#include "document/CDocument.h"

// Where the status bar's task counts can come from without a query of their own: a view that has just read the
// tasks the summary counts (the task list, refilled for the change being told).
class ITaskSummarySource {
public:
    // True, with the number of tasks and their estimation summed as the store sums it, when the view holds
    // exactly the tasks of the category under the filter, at every depth and future tasks included, as read with
    // the plan unchanged since.
    virtual bool SummariseShownTasks(int categoryId, const FilterInfo& filter, int& count, double& estimation) = 0;

protected:
    ~ITaskSummarySource() = default;
};

class CQuorvelantDoc : public CDocument, public IFindTarget {
public:
    CQuorvelantDoc();
    ~CQuorvelantDoc() override;

    BEGIN_MSG_MAP(CQuorvelantDoc)
        COMMAND_ID_HANDLER(ID_FILE_PREPARE_REPORT, OnPrepareReport)
        COMMAND_ID_HANDLER(ID_FILE_PROPERTIES, OnProperties)
        COMMAND_ID_HANDLER(ID_FILE_IMPORT, OnImport)
        COMMAND_ID_HANDLER(ID_FILE_EXPORT, OnExport)
        COMMAND_ID_HANDLER(ID_VIEW_TRANSPARENT_CATEGORIES, OnTransparentCategories)
        COMMAND_ID_HANDLER(ID_EDIT_FIND, OnFind)
        COMMAND_ID_HANDLER(ID_EDIT_FIND_NEXT, OnFindNext)
        COMMAND_ID_HANDLER(ID_TASK_ARRANGE_DEADLINES, OnArrangeDeadlines)
        COMMAND_ID_HANDLER(ID_TOOLS_LOGIN, OnLogin)
        COMMAND_ID_HANDLER(ID_TOOLS_FIND_GOALS, OnFindGoals)
        CHAIN_MSG_MAP(CDocument)
    END_MSG_MAP()

    int OnNewDocument() override;
    int OnOpenDocument(const EString& path) override;
    int OnSaveDocument(const EString& path) override;
    // Reports the document's own commands to the frame: transparent categories (ID_VIEW_TRANSPARENT_CATEGORIES),
    // checked when set, and File > Import and Export on the current category (Export not on "All Categories");
    // with flag 0 each disabled and unchecked. The category tree reports the two again for the item it acts on.
    void UpdateCommandUI(int flag) override;
    EString GetRegistryKey() const override { return L"Software\\Quorvelant\\Quorvelant"; }
    EString GetFileFilter() const override;
    EString GetDefaultExtension() const override { return L"qrv"; }

    // The plan store, made on first use.
    DataManager& GetDataManager();

    // Chooses the document the program starts with, before the main window exists: the command-line path,
    // else the file an interrupted run left in "RestorePath" (the autosave copy or its document, whichever
    // was written last; the other one is tried when it cannot be opened). Only the path is set here.
    void ChooseStartupDocument(const CommandLine& commandLine);
    // The start-up open's first file: of an interrupted run's pair, the one tried first.
    EString GetStartupReadPath() const override;
    // Starts reading the start-up open's first file while the main window is made; the open takes what was read.
    void ReadStartupPlanAhead();
    // Work done while the program is idle, a slice of a few hundredths of a second at a time so that the window
    // keeps answering: the store reads the list of the whole plan before it is asked for (the first "All
    // Categories" after an open would read every task). True while more is left.
    bool DoIdleWork();

    // Writes a copy to GetAutoSavePath() without touching the document's path, title or modified flag;
    // "RestorePath" names the copy once it is written.
    void AutoSave();
    // The document path, or the default document path when untitled, followed by ".auto".
    EString GetAutoSavePath();
    // The first of plan.qrv, plan1.qrv, plan2.qrv ... in the user's documents folder that does not exist.
    EString GetDefaultDocumentPath();
    // The end of a Windows session: saves to the document's file, else (untitled, or the save failed) to the
    // default document path, which then enters the recent list. Never shows a message box.
    void SaveToDefaultPath();
    // A plan file that holds the current data: the document's file when saved and unchanged, else a copy in
    // the temporary folder ("temp.qrv"); "" when that copy cannot be written.
    EString GetReportSourcePath();

    // The after-load step: current category, transparent flag, summary, ID counters, notification. With
    // countersReset the counters already follow the store's document (a load that reset them) and are left.
    void OnDocumentLoaded(bool countersReset = false);

    // The modeless windows that views own register here, with the filter that handles their keyboard.
    void SetFindDialog(HWND window, kit::MessageFilter* filter) { m_find = {window, filter}; }
    void SetPlanDialog(HWND window, kit::MessageFilter* filter) { m_plan = {window, filter}; }
    void SetTrackingDialog(HWND window, kit::MessageFilter* filter) { m_tracking = {window, filter}; }
    void SetReminderDialog(HWND window, kit::MessageFilter* filter) { m_reminder = {window, filter}; }
    // For keyboard messages: offers the message to the find, plan-entry, tracking and reminder windows, each
    // only while it is visible and holds the focus; 1 when one of them took it.
    int PreTranslateMessage(MSG* msg);

    // The error pattern: "CATCH 0x%x: %s\n" in the log and the text in a message box. One failure, one box: the
    // same error reported again while its box is up, or after it closed but before the user pressed a key or a
    // button in the program (several views failing on one change, a timer, the focus coming back), is only
    // logged. An open or a save the user asked for (a file command, a plan handed over by a second start) is
    // answered each time: its failure shows even when the box before it said the same.
    void ReportError(const ComError& error);

    // ==== Tasks, categories, selection, filters and the summary (CQuorvelantDocTasks.cpp) ====================
    // Each changing operation marks the document modified before it calls the store, so a store failure still
    // leaves it modified. Unless said otherwise an operation reports a store error (log line and message box)
    // and answers its failure result; none of them notifies unless said so.

    // Tasks. AddTask adds under the current category and recounts the summary; 1 when added.
    int AddTask(TaskCard& task);
    // 1 when count new IDs of the kind are left, so that records added together are added all or none; else
    // the reason is reported and 0 answered.
    int HasNewIds(plan_limits::IdKind kind, long long count);
    // Writes the task; when this completes a task that was not completed, the category-completion question
    // follows (also after a failed write).
    void UpdateTask(TaskCard& task);
    // UpdateTask for many tasks at once (a batch edit of the selected ones): each is written, a failure reported
    // and the others written still; the completion questions come after all are written, one per category.
    void UpdateTasks(std::vector<TaskCard>& tasks);
    void DeleteTask(int taskId);
    // Deletes the tasks with their reminders, rules and plan entries in one pass over the document (the task
    // list deletes its whole selection this way); a list holding an ID that is not there deletes nothing.
    void DeleteTasks(const std::vector<int>& taskIds);
    // Reads the task with its spent and planned hours: 1 when read; with report 0 a failure is silent.
    int GetTask(int taskId, TaskCard& task, int report);
    // The task as stored, without the spent and planned hours its plan entries give (those read the plan);
    // silent; 1 when read.
    int GetStoredTask(int taskId, TaskCard& task);
    // Reads the tasks as GetTask does, with their rule flags too, in the order of the IDs; a task that cannot be
    // read is reported and left out. The plan entries and rules are read once for all of them.
    void GetTasksById(const std::vector<int>& taskIds, std::vector<TaskCard>& tasks);
    // The tasks of the current category under the filters (status and deadline only when asked), with
    // sub-categories when the transparent-categories switch is on, and low-priority tasks when they are shown.
    void GetTasks(std::vector<TaskCard>& tasks, int useStatus, int useDeadline);
    // id 0 or less: the first selected task. Renames only when the name differs other than in letter case,
    // then notifies HintTasksChanged.
    void RenameTask(const EString& name, int taskId);
    // The first selected task's name; "" when none is selected or it cannot be read.
    EString GetSelectedTaskName();
    // The new category's ID; 0 on failure.
    int ConvertTaskToCategory(int taskId);
    // Silent: 1 when moved, 0 on any failure.
    int MoveTasks(int categoryId, const std::vector<int>& taskIds);
    // Silent: 0 under the root and on any failure.
    int GetTaskCategory(int taskId);
    // The largest remaining hours of the tasks; 8 hours after a failure.
    double GetMaxRemaining(const std::vector<int>& taskIds);
    // Original estimation := estimation, for one task or every task of a category and its sub-categories.
    void ResetTaskEstimation(int taskId);
    void ResetCategoryEstimations(int categoryId);
    // The selected tasks as clipboard XML; "" on failure.
    EString CopyTasksAsXml();
    // Today rounded up to a whole day plus the option "DeadlinePeriod" days, as a whole date.
    double GetDefaultDeadline();

    // Categories. Add and update answer 1 when done.
    int AddCategory(int parentId, Category& category);
    // 1 when the plan's limits let a category be added under the parent (0: at the top level), so that the user
    // is not asked for one in vain; else the reason is reported and 0 answered. A parent that is not there is
    // left to the add.
    int CanAddCategory(int parentId);
    int UpdateCategory(Category& category);
    void DeleteCategory(int id);
    // id 0 or less is the root (ID 0, named by "ROOT_NAME"), made without the store. 1 when read.
    int GetCategory(int id, Category& category);
    // The current category; 0 without reading when it is the root.
    int ReadCurrentCategory(Category& category);
    void GetSubCategories(int id, std::vector<Category>& categories);
    // Silent: 1 when moved, 0 on any failure.
    int MoveCategory(int id, int newParentId);
    // 1 when a task at any depth below the category is not completed; 0 on failure.
    int HasUnfinishedTasks(int categoryId);
    // Whether the category shows under the status filter: every category under "all" and "completed",
    // otherwise only open ones.
    int IsCategoryVisible(const Category& category) const;
    // The names of the category's ancestors joined by ""; "" on a store error.
    EString GetCategoryPathText(int categoryId);
    EString CopyCategoryAsXml(int categoryId);
    // Pastes into the current category without plan entries. The text is read as a plan file is opened: one the
    // reading refuses is reported in one box naming the clipboard and the cause, and changes nothing.
    void PasteXml(const EString& text);
    void PasteXmlInto(int categoryId, const EString& text, int withPlanEntries);
    // After a task (or plan entry) became completed: when its category has no open task left, asks whether
    // to complete the category; on yes completes it and, when the status filter now hides it, notifies a
    // refresh.
    void CheckCategoryCompletion(int taskId);
    // The completion question, only while the option "PromptForCompletingCategory" is on; ticking "do not
    // ask again" turns the option off. True only for yes.
    bool AskCompleteCategory(const Category& category);

    // Selection and current category.
    int GetCurrentCategory() const { return m_currentCategory; }
    // Stores the category, recounts the summary and lets the main window enable the deadline and priority
    // filter boxes only for the root. No notification.
    void SetCurrentCategory(int id);
    int GetSelectedTaskId() const { return m_selectedTasks.empty() ? 0 : m_selectedTasks.front(); }
    // Appends the selected task IDs, in selection order.
    void GetSelectedTasks(std::vector<int>& taskIds) const;
    void SetSelectedTasks(const std::vector<int>& taskIds) { m_selectedTasks = taskIds; }

    // Filters: a filter box's choice is kept in the document (the frame stores the option), the summary is
    // recounted and every view told to reload.
    int GetStatusFilter() const { return m_statusFilter; }
    int GetDeadlineFilter() const { return m_deadlineFilter; }
    int GetPriorityFilter() const { return m_priorityFilter; }
    void SetStatusFilter(int value) { SetFilter(m_statusFilter, value); }
    void SetDeadlineFilter(int value) { SetFilter(m_deadlineFilter, value); }
    void SetPriorityFilter(int value) { SetFilter(m_priorityFilter, value); }
    int HasFilteredTasks() const { return m_filteredTaskCount > 0 ? 1 : 0; }
    int GetTransparentCategories() const { return m_transparentCategories; }
    void SetTransparentCategories(int flag) { m_transparentCategories = flag; }
    // Command 32815: toggles the switch, stores it in the option and notifies HintTasksChanged.
    void OnTransparentCategories();
    int GetShowLowPriority() const { return m_showLowPriority; }
    void GetTransparentCheckState(CommandUIState& state) const { state.SetCheck(m_transparentCategories); }

    // The summary in pane 1 of the status bar: the shown day's entries and hours, the filtered tasks, their
    // estimation and the working days it makes. The tasks are counted once the change being told is through
    // (at once outside one), from the summary source when it can give them, else by the store.
    void UpdateTaskSummary();
    void SetTaskSummarySource(ITaskSummarySource* source) { m_summarySource = source; }
    void ForgetTaskSummarySource(ITaskSummarySource* source)
    {
        if (m_summarySource == source)
            m_summarySource = nullptr;
    }
    void UpdateDaySummary(double date);
    void ShowSummary();
    int GetFilteredTaskCount() const { return m_filteredTaskCount; }
    double GetEstimationSum() const { return m_estimationSum; }
    int GetDayEntryCount() const { return m_dayEntryCount; }
    double GetDayHours() const { return m_dayHours; }
    // The summary text of the current counters.
    EString FormatSummary() const;
    // ==== end of tasks, categories, selection, filters and the summary ========================================


    // ==== Plan entries, time tracking, find, holidays and deadlines, recurrence and reminders, people, moods,
    // the stored tree state and the document commands (CQuorvelantDocPlan.cpp) ==================================
    // Each changing operation marks the document modified before it calls the store, so a failed change still
    // counts as one. "Reports" means a store error is logged and shown (ReportError) and the operation gives its
    // failure result; "silent" drops it; "raises" lets a ComError reach the caller.

    // -- Plan entries and the day --
    // 1 when read; 0, silent, when it is not there.
    int GetPlanEntry(int id, TaskPlanEntry& entry);
    // The date's entries in day order; reports.
    void GetPlanEntries(double date, std::vector<TaskPlanEntry>& entries);
    // Places the entry on the date (its task follows it, a recurring entry sets the task's rule); 1, or 0
    // after reporting.
    int AddPlanEntry(double date, TaskPlanEntry& entry);
    // AddPlanEntry of a copy of the entry, with an ID of its own, on each date; all or none: the copies take
    // their IDs before the first is placed. 1, or 0 after reporting.
    int AddPlanEntryCopies(const TaskPlanEntry& entry, const std::vector<double>& dates);
    // Rewrites the entry; when that completes it, the task's category may be completed too. Reports.
    void UpdatePlanEntry(TaskPlanEntry& entry);
    void DeletePlanEntry(int id);
    void DeletePlanEntries(const std::vector<int>& ids);
    // Moves (or copies) the entries one after another to the date from the start; 1, or 0, silent.
    int MovePlanEntries(double date, double start, const std::vector<int>& ids, int copy);
    // Schedules the tasks one after another from the start, each for its remaining hours held between the
    // minimum and the maximum; 1, or 0, silent.
    int ScheduleTasks(double date, double start, const std::vector<int>& taskIds, double minHours,
                      double maxHours);
    // Places the entries of the date's recurrence rules that it does not hold yet; HintRefreshAll. Reports.
    void AddRecurringEntries(double date);
    // Copies the date's unfinished entries to the next working day and answers that day; 0 after reporting.
    double CarryOverUnfinished(double date);
    // The dates the deadlines calendar shows for the current category's tasks under the filters (status and
    // deadline only when asked); raises.
    void GetTimelineRange(double& start, double& end, int useStatus, int useDeadline);
    // Where a new entry after the given one (0: after the day's last) would start; 0 when it cannot be told.
    double GetNextFreeStartTime(double date, int entryId);
    // The latest date holding an entry of the task, 0 for none; raises.
    double GetLastPlanDate(int taskId);
    // The entry the list day view selected last (0: none); a new entry prolongs it when the user wants that.
    void SetSelectedPlanEntry(int id) { m_selectedPlanEntry = id; }
    int GetSelectedPlanEntry() const { return m_selectedPlanEntry; }
    // With the option "ProlongPrevious" on and a selected entry: stretches that entry to the new one when it
    // stands directly before it. Reports.
    void ProlongPreviousEntry(int newEntryId);
    // Walks to the task's next plan entry after the given one; a find notifies HintPlanEntryFound and the daily
    // plan reads it from GetPlanEntryFinder. Silent.
    void LocateNextPlanEntry(int taskId, int entryId);
    PlanEntryFinder& GetPlanEntryFinder() { return m_planEntryFinder; }
    // Today's entries, one line each: "x" or " " for completed, the start in the user's clock format, the
    // short name; "" when there are none. A store error ends the text where it happened.
    EString GetTodayPlanText();

    // -- Time tracking (the task list drives it) --
    int IsTracking() const { return m_trackingFlag; }
    // Adds a zero-length entry at the current time today for the task (0 or less: the first selected task),
    // prolongs the selected entry to it and tracks it; HintTasksChanged. Tracking starts only once that entry
    // exists: without a task, or when the entry cannot be added, nothing changes.
    void StartTracking(int taskId = 0);
    // Brings the tracked entry up to now, then stops; HintTasksChanged. A new or opened plan stops the
    // tracking first, while the tracked entry is still the one of the plan it belongs to.
    void StopTracking();
    // The tracked entry ends now (unless it starts later, as after a clock change); it is rewritten either way.
    void UpdateTrackedEntry();
    void SetTrackedEntryId(int id) { m_trackedEntryId = id; }
    int GetTrackedEntryId() const { return m_trackedEntryId; }

    // -- Find --
    // Command 32813: the find window, given this document, shown and focused.
    void OnFind();
    // Searches the plan from the current category and the first selected task with the text and the flags;
    // a hit notifies HintFindHit (the views read it from GetSearchResults). Reports.
    void FindText(const EString& text, int forward, int matchCase, int wholeWord, int regularExpression) override;
    // Command 32814: the last search again, taking the plan, filter, selection and sort afresh; the find window
    // when nothing was searched yet.
    void OnFindNext();
    SearchResults& GetSearchResults() { return m_searchResults; }

    // -- Holidays and deadlines --
    // Makes the date a holiday, or a holiday a working day again. Reports.
    void ToggleHoliday(double date);
    // Appends the document's holiday dates; raises.
    void GetHolidays(std::vector<double>& dates);
    // New deadlines for the open tasks of the current category under the status filter, from the start date
    // with the hours of work per day. Reports.
    void ArrangeDeadlines(double startDate, float hoursPerDay);
    // The option "LoadFactor": hours of work per day for arranging deadlines.
    double GetLoadFactor();
    void SetLoadFactor(float hours);
    // Command 32805: the arrangement settings from tomorrow with GetLoadFactor hours; on OK the deadlines are
    // arranged, the hours kept and the views told (HintTasksChanged).
    void OnArrangeDeadlines();

    // -- Recurrence and reminders (each reports) --
    // 1 when the task has a rule; else 0 and the defaults.
    int GetRecurrence(int taskId, RecurrenceInfo& rule);
    // Stores the rule (with moveDeadline the task's deadline becomes its next occurrence); HintTasksChanged.
    void SetRecurrence(RecurrenceInfo& rule, int moveDeadline);
    void DeleteRecurrence(int taskId);
    // 1 when the task has a reminder; else 0 and the default alarm.
    int GetReminder(int taskId, ReminderInfo& reminder);
    void SetReminder(ReminderInfo& reminder);
    void DeleteReminder(int taskId);
    void GetReminders(std::vector<ReminderInfo>& reminders);
    // The stored reminders in order, each handed to take, until take answers true.
    void ReadRemindersUntil(const std::function<bool(const ReminderInfo&)>& take);

    // -- People (each reports) --
    // 1 when added (0: the top of the people tree), 0 after an error.
    int AddPerson(int parentId, Person& person);
    int UpdatePerson(Person& person);
    void DeletePerson(int id);
    int GetPerson(int id, Person& person);
    // Appends the group's people. A document without any gets the default people first (and is modified).
    void GetPeople(int parentId, std::vector<Person>& people);

    // The queue that hands changes to people to the online session; made on first use.
    CSyncQueue& GetSyncQueue();

    // -- Moods (each reports; every change notifies HintMoodsChanged, failed or not, so the picker refills) --
    // Adds the mood and makes it current.
    void AddMood(MoodItem& mood);
    void UpdateMood(MoodItem& mood);
    void DeleteMood(int id);
    int GetMood(int id, MoodItem& mood);
    // A document without moods gets the default moods first (and is modified).
    void GetMoods(std::vector<MoodItem>& moods);
    // Records the choice of the mood at the date and time and makes it current; 1 when recorded.
    int AddMoodState(double dateTime, int moodId);
    // The mood chosen now; it is remembered as the current one once recorded (1).
    int SetCurrentMood(int moodId);
    // The current mood, read from the document the first time after each load and remembered.
    int GetCurrentMood();

    // -- The stored tree state (each reports) --
    void SetSelectedCategory(int id);
    int GetSelectedCategory();
    void SetExpandedCategories(const std::vector<int>& ids);
    void GetExpandedCategories(std::vector<int>& ids);
    void SetSelectedPerson(int id);
    int GetSelectedPerson();
    void SetExpandedPeople(const std::vector<int>& ids);
    void GetExpandedPeople(std::vector<int>& ids);

    // -- Document commands --
    // Export: the user picks a file and a type (the program's XML or an export script); the category is written
    // there. Errors are reported.
    void ExportCategory(int categoryId);
    // Import: the user picks a file and a type (the program's XML or an import script) and whether plan entries
    // come too (kept in "ImportSchedules"); what it holds is pasted into the category, and the views reload.
    // Errors are reported; nothing readable means nothing pasted and nothing notified.
    void ImportIntoCategory(int categoryId);
    // File > Import and Export from a pane that has no category of its own (the task list, the daily plan, the
    // calendar, the people): on the current category, Import into the top level for "All Categories", which
    // has nothing to export. The category tree runs them itself, on the item it acts on, and ends them there.
    void OnImport();
    void OnExport();
    // Command 32783: the reports dialog; a chosen report is made from the current data and opened.
    void OnPrepareReport();
    // Command 32787: the properties dialog; on OK the five texts are stored and the document is modified.
    void OnProperties();

    // -- The online account and goals --
    // Command 32879: the login dialog with the last user name and the remembered password, until the session
    // accepts the login or the user works offline; each refusal is shown and the dialog opens again with what
    // was typed.
    void OnLogin();
    // Command 568: the goal picker with the document's goals (the default ones when it has none); the chosen
    // ones become tasks.
    void OnFindGoals();
    // Each goal becomes a category under "Goals" holding one task; the views are told the ID of "Goals", so the
    // category tree selects it. Reports.
    void AddGoalsAsTasks(const std::vector<Goal>& goals);
    // The online session; it lives as long as the document.
    CRpcSession& GetSession() { return m_session; }

protected:
    int OpenStartupPath() override;
    // A close goes ahead: the run ends normally, so the next start need not recover anything.
    void OnCloseConfirmed() override;
    // Makes the store; tests give one of their own.
    virtual std::unique_ptr<DataManager> CreateDataManager();
    // The local date and time; tests fix it.
    virtual double GetNow() const;

private:
    struct ModelessWindow {
        HWND window = nullptr;
        kit::MessageFilter* filter = nullptr;
    };

    // Loads the file into the store and resets the ID counters; on any failure the store holds what it held
    // before and the error is raised, with the text OpenFailure gives it when the file is at fault.
    // beforeReplacing runs once the file has been read as XML and its IDs have passed the check, before it
    // replaces the store's plan: a file refused for any reason leaves the plan open exactly as it was.
    void LoadStoreFrom(const EString& path, const std::function<void()>& beforeReplacing = {});
    // The error to show when a plan file does not open: the load's status, and a text that names the file and
    // says whether it is missing, unreadable or not a valid plan (with the parser's line and reason).
    static ComError OpenFailure(const EString& path, const ComError& error);
    // The error to show when the plan cannot be written to a file: the store's status, and a text that names
    // the file and says why (its folder is missing, access is denied, the file is in use, the disk is full, or
    // the system's reason).
    static ComError SaveFailure(const EString& path, const ComError& error);
    // The key's translation when the printf format takes the values (kinds: 'd' an int, 's' a text, in
    // order), else the built-in English text.
    static EString TranslatedFormat(const wchar_t* key, const wchar_t* kinds, const wchar_t* fallback);
    // Writes the store to the path (safely: a temporary file replaces the target when complete); false
    // after reporting the error (as the answer to a request of the user's when asked is set).
    bool WriteStoreTo(const EString& path, bool asked = true);
    // ReportError for the failure of an open or save the user asked for.
    void ReportAnswer(const ComError& error);
    // Loads an autosave copy as the document of its own path (untitled when that file is gone), modified.
    int RecoverFrom(const EString& copy, const EString& document);
    void SetFilter(int& filter, int value);
    // Counts the filtered tasks of the current category and shows the summary.
    void SummariseTasks();
    // Writes the task; true when that completed a task the store held as not completed. The stored copy is read
    // first, its failure reported or not.
    bool WriteTask(TaskCard& task, bool reportRead);
    // Runs operation(store) under the error pattern: a COM error is reported, anything else dropped; false
    // after a failure of any kind. The silent form drops every failure.
    template <typename Operation> bool CallStore(Operation operation);
    template <typename Operation> bool CallStoreSilently(Operation operation);
    // CallStore for an operation that adds to or moves in the plan: the document is marked modified first (a
    // failure still counts as a change), but a change the plan's limits refused (PlanLimitError) is reported and,
    // when the plan is seen unchanged, leaves the mark as it was. With reportAll false every other failure is
    // dropped.
    template <typename Operation> bool CallStoreChange(Operation operation, bool reportAll = true);

    ModelessWindow m_tracking;
    ModelessWindow m_reminder;
    ModelessWindow m_plan;
    ModelessWindow m_find;
    int m_transparentCategories = 0;
    int m_showLowPriority = 1;
    int m_statusFilter = 0;
    int m_deadlineFilter = 0;
    int m_priorityFilter = 0;
    int m_currentCategory = 0;
    std::vector<int> m_selectedTasks;
    // The summary counters: filtered tasks, their estimation in whole hours, the shown day's entries and hours.
    int m_filteredTaskCount = 0;
    double m_estimationSum = 0;
    int m_dayEntryCount = 0;
    double m_dayHours = 0;
    ITaskSummarySource* m_summarySource = nullptr;
    std::unique_ptr<DataManager> m_dataManager;

    // Start-up recovery from an autosave copy: the copy, its document, and which one to try first.
    EString m_recoveryCopy;
    EString m_recoveryDocument;
    bool m_recoveryCopyFirst = false;
    // Guards the end-of-session save against re-entry.
    int m_endingSession = 0;
    // The texts of the error boxes up now, the innermost last; the last one shown, and the count of the user's
    // actions when its box closed.
    std::vector<EString> m_errorBoxesUp;
    EString m_lastErrorShown;
    unsigned m_actionsAtLastError = 0;

    // Plan entries, tracking, find and moods (CQuorvelantDocPlan.cpp).
    // Runs the search as the engine is set up, with the plan, filter, selection and sort taken now.
    void RunSearch();
    PlanEntryFinder m_planEntryFinder;
    SearchResults m_searchResults;
    int m_selectedPlanEntry = 0;
    int m_trackedEntryId = 0;
    int m_trackingFlag = 0;
    // Read from the document on first use; replaced by SetCurrentMood, forgotten when a plan is loaded.
    int m_currentMood = 0;

    CRpcSession m_session;
    std::unique_ptr<CSyncQueue> m_syncQueue;
};

template <typename Operation> bool CQuorvelantDoc::CallStore(Operation operation)
{
    try {
        operation(GetDataManager());
        return true;
    } catch (const ComError& error) {
        ReportError(error);
    } catch (...) {
    }
    return false;
}

template <typename Operation> bool CQuorvelantDoc::CallStoreChange(Operation operation, bool reportAll)
{
    int wasModified = IsModified();
    // The first question about a document starts the count of its changes and answers none.
    std::optional<PlanChanges::Counts> before;
    try {
        before = GetDataManager().GetChangeCounts();
        if (!before)
            before = GetDataManager().GetChangeCounts();
    } catch (...) {
    }
    SetModified(1);
    try {
        operation(GetDataManager());
        return true;
    } catch (const PlanLimitError& error) {
        std::optional<PlanChanges::Counts> after;
        try {
            after = GetDataManager().GetChangeCounts();
        } catch (...) {
        }
        if (before && after && *before == *after)
            SetModified(wasModified);
        ReportError(error);
    } catch (const ComError& error) {
        if (reportAll)
            ReportError(error);
    } catch (...) {
    }
    return false;
}

template <typename Operation> bool CQuorvelantDoc::CallStoreSilently(Operation operation)
{
    try {
        operation(GetDataManager());
        return true;
    } catch (...) {
    }
    return false;
}
