#include "model/TaskListCache.h"

#include <cmath>
#include <functional>
#include <limits>
#include "core/IdText.h"
#include "model/DataManager.h"
#include "model/ElementGroupIndex.h"
#include "model/ElementIndex.h"
#include "model/RecurrenceInfo.h"
#include "model/TimeRange.h"
#include "model/StoredTimeText.h"

namespace {

// Each task that came costs a few searches of the document when it is put at its place.
const size_t kMaxPlaced = 32;

// True when the chain of parents ends at a document node.
bool IsInDocument(const XmlNode& node)
{
    for (XmlNode current = node; current; current = current.GetParentNode()) {
        if (current.GetNodeType() == NODE_DOCUMENT)
            return true;
    }
    return false;
}

// The attributes a task's card is read from, besides its ID.
const wchar_t* const kCardAttributes[] = {L"NAME", L"STATUS", L"IMPORTANCE", L"DEADLINE", L"ESTIMATION",
                                          L"ORIGINALESTIMATION", L"COLORDEF"};

bool IsTaskCardAttribute(const EString& name)
{
    for (const wchar_t* known : kCardAttributes) {
        if (name == known)
            return true;
    }
    return false;
}

// A bit for each of them; 0 for any other name.
unsigned CardAttributeBit(const EString& name)
{
    for (unsigned i = 0; i < sizeof(kCardAttributes) / sizeof(kCardAttributes[0]); ++i) {
        if (name == kCardAttributes[i])
            return 1u << i;
    }
    return 0;
}

bool IsElementNamed(const XmlNode& node, const wchar_t* name)
{
    return node && node.GetNodeType() == NODE_ELEMENT && node.GetNodeName() == name;
}

// The number of an ID text in the plain form the store writes ("12", never "012" or " 12"): only such IDs are
// found again by number as the same text.
bool PlainId(const EString& text, int& id)
{
    return ParseIdText(text.c_str(), text.size(), id);
}

bool ReadPlainId(const XmlNode& element, int& id)
{
    EString text;
    return ReadAttributeText(element, L"ID", text) && PlainId(text, id);
}

// An XPath string literal of the text; false when the text holds both kinds of quote.
bool QuoteForXPath(const EString& text, EString& literal)
{
    if (text.find(L'"') == EString::npos) {
        literal = L"\"" + text + L"\"";
        return true;
    }
    if (text.find(L'\'') == EString::npos) {
        literal = L"'" + text + L"'";
        return true;
    }
    return false;
}

bool IsSameObject(IUnknown* a, IUnknown* b)
{
    if (!a || !b)
        return false;
    ComPtr<IUnknown> first;
    ComPtr<IUnknown> second;
    if (FAILED(a->QueryInterface(IID_IUnknown, first.ReceiveVoid())) ||
        FAILED(b->QueryInterface(IID_IUnknown, second.ReceiveVoid())))
        return false;
    return first.Get() == second.Get();
}

// Up to this many nodes, a subtree is walked to find the records in it rather than searched.
const int kMaxWalked = 64;

// The clock of the readings' deadlines, in seconds.
double ReadingClock()
{
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

const double kNoDeadline = std::numeric_limits<double>::infinity();

// A category of the order's reading: its name, the ID of the category it stands in (empty when its parent is no
// category) and, once worked out, its path: the names of the chain of categories down to it.
struct CategoryInfo {
    EString name;
    EString parentId;
    EString path;
    bool pathKnown = false;
};

bool IsRecordNamed(const XmlNode& element, const EString& name, const wchar_t* record)
{
    if (name != record)
        return false;
    // The search names records without a namespace, as the store writes them.
    Bstr namespaceUri;
    xml_detail::Check(element->get_namespaceURI(namespaceUri.Receive()));
    return namespaceUri.Length() == 0;
}

} // namespace

// Whether the subtree of the node (the node included) holds a TASK or a RECURRENCE, and whether a PLANENTRY
// stands below the node, as the searches "descendant-or-self::TASK", "descendant-or-self::RECURRENCE" and
// "descendant::PLANENTRY" find them. False, with nothing decided, for a subtree of more than a few nodes or one
// holding an entity reference, which the searches may see into.
bool TaskListCache::FindRecordsIn(const XmlNode& node, bool& hasTasks, bool& hasEntries, bool& hasRules,
                                  std::vector<XmlNode>* taskElements)
{
    bool tasks = false, entries = false, rules = false;
    int visited = 0;
    std::vector<XmlNode> pending(1, node);
    while (!pending.empty()) {
        XmlNode current = pending.back();
        pending.pop_back();
        if (++visited > kMaxWalked)
            return false;
        DOMNodeType type = current.GetNodeType();
        if (type == NODE_ENTITY_REFERENCE)
            return false;
        if (type != NODE_ELEMENT)
            continue;
        EString name = current.GetNodeName();
        if (IsRecordNamed(current, name, L"TASK")) {
            tasks = true;
            if (taskElements)
                taskElements->push_back(current);
        }
        rules = rules || IsRecordNamed(current, name, L"RECURRENCE");
        entries = entries || (visited > 1 && IsRecordNamed(current, name, L"PLANENTRY"));
        for (XmlNode child = current.GetFirstChild(); child; child = child.GetNextSibling())
            pending.push_back(child);
    }
    hasTasks = tasks;
    hasEntries = entries && node.GetNodeName() != L"PLANENTRY";
    hasRules = rules;
    return true;
}

// ---- PlanEntryTimes ------------------------------------------------------------------------------------------

double PlanEntryTimes::DayDate(const EString& dateText)
{
    if (dateText.empty())
        return 0;
    auto found = m_dates.find(dateText);
    if (found == m_dates.end())
        found = m_dates.emplace(dateText, std::floor(ReadStoredDate(dateText.c_str()))).first;
    return found->second;
}

const PlanEntryTimes::Times& PlanEntryTimes::Of(const EString& startText, const EString& endText)
{
    std::wstring key = startText + L"|" + endText;
    auto found = m_times.find(key);
    if (found != m_times.end())
        return found->second;
    // The same steps as reading the whole entry.
    TimeRange range;
    range.SetStartText(startText.c_str());
    range.SetEndText(endText.c_str());
    Times times;
    times.start = range.GetStart();
    times.seconds = std::llround(range.GetDurationHours() * 3600.0);
    return m_times.emplace(key, times).first->second;
}

// ---- TaskListCache -------------------------------------------------------------------------------------------

TaskListCache::TaskListCache(DataManager& store) : m_store(store) {}

TaskListCache::~TaskListCache() = default;

void TaskListCache::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    Forget();
    if (!enabled)
        m_watch.Stop();
}

