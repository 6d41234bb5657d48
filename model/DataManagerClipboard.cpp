// Copying tasks and categories as XML text, and pasting such text with new IDs.
#include "model/DataManager.h"

#include <unordered_set>
#include <utility>
#include "model/Category.h"
#include "model/ClipboardXml.h"
#include "model/PlanEntriesMixer.h"
#include "model/TaskCard.h"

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
    XmlNode category = FindCategoryNode(categoryId);
    if (!category)
        return EString();
    // The tasks' IDs in the text form an entry's TASKID is matched in; one pass over the plan entries then finds
    // theirs, whatever the number of tasks.
    std::unordered_set<std::wstring> taskIds;
    XmlNodeList tasks = category.SelectNodes(L".//TASK");
    for (long i = 0, count = tasks.GetLength(); i < count; ++i)
        taskIds.insert(FormatIdText(ReadIntAttribute(tasks.GetItem(i), L"ID")));
    if (taskIds.empty())
        return EString();

    PlanEntriesMixer mixer;
    bool any = false;
    XmlNodeList entries = SelectPlanEntries(L"@TASKID");
    for (long i = 0, count = entries.GetLength(); i < count; ++i) {
        XmlNode entry = entries.GetItem(i);
        if (taskIds.count(ReadTextAttribute(entry, L"TASKID")) == 0)
            continue;
        mixer.Add(static_cast<int>(GetParentDayDate(entry)), entry.GetXml());
        any = true;
    }
    return any ? mixer.GetXml() : EString();
}

// ---- Paste ---------------------------------------------------------------------------------------------------

namespace {

// A category or a task of the pasted text, read whole before anything is added.
struct PastedItem {
    bool isCategory = false;
    Category category;
    std::vector<PastedItem> children;
    TaskCard task;
};

// Parses text from outside as plain data: a DTD could pull in files or expand entities without bound.
void LoadAsData(DataManager& scratch, const EString& text)
{
    XmlDocument document = scratch.GetDocument(false);
    document->put_resolveExternals(VARIANT_FALSE);
    document->put_validateOnParse(VARIANT_FALSE);
    try {
        document.SetProperty(L"ProhibitDTD", Variant(true));
    } catch (const ComError&) {
        // Older parsers do not know it.
    }
    // Not every parser honours the property; a copied text never holds a DTD, so one that does is not read.
    if (text.find(L"<!DOCTYPE") != EString::npos)
        return;
    scratch.LoadXml(text);
}

// Categories nested deeper than this are taken for a malformed text: reading and adding them goes one call deeper
// per level.
const int kMaxCategoryDepth = 256;

// False when the text nests categories too deeply to be taken.
bool ReadPastedItems(DataManager& scratch, const XmlNode& parent, int withPlan, int depth,
                     std::vector<PastedItem>& items)
{
    if (depth > kMaxCategoryDepth)
        return false;
    for (XmlNode node = parent.GetFirstChild(); node; node = node.GetNextSibling()) {
        if (DataManager::IsCategoryNode(node)) {
            PastedItem item;
            item.isCategory = true;
            scratch.ReadCategory(node, item.category);
            if (!ReadPastedItems(scratch, node, withPlan, depth + 1, item.children))
                return false;
            items.push_back(std::move(item));
        } else if (DataManager::IsTaskNode(node)) {
            PastedItem item;
            scratch.ReadTask(node, item.task);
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
    }
}

} // namespace

void DataManager::PasteXml(int categoryId, const EString& text, int withPlan)
{
    if (text.empty())
        return;
    DataManager scratch;
    LoadAsData(scratch, text);
    std::vector<PastedItem> items;
    if (!ReadPastedItems(scratch, scratch.GetRootElement(), withPlan, 0, items))
        return;
    AddPastedItems(*this, categoryId, items, withPlan);
}
