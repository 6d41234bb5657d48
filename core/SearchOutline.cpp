/*
 * Keeps index-addressed records of the plan's categories and tasks, read from the watched document
 * and brought up to date from its change notices. OnXmlChange sorts each change into the Note
 * functions, which use ResolveHolder to map an element to a category record and collect it in the
 * pending sets, or set m_wholeChanged when it cannot be followed. Refresh later drains those sets:
 * RefreshChildren walks a holder's children again, reusing records by ID, and the Read*Texts
 * functions read texts again. Records are only pushed or marked not live between whole reads, so
 * indices handed out stay valid until ReadWhole clears them.
 */
#include "core/SearchOutline.h"

#include <algorithm>
#include "kit/ComError.h"

namespace {

// A null node gives an empty name, so comparisons with element names simply fail.
EString NameOf(const XmlNode& node)
{
    return node ? node.GetNodeName() : EString();
}

bool IsElementNamed(const XmlNode& node, const wchar_t* name)
{
    return node && node.GetNodeType() == NODE_ELEMENT && node.GetNodeName() == name;
}

// The element as a node, without asking the element for its node interface (it is one).
XmlNode NodeOf(const XmlElement& element)
{
    return XmlNode(static_cast<IXMLDOMNode*>(element.Get()));
}

// present is set only when the value is a non-null BSTR; its length comes from SysStringLen rather
// than a search for a terminator. A null element or a missing attribute gives present false and
// empty text.
AttributeText ReadAttribute(const XmlElement& element, const wchar_t* name)
{
    AttributeText attribute;
    if (!element)
        return attribute;
    Variant value = element.GetAttribute(name);
    if (value.vt == VT_BSTR && value.bstrVal) {
        attribute.present = true;
        attribute.text.assign(value.bstrVal, SysStringLen(value.bstrVal));
    }
    return attribute;
}

// The text of the first DESCRIPTION child; "" without one.
EString DescriptionOf(const XmlNode& element)
{
    // Only direct children are looked at, and the first DESCRIPTION found wins.
    for (XmlNode child = element.GetFirstChild(); child; child = child.GetNextSibling()) {
        if (child.GetNodeType() == NODE_ELEMENT && child.GetNodeName() == L"DESCRIPTION")
            return child.GetText();
    }
    return EString();
}

} // namespace

SearchOutline::~SearchOutline()
{
    // Stops the notices before the records go.
    UnwatchXmlChanges(this);
}

void SearchOutline::SetDocument(const XmlDocument& document)
{
    // Stops watching the previous document first, so its notices stop reaching this object; a null
    // document is left unwatched.
    UnwatchXmlChanges(this);
    m_document = document;
    Forget();
    if (document)
        WatchXmlChanges(document, this);
}

void SearchOutline::Forget()
{
    // With m_read false the next Refresh reads everything, so the pending change sets are dropped
    // with the records; m_followable starts over because the ID map is empty again.
    m_read = false;
    m_categories.clear();
    m_tasks.clear();
    m_categoryIds.clear();
    m_followable = true;
    m_dropped = 0;
    m_wholeChanged = false;
    m_changedChildren.clear();
    m_changedCategories.clear();
    m_changedTasks.clear();
}

// ---- Reading ---------------------------------------------------------------------------------------------------

