// The plan document's operations on plan entries and the day, time tracking, find, holidays and deadlines,
// recurrence and reminders, people, moods and the stored tree state, and its document commands.
#include "core/Log.h"
#include "core/Options.h"
#include "kit/WaitCursor.h"
#include "model/DateHelpers.h"
#include "model/DocProperties.h"
#include "model/FilterInfo.h"
#include "document/CQuorvelantDoc.h"
#include "document/DocumentFlows.h"

// Reads the clock through GetCurrentDateTime, the same source GetTasksById passes to the store.
// Every method in this file that stamps, truncates or offsets "now" calls this instead.
double CQuorvelantDoc::GetNow() const
{
    return GetCurrentDateTime();
}

// ---- Plan entries and the day ----------------------------------------------------------------------------------

int CQuorvelantDoc::GetPlanEntry(int id, TaskPlanEntry& entry)
{
    // CallStoreSilently gives no report on failure. A missing or unreadable entry only turns into
    // 0, which UpdatePlanEntry and UpdateTrackedEntry read as "nothing stored".
    return CallStoreSilently([&](DataManager& store) { store.GetPlanEntry(id, entry); }) ? 1 : 0;
}

void CQuorvelantDoc::GetPlanEntries(double date, std::vector<TaskPlanEntry>& entries)
{
    CallStore([&](DataManager& store) { store.GetPlanEntries(date, entries); });
}

int CQuorvelantDoc::AddPlanEntry(double date, TaskPlanEntry& entry)
{
    // The two trailing 1s are passed to the store unchanged. The id that StartTracking reads
    // afterwards is whatever the entry holds once this call returns.
    return CallStoreChange([&](DataManager& store) { store.AddPlanEntry(date, entry, 1, 1); }) ? 1 : 0;
}

int CQuorvelantDoc::AddPlanEntryCopies(const TaskPlanEntry& entry, const std::vector<double>& dates)
{
    // The whole batch runs inside one CallStoreChange, so a refusal from RequireNewIds ends it
    // before any copy is added. With an empty date list no entry is added.
    return CallStoreChange([&](DataManager& store) {
               // Asks for exactly one new id per date, the same count the loop below assigns.
               plan_limits::RequireNewIds(plan_limits::IdKind::PlanEntry, static_cast<long long>(dates.size()));
               // Taken before any copy is placed, so that no layout of the copies before can take them.
               std::vector<TaskPlanEntry> copies(dates.size(), entry);
               for (TaskPlanEntry& copy : copies)
                   copy.AssignNewId();
               for (size_t i = 0; i < dates.size(); ++i)
                   store.AddPlanEntry(dates[i], copies[i], 1, 1);
           })
               ? 1
               : 0;
}

// The document is marked modified before the write, so the mark stays even if the store call
// fails.
void CQuorvelantDoc::UpdatePlanEntry(TaskPlanEntry& entry)
{
    SetModified(1);
    TaskPlanEntry stored;
    // The stored copy is read first because the caller's entry already carries the new state. Only
    // an entry that was stored as not completed and now is completed triggers the category check.
    // If the silent read fails, wasOpen is 0 and no check follows.
    int wasOpen = GetPlanEntry(entry.GetId(), stored) && !stored.IsCompleted();
    CallStore([&](DataManager& store) { store.UpdatePlanEntry(entry, Options::GetAllowSimultaneous()); });
    // Passing the entry's task id lets CheckCategoryCompletion find the category the entry's task
    // belongs to.
    if (wasOpen && entry.IsCompleted())
        CheckCategoryCompletion(entry.GetTaskId());
}

void CQuorvelantDoc::DeletePlanEntry(int id)
{
    SetModified(1);
    CallStore([&](DataManager& store) { store.DeletePlanEntry(id); });
}

void CQuorvelantDoc::DeletePlanEntries(const std::vector<int>& ids)
{
    SetModified(1);
    CallStore([&](DataManager& store) { store.DeletePlanEntries(ids); });
}

int CQuorvelantDoc::MovePlanEntries(double date, double start, const std::vector<int>& ids, int copy)
{
    // Returns 1 only when the store call inside CallStoreChange succeeds. The false second
    // argument is passed as it stands.
    return CallStoreChange([&](DataManager& store) { store.MovePlanEntries(date, start, ids, copy); }, false) ? 1
                                                                                                                : 0;
}

