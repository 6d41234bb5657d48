// The plan document's operations on tasks and categories, the shared selection, current category and filters,
// and the summary in the status bar.
#include <algorithm>
#include <cmath>
#include <unordered_set>
#include "core/DateTime.h"
#include "core/Locale.h"
#include "core/Log.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "core/TranslatedFormat.h"
#include "core/XmlDoc.h"
#include "kit/PrivateMessages.h"
#include "kit/TimingProbe.h"
#include "model/Category.h"
#include "model/DateHelpers.h"
#include "model/FilterInfo.h"
#include "model/TaskCard.h"
#include "model/TaskPlanEntry.h"
#include "document/CQuorvelantDoc.h"
#include "document/OutsideXmlRefusal.h"

namespace {

// Index of the status bar pane that ShowSummary writes the summary text into.
constexpr int kSummaryPane = 1;
// Hours GetMaxRemaining returns when the store cannot compute the maximum, so callers still get a
// positive number.
constexpr double kMaxRemainingOnFailure = 8.0;

// Used when a language file's text does not take the values the code passes.
const wchar_t kDefaultSummaryFormat[] = L"Day: %d entries, %s hours    Tasks: %d, %s hours, %d days";
// Takes one string, the category name, matching the "s" kinds that AskCompleteCategory passes.
const wchar_t kDefaultCompletionFormat[] =
    L"All tasks of the category \"%s\" are completed. Mark the category as completed?";

} // namespace

EString CQuorvelantDoc::TranslatedFormat(const wchar_t* key, const wchar_t* kinds, const wchar_t* fallback)
{
    return ::TranslatedFormat(key, kinds, fallback);
}

// ---- Tasks -----------------------------------------------------------------------------------------------------

int CQuorvelantDoc::AddTask(TaskCard& task)
{
    // The category is captured when the call starts, so the task goes into the category that was
    // current at that moment.
    int categoryId = m_currentCategory;
    if (!CallStoreChange([&](DataManager& store) { store.AddTask(categoryId, task); }))
        return 0;
    // The summary is refreshed only after a task was actually added.
    UpdateTaskSummary();
    return 1;
}

int CQuorvelantDoc::HasNewIds(plan_limits::IdKind kind, long long count)
{
    // The id check runs inside CallStore, so a refusal is reported there and comes back as 0.
    return CallStore([&](DataManager&) { plan_limits::RequireNewIds(kind, count); }) ? 1 : 0;
}

void CQuorvelantDoc::UpdateTask(TaskCard& task)
{
    SetModified(1);
    // The read is reported here because a single update has no batch to fall back on. Only an
    // open-to-completed change leads to the category question.
    if (WriteTask(task, true))
        CheckCategoryCompletion(task.GetId());
}

void CQuorvelantDoc::UpdateTasks(std::vector<TaskCard>& tasks)
{
    kit::TimingProbe probe(kit::kProbeWriteTasks);
    SetModified(1);
    std::vector<bool> wasOpen;
    std::vector<int> failed;
    // The store fills wasOpen (one flag per task, in task order) and failed (ids it could not
    // write).
    if (!CallStore([&](DataManager& store) { store.UpdateTasks(tasks, wasOpen, failed); })) {
        // When the batch fails as a whole, every task is treated as failed and will be written
        // alone. Its wasOpen flag is then never consulted.
        wasOpen.assign(tasks.size(), false);
        failed.clear();
        for (const TaskCard& task : tasks)
            failed.push_back(task.GetId());
    }
    // A task the batch could not write is written alone, which reports why.
    std::unordered_set<int> writeAlone(failed.begin(), failed.end());
    std::vector<int> completed;
    for (size_t i = 0; i < tasks.size(); ++i) {
        TaskCard& task = tasks[i];
        // A task in writeAlone takes its completion result from WriteTask. Any other task counts
        // as completed only if it was open before the batch and is Completed now.
        bool completedNow = writeAlone.count(task.GetId())
                                ? WriteTask(task, false)
                                : wasOpen[i] && task.GetStatus() == TaskCard::Completed;
        if (completedNow)
            completed.push_back(task.GetId());
    }
    // One question per category, however many of its tasks the batch completed.
    std::vector<int> categories;
    for (int taskId : completed) {
        // Tasks whose category cannot be read give 0, which is deduplicated like any other id.
        // CheckCategoryCompletion then returns early for it.
        int categoryId = GetTaskCategory(taskId);
        if (std::find(categories.begin(), categories.end(), categoryId) != categories.end())
            continue;
        categories.push_back(categoryId);
        // The first completed task of each category stands for all of them. For example, three
        // tasks completed in category 5 lead to one check.
        CheckCategoryCompletion(taskId);
    }
}