void SearchOutline::Refresh(Changes& changes)
{
    changes = Changes();
    // Past as many dropped records as there are others, all is read again: that also drops them.
    long live = static_cast<long>(m_categories.size() + m_tasks.size()) - m_dropped;
    if (!m_read || m_wholeChanged || m_dropped > live + 1000) {
        changes.whole = true;
        ReadWhole();
        return;
    }
    // Nothing noted: changes stays empty.
    if (m_changedChildren.empty() && m_changedCategories.empty() && m_changedTasks.empty())
        return;
    std::unordered_set<long> children;
    std::unordered_set<long> categories;
    std::unordered_map<long, std::unordered_set<std::wstring>> tasks;
    // The pending sets are moved out, so the members start empty for the next round; on a COM
    // error Forget clears everything anyway.
    children.swap(m_changedChildren);
    categories.swap(m_changedCategories);
    tasks.swap(m_changedTasks);
    const std::unordered_set<std::wstring> none;
    try {
        bool placesRead = false;
        // Each holder's noted task IDs go along, so those tasks get new records instead of being
        // reused. A holder dropped earlier in this Refresh is skipped.
        for (long holder : children) {
            if (!m_categories[static_cast<size_t>(holder)].live)
                continue;
            auto changed = tasks.find(holder);
            RefreshChildren(holder, changed == tasks.end() ? none : changed->second, changes);
            placesRead = true;
        }
        // Holders already handled in the first loop are skipped. Every noted ID must map through a
        // unique task index; a single miss falls back to reading the whole list.
        for (const auto& changed : tasks) {
            long holder = changed.first;
            if (children.count(holder) || !m_categories[static_cast<size_t>(holder)].live)
                continue;
            MakeTaskIds(holder);
            // The reference is taken after MakeTaskIds and is not used once RefreshChildren runs,
            // because RefreshChildren may grow m_categories.
            Category& category = m_categories[static_cast<size_t>(holder)];
            bool known = category.tasksById;
            std::vector<long> found;
            for (const std::wstring& id : changed.second) {
                auto task = category.taskIds.find(id);
                if (!known || task == category.taskIds.end()) {
                    known = false;
                    break;
                }
                found.push_back(task->second);
            }
            if (!known) {
                // A task the category's records do not have (just made, or given another ID): its list is read
                // again.
                RefreshChildren(holder, changed.second, changes);
                placesRead = true;
                continue;
            }
            for (long task : found) {
                // Rereading the texts also clears the cached ID, status and sort attribute, so
                // they are read from the element again when asked for.
                ReadTaskTexts(m_tasks[static_cast<size_t>(task)]);
                changes.tasks.push_back(task);
            }
        }
        for (long category : categories) {
            if (!m_categories[static_cast<size_t>(category)].live)
                continue;
            ReadCategoryTexts(m_categories[static_cast<size_t>(category)]);
            changes.categories.push_back(category);
        }
        // CountTasks runs only when a list was read again; categoryPlaces is set when some
        // category came to hold tasks or none.
        if (placesRead && CountTasks())
            changes.categoryPlaces = true;
        // A category that came with an ID another one has: changes can no longer be told apart by ID.
        if (!m_followable) {
            changes = Changes();
            changes.whole = true;
            ReadWhole();
        }
    } catch (const ComError&) {
        // Forget leaves m_read false, so the next Refresh reads everything.
        Forget();
        throw;
    }
}

void SearchOutline::ReadWhole()
{
    // Record 0 is always the root (kRoot), even when the document element is missing or is not
    // ROOT; the root then has a null element and no children.
    Forget();
    ++m_wholeReads;
    Category root;
    XmlElement element = m_document ? m_document.GetDocumentElement() : XmlElement();
    if (element && XmlNode(element).GetNodeName() == L"ROOT")
        root.element = element;
    m_categories.push_back(root);
    try {
        if (root.element)
            ReadBelow(kRoot, nullptr);
        CountTasks();
    } catch (const ComError&) {
        Forget();
        throw;
    }
    // Set only after the read succeeded; a COM error leaves it false through Forget.
    m_read = true;
}

void SearchOutline::ReadBelow(long holder, Changes* changes)
{
    // Depth first without recursion: a plan may nest deeper than the stack would like.
    std::vector<long> pending{holder};
    // Each popped category's children become records in document order; a new category is pushed
    // to be read later.
    while (!pending.empty()) {
        long parent = pending.back();
        pending.pop_back();
        // The element is copied out because NewCategory grows m_categories, which would invalidate
        // a reference held across the loop.
        XmlNode element = NodeOf(m_categories[static_cast<size_t>(parent)].element);
        for (XmlNode child = element.GetFirstChild(); child; child = child.GetNextSibling()) {
            if (child.GetNodeType() != NODE_ELEMENT)
                continue;
            EString name = child.GetNodeName();
            if (name == L"CATEGORY") {
                XmlElement element = child.AsElement();
                long category = NewCategory(element, parent, ReadAttribute(element, L"ID"));
                m_categories[static_cast<size_t>(parent)].categories.push_back(category);
                pending.push_back(category);
                if (changes) {
                    changes->categories.push_back(category);
                    changes->taskLists.insert(category);
                }
            } else if (name == L"TASK") {
                // No ID is passed, so TaskId reads it the first time it is asked for.
                long task = NewTask(child.AsElement(), parent, AttributeText());
                m_categories[static_cast<size_t>(parent)].tasks.push_back(task);
                if (changes)
                    changes->tasks.push_back(task);
            }
        }
    }
}