int CQuorvelantDoc::ScheduleTasks(double date, double start, const std::vector<int>& taskIds, double minHours,
                                  double maxHours)
{
    return CallStoreChange([&](DataManager& store) { store.ScheduleTasks(date, start, taskIds, minHours, maxHours); },
                           false)
               ? 1
               : 0;
}

void CQuorvelantDoc::AddRecurringEntries(double date)
{
    // Views are told to refresh everything only when materialising succeeded. A failed call leaves
    // them as they were.
    if (CallStoreChange([&](DataManager& store) { store.MaterializeRecurrences(date); }))
        Notify(nullptr, HintRefreshAll);
}

double CQuorvelantDoc::CarryOverUnfinished(double date)
{
    // Stays 0 when the store call fails, so the caller cannot tell a failure from carrying over
    // nothing.
    double result = 0;
    CallStoreChange([&](DataManager& store) { result = store.CarryOverUnfinished(date); });
    return result;
}

void CQuorvelantDoc::GetTimelineRange(double& start, double& end, int useStatus, int useDeadline)
{
    // A status or deadline filter is applied only when its flag is set; otherwise 0 goes in its
    // place. The priority filter and current category are always used, and the category is also
    // passed separately to the store.
    FilterInfo filter(useStatus ? GetStatusFilter() : 0, useDeadline ? GetDeadlineFilter() : 0, GetPriorityFilter(),
                      GetCurrentCategory());
    GetDataManager().GetTimelineRange(GetCurrentCategory(), filter, start, end);
}

double CQuorvelantDoc::GetNextFreeStartTime(double date, int entryId)
{
    try {
        return GetDataManager().GetNextFreeStartTime(date, entryId, 0);
    } catch (const ComError&) {
        // A day that cannot be read has no free time to offer: the caller starts at midnight.
    }
    return 0;
}

double CQuorvelantDoc::GetLastPlanDate(int taskId)
{
    return GetDataManager().GetLastPlanDate(taskId);
}

void CQuorvelantDoc::ProlongPreviousEntry(int newEntryId)
{
    // Runs only with the option on and a plan entry selected (an id above 0). Otherwise the new
    // entry is left as added.
    if (!Options::GetProlongPrevious() || m_selectedPlanEntry <= 0)
        return;
    SetModified(1);
    CallStore([&](DataManager& store) { store.ProlongPrevious(newEntryId, m_selectedPlanEntry); });
}

void CQuorvelantDoc::LocateNextPlanEntry(int taskId, int entryId)
{
    try {
        // The finder is given the current XML and both ids on every call, so a search never runs
        // against a plan read earlier.
        m_planEntryFinder.SetXml(GetDataManager().GetXml());
        m_planEntryFinder.SetTaskId(taskId);
        m_planEntryFinder.SetCurrentEntryId(entryId);
        if (m_planEntryFinder.Find())
            Notify(nullptr, HintPlanEntryFound);
    } catch (const ComError&) {
        // Stepping to a task's next entry is a convenience: when the plan cannot be searched, nothing is shown.
    }
}

EString CQuorvelantDoc::GetTodayPlanText()
{
    EString text;
    try {
        std::vector<TaskPlanEntry> entries;
        GetDataManager().GetPlanEntries(TruncateToDate(GetNow()), entries);
        for (const TaskPlanEntry& entry : entries) {
            EString line;
            // Each line is a completion mark ("x", or a space for open), the start text and the
            // short name. For example, a completed 09:00 entry named Call reads "x 09:00 Call"
            // followed by a newline.
            line.Format(L"%s %s %s\n", entry.IsCompleted() ? L"x" : L" ", entry.GetStartText().c_str(),
                        entry.GetShortName().c_str());
            text += line;
        }
    } catch (const ComError&) {
        // The tray tip shows what could be read; a day that cannot be read shows no entries.
    }
    return text;
}

// ---- Time tracking ---------------------------------------------------------------------------------------------

