// Holidays, recurrence rules with their completed plan entries, and reminders.
#include "model/DataManager.h"

#include "core/Options.h"
#include "kit/ComError.h"
#include "model/DateHelpers.h"
#include "model/RecurrenceInfo.h"
#include "model/ReminderInfo.h"
#include "model/TaskCard.h"

namespace {

const double kDefaultEntryMinutes = 30;

// Detaches the element through its own parent, so the caller must pass a node that has one.
void RemoveFromParent(const XmlNode& element)
{
    element.GetParentNode().RemoveChild(element);
}

} // namespace

// ---- Holidays ------------------------------------------------------------------------------------------------

void DataManager::GetHolidays(std::vector<double>& dates)
{
    // Every child element of the holidays section counts as a holiday, whatever its name; dates
    // are appended to what the caller's vector already holds.
    XmlNodeList holidays = GetHolidaysSection().SelectNodes(L"*");
    for (long i = 0, n = holidays.GetLength(); i < n; ++i)
        dates.push_back(ReadNumberAttribute(holidays.GetItem(i), L"DATE"));
}

// ---- Recurrence rules ----------------------------------------------------------------------------------------

void DataManager::ReadRecurrence(const XmlNode& recurrence, RecurrenceInfo& rule)
{
    ReadRecurrenceElement(recurrence, rule);
    std::vector<double> holidays;
    GetHolidays(holidays);
    // The rule takes the document's holiday list after its element is read, so its working days
    // follow the document's current list.
    rule.SetDates(holidays);
}

void DataManager::WriteRecurrence(const XmlNode& recurrence, const RecurrenceInfo& rule)
{
    WriteRecurrenceElement(recurrence, rule);
}

// Returns 1 when a stored rule was read and 0 when a default was built; either way the rule leaves
// with the task's ID and name.
int DataManager::GetRecurrence(int taskId, RecurrenceInfo& rule)
{
    TaskCard task;
    GetTask(taskId, task);
    int stored = 0;
    if (XmlNode recurrence = FindRecurrenceNode(taskId)) {
        ReadRecurrence(recurrence, rule);
        stored = 1;
    } else {
        rule.SetStartText(Options::GetDayBegin());
        // A start of 0.375 of a day (9:00) gives an end of 0.375 + 0.0208 ≈ 0.3958 (9:30).
        rule.SetEnd(rule.GetStart() + kDefaultEntryMinutes / 1440.0);
        // A rule made here is tested against the same working days as a stored one.
        std::vector<double> holidays;
        GetHolidays(holidays);
        rule.SetDates(holidays);
    }
    rule.SetId(taskId);
    rule.SetName(task.GetName());
    return stored;
}

void DataManager::SetRecurrence(const RecurrenceInfo& rule, int setDeadline)
{
    XmlNode recurrence = FindRecurrenceNode(rule.GetId());
    // An existing element is written over rather than a second one appended for the same task.
    if (!recurrence)
        recurrence = AppendElement(GetRecurrenceSection(), L"RECURRENCE");
    WriteRecurrence(recurrence, rule);
    // With setDeadline 0, only the rule is written and the task is not touched.
    if (!setDeadline)
        return;
    try {
        TaskCard task;
        GetTask(rule.GetId(), task);
        // The next occurrence on the document's working days, whatever list the caller's record carries.
        RecurrenceInfo stored(rule);
        std::vector<double> holidays;
        GetHolidays(holidays);
        stored.SetDates(holidays);
        task.SetDeadline(stored.GetNextOccurrence(0));
        UpdateTask(task);
    } catch (const ComError&) {
        // The rule is stored; a deadline that cannot be moved stays as it was.
    }
}

void DataManager::GetRecurrences(std::vector<RecurrenceInfo>& rules)
{
    // When the rule cache answers, its rules are the whole result and the document is not read.
    if (m_rules.VisitRules([&](const RecurrenceInfo& rule) { rules.push_back(rule); }))
        return;
    XmlNodeList recurrences = GetRecurrenceSection().SelectNodes(L"RECURRENCE");
    long n = recurrences.GetLength();
    // Returning here skips reading the holiday list when no rules are stored.
    if (n == 0)
        return;
    // Every rule gets the same holiday list: read it once.
    std::vector<double> holidays;
    GetHolidays(holidays);
    for (long i = 0; i < n; ++i) {
        RecurrenceInfo rule;
        ReadRecurrenceElement(recurrences.GetItem(i), rule);
        rule.SetDates(holidays);
        rules.push_back(rule);
    }
}

