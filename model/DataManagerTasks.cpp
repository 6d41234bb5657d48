// Categories and tasks: the category tree of CATEGORY elements with their TASK elements.
//
// Walks up the tree (reopening categories, paths, the holder of a task) follow the parent elements rather than
// looking each ancestor up by its ID: that costs the depth of the tree, and it cannot wander off to another
// element that happens to carry the same ID in a hand-edited file.
#include "model/DataManager.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <utility>
#include <unordered_set>
#include "model/Category.h"
#include "model/PlanLimits.h"
#include "model/TaskCard.h"

namespace {

bool IsNamed(const XmlNode& node, const wchar_t* name)
{
    return node && node.GetNodeType() == NODE_ELEMENT && node.GetNodeName() == name;
}

bool IsCategoryElement(const XmlNode& node)
{
    return IsNamed(node, L"CATEGORY");
}

// True when the node is a child of the document element.
bool IsTopLevel(const XmlNode& node)
{
    XmlNode root = node.GetParentNode();
    XmlNode document = root ? root.GetParentNode() : XmlNode();
    return document && document.GetNodeType() == NODE_DOCUMENT;
}

// True when the node's chain of parents ends at a document: it is part of the document, not of a subtree that
// was taken out of it.
bool IsInDocument(const XmlNode& node)
{
    XmlNode current = node;
    while (current) {
        if (current.GetNodeType() == NODE_DOCUMENT)
            return true;
        current = current.GetParentNode();
    }
    return false;
}

// Removes the task's records of one kind from their section (REMINDER and RECURRENCE children of theirs,
// PLANENTRY children of the DAYs of DAILY), found through the store's memory of each task's records rather than
// a search of the section. The same records elsewhere in the document are not the task's and stay.
void RemoveRecordsOf(DataManager& store, const wchar_t* elementName, const wchar_t* sectionName, int taskId)
{
    bool inDays = wcscmp(elementName, L"PLANENTRY") == 0;
    std::vector<XmlNode> found;
    for (const XmlNode& element : store.FindTaskRecordNodes(elementName, taskId)) {
        XmlNode holder = element.GetParentNode();
        if (inDays) {
            if (!IsNamed(holder, L"DAY"))
                continue;
            holder = holder.GetParentNode();
        }
        if (IsNamed(holder, sectionName) && IsTopLevel(holder))
            found.push_back(element);
    }
    for (const XmlNode& element : found)
        element.GetParentNode().RemoveChild(element);
}

// True when the node is the category whose ID text is given or lies inside it. Categories are told apart by their
// IDs, which the open holds to one category each.
bool LiesWithin(DataManager& store, const XmlNode& node, const EString& categoryId)
{
    for (XmlNode current = node; current; current = current.GetParentNode()) {
        if (IsCategoryElement(current) && store.ReadTextAttribute(current, L"ID") == categoryId)
            return true;
    }
    return false;
}

ComError RootError(const wchar_t* what)
{
    EString text;
    text.Format(L"The top of the category tree cannot be %s.", what);
    return ComError(E_INVALIDARG, text);
}

} // namespace

// ---- Element forms -------------------------------------------------------------------------------------------

namespace {

// Sets every completed category from this element up to the top of the tree to open; the element may be ROOT or
// anything else, which ends the walk. Answers 1 when any status changed.
int ReopenChainFrom(DataManager& store, XmlNode element)
{
    int changed = 0;
    for (; IsCategoryElement(element); element = element.GetParentNode()) {
        // Every task written asks this of each category above it, and nearly all are open: the status alone
        // tells.
        if (store.ReadIntAttribute(element, L"STATUS") == Category::Open)
            continue;
        Category category;
        store.ReadCategory(element, category);
        if (category.GetStatus() != Category::Open) {
            category.SetStatus(Category::Open);
            store.WriteCategory(element, category);
            changed = 1;
        }
    }
    return changed;
}

} // namespace

void DataManager::WriteTask(const XmlNode& element, TaskCard& task)
{
    WriteTaskElement(element, task);
    if (!task.IsCompleted())
        ReopenChainFrom(*this, element.GetParentNode());
}

