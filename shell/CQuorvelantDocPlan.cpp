// The plan document's operations on plan entries and the day, time tracking, find, holidays and deadlines,
// recurrence and reminders, people, moods and the stored tree state, and its document commands.
#include <cmath>
#include "core/Options.h"
#include "features/ImportExport.h"
#include "features/Report.h"
#include "model/DateHelpers.h"
#include "model/DocProperties.h"
#include "shell/CQuorvelantDoc.h"

// Runs an operation the document's way: a ComError is reported (log and message box) and anything else is
// dropped; either way the caller then gives its failure result.
#define QUOR_REPORTING(body)                                                                                       \
    try {                                                                                                          \
        body                                                                                                       \
    } catch (const ComError& error) {                                                                              \
        ReportError(error);                                                                                        \
    } catch (...) {                                                                                                \
    }

// The same without any message.
#define QUOR_SILENT(body)                                                                                          \
    try {                                                                                                          \
        body                                                                                                       \
    } catch (...) {                                                                                                \
    }

// The one clock of this file: today's plan text reads it to find the day, and a new current mood
// is stamped with it.
double CQuorvelantDoc::GetNow() const
{
    return GetCurrentDateTime();
}

// ---- Plan entries and the day ----------------------------------------------------------------------------------

int CQuorvelantDoc::GetPlanEntry(int id, TaskPlanEntry& entry)
{
    // Silent probe: 1 only when the store returned the entry; any failure, a ComError or anything
    // else, gives 0 and shows no message.
    QUOR_SILENT(GetDataManager().GetPlanEntry(id, entry); return 1;)
    return 0;
}

void CQuorvelantDoc::GetPlanEntries(double date, std::vector<TaskPlanEntry>& entries)
{
    // There is no result to test: after a failure the caller gets a message box and whatever the
    // vector holds.
    QUOR_REPORTING(GetDataManager().GetPlanEntries(date, entries);)
}

int CQuorvelantDoc::AddPlanEntry(double date, TaskPlanEntry& entry)
{
    // The document is marked modified before the store is asked, so it stays marked even when the
    // add fails and 0 comes back; the other changing calls below keep the same order.
    SetModified(1);
    QUOR_REPORTING(GetDataManager().AddPlanEntry(date, entry, 1, 1); return 1;)
    return 0;
}

void CQuorvelantDoc::UpdatePlanEntry(TaskPlanEntry& entry)
{
    SetModified(1);
    // The AllowSimultaneous option is read at each call and handed to the store with the entry, so
    // a change of that option applies to the next update.
    QUOR_REPORTING(GetDataManager().UpdatePlanEntry(entry, Options::GetAllowSimultaneous());)
}

void CQuorvelantDoc::DeletePlanEntry(int id)
{
    SetModified(1);
    QUOR_REPORTING(GetDataManager().DeletePlanEntry(id);)
}

void CQuorvelantDoc::DeletePlanEntries(const std::vector<int>& ids)
{
    SetModified(1);
    QUOR_REPORTING(GetDataManager().DeletePlanEntries(ids);)
}

int CQuorvelantDoc::MovePlanEntries(double date, double start, const std::vector<int>& ids, int copy)
{
    SetModified(1);
    // Unlike the other changes, a failed move shows no box: the caller only sees 0. copy goes to
    // the store unchanged.
    QUOR_SILENT(GetDataManager().MovePlanEntries(date, start, ids, copy); return 1;)
    return 0;
}

double CQuorvelantDoc::GetNextFreeStartTime(double date, int entryId)
{
    // Only a ComError is caught here and turned into 0; any other exception reaches the caller.
    try {
        return GetDataManager().GetNextFreeStartTime(date, entryId, 0);
    } catch (const ComError&) {
    }
    return 0;
}

double CQuorvelantDoc::GetLastPlanDate(int taskId)
{
    // No guard at all: a store error goes straight to the caller.
    return GetDataManager().GetLastPlanDate(taskId);
}

void CQuorvelantDoc::ProlongPreviousEntry(int newEntryId)
{
    // Needs both the ProlongPrevious option and a selected plan entry (id above 0); otherwise
    // nothing happens and the document is not marked modified. With entry 7 selected and new entry
    // 12, the store gets (12, 7).
    if (!Options::GetProlongPrevious() || m_selectedPlanEntry <= 0)
        return;
    SetModified(1);
    QUOR_REPORTING(GetDataManager().ProlongPrevious(newEntryId, m_selectedPlanEntry);)
}

void CQuorvelantDoc::LocateNextPlanEntry(int taskId, int entryId)
{
    try {
        // The finder is given the store's current XML, the task and the current entry on every
        // call, so it searches the data as it stands now; only a successful find sends
        // HintPlanEntryFound, and a ComError is dropped without a hint.
        m_planEntryFinder.SetXml(GetDataManager().GetXml());
        m_planEntryFinder.SetTaskId(taskId);
        m_planEntryFinder.SetCurrentEntryId(entryId);
        if (m_planEntryFinder.Find())
            Notify(nullptr, HintPlanEntryFound);
    } catch (const ComError&) {
    }
}

