// Copying tasks and categories as XML text, and pasting such text with new IDs.
#include "model/DataManager.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include "model/Category.h"
#include "model/ClipboardXml.h"
#include "model/PlanEntriesMixer.h"
#include "model/PlanLimits.h"
#include "model/TaskCard.h"
#include "model/TaskPlanEntry.h"

// ---- Copy ----------------------------------------------------------------------------------------------------

EString DataManager::CopyTasksAsXml(const std::vector<int>& taskIds)
{
    EString xml;
    for (int id : taskIds) {
        if (XmlNode task = FindTaskNode(id))
            xml += task.GetXml();
    }
    return WrapInRootElement(xml);
}

EString DataManager::CopyCategoryAsXml(int categoryId)
{
    XmlNode category = FindCategoryNode(categoryId);
    if (!category)
        return WrapInRootElement(L"");
    EString xml = category.GetXml();
    xml += GetCategoryPlanXml(categoryId);
    return WrapInRootElement(xml);
}

EString DataManager::GetCategoryPlanXml(int categoryId)
{
    std::vector<XmlNode> entries = SelectCategoryPlanEntries(categoryId);
    if (entries.empty())
        return EString();
    PlanEntriesMixer mixer;
    MixPlanEntriesXml(entries, mixer);
    return mixer.GetXml();
}

std::vector<XmlNode> DataManager::SelectCategoryPlanEntries(int categoryId)
{
    std::vector<XmlNode> selected;
    XmlNode category = FindCategoryNode(categoryId);
    if (!category)
        return selected;
    // The tasks' IDs in the text form an entry's TASKID is matched in; one pass over the plan entries then finds
    // theirs, whatever the number of tasks.
    std::unordered_set<std::wstring> taskIds;
    XmlNodeList tasks = category.SelectNodes(L".//TASK");
    for (long i = 0, count = tasks.GetLength(); i < count; ++i)
        taskIds.insert(FormatIdText(ReadIntAttribute(tasks.GetItem(i), L"ID")));
    if (taskIds.empty())
        return selected;
    XmlNodeList entries = SelectPlanEntries(L"@TASKID");
    for (long i = 0, count = entries.GetLength(); i < count; ++i) {
        XmlNode entry = entries.GetItem(i);
        if (taskIds.count(ReadTextAttribute(entry, L"TASKID")) != 0)
            selected.push_back(entry);
    }
    return selected;
}

void DataManager::MixPlanEntriesXml(const std::vector<XmlNode>& entries, PlanEntriesMixer& mixer)
{
    for (const XmlNode& entry : entries)
        mixer.Add(static_cast<int>(GetParentDayDate(entry)), entry.GetXml());
}

// ---- Paste ---------------------------------------------------------------------------------------------------