void TaskListCache::Forget()
{
    DropReadings();
    m_structure = State::Unknown;
    m_tasks.clear();
    m_taskIndex.clear();
    m_dirtyTasks.clear();
    m_changedAttributes.clear();
    m_cameTasks.clear();
    m_wentTasks.clear();
    m_unsureWentTasks = 0;
    m_hours = State::Unknown;
    m_days.clear();
    m_dirtyDays.clear();
    m_rules = State::Unknown;
    m_plainDaily.clear();
    m_dirtyRules.clear();
}

// The store's document may have been replaced since the last question (a new plan, one loaded into a new
// document object, one handed over): the memory watches the one it answers for. (Replacing it forgets
// everything, so nothing it heard of the old one matters.)
void TaskListCache::Watch()
{
    m_watch.Follow(m_store.GetDocument(false));
}

// ---- Tasks ---------------------------------------------------------------------------------------------------

const std::vector<std::shared_ptr<TaskCard>>* TaskListCache::GetAllTasks()
{
    if (!m_enabled)
        return nullptr;
    Watch();
    if (m_structure == State::Ready && !ApplyTaskChanges())
        m_structure = State::Unknown;
    if (m_structure == State::Unknown)
        BuildTasks();
    if (m_structure != State::Ready)
        return nullptr;
    RereadDirtyTasks();
    return m_structure == State::Ready ? &m_tasks : nullptr;
}

// ---- Readings that go on over several calls ----------------------------------------------------------------------

// The order: every category with its path, then every task in document order, each read as the memory's cards are
// (a card the memory holds, unchanged, is taken as it is).
struct TaskListCache::OrderReading {
    // The CATEGORY and TASK elements below ROOT in document order, as ".//CATEGORY" and ".//TASK" find them.
    bool found = false;
    std::vector<XmlNode> categoryElements;
    std::vector<XmlNode> taskElements;
    size_t nextCategory = 0;
    std::unordered_map<std::wstring, CategoryInfo> categories;
    size_t nextTask = 0;
    std::vector<std::shared_ptr<TaskCard>> tasks;
    std::unordered_map<int, size_t> index;

    const EString& PathOf(const std::wstring& categoryId)
    {
        CategoryInfo& info = categories[categoryId];
        if (!info.pathKnown) {
            info.pathKnown = true;  // a chain cannot loop in a tree, but a bad document must not hang us
            if (!info.parentId.empty() && categories.count(info.parentId)) {
                EString above = PathOf(info.parentId);
                info.path = above.empty() ? info.name : above + L"/" + info.name;
            } else {
                info.path = info.name;
            }
        }
        return info.path;
    }
};

// Every element below ROOT, in document order, one at a time: the categories and tasks (as ".//CATEGORY" and
// ".//TASK" find them) and the plan entries, all of them and those of "/*/DAILY/DAY" (as "//PLANENTRY" and
// "/*/DAILY/DAY/PLANENTRY" count them).
struct TaskListCache::PlanWalk {
    // Where an element stands: a DAILY of ROOT, a DAY of such a DAILY, anything else.
    enum class Place { Root, Daily, Day, Other };

    explicit PlanWalk(const XmlNode& root) : next(root.GetFirstChild())
    {
        entries = IsRecordNamed(root, root.GetNodeName(), L"PLANENTRY") ? 1 : 0;
        places.push_back(Place::Root);
    }

    // Looks at the next node; false once every node is looked at.
    bool Step()
    {
        if (!next)
            return false;
        XmlNode node = next;
        DOMNodeType type = node.GetNodeType();
        if (type == NODE_ENTITY_REFERENCE) {
            // The searches see into it; where its children stand, the walk cannot tell as they do.
            unsure = true;
            next = XmlNode();
            return false;
        }
        if (type == NODE_ELEMENT) {
            EString name = node.GetNodeName();
            Place parent = places.back();
            Place place = Place::Other;
            if (IsRecordNamed(node, name, L"CATEGORY")) {
                categories.push_back(node);
            } else if (IsRecordNamed(node, name, L"TASK")) {
                tasks.push_back(node);
            } else if (IsRecordNamed(node, name, L"PLANENTRY")) {
                ++entries;
                entriesInDays += parent == Place::Day ? 1 : 0;
            } else if (parent == Place::Root && IsRecordNamed(node, name, L"DAILY")) {
                place = Place::Daily;
            } else if (parent == Place::Daily && IsRecordNamed(node, name, L"DAY")) {
                place = Place::Day;
            }
            if (XmlNode child = node.GetFirstChild()) {
                places.push_back(place);
                next = child;
                return true;
            }
        }
        // On to the next sibling, of this node or of the nearest parent that has one.
        for (XmlNode at = node;;) {
            if (XmlNode sibling = at.GetNextSibling()) {
                next = sibling;
                return true;
            }
            XmlNode parent = at.GetParentNode();
            if (!parent) {
                // Taken out of the document since the walk came to it (a change elsewhere, which does not stop
                // the walk): where the walk stood is lost.
                lost = true;
                next = XmlNode();
                return false;
            }
            places.pop_back();
            if (places.empty()) {
                next = XmlNode();
                return false;
            }
            at = parent;
        }
    }

    XmlNode next;
    // The places of the elements holding next, ROOT first.
    std::vector<Place> places;
    bool unsure = false;
    bool lost = false;
    std::vector<XmlNode> categories;
    std::vector<XmlNode> tasks;
    long entries = 0;
    long entriesInDays = 0;
};