void CQuorvelantDoc::StartTracking(int taskId)
{
    // The flag goes up only with an entry to track: a start that finds no task, or cannot add the entry,
    // must not leave the task list ticking over nothing.
    if (taskId <= 0)
        taskId = GetSelectedTaskId();
    if (taskId <= 0)
        return;
    TaskCard task;
    if (!GetTask(taskId, task, 1))
        return;
    double now = GetNow();
    double time = GetTimeOfDay(now);
    // Start and end are both the current time of day, so the entry begins with no length.
    // UpdateTrackedEntry later stretches its end.
    TaskPlanEntry entry(taskId, time, time, L"", task.GetName().c_str(), 1, 0);
    // Only the date part of now is used as the day, while the time of day sits in the entry
    // itself.
    if (!AddPlanEntry(TruncateToDate(now), entry))
        return;
    ProlongPreviousEntry(entry.GetId());
    // Tracking state is set only after the entry was added and the previous one prolonged, so
    // m_trackedEntryId always names an entry that was stored.
    m_trackedEntryId = entry.GetId();
    m_trackingFlag = 1;
    Notify(nullptr, HintTasksChanged);
}

void CQuorvelantDoc::StopTracking()
{
    if (!m_trackingFlag)
        return;
    // The end is written once more before the flag drops, because UpdateTrackedEntry does nothing
    // once the flag is 0.
    UpdateTrackedEntry();
    m_trackingFlag = 0;
    m_trackedEntryId = 0;
    Notify(nullptr, HintTasksChanged);
}

void CQuorvelantDoc::UpdateTrackedEntry()
{
    if (!m_trackingFlag)
        return;
    TaskPlanEntry entry;
    // An entry deleted while being tracked makes this return quietly. The flag stays up until
    // StopTracking.
    if (!GetPlanEntry(m_trackedEntryId, entry))
        return;
    double now = GetTimeOfDay(GetNow());
    // A start later than now means the clock went back: the entry keeps its end rather than losing its length.
    if (entry.GetStart() < now)
        entry.SetEnd(now);
    // Going through UpdatePlanEntry means that completing the tracked entry elsewhere still leads
    // to the category check.
    UpdatePlanEntry(entry);
}

// ---- Find ------------------------------------------------------------------------------------------------------

void CQuorvelantDoc::OnFind()
{
    GetUserInterface().ShowFindDialog(*this);
}

void CQuorvelantDoc::RunSearch()
{
    int found = 0;
    // The results are set up from the current document, status filter, category, selection and
    // sort on every run. Only the criteria and options survive between runs, from FindText.
    CallStore([&](DataManager& store) {
        m_searchResults.SetDocument(store.GetDocument(true));
        m_searchResults.SetFilter(GetStatusFilter());
        m_searchResults.SetSelection(GetCurrentCategory(), GetSelectedTaskId());
        m_searchResults.SetSort(Options::GetSortField(0, 0), Options::GetSortDirection(0));
        // The view hint is sent only when something was found. A failed store call also leaves
        // found at 0.
        found = m_searchResults.Find();
    });
    if (found)
        Notify(nullptr, HintFindHit);
}

void CQuorvelantDoc::FindText(const EString& text, int forward, int matchCase, int wholeWord, int regularExpression)
{
    m_searchResults.SetCriteria(text);
    m_searchResults.SetOptions(forward, matchCase, wholeWord, regularExpression);
    RunSearch();
}

void CQuorvelantDoc::OnFindNext()
{
    // With no criteria yet there is nothing to repeat, so the dialog opens instead.
    if (m_searchResults.GetCriteria().IsEmpty()) {
        OnFind();
        return;
    }
    RunSearch();
}

// ---- Holidays and deadlines ------------------------------------------------------------------------------------

void CQuorvelantDoc::GetHolidays(std::vector<double>& dates)
{
    GetDataManager().GetHolidays(dates);
}

void CQuorvelantDoc::ToggleHoliday(double date)
{
    SetModified(1);
    CallStore([&](DataManager& store) { store.ToggleHoliday(date); });
}

void CQuorvelantDoc::ArrangeDeadlines(double startDate, float hoursPerDay)
{
    SetModified(1);
    CallStore([&](DataManager& store) {
        // Deadlines are arranged over the current category under the current status filter,
        // starting at startDate with hoursPerDay hours a day.
        store.ArrangeDeadlines(GetCurrentCategory(), GetStatusFilter(), startDate, hoursPerDay);
    });
}