// Returns 1 when a rule was removed, and 0 when the task had none.
int DataManager::DeleteRecurrence(int taskId)
{
    XmlNode recurrence = FindRecurrenceNode(taskId);
    if (!recurrence)
        return 0;
    RemoveFromParent(recurrence);
    return 1;
}

int DataManager::HasRecurrence(int taskId)
{
    return FindRecurrenceNode(taskId) ? 1 : 0;
}

int DataManager::HasPlainDailyRecurrence(int taskId)
{
    RecurrenceInfo rule;
    // GetRecurrence's stored flag is tested first, so a default rule built for a task without one
    // never counts as plain daily.
    return GetRecurrence(taskId, rule) && rule.IsPlainDaily() ? 1 : 0;
}

int DataManager::DeletePlainDailyRecurrence(int taskId)
{
    RecurrenceInfo rule;
    if (GetRecurrence(taskId, rule) && rule.IsPlainDaily())
        return DeleteRecurrence(taskId);
    return 0;
}

void DataManager::AddCompletedPlan(int taskId, int entryId)
{
    XmlNode recurrence = FindRecurrenceNode(taskId);
    // Nothing is written for a task without a rule or for an entry already listed, so this path
    // never lists one entry ID twice.
    if (!recurrence || FindCompletedPlanNode(recurrence, entryId))
        return;
    XmlNode completed = AppendElement(recurrence, L"COMPLETEDPLAN");
    WriteIntAttribute(completed, L"ID", entryId);
}

void DataManager::RemoveCompletedPlan(int taskId, int entryId)
{
    XmlNode recurrence = FindRecurrenceNode(taskId);
    // Missing rules and unlisted entries are both ignored silently.
    if (!recurrence)
        return;
    if (XmlNode completed = FindCompletedPlanNode(recurrence, entryId))
        RemoveFromParent(completed);
}

int DataManager::IsPlanCompleted(int taskId, int entryId)
{
    XmlNode recurrence = FindRecurrenceNode(taskId);
    return recurrence && FindCompletedPlanNode(recurrence, entryId) ? 1 : 0;
}

// ---- Reminders -----------------------------------------------------------------------------------------------

void DataManager::SetReminder(const ReminderInfo& reminder)
{
    XmlNode element = FindReminderNode(reminder.GetId());
    // As with rules, an existing reminder element is overwritten, not duplicated.
    if (!element)
        element = AppendElement(GetReminderSection(), L"REMINDER");
    WriteReminderElement(element, reminder);
}

void DataManager::ReadReminder(const XmlNode& element, ReminderInfo& reminder)
{
    ReadReminderElement(element, reminder);
}

int DataManager::GetReminder(int taskId, ReminderInfo& reminder)
{
    int stored = 0;
    if (XmlNode element = FindReminderNode(taskId)) {
        ReadReminder(element, reminder);
        stored = 1;
    } else {
        // A task without a stored reminder gets one at the options' day-begin time on the current
        // date; the return value tells the caller which case it got.
        reminder.SetAlarmTimeText(Options::GetDayBegin());
        reminder.SetAlarmDate(GetCurrentDateTime());
    }
    reminder.SetId(taskId);
    return stored;
}

void DataManager::DeleteReminder(int taskId)
{
    if (XmlNode element = FindReminderNode(taskId))
        RemoveFromParent(element);
}

void DataManager::GetReminders(std::vector<ReminderInfo>& reminders)
{
    ReadRemindersUntil([&](const ReminderInfo& reminder) {
        reminders.push_back(reminder);
        // Returning false never stops the scan, so every reminder is collected.
        return false;
    });
}

// Hands reminders to take in document order and returns true as soon as take does, false when none
// did or the section holds no REMINDER elements.
bool DataManager::ReadRemindersUntil(const std::function<bool(const ReminderInfo&)>& take)
{
    XmlNodeList elements = GetReminderSection().SelectNodes(L"REMINDER");
    for (long i = 0, n = elements.GetLength(); i < n; ++i) {
        ReminderInfo reminder;
        ReadReminder(elements.GetItem(i), reminder);
        if (take(reminder))
            return true;
    }
    return false;
}