bool TaskListCache::Walk(double deadline)
{
    if (!m_walk)
        m_walk = std::make_unique<PlanWalk>(m_store.GetRootElement());
    for (;;) {
        while (m_walk->Step()) {
            if (ReadingClock() >= deadline)
                return false;
        }
        if (!m_walk->lost)
            return true;
        m_walk = std::make_unique<PlanWalk>(m_store.GetRootElement());
    }
}

// The days of DAILY with entries, after a check that no entry stands anywhere else.
struct TaskListCache::HoursReading {
    XmlNodeList days;
    long dayCount = -1;  // -1: not searched yet
    long allEntries = -1;
    long entriesInDays = -1;  // -1: not counted yet
    bool checked = false;
    long nextDay = 0;
    Days found;
};

// The rules of RECURRENCESECTION, child by child.
struct TaskListCache::RulesReading {
    bool started = false;
    XmlNode next;
    std::unordered_map<int, int> rules;
};

void TaskListCache::DropReadings()
{
    m_walk.reset();
    m_orderReading.reset();
    m_hoursReading.reset();
    m_rulesReading.reset();
    m_prefetchFailed = false;
}

bool TaskListCache::Prefetch(double seconds)
{
    if (!m_enabled || m_prefetchFailed)
        return false;
    double deadline = ReadingClock() + seconds;
    try {
        // An empty document (no plan yet) holds nothing to read, and asking for its root would make one.
        if (!m_store.GetDocument(false).GetDocumentElement())
            return false;
        Watch();
        if (m_structure == State::Unknown && (!ReadOrder(deadline) || ReadingClock() >= deadline))
            return true;
        if (m_hours == State::Unknown && (!ReadHours(deadline) || ReadingClock() >= deadline))
            return true;
        if (m_rules == State::Unknown && !ReadRules(deadline))
            return true;
    } catch (...) {
        DropReadings();
        m_prefetchFailed = true;
        return false;
    }
    return m_structure == State::Unknown || m_hours == State::Unknown || m_rules == State::Unknown;
}

void TaskListCache::BuildTasks()
{
    try {
        ReadOrder(kNoDeadline);
    } catch (...) {
        m_orderReading.reset();
        throw;
    }
}

bool TaskListCache::ReadOrder(double deadline)
{
    BoolSwitch ownChanges(&m_reading);
    if (!m_orderReading) {
        ++m_structureReads;
        m_orderReading = std::make_unique<OrderReading>();
    }
    OrderReading& reading = *m_orderReading;
    auto notServed = [this] {
        m_orderReading.reset();
        m_structure = State::NotServed;
        return true;
    };
    EString id;
    if (!reading.found) {
        // A reading in slices walks the plan; a reading at once searches it, unless a walk is on its way.
        if (m_walk || deadline != kNoDeadline) {
            if (!Walk(deadline))
                return false;
        }
        if (m_walk && !m_walk->unsure) {
            reading.categoryElements = m_walk->categories;
            reading.taskElements = m_walk->tasks;
        } else {
            XmlNode root = m_store.GetRootElement();
            XmlNodeList categories = root.SelectNodes(L".//CATEGORY");
            for (long i = 0, count = categories.GetLength(); i < count; ++i)
                reading.categoryElements.push_back(categories.GetItem(i));
            XmlNodeList tasks = root.SelectNodes(L".//TASK");
            for (long i = 0, count = tasks.GetLength(); i < count; ++i)
                reading.taskElements.push_back(tasks.GetItem(i));
        }
        reading.found = true;
        reading.tasks.reserve(reading.taskElements.size());
        if (ReadingClock() >= deadline)
            return false;
    }
    while (reading.nextCategory < reading.categoryElements.size()) {
        const XmlNode& category = reading.categoryElements[reading.nextCategory];
        if (!ReadAttributeText(category, L"ID", id) || id.empty() || reading.categories.count(id))
            return notServed();
        CategoryInfo info;
        info.name = m_store.ReadTextAttribute(category, L"NAME");
        XmlNode parent = category.GetParentNode();
        if (IsElementNamed(parent, L"CATEGORY") && !ReadAttributeText(parent, L"ID", info.parentId))
            return notServed();
        reading.categories.emplace(id, info);
        ++reading.nextCategory;
        if (ReadingClock() >= deadline)
            return false;
    }

    EString categoryId;
    while (reading.nextTask < reading.taskElements.size()) {
        const XmlNode& element = reading.taskElements[reading.nextTask];
        int number = 0;
        if (!ReadAttributeText(element, L"ID", id) || !PlainId(id, number) || reading.index.count(number))
            return notServed();
        auto known = m_taskIndex.find(number);
        auto changed = m_changedAttributes.find(number);
        if (known != m_taskIndex.end() && !m_dirtyTasks.count(number) &&
            (changed == m_changedAttributes.end() ||
             ReadChangedAttributes(element, changed->second, *m_tasks[known->second]))) {
            reading.tasks.push_back(m_tasks[known->second]);
        } else {
            // Read without its path: the path comes from the categories read above.
            auto task = std::make_shared<TaskCard>();
            ++m_taskReads;
            m_store.ReadTaskElement(element, *task);
            reading.tasks.push_back(task);
        }
        // The category of a task is the category it is a child of (one of those read above: a CATEGORY below
        // ROOT).
        XmlNode parent = element.GetParentNode();
        bool inCategory = parent && parent.GetNodeType() == NODE_ELEMENT &&
                          IsRecordNamed(parent, parent.GetNodeName(), L"CATEGORY") &&
                          ReadAttributeText(parent, L"ID", categoryId) && reading.categories.count(categoryId);
        reading.tasks.back()->SetCategoryPath(inCategory ? reading.PathOf(categoryId) : EString());
        reading.index.emplace(number, reading.tasks.size() - 1);
        ++reading.nextTask;
        if (ReadingClock() >= deadline)
            return false;
    }
    m_tasks.swap(reading.tasks);
    m_taskIndex.swap(reading.index);
    m_orderReading.reset();
    if (m_hours != State::Unknown)
        m_walk.reset();
    m_dirtyTasks.clear();
    m_changedAttributes.clear();
    m_cameTasks.clear();
    m_wentTasks.clear();
    m_unsureWentTasks = 0;
    m_structure = State::Ready;
    return true;
}

