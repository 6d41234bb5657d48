#include "core/ResultsParser.h"

#include "core/IdText.h"

namespace {

int ReadId(const XmlNode& node)
{
    XmlElement element = node.AsElement();
    if (!element)
        return 0;
    Variant id = element.GetAttribute(L"ID");
    if (id.vt != VT_BSTR || !id.bstrVal)
        return 0;
    int number = 0;
    return ParseIdText(id.bstrVal, SysStringLen(id.bstrVal), number) ? number : 0;
}

} // namespace

// ---- SearchHitList ---------------------------------------------------------------------------------------------

void SearchHitList::IndexTasks()
{
    m_taskPlaces.clear();
    for (size_t node = 0; node < nodes.size(); ++node) {
        const std::vector<int>& tasks = nodes[node].tasks;
        for (size_t place = 0; place < tasks.size(); ++place)
            m_taskPlaces.emplace(tasks[place], std::make_pair(static_cast<long>(node), static_cast<long>(place)));
    }
}

std::pair<long, long> SearchHitList::PlaceOf(int taskId) const
{
    auto found = m_taskPlaces.find(taskId);
    return found == m_taskPlaces.end() ? std::make_pair(-1L, -1L) : found->second;
}

std::vector<SearchHit> SearchHitList::Hits() const
{
    std::vector<SearchHit> hits;
    for (const SearchHitNode& node : nodes) {
        if (node.tasks.empty())
            hits.push_back({node.categoryId, 0});
        for (int task : node.tasks)
            hits.push_back({node.categoryId, task});
    }
    return hits;
}

void SearchHitList::Clear()
{
    nodes.clear();
    positions.clear();
    m_taskPlaces.clear();
}

bool SearchHitList::Read(const EString& text, SearchHitList& list, int* selectedCategory, int* selectedTask)
{
    list.Clear();
    if (selectedCategory)
        *selectedCategory = 0;
    if (selectedTask)
        *selectedTask = 0;
    try {
        XmlDoc output;
        output.LoadXml(text);
        XmlNode root = output.GetFirstChild();
        if (!root)
            return false;
        bool categoryMarked = false;
        for (XmlNode node = root.GetFirstChild(); node; node = node.GetNextSibling()) {
            if (node.GetNodeType() != NODE_ELEMENT)
                continue;
            EString name = node.GetNodeName();
            if (name == L"POSITION" || name == L"SELCATEGORY") {
                int id = ReadId(node);
                list.positions.emplace(id, static_cast<long>(list.nodes.size()));
                if (name == L"SELCATEGORY" && !categoryMarked && selectedCategory) {
                    *selectedCategory = id;
                    categoryMarked = true;
                }
            } else if (name == L"CATEGORY") {
                SearchHitNode hit;
                hit.categoryId = ReadId(node);
                for (XmlNode child = node.GetFirstChild(); child; child = child.GetNextSibling()) {
                    EString childName = child.GetNodeName();
                    if (childName == L"SELTASK") {
                        if (selectedTask)
                            *selectedTask = ReadId(child);
                    } else if (childName == L"TASK") {
                        hit.tasks.push_back(ReadId(child));
                    }
                }
                list.nodes.push_back(std::move(hit));
            }
        }
        list.IndexTasks();
        return true;
    } catch (const ComError&) {
        list.Clear();
        return false;
    }
}

// ---- ResultsParser ---------------------------------------------------------------------------------------------

int ResultsParser::Parse(const EString& text, int forward)
{
    SearchHitList list;
    int selectedCategory = 0;
    int selectedTask = 0;
    if (!SearchHitList::Read(text, list, &selectedCategory, &selectedTask))
        return 0;
    return Step(list, selectedCategory, selectedTask, forward);
}

long ResultsParser::NextNode(long node) const
{
    if (node < 0)
        return -1;
    long next = node + (m_forward ? 1 : -1);
    return next >= 0 && next < static_cast<long>(m_list->nodes.size()) ? next : -1;
}

long ResultsParser::FirstNode() const
{
    long count = static_cast<long>(m_list->nodes.size());
    if (count == 0)
        return -1;
    return m_forward ? 0 : count - 1;
}

int ResultsParser::TryCategory(long node)
{
    if (node < 0 || node >= static_cast<long>(m_list->nodes.size()))
        return 0;
    m_foundCategoryId = m_list->nodes[static_cast<size_t>(node)].categoryId;
    m_taskFound = 0;
    return FindTaskIn(node);
}

int ResultsParser::FindTaskIn(long node)
{
    const std::vector<int>& tasks = m_list->nodes[static_cast<size_t>(node)].tasks;
    if (tasks.empty())
        return 1;
    long count = static_cast<long>(tasks.size());
    long pick;
    if (node != m_selectedNode || m_passMarker) {
        pick = m_forward ? 0 : count - 1;
    } else {
        // The node after the marker is the selected task itself: forwards the one after it is taken; backwards
        // the one before the marker.
        pick = m_selectedPlace + (m_forward ? 1 : -1);
        if (pick < 0 || pick >= count)
            return 0;
    }
    m_foundTaskId = tasks[static_cast<size_t>(pick)];
    m_taskFound = 1;
    return 1;
}

int ResultsParser::Step(const SearchHitList& list, int selectedCategory, int selectedTask, int forward)
{
    m_list = &list;
    m_forward = forward ? 1 : 0;
    m_passMarker = false;
    std::pair<long, long> place = selectedTask != 0 ? list.PlaceOf(selectedTask) : std::make_pair(-1L, -1L);
    m_selectedNode = place.first;
    m_selectedPlace = place.second;
    if (list.nodes.empty())
        return 0;

    // From a selected task that is a hit: its neighbour in the list, wherever it stands. (Stepping from the
    // selected category's marker only, the search went back to the category's first hit from a task of a
    // sub-category, and round and round when that task's category could not be selected; backwards from a task
    // whose category also matched by name it jumped over the category's other hits.)
    if (m_selectedNode >= 0) {
        if (TryCategory(m_selectedNode))
            return 1;
        long next = NextNode(m_selectedNode);
        if (next < 0)
            next = FirstNode();
        // Every node holds a hit: only when the selected task's node is the only one does the search come back
        // to it, and then it wraps round within it (onto the task itself when it is the only hit).
        m_passMarker = next == m_selectedNode;
        return TryCategory(next);
    }

    auto marker = list.positions.find(selectedCategory);
    if (marker != list.positions.end()) {
        long count = static_cast<long>(list.nodes.size());
        long at = marker->second;
        // The node that follows the marker, in both directions.
        long n = at < count ? at : -1;
        int found = TryCategory(n);
        if (found && (m_foundCategoryId != selectedCategory || m_taskFound))
            return 1;
        // On from there; backwards that is past the marker, to the node before it.
        if (m_forward)
            n = NextNode(n);
        else
            n = n >= 0 && at > 0 ? at - 1 : -1;
        found = TryCategory(n);
        if (!found && n >= 0 && list.nodes[static_cast<size_t>(n)].categoryId == selectedCategory) {
            n = NextNode(n);
            found = TryCategory(n);
        }
        if (found)
            return 1;
    }
    // Off either end, or no marker: the first (last) hit.
    return TryCategory(FirstNode());
}