long SearchOutline::NewCategory(const XmlElement& element, long parent, const AttributeText& id)
{
    Category category;
    category.element = element;
    category.parent = parent;
    category.id = id;
    ReadCategoryTexts(category);
    // The index is the vector size before the push.
    long index = static_cast<long>(m_categories.size());
    // Changes are followed by the IDs of categories: without one, or with one another category has, they are not.
    if (!id.present || !m_categoryIds.emplace(id.text, index).second)
        m_followable = false;
    m_categories.push_back(std::move(category));
    return index;
}

long SearchOutline::NewTask(const XmlElement& element, long category, const AttributeText& id)
{
    Task task;
    task.element = element;
    task.category = category;
    ReadTaskTexts(task);
    // Set after ReadTaskTexts, which clears idRead; an ID already read by RefreshChildren is kept,
    // saving a second read.
    if (id.present) {
        task.idRead = true;
        task.id = id;
    }
    m_tasks.push_back(std::move(task));
    return static_cast<long>(m_tasks.size()) - 1;
}

void SearchOutline::ReadCategoryTexts(Category& category)
{
    // Only reads after the first whole read count; ReadWhole clears m_read through Forget, so its
    // own reads are never counted.
    if (m_read)
        ++m_recordReads;
    category.name = ReadAttribute(category.element, L"NAME");
    category.status = ReadAttribute(category.element, L"STATUS");
    category.description = DescriptionOf(NodeOf(category.element));
}

void SearchOutline::ReadTaskTexts(Task& task)
{
    if (m_read)
        ++m_recordReads;
    task.name = ReadAttribute(task.element, L"NAME");
    task.description = DescriptionOf(NodeOf(task.element));
    task.idRead = false;
    task.statusRead = false;
    task.sortName.clear();
}

const AttributeText& SearchOutline::TaskId(long index)
{
    Task& task = m_tasks[static_cast<size_t>(index)];
    if (!task.idRead) {
        task.id = ReadAttribute(task.element, L"ID");
        task.idRead = true;
    }
    return task.id;
}

const AttributeText& SearchOutline::TaskStatus(long index)
{
    Task& task = m_tasks[static_cast<size_t>(index)];
    if (!task.statusRead) {
        task.status = ReadAttribute(task.element, L"STATUS");
        task.statusRead = true;
    }
    return task.status;
}

const AttributeText& SearchOutline::TaskAttribute(long index, const wchar_t* name)
{
    Task& task = m_tasks[static_cast<size_t>(index)];
    // One attribute is cached per task, keyed by its name; asking for another name reads it and
    // replaces the cached one.
    if (task.sortName != name) {
        task.sort = ReadAttribute(task.element, name);
        task.sortName = name;
    }
    return task.sort;
}

// Marks the category and everything still below it not live, counting each record in m_dropped.
void SearchOutline::Drop(long first)
{
    std::vector<long> pending{first};
    while (!pending.empty()) {
        long index = pending.back();
        pending.pop_back();
        Category& category = m_categories[static_cast<size_t>(index)];
        if (!category.live)
            continue;
        category.live = false;
        ++m_dropped;
        if (category.id.present) {
            auto known = m_categoryIds.find(category.id.text);
            // The ID entry is erased only when it points at this record, so a category with the
            // same ID that kept the entry is not lost.
            if (known != m_categoryIds.end() && known->second == index)
                m_categoryIds.erase(known);
        }
        for (long task : category.tasks) {
            // Tasks and sub-categories are dropped only while they still belong here; a
            // sub-category that RefreshChildren moved to another holder has a new parent and
            // survives.
            if (m_tasks[static_cast<size_t>(task)].live && m_tasks[static_cast<size_t>(task)].category == index) {
                m_tasks[static_cast<size_t>(task)].live = false;
                ++m_dropped;
            }
        }
        for (long below : category.categories) {
            if (m_categories[static_cast<size_t>(below)].parent == index)
                pending.push_back(below);
        }
    }
}