// Puts the tasks that came at their places and drops those that went; false when the order must be read again.
bool TaskListCache::ApplyTaskChanges()
{
    if (m_cameTasks.empty() && m_wentTasks.empty())
        return true;

    // The tasks that came, by ID, as they stand in this document now. A task may have gone again, or have come
    // from another document that the node was taken out of: the ID is looked up here.
    std::unordered_set<int> cameIds;
    for (const XmlNode& element : m_cameTasks) {
        int id = 0;
        if (!ReadPlainId(element, id))
            return false;
        cameIds.insert(id);
    }
    std::unordered_set<int> drop;
    for (const auto& [went, leftDocument] : m_wentTasks) {
        if (cameIds.count(went) || !m_taskIndex.count(went))
            continue;
        // Still in the document: what went was a twin of it, or a copy outside the plan (an element made by this
        // document that stands in no tree of it).
        if (!leftDocument && m_store.FindTaskNode(went))
            return false;
        drop.insert(went);
    }

    // Where each task that is here now goes: after the task before it in document order (0: first).
    struct Placed {
        int after = 0;
        std::shared_ptr<TaskCard> task;
    };
    std::unordered_map<int, Placed> placed;
    for (int came : cameIds) {
        XmlNode element = m_store.FindTaskNode(came);
        if (!element) {
            // Not (or no longer) in this document.
            if (m_taskIndex.count(came))
                drop.insert(came);
            continue;
        }
        if (m_taskIndex.count(came) && !m_wentTasks.count(came)) {
            // A task of the list got a twin, or a task brought in from another document carries an ID of this one.
            EString path;
            path.Format(L".//TASK[@ID=\"%d\"]", came);
            if (m_store.GetRootElement().SelectNodes(path.c_str()).GetLength() > 1)
                return false;
            m_dirtyTasks.insert(came);
            continue;
        }
        if (element.SelectSingleNode(L"ancestor::TASK"))
            return false;
        int after = 0;
        if (XmlNode before = element.SelectSingleNode(L"preceding::TASK[1]")) {
            if (!ReadPlainId(before, after))
                return false;
        }
        auto task = std::make_shared<TaskCard>();
        ++m_taskReads;
        m_store.ReadTask(element, *task);
        Placed& entry = placed[came];
        entry.after = after;
        entry.task = task;
        m_dirtyTasks.erase(came);
        m_changedAttributes.erase(came);
        drop.insert(came);
    }

    // Every place must be a task of the list that stays, or another task that came and is placed itself.
    std::unordered_map<int, std::vector<int>> followers;
    for (const auto& item : placed) {
        int after = item.second.after;
        for (size_t steps = 0; after != 0 && placed.count(after); ++steps) {
            if (steps > placed.size())
                return false;
            after = placed[after].after;
        }
        if (after != 0 && (!m_taskIndex.count(after) || drop.count(after)))
            return false;
        followers[item.second.after].push_back(item.first);
    }

    std::vector<std::shared_ptr<TaskCard>> tasks;
    tasks.reserve(m_tasks.size() + placed.size());
    std::function<void(int)> emitFollowers = [&](int after) {
        auto found = followers.find(after);
        if (found == followers.end())
            return;
        for (int next : found->second) {
            tasks.push_back(placed[next].task);
            emitFollowers(next);
        }
    };
    emitFollowers(0);
    for (const std::shared_ptr<TaskCard>& task : m_tasks) {
        if (drop.count(task->GetId()))
            continue;
        tasks.push_back(task);
        emitFollowers(task->GetId());
    }
    m_tasks.swap(tasks);
    // The index is brought up to date where it stands: made anew it would take a node for every task.
    for (int id : drop)
        m_taskIndex.erase(id);
    for (size_t i = 0; i < m_tasks.size(); ++i)
        m_taskIndex.insert_or_assign(m_tasks[i]->GetId(), i);
    m_cameTasks.clear();
    m_wentTasks.clear();
    m_unsureWentTasks = 0;
    return true;
}

void TaskListCache::RereadDirtyTasks()
{
    // Finding a task by its ID costs more than meeting it in the reading of the whole order: when a large part
    // of the plan changed (new deadlines for every task), the order is read with the tasks that changed.
    size_t changed = m_dirtyTasks.size() + m_changedAttributes.size();
    if (changed > 64 && changed > m_tasks.size() / 8) {
        BuildTasks();
        return;
    }
    while (!m_dirtyTasks.empty()) {
        int id = *m_dirtyTasks.begin();
        auto known = m_taskIndex.find(id);
        if (known == m_taskIndex.end()) {
            // A task that is not in the list (one given this ID while out of it).
            m_dirtyTasks.erase(m_dirtyTasks.begin());
            continue;
        }
        XmlNode element = m_store.FindTaskNode(id);
        if (!element) {
            BuildTasks();
            return;
        }
        auto task = std::make_shared<TaskCard>();
        ++m_taskReads;
        m_store.ReadTask(element, *task);
        m_tasks[known->second] = task;
        m_dirtyTasks.erase(id);
        m_changedAttributes.erase(id);
    }
    while (!m_changedAttributes.empty()) {
        auto changed = m_changedAttributes.begin();
        auto known = m_taskIndex.find(changed->first);
        if (known != m_taskIndex.end()) {
            XmlNode element = m_store.FindTaskNode(changed->first);
            if (!element) {
                BuildTasks();
                return;
            }
            if (!ReadChangedAttributes(element, changed->second, *m_tasks[known->second])) {
                auto task = std::make_shared<TaskCard>();
                ++m_taskReads;
                m_store.ReadTask(element, *task);
                m_tasks[known->second] = task;
            }
        }
        m_changedAttributes.erase(changed);
    }
}

// Each attribute is read before its field is set, so a reading that fails leaves the field as it was. False
// when an attribute cannot be read alone (a COLORDEF that went: a card read anew has the default colour), and
// the card must be read whole.
bool TaskListCache::ReadChangedAttributes(const XmlNode& element, unsigned attributes, TaskCard& task)
{
    for (unsigned i = 0; i < sizeof(kCardAttributes) / sizeof(kCardAttributes[0]); ++i) {
        if ((attributes & (1u << i)) && !m_store.ReadTaskAttribute(element, kCardAttributes[i], task))
            return false;
    }
    return true;
}