void DataManager::WriteTaskDeadline(const XmlNode& element, const TaskCard& task,
                                    std::unordered_set<std::wstring>* reopened)
{
    RequireElement(element, L"TASK");
    WriteTextAttribute(element, L"DEADLINE", task.GetDeadlineIsoText());
    if (task.IsCompleted())
        return;
    XmlNode holder = element.GetParentNode();
    if (!reopened || !IsCategoryElement(holder)) {
        ReopenChainFrom(*this, holder);
        return;
    }
    // The chain above a category made open stays open while only deadlines are written.
    EString id = ReadTextAttribute(holder, L"ID");
    if (!id.empty() && reopened->count(id))
        return;
    ReopenChainFrom(*this, holder);
    if (!id.empty())
        reopened->insert(id);
}

void DataManager::ReadTask(const XmlNode& element, TaskCard& task)
{
    ReadTaskElement(element, task);
    try {
        task.SetCategoryPath(GetCategoryPathOfNode(element));
    } catch (const ComError&) {
        // The card keeps the path it had; the task itself was read.
    }
}

void DataManager::WriteCategory(const XmlNode& element, const Category& category)
{
    WriteCategoryElement(element, category);
}

void DataManager::ReadCategory(const XmlNode& element, Category& category)
{
    ReadCategoryElement(element, category);
}

// ---- Tasks ---------------------------------------------------------------------------------------------------

namespace {

XmlNode RequireTask(DataManager& store, int taskId)
{
    XmlNode task = store.FindTaskNode(taskId);
    DataManager::RequireElement(task, L"TASK", taskId);
    return task;
}

// The IDs of the TASK elements in a subtree (the element itself included), in document order. IDs that are
// missing or not numbers are skipped: nothing can refer to them.
std::vector<int> TaskIdsIn(DataManager& store, const XmlNode& element)
{
    std::vector<int> ids;
    auto add = [&](const XmlNode& task) {
        if (!store.HasAttribute(task, L"ID"))
            return;
        try {
            ids.push_back(store.ReadIntAttribute(task, L"ID"));
        } catch (const ComError&) {
            // An ID that is not a number: no record can name that task, so it has none to take along.
        }
    };
    if (IsNamed(element, L"TASK")) {
        // A task holds a few nodes at most (its description): walked in document order, as a search of it costs
        // many times more and a batch deletes a thousand of them. An entity reference is left to the search.
        std::vector<XmlNode> pending(1, element);
        std::vector<XmlNode> found;
        while (!pending.empty()) {
            XmlNode node = pending.back();
            pending.pop_back();
            DOMNodeType type = node.GetNodeType();
            if (type == NODE_ENTITY_REFERENCE) {
                found.clear();
                break;
            }
            if (type != NODE_ELEMENT)
                continue;
            if (IsNamed(node, L"TASK"))
                found.push_back(node);
            for (XmlNode child = node.GetLastChild(); child; child = child.GetPreviousSibling())
                pending.push_back(child);
        }
        if (!found.empty()) {
            for (const XmlNode& task : found)
                add(task);
            return ids;
        }
    }
    if (IsNamed(element, L"TASK"))
        add(element);
    XmlNodeList tasks = element.SelectNodes(L".//TASK");
    for (long i = 0, count = tasks.GetLength(); i < count; ++i)
        add(tasks.GetItem(i));
    return ids;
}

// Moves the TASK elements to the end of the target, in list order, and reopens the categories above the target
// when an open task arrived. The tasks moved before a failure stay moved (and reopen the chain).
int MoveTaskElements(DataManager& store, const XmlNode& target, const std::vector<int>& taskIds)
{
    bool movedOpenTask = false;
    try {
        for (int taskId : taskIds) {
            XmlNode task = RequireTask(store, taskId);
            TaskCard card;
            store.ReadTaskElement(task, card);
            XmlNode parent = task.GetParentNode();
            XmlNode next = task.GetNextSibling();
            parent.RemoveChild(task);
            if (!IsInDocument(target)) {
                // The target lay inside the task (possible only in a hand-edited file). Appending a node into its
                // own subtree is refused by the DOM at best, so the task goes back where it was.
                parent.InsertBefore(task, next);
                EString text;
                text.Format(L"The TASK with the ID %d holds the category it was to be moved to.", taskId);
                throw ComError(E_INVALIDARG, text);
            }
            target.AppendChild(task);
            if (!card.IsCompleted())
                movedOpenTask = true;
        }
    } catch (...) {
        if (movedOpenTask)
            ReopenChainFrom(store, target);
        throw;
    }
    return movedOpenTask ? ReopenChainFrom(store, target) : 0;
}

} // namespace