double CQuorvelantDoc::GetLoadFactor()
{
    return Options::GetLoadFactor();
}

void CQuorvelantDoc::SetLoadFactor(float hours)
{
    Options::SetLoadFactor(hours);
}

void CQuorvelantDoc::OnArrangeDeadlines()
{
    // Adding 1 moves a whole day ahead, so the default start is this time tomorrow.
    double startDate = GetNow() + 1;
    float hoursPerDay = static_cast<float>(GetLoadFactor());
    // The dialog may change both values. A cancelled dialog changes neither the tasks nor the
    // stored load factor.
    if (!GetUserInterface().RunArrangeDeadlinesDialog(startDate, hoursPerDay))
        return;
    ArrangeDeadlines(startDate, hoursPerDay);
    // The load factor chosen in the dialog is saved only after the arrangement ran, and becomes
    // the default for the next time.
    SetLoadFactor(hoursPerDay);
    Notify(nullptr, HintTasksChanged);
}

// ---- Recurrence and reminders ----------------------------------------------------------------------------------

int CQuorvelantDoc::GetRecurrence(int taskId, RecurrenceInfo& rule)
{
    int result = 0;
    CallStore([&](DataManager& store) { result = store.GetRecurrence(taskId, rule); });
    return result;
}

void CQuorvelantDoc::SetRecurrence(RecurrenceInfo& rule, int moveDeadline)
{
    SetModified(1);
    // Views hear of the change only when the store accepted the rule. The modified mark is set
    // either way.
    if (CallStore([&](DataManager& store) { store.SetRecurrence(rule, moveDeadline); }))
        Notify(nullptr, HintTasksChanged);
}

void CQuorvelantDoc::DeleteRecurrence(int taskId)
{
    SetModified(1);
    CallStore([&](DataManager& store) { store.DeleteRecurrence(taskId); });
}

int CQuorvelantDoc::GetReminder(int taskId, ReminderInfo& reminder)
{
    int result = 0;
    CallStore([&](DataManager& store) { result = store.GetReminder(taskId, reminder); });
    return result;
}

void CQuorvelantDoc::SetReminder(ReminderInfo& reminder)
{
    SetModified(1);
    CallStore([&](DataManager& store) { store.SetReminder(reminder); });
}

void CQuorvelantDoc::DeleteReminder(int taskId)
{
    SetModified(1);
    CallStore([&](DataManager& store) { store.DeleteReminder(taskId); });
}

void CQuorvelantDoc::GetReminders(std::vector<ReminderInfo>& reminders)
{
    CallStore([&](DataManager& store) { store.GetReminders(reminders); });
}

void CQuorvelantDoc::ReadRemindersUntil(const std::function<bool(const ReminderInfo&)>& take)
{
    // The callback is passed through to the store unchanged inside CallStore.
    CallStore([&](DataManager& store) { store.ReadRemindersUntil(take); });
}

// ---- People ----------------------------------------------------------------------------------------------------

CSyncQueue& CQuorvelantDoc::GetSyncQueue()
{
    // The queue is created on first use with the session and the data manager, and reused
    // afterwards. Every people operation below reaches it through this method.
    if (!m_syncQueue)
        m_syncQueue = std::make_unique<CSyncQueue>(m_session, GetDataManager());
    return *m_syncQueue;
}

int CQuorvelantDoc::AddPerson(int parentId, Person& person)
{
    // A person the store did not add is never handed to the queue, and the call returns 0.
    if (!CallStoreChange([&](DataManager& store) { store.AddPerson(parentId, person); }))
        return 0;
    // The queue never fails a people operation.
    CallStoreSilently([&](DataManager&) { GetSyncQueue().PersonChanged(person.GetId()); });
    return 1;
}

int CQuorvelantDoc::UpdatePerson(Person& person)
{
    SetModified(1);
    if (!CallStore([&](DataManager& store) { store.UpdatePerson(person); }))
        return 0;
    CallStoreSilently([&](DataManager&) { GetSyncQueue().PersonChanged(person.GetId()); });
    return 1;
}

void CQuorvelantDoc::DeletePerson(int id)
{
    SetModified(1);
    // The queue hears of the deletion before the store removes the person, while the record still
    // exists.
    CallStoreSilently([&](DataManager&) { GetSyncQueue().PersonDeleted(id); });
    CallStore([&](DataManager& store) { store.DeletePerson(id); });
}