void SearchOutline::MakeTaskIds(long holder)
{
    if (m_categories[static_cast<size_t>(holder)].tasksById)
        return;
    std::unordered_map<std::wstring, long> ids;
    bool unique = true;
    std::vector<long> tasks = m_categories[static_cast<size_t>(holder)].tasks;
    for (long task : tasks) {
        const AttributeText& id = TaskId(task);
        // tasksById ends true only when every task has an ID no other task has; the map is stored
        // either way, but lookups need tasksById.
        if (!id.present || !ids.emplace(id.text, task).second)
            unique = false;
    }
    Category& category = m_categories[static_cast<size_t>(holder)];
    category.taskIds.swap(ids);
    category.tasksById = unique;
}

// Builds the holder's new task and category lists from its current children, reusing records where
// IDs allow. Example: tasks with IDs a and b, changedIds {b}, children a, b, c: a keeps its
// record, b and c get new ones, and the old b record is dropped.
void SearchOutline::RefreshChildren(long holder, const std::unordered_set<std::wstring>& changedIds,
                                    Changes& changes)
{
    MakeTaskIds(holder);
    const std::vector<long> oldTasks = m_categories[static_cast<size_t>(holder)].tasks;
    const std::vector<long> oldCategories = m_categories[static_cast<size_t>(holder)].categories;
    std::vector<long> tasks;
    std::vector<long> categories;
    std::unordered_set<long> kept;
    XmlNode element = NodeOf(m_categories[static_cast<size_t>(holder)].element);
    for (XmlNode node = element.GetFirstChild(); node; node = node.GetNextSibling()) {
        if (node.GetNodeType() != NODE_ELEMENT)
            continue;
        EString name = node.GetNodeName();
        XmlElement child = name == L"TASK" || name == L"CATEGORY" ? node.AsElement() : XmlElement();
        if (name == L"TASK") {
            AttributeText id = ReadAttribute(child, L"ID");
            long task = -1;
            // A task the category had, unchanged, stays as it was read.
            const Category& category = m_categories[static_cast<size_t>(holder)];
            if (id.present && category.tasksById && !changedIds.count(id.text)) {
                auto known = category.taskIds.find(id.text);
                // A task ID repeated among the children reuses the record only once; later copies
                // get new records.
                if (known != category.taskIds.end() && !kept.count(known->second))
                    task = known->second;
            }
            if (task < 0) {
                task = NewTask(child, holder, id);
                changes.tasks.push_back(task);
            }
            kept.insert(task);
            tasks.push_back(task);
        } else if (name == L"CATEGORY") {
            AttributeText id = ReadAttribute(child, L"ID");
            long category = -1;
            if (id.present) {
                auto known = m_categoryIds.find(id.text);
                // A child cannot be matched to the holder's own record; a live known category is
                // taken over with everything below it, without reading it again.
                if (known != m_categoryIds.end() && m_categories[static_cast<size_t>(known->second)].live &&
                    known->second != holder)
                    category = known->second;
            }
            if (category >= 0) {
                // A known category keeps everything below it; one that moved here leaves its former holder.
                long former = m_categories[static_cast<size_t>(category)].parent;
                if (former != holder) {
                    std::vector<long>& list = m_categories[static_cast<size_t>(former)].categories;
                    list.erase(std::remove(list.begin(), list.end(), category), list.end());
                    m_categories[static_cast<size_t>(category)].parent = holder;
                    changes.categoryPlaces = true;
                }
            } else {
                // An unknown category is read whole, with all its sub-categories and tasks
                // reported as new.
                category = NewCategory(child, holder, id);
                changes.categories.push_back(category);
                changes.taskLists.insert(category);
                ReadBelow(category, &changes);
                changes.categoryPlaces = true;
            }
            categories.push_back(category);
        }
    }
    for (long task : oldTasks) {
        Task& record = m_tasks[static_cast<size_t>(task)];
        // Old tasks not kept are dropped, unless they already belong to another holder.
        if (!kept.count(task) && record.live && record.category == holder) {
            record.live = false;
            ++m_dropped;
        }
    }
    for (long category : oldCategories) {
        // Old sub-categories that moved to another holder have a new parent and are not dropped.
        if (std::find(categories.begin(), categories.end(), category) == categories.end() &&
            m_categories[static_cast<size_t>(category)].parent == holder)
            Drop(category);
    }
    if (tasks != oldTasks)
        changes.taskLists.insert(holder);
    if (categories != oldCategories)
        changes.categoryPlaces = true;
    Category& refreshed = m_categories[static_cast<size_t>(holder)];
    refreshed.tasks.swap(tasks);
    refreshed.categories.swap(categories);
    // The task index pointed at the old list, so it is made again when next needed.
    refreshed.tasksById = false;
    refreshed.taskIds.clear();
}