bool CQuorvelantDoc::WriteTask(TaskCard& task, bool reportRead)
{
    // Only the stored status is wanted: the task is read without the hours of its plan entries. A batch reads
    // silently: a task that cannot be read cannot be written either, and that failure is the one reported.
    bool wasOpen = false;
    auto read = [&](DataManager& store) {
        TaskCard stored;
        store.GetTask(task.GetId(), stored);
        wasOpen = stored.GetStatus() != TaskCard::Completed;
    };
    // The read runs before the write, because after the write the stored status is the new one.
    bool wasRead = reportRead ? CallStore(read) : CallStoreSilently(read);
    CallStore([&](DataManager& store) { store.UpdateTask(task); });
    // Needs all three conditions: the old status was read, it was not Completed, and the new one
    // is Completed.
    return wasRead && wasOpen && task.GetStatus() == TaskCard::Completed;
}

void CQuorvelantDoc::DeleteTask(int taskId)
{
    SetModified(1);
    CallStore([&](DataManager& store) { store.DeleteTask(taskId); });
}

void CQuorvelantDoc::DeleteTasks(const std::vector<int>& taskIds)
{
    kit::TimingProbe probe(kit::kProbeDeleteTasks);
    SetModified(1);
    CallStore([&](DataManager& store) { store.DeleteTasks(taskIds); });
}

int CQuorvelantDoc::GetTask(int taskId, TaskCard& task, int report)
{
    // Reads the task together with the hours of its plan entries. Report decides whether a failure
    // is shown to the user.
    auto read = [&](DataManager& store) { store.GetTaskWithHours(taskId, task); };
    return (report ? CallStore(read) : CallStoreSilently(read)) ? 1 : 0;
}

int CQuorvelantDoc::GetStoredTask(int taskId, TaskCard& task)
{
    // Reads the task without hours, and silently; a failure only returns 0.
    return CallStoreSilently([&](DataManager& store) { store.GetTask(taskId, task); }) ? 1 : 0;
}

void CQuorvelantDoc::GetTasksById(const std::vector<int>& taskIds, std::vector<TaskCard>& tasks)
{
    kit::TimingProbe probe(kit::kProbeReadTasks);
    tasks.clear();
    std::vector<int> unread;
    // On success, tasks holds what the batch read, and unread lists the ids it skipped.
    if (CallStore([&](DataManager& store) { store.GetTasksById(taskIds, GetCurrentDateTime(), tasks, unread); })) {
        // A task the batch could not read is left out; reading it alone reports why.
        for (int taskId : unread) {
            TaskCard task;
            // These reads only produce the report for a skipped task. The result is discarded, and
            // tasks stays as the batch filled it.
            CallStore([&](DataManager& store) { store.GetTask(taskId, task); });
        }
        return;
    }
    // The batch failed as a whole (its hours or rules could not be read): each task is read alone.
    tasks.clear();
    for (int taskId : taskIds) {
        TaskCard task;
        // Only tasks read successfully are kept, so the output can be shorter than taskIds.
        if (CallStore([&](DataManager& store) { store.GetTask(taskId, task); }))
            tasks.push_back(task);
    }
    CallStore([&](DataManager& store) {
        store.FillTaskHours(tasks, GetCurrentDateTime());
        // Recurrence flags come from the task list memory first. The store fills them only when
        // the memory declines.
        if (!store.GetTaskListMemory().FillRecurrenceFlags(tasks))
            store.FillRecurrenceFlags(tasks);
    });
}

void CQuorvelantDoc::GetTasks(std::vector<TaskCard>& tasks, int useStatus, int useDeadline)
{
    kit::TimingProbe probe(kit::kProbeTaskQuery);
    // Status and deadline filters apply only when their flags are set. Priority and current
    // category always apply.
    FilterInfo filter(useStatus ? m_statusFilter : 0, useDeadline ? m_deadlineFilter : 0, m_priorityFilter,
                      m_currentCategory);
    CallStore([&](DataManager& store) {
        store.GetTasks(m_currentCategory, tasks, filter, m_transparentCategories, m_showLowPriority, 1);
    });
}