int CQuorvelantDoc::GetPerson(int id, Person& person)
{
    return CallStore([&](DataManager& store) { store.GetPerson(id, person); }) ? 1 : 0;
}

void CQuorvelantDoc::GetPeople(int parentId, std::vector<Person>& people)
{
    CallStore([&](DataManager& store) {
        // The count before the read is kept because the caller's vector may already hold entries.
        // Only an unchanged size counts as "no people".
        size_t before = people.size();
        store.GetPersons(parentId, people);
        // Only a read of the root (parentId 0) that adds nothing creates the default people, and
        // they are read again into the same vector. A child with no people stays empty.
        if (parentId == 0 && people.size() == before) {
            SetModified(1);
            store.CreateDefaultPeople();
            store.GetPersons(parentId, people);
        }
    });
}

// ---- Moods -----------------------------------------------------------------------------------------------------

void CQuorvelantDoc::AddMood(MoodItem& mood)
{
    // CallStoreChange reports whether the mood was stored. The views are told of moods changing in
    // either case.
    bool added = CallStoreChange([&](DataManager& store) { store.AddMood(mood); });
    // A mood that was not stored must not become the current one: the document would name a mood it lacks.
    if (added)
        SetCurrentMood(mood.GetId());
    Notify(nullptr, HintMoodsChanged);
}

void CQuorvelantDoc::UpdateMood(MoodItem& mood)
{
    SetModified(1);
    CallStore([&](DataManager& store) { store.UpdateMood(mood); });
    Notify(nullptr, HintMoodsChanged);
}

void CQuorvelantDoc::DeleteMood(int id)
{
    SetModified(1);
    CallStore([&](DataManager& store) { store.DeleteMood(id); });
    Notify(nullptr, HintMoodsChanged);
}

int CQuorvelantDoc::GetMood(int id, MoodItem& mood)
{
    return CallStore([&](DataManager& store) { store.GetMood(id, mood); }) ? 1 : 0;
}

void CQuorvelantDoc::GetMoods(std::vector<MoodItem>& moods)
{
    CallStore([&](DataManager& store) {
        // An empty mood list is filled with the defaults before reading, so the caller never gets
        // an empty list from a store that could be read.
        if (store.GetMoodCount() == 0) {
            SetModified(1);
            store.CreateDefaultMoods();
        }
        store.GetMoods(moods);
    });
}

int CQuorvelantDoc::AddMoodState(double dateTime, int moodId)
{
    return CallStoreChange([&](DataManager& store) { store.SetCurrentMood(dateTime, moodId); }) ? 1 : 0;
}

int CQuorvelantDoc::SetCurrentMood(int moodId)
{
    // A choice the plan could not record leaves the current mood as the plan has it.
    if (!AddMoodState(GetNow(), moodId))
        return 0;
    m_currentMood = moodId;
    return 1;
}

int CQuorvelantDoc::GetCurrentMood()
{
    // A cached 0 means "not read yet", so the store is asked. If the store also answers 0, it is
    // asked again on every call.
    if (m_currentMood == 0)
        CallStore([&](DataManager& store) { m_currentMood = store.GetCurrentMoodId(); });
    return m_currentMood;
}

// ---- The stored tree state -------------------------------------------------------------------------------------

void CQuorvelantDoc::SetSelectedCategory(int id)
{
    SetModified(1);
    CallStore([&](DataManager& store) { store.SetSelectedCategoryId(id); });
}

int CQuorvelantDoc::GetSelectedCategory()
{
    int result = 0;
    CallStore([&](DataManager& store) { result = store.GetSelectedCategoryId(); });
    return result;
}

void CQuorvelantDoc::SetExpandedCategories(const std::vector<int>& ids)
{
    SetModified(1);
    CallStore([&](DataManager& store) { store.SetExpandedCategories(ids); });
}

void CQuorvelantDoc::GetExpandedCategories(std::vector<int>& ids)
{
    CallStore([&](DataManager& store) { store.GetExpandedCategories(ids); });
}

void CQuorvelantDoc::SetSelectedPerson(int id)
{
    // Unlike the other setters in this group, this one does not mark the document modified.
    CallStore([&](DataManager& store) { store.SetSelectedPersonId(id); });
}