// ---- Hours ---------------------------------------------------------------------------------------------------

bool TaskListCache::FindHeldTasks(const std::vector<int>& ids, std::vector<const TaskCard*>& found)
{
    found.clear();
    if (!m_enabled || m_structure != State::Ready)
        return false;
    const std::vector<std::shared_ptr<TaskCard>>* all = GetAllTasks();
    if (!all)
        return false;
    found.reserve(ids.size());
    for (int id : ids) {
        auto known = m_taskIndex.find(id);
        found.push_back(known == m_taskIndex.end() ? nullptr : (*all)[known->second].get());
    }
    return true;
}

bool TaskListCache::FillHeldHours(std::vector<TaskCard>& tasks, double now)
{
    if (!m_enabled || m_hours != State::Ready || MustReadAllDays())
        return false;
    return FillHours(tasks, now);
}

// Each day read again is a search of the plan's days: when most days changed, all are read at once.
bool TaskListCache::MustReadAllDays() const
{
    return m_dirtyDays.size() > 16 && m_dirtyDays.size() > m_days.size() / 4;
}

bool TaskListCache::FillHours(std::vector<TaskCard>& tasks, double now)
{
    if (!m_enabled)
        return false;
    Watch();
    if (m_hours == State::Ready && MustReadAllDays())
        m_hours = State::Unknown;
    if (m_hours == State::Unknown)
        BuildHours();
    if (m_hours != State::Ready)
        return false;
    while (!m_dirtyDays.empty()) {
        EString dateText = *m_dirtyDays.begin();
        m_dirtyDays.erase(m_dirtyDays.begin());
        ReadDays(dateText);
        if (m_hours != State::Ready)
            return false;
    }

    struct Sum {
        long long spent = 0;
        long long planned = 0;
    };
    std::unordered_map<int, Sum> sums;
    for (const TaskCard& task : tasks)
        sums.emplace(task.GetId(), Sum());
    for (const auto& day : m_days) {
        for (const EntryHours& entry : day.second) {
            auto found = sums.find(entry.taskId);
            if (found == sums.end())
                continue;
            if (now > entry.moment)
                found->second.spent += entry.seconds;
            else
                found->second.planned += entry.seconds;
        }
    }
    for (TaskCard& task : tasks) {
        const Sum& sum = sums[task.GetId()];
        task.SetSpentHours(sum.spent / 3600.0);
        task.SetPlannedHours(sum.planned / 3600.0);
    }
    return true;
}

void TaskListCache::BuildHours()
{
    try {
        ReadHours(kNoDeadline);
    } catch (...) {
        m_hoursReading.reset();
        throw;
    }
}

bool TaskListCache::ReadHours(double deadline)
{
    BoolSwitch ownChanges(&m_reading);
    if (!m_hoursReading)
        m_hoursReading = std::make_unique<HoursReading>();
    HoursReading& reading = *m_hoursReading;
    XmlNode root = m_store.GetRootElement();
    if (reading.dayCount < 0) {
        reading.days = root.SelectNodes(L"/*/DAILY/DAY[PLANENTRY]");
        reading.dayCount = reading.days.GetLength();
        if (ReadingClock() >= deadline)
            return false;
    }
    if (reading.allEntries < 0) {
        // A reading in slices counts the entries on a walk through the plan (the one the order was read from,
        // when it is still held); a reading at once searches the plan, unless a walk is on its way.
        if (m_walk || deadline != kNoDeadline) {
            if (!Walk(deadline))
                return false;
        }
        if (m_walk && !m_walk->unsure) {
            reading.allEntries = m_walk->entries;
            reading.entriesInDays = m_walk->entriesInDays;
        } else {
            reading.allEntries = root.SelectNodes(L"//PLANENTRY").GetLength();
        }
        if (m_structure != State::Unknown)
            m_walk.reset();
        if (ReadingClock() >= deadline)
            return false;
    }
    if (!reading.checked) {
        // An entry outside the days of DAILY takes its date from whatever holds it: not followed here.
        if (reading.entriesInDays < 0)
            reading.entriesInDays = root.SelectNodes(L"/*/DAILY/DAY/PLANENTRY").GetLength();
        if (reading.allEntries != reading.entriesInDays) {
            m_hoursReading.reset();
            m_days.clear();
            m_dirtyDays.clear();
            m_hours = State::NotServed;
            return true;
        }
        reading.checked = true;
        if (ReadingClock() >= deadline)
            return false;
    }
    while (reading.nextDay < reading.dayCount) {
        XmlNode day = reading.days.GetItem(reading.nextDay);
        ReadDay(day, m_store.ReadTextAttribute(day, L"DATE"), reading.found);
        ++reading.nextDay;
        if (ReadingClock() >= deadline)
            return false;
    }
    m_days.swap(reading.found);
    m_hoursReading.reset();
    m_dirtyDays.clear();
    m_hours = State::Ready;
    return true;
}

void TaskListCache::ReadDays(const EString& dateText)
{
    m_days.erase(dateText);
    EString path;
    if (dateText.empty()) {
        path = L"/*/DAILY/DAY[not(@DATE) or @DATE=\"\"][PLANENTRY]";
    } else {
        EString literal;
        if (!QuoteForXPath(dateText, literal)) {
            BuildHours();
            return;
        }
        path = L"/*/DAILY/DAY[@DATE=" + literal + L"][PLANENTRY]";
    }
    XmlNodeList days = m_store.GetRootElement().SelectNodes(path.c_str());
    for (long i = 0, count = days.GetLength(); i < count; ++i)
        ReadDay(days.GetItem(i), dateText, m_days);
}