void CQuorvelantDoc::RenameTask(const EString& name, int taskId)
{
    if (taskId <= 0)
        taskId = GetSelectedTaskId();
    if (taskId <= 0)
        return;
    TaskCard task;
    if (!GetTask(taskId, task, 1))
        return;
    // The comparison ignores case, so renaming "Report" to "report" changes nothing and writes
    // nothing.
    if (task.GetName().CompareNoCase(name.c_str()) == 0)
        return;
    task.SetName(name.c_str());
    UpdateTask(task);
    Notify(nullptr, HintTasksChanged);
}

EString CQuorvelantDoc::GetSelectedTaskName()
{
    int taskId = GetSelectedTaskId();
    TaskCard task;
    // The read is silent, so no selection and an unreadable task both give an empty name.
    if (taskId <= 0 || !GetTask(taskId, task, 0))
        return EString();
    return task.GetName();
}

int CQuorvelantDoc::ConvertTaskToCategory(int taskId)
{
    int categoryId = 0;
    // Stays 0 when the conversion fails, and 0 is what callers get in that case.
    CallStoreChange([&](DataManager& store) { categoryId = store.ConvertTaskToCategory(taskId); });
    return categoryId;
}

int CQuorvelantDoc::MoveTasks(int categoryId, const std::vector<int>& taskIds)
{
    return CallStoreChange([&](DataManager& store) { store.MoveTasksToCategory(categoryId, taskIds); }, false)
               ? 1
               : 0;
}

int CQuorvelantDoc::GetTaskCategory(int taskId)
{
    int categoryId = 0;
    // Failure is silent and gives 0, the same value the root would give.
    if (!CallStoreSilently([&](DataManager& store) { categoryId = store.GetTaskCategoryId(taskId); }))
        return 0;
    return categoryId;
}

double CQuorvelantDoc::GetMaxRemaining(const std::vector<int>& taskIds)
{
    double hours = 0;
    if (!CallStore([&](DataManager& store) { hours = store.GetMaxRemainingHours(taskIds); }))
        return kMaxRemainingOnFailure;
    return hours;
}

void CQuorvelantDoc::ResetTaskEstimation(int taskId)
{
    SetModified(1);
    CallStore([&](DataManager& store) { store.ResetOriginalEstimation(taskId); });
}

void CQuorvelantDoc::ResetCategoryEstimations(int categoryId)
{
    SetModified(1);
    CallStore([&](DataManager& store) { store.ResetOriginalEstimations(categoryId); });
}

EString CQuorvelantDoc::CopyTasksAsXml()
{
    EString text;
    // Copies the document's current task selection, and gives an empty text when the store call
    // fails.
    if (!CallStore([&](DataManager& store) { text = store.CopyTasksAsXml(m_selectedTasks); }))
        return EString();
    return text;
}

double CQuorvelantDoc::GetDefaultDeadline()
{
    double now = DateTime::Now().GetValue();
    // Rounding up first moves to the next whole day, then the period is added, and floor drops any
    // fraction of the period. For example, now 100.4 with period 2.5 gives ceil 101, plus 2.5
    // gives 103.5, floor 103.
    return std::floor(std::ceil(now) + Options::GetDeadlinePeriod());
}

// ---- Categories ------------------------------------------------------------------------------------------------

int CQuorvelantDoc::AddCategory(int parentId, Category& category)
{
    return CallStoreChange([&](DataManager& store) { store.AddCategory(parentId, category); }) ? 1 : 0;
}

int CQuorvelantDoc::CanAddCategory(int parentId)
{
    return CallStore([&](DataManager& store) {
               // A parent the store cannot find (for example the root) skips the room check. The
               // id check below still runs.
               if (XmlNode parent = store.FindCategoryNode(parentId))
                   store.RequireRoomFor(parent, 1);
               // Both checks run inside one CallStore, so either refusal is reported and turns the
               // result into 0.
               plan_limits::RequireNewIds(plan_limits::IdKind::Category, 1);
           })
               ? 1
               : 0;
}

int CQuorvelantDoc::UpdateCategory(Category& category)
{
    SetModified(1);
    return CallStore([&](DataManager& store) { store.UpdateCategory(category); }) ? 1 : 0;
}

void CQuorvelantDoc::DeleteCategory(int id)
{
    SetModified(1);
    CallStore([&](DataManager& store) { store.DeleteCategory(id); });
}

int CQuorvelantDoc::GetCategory(int id, Category& category)
{
    // Any id of 0 or below is answered without the store, so this cannot fail for the root.
    if (id <= 0) {
        // The root is no record: the whole document, named for the tree and the dialogs.
        category = Category();
        category.SetId(0);
        category.SetName(Resource::Translate(L"ROOT_NAME").c_str());
        return 1;
    }
    return CallStore([&](DataManager& store) { store.GetCategory(id, category); }) ? 1 : 0;
}