void DataManager::AddTask(int categoryId, TaskCard& task)
{
    XmlNode category = FindCategoryNode(categoryId);
    if (!category)
        return;
    plan_limits::RequireRecordId(plan_limits::IdKind::Task, task.GetId());
    RequireRoomFor(category, 0);
    WriteTask(AppendElement(category, L"TASK"), task);
}

void DataManager::UpdateTask(TaskCard& task)
{
    XmlNode element = RequireTask(*this, task.GetId());
    WriteTask(element, task);
    if (task.IsCompleted()) {
        // A completed task does not come back: its rule goes.
        RemoveRecordsOf(*this, L"RECURRENCE", L"RECURRENCESECTION", task.GetId());
    }
}

void DataManager::GetTask(int taskId, TaskCard& task)
{
    ReadTask(RequireTask(*this, taskId), task);
}

void DataManager::GetTasksById(const std::vector<int>& taskIds, double now, std::vector<TaskCard>& tasks,
                               std::vector<int>& unread)
{
    tasks.clear();
    unread.clear();
    tasks.reserve(taskIds.size());
    std::vector<const TaskCard*> held;
    if (!m_taskList.FindHeldTasks(taskIds, held))
        held.assign(taskIds.size(), nullptr);
    for (size_t i = 0; i < taskIds.size(); ++i) {
        if (held[i]) {
            tasks.push_back(*held[i]);
            continue;
        }
        try {
            TaskCard task;
            GetTask(taskIds[i], task);
            tasks.push_back(task);
        } catch (const ComError&) {
            unread.push_back(taskIds[i]);
        }
    }
    if (!m_taskList.FillHeldHours(tasks, now))
        FillTaskHours(tasks, now);
    if (!m_taskList.FillRecurrenceFlags(tasks))
        FillRecurrenceFlags(tasks);
}

void DataManager::UpdateTasks(std::vector<TaskCard>& tasks, std::vector<bool>& wasOpen, std::vector<int>& failed)
{
    wasOpen.assign(tasks.size(), false);
    failed.clear();
    for (size_t i = 0; i < tasks.size(); ++i) {
        TaskCard& task = tasks[i];
        try {
            XmlNode element = RequireTask(*this, task.GetId());
            TaskCard stored;
            try {
                ReadTaskAttribute(element, L"STATUS", stored);
                wasOpen[i] = stored.GetStatus() != TaskCard::Completed;
            } catch (const ComError&) {
                // A status that is no number: the task was not known to be open.
            }
            WriteTask(element, task);
            if (task.IsCompleted())
                RemoveRecordsOf(*this, L"RECURRENCE", L"RECURRENCESECTION", task.GetId());
        } catch (const ComError&) {
            failed.push_back(task.GetId());
        }
    }
}

void DataManager::DeleteTask(int taskId)
{
    XmlNode task = RequireTask(*this, taskId);
    std::vector<int> removed = TaskIdsIn(*this, task);
    task.GetParentNode().RemoveChild(task);
    RemoveTaskRecords(removed);
}

void DataManager::DeleteTasks(const std::vector<int>& taskIds)
{
    // Every task is found before any is removed, so a list with a missing ID changes nothing; the records of
    // all of them then go together.
    std::vector<XmlNode> tasks;
    tasks.reserve(taskIds.size());
    for (int taskId : taskIds)
        tasks.push_back(RequireTask(*this, taskId));
    std::vector<int> removed;
    for (const XmlNode& task : tasks) {
        XmlNode parent = task.GetParentNode();
        if (!parent)
            continue; // listed twice: already removed
        std::vector<int> ids = TaskIdsIn(*this, task);
        removed.insert(removed.end(), ids.begin(), ids.end());
        parent.RemoveChild(task);
    }
    RemoveTaskRecords(removed);
}