void TaskListCache::ReadDay(const XmlNode& day, const EString& dateText, Days& days)
{
    ++m_dayReads;
    double date = m_times.DayDate(dateText);
    std::vector<EntryHours>& entries = days[dateText];
    XmlNodeList list = day.SelectNodes(L"PLANENTRY");
    EString taskId;
    for (long i = 0, count = list.GetLength(); i < count; ++i) {
        XmlNode element = list.GetItem(i);
        // An entry without a task ID, or with one that is no whole number, belongs to no task. (A task is found
        // by number: "07" and " 7" are task 7.)
        EntryHours entry;
        if (!ReadAttributeText(element, L"TASKID", taskId) || !ParseWholeNumber(taskId, entry.taskId))
            continue;
        const PlanEntryTimes::Times& times =
            m_times.Of(m_store.ReadTextAttribute(element, L"STARTTIME"), m_store.ReadTextAttribute(element, L"ENDTIME"));
        entry.moment = date + times.start;
        entry.seconds = times.seconds;
        entries.push_back(std::move(entry));
    }
}

// ---- Rules ---------------------------------------------------------------------------------------------------

bool TaskListCache::FillRecurrenceFlags(std::vector<TaskCard>& tasks)
{
    if (!m_enabled)
        return false;
    Watch();
    if (m_rules == State::Ready) {
        while (!m_dirtyRules.empty()) {
            int id = *m_dirtyRules.begin();
            // The rule of a task is the first RECURRENCE among the section's children with its ID.
            XmlNode section = m_store.FindSection(L"RECURRENCESECTION");
            XmlNode node = section ? m_store.FindRecurrenceNode(id) : XmlNode();
            if (node) {
                RecurrenceInfo rule;
                m_store.ReadRecurrenceElement(node, rule);
                m_plainDaily[id] = rule.IsPlainDaily();
            } else {
                m_plainDaily.erase(id);
            }
            m_dirtyRules.erase(id);
        }
    }
    if (m_rules == State::Unknown)
        BuildRules();
    if (m_rules != State::Ready)
        return false;
    if (m_plainDaily.empty())
        return true;
    for (TaskCard& task : tasks) {
        auto found = m_plainDaily.find(task.GetId());
        if (found == m_plainDaily.end())
            continue;
        task.SetHasRecurrence(1);
        task.SetRecurringDaily(found->second);
    }
    return true;
}

void TaskListCache::BuildRules()
{
    try {
        ReadRules(kNoDeadline);
    } catch (...) {
        m_rulesReading.reset();
        throw;
    }
}

bool TaskListCache::ReadRules(double deadline)
{
    BoolSwitch ownChanges(&m_reading);
    if (!m_rulesReading)
        m_rulesReading = std::make_unique<RulesReading>();
    RulesReading& reading = *m_rulesReading;
    if (!reading.started) {
        XmlNode section = m_store.FindSection(L"RECURRENCESECTION");
        reading.next = section ? section.GetFirstChild() : XmlNode();
        reading.started = true;
    }
    // The rule of a task is the first RECURRENCE of the section carrying its ID.
    // Its ID text is the task's ID as the store writes it; a rule under any other text is no task's.
    while (reading.next) {
        XmlNode node = reading.next;
        reading.next = node.GetNextSibling();
        if (node.GetNodeType() == NODE_ELEMENT && node.GetNodeName() == L"RECURRENCE") {
            EString text = m_store.ReadTextAttribute(node, L"ID");
            int id = 0;
            if (PlainId(text, id) && !reading.rules.count(id)) {
                RecurrenceInfo rule;
                m_store.ReadRecurrenceElement(node, rule);
                reading.rules.emplace(id, rule.IsPlainDaily());
            }
        }
        if (reading.next && ReadingClock() >= deadline)
            return false;
    }
    m_plainDaily.swap(reading.rules);
    m_rulesReading.reset();
    m_dirtyRules.clear();
    m_rules = State::Ready;
    return true;
}

// ---- Changes -------------------------------------------------------------------------------------------------

void TaskListCache::OnXmlChange(Change change, const XmlNode& node, const XmlNode& child, const wchar_t* name,
                                const wchar_t* oldValue)
{
    // A reading going on over several calls holds elements it found before the change: it begins again when the
    // change can alter them. (Reading a task gives it the empty description it lacked: such changes the reading
    // makes itself leave it going.)
    if (!m_reading && (IsPrefetching() || m_prefetchFailed)) {
        try {
            if (CanAlterReadings(change, node, child))
                DropReadings();
        } catch (const ComError&) {
            DropReadings();
        }
    }
    // Nothing remembered, nothing to forget. (Tasks read before the order must be read again are kept for that
    // reading, so they must be followed while they are there.)
    if (m_tasks.empty() && m_structure == State::Unknown && m_hours == State::Unknown && m_rules == State::Unknown)
        return;
    try {
        switch (change) {
        case Change::ContentReplaced:
            // The watched document is the store's unless the store has just taken another, which it then tells.
            if (IsSameObject(node.Get(), m_store.GetDocument(false).Get()))
                Forget();
            break;
        case Change::AttributeChanged: {
            EString element = node.GetNodeName();
            EString attribute = name ? name : L"";
            if (element == L"TASK") {
                if (attribute == L"ID") {
                    // Told as the task with the old ID gone and one with the new ID come.
                    if (oldValue)
                        TaskWent(oldValue, false);
                    TaskCame(node);
                } else if (IsTaskCardAttribute(attribute)) {
                    // (Others, such as the marks a search leaves on its copy of the plan, are not on the card.)
                    TaskAttributeChanged(node, attribute);
                }
            } else if (element == L"CATEGORY") {
                if (attribute == L"NAME")
                    TasksRenamedInside(node);
            } else if (element == L"PLANENTRY") {
                if (attribute == L"TASKID" || attribute == L"STARTTIME" || attribute == L"ENDTIME") {
                    XmlNode day = node.GetParentNode();
                    if (IsElementNamed(day, L"DAY"))
                        DayChanged(day);
                    else if (day)
                        HoursChanged();
                }
            } else if (element == L"DAY") {
                // A day's date moves its entries; a day without entries moves nothing.
                if (attribute == L"DATE" && node.SelectSingleNode(L"PLANENTRY"))
                    HoursChanged();
            } else if (element == L"RECURRENCE") {
                // The flags come from the rule's pattern; its times and dates (which a layout moves along with
                // the task's entries) are text that changes neither the pattern nor whether it can be read.
                if (attribute == L"ID") {
                    int old = 0;
                    if (oldValue && PlainId(oldValue, old))
                        m_dirtyRules.insert(old);
                    RuleChanged(node);
                } else if (attribute != L"STARTTIME" && attribute != L"ENDTIME" && attribute != L"STARTDATE" &&
                           attribute != L"ENDDATE") {
                    RuleChanged(node);
                }
            }
            break;
        }
        case Change::TextReplaced:
            if (node.GetNodeType() == NODE_ELEMENT) {
                // What goes with the old text: every child.
                for (XmlNode below = node.GetFirstChild(); below; below = below.GetNextSibling())
                    ChildChanged(node, below, false);
                ContentChangedInside(node);
            } else {
                ContentChangedInside(node.GetParentNode());
            }
            break;
        case Change::ValueChanged:
            if (node.GetNodeType() == NODE_TEXT || node.GetNodeType() == NODE_CDATA_SECTION)
                ContentChangedInside(node.GetParentNode());
            else
                Forget();  // an attribute node: whose it is, the handle does not tell
            break;
        case Change::ChildAdded:
            ChildChanged(node, child, true);
            break;
        case Change::ChildRemoved:
            ChildChanged(node, child, false);
            break;
        }
    } catch (const ComError&) {
        Forget();
    }
}