int CQuorvelantDoc::ReadCurrentCategory(Category& category)
{
    // Unlike GetCategory, the root does not count as a readable current category here.
    if (m_currentCategory == 0)
        return 0;
    return GetCategory(m_currentCategory, category);
}

void CQuorvelantDoc::GetSubCategories(int id, std::vector<Category>& categories)
{
    CallStore([&](DataManager& store) { store.GetSubCategories(id, categories); });
}

int CQuorvelantDoc::MoveCategory(int id, int newParentId)
{
    return CallStoreChange([&](DataManager& store) { store.MoveCategory(newParentId, id); }, false) ? 1 : 0;
}

int CQuorvelantDoc::HasUnfinishedTasks(int categoryId)
{
    int open = 0;
    // A failed read gives 0, the same as a category with no open tasks.
    if (!CallStore([&](DataManager& store) { open = store.HasOpenTasks(categoryId); }))
        return 0;
    return open ? 1 : 0;
}

int CQuorvelantDoc::IsCategoryVisible(const Category& category) const
{
    // A category shows under "all statuses" and "completed only". Under any other status filter it
    // shows only while Open.
    return m_statusFilter == FilterInfo::AllStatuses || m_statusFilter == FilterInfo::CompletedOnly ||
                   category.GetStatus() == Category::Open
               ? 1
               : 0;
}

EString CQuorvelantDoc::GetCategoryPathText(int categoryId)
{
    try {
        // A store error gives an empty path rather than reaching the caller.
        return GetDataManager().GetCategoryAncestorPath(categoryId);
    } catch (const ComError&) {
        return EString();
    }
}

EString CQuorvelantDoc::CopyCategoryAsXml(int categoryId)
{
    EString text;
    if (!CallStore([&](DataManager& store) { text = store.CopyCategoryAsXml(categoryId); }))
        return EString();
    return text;
}

void CQuorvelantDoc::PasteXml(const EString& text)
{
    PasteXmlInto(m_currentCategory, text, 0);
}

// What the clipboard holds is read, and refused, before the document changes; the paste then takes its elements
// as they were parsed.
void CQuorvelantDoc::PasteXmlInto(int categoryId, const EString& text, int withPlanEntries)
{
    if (text.empty())
        return;
    // The clipboard text is parsed into a separate DataManager, so a refused paste never touches
    // the document.
    DataManager pasted;
    try {
        pasted.ReadPastedText(text, L"the clipboard");
    } catch (const XmlLoadError& error) {
        // A parse failure is turned into a paste refusal before being reported. Other store errors
        // are reported as they are.
        ReportError(PasteRefusal(error));
        return;
    } catch (const ComError& error) {
        ReportError(error);
        return;
    }
    CallStoreChange([&](DataManager& store) {
        // The elements are taken from the pasted root as parsed. withPlanEntries is passed
        // through, and PasteXml passes 0.
        store.PasteElements(pasted, categoryId, pasted.GetRootElement(), withPlanEntries);
    });
}

void CQuorvelantDoc::CheckCategoryCompletion(int taskId)
{
    int categoryId = GetTaskCategory(taskId);
    // The root and categories with open tasks are never offered for completion.
    if (categoryId <= 0 || HasUnfinishedTasks(categoryId))
        return;
    Category category;
    if (!GetCategory(categoryId, category))
        return;
    if (!AskCompleteCategory(category))
        return;
    category.SetStatus(Category::Completed);
    UpdateCategory(category);
    // A category that the current filter now hides needs a full refresh. A visible one is left to
    // the update above.
    if (!IsCategoryVisible(category))
        Notify(nullptr, HintRefreshAll);
}

bool CQuorvelantDoc::AskCompleteCategory(const Category& category)
{
    // With the prompt turned off the answer is no, so categories are never completed without
    // asking.
    if (!Options::GetPromptForCompletingCategory())
        return false;
    EString question;
    question.Format(TranslatedFormat(L"PROMPT_CAT_COMPLETION", L"s", kDefaultCompletionFormat).c_str(),
                    category.GetName().c_str());
    bool doNotAskAgain = false;
    bool yes = GetUserInterface().AskCompleteCategory(question, doNotAskAgain);
    // Ticking "do not ask again" turns the prompt off for later calls, but this answer still
    // counts.
    if (doNotAskAgain)
        Options::SetPromptForCompletingCategory(0);
    return yes;
}