bool SearchOutline::CountTasks()
{
    if (m_categories.empty())
        return false;
    // Parents before their sub-categories, then counted back from the deepest.
    std::vector<long> order{kRoot};
    for (size_t i = 0; i < order.size(); ++i) {
        for (long below : m_categories[static_cast<size_t>(order[i])].categories)
            order.push_back(below);
    }
    std::vector<long> counts(m_categories.size(), 0);
    bool changed = false;
    // Walked backwards, each sub-category is counted before its parent. Example: category 1 with
    // no tasks holding category 2 with three tasks gives 3 for both, so both hold tasks.
    for (size_t i = order.size(); i-- > 0;) {
        long index = order[i];
        Category& category = m_categories[static_cast<size_t>(index)];
        long count = static_cast<long>(category.tasks.size());
        for (long below : category.categories)
            count += counts[static_cast<size_t>(below)];
        counts[static_cast<size_t>(index)] = count;
        if (category.holdsTasks != (count > 0)) {
            category.holdsTasks = count > 0;
            changed = true;
        }
    }
    return changed;
}

// ---- Following the changes -------------------------------------------------------------------------------------

long SearchOutline::ResolveHolder(const XmlNode& element)
{
    if (!element || element.GetNodeType() != NODE_ELEMENT)
        return kIgnore;
    EString name = element.GetNodeName();
    // ROOT counts only as the document element; a ROOT element anywhere else is ignored.
    if (name == L"ROOT") {
        XmlNode up = element.GetParentNode();
        return up && up.GetNodeType() == NODE_DOCUMENT ? kRoot : kIgnore;
    }
    if (name != L"CATEGORY")
        return kIgnore;
    AttributeText id = ReadAttribute(element.AsElement(), L"ID");
    // A live category with a known ID resolves to its own record.
    if (id.present) {
        auto known = m_categoryIds.find(id.text);
        if (known != m_categoryIds.end() && m_categories[static_cast<size_t>(known->second)].live)
            return known->second;
    }
    // Not known: a category not in the plan yet (being made), or one that came inside another whose children
    // are read again anyway; else one that cannot be told.
    for (XmlNode up = element.GetParentNode(); up; up = up.GetParentNode()) {
        DOMNodeType type = up.GetNodeType();
        if (type == NODE_DOCUMENT)
            return kUnknown;
        if (type != NODE_ELEMENT)
            continue;
        EString upName = up.GetNodeName();
        long holder = -1;
        if (upName == L"ROOT") {
            holder = kRoot;
        } else if (upName == L"CATEGORY") {
            AttributeText upId = ReadAttribute(up.AsElement(), L"ID");
            auto known = upId.present ? m_categoryIds.find(upId.text) : m_categoryIds.end();
            if (known != m_categoryIds.end())
                holder = known->second;
        }
        if (holder >= 0 && m_changedChildren.count(holder))
            return kIgnore;
    }
    return kIgnore;
}

void SearchOutline::NoteTask(const XmlNode& task)
{
    // While IDs are not unique, any change has the whole plan read again.
    if (!m_followable) {
        m_wholeChanged = true;
        return;
    }
    long holder = ResolveHolder(task.GetParentNode());
    if (holder == kIgnore)
        return;
    if (holder == kUnknown) {
        m_wholeChanged = true;
        return;
    }
    AttributeText id = ReadAttribute(task.AsElement(), L"ID");
    // A task with an ID is read again on its own; without one, its holder's whole list is read
    // again.
    if (id.present)
        m_changedTasks[holder].insert(id.text);
    else
        m_changedChildren.insert(holder);
}

void SearchOutline::NoteCategory(const XmlNode& category)
{
    if (!m_followable) {
        m_wholeChanged = true;
        return;
    }
    long record = ResolveHolder(category);
    // The root keeps no texts of its own, so kRoot is ignored here.
    if (record == kUnknown)
        m_wholeChanged = true;
    else if (record != kIgnore && record != kRoot)
        m_changedCategories.insert(record);
}