EString CQuorvelantDoc::GetTodayPlanText()
{
    EString text;
    try {
        std::vector<TaskPlanEntry> entries;
        // Today is the current time cut to its date. Each entry gives one line: an entry
        // completed, starting at S and named N, gives "x S N\n"; an open one has a space in place
        // of the x.
        GetDataManager().GetPlanEntries(TruncateToDate(GetNow()), entries);
        for (const TaskPlanEntry& entry : entries) {
            EString line;
            line.Format(L"%s %s %s\n", entry.IsCompleted() ? L"x" : L" ", entry.GetStartText().c_str(),
                        entry.GetShortName().c_str());
            text += line;
        }
    } catch (const ComError&) {
    }
    // On a ComError the lines built so far are returned; an empty day gives an empty text.
    return text;
}

// ---- Holidays and deadlines ------------------------------------------------------------------------------------

void CQuorvelantDoc::GetHolidays(std::vector<double>& dates)
{
    // Unguarded: store errors reach the caller.
    GetDataManager().GetHolidays(dates);
}

double CQuorvelantDoc::GetLoadFactor()
{
    // The load factor lives in the options, not in the store, so setting it does not mark the
    // document modified.
    return Options::GetLoadFactor();
}

void CQuorvelantDoc::SetLoadFactor(float hours)
{
    Options::SetLoadFactor(hours);
}

// ---- Recurrence and reminders ----------------------------------------------------------------------------------

int CQuorvelantDoc::GetRecurrence(int taskId, RecurrenceInfo& rule)
{
    // The store's own result is returned; a failure is reported and gives 0.
    QUOR_REPORTING(return GetDataManager().GetRecurrence(taskId, rule);)
    return 0;
}

void CQuorvelantDoc::SetRecurrence(RecurrenceInfo& rule, int moveDeadline)
{
    SetModified(1);
    // A throw skips the notification, so HintTasksChanged goes out only when the store accepted
    // the rule; moveDeadline is passed through as given.
    QUOR_REPORTING(GetDataManager().SetRecurrence(rule, moveDeadline); Notify(nullptr, HintTasksChanged);)
}

void CQuorvelantDoc::DeleteRecurrence(int taskId)
{
    SetModified(1);
    // No notification here, unlike SetRecurrence.
    QUOR_REPORTING(GetDataManager().DeleteRecurrence(taskId);)
}

int CQuorvelantDoc::GetReminder(int taskId, ReminderInfo& reminder)
{
    QUOR_REPORTING(return GetDataManager().GetReminder(taskId, reminder);)
    return 0;
}

void CQuorvelantDoc::SetReminder(ReminderInfo& reminder)
{
    SetModified(1);
    QUOR_REPORTING(GetDataManager().SetReminder(reminder);)
}

void CQuorvelantDoc::DeleteReminder(int taskId)
{
    SetModified(1);
    QUOR_REPORTING(GetDataManager().DeleteReminder(taskId);)
}

void CQuorvelantDoc::GetReminders(std::vector<ReminderInfo>& reminders)
{
    QUOR_REPORTING(GetDataManager().GetReminders(reminders);)
}

// ---- People ----------------------------------------------------------------------------------------------------

int CQuorvelantDoc::AddPerson(int parentId, Person& person)
{
    SetModified(1);
    QUOR_REPORTING(GetDataManager().AddPerson(parentId, person); return 1;)
    return 0;
}

int CQuorvelantDoc::UpdatePerson(Person& person)
{
    SetModified(1);
    QUOR_REPORTING(GetDataManager().UpdatePerson(person); return 1;)
    return 0;
}

void CQuorvelantDoc::DeletePerson(int id)
{
    SetModified(1);
    QUOR_REPORTING(GetDataManager().DeletePerson(id);)
}

int CQuorvelantDoc::GetPerson(int id, Person& person)
{
    QUOR_REPORTING(GetDataManager().GetPerson(id, person); return 1;)
    return 0;
}

void CQuorvelantDoc::GetPeople(int parentId, std::vector<Person>& people)
{
    // The list is appended to, not cleared, so "added nothing" is judged by its size. Only the top
    // level (parentId 0) gets defaults: in an empty store the first read adds none, the default
    // people are made, the document is marked modified and the level is read again.
    QUOR_REPORTING(
        DataManager& store = GetDataManager();
        size_t before = people.size();
        store.GetPersons(parentId, people);
        if (parentId == 0 && people.size() == before) {
            SetModified(1);
            store.CreateDefaultPeople();
            store.GetPersons(parentId, people);
        }
    )
}

// ---- Moods -----------------------------------------------------------------------------------------------------