int DataManager::GetTaskCategoryId(int taskId)
{
    XmlNode holder = RequireTask(*this, taskId).GetParentNode();
    if (!IsCategoryElement(holder))
        return 0;
    try {
        return ReadIntAttribute(holder, L"ID");
    } catch (const ComError&) {
        return 0;
    }
}

int DataManager::MoveTasksToCategory(int categoryId, const std::vector<int>& taskIds)
{
    XmlNode target = FindCategoryNode(categoryId);
    RequireElement(target, L"CATEGORY", categoryId);
    if (!taskIds.empty())
        RequireRoomFor(target, 0);
    return MoveTaskElements(*this, target, taskIds);
}

int DataManager::ConvertTaskToCategory(int taskId)
{
    XmlNode task = RequireTask(*this, taskId);
    TaskCard card;
    ReadTaskElement(task, card);
    XmlNode holder = task.GetParentNode();
    if (!IsCategoryElement(holder))
        holder = GetRootElement();
    RequireRoomFor(holder, 1);
    Category category(card.GetName().c_str(), card.GetDescription().c_str(), card.GetDeadline(), Category::Open);
    plan_limits::RequireRecordId(plan_limits::IdKind::Category, category.GetId());
    XmlNode element = AppendElement(holder, L"CATEGORY");
    WriteCategory(element, category);
    MoveTaskElements(*this, element, std::vector<int>{taskId});
    return category.GetId();
}

// ---- Categories ----------------------------------------------------------------------------------------------

namespace {

XmlNode RequireCategory(DataManager& store, int id)
{
    XmlNode category = store.FindCategoryNode(id);
    DataManager::RequireElement(category, L"CATEGORY", id);
    return category;
}

} // namespace

long long DataManager::CategoryLevelOf(const XmlNode& element)
{
    // Every element between the document and this one counts: in a hand-edited plan a category may lie
    // elsewhere than in another category, and the reader counts those elements too.
    long long level = -1;
    for (XmlNode node = element; node && node.GetNodeType() == NODE_ELEMENT; node = node.GetParentNode())
        ++level;
    return level;
}

long long DataManager::CategoryBranchLevels(const XmlNode& category)
{
    long long deepest = 0;
    std::vector<std::pair<XmlNode, long long>> pending{{category, 1}};
    while (!pending.empty()) {
        auto [node, level] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, level);
        for (XmlNode child = node.GetFirstChild(); child; child = child.GetNextSibling()) {
            if (IsCategoryElement(child))
                pending.emplace_back(child, level + 1);
        }
    }
    return deepest;
}

void DataManager::RequireRoomFor(const XmlNode& holder, long long levels)
{
    long long level = CategoryLevelOf(holder) + levels;
    if (level > plan_limits::kMaxCategoryLevel)
        plan_limits::RaiseCategoriesTooDeep(level);
}

void DataManager::AddCategory(int parentId, const Category& category)
{
    XmlNode parent = FindCategoryNode(parentId);
    if (!parent)
        return;
    plan_limits::RequireRecordId(plan_limits::IdKind::Category, category.GetId());
    RequireRoomFor(parent, 1);
    WriteCategory(AppendElement(parent, L"CATEGORY"), category);
}

void DataManager::UpdateCategory(const Category& category)
{
    if (category.GetId() == 0)
        return;
    XmlNode element = FindCategoryNode(category.GetId());
    if (element)
        WriteCategory(element, category);
}

void DataManager::GetCategory(int id, Category& category)
{
    ReadCategory(RequireCategory(*this, id), category);
}

void DataManager::DeleteCategory(int id)
{
    if (id == 0)
        throw RootError(L"deleted");
    XmlNode category = RequireCategory(*this, id);
    std::vector<int> removed = TaskIdsIn(*this, category);
    category.GetParentNode().RemoveChild(category);
    RemoveTaskRecords(removed);
}