namespace {

struct PastedEntry {
    double date = 0;
    TaskPlanEntry entry;
};

// A category or a task of the pasted text, read whole before anything is added.
struct PastedItem {
    bool isCategory = false;
    Category category;
    std::vector<PastedItem> children;
    TaskCard task;
    std::vector<PastedEntry> entries;
};

// Sets the scratch store's document up to read text from outside as plain data: the read rules refuse a
// document type before the parse, and should one reach the parser all the same (in an encoding the reading of
// the bytes does not read), it neither fetches nor validates. The reading gives its new document these settings.
void ReadAsData(DataManager& scratch)
{
    XmlDocument document = scratch.GetDocument(false);
    document->put_resolveExternals(VARIANT_FALSE);
    document->put_validateOnParse(VARIANT_FALSE);
    try {
        document.SetProperty(L"ProhibitDTD", Variant(true));
    } catch (const ComError&) {
        // Older parsers do not know it.
    }
}

// The pasted document's entries of the task, each with its date. What an entry derives from its task (completed,
// recurring) is read in the pasted document, where the old ID is the pasted task's: in the target the same ID
// may belong to an unrelated task.
void ReadPastedEntries(DataManager& scratch, int oldTaskId, std::vector<PastedEntry>& pasted)
{
    XmlNodeList entries = scratch.SelectTaskPlanEntries(oldTaskId);
    for (long i = 0, count = entries.GetLength(); i < count; ++i) {
        XmlNode element = entries.GetItem(i);
        PastedEntry entry;
        entry.date = scratch.GetParentDayDate(element);
        scratch.ReadPlanEntry(element, entry.entry);
        pasted.push_back(std::move(entry));
    }
}

// Places the entries for the task as if the user added them, each with a new ID. E_POINTER, before anything is
// placed, when the task is not there.
void AddPastedEntries(DataManager& store, int newTaskId, std::vector<PastedEntry>& pasted)
{
    if (pasted.empty())
        return;
    TaskCard task;
    store.GetTask(newTaskId, task);
    for (PastedEntry& item : pasted) {
        TaskPlanEntry& entry = item.entry;
        entry.SetId(TaskPlanEntry::NextId());
        entry.SetTaskId(newTaskId);
        entry.SetName(task.GetName().c_str());
        entry.SetTask(task);
        store.AddPlanEntry(item.date, entry, 1, 1);
    }
}

// What a pasted text adds: the new IDs it takes of each kind and the levels of categories it nests.
struct PastedNeeds {
    long long categories = 0;
    long long tasks = 0;
    long long entries = 0;
    long long levels = 0;
};

// False when the text nests categories deeper than any category may lie (reading and adding them goes one call
// deeper per level, so reading stops there).
bool ReadPastedItems(DataManager& scratch, const XmlNode& parent, int withPlan, int depth,
                     std::vector<PastedItem>& items, PastedNeeds& needs)
{
    if (depth > plan_limits::kMaxCategoryLevel)
        return false;
    for (XmlNode node = parent.GetFirstChild(); node; node = node.GetNextSibling()) {
        if (DataManager::IsCategoryNode(node)) {
            PastedItem item;
            item.isCategory = true;
            scratch.ReadCategory(node, item.category);
            ++needs.categories;
            needs.levels = std::max<long long>(needs.levels, depth + 1);
            if (!ReadPastedItems(scratch, node, withPlan, depth + 1, item.children, needs))
                return false;
            items.push_back(std::move(item));
        } else if (DataManager::IsTaskNode(node)) {
            PastedItem item;
            scratch.ReadTask(node, item.task);
            ++needs.tasks;
            if (withPlan)
                ReadPastedEntries(scratch, item.task.GetId(), item.entries);
            needs.entries += static_cast<long long>(item.entries.size());
            items.push_back(std::move(item));
        }
        // Anything else (descriptions, the DAILY of a copied category, text) is read through its owner.
    }
    return true;
}

void AddPastedItems(DataManager& store, int parentId, std::vector<PastedItem>& items, int withPlan)
{
    for (PastedItem& item : items) {
        if (item.isCategory) {
            item.category.SetId(Category::NextId());
            store.AddCategory(parentId, item.category);
            AddPastedItems(store, item.category.GetId(), item.children, withPlan);
            continue;
        }
        TaskCard& task = item.task;
        task.SetId(TaskCard::NextId());
        if (!withPlan)
            task.SetStatus(TaskCard::New);
        store.AddTask(parentId, task);
        if (withPlan)
            AddPastedEntries(store, task.GetId(), item.entries);
    }
}

} // namespace

void DataManager::PasteXml(int categoryId, const EString& text, int withPlan)
{
    if (text.empty())
        return;
    DataManager scratch;
    scratch.ReadPastedText(text, L"the pasted text");
    PasteElements(scratch, categoryId, scratch.GetRootElement(), withPlan);
}

void DataManager::ReadPastedText(const EString& text, const EString& source)
{
    ReadAsData(*this);
    SetDocument(ReadText(text, source));
}

void DataManager::ReadPastedFile(const EString& path)
{
    ReadAsData(*this);
    SetDocument(ReadFile(path));
}

void DataManager::PasteElements(DataManager& scratch, int categoryId, const XmlNode& parent, int withPlan)
{
    if (!parent)
        return;
    std::vector<PastedItem> items;
    PastedNeeds needs;
    bool read = ReadPastedItems(scratch, parent, withPlan, 0, items, needs);
    // Nothing is added under a category that is not there; the limits are those of the one that is.
    XmlNode target = FindCategoryNode(categoryId);
    if (!read) {
        if (target)
            plan_limits::RaiseCategoriesTooDeep(CategoryLevelOf(target) + CategoryBranchLevels(parent) - 1);
        return;
    }
    if (target && !items.empty()) {
        RequireRoomFor(target, needs.levels);
        plan_limits::RequireNewIds(plan_limits::IdKind::Category, needs.categories);
        plan_limits::RequireNewIds(plan_limits::IdKind::Task, needs.tasks);
        plan_limits::RequireNewIds(plan_limits::IdKind::PlanEntry, needs.entries);
    }
    WithPlanEntryIdsHeld(needs.entries, [&] { AddPastedItems(*this, categoryId, items, withPlan); });
}

void DataManager::CopyPastedPlanEntries(int oldTaskId, int newTaskId, DataManager& scratch)
{
    std::vector<PastedEntry> entries;
    ReadPastedEntries(scratch, oldTaskId, entries);
    AddPastedEntries(*this, newTaskId, entries);
}