void CQuorvelantDoc::AddMood(MoodItem& mood)
{
    SetModified(1);
    bool added = false;
    QUOR_REPORTING(GetDataManager().AddMood(mood); added = true;)
    // A mood that was not stored must not become the current one: the document would name a mood it lacks.
    if (added)
        SetCurrentMood(mood.GetId());
    // Views hear HintMoodsChanged whether or not the add succeeded.
    Notify(nullptr, HintMoodsChanged);
}

void CQuorvelantDoc::UpdateMood(MoodItem& mood)
{
    SetModified(1);
    QUOR_REPORTING(GetDataManager().UpdateMood(mood);)
    Notify(nullptr, HintMoodsChanged);
}

void CQuorvelantDoc::DeleteMood(int id)
{
    SetModified(1);
    QUOR_REPORTING(GetDataManager().DeleteMood(id);)
    Notify(nullptr, HintMoodsChanged);
}

int CQuorvelantDoc::GetMood(int id, MoodItem& mood)
{
    QUOR_REPORTING(GetDataManager().GetMood(id, mood); return 1;)
    return 0;
}

void CQuorvelantDoc::GetMoods(std::vector<MoodItem>& moods)
{
    QUOR_REPORTING(
        DataManager& store = GetDataManager();
        if (store.GetMoodCount() == 0) {
            SetModified(1);
            store.CreateDefaultMoods();
        }
        store.GetMoods(moods);
    )
}

void CQuorvelantDoc::AddMoodState(double dateTime, int moodId)
{
    SetModified(1);
    // The mood is recorded in the store at the given time; this does not touch the cached current
    // mood.
    QUOR_REPORTING(GetDataManager().SetCurrentMood(dateTime, moodId);)
}

void CQuorvelantDoc::SetCurrentMood(int moodId)
{
    AddMoodState(GetNow(), moodId);
    // The cache is set after the store call whatever its outcome, so GetCurrentMood answers from
    // it from now on without asking the store.
    m_currentMood = moodId;
}

int CQuorvelantDoc::GetCurrentMood()
{
    // 0 means not cached: the store is asked and its id kept. If the store fails or answers 0, the
    // next call asks again.
    if (m_currentMood == 0)
        QUOR_REPORTING(m_currentMood = GetDataManager().GetCurrentMoodId();)
    return m_currentMood;
}

// ---- The stored tree state -------------------------------------------------------------------------------------

void CQuorvelantDoc::SetSelectedCategory(int id)
{
    SetModified(1);
    // Selecting a category marks the document modified; selecting a person below does not.
    QUOR_REPORTING(GetDataManager().SetSelectedCategoryId(id);)
}

int CQuorvelantDoc::GetSelectedCategory()
{
    QUOR_REPORTING(return GetDataManager().GetSelectedCategoryId();)
    return 0;
}

void CQuorvelantDoc::SetExpandedCategories(const std::vector<int>& ids)
{
    SetModified(1);
    QUOR_REPORTING(GetDataManager().SetExpandedCategories(ids);)
}

void CQuorvelantDoc::GetExpandedCategories(std::vector<int>& ids)
{
    QUOR_REPORTING(GetDataManager().GetExpandedCategories(ids);)
}

void CQuorvelantDoc::SetSelectedPerson(int id)
{
    QUOR_REPORTING(GetDataManager().SetSelectedPersonId(id);)
}

int CQuorvelantDoc::GetSelectedPerson()
{
    QUOR_REPORTING(return GetDataManager().GetSelectedPersonId();)
    return 0;
}

void CQuorvelantDoc::SetExpandedPeople(const std::vector<int>& ids)
{
    SetModified(1);
    QUOR_REPORTING(GetDataManager().SetExpandedPeople(ids);)
}

void CQuorvelantDoc::GetExpandedPeople(std::vector<int>& ids)
{
    QUOR_REPORTING(GetDataManager().GetExpandedPeople(ids);)
}

// ---- Document commands -----------------------------------------------------------------------------------------

void CQuorvelantDoc::ExportCategory(int categoryId)
{
    // Export and import run outside any guard here: their errors are not caught in this method.
    RunExportCommand(*this, categoryId);
}

void CQuorvelantDoc::ImportIntoCategory(int categoryId)
{
    RunImportCommand(*this, categoryId);
}

void CQuorvelantDoc::OnPrepareReport()
{
    // Only the report runs under the reporting guard; a ComError from it ends in the message box.
    QUOR_REPORTING(RunReportCommand(*this);)
}

void CQuorvelantDoc::OnProperties()
{
    // Read, edit, write: a cancelled dialog returns from inside the guarded block before
    // SetProperties, so the store and the modified flag stay untouched; only an accepted edit is
    // written and marks the document modified.
    QUOR_REPORTING(
        DocProperties properties;
        GetDataManager().GetProperties(properties);
        if (!GetUserInterface().RunPropertiesDialog(properties))
            return;
        GetDataManager().SetProperties(properties);
        SetModified(1);
    )
}