void DataManager::GetSubCategories(int id, std::vector<Category>& categories)
{
    XmlNodeList children = RequireCategory(*this, id).SelectNodes(L"CATEGORY");
    for (long i = 0, count = children.GetLength(); i < count; ++i) {
        Category category;
        ReadCategory(children.GetItem(i), category);
        categories.push_back(category);
    }
}

int DataManager::GetParentCategoryId(int id)
{
    if (id == 0)
        return 0;
    XmlNode category = FindCategoryNode(id);
    if (!category)
        return 0;
    XmlNode holder = category.GetParentNode();
    if (!IsCategoryElement(holder))
        return 0;
    try {
        return ReadIntAttribute(holder, L"ID");
    } catch (const ComError&) {
        return 0;
    }
}

void DataManager::MoveCategory(int newParentId, int id)
{
    if (id == 0)
        throw RootError(L"moved");
    XmlNode category = RequireCategory(*this, id);
    // A move the nesting limit refuses changes nothing; a move into the category itself or below it is left to
    // the steps after this.
    XmlNode target = FindCategoryNode(newParentId);
    if (target && !LiesWithin(*this, target, ReadTextAttribute(category, L"ID")))
        RequireRoomFor(target, CategoryBranchLevels(category));
    XmlNode oldParent = category.GetParentNode();
    // Taken out first: the new parent is then looked up in the document without the category's subtree, so a
    // move into the category itself or below it finds no parent, and the DOM is never asked to append a node
    // into its own subtree.
    oldParent.RemoveChild(category);
    try {
        XmlNode parent = FindCategoryNode(newParentId);
        RequireElement(parent, L"CATEGORY", newParentId);
        if (!IsInDocument(parent))
            throw ComError(E_INVALIDARG, L"A category cannot be moved below itself.");
        parent.AppendChild(category);
        Category moved;
        ReadCategory(category, moved);
        if (moved.GetStatus() == Category::Open)
            ReopenChainFrom(*this, category);
    } catch (const ComError&) {
        XmlNode current = category.GetParentNode();
        if (current)
            current.RemoveChild(category);
        oldParent.AppendChild(category);
    }
}

int DataManager::ReopenCategoryChain(int id)
{
    if (id == 0)
        return 0;
    return ReopenChainFrom(*this, RequireCategory(*this, id));
}

int DataManager::ReopenTaskCategoryChain(int taskId)
{
    return ReopenChainFrom(*this, RequireTask(*this, taskId).GetParentNode());
}

EString DataManager::GetCategoryAncestorPath(int id)
{
    EString path;
    if (id == 0)
        return path;
    XmlNode category = FindCategoryNode(id);
    if (!category)
        return path;
    for (XmlNode holder = category.GetParentNode(); IsCategoryElement(holder); holder = holder.GetParentNode()) {
        EString name = ReadTextAttribute(holder, L"NAME");
        path = path.empty() ? name : name + L"\\" + path;
    }
    return path;
}

EString DataManager::GetCategoryPathOfNode(const XmlNode& node)
{
    EString path;
    if (!node)
        return path;
    for (XmlNode holder = node.GetParentNode(); IsCategoryElement(holder); holder = holder.GetParentNode()) {
        EString name = ReadTextAttribute(holder, L"NAME");
        path = path.empty() ? name : name + L"/" + path;
    }
    return path;
}

// ---- Records of removed tasks --------------------------------------------------------------------------------


void DataManager::RemoveTaskRecords(const std::vector<int>& taskIds)
{
    if (taskIds.empty())
        return;
    // Each ID's records are found through the store's memory of them. A walk over the sections reading every
    // record would cost about the same only when nearly every task of the plan goes; for a selection of a
    // thousand tasks out of ten thousand it cost twice the look-ups.
    std::unordered_set<int> ids(taskIds.begin(), taskIds.end());
    for (int id : ids) {
        RemoveRecordsOf(*this, L"REMINDER", L"REMINDERSECTION", id);
        RemoveRecordsOf(*this, L"RECURRENCE", L"RECURRENCESECTION", id);
        RemoveRecordsOf(*this, L"PLANENTRY", L"DAILY", id);
    }
}