// The readings find the categories, the tasks, the days of DAILY with their entries and the rules of
// RECURRENCESECTION, and read them: a change can alter what they found or read when it is made at or below one of
// those elements (a task's attribute or description, a category's name, an entry's times), or puts in or takes
// out a subtree that holds one (or is too large to look through). A change confined to the other sections (the
// trees' stored state, people, moods, reminders, properties), to ROOT's own attributes, or to a subtree standing
// outside the document leaves them as they are.
bool TaskListCache::CanAlterReadings(Change change, const XmlNode& node, const XmlNode& child)
{
    if (change == Change::ContentReplaced || change == Change::TextReplaced || !node)
        return true;
    if ((change == Change::ChildAdded || change == Change::ChildRemoved) && child &&
        child.GetNodeType() == NODE_ELEMENT) {
        bool tasks = false, entries = false, rules = false;
        if (!FindRecordsIn(child, tasks, entries, rules) || tasks || entries || rules)
            return true;
        EString name = child.GetNodeName();
        if (name == L"CATEGORY" || name == L"DAY" || name == L"DAILY" || name == L"RECURRENCESECTION" ||
            name == L"PLANENTRY")
            return true;
    }
    XmlNode element = node;
    if (node.GetNodeType() == NODE_ATTRIBUTE)
        return true;  // whose attribute it is, the handle does not tell
    if (node.GetNodeType() != NODE_ELEMENT)
        element = node.GetParentNode();
    for (XmlNode current = element; current && current.GetNodeType() == NODE_ELEMENT;) {
        EString name = current.GetNodeName();
        if (name == L"TASK" || name == L"CATEGORY" || name == L"PLANENTRY" || name == L"DAY" || name == L"DAILY" ||
            name == L"RECURRENCE" || name == L"RECURRENCESECTION")
            return IsInDocument(current);
        current = current.GetParentNode();
    }
    return false;
}

void TaskListCache::TaskChanged(const XmlNode& task)
{
    int id = 0;
    if (ReadPlainId(task, id))
        m_dirtyTasks.insert(id);
}

// An attribute of a task the list holds is read again alone, into its card, when the list is next asked for: a
// batch edit (new deadlines for every task) then costs the list one attribute a task, not the reading of every
// task again. The attribute is read from the task's element in the document, whatever element was changed.
void TaskListCache::TaskAttributeChanged(const XmlNode& task, const EString& attribute)
{
    int id = 0;
    if (!ReadPlainId(task, id))
        return;
    unsigned bit = CardAttributeBit(attribute);
    if (m_structure != State::Ready || !bit || !m_taskIndex.count(id) || m_dirtyTasks.count(id))
        m_dirtyTasks.insert(id);
    else
        m_changedAttributes[id] |= bit;
}

// A task that came is always read anew, also when the order is read again: it may carry the ID of a task that
// went before.
void TaskListCache::TaskCame(const XmlNode& task)
{
    TaskChanged(task);
    if (m_structure == State::Ready && m_cameTasks.size() < kMaxPlaced)
        m_cameTasks.push_back(task);
    else
        OrderChanged();
}

void TaskListCache::TaskWent(const EString& text, bool leftDocument)
{
    int id = 0;
    if (m_structure != State::Ready) {
        OrderChanged();
        return;
    }
    if (!PlainId(text, id))
        return;
    auto known = m_wentTasks.find(id);
    if (known != m_wentTasks.end()) {
        known->second = known->second || leftDocument;
        return;
    }
    // Each task whose going is checked by a look-up may cost a search: past a few dozen, the order is read again.
    if (!leftDocument && ++m_unsureWentTasks > 4 * kMaxPlaced) {
        OrderChanged();
        return;
    }
    m_wentTasks.emplace(id, leftDocument);
}

// Past a few dozen tasks come or gone (a large paste or import), the order is read again at once, and the
// tasks that came are not held meanwhile.
void TaskListCache::OrderChanged()
{
    m_structure = State::Unknown;
    m_cameTasks.clear();
    m_wentTasks.clear();
    m_unsureWentTasks = 0;
}

void TaskListCache::TasksCame(const XmlNode& node)
{
    XmlNodeList tasks = node.SelectNodes(L"descendant-or-self::TASK");
    for (long i = 0, count = tasks.GetLength(); i < count; ++i)
        TaskCame(tasks.GetItem(i));
}

void TaskListCache::TasksWent(const XmlNode& node, bool leftDocument)
{
    XmlNodeList tasks = node.SelectNodes(L"descendant-or-self::TASK");
    EString id;
    for (long i = 0, count = tasks.GetLength(); i < count; ++i) {
        if (ReadAttributeText(tasks.GetItem(i), L"ID", id))
            TaskWent(id, leftDocument);
    }
}