int CQuorvelantDoc::GetSelectedPerson()
{
    int result = 0;
    CallStore([&](DataManager& store) { result = store.GetSelectedPersonId(); });
    return result;
}

void CQuorvelantDoc::SetExpandedPeople(const std::vector<int>& ids)
{
    SetModified(1);
    CallStore([&](DataManager& store) { store.SetExpandedPeople(ids); });
}

void CQuorvelantDoc::GetExpandedPeople(std::vector<int>& ids)
{
    CallStore([&](DataManager& store) { store.GetExpandedPeople(ids); });
}

// ---- Document commands -----------------------------------------------------------------------------------------

void CQuorvelantDoc::ExportCategory(int categoryId)
{
    RunExportCommand(*this, categoryId);
}

void CQuorvelantDoc::ImportIntoCategory(int categoryId)
{
    RunImportCommand(*this, categoryId);
}

void CQuorvelantDoc::OnImport()
{
    // m_currentCategory is passed even when it is 0, so an import can target the root.
    ImportIntoCategory(m_currentCategory);
}

void CQuorvelantDoc::OnExport()
{
    // Export needs a current category. With the root current (0) the command does nothing.
    if (m_currentCategory != 0)
        ExportCategory(m_currentCategory);
}

void CQuorvelantDoc::OnPrepareReport()
{
    try {
        RunReportCommand(*this);
    } catch (const ComError& error) {
        // A store error is reported to the user. Any other exception is only logged, so a failing
        // report command never leaves this handler.
        ReportError(error);
    } catch (...) {
        LogCaughtException(L"the report command");
    }
}

void CQuorvelantDoc::OnProperties()
{
    // The dialog runs inside the store call, so the properties it edits and the ones written back
    // come from the same store access.
    CallStore([&](DataManager& store) {
        DocProperties properties;
        store.GetProperties(properties);
        // Returning from the lambda on a cancelled dialog writes nothing and leaves the modified
        // mark alone.
        if (!GetUserInterface().RunPropertiesDialog(properties))
            return;
        store.SetProperties(properties);
        SetModified(1);
    });
}

// ---- The online account and goals --------------------------------------------------------------------------------

void CQuorvelantDoc::OnLogin()
{
    EString userName = Options::GetUserName();
    EString password = m_session.GetSavedPassword();
    // Remember is preset only when both a saved user name and a saved password exist. For example,
    // a name with no password presets 0.
    int remember = !userName.IsEmpty() && !password.IsEmpty() ? 1 : 0;
    // The dialog comes back with what was typed until the login is accepted or the user works offline.
    while (GetUserInterface().RunLoginDialog(userName, password, remember)) {
        int accepted = 0;
        {
            // The exchange keeps the window busy until it ends.
            kit::WaitCursor wait;
            // The wait cursor's scope ends right after the login call, before any message box
            // appears.
            accepted = m_session.Login(userName, password, remember);
        }
        if (accepted)
            return;
        // Shows the session's error text for the refused login before the dialog comes back.
        GetUserInterface().ShowMessage(m_session.GetErrorText(), MB_OK | MB_ICONWARNING);
    }
}

void CQuorvelantDoc::OnFindGoals()
{
    std::vector<Goal> offered;
    // Goals that cannot be read end the command before any dialog appears.
    if (!CallStore([&](DataManager& store) { store.GetGoals(offered); }))
        return;
    std::vector<Goal> chosen;
    // A cancelled dialog and a dialog closed with nothing chosen both end here, so AddGoalsAsTasks
    // never gets an empty list from this path.
    if (!GetUserInterface().RunGoalsDialog(offered, chosen) || chosen.empty())
        return;
    AddGoalsAsTasks(chosen);
}

void CQuorvelantDoc::AddGoalsAsTasks(const std::vector<Goal>& goals)
{
    int goalsCategory = 0;
    // Both the add and the lookup of the goals category run in one CallStoreChange. Views are
    // notified only when both succeeded.
    if (CallStoreChange([&](DataManager& store) {
            store.AddGoalsAsTasks(goals);
            goalsCategory = store.FindGoalsCategory();
        }))
        Notify(nullptr, goalsCategory);
}