// ---- Selection, current category, filters ----------------------------------------------------------------------

void CQuorvelantDoc::SetCurrentCategory(int id)
{
    m_currentCategory = id;
    // The summary is refreshed for the new category before the main window hears of it.
    UpdateTaskSummary();
    if (HWND main = GetMainWindow())
        ::SendMessageW(main, UM_ENABLE_FILTERS, id == 0 ? 1 : 0, 0);
}

void CQuorvelantDoc::GetSelectedTasks(std::vector<int>& taskIds) const
{
    // Appends to whatever the caller's vector already holds, without clearing it first.
    taskIds.insert(taskIds.end(), m_selectedTasks.begin(), m_selectedTasks.end());
}

void CQuorvelantDoc::SetFilter(int& filter, int value)
{
    // The filter keeps its new value even when refreshing below fails. The error is then only
    // reported or logged.
    filter = value;
    try {
        UpdateTaskSummary();
        Notify(nullptr, HintRefreshAll);
    } catch (const ComError& error) {
        ReportError(error);
    } catch (...) {
        LogCaughtException(L"changing a filter");
    }
}

void CQuorvelantDoc::OnTransparentCategories()
{
    m_transparentCategories = m_transparentCategories ? 0 : 1;
    // The toggled value is saved to the options, so it holds for later sessions too.
    Options::SetTransparentCategories(m_transparentCategories);
    Notify(nullptr, HintTasksChanged);
}

// ---- Summary ---------------------------------------------------------------------------------------------------

void CQuorvelantDoc::UpdateTaskSummary()
{
    // A change asks for the summary before the task list has read the tasks again (the category tree sets the
    // current category, then tells the views): counted after the list, the rows it read serve.
    static const char kSummaryWork = 0;
    // The address of this static, not its value, is what RunAfterChange receives, so every call
    // passes the same key.
    RunAfterChange(&kSummaryWork, [this] { SummariseTasks(); });
}

void CQuorvelantDoc::SummariseTasks()
{
    kit::TimingProbe probe(kit::kProbeStatusBar);
    FilterInfo filter(m_statusFilter, m_deadlineFilter, m_priorityFilter, m_currentCategory);
    try {
        // The shown rows are asked first. The store counts only when there is no such source or it
        // declines.
        if (!m_summarySource ||
            !m_summarySource->SummariseShownTasks(m_currentCategory, filter, m_filteredTaskCount, m_estimationSum))
            GetDataManager().SummariseTasks(m_currentCategory, filter, m_filteredTaskCount, m_estimationSum);
    } catch (...) {
        // Any failure shows zero tasks and zero hours rather than leaving old numbers in place.
        m_filteredTaskCount = 0;
        m_estimationSum = 0;
    }
    ShowSummary();
}

void CQuorvelantDoc::UpdateDaySummary(double date)
{
    kit::TimingProbe probe(kit::kProbeStatusBar);
    std::vector<TaskPlanEntry> entries;
    // Reads through GetPlanEntries, so a day that cannot be read counts as no entries and no
    // hours.
    GetPlanEntries(date, entries);
    m_dayEntryCount = static_cast<int>(entries.size());
    m_dayHours = 0;
    // For example, entries of 1.5 and 2 hours give 2 entries and 3.5 hours.
    for (const TaskPlanEntry& entry : entries)
        m_dayHours += entry.GetDurationHours();
    ShowSummary();
}

EString CQuorvelantDoc::FormatSummary() const
{
    double regularHours = Options::GetRegularHours();
    // A working day of no hours makes no number of days; the small allowance keeps an exact multiple of a
    // fractional day (7.3 hours) from counting one day more.
    int days = regularHours > 0 ? static_cast<int>(std::ceil(m_estimationSum / regularHours - 1e-9)) : 0;
    EString text;
    // The kinds "dsdsd" match the five values in order: entry count, day hours, task count,
    // estimated hours and days.
    text.Format(TranslatedFormat(L"SSum", L"dsdsd", kDefaultSummaryFormat).c_str(), m_dayEntryCount,
                Locale::FormatNumber(m_dayHours).c_str(), m_filteredTaskCount,
                Locale::FormatNumber(m_estimationSum).c_str(), days);
    return text;
}

void CQuorvelantDoc::ShowSummary()
{
    // Without a main window there is no status bar, so nothing is formatted.
    if (!GetMainWindow())
        return;
    GetUserInterface().SetStatusText(kSummaryPane, FormatSummary());
}