// The tasks below a category whose name changed have another path.
void TaskListCache::TasksRenamedInside(const XmlNode& node)
{
    XmlNodeList tasks = node.SelectNodes(L".//TASK");
    for (long i = 0, count = tasks.GetLength(); i < count; ++i)
        TaskChanged(tasks.GetItem(i));
}

// An entry taken out of a day of DAILY whose entries are held: its hours are taken away alone. The tasks a batch
// deletes take their entries from most days of the plan, and reading all those days again costs the reading of
// every entry. False when the day is to be read again instead.
bool TaskListCache::EntryWent(const XmlNode& day, const XmlNode& entry)
{
    if (m_hours != State::Ready)
        return false;
    XmlNode section = day.GetParentNode();
    XmlNode root = section ? section.GetParentNode() : XmlNode();
    XmlNode document = root ? root.GetParentNode() : XmlNode();
    if (!IsElementNamed(section, L"DAILY") || !document || document.GetNodeType() != NODE_DOCUMENT)
        return false;
    EString dateText = m_store.ReadTextAttribute(day, L"DATE");
    if (m_dirtyDays.count(dateText))
        return true;
    EString taskId;
    int task = 0;
    if (!ReadAttributeText(entry, L"TASKID", taskId) || !ParseWholeNumber(taskId, task))
        return true;  // the entry of no task: the day held nothing of it
    auto held = m_days.find(dateText);
    if (held == m_days.end())
        return false;
    const PlanEntryTimes::Times& times =
        m_times.Of(m_store.ReadTextAttribute(entry, L"STARTTIME"), m_store.ReadTextAttribute(entry, L"ENDTIME"));
    double moment = m_times.DayDate(dateText) + times.start;
    std::vector<EntryHours>& entries = held->second;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].taskId == task && entries[i].moment == moment && entries[i].seconds == times.seconds) {
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

// The entries of the day's date are read again, from the DAY elements of DAILY; a day that stands anywhere else
// is not followed.
void TaskListCache::DayChanged(const XmlNode& day)
{
    XmlNode section = day.GetParentNode();
    XmlNode root = section ? section.GetParentNode() : XmlNode();
    XmlNode document = root ? root.GetParentNode() : XmlNode();
    if (!document)
        return;  // a day that stands in no document: nothing a document holds changed
    if (IsElementNamed(section, L"DAILY") && document.GetNodeType() == NODE_DOCUMENT)
        m_dirtyDays.insert(m_store.ReadTextAttribute(day, L"DATE"));
    else
        HoursChanged();
}

void TaskListCache::ChildChanged(const XmlNode& parent, const XmlNode& child, bool added)
{
    if (!child)
        return;
    if (child.GetNodeType() != NODE_ELEMENT) {
        ContentChangedInside(parent);
        return;
    }
    EString name = child.GetNodeName();
    if (name == L"PLANENTRY") {
        if (!IsElementNamed(parent, L"DAY"))
            HoursChanged();
        else if (added || !EntryWent(parent, child))
            DayChanged(parent);
    } else if (name == L"RECURRENCESECTION") {
        RulesChanged();
    }
    SubtreeChanged(child, added, !added && IsInDocument(parent));
    ContentChangedInside(parent);
}

// A child of the node, or text below it, changed: a task's description, or nothing the list shows.
void TaskListCache::ContentChangedInside(const XmlNode& node)
{
    XmlNode element = node;
    for (int depth = 0; depth < 8 && element && element.GetNodeType() == NODE_ELEMENT; ++depth) {
        EString name = element.GetNodeName();
        if (name == L"TASK") {
            TaskChanged(element);
            return;
        }
        if (name == L"CATEGORY" || name == L"PLANENTRY" || name == L"DAY" || name == L"RECURRENCE" ||
            name == L"ROOT")
            return;
        element = element.GetParentNode();
    }
}

// The records in the node's subtree, the node included, came (added) or went.
void TaskListCache::SubtreeChanged(const XmlNode& node, bool added, bool leftDocument)
{
    EString name = node.GetNodeName();
    bool hasTasks = false;
    bool hasEntries = false;
    bool hasRules = false;
    bool walked = false;
    std::vector<XmlNode> taskElements;
    if (!node.GetFirstChild()) {
        hasTasks = name == L"TASK";
        hasRules = name == L"RECURRENCE";
        walked = true;
        if (hasTasks)
            taskElements.push_back(node);
    } else if (FindRecordsIn(node, hasTasks, hasEntries, hasRules, &taskElements)) {
        // A small subtree (a plan entry with its description, a task): walked, as three searches of it would
        // cost many times more, and every entry a layout moves comes here twice.
        walked = true;
    } else if (node.SelectSingleNode(L"descendant-or-self::*[self::TASK or self::PLANENTRY or self::RECURRENCE]")) {
        hasTasks = static_cast<bool>(node.SelectSingleNode(L"descendant-or-self::TASK"));
        hasEntries = name != L"PLANENTRY" && node.SelectSingleNode(L"descendant::PLANENTRY");
        hasRules = static_cast<bool>(node.SelectSingleNode(L"descendant-or-self::RECURRENCE"));
    }
    if (hasTasks) {
        if (added) {
            TasksCame(node);
        } else if (walked) {
            // The tasks the walk met (a batch takes out a thousand tasks, each its own subtree).
            EString id;
            for (const XmlNode& task : taskElements) {
                if (ReadAttributeText(task, L"ID", id))
                    TaskWent(id, leftDocument);
            }
        } else {
            TasksWent(node, leftDocument);
        }
    }
    if (hasEntries) {
        if (name == L"DAY")
            DayChanged(node);
        else
            HoursChanged();
    }
    if (hasRules) {
        if (name == L"RECURRENCE")
            RuleChanged(node);
        else
            RulesChanged();
    }
}

// The rule under this element's ID is looked up again. A rule without an ID in the plain form is no task's.
void TaskListCache::RuleChanged(const XmlNode& rule)
{
    int id = 0;
    if (ReadPlainId(rule, id))
        m_dirtyRules.insert(id);
}