void SearchOutline::NoteChildren(const XmlNode& holder)
{
    if (!m_followable) {
        m_wholeChanged = true;
        return;
    }
    long record = ResolveHolder(holder);
    if (record == kUnknown)
        m_wholeChanged = true;
    else if (record != kIgnore)
        m_changedChildren.insert(record);
}

void SearchOutline::NoteOwnerOf(const XmlNode& description)
{
    // A DESCRIPTION's text belongs to the TASK or CATEGORY holding it; other parents are ignored.
    XmlNode owner = description ? description.GetParentNode() : XmlNode();
    EString name = NameOf(owner);
    if (name == L"TASK")
        NoteTask(owner);
    else if (name == L"CATEGORY")
        NoteCategory(owner);
}

void SearchOutline::OnXmlChange(Change change, const XmlNode& node, const XmlNode& child, const wchar_t* name,
                                const wchar_t* oldValue)
{
    // Nothing kept, or everything is read again anyway.
    if (!m_read || m_wholeChanged)
        return;
    try {
        switch (change) {
        case Change::ContentReplaced:
            m_wholeChanged = true;
            break;
        case Change::AttributeChanged: {
            EString element = NameOf(node);
            // name may be null, so it is checked before comparing.
            bool id = name && wcscmp(name, L"ID") == 0;
            if (element == L"TASK") {
                // A task that takes another ID is one gone and another come: its category's tasks are read again.
                if (id)
                    NoteChildren(node.GetParentNode());
                else
                    NoteTask(node);
            } else if (element == L"CATEGORY") {
                // A category being made takes its first ID (its holder's children are read again anyway);
                // another ID for a known one is not followed.
                if (id && oldValue)
                    m_wholeChanged = true;
                else
                    NoteCategory(node);
            }
            break;
        }
        case Change::TextReplaced: {
            // Told before the change: what goes is every child of the node.
            DOMNodeType type = node.GetNodeType();
            if (type == NODE_DOCUMENT) {
                m_wholeChanged = true;
            } else if (type == NODE_ELEMENT) {
                EString element = node.GetNodeName();
                if (element == L"ROOT") {
                    m_wholeChanged = true;
                } else if (element == L"CATEGORY") {
                    // Replacing a category's text may remove its sub-categories, its tasks and its
                    // description, so both its children and its texts are noted.
                    NoteChildren(node);
                    NoteCategory(node);
                } else if (element == L"TASK") {
                    NoteTask(node);
                } else if (element == L"DESCRIPTION") {
                    NoteOwnerOf(node);
                }
            } else if (IsElementNamed(node.GetParentNode(), L"DESCRIPTION")) {
                NoteOwnerOf(node.GetParentNode());
            }
            break;
        }
        case Change::ValueChanged: {
            DOMNodeType type = node.GetNodeType();
            // An attribute's own node does not tell its element.
            if (type == NODE_ATTRIBUTE)
                m_wholeChanged = true;
            else if (IsElementNamed(node.GetParentNode(), L"DESCRIPTION"))
                NoteOwnerOf(node.GetParentNode());
            break;
        }
        // Adding or removing a TASK or CATEGORY under ROOT or a category changes that holder's
        // lists. Adding or removing a DESCRIPTION changes its owner's texts, and so does adding or
        // removing any node inside one.
        case Change::ChildAdded:
        case Change::ChildRemoved: {
            EString childName = NameOf(child);
            EString parentName = NameOf(node);
            if (childName == L"TASK" || childName == L"CATEGORY") {
                if (parentName == L"ROOT" || parentName == L"CATEGORY")
                    NoteChildren(node);
            } else if (childName == L"DESCRIPTION") {
                if (parentName == L"TASK")
                    NoteTask(node);
                else if (parentName == L"CATEGORY")
                    NoteCategory(node);
            } else if (parentName == L"DESCRIPTION") {
                NoteOwnerOf(node);
            } else if (childName == L"ROOT") {
                m_wholeChanged = true;
            }
            break;
        }
        }
    } catch (const ComError&) {
        // A COM error while following a change has the whole plan read again instead of losing the
        // change.
        m_wholeChanged = true;
    }
}
